#pragma once

#include "SurfaceWidget.h"

class ValueAnimator;

// The white rounded card with a hairline border and a soft shadow that a faint ink wash can
// light up; content is clipped to the outline.
class HoverCardSurface : public SurfaceWidget
{
    Q_OBJECT
public:
    explicit HoverCardSurface(double cornerRadius = 28, bool highlighted = false,
                              QWidget *parent = nullptr);

    QPainterPath outline() const override;

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);

    bool isHighlighted() const { return m_highlighted; }
    // Switches the wash at once.
    void setHighlighted(bool highlighted);
    // Fades the wash with the hover spring (at once when motion is reduced).
    void setHighlightedAnimated(bool highlighted);
    // Lights the card while the pointer is over it, with the hover spring.
    void setHighlightsOnHover(bool enabled);

    // The wash opacity currently drawn (0 to 0.08).
    double washOpacity() const;
    // The wash opacity of a wash lit to `lit` (0 to 1).
    static double washOpacityAt(double lit);

    // For views that paint the card themselves, in this order: the shadow outside `rect`,
    // the fill, the content, then the wash and border.
    static void paintShadow(QPainter &painter, const QRectF &rect, double cornerRadius);
    static void paintFill(QPainter &painter, const QRectF &rect, double cornerRadius);
    static void paintWashAndBorder(QPainter &painter, const QRectF &rect, double cornerRadius,
                                   double washOpacity);

protected:
    void paintBackground(QPainter &painter) override;
    void paintOverlay(QPainter &painter) override;
    bool clipsContent() const override { return true; }
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    double m_cornerRadius;
    bool m_highlighted;
    bool m_hoverHighlights = false;
    ValueAnimator *m_wash;
};
