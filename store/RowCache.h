#pragma once

#include <QHash>
#include <QVariantList>
#include <QVector>

// The rows a table component has read, by key. Rows live in slots that are used again in turn once all
// are taken (the oldest row goes first), so reading on through a long table neither allocates nor frees
// row storage after the first round, and the memory in use stays small and warm.
class TRowCache
{
public:
    explicit TRowCache(int capacity) : m_capacity(capacity) {}

    // A row read for a grid holds only the fields the grid shows (`partial`); the rest are empty.
    const QVariantList* find(qint64 key, bool* partial = nullptr) const;
    bool contains(qint64 key) const { return m_slotOf.contains(key); }
    bool containsWhole(qint64 key) const;
    // The row to fill for `key`, with `fields` values: its own slot when it is cached, else a free one.
    // Pointers from find() are not valid after this.
    // wasPartial: whether the slot last held a partial row (its other fields are empty already).
    QVariantList& slotFor(qint64 key, int fields, bool partial = false, bool* wasPartial = nullptr);
    void remove(qint64 key);
    void clear();

private:
    QHash<qint64, int> m_slotOf;
    QVector<QVariantList> m_rows;
    QVector<qint64> m_keyOf; // -1: free
    QVector<bool> m_partial;
    int m_next = 0; // the slot a new row takes: free ones first, then round again
    int m_capacity;
};
