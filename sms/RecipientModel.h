#pragma once

#include "SendList.h"

#include <QAbstractTableModel>

// The recipient grid of the bulk screen: row number, a check box, name, the three number parts, birthday,
// expiry and the result. Rows live here, not in widgets, so a list of 100,000 members loads at once.
class RecipientModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        ColNum,
        ColCheck,
        ColName,
        ColHp1,
        ColHp2,
        ColHp3,
        ColBirthday,
        ColExpiry,
        ColResult,
        ColumnCount
    };

    explicit RecipientModel(QObject* parent = nullptr);

    void setRecipients(QList<SmsRecipient> rows);
    const QList<SmsRecipient>& recipients() const { return m_rows; }

    // Grid row numbers start at 1.
    void setResult(int row, const QString& result, bool uncheck);
    enum class Check { All, None, Invert };
    void setChecks(Check how);

    // The grid as text, one line per row with the columns aligned by their CP949 widths.
    QString toText() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString textOf(const SmsRecipient& r, int column) const;
    QList<SmsRecipient> m_rows;
};
