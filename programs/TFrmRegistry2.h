#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class TAmountEdit;
class TDateEdit;

// "쿠폰 판매": a coupon sale of the current member on the sale row the desk appended. "적용" stores the sale
// and the member's totals and counts together; closing in any other way discards the row.
class TFrmRegistry2 : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmRegistry2(QWidget* parent = nullptr);
    void done(int result) override;

    void btnOkClick();
    void btnCancelClick();

private:
    QLineEdit* edGono;
    QLineEdit* edName;
    TDateEdit* dtGDate;
    QLineEdit* edSangPumName;
    TAmountEdit* edOutPay;
    TAmountEdit* edCnt;
    QComboBox* cbPayGubun;
    QPushButton* btnOk;
    QPushButton* btnCancel;
};
