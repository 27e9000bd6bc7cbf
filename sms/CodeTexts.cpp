/*
 * Finds a result code's text by a linear search of the table; the first matching entry wins.
 */
#include "CodeTexts.h"

QString CodeTextOf(std::span<const CodeText> table, int code, QStringView unknown)
{
    for (const CodeText& entry : table) {
        if (entry.code == code)
            return entry.text.toString();
    }
    return unknown.toString();
}
