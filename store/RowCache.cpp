/*
 * Maps each key to a slot index in m_slotOf, with m_keyOf as the reverse map and m_partial
 * flagging grid-only rows; slotFor hands out slots in turn and evicts whichever key held the next
 * one.
 */
#include "RowCache.h"

const QVariantList* TRowCache::find(qint64 key, bool* partial) const
{
    const auto it = m_slotOf.constFind(key);
    if (it == m_slotOf.cend())
        return nullptr;
    if (partial)
        *partial = m_partial[*it];
    return &m_rows[*it];
}

bool TRowCache::containsWhole(qint64 key) const
{
    const auto it = m_slotOf.constFind(key);
    return it != m_slotOf.cend() && !m_partial[*it];
}

QVariantList& TRowCache::slotFor(qint64 key, int fields, bool partial, bool* wasPartial)
{
    int slot = m_slotOf.value(key, -1);
    if (slot < 0) {
        // Example with capacity 2: keys 10 and 20 take slots 0 and 1, then key 30 wraps m_next to
        // 0 and evicts key 10.
        if (m_next >= m_capacity)
            m_next = 0; // all taken: round again, the oldest first
        slot = m_next++;
        if (slot == m_rows.size()) {
            m_rows.append(QVariantList());
            m_keyOf.append(-1);
            m_partial.append(false);
        } else if (m_keyOf[slot] >= 0) {
            m_slotOf.remove(m_keyOf[slot]);
        }
        m_keyOf[slot] = key;
        m_slotOf.insert(key, slot);
    }
    QVariantList& row = m_rows[slot];
    if (wasPartial)
        *wasPartial = m_partial[slot] && row.size() == fields;
    m_partial[slot] = partial;
    row.resize(fields);
    return row;
}

void TRowCache::remove(qint64 key)
{
    const auto it = m_slotOf.constFind(key);
    if (it == m_slotOf.cend())
        return;
    m_keyOf[*it] = -1;
    m_slotOf.erase(it);
}

void TRowCache::clear()
{
    // The slots keep their storage; their old values go as they are filled again.
    m_slotOf.clear();
    m_keyOf.fill(-1);
    m_next = 0;
}
