#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class TAmountEdit;
class TTable;

// One row of a small sale catalogue (goods, ticket kinds): its code shown, its name and price typed. The row
// is already appended or in edit; "적용" posts it, anything else cancels it.
class TFrmCatalogueInput : public QDialog
{
    Q_OBJECT
public:
    struct Fields
    {
        QString title;
        QString codeField, codeCaption;
        QString nameField, nameCaption;
        QString payCaption; // the price is the field "Pay"
    };

    TFrmCatalogueInput(TTable& table, const Fields& fields, QWidget* parent = nullptr);

    void btnOkClick();
    void done(int result) override;

private:
    TTable& m_table;
    QString m_nameField;
    QLineEdit* m_name;
    TAmountEdit* m_pay;
};
