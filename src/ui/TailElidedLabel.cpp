#include "TailElidedLabel.h"

#include "TextMeasures.h"

#include <QEvent>
#include <QtMath>

TailElidedLabel::TailElidedLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void TailElidedLabel::setFullText(const QString &text)
{
    if (text == m_full)
        return;
    m_full = text;
    updateGeometry();
    elide();
}

QSize TailElidedLabel::sizeHint() const
{
    // The text's own width, rounded up: the whole-pixel advance may fall short of it, and a
    // label given exactly its hint would then cut its last letters.
    const QMargins margins = contentsMargins();
    return {qCeil(TextMeasures::advance(font(), m_full)) + margins.left() + margins.right(),
            QLabel::sizeHint().height()};
}

QSize TailElidedLabel::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

void TailElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        elide();
    }
}

void TailElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void TailElidedLabel::elide()
{
    const int room = contentsRect().width();
    const QString shown
        = room > 0 ? fontMetrics().elidedText(m_full, Qt::ElideRight, room) : m_full;
    if (shown != QLabel::text())
        setText(shown);
}
