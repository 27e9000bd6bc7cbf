#pragma once

#include <QHash>
#include <QVector>

#include <functional>

// The row keys of a table component in the order it shows them. Opening reads only the count of all rows;
// the first stretch of keys is read when a row in it is wanted, the last stretch (read backwards on the same
// order) when a row near the end is, and the whole list the first time a row between them is wanted or the
// position of a key outside both stretches must be found. A table of a hundred thousand rows therefore opens
// as fast as its first screen and goes to its last row as fast.
class TKeyOrder
{
public:
    // limit < 0: all keys; otherwise the first `limit` keys, or with fromEnd the last ones, last key first.
    using Loader = std::function<QVector<qint64>(int limit, bool fromEnd)>;

    void reset(const Loader& loader, int total, int stretch);
    // As reset, with the first keys already read (a detail's first screen came with its rows): the rest are
    // read only when a row past them is wanted.
    void resetWithHead(const Loader& loader, int total, int stretch, const QVector<qint64>& head);
    void assign(const QVector<qint64>& keys); // the whole list, already read
    void clear();

    int count() const { return m_total; }
    bool isEmpty() const { return m_total == 0; }
    qint64 at(int pos);      // -1 outside the rows
    int indexOf(qint64 key); // -1 when the key is not among the rows
    void removeAt(int pos);
    void append(qint64 key); // a new row that sorts after all the others

private:
    void loadAll();
    void listChanged(); // positions found so far are stale
    bool inHead(int pos);
    bool inTail(int pos);

    Loader m_loader;
    QVector<qint64> m_keys;         // the whole list, or the first stretch when partial
    QVector<qint64> m_tail;         // while partial: the last stretch, in order
    QHash<qint64, int> m_positions; // of a whole list looked up more than once
    int m_total = 0;
    int m_stretch = 0;
    bool m_complete = true;
    bool m_headRead = true;
    int m_headKnown =
        0; // while the first stretch is not read: how many of its keys are (given with the rows)
    int m_tailAsked = 0; // keys asked for from the end (0: none yet)
    bool m_positionsValid = false;
    int m_lookups = 0; // on the whole list since it changed
};
