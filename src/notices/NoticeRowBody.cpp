/*
 * Paints a row's text in one of two layouts, title over notes or a single detail text, chosen by
 * whichever setter ran last. Each setter compares, stores, clears the other layout's texts and
 * invalidates the image, which paintContent then redraws. Both layouts go through drawLines, which
 * wraps, limits and elides the text.
 */
#include "NoticeRowBody.h"

#include "KelvraFonts.h"
#include "Palette.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {

constexpr int titleToNotes = 10;

QFont titleFont()
{
    return KelvraFonts::system(14, QFont::Medium);
}

QFont notesFont()
{
    return KelvraFonts::system(13);
}

QFont detailFont()
{
    return KelvraFonts::system(14);
}

// Draws `text` wrapped to the width of `box`, at most `maxLines` lines from its top; the last
// line ends with an ellipsis when text is left over.
void drawLines(QPainter &painter, const QString &text, const QFont &font, const QColor &color,
               const QRectF &box, int maxLines)
{
    const QFontMetricsF metrics(font);
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignLeading);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QTextLine> lines;
    double y = 0;
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(box.width());
        line.setPosition(QPointF(0, y));
        // The line's own height: fallback fonts of the Chinese text may stand taller.
        y += line.height();
        lines << line;
    }
    layout.endLayout();
    if (lines.isEmpty())
        return;
    const QTextLine last = lines.last();
    // With 100 characters and a last line covering 30 to 59, the end is 60, below 100, so text is
    // left over.
    const bool leftOver = last.textStart() + last.textLength() < text.size();
    painter.save();
    // Keeps lines that stand taller than the box from painting outside it.
    painter.setClipRect(box);
    painter.setPen(color);
    painter.setFont(font);
    for (qsizetype index = 0; index < lines.size(); ++index) {
        // The cut-off last line is drawn below with its ellipsis, not here as well.
        if (index == lines.size() - 1 && leftOver)
            break;
        lines.at(index).draw(&painter, box.topLeft());
    }
    if (leftOver) {
        // Takes everything from the start of the last line, so the ellipsis falls at the box's
        // edge and not at the word wrap. Line breaks become spaces because this is drawn as one
        // line.
        const QString rest = text.mid(last.textStart()).simplified();
        // drawText places text by its baseline, hence the line's top plus its ascent.
        painter.drawText(QPointF(box.left(), box.top() + last.y() + last.ascent()),
                         metrics.elidedText(rest, Qt::ElideRight, box.width()));
    }
    painter.restore();
}

} // namespace

NoticeRowBody::NoticeRowBody(QWidget *parent)
    : ImageBackedWidget(parent)
{
    // The width is ignored so that a long text cannot widen the row. The height is rounded up: a
    // title font 16.3 high gives 17 + 10 + 36 = 63.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The title line, the gap and the notes' two lines, whatever the row leaves below them.
    setFixedHeight(int(std::ceil(QFontMetricsF(titleFont()).height())) + titleToNotes
                   + notesHeight);
}

void NoticeRowBody::setHandleTexts(const QString &title, const QString &notes)
{
    // The layout flag is compared too, since switching layouts needs a redraw even if the texts
    // match.
    if (m_handle && title == m_title && notes == m_notes)
        return;
    m_handle = true;
    m_title = title;
    m_notes = notes;
    m_detail.clear();
    invalidate();
}

void NoticeRowBody::setDetailText(const QString &detail)
{
    if (!m_handle && detail == m_detail)
        return;
    m_handle = false;
    m_detail = detail;
    m_title.clear();
    m_notes.clear();
    invalidate();
}

void NoticeRowBody::paintContent(QPainter &painter) const
{
    const QRectF area(rect());
    if (!m_handle) {
        drawLines(painter, m_detail, detailFont(), Palette::inkColor(), area, 3);
        return;
    }
    // Left unrounded here; as the widget's height was rounded up, the notes' box still ends inside
    // it.
    const double titleHeight = QFontMetricsF(titleFont()).height();
    drawLines(painter, m_title, titleFont(), Palette::inkColor(),
              QRectF(area.left(), area.top(), area.width(), titleHeight), 1);
    drawLines(
        painter, m_notes, notesFont(), Palette::mutedInkColor(),
        QRectF(area.left(), area.top() + titleHeight + titleToNotes, area.width(), notesHeight), 2);
}
