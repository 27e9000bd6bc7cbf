#pragma once

#include "SmsService.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class TDm;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "문자 발송" for one number: the member desk opens it on the current member.
class TFrmSuremOnece : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmSuremOnece(QWidget* parent = nullptr, std::unique_ptr<SmsService> service = {});
    ~TFrmSuremOnece() override;

    // Opens the screen on the data module's current member (when there is one) and shows it.
    static void OpenForMember(TDm& dm, QWidget* parent);

    // The recipient: the three parts of the number, the name, and whether the member takes advertisements.
    void setRecipient(const SmsService::Parts& number, const QString& name, bool refusesAdvertising = false);
    SmsService& service() { return *m_service; }

    void btnSendClick();
    void btnCashClick();

    void done(int result) override;

private:
    void showBalance();
    void setResult(const QString& text);

    std::unique_ptr<SmsService> m_service;
    QLineEdit* m_edUserId;
    QLineEdit* m_edSangho;
    QLineEdit* m_edSend[3];
    QLineEdit* m_edRecv[3];
    QLineEdit* m_edName;
    QPlainTextEdit* m_memMessage;
    QLabel* m_lbCounter;
    QCheckBox* m_chkAd;
    QLineEdit* m_edOptOut;
    QLineEdit* m_edBalance;
    QLabel* m_lbDll;
    QLabel* m_lbResult;
    int m_balance = 0;
    int m_price = 0;
    bool m_refusesAdvertising = false;
};
