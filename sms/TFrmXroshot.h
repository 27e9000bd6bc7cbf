#pragma once

#include "XroshotBatches.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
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
    // One of the two message tabs: its controls, and what a text and a voice message do differently.
    struct Composer
    {
        XroshotBatches::Kind kind = XroshotBatches::Kind::Text;
        int maxBytes = 0;
        bool restartsCount = false; // a text send counts its successes from 0; a voice send adds to them
        QString pastText;           // a reserved time already past
        QString noSubjectText;
        QString noCallbackText;
        QLineEdit* subject = nullptr;
        QLineEdit* callback = nullptr;
        QPlainTextEdit* text = nullptr;
        QLabel* counter = nullptr;
        QCheckBox* reserve = nullptr;
        QDateEdit* date = nullptr;
        QComboBox* hour = nullptr;
        QComboBox* minute = nullptr;
        QPushButton* send = nullptr;
        QProgressBar* progress = nullptr;
    };

    QWidget* buildRecipientsTab();
    QWidget* buildTextTab();
    QWidget* buildVoiceTab();
    // The controls both message tabs have. Subject, callback number, the message with its byte counter and
    // the reservation fill rows 0 to 4 of the grid it answers; the tab places the send button and the
    // progress bar after its own rows.
    struct ComposerFace
    {
        QString subjectCaption;
        QString sendCaption;
        // the controls' object names
        QString subject, callback, text, counter, reserve, send;
    };
    QGridLayout* buildComposer(QWidget* page, Composer& c, const ComposerFace& face);
    void log(const QString& line);
    void report(int code, int batch, int charge);
    void showCounters();
    void showByteCount(const Composer& c);
    void reserveToggled(bool on, const Composer& c);
    // The send time "YYYYMMDDhhmmss", or empty (after the message) when a reserved time has passed.
    QString sendTime(const Composer& c);
    // Builds the batches of a send; false (after the message) when there are none or too many.
    bool buildBatches(XroshotBatches::Kind kind);
    // The checks of a tab in their order, then the send.
    void sendFrom(const Composer& c);
    void send(const Composer& c, const QString& at, const QString& text, int answerKeys);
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

    Composer m_text;
    Composer m_voice;
    QComboBox* m_cbTheme;
    QTableView* m_libraryGrid;

    QCheckBox* m_chkAnswer;
    QComboBox* m_cbAnswers;
    QRadioButton* m_rbTel;
    QRadioButton* m_rbMobile;

    QPlainTextEdit* m_memLog;
    QPlainTextEdit* m_memFailed;
};
