/*
 * Lays out a search row of icon, field and clear button, and paints the capsule behind them. The
 * user's edits and the clear button both end in textEdited(), while setText() does not emit it
 * from here. Each of these paths also calls refreshClear(), because the button's visibility
 * follows the field's text alone.
 */
#include "HomeSearchCapsule.h"

#include "Localizer.h"
#include "MacHomeSearchField.h"
#include "PaintBands.h"
#include "Palette.h"
#include "Symbols.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace {

QColor tint()
{
    return Palette::withOpacity(Palette::inkColor(), 0.58);
}

// A filled circle in the tint with a white cross; pressing does not fade it.
class ClearSearchButton : public QAbstractButton
{
public:
    explicit ClearSearchButton(QWidget *parent)
        : QAbstractButton(parent)
    {
        setFixedSize(30, 30);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Taken from a QRectF, the centre of the 30-pixel square is 15, 15; QRect's integer centre
        // would be 14, 14 and shift the drawing.
        const QPointF centre = QRectF(rect()).center();
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint());
        painter.drawEllipse(centre, 8.5, 8.5);
        Symbols::paint(painter, QStringLiteral("xmark"),
                       QRectF(centre - QPointF(4.5, 4.5), QSizeF(9, 9)), Qt::white, 1.6);
    }
};

} // namespace

HomeSearchCapsule::HomeSearchCapsule(QWidget *parent)
    : QWidget(parent)
    , m_field(new MacHomeSearchField(
          QString(), Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "搜索任务"))),
          this))
    , m_clear(new ClearSearchButton(this))
{
    setObjectName(QStringLiteral("macHomeSearchField"));
    // The extra 16 is a margin of 8 on each side for the shadow, so the capsule itself is 320 by
    // 48; paintEvent() insets by the same 8.
    setFixedSize(320 + 16, 48 + 16);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8 + 14, 8, 8 + 14, 8);
    layout->setSpacing(8);

    auto *glass = new QLabel(this);
    glass->setPixmap(
        Symbols::pixmap(QStringLiteral("magnifyingglass"), 16, tint(), devicePixelRatioF(), 1.25));
    glass->setFixedSize(16, 16);
    layout->addWidget(glass);

    m_field->setObjectName(QStringLiteral("macHomeSearchInput"));
    layout->addWidget(m_field, 1);

    m_clear->setObjectName(QStringLiteral("macHomeSearchClear"));
    m_clear->setAccessibleName(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "清除搜索"))));
    layout->addWidget(m_clear);

    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        refreshClear();
        emit textEdited(text);
    });
    connect(m_field, &MacHomeSearchField::submitted, m_field, &QLineEdit::clearFocus);
    // QLineEdit::clear() does not emit textEdited, so the handler above stays silent and this one
    // must refresh the button and report the empty text itself.
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        m_field->clearFocus();
        m_field->clear();
        refreshClear();
        emit textEdited(QString());
    });
    refreshClear();
}

QString HomeSearchCapsule::text() const
{
    return m_field->text();
}

void HomeSearchCapsule::setText(const QString &text)
{
    m_field->syncText(text);
    refreshClear();
}

void HomeSearchCapsule::refreshClear()
{
    // The layout skips a hidden button, so the field grows by its 30 pixels and the spacing of 8
    // beside it.
    m_clear->setVisible(!m_field->text().isEmpty());
}

void HomeSearchCapsule::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = QRectF(rect()).adjusted(8, 8, -8, -8);
    QPainterPath shape;
    shape.addRoundedRect(capsule, 24, 24);
    // The shadow goes first, since the fill over it is translucent. Shifted by 4 it ends at 60,
    // inside the 64-pixel height.
    PaintBands::fillPath(painter, shape.translated(0, 4), QColor(0, 0, 0, 12));
    PaintBands::fillPath(painter, shape, Palette::withOpacity(Palette::surfaceWhite(), 0.78));
    painter.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.1), 1));
    PaintBands::drawPath(painter, shape);
}
