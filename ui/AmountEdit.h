#pragma once

#include <QLineEdit>

// An amount field in whole won. While it has the focus the operator types plain digits (and a leading
// minus); when it loses the focus the amount is shown with thousands separators.
class TAmountEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TAmountEdit(QWidget* parent = nullptr);

    // The amount typed, separators dropped; 0 for an empty field.
    double value() const;
    // Shows an amount, rounded to whole won, in the form the focus asks for.
    void setValue(double value);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
