#pragma once

#include <QString>

class QSqlDatabase;
class TDatabase;

// The first table or field of the schema that a database lacks, as "테이블이 없습니다 : GoMast" or
// "필드가 없습니다 : Account.Num"; empty when it has them all. Names match without regard to case. For a
// database that is not the live one (a staged restore) before it is taken in.
QString MissingSchemaPart(const QSqlDatabase& db);

// The same for the open database itself, on either engine (on the server, where there is no file to check
// whole, what the desk can check is that every table and field is there).
QString MissingSchemaPart(TDatabase& db);
