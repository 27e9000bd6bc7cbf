/*
 * Runs the bulk message screen: log in to the message service, write one message by typing, from
 * the special-character palette or from the saved-message library, and send it to the checked
 * recipients in the grid. The service comes from serviceFor, which falls back to offering the
 * library download dialog. Login sets the price and balance, which showBalance turns into the
 * number of messages allowed. btnSendClick checks that number, frames advertisements and runs
 * BulkSend in a loop that keeps the window painting, while m_sending and m_stop link it to the
 * stop button and to done. The user ID and opt-out number are read from the ini file at start and
 * written back on close.
 */
#include "TFrmSurem.h"

#include "Advertising.h"
#include "BulkSend.h"
#include "Clock.h"
#include "Cp949.h"
#include "Dialogs.h"
#include "DisplayFormat.h"
#include "Dm.h"
#include "EngineError.h"
#include "IniFile.h"
#include "KeyNavigator.h"
#include "MessageLibrary.h"
#include "ProgramFolder.h"
#include "RecipientModel.h"
#include "SaveFileCommit.h"
#include "SmsServices.h"
#include "SmsText.h"
#include "SuremPages.h"
#include "SuremResult.h"
#include "TDataGridModel.h"
#include "TFrmDllDownLoad.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Ini sections read in the constructor and written back in done, under keys USERID and REJECTTEL.
const QString UserSection = u"SUREMID"_s;
const QString AdSection = u"SMSAD"_s;
const QString LibraryErrorTitle = u"에러 발생!"_s;
const QString Contact = u"발송 취소 및 환불 문의 : 문자 서비스 고객센터"_s;

// Creates a named line edit owned by parent; read-only fields still show text set from code.
QLineEdit* field(QWidget* parent, const QString& name, bool readOnly = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    return e;
}

// Auto-default is off so Enter in a field does not press a button of the dialog; the password box
// handles Enter itself in eventFilter.
QPushButton* button(QWidget* parent, const QString& text, const QString& name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFrmSurem::TFrmSurem(QWidget* parent, std::unique_ptr<SmsService> service) : QDialog(parent)
{
    setWindowTitle(u"문자 발송"_s);
    // The service must exist before the message panel is built, because buildMessagePanel reads
    // its maxBytes for the counter.
    m_service = serviceFor(std::move(service), this);
    m_model = new RecipientModel(this);
    // These builders create the fields used further down (m_btnLogin, m_btnCash, m_edUserId,
    // m_edOptOut), so they must run before the availability check and the ini reads.
    QLayout* top = buildTop();
    QWidget* messagePanel = buildMessagePanel();

    m_grid = new QTableView(this);
    m_grid->setObjectName(u"StringGrid1"_s);
    m_grid->setModel(m_model);
    m_grid->verticalHeader()->hide();
    // Row height is the font height plus 6 pixels, so a 14-pixel font gives 20-pixel rows.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->resizeSection(RecipientModel::ColBirthday, 80);
    m_grid->horizontalHeader()->resizeSection(RecipientModel::ColExpiry, 80);
    m_grid->horizontalHeader()->resizeSection(RecipientModel::ColResult, 40);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_gridMenu = new QMenu(this);
    m_gridMenu->addAction(u"전체 선택"_s, this, [this] { m_model->setChecks(RecipientModel::Check::All); });
    m_gridMenu->addAction(u"전체 해제"_s, this, [this] { m_model->setChecks(RecipientModel::Check::None); });
    m_gridMenu->addAction(u"선택 반전"_s, this,
                          [this] { m_model->setChecks(RecipientModel::Check::Invert); });
    m_gridMenu->addAction(u"명단 저장"_s, this, [this] {
        // An empty name means the save dialog was cancelled; saveList adds .txt when it is
        // missing.
        const QString name = QFileDialog::getSaveFileName(this, u"명단 저장"_s, QString(), u"*.txt"_s);
        if (!name.isEmpty())
            saveList(name);
    });
    // For a scroll area the requested point is in viewport coordinates, so it is mapped from the
    // viewport to place the menu.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_gridMenu->popup(m_grid->viewport()->mapToGlobal(at)); });

    // buildLibrary creates m_btnPanel and m_tabs, which the side layout below adds, so it must run
    // first.
    buildLibrary();

    m_status = new QStatusBar(this);
    m_status->setObjectName(u"StatusBar1"_s);
    auto* dll = new QLabel(SmsServices::statusText(*m_service), m_status);
    dll->setObjectName(u"lbDll"_s);
    m_status->addWidget(dll);
    m_status->addWidget(new QLabel(Contact, m_status), 1);

    // The message panel stands beside the grid, the special characters and saved messages below it.
    auto* side = new QVBoxLayout;
    side->addWidget(messagePanel);
    side->addWidget(m_btnPanel);
    side->addWidget(m_tabs, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_grid, 3);
    middle->addLayout(side, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addWidget(m_status);

    // An unavailable service leaves login and balance checks off; send is enabled only by a
    // successful login, so it stays off too.
    if (!m_service->available()) {
        m_btnLogin->setEnabled(false);
        m_btnCash->setEnabled(false);
    }
    // The saved user ID and opt-out number are restored here and written back in done.
    const TIniFile ini(ProgramFolder::drivanaIni());
    m_edUserId->setText(ini.readString(UserSection, u"USERID"_s));
    m_edOptOut->setText(ini.readString(AdSection, u"REJECTTEL"_s));

    KeyNavigator::install(this, KeyNavigator::InputScreen);
    // After the conventions, so Enter in the password box logs in before they move on.
    qApp->installEventFilter(this);
    resize(1000, 700);
}

TFrmSurem::~TFrmSurem() = default;

// Builds the login row and the balance row; balance and count take no focus and are right-aligned
// because only showBalance writes them.
QLayout* TFrmSurem::buildTop()
{
    m_edUserId = field(this, u"edUserId"_s);
    m_edPassword = field(this, u"edPassword"_s);
    m_edPassword->setEchoMode(QLineEdit::Password);
    m_edPassword->setMaxLength(10);
    m_btnLogin = button(this, u"로그인"_s, u"btnLogin"_s);
    auto* btnRegist = button(this, u"신규가입"_s, u"btnRegist"_s);
    auto* btnResult = button(this, u"전송결과"_s, u"btnResult"_s);
    auto* btnCharge = button(this, u"요금충전"_s, u"btnCharge"_s);
    m_btnCash = button(this, u"잔액 조회"_s, u"btnCash"_s);
    auto* btnEtc = button(this, u"예약/기타"_s, u"btnEtc"_s);
    m_btnClose = button(this, u"닫기"_s, u"btnClose"_s);
    m_edBalance = field(this, u"edBalance"_s, true);
    m_edCount = field(this, u"edCount"_s, true);
    for (QLineEdit* e : {m_edBalance, m_edCount}) {
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(u"아이디"_s, this));
    top->addWidget(m_edUserId);
    top->addWidget(new QLabel(u"비밀번호"_s, this));
    top->addWidget(m_edPassword);
    for (QPushButton* b : {m_btnLogin, btnRegist, btnResult, btnCharge, m_btnCash, btnEtc, m_btnClose})
        top->addWidget(b);
    auto* money = new QHBoxLayout;
    money->addWidget(new QLabel(u"현재잔액 :"_s, this));
    money->addWidget(m_edBalance);
    money->addWidget(new QLabel(u"가능건수 :"_s, this));
    money->addWidget(m_edCount);
    money->addStretch();

    auto* layout = new QVBoxLayout;
    layout->addLayout(top);
    layout->addLayout(money);

    connect(m_btnLogin, &QPushButton::clicked, this, &TFrmSurem::btnLoginClick);
    connect(m_btnCash, &QPushButton::clicked, this, &TFrmSurem::btnCashClick);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // The page buttons pass the enum through int to openPage; Charge and Result then need a user
    // ID in openServicePage.
    connect(btnCharge, &QPushButton::clicked, this, [this] { openPage(int(SuremPages::Page::Charge)); });
    connect(btnResult, &QPushButton::clicked, this, [this] { openPage(int(SuremPages::Page::Result)); });
    connect(btnRegist, &QPushButton::clicked, this, [this] { openPage(int(SuremPages::Page::Regist)); });
    connect(btnEtc, &QPushButton::clicked, this, [this] { openPage(int(SuremPages::Page::Start)); });
    return layout;
}

QWidget* TFrmSurem::buildMessagePanel()
{
    m_edTotal = field(this, u"edTotal"_s, true);
    m_edSent = field(this, u"edSent"_s, true);
    m_edSangho = field(this, u"edSangho"_s);
    // Three read-only callback number parts, filled from the login reply.
    for (int i = 0; i < 3; ++i) {
        m_edPhone[i] = field(this, u"edPhone%1"_s.arg(i + 1), true);
        m_edPhone[i]->setFocusPolicy(Qt::NoFocus);
        m_edPhone[i]->setMaximumWidth(50);
    }
    m_edTotal->setFocusPolicy(Qt::NoFocus);
    m_edSent->setFocusPolicy(Qt::NoFocus);
    // The message parts are shared with the single-message screen through buildMessageParts, so
    // both follow one limit rule.
    const MessageParts parts = buildMessageParts(this, m_service->maxBytes());
    m_memMessage = parts.message;
    m_lbCounter = parts.counter;
    m_chkAd = parts.ad;
    m_edOptOut = parts.optOut;
    // Date and time start at the current moment and are moved ahead when a login succeeds.
    m_dtSend = new QDateEdit(Clock::today(), this);
    m_dtSend->setObjectName(u"dtSend"_s);
    m_dtSend->setDisplayFormat(u"yyyy-MM-dd"_s);
    m_dtSend->setCalendarPopup(true);
    m_tmSend = new QTimeEdit(Clock::now().time(), this);
    m_tmSend->setObjectName(u"tmSend"_s);
    m_tmSend->setDisplayFormat(u"hh:mm"_s);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"ProgressBar1"_s);
    m_btnSend = button(this, u"전송 요청"_s, u"btnSend"_s);
    // Send stays off until a login succeeds, and Stop until a send is running.
    m_btnSend->setEnabled(false);
    m_btnStop = button(this, u"중지"_s, u"btnStop"_s);
    m_btnStop->setEnabled(false);

    auto* box = new QGroupBox(this);
    auto* g = new QGridLayout(box);
    g->addWidget(new QLabel(u"전체"_s, box), 0, 0);
    g->addWidget(m_edTotal, 0, 1);
    g->addWidget(new QLabel(u"발송"_s, box), 0, 2);
    g->addWidget(m_edSent, 0, 3);
    g->addWidget(new QLabel(u"상호"_s, box), 1, 0);
    g->addWidget(m_edSangho, 1, 1, 1, 3);
    g->addWidget(new QLabel(u"번호"_s, box), 2, 0);
    auto* phone = new QHBoxLayout;
    for (QLineEdit* e : m_edPhone)
        phone->addWidget(e);
    g->addLayout(phone, 2, 1, 1, 3);
    g->addWidget(m_memMessage, 3, 0, 1, 4);
    g->addWidget(m_lbCounter, 4, 3, Qt::AlignRight);
    g->addWidget(m_chkAd, 4, 0);
    g->addWidget(new QLabel(u"수신거부"_s, box), 5, 0);
    g->addWidget(m_edOptOut, 5, 1, 1, 3);
    g->addWidget(new QLabel(u"발송 예약 일시"_s, box), 6, 0);
    g->addWidget(m_dtSend, 6, 1, 1, 2);
    g->addWidget(m_tmSend, 6, 3);
    g->addWidget(m_progress, 7, 0, 1, 4);
    g->addWidget(m_btnSend, 8, 0, 1, 3);
    g->addWidget(m_btnStop, 8, 3);

    // Every text change goes through messageChanged, which keeps the byte limit.
    connect(m_memMessage, &QPlainTextEdit::textChanged, this, &TFrmSurem::messageChanged);
    connect(m_btnSend, &QPushButton::clicked, this, &TFrmSurem::btnSendClick);
    connect(m_btnStop, &QPushButton::clicked, this, &TFrmSurem::btnStopClick);
    return box;
}

void TFrmSurem::buildLibrary()
{
    m_btnPanel = button(this, u"[특수문자/메세지 모음] 숨기기"_s, u"btnPanel"_s);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"PageControl1"_s);

    // One palette row per SmsText::palette entry and 11 columns; rows shorter than that leave
    // their last cells without an item.
    m_palette = new QTableWidget(int(SmsText::palette().size()), 11, this);
    m_palette->setObjectName(u"sgPalette"_s);
    m_palette->horizontalHeader()->hide();
    m_palette->verticalHeader()->hide();
    m_palette->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < SmsText::palette().size(); ++r)
        for (int c = 0; c < SmsText::palette()[r].size(); ++c)
            m_palette->setItem(r, c, new QTableWidgetItem(SmsText::palette()[r][c]));
    m_palette->resizeColumnsToContents();
    connect(m_palette, &QTableWidget::cellClicked, this, &TFrmSurem::paletteClick);

    auto* library = new QWidget(this);
    m_cbTheme = new QComboBox(library);
    m_cbTheme->setObjectName(u"cbTheme"_s);
    m_cbTheme->addItems(MessageLibrary::themes());
    m_cbTheme->setPlaceholderText(u"선택"_s);
    // No theme is selected at first, so the library grid shows nothing until a theme is activated.
    m_cbTheme->setCurrentIndex(-1);
    auto* btnSave = button(library, u"입력된 메세지 저장"_s, u"btnSaveMessage"_s);
    auto* btnDelete = button(library, u"선택된 메세지 삭제"_s, u"btnDeleteMessage"_s);
    // The query is owned here and feeds the library grid through the data source; themeChosen
    // refills it and the delete button reads num from it.
    m_library = std::make_unique<TQuery>(Dm->Database);
    auto* source = new TDataSource(m_library.get(), this);
    m_libraryGrid = new QTableView(library);
    m_libraryGrid->setObjectName(u"DBGrid1"_s);
    m_libraryModel = new TDataGridModel(source, m_libraryGrid);
    m_libraryModel->bindView(m_libraryGrid);
    m_libraryGrid->horizontalHeader()->setStretchLastSection(true);
    auto* l = new QVBoxLayout(library);
    auto* row = new QHBoxLayout;
    row->addWidget(m_cbTheme, 1);
    row->addWidget(btnSave);
    row->addWidget(btnDelete);
    l->addLayout(row);
    l->addWidget(m_libraryGrid, 1);

    m_tabs->addTab(m_palette, u"특수 문자"_s);
    m_tabs->addTab(library, u" 메세지 모음"_s);

    connect(m_cbTheme, &QComboBox::activated, this, &TFrmSurem::themeChosen);
    connect(btnSave, &QPushButton::clicked, this, &TFrmSurem::btnSaveMessageClick);
    connect(btnDelete, &QPushButton::clicked, this, &TFrmSurem::btnDeleteMessageClick);
    connect(m_libraryGrid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        const int field = m_library->fieldIndex(u"atext"_s);
        if (!index.isValid() || field < 0)
            return;
        // The theme is stored before setPlainText, whose textChanged runs messageChanged; a
        // non-empty atext keeps the theme, while an empty one resets it to -1.
        m_messageTheme = m_cbTheme->currentIndex();
        m_memMessage->setPlainText(m_library->rowValue(index.row(), field).toString());
    });
    connect(m_btnPanel, &QPushButton::clicked, this, [this] {
        // The label names the next action: visible tabs read hide, hidden tabs read show.
        const bool open = m_tabs->isHidden();
        m_tabs->setVisible(open);
        m_btnPanel->setText(open ? u"[특수문자/메세지 모음] 숨기기"_s : u"[특수문자/메세지 모음] 보이기"_s);
    });
}

void TFrmSurem::LoadRecipients(TDataSet& list, QProgressBar* progress)
{
    if (progress) {
        progress->setValue(0);
        // The maximum is the record count, so the final call with done equal to it fills the bar.
        progress->setMaximum(list.recordCount());
    }
    m_model->setRecipients(SendList::recipientsFrom(list, [progress](int done, int) {
        // A bar repainted for every one of 100,000 rows would cost more than the rows.
        if (progress && (done % 256 == 0 || done == progress->maximum()))
            progress->setValue(done);
    }));
    // Shown with thousands separators, so 12345 rows read 12,345.
    m_edTotal->setText(FormatFloat(u"#,##0"_s, m_model->rowCount()));
}

bool TFrmSurem::eventFilter(QObject* watched, QEvent* event)
{
    // Installed on the whole application, so it sees every key press; Enter or Return in the
    // password box is consumed even when login is disabled, so it never reaches the dialog's
    // default handling.
    if (watched == m_edPassword && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (m_btnLogin->isEnabled())
                btnLoginClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::unique_ptr<SmsService> TFrmSurem::serviceFor(std::unique_ptr<SmsService> given, QWidget* parent)
{
    // A given service is returned unchanged; otherwise create gets a callback that shows the
    // download dialog over parent for a library it cannot load, and the dialog's result tells
    // create whether the file was fetched.
    if (given)
        return given;
    return SmsServices::create([parent](ClientLibrary& lib) { return TFrmDllDownLoad::fetch(lib, parent); });
}

TFrmSurem::MessageParts TFrmSurem::buildMessageParts(QWidget* parent, int serviceMaxBytes)
{
    MessageParts p{};
    p.message = new QPlainTextEdit(parent);
    p.message->setObjectName(u"memMessage"_s);
    p.message->setTabChangesFocus(true);
    // The counter starts from the empty text.
    p.counter = new QLabel(SmsText::counterText({}, serviceMaxBytes), parent);
    p.counter->setObjectName(u"lbCounter"_s);
    p.ad = new QCheckBox(Advertising::CheckBoxText, parent);
    p.ad->setObjectName(u"chkAd"_s);
    p.optOut = field(parent, u"edOptOut"_s);
    // The opt-out field accepts only digits and hyphens, and may be empty.
    p.optOut->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9-]*"_s), p.optOut));
    return p;
}

void TFrmSurem::limitMessage(QPlainTextEdit* box, QLabel* counter, int serviceMaxBytes)
{
    const QString text = box->toPlainText();
    // The limit depends on the text itself, so it is worked out again on every change.
    const int limit = SmsText::limitFor(text, serviceMaxBytes);
    if (Cp949::byteLength(text) > limit) {
        {
            // The blocker keeps the cut text from firing textChanged and re-entering this rule;
            // the caret then goes to the end and the counter shows the cut text.
            const QSignalBlocker block(box);
            box->setPlainText(Cp949::cut(text, limit));
        }
        box->moveCursor(QTextCursor::End);
        counter->setText(SmsText::counterText(box->toPlainText(), serviceMaxBytes));
        Dialogs::message(u"더 이상 입력 할 수 없습니다."_s);
        return;
    }
    counter->setText(SmsText::counterText(text, serviceMaxBytes));
}

void TFrmSurem::messageChanged()
{
    // m_messageTheme falls back to -1 only when the box is emptied, so editing a library message
    // keeps its theme until it is cleared.
    limitMessage(m_memMessage, m_lbCounter, m_service->maxBytes());
    // A message taken from the library and then retyped is the operator's own again.
    if (m_memMessage->toPlainText().isEmpty())
        m_messageTheme = -1;
}

void TFrmSurem::paletteClick(int row, int column)
{
    const QString add = SmsText::paletteInsert(row, column);
    if (add.isEmpty())
        return;
    // The character is appended only if the whole text still fits; otherwise the click does
    // nothing, without the message limitMessage would show.
    const QString text = m_memMessage->toPlainText() + add;
    if (Cp949::byteLength(text) > SmsText::limitFor(text, m_service->maxBytes()))
        return;
    m_memMessage->setPlainText(text);
    m_memMessage->moveCursor(QTextCursor::End);
}

void TFrmSurem::themeChosen(int theme)
{
    try {
        // Loads the theme's saved messages into m_library, which the grid shows; a database error
        // is reported instead of thrown.
        MessageLibrary::list(*m_library, theme);
    } catch (const EngineError& e) {
        Dialogs::message(e.message(), LibraryErrorTitle, Dialogs::Kind::Error);
    }
}

void TFrmSurem::btnSaveMessageClick()
{
    const int theme = m_cbTheme->currentIndex();
    QString text = m_memMessage->toPlainText();
    // MessageLibrary judges the theme and text; any refusal text stops the save.
    if (const QString refusal = MessageLibrary::saveRefusal(theme, text); !refusal.isEmpty()) {
        Dialogs::message(refusal);
        return;
    }
    // The save judges advertising by the combo's current theme, unlike the send, which uses
    // m_messageTheme.
    if (Advertising::isAdvertisement(m_chkAd->isChecked(), theme, text)) {
        // A saved advertisement carries what the law asks of it, so it goes out lawful whoever sends it.
        if (const QString refusal = Advertising::refusal(m_edSangho->text(), m_edOptOut->text());
            !refusal.isEmpty()) {
            Dialogs::message(refusal);
            return;
        }
        const SendList::Frame f = Advertising::frameFor(text, m_edSangho->text(), m_edOptOut->text());
        text = f.prefix + text + f.suffix;
    }
    const QString error = MessageLibrary::save(Dm->Database, theme, text);
    if (!error.isEmpty())
        Dialogs::message(error, LibraryErrorTitle, Dialogs::Kind::Error);
    // The list is reloaded even after a failed save, so the grid shows what the table holds.
    themeChosen(theme);
}

void TFrmSurem::btnDeleteMessageClick()
{
    // Nothing happens on an inactive or empty list; with no current row the first row's num is
    // used.
    if (!m_library->active() || m_library->isEmpty())
        return;
    const QModelIndex current = m_libraryGrid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    const int num = m_library->rowValue(row, m_library->fieldIndex(u"num"_s)).toInt();
    const QString error = MessageLibrary::remove(Dm->Database, num);
    if (!error.isEmpty())
        Dialogs::message(error, LibraryErrorTitle, Dialogs::Kind::Error);
    // Reloaded after the delete, failed or not.
    themeChosen(m_cbTheme->currentIndex());
}

void TFrmSurem::showBalance(int balance)
{
    m_edBalance->setText(FormatFloat(u"#,##0"_s, balance));
    // The allowed number comes from the balance and the price of the last login or balance check;
    // btnSendClick compares m_possible with the record count.
    m_possible = SuremResult::messagesAllowed(balance, m_price);
    m_edCount->setText(FormatFloat(u"#,##0"_s, m_possible));
    for (QLineEdit* e : {m_edBalance, m_edCount})
        e->setStyleSheet(u"QLineEdit { color: blue; background: #ffffc0; }"_s);
}

void TFrmSurem::btnLoginClick()
{
    if (!userIdGiven(m_edUserId))
        return;
    if (m_edPassword->text().isEmpty()) {
        Dialogs::message(u"비밀번호를 입력하세요"_s);
        m_edPassword->setFocus();
        return;
    }
    SmsService::Login login;
    // The user ID is trimmed but the password is passed as typed.
    const int code = m_service->userLogin(m_edUserId->text().trimmed(), m_edPassword->text(), login);
    if (!SuremResult::succeeded(code)) {
        Dialogs::message(SuremResult::text(code));
        return;
    }
    m_price = login.price;
    showBalance(login.balance);
    m_edSangho->setText(login.businessName);
    for (int i = 0; i < 3; ++i)
        m_edPhone[i]->setText(login.callback[i]);
    m_btnLogin->setEnabled(false);
    m_btnSend->setEnabled(true);
    // A send a little later than now leaves the operator time to write the message.
    const QDateTime at = Clock::now().addSecs(qint64(0.02 * 24 * 3600));
    m_dtSend->setDate(at.date());
    m_tmSend->setTime(QTime(at.time().hour(), at.time().minute()));
}

void TFrmSurem::btnCashClick()
{
    if (!userIdGiven(m_edUserId))
        return;
    int balance = 0;
    int price = 0;
    // Updates price and balance without logging in; also called after an interrupted send to show
    // what remains.
    const int code = m_service->cashCheck(m_edUserId->text().trimmed(), balance, price);
    if (!SuremResult::succeeded(code)) {
        Dialogs::message(SuremResult::text(code));
        return;
    }
    m_price = price;
    showBalance(balance);
}

void TFrmSurem::btnStopClick()
{
    // Only sets the flag; the send loop sees it the next time stopRequested runs, and done sets it
    // too when the window is closed mid-send.
    m_stop = true;
}

void TFrmSurem::btnSendClick()
{
    // A click that arrives through processEvents during the loop is ignored.
    if (m_sending)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor on every return, early ones included.
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const QString text = m_memMessage->toPlainText();
    if (text.trimmed().isEmpty()) {
        Dialogs::message(u"메세지를 입력하세요"_s);
        return;
    }
    SendList::Frame frame;
    // Judged by m_messageTheme, the library theme of the text or -1 when typed.
    const bool advertisement = Advertising::isAdvertisement(m_chkAd->isChecked(), m_messageTheme, text);
    if (advertisement) {
        if (const QString refusal = Advertising::refusal(m_edSangho->text(), m_edOptOut->text());
            !refusal.isEmpty()) {
            Dialogs::message(refusal);
            return;
        }
        frame = Advertising::frameFor(text, m_edSangho->text(), m_edOptOut->text());
    }
    const SendList::Built list =
        SendList::build(m_model->recipients(), text,
                        SmsText::limitFor(frame.prefix + text + frame.suffix, m_service->maxBytes()), frame);
    if (list.overlongRow > 0) {
        Dialogs::message(SendList::overlongText(list.overlongRow));
        return;
    }
    // An empty record list ends without a message.
    if (list.records.isEmpty())
        return;
    const int total = int(list.records.size());
    // m_possible comes from the last showBalance and is 0 before any login or balance check.
    if (m_possible < total) {
        Dialogs::message(u"잔액이 부족합니다.\r\r요금을 충전하고 발송하세요"_s);
        return;
    }
    if (advertisement) {
        const QDateTime at(m_dtSend->date(), m_tmSend->time());
        // A night send of an advertisement needs confirmation and is then moved to the next
        // morning in the date and time fields, which setSchedule reads below.
        if (Advertising::atNight(at)) {
            if (!Dialogs::confirm(Dialogs::Kind::Question, Advertising::NightText))
                return;
            const QDateTime morning = Advertising::nextMorning(at);
            m_dtSend->setDate(morning.date());
            m_tmSend->setTime(morning.time());
        }
    }

    m_edTotal->setText(FormatFloat(u"#,##0"_s, total));
    m_edSent->setText(u"0"_s);
    m_progress->setMaximum(total);
    m_progress->setValue(0);
    m_sending = true;
    m_stop = false;
    // While the loop runs only "중지" answers; the window keeps painting and takes that click.
    const QList<QWidget*> held{m_btnSend, m_btnLogin, m_btnCash, m_btnClose, m_grid, m_memMessage, m_tabs};
    // Each widget's prior state is kept so release restores exactly it; a login button already
    // disabled by login stays disabled.
    QList<bool> wasEnabled;
    for (QWidget* w : held) {
        wasEnabled << w->isEnabled();
        w->setEnabled(false);
    }
    m_btnStop->setEnabled(true);
    // Captures by reference, so it must run while held and wasEnabled are still in scope, before
    // any message box.
    const auto release = [&] {
        m_sending = false;
        m_btnStop->setEnabled(false);
        for (int i = 0; i < held.size(); ++i)
            held[i]->setEnabled(wasEnabled[i]);
    };

    BulkSend::Hooks hooks;
    hooks.rowResult = [this](int row, const QString& result) { m_model->setResult(row, result, true); };
    hooks.progress = [this](int processed, int index) {
        m_edSent->setText(FormatFloat(u"#,##0"_s, processed));
        m_progress->setValue(index);
    };
    hooks.stopRequested = [this] {
        // Events are pumped between records so the window paints and the Stop click is handled.
        QCoreApplication::processEvents();
        return m_stop;
    };
    hooks.pause = [](int millis) {
        QEventLoop loop;
        QTimer::singleShot(millis, &loop, &QEventLoop::quit);
        // The local loop excludes user input, so clicks wait until the pause ends and the next
        // stopRequested.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    };
    BulkSend send(*m_service, hooks);
    send.setSender(m_edUserId->text().trimmed(), m_edSangho->text().trimmed(),
                   {m_edPhone[0]->text(), m_edPhone[1]->text(), m_edPhone[2]->text()});
    // The schedule goes as yyyyMMdd and hhmm followed by 00, so 9:05 becomes 090500.
    send.setSchedule(m_dtSend->date().toString(u"yyyyMMdd"_s),
                     m_tmSend->time().toString(u"hhmm"_s) + u"00"_s);
    const BulkSend::Result r = send.run(list.records);
    if (r.outcome == BulkSend::Outcome::NotConnected)
        wasEnabled[0] = false; // "전송 요청" stays off after a failed connection
    // The screen is the operator's again before the outcome is told.
    release();
    if (r.outcome == BulkSend::Outcome::NotConnected)
        return;
    // A completed run shows the balance from the result; an interrupted one asks the service for
    // it through btnCashClick.
    if (r.outcome == BulkSend::Outcome::Completed) {
        showBalance(r.balance);
        Dialogs::message(u"전송 요청 완료"_s);
    } else {
        Dialogs::message(u"전송 요청 중단됨"_s);
        btnCashClick();
    }
}

bool TFrmSurem::saveList(const QString& typedName)
{
    QString name = typedName;
    // The check ignores case, so "list.TXT" stays as typed and "list" becomes "list.txt".
    if (!name.toLower().endsWith(u".txt"_s))
        name += u".txt"_s;
    QSaveFile f(name);
    const QByteArray bytes = m_model->toText().toUtf8();
    // QSaveFile replaces the target only on commit; a failed open, a short write or a failed
    // CommitWhole is reported and returns false.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !CommitWhole(f)) {
        Dialogs::message(SaveFailedText(f));
        return false;
    }
    return true;
}

void TFrmSurem::openPage(int page)
{
    openServicePage(SuremPages::Page(page), m_edUserId);
}

bool TFrmSurem::userIdGiven(QLineEdit* userId)
{
    if (!userId->text().trimmed().isEmpty())
        return true;
    Dialogs::message(u"아이디를 입력하세요"_s);
    userId->setFocus();
    return false;
}

void TFrmSurem::openServicePage(SuremPages::Page page, QLineEdit* userId)
{
    // Charge and Result need a user ID; the other pages open with the trimmed ID, which may be
    // empty.
    if ((page == SuremPages::Page::Charge || page == SuremPages::Page::Result) && !userIdGiven(userId))
        return;
    const QUrl url = SuremPages::url(page, userId->text().trimmed());
    // An empty URL is reported with SuremPages::NoSiteText and nothing is opened.
    if (url.isEmpty()) {
        Dialogs::message(SuremPages::NoSiteText);
        return;
    }
    SuremPages::open(url);
}

void TFrmSurem::done(int result)
{
    if (m_sending) {
        // Closing under the loop would pull the screen from beneath it: a close asks it to stop instead.
        m_stop = true;
        return;
    }
    // Settings are saved on every close, accepted or rejected, but not on a close refused during a
    // send.
    TIniFile ini(ProgramFolder::drivanaIni());
    ini.writeString(UserSection, u"USERID"_s, m_edUserId->text());
    ini.writeString(AdSection, u"REJECTTEL"_s, m_edOptOut->text());
    QDialog::done(result);
}
