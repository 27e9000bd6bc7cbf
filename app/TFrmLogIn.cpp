/*
 * A borderless login dialog drawn over a picture. On show it fills the name list, and on login it
 * passes the name and password to Operators::logIn. Each result becomes a caption on the login
 * button, a countdown while LoginThrottle makes the name wait, or acceptance. The master's first
 * password forces a pass through the user input screen before the session is finished. execute
 * runs the dialog modally and answers the LoggedIn flag, which the dialog clears when built and a
 * successful login sets.
 */
#include "TFrmLogIn.h"

#include "BuiltInPicture.h"

#include "AppState.h"
#include "CentreWindow.h"
#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "InputMode.h"
#include "LoginThrottle.h"
#include "NetworkTime.h"
#include "Operators.h"
#include "ProgramFolder.h"
#include "Startup.h"
#include "TFrmUserInput.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

TFrmLogIn::TFrmLogIn(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_picture(builtInPicture())
{
    setObjectName(u"FrmLogIn"_s);
    setWindowTitle(Startup::ApplicationTitle);
    // Cleared here so that execute reports only a login made in this dialog.
    LoggedIn = false;

    const QString file = ProgramFolder::file(u"pic/login.jpg"_s);
    if (QFile::exists(file)) {
        const QPixmap pm(file);
        if (!pm.isNull())
            m_picture = pm;
    }
    // The window takes the picture's size, so paintEvent draws it unscaled.
    setFixedSize(m_picture.size());

    cbName = new QComboBox(this);
    cbName->setObjectName(u"cbName"_s);
    cbName->setEditable(true);
    cbName->setInsertPolicy(QComboBox::NoInsert);
    // The name is taken as typed (the session keeps its letter case), so completion must not recase it.
    cbName->completer()->setCaseSensitivity(Qt::CaseSensitive);
    setKoreanInput(cbName, true);
    cbName->installEventFilter(this);

    edPasswd = new QLineEdit(this);
    edPasswd->setObjectName(u"edPasswd"_s);
    edPasswd->setEchoMode(QLineEdit::Password);
    setKoreanInput(edPasswd, false);
    connect(edPasswd, &QLineEdit::returnPressed, this, &TFrmLogIn::btnLogInClick);

    btnCancel = new QPushButton(u"취소"_s, this);
    btnCancel->setObjectName(u"btnCancel"_s);
    btnLogIn = new QPushButton(u"로그인"_s, this);
    btnLogIn->setObjectName(u"btnLogIn"_s);
    // Enter belongs to the fields here, not to a default button.
    for (QPushButton* b : {btnCancel, btnLogIn}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(btnCancel, &QPushButton::clicked, this, &TFrmLogIn::btnCancelClick);
    connect(btnLogIn, &QPushButton::clicked, this, &TFrmLogIn::btnLogInClick);

    auto* grid = new QGridLayout(this);
    grid->setRowStretch(0, 1);
    auto* user = new QLabel(u"사 용 자"_s, this);
    auto* password = new QLabel(u"비밀번호"_s, this);
    for (QLabel* l : {user, password})
        l->setStyleSheet(u"color: white; font-weight: bold;"_s);
    grid->addWidget(user, 1, 0);
    grid->addWidget(cbName, 1, 1, 1, 2);
    grid->addWidget(password, 2, 0);
    grid->addWidget(edPasswd, 2, 1, 1, 2);
    grid->addWidget(btnCancel, 3, 1);
    grid->addWidget(btnLogIn, 3, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setContentsMargins(40, 20, 40, 24);

    setTabOrder(cbName, edPasswd);
    setTabOrder(edPasswd, btnLogIn);
    setTabOrder(btnLogIn, btnCancel);

    m_countdown = new QTimer(this);
    m_countdown->setInterval(1000);
    connect(m_countdown, &QTimer::timeout, this, &TFrmLogIn::tick);

    NetworkTime::synchronize();
}

bool TFrmLogIn::execute(QWidget* parent)
{
    TFrmLogIn frm(parent);
    frm.exec();
    return LoggedIn;
}

QPixmap TFrmLogIn::builtInPicture()
{
    return BuiltInPicture(QSize(420, 260), 24, 20);
}

void TFrmLogIn::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(rect(), m_picture);
}

void TFrmLogIn::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centreWindow(this);
    try {
        // Seeding the master first keeps the name list from being empty on a first start. An
        // engine error is shown, and the list is filled anyway.
        Operators::ensureMaster(*Dm);
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
    }
    cbName->clear();
    cbName->addItems(Operators::names(*Dm));
    // The first name is preselected when there is one.
    cbName->setCurrentIndex(cbName->count() > 0 ? 0 : -1);
    cbName->setFocus();
}

bool TFrmLogIn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cbName && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // With the popup open, Enter still picks the item; otherwise it moves on to the password
        // box.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !cbName->view()->isVisible()) {
            edPasswd->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmLogIn::btnLogInClick()
{
    Operators::LoginResult result = Operators::LoginResult::UnknownName;
    try {
        result = Operators::logIn(*Dm, cbName->currentText(), edPasswd->text());
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    switch (result) {
    case Operators::LoginResult::LoggedIn:
        accept();
        return;
    case Operators::LoginResult::MustChangePassword:
        // finishLogIn reads the level from the current row, which must still be the master's after
        // the input screen. On refusal the operator stays on this dialog with the password
        // cleared.
        if (changeFirstPassword()) {
            Operators::finishLogIn(*Dm, cbName->currentText());
            accept();
        } else {
            btnLogIn->setText(Operators::MustChangeCaption);
            edPasswd->clear();
            edPasswd->setFocus();
        }
        return;
    case Operators::LoginResult::UnknownName:
        // An unknown name gets no countdown, because the throttle only counts failures for known
        // names.
        btnLogIn->setText(Operators::UnknownUserCaption);
        return;
    case Operators::LoginResult::WrongPassword:
        btnLogIn->setText(Operators::WrongPasswordCaption);
        edPasswd->clear();
        edPasswd->setFocus();
        showWait();
        return;
    case Operators::LoginResult::Waiting:
        edPasswd->clear();
        edPasswd->setFocus();
        showWait();
        return;
    }
}

void TFrmLogIn::showWait()
{
    m_waitingName = cbName->currentText();
    // There is nothing to count down when the throttle lets the name try again at once.
    if (LoginThrottle::instance().secondsLeft(m_waitingName) <= 0)
        return;
    tick();
    m_countdown->start();
}

void TFrmLogIn::tick()
{
    const int left = LoginThrottle::instance().secondsLeft(m_waitingName);
    if (left <= 0) {
        m_countdown->stop();
        btnLogIn->setText(u"로그인"_s);
        return;
    }
    // Example: with 5 seconds left the button shows the wait caption with 5, then 4 on the next
    // tick. At 0 the timer stops and the plain login caption returns.
    btnLogIn->setText(Operators::WaitCaption.arg(left));
}

bool TFrmLogIn::changeFirstPassword()
{
    Dialogs::message(Operators::ChangeFirstPasswordText);
    Operators::EditAccess access;
    access.nameEditable = false;
    access.levelEditable = false;
    access.newPasswordRequired = true;
    // The master's row is put into edit state before the input screen opens on it, with name and
    // level locked and a new password required.
    Dm->DbUserList->edit();
    TFrmUserInput input(access, this);
    return input.exec() == QDialog::Accepted;
}

void TFrmLogIn::btnCancelClick()
{
    reject();
}
