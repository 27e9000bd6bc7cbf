#pragma once

#include "RowSource.h"

#include <QLocale>

// Rows held in a list, for tests of what is written from them: a numeric column's text is its value with
// thousands separators, a null value an empty cell.
class ListRowSource : public TRowSource
{
public:
    ListRowSource(QStringList captions, QList<bool> numeric, QList<QVariantList> rows)
        : m_captions(std::move(captions)), m_numeric(std::move(numeric)), m_rows(std::move(rows))
    {
    }
    int columnCount() const override { return int(m_captions.size()); }
    QString caption(int c) const override { return m_captions[c]; }
    bool isNumeric(int c) const override { return m_numeric[c]; }
    int rowCount() override { return int(m_rows.size()); }
    void restart() override { m_pos = -1; }
    bool next() override { return ++m_pos < m_rows.size(); }
    QString text(int c) override
    {
        const QVariant& v = m_rows[m_pos][c];
        if (v.isNull())
            return {};
        if (m_numeric[c])
            return QLocale(QLocale::English).toString(v.toLongLong());
        return v.toString();
    }
    QVariant value(int c) override { return m_rows[m_pos][c]; }

private:
    QStringList m_captions;
    QList<bool> m_numeric;
    QList<QVariantList> m_rows;
    int m_pos = -1;
};
