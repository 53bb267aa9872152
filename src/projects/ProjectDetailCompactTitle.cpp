/*
 * Paints one line of text at an opacity that an animation drives, and hides the widget once it has
 * faded out so that a layout gives it no room. `setShown` picks the target and either jumps to it
 * or starts the fade; each tick stores the opacity and repaints. The size hint measures the text
 * at full size, while painting shrinks it and then elides it to the width it really got.
 */
#include "ProjectDetailCompactTitle.h"

#include "KelvraFonts.h"
#include "Motion.h"
#include "Palette.h"
#include "ShrinkToFitLabel.h"
#include "TextMeasures.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr double minimumScale = 0.7;
constexpr int fadeMilliseconds = 200;

} // namespace

ProjectDetailCompactTitle::ProjectDetailCompactTitle(QWidget *parent)
    : QWidget(parent)
    , m_font(KelvraFonts::system(13, QFont::DemiBold))
    , m_fade(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("projectDetailCompactTitle"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_fade->setDuration(fadeMilliseconds);
    m_fade->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_opacity = value.toDouble();
        update();
    });
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        // Hidden only at the end of a fade out; hiding any earlier would cut the fade off.
        if (!m_shown)
            hide();
    });
    hide();
}

void ProjectDetailCompactTitle::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void ProjectDetailCompactTitle::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    m_fade->stop();
    const double target = shown ? 1 : 0;
    if (Motion::reduceMotion() || !parentWidget() || !parentWidget()->isVisible()) {
        m_opacity = target;
        setVisible(shown);
        update();
        return;
    }
    show();
    // Starts from the present opacity, so a fade reversed at 0.4 goes on from 0.4 without a jump.
    m_fade->setStartValue(m_opacity);
    m_fade->setEndValue(target);
    m_fade->start();
}

QSize ProjectDetailCompactTitle::sizeHint() const
{
    const QFontMetricsF metrics(m_font);
    // Rounded up with a pixel to spare, so a row that grants the hint need not shrink the text: an
    // advance of 80.2 gives 82.
    return {int(std::ceil(TextMeasures::advance(m_font, m_text))) + 1,
            int(std::ceil(metrics.height()))};
}

QSize ProjectDetailCompactTitle::minimumSizeHint() const
{
    // A minimum width of 0 lets a tight row squeeze the title before its neighbours.
    return {0, sizeHint().height()};
}

void ProjectDetailCompactTitle::paintEvent(QPaintEvent *)
{
    if (m_opacity <= 0 || m_text.isEmpty())
        return;
    QPainter p(this);
    p.setOpacity(m_opacity);
    const QFont font = ShrinkToFitLabel::fittedFont(m_font, m_text, width(), minimumScale);
    p.setFont(font);
    p.setPen(Palette::inkColor());
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
               TextMeasures::elidedRight(font, m_text, width()));
}
