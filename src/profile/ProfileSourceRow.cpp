/*
 * Paints and drives one clickable list row. The constructor fixes the height and makes the
 * optional icon, the setters store state and ask for a repaint, and paintEvent lays the row out
 * from its current width. Hovering is kept twice: as a flag that switches the icon's tone at once,
 * and as a value animated between 0 and 1 that sets the strength of the tint. The title is held as
 * a key and looked up at each use. A left click and the Space and Return keys both end in
 * clicked().
 */
#include "ProfileSourceRow.h"

#include "KelvraFonts.h"
#include "KeyboardFocusRing.h"
#include "KitMetrics.h"
#include "KitText.h"
#include "LiquidGlassAssetIcon.h"
#include "Motion.h"
#include "PaintBands.h"
#include "Palette.h"
#include "ShadowCaster.h"
#include "ShapePaths.h"
#include "Symbols.h"
#include "TextMeasures.h"
#include "ValueAnimator.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int rowHeight = 52;
constexpr int inset = 16;
constexpr int spacing = 12;
constexpr double radius = 20;
constexpr int iconSide = 36;
constexpr int symbolColumn = 24;

} // namespace

ProfileSourceRow::ProfileSourceRow(const QString &titleKey, const std::optional<QString> &assetName,
                                   const std::optional<QString> &systemName, bool danger,
                                   QWidget *parent)
    : QWidget(parent)
    , m_titleKey(titleKey)
    , m_systemName(systemName)
    , m_danger(danger)
    , m_hover(new ValueAnimator(0, this))
{
    setFixedHeight(rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the row but a click does not move the keyboard focus to it.
    setFocusPolicy(Qt::TabFocus);
    KeyboardFocusRing::setOutline(this, radius);
    setAccessibleName(titleText());
    if (assetName) {
        m_icon = new LiquidGlassAssetIcon(*assetName, iconSide, LiquidGlassIconTone::Muted, this);
        // The icon is a child widget lying over the row; without this, clicks on it would be
        // delivered to the icon first.
        m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        // (52 - 36) / 2 leaves 8 above and below the icon.
        m_icon->move(inset, (rowHeight - iconSide) / 2);
    }
    auto *shadow = new ShadowCaster(this, ShadowCaster::Shape::Rounded, radius);
    shadow->setShadow(QColor::fromRgbF(0, 0, 0, 0.055f), 8, QPointF(0, 4));
}

QString ProfileSourceRow::titleText() const
{
    return kitText(m_titleKey);
}

void ProfileSourceRow::setDetail(const std::optional<QString> &detail)
{
    // No detail and an empty detail are different values here: an empty one still takes its gap
    // from the title in paintEvent.
    if (m_detail == detail)
        return;
    m_detail = detail;
    setAccessibleDescription(detail.value_or(QString()));
    update();
}

void ProfileSourceRow::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    refreshIcon();
    update();
}

// Selection and hover light the icon alike, so leaving a selected row keeps the gradient. It reads
// both flags, so callers set theirs first.
void ProfileSourceRow::refreshIcon()
{
    if (m_icon)
        m_icon->setTone(m_selected || m_hovered ? LiquidGlassIconTone::Gradient
                                                : LiquidGlassIconTone::Muted);
}

QSize ProfileSourceRow::sizeHint() const
{
    return {KitMetrics::tileSpacing * 20, rowHeight};
}

void ProfileSourceRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half unit inset keeps the outline, 1 wide and centred on the path, inside the widget
    // instead of half cut off at its edge.
    const QRectF card(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    const QPainterPath shape = ShapePaths::continuousRoundedRect(card, radius);
    // Danger goes before selection, here and in the tint, so a selected danger row is filled like
    // any other danger row.
    const QColor fill = m_danger ? Palette::dangerRed()
        : m_selected             ? Palette::withOpacity(Palette::inkColor(), 0.05)
                                 : QColor::fromRgbF(1, 1, 1, 0.78f);
    PaintBands::fillPath(p, shape, fill);
    const double lit = m_hover->value();
    if (lit > 0) {
        // The opacity grows with the animated value: a danger row halfway through the fade gets
        // 0.12 * 0.5 = 0.06 black.
        const QColor tint = m_danger ? QColor::fromRgbF(0, 0, 0, 0.12f * float(lit))
            : m_selected             ? QColor::fromRgbF(0, 0, 0, 0.06f * float(lit))
                                     : Palette::withOpacity(Palette::inkColor(), 0.08 * lit);
        PaintBands::fillPath(p, shape, tint);
    }
    if (!m_danger) {
        p.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.1), 1));
        p.setBrush(Qt::NoBrush);
        PaintBands::drawPath(p, shape);
    }

    // x is the left edge of the next part. With an icon it goes from 16 to 64, and with a symbol
    // as well to 100, where the title begins.
    int x = inset;
    if (m_icon)
        x += iconSide + spacing;
    if (m_systemName) {
        Symbols::paint(p, *m_systemName,
                       QRectF(x + (symbolColumn - 18) / 2.0, (height() - 18) / 2.0, 18, 18),
                       Palette::mutedInkColor());
        x += symbolColumn + spacing;
    }
    int right = width() - inset;
    if (m_detail) {
        const QFont detailFont = KelvraFonts::system(11, QFont::Medium);
        // The cast drops the fraction, so one is added to keep the box as wide as the text: 40.7
        // becomes 41.
        const int detailWidth = int(TextMeasures::advance(detailFont, *m_detail)) + 1;
        p.setFont(detailFont);
        p.setPen(Palette::mutedInkColor());
        p.drawText(QRect(right - detailWidth, 0, detailWidth, height()),
                   Qt::AlignRight | Qt::AlignVCenter, *m_detail);
        right -= detailWidth + spacing;
    }
    const QFont titleFont = KelvraFonts::system(15, QFont::Normal);
    p.setFont(titleFont);
    p.setPen(m_danger ? QColor(Qt::white) : Palette::inkColor());
    // The detail keeps its full width and the title gives way. In a row 300 wide with an icon, no
    // symbol and a detail of 41, right is 284 - 53 = 231, which leaves the title 231 - 64 = 167.
    const QRect titleRect(x, 0, std::max(0, right - x), height());
    const QString shown = TextMeasures::elidedRight(titleFont, titleText(), titleRect.width());
    p.drawText(titleRect, (m_danger ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter, shown);
}

void ProfileSourceRow::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    m_hover->animateTo(1, Motion::Curve {120, QEasingCurve::OutCubic});
    refreshIcon();
}

void ProfileSourceRow::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    m_hover->animateTo(0, Motion::Curve {120, QEasingCurve::OutCubic});
    refreshIcon();
}

void ProfileSourceRow::mouseReleaseEvent(QMouseEvent *event)
{
    // The release comes to the row that was pressed wherever the pointer is by then, so letting go
    // outside it cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
        && isEnabled())
        emit clicked();
}

void ProfileSourceRow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return)
        emit clicked();
    else
        QWidget::keyPressEvent(event);
}

void ProfileSourceRow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // The accessible name is a stored copy of the looked-up title and must be set again; the
        // painted title is looked up during the repaint.
        setAccessibleName(titleText());
        update();
    }
}
