#pragma once

#include <QDialog>
#include <QList>

class QLineEdit;
class TTable;

// "우편번호 수정": one postcode row, added or edited alike. The caller appends or edits the row; "적용" posts
// it, any other way out discards the change.
class TFrmZipcodeInput : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmZipcodeInput(TTable& table, QWidget* parent = nullptr);

    void done(int result) override;

private:
    void btnOkClick();

    TTable& m_table;
    struct Binding
    {
        QLineEdit* edit;
        QString field;
    };
    QList<Binding> m_fields;
};
