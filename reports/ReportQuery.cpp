#include "ReportQuery.h"

#include "EngineError.h"
#include "Helpers.h"
#include "Schema.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;
using ReportCatalogue::Kind;
using ReportCatalogue::Params;

namespace ReportQuery {

namespace {

QString digitsOf(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            out += c;
    }
    return out;
}

QVariant boundValue(ReportFilter::Kind kind, const QString& text)
{
    switch (kind) {
    case ReportFilter::Kind::Number:
        return text.toDouble();
    case ReportFilter::Kind::YesNo: {
        // Yes/no columns hold 1 and 0; the words a person would type for them are read as such.
        static const QStringList yes{u"true"_s, u"1"_s, u"예"_s, u"y"_s, u"yes"_s};
        static const QStringList no{u"false"_s, u"0"_s, u"아니오"_s, u"n"_s, u"no"_s};
        if (yes.contains(text, Qt::CaseInsensitive))
            return 1;
        if (no.contains(text, Qt::CaseInsensitive))
            return 0;
        return text;
    }
    case ReportFilter::Kind::Text:
        break;
    }
    return text;
}

// Field names come from the result's own columns; anything else would change the statement.
const QString& checkedField(const QString& field)
{
    static const QRegularExpression plain(u"^[A-Za-z_][A-Za-z0-9_]*$"_s);
    if (!plain.match(field).hasMatch())
        throw EngineError(u"필드를 찾을 수 없습니다: "_s + field);
    return field;
}

// A resident number is shown masked ("800315-1******"): a condition on it compares what is shown, the
// digits before the stars without the hyphen, as far as the bound goes ("800315" up to "891231" finds the
// members born in those days whatever follows).
struct Test
{
    QString expression;
    QString bound;
};
Test testOf(const QString& field, const QString& bound, bool masked)
{
    if (!masked)
        return {field, bound};
    QString shown = bound.left(bound.indexOf(u'*') < 0 ? bound.size() : bound.indexOf(u'*'));
    shown.remove(u'-');
    shown = shown.trimmed();
    return {u"substr(replace("_s + field + u", '-', ''), 1, %1)"_s.arg(std::max<qsizetype>(1, shown.size())),
            shown};
}

// The range tests of the conditions, each joined by `first` for the first test and AND after it.
void appendConditions(BuiltQuery& q, const TMyCollection& conditions, bool firstJoinsWithWhere)
{
    bool first = true;
    int n = 0;
    for (int i = 0; i < conditions.count(); ++i) {
        const ReportFilter& f = conditions.item(i).Filter;
        const QString field = checkedField(f.field);
        const bool masked = Schema::isMaskedName(field);
        // An empty bound leaves its side open: "field <= empty" would hide every row asked for.
        for (const auto& [bound, op] : {std::pair{f.low, u">="_s}, std::pair{f.high, u"<="_s}}) {
            if (bound.isEmpty())
                continue;
            const Test test = testOf(field, bound, masked);
            const QString param = u"P"_s + QString::number(n++);
            q.sql += (first && firstJoinsWithWhere ? u" WHERE "_s : u" AND "_s) + u'(' + test.expression +
                     u' ' + op + u" :"_s + param + u')';
            q.params.insert(param, boundValue(f.kind, test.bound));
            first = false;
        }
    }
}

void setParams(BuiltQuery& q, Params params, const ReportRequest& request, const QDate& today)
{
    const QString todayText = DateText(today);
    switch (params) {
    case Params::None:
        break;
    case Params::Period:
        q.params.insert(u"sDate"_s, request.sDate);
        q.params.insert(u"eDate"_s, request.eDate);
        break;
    case Params::PeriodProgram:
        q.params.insert(u"sDate"_s, request.sDate);
        q.params.insert(u"eDate"_s, request.eDate);
        q.params.insert(u"programcode"_s, request.programCode);
        break;
    case Params::Today:
        q.params.insert(u"sDate"_s, todayText);
        q.params.insert(u"eDate"_s, todayText);
        break;
    case Params::LastVisit:
        q.params.insert(u"sdate"_s, todayText);
        q.params.insert(u"edate"_s, todayText);
        q.params.insert(u"LastVisit"_s, DateText(today.addDays(-3)));
        break;
    }
}

} // namespace

ReportFilter makeFilter(const QString& field, ReportFilter::Kind kind, const QString& low,
                        const QString& high)
{
    ReportFilter f{field, kind, low, high};
    if (kind == ReportFilter::Kind::Number) {
        f.low = digitsOf(low);
        f.high = digitsOf(high);
    } else {
        f.low = low.trimmed();
        f.high = high.trimmed();
    }
    return f;
}

QString filterLabel(const ReportFilter& filter)
{
    return u"(\""_s + filter.low + u" <= 조건 <= "_s + filter.high + u"\")"_s;
}

BuiltQuery build(const ReportCatalogue::Report& report, const ReportRequest& request, const QDate& today)
{
    BuiltQuery q{report.baseSql, {}};
    if (report.kind == Kind::L1 || report.kind == Kind::L2) {
        appendConditions(q, request.conditions, report.kind == Kind::L1);
        if (!request.sortField.isEmpty())
            q.sql +=
                u" ORDER BY "_s + checkedField(request.sortField) +
                (request.sortDirection.compare(u"DESC"_s, Qt::CaseInsensitive) == 0 ? u" DESC"_s : u" ASC"_s);
    }
    setParams(q, report.params, request, today);
    return q;
}

BuiltQuery buildRecipients(const ReportCatalogue::Report& report, const ReportRequest& request,
                           const QDate& today)
{
    BuiltQuery q{report.recipientSql, {}};
    if (q.sql.isEmpty())
        return q;
    if (report.recipientConditions) {
        appendConditions(q, request.conditions, false);
        q.sql += u" ORDER BY Post1"_s;
    }
    setParams(q, report.recipientParams, request, today);
    return q;
}

} // namespace ReportQuery
