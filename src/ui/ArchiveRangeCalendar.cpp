/*
 * Builds the month calendar from a header, a weekday row, a grid of day buttons and an all-dates
 * button, and keeps them in step with the span and month. A month or locale change rebuilds the
 * buttons, while a span change only re-marks them. User actions go through writeSpan or stepMonth,
 * which update the widget and then emit; the plain setters stay silent, so a host can answer a
 * signal by calling them without starting a loop. The bands are painted on the grid through an
 * event filter and lie behind the buttons.
 */
#include "ArchiveRangeCalendar.h"

#include "LanguageFollower.h"

#include "ArchiveCalendarDayButton.h"
#include "ArchiveCalendarGrid.h"
#include "Clock.h"
#include "DateTexts.h"
#include "KelvraFonts.h"
#include "KitLocale.h"
#include "KitText.h"
#include "Palette.h"
#include "PlainSymbolButton.h"
#include "PlainTextButton.h"
#include "PlainTextLabel.h"
#include "ShanghaiCalendar.h"
#include "ShapePaths.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimeZone>
#include <QVBoxLayout>

// The clock is kept by reference and must outlive the calendar. The weekday keys run Monday first
// to match the columns that weekRows produces.
ArchiveRangeCalendar::ArchiveRangeCalendar(const Clock &clock, QWidget *parent)
    : QWidget(parent)
    , m_clock(clock)
    , m_month(DateTexts::startOfMonth(clock.now(), ShanghaiCalendar::timeZone()))
    , m_locale(KitLocale::current())
    , m_weekdays({QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "一")),
                  QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "二")),
                  QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "三")),
                  QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "四")),
                  QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "五")),
                  QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "六")),
                  QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "日"))})
{
    setFixedWidth(calendarWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    m_title = plainTextLabel(QString(), 13, QFont::DemiBold, Palette::inkColor(), this);
    m_previous = new PlainSymbolButton(QStringLiteral("chevron.left"), 11, QSize(28, 28), this);
    LanguageFollower::follow(m_previous, [button = m_previous] {
        button->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "上个月")));
    });
    m_next = new PlainSymbolButton(QStringLiteral("chevron.right"), 11, QSize(28, 28), this);
    LanguageFollower::follow(m_next, [button = m_next] {
        button->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "下个月")));
    });
    header->addWidget(m_title);
    header->addSpacing(8);
    header->addStretch(1);
    header->addWidget(m_previous);
    header->addWidget(m_next);
    column->addLayout(header);
    connect(m_previous, &QAbstractButton::clicked, this, [this] { stepMonth(-1); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { stepMonth(1); });

    m_weekdayRow = new QWidget(this);
    auto *weekdays = new QHBoxLayout(m_weekdayRow);
    weekdays->setContentsMargins(0, 0, 0, 0);
    weekdays->setSpacing(0);
    // Equal stretch and no spacing split the row into sevenths, which is how layoutGrid places the
    // day columns beneath.
    for (int i = 0; i < 7; ++i) {
        QLabel *label
            = plainTextLabel(QString(), 11, QFont::Medium, Palette::mutedInkColor(), m_weekdayRow);
        label->setAlignment(Qt::AlignCenter);
        weekdays->addWidget(label, 1);
        m_weekdayLabels.append(label);
    }
    column->addWidget(m_weekdayRow);

    m_grid = new QWidget(this);
    // The grid is a plain QWidget, so its resizing and painting are handled in eventFilter instead
    // of in a subclass.
    m_grid->installEventFilter(this);
    column->addWidget(m_grid);

    m_allDates = new PlainTextButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "全部日期")), this);
    LanguageFollower::follow(m_allDates, [button = m_allDates] {
        button->setLabelText(kitText(QT_TRANSLATE_NOOP("Kelvra", "全部日期")));
    });
    m_allDates->setMinimumHeight(32);
    m_allDates->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_allDates);
    connect(m_allDates, &QAbstractButton::clicked, this, [this] { writeSpan(ArchiveDateSpan()); });

    // These two calls come last because they write to the title, the labels, the grid and the
    // all-dates button, all of which must exist by then.
    setWeekdays(m_weekdays);
    rebuildGrid();
}

void ArchiveRangeCalendar::setSpan(const ArchiveDateSpan &span)
{
    if (m_span == span)
        return;
    m_span = span;
    refreshMarks();
}

void ArchiveRangeCalendar::setMonth(const QDateTime &month)
{
    if (m_month == month)
        return;
    m_month = month;
    rebuildGrid();
}

void ArchiveRangeCalendar::setWeekdays(const QStringList &weekdays)
{
    m_weekdays = weekdays;
    // Seven labels are fixed: surplus keys are ignored, and a short list leaves an empty key for
    // the remaining columns.
    for (int i = 0; i < m_weekdayLabels.size(); ++i) {
        const QString key = i < m_weekdays.size() ? m_weekdays.at(i) : QString();
        m_weekdayLabels.at(i)->setText(ArchiveCalendarGrid::weekdayTitle(key, m_locale));
    }
}

void ArchiveRangeCalendar::setCalendarLocale(const QLocale &locale)
{
    if (m_locale == locale)
        return;
    m_locale = locale;
    // The column titles, month title and spoken day labels all depend on the locale, so both steps
    // are needed.
    setWeekdays(m_weekdays);
    rebuildGrid();
}

void ArchiveRangeCalendar::stepMonth(int months)
{
    // When no month can be built, steppedMonth returns the shown one; the grid then stays as it
    // is, but monthChanged is still emitted.
    const QDateTime next = ArchiveCalendarGrid::steppedMonth(m_month, months);
    setMonth(next);
    emit monthChanged(next);
}

void ArchiveRangeCalendar::refresh()
{
    // The day buttons do not depend on the current date, so a new day needs only the title and the
    // marks, not a rebuild.
    m_title->setText(monthTitle());
    refreshMarks();
}

QString ArchiveRangeCalendar::monthTitle() const
{
    return ArchiveCalendarGrid::monthTitle(m_month, m_locale, m_clock);
}

void ArchiveRangeCalendar::writeSpan(const ArchiveDateSpan &span)
{
    // The signal goes out even if the span is unchanged, for example when all dates is clicked on
    // an empty span.
    setSpan(span);
    emit spanChanged(m_span);
}

void ArchiveRangeCalendar::rebuildGrid()
{
    m_title->setText(monthTitle());
    // The buttons are deleted at once, including any that is still emitting clicked. That is why
    // the day handler below goes through writeSpan, which re-marks the buttons and does not
    // rebuild them.
    qDeleteAll(m_days);
    m_days.clear();
    m_dayCells.clear();
    const QList<ArchiveCalendarGrid::Row> rows = ArchiveCalendarGrid::weekRows(m_month);
    m_rowCount = int(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const ArchiveCalendarGrid::Cell &cell = rows.at(r).at(c);
            if (!cell)
                continue;
            auto *button = new ArchiveCalendarDayButton(*cell, m_grid);
            const QDateTime day = *cell;
            connect(button, &QAbstractButton::clicked, this, [this, day] {
                // The span is copied at the time of the click, not when the button is made, so
                // each tap builds on the picks before it.
                ArchiveDateSpan next = m_span;
                next.pickDay(day);
                writeSpan(next);
            });
            // A child added to a parent that is already visible stays hidden until it is shown
            // explicitly.
            button->show();
            m_days.append(button);
            // Blanks get no button, so an index in m_days is not a grid position. This list runs
            // parallel to m_days and holds the row and column for each.
            m_dayCells.append({r, c});
        }
    }
    // Gaps lie only between rows: five rows take 5 * 36 + 4 * 2 = 188.
    m_grid->setFixedHeight(m_rowCount > 0 ? m_rowCount * rowHeight + (m_rowCount - 1) * rowGap : 0);
    // Called directly because moving between months with equal row counts leaves the grid's size
    // alone and brings no resize event.
    layoutGrid();
    refreshMarks();
}

void ArchiveRangeCalendar::layoutGrid()
{
    const double cell = m_grid->width() / 7.0;
    for (int i = 0; i < m_days.size(); ++i) {
        const auto [r, c] = m_dayCells.at(i);
        const int left = qRound(c * cell);
        // The width comes from two rounded edges instead of a rounded width, so neighbours meet
        // without gaps or overlap. In a grid 268 wide, column 1 runs from 38 to 77 and column 2
        // starts at 77.
        m_days.at(i)->setGeometry(left, r * (rowHeight + rowGap), qRound((c + 1) * cell) - left,
                                  rowHeight);
    }
}

void ArchiveRangeCalendar::refreshMarks()
{
    const QString picked = kitText(QT_TRANSLATE_NOOP("Kelvra", "已选，"));
    for (ArchiveCalendarDayButton *button : std::as_const(m_days)) {
        const bool inSpan = m_span.contains(button->day());
        const bool today = ShanghaiCalendar::isInToday(button->day(), m_clock);
        const QString label = DateTexts::shortDateText(button->day(), m_locale, m_clock);
        // The picked state is also spoken, as a prefix to the date, since the band and the white
        // number are only visible.
        button->setMarks(inSpan, today, inSpan ? picked + label : label);
    }
    const bool empty = m_span.isEmpty();
    m_allDates->setTextFont(KelvraFonts::system(13, empty ? QFont::DemiBold : QFont::Medium));
    m_allDates->setTextColor(empty ? Palette::inkColor() : Palette::mutedInkColor());
    m_allDates->setMarked(empty);
    // The buttons repaint themselves when their marks change, but the bands belong to the grid and
    // need their own update.
    m_grid->update();
}

QList<QRectF> ArchiveRangeCalendar::bandRects() const
{
    QList<QRectF> bands;
    // The rows are built again with their blanks, so columns and row numbers agree with the button
    // positions. In row 2 the offset is 2 * 38 = 76, and the band starts 4 below that, at 80.
    const QList<ArchiveCalendarGrid::Row> rows = ArchiveCalendarGrid::weekRows(m_month);
    for (int r = 0; r < rows.size(); ++r) {
        const auto columns = ArchiveCalendarGrid::bandColumns(rows.at(r), m_span);
        if (!columns)
            continue;
        bands.append(ArchiveCalendarGrid::bandRect(columns->first, columns->second, m_grid->width(),
                                                   rowHeight)
                         .translated(0, r * (rowHeight + rowGap)));
    }
    return bands;
}

bool ArchiveRangeCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid) {
        if (event->type() == QEvent::Resize) {
            layoutGrid();
        } else if (event->type() == QEvent::Paint) {
            QPainter p(m_grid);
            p.setRenderHint(QPainter::Antialiasing);
            for (const QRectF &band : bandRects())
                p.fillPath(ShapePaths::capsule(band), Palette::inkFillColor());
            // Returning true ends the grid's own paint handling. The day buttons are child widgets
            // and draw afterwards, which keeps the numbers above the bands. A resize falls through
            // to the base class instead.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ArchiveRangeCalendar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Palette::panelColor());
}

void ArchiveRangeCalendar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Today and the current year may have moved while the calendar was hidden.
    refresh();
}
