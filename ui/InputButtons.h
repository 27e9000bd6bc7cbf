#pragma once

#include <QString>

#include <functional>

class QDialog;
class QHBoxLayout;
class QPushButton;

// The "적용" and "취소" buttons of an input screen at the right end of their row (object names "btnOk" and
// "btnCancel"). The row goes into the screen's layout, which gives the buttons their parent.
struct TInputButtons
{
    enum class Keys {
        Default,       // as Qt makes them
        NoAutoDefault, // Enter in a field does not press "적용"
        FieldsOnly, // Enter runs through the fields and from the last one on to "적용" (only it takes the
                    // focus); F9 and Esc press the buttons
    };
    explicit TInputButtons(Keys keys = Keys::Default);

    QHBoxLayout* row;
    QPushButton* ok;
    QPushButton* cancel;
};

// "적용" of an input screen over a rule that answers why it refused (empty: done). A date field of the screen
// holding a text that is no date is refused first (TDateEdit::checkFields). A refusal is shown and the
// screen stays for a correction; an engine error is shown and the screen stays or closes cancelled, as
// `onEngineError` says; otherwise the screen closes accepted.
enum class OnEngineError { Stay, Cancel };
void ApplyInput(QDialog& screen, const std::function<QString()>& rule, OnEngineError onEngineError);
// "적용" over a step that refuses nothing (the fields stored, the row posted): an engine error is shown and
// the screen stays; otherwise it closes accepted.
void ApplyStep(QDialog& screen, const std::function<void()>& step);
