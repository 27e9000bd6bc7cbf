#include "AppState.h"
#include "Dm.h"
#include "TDataGridModel.h"
#include "TestDataModule.h"
#include "TestFolder.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

class TestDataGridModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsVisibleFieldsAndFollowsTheCursor()
    {
        TestDataModule data;
        TDm& dm = *data.dm;
        for (int i = 1; i <= 300; ++i) {
            dm.DbGomast->append();
            dm.DbGomast->field(u"Gono"_s).setAsString(u"%1"_s.arg(i, 4, 10, QLatin1Char('0')));
            dm.DbGomast->field(u"Name"_s).setAsString(u"회원%1"_s.arg(i));
            dm.DbGomast->field(u"MiPay"_s).setAsFloat(-1234.5 * i);
            dm.DbGomast->post();
        }
        TDataGridModel model(dm.DsGomast);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTableView view;
        model.bindView(&view);

        // Hidden fields are not columns; captions and formats come from the definitions.
        QCOMPARE(model.columnOfField(u"No"_s), -1);
        QCOMPARE(model.columnOfField(u"DamdangNo"_s), -1);
        QCOMPARE(model.headerData(model.columnOfField(u"Gono"_s), Qt::Horizontal).toString(), u"고객번호"_s);
        QCOMPARE(model.rowCount(), 300);
        const int mipay = model.columnOfField(u"MiPay"_s);
        QCOMPARE(model.index(1, mipay).data().toString(), u"-2,469"_s);

        // Cursor to grid and grid to cursor.
        dm.DbGomast->moveTo(250);
        QCOMPARE(view.currentIndex().row(), 250);
        view.setCurrentIndex(model.index(7, 0));
        QCOMPARE(dm.DbGomast->recNo(), 7);
        QCOMPARE(dm.DbGomast->field(u"Gono"_s).asString(), u"0008"_s);

        // A change in place and a deletion reach the grid.
        dm.DbGomast->edit();
        dm.DbGomast->field(u"Name"_s).setAsString(u"바뀐이름"_s);
        dm.DbGomast->post();
        QCOMPARE(model.index(7, model.columnOfField(u"Name"_s)).data().toString(), u"바뀐이름"_s);
        dm.DbGomast->remove();
        QCOMPARE(model.rowCount(), 299);
        QCOMPARE(view.currentIndex().row(), 7);

        // A row being added leaves the rows of the grid as they are until it is posted; a row being changed
        // shows as typed.
        const int name = model.columnOfField(u"Name"_s);
        const QString current = model.index(7, name).data().toString();
        dm.DbGomast->append();
        dm.DbGomast->field(u"Gono"_s).setAsString(u"0999"_s);
        dm.DbGomast->field(u"Name"_s).setAsString(u"새회원"_s);
        QCOMPARE(model.rowCount(), 299);
        QCOMPARE(model.index(7, name).data().toString(), current);
        QCOMPARE(model.index(7, model.columnOfField(u"Gono"_s)).data().toString(), u"0009"_s);
        dm.DbGomast->post();
        QCOMPARE(model.rowCount(), 300);
        QCOMPARE(model.index(dm.DbGomast->recNo(), name).data().toString(), u"새회원"_s);
        dm.DbGomast->moveTo(7);
        dm.DbGomast->edit();
        dm.DbGomast->field(u"Name"_s).setAsString(u"고치는중"_s);
        QCOMPARE(model.index(7, name).data().toString(), u"고치는중"_s);
        dm.DbGomast->cancel();
        dm.DbGomast->remove();

        // Frozen while the source is off, read anew when it comes back.
        dm.DsGomast->setEnabled(false);
        dm.DbGomast->first();
        dm.DbGomast->remove();
        QCOMPARE(model.rowCount(), 299);
        dm.DsGomast->setEnabled(true);
        QCOMPARE(model.rowCount(), 298);
    }

    // A detail grid on a change of member: its columns stay, the rows follow the member, and every row left
    // is reported changed so the view repaints it.
    void detailRowsFollowTheMember()
    {
        TestDataModule data;
        TDm& dm = *data.dm;
        for (const auto& [gono, visits] : {std::pair{u"0001"_s, 3}, std::pair{u"0002"_s, 1}}) {
            dm.DbGomast->append();
            dm.DbGomast->field(u"Gono"_s).setAsString(gono);
            dm.DbGomast->post();
            for (int i = 0; i < visits; ++i) {
                dm.DbVisit->append();
                dm.DbVisit->field(u"InTime"_s).setAsString(u"%1-%2"_s.arg(gono).arg(i));
                dm.DbVisit->post();
            }
        }
        TDataGridModel model(dm.DsVisit);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTableView view;
        model.bindView(&view);
        const int inTime = model.columnOfField(u"InTime"_s);
        QVERIFY(dm.DbGomast->locate(u"Gono"_s, u"0001"_s));
        QCOMPARE(model.rowCount(), 3);

        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        dm.DbGomast->next();
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.index(0, inTime).data().toString(), u"0002-0"_s);
        QCOMPARE(resets.count(), 0);
        QVERIFY(!changes.isEmpty());
        QCOMPARE(changes.last().at(0).value<QModelIndex>().row(), 0);
        QCOMPARE(view.currentIndex().row(), 0);
        dm.DbGomast->prior();
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.index(0, inTime).data().toString(), u"0001-2"_s); // the newest visit on top
        QCOMPARE(model.index(2, inTime).data().toString(), u"0001-0"_s);
    }
};

QTEST_MAIN(TestDataGridModel)
#include "tst_datagridmodel.moc"
