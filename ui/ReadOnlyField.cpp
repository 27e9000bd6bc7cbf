/*
 * Both functions give a line edit read-only mode and NoFocus, so neither Tab nor a click ever
 * gives it the focus.
 */
#include "ReadOnlyField.h"

#include <QLineEdit>

QLineEdit* ReadOnlyField(const QString& text, const QString& objectName)
{
    return MakeReadOnly(new QLineEdit(text), objectName);
}

QLineEdit* MakeReadOnly(QLineEdit* field, const QString& objectName)
{
    field->setObjectName(objectName);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    return field;
}
