#pragma once

#include <QDialog>

class QLineEdit;
class TAmountEdit;

// "입장권 [추가/수정]": one ticket kind, the row already appended or in edit.
class TFrmTicketInput : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmTicketInput(QWidget* parent = nullptr);

    void btnOkClick();
    void done(int result) override;

private:
    QLineEdit* m_name;
    TAmountEdit* m_pay;
};
