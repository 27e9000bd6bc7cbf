#pragma once

#include <QLineEdit>

// A resident registration number field: typing the sixth character appends the "-" and puts the caret
// after it; erasing back over it does not bring it again. left() tells when the operator leaves the field
// (not when a box or another window comes up over it), where screens check the number.
class TResidentNoEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TResidentNoEdit(QWidget* parent = nullptr);

Q_SIGNALS:
    void left();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void edited(const QString& text);
    int m_length = 0;
};
