#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class TTable;

// "계정 [등록/수정]": one account of the chart, in append or edit on the caller's component.
class TFrmGaejungInput : public QDialog
{
    Q_OBJECT
public:
    TFrmGaejungInput(TTable& codes, QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return m_name; }
    QComboBox* kindBox() const { return m_kind; }
    void btnOkClick();

private:
    TTable& m_codes;
    QLineEdit* m_name;
    QComboBox* m_kind;
};
