/*
 * Stacks three month grids in a scroll area and keeps the header text in step with them. The
 * setters store a changed selection or set of counts and redraw through render(). Two month
 * offsets are kept: m_monthAnchor is the page a key step or a show asks for, and
 * m_visibleMonthShift is the page the scroll position shows. Moving the scroll bar leads through
 * followScroll() to the month label. Day taps are only emitted, so the selection changes when the
 * owner calls setSelection().
 */
#include "WeekDateStrip.h"

#include "CalendarMonthLayout.h"
#include "Clock.h"
#include "DateTexts.h"
#include "KelvraFonts.h"
#include "KeyboardFocusRing.h"
#include "KitLocale.h"
#include "Localizer.h"
#include "MonthCalendarGrid.h"
#include "Palette.h"
#include "PlainTextLabel.h"
#include "ShanghaiCalendar.h"
#include "TaskScrollArea.h"
#include "TodayTask.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int pageSpacing = 16;
// The corners of the ring the keyboard's focus draws round the strip.
constexpr double focusOutlineRadius = 12;

QLabel *headerLabel(QWidget *parent)
{
    return plainTextLabel(QString(), 12, QFont::DemiBold,
                          Palette::withOpacity(Palette::inkColor(), 0.52), parent);
}

} // namespace

WeekDateStrip::WeekDateStrip(const Clock &clock, QWidget *parent)
    : QWidget(parent)
    , m_clock(clock)
    , m_selection(CalendarDaySelection::currentWeek(clock))
{
    setObjectName(QStringLiteral("weekDateStrip"));
    setFocusPolicy(Qt::StrongFocus);
    KeyboardFocusRing::setOutline(this, focusOutlineRadius);
    setAccessibleDescription(Localizer::text(
        QStringLiteral(QT_TRANSLATE_NOOP("Kelvra",
                                         "上下连续滑看近一月到下一月，可随时停。点一天看当天，再点"
                                         "同一天取消，再点另一天连选区间"))));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto *header = new QHBoxLayout;
    m_month = headerLabel(this);
    m_month->setObjectName(QStringLiteral("calendarMonthText"));
    m_selected = headerLabel(this);
    m_selected->setObjectName(QStringLiteral("calendarSelectionText"));
    header->addWidget(m_month);
    header->addStretch(1);
    header->addWidget(m_selected);
    layout->addLayout(header);

    auto *weekdays = new QWidget(this);
    weekdays->setFixedHeight(14);
    auto *weekdayLayout = new QHBoxLayout(weekdays);
    weekdayLayout->setContentsMargins(0, 0, 0, 0);
    weekdayLayout->setSpacing(0);
    const QLocale locale = KitLocale::current();
    for (const char *key : {QT_TRANSLATE_NOOP("Kelvra", "一"), QT_TRANSLATE_NOOP("Kelvra", "二"),
                            QT_TRANSLATE_NOOP("Kelvra", "三"), QT_TRANSLATE_NOOP("Kelvra", "四"),
                            QT_TRANSLATE_NOOP("Kelvra", "五"), QT_TRANSLATE_NOOP("Kelvra", "六"),
                            QT_TRANSLATE_NOOP("Kelvra", "日")}) {
        auto *title = new QLabel(weekdayTitle(QString::fromUtf8(key), locale), weekdays);
        title->setAlignment(Qt::AlignCenter);
        title->setFont(KelvraFonts::system(10, QFont::Medium));
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, Palette::mutedInkColor());
        title->setPalette(palette);
        weekdayLayout->addWidget(title, 1);
    }
    layout->addWidget(weekdays);

    m_stream = TaskScrollArea::create(this);
    m_stream->setObjectName(QStringLiteral("calendarStream"));
    auto *pages = new QWidget;
    auto *pageLayout = new QVBoxLayout(pages);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(pageSpacing);
    // Grids are appended in the order of monthPages, so one index means the same month in both
    // lists. followScroll() and scrollToAnchor() rely on this.
    for (int offset : monthPages) {
        const QDate first
            = ShanghaiCalendar::localDate(CalendarMonthLayout::monthStart(offset, m_clock));
        auto *grid = new MonthCalendarGrid(first, pages);
        connect(grid, &MonthCalendarGrid::dayTapped, this, [this](const QDate &day) {
            // The grid reports a bare date; listeners get the moment that day starts in Shanghai.
            emit dayTapped(ShanghaiCalendar::startOfLocalDay(day));
        });
        pageLayout->addWidget(grid);
        m_grids << grid;
    }
    pageLayout->addStretch(1);
    // Kept because fitLastPage() changes the bottom margin later.
    m_pageLayout = pageLayout;
    m_stream->setWidget(pages);
    // After setWidget, which turns the fill on: the months lie on the page's wash.
    pages->setAutoFillBackground(false);
    // A new viewport height changes the room needed below the last month, which eventFilter() then
    // works out again.
    m_stream->viewport()->installEventFilter(this);
    layout->addWidget(m_stream, 1);
    connect(m_stream->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &WeekDateStrip::followScroll);
    render();
}

QString WeekDateStrip::weekdayTitle(const QString &key, const QLocale &locale)
{
    if (key == QStringLiteral("日") && locale.language() == QLocale::English)
        return QStringLiteral("Sun");
    return Localizer::text(key, locale);
}

void WeekDateStrip::setSelection(const CalendarDaySelection &selection)
{
    if (m_selection == selection)
        return;
    m_selection = selection;
    render();
}

void WeekDateStrip::setTasks(const QList<TodayTask> &tasks)
{
    setDayCounts(CalendarMonthLayout::dayCounts(tasks));
}

void WeekDateStrip::setDayCounts(const QHash<QDate, int> &counts)
{
    if (counts == m_counts)
        return;
    m_counts = counts;
    render();
}

QString WeekDateStrip::monthText() const
{
    // Uses the visible page rather than the anchor, so the name also follows a free scroll.
    const QDateTime start = CalendarMonthLayout::monthStart(m_visibleMonthShift, m_clock);
    // The pattern is a key: the month reads in the interface language.
    return DateTexts::formatLocalizedDate(
        start, QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "yyyy年M月")), KitLocale::current());
}

QString WeekDateStrip::selectionText() const
{
    const QLocale locale = KitLocale::current();
    if (!m_selection.isActive)
        return Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "全部")), locale);
    const QString format = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "M月d日"));
    const QString lower = DateTexts::formatLocalizedDate(m_selection.lower(), format, locale);
    if (m_selection.isSingleDay())
        return lower;
    return lower + QStringLiteral(" – ")
        + DateTexts::formatLocalizedDate(m_selection.upper(), format, locale);
}

void WeekDateStrip::render()
{
    const QLocale locale = KitLocale::current();
    // Today is worked out on each render, so the grids learn of a new date with the next one.
    const QDate today = ShanghaiCalendar::localDate(m_clock.now());
    for (MonthCalendarGrid *grid : std::as_const(m_grids))
        grid->setState(m_counts, m_selection, today, locale);
    m_month->setText(monthText());
    m_selected->setText(selectionText());
}

void WeekDateStrip::followScroll()
{
    // The page whose top edge lies nearest the top of the view names the month.
    const int top = m_stream->verticalScrollBar()->value();
    // With pages at y 0, 300 and 600 and the view's top at 170, the distances are 170, 130 and
    // 430, so the middle page wins. At 150 the first two tie, and the strict comparison keeps the
    // earlier page.
    int nearest = m_visibleMonthShift;
    int best = std::numeric_limits<int>::max();
    for (int i = 0; i < m_grids.size(); ++i) {
        const int distance = std::abs(m_grids.at(i)->y() - top);
        if (distance < best) {
            best = distance;
            nearest = monthPages.at(i);
        }
    }
    if (nearest == m_visibleMonthShift)
        return;
    m_visibleMonthShift = nearest;
    m_month->setText(monthText());
}

void WeekDateStrip::fitLastPage()
{
    // Room below the last page, so that its top too can reach the top of the view.
    const int room = std::max(0, m_stream->viewport()->height() - m_grids.last()->height());
    if (m_pageLayout->contentsMargins().bottom() == room)
        return;
    m_pageLayout->setContentsMargins(0, 0, 0, room);
    // Lays the pages out now rather than in a later event, so that positions read straight
    // afterwards are current.
    m_pageLayout->activate();
}

bool WeekDateStrip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_stream->viewport() && event->type() == QEvent::Resize)
        fitLastPage();
    // The resize is only observed here and still goes on to the viewport.
    return QWidget::eventFilter(watched, event);
}

void WeekDateStrip::scrollToAnchor()
{
    const qsizetype index = monthPages.indexOf(m_monthAnchor);
    if (index < 0)
        return;
    // The order matters. The margin sets the content's height, the content's size sets the scroll
    // bar's range, and setValue() clamps to that range. Scrolling first could stop short of the
    // last month's top.
    fitLastPage();
    m_stream->widget()->adjustSize();
    m_stream->verticalScrollBar()->setValue(m_grids.at(index)->y());
    // The scroll bar signals only a changed value, so the label is also brought up to date
    // directly.
    followScroll();
}

void WeekDateStrip::increment()
{
    // Steps from the month in view, not from the old anchor, so after a free scroll a key press
    // goes to the neighbour of what is shown. From the last page, min(2, 1) stays at 1.
    m_monthAnchor = std::min(m_visibleMonthShift + 1, monthPages.last());
    scrollToAnchor();
}

void WeekDateStrip::decrement()
{
    // The same at the other end: from the first page, max(-2, -1) stays at -1.
    m_monthAnchor = std::max(m_visibleMonthShift - 1, monthPages.first());
    scrollToAnchor();
}

void WeekDateStrip::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Down)
        increment();
    else if (event->key() == Qt::Key_Up)
        decrement();
    else
        QWidget::keyPressEvent(event);
}

void WeekDateStrip::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each time its page is shown again the strip starts at the current month, as the page's
    // filters start afresh; a window coming back from the task bar keeps where it was.
    if (event->spontaneous())
        return;
    // Offset 0 is the current month. The anchor is set before scrolling because scrollToAnchor()
    // reads it.
    m_monthAnchor = 0;
    scrollToAnchor();
}
