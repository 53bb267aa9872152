/*
 * Paints the project capsule, the kind capsule and the age on one line, inset on all sides by the
 * shadow margin. setContent stores the texts and invalidates the image; widths are worked out anew
 * in paintContent. The fixed height and the painting share chipHeight and shadowMargin, so the two
 * must stay in step.
 */
#include "NoticeRowHeader.h"

#include "ChipSurface.h"
#include "ChipWidget.h"
#include "InkNameCapsule.h"
#include "KelvraFonts.h"
#include "Localizer.h"
#include "Palette.h"
#include "ShadowCaster.h"
#include "TaskStatusCapsule.h"

#include <QPainter>

namespace {

constexpr int chipGap = 8;
constexpr int minimumAgeGap = 4;

QFont ageFont()
{
    return KelvraFonts::system(11, QFont::Medium);
}

// Measured from a one-character sample, so the height does not depend on the texts shown.
int chipHeight()
{
    return ChipWidget::sizeFor(InkNameCapsule::contentSizeOf(QStringLiteral("无")), std::nullopt)
        .height();
}

} // namespace

NoticeRowHeader::NoticeRowHeader(QWidget *parent)
    : ImageBackedWidget(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(chipHeight() + 2 * shadowMargin());
}

int NoticeRowHeader::shadowMargin()
{
    // The larger of the two shadows is used for both capsules, so neither is cut off and both sit
    // on the same line.
    const ChipWidget::Chrome ink = InkNameCapsule::inkChrome();
    const ChipWidget::Chrome light = ChipWidget::surfaceChrome(ChipSurface::Light);
    return std::max(ShadowCaster::marginFor(ink.blurRadius, ink.offset),
                    ShadowCaster::marginFor(light.blurRadius, light.offset));
}

void NoticeRowHeader::setContent(const QString &project, const QString &kindLabel,
                                 const QString &age)
{
    if (project == m_project && kindLabel == m_kindLabel && age == m_age)
        return;
    m_project = project;
    m_kindLabel = kindLabel;
    m_age = age;
    invalidate();
}

QSize NoticeRowHeader::sizeHint() const
{
    // No width is asked for, so long names cannot push the row wider; they are fitted while
    // painting.
    return {0, height()};
}

QSize NoticeRowHeader::minimumSizeHint() const
{
    return sizeHint();
}

void NoticeRowHeader::paintContent(QPainter &painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const int margin = shadowMargin();
    const int h = chipHeight();
    const QRect line(margin, margin, width() - 2 * margin, h);

    const QString age = m_age;
    const QFontMetricsF ageMetrics(ageFont());
    // Rounded up so that the age's box is never narrower than its text.
    const int ageWidth = int(std::ceil(ageMetrics.horizontalAdvance(age)));

    // The key is translated here, before measuring, so the capsule fits the words actually drawn.
    const QString kind = Localizer::text(m_kindLabel);
    const QSize kindSize = ChipWidget::sizeFor(TaskStatusCapsule::contentSizeOf(kind, false), {});
    const QSize projectNatural = ChipWidget::sizeFor(InkNameCapsule::contentSizeOf(m_project), {});
    // The project capsule gives way first, down to the smallest a chip may be.
    const int room = line.width() - chipGap - kindSize.width() - minimumAgeGap - ageWidth;
    const int projectWidth = std::clamp(room, ChipWidget::minimumSizeFor(projectNatural).width(),
                                        projectNatural.width());

    const QRect projectRect(line.left(), line.top(), projectWidth, h);
    const QString project = m_project;
    ChipWidget::paintInPlace(painter, projectRect, InkNameCapsule::inkChrome(),
                             [&project](QPainter &p, const QRectF &content) {
                                 InkNameCapsule::paintText(p, content, project);
                             });

    // QRect::right() is the last pixel inside, one short of the edge, so 1 is added before the
    // gap.
    const QRect kindRect(projectRect.right() + 1 + chipGap, line.top(), kindSize.width(), h);
    const QColor kindText = TaskStatusCapsule::textColorOn(ChipSurface::Light);
    ChipWidget::paintInPlace(painter, kindRect, ChipWidget::surfaceChrome(ChipSurface::Light),
                             [&kind, &kindText](QPainter &p, const QRectF &content) {
                                 TaskStatusCapsule::paintContentOf(
                                     p, content, kind, Palette::mutedInkColor(), false, kindText);
                             });

    painter.setFont(ageFont());
    painter.setPen(Palette::mutedInkColor());
    // The box ends at the line's trailing edge, which keeps the age in place whatever the
    // capsules' widths.
    painter.drawText(QRectF(line.right() + 1 - ageWidth, line.top(), ageWidth, h),
                     Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, age);
}
