#include "KeyOrder.h"

#include <algorithm>

namespace {
constexpr int TailScreen = 48; // keys read first from the end: a tall grid's last screen
}

void TKeyOrder::reset(const Loader& loader, int total, int stretch)
{
    clear();
    m_loader = loader;
    m_stretch = stretch;
    if (total <= stretch) {
        m_keys = loader(-1, false);
        m_total = int(m_keys.size());
    } else {
        m_total = total;
        m_complete = false;
        m_headRead = false;
    }
}

void TKeyOrder::resetWithHead(const Loader& loader, int total, int stretch, const QVector<qint64>& head)
{
    clear();
    if (total <= head.size()) {
        assign(head);
        return;
    }
    m_loader = loader;
    m_stretch = stretch;
    m_keys = head;
    m_headKnown = int(head.size());
    m_total = total;
    m_complete = false;
    m_headRead = false;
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
    m_tail.clear();
    listChanged();
    m_total = 0;
    m_complete = true;
    m_headRead = true;
    m_headKnown = 0;
    m_tailAsked = 0;
}

void TKeyOrder::loadAll()
{
    if (m_complete)
        return;
    m_keys = m_loader(-1, false);
    m_tail.clear();
    m_total = int(m_keys.size()); // rows may have come or gone since the count
    m_complete = true;
    m_headRead = true;
    m_headKnown = 0;
    listChanged();
}

bool TKeyOrder::inHead(int pos)
{
    if (pos < m_headKnown)
        return true;
    if (pos >= m_stretch)
        return false;
    if (!m_headRead) {
        m_keys = m_loader(m_stretch, false);
        m_headRead = true;
        m_headKnown = 0;
    }
    return pos < m_keys.size();
}

bool TKeyOrder::inTail(int pos)
{
    if (pos < m_total - m_stretch)
        return false;
    // Going to the last row wants a screen of keys at most; a grid scrolling back from the end, more.
    const int wanted = m_total - pos <= TailScreen ? TailScreen : m_stretch;
    if (m_tailAsked < wanted) {
        m_tail = m_loader(wanted, true);
        std::reverse(m_tail.begin(), m_tail.end());
        m_tailAsked = wanted;
    }
    return pos >= m_total - m_tail.size();
}

qint64 TKeyOrder::at(int pos)
{
    if (pos < 0 || pos >= m_total)
        return -1;
    if (!m_complete) {
        if (inHead(pos))
            return m_keys[pos];
        if (inTail(pos))
            return m_tail[pos - (m_total - int(m_tail.size()))];
        loadAll();
    }
    return pos < m_keys.size() ? m_keys[pos] : -1;
}

int TKeyOrder::indexOf(qint64 key)
{
    if (!m_complete) {
        // The first and the last rows are where a component most often is.
        if (m_headRead || m_headKnown > 0) {
            if (const qsizetype i = m_keys.indexOf(key); i >= 0)
                return int(i);
        }
        if (m_tailAsked > 0) {
            if (const qsizetype i = m_tail.indexOf(key); i >= 0)
                return m_total - int(m_tail.size()) + int(i);
        }
        loadAll();
    }
    // A scan of a hundred thousand keys takes some tens of microseconds, a hash of them some milliseconds:
    // a list looked up once (after a change of order) is scanned, a list looked up again (the desk finding
    // member after member) gets its hash.
    if (m_keys.size() <= 64 || (!m_positionsValid && ++m_lookups < 2))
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

void TKeyOrder::listChanged()
{
    m_positions.clear();
    m_positionsValid = false;
    m_lookups = 0;
}

void TKeyOrder::removeAt(int pos)
{
    const qint64 key = at(pos); // a position between the stretches reads the whole list
    if (key < 0)
        return;
    if (m_complete) {
        m_keys.remove(pos);
    } else {
        // The stretches overlap in a table not much longer than one of them.
        m_keys.removeOne(key);
        m_tail.removeOne(key);
        if (pos < m_headKnown)
            --m_headKnown;
    }
    --m_total;
    listChanged();
}

void TKeyOrder::append(qint64 key)
{
    // A partial list keeps its first stretch (the new last row lies past it) and grows its last one.
    if (m_complete)
        m_keys.append(key);
    else if (m_tailAsked > 0)
        m_tail.append(key);
    ++m_total;
    listChanged();
}
