#pragma once

#include "Helpers.h"

class TDataSet;

#include <QLineEdit>

// A resident registration number field: typing the sixth character appends the "-" and puts the caret
// after it; erasing back over it does not bring it again. left() tells when the operator leaves the field
// (not when a box or another window comes up over it), where screens check the number.
class TResidentNoEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TResidentNoEdit(QWidget* parent = nullptr);

    // The number checked as the field is left: a letter where a digit is read is shown; a whole number whose
    // check digit is wrong is said so and kept only if the operator says so (some foreign residents' numbers
    // do not check), else the field takes the focus back for correction.
    ResidentCheck checkLeft();
    // Loads the number of a row's field, whole when its key is at hand; otherwise the masked form, read-only,
    // with the reason as its tool tip, so that saving the row leaves the stored number as it was.
    void loadFrom(TDataSet& ds, const QString& field);
    bool unavailable() const { return m_unavailable; }
    static QString wrongCheckDigitQuestion();

Q_SIGNALS:
    void left();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void edited(const QString& text);
    int m_length = 0;
    bool m_unavailable = false;
};
