#pragma once

#include "Motion.h"

#include <QObject>
#include <QPointer>

#include <optional>

class QAbstractAnimation;
class QGraphicsEffect;
class QSequentialAnimationGroup;
class QVariantAnimation;
class QWidget;

// Fades one widget in or out. At opacity 0 the widget is hidden (it takes no clicks and is
// gone from accessibility); at 1 it is drawn plainly, with no effect on it. With a rise, the
// widget is also drawn that many points below its place while it fades: it comes up into
// place as it fades in and sinks as it fades out (its place in a layout does not move).
class OpacityFade : public QObject
{
    Q_OBJECT
public:
    explicit OpacityFade(QWidget *target, double rise = 0);

    // Leaves a picture of `target` where it stands, fading out (and sinking by `rise`), and
    // gone when the fade ends; the caller hides or deletes the target itself. The picture takes
    // no clicks. Null when the target shows nothing.
    static QWidget *fadeOutPicture(QWidget *target, const Motion::Curve &curve, double rise = 0);
    // Shows or hides `target` through its own fade (made on first use): along `curve` when
    // there is one, else at once. A fade under way to the same end keeps its pace.
    static OpacityFade *setShown(QWidget *target, bool shown,
                                 const std::optional<Motion::Curve> &curve);
    // The fade `setShown` made for `target`; null when none.
    static OpacityFade *of(const QWidget *target);

    bool isShown() const { return m_shown; }
    // The opacity drawn now.
    double opacity() const { return m_opacity; }
    // How far below its place the widget is drawn now.
    double offset() const { return m_rise * (1 - m_opacity); }
    // The fade under way, its delay included, for a test to set its time.
    QAbstractAnimation *run() const;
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
    double m_rise;
    QPointer<QGraphicsEffect> m_effect;
    QSequentialAnimationGroup *m_run;
    QVariantAnimation *m_fade;
    bool m_shown;
    double m_opacity;
    int m_lastFadeMs = 0;
};
