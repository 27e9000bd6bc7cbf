#include "KeyOrder.h"

void TKeyOrder::reset(const Loader& loader, int total, int prefix)
{
    m_loader = loader;
    m_positions.clear();
    m_positionsValid = false;
    m_lastKey = -1;
    if (total <= prefix) {
        m_keys = loader(-1);
        m_total = int(m_keys.size());
        m_complete = true;
    } else {
        m_keys = loader(prefix);
        m_total = total;
        m_complete = false;
    }
}

void TKeyOrder::assign(const QVector<qint64>& keys)
{
    clear();
    m_keys = keys;
    m_total = int(keys.size());
}

void TKeyOrder::clear()
{
    m_loader = nullptr;
    m_keys.clear();
    m_positions.clear();
    m_positionsValid = false;
    m_lastKey = -1;
    m_total = 0;
    m_complete = true;
}

void TKeyOrder::loadAll()
{
    if (m_complete)
        return;
    m_keys = m_loader(-1);
    m_total = int(m_keys.size()); // rows may have come or gone since the count
    m_complete = true;
    m_positionsValid = false;
}

qint64 TKeyOrder::at(int pos)
{
    if (pos < 0 || pos >= m_total)
        return -1;
    if (pos >= m_keys.size() && pos == m_total - 1) {
        // Going to the last row (the highest member number, say) needs no list of all the rows.
        if (m_lastKey < 0) {
            const QVector<qint64> last = m_loader(0);
            m_lastKey = last.isEmpty() ? -1 : last.first();
        }
        if (m_lastKey >= 0)
            return m_lastKey;
    }
    if (pos >= m_keys.size())
        loadAll();
    return pos < m_keys.size() ? m_keys[pos] : -1;
}

int TKeyOrder::indexOf(qint64 key)
{
    loadAll();
    if (m_keys.size() <= 64)
        return int(m_keys.indexOf(key));
    if (!m_positionsValid) {
        m_positions.clear();
        m_positions.reserve(m_keys.size());
        for (int i = 0; i < m_keys.size(); ++i)
            m_positions.insert(m_keys[i], i);
        m_positionsValid = true;
    }
    return m_positions.value(key, -1);
}

void TKeyOrder::removeAt(int pos)
{
    if (pos < 0 || pos >= m_total)
        return;
    if (pos < m_keys.size())
        m_keys.remove(pos);
    --m_total;
    m_lastKey = -1;
    m_positionsValid = false;
}
