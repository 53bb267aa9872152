/*
 * Holds a row and answers a new token by swinging it sideways or, under reduced motion, dimming it
 * briefly. setToken raises m_generation and starts runStep, which animates one offset and
 * schedules the next with a timer. m_offset is the row's current shift, shared by the animation,
 * the reset and resizeEvent.
 */
#include "FieldShake.h"

#include "Motion.h"

#include <QEvent>

#include <algorithm>
#include <QGraphicsOpacityEffect>
#include <QTimer>
#include <QVariantAnimation>

namespace {

// The list ends in 0 so that the row comes to rest in its place, after seven steps of 80 ms, about
// 560 ms in all.
constexpr double shakeOffsets[] = {6, -6, 4, -4, 2, -2, 0};

} // namespace

FieldShake::FieldShake(QWidget *content, QWidget *parent)
    : QWidget(parent)
    , m_content(content)
    , m_opacity(new QGraphicsOpacityEffect(content))
    , m_animation(new QVariantAnimation(this))
{
    m_content->setParent(this);
    m_opacity->setOpacity(1);
    m_opacity->setEnabled(false);
    // The dim is drawn on the row itself, so that the holder stays free for its form's own
    // effects (a row that fades in as it is revealed).
    m_content->setGraphicsEffect(m_opacity);
    m_reduceMotion = Motion::reduceMotion();
    m_animation->setDuration(stepMilliseconds);
    m_animation->setEasingCurve(QEasingCurve::OutQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_offset = value.toDouble();
        m_content->move(qRound(m_offset), 0);
    });
    setSizePolicy(m_content->sizePolicy());
}

void FieldShake::setToken(int token)
{
    if (token == m_token)
        return;
    m_token = token;
    // Pending timers are not cancelled. They carry the number they were started with and do
    // nothing once it is out of date.
    const int generation = ++m_generation;
    if (token <= 0) {
        // Stopped first, or the running animation would move the row away from 0 again.
        m_animation->stop();
        setOffset(0);
        setDim(false);
        return;
    }
    if (m_reduceMotion) {
        setDim(true);
        QTimer::singleShot(stepMilliseconds, this, [this, generation] {
            if (m_generation == generation)
                setDim(false);
        });
        return;
    }
    runStep(generation, 0);
}

void FieldShake::runStep(int generation, int index)
{
    if (m_generation != generation || index >= int(std::size(shakeOffsets)))
        return;
    // start() does nothing on an animation that is still running, and the timer is as long as the
    // animation, so the previous step may not have ended. Starting from m_offset avoids a jump: a
    // shake interrupted at 3.2 goes on from 3.2 to 6.
    m_animation->stop();
    m_animation->setStartValue(m_offset);
    m_animation->setEndValue(shakeOffsets[index]);
    m_animation->start();
    QTimer::singleShot(stepMilliseconds, this,
                       [this, generation, index] { runStep(generation, index + 1); });
}

void FieldShake::setOffset(double offset)
{
    m_offset = offset;
    m_content->move(qRound(offset), 0);
}

void FieldShake::setDim(bool dim)
{
    m_dim = dim;
    m_opacity->setOpacity(dim ? 0.45 : 1);
    // The effect is on only while dimmed, so at other times the row paints directly and not
    // through an off-screen image.
    m_opacity->setEnabled(dim);
}

QSize FieldShake::sizeHint() const
{
    // A size hint does not include a minimum set on the content, and no layout here adds it: a
    // hint of 200 by 32 with a minimum height of 44 gives 200 by 44.
    return m_content->sizeHint().expandedTo(m_content->minimumSize());
}

QSize FieldShake::minimumSizeHint() const
{
    return m_content->minimumSizeHint().expandedTo(m_content->minimumSize());
}

bool FieldShake::hasHeightForWidth() const
{
    return m_content->hasHeightForWidth();
}

int FieldShake::heightForWidth(int width) const
{
    return std::max(m_content->heightForWidth(width), m_content->minimumHeight());
}

void FieldShake::resizeEvent(QResizeEvent *)
{
    // Keeps the current shift, so a resize during a shake does not snap the row back.
    m_content->setGeometry(qRound(m_offset), 0, width(), height());
}

bool FieldShake::event(QEvent *event)
{
    // The holder has no layout, so a request from the content would end here; this passes it on to
    // the layout above.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}
