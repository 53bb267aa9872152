#pragma once

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QPointer>

class QPainter;
class QRectF;
class QWidget;

// Draws a widget's drop shadow (and the outer half of a centred edge stroke) outside the
// widget's own bounds, from a sibling just under it that never takes clicks.
class ShadowCaster : public QObject
{
    Q_OBJECT
public:
    enum class Shape { Capsule, Rounded, Circle };

    ShadowCaster(QWidget *target, Shape shape, double cornerRadius = 0);
    ~ShadowCaster() override;

    void setShadow(const QColor &color, double blurRadius, const QPointF &offset);
    void clearShadow();
    // A line of width 1 centred on the target's edge: its outer half is drawn here.
    void setOuterStroke(const QColor &color);
    void setCornerRadius(double radius);

    QWidget *target() const { return m_target; }
    // The sibling that paints, once the target has a parent.
    QWidget *castWidget() const;

    bool hasShadow() const { return m_color.alpha() > 0; }
    QColor shadowColor() const { return m_color; }
    double blurRadius() const { return m_blur; }
    QPointF offset() const { return m_offset; }

    void paintCast(QWidget *canvas);

    // What a cast widget paints, for a shape painted in place by its owner: the shadow and the
    // outer half of the stroke, outside `rect` only and within `canvas`.
    static void paintOutside(QPainter &painter, Shape shape, const QRectF &rect,
                             double cornerRadius, const QRectF &canvas, const QColor &color,
                             double blurRadius, const QPointF &offset, const QColor &stroke);
    // How far the shadow reaches beyond the shape.
    static int marginFor(double blurRadius, const QPointF &offset);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sync();
    double margin() const;

    QWidget *m_target;
    QPointer<QWidget> m_cast;
    Shape m_shape;
    double m_cornerRadius;
    QColor m_color = Qt::transparent;
    double m_blur = 0;
    QPointF m_offset;
    QColor m_stroke = Qt::transparent;
};
