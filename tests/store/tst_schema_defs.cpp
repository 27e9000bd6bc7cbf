/*
 * Pins the table definitions that Schema provides: table order, each table's file name, field
 * count, first and last field, named indexes, row-number and key rules, display formats, hidden
 * fields, key widths and captions. Each test walks Schema::tables() or looks tables up by name
 * through Schema::table, and tableOrFail stops the whole run when a name is missing. tableShape
 * and captions take their expected values from their _data slots, and tableShape also uses each
 * row's tag as the table name. The expected lists and maps are compared whole, so any field or
 * table that is added, dropped or reordered shows up as a failure.
 */
#include "Schema.h"

#include <QMap>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Returns a reference so callers need no null check. A name that is not in the schema ends the
// test run through qFatal instead of failing one test.
const TableDef& tableOrFail(const QString& name)
{
    const TableDef* t = Schema::table(name);
    if (!t)
        qFatal("no table %s", qPrintable(name));
    return *t;
}

// Named indexes written as "IName(Name) IGono_GDate(Gono;GDate)".
QString namedIndexes(const TableDef& t)
{
    QStringList out;
    for (const IndexDef& ix : t.indexes) {
        // Primary and unnamed indexes are skipped, so a table whose only index is its row-number
        // key yields an empty string. Indexes keep definition order, so GoMast gives "IName(Name)
        // IGono(Gono)" and never the reverse.
        if (!ix.name.isEmpty() && !ix.primary)
            out << ix.name + u'(' + ix.fields.join(u';') + u')';
    }
    return out.join(u' ');
}

} // namespace

class TestSchemaDefs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tablesInCreationOrder()
    {
        QStringList names;
        for (const TableDef& t : Schema::tables())
            names << t.name;
        const QStringList expected{u"Account"_s,  u"GAEJUNG"_s,  u"Daesang"_s,    u"Damdang"_s, u"Email"_s,
                                   u"GoMast"_s,   u"Gubun"_s,    u"Inout"_s,      u"Inout2"_s,  u"Inout3"_s,
                                   u"Program"_s,  u"Program2"_s, u"ProramTime"_s, u"Raca1"_s,   u"Raca2"_s,
                                   u"RacaUsed"_s, u"Registry"_s, u"Sangmast"_s,   u"Setup"_s,   u"Temp"_s,
                                   u"User"_s,     u"Emoticon"_s, u"Visit"_s,      u"Week"_s,    u"UserList"_s,
                                   u"Zipcode"_s,  u"AuditLog"_s};
        // The lists are compared element by element, so one added table, one dropped table or two
        // swapped tables each fail here.
        QCOMPARE(names, expected);
    }

    void tableShape_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("fieldCount");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("named");

        // The row tag is the table name, and tableShape passes it to tableOrFail, so each tag must
        // match a Schema table name.
        const auto row = [](const char* table, const QString& file, int count, const QString& first,
                            const QString& last, const QString& named) {
            QTest::newRow(table) << file << count << first << last << named;
        };
        row("Account", u"Account.DB"_s, 8, u"Num"_s, u"Janpay"_s, u"iGDate(GDate;Num)"_s);
        row("GAEJUNG", u"GAEJUNG.DB"_s, 4, u"No"_s, u"InorOut"_s, u"iGaejungCode(GaejungCode)"_s);
        row("Daesang", u"Daesang.DB"_s, 3, u"No"_s, u"Daesang"_s, u"IDaesangCode(DaesangCode)"_s);
        // Damdang and GoMast both end with JunoSeal, so a field added after it changes both the
        // count and the last name here.
        row("Damdang", u"DamDang.DB"_s, 15, u"No"_s, u"JunoSeal"_s,
            u"IDamdangNo(DamdangNo) IDamdangName(DamdangName)"_s);
        row("Email", u"Email.DB"_s, 3, u"No"_s, u"Email"_s, QString());
        row("GoMast", u"Gomast.DB"_s, 55, u"No"_s, u"JunoSeal"_s, u"IName(Name) IGono(Gono)"_s);
        row("Gubun", u"Gubun.DB"_s, 3, u"No"_s, u"Gubun"_s, u"IGubunCode(GubunCode)"_s);
        row("Inout", u"Inout.DB"_s, 17, u"No"_s, u"PayGubun"_s, u"IGono(Gono) IGdate(GDate)"_s);
        row("Inout2", u"Inout2.DB"_s, 10, u"No"_s, u"OutPay"_s, u"IGdate(GDate)"_s);
        row("Inout3", u"Inout3.DB"_s, 12, u"No"_s, u"PayGubun"_s, u"IGono(Gono) IGdate(GDate)"_s);
        row("Program", u"Program.DB"_s, 12, u"No"_s, u"Pay"_s,
            u"IProgramName(ProgramName) IProgramCode(ProgramCode)"_s);
        row("Program2", u"Program2.DB"_s, 4, u"No"_s, u"Pay"_s,
            u"IProgramName(ProgramName) IProgramCode(ProgramCode)"_s);
        row("ProramTime", u"ProramTime.DB"_s, 3, u"No"_s, u"ProgramTime"_s, u"ITimeCode(TimeCode)"_s);
        row("Raca1", u"Raca1.DB"_s, 9, u"No"_s, u"Status"_s, u"IGono(Gono) IRacaNo(RacaNo)"_s);
        row("Raca2", u"Raca2.DB"_s, 9, u"No"_s, u"Status"_s, u"IGono(Gono) IRacaNo(RacaNo)"_s);
        row("RacaUsed", u"RacaUsed.DB"_s, 12, u"No"_s, u"PrePay"_s, u"IGono_GDate(Gono;GDate)"_s);
        row("Registry", u"Registry.db"_s, 27, u"No"_s, u"PayGubun"_s, u"IGono(Gono)"_s);
        row("Sangmast", u"SangMast.DB"_s, 4, u"No"_s, u"Pay"_s,
            u"ISangPumName(SangPumName) ISangCode(SangCode)"_s);
        row("Setup", u"Setup.DB"_s, 18, u"No"_s, u"BackupPath"_s, QString());
        // Temp starts with Gdate, not a row number; rowNumbersAndIndexes checks the same table as
        // the one keyed without an auto-increment field.
        row("Temp", u"Temp.DB"_s, 12, u"Gdate"_s, u"ProMiPay"_s, QString());
        row("User", u"User.DB"_s, 12, u"No"_s, u"Fax"_s, QString());
        row("Emoticon", u"Emoticon.DB"_s, 3, u"Num"_s, u"aText"_s, QString());
        row("Visit", u"Visit.DB"_s, 8, u"No"_s, u"InWeek"_s,
            u"IGono(Gono) IInDate(InDate) IGono_InDate(Gono;InDate)"_s);
        row("Week", u"Week.DB"_s, 3, u"No"_s, u"Week"_s, u"IWeekCode(WeekCode)"_s);
        row("UserList", u"UserList.DB"_s, 4, u"Num"_s, u"Level"_s, QString());
        row("Zipcode", u"Zipcode.db"_s, 9, u"Num"_s, u"abulk"_s, u"Idong(Dong)"_s);
    }

    void tableShape()
    {
        QFETCH(QString, fileName);
        QFETCH(int, fieldCount);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, named);

        // currentDataTag() gives the row name from tableShape_data, which is also the table name
        // here.
        const TableDef& t = tableOrFail(QString::fromLatin1(QTest::currentDataTag()));
        QCOMPARE(t.fileName, fileName);
        QCOMPARE(t.fields.size(), fieldCount);
        QCOMPARE(t.fields.first().name, first);
        QCOMPARE(t.fields.last().name, last);
        QCOMPARE(namedIndexes(t), named);

        QSet<QString> seen;
        for (const FieldDef& f : t.fields) {
            // Names are lowercased before the check, so fields differing only in case, such as
            // "Gono" and "GONO", count as duplicates.
            QVERIFY2(!seen.contains(f.name.toLower()), qPrintable(f.name));
            seen.insert(f.name.toLower());
            const bool sized = f.type == FieldType::String || f.type == FieldType::Memo;
            // Only String and Memo fields carry a width, and it must be positive. An Integer field
            // with size 4, or a String with size 0, fails.
            QVERIFY2(sized ? f.size > 0 : f.size == 0, qPrintable(f.name));
        }
    }

    // One auto-increment row number first, carrying the unnamed unique primary index; Setup and User
    // have no index, and Temp is keyed by its day instead.
    void rowNumbersAndIndexes()
    {
        // Account, Raca1 and Raca2 are the only tables whose row-number field is visible; every
        // other table's first field must be hidden.
        const QSet<QString> shownRowNumber{u"Account"_s, u"Raca1"_s, u"Raca2"_s};
        for (const TableDef& t : Schema::tables()) {
            const QByteArray tag = t.name.toUtf8();
            int autoIncs = 0;
            for (const FieldDef& f : t.fields)
                autoIncs += f.type == FieldType::AutoInc ? 1 : 0;

            for (const IndexDef& ix : t.indexes) {
                // An index has one or two fields, and each field it names must exist in the same
                // table.
                QVERIFY2(ix.fields.size() == 1 || ix.fields.size() == 2, tag);
                for (const QString& field : ix.fields)
                    QVERIFY2(t.field(field), qPrintable(t.name + u'.' + field));
                // Unique and primary must match, so a unique secondary index, or a primary key
                // that is not unique, fails.
                QCOMPARE(ix.unique, ix.primary);
            }

            if (t.name == u"Temp") {
                QCOMPARE(autoIncs, 0);
                QCOMPARE(t.indexes.size(), 1);
                const IndexDef* key = t.primaryIndex();
                QVERIFY(key);
                QCOMPARE(key->name, u"IGdate"_s);
                QCOMPARE(key->fields, QStringList{u"Gdate"_s});
                QVERIFY(key->unique);
                // Looking the index up by "igdate" must return a pointer to the same IndexDef as
                // primaryIndex(), which also shows that index lookup ignores case.
                QCOMPARE(t.index(u"igdate"_s), key);
                continue;
            }

            QVERIFY2(autoIncs == 1, tag);
            QVERIFY2(t.fields.first().type == FieldType::AutoInc, tag);
            const QString rowNo = t.rowNumberField();
            // rowNumberField() must name No or Num; Account is pinned to Num further down.
            QVERIFY2(rowNo == u"No" || rowNo == u"Num", tag);
            QVERIFY2(t.fields.first().hidden != shownRowNumber.contains(t.name), tag);

            if (t.name == u"Setup" || t.name == u"User") {
                QVERIFY2(t.indexes.isEmpty(), tag);
                continue;
            }
            QVERIFY2(!t.indexes.isEmpty(), tag);
            const IndexDef& pk = t.indexes.first();
            QVERIFY2(pk.primary && pk.unique && pk.name.isEmpty(), tag);
            // The primary key covers exactly the row-number field. Every later index must have a
            // name, which is what lets namedIndexes list them all.
            QCOMPARE(pk.fields, QStringList{rowNo});
            for (qsizetype i = 1; i < t.indexes.size(); ++i)
                QVERIFY2(!t.indexes[i].primary && !t.indexes[i].name.isEmpty(), tag);
        }
        QCOMPARE(tableOrFail(u"Account"_s).rowNumberField(), u"Num"_s);
        // These three tables have their row-number key and no other index, which is why tableShape
        // expects an empty named list for them.
        for (const QString& name : {u"Emoticon"_s, u"Email"_s, u"UserList"_s})
            QCOMPARE(tableOrFail(name).indexes.size(), 1);
    }

    void lookupIgnoresCase()
    {
        const TableDef* gomast = Schema::table(u"gomast"_s);
        QVERIFY(gomast);
        QCOMPARE(gomast->name, u"GoMast"_s);
        QCOMPARE(Schema::table(u"GOMAST"_s), gomast);
        QCOMPARE(Schema::table(u"GoMast"_s), gomast);
        // Lookup ignores case in the table name but does not accept the file name, so "Gomast.DB"
        // finds nothing.
        QCOMPARE(Schema::table(u"Gomast.DB"_s), nullptr);
        // fieldIndex counts from 0 and ignores case, so Gono, which follows the row number, is 1.
        QCOMPARE(gomast->fieldIndex(u"gono"_s), 1);
        QCOMPARE(gomast->index(u"igono"_s)->fields, QStringList{u"Gono"_s});
    }

    // Exactly these fields carry a display format, each with its own spelling.
    void displayFormats()
    {
        QMap<QString, QString> expected;
        const auto put = [&expected](const QString& format, const QStringList& fields) {
            for (const QString& f : fields)
                expected.insert(f, format);
        };
        // The map is keyed by "Table.Field". Comparing the whole QMap checks that each listed
        // field has exactly this format text and that no other field has any format at all.
        put(u",0.;-,0."_s, {u"GoMast.Incount"_s, u"GoMast.OutPay"_s, u"GoMast.MiPay"_s, u"GoMast.TotalPay"_s,
                            u"GoMast.BonusJanPay"_s, u"Damdang.Pay"_s, u"Program.Pay"_s, u"Registry.Outpay"_s,
                            u"Registry.InPay"_s, u"Registry.MiPay"_s, u"Registry.Point"_s, u"Sangmast.Pay"_s,
                            u"Inout.Danga"_s, u"Inout.su"_s, u"Inout.OutPay"_s, u"Inout.InPay"_s,
                            u"Inout.MiPay"_s, u"Inout.Point"_s});
        put(u",0;-,0"_s, {u"Inout2.Danga"_s, u"Inout2.su"_s, u"Inout2.OutPay"_s, u"Program2.Pay"_s,
                          u"Inout3.OutPay"_s, u"Inout3.Cnt"_s, u"Inout3.Point"_s, u"Account.Inpay"_s,
                          u"Account.Outpay"_s, u"Account.Janpay"_s});
        put(u"##,###,##0;-##,###,##0"_s,
            {u"Raca1.Pay"_s, u"Raca1.prePay"_s, u"Raca2.Pay"_s, u"Raca2.prePay"_s});
        put(u"###,##0"_s, {u"RacaUsed.Pay"_s, u"RacaUsed.PrePay"_s});

        QMap<QString, QString> actual;
        for (const TableDef& t : Schema::tables()) {
            for (const FieldDef& f : t.fields) {
                if (f.displayFormat.isEmpty())
                    continue;
                actual.insert(t.name + u'.' + f.name, f.displayFormat);
                // A format on a non-numeric field fails here even if the map would otherwise
                // match.
                QVERIFY2(f.isNumeric(), qPrintable(f.name));
            }
        }
        QCOMPARE(actual, expected);
    }

    void hiddenFieldsBesideRowNumbers()
    {
        QStringList actual;
        for (const TableDef& t : Schema::tables()) {
            for (const FieldDef& f : t.fields) {
                // Auto-increment fields are left out because rowNumbersAndIndexes already checks
                // their hidden flag.
                if (f.hidden && f.type != FieldType::AutoInc)
                    actual << t.name + u'.' + f.name;
            }
        }
        const QStringList expected{u"Damdang.JunoSeal"_s, u"GoMast.DamdangNo"_s,   u"GoMast.Outcount"_s,
                                   u"GoMast.TotalPay"_s,  u"GoMast.BonusJanPay"_s, u"GoMast.StartTime"_s,
                                   u"GoMast.EndTime"_s,   u"GoMast.RacaNo1"_s,     u"GoMast.Raca1Start"_s,
                                   u"GoMast.Raca1End"_s,  u"GoMast.RacaNo2"_s,     u"GoMast.Raca2Start"_s,
                                   u"GoMast.Raca2End"_s,  u"GoMast.imgpath"_s,     u"GoMast.Memo"_s,
                                   u"GoMast.JunoSeal"_s,  u"Inout.Point"_s,        u"Inout3.Point"_s,
                                   u"Registry.Point"_s,   u"Registry.Incentive"_s, u"UserList.Passwd"_s};
        // The list is collected in table order and then field order, so the comparison is order
        // sensitive: a hidden field that moves within its table fails too.
        QCOMPARE(actual, expected);
    }

    // Widths and types other code relies on.
    void keyWidthsAndTypes()
    {
        // Gono and Name must be 20-character strings in each of these eight tables.
        for (const QString& table : {u"GoMast"_s, u"Inout"_s, u"Inout3"_s, u"Raca1"_s, u"Raca2"_s,
                                     u"RacaUsed"_s, u"Registry"_s, u"Visit"_s}) {
            for (const QString& field : {u"Gono"_s, u"Name"_s}) {
                const FieldDef* f = tableOrFail(table).field(field);
                QVERIFY2(f, qPrintable(table + u'.' + field));
                QCOMPARE(f->type, FieldType::String);
                QCOMPARE(f->size, 20);
            }
        }
        QCOMPARE(tableOrFail(u"Zipcode"_s).field(u"Zipcode"_s)->size, 7);
        QCOMPARE(tableOrFail(u"GoMast"_s).field(u"Post2"_s)->size, 7);
        QCOMPARE(tableOrFail(u"UserList"_s).field(u"Passwd"_s)->size, 128);
        QCOMPARE(tableOrFail(u"GoMast"_s).field(u"Memo"_s)->type, FieldType::Memo);
        QCOMPARE(tableOrFail(u"GoMast"_s).field(u"RacaNo1"_s)->type, FieldType::Integer);
        QCOMPARE(tableOrFail(u"Raca1"_s).field(u"Status"_s)->type, FieldType::Boolean);
        QCOMPARE(tableOrFail(u"Setup"_s).field(u"PrinterUse"_s)->type, FieldType::Boolean);
    }

    void captions_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("caption");
        QTest::newRow("member kind") << u"GoMast"_s << u"Gubun"_s << u"회원구분"_s;
        // Captions are compared exactly, including inner blanks, so "대  상" with two blanks differs
        // from the same text with one.
        QTest::newRow("two blanks") << u"Daesang"_s << u"Daesang"_s << u"대  상"_s;
        QTest::newRow("program code") << u"Program"_s << u"ProgramCode"_s << u"코  드"_s;
        QTest::newRow("program price") << u"Program"_s << u"Pay"_s << u"금 액"_s;
        QTest::newRow("week") << u"Week"_s << u"Week"_s << u"요 일"_s;
        QTest::newRow("office post") << u"GoMast"_s << u"Post2"_s << u"우편번호(사)"_s;
        // Being hidden does not clear a field's caption.
        QTest::newRow("hidden keeps caption") << u"GoMast"_s << u"BonusJanPay"_s << u"포인트"_s;
        // QString compares equal whether the caption is null or empty, so this row accepts either
        // one.
        QTest::newRow("no caption") << u"Account"_s << u"GDate"_s << QString();
        QTest::newRow("zipcode") << u"Zipcode"_s << u"iland"_s << u"도서"_s;
    }

    void captions()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QString, caption);
        const FieldDef* f = tableOrFail(table).field(field);
        QVERIFY(f);
        QCOMPARE(f->caption, caption);
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, so these tests run without a GUI application
// object.
QTEST_GUILESS_MAIN(TestSchemaDefs)
#include "tst_schema_defs.moc"
