/*
 * Shows the panel for picking a report period and turns clicks into calls on the calendar model.
 * The view keeps no period of its own: a handler changes m_model, then render() copies the model's
 * state back into the switch, the bar, the cells, the draft label and the buttons. The cells are
 * built anew in each render(), while the other widgets live as long as the panel. A click on a
 * cell only changes the model; selected() is emitted by the apply and all-dates buttons, and only
 * when the model's answer is true.
 */
#include "FinanceReportCalendarView.h"

#include "DateTexts.h"
#include "KelvraFonts.h"
#include "KitLocale.h"
#include "KitText.h"
#include "MacSegmentedControl.h"
#include "MenuFieldLabel.h"
#include "Palette.h"
#include "PlainSymbolButton.h"
#include "ShapePaths.h"

#include <QAbstractButton>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The content is 292 - 2 * 12 = 268 wide. Three month cells with gaps of 8 get (268 - 16) / 3 = 84
// each; seven day cells with gaps of 2 get about 36.
constexpr int calendarWidth = 292;
constexpr int calendarPadding = 12;

// One choice cell: its title on a tinted rounded rectangle while highlighted.
class FinanceCalendarCell : public QAbstractButton
{
public:
    FinanceCalendarCell(const QString &title, int height, bool highlighted, bool filled,
                        QWidget *parent = nullptr)
        : QAbstractButton(parent)
        , m_highlighted(highlighted)
        , m_filled(filled)
    {
        setText(title);
        setMinimumHeight(height);
        // The class gives no size hint, so this small minimum and the Expanding policy let the
        // cells of a row share its width.
        setMinimumWidth(10);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(height);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(title);
    }

    void setHighlighted(bool highlighted)
    {
        if (m_highlighted == highlighted)
            return;
        m_highlighted = highlighted;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled())
            p.setOpacity(m_filled ? 0.5 : 0.3);
        const QPainterPath shape = ShapePaths::continuousRoundedRect(QRectF(rect()), 10);
        // Filled wins over highlighted, and a cell with neither shows the panel behind it.
        if (m_filled)
            p.fillPath(shape, Palette::inkColor());
        else if (m_highlighted)
            p.fillPath(shape, Palette::selectionTint());
        p.setFont(
            KelvraFonts::system(13, m_highlighted || m_filled ? QFont::DemiBold : QFont::Medium));
        p.setPen(m_filled ? Palette::panelColor() : Palette::inkColor());
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    bool m_highlighted;
    bool m_filled;
};

QString unitTitle(FinanceReportUnit unit)
{
    return financeReportUnitRawValue(unit);
}

} // namespace

// settings is moved into the model here, so the body must read m_model.settings() instead. Titles,
// enabled states and cells are left to the render() at the end.
FinanceReportCalendarView::FinanceReportCalendarView(const FinanceReportSelection &selection,
                                                     FinanceReportCalendarModel::Settings settings,
                                                     const QDateTime &now, QWidget *parent)
    : QWidget(parent)
    , m_model(selection, std::move(settings), now)
{
    setObjectName(QStringLiteral("financeReportCalendar"));
    setFixedWidth(calendarWidth);
    setFocusPolicy(Qt::StrongFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(calendarPadding, calendarPadding, calendarPadding, calendarPadding);
    column->setSpacing(12);

    const QList<FinanceReportUnit> &units = m_model.settings().allowedUnits;
    // With fewer than two units m_unitSwitch stays null, which render() checks.
    if (units.size() >= 2) {
        QStringList titles;
        for (const FinanceReportUnit unit : units)
            titles << unitTitle(unit);
        m_unitSwitch = new MacSegmentedControl(titles, this);
        m_unitSwitch->setObjectName(QStringLiteral("financeCalendarUnits"));
        m_unitSwitch->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "日期精度")));
        // Across the panel, as the rows of cells below it.
        m_unitSwitch->setFixedWidth(calendarWidth - 2 * calendarPadding);
        m_unitSwitch->setCurrentIndex(int(units.indexOf(m_model.unit())));
        connect(m_unitSwitch, &MacSegmentedControl::currentIndexChanged, this, [this](int index) {
            const QList<FinanceReportUnit> &allowed = m_model.settings().allowedUnits;
            // render() writes the model's unit back to the switch, which may signal again. By then
            // the model holds that unit, so the handler stops here instead of rendering once more.
            if (index < 0 || index >= allowed.size() || allowed.at(index) == m_model.unit())
                return;
            m_model.setUnit(allowed.at(index));
            render();
        });
        column->addWidget(m_unitSwitch);
    }

    auto *bar = new QHBoxLayout;
    bar->setSpacing(0);
    m_back = new PlainSymbolButton(QStringLiteral("chevron.left"), 13, QSize(28, 28), this);
    m_back->setObjectName(QStringLiteral("financeCalendarBack"));
    m_back->setSymbolColor(Palette::inkColor());
    connect(m_back, &QAbstractButton::clicked, this, [this] {
        m_model.step(-1);
        render();
    });
    m_forward = new PlainSymbolButton(QStringLiteral("chevron.right"), 13, QSize(28, 28), this);
    m_forward->setObjectName(QStringLiteral("financeCalendarForward"));
    m_forward->setSymbolColor(Palette::inkColor());
    connect(m_forward, &QAbstractButton::clicked, this, [this] {
        m_model.step(1);
        render();
    });
    m_yearMenu = new MenuFieldLabel(QString(), KelvraTextRole::Caption, false, false, this);
    m_yearMenu->setObjectName(QStringLiteral("financeCalendarYear"));
    // The menu is built on each click, so it lists the years the model offers at that moment.
    // popup() returns at once; the menu deletes itself when closed, or goes with the panel, its
    // parent.
    connect(m_yearMenu, &QAbstractButton::clicked, this, [this] {
        auto *menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const int year : m_model.availableYears()) {
            QAction *action = menu->addAction(DateTexts::formatLocalizedDay(
                QDate(year, 1, 1), QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "yyyy年")),
                KitLocale::current()));
            connect(action, &QAction::triggered, this, [this, year] {
                m_model.jumpToYear(year);
                render();
            });
        }
        menu->popup(m_yearMenu->mapToGlobal(QPoint(0, m_yearMenu->height())));
    });
    bar->addWidget(m_back);
    bar->addStretch(1);
    bar->addWidget(m_yearMenu);
    bar->addStretch(1);
    bar->addWidget(m_forward);
    column->addLayout(bar);

    // The cells get their own container: rebuildCells() empties only its grid, and cell() searches
    // only its children.
    m_cells = new QWidget(this);
    m_grid = new QGridLayout(m_cells);
    m_grid->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_cells);

    m_draftLine = new QLabel(this);
    m_draftLine->setObjectName(QStringLiteral("financeCalendarDraft"));
    m_draftLine->setFont(KelvraFonts::system(11, QFont::Medium));
    QPalette muted = m_draftLine->palette();
    muted.setColor(QPalette::WindowText, Palette::mutedInkColor());
    m_draftLine->setPalette(muted);
    column->addWidget(m_draftLine);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(12);
    if (m_model.settings().allowsAll) {
        m_allDates = new FinanceCalendarCell(kitText(QT_TRANSLATE_NOOP("Kelvra", "全部日期")), 36,
                                             m_model.allDatesHighlighted(), false, this);
        m_allDates->setObjectName(QStringLiteral("financeCalendarAll"));
        // Unlike a cell, this button reports as soon as choose() returns true, without a click on
        // the apply button.
        connect(m_allDates, &QAbstractButton::clicked, this, [this] {
            if (m_model.choose(FinanceReportUnit::All, std::nullopt, std::nullopt, 1))
                emit selected(m_model.selection());
        });
        actions->addWidget(m_allDates);
    }
    m_apply = new FinanceCalendarCell(kitText(QT_TRANSLATE_NOOP("Kelvra", "应用")), 36, false, true,
                                      this);
    m_apply->setObjectName(QStringLiteral("financeCalendarApply"));
    connect(m_apply, &QAbstractButton::clicked, this, [this] {
        if (m_model.apply())
            emit selected(m_model.selection());
    });
    actions->addWidget(m_apply);
    column->addLayout(actions);
    // Has to stay last: render() uses the bar, the grid, the draft line and the apply button
    // without null checks, and those members have no initial value in the class.
    render();
}

// Defined here because the header only forward-declares PlainSymbolButton, and converting the
// pointer to its base class needs the full type.
QAbstractButton *FinanceReportCalendarView::backButton() const
{
    return m_back;
}

QAbstractButton *FinanceReportCalendarView::forwardButton() const
{
    return m_forward;
}

// The prefix must match the names set in rebuildCells(): "day-5" becomes
// "financeCalendarCell-day-5". The result is null when no child has the name, and it must not be
// kept across a render(), which replaces the cells.
QAbstractButton *FinanceReportCalendarView::cell(const QString &name) const
{
    return m_cells->findChild<QAbstractButton *>(QStringLiteral("financeCalendarCell-") + name);
}

// Runs on every show, so a panel that was hidden takes the focus again. render() follows because
// normalizing may have moved the displayed month.
void FinanceReportCalendarView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setFocus();
    m_model.normalizeDisplayedMonth();
    render();
}

void FinanceReportCalendarView::setCornerRadius(double radius)
{
    if (m_cornerRadius == radius)
        return;
    m_cornerRadius = radius;
    update();
}

void FinanceReportCalendarView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_cornerRadius <= 0) {
        p.fillRect(rect(), Palette::panelColor());
        return;
    }
    // The content keeps its 12 points of padding clear of the corners.
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(ShapePaths::continuousRoundedRect(QRectF(rect()), m_cornerRadius),
               Palette::panelColor());
}

QAbstractButton *FinanceReportCalendarView::makeCell(const QString &title, int height,
                                                     bool highlighted, bool enabled)
{
    auto *cell = new FinanceCalendarCell(title, height, highlighted, false, m_cells);
    cell->setEnabled(enabled);
    // Qt does not show a new child by itself when its parent is already visible, as is the case
    // when an open panel is rebuilt.
    cell->show();
    if (highlighted)
        cell->setAccessibleDescription(kitText(QT_TRANSLATE_NOOP("Kelvra", "已选择")));
    return cell;
}

// Highlight and enabled state are read from the model once, as a cell is made, so a later change
// in the model shows only after another rebuild.
void FinanceReportCalendarView::rebuildCells()
{
    // takeAt() passes ownership of the layout item to the caller, hence the delete below. The item
    // does not own its widget, which is removed separately.
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // A rebuild may run inside the clicked() signal of one of these cells. deleteLater()
            // keeps that button alive until the signal has returned, and hide() takes it off the
            // panel meanwhile.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const int year = m_model.year();
    const int month = m_model.month();
    switch (m_model.unit()) {
    case FinanceReportUnit::Year: {
        m_grid->setSpacing(8);
        QAbstractButton *cell
            = makeCell(kitText(QT_TRANSLATE_NOOP("Kelvra", "%1年全年")).arg(year), 36,
                       m_model.isHighlighted(FinanceReportUnit::Year, year, 1, 1), true);
        cell->setObjectName(QStringLiteral("financeCalendarCell-year"));
        // The click passes no year or month and so leaves both to the model.
        connect(cell, &QAbstractButton::clicked, this, [this] {
            m_model.choose(FinanceReportUnit::Year, std::nullopt, std::nullopt, 1);
            render();
        });
        m_grid->addWidget(cell, 0, 0);
        break;
    }
    case FinanceReportUnit::Month: {
        m_grid->setSpacing(8);
        const QList<int> available = m_model.availableMonths(year);
        for (int m = 1; m <= 12; ++m) {
            QAbstractButton *cell = makeCell(
                DateTexts::formatLocalizedDay(QDate(year, m, 1),
                                              QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "M月")),
                                              KitLocale::current()),
                36, m_model.isHighlighted(FinanceReportUnit::Month, year, m, 1),
                available.contains(m));
            cell->setObjectName(QStringLiteral("financeCalendarCell-month-%1").arg(m));
            connect(cell, &QAbstractButton::clicked, this, [this, m] {
                m_model.choose(FinanceReportUnit::Month, std::nullopt, m, 1);
                render();
            });
            // Unavailable months are disabled, not left out, so a month keeps its place: July (7)
            // is in row 6 / 3 = 2, column 6 % 3 = 0.
            m_grid->addWidget(cell, (m - 1) / 3, (m - 1) % 3);
        }
        break;
    }
    case FinanceReportUnit::Day: {
        m_grid->setSpacing(2);
        // The week starts on Monday, so leadingBlanks() has to count from Monday too. The macro
        // only marks the texts; kitText() looks them up below.
        const char *const weekdays[]
            = {QT_TRANSLATE_NOOP("Kelvra", "一"), QT_TRANSLATE_NOOP("Kelvra", "二"),
               QT_TRANSLATE_NOOP("Kelvra", "三"), QT_TRANSLATE_NOOP("Kelvra", "四"),
               QT_TRANSLATE_NOOP("Kelvra", "五"), QT_TRANSLATE_NOOP("Kelvra", "六"),
               QT_TRANSLATE_NOOP("Kelvra", "日")};
        for (int i = 0; i < 7; ++i) {
            auto *label = new QLabel(kitText(weekdays[i]), m_cells);
            label->setAlignment(Qt::AlignCenter);
            label->setFont(KelvraFonts::system(11, QFont::Medium));
            QPalette muted = label->palette();
            muted.setColor(QPalette::WindowText, Palette::mutedInkColor());
            label->setPalette(muted);
            label->show();
            m_grid->addWidget(label, 0, i);
        }
        const int blanks = m_model.leadingBlanks();
        for (int day = 1; day <= m_model.daysInDisplayedMonth(); ++day) {
            // Counts places from the first one under the weekday row. With 3 blanks, day 1 has
            // slot 3 and goes to row 1, column 3; day 5 has slot 7 and starts row 2.
            const int slot = blanks + day - 1;
            QAbstractButton *cell
                = makeCell(QString::number(day), 32,
                           m_model.isHighlighted(FinanceReportUnit::Day, year, month, day),
                           m_model.isDayEnabled(day));
            cell->setObjectName(QStringLiteral("financeCalendarCell-day-%1").arg(day));
            // Replaces the bare day number set by the cell's constructor, so the full date is
            // announced.
            cell->setAccessibleName(DateTexts::formatLocalizedDay(
                QDate(year, month, day),
                QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "yyyy年M月d日")), KitLocale::current()));
            connect(cell, &QAbstractButton::clicked, this, [this, day] {
                m_model.choose(FinanceReportUnit::Day, std::nullopt, std::nullopt, day);
                render();
            });
            m_grid->addWidget(cell, 1 + slot / 7, slot % 7);
        }
        break;
    }
    case FinanceReportUnit::All:
        break;
    }
}

// An equal start, or two empty ones, changes nothing, which spares an open panel a rebuild of its
// cells.
void FinanceReportCalendarView::setHistoryStart(const std::optional<QDateTime> &start)
{
    if (m_model.settings().historyStart == start)
        return;
    m_model.setHistoryStart(start);
    render();
}

// Has to be called after a change of the model, or the widgets keep showing the old state.
void FinanceReportCalendarView::render()
{
    // In the day unit the bar shows a month and its arrows are named as month steps; otherwise
    // both stand for a year.
    const bool day = m_model.unit() == FinanceReportUnit::Day;
    if (m_unitSwitch)
        m_unitSwitch->setCurrentIndex(int(m_model.settings().allowedUnits.indexOf(m_model.unit())));
    m_yearMenu->setValue(
        DateTexts::formatLocalizedDay(QDate(m_model.year(), day ? m_model.month() : 1, 1),
                                      day ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "yyyy年M月"))
                                          : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "yyyy年")),
                                      KitLocale::current()));
    m_back->setEnabled(m_model.canStep(-1));
    m_forward->setEnabled(m_model.canStep(1));
    m_back->setAccessibleName(kitText(day ? QT_TRANSLATE_NOOP("Kelvra", "上个月")
                                          : QT_TRANSLATE_NOOP("Kelvra", "上一年")));
    m_forward->setAccessibleName(kitText(day ? QT_TRANSLATE_NOOP("Kelvra", "下个月")
                                             : QT_TRANSLATE_NOOP("Kelvra", "下一年")));
    rebuildCells();
    const std::optional<FinanceReportSelection> &draft = m_model.draft();
    // In the year unit the one cell already names the year, so the line stays hidden even with a
    // draft.
    m_draftLine->setVisible(draft && m_model.unit() != FinanceReportUnit::Year);
    m_draftLine->setText(draft ? draft->label() : QString());
    m_apply->setEnabled(draft.has_value());
    // The cast holds because the constructor makes this button a FinanceCalendarCell, a class the
    // header cannot name. The button is not rebuilt with the grid, so its highlight is updated in
    // place.
    if (m_allDates)
        static_cast<FinanceCalendarCell *>(m_allDates)
            ->setHighlighted(m_model.allDatesHighlighted());
}
