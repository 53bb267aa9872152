/*
 * Draws the home page from the view model: a greeting with three counters, a row of projects and a
 * grid of tasks, or one empty mark while signed out. The widgets are built once; after that a
 * change of the model runs render, which pushes the model's state into them, while typing, filter
 * choices and clicks go to the model instead of to other widgets. Project and task tiles are kept
 * and reused by position. layoutWidths then works out tile sizes and grid cells from the scroll
 * viewport's width, so it has to run after tiles come or go as well as after a resize.
 */
#include "HomePage.h"

#include "AppLanguage.h"
#include "Clock.h"
#include "EmptyValueMark.h"
#include "HomeAccountCapsule.h"
#include "HomeGreeting.h"
#include "HomeLists.h"
#include "HomeOrdering.h"
#include "HomeSearchCapsule.h"
#include "KelvraFonts.h"
#include "Localizer.h"
#include "MacHomeProjectCarousel.h"
#include "MacPageTitle.h"
#include "Palette.h"
#include "ProjectTile.h"
#include "QuietBusyMark.h"
#include "SectionHeading.h"
#include "SessionStore.h"
#include "StatusChip.h"
#include "TaskTile.h"
#include "TodayViewModel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Kept as the untranslated key: the macro only marks the text for the translation tools, and the
// marks below look it up through Localizer::text when they are made. A lookup here would run
// during static initialisation, before main.
const QString noneMark = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无"));

// The 172-point rounded placeholder of a section still loading.
class LoadingPlaceholder : public QWidget
{
public:
    explicit LoadingPlaceholder(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("homeLoadingPlaceholder"));
        // The same height as the empty marks of both sections and as the bodies get while loading
        // or empty, so a section does not jump when loading ends with nothing to show.
        setFixedHeight(172);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 28, 28);
        painter.fillPath(shape, Palette::withOpacity(Palette::inkColor(), 0.06));
    }
};

// A coroutine whose returned task the shortcut drops, so a failed refresh has no caller to reach
// and ends in the empty catch. The pointer is taken by value and lives in the coroutine's own
// frame; it is tested before the refresh starts and not used after the wait.
QCoro::Task<void> runRefresh(QPointer<TodayViewModel> model)
{
    try {
        if (model)
            co_await model->refreshHome();
    } catch (...) { }
}

} // namespace

HomePage::HomePage(TodayViewModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_body(new QStackedWidget(this))
    , m_signedOut(new EmptyValueMark(Localizer::text(noneMark), 280, this))
    , m_signedIn(new QWidget(this))
{
    setObjectName(QStringLiteral("homePage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new MacPageTitle(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "今日")), this));
    layout->addWidget(m_body, 1);
    m_body->addWidget(m_signedOut);
    m_body->addWidget(m_signedIn);
    buildSignedIn(m_signedIn);

    // The desktop's stand-in for pull-to-refresh.
    auto *refresh = new QShortcut(QKeySequence::Refresh, this);
    refresh->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refresh, &QShortcut::activated, this, [this] { runRefresh(m_model); });

    // Time changes the greeting and the counts without any signal from the model, so they are
    // worked out again each minute. Projects and tasks are not: they wait for the next change of
    // the model.
    m_greetingTimer = new QTimer(this);
    m_greetingTimer->setInterval(60 * 1000);
    connect(m_greetingTimer, &QTimer::timeout, this, &HomePage::renderGreeting);
    m_greetingTimer->start();

    // The first render comes last because it writes into the widgets buildSignedIn made. It is
    // called directly, since the state the model already holds need not be announced by another
    // signal.
    connect(model, &TodayViewModel::changed, this, &HomePage::render);
    render();
}

void HomePage::buildSignedIn(QWidget *body)
{
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_infoBar = new QWidget(body);
    m_infoBar->setObjectName(QStringLiteral("macHomeInfoBar"));
    auto *bar = new QHBoxLayout(m_infoBar);
    // The capsules carry 8 points of shadow room of their own.
    bar->setContentsMargins(40 - 8, 0, 40 - 8, 16 - 8);
    bar->setSpacing(12);
    m_account = new HomeAccountCapsule(m_infoBar);
    m_busy = new QuietBusyMark(false, m_infoBar);
    auto *left = new QHBoxLayout;
    left->setSpacing(10 - 8);
    left->addWidget(m_account);
    left->addWidget(m_busy);
    bar->addLayout(left);
    bar->addStretch(1);
    m_search = new HomeSearchCapsule(m_infoBar);
    bar->addWidget(m_search);
    // The typed text goes to the model, and render sets the model's text on the capsule again. The
    // model's value therefore wins at the next render.
    connect(m_search, &HomeSearchCapsule::textEdited, this, [this](const QString &text) {
        if (m_model)
            m_model->setSearchText(text);
    });
    layout->addWidget(m_infoBar);

    m_scroll = new QScrollArea(body);
    m_scroll->setObjectName(QStringLiteral("homeScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // With both bars off, the viewport's width does not depend on how tall the content is. A bar
    // that came and went would change the width, with it the column count, and so the height
    // again.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->viewport()->installEventFilter(this);
    layout->addWidget(m_scroll, 1);

    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(content);
    // Blocks take the 40-point side margins themselves; the project row runs under the
    // trailing one to the page's edge.
    column->setContentsMargins(0, 0, 0, 32);
    column->setSpacing(0);

    // Greeting block.
    auto *greeting = new QWidget(content);
    greeting->setObjectName(QStringLiteral("homeGreeting"));
    auto *greetingLayout = new QVBoxLayout(greeting);
    greetingLayout->setContentsMargins(40, 32, 40, 32);
    greetingLayout->setSpacing(16 - 16);
    m_greetingLine = new QLabel(greeting);
    m_greetingLine->setObjectName(QStringLiteral("homeGreetingLine"));
    m_greetingLine->setAlignment(Qt::AlignCenter);
    m_greetingLine->setTextFormat(Qt::PlainText);
    m_greetingLine->setFont(KelvraFonts::system(35, QFont::Normal));
    QPalette ink = m_greetingLine->palette();
    ink.setColor(QPalette::WindowText, Palette::inkColor());
    m_greetingLine->setPalette(ink);
    greetingLayout->addWidget(m_greetingLine);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(0);
    chips->addStretch(1);
    // renderGreeting addresses these by position: 0 in progress, 1 today's tasks, 2 overdue. A
    // change of order here has to be made there too.
    m_counters << new StatusChip(Palette::statusGreen(), QString(), greeting)
               << new StatusChip(Palette::statusGray(), QString(), greeting)
               << new StatusChip(Palette::statusRed(), QString(), greeting);
    for (StatusChip *chip : m_counters)
        chips->addWidget(chip);
    chips->addStretch(1);
    greetingLayout->addLayout(chips);
    column->addWidget(greeting);

    // Section "我的项目".
    m_projectSection = new QWidget(content);
    m_projectSection->setObjectName(QStringLiteral("homeProjectSection"));
    auto *projects = new QVBoxLayout(m_projectSection);
    projects->setContentsMargins(0, 0, 0, 32);
    auto *headingRow = new QHBoxLayout;
    headingRow->setContentsMargins(40, 0, 40, 0);
    projects->setSpacing(16 - 12);
    // Starts without filters because the project titles depend on the loaded data; renderProjects
    // sets them. The task heading further down gets its fixed list right away.
    m_projectHeading = new SectionHeading(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "我的项目"))), {},
        HomeLists::allFilter, m_projectSection);
    connect(m_projectHeading, &SectionHeading::selectedChanged, this, [this](const QString &chip) {
        if (m_model)
            m_model->setProjectFilter(chip);
    });
    headingRow->addWidget(m_projectHeading);
    projects->addLayout(headingRow);
    m_projectBody = new QStackedWidget(m_projectSection);
    // Wraps a block in a frame that carries the 40-point side margins. The stack's page is then
    // the frame and not the block, which is why renderProjects switches to the parentWidget() of
    // the empty mark.
    const auto inset = [this](QWidget *inner) {
        auto *frame = new QWidget(m_projectBody);
        auto *frameLayout = new QVBoxLayout(frame);
        frameLayout->setContentsMargins(40, 0, 40, 0);
        inner->setParent(frame);
        frameLayout->addWidget(inner);
        return frame;
    };
    // Has to stay the first page: no member points to the placeholder, and renderProjects reaches
    // it as index 0. The task body below follows the same rule.
    m_projectBody->addWidget(inset(placeholder(m_projectBody)));
    m_projectEmpty = new EmptyValueMark(Localizer::text(noneMark), 172, m_projectBody);
    m_projectBody->addWidget(inset(m_projectEmpty));
    // The row starts 12 points before the section and runs under the 40-point margin.
    auto *carouselFrame = new QWidget(m_projectBody);
    auto *carouselLayout = new QHBoxLayout(carouselFrame);
    carouselLayout->setContentsMargins(40 - 12, 0, 0, 0);
    m_carousel = new MacHomeProjectCarousel(carouselFrame);
    carouselLayout->addWidget(m_carousel);
    m_projectBody->addWidget(carouselFrame);
    projects->addWidget(m_projectBody);
    column->addWidget(m_projectSection);

    // Section "今日待办".
    auto *tasks = new QWidget(content);
    tasks->setObjectName(QStringLiteral("homeTaskSection"));
    auto *taskLayout = new QVBoxLayout(tasks);
    taskLayout->setContentsMargins(40, 0, 40, 0);
    taskLayout->setSpacing(16);
    m_taskHeading = new SectionHeading(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "今日待办"))),
        HomeLists::taskFilters(), HomeLists::allFilter, tasks);
    connect(m_taskHeading, &SectionHeading::selectedChanged, this, [this](const QString &chip) {
        if (m_model)
            m_model->setTaskFilter(chip);
    });
    taskLayout->addWidget(m_taskHeading);
    m_taskBody = new QStackedWidget(tasks);
    m_taskBody->addWidget(placeholder(m_taskBody));
    m_taskEmpty = new EmptyValueMark(Localizer::text(noneMark), 172, m_taskBody);
    m_taskBody->addWidget(m_taskEmpty);
    m_grid = new QWidget(m_taskBody);
    m_grid->setObjectName(QStringLiteral("homeTaskGrid"));
    m_gridLayout = new QGridLayout(m_grid);
    // The 32 points below and the 12 points between rows are counted again in layoutWidths, which
    // fixes the body's height; change them together or the last row is cut off or followed by a
    // gap.
    m_gridLayout->setContentsMargins(0, 0, 0, 32);
    m_gridLayout->setHorizontalSpacing(12);
    m_gridLayout->setVerticalSpacing(12);
    m_gridLayout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_taskBody->addWidget(m_grid);
    taskLayout->addWidget(m_taskBody);
    column->addWidget(tasks);
    column->addStretch(1);

    // The scroll area takes ownership of the content, which was made without a parent. setWidget
    // also turns the widget's background filling on, so switching it off at creation is not enough
    // and has to be repeated after this call.
    m_scroll->setWidget(content);
    // The page wash shows through the scrolled content.
    content->setAutoFillBackground(false);
}

QWidget *HomePage::placeholder(QWidget *parent)
{
    return new LoadingPlaceholder(parent);
}

// The width left between the two 40-point side margins: a viewport of 1000 gives 920. It measures
// the viewport and not the page, and gives 0 while there is no scroll area.
double HomePage::contentWidth() const
{
    if (!m_scroll)
        return 0;
    return m_scroll->viewport()->width() - 80.0;
}

QList<TaskTile *> HomePage::taskTiles() const
{
    return m_taskTiles;
}

QList<ProjectTile *> HomePage::projectTiles() const
{
    return m_projectTiles;
}

// While signed out only the stack is switched; the signed-in widgets keep their last content,
// hidden, until the next signed-in render fills them again. renderProjects and renderTasks use the
// model without testing it, so they rely on the check made here.
void HomePage::render()
{
    if (!m_model || !m_model->store())
        return;
    SessionStore *store = m_model->store();
    if (!store->isSignedIn()) {
        m_body->setCurrentWidget(m_signedOut);
        return;
    }
    m_body->setCurrentWidget(m_signedIn);
    m_account->setAccount(store->account());
    m_busy->setMarkVisible(store->showsWriteBusy());
    m_search->setText(m_model->searchText());
    renderGreeting();
    renderProjects();
    renderTasks();
}

// Also called by the minute timer, outside render, and so tests the model itself. It does not ask
// whether anyone is signed in; while signed out it just writes into hidden widgets.
void HomePage::renderGreeting()
{
    if (!m_model || !m_model->store() || !m_greetingLine)
        return;
    const QDateTime now = m_model->clock().now();
    const HomeListInputs inputs = m_model->homeListInputs();
    const HomeLists lists(inputs, m_model->clock());
    const qsizetype todo = lists.todayTodoItems().size();
    m_account->setGreetingWord(Localizer::text(HomeGreeting::greetingWordKey(now)));
    const QString line = HomeGreeting::greetingLine(now, todo, currentAppLocale());
    m_greetingLine->setText(line);
    m_greetingLine->setAccessibleName(line);
    // The text is translated first and the number filled in afterwards, so one key serves every
    // count: with 3, the %1 of the translated text becomes 3.
    const auto fill = [](const char *key, qsizetype count) {
        return Localizer::text(QString::fromUtf8(key)).arg(count);
    };
    m_counters[0]->setText(fill(QT_TRANSLATE_NOOP("Kelvra", "%1条进行中"), lists.dueTodayItems()));
    m_counters[1]->setText(fill(QT_TRANSLATE_NOOP("Kelvra", "%1条 今日待办"), todo));
    m_counters[2]->setText(fill(QT_TRANSLATE_NOOP("Kelvra", "%1条 逾期"), lists.overdueItems()));
}

void HomePage::renderProjects()
{
    SessionStore *store = m_model->store();
    const HomeListInputs inputs = m_model->homeListInputs();
    const HomeLists lists(inputs, m_model->clock());
    // Goes by the store's projects and not by the filtered cards. When a filter leaves no card,
    // the heading stays visible with the empty mark under it, and another filter can still be
    // chosen.
    m_projectSection->setVisible(!store->homeProjects().isEmpty());
    m_projectHeading->setFilters(lists.projectFilterTitles());
    m_projectHeading->setSelected(
        HomeLists::settledProjectFilter(m_model->projectFilter(), lists.projectFilterTitles()));
    // Leaves the tiles alone, so they are hidden behind the placeholder and can be reused once
    // loading is over.
    if (lists.isHomeLoading()) {
        m_projectBody->setCurrentIndex(0);
        m_projectBody->setFixedHeight(172);
        return;
    }
    const QList<ProjectCard> cards = lists.homeProjectCards();
    if (cards.isEmpty()) {
        qDeleteAll(m_projectTiles);
        m_projectTiles.clear();
        m_projectBody->setCurrentWidget(m_projectEmpty->parentWidget());
        m_projectBody->setFixedHeight(172);
        return;
    }
    m_projectBody->setCurrentWidget(m_carousel->parentWidget());
    m_projectBody->setFixedHeight(196);
    const QString active = lists.activeHomeProjectId();
    // Tiles belong to positions, not to projects. With five tiles and three cards the last two are
    // deleted and the other three get the cards in their new order; missing tiles are made in the
    // loop.
    while (m_projectTiles.size() > cards.size())
        delete m_projectTiles.takeLast();
    for (qsizetype i = 0; i < cards.size(); ++i) {
        ProjectTile *tile;
        if (i < m_projectTiles.size()) {
            tile = m_projectTiles.at(i);
        } else {
            tile = new ProjectTile({}, false, m_carousel->row());
            m_carousel->rowLayout()->addWidget(tile);
            // Reads the card's id at the moment of the click. An id captured here would go stale,
            // as a later render may give this tile another project.
            connect(tile, &ProjectTile::selectRequested, this, [this, tile] {
                if (m_model)
                    m_model->toggleHomeProject(tile->card().id);
            });
            m_projectTiles << tile;
        }
        tile->setObjectName(QStringLiteral("homeProjectTile-") + cards.at(i).id);
        tile->setCard(cards.at(i));
        tile->setSelected(cards.at(i).id == active);
    }
    layoutWidths();
}

void HomePage::renderTasks()
{
    const HomeListInputs inputs = m_model->homeListInputs();
    const HomeLists lists(inputs, m_model->clock());
    m_taskHeading->setSelected(m_model->taskFilter());
    if (lists.isHomeLoading()) {
        m_taskBody->setCurrentIndex(0);
        m_taskBody->setFixedHeight(172);
        return;
    }
    const QList<TodayTask> results = lists.searchResults();
    if (results.isEmpty()) {
        qDeleteAll(m_taskTiles);
        m_taskTiles.clear();
        m_taskBody->setCurrentWidget(m_taskEmpty);
        m_taskBody->setFixedHeight(172);
        return;
    }
    m_taskBody->setCurrentWidget(m_grid);
    while (m_taskTiles.size() > results.size())
        delete m_taskTiles.takeLast();
    for (qsizetype i = 0; i < results.size(); ++i) {
        TaskTile *tile;
        if (i < m_taskTiles.size()) {
            tile = m_taskTiles.at(i);
        } else {
            tile = new TaskTile(m_model->clock(), m_grid);
            tile->setFixedHeight(TaskTile::tileHeight);
            tile->setAllowsRestore(false);
            connect(tile, &TaskTile::openRequested, this, [this, tile] {
                if (m_model)
                    m_model->openTask(tile->task(), false);
            });
            m_taskTiles << tile;
        }
        tile->setObjectName(QStringLiteral("homeTaskTile-") + results.at(i).id);
        // A tile that already shows an equal task is not set again, so a render that changes one
        // task touches only the tiles whose task differs.
        if (!(tile->task() == results.at(i)))
            tile->setTask(results.at(i));
    }
    // Forces layoutWidths to fill the grid anew. New tiles are children of m_grid but not yet in
    // its layout, and with an unchanged column count they would never be given a cell.
    m_columns = -1;
    layoutWidths();
}

// Project tiles are resized on each call, but the grid is refilled only when the column count
// changed or renderTasks reset it. The column count is used as a divisor below, so it must be at
// least 1.
void HomePage::layoutWidths()
{
    if (!m_scroll)
        return;
    const double width = contentWidth();
    const int columns = HomeOrdering::homeGridColumnCount(width);
    const int tileWidth = int(HomeOrdering::projectTileWidth(width));
    for (ProjectTile *tile : m_projectTiles)
        tile->setFixedSize(tileWidth, ProjectTile::tileHeight);
    m_carousel->row()->adjustSize();

    if (columns != m_columns) {
        m_columns = columns;
        for (TaskTile *tile : m_taskTiles)
            m_gridLayout->removeWidget(tile);
        // Columns beyond the current count lose their stretch; otherwise, after going from four
        // columns to three, the empty fourth would still claim its share of the width.
        for (int c = 0; c < 4; ++c)
            m_gridLayout->setColumnStretch(c, c < columns ? 1 : 0);
        for (qsizetype i = 0; i < m_taskTiles.size(); ++i)
            m_gridLayout->addWidget(m_taskTiles.at(i), int(i / columns), int(i % columns));
    }
    // Rounds up: seven tiles in three columns give (7 + 2) / 3 = 3 rows, and the tile at index 5
    // sits in row 1, column 2. The height is then three tiles plus 2 * 12 + 32 points. It is set
    // only while the grid is showing, so a resize during loading leaves the placeholder's 172
    // points as they are.
    const int rows = int((m_taskTiles.size() + columns - 1) / columns);
    if (m_taskBody->currentWidget() == m_grid)
        m_taskBody->setFixedHeight(rows * TaskTile::tileHeight + std::max(0, rows - 1) * 12 + 32);
}

void HomePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutWidths();
}

// Catches width changes of the viewport itself, which is what contentWidth measures. The event is
// only observed: the base class's answer is returned, so the viewport still handles it.
bool HomePage::eventFilter(QObject *watched, QEvent *event)
{
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        layoutWidths();
    return QWidget::eventFilter(watched, event);
}
