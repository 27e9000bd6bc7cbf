#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <functional>

class TDataSet;

// Direct-mail labels: the label list built from a recipient list, and where each label sits on an A4
// sheet of two columns of 33.9 mm labels.
namespace LabelSheet {

struct Label
{
    QString cardno; // the member number; "N" marks a position left empty
    QString juso1;
    QString juso2;
    QString gname;
    QString zipcode;
    bool blank() const { return cardno == QLatin1String("N"); }
};

// `blanks` empty positions first, then one label per recipient in the list's order, with the work address
// when the member's Dmto is "직장" and the home address otherwise. Fields the list lacks stay empty (report
// 205's list has no addresses). The callbacks count positions and recipients as they are added.
QList<Label> build(TDataSet& recipients, int blanks, const std::function<void(int done)>& blankProgress = {},
                   const std::function<void(int done, int total)>& recipientProgress = {});

// Whether the recipient list carries an address to print (home or work): report 205's has none.
bool hasAddresses(const TDataSet& recipients);
// Said instead of printing labels from a list without addresses.
inline constexpr char16_t NoAddressText[] = u"이 명단에는 주소가 없어 우편라벨을 인쇄할 수 없습니다.";

// Sheet geometry in millimetres.
constexpr double PageWidth = 210.0;
constexpr double PageHeight = 297.0;
constexpr double MarginLeft = 5.0;
constexpr double MarginTop = 16.0;
constexpr double MarginBottom = 8.0;
constexpr double ColumnWidth = 101.5;
constexpr double LabelHeight = 33.9;
int rowsPerColumn();
int labelsPerPage();

struct Position
{
    int page = 0;
    QRectF rect; // on the page, from its top left corner, in millimetres
};
// The labels fill a column from top to bottom before the next column, then the next page.
Position position(int index);

// The six items of a label, relative to the label's top left corner, in millimetres; font sizes in pixels at
// 96 dpi.
struct Item
{
    enum Content { Juso1, Juso2, Cardno, Gname, Suffix, Zipcode } content;
    QRectF rect;
    int pixelSize;
    bool bold;
    bool alignRight;
};
const QList<Item>& items();
QString text(const Label& label, Item::Content content); // "님 귀하 " for the suffix

} // namespace LabelSheet
