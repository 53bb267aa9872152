/*
 * Wraps a content widget in a button and scales it through a graphics effect. The style picks the
 * scale and curve handed to KitButton, and paintEvent() passes the current scale on to the effect.
 * The content has no layout, so setContent() and resizeEvent() fit it to the button.
 */
#include "PressScaleButton.h"

#include "ScaleEffect.h"
#include "ShapePaths.h"

#include <QPainterPath>

double PressScaleButton::pressedScaleOf(Style style)
{
    return style == Style::TaskButtonStyle ? 0.86 : 0.97;
}

Motion::Curve PressScaleButton::curveOf(Style style)
{
    return style == Style::TaskButtonStyle ? Motion::iconPressSpring() : Motion::pressEaseOut();
}

PressScaleButton::PressScaleButton(Style style, QWidget *content, QWidget *parent)
    : KitButton(pressedScaleOf(style), curveOf(style), parent)
    , m_style(style)
{
    if (style == Style::TaskCardPressStyle)
        setFocusPolicy(Qt::NoFocus);
    setContent(content);
}

void PressScaleButton::setContent(QWidget *content)
{
    if (m_content == content)
        return;
    // A widget owns its graphics effect, so the old effect goes with the old content and its
    // pointer is only cleared.
    delete m_content;
    m_content = content;
    m_effect = nullptr;
    if (!m_content)
        return;
    m_content->setParent(this);
    // Clicks go to the button, not to the label.
    m_content->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_effect = new ScaleEffect(m_content);
    m_content->setGraphicsEffect(m_effect);
    m_content->setGeometry(rect());
    // setParent() hides a widget, so it has to be shown again.
    m_content->show();
    updateGeometry();
}

QSize PressScaleButton::sizeHint() const
{
    return m_content ? m_content->sizeHint() : QSize(0, 0);
}

QSize PressScaleButton::minimumSizeHint() const
{
    return m_content ? m_content->minimumSizeHint() : QSize(0, 0);
}

// The content widget draws the label itself.
void PressScaleButton::paintButton(QPainter &)
{ }

void PressScaleButton::paintEvent(QPaintEvent *event)
{
    if (m_effect)
        m_effect->setScale(currentScale());
    KitButton::paintEvent(event);
}

bool PressScaleButton::hitButton(const QPoint &pos) const
{
    // A press in the cut-off corner, such as at (1, 1) on a card of 200 by 100, does not count as
    // a hit.
    if (m_style == Style::TaskCardPressStyle)
        return ShapePaths::continuousRoundedRect(QRectF(rect()), 28).contains(QPointF(pos));
    return rect().contains(pos);
}

void PressScaleButton::resizeEvent(QResizeEvent *event)
{
    KitButton::resizeEvent(event);
    if (m_content)
        m_content->setGeometry(rect());
}
