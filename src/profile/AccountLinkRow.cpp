/*
 * Paints a clickable row by hand: title at the left, chevron at the right edge, and the value
 * right-aligned in what remains between them. The title is kept as a key and looked up at each
 * paint, so a language change needs only a repaint and a new accessible name. The value is shown
 * as given and doubles as the accessible description.
 */
#include "AccountLinkRow.h"

#include "FieldColors.h"
#include "KelvraFonts.h"
#include "KitText.h"
#include "Palette.h"
#include "Symbols.h"

#include <QEvent>
#include <QPainter>

namespace {
constexpr int linkRowHeight = 52;
constexpr int chevronSide = 10;
constexpr int valueGap = 8;
} // namespace

AccountLinkRow::AccountLinkRow(const QString &titleKey, QWidget *parent)
    : QAbstractButton(parent)
    , m_titleKey(titleKey)
{
    setCursor(Qt::PointingHandCursor);
    setFont(KelvraFonts::system(13, QFont::Medium));
    setAccessibleName(kitText(titleKey));
    setMinimumHeight(linkRowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void AccountLinkRow::setValue(const QString &value)
{
    if (m_value == value)
        return;
    m_value = value;
    setAccessibleDescription(value);
    update();
}

QSize AccountLinkRow::sizeHint() const
{
    // The 120 pixels beyond the title hold two gaps of 8 and the chevron of 10, which leaves 94
    // for the value before it is cut.
    return QSize(fontMetrics().horizontalAdvance(kitText(m_titleKey)) + 120, linkRowHeight);
}

void AccountLinkRow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        setAccessibleName(kitText(m_titleKey));
        update();
    } else if (event->type() == QEvent::EnabledChange) {
        update();
    }
    QAbstractButton::changeEvent(event);
}

void AccountLinkRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font());
    // Disabled, the row greys as the fields above it do.
    const auto shown = [this](const QColor &color) {
        return isEnabled() ? color : FieldColors::disabled(color);
    };
    const QColor muted = shown(Palette::mutedInkColor());
    const QFontMetrics metrics = fontMetrics();
    const QString title = kitText(m_titleKey);
    const int titleWidth = metrics.horizontalAdvance(title);
    const QRect area = rect();
    p.setPen(muted);
    p.drawText(QRect(0, 0, titleWidth, area.height()), Qt::AlignVCenter | Qt::AlignLeft, title);
    const int chevronLeft = area.width() - chevronSide;
    Symbols::paint(
        p, QStringLiteral("chevron.right"),
        QRectF(chevronLeft, (area.height() - chevronSide) / 2.0, chevronSide, chevronSide), muted);
    const int valueRight = chevronLeft - valueGap;
    const int valueLeft = titleWidth + valueGap;
    // In a row 300 wide with a title of 80, the chevron starts at 290 and the value may run from
    // 88 to 282, so it is cut to 194. In a very narrow row the difference turns negative, and the
    // clamp to 0 keeps the width valid.
    const QString value
        = metrics.elidedText(m_value, Qt::ElideMiddle, std::max(0, valueRight - valueLeft));
    p.setPen(shown(Palette::inkColor()));
    p.drawText(QRect(valueLeft, 0, std::max(0, valueRight - valueLeft), area.height()),
               Qt::AlignVCenter | Qt::AlignRight, value);
}
