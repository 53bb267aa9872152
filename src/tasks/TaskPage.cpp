/*
 * Builds the task centre's widgets once, then redraws them from the model in render(). Clicks go
 * to the model, whose changed signal leads back to render() while the page shows. Stacked widgets
 * choose between placeholders, an empty mark and content by page index, so the order in which the
 * build methods add pages matters. The two grids make and fill their tiles through callbacks that
 * read the page's own lists, so render() must replace those lists before it hands a grid new keys.
 */
#include "TaskPage.h"
#include "DetachedTask.h"

#include "EmptyValueMark.h"
#include "GlassCircleIcon.h"
#include "KitMetrics.h"
#include "LazyTileGrid.h"
#include "Localizer.h"
#include "MacPageTitle.h"
#include "OffThread.h"
#include "OverviewMetric.h"
#include "Palette.h"
#include "PlainTextLabel.h"
#include "PressScaleButton.h"
#include "ProjectChip.h"
#include "ScrollColumnWidth.h"
#include "SectionHeading.h"
#include "ShownRender.h"
#include "TaskBoardCardSurface.h"
#include "TaskPageModel.h"
#include "TaskPlaceholderBlock.h"
#include "TaskScrollArea.h"
#include "TaskTile.h"
#include "WeekDateStrip.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Kept as the source text; Localizer::text() is applied where a mark is built, not during static
// initialisation.
const QString noneMark = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无"));
constexpr int pageInset = 40;
constexpr int columnSpacing = 12;
// The scroll areas reach this far beyond their column so that card shadows are not cut.
constexpr int outset = 12;
// The placeholder blocks and the real cards share this height and the next, so the column does not
// jump when content replaces them.
constexpr int headerHeight = 180;
constexpr int stripHeight = 264;
constexpr int chipRowSpacing = 8;

} // namespace

// The model must not be null here, as buildLeft() reads its clock. Afterwards m_model is a
// QPointer, which turns null if the model is destroyed before the page; hence the tests in the
// click handlers.
TaskPage::TaskPage(TaskPageModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_body(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("page-tasks"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(
        new MacPageTitle(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "任务中心")), this));
    layout->addWidget(m_body, 1);

    auto *signedOut = new QWidget(m_body);
    auto *outLayout = new QVBoxLayout(signedOut);
    outLayout->setContentsMargins(pageInset, 0, pageInset, 0);
    auto *mark = new EmptyValueMark(Localizer::text(noneMark), 280, signedOut);
    mark->setObjectName(QStringLiteral("taskPageSignedOut"));
    outLayout->addWidget(mark);
    outLayout->addStretch(1);
    // Page 0 of m_body; the signed-in page below becomes page 1, and render() selects by these
    // numbers.
    m_body->addWidget(signedOut);

    auto *signedIn = new QWidget(m_body);
    auto *row = new QHBoxLayout(signedIn);
    row->setContentsMargins(pageInset, 0, pageInset, 0);
    row->setSpacing(columnSpacing);
    row->addWidget(buildLeft(signedIn), 0);
    row->addWidget(buildRight(signedIn), 1);
    m_body->addWidget(signedIn);

    // The desktop's stand-in for pulling either list.
    auto *refresh = new QShortcut(QKeySequence::Refresh, this);
    // The shortcut acts while keyboard focus is on this page or one of its children, so other
    // pages can bind the same key.
    refresh->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refresh, &QShortcut::activated, this, [this] {
        if (m_model)
            runDetached(m_model->refresh(), "TaskPage: refresh");
    });

    // Changes made while another page shows are rendered when this one shows again.
    auto *shown = new ShownRender(this, [this] { render(); });
    connect(model, &TaskPageModel::changed, shown, &ShownRender::request);
    render();
}

TaskPage::~TaskPage() = default;

// Puts the new-task button over a scroll area whose stack holds placeholders as page 0 and the
// cards as page 1. m_projectGrid is made inside buildProjectCard(), so linking it to the scroll
// area has to wait until that call is done.
QWidget *TaskPage::buildLeft(QWidget *parent)
{
    auto *column = new QWidget(parent);
    column->setObjectName(QStringLiteral("taskPageLeft"));
    column->setMinimumWidth(280);
    column->setMaximumWidth(440);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    // The scrolled content starts with a margin of outset, so 16 - 12 = 4 here plus 12 there makes
    // a visible gap of 16.
    layout->setSpacing(16 - outset);

    auto *actions = new QWidget(column);
    actions->setFixedHeight(48);
    auto *actionLayout = new QHBoxLayout(actions);
    actionLayout->setContentsMargins(0, 0, 0, 0);
    m_plus = new PressScaleButton(PressScaleButton::Style::TaskButtonStyle,
                                  new GlassCircleIcon(QStringLiteral("plus")), actions);
    m_plus->setObjectName(QStringLiteral("taskPageNewTask"));
    m_plus->setAccessibleName(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "录入选题"))));
    m_plus->setFixedSize(48, 48);
    connect(m_plus, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->beginCreatingTask();
    });
    actionLayout->addWidget(m_plus);
    actionLayout->addStretch(1);
    layout->addWidget(actions);

    m_leftScroll = TaskScrollArea::create(column);
    m_leftScroll->setObjectName(QStringLiteral("taskPageLeftScroll"));
    m_leftScroll->setContentsMargins(-outset, 0, -outset, 0);
    m_leftStack = new QStackedWidget;
    auto *placeholders = new QWidget(m_leftStack);
    auto *placeholderLayout = new QVBoxLayout(placeholders);
    placeholderLayout->setContentsMargins(outset, outset, outset, 32);
    placeholderLayout->setSpacing(12);
    placeholderLayout->addWidget(new TaskPlaceholderBlock(headerHeight, 0.06, placeholders));
    placeholderLayout->addWidget(new TaskPlaceholderBlock(stripHeight, 0.05, placeholders));
    placeholderLayout->addStretch(1);
    placeholders->setObjectName(QStringLiteral("taskPageLeftPlaceholders"));
    m_leftStack->addWidget(placeholders);

    auto *content = new QWidget(m_leftStack);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(outset, outset, outset, 32);
    contentLayout->setSpacing(12);
    contentLayout->addWidget(buildHeaderCard(content));
    m_strip = new WeekDateStrip(m_model->clock(), content);
    m_strip->setFixedHeight(stripHeight);
    connect(m_strip, &WeekDateStrip::dayTapped, this, [this](const QDateTime &day) {
        if (m_model)
            m_model->tapDay(day);
    });
    contentLayout->addWidget(m_strip);
    contentLayout->addWidget(buildProjectCard(content));
    contentLayout->addStretch(1);
    m_leftStack->addWidget(content);
    // setWidget() turns the widget's autoFillBackground on, so switching it off has to follow;
    // done earlier it would be undone.
    m_leftScroll->setWidget(m_leftStack);
    // The area fills what it holds; the page's wash shows through instead.
    m_leftStack->setAutoFillBackground(false);
    m_projectGrid->setScrollArea(m_leftScroll);
    layout->addWidget(m_leftScroll, 1);
    m_leftWidth = new ScrollColumnWidth(column, m_leftScroll);
    return column;
}

QWidget *TaskPage::buildHeaderCard(QWidget *parent)
{
    auto *card = new TaskBoardCardSurface(parent);
    card->setObjectName(QStringLiteral("taskPageHeaderCard"));
    card->setFixedHeight(headerHeight);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);

    auto *first = new QHBoxLayout;
    auto *mine = new QVBoxLayout;
    mine->setSpacing(3);
    mine->addWidget(
        plainTextLabel(Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "我的任务"))), 12,
                       QFont::DemiBold, Palette::mutedInkColor(), card));
    auto *figure = new QHBoxLayout;
    figure->setSpacing(4);
    // Number and unit are separate labels because their sizes differ, 28 and 12; baseline
    // alignment makes them read as one line.
    m_myCount = plainTextLabel(QStringLiteral("0"), 28, QFont::DemiBold, Palette::inkColor(), card);
    m_myCount->setObjectName(QStringLiteral("taskPageMyCount"));
    figure->addWidget(m_myCount, 0, Qt::AlignBaseline);
    m_myUnit = plainTextLabel(QString(), 12, QFont::DemiBold, Palette::mutedInkColor(), card);
    m_myUnit->setObjectName(QStringLiteral("taskPageMyUnit"));
    figure->addWidget(m_myUnit, 0, Qt::AlignBaseline);
    figure->addStretch(1);
    mine->addLayout(figure);
    first->addLayout(mine);
    first->addStretch(1);
    // A widget, not a bare layout, so that render() can hide caption and figure with one
    // setVisible() call.
    m_allColumn = new QWidget(card);
    auto *all = new QVBoxLayout(m_allColumn);
    all->setContentsMargins(0, 0, 0, 0);
    all->setSpacing(3);
    all->addWidget(
        plainTextLabel(Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "全部任务"))), 12,
                       QFont::DemiBold, Palette::mutedInkColor(), m_allColumn),
        0, Qt::AlignRight);
    m_allCount = plainTextLabel(QString(), 22, QFont::DemiBold, Palette::inkColor(), m_allColumn);
    m_allCount->setObjectName(QStringLiteral("taskPageAllCount"));
    all->addWidget(m_allCount, 0, Qt::AlignRight);
    first->addWidget(m_allColumn, 0, Qt::AlignTop);
    layout->addLayout(first);

    auto *metrics = new QHBoxLayout;
    metrics->setSpacing(8);
    m_today = new OverviewMetric(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "今日")), false, card);
    m_today->setObjectName(QStringLiteral("taskPageTodayMetric"));
    m_overdue = new OverviewMetric(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "逾期")), true, card);
    m_overdue->setObjectName(QStringLiteral("taskPageOverdueMetric"));
    metrics->addWidget(m_today, 1);
    metrics->addWidget(m_overdue, 1);
    layout->addLayout(metrics);
    layout->addStretch(1);
    return card;
}

// Page 0 of the stack is the empty mark and page 1 the grid; render() and projectChipIds() depend
// on that order.
QWidget *TaskPage::buildProjectCard(QWidget *parent)
{
    auto *card = new TaskBoardCardSurface(parent);
    card->setObjectName(QStringLiteral("taskPageProjectCard"));
    card->setAccessibleName(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "按项目筛选任务"))));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    layout->addWidget(
        plainTextLabel(Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "项目任务数量"))),
                       12, QFont::DemiBold, Palette::mutedInkColor(), card));
    m_projectStack = new QStackedWidget(card);
    auto *empty = new EmptyValueMark(Localizer::text(noneMark), 72, m_projectStack);
    empty->setObjectName(QStringLiteral("taskPageNoProjects"));
    m_projectStack->addWidget(empty);
    m_projectGrid = new LazyTileGrid(
        [this](QWidget *parent) {
            auto *chip = new ProjectChip(parent);
            // The id is read at the click, not captured when the chip is made, since setEntry()
            // can change a chip's entry later.
            connect(chip, &QAbstractButton::clicked, this, [this, chip] {
                if (m_model)
                    m_model->toggleProject(chip->entry().id);
            });
            return chip;
        },
        [this](QWidget *widget, qsizetype index) {
            // The index is a position in m_entries, which has the same order as the keys given to
            // the grid; one past the end leaves the chip as it is.
            if (index >= m_entries.size() || !m_model)
                return;
            const ProjectFilterEntry &entry = m_entries.at(index);
            static_cast<ProjectChip *>(widget)->setEntry(entry,
                                                         m_model->selectedProjectId() == entry.id);
        },
        m_projectStack);
    m_projectGrid->setObjectName(QStringLiteral("taskPageProjectGrid"));
    m_projectGrid->setShape({2, 0, ProjectChip::chipHeight(), columnSpacing, {}, chipRowSpacing});
    m_projectStack->addWidget(m_projectGrid);
    layout->addWidget(m_projectStack);
    return card;
}

// Pages of the board's stack are 0 for the placeholder, 1 for the empty mark and 2 for the grid.
// render() and boardIds() use these numbers, so a page added in between means changing both.
QWidget *TaskPage::buildRight(QWidget *parent)
{
    auto *column = new QWidget(parent);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16 - outset);
    m_heading
        = new SectionHeading(QString(), TaskPageRules::filters(), TaskPageRules::allFilter, column);
    m_heading->setObjectName(QStringLiteral("taskPageStageChips"));
    m_heading->setFixedHeight(48);
    // render() sets the chip from the model; should that raise this signal, setSelectedFilter()
    // returns at once on an equal filter, so no loop forms.
    connect(m_heading, &SectionHeading::selectedChanged, this, [this](const QString &chip) {
        if (m_model)
            m_model->setSelectedFilter(chip);
    });
    layout->addWidget(m_heading);

    m_boardScroll = TaskScrollArea::create(column);
    m_boardScroll->setObjectName(QStringLiteral("taskPageBoardScroll"));
    m_boardStack = new QStackedWidget;
    auto *placeholder = new QWidget(m_boardStack);
    placeholder->setObjectName(QStringLiteral("taskPageBoardPlaceholder"));
    auto *placeholderLayout = new QVBoxLayout(placeholder);
    placeholderLayout->setContentsMargins(outset, outset, outset, 0);
    placeholderLayout->addWidget(
        new TaskPlaceholderBlock(KitMetrics::tileHeight, 0.06, placeholder));
    placeholderLayout->addStretch(1);
    m_boardStack->addWidget(placeholder);
    auto *emptyPage = new QWidget(m_boardStack);
    auto *emptyLayout = new QVBoxLayout(emptyPage);
    emptyLayout->setContentsMargins(outset, outset, outset, 0);
    m_boardEmpty = new EmptyValueMark(Localizer::text(noneMark), KitMetrics::tileHeight, emptyPage);
    m_boardEmpty->setObjectName(QStringLiteral("taskPageBoardEmpty"));
    emptyLayout->addWidget(m_boardEmpty);
    emptyLayout->addStretch(1);
    m_boardStack->addWidget(emptyPage);
    auto *gridPage = new QWidget(m_boardStack);
    auto *gridLayout = new QVBoxLayout(gridPage);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    m_board = new LazyTileGrid(
        [this](QWidget *parent) {
            auto *tile = new TaskTile(m_model->clock(), parent);
            tile->setAllowsRestore(false);
            // Asks the tile for its task at the moment of opening, as setTask() may have replaced
            // it since the tile was made.
            connect(tile, &TaskTile::openRequested, this, [this, tile] {
                if (m_model)
                    m_model->openTask(tile->task());
            });
            return tile;
        },
        [this](QWidget *widget, qsizetype index) {
            if (index >= m_boardRows.size())
                return;
            auto *tile = static_cast<TaskTile *>(widget);
            // The lookup takes two steps because the board shows a choice of rows without copying
            // tasks: with m_boardRows {4, 7}, index 1 gives m_boardSource.at(7).
            const TodayTask &task = m_boardSource.at(m_boardRows.at(index));
            tile->setObjectName(QStringLiteral("taskPageCard-") + task.id());
            tile->setTask(task);
        },
        gridPage);
    m_board->setObjectName(QStringLiteral("taskPageBoard"));
    m_board->setShape({2, 0, KitMetrics::tileHeight, columnSpacing,
                       QMargins(outset, outset, outset, 32), std::nullopt});
    gridLayout->addWidget(m_board);
    gridLayout->addStretch(1);
    m_boardStack->addWidget(gridPage);
    m_boardScroll->setWidget(m_boardStack);
    m_boardStack->setAutoFillBackground(false);
    m_board->setScrollArea(m_boardScroll);
    layout->addWidget(m_boardScroll, 1);
    return column;
}

// Reads the stack rather than the model, so it reports what was last drawn; signed out, render()
// leaves the stack as it was.
bool TaskPage::showsPlaceholders() const
{
    return m_leftStack->currentIndex() == 0;
}

// Empty unless the grid is the current page: render() does not clear the grid's keys when
// placeholders cover it, and they would otherwise be reported as shown.
QStringList TaskPage::boardIds() const
{
    return m_boardStack->currentIndex() == 2 ? m_board->keys() : QStringList();
}

QStringList TaskPage::projectChipIds() const
{
    return m_projectStack->currentIndex() == 1 ? m_projectGrid->keys() : QStringList();
}

// Figures, day selection and stage chip are set on each signed-in call; the lists are rebuilt when
// the model's rules revision differs from m_drawnRevision. Choosing a project or a day raises the
// revision too, because the model rebuilds its rules for it. Without a model, or with no one
// signed in, it returns early and leaves the lists as they were.
void TaskPage::render()
{
    if (!m_model)
        return;
    const bool signedIn = m_model->isSignedIn();
    m_body->setCurrentIndex(signedIn ? 1 : 0);
    if (!signedIn)
        return;
    const TaskPageRules &rules = m_model->rules();
    m_plus->setVisible(m_model->canEditTasks());
    const bool placeholders = m_model->showsPlaceholders();
    m_leftStack->setCurrentIndex(placeholders ? 0 : 1);

    m_myCount->setText(QString::number(rules.myTaskCount()));
    m_myUnit->setText(Localizer::countUnit(QStringLiteral(QT_TRANSLATE_N_NOOP("Kelvra", "%lld 条")),
                                           rules.myTaskCount()));
    m_allColumn->setVisible(m_model->inputs().showsAllTasks);
    if (m_model->inputs().showsAllTasks)
        m_allCount->setText(Localizer::countText(
            QStringLiteral(QT_TRANSLATE_N_NOOP("Kelvra", "%lld 条")), rules.allTaskCount()));
    m_today->setValue(QString::number(rules.todayCount()));
    m_overdue->setValue(QString::number(rules.overdueCount()));
    // Figures that gain digits may need a wider column.
    m_leftWidth->followSoon();

    m_strip->setSelection(m_model->selectedDays());
    // The lists below come from the rules alone: rules of the revision drawn last drew them.
    const bool fresh = m_model->rulesRevision() != m_drawnRevision;
    if (fresh) {
        // Recorded even if placeholders keep the board from being drawn below; m_boardShown
        // remembers that the board is still owed.
        m_drawnRevision = m_model->rulesRevision();
        m_strip->setDayCounts(rules.calendarDayCounts());
        // m_entries and m_chipKeys are replaced before setKeys(), as the grid's fill callback
        // reads m_entries by index.
        m_entries = rules.projectFilterEntries();
        m_chipKeys.clear();
        for (const ProjectFilterEntry &entry : std::as_const(m_entries))
            m_chipKeys << entry.id;
        m_projectStack->setCurrentIndex(m_entries.isEmpty() ? 0 : 1);
        m_projectGrid->setKeys(m_chipKeys);
        // A chip's chosen state changes without a change of its key.
        for (QWidget *chip : m_projectGrid->tiles()) {
            auto *projectChip = static_cast<ProjectChip *>(chip);
            // Existing chips are matched by id, so their order in tiles() does not matter. A chip
            // whose project has left the list gives -1 and is left alone.
            const qsizetype index = m_chipKeys.indexOf(projectChip->entry().id);
            if (index >= 0)
                projectChip->setEntry(m_entries.at(index),
                                      m_model->selectedProjectId() == projectChip->entry().id);
        }
    }
    // Set before the return for placeholders, so the stage chip follows the model during a first
    // load too.
    m_heading->setSelected(m_model->selectedFilter());
    if (placeholders) {
        m_boardStack->setCurrentIndex(0);
        // Makes the board draw later even if the revision has not moved. Say revision 5 arrives
        // under placeholders: m_drawnRevision becomes 5 and the board is skipped. When loading
        // ends with 5 still current, fresh is false and this flag alone brings the board up.
        m_boardShown = false;
        return;
    }
    if (fresh || !m_boardShown) {
        m_boardShown = true;
        // The tasks and the row positions must change together and before setKeys(), since new
        // positions into an old list could pick the wrong task or run past its end. The replaced
        // list goes to OffThread because this may be its last reference, and freeing many tasks
        // here could hold up the GUI thread.
        OffThread::release(std::exchange(m_boardSource, m_model->inputs().boardTasks));
        m_boardRows = rules.boardRows();
        QStringList keys;
        keys.reserve(m_boardRows.size());
        // Keys follow the order of m_boardRows, so a key's position is also the index the fill
        // callback looks up.
        for (const qsizetype row : std::as_const(m_boardRows))
            keys << m_boardSource.at(row).id();
        m_boardStack->setCurrentIndex(m_boardRows.isEmpty() ? 1 : 2);
        m_board->setKeys(keys);
    }
}
