#pragma once

#include <QStringList>

class TDm;

// One page of a locker bank as the desk's locker tabs show it: 27 rows of 10 lockers, six pages for
// lockers 1 to 1620. A cell holds the locker number with four digits, a blank and the holder's name.
namespace LockerPage {

inline constexpr int Rows = 27;
inline constexpr int Columns = 10;
inline constexpr int PerPage = Rows * Columns;
inline constexpr int LastPage = 5;

enum class Bank { Personal, Club }; // Raca1, Raca2

int lockerNumber(int page, int row, int column);
bool bankExists(TDm& dm, Bank bank);

// Cell texts row by row; a cell without a locker row is empty, so an empty bank gives an empty page.
QStringList cells(TDm& dm, Bank bank, int page);

} // namespace LockerPage
