/*
 * Builds a borderless about dialog with a picture on the left, the program title and version, the
 * seller's contact rows and rows describing the running system. The system rows are filled once in
 * the constructor. The seller rows are refilled on every show, after which the dialog resizes and
 * centres over its parent. An event filter catches a left click on the picture, which accepts and
 * closes the dialog.
 */
#include "TFrmAbout.h"

#include "BuiltInPicture.h"

#include "CentreWindow.h"
#include "Helpers.h"
#include "SaleInfo.h"
#include "Startup.h"
#include "SystemInfo.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLabel* valueLabel(QWidget* parent, const QString& name, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Values can be selected and copied with the mouse.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QString link(const QString& target, const QString& text)
{
    // An empty value gives an empty label rather than a link with no text. Both parts are
    // HTML-escaped so the text shows as written.
    if (text.isEmpty())
        return {};
    return u"<a href=\"%1\">%2</a>"_s.arg(target.toHtmlEscaped(), text.toHtmlEscaped());
}

} // namespace

TFrmAbout::TFrmAbout(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(u"FrmAbout"_s);
    setWindowTitle(u"프로그램 정보"_s);

    // Without a window frame, this raised box is the dialog's only border.
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Raised);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);

    Image1 = new QLabel(frame);
    Image1->setObjectName(u"Image1"_s);
    Image1->setPixmap(builtInPicture());
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setToolTip(u"닫기"_s);
    Image1->installEventFilter(this);
    // The picture spans twelve rows of the first column, beside all the caption and value rows.
    grid->addWidget(Image1, 0, 0, 12, 1, Qt::AlignTop);

    auto* product = new QLabel(Startup::ApplicationTitle + u"  버전 "_s + ProgramVersionText(), frame);
    product->setObjectName(u"lblProduct"_s);
    QFont bold = product->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    product->setFont(bold);
    grid->addWidget(product, 0, 1, 1, 2);

    int row = 1;
    // Captions go in column 1 and values in column 2. row is captured by reference, so each call
    // takes the next row.
    const auto addRow = [&](const QString& caption, QLabel* value) {
        grid->addWidget(new QLabel(caption, frame), row, 1);
        grid->addWidget(value, row, 2);
        ++row;
    };

    lblHome = valueLabel(frame, u"lblHome"_s);
    // The home page and e-mail show as links that open outside the program when clicked.
    lblHome->setTextInteractionFlags(Qt::TextBrowserInteraction);
    lblHome->setOpenExternalLinks(true);
    lblEmail = valueLabel(frame, u"lblEmail"_s);
    lblEmail->setTextInteractionFlags(Qt::TextBrowserInteraction);
    lblEmail->setOpenExternalLinks(true);
    lblSeller = valueLabel(frame, u"lblSeller"_s);
    lblTel = valueLabel(frame, u"lblTel"_s);
    addRow(u"HomePage :"_s, lblHome);
    addRow(u"Email   :"_s, lblEmail);
    addRow(u"판 매 처 :"_s, lblSeller);
    addRow(u"전화 번호:"_s, lblTel);

    auto* line = new QFrame(frame);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, row++, 1, 1, 2);

    auto* heading = new QLabel(u"이 프로그램은 다음 사용자가 사용중입니다."_s, frame);
    heading->setObjectName(u"lblHeading"_s);
    grid->addWidget(heading, row++, 1, 1, 2);
    addRow(u"운영체제:"_s, valueLabel(frame, u"lblPlatform"_s, SystemInfo::platformText()));
    addRow(u"사 용 자:"_s, valueLabel(frame, u"lblOwner"_s, SystemInfo::ownerName()));
    addRow(u"회  사:"_s, valueLabel(frame, u"lblCompany"_s, SystemInfo::organisation()));
    addRow(u"메모리:"_s, valueLabel(frame, u"lblMemory"_s, SystemInfo::memoryText()));
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnMinimumWidth(2, 220);
}

QPixmap TFrmAbout::builtInPicture()
{
    return BuiltInPicture(QSize(120, 160), 16, 60);
}

void TFrmAbout::showEvent(QShowEvent* event)
{
    // The seller may change SaleInfo.ini while the program runs: read it each time.
    const SaleInfo seller = SaleInfo::read();
    lblHome->setText(link(seller.home, seller.home));
    lblEmail->setText(link(u"Mailto:"_s + seller.email, seller.email));
    lblSeller->setText(seller.name);
    lblTel->setText(seller.tel);
    // The new texts may change the needed width, so the size is fitted before centring.
    adjustSize();
    centreWindow(this, parentWidget());
    QDialog::showEvent(event);
}

bool TFrmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        ImageClick();
        // The release is consumed, so the label does nothing more with it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmAbout::ImageClick()
{
    accept();
}
