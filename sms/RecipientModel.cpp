/*
 * A table model over a list of SmsRecipient, held in m_rows and replaced whole by setRecipients.
 * Only the check column can be edited from the view, through Qt::CheckStateRole. Results and
 * checks set from code emit dataChanged over just the columns they touch. textOf gives each cell's
 * plain text and serves both data and toText.
 */
#include "RecipientModel.h"

#include "Cp949.h"

#include <functional>

using namespace Qt::StringLiterals;

RecipientModel::RecipientModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecipientModel::setRecipients(QList<SmsRecipient> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void RecipientModel::setResult(int row, const QString& result, bool uncheck)
{
    // row is the 1-based grid number, so row 1 is m_rows[0]; numbers outside the list are ignored.
    const int i = row - 1;
    if (i < 0 || i >= m_rows.size())
        return;
    m_rows[i].result = result;
    if (uncheck)
        m_rows[i].checked = false;
    // The range runs from the check column to the result column, so an unchecked box repaints
    // together with its result.
    Q_EMIT dataChanged(index(i, ColCheck), index(i, ColResult));
}

void RecipientModel::setChecks(Check how)
{
    for (SmsRecipient& r : m_rows)
        r.checked = how == Check::All ? true : how == Check::None ? false : !r.checked;
    // An empty list skips the signal, because the last index would be index(-1, ...).
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, ColCheck), index(int(m_rows.size()) - 1, ColCheck));
}

QString RecipientModel::textOf(const SmsRecipient& r, int column) const
{
    switch (column) {
    case ColNum:
        return QString::number(r.row);
    case ColCheck:
        // The "V" reaches only toText: data never returns display text for the check column.
        return r.checked ? u"V"_s : QString();
    case ColName:
        return r.name;
    case ColHp1:
        return r.hp1;
    case ColHp2:
        return r.hp2;
    case ColHp3:
        return r.hp3;
    case ColBirthday:
        return r.birthday;
    case ColExpiry:
        return r.expiry;
    case ColResult:
        return r.result;
    default:
        return {};
    }
}

QString RecipientModel::toText() const
{
    QList<int> widths(ColumnCount, 0);
    const auto measure = [&](int c, const QString& t) {
        // Widths count CP949 bytes, so a Hangul syllable takes two places and a digit one, as on a
        // fixed-width printout.
        widths[c] = std::max(widths[c], Cp949::byteLength(t));
    };
    for (int c = 0; c < ColumnCount; ++c)
        measure(c, headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    for (const SmsRecipient& r : m_rows)
        for (int c = 0; c < ColumnCount; ++c)
            measure(c, textOf(r, c));
    const auto line = [&](const std::function<QString(int)>& cell) {
        QString out;
        for (int c = 0; c < ColumnCount; ++c) {
            const QString t = cell(c);
            // With the header "순번" at 4 bytes and a row number of 12, the number gets two spaces
            // of padding: "  12".
            const QString pad(widths[c] - Cp949::byteLength(t), u' ');
            // The number column is right-aligned. Every other column is left-aligned and padded,
            // the last one too, before its newline.
            out += c == ColNum ? pad + t : t + pad;
            out += c + 1 < ColumnCount ? u"  "_s : u"\n"_s;
        }
        return out;
    };
    QString text = line([&](int c) { return headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(); });
    for (const SmsRecipient& r : m_rows)
        text += line([&](int c) { return textOf(r, c); });
    return text;
}

int RecipientModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RecipientModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RecipientModel::data(const QModelIndex& index, int role) const
{
    // Rows past the end give an empty QVariant.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const SmsRecipient& r = m_rows[index.row()];
    if (role == Qt::CheckStateRole && index.column() == ColCheck)
        return r.checked ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::DisplayRole && index.column() != ColCheck)
        return textOf(r, index.column());
    if (role == Qt::TextAlignmentRole) {
        if (index.column() == ColNum)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (index.column() == ColCheck)
            return int(Qt::AlignCenter);
    }
    return {};
}

bool RecipientModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != ColCheck || role != Qt::CheckStateRole)
        return false;
    // Any value other than Qt::Checked, Qt::PartiallyChecked included, unchecks the row.
    m_rows[index.row()].checked = value.toInt() == Qt::Checked;
    Q_EMIT dataChanged(index, index);
    return true;
}

Qt::ItemFlags RecipientModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == ColCheck)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant RecipientModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Only the first number column carries the phone caption; the other two parts have empty
    // captions. value() gives an empty string for a section past the list.
    static const QStringList captions{u"순번"_s, u"선택"_s, u"성명"_s,   u"전화 번호"_s, QString(),
                                      QString(), u"생일"_s, u"만료일"_s, u"결과"_s};
    return captions.value(section);
}
