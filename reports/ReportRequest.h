#pragma once

#include <QList>
#include <QString>

// A range condition the user put on one column of a report: field ≥ low and field ≤ high, both inclusive.
struct ReportFilter
{
    enum class Kind { Number, YesNo, Text };
    QString field;
    Kind kind = Kind::Text;
    QString low;
    QString high;
};

struct TMyCollectionItem
{
    QString Name; // the column's caption: the key of the item
    ReportFilter Filter;
    QString FilterLabel;
};

// The user's conditions, in the order they were added.
class TMyCollection
{
public:
    void add(const QString& name, const ReportFilter& filter, const QString& label)
    {
        m_items.append({name, filter, label});
    }
    int indexOf(const QString& name) const
    {
        for (int i = 0; i < m_items.size(); ++i) {
            if (m_items[i].Name == name)
                return i;
        }
        return -1;
    }
    void remove(const QString& name)
    {
        const int i = indexOf(name);
        if (i >= 0)
            m_items.removeAt(i);
    }
    void clear() { m_items.clear(); }
    int count() const { return int(m_items.size()); }
    const TMyCollectionItem& item(int index) const { return m_items.at(index); }

private:
    QList<TMyCollectionItem> m_items;
};

// What a report entry asked for; the viewer changes the ordering and the conditions while it is open.
struct ReportRequest
{
    int number = 0;
    QString sDate;
    QString eDate;
    QString programCode; // report 205
    QString sortField;
    QString sortDirection; // "ASC" or "DESC"
    TMyCollection conditions;
};
