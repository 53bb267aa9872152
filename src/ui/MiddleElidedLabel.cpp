/*
 * Keeps the whole text in m_full and recuts it from there on a new text or width, so a widened
 * label regains what was cut.
 */
#include "MiddleElidedLabel.h"

MiddleElidedLabel::MiddleElidedLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void MiddleElidedLabel::setFullText(const QString &text)
{
    if (text == m_full)
        return;
    m_full = text;
    elide();
}

QSize MiddleElidedLabel::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

void MiddleElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void MiddleElidedLabel::elide()
{
    const int room = contentsRect().width();
    const QString shown
        = room > 0 ? fontMetrics().elidedText(m_full, Qt::ElideMiddle, room) : m_full;
    // Setting only a changed text spares a needless layout pass on resize.
    if (shown != QLabel::text())
        setText(shown);
}
