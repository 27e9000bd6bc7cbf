#pragma once

#include <QString>
#include <QStringView>

#include <span>

// The result codes of a message service's calls with what the operator is told of each: the tables live
// beside each service, the look-up here.
struct CodeText
{
    int code;
    QStringView text;
};

// The text of a code, or `unknown` for a code the table does not list.
QString CodeTextOf(std::span<const CodeText> table, int code, QStringView unknown);
