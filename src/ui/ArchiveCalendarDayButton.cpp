/*
 * Shows one day number of the calendar and keeps two marks that decide its colour and weight. The
 * owner pushes the marks in through setMarks, which repaints; the button never works out its own
 * state. The picked mark wins over today, so a picked today is white.
 */
#include "ArchiveCalendarDayButton.h"

#include "KelvraFonts.h"
#include "KitLocale.h"
#include "KitText.h"
#include "Palette.h"
#include "ShanghaiCalendar.h"

#include <QPainter>
#include <QTimeZone>

ArchiveCalendarDayButton::ArchiveCalendarDayButton(const QDateTime &day, QWidget *parent)
    : QAbstractButton(parent)
    , m_day(day)
{
    const int dayOfMonth = day.toTimeZone(ShanghaiCalendar::timeZone()).date().day();
    setObjectName(QStringLiteral("archiveCalendarDay-%1").arg(dayOfMonth));
    setText(KitLocale::formatted(kitText(QT_TRANSLATE_NOOP("Kelvra", "%lld")),
                                 {QString::number(dayOfMonth)}));
    // Checkable only so that assistive technology reads the pick; clicks never toggle it.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
}

void ArchiveCalendarDayButton::setMarks(bool inSpan, bool today, const QString &accessibleLabel)
{
    // The label is compared apart from the marks, because it can change with the language while
    // both marks stay the same.
    if (accessibleName() != accessibleLabel)
        setAccessibleName(accessibleLabel);
    if (m_inSpan == inSpan && m_today == today)
        return;
    m_inSpan = inSpan;
    m_today = today;
    setChecked(inSpan);
    update();
}

QColor ArchiveCalendarDayButton::numberColor() const
{
    if (m_inSpan)
        return Qt::white;
    return m_today ? Palette::todayColor() : Palette::inkColor();
}

QFont ArchiveCalendarDayButton::numberFont() const
{
    return KelvraFonts::system(11, m_inSpan || m_today ? QFont::DemiBold : QFont::Medium);
}

void ArchiveCalendarDayButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(numberFont());
    p.setPen(numberColor());
    p.drawText(rect(), Qt::AlignCenter, text());
}

// Left empty because the base class would flip the checked state here on a click. The clicked
// signal is still emitted, and setMarks stays the one place that sets the state.
void ArchiveCalendarDayButton::nextCheckState()
{ }
