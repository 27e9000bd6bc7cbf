#pragma once

// An old program's folder as the import finds it: Paradox tables in Data (written through pxlib), the
// settings files in CP949 and a photo folder beside it.

#include "Cp949.h"
#include "ParadoxWriter.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTest>

namespace OldFolderFixture {

using namespace Qt::StringLiterals;
using FT = ParadoxTable::FieldType;

inline bool writeTable(const QString& file, const QList<ParadoxWriter::Field>& fields,
                       const QList<QList<QVariant>>& rows)
{
    ParadoxWriter w;
    if (!w.create(file, fields)) {
        qWarning("%s: %s", qPrintable(file), qPrintable(w.errorString()));
        return false;
    }
    for (const QList<QVariant>& row : rows)
        if (!w.append(row)) {
            qWarning("%s: %s", qPrintable(file), qPrintable(w.errorString()));
            return false;
        }
    return true;
}

inline bool writeCp949(const QString& file, const QString& text)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(Cp949::encode(text)) >= 0;
}

// A member's name of 22 bytes: the old table's field was wider, ours holds 20.
inline const QString LongName = u"가나다라마바사아자차카"_s;
inline const QString LongMemo = u"오래된 회원 메모입니다. "_s.repeated(30);

// The old program folder in `root`: its tables in root/Data.
//   Gomast: members 1, 2, 5 (a gap kept), a second 2 (refused); member 2's name too long, member 5's
//           birthday not a date, member 1's memo in the .MB file.
//   Visit: three visits; Registry: no rows; UserList: two operators with plain passwords;
//   Temp: two rows for one date (the second refused); Inout.DB: not a table at all; Inout3 absent.
inline bool writeOldFolder(const QString& root)
{
    const QDir dir(root);
    if (!dir.mkpath(u"Data"_s) || !dir.mkpath(u"pic"_s))
        return false;
    const QDir data(dir.filePath(u"Data"_s));
    const QList<ParadoxWriter::Field> gomast = {
        {u"No"_s, FT::AutoInc},     {u"Gono"_s, FT::Alpha, 20},     {u"Name"_s, FT::Alpha, 30},
        {u"Juno"_s, FT::Alpha, 14}, {u"BirthDay"_s, FT::Alpha, 10}, {u"Incount"_s, FT::Number},
        {u"RacaNo1"_s, FT::Short},  {u"Memo"_s, FT::Memo, 10},      {u"OldOnly"_s, FT::Alpha, 5},
    };
    const QList<QList<QVariant>> members = {
        {1, u"00001"_s, u"홍길동"_s, u"800315-1234567"_s, u"1980-03-15"_s, 12.0, 3, LongMemo, u"x"_s},
        {2, u"00002"_s, LongName, QVariant(), u"1975-01-02"_s, 0.0, 0, u"짧은 메모"_s, QVariant()},
        {5, u"00005"_s, u"김철수"_s, QVariant(), u"1980-02-30"_s, 1.5, QVariant(), QVariant(), QVariant()},
        {2, u"00009"_s, u"중복"_s, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
    };
    const QList<ParadoxWriter::Field> visit = {{u"No"_s, FT::AutoInc},      {u"Gono"_s, FT::Alpha, 20},
                                               {u"Name"_s, FT::Alpha, 20},  {u"Incount"_s, FT::Number},
                                               {u"InDate"_s, FT::Date},     {u"InTime"_s, FT::Alpha, 10},
                                               {u"InWeek"_s, FT::Alpha, 10}};
    const QList<QList<QVariant>> visits = {
        {10, u"00001"_s, u"홍길동"_s, 1.0, QDate(2023, 5, 1), u"09:10:11"_s, u"월"_s},
        {11, u"00001"_s, u"홍길동"_s, 1.0, QDate(2023, 5, 2), u"10:00:00"_s, u"화"_s},
        {12, u"00005"_s, u"김철수"_s, 1.0, QDate(2023, 5, 3), u"11:30:00"_s, u"수"_s},
    };
    const QList<ParadoxWriter::Field> registry = {{u"No"_s, FT::AutoInc}, {u"Gono"_s, FT::Alpha, 20}};
    const QList<ParadoxWriter::Field> users = {{u"Num"_s, FT::AutoInc},
                                               {u"dName"_s, FT::Alpha, 20},
                                               {u"Passwd"_s, FT::Alpha, 20},
                                               {u"Level"_s, FT::Alpha, 10}};
    const QList<QList<QVariant>> operators = {{1, u"마스터"_s, u"1234"_s, u"제한없음"_s},
                                              {2, u"직원"_s, u"비번99"_s, u"기능제한"_s}};
    const QList<ParadoxWriter::Field> temp = {{u"Gdate"_s, FT::Alpha, 10}, {u"IpjangPay"_s, FT::Number}};
    const QList<QList<QVariant>> temps = {{u"2023-05-01"_s, 1000.0}, {u"2023-05-01"_s, 2000.0}};
    QFile junk(data.filePath(u"Inout.DB"_s));
    if (!junk.open(QIODevice::WriteOnly) || junk.write(QByteArray(2048, 'z')) < 0)
        return false;
    junk.close();
    QFile photo(dir.filePath(u"pic/00001.jpg"_s));
    if (!photo.open(QIODevice::WriteOnly) || photo.write("jpeg") < 0)
        return false;
    photo.close();
    return writeTable(data.filePath(u"Gomast.DB"_s), gomast, members) &&
           writeTable(data.filePath(u"Visit.DB"_s), visit, visits) &&
           writeTable(data.filePath(u"Registry.db"_s), registry, {}) &&
           writeTable(data.filePath(u"UserList.DB"_s), users, operators) &&
           writeTable(data.filePath(u"Temp.DB"_s), temp, temps) &&
           writeCp949(
               dir.filePath(u"Drivana.ini"_s),
               u"[VerInfo]\r\nVer=110\r\n[A회원명단]\r\nWidth=120\r\n[SMTP]\r\nHost=127.0.0.1\r\n"_s) &&
           writeCp949(dir.filePath(u"SaleInfo.ini"_s), u"[SalesInfo]\r\nName=우리 골프\r\n"_s);
}

} // namespace OldFolderFixture
