#pragma once

#include "XroshotBatches.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class XroshotLibrary;

// "크로샷 메세지  전송 프로그램": text and voice messages to a report's recipients through the second
// message service's client library, in batches whose outcome the library reports back.
class TFrmXroshot : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmXroshot(QWidget* parent = nullptr);
    ~TFrmXroshot() override;

    XroshotLibrary& library() { return *m_lib; }
    // The pause after each accepted batch (the service asks for 2 seconds between them).
    void setBatchPause(int millis) { m_pauseMillis = millis; }

    void btnConnectClick();
    void btnReadClick(); // "발송 명단 읽기" from the data module's DmQuery
    void btnSendTextClick();
    void btnSendVoiceClick();
    void openPage(int page);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildRecipientsTab();
    QWidget* buildTextTab();
    QWidget* buildVoiceTab();
    void log(const QString& line);
    void report(int code, int batch, int charge);
    void showCounters();
    void reserveToggled(bool on, QDateEdit* date, QComboBox* hour, QComboBox* minute);
    // The send time "YYYYMMDDhhmmss", or empty (after the message) when a reserved time has passed.
    QString sendTime(bool reserved, QDateEdit* date, QComboBox* hour, QComboBox* minute,
                     const QString& pastText);
    // Builds the batches of a send; false (after the message) when there are none or too many.
    bool buildBatches(XroshotBatches::Kind kind);
    void send(XroshotBatches::Kind kind, const QString& at, const QString& subject, const QString& callback,
              const QString& text, int answerKeys, QPushButton* button, QProgressBar* progress);
    void themeChosen(int theme);
    void syncChecks();

    std::unique_ptr<XroshotLibrary> m_lib;
    QList<XroshotBatches::Recipient> m_rows;
    QList<XroshotBatches::Batch> m_batches;
    bool m_connected = false;
    int m_success = 0;
    int m_failure = 0;
    int m_pauseMillis = 2000;

    QLineEdit* m_edUserId;
    QLineEdit* m_edPassword;
    QPushButton* m_btnConnect;
    QLabel* m_lbSent;
    QLabel* m_lbSuccess;
    QLabel* m_lbFailure;
    QTabWidget* m_tabs;

    QTableWidget* m_grid;
    QLabel* m_lbCount;

    QLineEdit* m_edSubject;
    QLineEdit* m_edCallback;
    QPlainTextEdit* m_memText;
    QLabel* m_lbTextCounter;
    QCheckBox* m_chkReserve;
    QDateEdit* m_dtReserve;
    QComboBox* m_cbHour;
    QComboBox* m_cbMinute;
    QPushButton* m_btnSendText;
    QProgressBar* m_pbText;
    QComboBox* m_cbTheme;
    QTableView* m_libraryGrid;

    QLineEdit* m_edVoiceSubject;
    QLineEdit* m_edVoiceCallback;
    QPlainTextEdit* m_memVoice;
    QLabel* m_lbVoiceCounter;
    QCheckBox* m_chkVoiceReserve;
    QDateEdit* m_dtVoice;
    QComboBox* m_cbVoiceHour;
    QComboBox* m_cbVoiceMinute;
    QCheckBox* m_chkAnswer;
    QComboBox* m_cbAnswers;
    QRadioButton* m_rbTel;
    QRadioButton* m_rbMobile;
    QPushButton* m_btnSendVoice;
    QProgressBar* m_pbVoice;

    QPlainTextEdit* m_memLog;
    QPlainTextEdit* m_memFailed;
};
