/*
 * A fixed 420 by 220 borderless dialog that shows a greeting. Its background is VisitPicture's
 * Greeting picture, and the window is masked to that picture's shape. Two bold white lines are
 * centred over the picture, the first at 20 points and the second at 15. A left click anywhere on
 * the picture, or the "닫기" button, accepts the dialog.
 */
#include "TFrmMessage.h"

#include "VisitPicture.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
constexpr int Width = 420;
constexpr int Height = 220;
} // namespace

TFrmMessage::TFrmMessage(const QString& line1, const QString& line2, QWidget* parent) : QDialog(parent)
{
    setObjectName(u"TFrmMessage"_s);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(Width, Height);
    const QPixmap picture = VisitPicture::background(VisitPicture::Kind::Greeting, size());
    Image1 = new QLabel(this);
    Image1->setObjectName(u"Image1"_s);
    Image1->setPixmap(picture);
    Image1->setGeometry(rect());
    // With the mask, only the picture's shape is drawn and receives the mouse.
    setMask(VisitPicture::shapeOf(picture));

    auto line = [this](const QString& name, const QString& text, int top, int pointSize) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        QFont f = l->font();
        f.setPointSize(pointSize);
        f.setBold(true);
        l->setFont(f);
        l->setStyleSheet(u"color: white; background: transparent;"_s);
        l->setAlignment(Qt::AlignCenter);
        // Each line is 44 high and inset 16 on both sides, so it is 420 − 32 = 388 wide.
        l->setGeometry(16, top, Width - 32, 44);
        // Clicks on the lines are clicks on the picture.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        return l;
    };
    Label1 = line(u"Label1"_s, line1, 44, 20);
    Label2 = line(u"Label2"_s, line2, 96, 15);

    btnClose = new QPushButton(u"닫기"_s, this);
    btnClose->setObjectName(u"btnClose"_s);
    // The button is centred: 210 − 45 = 165 from the left, 90 wide, with its top at 220 − 58 =
    // 162.
    btnClose->setGeometry(Width / 2 - 45, Height - 58, 90, 30);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    btnClose->setFocus();
}

void TFrmMessage::mousePressEvent(QMouseEvent* event)
{
    // Only the left button closes the dialog; right and middle clicks are ignored.
    if (event->button() == Qt::LeftButton)
        accept();
}
