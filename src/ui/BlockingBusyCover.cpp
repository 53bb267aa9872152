/*
 * Blocks a parent's content by lying over it, taking the focus and accepting mouse events. An
 * event filter on the parent keeps the cover at full size and, while shown, on top. The label is
 * never painted: it serves as the accessible name, and only while the cover is shown.
 */
#include "BlockingBusyCover.h"

#include "Palette.h"
#include "ProgressSpinner.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

BlockingBusyCover::BlockingBusyCover(const QString &label, QWidget *parent)
    : QWidget(parent)
    , m_spinner(new ProgressSpinner(ProgressSpinner::ControlSize::Regular, this))
    , m_label(label)
{
    setObjectName(QStringLiteral("blockingBusyCover"));
    setFocusPolicy(Qt::StrongFocus);
    if (parent)
        parent->installEventFilter(this);
    // Without an explicit hide the cover would appear together with its parent.
    QWidget::setVisible(false);
}

void BlockingBusyCover::setLabel(const QString &label)
{
    m_label = label;
    // While hidden the name stays empty; setCoverVisible() applies the label on the next show.
    if (m_visible)
        setAccessibleName(label);
}

void BlockingBusyCover::setCoverVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    // The label is used as it is, not looked up.
    setAccessibleName(visible ? m_label : QString());
    if (visible) {
        cover();
        QWidget::setVisible(true);
        // Children added while the cover was hidden may lie above it.
        raise();
        setFocus(Qt::OtherFocusReason);
    } else {
        QWidget::setVisible(false);
    }
}

void BlockingBusyCover::cover()
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
}

bool BlockingBusyCover::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        // Resizes are followed even while hidden. A new child starts on top of its siblings, so a
        // shown cover raises itself again.
        if (event->type() == QEvent::Resize)
            cover();
        else if (event->type() == QEvent::ChildAdded && m_visible)
            raise();
    }
    return QWidget::eventFilter(watched, event);
}

void BlockingBusyCover::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Palette::withOpacity(Palette::inkColor(), 0.14));
}

void BlockingBusyCover::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSize s = m_spinner->sizeHint();
    // Centred: a 32-wide spinner in a 400-wide cover starts at 184.
    m_spinner->setGeometry(
        QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s));
}

void BlockingBusyCover::mousePressEvent(QMouseEvent *event)
{
    // An ignored event would travel on to the parent.
    event->accept();
}

void BlockingBusyCover::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void BlockingBusyCover::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void BlockingBusyCover::wheelEvent(QWheelEvent *event)
{
    event->accept();
}
