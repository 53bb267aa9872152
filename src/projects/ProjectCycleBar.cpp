/*
 * Draws a project's progress as a capsule track with the text to its right. setProgress stores the
 * value and asks for a new layout and repaint, the size hints reserve room for the text, and
 * paintEvent divides the actual width between the two before handing over to paintBar, which uses
 * no widget state.
 */
#include "ProjectCycleBar.h"

#include "AccountProjectCardLayout.h"
#include "Palette.h"
#include "ShapePaths.h"
#include "TextMeasures.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

ProjectCycleBar::ProjectCycleBar(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ProjectCycleBar::setProgress(const ProjectCycleProgress &progress)
{
    if (m_progress == progress)
        return;
    m_progress = progress;
    setAccessibleName(progress.text);
    // The hint depends on the width of the text, so the layout has to measure again as well as
    // repaint.
    updateGeometry();
    update();
}

void ProjectCycleBar::paintBar(QPainter &p, const QRectF &track, const QRectF &text,
                               const ProjectCycleProgress &progress)
{
    // The painter may be a caller's own, so its font, pen and hints are put back at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(ShapePaths::capsule(track), Palette::withOpacity(progress.color, 0.16));
    // A track 200 wide at a fraction of 0.375 gets a fill of 75.
    const double fillWidth = std::max(0.0, track.width() * std::clamp(progress.fraction, 0.0, 1.0));
    if (fillWidth > 0)
        p.fillPath(ShapePaths::capsule(QRectF(track.topLeft(), QSizeF(fillWidth, track.height()))),
                   progress.color);
    p.setFont(AccountProjectCardLayout::barTextFont());
    p.setPen(progress.color);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, progress.text);
    p.restore();
}

QSize ProjectCycleBar::sizeHint() const
{
    const QFontMetricsF metrics(AccountProjectCardLayout::barTextFont());
    const int textWidth
        = int(TextMeasures::advance(AccountProjectCardLayout::barTextFont(), m_progress.text)) + 1;
    return {textWidth + textSpacing + 120, std::max(barHeight, int(metrics.height() + 0.5))};
}

QSize ProjectCycleBar::minimumSizeHint() const
{
    // Takes off the 120 that sizeHint adds for the track: when space is short the track shrinks
    // away and the text stays whole.
    const QSize hint = sizeHint();
    return {hint.width() - 120, hint.height()};
}

void ProjectCycleBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const qreal textWidth
        = TextMeasures::advance(AccountProjectCardLayout::barTextFont(), m_progress.text) + 1;
    // At the minimum width the rest can fall just below zero: an advance of 42.6 gives a hint of
    // 53, and 53 - 43.6 - 10 is -0.6.
    const double trackWidth = std::max(0.0, width() - textWidth - textSpacing);
    const QRectF track(0, (height() - barHeight) / 2.0, trackWidth, barHeight);
    paintBar(p, track, QRectF(trackWidth + textSpacing, 0, textWidth, height()), m_progress);
}
