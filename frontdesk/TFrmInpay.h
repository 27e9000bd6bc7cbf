#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class TAmountEdit;
class TDateEdit;

// "입금": a payment of what the current member owes. The payment row is appended before the screen opens;
// "적용" posts it with the member's debt, every other way out drops it.
class TFrmInpay : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmInpay(QWidget* parent = nullptr);

    // The desk's command: a new payment row for the current member and the screen over it.
    static void take(QWidget* parent);

    void btnOkClick();
    void done(int result) override;

private:
    TDateEdit* m_date;
    QLineEdit* m_content;
    TAmountEdit* m_amount;
    QComboBox* m_payKind;
};
