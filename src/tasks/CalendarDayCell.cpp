/*
 * Draws one calendar day as two centred lines of text whose colours slide between an idle and a
 * selected look. setState is the way in: it stores the count and flags, rebuilds the title and
 * spoken label, and sets m_level at once or through the animation. paintEvent then mixes its
 * colours from m_level, so a repaint halfway through a change shows the halfway colours.
 */
#include "CalendarDayCell.h"

#include "DateTexts.h"
#include "KelvraFonts.h"
#include "KitLocale.h"
#include "Localizer.h"
#include "Palette.h"
#include "ShanghaiCalendar.h"

#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

namespace {

QColor blend(const QColor &from, const QColor &to, double t)
{
    const auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                            mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
}

} // namespace

CalendarDayCell::CalendarDayCell(const QDate &day, QWidget *parent)
    : QAbstractButton(parent)
    , m_day(day)
    , m_levelAnimation(new QVariantAnimation(this))
{
    connect(m_levelAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        // An easing curve may overshoot, as the OutBack one from CalendarWeekRow does; without the
        // clamp the mixed channels would run past their end colours.
        m_level = std::clamp(v.toDouble(), 0.0, 1.0);
        update();
    });
    setObjectName(QStringLiteral("calendarDay-") + day.toString(QStringLiteral("yyyyMMdd")));
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

QString CalendarDayCell::titleOf(const QDate &day, const QLocale &locale)
{
    if (day.day() != 1)
        return QString::number(day.day());
    return DateTexts::formatLocalizedDate(ShanghaiCalendar::startOfLocalDay(day),
                                          QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "M月")),
                                          locale);
}

QString CalendarDayCell::accessibilityText(const QDate &day, int count, bool selected,
                                           const QLocale &locale)
{
    QString text = DateTexts::formatLocalizedDate(
        ShanghaiCalendar::startOfLocalDay(day),
        QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "dddd，M月d日")), locale);
    // The label is built from the inside out: the count wraps the date text, then the selected
    // form wraps both. A count of 0 adds nothing.
    if (count > 0)
        text
            = KitLocale::countFormatted(QStringLiteral(QT_TRANSLATE_N_NOOP("Kelvra", "%@，%lld条")),
                                        count, {text, QString::number(count)}, locale);
    if (selected)
        text = KitLocale::formatted(
            Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "已选，%@")), locale),
            {text});
    return text;
}

void CalendarDayCell::setState(int count, bool selected, bool today, const QLocale &locale,
                               const std::optional<Motion::Curve> &curve)
{
    // The title is empty until the first call, so that call gets through even when the flags equal
    // their defaults.
    if (m_count == count && m_selected == selected && m_today == today && !m_title.isEmpty())
        return;
    // A change of count or today alone leaves a running colour animation undisturbed.
    if (selected != m_selected || m_title.isEmpty()) {
        m_levelAnimation->stop();
        const double level = selected ? 1 : 0;
        // The first state is set without animation even when a curve is given, as there is no
        // earlier look to move from.
        if (curve && !m_title.isEmpty()) {
            m_levelAnimation->setDuration(curve->durationMs);
            m_levelAnimation->setEasingCurve(curve->easing);
            // Starts from the level drawn now, so a selection undone halfway turns back from there
            // without a jump.
            m_levelAnimation->setStartValue(m_level);
            m_levelAnimation->setEndValue(level);
            m_levelAnimation->start();
        } else {
            m_level = level;
        }
    }
    m_count = count;
    m_selected = selected;
    m_today = today;
    m_title = titleOf(m_day, locale);
    setChecked(selected);
    setAccessibleName(accessibilityText(m_day, count, selected, locale));
    update();
}

void CalendarDayCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QColor ink = Palette::inkColor();
    // Between the idle and the selected colours while the selection changes.
    const QColor idleTitle = m_today ? Palette::todayColor() : Palette::withOpacity(ink, 0.72);
    const QColor idleCount = Palette::withOpacity(ink, m_count > 0 ? 0.42 : 0.22);
    const QColor titleColor = blend(idleTitle, QColor(Qt::white), m_level);
    const QColor countColor = blend(idleCount, Palette::withOpacity(Qt::white, 0.76), m_level);
    const QFont titleFont = KelvraFonts::system(11, QFont::DemiBold);
    const QFont countFont = KelvraFonts::system(7, QFont::Medium);
    const int titleHeight = QFontMetrics(titleFont).height();
    const int countHeight = QFontMetrics(countFont).height();
    // Centres both lines and the 1 pixel gap as one block. With a height of 30 and line heights of
    // 16 and 10, 3 pixels are left over and top is 1.
    const int top = (height() - titleHeight - 1 - countHeight) / 2;
    painter.setFont(titleFont);
    painter.setPen(titleColor);
    painter.drawText(QRect(0, top, width(), titleHeight), Qt::AlignCenter, m_title);
    painter.setFont(countFont);
    painter.setPen(countColor);
    // m_count is -1 until setState has run, and is drawn as 0.
    painter.drawText(QRect(0, top + titleHeight + 1, width(), countHeight), Qt::AlignCenter,
                     QString::number(std::max(m_count, 0)));
}
