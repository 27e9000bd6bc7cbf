#pragma once

#include "Schema.h"

#include <QObject>
#include <QVariant>

class TDataSet;

// One field of a data set's current row (or of its edit buffer while editing).
class TField
{
public:
    TField(TDataSet* dataSet, int index) : m_ds(dataSet), m_index(index) {}

    int index() const { return m_index; }
    const FieldDef& def() const;
    QString name() const { return def().name; }

    QVariant value() const;
    bool isNull() const;
    QString asString() const;
    double asFloat() const;
    int asInteger() const;
    bool asBoolean() const;
    QString displayText() const; // with the field's display format

    // Only in the Edit and Insert states; throws EngineError otherwise.
    void setValue(const QVariant& value);
    void setAsString(const QString& value) { setValue(value); }
    void setAsFloat(double value) { setValue(value); }
    void setAsInteger(int value) { setValue(value); }
    void setAsBoolean(bool value) { setValue(value); }
    void clear() { setValue(QVariant()); }

private:
    TDataSet* m_ds;
    int m_index;
};

// A cursor over rows: the common face of table components and queries, which grids and the program's
// rules are written against. Positions are 0-based; eof and bof follow the usual dataset rules: next() on
// the last row sets eof and stays there, first() on an empty set sets both.
class TDataSet : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit TDataSet(QObject* parent = nullptr) : QObject(parent) {}

    virtual void open() = 0;
    virtual void close() = 0;
    virtual void refresh() = 0;
    bool active() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    // Fields
    int fieldCount() const { return int(m_fields.size()); }
    const FieldDef& fieldDef(int index) const { return m_fields[index]; }
    const QList<FieldDef>& fieldDefs() const { return m_fields; }
    int fieldIndex(const QString& name) const; // -1 when absent; case-insensitive
    TField field(const QString& name);         // throws EngineError for an unknown field
    TField field(int index) { return TField(this, index); }
    // Captions, visibility and formats can be set per component (reports set their own).
    void setFieldCaption(const QString& name, const QString& caption);
    void setFieldVisible(const QString& name, bool visible);
    void setFieldDisplayFormat(const QString& name, const QString& format);

    // Rows and navigation
    virtual int recordCount() = 0;
    bool isEmpty() { return recordCount() == 0; }
    int recNo() const { return m_pos; } // -1 when there is no current row
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int pos); // clamped to the rows there are
    // Rows read so far; a query reads its result forward as it is asked for.
    virtual int fetchedCount() { return recordCount(); }
    virtual bool canFetchMore() { return false; }
    virtual void fetchMore() {}

    // Values: of the current row (the edit buffer while editing) and of any row, for grids.
    QVariant value(int field) const;
    QVariant rowValue(int pos, int field);
    // The same without a copy, for grids asking for every cell; nullptr when there is no such value. Valid
    // until the dataset reads or changes rows.
    virtual const QVariant* rowValueAt(int pos, int field) = 0;
    // A value a grid shows: a component may read the rows a grid scrolls through with only the fields
    // grids show (see showFields); any other read of the row reads it whole.
    virtual const QVariant* gridValueAt(int pos, int field) { return rowValueAt(pos, field); }
    // Grids tell which fields they show; the fields of all grids on the component count.
    virtual void showFields(const QList<int>& fields) { Q_UNUSED(fields); }
    QString displayText(int pos, int field);
    // The same as a value for a grid cell: text shown as stored comes back as the stored value itself.
    QVariant displayValue(int pos, int field);

    // Edit buffer access for TField.
    virtual void setBufferValue(int field, const QVariant& value);

Q_SIGNALS:
    void afterOpen();
    void afterClose();
    void afterScroll();
    void afterPost();
    void afterDelete();
    void afterCancel();
    void stateChanged();
    // The rows or their order changed: grids read them anew.
    void rowsReset();
    // One row's values changed in place.
    void rowChanged(int pos);

protected:
    // The display text of a value of field `d` (none: empty).
    static QString textOf(const QVariant* at, const FieldDef& d);
    // Leaving the current row posts a pending edit, as the desk expects.
    virtual void checkBrowseMode() {}
    virtual QVariant currentValue(int field) const = 0;
    void setState(State state);
    // Moves to `pos` (or -1) and announces it.
    void setPosition(int pos, bool eofFlag = false, bool bofFlag = false);

    QList<FieldDef> m_fields;
    State m_state = State::Inactive;
    int m_pos = -1;
    bool m_eof = true;
    bool m_bof = true;
};

// What a grid binds to. Disabling it freezes every bound grid (long runs over many rows); enabling it again
// makes them read their rows anew.
class TDataSource : public QObject
{
    Q_OBJECT
public:
    explicit TDataSource(TDataSet* dataSet, QObject* parent = nullptr) : QObject(parent), m_ds(dataSet) {}
    TDataSet* dataSet() const { return m_ds; }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on)
    {
        if (m_enabled == on)
            return;
        m_enabled = on;
        Q_EMIT enabledChanged(on);
    }

Q_SIGNALS:
    void enabledChanged(bool on);

private:
    TDataSet* m_ds;
    bool m_enabled = true;
};
