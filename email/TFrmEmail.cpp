/*
 * Builds the e-mail dialog's widgets in code and wires them to a MailCampaign, which does the
 * sending. The dialog hands the campaign the checked addresses of the recipient grid, the typed
 * account and the message content, then repaints itself from the campaign's signals. Recipients
 * come from Dm->DmQuery into the grid with a check box per row. Each sent address fills the
 * success tab and unchecks its row, and each failure fills the failure tab. Server, user and
 * sender fields are loaded from the program's ini file on the first show and saved whenever the
 * dialog is done.
 */
#include "TFrmEmail.h"

#include "Dialogs.h"
#include "DisplayFormat.h"
#include "Dm.h"
#include "IniFile.h"
#include "MailRecipients.h"
#include "ProgramFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// One ini section holds the four fields under keys "0" to "3"; readSettings and writeSettings must
// keep the same key for each field.
const QString Section = u"SMTP"_s;
// Column indexes of the recipient grid, in the order of the header labels set here and in
// btnReadListClick.
enum GridColumn { ColNo, ColCheck, ColName, ColEmail };
// Column indexes of the connection table; showLine builds its texts in this same order.
enum LineColumn { ColAddress, ColNotes, ColMarker, ColTick };

QLineEdit* edit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    // The object name lets the widget be found with findChild.
    e->setObjectName(name);
    return e;
}

QPushButton* button(QWidget* parent, const QString& caption, const QString& name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Without this, QDialog makes push buttons auto-default, and Enter pressed in a field would
    // click one of them.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The campaign is a child of the dialog, so it is deleted with it.
TFrmEmail::TFrmEmail(QWidget* parent) : QDialog(parent), m_campaign(new MailCampaign(this))
{
    setWindowTitle(u"이메일 발송"_s);

    auto* account = new QGroupBox(u"SMTP 계정 설정"_s, this);
    m_edServer = edit(account, u"edSmtpServer"_s);
    m_edServer->setToolTip(u"메일 서버 이름(STARTTLS로 암호화), 또는 smtps://서버 (포트 465)"_s);
    m_edUserId = edit(account, u"edUserId"_s);
    m_edPassword = edit(account, u"edPassword"_s);
    m_edPassword->setEchoMode(QLineEdit::Password);
    auto* accountForm = new QFormLayout(account);
    accountForm->addRow(u"SMTP 계정"_s, m_edServer);
    accountForm->addRow(u"아이디"_s, m_edUserId);
    accountForm->addRow(u"패스워드"_s, m_edPassword);

    m_lbTotal = new QLabel(u"0"_s, this);
    m_lbTotal->setObjectName(u"lbTotal"_s);
    m_edSenderName = edit(this, u"edSenderName"_s);
    m_edSenderMail = edit(this, u"edSenderMail"_s);
    m_edSubject = edit(this, u"edSubject"_s);
    m_cbFormat = new QComboBox(this);
    m_cbFormat->setObjectName(u"cbFormat"_s);
    m_cbFormat->addItems({u"HTML"_s, u"Text"_s});
    m_chkAdvert = new QCheckBox(u"광고"_s, this);
    m_chkAdvert->setObjectName(u"chkAdvert"_s);
    m_chkAdvert->setToolTip(u"광고 메일: 제목 앞에 (광고), 본문 끝에 상호, 주소와 수신거부 방법을 붙이고 "
                            "수신을 거부한 회원에게는 보내지 않습니다."_s);
    m_mmBody = new QPlainTextEdit(this);
    m_mmBody->setObjectName(u"mmBody"_s);
    m_mmBody->setTabChangesFocus(true);
    m_lstAttach = new QListWidget(this);
    m_lstAttach->setObjectName(u"lstAttach"_s);
    // About four rows of text, plus 8 pixels for the frame.
    m_lstAttach->setMaximumHeight(4 * m_lstAttach->fontMetrics().height() + 8);
    auto* btnAttach = button(this, u"첨부..."_s, u"btnAttach"_s);

    auto* header = new QFormLayout;
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(m_lbTotal);
    totalRow->addStretch();
    header->addRow(u"전체 발송할 인원 :"_s, totalRow);
    header->addRow(u"보낸 사람"_s, m_edSenderName);
    header->addRow(u"보낸 메일"_s, m_edSenderMail);
    header->addRow(u"메일 제목"_s, m_edSubject);
    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(m_cbFormat);
    formatRow->addWidget(m_chkAdvert);
    formatRow->addStretch();
    header->addRow(u"본문 형식"_s, formatRow);
    header->addRow(u"본문 내용 작성"_s, m_mmBody);
    auto* attachRow = new QHBoxLayout;
    attachRow->addWidget(m_lstAttach, 1);
    attachRow->addWidget(btnAttach, 0, Qt::AlignTop);
    header->addRow(u"파일 첨부"_s, attachRow);

    auto* left = new QVBoxLayout;
    left->addWidget(account);
    left->addLayout(header, 1);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"tabLists"_s);
    auto* listPage = new QWidget(m_tabs);
    m_sgList = new QTableWidget(0, 4, listPage);
    m_sgList->setObjectName(u"sgList"_s);
    m_sgList->verticalHeader()->hide();
    // Cells cannot be edited, but the check column still toggles on click because its items are
    // user-checkable.
    m_sgList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_sgList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_sgList->horizontalHeader()->setStretchLastSection(true);
    m_sgList->setHorizontalHeaderLabels({u"순번"_s, u"선택"_s, u"성명"_s, u"이메일"_s});
    auto* btnAll = button(listPage, u"모두선택"_s, u"btnSelectAll"_s);
    auto* btnNone = button(listPage, u"선택해제"_s, u"btnSelectNone"_s);
    auto* btnRead = button(listPage, u"명단 읽기"_s, u"btnReadList"_s);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(btnAll);
    listButtons->addWidget(btnNone);
    listButtons->addStretch();
    listButtons->addWidget(btnRead);
    auto* listLayout = new QVBoxLayout(listPage);
    listLayout->addWidget(m_sgList, 1);
    listLayout->addLayout(listButtons);
    m_lstSuccess = new QListWidget(m_tabs);
    m_lstSuccess->setObjectName(u"lstSuccess"_s);
    m_lstFail = new QListWidget(m_tabs);
    m_lstFail->setObjectName(u"lstFail"_s);
    m_tabs->addTab(listPage, u"발송 예정 명단"_s);
    m_tabs->addTab(m_lstSuccess, u"성공명단"_s);
    m_tabs->addTab(m_lstFail, u"실패 명단"_s);

    // One row for each line of the campaign; the rows are filled by showConnections and showLine.
    m_lvConnections = new QTableWidget(0, 4, this);
    m_lvConnections->setObjectName(u"lvConnections"_s);
    m_lvConnections->setHorizontalHeaderLabels({u"Email Address"_s, u"Error Notes"_s, u"no"_s, u"Tick"_s});
    m_lvConnections->verticalHeader()->hide();
    m_lvConnections->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lvConnections->horizontalHeader()->setSectionResizeMode(ColAddress, QHeaderView::Stretch);
    m_lvConnections->horizontalHeader()->setSectionResizeMode(ColNotes, QHeaderView::Stretch);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"ProgressBar"_s);
    m_progress->setValue(0);
    m_mmLog = new QPlainTextEdit(this);
    m_mmLog->setObjectName(u"mmLog"_s);
    m_mmLog->setReadOnly(true);
    // About 200 lines: older ones leave from the top.
    m_mmLog->setMaximumBlockCount(202);

    auto* right = new QVBoxLayout;
    right->addWidget(m_tabs, 2);
    right->addWidget(m_lvConnections, 2);
    right->addWidget(m_progress);
    right->addWidget(m_mmLog, 1);

    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right, 1);

    m_btnSend = button(this, u"발송"_s, u"btnSend"_s);
    m_btnStop = button(this, u"중지"_s, u"btnStop"_s);
    m_btnClose = button(this, u"닫기"_s, u"btnClose"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnSend);
    buttons->addWidget(m_btnStop);
    buttons->addWidget(m_btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    connect(btnAttach, &QPushButton::clicked, this, &TFrmEmail::btnAttachClick);
    // Both buttons share one handler, told apart by the checked state they pass.
    connect(btnAll, &QPushButton::clicked, this, [this] { btnSelectAllClick(true); });
    connect(btnNone, &QPushButton::clicked, this, [this] { btnSelectAllClick(false); });
    connect(btnRead, &QPushButton::clicked, this, &TFrmEmail::btnReadListClick);
    connect(m_btnSend, &QPushButton::clicked, this, &TFrmEmail::btnSendClick);
    connect(m_btnStop, &QPushButton::clicked, this, &TFrmEmail::btnStopClick);
    // Close goes through reject and so through done, which stops a running campaign and saves the
    // settings.
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // linesReset rebuilds the whole table, lineChanged repaints one row, and ticked refreshes only
    // the tick column.
    connect(m_campaign, &MailCampaign::linesReset, this, &TFrmEmail::showConnections);
    connect(m_campaign, &MailCampaign::lineChanged, this, &TFrmEmail::showLine);
    connect(m_campaign, &MailCampaign::ticked, this, &TFrmEmail::showTicks);
    connect(m_campaign, &MailCampaign::addressSent, this, &TFrmEmail::campaignSent);
    // A failure line is shown as the campaign formatted it; the address argument is not used.
    connect(m_campaign, &MailCampaign::addressFailed, this,
            [this](const QString&, const QString& line) { m_lstFail->addItem(line); });
    connect(m_campaign, &MailCampaign::logMessage, m_mmLog, &QPlainTextEdit::appendPlainText);
    connect(m_campaign, &MailCampaign::ended, this, &TFrmEmail::campaignEnded);
    resize(1100, 760);
}

TFrmEmail::~TFrmEmail() = default;

void TFrmEmail::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show loads the settings, so later shows keep whatever was typed since.
    if (!m_settingsRead) {
        m_settingsRead = true;
        readSettings();
    }
}

void TFrmEmail::readSettings()
{
    // Without the ini file, the fields keep their current text.
    if (!QFile::exists(ProgramFolder::drivanaIni()))
        return;
    const TIniFile ini(ProgramFolder::drivanaIni());
    m_edServer->setText(ini.readString(Section, u"0"_s));
    m_edUserId->setText(ini.readString(Section, u"1"_s));
    m_edSenderName->setText(ini.readString(Section, u"2"_s));
    m_edSenderMail->setText(ini.readString(Section, u"3"_s));
}

// The password is never written: it is typed for each campaign.
void TFrmEmail::writeSettings()
{
    TIniFile ini(ProgramFolder::drivanaIni());
    ini.writeString(Section, u"0"_s, m_edServer->text());
    ini.writeString(Section, u"1"_s, m_edUserId->text());
    ini.writeString(Section, u"2"_s, m_edSenderName->text());
    ini.writeString(Section, u"3"_s, m_edSenderMail->text());
}

// Every way of closing the dialog ends here. The campaign is stopped first, then the settings are
// saved and the query behind the recipient list is closed.
void TFrmEmail::done(int result)
{
    // Closing aborts a campaign still running.
    m_campaign->stop();
    writeSettings();
    Dm->DmQuery->close();
    QDialog::done(result);
}

void TFrmEmail::btnReadListClick()
{
    // Clearing the contents and the row count empties the grid before each read; the header labels
    // are set again.
    m_sgList->clearContents();
    m_sgList->setRowCount(0);
    m_sgList->setHorizontalHeaderLabels({u"순번"_s, u"선택"_s, u"성명"_s, u"이메일"_s});
    // An inactive or empty query leaves the grid empty.
    if (!Dm->DmQuery->active() || Dm->DmQuery->isEmpty())
        return;
    m_progress->setValue(0);
    // The callback moves the progress bar as rows are read, with the row count as its maximum.
    const QList<MailRecipient> list = MailRecipients::read(*Dm->DmQuery, [this](int row, int count) {
        m_progress->setMaximum(count);
        m_progress->setValue(row);
    });
    m_sgList->setRowCount(int(list.size()));
    for (int r = 0; r < list.size(); ++r) {
        auto* check = new QTableWidgetItem;
        // Each row starts checked; the check item carries no ItemIsEditable flag.
        check->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        check->setCheckState(Qt::Checked);
        // The number column counts from 1.
        m_sgList->setItem(r, ColNo, new QTableWidgetItem(QString::number(r + 1)));
        m_sgList->setItem(r, ColCheck, check);
        m_sgList->setItem(r, ColName, new QTableWidgetItem(list[r].name));
        m_sgList->setItem(r, ColEmail, new QTableWidgetItem(list[r].email));
    }
    m_lbTotal->setText(FormatFloat(u"#,##0"_s, double(list.size())));
}

void TFrmEmail::btnSelectAllClick(bool checked)
{
    // Every row read by btnReadListClick has a check item, so item() is not null here.
    for (int r = 0; r < m_sgList->rowCount(); ++r)
        m_sgList->item(r, ColCheck)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Returns the email cells as they stand, untrimmed, in grid order; an empty grid gives an empty
// list.
QStringList TFrmEmail::checkedAddresses() const
{
    QStringList out;
    for (int r = 0; r < m_sgList->rowCount(); ++r) {
        if (m_sgList->item(r, ColCheck)->checkState() == Qt::Checked)
            out << m_sgList->item(r, ColEmail)->text();
    }
    return out;
}

void TFrmEmail::addAttachment(const QString& path)
{
    m_lstAttach->addItem(path);
}

void TFrmEmail::btnAttachClick()
{
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), u"All Files (*)"_s);
    if (!path.isEmpty())
        addAttachment(path);
}

void TFrmEmail::btnSendClick()
{
    // A second click while a campaign runs does nothing.
    if (m_campaign->running())
        return;
    const QStringList queue = checkedAddresses();
    // The total now shows the checked count, which can be smaller than the count read.
    m_lbTotal->setText(FormatFloat(u"#,##0"_s, double(queue.size())));
    MailContent content;
    content.senderName = m_edSenderName->text();
    content.senderAddress = m_edSenderMail->text();
    content.subject = m_edSubject->text();
    content.body = m_mmBody->toPlainText();
    // The format is chosen by the combo's text; "Text" means plain text.
    content.html = m_cbFormat->currentText() == u"HTML"_s;
    for (int i = 0; i < m_lstAttach->count(); ++i)
        content.attachments << m_lstAttach->item(i)->text();
    content.advertising = m_chkAdvert->isChecked();
    // Business details are taken from the first DbUser record, only for advertising; an empty
    // table leaves them at their defaults.
    if (content.advertising && !Dm->DbUser->isEmpty()) {
        Dm->DbUser->first();
        const auto text = [](TTable* t, const QString& field) {
            return t->field(field).asString().trimmed();
        };
        content.businessName = text(Dm->DbUser, u"Sangho"_s);
        // Each part is trimmed, then the joined text again: address parts "A" and "" give "A", not
        // "A ".
        content.businessAddress =
            QStringList{text(Dm->DbUser, u"Juso1"_s), text(Dm->DbUser, u"Juso2"_s)}.join(u' ').trimmed();
        content.businessTel = text(Dm->DbUser, u"Tel"_s);
    }
    // The last member of Account is left at its default.
    const MailCampaign::Account account{m_edServer->text(), m_edUserId->text(), m_edPassword->text(), {}};
    // When start refuses, the Send button and the progress bar are left as they were.
    if (!m_campaign->start(queue, account, content))
        return;
    // Send stays disabled until campaignEnded enables it again.
    m_btnSend->setEnabled(false);
    // The maximum is the queue size; campaignSent adds one for each address sent.
    m_progress->setMaximum(int(queue.size()));
    m_progress->setValue(0);
}

void TFrmEmail::btnStopClick()
{
    m_campaign->stop();
}

void TFrmEmail::showConnections()
{
    // Sizing the table first lets showLine create the items a new row lacks.
    m_lvConnections->setRowCount(int(m_campaign->lines().size()));
    for (int i = 0; i < m_campaign->lines().size(); ++i)
        showLine(i);
}

void TFrmEmail::showLine(int line)
{
    const MailCampaign::Line& l = m_campaign->lines().at(line);
    // The order of these texts must follow LineColumn.
    const QStringList texts{l.address, l.status, l.marker, QString::number(m_campaign->tick(line))};
    for (int c = 0; c < texts.size(); ++c) {
        QTableWidgetItem* item = m_lvConnections->item(line, c);
        // A row's items are created the first time it is painted, then reused.
        if (!item) {
            item = new QTableWidgetItem;
            m_lvConnections->setItem(line, c, item);
        }
        item->setText(texts[c]);
    }
}

void TFrmEmail::showTicks()
{
    for (int i = 0; i < m_campaign->lines().size(); ++i) {
        // Rows that have not been painted yet have no item and are skipped.
        if (QTableWidgetItem* item = m_lvConnections->item(i, ColTick))
            item->setText(QString::number(m_campaign->tick(i)));
    }
}

// A sent address leaves the checked rows, so that after "중지" the checked rows are those still to send.
void TFrmEmail::campaignSent(const QString& address)
{
    m_lstSuccess->addItem(address);
    m_progress->setValue(m_progress->value() + 1);
    // Only the first checked row whose trimmed email equals the address is unchecked, so an
    // address listed twice needs two sent signals to clear both rows.
    for (int r = 0; r < m_sgList->rowCount(); ++r) {
        QTableWidgetItem* check = m_sgList->item(r, ColCheck);
        if (check->checkState() == Qt::Checked && m_sgList->item(r, ColEmail)->text().trimmed() == address) {
            check->setCheckState(Qt::Unchecked);
            break;
        }
    }
}

void TFrmEmail::campaignEnded(MailCampaign::End end)
{
    // Send is enabled again for every end; only Done and Stopped show a message.
    m_btnSend->setEnabled(true);
    if (end == MailCampaign::End::Done)
        Dialogs::message(u"메일을 모두 발송 하였습니다.!"_s);
    else if (end == MailCampaign::End::Stopped)
        Dialogs::message(u"발송을 중지하였습니다."_s);
}
