#pragma once

#include <QProxyStyle>

// The desk is worked from the keyboard, so the field that has the focus must be plain to see on every
// kind of control: a frame in the highlight colour around focused buttons, drop-down boxes, check boxes,
// edits and spin boxes, drawn over the base style's own look.
class FocusStyle : public QProxyStyle
{
    Q_OBJECT
public:
    explicit FocusStyle(QStyle* base = nullptr);

    // Puts the style on the application (over the style it has) once.
    static void install();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    void drawFocusFrame(const QStyleOption* option, QPainter* painter, const QRect& rect) const;
};
