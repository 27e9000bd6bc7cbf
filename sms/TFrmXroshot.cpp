/*
 * Runs a bulk messaging dialog that sends text or voice messages to many recipients through a
 * dynamically loaded library. The constructor loads the library, or downloads it first if needed,
 * and registers report as the callback for per-batch results. The send buttons stay disabled until
 * btnConnectClick has logged in and checked the payment method. A send reads the recipient list
 * into m_rows, reads the grid's check boxes back in syncChecks, groups the chosen recipients into
 * m_batches, and hands them to XroshotSend::run. Meanwhile report adds each batch's count to the
 * success or failure totals. The text and voice tabs share one Composer layout and one send path,
 * and differ only in the limits and messages set in their build methods.
 */
#include "TFrmXroshot.h"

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
#include "SmsSettings.h"
#include "SuremPages.h"
#include "TDataGridModel.h"
#include "TFrmDllDownLoad.h"
#include "XroshotLibrary.h"
#include "XroshotPages.h"
#include "XroshotResult.h"
#include "XroshotSend.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString Notice =
    u"문자 전송 기능 관련 크로샷과의 제휴를 종료하고,\r\n2009.05.01부터 슈어엠 서비스로 변경합니다.\r\n"
    u"크로샷 제휴 종료후에도  사용은 가능하지만,\r\n사용에 따른 지원 업무는 중단됩니다."_s;

const QList<QStringList>& textPalette()
{
    // Emoticon grid contents: eleven rows of five cells. The last cell of the final row is empty,
    // so clicking it appends nothing.
    static const QList<QStringList> rows{
        {u"*^^*"_s, u"♡.♡"_s, u"@_@"_s, u"☞_☜"_s, u"ㅠ.ㅠ"_s},
        {u"↖(^-^)↗"_s, u"*♥o♥*"_s, u"Θ_Θ"_s, u"(( > < ))"_s, u"q.p"_s},
        {u"(*^ㅡ^*)"_s, u"(⌒.^)^ε^)"_s, u"~o~"_s, u"⊙.⊙"_s, u"T.T"_s},
        {u"^____^"_s, u"^_~♥"_s, u"(g_g)"_s, u"(o).(o)"_s, u"`_`"_s},
        {u"(*^▽^*)"_s, u"(^*^)kiss"_s, u"(-.-)Zz"_s, u"★.★"_s, u"(!_!)"_s},
        {u"@[_]~~"_s, u"＼(`0`ㆀ)"_s, u"@_O"_s, u"┏(` `)┛"_s, u"@)-)-"_s},
        {u"『"_s, u"』"_s, u"※"_s, u"☆"_s, u"★"_s},
        {u"→"_s, u"←"_s, u"↑"_s, u"↓"_s, u"↔"_s},
        {u"◁"_s, u"◀"_s, u"▷"_s, u"▶"_s, u"♡"_s},
        {u"♥"_s, u"♧"_s, u"◈"_s, u"▣"_s, u"♨"_s},
        {u"☏"_s, u"☎"_s, u"☜"_s, u"☞"_s, QString()},
    };
    return rows;
}

QPushButton* button(QWidget* parent, const QString& text, const QString& name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* edit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QLineEdit* callbackEdit(QWidget* parent, const QString& name)
{
    QLineEdit* e = edit(parent, name);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), e));
    return e;
}

// The hour combo's index equals the hour (00 at index 0 through 23), which reserveToggled relies
// on when it picks an hour by index. Minutes come in ten-minute steps.
void fillTimes(QComboBox* hour, QComboBox* minute)
{
    for (int h = 0; h < 24; ++h)
        hour->addItem(u"%1"_s.arg(h, 2, 10, QChar(u'0')));
    hour->setCurrentText(u"09"_s);
    minute->addItems({u"00"_s, u"10"_s, u"20"_s, u"30"_s, u"40"_s, u"50"_s});
    minute->setCurrentIndex(0);
}

} // namespace

TFrmXroshot::TFrmXroshot(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"크로샷 메세지  전송 프로그램"_s);
    m_lib = std::make_unique<XroshotLibrary>(SmsSettings::xroshotLibrary());
    // If the library does not load, the download dialog is offered once. A second load is tried
    // only when the download reports success, and the connect button below is enabled only when
    // the library ended up available.
    if (!m_lib->load() && TFrmDllDownLoad::fetch(m_lib->library(), this))
        m_lib->load();
    // Batch results arrive through this callback, which may fire while send is still waiting in
    // its pause hook.
    m_lib->setReceiver(this, [this](int code, int batch, int charge) { report(code, batch, charge); });

    m_edUserId = edit(this, u"edUserId"_s);
    m_edPassword = edit(this, u"edPassword"_s);
    m_edPassword->setEchoMode(QLineEdit::Password);
    m_btnConnect = button(this, u"크로샷 접속"_s, u"btnConnect"_s);
    m_btnConnect->setEnabled(m_lib->available());
    auto* btnClose = button(this, u"닫기"_s, u"btnClose"_s);
    auto* btnInfo = button(this, u"정보 변경"_s, u"btnInfo"_s);
    auto* btnCharge = button(this, u"요금 조회"_s, u"btnCharge"_s);
    auto* btnResult = button(this, u"결과 확인"_s, u"btnResult"_s);
    m_lbSent = new QLabel(u"0"_s, this);
    m_lbSent->setObjectName(u"lbSent"_s);
    m_lbSuccess = new QLabel(u"0"_s, this);
    m_lbSuccess->setObjectName(u"lbSuccess"_s);
    m_lbFailure = new QLabel(u"0"_s, this);
    m_lbFailure->setObjectName(u"lbFailure"_s);
    auto* notice = new QLabel(QString(Notice).replace(u"\r\n"_s, u"\n"_s), this);
    notice->setStyleSheet(u"color: red;"_s);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(u"아이디"_s, this), 0, 0);
    top->addWidget(m_edUserId, 0, 1);
    top->addWidget(new QLabel(u"비밀번호"_s, this), 1, 0);
    top->addWidget(m_edPassword, 1, 1);
    top->addWidget(m_btnConnect, 0, 2);
    top->addWidget(btnClose, 1, 2);
    top->addWidget(btnInfo, 0, 3);
    top->addWidget(btnCharge, 1, 3);
    top->addWidget(btnResult, 2, 3);
    top->addWidget(new QLabel(u"발송인원수"_s, this), 0, 4);
    top->addWidget(m_lbSent, 0, 5);
    top->addWidget(new QLabel(u"성공인원수"_s, this), 1, 4);
    top->addWidget(m_lbSuccess, 1, 5);
    top->addWidget(new QLabel(u"실패인원수"_s, this), 2, 4);
    top->addWidget(m_lbFailure, 2, 5);
    top->addWidget(notice, 0, 6, 3, 1);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"PageControl1"_s);
    m_tabs->addTab(buildRecipientsTab(), u"전송 명단  "_s);
    m_tabs->addTab(buildTextTab(), u"문자  메세지   "_s);
    m_tabs->addTab(buildVoiceTab(), u"음성 메세지  "_s);
    m_memLog = new QPlainTextEdit(this);
    m_memLog->setObjectName(u"memLog"_s);
    m_memLog->setReadOnly(true);
    m_memFailed = new QPlainTextEdit(this);
    m_memFailed->setObjectName(u"memFailed"_s);
    m_memFailed->setReadOnly(true);
    m_tabs->addTab(m_memLog, u"전송결과(Message Log)  "_s);
    m_tabs->addTab(m_memFailed, u"전송실패 명단"_s);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_tabs, 1);

    connect(m_btnConnect, &QPushButton::clicked, this, &TFrmXroshot::btnConnectClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnInfo, &QPushButton::clicked, this, [this] { openPage(int(XroshotPages::Page::Member)); });
    connect(btnResult, &QPushButton::clicked, this, [this] { openPage(int(XroshotPages::Page::Result)); });
    connect(btnCharge, &QPushButton::clicked, this, [this] { openPage(int(XroshotPages::Page::Charge)); });

    KeyNavigator::install(this, KeyNavigator::InputScreen);
    // The filter is installed on the whole application so that Return in the password box can be
    // caught in eventFilter before normal dialog handling sees it.
    qApp->installEventFilter(this);
    resize(900, 650);
}

TFrmXroshot::~TFrmXroshot()
{
    // Unregistering the receiver stops the library from calling report on a dialog that no longer
    // exists.
    m_lib->setReceiver(nullptr, {});
}

QWidget* TFrmXroshot::buildRecipientsTab()
{
    auto* page = new QWidget(this);
    m_grid = new QTableWidget(0, 5, page);
    m_grid->setObjectName(u"sgList"_s);
    m_grid->setHorizontalHeaderLabels({u"순번"_s, u"선택"_s, u"성명"_s, u"이동전화"_s, u"전화번호"_s});
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lbCount = new QLabel(u"0"_s, page);
    m_lbCount->setObjectName(u"lbCount"_s);
    auto* bar = new QProgressBar(page);
    auto* btnAll = button(page, u"모두 선택"_s, u"btnAll"_s);
    auto* btnNone = button(page, u"선택 해제"_s, u"btnNone"_s);
    auto* btnRead = button(page, u"발송 명단 읽기"_s, u"btnRead"_s);
    auto* l = new QVBoxLayout(page);
    l->addWidget(m_grid, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(u"명단수"_s, page));
    row->addWidget(m_lbCount);
    row->addWidget(bar, 1);
    row->addWidget(btnAll);
    row->addWidget(btnNone);
    row->addWidget(btnRead);
    l->addLayout(row);
    // Column 1 of every recipient row holds the check item created in btnReadClick, so item(r, 1)
    // is never null for a row that was read.
    const auto checkAll = [this](bool on) {
        for (int r = 0; r < m_grid->rowCount(); ++r)
            m_grid->item(r, 1)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    };
    connect(btnAll, &QPushButton::clicked, this, [checkAll] { checkAll(true); });
    connect(btnNone, &QPushButton::clicked, this, [checkAll] { checkAll(false); });
    connect(btnRead, &QPushButton::clicked, this, &TFrmXroshot::btnReadClick);
    return page;
}

// Fills a Composer, either m_text or m_voice, with the widgets common to both message tabs and
// returns the grid so the caller can add its own rows from row 5 on. The send button starts
// disabled until a login succeeds.
QGridLayout* TFrmXroshot::buildComposer(QWidget* page, Composer& c, const ComposerFace& face)
{
    c.subject = edit(page, face.subject);
    c.callback = callbackEdit(page, face.callback);
    c.text = new QPlainTextEdit(page);
    c.text->setObjectName(face.text);
    c.text->setTabChangesFocus(true);
    c.counter = new QLabel(page);
    c.counter->setObjectName(face.counter);
    c.reserve = new QCheckBox(u"예약발송"_s, page);
    c.reserve->setObjectName(face.reserve);
    c.date = new QDateEdit(Clock::today(), page);
    c.date->setDisplayFormat(u"yyyy-MM-dd"_s);
    c.hour = new QComboBox(page);
    c.minute = new QComboBox(page);
    fillTimes(c.hour, c.minute);
    c.send = button(page, face.sendCaption, face.send);
    c.send->setEnabled(false);
    c.progress = new QProgressBar(page);
    // Calling reserveToggled with false leaves the date and time pickers disabled until
    // reservation is ticked.
    reserveToggled(false, c);
    showByteCount(c);

    auto* g = new QGridLayout(page);
    g->addWidget(new QLabel(face.subjectCaption, page), 0, 0);
    g->addWidget(c.subject, 0, 1);
    g->addWidget(new QLabel(u"회신번호"_s, page), 1, 0);
    g->addWidget(c.callback, 1, 1);
    g->addWidget(c.text, 2, 0, 1, 2);
    g->addWidget(c.counter, 3, 1, Qt::AlignRight);
    auto* reserve = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{c.reserve, c.date, c.hour, c.minute})
        reserve->addWidget(w);
    g->addLayout(reserve, 4, 0, 1, 2);

    // c is captured by reference; this is safe because every Composer passed in is a member of the
    // dialog.
    connect(c.reserve, &QCheckBox::toggled, this, [this, &c](bool on) { reserveToggled(on, c); });
    return g;
}

void TFrmXroshot::showByteCount(const Composer& c)
{
    // Shows used bytes against the limit, for example 12/80 Byte, using the Cp949 measure so that
    // double-byte characters count twice.
    c.counter->setText(FormatFloat(u"#,##0"_s, Cp949::byteLength(c.text->toPlainText())) + u'/' +
                       FormatFloat(u"#,##0"_s, c.maxBytes) + u" Byte"_s);
}

QWidget* TFrmXroshot::buildTextTab()
{
    m_text.kind = XroshotBatches::Kind::Text;
    // Text messages are limited to 80 bytes and restart the success count on each send; the voice
    // tab uses 1000 bytes.
    m_text.maxBytes = 80;
    m_text.restartsCount = true;
    m_text.pastText = u"예약시간을 과거시간으로 지정하셨습니다.\r에약시간을 다시 지정하세요"_s;
    m_text.noSubjectText = u"문자제목이 입력되지 않았습니다.\r문자제목을 입력하세요"_s;
    m_text.noCallbackText = u"회신번호가 입력되지 않았습니다.\r회신번호를 내용를 입력하세요"_s;
    auto* page = new QWidget(this);
    QGridLayout* g = buildComposer(page, m_text,
                                   {u"문자제목"_s, u"문자 메세지 전송"_s, u"edSubject"_s, u"edCallback"_s,
                                    u"memText"_s, u"lbTextCounter"_s, u"chkReserve"_s, u"btnSendText"_s});

    auto* paletteGrid = new QTableWidget(int(textPalette().size()), 5, page);
    paletteGrid->setObjectName(u"sgPalette"_s);
    paletteGrid->horizontalHeader()->hide();
    paletteGrid->verticalHeader()->hide();
    paletteGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < textPalette().size(); ++r)
        for (int c = 0; c < 5; ++c)
            paletteGrid->setItem(r, c, new QTableWidgetItem(textPalette()[r][c]));
    connect(paletteGrid, &QTableWidget::cellClicked, this, [this](int r, int c) {
        const QString text = m_text.text->toPlainText() + textPalette().value(r).value(c);
        // A palette symbol is appended only if the whole text still fits in 80 bytes; otherwise
        // the click is ignored without a message.
        if (Cp949::byteLength(text) <= m_text.maxBytes)
            m_text.text->setPlainText(text);
    });

    m_cbTheme = new QComboBox(page);
    m_cbTheme->setObjectName(u"cbTheme"_s);
    m_cbTheme->addItems(MessageLibrary::themes());
    m_cbTheme->setPlaceholderText(u"선택"_s);
    // Index -1 shows the placeholder, so no theme is listed until the user picks one.
    m_cbTheme->setCurrentIndex(-1);
    auto* btnSave = button(page, u"발송 내용 저장"_s, u"btnSaveSms"_s);
    auto* btnDelete = button(page, u"삭제"_s, u"btnDeleteSms"_s);
    m_libraryGrid = new QTableView(page);
    m_libraryGrid->setObjectName(u"DBGrid1"_s);
    (new TDataGridModel(Dm->DsSms, m_libraryGrid))->bindView(m_libraryGrid);

    g->addWidget(m_text.send, 5, 0, 1, 2);
    g->addWidget(m_text.progress, 6, 0, 1, 2);
    g->addWidget(paletteGrid, 0, 2, 7, 1);
    auto* lib = new QVBoxLayout;
    lib->addWidget(new QLabel(u"테마별 이모티콘"_s, page));
    lib->addWidget(m_cbTheme);
    lib->addWidget(m_libraryGrid, 1);
    auto* libButtons = new QHBoxLayout;
    libButtons->addWidget(btnSave);
    libButtons->addWidget(btnDelete);
    lib->addLayout(libButtons);
    g->addLayout(lib, 0, 3, 7, 1);

    // A text message is cut at its limit as it is typed; a voice text is only checked when sent.
    connect(m_text.text, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_text.text->toPlainText();
        if (Cp949::byteLength(text) > m_text.maxBytes) {
            {
                // Blocking signals stops setPlainText from re-entering this handler. The cursor is
                // then moved to the end because replacing the text puts it back at the start.
                const QSignalBlocker block(m_text.text);
                m_text.text->setPlainText(Cp949::cut(text, m_text.maxBytes));
            }
            m_text.text->moveCursor(QTextCursor::End);
            showByteCount(m_text);
            Dialogs::message(u"더 이상 입력 할 수 없습니다."_s);
            return;
        }
        showByteCount(m_text);
    });
    connect(m_text.send, &QPushButton::clicked, this, &TFrmXroshot::btnSendTextClick);
    connect(m_cbTheme, &QComboBox::activated, this, &TFrmXroshot::themeChosen);
    connect(btnSave, &QPushButton::clicked, this, [this] {
        // Saving goes through the refusal check before writing, then lists the theme again so the
        // grid shows the new entry.
        const int theme = m_cbTheme->currentIndex();
        const QString text = m_text.text->toPlainText();
        if (const QString refusal = MessageLibrary::saveRefusal(theme, text); !refusal.isEmpty())
            return Dialogs::message(refusal);
        if (const QString error = MessageLibrary::save(Dm->Database, theme, text); !error.isEmpty())
            Dialogs::message(error);
        themeChosen(theme);
    });
    connect(btnDelete, &QPushButton::clicked, this, [this] {
        TQuery& q = *Dm->QrSms;
        if (!q.active() || q.isEmpty())
            return;
        const QModelIndex current = m_libraryGrid->currentIndex();
        // When no row is selected, the first row of the list is deleted.
        const int num = q.rowValue(current.isValid() ? current.row() : 0, q.fieldIndex(u"num"_s)).toInt();
        if (const QString error = MessageLibrary::remove(Dm->Database, num); !error.isEmpty())
            Dialogs::message(error);
        themeChosen(m_cbTheme->currentIndex());
    });
    connect(m_libraryGrid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        const int field = Dm->QrSms->fieldIndex(u"atext"_s);
        if (index.isValid() && field >= 0)
            m_text.text->setPlainText(Dm->QrSms->rowValue(index.row(), field).toString());
    });
    return page;
}

QWidget* TFrmXroshot::buildVoiceTab()
{
    m_voice.kind = XroshotBatches::Kind::Voice;
    m_voice.maxBytes = 1000;
    m_voice.pastText = u"예약시간이 과거 시간으로 지정 되었습니다.\r예약 시간을  다시 지정하세요"_s;
    m_voice.noSubjectText = u"메세지 제목이 입력되지 않았습니다.\r메세지 제목을 입력하세요"_s;
    m_voice.noCallbackText = u"회신번호가 입력되지 않았습니다.\r회신번호를 입력하세요"_s;
    auto* page = new QWidget(this);
    QGridLayout* g =
        buildComposer(page, m_voice,
                      {u"메세지 제목"_s, u"음성 메세지 전송"_s, u"edVoiceSubject"_s, u"edVoiceCallback"_s,
                       u"memVoice"_s, u"lbVoiceCounter"_s, u"chkVoiceReserve"_s, u"btnSendVoice"_s});

    // The answer-count combo is usable only while answering is ticked; the chosen count is sent
    // only for voice messages.
    m_chkAnswer = new QCheckBox(u"답변 받기"_s, page);
    m_chkAnswer->setObjectName(u"chkAnswer"_s);
    m_cbAnswers = new QComboBox(page);
    m_cbAnswers->setObjectName(u"cbAnswers"_s);
    m_cbAnswers->addItems({u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s});
    m_cbAnswers->setEnabled(false);
    m_rbTel = new QRadioButton(u"전화번호"_s, page);
    m_rbTel->setObjectName(u"rbTel"_s);
    m_rbMobile = new QRadioButton(u"이동전화"_s, page);
    m_rbMobile->setObjectName(u"rbMobile"_s);
    auto* help = new QLabel(u"입력한 내용을 음성으로 변환하여 전화로 알려 드립니다.\n"
                            u"답변 받기를 선택하면 받는 분이 누른 번호를 결과에서 볼 수 있습니다."_s,
                            page);

    auto* answer = new QHBoxLayout;
    answer->addWidget(m_chkAnswer);
    answer->addWidget(new QLabel(u"응답갯수"_s, page));
    answer->addWidget(m_cbAnswers);
    answer->addStretch();
    g->addLayout(answer, 5, 0, 1, 2);
    auto* basic = new QHBoxLayout;
    basic->addWidget(new QLabel(u"기본 발송 정보"_s, page));
    basic->addWidget(m_rbTel);
    basic->addWidget(m_rbMobile);
    basic->addStretch();
    g->addLayout(basic, 6, 0, 1, 2);
    g->addWidget(m_voice.send, 7, 0, 1, 2);
    g->addWidget(m_voice.progress, 8, 0, 1, 2);
    g->addWidget(help, 9, 0, 1, 2);

    // The voice counter follows the text as the text message's does.
    connect(m_voice.text, &QPlainTextEdit::textChanged, this, [this] { showByteCount(m_voice); });
    connect(m_chkAnswer, &QCheckBox::toggled, m_cbAnswers, &QWidget::setEnabled);
    connect(m_voice.send, &QPushButton::clicked, this, &TFrmXroshot::btnSendVoiceClick);
    return page;
}

void TFrmXroshot::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The phone-number radio button is selected again on each show, so the mobile choice does not
    // survive hiding and showing the dialog.
    m_rbTel->setChecked(true);
    const QString file = ProgramFolder::drivanaIni();
    if (QFileInfo::exists(file)) {
        const TIniFile ini(file);
        // The ini stores each value as key 0 in its own section (id, stel, ttel); done writes back
        // to the same places.
        m_edUserId->setText(ini.readString(u"id"_s, u"0"_s));
        m_text.callback->setText(ini.readString(u"stel"_s, u"0"_s));
        m_voice.callback->setText(ini.readString(u"ttel"_s, u"0"_s));
    }
}

bool TFrmXroshot::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edPassword && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return or Enter in the password box connects once, and is consumed even when already
        // connected, so it never triggers another button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (!m_connected && m_btnConnect->isEnabled())
                btnConnectClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmXroshot::log(const QString& line)
{
    m_memLog->appendPlainText(line);
}

void TFrmXroshot::reserveToggled(bool on, const Composer& c)
{
    c.date->setEnabled(on);
    c.hour->setEnabled(on);
    c.minute->setEnabled(on);
    if (!on)
        return;
    // The hour is taken from 72 minutes ahead, while the date is reset to today. Example: at 14:50
    // the time is 16:02, so index 16, shown as 16, is selected.
    const QDateTime later = Clock::now().addSecs(72 * 60);
    c.date->setDate(Clock::today());
    c.hour->setCurrentIndex(later.time().hour());
}

void TFrmXroshot::btnConnectClick()
{
    m_memLog->clear();
    m_text.send->setEnabled(false);
    m_voice.send->setEnabled(false);
    const QString id = m_edUserId->text().trimmed();
    const QString domain = SmsSettings::xroshotDomain();
    int service = -1;
    // bind returns 1 when the call itself worked and writes the account's status to service; only
    // a service value of 0 counts as a usable login.
    const int r = m_lib->bind(id, m_edPassword->text(), domain, service);
    if (r != 1) {
        const QString text = u"로그인 : "_s + XroshotResult::libraryText(r);
        log(text);
        Dialogs::message(text);
        return;
    }
    const QString loginLine = u"로그인   : "_s + XroshotResult::serviceText(service);
    log(loginLine);
    if (service != 0)
        return;
    // After this point the connect button is disabled, so a second login in the same dialog is not
    // possible; done unbinds only when this flag is set.
    m_connected = true;
    m_btnConnect->setText(u"접속 완료"_s);
    m_btnConnect->setEnabled(false);
    XroshotLibrary::UserInfo info;
    if (m_lib->userInfo(id, domain, info) != 1)
        return log(loginLine);
    if (info.code == 0) {
        log(u"  크로샷번호   = "_s + info.number);
        log(u"  발송용이름   = "_s + info.name);
        log(u"  핸드폰번호   = "_s + info.mobile);
    }
    XroshotLibrary::Money money;
    if (m_lib->moneyStatus(id, domain, info.number, money) != 1)
        return log(loginLine);
    if (money.code == 0) {
        log(u"  크로샷번호   = "_s + info.number);
        log(u"  결제방법      = "_s + QString::number(money.method));
        log(u"  현재잔액      = "_s + QString::number(money.balance));
    }
    // Sending is enabled only for money.kind 2 with method 23, 24 or 25; every other combination
    // shows the message and keeps both send buttons off.
    if (money.kind == 2 && (money.method == 23 || money.method == 24 || money.method == 25)) {
        m_text.send->setEnabled(true);
        m_voice.send->setEnabled(true);
    } else {
        Dialogs::message(u"전화요금 합산 청구 등록 후 이용하세요"_s);
    }
}

void TFrmXroshot::btnReadClick()
{
    m_grid->setRowCount(0);
    // The list is taken from the data module's shared query, and every recipient starts ticked.
    m_rows = XroshotBatches::recipientsFrom(*Dm->DmQuery);
    m_grid->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        const XroshotBatches::Recipient& x = m_rows[r];
        auto* num = new QTableWidgetItem(QString::number(x.row));
        num->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->setItem(r, 0, num);
        auto* check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        check->setCheckState(Qt::Checked);
        m_grid->setItem(r, 1, check);
        m_grid->setItem(r, 2, new QTableWidgetItem(x.name));
        m_grid->setItem(r, 3, new QTableWidgetItem(x.mobile));
        m_grid->setItem(r, 4, new QTableWidgetItem(x.other));
    }
    m_lbCount->setText(FormatFloat(u"###,##0"_s, m_rows.size()));
}

void TFrmXroshot::syncChecks()
{
    // Both sizes bound the loop, so a grid and list of different lengths cannot index past either
    // one.
    for (int r = 0; r < m_rows.size() && r < m_grid->rowCount(); ++r)
        m_rows[r].checked = m_grid->item(r, 1)->checkState() == Qt::Checked;
}

bool TFrmXroshot::buildBatches(XroshotBatches::Kind kind)
{
    syncChecks();
    // The radio choice tells the builder which of the two numbers to use for each recipient.
    const XroshotBatches::Built b = XroshotBatches::build(m_rows, kind, m_rbTel->isChecked());
    if (b.tooMany) {
        Dialogs::message(XroshotBatches::TooManyText);
        return false;
    }
    // The count label is overwritten with the number of entries actually built, which can be
    // smaller than the number of rows that were read.
    m_lbCount->setText(FormatFloat(u"###,##0"_s, b.entries));
    if (b.entries == 0) {
        Dialogs::message(u"전송할 인원이 없습니다."_s);
        return false;
    }
    m_batches = b.batches;
    return true;
}

QString TFrmXroshot::sendTime(const Composer& c)
{
    const QString now = Clock::now().toString(u"yyyyMMddHHmmss"_s);
    // Both strings are fixed-width yyyyMMddHHmmss, so comparing them as strings orders them by
    // time. Without a reservation the send time is now plus 0.003 of a day, that is 259200 ms,
    // about 4 minutes 19 seconds.
    const QString at = c.reserve->isChecked()
                           ? c.date->date().toString(u"yyyyMMdd"_s) + c.hour->currentText() +
                                 c.minute->currentText() + u"00"_s
                           : Clock::now().addMSecs(qint64(0.003 * 86400000)).toString(u"yyyyMMddHHmmss"_s);
    if (at < now) {
        Dialogs::message(c.pastText);
        return {};
    }
    return at;
}

void TFrmXroshot::btnSendTextClick()
{
    sendFrom(m_text);
}

void TFrmXroshot::btnSendVoiceClick()
{
    sendFrom(m_voice);
}

void TFrmXroshot::sendFrom(const Composer& c)
{
    // Batches are built and the logs cleared before the other checks, so a send refused below
    // still leaves the batches rebuilt and the logs empty.
    if (!buildBatches(c.kind))
        return;
    m_memLog->clear();
    m_memFailed->clear();
    if (c.restartsCount)
        m_success = 0;
    const QString at = sendTime(c);
    if (at.isEmpty())
        return;
    const QString text = c.text->toPlainText();
    if (c.subject->text().trimmed().isEmpty())
        return Dialogs::message(c.noSubjectText);
    if (c.callback->text().trimmed().isEmpty())
        return Dialogs::message(c.noCallbackText);
    if (text.trimmed().isEmpty())
        return Dialogs::message(u"전송할 내용이 입력되지 않았습니다.\r전송할 내용를 입력하세요"_s);
    // The voice text is limited only here; the text tab never reaches this check with more than 80
    // bytes because its editor cuts the text.
    if (Cp949::byteLength(text) > c.maxBytes)
        return Dialogs::message(
            u"전송할 내용이 %1바이트를 초과 하였습니다.\r전송할 내용의 입력 글자수를 줄이세요"_s.arg(
                c.maxBytes));
    const bool answered = c.kind == XroshotBatches::Kind::Voice && m_chkAnswer->isChecked();
    send(c, at, text, answered ? m_cbAnswers->currentText().toInt() : 0);
}

void TFrmXroshot::send(const Composer& c, const QString& at, const QString& text, int answerKeys)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    XroshotLibrary::Submission base;
    base.kind = int(c.kind);
    base.userId = m_edUserId->text().trimmed();
    base.domain = SmsSettings::xroshotDomain();
    base.subject = c.subject->text();
    base.sendTime = at;
    base.callback = c.callback->text();
    base.answerKeys = answerKeys;
    // The same Submission carries either text or voice content depending on the tab, and kind
    // tells the library which one.
    if (c.kind == XroshotBatches::Kind::Text)
        base.text = text;
    else
        base.voice = text;
    QProgressBar* progress = c.progress;
    progress->setMaximum(int(m_batches.size()));
    progress->setValue(0);
    XroshotSend::Hooks hooks;
    hooks.log = [this](const QString& line) { log(line); };
    hooks.accepted = [progress](int done) { progress->setValue(done); };
    // Waiting in a local event loop lets the library's result callbacks reach report between
    // batches, while user input is held back so the user cannot start a second send.
    hooks.pause = [this] {
        // The results of the batch come back meanwhile.
        QEventLoop loop;
        QTimer::singleShot(m_pauseMillis, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    };
    XroshotSend::run(*m_lib, base, m_batches, hooks);
    // Results that arrived during the last batch are handled before the completion message, so the
    // counters are current when it appears.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The send button is disabled after a run, and only btnConnectClick turns it back on.
    c.send->setEnabled(false);
    Dialogs::message(u"전송요청을 완료하였습니다...."_s);
    m_tabs->setCurrentWidget(m_memLog);
}

void TFrmXroshot::report(int code, int batch, int charge)
{
    log(u"전송결과 : "_s + XroshotResult::serviceText(code));
    // Batch numbers from the library start at 1. value returns a default-constructed batch when
    // the number is out of range instead of indexing past the list.
    const XroshotBatches::Batch b = m_batches.value(batch - 1);
    if (code != 0) {
        m_memFailed->appendPlainText(b.text);
        // The failure total keeps adding across sends; only the success total is reset, and only
        // for the text tab.
        m_failure += b.count;
    } else {
        log(u"  발송회차 = "_s + u"%1"_s.arg(batch, 3, 10, QChar(u'0')) + u"  부과요금 = "_s +
            FormatFloat(u"###,##0"_s, charge));
        m_success += b.count;
    }
    showCounters();
}

void TFrmXroshot::showCounters()
{
    m_lbSent->setText(FormatFloat(u"###,##0"_s, m_success + m_failure));
    m_lbSuccess->setText(FormatFloat(u"###,##0"_s, m_success));
    m_lbFailure->setText(FormatFloat(u"###,##0"_s, m_failure));
}

void TFrmXroshot::themeChosen(int theme)
{
    try {
        // Listing a theme reruns the query behind the library grid; engine errors are shown to the
        // user instead of being passed on.
        MessageLibrary::list(*Dm->QrSms, theme);
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
    }
}

void TFrmXroshot::openPage(int page)
{
    if (m_edUserId->text().trimmed().isEmpty())
        return Dialogs::message(u"아이디를 입력하세요"_s);
    QString error;
    // The page is written as a form file in the temp folder and opened locally. An empty path with
    // no error text gets the generic no-site message.
    const QString file = XroshotPages::writeFormPage(XroshotPages::Page(page), m_edUserId->text().trimmed(),
                                                     QDir::tempPath(), &error);
    if (file.isEmpty())
        return Dialogs::message(error.isEmpty() ? SuremPages::NoSiteText : error);
    SuremPages::open(QUrl::fromLocalFile(file));
}

void TFrmXroshot::done(int result)
{
    // Unbind is called only after a successful login, with the same user id and password as the
    // bind.
    if (m_connected)
        m_lib->unbind(m_edUserId->text().trimmed(), m_edPassword->text());
    TIniFile ini(ProgramFolder::drivanaIni());
    ini.writeString(u"id"_s, u"0"_s, m_edUserId->text());
    ini.writeString(u"stel"_s, u"0"_s, m_text.callback->text());
    ini.writeString(u"ttel"_s, u"0"_s, m_voice.callback->text());
    Dm->QrSms->close();
    QDialog::done(result);
}
