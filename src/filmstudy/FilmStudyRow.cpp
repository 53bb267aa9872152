/*
 * Paints a list row's texts itself and leaves only the avatar to a child widget. bind() stores the
 * record and schedules a repaint. placeAvatar() and paintEvent() both measure the creator's name
 * from the trailing edge with the same font, limits and gaps, so a change to one has to be made in
 * the other or the avatar and name drift apart. Mouse and menu events hand the bound record out
 * through signals.
 */
#include "FilmStudyRow.h"

#include "AvatarPalette.h"
#include "KelvraAvatar.h"
#include "KelvraFonts.h"
#include "Palette.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int sidePadding = 16;
// Holds the avatar, a gap of 6 and the name together, which leaves the name at most 116 - 22 - 6 =
// 88.
constexpr int creatorWidth = 116;
constexpr int avatarSide = 22;
constexpr int spacing = 12;

} // namespace

FilmStudyRow::FilmStudyRow(QWidget *parent)
    : QWidget(parent)
    , m_avatar(new KelvraAvatar(std::nullopt, QString(), avatarSide, QColor(), this))
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

QString FilmStudyRow::oneLine(const QString &text)
{
    // Each line feed becomes its own space, so an empty line between two paragraphs shows as two
    // spaces.
    QString line = text;
    line.replace(u'\n', u' ');
    return line;
}

void FilmStudyRow::bind(const FilmStudyRecord &record, bool selected, bool last)
{
    // Binding the same values again costs no repaint, so the list can rebind all its rows freely.
    if (record == m_record && selected == m_selected && last == m_last)
        return;
    // Compared before m_record is overwritten below. A change of selection or theme alone then
    // leaves the avatar untouched.
    const bool personMoved = record.creatorId != m_record.creatorId
        || record.creatorName != m_record.creatorName
        || record.creatorAvatarUrl != m_record.creatorAvatarUrl
        || record.creatorAvatarColor != m_record.creatorAvatarColor;
    m_record = record;
    m_selected = selected;
    m_last = last;
    setObjectName(QStringLiteral("filmStudy-") + record.id);
    if (personMoved) {
        m_avatar->setUrl(record.creatorAvatarUrl);
        m_avatar->setInitial(record.creatorName.left(1));
        m_avatar->setFallback(AvatarPalette::avatarPaletteColor(
            record.creatorId, record.creatorAvatarColor.value_or(QString())));
        // The avatar's place depends on the width of the name, so it moves with a new creator even
        // when the row keeps its size. It reads m_record, which therefore has to be set first.
        placeAvatar();
    }
    update();
}

void FilmStudyRow::placeAvatar()
{
    const QFont nameFont = KelvraFonts::system(12);
    const int nameWidth = std::min(creatorWidth - avatarSide - 6,
                                   QFontMetrics(nameFont).horizontalAdvance(m_record.creatorName));
    // In a row 600 wide with a name 50 wide, the avatar starts at 600 - 16 - 50 - 6 - 22 = 506 and
    // the name at 534.
    const int x = width() - sidePadding - nameWidth - 6 - avatarSide;
    m_avatar->setGeometry(x, (height() - avatarSide) / 2, avatarSide, avatarSide);
}

void FilmStudyRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeAvatar();
}

void FilmStudyRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_selected)
        painter.fillRect(rect(), Palette::selectionTint());

    const QFont nameFont = KelvraFonts::system(12);
    const QFontMetrics nameMetrics(nameFont);
    const int nameWidth = std::min(creatorWidth - avatarSide - 6,
                                   nameMetrics.horizontalAdvance(m_record.creatorName));
    const int nameLeft = width() - sidePadding - nameWidth;
    painter.setFont(nameFont);
    painter.setPen(Palette::mutedInkColor());
    painter.drawText(QRect(nameLeft, 0, nameWidth, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     nameMetrics.elidedText(m_record.creatorName, Qt::ElideRight, nameWidth));

    const int textLeft = sidePadding;
    // What is left between the leading padding and the avatar. With the name starting at 534 this
    // is 534 - 6 - 22 - 12 - 16 = 478; a very narrow row gives 0 instead of a negative width.
    const int textWidth = std::max(0, nameLeft - 6 - avatarSide - spacing - textLeft);
    const QFont themeFont = KelvraFonts::system(15, QFont::DemiBold);
    const QFont bodyFont = KelvraFonts::system(13);
    const QFontMetrics themeMetrics(themeFont);
    const QFontMetrics bodyMetrics(bodyFont);
    // Both lines and the gap of 6 are centred as one block, so the theme does not sit at the
    // middle of the row by itself.
    const int block = themeMetrics.height() + 6 + bodyMetrics.height();
    const int top = (height() - block) / 2;
    painter.setFont(themeFont);
    painter.setPen(Palette::inkColor());
    painter.drawText(QRect(textLeft, top, textWidth, themeMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     themeMetrics.elidedText(m_record.coreTheme, Qt::ElideRight, textWidth));
    painter.setFont(bodyFont);
    painter.setPen(Palette::mutedInkColor());
    painter.drawText(
        QRect(textLeft, top + themeMetrics.height() + 6, textWidth, bodyMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        bodyMetrics.elidedText(oneLine(m_record.explanation), Qt::ElideRight, textWidth));
    if (!m_last) {
        painter.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.08), 1));
        // The half-pixel offset centres the pen, one unit wide, on the last pixel row; on a whole
        // coordinate antialiasing would spread it over two.
        painter.drawLine(QPointF(sidePadding, height() - 0.5),
                         QPointF(width() - sidePadding, height() - 0.5));
    }
}

void FilmStudyRow::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that is dragged off the row and released outside does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked(m_record);
    QWidget::mouseReleaseEvent(event);
}

void FilmStudyRow::contextMenuEvent(QContextMenuEvent *event)
{
    emit menuRequested(m_record, event->globalPos());
}
