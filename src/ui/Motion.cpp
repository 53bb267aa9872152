#include "Motion.h"

#include <QPointF>
#include <QSettings>

namespace {

std::optional<bool> &overrideValue()
{
    static std::optional<bool> value;
    return value;
}

} // namespace

bool Motion::reduceMotion()
{
    if (overrideValue())
        return *overrideValue();
    // Read once per process. A settings object made on this thread waits while another thread
    // writes the settings file (the file's lock is held until the write is on disk), and
    // animations start in the busiest moments, the sign-in's own writes among them.
    static const bool stored = QSettings().value(QLatin1String(settingsKey), false).toBool();
    return stored;
}

void Motion::overrideReduceMotion(std::optional<bool> value)
{
    overrideValue() = value;
}

Motion::Curve Motion::hoverSpring()
{
    return {400, QEasingCurve(QEasingCurve::OutCubic)};
}

Motion::Curve Motion::pressEaseOut()
{
    return {90, QEasingCurve(QEasingCurve::OutQuad)};
}

Motion::Curve Motion::toggleSlide()
{
    return {160, QEasingCurve(QEasingCurve::OutCubic)};
}

Motion::Curve Motion::pageSpring()
{
    return {320, QEasingCurve(QEasingCurve::OutCubic)};
}

Motion::Curve Motion::iconPressSpring()
{
    QEasingCurve curve(QEasingCurve::OutBack);
    curve.setOvershoot(1.4);
    return {260, curve};
}

Motion::Curve Motion::stateSpring()
{
    return {400, QEasingCurve(QEasingCurve::OutCubic)};
}

Motion::Curve Motion::sidebarSpring()
{
    return {280, QEasingCurve(QEasingCurve::OutCubic)};
}

QEasingCurve Motion::slideEasing()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.2, 0), QPointF(0, 1), QPointF(1, 1));
    return curve;
}

Motion::Curve Motion::reducedEaseOut()
{
    return {80, QEasingCurve(QEasingCurve::OutQuad)};
}
