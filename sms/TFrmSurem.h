#pragma once

#include "SendList.h"
#include "SmsService.h"
#include "SuremPages.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLayout;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTimeEdit;
class RecipientModel;
class TDataGridModel;
class TDataSet;
class TQuery;

// "문자 발송": one personalised message to every checked member of a report's recipient list, through the
// message service's client library (or the gateway Install.ini names). Keeps the saved messages of table
// Emoticon by theme and a palette of special characters.
class TFrmSurem : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmSurem(QWidget* parent = nullptr, std::unique_ptr<SmsService> service = {});
    ~TFrmSurem() override;

    // Fills the grid from a recipient list (fields Name, HandPhone, yBirthDay, EndDate), advancing the
    // caller's progress bar.
    void LoadRecipients(TDataSet& list, QProgressBar* progress = nullptr);
    RecipientModel* recipients() const { return m_model; }
    SmsService& service() { return *m_service; }

    void btnLoginClick();
    void btnCashClick();
    void btnSendClick();
    void btnStopClick();
    void btnSaveMessageClick();
    void btnDeleteMessageClick();
    void paletteClick(int row, int column);
    // "명단 저장" once the file name is chosen; false when it could not be written.
    bool saveList(const QString& typedName);

    void done(int result) override;

    // What the single-message screen shares with this one.
    // The service given, or else the one Install.ini names, the download dialog offered for a missing
    // library.
    static std::unique_ptr<SmsService> serviceFor(std::unique_ptr<SmsService> given, QWidget* parent);
    // The message box with its byte counter, the advertising check box and the opt-out number.
    struct MessageParts
    {
        QPlainTextEdit* message;
        QLabel* counter;
        QCheckBox* ad;
        QLineEdit* optOut;
    };
    static MessageParts buildMessageParts(QWidget* parent, int serviceMaxBytes);
    // The message box's rule: the counter follows every change, and a text past the limit is cut back to
    // it with "더 이상 입력 할 수 없습니다.".
    static void limitMessage(QPlainTextEdit* box, QLabel* counter, int serviceMaxBytes);
    // Whether a user ID is typed; if not, says so and puts the caret there.
    static bool userIdGiven(QLineEdit* userId);
    // One of the service's pages for the user ID typed in userId; the charge and result pages need one.
    static void openServicePage(SuremPages::Page page, QLineEdit* userId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLayout* buildTop();
    QWidget* buildMessagePanel();
    void buildLibrary();
    void messageChanged();
    void themeChosen(int theme);
    void showBalance(int balance);
    void openPage(int page);
    bool sending() const { return m_sending; }

    std::unique_ptr<SmsService> m_service;
    RecipientModel* m_model;
    std::unique_ptr<TQuery> m_library;
    TDataGridModel* m_libraryModel = nullptr;

    QLineEdit* m_edUserId;
    QLineEdit* m_edPassword;
    QPushButton* m_btnLogin;
    QPushButton* m_btnCash;
    QPushButton* m_btnClose;
    QLineEdit* m_edBalance;
    QLineEdit* m_edCount;

    QLineEdit* m_edTotal;
    QLineEdit* m_edSent;
    QLineEdit* m_edSangho;
    QLineEdit* m_edPhone[3];
    QPlainTextEdit* m_memMessage;
    QLabel* m_lbCounter;
    QDateEdit* m_dtSend;
    QTimeEdit* m_tmSend;
    QCheckBox* m_chkAd;
    QLineEdit* m_edOptOut;
    QProgressBar* m_progress;
    QPushButton* m_btnSend;
    QPushButton* m_btnStop;

    QTableView* m_grid;
    QMenu* m_gridMenu;
    QPushButton* m_btnPanel;
    QTabWidget* m_tabs;
    QTableWidget* m_palette;
    QComboBox* m_cbTheme;
    QTableView* m_libraryGrid;
    QStatusBar* m_status;

    int m_price = 0;
    int m_possible = 0;
    int m_messageTheme = -1; // the theme the message was taken from, -1 when typed
    QString m_lastText;
    bool m_sending = false;
    bool m_stop = false;
};
