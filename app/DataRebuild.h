#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TDm;

// Packing every table of the data module in one run: the space of deleted rows is given back and the
// indexes rebuilt, fields and rows otherwise unchanged.
namespace DataRebuild {

// The tables packed, in order (23; the postal code, emoticon and e-mail tables are not among them).
const QStringList& tableOrder();

struct Outcome
{
    bool ok = true;
    int packed = 0;  // tables packed before the run ended
    QString message; // the engine's message when a table failed
};

// Packs table by table, its component closed meanwhile and opened again afterwards; progress is told the
// number packed so far after each. The run stops at the first table that fails. That table's component is
// opened again as well, since the rest of the program expects every table of the data module open.
Outcome run(TDm& dm, const std::function<void(int packed)>& progress = {});

} // namespace DataRebuild
