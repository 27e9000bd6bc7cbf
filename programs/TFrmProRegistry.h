#pragma once

#include "ProgramRegistration.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class TAmountEdit;
class TDateEdit;

// "프로그램 등록" ("등록 내용 수정" when the desk opens it on an existing row): the current registration row,
// appended or put into edit state by the desk. "적용" stores the row and the member's period, time window,
// status and totals together; closing in any other way discards the row's changes.
class TFrmProRegistry : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmProRegistry(QWidget* parent = nullptr);
    void done(int result) override;

    void btnOkClick();
    void btnCancelClick();

private:
    bool edProgramEnter();
    bool edDamdangEnter();
    void dtStartEnter();
    void edInPayEnter();
    void loadAmounts();

    QLineEdit* edGono;
    QLineEdit* edName;
    TDateEdit* dtGDate;
    QLineEdit* edProgramName;
    QLineEdit* edDamdangName;
    TDateEdit* dtStart;
    TDateEdit* dtEnd;
    QLineEdit* edStartTime;
    QLineEdit* edEndTime;
    TAmountEdit* edOutpay;
    QComboBox* cbPayGubun;
    TAmountEdit* edInPay;
    TAmountEdit* edMiPay;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    ProgramRegistration::Amounts m_old;
};
