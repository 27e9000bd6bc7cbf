#pragma once

#include <QDialog>

class QLineEdit;
class TAmountEdit;

// "상품 [등록/수정]": one goods row, the row already appended or in edit.
class TFrmSangpumInput : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmSangpumInput(QWidget* parent = nullptr);

    void btnOkClick();
    void done(int result) override;

private:
    QLineEdit* m_name;
    TAmountEdit* m_pay;
};
