#include "KitButton.h"

#include "ValueAnimator.h"

#include <QPainter>

KitButton::KitButton(double pressedScale, const Motion::Curve &curve, QWidget *parent)
    : QAbstractButton(parent)
    , m_pressedScale(pressedScale)
    , m_curve(curve)
    , m_scale(new ValueAnimator(1, this))
{
    connect(this, &QAbstractButton::pressed, this,
            [this] { m_scale->animateTo(m_pressedScale, m_curve); });
    connect(this, &QAbstractButton::released, this, [this] { m_scale->animateTo(1, m_curve); });
}

bool KitButton::focusNextPrevChild(bool next)
{
    // Disabled while it has the focus (a sheet's submit as its write begins), the button would
    // hand the focus to the next control as Tab does, and a text field given the focus that
    // way selects its whole text for the next keystroke to replace. The focus goes nowhere
    // instead, until the person puts it somewhere.
    if (!isEnabled())
        return false;
    return QAbstractButton::focusNextPrevChild(next);
}

double KitButton::currentScale() const
{
    return m_scale->value();
}

void KitButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = currentScale();
    if (s != 1) {
        const QPointF c = QRectF(rect()).center();
        p.translate(c);
        p.scale(s, s);
        p.translate(-c);
    }
    paintButton(p);
}
