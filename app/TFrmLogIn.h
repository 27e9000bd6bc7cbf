#pragma once

#include <QDialog>
#include <QPixmap>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;

// The login window: borderless, centred, on a picture (pic/login.jpg beside the program when it is
// there). Creating it clears LoggedIn and runs the network time step; a successful login sets LoggedIn,
// OperatorName and OperatorLevel and closes it. Works on Dm->DbUserList.
class TFrmLogIn : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmLogIn(QWidget* parent = nullptr);

    // Shows the login modally (at start and for "로그 오프"); the value of LoggedIn afterwards.
    static bool execute(QWidget* parent = nullptr);

    void btnLogInClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QPixmap builtInPicture();
    // The wait after too many wrong passwords, counted down on the login button.
    void showWait();
    void tick();
    // The master leaves the first password behind before the session starts.
    bool changeFirstPassword();

    QPixmap m_picture;
    QComboBox* cbName;
    QLineEdit* edPasswd;
    QPushButton* btnCancel;
    QPushButton* btnLogIn;
    QTimer* m_countdown;
    QString m_waitingName;
};
