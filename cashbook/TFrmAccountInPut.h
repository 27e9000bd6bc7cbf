#pragma once

#include "TFrmAccountFace.h"

#include <QDialog>

class QPushButton;
class TTable;

// "출납": a new entry of the cash book. Dm's Account component is appended to by the caller; "계속F8"
// saves it and starts the next one, "저장F9" saves it, brings the balances up to date and closes.
class TFrmAccountInPut : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmAccountInPut(QWidget* parent = nullptr);

    void btnContinueClick(); // 계속F8
    void btnSaveClick();     // 저장F9
    void btnCancelClick();

    // Leaving the code field: the current account's code and name go into the entry, the amounts to 0.
    void takeAccount();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // withBalances: saved together with the balances from it ("저장F9"); else saved alone ("계속F8").
    bool postEntry(bool withBalances);
    void clearFields();
    // The amount field the account's kind leads to; nullptr for neither.
    QWidget* amountFieldForAccount() const;

    TTable* m_account;
    TTable* m_codes;
    TFrmAccountFace m_face;
    QPushButton* m_continue;
    QString m_takenCode;
    QString m_takenName;
    QString m_takenKind;
};
