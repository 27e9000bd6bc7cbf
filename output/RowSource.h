#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TDataSet;

// Rows handed to an export or a printout one at a time, so neither keeps a copy of a result: the column
// captions, then per row each cell's display text and raw value. A source can start again from its first
// row (a preview paints its pages once more on each zoom).
class TRowSource
{
public:
    virtual ~TRowSource() = default;

    virtual int columnCount() const = 0;
    virtual QString caption(int column) const = 0;
    // Numbers are written as numbers where a format has them (the workbook) and aligned right.
    virtual bool isNumeric(int column) const = 0;
    // A width for the column in characters, for formats that need one before the rows are seen.
    virtual int widthHint(int column) const { return qMax(10, int(caption(column).size()) * 2); }
    // Rows in all; -1 when unknown (progress then counts without a total).
    virtual int rowCount() = 0;

    // Back before the first row; next() then moves to it. false once past the last row.
    virtual void restart() = 0;
    virtual bool next() = 0;
    // The current row's cell as shown on screen (formats and masks applied) and its stored value.
    virtual QString text(int column) = 0;
    virtual QVariant value(int column) = 0;

    QStringList captions() const;
};

// The rows of a table component or a query, in its current order and filter: the visible fields (or the
// fields given) with their captions, each cell through the dataset's display text. The dataset's current
// row is not moved, so a grid bound to it stays where it is.
class TDataSetRowSource : public TRowSource
{
public:
    explicit TDataSetRowSource(TDataSet& dataSet, QList<int> fields = {});

    // Captions other than the dataset's (a report's caption set), one per column.
    void setCaptions(const QStringList& captions) { m_captions = captions; }
    const QList<int>& fields() const { return m_fields; }

    int columnCount() const override { return int(m_fields.size()); }
    QString caption(int column) const override;
    bool isNumeric(int column) const override;
    int widthHint(int column) const override;
    int rowCount() override;
    void restart() override { m_pos = -1; }
    bool next() override;
    QString text(int column) override;
    QVariant value(int column) override;

private:
    TDataSet& m_ds;
    QList<int> m_fields;
    QStringList m_captions;
    int m_pos = -1;
};
