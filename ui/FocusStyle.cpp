/*
 * Wraps a base style so that a 2-pixel frame in the active highlight colour is painted over any
 * enabled control that has the focus. install puts one wrapper over the application's current
 * style, rebuilt by name, and does nothing when a FocusStyle is already in place. Each draw
 * override calls the base first and then drawFocusFrame, so the frame lies on top.
 */
#include "FocusStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

using namespace Qt::StringLiterals;

namespace {

constexpr int FrameWidth = 2;

bool hasFocus(const QStyleOption* option)
{
    // A disabled control gets no frame even when its state still carries the focus flag.
    return (option->state & QStyle::State_HasFocus) && (option->state & QStyle::State_Enabled);
}

} // namespace

// With no base, or when the factory knows no style of the name given to it, the wrapper draws over
// Fusion.
FocusStyle::FocusStyle(QStyle* base) : QProxyStyle(base ? base : QStyleFactory::create(u"Fusion"_s))
{
    setObjectName(u"FocusStyle"_s);
}

void FocusStyle::install()
{
    if (qobject_cast<FocusStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new FocusStyle(QStyleFactory::create(QApplication::style()->name())));
}

void FocusStyle::drawFocusFrame(const QStyleOption* option, QPainter* painter, const QRect& rect) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    QPen pen(option->palette.color(QPalette::Active, QPalette::Highlight), FrameWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // The pen is centred on the path, so insetting by half its width keeps the whole stroke inside
    // rect: with width 2 the path moves in 1 pixel and the stroke fills the outer two rows and
    // columns.
    painter->drawRect(
        QRectF(rect).adjusted(FrameWidth / 2.0, FrameWidth / 2.0, -FrameWidth / 2.0, -FrameWidth / 2.0));
    painter->restore();
}

void FocusStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    if (!hasFocus(option))
        return;
    switch (element) {
    case CE_PushButton:
    case CE_CheckBox:
    case CE_RadioButton:
        drawFocusFrame(option, painter, option->rect);
        break;
    default:
        break;
    }
}

void FocusStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                    QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if ((control == CC_ComboBox || control == CC_SpinBox || control == CC_ToolButton) && hasFocus(option))
        drawFocusFrame(option, painter, option->rect);
}

void FocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    // A line edit inside a combo box or a spin box is framed by its owner.
    const QWidget* owner = widget ? widget->parentWidget() : nullptr;
    const bool framedByOwner = owner && (owner->inherits("QAbstractSpinBox") || owner->inherits("QComboBox"));
    if (element == PE_PanelLineEdit && hasFocus(option) && !framedByOwner)
        drawFocusFrame(option, painter, option->rect);
}
