#include "Advertising.h"
#include "BenchData.h"
#include "Dm.h"
#include "Helpers.h"
#include "ProgramFolder.h"
#include "Query.h"
#include "RecipientModel.h"
#include "ReportRunner.h"
#include "SendList.h"
#include "SmsText.h"
#include "Startup.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QSet>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <iconv.h>
#include <vector>

using namespace Qt::StringLiterals;

// bench_sms SOURCE_FOLDER [build|load [ROUNDS]]: the bulk message screen's work on generated members.
//  build: personalising and building the send list of every member, beside a plain loop doing the same
//         replacements, CP949 conversions and duplicate skip into a vector;
//  load:  the recipient grid loaded from report 101's list, beside the report viewer counting report 101
//         and beside a plain loop reading the same list.
// Runs on a copy (the start-up steps write to the data folder).
namespace {

// The plain side's CP949 conversions: iconv over each whole text, straight from the string's UTF-16.
class PlainCp949
{
public:
    PlainCp949() : m_cd(iconv_open("CP949", "UTF-16LE")) {}
    ~PlainCp949() { iconv_close(m_cd); }
    PlainCp949(const PlainCp949&) = delete;
    PlainCp949& operator=(const PlainCp949&) = delete;

    // The text in CP949 bytes in `out`; an unencodable character becomes two bytes "??", as the program
    // counts it.
    void encode(const QString& text, std::vector<char>& out)
    {
        out.resize(size_t(text.size()) * 2 + 4);
        char* in = const_cast<char*>(reinterpret_cast<const char*>(text.utf16()));
        size_t inLeft = size_t(text.size()) * 2;
        char* o = out.data();
        size_t oLeft = out.size();
        while (inLeft > 0 && iconv(m_cd, &in, &inLeft, &o, &oLeft) == size_t(-1)) {
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
            *o++ = '?';
            *o++ = '?';
            oLeft -= 2;
            in += 2;
            inLeft -= 2;
        }
        out.resize(out.size() - oLeft);
    }

private:
    iconv_t m_cd;
};

struct PlainRecord
{
    int num = 0;
    QString name;
    QString hp1, hp2, hp3;
    QString message;
    QString phone;
};

// What SendList::build does, written as a plain loop: sequential replaces, one iconv per message for its
// length, one per name longer than five characters for the ten-byte cut, a set of numbers.
std::vector<PlainRecord> plainBuild(const QList<SmsRecipient>& rows, const QString& text, int maxBytes,
                                    const SendList::Frame& frame, PlainCp949& cp949)
{
    std::vector<PlainRecord> out;
    out.reserve(size_t(rows.size()));
    QSet<QString> phones;
    phones.reserve(rows.size());
    std::vector<char> bytes;
    for (const SmsRecipient& r : rows) {
        if (!r.checked)
            continue;
        PlainRecord rec;
        QString body = text;
        body.replace(SmsText::NamePlaceholder, r.name)
            .replace(SmsText::BirthdayPlaceholder, r.birthday)
            .replace(SmsText::ExpiryPlaceholder, r.expiry);
        rec.message = frame.prefix + body + frame.suffix;
        cp949.encode(rec.message, bytes);
        if (int(bytes.size()) > maxBytes)
            return {};
        rec.phone = r.hp1 + r.hp2 + r.hp3;
        const qsizetype before = phones.size();
        phones.insert(rec.phone);
        if (phones.size() == before)
            continue;
        rec.num = r.row;
        rec.name = r.name;
        if (r.name.size() > 5) {
            cp949.encode(r.name, bytes);
            int used = 0;
            qsizetype chars = 0;
            while (chars < r.name.size()) {
                const int w = (unsigned char)bytes[size_t(used)] >= 0x80 ? 2 : 1;
                if (used + w > 10)
                    break;
                used += w;
                ++chars;
            }
            rec.name = r.name.left(chars);
        }
        rec.hp1 = r.hp1;
        rec.hp2 = r.hp2;
        rec.hp3 = r.hp3;
        out.push_back(std::move(rec));
    }
    return out;
}

bool same(const SmsSendRecord& a, const PlainRecord& b)
{
    return a.num == b.num && a.name == b.name && a.hp1 == b.hp1 && a.hp2 == b.hp2 && a.hp3 == b.hp3 &&
           a.message == b.message && a.phone == b.phone;
}

// Both lists alike: the count, and the first, middle and last entries.
bool sameList(const SendList::Built& ours, const std::vector<PlainRecord>& plain)
{
    if (ours.records.size() != qsizetype(plain.size())) {
        std::fprintf(stderr, "send list: %lld entries, plain %zu\n", (long long)ours.records.size(),
                     plain.size());
        return false;
    }
    if (plain.empty())
        return true;
    for (const size_t i : {size_t(0), plain.size() / 2, plain.size() - 1}) {
        if (!same(ours.records[qsizetype(i)], plain[i])) {
            std::fprintf(stderr, "send list entry %zu differs: %s / %s\n", i,
                         qPrintable(ours.records[qsizetype(i)].message), qPrintable(plain[i].message));
            return false;
        }
    }
    return true;
}

// Every member as a recipient, the birthday taken from the member's birth date (the generated members
// have no birthday of this year).
QList<SmsRecipient> everyMember(TDm& dm)
{
    TQuery q(dm.Database);
    q.setSql(u"SELECT Name, HandPhone, BirthDay AS yBirthDay, EndDate FROM GoMast ORDER BY Gono"_s);
    q.open();
    return SendList::recipientsFrom(q);
}

ReportRequest request101()
{
    ReportRequest r;
    r.number = 101;
    r.sDate = u"1900-01-01"_s;
    r.eDate = u"9999-12-31"_s;
    return r;
}

bool benchBuild(TDm& dm, int rounds)
{
    const QList<SmsRecipient> rows = everyMember(dm);
    std::printf("%lld recipients\n", (long long)rows.size());
    struct Case
    {
        const char* what;
        QString text;
        bool advertisement;
        int serviceMaxBytes;
    };
    const Case cases[] = {
        {"send list: text message with the name", u"{{성명}}님 이번 주 연습장 휴무 안내"_s, false, 80},
        {"send list: advertisement with three placeholders",
         u"{{성명}}님 생일({{생일}})을 축하드립니다. 회원권 만료일 {{만료}} 전에 재등록하시면 "
         u"레슨 1회를 드립니다."_s,
         true, 2000},
    };
    PlainCp949 cp949;
    bool ok = true;
    for (const Case& c : cases) {
        SendList::Frame frame;
        if (c.advertisement)
            frame = Advertising::frameFor(c.text, u"드리바나 골프"_s, u"080-123-4567"_s);
        const int limit = SmsText::limitFor(frame.prefix + c.text + frame.suffix, c.serviceMaxBytes);
        SendList::Built ours;
        std::vector<PlainRecord> plain;
        const PairTimes t = MedianPair(
            rounds, [&](int) { ours = SendList::build(rows, c.text, limit, frame); },
            [&](int) { plain = plainBuild(rows, c.text, limit, frame, cp949); },
            [&](int, bool isOurs) {
                // Each side starts without the last round's list to free.
                if (isOurs)
                    ours = {};
                else
                    plain.clear();
            });
        if (!sameList(ours, plain) || ours.overlongRow != 0) {
            ok = false;
            continue;
        }
        std::printf("%lld messages, %lld duplicate numbers skipped; \"%s\"\n", (long long)ours.records.size(),
                    (long long)(rows.size() - ours.records.size()), qPrintable(ours.records.first().message));
        Report(c.what, t);
    }
    return ok;
}

// A plain loop loading the same recipients: the list's statement on a second connection, read forward,
// each row split, cleaned and dated by the same helpers, into a vector.
std::vector<SmsRecipient> plainLoad(PlainDatabase& plain, const TranslatedSql& sql)
{
    std::vector<SmsRecipient> out;
    QSqlQuery q(plain.db());
    q.setForwardOnly(true);
    q.prepare(sql.sql);
    for (const QVariant& constant : sql.constants)
        q.addBindValue(constant);
    q.exec();
    const QSqlRecord rec = q.record();
    const int name = rec.indexOf(u"Name"_s);
    const int phone = rec.indexOf(u"HandPhone"_s);
    const int birthday = rec.indexOf(u"yBirthday"_s);
    const int end = rec.indexOf(u"EndDate"_s);
    while (q.next()) {
        const PhoneParts parts = SplitPhoneNumber(q.value(phone).toString());
        if (!parts.ok)
            continue;
        SmsRecipient r;
        r.row = int(out.size()) + 1;
        r.name = SmsText::clean(q.value(name).toString());
        if (r.name.isEmpty())
            r.name = SendList::NoName;
        r.hp1 = parts.area;
        r.hp2 = parts.exchange;
        r.hp3 = parts.line;
        r.birthday = SmsText::monthDayText(q.value(birthday).toString());
        r.expiry = SmsText::monthDayText(q.value(end).toString());
        r.result = SendList::Ready;
        out.push_back(std::move(r));
    }
    return out;
}

void benchLoad(TDm& dm, PlainDatabase& plain, int rounds)
{
    RecipientModel model;
    // The screen's grid over the model, as the bulk screen sets it up (never shown here).
    QTableView grid;
    grid.setModel(&model);
    grid.verticalHeader()->hide();
    int loaded = 0;
    const auto ours = [&](int) {
        ReportRunner::buildRecipients(dm, request101());
        TDataSet& list = *dm.DmQuery;
        int shown = 0;
        model.setRecipients(SendList::recipientsFrom(list, [&shown](int done, int total) {
            if (done % 256 == 0 || done == total)
                shown = done;
        }));
        loaded = model.rowCount();
    };
    const auto clearOurs = [&] {
        model.setRecipients({});
        dm.DmQuery->close();
    };

    int counted = 0;
    const PairTimes count = MedianPair(
        rounds, ours,
        [&](int) {
            ReportRunner::run(dm, request101());
            counted = dm.QrAnalyze->recordCount();
        },
        [&](int, bool isOurs) {
            if (isOurs)
                clearOurs();
            else
                dm.QrAnalyze->close();
        });
    std::printf("report 101: %d members counted, %d recipients in the grid\n", counted, loaded);
    Report("recipient grid from report 101 (plain: viewer's count)", count);

    // The list's statement as the report gives it, translated as the program runs it.
    ReportRunner::buildRecipients(dm, request101());
    const TranslatedSql sql = TranslateLocalSql(dm.DmQuery->sql());
    std::vector<SmsRecipient> plainRows;
    const PairTimes loop = MedianPair(
        rounds, ours, [&](int) { plainRows = plainLoad(plain, sql); },
        [&](int, bool isOurs) {
            if (isOurs)
                clearOurs();
            else
                plainRows.clear();
        });
    const QList<SmsRecipient>& rows = model.recipients();
    const bool same = rows.size() == qsizetype(plainRows.size()) && !rows.isEmpty() &&
                      rows.last().name == plainRows.back().name && rows.last().hp3 == plainRows.back().hp3 &&
                      rows.last().expiry == plainRows.back().expiry;
    if (!same)
        std::fprintf(stderr, "grid: %lld rows, plain %zu\n", (long long)rows.size(), plainRows.size());
    Report("recipient grid from report 101 (plain: a reading loop)", loop);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_sms SOURCE_FOLDER [build|load [ROUNDS]]\n");
        return 2;
    }
    const QString source = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QTemporaryDir work;
    if (!work.isValid() || !StartOnCopy(source, work.path()))
        return 1;
    TDm dm;
    PlainDatabase plain(work.filePath(u"Data/Drivana.db"_s));
    const int rounds = argc > 3 ? std::max(1, QByteArray(argv[3]).toInt()) : 7;
    bool ok = true;
    if (only.isEmpty() || only == u"build"_s)
        ok = benchBuild(dm, rounds);
    if (only.isEmpty() || only == u"load"_s)
        benchLoad(dm, plain, rounds);
    return ok ? 0 : 1;
}
