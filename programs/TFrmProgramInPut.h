#pragma once

#include "ProgramCatalog.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TAmountEdit;

// "프로그램 [등록/수정]": the current program row, appended or put into edit state by the list. "적용"
// posts it; closing in any other way discards the change. Enter in a code field opens the list of its
// basic items beside it.
class TFrmProgramInPut : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmProgramInPut(QWidget* parent = nullptr);
    void done(int result) override;

    void btnOkClick();
    void btnCancelClick();

private:
    bool codeEnter(ProgramCatalog::Item item);
    void loadFields();

    QLineEdit* edProgramCode;
    QLineEdit* edProgramName;
    QLineEdit* m_codes[4] = {};
    QLabel* m_values[4] = {};
    TAmountEdit* edPay;
    QPushButton* btnOk;
    QPushButton* btnCancel;
};
