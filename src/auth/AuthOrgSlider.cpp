/*
 * Draws a two-sided slider and turns taps, drags and keyboard clicks into a chosen mode. The
 * pointer is handled by the slider itself, while transparent child buttons serve the keyboard and
 * screen readers; both ways end in m_mode, the buttons' checks and the modeChosen signal. m_thumbX
 * is the thumb's left edge, written by the drag, the glide and a resize, and painting reads it to
 * place the thumb and pick the highlighted label. A drag must stop the running glide first, or the
 * two would both write it.
 */
#include "AuthOrgSlider.h"

#include "KelvraFonts.h"
#include "KitMetrics.h"
#include "KitText.h"
#include "Motion.h"
#include "Palette.h"
#include "ShapePaths.h"
#include "ToggleControlLook.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>

// Half the width less the 3-point margin: 147 for a width of 300. The floor of 0 keeps a very
// narrow slider from getting a negative thumb.
double AuthOrgSlider::thumbWidth(double width)
{
    return std::max(width / 2 - 3, 0.0);
}

double AuthOrgSlider::restPosition(const QString &mode, const QStringList &options, double width)
{
    // indexOf gives -1 for an unknown mode, which rests on the left like index 0. At width 300 the
    // second side rests at 150, and 150 + 147 leaves 3 points on the right.
    const qsizetype index = options.indexOf(mode);
    return index > 0 ? width / 2 : 3;
}

int AuthOrgSlider::optionUnderThumb(double thumbX, double width)
{
    // Compares the thumb's centre with the middle. At width 300 the second option wins once thumbX
    // passes 76.5; a centre exactly in the middle stays with the first.
    return thumbX + thumbWidth(width) / 2 > width / 2 ? 1 : 0;
}

double AuthOrgSlider::clampThumb(double thumbX, double width)
{
    // At width 300 the limit is 150, the second rest position. The lower bound of 3 matters on
    // tiny widths, since std::clamp needs its upper limit to be no less than its lower.
    const double upper = std::max(3.0, width - thumbWidth(width) - 3);
    return std::clamp(thumbX, 3.0, upper);
}

namespace {

// One option of the slider for the keyboard and screen readers: it paints only its focus ring
// and lets the pointer through to the slider, which drags and taps.
class OrgOptionButton : public QAbstractButton
{
public:
    explicit OrgOptionButton(QWidget *parent)
        : QAbstractButton(parent)
    {
        setCheckable(true);
        setFocusPolicy(Qt::TabFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!ToggleControlLook::showsFocusRing(this))
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double inset = 3 + KitMetrics::focusRingWidth / 2;
        const QRectF ring = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        ToggleControlLook::paintFocusRing(
            painter, ShapePaths::capsule(ring), false);
    }
    // The slider keeps the choice: a click never unchecks the mode.
    void checkStateSet() override { }
    // QAbstractButton toggles a checkable button here on a click; with this empty, the check
    // changes through markChosen.
    void nextCheckState() override { }
};

} // namespace

AuthOrgSlider::AuthOrgSlider(const QStringList &options, QWidget *parent)
    : QWidget(parent)
    , m_options(options)
    , m_mode(options.value(0))
    , m_slide(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("orgModeSlider"));
    // `height` here is the class's constant 36, which hides QWidget::height().
    setFixedHeight(int(height));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Without tracking, moves arrive only while a button is held and the hover tint would not
    // follow the pointer.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    m_slide->setEasingCurve(Motion::slideEasing());
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_thumbX = value.toDouble();
        update();
    });
    for (const QString &option : m_options) {
        auto *button = new OrgOptionButton(this);
        button->setObjectName(QStringLiteral("orgModeOption-") + option);
        connect(button, &QAbstractButton::clicked, this, [this, option] {
            // Compared before setMode, which overwrites m_mode; afterwards the two would be equal
            // and no change would be reported.
            const bool changed = option != m_mode;
            setMode(option);
            syncButtons();
            if (changed)
                emit modeChosen(option);
        });
        m_buttons << button;
    }
    syncButtons();
}

// Brings checks, texts and cell geometry up to date together, for a resize, a language change or a
// keyboard choice. The minimum of 1 avoids a division by zero with no options.
void AuthOrgSlider::syncButtons()
{
    markChosen();
    const double cell = width() / double(std::max<qsizetype>(m_buttons.size(), 1));
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        QAbstractButton *button = m_buttons.at(i);
        button->setText(kitText(m_options.at(i)));
        button->setAccessibleName(kitText(m_options.at(i)));
        button->setGeometry(QRectF(i * cell, 0, cell, height).toAlignedRect());
    }
}

void AuthOrgSlider::markChosen()
{
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setChecked(m_options.at(i) == m_mode);
}

void AuthOrgSlider::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        syncButtons();
}

QSize AuthOrgSlider::sizeHint() const
{
    return {300, int(height)};
}

// Emits nothing, so code can set the mode without hearing its own change back. During a drag only
// the mode and the checks change, and no glide starts against the pointer.
void AuthOrgSlider::setMode(const QString &mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    markChosen();
    if (!m_dragging)
        slideThumbTo(restPosition(m_mode, m_options, width()), !Motion::reduceMotion());
}

void AuthOrgSlider::slideThumbTo(double x, bool animated)
{
    m_slide->stop();
    if (!animated) {
        m_thumbX = x;
        update();
        return;
    }
    glide(x, false);
}

// Starts from wherever the thumb is now, so a glide that interrupts another, or follows a drag,
// goes on without a jump.
void AuthOrgSlider::glide(double to, bool reduced)
{
    // The slide curve: control points (0.2, 0) and (0, 1), 0.28 s.
    const Motion::Curve curve
        = reduced ? Motion::reducedEaseOut() : Motion::Curve {280, Motion::slideEasing()};
    m_slide->stop();
    m_slide->setDuration(curve.durationMs);
    m_slide->setEasingCurve(curve.easing);
    m_slide->setStartValue(m_thumbX);
    m_slide->setEndValue(to);
    m_slide->start();
}

int AuthOrgSlider::optionAt(double x) const
{
    return x >= width() / 2.0 ? 1 : 0;
}

void AuthOrgSlider::resizeEvent(QResizeEvent *)
{
    syncButtons();
    // A running glide aims at a position computed for the old width, so it is dropped: from 300 to
    // 400 wide, the second rest moves from 150 to 200. During a drag the next move recomputes the
    // thumb.
    if (!m_dragging) {
        m_slide->stop();
        m_thumbX = restPosition(m_mode, m_options, width());
    }
}

void AuthOrgSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_pressX = event->position().x();
}

void AuthOrgSlider::mouseMoveEvent(QMouseEvent *event)
{
    const double x = event->position().x();
    if (!m_pressed) {
        const int index = optionAt(x);
        if (m_hoverIndex != index) {
            m_hoverIndex = index;
            update();
        }
        return;
    }
    const double translation = x - m_pressX;
    // The threshold applies only until the drag begins; after that, moving back to within 8 points
    // of the press still moves the thumb.
    if (!m_dragging && std::abs(translation) < dragThreshold)
        return;
    m_dragging = true;
    m_slide->stop();
    // The offset is added to the mode's rest position. At width 300 on the first option, a press
    // at 50 moved to 130 puts the thumb at 3 + 80 = 83, its centre at 156.5, over the second
    // option.
    m_thumbX = clampThumb(restPosition(m_mode, m_options, width()) + translation, width());
    update();
}

void AuthOrgSlider::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    const bool reduce = Motion::reduceMotion();
    int side = 0;
    // A drag is judged by the thumb's centre, a tap by the pointer's own position.
    if (m_dragging)
        side = optionUnderThumb(m_thumbX, width());
    else
        side = optionAt(event->position().x());
    m_dragging = false;
    // With fewer than two options the right side has no entry, and at() must not be reached.
    if (side >= m_options.size())
        return;
    const QString chosen = m_options.at(side);
    // Set directly because setMode returns early for an unchanged mode, which would leave a thumb
    // dragged a little way off its rest. For the same reason the signal below is sent even when
    // the choice stays the same.
    m_mode = chosen;
    markChosen();
    // A released drag always glides home; with reduced motion the glide is short.
    glide(restPosition(chosen, m_options, width()), reduce);
    emit modeChosen(chosen);
}

void AuthOrgSlider::leaveEvent(QEvent *)
{
    m_hoverIndex.reset();
    update();
}

void AuthOrgSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = box.height() / 2;
    QPainterPath track;
    track.addRoundedRect(box, radius, radius);
    painter.fillPath(track, Palette::withOpacity(Palette::surfaceWhite(), 0.78));

    const double W = width();
    const double T = thumbWidth(W);
    const QRectF thumb(m_thumbX, 3, T, height - 6);
    QPainterPath thumbPath;
    thumbPath.addRoundedRect(thumb, thumb.height() / 2, thumb.height() / 2);
    painter.fillPath(thumbPath, Palette::inkFillColor());

    // The highlight follows the thumb, not m_mode, so the labels swap colour as its centre crosses
    // the middle during a drag or glide.
    const int under = optionUnderThumb(m_thumbX, W);
    const double cell = W / std::max<qsizetype>(m_options.size(), 1);
    for (int i = 0; i < m_options.size(); ++i) {
        const QRectF cellBox(i * cell, 0, cell, height);
        if (m_hoverIndex == i && i != under) {
            QPainterPath hover;
            const QRectF inset = cellBox.adjusted(3, 3, -3, -3);
            hover.addRoundedRect(inset, inset.height() / 2, inset.height() / 2);
            painter.fillPath(hover, Palette::withOpacity(Palette::inkColor(), 0.08));
        }
        const bool selected = i == under;
        painter.setFont(KelvraFonts::system(13, selected ? QFont::DemiBold : QFont::Medium));
        painter.setPen(selected ? QColor(Qt::white)
                                : Palette::withOpacity(Palette::inkColor(), 0.62));
        painter.drawText(cellBox, Qt::AlignCenter, kitText(m_options.at(i)));
    }
    painter.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.1), 1));
    painter.drawPath(track);
}
