#include "OpacityFade.h"

#include <QGraphicsOpacityEffect>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>

OpacityFade::OpacityFade(QWidget *target)
    : QObject(target)
    , m_target(target)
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
    return m_run->state() == QAbstractAnimation::Running;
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
        if (m_run->state() == QAbstractAnimation::Running)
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
    // Shown at its present opacity while the fade runs; a hidden widget starts from 0.
    apply(m_opacity);
    m_run->start();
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
        m_effect = new QGraphicsOpacityEffect(m_target);
        m_target->setGraphicsEffect(m_effect);
    }
    m_effect->setOpacity(opacity);
    m_target->setVisible(true);
}
