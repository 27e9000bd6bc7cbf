#include "../members/ScreenKeys.h"
#include "BandPreview.h"
#include "ColumnLayout.h"
#include "Dialogs.h"
#include "Dm.h"
#include "GuiTest.h"
#include "IniFile.h"
#include "ProgramFolder.h"
#include "TFrmAnalyze.h"
#include "TFrmFillter.h"
#include "TFrmLabelPrint.h"
#include "TestDataModule.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

// The report viewer over a small member register: conditions, ordering, columns, the count, Ctrl+Enter.
class TestFrmAnalyze : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDataModule> data;
    TDm* dm = nullptr;

    std::unique_ptr<TFrmAnalyze> open(int number, const QString& title)
    {
        ReportRequest r;
        r.number = number;
        auto v = std::make_unique<TFrmAnalyze>(r);
        v->setReportTitle(title);
        if (!v->runReport())
            return {};
        return v;
    }
    QTableView* grid(TFrmAnalyze* v) { return child<QTableView>(v, u"DBGrid1"_s); }
    void setCurrent(TFrmAnalyze* v, int row, const QString& field)
    {
        auto* model = grid(v)->model();
        int column = -1;
        for (int c = 0; c < model->columnCount(); ++c) {
            if (model->headerData(c, Qt::Horizontal).toString() == field)
                column = c;
        }
        QVERIFY(column >= 0);
        grid(v)->setCurrentIndex(model->index(row, column));
    }
    QStringList lines(TFrmAnalyze* v, const QString& list)
    {
        QStringList out;
        auto* w = child<QListWidget>(v, list);
        for (int i = 0; i < w->count(); ++i)
            out << w->item(i)->text();
        return out;
    }
    // Answers the condition dialog with a high bound, or cancels it.
    void answerCondition(const QString& high, bool accept = true)
    {
        whenModalShownLater<TFrmFillter>([high, accept](TFrmFillter* d) {
            QCOMPARE(d->windowTitle(), u"조건지정 [ 성명 ]"_s);
            child<QLineEdit>(d, u"edHigh"_s)->setText(high);
            child<QPushButton>(d, accept ? u"btnOk"_s : u"btnCancel"_s)->click();
        });
    }

    // Report 205 (members of a program) with one registration: a recipient list without addresses.
    std::unique_ptr<TFrmAnalyze> programList()
    {
        dm->Database.exec(
            u"INSERT INTO Registry (Gono, Name, GDate, ProgramCode, ProgramName) VALUES ('1', '가', "
            "'2026-01-10', '0001', '골프')"_s);
        ReportRequest r;
        r.number = 205;
        r.sDate = u"2026-01-01"_s;
        r.eDate = u"2026-01-31"_s;
        r.programCode = u"0001"_s;
        auto v = std::make_unique<TFrmAnalyze>(r);
        v->setReportTitle(u"프로그램별  등록회원 현황"_s);
        if (!v->runReport())
            return nullptr;
        return v;
    }

private Q_SLOTS:
    void init()
    {
        data = std::make_unique<TestDataModule>();
        dm = data->dm.get();
        int n = 0;
        for (const QString& name : {u"다"_s, u"가"_s, u"라"_s, u"나"_s})
            dm->Database.exec(u"INSERT INTO Gomast (Gono, Name, MiPay) VALUES (?, ?, ?)"_s,
                              {QString::number(++n), name, n * 1000});
        dm->DbGomast->refresh();
    }
    void cleanup()
    {
        TFrmAnalyze::setHooks({});
        dm = nullptr;
        data.reset();
    }

    void conditionsReplaceAndClear()
    {
        auto v = open(101, u"회원 등록 현황"_s);
        QVERIFY(v);
        QCOMPARE(child<QLabel>(v.get(), u"lbCount"_s)->text(), u"4"_s);

        // The low bound starts as the current cell's text.
        setCurrent(v.get(), 1, u"성명"_s);
        answerCondition(u"다"_s);
        v->conditionSet();
        QCOMPARE(lines(v.get(), u"lstConditions"_s), QStringList{u"성명  :  (\"가 <= 조건 <= 다\")"_s});
        QCOMPARE(child<QLabel>(v.get(), u"lbCount"_s)->text(), u"3"_s);

        // The same column again replaces its condition; a cancelled dialog keeps it. The engine reads the
        // narrowed rows by the name index: 가, 나, 다.
        setCurrent(v.get(), 2, u"성명"_s);
        answerCondition(u"  "_s);
        v->conditionSet();
        QCOMPARE(lines(v.get(), u"lstConditions"_s), QStringList{u"성명  :  (\"다 <= 조건 <= \")"_s});
        QCOMPARE(child<QLabel>(v.get(), u"lbCount"_s)->text(), u"2"_s);
        setCurrent(v.get(), 0, u"성명"_s);
        answerCondition(u"가"_s, false);
        v->conditionSet();
        QCOMPARE(child<QLabel>(v.get(), u"lbCount"_s)->text(), u"2"_s);
        QCOMPARE(v->request().conditions.count(), 1);

        v->conditionClear();
        QVERIFY(lines(v.get(), u"lstConditions"_s).isEmpty());
        QCOMPARE(child<QLabel>(v.get(), u"lbCount"_s)->text(), u"4"_s);
    }

    void sortHideShowAndLayout()
    {
        auto v = open(101, u"회원 등록 현황"_s);
        QVERIFY(v);
        setCurrent(v.get(), 0, u"성명"_s);
        v->sortBy(false);
        QCOMPARE(lines(v.get(), u"lstOrder"_s), QStringList{u"내림차순 정렬 : 성명"_s});
        QCOMPARE(dm->QrAnalyze->displayText(0, dm->QrAnalyze->fieldIndex(u"Name"_s)), u"라"_s);
        setCurrent(v.get(), 0, u"미수금액"_s);
        v->sortBy(true);
        QCOMPARE(lines(v.get(), u"lstOrder"_s), QStringList{u"오름차순 정렬 : 미수금액"_s});
        QCOMPARE(dm->QrAnalyze->displayText(3, dm->QrAnalyze->fieldIndex(u"MiPay"_s)), u"4,000"_s);

        // A hidden column stays hidden through a re-run and is written with the layout on closing.
        const int column = grid(v.get())->currentIndex().column();
        v->hideColumn();
        v->sortBy(false);
        QVERIFY(grid(v.get())->isColumnHidden(column));
        v->done(QDialog::Rejected);
        QVERIFY(!TIniFile(ProgramFolder::file(u"Drivana.ini"_s))
                     .readString(u"A회원 등록 현황"_s, u"Columns"_s)
                     .isEmpty());
        v.reset();
        v = open(101, u"회원 등록 현황"_s);
        QVERIFY(grid(v.get())->isColumnHidden(column));
        v->showColumns();
        QVERIFY(!grid(v.get())->isColumnHidden(column));
    }

    // Ctrl+Enter opens the member of the current row in report 101 only; plain Enter does nothing there.
    void ctrlEnterOpensTheMember()
    {
        QStringList opened;
        TFrmAnalyze::Hooks h;
        h.editMember = [this, &opened](QWidget*) { opened << dm->DbGomast->field(u"Name"_s).asString(); };
        TFrmAnalyze::setHooks(h);
        auto v = open(101, u"회원 등록 현황"_s);
        QVERIFY(showActive(v.get()));
        setCurrent(v.get(), 2, u"성명"_s);
        QTest::keyClick(grid(v.get()), Qt::Key_Return);
        QVERIFY(opened.isEmpty());
        QTest::keyClick(grid(v.get()), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(opened, QStringList{u"라"_s});
        QCOMPARE(grid(v.get())->currentIndex().row(), 2);
        v.reset();

        v = open(102, u"미수 회원 현황"_s);
        QVERIFY(showActive(v.get()));
        setCurrent(v.get(), 0, u"성명"_s);
        QTest::keyClick(grid(v.get()), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(opened.size(), 1);
    }

    // "메세지" hands the recipient list to the message screen, showing the progress bar while it loads;
    // a report without a recipient list keeps the button off.
    void messageHandsOverRecipients()
    {
        int rows = -1;
        bool barShown = false;
        TFrmAnalyze::Hooks hooks;
        hooks.bulkMessage = [&](QWidget*, QProgressBar* bar) {
            rows = dm->DmQuery->recordCount();
            barShown = bar && bar->isVisible();
        };
        TFrmAnalyze::setHooks(hooks);
        // Members who refused messages are not on the list.
        dm->Database.exec(u"UPDATE Gomast SET Dmyn = ? WHERE Gono <> ?"_s, {u"발송함"_s, u"2"_s});
        auto v = open(101, u"회원 등록 현황"_s);
        QVERIFY(showActive(v.get()));
        auto* button = child<QPushButton>(v.get(), u"btnMessage"_s);
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(rows, 3);
        QVERIFY(barShown);
        QVERIFY(!child<QProgressBar>(v.get(), u"ProgressBar"_s)->isVisible());
        v.reset();
        v = open(201, u"프로그램 현황"_s);
        QVERIFY(!child<QPushButton>(v.get(), u"btnMessage"_s)->isEnabled());
        TFrmAnalyze::setHooks({});
    }

    // Every row, the visible columns in the grid's order with their captions; the type's extension added
    // unless the name already ends in it.
    void saveWritesVisibleColumns()
    {
        auto v = open(102, u"미수 회원 현황"_s);
        QVERIFY(v);
        setCurrent(v.get(), 0, u"회원번호"_s);
        v->hideColumn();
        QVERIFY(v->saveTo(data->folder.file(u"result"_s), Exporter::Type::Csv));
        QFile f(data->folder.file(u"result.csv"_s));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines =
            QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split(u"\r\n"_s, Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5);
        QVERIFY2(lines[0].startsWith(u"담당자,성명,"_s), qPrintable(lines[0]));
        QVERIFY(!lines[0].contains(u"회원번호"_s));
        QVERIFY(lines[1].contains(u",다,"_s));
        QVERIFY(v->saveTo(data->folder.file(u"other.CSV"_s), Exporter::Type::Csv));
        QVERIFY(QFile::exists(data->folder.file(u"other.CSV"_s)));
    }

    // A report read on demand shows resident numbers masked, on screen and in what it saves.
    void residentNumbersMasked()
    {
        dm->Database.exec(u"UPDATE Gomast SET Juno = '800315-1234567'"_s);
        auto v = open(101, u"회원 등록 현황"_s);
        QVERIFY(v);
        QStringList cells;
        const QAbstractItemModel* model = grid(v.get())->model();
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(0, c).data().toString();
        QVERIFY2(cells.contains(u"800315-1******"_s), qPrintable(cells.join(u'|')));
        QVERIFY(!cells.join(u'|').contains(u"1234567"_s));
        QVERIFY(v->saveTo(data->folder.file(u"masked"_s), Exporter::Type::Csv));
        QFile f(data->folder.file(u"masked.csv"_s));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY(text.contains(u"800315-1******"_s));
        QVERIFY(!text.contains(u"1234567"_s));
    }

    // Labels for the report's recipients; each press of "출력" starts from an empty list.
    void labelsStartEmptyOnEachPress()
    {
        dm->Database.exec(u"UPDATE Gomast SET Dmyn = '발송함' WHERE Gono IN ('1', '2')"_s);
        int previews = 0;
        BandPreview::setPresenter(
            [&previews](const TBandLayout&, TRowSource&, const QString&) { ++previews; });
        auto v = open(101, u"회원 등록 현황"_s);
        QVERIFY(v);
        const auto watch = whenModalShown<TFrmLabelPrint>([](TFrmLabelPrint* d) {
            d->setBlanks(1);
            d->btnPrintClick();
            d->btnPrintClick();
            QCOMPARE(d->labels().size(), 3);
            d->reject();
        });
        v->labelPrint();
        QCOMPARE(previews, 2);
        QVERIFY(!dm->DmQuery->active());

        // A report without recipients opens nothing.
        auto other = open(201, u"프로그램 현황"_s);
        other->labelPrint();
        QCOMPARE(previews, 2);
        BandPreview::setPresenter({});
    }

    // Report 205's list has no addresses: labels are refused with a message, not printed blank.
    void labelsRefusedForAListWithoutAddresses()
    {
        dm->Database.exec(u"UPDATE Gomast SET Dmyn = '발송함'"_s);
        const auto owner = programList();
        QVERIFY(owner);
        TFrmAnalyze& v = *owner;
        int shown = 0;
        const auto watch = whenModalShown<TFrmLabelPrint>([&shown](TFrmLabelPrint* d) {
            ++shown;
            d->reject();
        });
        Dialogs::clearShown();
        v.labelPrint();
        QCOMPARE(shown, 0);
        QCOMPARE(Dialogs::shownTexts(),
                 QStringList{u"이 명단에는 주소가 없어 우편라벨을 인쇄할 수 없습니다."_s});
    }

    // "이메일 발송" hands the recipient list to the e-mail screen; a list without addresses (205) is refused.
    void mailGetsTheRecipientList()
    {
        dm->Database.exec(u"UPDATE Gomast SET Dmyn = '발송함' WHERE Gono <> '2'"_s);
        int rows = -1;
        TFrmAnalyze::Hooks h;
        h.sendMail = [&rows](QWidget*) { rows = Dm->DmQuery->active() ? Dm->DmQuery->recordCount() : -1; };
        TFrmAnalyze::setHooks(h);
        auto v = open(101, u"회원 등록 현황"_s);
        QVERIFY(v);
        v->mailSend();
        QCOMPARE(rows, 3);
        v.reset();

        rows = -1;
        const auto owner = programList();
        QVERIFY(owner);
        TFrmAnalyze& programs = *owner;
        Dialogs::clearShown();
        programs.mailSend();
        QCOMPARE(rows, -1);
        QCOMPARE(Dialogs::shownTexts(),
                 QStringList{u"이 명단에는 이메일 주소가 없어 메일을 보낼 수 없습니다."_s});
    }

    // "출력" of a result of more than ten thousand rows asks first, No being the default; a smaller one
    // goes straight to the preview. Saving it as an RTF document asks the same way; other formats do not.
    void largePrintoutAndDocumentAskedFirst()
    {
        {
            TTransaction tx(dm->Database);
            for (int i = 0; i < 10001; ++i)
                dm->Database.exec(
                    u"INSERT INTO Visit (Gono, Name, InDate) VALUES ('1', '다', '2026-12-01')"_s);
            tx.commit();
        }
        int previews = 0;
        BandPreview::setPresenter(
            [&previews](const TBandLayout&, TRowSource&, const QString&) { ++previews; });
        auto small = open(101, u"회원 등록 현황"_s);
        QVERIFY(small);
        Dialogs::clearShown();
        child<QPushButton>(small.get(), u"btnPrint"_s)->click();
        QCOMPARE(previews, 1);
        QVERIFY(Dialogs::shown().isEmpty());

        ReportRequest r;
        r.number = 401;
        r.sDate = u"2026-12-01"_s;
        r.eDate = u"2026-12-31"_s;
        TFrmAnalyze visits(r);
        visits.setReportTitle(u"방문 현황"_s);
        QVERIFY(visits.runReport());
        QCOMPARE(dm->QrAnalyze->recordCount(), 10001);
        Dialogs::queueConfirm(false);
        child<QPushButton>(&visits, u"btnPrint"_s)->click();
        QCOMPARE(previews, 1);
        QCOMPARE(Dialogs::shown().size(), 1);
        QVERIFY(Dialogs::shown().first().defaultNo);
        QVERIFY(Dialogs::shown().first().text.contains(u"10,001건"_s));
        Dialogs::queueConfirm(true);
        child<QPushButton>(&visits, u"btnPrint"_s)->click();
        QCOMPARE(previews, 2);
        BandPreview::setPresenter({});

        Dialogs::clearShown();
        Dialogs::queueConfirm(false);
        QVERIFY(!visits.saveTo(data->folder.file(u"visits"_s), Exporter::Type::Rtf));
        QVERIFY(!QFile::exists(data->folder.file(u"visits.rtf"_s)));
        QCOMPARE(Dialogs::shown().size(), 1);
        QVERIFY(Dialogs::shown().first().defaultNo);
        QVERIFY(Dialogs::shown().first().text.contains(u"10,001건"_s));
        QVERIFY(visits.saveTo(data->folder.file(u"visits"_s), Exporter::Type::Csv));
        QCOMPARE(Dialogs::shown().size(), 1);
        Dialogs::queueConfirm(true);
        QVERIFY(visits.saveTo(data->folder.file(u"visits"_s), Exporter::Type::Rtf));
        QVERIFY(QFile::exists(data->folder.file(u"visits.rtf"_s)));
    }

    // A failing re-run is reported and leaves the viewer open with no result; clearing brings it back.
    void failedRerunKeepsTheViewer()
    {
        auto v = open(101, u"회원 등록 현황"_s);
        QVERIFY(v);
        dm->Database.exec(u"ALTER TABLE Gomast RENAME TO GomastGone"_s);
        setCurrent(v.get(), 0, u"성명"_s);
        v->sortBy(true);
        QVERIFY(!dm->QrAnalyze->active());
        QVERIFY(Dialogs::shownTexts().last().contains(u"Gomast"_s, Qt::CaseInsensitive));
        QCOMPARE(child<QLabel>(v.get(), u"lbCount"_s)->text(), u"0"_s);
        dm->Database.exec(u"ALTER TABLE GomastGone RENAME TO Gomast"_s);
        v->conditionClear();
        QCOMPARE(child<QLabel>(v.get(), u"lbCount"_s)->text(), u"4"_s);
    }
};

QTEST_MAIN(TestFrmAnalyze)
#include "tst_frmanalyze.moc"
