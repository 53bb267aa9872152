#include "ShadowCaster.h"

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

} // namespace

ShadowCaster::ShadowCaster(QWidget *target, Shape shape, double cornerRadius)
    : QObject(target)
    , m_target(target)
    , m_shape(shape)
    , m_cornerRadius(cornerRadius)
{
    target->installEventFilter(this);
    sync();
}

ShadowCaster::~ShadowCaster()
{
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
    if (m_cast)
        m_cast->update();
}

QWidget *ShadowCaster::castWidget() const
{
    return m_cast;
}

double ShadowCaster::margin() const
{
    return std::ceil(m_blur * 1.5 + std::max(std::abs(m_offset.x()), std::abs(m_offset.y())) + 1);
}

void ShadowCaster::sync()
{
    QWidget *parent = m_target->parentWidget();
    const bool wanted = parent && (hasShadow() || m_stroke.alpha() > 0);
    if (!wanted) {
        delete m_cast.data();
        return;
    }
    if (m_cast && m_cast->parentWidget() != parent)
        delete m_cast.data();
    if (!m_cast)
        m_cast = new CastWidget(this, parent);
    const int m = int(margin());
    m_cast->setGeometry(m_target->geometry().adjusted(-m, -m, m, m));
    m_cast->setVisible(m_target->isVisibleTo(parent));
    m_cast->stackUnder(m_target);
    m_cast->update();
}

void ShadowCaster::paintCast(QWidget *canvas)
{
    QPainter p(canvas);
    p.setRenderHint(QPainter::Antialiasing);
    const double m = int(margin());
    const QRectF rect(QPointF(m, m), QSizeF(m_target->size()));
    QPainterPath shape;
    if (m_shape == Shape::Circle)
        shape.addEllipse(rect);
    else if (m_shape == Shape::Capsule)
        shape = ShapePaths::capsule(rect);
    else
        shape = ShapePaths::continuousRoundedRect(rect, m_cornerRadius);
    // Only the outside is painted, so the shadow never shows through a translucent fill.
    QPainterPath outside;
    outside.addRect(QRectF(canvas->rect()));
    p.setClipPath(outside.subtracted(shape));
    if (hasShadow()) {
        switch (m_shape) {
        case Shape::Capsule:
            ShadowPainter::drawCapsuleShadow(p, rect, m_color, m_blur, m_offset);
            break;
        case Shape::Rounded:
            ShadowPainter::drawRoundedShadow(p, rect, m_cornerRadius, m_color, m_blur, m_offset);
            break;
        case Shape::Circle:
            ShadowPainter::drawCircleShadow(p, rect, m_color, m_blur, m_offset);
            break;
        }
    }
    if (m_stroke.alpha() > 0) {
        p.setPen(QPen(m_stroke, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    }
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
        case QEvent::ZOrderChange:
            if (!m_cast || event->type() != QEvent::ZOrderChange)
                sync();
            else
                m_cast->stackUnder(m_target);
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
