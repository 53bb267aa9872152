#include "LoginTypewriter.h"

#include "KelvraFonts.h"
#include "LoginTypingProgress.h"
#include "Palette.h"

#include <QPainter>

const QString LoginTypewriter::caret = QString(QChar(0x2060)) + QChar(0x2502);

LoginTypewriter::LoginTypewriter(LoginTypingProgress *progress, QWidget *parent)
    : QWidget(parent)
    , m_progress(progress)
{
    setObjectName(QStringLiteral("loginTypewriter"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(m_progress, &LoginTypingProgress::changed, this, [this] {
        if (m_animates)
            update();
    });
}

void LoginTypewriter::setPhrases(const QStringList &phrases)
{
    if (phrases == m_phrases)
        return;
    m_phrases = phrases;
    setAccessibleName(m_phrases.value(0));
    updateGeometry();
    update();
}

void LoginTypewriter::setAnimates(bool animates)
{
    if (animates == m_animates)
        return;
    m_animates = animates;
    update();
}

QString LoginTypewriter::shownText() const
{
    if (m_animates)
        return m_progress->typed() + caret;
    return m_phrases.value(0);
}

QFont LoginTypewriter::textFont() const
{
    return KelvraFonts::system(15, QFont::Light);
}

int LoginTypewriter::heightForWidth(int width) const
{
    const QFontMetrics metrics(textFont());
    int height = metrics.height();
    for (const QString &phrase : m_phrases) {
        const QRect box = metrics.boundingRect(QRect(0, 0, qMax(width, 1), 10000),
                                               Qt::AlignHCenter | Qt::TextWordWrap, phrase + caret);
        height = qMax(height, box.height());
    }
    return height;
}

QSize LoginTypewriter::sizeHint() const
{
    const QFontMetrics metrics(textFont());
    int width = 0;
    for (const QString &phrase : m_phrases)
        width = qMax(width, metrics.horizontalAdvance(phrase + caret));
    return {width, heightForWidth(width)};
}

void LoginTypewriter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(textFont());
    const QColor ink = Palette::mutedInkColor();
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    if (!m_animates) {
        painter.setPen(ink);
        painter.drawText(rect(), flags, m_phrases.value(0));
        return;
    }
    // The caret keeps its place while hidden, so the text never moves when it blinks.
    const QString typed = m_progress->typed();
    const QFontMetrics metrics(painter.font());
    const QRect full = metrics.boundingRect(rect(), flags, typed + caret);
    painter.setPen(ink);
    // One line in practice: draw the typed text, then the caret right after it.
    const int typedWidth = metrics.horizontalAdvance(typed);
    const int caretWidth = metrics.horizontalAdvance(caret);
    const int left = full.left() + (full.width() - typedWidth - caretWidth) / 2;
    painter.drawText(QRect(left, full.top(), typedWidth + 1, full.height()),
                     Qt::AlignLeft | Qt::AlignTop, typed);
    if (m_progress->caretVisible())
        painter.drawText(QRect(left + typedWidth, full.top(), caretWidth + 1, full.height()),
                         Qt::AlignLeft | Qt::AlignTop, caret);
}
