#pragma once

#include <QColor>
#include <QWidget>

// A status dot with a thin white rim and, when it glows, a soft halo; takes no clicks.
class IndicatorLight : public QWidget
{
    Q_OBJECT
public:
    IndicatorLight(const QColor &color, bool glows, double diameter, QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    void setGlows(bool glows);

    // Draws the light centred on a point, for painted rows.
    static void paint(QPainter &painter, const QPointF &centre, const QColor &color, bool glows,
                      double diameter);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    bool m_glows;
    double m_diameter;
};
