#pragma once

#include "MailCampaign.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTabWidget;

// "이메일 발송": one e-mail, with attachments, to the checked members of a report's recipient list (DmQuery),
// through the SMTP server the operator names and logs in to. The campaign's rules are MailCampaign's; this
// screen gathers what is typed and shows the connections, the lists sent and failed, and the log.
class TFrmEmail : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmEmail(QWidget* parent = nullptr);
    ~TFrmEmail() override;

    void btnReadListClick();              // "명단 읽기"
    void btnSelectAllClick(bool checked); // "모두선택" / "선택해제"
    void btnSendClick();                  // "발송"
    void btnStopClick();                  // "중지"
    void addAttachment(const QString& path);
    QStringList checkedAddresses() const;
    MailCampaign* campaign() const { return m_campaign; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnAttachClick();
    void showLine(int line);
    void showConnections();
    void showTicks();
    void campaignSent(const QString& address);
    void campaignEnded(MailCampaign::End end);
    void readSettings();
    void writeSettings();

    MailCampaign* m_campaign;
    bool m_settingsRead = false;
    QLineEdit* m_edServer;
    QLineEdit* m_edUserId;
    QLineEdit* m_edPassword;
    QLabel* m_lbTotal;
    QLineEdit* m_edSenderName;
    QLineEdit* m_edSenderMail;
    QLineEdit* m_edSubject;
    QComboBox* m_cbFormat;
    QCheckBox* m_chkAdvert;
    QPlainTextEdit* m_mmBody;
    QListWidget* m_lstAttach;
    QTabWidget* m_tabs;
    QTableWidget* m_sgList;
    QListWidget* m_lstSuccess;
    QListWidget* m_lstFail;
    QTableWidget* m_lvConnections;
    QProgressBar* m_progress;
    QPlainTextEdit* m_mmLog;
    QPushButton* m_btnSend;
    QPushButton* m_btnStop;
    QPushButton* m_btnClose;
};
