#pragma once

#include <QProxyStyle>

// The application's style: Fusion underneath, and in the kit's colours and sizes what Qt still
// draws itself: scroll bars (a thin thumb without arrows, nothing when nothing scrolls), check
// boxes, menus (the right-click menus of text fields too), dialog buttons and message boxes.
class KelvraStyle : public QProxyStyle
{
    Q_OBJECT

public:
    KelvraStyle();

    // Makes this the application's style, with its light palette whatever the desktop's scheme.
    // Installing again changes nothing.
    static void install();

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr,
                  const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                         SubControl subControl, const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;

    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

protected:
    // Clips a menu to its rounded panel where no compositor clears its corners.
    bool eventFilter(QObject *watched, QEvent *event) override;
};
