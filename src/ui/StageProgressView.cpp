/*
 * Divides its width into equal segments, one per stage, and paints a dot in the middle of each
 * with the stage's name below. A pale track joins the centres of the first and last dots, and a
 * green one covers it up to the current dot. The painting takes its widths and dots from the
 * public geometry helpers, so these describe what is drawn.
 */
#include "StageProgressView.h"

#include "KelvraFonts.h"
#include "KitText.h"
#include "Palette.h"
#include "ShapePaths.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr double trackRowHeight = 16;
constexpr double gap = 10;

} // namespace

StageProgressView::StageProgressView(const QStringList &stages, int currentIndex, QWidget *parent)
    : QWidget(parent)
    , m_stages(stages)
    , m_current(currentIndex)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumHeight(sizeHint().height());
}

void StageProgressView::setStages(const QStringList &stages)
{
    if (m_stages == stages)
        return;
    m_stages = stages;
    update();
}

// The index is not checked against the stages: one past the end paints every stage as passed, a
// negative one paints every stage as pending.
void StageProgressView::setCurrentIndex(int index)
{
    if (m_current == index)
        return;
    m_current = index;
    update();
}

double StageProgressView::progressFraction() const
{
    // Fewer than two stages would make the divisor below zero or negative. Four stages with index
    // 1 give 1/3.
    const int n = int(m_stages.size());
    if (n < 2)
        return 0;
    return std::clamp(double(m_current) / (n - 1), 0.0, 1.0);
}

double StageProgressView::baseTrackWidth(double width) const
{
    if (m_stages.isEmpty())
        return 0;
    // Half a segment is left out at each end. A width of 240 with four stages has segments of 60
    // and dot centres from 30 to 210, so the track is 180 wide; a third of it, 60, ends at 90, the
    // centre of dot 1.
    return std::max(0.0, width - width / m_stages.size());
}

double StageProgressView::progressWidth(double width) const
{
    return progressFraction() * baseTrackWidth(width);
}

QRectF StageProgressView::dotRect(int index, double width) const
{
    if (m_stages.isEmpty())
        return {};
    const double segment = width / m_stages.size();
    // The current dot with the half of its 2 wide pen that lies outside measures 14 + 2 = 16,
    // exactly the height of the track row.
    const double d = index == m_current ? 14 : 10;
    const QPointF centre(segment * (index + 0.5), trackRowHeight / 2);
    return {centre - QPointF(d / 2, d / 2), QSizeF(d, d)};
}

QSize StageProgressView::sizeHint() const
{
    // Measured in bold, as in paintEvent(), so the height does not depend on which stage is
    // current.
    const QFontMetricsF m(KelvraFonts::system(11, QFont::Bold));
    return {240, int(std::ceil(trackRowHeight + gap + m.height()))};
}

void StageProgressView::paintEvent(QPaintEvent *)
{
    // No stages: nothing to divide the width by, nothing is drawn.
    if (m_stages.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const int n = int(m_stages.size());
    const double segment = w / n;
    const QRectF base(segment / 2, trackRowHeight / 2 - 1.5, baseTrackWidth(w), 3);
    if (base.width() > 0)
        p.fillPath(ShapePaths::capsule(base), Palette::withOpacity(Palette::inkColor(), 0.1));
    const QRectF progress(segment / 2, base.top(), progressWidth(w), 3);
    if (progress.width() > 0)
        p.fillPath(ShapePaths::capsule(progress), Palette::statusGreen());
    // The dots are painted after both tracks so that they cover them.
    for (int i = 0; i < n; ++i) {
        const QColor fill = i < m_current ? Palette::statusGreen()
            : i == m_current              ? Palette::statusGray()
                                          : Palette::pendingGrey();
        p.setBrush(fill);
        p.setPen(QPen(Qt::white, 2));
        p.drawEllipse(dotRect(i, w));
    }
    const QFontMetricsF m(KelvraFonts::system(11, QFont::Bold));
    for (int i = 0; i < n; ++i) {
        p.setFont(KelvraFonts::system(11, i == m_current ? QFont::Bold : QFont::Medium));
        p.setPen(i > m_current ? Palette::withOpacity(Palette::inkColor(), 0.34)
                               : Palette::inkColor());
        p.drawText(QRectF(segment * i, trackRowHeight + gap, segment, m.height()),
                   Qt::AlignHCenter | Qt::AlignTop, kitText(m_stages.at(i)));
    }
}
