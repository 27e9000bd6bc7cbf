/*
 * Builds the confirm and cancel buttons of an input screen and runs its 적용. Date fields are
 * checked first, then the rule runs, and then the screen is closed or kept.
 */
#include "InputButtons.h"

#include "DateEdit.h"
#include "Dialogs.h"
#include "EngineError.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

TInputButtons::TInputButtons(Keys keys)
    : row(new QHBoxLayout), ok(new QPushButton(u"적용"_s)), cancel(new QPushButton(u"취소"_s))
{
    ok->setObjectName(u"btnOk"_s);
    cancel->setObjectName(u"btnCancel"_s);
    row->addStretch();
    for (QPushButton* b : {ok, cancel}) {
        // Any mode but Default takes autoDefault away, so Enter in a field never reaches these
        // buttons; FieldsOnly also keeps cancel out of the focus chain.
        if (keys != Keys::Default)
            b->setAutoDefault(false);
        if (keys == Keys::FieldsOnly && b == cancel)
            b->setFocusPolicy(Qt::NoFocus);
        row->addWidget(b);
    }
}

void ApplyInput(QDialog& screen, const std::function<QString()>& rule, OnEngineError onEngineError)
{
    if (!TDateEdit::checkFields(&screen))
        return;
    try {
        const QString refused = rule();
        if (!refused.isEmpty()) {
            Dialogs::message(refused);
            return;
        }
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        if (onEngineError == OnEngineError::Cancel)
            screen.reject();
        return;
    }
    screen.accept();
}

void ApplyStep(QDialog& screen, const std::function<void()>& step)
{
    ApplyInput(
        screen,
        [&] {
            // This runs synchronously inside ApplyInput, so the captured reference to step stays
            // valid. The answer is always empty, so only an engine error keeps the screen.
            step();
            return QString();
        },
        OnEngineError::Stay);
}
