/*
 * Paints a target's shadow and edge stroke on a sibling widget beneath it, since a widget cannot
 * paint beyond its own bounds. Setting a shadow or stroke runs sync, which creates, places,
 * restacks or deletes that sibling; the event filter runs it again when the target moves, resizes,
 * changes parent or is shown or hidden. Painting goes from the sibling through paintCast to
 * paintOutside, which draws from a cached layer that paintOutsideDirect fills.
 */
#include "ShadowCaster.h"

#include "CachedLayer.h"
#include "ShadowPainter.h"
#include "ShapePaths.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <cmath>

namespace {

class CastWidget : public QWidget
{
public:
    CastWidget(ShadowCaster *caster, QWidget *parent)
        : QWidget(parent)
        , m_caster(caster)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setObjectName(QStringLiteral("kelvraShadow"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_caster)
            m_caster->paintCast(this);
    }

private:
    QPointer<ShadowCaster> m_caster;
};

void paintOutsideDirect(QPainter &p, ShadowCaster::Shape shape, const QRectF &rect,
                        double cornerRadius, const QRectF &canvas, const QColor &color,
                        double blurRadius, const QPointF &offset, const QColor &stroke)
{
    QPainterPath outline;
    if (shape == ShadowCaster::Shape::Circle)
        outline.addEllipse(rect);
    else if (shape == ShadowCaster::Shape::Capsule)
        outline = ShapePaths::capsule(rect);
    else
        outline = ShapePaths::continuousRoundedRect(rect, cornerRadius);
    p.save();
    // Only the outside is painted, so the shadow never shows through a translucent fill.
    QPainterPath outside;
    outside.addRect(canvas);
    // Intersecting keeps whatever clip the painter already has.
    p.setClipPath(outside.subtracted(outline), Qt::IntersectClip);
    if (color.alpha() > 0) {
        switch (shape) {
        case ShadowCaster::Shape::Capsule:
            ShadowPainter::drawCapsuleShadow(p, rect, color, blurRadius, offset);
            break;
        case ShadowCaster::Shape::Rounded:
            ShadowPainter::drawRoundedShadow(p, rect, cornerRadius, color, blurRadius, offset);
            break;
        case ShadowCaster::Shape::Circle:
            ShadowPainter::drawCircleShadow(p, rect, color, blurRadius, offset);
            break;
        }
    }
    if (stroke.alpha() > 0) {
        // The pen straddles the outline and the clip removes its inner half, so 0.5 of the width
        // of 1 remains.
        p.setPen(QPen(stroke, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(outline);
    }
    p.restore();
}

} // namespace

ShadowCaster::ShadowCaster(QWidget *target, Shape shape, double cornerRadius)
    : QObject(target)
    , m_target(target)
    , m_shape(shape)
    , m_cornerRadius(cornerRadius)
{
    target->installEventFilter(this);
    // Both colours start transparent, so no sibling is made until a shadow or stroke is set.
    sync();
}

ShadowCaster::~ShadowCaster()
{
    // The cast is a child of the target's parent, not of this object, so it is deleted here. If
    // that parent has deleted it first, the QPointer is null and nothing happens.
    delete m_cast.data();
}

void ShadowCaster::setShadow(const QColor &color, double blurRadius, const QPointF &offset)
{
    m_color = color;
    m_blur = blurRadius;
    m_offset = offset;
    sync();
}

void ShadowCaster::clearShadow()
{
    // An outer stroke that is still set keeps the cast alive; sync deletes it only when both are
    // gone.
    setShadow(Qt::transparent, 0, {});
}

void ShadowCaster::setOuterStroke(const QColor &color)
{
    m_stroke = color;
    sync();
}

void ShadowCaster::setCornerRadius(double radius)
{
    if (m_cornerRadius == radius)
        return;
    m_cornerRadius = radius;
    // The radius changes the drawing but not the space it needs, so a repaint is enough.
    if (m_cast)
        m_cast->update();
}

QWidget *ShadowCaster::castWidget() const
{
    return m_cast;
}

int ShadowCaster::marginFor(double blurRadius, const QPointF &offset)
{
    // A blur of 20 with offset (0, 8) gives 30 + 8 + 1 = 39. The larger offset counts for all four
    // sides, and the final 1 leaves room for the stroke even without a shadow.
    return int(
        std::ceil(blurRadius * 1.5 + std::max(std::abs(offset.x()), std::abs(offset.y())) + 1));
}

double ShadowCaster::margin() const
{
    return marginFor(m_blur, m_offset);
}

void ShadowCaster::sync()
{
    QWidget *parent = m_target->parentWidget();
    const bool wanted = parent && (hasShadow() || m_stroke.alpha() > 0);
    if (!wanted) {
        delete m_cast.data();
        return;
    }
    // A target moved to another parent needs a cast there. Deleting the old one clears the
    // QPointer, so the next check makes a new one.
    if (m_cast && m_cast->parentWidget() != parent)
        delete m_cast.data();
    if (!m_cast)
        m_cast = new CastWidget(this, parent);
    const int m = int(margin());
    // Growing the target's geometry by m puts its top left corner at (m, m) in the cast, which is
    // where paintCast draws the shape.
    m_cast->setGeometry(m_target->geometry().adjusted(-m, -m, m, m));
    // Asks whether the target would show if its parent did, which also holds before the window is
    // on screen.
    m_cast->setVisible(m_target->isVisibleTo(parent));
    // A new child widget starts on top of its siblings and would cover the target.
    m_cast->stackUnder(m_target);
    m_cast->update();
}

void ShadowCaster::paintCast(QWidget *canvas)
{
    QPainter p(canvas);
    p.setRenderHint(QPainter::Antialiasing);
    // Must be cut to a whole number just as in sync, or the shadow would not line up with the
    // target.
    const double m = int(margin());
    paintOutside(p, m_shape, QRectF(QPointF(m, m), QSizeF(m_target->size())), m_cornerRadius,
                 QRectF(canvas->rect()), m_color, m_blur, m_offset, m_stroke);
}

void ShadowCaster::paintOutside(QPainter &p, Shape shape, const QRectF &rect, double cornerRadius,
                                const QRectF &canvas, const QColor &color, double blurRadius,
                                const QPointF &offset, const QColor &stroke)
{
    if (color.alpha() == 0 && stroke.alpha() == 0)
        return;
    // Clipping to the outside of the outline costs far more than a blit of its result, and a
    // list repaints many casts of the same few sizes.
    const QRectF local = rect.translated(-canvas.topLeft());
    // The key holds the shape's place relative to the canvas, so equal shapes elsewhere can share
    // a picture. A new input to the drawing has to join the key too, or a picture made with
    // another value could be reused.
    const QString key = QStringLiteral("cast %1 %2,%3 %4x%5 r%6 %7 b%8 o%9,%10 %11")
                            .arg(int(shape))
                            .arg(local.x())
                            .arg(local.y())
                            .arg(local.width())
                            .arg(local.height())
                            .arg(cornerRadius)
                            .arg(color.rgba())
                            .arg(blurRadius)
                            .arg(offset.x())
                            .arg(offset.y())
                            .arg(stroke.rgba());
    CachedLayer::draw(p, canvas, key, [&](QPainter &layer, const QRectF &bounds) {
        // The layer may place the canvas at another origin, so the shape moves along with its
        // bounds.
        paintOutsideDirect(layer, shape, local.translated(bounds.topLeft()), cornerRadius, bounds,
                           color, blurRadius, offset, stroke);
    });
}

bool ShadowCaster::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::ParentChange:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        // A target hidden or shown before its window is on screen gets no Hide or Show, only
        // these; without them its cast would show, unplaced, once the window does.
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::ZOrderChange:
            // A change of stacking alone leaves size and drawing as they were, so an existing cast
            // is just put back under the target.
            if (!m_cast || event->type() != QEvent::ZOrderChange)
                sync();
            else
                m_cast->stackUnder(m_target);
            break;
        default:
            break;
        }
    }
    // The events are only observed; the target still receives them.
    return QObject::eventFilter(watched, event);
}
