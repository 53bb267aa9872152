#include "KelvraFeedback.h"

#include "ErrorText.h"

KelvraFeedback::KelvraFeedback(QWidget *parent)
    : QLabel(parent)
{
    // Text from the service is never read as rich text.
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setWordWrap(true);
}

void KelvraFeedback::setMessage(const QString &message)
{
    m_message = message;
    // Looked up on every set, so that a message set again after a change of language follows it.
    const QString shown = errorText(message);
    if (text() != shown)
        setText(shown);
}

void KelvraFeedback::setTextColor(const QColor &color)
{
    QPalette palette = this->palette();
    if (testAttribute(Qt::WA_SetPalette) && palette.color(QPalette::WindowText) == color)
        return;
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    setPalette(palette);
}
