/*
 * Tests free helper functions with the clock fixed by init at 2024-03-15 09:05:30 and restored by
 * cleanup, so every date, time and age below is measured from that moment. The cases cover date
 * text checks, resident number checks, text editing, phone splitting, mail addresses, version text
 * and network detection. They also cover the TDTCalc elapsed-time calculator, number formats, and
 * the CP949 helpers that measure byte length, cut text to a byte limit, encode and decode.
 */
#include "Clock.h"
#include "Cp949.h"
#include "DisplayFormat.h"
#include "Helpers.h"
#include "TDTCalc.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

class TestHelpers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(9, 5, 30))); }
    void cleanup() { Clock::reset(); }

    void validDateText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // Only the exact yyyy-MM-dd form with a real day passes. Blanks anywhere are dropped
        // first, while single-digit parts, slashes and trailing text fail.
        QTest::newRow("plain") << u"2024-02-29"_s << true;
        QTest::newRow("blanks around and inside") << u" 2024-03-01 "_s << true;
        QTest::newRow("blank inside") << u"2024- 03-01"_s << true;
        QTest::newRow("30 February") << u"2024-02-30"_s << false;
        QTest::newRow("29 February, common year") << u"2023-02-29"_s << false;
        QTest::newRow("single blank") << u" "_s << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("short form") << u"2024-3-1"_s << false;
        QTest::newRow("other separator") << u"2024/03/01"_s << false;
        QTest::newRow("trailing text") << u"2024-03-01x"_s << false;
    }
    void validDateText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(IsValidDateText(text), valid);
    }

    void clockTexts()
    {
        // Each text comes from the fixed clock; the time shows hours and minutes without seconds.
        QCOMPARE(TodayText(), u"2024-03-15"_s);
        QCOMPARE(MonthText(), u"2024-03"_s);
        QCOMPARE(TimeText(), u"09:05"_s);
        QCOMPARE(DateText(QDate(2025, 1, 2)), u"2025-01-02"_s);
        // An invalid date gives empty text rather than an error.
        QCOMPARE(DateText(QDate()), QString());
    }

    void weekdayLetter()
    {
        // 2024-03-10 was a Sunday.
        const QStringList expected = {u"일"_s, u"월"_s, u"화"_s, u"수"_s, u"목"_s, u"금"_s, u"토"_s};
        // The dates start on a Sunday and i walks the week in order, so the expected list must
        // begin with Sunday's letter.
        for (int i = 0; i < 7; ++i)
            QCOMPARE(WeekdayLetter(QDate(2024, 3, 10).addDays(i)), expected.at(i));
        QCOMPARE(WeekdayLetter(QDate()), QString());
    }

    void residentNo_data()
    {
        // Check digits worked out by hand from the weights 2..9, 2..5.
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("birthDate");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<int>("age");
        QTest::addColumn<bool>("conversionError");
        // Worked check digit: the first twelve digits of 900101-1234568, weighted 2..9 then 2..5,
        // sum to 124. 124 mod 11 is 3, and 11 - 3 gives the check digit 8.
        QTest::newRow("1: man, 1900s")
            << u"900101-1234568"_s << true << u"1990-01-01"_s << u"남"_s << 35 << false;
        QTest::newRow("2: woman, 1900s")
            << u"850615-2123456"_s << true << u"1985-06-15"_s << u"여"_s << 40 << false;
        // The eighth character picks century and sex: 1 and 2 mean the 1900s, 3 and 4 the 2000s.
        // Each expected age is the clock's year minus the birth year plus one, as 2024 - 1990 + 1
        // = 35.
        QTest::newRow("3: man, 2000s")
            << u"000229-3123454"_s << true << u"2000-02-29"_s << u"남"_s << 25 << false;
        QTest::newRow("4: woman, 2000s")
            << u"051231-4234564"_s << true << u"2005-12-31"_s << u"여"_s << 20 << false;
        QTest::newRow("blanks removed")
            << u" 900101 - 1234568 "_s << true << u"1990-01-01"_s << u"남"_s << 35 << false;
        QTest::newRow("hyphen not examined")
            << u"900101x1234568"_s << true << u"1990-01-01"_s << u"남"_s << 35 << false;
        // Changing only the last digit to 7 fails the check, and a failed check leaves birth date,
        // sex and age empty or zero.
        QTest::newRow("wrong check digit")
            << u"900101-1234567"_s << false << QString() << QString() << 0 << false;
        QTest::newRow("no hyphen, 13 characters")
            << u"9001011234568"_s << false << QString() << QString() << 0 << false;
        QTest::newRow("empty") << QString() << false << QString() << QString() << 0 << false;
        QTest::newRow("eighth character 5")
            << u"990101-5123455"_s << false << QString() << QString() << 0 << false;
        QTest::newRow("month 13") << u"991301-1123451"_s << false << QString() << QString() << 0 << false;
        // Only a non-digit where a digit is read sets the conversion error; a bad check digit or
        // month fails without one.
        QTest::newRow("letter in the date")
            << u"90a101-1234568"_s << false << QString() << QString() << 0 << true;
        QTest::newRow("letter as check digit")
            << u"900101-123456x"_s << false << QString() << QString() << 0 << true;
    }
    void residentNo()
    {
        QFETCH(QString, number);
        const ResidentCheck r = CheckResidentNo(number);
        QTEST(r.ok, "ok");
        QTEST(r.birthDate, "birthDate");
        QTEST(r.sex, "sex");
        QTEST(r.age, "age");
        QTEST(!r.error.isEmpty(), "conversionError");
    }

    void residentNoConversionError()
    {
        // The error text is the one ConversionErrorText builds for the offending character, which
        // it quotes.
        QCOMPARE(CheckResidentNo(u"90a101-1234568"_s).error, ConversionErrorText(u"a"_s));
        QVERIFY(ConversionErrorText(u"a"_s).contains(u"'a'"_s));
    }

    void textEdits()
    {
        QCOMPARE(RemoveText(u"1,234,000"_s, u","_s), u"1234000"_s);
        QCOMPARE(RemoveText(u"abc"_s, QString()), u"abc"_s);
        QCOMPARE(CutPrefix(u"Auto_240101.zip"_s, u"Auto_"_s), u"240101.zip"_s);
        // CutPrefix and CutSuffix remove at most one copy, and only at their own end; a suffix
        // longer than the text leaves the text unchanged.
        QCOMPARE(CutPrefix(u"aaX"_s, u"a"_s), u"aX"_s);
        QCOMPARE(CutPrefix(u"Xa"_s, u"a"_s), u"Xa"_s);
        QCOMPARE(CutSuffix(u"report.zip.zip"_s, u".zip"_s), u"report.zip"_s);
        QCOMPARE(CutSuffix(u"zipx"_s, u"zip"_s), u"zipx"_s);
        QCOMPARE(CutSuffix(u"ab"_s, u"abc"_s), u"ab"_s);
    }

    void replaceText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("oldPart");
        QTest::addColumn<QString>("newPart");
        QTest::addColumn<QString>("result");
        QTest::newRow("every occurrence") << u"a-b-c"_s << u"-"_s << u"+"_s << u"a+b+c"_s;
        // Replacement scans the original text from left to right and never rescans what it
        // inserted or joined. So "aaa" with "aa" to "b" gives "ba", and "xaab" with "ab" to "b"
        // gives "xab", not "xb".
        QTest::newRow("inserted text holds the old") << u"aa"_s << u"a"_s << u"aa"_s << u"aaaa"_s;
        QTest::newRow("no overlap rescanned") << u"aaa"_s << u"aa"_s << u"b"_s << u"ba"_s;
        QTest::newRow("new joins into old") << u"xaab"_s << u"ab"_s << u"b"_s << u"xab"_s;
        QTest::newRow("data path") << u"C:\\RANGE\\DATA"_s << u"\\DATA"_s << u"\\Images\\"_s
                                   << u"C:\\RANGE\\Images\\"_s;
        // An empty old part changes nothing rather than inserting everywhere.
        QTest::newRow("empty old") << u"abc"_s << QString() << u"x"_s << u"abc"_s;
    }
    void replaceText()
    {
        QFETCH(QString, text);
        QFETCH(QString, oldPart);
        QFETCH(QString, newPart);
        QTEST(ReplaceText(text, oldPart, newPart), "result");
    }

    void splitPhone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("exchange");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("ok");
        QTest::newRow("mobile with hyphens")
            << u"010-1234-5678"_s << u"010"_s << u"1234"_s << u"5678"_s << true;
        QTest::newRow("Seoul, 3-digit exchange")
            << u"02)123-4567"_s << u"02"_s << u"123"_s << u"4567"_s << true;
        QTest::newRow("Seoul, 4-digit exchange")
            << u"0212345678"_s << u"02"_s << u"1234"_s << u"5678"_s << true;
        QTest::newRow("province") << u"031 765 4321"_s << u"031"_s << u"765"_s << u"4321"_s << true;
        QTest::newRow("0130 prefix removed")
            << u"0130-123-4567"_s << u"0130"_s << u"123"_s << u"4567"_s << true;
        QTest::newRow("013 without 0130")
            << u"013-1234-5678"_s << u"0130"_s << u"0131234"_s << u"5678"_s << false;
        QTest::newRow("no leading 0") << u"765-4321"_s << QString() << u"765"_s << u"4321"_s << true;
        // The exchange must have three or four digits; with two or five, the parts are still
        // returned but ok is false.
        QTest::newRow("exchange too short") << u"02-12-3456"_s << u"02"_s << u"12"_s << u"3456"_s << false;
        QTest::newRow("exchange too long")
            << u"010-12345-6789"_s << u"010"_s << u"12345"_s << u"6789"_s << false;
        // With fewer than seven digits nothing is split; seven digits give an exchange and a line
        // with no area.
        QTest::newRow("five digits") << u"12345"_s << QString() << QString() << QString() << false;
        QTest::newRow("six digits") << u"12-3456"_s << QString() << QString() << QString() << false;
        QTest::newRow("seven digits") << u"1234567"_s << QString() << u"123"_s << u"4567"_s << true;
    }
    void splitPhone()
    {
        QFETCH(QString, text);
        const PhoneParts p = SplitPhoneNumber(text);
        QTEST(p.area, "area");
        QTEST(p.exchange, "exchange");
        QTEST(p.line, "line");
        QTEST(p.ok, "ok");
    }

    void mailAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << u"kim.golf_1@range-desk.co.kr"_s << true;
        QTest::newRow("nothing before the at sign") << u"@range.kr"_s << true;
        QTest::newRow("no at sign") << u"kim.range.kr"_s << false;
        // Dots may not repeat anywhere, and the domain needs an inner dot and a last part of at
        // least two letters. Blanks, a second at sign or Hangul also fail.
        QTest::newRow("two dots in a row") << u"kim@range..kr"_s << false;
        QTest::newRow("two dots before the at sign") << u"kim..lee@range.kr"_s << false;
        QTest::newRow("dot and one letter at the end") << u"kim@range.k"_s << false;
        QTest::newRow("dot at the end") << u"kim@range.kr."_s << false;
        QTest::newRow("domain starts with a dot") << u"kim@.range.kr"_s << false;
        QTest::newRow("domain without a dot") << u"kim@rangekr"_s << false;
        QTest::newRow("shortest domain") << u"kim@a.kr"_s << true;
        QTest::newRow("second at sign") << u"kim@lee@range.kr"_s << false;
        QTest::newRow("blank") << u"kim lee@range.kr"_s << false;
        QTest::newRow("Hangul") << u"김@range.kr"_s << false;
    }
    void mailAddress()
    {
        QFETCH(QString, text);
        QTEST(IsMailAddress(text), "valid");
    }

    void programVersion()
    {
        // With no argument, the text is the DRIVANA_VERSION macro. A shorter version is padded
        // with zeros to four parts. Empty text, non-numeric parts, empty parts or more than four
        // parts all give the same fixed fallback text.
        QCOMPARE(ProgramVersionText(), QStringLiteral(DRIVANA_VERSION));
        QCOMPARE(ProgramVersionText(u"1.2.0.0"_s), u"1.2.0.0"_s);
        QCOMPARE(ProgramVersionText(u"1.2"_s), u"1.2.0.0"_s);
        QCOMPARE(ProgramVersionText(QString()), u"알수없음"_s);
        QCOMPARE(ProgramVersionText(u"1.x.0.0"_s), u"알수없음"_s);
        QCOMPARE(ProgramVersionText(u"1..0"_s), u"알수없음"_s);
        QCOMPARE(ProgramVersionText(u"1.2.3.4.5"_s), u"알수없음"_s);
    }

    void networkPresent()
    {
        // answers turns a list into a function that returns it, so the test feeds addresses to
        // IsNetworkPresent without asking the machine.
        const auto answers = [](QStringList list) { return [list] { return list; }; };
        QVERIFY(IsNetworkPresent(answers({u"127.0.0.1"_s, u"192.168.0.10"_s})));
        QVERIFY(!IsNetworkPresent(answers({u"192.168.0.10"_s, u"127.0.0.1"_s})));
        QVERIFY(!IsNetworkPresent(answers({u"127.0.1.1"_s})));
        QVERIFY(!IsNetworkPresent(answers({u"::1"_s})));
        QVERIFY(!IsNetworkPresent(answers({})));
        QVERIFY(!IsNetworkPresent(answers({u"not an address"_s})));
        QVERIFY(IsNetworkPresent(answers({u"fe80::1"_s, u"10.0.0.2"_s})));
    }

    void dtCalc_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<qint64>("msecs");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<qint64>("hours");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<qint64>("months");
        QTest::addColumn<qint64>("years");
        // A fixed UTC base keeps daylight saving shifts out of the spans.
        const QDateTime base(QDate(2024, 1, 1), QTime(0, 0), QTimeZone::utc());
        // Each unit truncates toward zero on its own: 5401500 ms is 5401 s, 90 min (5401 / 60 is
        // 90.02) and 1 h.
        QTest::newRow("90 minutes 1.5 s") << base << base.addMSecs(5401500) << qint64(5401500) << qint64(5401)
                                          << qint64(90) << qint64(1) << qint64(0) << qint64(0) << qint64(0);
        QTest::newRow("negative truncates towards zero")
            << base << base.addMSecs(-5401500) << qint64(-5401500) << qint64(-5401) << qint64(-90)
            << qint64(-1) << qint64(0) << qint64(0) << qint64(0);
        // 30 days are under a month of 30.4375, 31 are over; 365 days are under a year of 365.25.
        QTest::newRow("30 days") << base << base.addDays(30) << qint64(2592000000) << qint64(2592000)
                                 << qint64(43200) << qint64(720) << qint64(30) << qint64(0) << qint64(0);
        QTest::newRow("31 days 23 h")
            << base << base.addDays(31).addSecs(23 * 3600) << qint64(2761200000) << qint64(2761200)
            << qint64(46020) << qint64(767) << qint64(31) << qint64(1) << qint64(0);
        // Months divide days by 30.4375: 365 / 30.4375 = 11.99 gives 11. Going backwards, -366 /
        // 30.4375 = -12.02 gives -12, and -366 / 365.25 gives -1.
        QTest::newRow("365 days") << base << base.addDays(365) << qint64(31536000000) << qint64(31536000)
                                  << qint64(525600) << qint64(8760) << qint64(365) << qint64(11) << qint64(0);
        QTest::newRow("366 days back")
            << base.addDays(366) << base << qint64(-31622400000) << qint64(-31622400) << qint64(-527040)
            << qint64(-8784) << qint64(-366) << qint64(-12) << qint64(-1);
    }
    void dtCalc()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        TDTCalc calc;
        calc.setEndTime(end);
        QCOMPARE(calc.milliseconds(), qint64(0)); // no start yet
        calc.setStartTime(start);
        QTEST(calc.milliseconds(), "msecs");
        QTEST(calc.seconds(), "seconds");
        QTEST(calc.minutes(), "minutes");
        QTEST(calc.hours(), "hours");
        QTEST(calc.days(), "days");
        QTEST(calc.months(), "months");
        QTEST(calc.years(), "years");
    }

    void dtCalcFollowsEitherEnd()
    {
        const QDateTime start(QDate(2024, 1, 1), QTime(10, 0), QTimeZone::utc());
        TDTCalc calc(start, start.addSecs(3600));
        QCOMPARE(calc.hours(), qint64(1));
        // Each setter recomputes against the other end as it stands. Moving the end to two hours
        // before the start gives -2; moving the start three hours back then gives +1.
        calc.setEndTime(start.addSecs(-7200));
        QCOMPARE(calc.hours(), qint64(-2));
        calc.setStartTime(start.addSecs(-10800));
        QCOMPARE(calc.hours(), qint64(1));
        QCOMPARE(calc.StartTime(), start.addSecs(-10800));
        QCOMPARE(calc.EndTime(), start.addSecs(-7200));
    }

    void formatFloat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        const QString f1 = u",0.;-,0."_s, f2 = u",0;-,0"_s, f3 = u"##,###,##0;-##,###,##0"_s,
                      f4 = u"###,##0"_s;
        for (const QString& f : {f1, f2, f3, f4}) {
            // All four patterns give the same whole-number text. Halves round away from zero, -0.4
            // shows as 0 without a sign, and a value longer than the pattern keeps all its digits.
            QTest::addRow("%s zero", qPrintable(f)) << f << 0.0 << u"0"_s;
            QTest::addRow("%s small", qPrintable(f)) << f << 999.0 << u"999"_s;
            QTest::addRow("%s thousands", qPrintable(f)) << f << 1234567.0 << u"1,234,567"_s;
            QTest::addRow("%s negative", qPrintable(f)) << f << -1234567.0 << u"-1,234,567"_s;
            QTest::addRow("%s half up", qPrintable(f)) << f << 2.5 << u"3"_s;
            QTest::addRow("%s negative half", qPrintable(f)) << f << -1000.5 << u"-1,001"_s;
            QTest::addRow("%s below half", qPrintable(f)) << f << 1000.49 << u"1,000"_s;
            QTest::addRow("%s negative to zero", qPrintable(f)) << f << -0.4 << u"0"_s;
            QTest::addRow("%s beyond the pattern", qPrintable(f))
                << f << 1234567890123.0 << u"1,234,567,890,123"_s;
        }
        QTest::newRow("decimals") << u"#,##0.00"_s << 1234.5 << u"1,234.50"_s;
        // 1.005 is held in binary just below 1.005, yet must show as 1.01, following the decimal
        // value as written.
        QTest::newRow("decimal tie in binary") << u"0.00"_s << 1.005 << u"1.01"_s;
        QTest::newRow("optional decimals") << u"0.##"_s << 2.1 << u"2.1"_s;
        // A third section, after the second semicolon, is used for zero, and quoted text is copied
        // as it stands.
        QTest::newRow("zero section") << u"#,##0;-#,##0;'없음'"_s << 0.0 << u"없음"_s;
        QTest::newRow("literal suffix") << u",0'원'"_s << 15000.0 << u"15,000원"_s;
    }
    void formatFloat()
    {
        QFETCH(QString, format);
        QFETCH(double, value);
        QTEST(FormatFloat(format, value), "text");
    }

    void amounts()
    {
        QCOMPARE(FormatAmount(-1500000.0), u"-1,500,000"_s);
        bool ok = false;
        // Blanks and thousands separators are dropped, and empty text counts as 0 with ok true.
        // Any other text that is not a finite number gives 0 with ok false.
        QCOMPARE(ParseAmount(u" 1,234,500 "_s, &ok), 1234500.0);
        QVERIFY(ok);
        QCOMPARE(ParseAmount(u"-5,000"_s, &ok), -5000.0);
        QVERIFY(ok);
        QCOMPARE(ParseAmount(QString(), &ok), 0.0);
        QVERIFY(ok);
        QCOMPARE(ParseAmount(u"12a"_s, &ok), 0.0);
        QVERIFY(!ok);
        QCOMPARE(ParseAmount(u"inf"_s, &ok), 0.0);
        QVERIFY(!ok);
    }

    void cp949_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxBytes");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("cut");
        const QString hangul = u"가나다라마바사아자차카"_s; // eleven syllables
        // byteLength counts one byte per ASCII character and two per Hangul syllable, so eleven
        // syllables make 22. cut stops at the last whole character that fits, so a limit of 19
        // keeps nine syllables.
        QTest::newRow("ascii") << u"abcdef"_s << 4 << 6 << u"abcd"_s;
        QTest::newRow("ten syllables in 20") << hangul << 20 << 22 << u"가나다라마바사아자차"_s;
        QTest::newRow("odd limit does not split") << hangul << 19 << 22 << u"가나다라마바사아자"_s;
        QTest::newRow("mixed") << u"a가b나"_s << 4 << 6 << u"a가b"_s;
        QTest::newRow("mixed, odd cut") << u"a가b나"_s << 5 << 6 << u"a가b"_s;
        QTest::newRow("fits") << u"회원"_s << 20 << 4 << u"회원"_s;
        QTest::newRow("not in EUC-KR but in CP949") << u"똠방"_s << 2 << 4 << u"똠"_s;
        QTest::newRow("symbols of KS X 1001") << u"ㆍ·"_s << 3 << 4 << u"ㆍ"_s;
        // An emoji counts as two bytes and is kept or dropped whole. "가" plus the emoji fills a
        // limit of 4, while after "a" the emoji does not fit within 2.
        QTest::newRow("emoji counts two, kept whole") << u"가😀나"_s << 4 << 6 << u"가😀"_s;
        QTest::newRow("emoji not split") << u"a😀"_s << 2 << 3 << u"a"_s;
        // A character the code page cannot encode also counts as two, so "a", the dash and "b"
        // make 4, and a limit of 3 keeps the dash.
        QTest::newRow("unencodable dash") << u"a\u2010b"_s << 3 << 4 << u"a\u2010"_s;
        QTest::newRow("zero limit") << u"가"_s << 0 << 2 << QString();
    }
    void cp949()
    {
        QFETCH(QString, text);
        QFETCH(int, maxBytes);
        QTEST(Cp949::byteLength(text), "length");
        QTEST(Cp949::cut(text, maxBytes), "cut");
    }

    // Widths are kept once asked: every character of the basic plane, measured a first and a second time,
    // counts what the code page makes of it (two for one it cannot encode).
    void cp949EveryCharacter()
    {
        for (int round = 0; round < 2; ++round) {
            // Runs over every single UTF-16 unit from 0x80, lone surrogates included, and compares
            // each against what encode yields, where "?" stands for a character it could not
            // encode.
            for (char32_t cp = 0x80; cp <= 0xFFFF; ++cp) {
                const QString c{QChar(char16_t(cp))};
                const QByteArray bytes = Cp949::encode(c);
                const int expected = bytes == "?" ? 2 : int(bytes.size());
                if (Cp949::byteLength(c) != expected)
                    QFAIL(qPrintable(u"U+%1 measured %2, encoded %3"_s.arg(
                        QString::number(uint(cp), 16), QString::number(Cp949::byteLength(c)),
                        QString::number(expected))));
            }
        }
        // Every syllable here, including the one outside EUC-KR, takes two bytes: 3 × 2 = 6.
        QCOMPARE(Cp949::byteLength(u"가힣똠"_s), 6);
    }

    void cp949RoundTrip()
    {
        const QString text = u"회원 No.1 똠"_s;
        const QByteArray bytes = Cp949::encode(text);
        // Hangul takes two bytes per syllable while ASCII passes through unchanged, and decoding
        // gives back the same text.
        QCOMPARE(bytes, QByteArray("\xc8\xb8\xbf\xf8 No.1 \x8c\x63"));
        QCOMPARE(Cp949::decode(bytes), text);
        // An emoji outside the code page encodes as a single "?".
        QCOMPARE(Cp949::encode(u"a😀b"_s), QByteArray("a?b"));
        // A cut-off lead byte decodes to a replacement character, not to nothing.
        QCOMPARE(Cp949::decode(QByteArray("a\xb0")), u"a\uFFFD"_s);
    }
};

QTEST_GUILESS_MAIN(TestHelpers)
#include "tst_helpers.moc"
