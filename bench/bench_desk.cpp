#include "AppState.h"
#include "BenchData.h"
#include "DeskCounts.h"
#include "Dm.h"
#include "MemberNumber.h"
#include "MemberSearch.h"
#include "ProgramFolder.h"
#include "Startup.h"
#include "TFrmCustomer.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

// bench_desk SOURCE_FOLDER: times the member desk's everyday work on generated data (bench_store or
// drivana_datagen makes it) beside the plain SQLite work the same step needs, and prints the ratios.
// The source folder is only read: the desk writes Drivana.ini and the database gets its WAL files, so
// everything runs on a copy in a temporary folder.
namespace {

// What a grid's paint asks of its model for the rows in view: every cell's text and colour.
void readRows(QAbstractItemModel* m, int first, int count)
{
    const int columns = m->columnCount();
    const int last = std::min(m->rowCount(), first + count);
    for (int r = first; r < last; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QModelIndex i = m->index(r, c);
            (void)i.data(Qt::DisplayRole);
            (void)i.data(Qt::ForegroundRole);
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_desk SOURCE_FOLDER (with Data/Drivana.db)\n");
        return 2;
    }
    const QString source = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    // An optional second argument runs one step only (open, move, scroll, search, number), for profiling.
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const auto wanted = [&](const QString& step) { return only.isEmpty() || only == step; };
    QTemporaryDir work;
    if (!work.isValid() || !StartOnCopy(source, work.path()))
        return 1;
    OperatorLevel = u"제한없음"_s;
    const QString file = DataPath + u"/Drivana.db"_s;
    TDm dm;
    const int members = dm.DbGomast->recordCount();
    std::printf("members %d, visits %lld\n", members,
                dm.Database.scalar(u"SELECT count(*) FROM Visit"_s).toLongLong());
    // The photo box looks for a file per member, as the photo functions will.
    CustomerHooks hooks;
    hooks.photoPath = [](const QString& gono) -> QString { return ImagePath + gono + u".jpg"_s; };
    constexpr int PageRows = 30; // rows a maximised member grid shows

    // 1. Opening the desk: layouts, counts, locker banks, the first screen of every grid.
    if (wanted(u"open"_s)) {
        const auto firstScreen = [&](TFrmCustomer& desk) {
            for (const char* name : {"DBGridCust", "DBGridVisit", "DBGridProReg"})
                readRows(desk.findChild<QTableView*>(QLatin1StringView(name))->model(), 0, PageRows);
        };
        {
            TFrmCustomer warm(hooks);
            warm.show();
        }
        PlainDatabase p(file);
        QSqlQuery total = p.prepare(u"SELECT count(*) FROM GoMast"_s);
        QSqlQuery period =
            p.prepare(u"SELECT count(*) FROM GoMast WHERE StartDate <= ? AND EndDate >= ? AND Gubun = ?"_s);
        QSqlQuery coupon = p.prepare(u"SELECT count(*) FROM GoMast WHERE Jancount > 0 AND Gubun = ?"_s);
        QSqlQuery page = p.prepare(u"SELECT * FROM GoMast ORDER BY No LIMIT ?"_s);
        QSqlQuery first = p.prepare(u"SELECT Gono FROM GoMast ORDER BY No LIMIT 1"_s);
        std::vector<QSqlQuery> details = HistoryQueries(p);
        QSqlQuery tickets = p.prepare(u"SELECT * FROM Inout2 ORDER BY No LIMIT ?"_s);
        std::vector<QSqlQuery> lockers;
        for (const QString& t : {u"Raca1"_s, u"Raca2"_s}) {
            lockers.push_back(p.prepare(u"SELECT RacaNo FROM "_s + t + u" LIMIT 1"_s));
            lockers.push_back(p.prepare(u"SELECT RacaNo, Name FROM "_s + t +
                                        u" WHERE RacaNo >= 1 AND RacaNo < 271 ORDER BY RacaNo"_s));
        }
        const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
        const PairTimes open = MedianPair(
            7,
            [&](int) {
                TFrmCustomer desk(hooks);
                desk.show();
                firstScreen(desk);
            },
            [&](int) {
                ExecRead(total);
                ExecRead(period, {today, today, u"기간회원"_s});
                ExecRead(coupon, {u"쿠폰회원"_s});
                ExecRead(page, {PageRows});
                first.exec();
                const QString gono = first.next() ? first.value(0).toString() : QString();
                first.finish();
                for (QSqlQuery& q : details)
                    ExecRead(q, {gono});
                ExecRead(tickets, {PageRows});
                for (QSqlQuery& q : lockers)
                    ExecRead(q);
                (void)QFile::exists(ImagePath + gono + u".jpg"_s);
            });
        Report("open the desk with its counts", open);
        {
            TFrmCustomer desk(hooks);
            desk.show();
            const double counts = MedianMicros(5, [&](int) { (void)DeskCounts::compute(dm, true); });
            Note("  of which the three counts", counts);
            const double paint = MedianMicros(5, [&](int) { (void)desk.grab(); });
            Note("  painting the whole desk once (not in either)", paint);
        }
    }

    // 2. Moving to another member: the panel, the photo and the five history grids follow.
    if (wanted(u"move"_s)) {
        QRandomGenerator rng(11);
        std::vector<int> positions;
        for (int i = 0; i < 400; ++i)
            positions.push_back(int(rng.bounded(quint32(members))));
        auto desk = std::make_unique<TFrmCustomer>(hooks);
        desk->show();
        auto* grid = desk->findChild<QTableView*>(u"DBGridCust"_s);
        std::vector<QAbstractItemModel*> histories;
        for (const char* name :
             {"DBGridVisit", "DBGridProReg", "DBGridSales", "DBGridCoupon", "DBGridLocker"})
            histories.push_back(desk->findChild<QTableView*>(QLatin1StringView(name))->model());
        std::vector<QString> gonos;
        dm.DbGomast->moveTo(members - 1); // the row list is read whole once, as any jump does
        for (int pos : positions) {
            dm.DbGomast->moveTo(pos);
            gonos.push_back(dm.DbGomast->field(u"Gono"_s).asString());
        }
        PlainDatabase p(file);
        QSqlQuery member = p.prepare(u"SELECT * FROM GoMast WHERE Gono = ?"_s);
        std::vector<QSqlQuery> details = HistoryQueries(p);
        const PairTimes move = MedianPair(
            int(positions.size()),
            [&](int r) {
                grid->selectRow(positions[size_t(r)]);
                for (QAbstractItemModel* m : histories)
                    readRows(m, 0, 12);
            },
            [&](int r) {
                const QString& gono = gonos[size_t(r)];
                ExecRead(member, {gono});
                for (QSqlQuery& q : details)
                    ExecRead(q, {gono}, 12);
                (void)QFile::exists(ImagePath + gono + u".jpg"_s);
            });
        Report("move to another member, five histories follow", move);
        desk.reset();
        // The share of the data module: the same move and reads without the desk's window.
        TTable* const detailTables[] = {dm.DbVisit, dm.DbRegistry, dm.DbInout, dm.DbInout3, dm.DbRacaUsed};
        const double moveEngine = MedianMicros(int(positions.size()), [&](int r) {
            dm.DbGomast->moveTo(positions[size_t(r)]);
            for (TTable* t : detailTables) {
                const int n = std::min(12, t->recordCount());
                for (int row = 0; row < n; ++row)
                    for (int c = 0; c < t->fieldCount(); ++c)
                        (void)t->displayText(row, c);
            }
        });
        Note("  of which the data module alone", moveEngine);
    }

    // 3. Scrolling the member grid from top to bottom, a screen at a time.
    if (wanted(u"scroll"_s) || only == u"scrollpaint"_s) {
        TFrmCustomer desk(hooks);
        desk.show();
        auto* grid = desk.findChild<QTableView*>(u"DBGridCust"_s);
        QAbstractItemModel* m = grid->model();
        if (wanted(u"scroll"_s)) {
            PlainDatabase p(file);
            QSqlQuery all = p.prepare(u"SELECT * FROM GoMast ORDER BY No"_s);
            const PairTimes scroll = MedianPair(
                5,
                [&](int) {
                    // A fresh row list, as after opening: the first jump past the opening stretch reads it.
                    dm.DbGomast->refresh();
                    for (int top = 0; top < m->rowCount(); top += PageRows)
                        readRows(m, top, PageRows);
                },
                [&](int) { ExecRead(all); });
            Report("scroll the member grid top to bottom", scroll);
            // The share of the data module: every row's values read without a grid or its display texts.
            TTable* const table = dm.DbGomast;
            const PairTimes rows = MedianPair(
                5,
                [&](int) {
                    table->refresh();
                    for (int r = 0; r < table->recordCount(); ++r)
                        for (int c = 0; c < table->fieldCount(); ++c)
                            (void)table->rowValueAt(r, c);
                },
                [&](int) { ExecRead(all); });
            Report("  of which the data module reading the rows", rows);
        }
        // The same with the grid painting every screen it scrolls to (painting is not in the plain figure).
        if (only.isEmpty() || only == u"scrollpaint"_s) {
            int screens = 0;
            const double paint = MedianMicros(1, [&](int) {
                dm.DbGomast->refresh();
                QScrollBar* bar = grid->verticalScrollBar();
                for (int v = 0; v <= bar->maximum(); v += std::max(1, bar->pageStep())) {
                    bar->setValue(v);
                    (void)grid->viewport()->grab();
                    ++screens;
                }
            });
            std::printf("  painted %d screens of %d rows\n", screens, grid->verticalScrollBar()->pageStep());
            Note("  the same with the grid painting every screen", paint);
        }
    }

    // 4. A name search for a two-syllable part of a name.
    if (wanted(u"search"_s)) {
        const QString part = u"민준"_s;
        int found = 0;
        PlainDatabase p(file);
        QSqlQuery plain = p.prepare(
            u"SELECT Gono, Name, Tel1, HandPhone FROM GoMast WHERE Name LIKE ? ESCAPE '\\' ORDER BY Gono"_s);
        const PairTimes search = MedianPair(
            11,
            [&](int) {
                TQuery q(dm.Database);
                MemberSearch::openContaining(q, MemberSearch::Name, part);
                found = 0;
                for (q.first(); !q.eof(); q.next()) {
                    for (int i = 0; i < q.fieldCount(); ++i)
                        (void)q.field(i).asString();
                    ++found;
                }
            },
            [&](int) { ExecRead(plain, {u"%민준%"_s}); });
        std::printf("  name search finds %d members\n", found);
        Report("name search for a two-syllable part", search);
    }

    // 5. A new member's number: the highest number in member number order plus one, a number in use
    // skipped; the member table is left in member number order on its last row, where the new row goes.
    if (wanted(u"number"_s)) {
        QString number;
        PlainDatabase p(file);
        QSqlQuery highest = p.prepare(u"SELECT Gono FROM GoMast ORDER BY Gono DESC LIMIT 1"_s);
        QSqlQuery inUse = p.prepare(u"SELECT count(*) FROM GoMast WHERE Gono = ?"_s);
        const auto plainNumber = [&] {
            highest.exec();
            const qint64 next = highest.next() ? highest.value(0).toLongLong() + 1 : 1;
            highest.finish();
            ExecRead(inUse, {QString::number(next)});
            return next;
        };
        const auto oursNumber = [&] {
            const MemberNumber::Next next = MemberNumber::next(dm);
            number = next.number;
        };
        dm.DbGomast->setIndexName(u"IGono"_s);
        const PairTimes warm = MedianPair(
            51, [&](int) { oursNumber(); }, [&](int) { (void)plainNumber(); });
        // From the name order on a member in the middle, as after a search: the table changes order and
        // goes to its last row, the details following; the plain work reads the last screen of member
        // numbers, the last member and its details. Both sides start from the name order read through to
        // the middle (untimed), so each meets its connection's page cache in the same state.
        QSqlQuery nameOrder = p.prepare(u"SELECT No FROM GoMast ORDER BY Name, No"_s);
        QSqlQuery middle = p.prepare(u"SELECT * FROM GoMast ORDER BY Name, No LIMIT 1 OFFSET ?"_s);
        QSqlQuery lastScreen = p.prepare(u"SELECT No FROM GoMast ORDER BY Gono DESC, No DESC LIMIT ?"_s);
        QSqlQuery lastRow = p.prepare(u"SELECT * FROM GoMast ORDER BY Gono DESC, No DESC LIMIT 1"_s);
        std::vector<QSqlQuery> details = HistoryQueries(p);
        const PairTimes cold = MedianPair(
            7, [&](int) { oursNumber(); },
            [&](int) {
                (void)plainNumber();
                ExecRead(lastScreen, {PageRows});
                lastRow.exec();
                const QString gono = lastRow.next() ? lastRow.value(u"Gono"_s).toString() : QString();
                lastRow.finish();
                for (QSqlQuery& q : details)
                    ExecRead(q, {gono});
            },
            [&](int, bool ours) {
                if (ours) {
                    dm.DbGomast->setIndexName(u"IName"_s);
                    dm.DbGomast->moveTo(members / 2);
                } else {
                    ExecRead(nameOrder);
                    ExecRead(middle, {members / 2});
                }
            });
        std::printf("  next number %s\n", qPrintable(number));
        Report("new member's number, member order already set", warm);
        Report("new member's number, switching to member order", cold);
    }
    return 0;
}
