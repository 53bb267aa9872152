/*
 * Paints one record row by hand and leaves just the cover to a child widget. The setters store new
 * state and ask for a repaint when something changed; placeCover moves the cover, and paintEvent
 * takes the left edge of the text from where the cover now stands. Painting works inwards:
 * selection mark at the left, tag at the right, then caption, link and date line in the width that
 * remains. sizeHint and paintEvent use the same fonts and gaps and must be changed together.
 */
#include "PublishRecordRow.h"

#include "KelvraFonts.h"
#include "KitText.h"
#include "Palette.h"
#include "ProfileSelectMark.h"
#include "PublishCover.h"
#include "PublishRules.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

namespace {

const char *const rowNoneMark = QT_TRANSLATE_NOOP("Kelvra", "无");
constexpr int itemGap = 12;
constexpr int lineGap = 2;

// The font is built on first call and then shared. A QFont needs the running application object,
// so a global constant built before main would be too early.
const QFont &captionFont()
{
    static const QFont font = KelvraFonts::system(15);
    return font;
}

const QFont &linkFont()
{
    static const QFont font = KelvraFonts::system(13);
    return font;
}

const QFont &smallFont()
{
    static const QFont font = KelvraFonts::system(11);
    return font;
}

// A missing text and an empty one both give the translated mark, so a row has no blank line in
// their place.
QString shown(const std::optional<QString> &text)
{
    return text && !text->isEmpty() ? *text : kitText(rowNoneMark);
}

} // namespace

PublishRecordRow::PublishRecordRow(QWidget *parent)
    : QWidget(parent)
    , m_cover(new PublishCover(this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void PublishRecordRow::setRecord(const KelvraVideoRecord &record, const QString &dateLine,
                                 bool showsGift)
{
    // Equal input ends here, so refreshing a list with unchanged records costs no repaint.
    if (m_record == record && m_dateLine == dateLine && m_showsGift == showsGift)
        return;
    m_record = record;
    m_dateLine = dateLine;
    m_showsGift = showsGift;
    // The cover takes a plain string, so a missing caption is passed as an empty one.
    m_cover->setCover(record.coverURL, record.caption.value_or(QString()));
    update();
}

void PublishRecordRow::setSelection(bool selecting, bool selected)
{
    if (m_selecting == selecting && m_selected == selected)
        return;
    m_selecting = selecting;
    m_selected = selected;
    // Entering or leaving select mode shifts the cover, and paintEvent reads its position, so the
    // move comes before the repaint.
    placeCover();
    update();
}

QSize PublishRecordRow::sizeHint() const
{
    // Room for two caption lines is reserved whatever the caption holds, so the height does not
    // depend on the record. With line heights of 18, 16 and 13 the text needs 2 * 18 + 16 + 13 + 2
    // * 2 = 69 pixels. The vertical size policy is Fixed, so a layout takes this height as it is.
    const int text = 2 * QFontMetrics(captionFont()).height() + QFontMetrics(linkFont()).height()
        + QFontMetrics(smallFont()).height() + 2 * lineGap;
    return {240, std::max(text, int(PublishCover::side))};
}

void PublishRecordRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCover();
}

void PublishRecordRow::placeCover()
{
    // The mark's column exists in select mode alone; otherwise the cover starts at 0.
    const int left = m_selecting ? ProfileSelectMark::side + itemGap : 0;
    m_cover->move(left, (height() - PublishCover::side) / 2);
}

void PublishRecordRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = rect();
    if (m_selecting) {
        ProfileSelectMark::paintMark(
            painter, QPointF(0, (area.height() - ProfileSelectMark::side) / 2.0), m_selected, true);
    }
    // QRect::right() is x + width - 1, hence the + 1. A cover 48 wide at x = 0 gives 47 + 1 + 12 =
    // 60.
    const int left = m_cover->geometry().right() + 1 + itemGap;
    int right = area.width();
    const QColor muted = Palette::withOpacity(Palette::inkColor(), 0.46);
    if (m_showsGift) {
        const QString tag = kitText(PublishRules::giftTag(m_record.gift));
        const QFontMetrics metrics(smallFont());
        const int width = metrics.horizontalAdvance(tag);
        painter.setFont(smallFont());
        painter.setPen(m_record.gift ? Palette::dangerRed() : muted);
        painter.drawText(QRect(right - width, 0, width, area.height()),
                         Qt::AlignRight | Qt::AlignVCenter, tag);
        // Text must stop short of the tag: in a row 300 wide with a tag of 30, the right limit
        // becomes 300 - 42 = 258.
        right -= width + itemGap;
    }
    // A row too narrow for its parts gives width 0 instead of a negative one.
    const int width = std::max(0, right - left);

    // The caption takes up to two lines.
    const QFontMetrics captionMetrics(captionFont());
    const QString caption = shown(m_record.caption);
    QTextLayout layout(caption, captionFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (int i = 0; i < 2; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        lines << caption.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    // Two full lines may leave text over. If a caption of 30 characters breaks at 12 and 24, the
    // second line is replaced by the elided form of everything from 12 on. Eliding just the 12
    // characters laid out there would add no ellipsis, because they fit.
    if (lines.size() == 2 && caption.size() > lines.join(QString()).size())
        lines[1]
            = captionMetrics.elidedText(caption.mid(lines.at(0).size()), Qt::ElideRight, width);
    const QFontMetrics linkMetrics(linkFont());
    const QFontMetrics smallMetrics(smallFont());
    // The block counts the lines really laid out, so a one-line caption is still centred with its
    // link and date.
    const int block = int(lines.size()) * captionMetrics.height() + linkMetrics.height()
        + smallMetrics.height() + 2 * lineGap;
    int top = (area.height() - block) / 2;
    painter.setFont(captionFont());
    painter.setPen(Palette::inkColor());
    for (const QString &line : std::as_const(lines)) {
        painter.drawText(QRect(left, top, width, captionMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, line);
        top += captionMetrics.height();
    }
    top += lineGap;
    // The same test as in shown(): when the link is replaced by the mark, the mark is drawn in
    // red.
    const bool hasLink = m_record.url && !m_record.url->isEmpty();
    painter.setFont(linkFont());
    painter.setPen(hasLink ? Palette::mutedInkColor() : Palette::dangerRed());
    painter.drawText(QRect(left, top, width, linkMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     linkMetrics.elidedText(shown(m_record.url), Qt::ElideRight, width));
    top += linkMetrics.height() + lineGap;
    painter.setFont(smallFont());
    painter.setPen(muted);
    painter.drawText(QRect(left, top, width, smallMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     smallMetrics.elidedText(m_dateLine, Qt::ElideRight, width));
}
