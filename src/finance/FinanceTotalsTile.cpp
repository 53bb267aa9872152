/*
 * Paints one amount card and keeps it in step with the face it is given. setFace() stores the face
 * together with its formatted value, and painting works from those two. changeEvent() formats the
 * value and looks up the texts again when the language or locale changes, since the stored value
 * would otherwise keep its old form.
 */
#include "FinanceTotalsTile.h"

#include "KelvraFonts.h"
#include "KeyboardFocusRing.h"
#include "KitText.h"
#include "Palette.h"
#include "TileChrome.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr int padding = 24;
constexpr int minimumFace = 72;
constexpr int titleGap = 16;
constexpr double radius = 28;

// sizeHint() and paintEvent() both take their fonts from these functions, so the measured heights
// match the drawn ones.
QFont titleFont()
{
    return KelvraFonts::system(13, QFont::Medium);
}

QFont valueFont()
{
    return KelvraFonts::system(28, QFont::DemiBold);
}

} // namespace

FinanceTotalsTile::FinanceTotalsTile(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    KeyboardFocusRing::setOutline(this, radius);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FinanceTotalsTile::setFace(const FinanceTileFace &face)
{
    const QString value = face.valueText();
    // Cents and state are compared besides the text, because the value's colour comes from the
    // face and not from the text.
    if (value == m_value && face.titleKey == m_face.titleKey && face.state == m_face.state
        && face.cents == m_face.cents)
        return;
    m_face = face;
    m_value = value;
    setToolTip(kitText(face.tooltipKey));
    setAccessibleName(kitText(face.titleKey));
    setAccessibleDescription(m_value);
    update();
}

QColor FinanceTotalsTile::valueColor() const
{
    return m_face.isNegativeProfit() ? Palette::dangerRed() : Palette::inkColor();
}

QSize FinanceTotalsTile::sizeHint() const
{
    // Title, gap and value count for at least 72. If they come to 66, the height is 72 + 48 = 120;
    // if they come to 80, it is 128.
    const double content
        = QFontMetricsF(titleFont()).height() + titleGap + QFontMetricsF(valueFont()).height();
    return {200, int(std::ceil(std::max<double>(minimumFace, content))) + 2 * padding};
}

QSize FinanceTotalsTile::minimumSizeHint() const
{
    return {120, sizeHint().height()};
}

void FinanceTotalsTile::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LocaleChange) {
        m_value = m_face.valueText();
        setToolTip(kitText(m_face.tooltipKey));
        setAccessibleName(kitText(m_face.titleKey));
        update();
    }
}

void FinanceTotalsTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(1, 1, -1, -1);
    // The card's shadow, fill and border come from the kit's cached pixmaps.
    p.translate(card.topLeft());
    // The call takes a size but no position, so the painter is moved to the card's corner first.
    // It is reset afterwards because the rectangles below are in widget coordinates.
    TileChrome::paintUnder(p, card.size().toSize(), radius);
    p.resetTransform();
    const QRectF content = card.adjusted(padding, padding, -padding, -padding);
    p.setFont(titleFont());
    p.setPen(Palette::mutedInkColor());
    const QFontMetricsF titleMetrics(titleFont());
    p.drawText(QRectF(content.left(), content.top(), content.width(), titleMetrics.height()),
               Qt::AlignLeft | Qt::AlignVCenter, kitText(m_face.titleKey));
    QFont font = valueFont();
    const double natural = QFontMetricsF(font).horizontalAdvance(m_value);
    // A value that is too wide shrinks, but not below 65 percent. With a font of 28 pixels, 300 in
    // a width of 240 gives 0.8 and so 22 pixels; 480 gives 0.5, which is held at 0.65 and so 18
    // pixels, and the elision below shortens the rest.
    if (natural > content.width() && natural > 0)
        font.setPixelSize(std::max(
            1, int(std::floor(font.pixelSize() * std::max(0.65, content.width() / natural)))));
    p.setFont(font);
    p.setPen(valueColor());
    const QFontMetricsF valueMetrics(font);
    const double top = content.top() + titleMetrics.height() + titleGap;
    p.drawText(QRectF(content.left(), top, content.width(), valueMetrics.height()),
               Qt::AlignLeft | Qt::AlignVCenter,
               valueMetrics.elidedText(m_value, Qt::ElideRight, content.width()));
    p.translate(card.topLeft());
    TileChrome::paintOver(p, card.size().toSize(), radius, 0);
}
