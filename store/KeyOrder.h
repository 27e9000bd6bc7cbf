#pragma once

#include <QHash>
#include <QVector>

#include <functional>

// The row keys of a table component in the order it shows them. Only a first stretch is read when the
// component opens, with the count of all rows; the whole list is read the first time a row beyond the
// stretch is wanted or a key's position must be found. A table of a hundred thousand rows therefore opens
// as fast as its first screen.
class TKeyOrder
{
public:
    using Loader = std::function<QVector<qint64>(int limit)>; // limit < 0: all keys; 0: the last key alone

    void reset(const Loader& loader, int total, int prefix);
    void assign(const QVector<qint64>& keys); // the whole list, already read
    void clear();

    int count() const { return m_total; }
    bool isEmpty() const { return m_total == 0; }
    qint64 at(int pos);      // -1 outside the rows
    int indexOf(qint64 key); // -1 when the key is not among the rows
    void removeAt(int pos);

private:
    void loadAll();

    Loader m_loader;
    QVector<qint64> m_keys;
    QHash<qint64, int> m_positions; // built on the first indexOf after a change
    qint64 m_lastKey = -1;          // the last row's key, read on its own while the list is partial
    int m_total = 0;
    bool m_complete = true;
    bool m_positionsValid = false;
};
