#pragma once

#include <QString>

class TTable;

// Codes of the small catalogue tables (programs and their basic items, trainers, goods, ticket kinds): the
// last code + 1 written with four digits ("0000" pattern), "0001" for an empty table. Codes are allocated
// here, not by the tables, and a code changed by hand into something that is not a number stops the
// allocation with the standard conversion error.
namespace CatalogCode {

enum class Last {
    Entered, // the code of the row entered last (the basic items)
    Highest, // the table is put in the order of its code field and stays so; its last row's code
};

struct Next
{
    QString code;
    QString error; // the conversion error to show; no row may be added then
    bool ok() const { return error.isEmpty(); }
};

// Throws EngineError when the table cannot be read.
Next next(TTable& table, const QString& codeField, Last last);

// The four-digit form of a code number.
QString format(int number);

} // namespace CatalogCode
