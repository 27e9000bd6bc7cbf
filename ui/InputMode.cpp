/*
 * Clears any earlier Latin hint, then asks for Latin only when korean is false.
 */
#include "InputMode.h"

#include <QWidget>

void setKoreanInput(QWidget* field, bool korean)
{
    Qt::InputMethodHints hints = field->inputMethodHints() & ~(Qt::ImhPreferLatin | Qt::ImhLatinOnly);
    if (!korean)
        hints |= Qt::ImhPreferLatin;
    field->setInputMethodHints(hints);
}
