/*
 * Builds the page's widgets once and from then on feeds them. A model change leads through
 * ShownRender to render(), which brings the lists cache up to date and then fills the greeting,
 * the project row and the task grid from it. The two grids call back for a tile and for its
 * contents, so the page stores the cards, row positions and revision before it hands over the
 * keys. Sizing comes last, because it depends on which page each stack shows, and it runs again on
 * resizes.
 */
#include "HomePage.h"
#include "ShrinkToFitLabel.h"
#include "DetachedTask.h"

#include "AppLanguage.h"
#include "Clock.h"
#include "EmptyValueMark.h"
#include "HomeAccountCapsule.h"
#include "HomeGreeting.h"
#include "HomeLists.h"
#include "HomeListsCache.h"
#include "HomeOrdering.h"
#include "HomePageModel.h"
#include "HomeSearchCapsule.h"
#include "KelvraFonts.h"
#include "KitMetrics.h"
#include "LazyTileGrid.h"
#include "Localizer.h"
#include "MacHomeProjectCarousel.h"
#include "MacPageTitle.h"
#include "PaintBands.h"
#include "Palette.h"
#include "ProjectTile.h"
#include "QuietBusyMark.h"
#include "SectionHeading.h"
#include "ShownRender.h"
#include "StatusChip.h"
#include "TaskTile.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The macro only marks the text for extraction; Localizer::text looks it up where a widget is
// built.
const QString noneMark = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无"));

constexpr int pageMargin = KitMetrics::pageMargin;
constexpr int shadowRoom = KitMetrics::shadowRoom;
constexpr int sectionGap = KitMetrics::sectionGap;
constexpr int tileHeight = KitMetrics::tileHeight;
constexpr int tileSpacing = KitMetrics::tileSpacing;

// The tile-high rounded placeholder of a section still loading.
class LoadingPlaceholder : public QWidget
{
public:
    explicit LoadingPlaceholder(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("homeLoadingPlaceholder"));
        setFixedHeight(tileHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), KitMetrics::tileRadius, KitMetrics::tileRadius);
        PaintBands::fillPath(painter, shape, Palette::withOpacity(Palette::inkColor(), 0.06));
    }
};

} // namespace

// The model must not be null here: its clock goes to the cache, which keeps a reference to it, so
// the clock must outlive the page's lists. The model itself may be destroyed earlier; m_model then
// turns null, which the handlers and render() check.
HomePage::HomePage(HomePageModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_body(new QStackedWidget(this))
    , m_signedOut(new EmptyValueMark(Localizer::text(noneMark), 280, this))
    , m_signedIn(new QWidget(this))
    , m_lists(std::make_unique<HomeListsCache>(model->clock()))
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
    // Fires while the focus is in this page or one of its children; the default context would
    // cover the whole window.
    refresh->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refresh, &QShortcut::activated, this, [this] {
        if (m_model)
            runDetached(m_model->refresh(), "HomePage: refresh");
    });

    // Time passing brings no change from the model, yet the greeting and the counters depend on
    // it, so they are worked out again every minute.
    m_greetingTimer = new QTimer(this);
    m_greetingTimer->setInterval(60 * 1000);
    connect(m_greetingTimer, &QTimer::timeout, this, [this] { renderGreeting(); });
    m_greetingTimer->start();

    // Changes made while another page shows are rendered when this one shows again.
    auto *shown = new ShownRender(this, [this] { render(); });
    connect(model, &HomePageModel::changed, shown, &ShownRender::request);
    // The signal reports later changes only, so the first contents are rendered here.
    render();
}

// Defined here because the unique_ptr needs the complete HomeListsCache to delete it, and the
// header only declares that class.
HomePage::~HomePage() = default;

void HomePage::buildSignedIn(QWidget *body)
{
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_infoBar = new QWidget(body);
    m_infoBar->setObjectName(QStringLiteral("macHomeInfoBar"));
    auto *bar = new QHBoxLayout(m_infoBar);
    // The capsules carry shadow room of their own.
    bar->setContentsMargins(pageMargin - shadowRoom, 0, pageMargin - shadowRoom,
                            KitMetrics::sectionHeadingGap - shadowRoom);
    bar->setSpacing(tileSpacing);
    m_account = new HomeAccountCapsule(m_infoBar);
    m_busy = new QuietBusyMark(false, m_infoBar);
    auto *left = new QHBoxLayout;
    // The capsule's own shadow room already makes up part of the gap of 10.
    left->setSpacing(10 - shadowRoom);
    left->addWidget(m_account);
    left->addWidget(m_busy);
    bar->addLayout(left);
    bar->addStretch(1);
    m_search = new HomeSearchCapsule(m_infoBar);
    bar->addWidget(m_search);
    // Typed text goes to the model and comes back with the render it causes. The model ignores a
    // text equal to its own, so the round trip ends there.
    connect(m_search, &HomeSearchCapsule::textEdited, this, [this](const QString &text) {
        if (m_model)
            m_model->setSearchText(text);
    });
    layout->addWidget(m_infoBar);

    m_scroll = new QScrollArea(body);
    m_scroll->setObjectName(QStringLiteral("homeScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that came and went could change the viewport's width, and with it the column count and
    // the tile widths. Scrolling by wheel or touchpad works without one.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page wash shows through; no style sheet, so that the tiles polish with the kit's
    // own style.
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    // The viewport can take its new size after the page's own resize event, so its resizes are
    // watched too.
    m_scroll->viewport()->installEventFilter(this);
    layout->addWidget(m_scroll, 1);

    // Has no parent until m_scroll->setWidget() takes ownership at the end of this method.
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(content);
    // Blocks take the page margins themselves; the project row runs under the
    // trailing one to the page's edge.
    column->setContentsMargins(0, 0, 0, sectionGap);
    column->setSpacing(0);

    // Greeting block.
    auto *greeting = new QWidget(content);
    greeting->setObjectName(QStringLiteral("homeGreeting"));
    auto *greetingLayout = new QVBoxLayout(greeting);
    greetingLayout->setContentsMargins(pageMargin, sectionGap, pageMargin, sectionGap);
    greetingLayout->setSpacing(16 - 16);
    // One line that shrinks to 0.72 of its size before it is cut.
    m_greetingLine = new ShrinkToFitLabel(KelvraFonts::system(35, QFont::Normal),
                                          Palette::inkColor(), 0.72, 1, greeting);
    m_greetingLine->setObjectName(QStringLiteral("homeGreetingLine"));
    m_greetingLine->setAlignment(Qt::AlignCenter);
    greetingLayout->addWidget(m_greetingLine);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(0);
    chips->addStretch(1);
    // The order matters: showGreeting() writes the counters by index, tasks due today into the
    // green chip, all to-dos into the gray one and overdue tasks into the red one.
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
    projects->setContentsMargins(0, 0, 0, sectionGap);
    auto *headingRow = new QHBoxLayout;
    headingRow->setContentsMargins(pageMargin, 0, pageMargin, 0);
    // The row's own inset above the tiles makes up the rest of the heading gap.
    projects->setSpacing(KitMetrics::sectionHeadingGap - KitMetrics::tileRowInset);
    // Starts without chips, since the project titles are known only from the data;
    // renderProjects() sets them on each render. The task heading below gets its fixed set at
    // once.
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
    // Wraps a widget in a frame with the page margins, which the section itself leaves out for the
    // sake of the row. The frame is then the stack's page, not the widget inside, so
    // renderProjects() passes parentWidget() to showList().
    const auto inset = [this](QWidget *inner) {
        auto *frame = new QWidget(m_projectBody);
        auto *frameLayout = new QVBoxLayout(frame);
        frameLayout->setContentsMargins(pageMargin, 0, pageMargin, 0);
        inner->setParent(frame);
        frameLayout->addWidget(inner);
        return frame;
    };
    // Must be added first: showList() picks the loading page by index 0.
    m_projectBody->addWidget(inset(placeholder(m_projectBody)));
    m_projectEmpty = new EmptyValueMark(Localizer::text(noneMark), tileHeight, m_projectBody);
    m_projectBody->addWidget(inset(m_projectEmpty));
    // The row starts its inset before the section and runs under the trailing margin.
    auto *carouselFrame = new QWidget(m_projectBody);
    auto *carouselLayout = new QHBoxLayout(carouselFrame);
    carouselLayout->setContentsMargins(pageMargin - KitMetrics::tileRowInset, 0, 0, 0);
    m_carousel = new MacHomeProjectCarousel(carouselFrame);
    m_projectGrid = new LazyTileGrid(
        [this](QWidget *parent) {
            // The tile is built before its card is known and may later be given another, so the
            // handler reads the id from the tile at the click instead of capturing one.
            auto *tile = new ProjectTile({}, false, parent);
            connect(tile, &ProjectTile::selectRequested, this, [this, tile] {
                if (m_model)
                    m_model->toggleHomeProject(tile->card().id);
            });
            return tile;
        },
        [this](QWidget *widget, qsizetype index) {
            auto *tile = static_cast<ProjectTile *>(widget);
            // QList::at needs an index in range, so the grid's keys and m_projectCards must
            // describe the same list; renderProjects() replaces both together.
            const ProjectCard &card = m_projectCards.at(index);
            tile->setObjectName(QStringLiteral("homeProjectTile-") + card.id);
            // An equal card is not set again. The selection is set regardless, because it can
            // change while the card stays the same.
            if (!(tile->card() == card))
                tile->setCard(card);
            tile->setSelected(card.id == m_activeProjectId);
        });
    m_projectGrid->setObjectName(QStringLiteral("homeProjectRow"));
    m_carousel->setWidget(m_projectGrid);
    // Taking the row turned its fill on; the row paints no background, so what is behind shows.
    m_projectGrid->setAutoFillBackground(false);
    m_projectGrid->setScrollArea(m_carousel);
    carouselLayout->addWidget(m_carousel);
    m_projectBody->addWidget(carouselFrame);
    projects->addWidget(m_projectBody);
    column->addWidget(m_projectSection);

    // Section "今日待办".
    auto *tasks = new QWidget(content);
    tasks->setObjectName(QStringLiteral("homeTaskSection"));
    auto *taskLayout = new QVBoxLayout(tasks);
    taskLayout->setContentsMargins(pageMargin, 0, pageMargin, 0);
    taskLayout->setSpacing(KitMetrics::sectionHeadingGap);
    m_taskHeading = new SectionHeading(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "今日待办"))),
        HomeLists::taskFilters(), HomeLists::allFilter, tasks);
    connect(m_taskHeading, &SectionHeading::selectedChanged, this, [this](const QString &chip) {
        if (m_model)
            m_model->setTaskFilter(chip);
    });
    taskLayout->addWidget(m_taskHeading);
    m_taskBody = new QStackedWidget(tasks);
    // First in this stack as well, for the same lookup by index 0.
    m_taskBody->addWidget(placeholder(m_taskBody));
    m_taskEmpty = new EmptyValueMark(Localizer::text(noneMark), tileHeight, m_taskBody);
    m_taskBody->addWidget(m_taskEmpty);
    m_taskGrid = new LazyTileGrid(
        [this](QWidget *parent) {
            auto *tile = new TaskTile(m_model->clock(), parent);
            tile->setAllowsRestore(false);
            connect(tile, &TaskTile::openRequested, this, [this, tile] {
                if (m_model)
                    m_model->openTask(tile->task());
            });
            return tile;
        },
        [this](QWidget *widget, qsizetype index) {
            const TodayTask *task = listedTask(index);
            // The store's list has moved on since the last render, so its positions no longer
            // match the grid's; the tile keeps what it shows.
            if (!task)
                return;
            auto *tile = static_cast<TaskTile *>(widget);
            tile->setObjectName(QStringLiteral("homeTaskTile-") + task->id());
            tile->setTask(*task);
        },
        m_taskBody);
    m_taskGrid->setObjectName(QStringLiteral("homeTaskGrid"));
    m_taskBody->addWidget(m_taskGrid);
    taskLayout->addWidget(m_taskBody);
    column->addWidget(tasks);
    // Keeps the blocks at the top when they are shorter than the viewport.
    column->addStretch(1);

    m_scroll->setWidget(content);
    m_taskGrid->setScrollArea(m_scroll);
    // The page wash shows through the scrolled content.
    content->setAutoFillBackground(false);
}

QWidget *HomePage::placeholder(QWidget *parent)
{
    return new LoadingPlaceholder(parent);
}

// Goes from the grid's index to a position in the session's list: with m_taskRows {2, 5}, index 1
// asks for the task at position 5, and only if the list is still at m_taskRevision. The pointer
// leads into the store's own list, so use it at once and do not keep it past a change.
const TodayTask *HomePage::listedTask(qsizetype index) const
{
    if (!m_model || index < 0 || index >= m_taskRows.size())
        return nullptr;
    return m_model->todayTask(m_taskRows.at(index), m_taskRevision);
}

double HomePage::contentWidth() const
{
    if (!m_scroll)
        return 0;
    // Negative while the viewport is narrower than 80. HomeOrdering copes with that: a width of
    // −20 gives 3 columns and a tile width of 0.
    return m_scroll->viewport()->width() - 80.0;
}

QStringList HomePage::taskIds() const
{
    // Read from the grid, so these are the ids of the last render, even if the greeting timer has
    // updated the cache since.
    return m_taskGrid->keys();
}

QList<TaskTile *> HomePage::taskTiles() const
{
    QList<TaskTile *> tiles;
    // The cast holds because the grid's factory builds nothing but TaskTile.
    for (QWidget *tile : m_taskGrid->tiles())
        tiles << static_cast<TaskTile *>(tile);
    return tiles;
}

QStringList HomePage::projectIds() const
{
    return m_projectGrid->keys();
}

QList<ProjectTile *> HomePage::projectTiles() const
{
    QList<ProjectTile *> tiles;
    // This grid's factory builds nothing but ProjectTile.
    for (QWidget *tile : m_projectGrid->tiles())
        tiles << static_cast<ProjectTile *>(tile);
    return tiles;
}

void HomePage::render()
{
    if (!m_model)
        return;
    if (!m_model->isSignedIn()) {
        // The signed-in widgets keep their old contents behind the mark; the next signed-in render
        // overwrites them.
        m_body->setCurrentWidget(m_signedOut);
        return;
    }
    m_body->setCurrentWidget(m_signedIn);
    m_account->setAccount(m_model->account());
    m_busy->setMarkVisible(m_model->showsWriteBusy());
    m_search->setText(m_model->searchText());
    // One update serves the greeting and both lists: the calls below read the cache and do not
    // update it, so this has to come before them.
    m_lists->update(m_model->homeListInputs());
    showGreeting();
    renderProjects();
    renderTasks();
    layoutWidths();
}

void HomePage::renderGreeting()
{
    if (!m_model || !m_greetingLine)
        return;
    // The grids go by the page's own copies of cards, rows and revision, so updating the cache
    // here does not disturb them.
    m_lists->update(m_model->homeListInputs());
    showGreeting();
}

void HomePage::showGreeting()
{
    // Read once, so that the greeting word and the line cannot fall on different sides of an hour
    // or a day.
    const QDateTime now = m_model->clock().now();
    const HomeLists::TodoCounts &counts = m_lists->todoCounts();
    const qsizetype todo = counts.todo;
    m_account->setGreetingWord(Localizer::text(HomeGreeting::greetingWordKey(now)));
    const QString line = HomeGreeting::greetingLine(now, todo, currentAppLocale());
    m_greetingLine->setText(line);
    m_greetingLine->setAccessibleName(line);
    // Translates the key first and puts the number in afterwards, so a translation may place %1
    // where its grammar wants it. Untranslated, a count of 3 turns "%1条 逾期" into "3条 逾期".
    const auto fill = [](const char *key, qsizetype count) {
        return Localizer::text(QString::fromUtf8(key)).arg(count);
    };
    m_counters[0]->setText(fill(QT_TRANSLATE_NOOP("Kelvra", "%1条进行中"), counts.dueToday));
    m_counters[1]->setText(fill(QT_TRANSLATE_NOOP("Kelvra", "%1条 今日待办"), todo));
    m_counters[2]->setText(fill(QT_TRANSLATE_NOOP("Kelvra", "%1条 逾期"), counts.overdue));
}

// Loading wins over empty, since the callers pass an emptied list while loading. A stacked widget
// asks for the room of its largest page, so the height is fixed to the page shown: here for the
// placeholder and the mark, in layoutWidths() for the tiles, which must therefore run afterwards.
void HomePage::showList(QStackedWidget *body, QWidget *empty, QWidget *tiles, bool loading,
                        bool isEmpty)
{
    if (loading)
        body->setCurrentIndex(0);
    else
        body->setCurrentWidget(isEmpty ? empty : tiles);
    if (loading || isEmpty)
        body->setFixedHeight(tileHeight);
}

void HomePage::renderProjects()
{
    // Depends on the projects the session has, not on the cards left by the filter: a filter
    // without matches shows the empty mark and keeps the chips within reach.
    m_projectSection->setVisible(m_model->hasHomeProjects());
    const QStringList &titles = m_lists->projectFilterTitles();
    // The chips come before the selection, which has to be one of them. The stored filter is
    // settled against the same titles.
    m_projectHeading->setFilters(titles);
    m_projectHeading->setSelected(
        HomeLists::settledProjectFilter(m_model->projectFilter(), titles));
    const bool loading = m_lists->isHomeLoading();
    m_projectCards = loading ? QList<ProjectCard>() : m_lists->projectCards();
    m_activeProjectId = m_lists->activeHomeProjectId();
    showList(m_projectBody, m_projectEmpty->parentWidget(), m_carousel->parentWidget(), loading,
             m_projectCards.isEmpty());
    QStringList keys;
    keys.reserve(m_projectCards.size());
    for (const ProjectCard &card : std::as_const(m_projectCards))
        keys << card.id;
    // Comes last, because binding a tile reads m_projectCards and m_activeProjectId.
    m_projectGrid->setKeys(keys);
}

void HomePage::renderTasks()
{
    m_taskHeading->setSelected(m_model->taskFilter());
    const bool loading = m_lists->isHomeLoading();
    // Rows and revision belong together: the positions mean something only in the list of that
    // revision. The ids set as keys run parallel to the rows, so key i names the task at
    // m_taskRows[i].
    m_taskRevision = m_lists->revision();
    m_taskRows = loading ? QList<qsizetype>() : m_lists->listedRows();
    showList(m_taskBody, m_taskEmpty, m_taskGrid, loading, m_taskRows.isEmpty());
    m_taskGrid->setKeys(loading ? QStringList() : m_lists->listedIds());
}

// Sizes both lists for the content width: the grid's columns, the row's tile width, and the
// heights the sections take.
void HomePage::layoutWidths()
{
    if (!m_scroll)
        return;
    const double width = contentWidth();
    m_taskGrid->setShape({HomeOrdering::homeGridColumnCount(width), 0, tileHeight, tileSpacing,
                          QMargins(0, 0, 0, sectionGap), std::nullopt});
    // The row's left inset and the carousel frame's margin of pageMargin − tileRowInset add up to
    // pageMargin, so the first tile lines up with the heading.
    const int inset = KitMetrics::tileRowInset;
    // As many columns as cards puts them all in one row; the count stays at 1 when there are none.
    // A content width of 1000 gives (1000 − 24) / 3 = 325.3, cut to 325.
    m_projectGrid->setShape({int(std::max<qsizetype>(1, m_projectCards.size())),
                             int(HomeOrdering::projectTileWidth(width)), tileHeight, tileSpacing,
                             QMargins(inset, inset, pageMargin, inset), std::nullopt});
    if (m_projectBody->currentWidget() == m_carousel->parentWidget())
        m_projectBody->setFixedHeight(KitMetrics::tileRowHeight);
    // Read after setShape(), since the column count decides how many rows the tiles fill. With the
    // placeholder or the mark showing, the height from showList() stands.
    if (m_taskBody->currentWidget() == m_taskGrid)
        m_taskBody->setFixedHeight(m_taskGrid->contentHeight());
}

void HomePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutWidths();
}

bool HomePage::eventFilter(QObject *watched, QEvent *event)
{
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        layoutWidths();
    // The event is only observed here; the viewport still receives it.
    return QWidget::eventFilter(watched, event);
}
