#include "ListCommands.h"

#include "Dialogs.h"
#include "EngineError.h"
#include "Table.h"

#include <QBoxLayout>
#include <QPushButton>

namespace ListCommands {

void addButtons(QBoxLayout* row, QWidget* owner, const QList<Button>& buttons)
{
    for (const Button& spec : buttons) {
        auto* b = new QPushButton(spec.caption);
        if (!spec.name.isEmpty())
            b->setObjectName(spec.name);
        if (!spec.hint.isEmpty())
            b->setToolTip(spec.hint);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        QObject::connect(b, &QPushButton::clicked, owner, spec.action);
        row->addWidget(b);
    }
}

bool run(const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return false;
    }
}

void add(const std::function<bool()>& prepare, const std::function<void()>& openInput)
{
    bool ready = false;
    if (run([&] { ready = prepare(); }) && ready)
        openInput();
}

void edit(TTable& table, const std::function<void()>& openInput)
{
    if (table.isEmpty())
        return;
    if (run([&] { table.edit(); }))
        openInput();
}

} // namespace ListCommands
