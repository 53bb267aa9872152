#include "KelvraFeedback.h"

#include "ErrorText.h"
#include "KelvraFonts.h"
#include "Palette.h"

KelvraFeedback::KelvraFeedback(QWidget *parent)
    : QLabel(parent)
{
    // Text from the service is never read as rich text.
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setWordWrap(true);
}

KelvraFeedback *KelvraFeedback::failureLine(const QString &name, QWidget *parent)
{
    auto *line = new KelvraFeedback(parent);
    line->setObjectName(name);
    line->setFont(KelvraFonts::system(13, QFont::Medium));
    line->setTextColor(Palette::dangerRed());
    return line;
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
