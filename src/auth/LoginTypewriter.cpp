/*
 * Paints the typed text and caret of a progress object, or the first phrase standing still, in a
 * widget whose size hint comes from the phrases, so typing leaves the layout alone. Each change
 * signal reaches progressChanged, which compares the progress with what was last drawn and
 * repaints the difference; paintEvent draws from the same cached rectangles. Those rectangles are
 * dropped on a resize, the text measures when the phrases or the font change.
 */
#include "LoginTypewriter.h"

#include "KelvraFonts.h"
#include "LoginTypingProgress.h"
#include "Palette.h"

#include <QPaintEvent>
#include <QPainter>

// U+2060 is the word joiner: it forbids a line break before the vertical bar, so wrapping can't
// leave the caret alone on the next line.
const QString LoginTypewriter::caret = QString(QChar(0x2060)) + QChar(0x2502);

LoginTypewriter::LoginTypewriter(LoginTypingProgress *progress, QWidget *parent)
    : QWidget(parent)
    , m_progress(progress)
{
    setObjectName(QStringLiteral("loginTypewriter"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(m_progress, &LoginTypingProgress::changed, this, &LoginTypewriter::progressChanged);
}

void LoginTypewriter::setPhrases(const QStringList &phrases)
{
    if (phrases == m_phrases)
        return;
    m_phrases = phrases;
    m_stillBox.reset();
    m_measures.reset();
    // value(0) answers an empty string for an empty list, so having no phrases needs no special
    // case.
    setAccessibleName(m_phrases.value(0));
    updateGeometry();
    update();
}

void LoginTypewriter::setAnimates(bool animates)
{
    if (animates == m_animates)
        return;
    m_animates = animates;
    // progressChanged ignores the progress while the text is still, so the record of what is drawn
    // is brought up to date before comparisons resume.
    m_drawnTyped = m_progress->typed();
    m_drawnCaret = m_progress->caretVisible();
    m_drawnLine.reset();
    update();
}

void LoginTypewriter::progressChanged()
{
    if (!m_animates)
        return;
    const QString typed = m_progress->typed();
    const bool caretShown = m_progress->caretVisible();
    // Glyphs may reach a little past their advance; the margin keeps their edges in the update.
    const QMargins ink(2, 2, 2, 2);
    // The old rectangle is needed to erase the old text, but a resize or a switch of mode may have
    // dropped it.
    if (!m_drawnLine)
        m_drawnLine = lineFor(m_drawnTyped);
    QRect changed;
    if (typed != m_drawnTyped) {
        // A copy, because the next line overwrites m_drawnLine. Centred text shifts with every
        // change of width, so the old and new places both need repainting.
        const Line before = *m_drawnLine;
        m_drawnLine = lineFor(typed);
        changed
            = before.text.united(before.caret).united(m_drawnLine->text).united(m_drawnLine->caret)
            + ink;
    } else if (caretShown != m_drawnCaret) {
        changed = m_drawnLine->caret + ink;
    }
    // Recorded before repaint, which runs paintEvent synchronously: it then finds the text
    // unchanged and reuses the line measured above.
    m_drawnTyped = typed;
    m_drawnCaret = caretShown;
    // Painted at once rather than from a posted request: one pass of the event loop a change.
    if (!changed.isEmpty())
        repaint(changed);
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
    return phrasesHeightFor(textFont(), width);
}

QSize LoginTypewriter::sizeHint() const
{
    return phrasesSize(textFont());
}

LoginTypewriter::Measures &LoginTypewriter::measuresIn(const QFont &font) const
{
    if (!m_measures || m_measures->font != font)
        m_measures.emplace(Measures {font, QSize(), {}});
    return *m_measures;
}

const QSize &LoginTypewriter::phrasesSize(const QFont &font) const
{
    Measures &measures = measuresIn(font);
    // A default QSize is invalid and marks a size not yet measured. With no phrases the result is
    // 0 wide and one line high, which is valid and so is kept.
    if (!measures.size.isValid()) {
        const QFontMetrics metrics(font);
        int width = 0;
        for (const QString &phrase : m_phrases)
            width = qMax(width, metrics.horizontalAdvance(phrase + caret));
        // phrasesHeightFor looks up the measures with the same font, so the reference held here
        // stays valid.
        measures.size = QSize(width, phrasesHeightFor(font, width));
    }
    return measures.size;
}

int LoginTypewriter::phrasesHeightFor(const QFont &font, int width) const
{
    Measures &measures = measuresIn(font);
    const auto known = measures.heightForWidth.constFind(width);
    if (known != measures.heightForWidth.cend())
        return *known;
    const QFontMetrics metrics(font);
    // Starting from one line keeps that height reserved when there are no phrases.
    int height = metrics.height();
    for (const QString &phrase : m_phrases) {
        // The height of 10000 just leaves room for wrapped lines. A requested width of 0 or less
        // is measured as 1.
        const QRect box = metrics.boundingRect(QRect(0, 0, qMax(width, 1), 10000),
                                               Qt::AlignHCenter | Qt::TextWordWrap, phrase + caret);
        height = qMax(height, box.height());
    }
    // A window resized by hand passes through many widths: only the recent ones are kept.
    if (measures.heightForWidth.size() >= 64)
        measures.heightForWidth.clear();
    measures.heightForWidth.insert(width, height);
    return height;
}

LoginTypewriter::Line LoginTypewriter::lineFor(const QString &typed) const
{
    // The caret keeps its place while hidden, so the text never moves when it blinks.
    const QFontMetrics metrics(textFont());
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    const QRect full = metrics.boundingRect(rect(), flags, typed + caret);
    // One line in practice: the typed text, then the caret right after it.
    const int typedWidth = metrics.horizontalAdvance(typed);
    const int caretWidth = metrics.horizontalAdvance(caret);
    // Centres text and caret as one unit within the measured box. With the box at 40 and 100 wide,
    // text 90 and caret 8, the text starts at 40 + (100 - 98) / 2 = 41 and the caret at 131.
    const int left = full.left() + (full.width() - typedWidth - caretWidth) / 2;
    return {QRect(left, full.top(), typedWidth + 1, full.height()),
            QRect(left + typedWidth, full.top(), caretWidth + 1, full.height())};
}

void LoginTypewriter::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Both boxes were measured against the old rect().
    m_drawnLine.reset();
    m_stillBox.reset();
}

void LoginTypewriter::paintEvent(QPaintEvent *event)
{
    // Repaints for neighbours (the floating icons) that miss the text draw nothing.
    const QMargins ink(2, 2, 2, 2);
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    if (!m_animates) {
        if (!m_stillBox)
            m_stillBox = QFontMetrics(textFont()).boundingRect(rect(), flags, m_phrases.value(0));
        if (!event->region().intersects(*m_stillBox + ink))
            return;
        QPainter painter(this);
        painter.setFont(textFont());
        painter.setPen(Palette::mutedInkColor());
        painter.drawText(rect(), flags, m_phrases.value(0));
        return;
    }
    const QString typed = m_progress->typed();
    // Catches paints that come before any progress change, or after a resize, when no line is
    // cached.
    if (!m_drawnLine || typed != m_drawnTyped) {
        m_drawnTyped = typed;
        m_drawnLine = lineFor(typed);
    }
    const Line &line = *m_drawnLine;
    if (!event->region().intersects(line.text.united(line.caret) + ink))
        return;
    QPainter painter(this);
    painter.setFont(textFont());
    painter.setPen(Palette::mutedInkColor());
    painter.drawText(line.text, Qt::AlignLeft | Qt::AlignTop, typed);
    if (m_progress->caretVisible())
        painter.drawText(line.caret, Qt::AlignLeft | Qt::AlignTop, caret);
}
