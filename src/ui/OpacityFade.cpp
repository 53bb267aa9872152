#include "OpacityFade.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Draws its widget as one picture at an opacity, moved down by an offset.
class RiseFadeEffect : public QGraphicsEffect
{
public:
    RiseFadeEffect(double rise, QObject *parent)
        : QGraphicsEffect(parent)
        , m_rise(rise)
    { }

    void set(double opacity)
    {
        if (opacity == m_opacity)
            return;
        m_opacity = opacity;
        update();
    }

    QRectF boundingRectFor(const QRectF &rect) const override
    {
        // Room for every offset on the way, so that no step leaves a trail.
        return rect.adjusted(0, 0, 0, std::ceil(m_rise));
    }

protected:
    void draw(QPainter *painter) override
    {
        if (m_opacity <= 0)
            return;
        const QTransform world = painter->worldTransform();
        QPoint origin;
        const QPixmap picture = sourcePixmap(Qt::DeviceCoordinates, &origin, NoPad);
        if (picture.isNull())
            return;
        const QPointF shift
            = world.map(QPointF(0, m_rise * (1 - m_opacity))) - world.map(QPointF(0, 0));
        painter->save();
        painter->setWorldTransform(QTransform());
        painter->setOpacity(m_opacity);
        painter->drawPixmap(QPointF(origin) + shift, picture);
        painter->restore();
    }

private:
    double m_rise;
    double m_opacity = 1;
};

} // namespace

OpacityFade::OpacityFade(QWidget *target, double rise)
    : QObject(target)
    , m_target(target)
    , m_rise(std::max(rise, 0.0))
    , m_run(new QSequentialAnimationGroup(this))
    , m_fade(nullptr)
    , m_shown(!target->isHidden())
    , m_opacity(m_shown ? 1 : 0)
{
    connect(m_run, &QAbstractAnimation::finished, this, [this] {
        jumpTo(m_shown);
        emit finished();
    });
}

bool OpacityFade::isRunning() const
{
    return m_run->state() != QAbstractAnimation::Stopped;
}

QAbstractAnimation *OpacityFade::run() const
{
    return m_run;
}

QWidget *OpacityFade::fadeOutPicture(QWidget *target, const Motion::Curve &curve, double rise)
{
    QWidget *parent = target ? target->parentWidget() : nullptr;
    if (!parent || !target->isVisible() || target->size().isEmpty())
        return nullptr;
    auto *picture = new QLabel(parent);
    picture->setObjectName(QStringLiteral("leavingPicture"));
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->setPixmap(target->grab());
    picture->setGeometry(target->geometry());
    picture->show();
    // Under its siblings: what takes its place is drawn over it as it fades (a sibling under a
    // fading picture would not be drawn at all).
    picture->lower();
    auto *fade = new OpacityFade(picture, rise);
    connect(fade, &OpacityFade::finished, picture, &QObject::deleteLater);
    fade->fadeTo(false, curve);
    return picture;
}

OpacityFade *OpacityFade::of(const QWidget *target)
{
    return target
        ? target->findChild<OpacityFade *>(QStringLiteral("shownFade"), Qt::FindDirectChildrenOnly)
        : nullptr;
}

OpacityFade *OpacityFade::setShown(QWidget *target, bool shown,
                                   const std::optional<Motion::Curve> &curve)
{
    OpacityFade *fade = of(target);
    if (!fade) {
        fade = new OpacityFade(target);
        fade->setObjectName(QStringLiteral("shownFade"));
    }
    if (curve)
        fade->fadeTo(shown, *curve);
    else if (!fade->isRunning() || shown != fade->isShown())
        // Hidden or shown for good, also a widget never shown yet, which its window would
        // show with it.
        fade->jumpTo(shown);
    return fade;
}

void OpacityFade::fadeTo(bool shown, const Motion::Curve &curve, int delayMs)
{
    // A fade already on its way there keeps its pace.
    if (shown == m_shown && (isRunning() || m_opacity == (shown ? 1 : 0)))
        return;
    m_run->stop();
    m_run->clear();
    m_fade = new QVariantAnimation;
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (m_run->state() != QAbstractAnimation::Stopped)
            apply(std::clamp(value.toDouble(), 0.0, 1.0));
    });
    m_shown = shown;
    m_lastFadeMs = std::max(delayMs, 0) + curve.durationMs;
    m_fade->setStartValue(m_opacity);
    m_fade->setEndValue(shown ? 1.0 : 0.0);
    m_fade->setDuration(curve.durationMs);
    m_fade->setEasingCurve(curve.easing);
    if (delayMs > 0)
        m_run->addPause(delayMs);
    m_run->addAnimation(m_fade);
    // Shown at its present opacity while the fade runs; a hidden widget starts from 0, and
    // shows (at 0) from the start of a fade without delay, so that its place is taken at once.
    apply(m_opacity);
    m_run->start();
    if (delayMs <= 0)
        apply(m_opacity);
}

void OpacityFade::jumpTo(bool shown)
{
    m_run->stop();
    m_shown = shown;
    apply(shown ? 1 : 0);
}

void OpacityFade::apply(double opacity)
{
    m_opacity = opacity;
    if (opacity >= 1 && !isRunning()) {
        if (m_effect && m_target->graphicsEffect() == m_effect)
            m_target->setGraphicsEffect(nullptr);
        m_target->setVisible(true);
        return;
    }
    if (opacity <= 0 && !isRunning()) {
        m_target->setVisible(false);
        return;
    }
    if (!m_effect || m_target->graphicsEffect() != m_effect) {
        if (m_rise > 0)
            m_effect = new RiseFadeEffect(m_rise, m_target);
        else
            m_effect = new QGraphicsOpacityEffect(m_target);
        m_target->setGraphicsEffect(m_effect);
    }
    if (m_rise > 0)
        static_cast<RiseFadeEffect *>(m_effect.data())->set(opacity);
    else
        static_cast<QGraphicsOpacityEffect *>(m_effect.data())->setOpacity(opacity);
    m_target->setVisible(true);
}
