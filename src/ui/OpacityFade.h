#pragma once

#include "Motion.h"

#include <QObject>
#include <QPointer>

class QGraphicsOpacityEffect;
class QSequentialAnimationGroup;
class QVariantAnimation;
class QWidget;

// Fades one widget in or out. At opacity 0 the widget is hidden (it takes no clicks and is
// gone from accessibility); at 1 it is drawn plainly, with no effect on it.
class OpacityFade : public QObject
{
    Q_OBJECT
public:
    explicit OpacityFade(QWidget *target);

    bool isShown() const { return m_shown; }
    // The opacity drawn now.
    double opacity() const { return m_opacity; }
    bool isRunning() const;
    // The length of the last fade started, its delay included; 0 before the first.
    int lastFadeMs() const { return m_lastFadeMs; }
    // Moves to shown or hidden along the curve, starting after the delay.
    void fadeTo(bool shown, const Motion::Curve &curve, int delayMs = 0);
    // Shown or hidden at once, stopping a fade under way.
    void jumpTo(bool shown);

signals:
    // A fade reached its end.
    void finished();

private:
    void apply(double opacity);

    QWidget *m_target;
    QPointer<QGraphicsOpacityEffect> m_effect;
    QSequentialAnimationGroup *m_run;
    QVariantAnimation *m_fade;
    bool m_shown;
    double m_opacity;
    int m_lastFadeMs = 0;
};
