/*
 * Presents the projects page: an overview column beside a board of project cards, with a busy
 * cover, delete confirmations and an archive panel on top. The constructor builds the widgets
 * once, and render() then brings them in line with the model. User actions go to the model, whose
 * changed signal leads back to render(), so the widgets hold little state of their own. The
 * stacked widgets are switched by page index, which ties the order in which pages are added to the
 * numbers used in render() and the query methods.
 */
#include "ProjectsPage.h"

#include "AccountProjectCard.h"
#include "BlockingBusyCover.h"
#include "DeleteIrreversibleMessage.h"
#include "DetachedTask.h"
#include "EmptyValueMark.h"
#include "GlassCircleIcon.h"
#include "KelvraFeedback.h"
#include "KitEnvironment.h"
#include "KitLocale.h"
#include "KitMetrics.h"
#include "KitText.h"
#include "LazyTileGrid.h"
#include "MacOverlayHost.h"
#include "MacPageTitle.h"
#include "MacProjectArchive.h"
#include "PendingItemConfirmation.h"
#include "PressScaleButton.h"
#include "ProjectArchiveModel.h"
#include "ProjectDeletion.h"
#include "ProjectOverviewSections.h"
#include "ProjectsPageModel.h"
#include "RecordContextMenu.h"
#include "ScrollColumnWidth.h"
#include "SectionHeading.h"
#include "ShownRender.h"
#include "TaskBoardCardSurface.h"
#include "TaskPlaceholderBlock.h"
#include "TaskScrollArea.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const char *const noneMark = QT_TRANSLATE_NOOP("Kelvra", "无");
constexpr int columnSpacing = KitMetrics::tileSpacing;
// The scroll areas reach this far beyond their column so that card shadows are not cut.
constexpr int outset = KitMetrics::tileRowInset;
constexpr int bottomPadding = 32;
constexpr int overviewPlaceholderHeight = 154;
// Also the side of the round buttons and the height of the filter heading, so the top rows of both
// columns line up.
constexpr int buttonRowHeight = 48;
constexpr int archiveWidth = 760;
constexpr int archiveHeight = 620;

// A panel of the overview column in the board's card chrome.
QWidget *inBoardChrome(QWidget *content, QWidget *parent)
{
    auto *card = new TaskBoardCardSurface(parent);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(KitMetrics::tilePadding, KitMetrics::tilePadding,
                               KitMetrics::tilePadding, KitMetrics::tilePadding);
    // Both callers pass a section created without a parent; from here the card owns it.
    content->setParent(card);
    layout->addWidget(content);
    // Spare height goes below the content instead of pulling it taller.
    layout->addStretch(1);
    return card;
}

PressScaleButton *roundButton(const QString &symbol, const QString &label, QWidget *parent)
{
    auto *button = new PressScaleButton(PressScaleButton::Style::TaskButtonStyle,
                                        new GlassCircleIcon(symbol), parent);
    button->setAccessibleName(label);
    button->setFixedSize(buttonRowHeight, buttonRowHeight);
    return button;
}

} // namespace

// Builds both the signed-out and the signed-in page up front, so signing in or out only switches
// the stack. The callbacks check m_model before using it, because they can run later than this
// constructor.
ProjectsPage::ProjectsPage(ProjectsPageModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_body(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("page-projects"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(
        new MacPageTitle(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "项目中心")), this));
    layout->addWidget(m_body, 1);

    // Must be added first: render() selects index 0 when signed out and index 1 when signed in.
    auto *signedOut = new QWidget(m_body);
    auto *outLayout = new QVBoxLayout(signedOut);
    outLayout->setContentsMargins(KitMetrics::pageMargin, 0, KitMetrics::pageMargin, 0);
    auto *mark = new EmptyValueMark(kitText(noneMark), 280, signedOut);
    mark->setObjectName(QStringLiteral("projectsPageSignedOut"));
    outLayout->addWidget(mark, 1);
    m_body->addWidget(signedOut);

    auto *signedIn = new QWidget(m_body);
    auto *row = new QHBoxLayout(signedIn);
    row->setContentsMargins(KitMetrics::pageMargin, 0, KitMetrics::pageMargin, 0);
    row->setSpacing(columnSpacing);
    row->addWidget(buildLeft(signedIn), 0);
    row->addWidget(buildRight(signedIn), 1);
    m_body->addWidget(signedIn);

    // The cover belongs to no layout, because it has to lie over the title and both columns;
    // resizeEvent() gives it its size.
    m_cover = new BlockingBusyCover(kitText(QT_TRANSLATE_NOOP("Kelvra", "正在删除")), this);
    m_cover->setObjectName(QStringLiteral("projectsDeletingCover"));

    // The archive restores tasks only: a deleted project cannot be brought back, and the
    // message says so.
    m_confirmation = new PendingItemConfirmation(
        kitText(QT_TRANSLATE_NOOP("Kelvra", "删除这个项目？")),
        kitText(QT_TRANSLATE_NOOP("Kelvra", "删除")), true,
        QString::fromUtf8(deleteIrreversibleMessage()),
        [this](const QVariant &item) {
            // The item is the project id that render() put into the confirmation.
            if (m_model)
                m_model->deletion().confirm(item.toString());
        },
        this);
    // An invalid item means that nothing is left to confirm. The model has to drop its pending
    // deletion too, or a later render() could raise the same question again.
    connect(m_confirmation, &PendingItemConfirmation::itemChanged, this, [this] {
        if (m_model && !m_confirmation->item().isValid())
            m_model->deletion().cancel();
    });
    // The selection's confirmation; no control of the page turns selection on yet.
    m_batchConfirmation = new PendingItemConfirmation(
        QString(), kitText(QT_TRANSLATE_NOOP("Kelvra", "删除")), true,
        QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "删除后不能恢复。任务、收款和已发布仍留着。")),
        [this](const QVariant &item) {
            // Here the item is the list of chosen ids, wrapped by render() as one value.
            if (m_model)
                m_model->confirmBatchDelete(item.toStringList());
        },
        this);
    // Follows the same rule as the single deletion: once the item is cleared, the model's pending
    // flag is cleared with it.
    connect(m_batchConfirmation, &PendingItemConfirmation::itemChanged, this, [this] {
        if (m_model && !m_batchConfirmation->item().isValid())
            m_model->setPendingBatchDelete(false);
    });

    // The desktop's stand-in for pulling either column.
    auto *refresh = new QShortcut(QKeySequence::Refresh, this);
    // The shortcut works only while the focus is in this page or one of its children, so it does
    // not act for other pages in the same window.
    refresh->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refresh, &QShortcut::activated, this, [this] {
        if (m_model)
            runDetached(m_model->refresh(), "ProjectsPage: refresh");
    });

    // Changes made while another page shows are rendered when this one shows again.
    auto *shown = new ShownRender(this, [this] { render(); });
    connect(model, &ProjectsPageModel::changed, shown, &ShownRender::request);
    // The first pass is called directly, since the state the model already holds may not be
    // announced by a later signal.
    render();
}

ProjectsPage::~ProjectsPage() = default;

// Builds the button row and, below it, the scrolling overview. The row layout gives this column no
// stretch and the board a stretch of 1, so extra window width goes to the board.
QWidget *ProjectsPage::buildLeft(QWidget *parent)
{
    auto *column = new QWidget(parent);
    column->setObjectName(QStringLiteral("projectsPageLeft"));
    column->setMinimumWidth(280);
    column->setMaximumWidth(440);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    // The scrolled content starts with a top margin of outset, so that amount is taken off here:
    // blockSpacing - outset + outset leaves a visible gap of exactly blockSpacing.
    layout->setSpacing(KitMetrics::blockSpacing - outset);

    auto *buttons = new QWidget(column);
    buttons->setFixedHeight(buttonRowHeight);
    auto *buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->setSpacing(10);
    const QString archiveLabel = kitText(QT_TRANSLATE_NOOP("Kelvra", "项目归档"));
    m_archiveButton = roundButton(QStringLiteral("archivebox"), archiveLabel, buttons);
    m_archiveButton->setObjectName(QStringLiteral("projectCenterArchive"));
    m_archiveButton->setToolTip(archiveLabel);
    connect(m_archiveButton, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->archive().show();
    });
    buttonLayout->addWidget(m_archiveButton);
    m_createButton = roundButton(QStringLiteral("plus"),
                                 kitText(QT_TRANSLATE_NOOP("Kelvra", "新建项目")), buttons);
    m_createButton->setObjectName(QStringLiteral("projectCenterCreate"));
    connect(m_createButton, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->beginCreatingProject();
    });
    buttonLayout->addWidget(m_createButton);
    buttonLayout->addStretch(1);
    layout->addWidget(buttons);

    QScrollArea *scroll = TaskScrollArea::create(column);
    scroll->setObjectName(QStringLiteral("projectsPageLeftScroll"));
    scroll->setContentsMargins(-outset, 0, -outset, 0);
    // Created without a parent because setWidget() below takes ownership. Placeholders go in as
    // page 0 and the real content as page 1, the order that render() and showsPlaceholders() count
    // on.
    m_leftStack = new QStackedWidget;
    auto *placeholders = new QWidget(m_leftStack);
    placeholders->setObjectName(QStringLiteral("projectsPageLeftPlaceholders"));
    auto *placeholderLayout = new QVBoxLayout(placeholders);
    placeholderLayout->setContentsMargins(outset, outset, outset, bottomPadding);
    placeholderLayout->setSpacing(KitMetrics::tileSpacing);
    for (int i = 0; i < 2; ++i)
        placeholderLayout->addWidget(
            new TaskPlaceholderBlock(overviewPlaceholderHeight, 0.08, placeholders));
    placeholderLayout->addStretch(1);
    m_leftStack->addWidget(placeholders);

    auto *content = new QWidget(m_leftStack);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(outset, outset, outset, bottomPadding);
    contentLayout->setSpacing(KitMetrics::tileSpacing);
    m_overview = new ProjectOverviewSection;
    contentLayout->addWidget(inBoardChrome(m_overview, content));
    m_cycles = new ProjectCycleSection;
    contentLayout->addWidget(inBoardChrome(m_cycles, content));
    contentLayout->addStretch(1);
    m_leftStack->addWidget(content);
    scroll->setWidget(m_leftStack);
    // The area fills what it holds; the page's wash shows through instead.
    m_leftStack->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);
    m_leftWidth = new ScrollColumnWidth(column, scroll);
    return column;
}

// Builds the filter heading, the failure line and the board. The board stack's pages are the
// placeholder at 0, the empty mark at 1 and the grid at 2; render() and boardIds() use these
// numbers, so a new page belongs at the end or they must change too.
QWidget *ProjectsPage::buildRight(QWidget *parent)
{
    auto *column = new QWidget(parent);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(KitMetrics::blockSpacing - outset);
    m_heading = new SectionHeading(QString(), ProjectBoardRules::filters(),
                                   ProjectBoardRules::allFilter, column);
    m_heading->setObjectName(QStringLiteral("projectsPageFilterChips"));
    m_heading->setFixedHeight(buttonRowHeight);
    // The chosen chip is handed to the model, and render() later sets the heading from the model's
    // filter, which keeps the model as the one source for the selection.
    connect(m_heading, &SectionHeading::selectedChanged, this, [this](const QString &chip) {
        if (m_model)
            m_model->setSelectedFilter(chip);
    });
    layout->addWidget(m_heading);

    m_hint = KelvraFeedback::failureLine(QStringLiteral("projectsPageHint"), column);
    m_hint->setContentsMargins(outset, outset, 0, 0);
    layout->addWidget(m_hint);

    m_boardScroll = TaskScrollArea::create(column);
    m_boardScroll->setObjectName(QStringLiteral("projectsPageBoardScroll"));
    m_boardStack = new QStackedWidget;
    auto *placeholder = new QWidget(m_boardStack);
    placeholder->setObjectName(QStringLiteral("projectsPageBoardPlaceholder"));
    auto *placeholderLayout = new QVBoxLayout(placeholder);
    placeholderLayout->setContentsMargins(outset, outset, outset, 0);
    placeholderLayout->addWidget(
        new TaskPlaceholderBlock(KitMetrics::tileHeight, 0.06, placeholder));
    placeholderLayout->addStretch(1);
    m_boardStack->addWidget(placeholder);
    auto *emptyPage = new QWidget(m_boardStack);
    auto *emptyLayout = new QVBoxLayout(emptyPage);
    emptyLayout->setContentsMargins(outset, outset, outset, 0);
    auto *empty = new EmptyValueMark(kitText(noneMark), KitMetrics::tileHeight, emptyPage);
    empty->setObjectName(QStringLiteral("projectsPageBoardEmpty"));
    emptyLayout->addWidget(empty);
    emptyLayout->addStretch(1);
    m_boardStack->addWidget(emptyPage);
    auto *gridPage = new QWidget(m_boardStack);
    auto *gridLayout = new QVBoxLayout(gridPage);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    m_board = new LazyTileGrid(
        [this](QWidget *parent) {
            // A new card has no project yet; the second callback fills it in by index.
            auto *card = new AccountProjectCard(m_model->clock(), parent);
            card->setMenuFactory(
                [this](const AccountProject &project) { return contextMenuFor(project); });
            // The project is read from the card at the moment of the request, so a card that has
            // since been given another project opens the one it now shows.
            connect(card, &AccountProjectCard::openRequested, this, [this, card] {
                if (m_model)
                    m_model->openProject(card->project());
            });
            return card;
        },
        [this](QWidget *widget, qsizetype index) {
            // Indices count into m_listed, which can be shorter than the grid expects. With three
            // projects listed, index 2 is the last that passes and index 3 is ignored.
            if (index >= m_listed.size() || !m_model)
                return;
            // The cast holds because the callback above creates nothing but AccountProjectCard.
            auto *card = static_cast<AccountProjectCard *>(widget);
            const AccountProject &project = m_listed.at(index);
            card->setObjectName(QStringLiteral("projectsPageCard-") + project.id);
            card->setProject(project);
            card->setSelection(m_model->isSelecting(), m_model->isSelected(project.id));
        },
        gridPage);
    m_board->setObjectName(QStringLiteral("projectsPageBoard"));
    m_board->setShape({2, 0, KitMetrics::tileHeight, columnSpacing,
                       QMargins(outset, outset, outset, bottomPadding), std::nullopt});
    gridLayout->addWidget(m_board);
    gridLayout->addStretch(1);
    m_boardStack->addWidget(gridPage);
    m_boardScroll->setWidget(m_boardStack);
    // Has to come after setWidget(), which turns the background fill on; set any earlier, it would
    // be undone.
    m_boardStack->setAutoFillBackground(false);
    m_board->setScrollArea(m_boardScroll);
    layout->addWidget(m_boardScroll, 1);
    return column;
}

// Returns null when deletion is not offered in the present selection state, and otherwise a new
// menu for each call.
QMenu *ProjectsPage::contextMenuFor(const AccountProject &project)
{
    if (!m_model || !m_model->deletion().offersDelete(m_model->isSelecting()))
        return nullptr;
    auto *menu = new RecordContextMenu;
    QAction *remove = menu->addAction(kitText(QT_TRANSLATE_NOOP("Kelvra", "删除")));
    remove->setObjectName(QStringLiteral("projectsPageDelete"));
    RecordContextMenu::markDestructive(remove);
    // The action can fire after this method has returned, so it holds a guarded pointer to the
    // model and its own copy of the project rather than the caller's reference.
    QPointer<ProjectsPageModel> model = m_model;
    connect(remove, &QAction::triggered, menu, [model, project] {
        // This only asks for the deletion. render() then shows the confirmation, and its callback
        // is what confirms it to the model.
        if (model)
            model->deletion().requestDelete(project);
    });
    return menu;
}

MacOverlayHost *ProjectsPage::archivePanel() const
{
    return m_archiveHost.panel();
}

// Reads the stack and not the model, so it tells what the last render() displayed. While signed
// out, render() returns before reaching this stack, and the earlier answer stands.
bool ProjectsPage::showsPlaceholders() const
{
    return m_leftStack->currentIndex() == 0;
}

// The page check matters because render() returns before setKeys() while placeholders show, so the
// grid may still hold the keys of an earlier list.
QStringList ProjectsPage::boardIds() const
{
    return m_boardStack->currentIndex() == 2 ? m_board->keys() : QStringList();
}

void ProjectsPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_cover->setGeometry(rect());
}

// Copies the model's state into the widgets and can be repeated at will. The cover, confirmations
// and archive come first, ahead of the early returns, so they are also updated when the member is
// signed out or the lists are still placeholders.
void ProjectsPage::render()
{
    if (!m_model)
        return;
    const ProjectDeletion &deletion = m_model->deletion();
    m_cover->setCoverVisible(deletion.isDeleting());
    // pendingDelete() is dereferenced only when showsConfirmation() is true; otherwise an invalid
    // value clears the confirmation.
    m_confirmation->setItem(deletion.showsConfirmation() ? QVariant(deletion.pendingDelete()->id)
                                                         : QVariant());
    const QStringList chosen = m_model->selectedListedIds();
    m_batchConfirmation->setEnabled(!deletion.isDeleting());
    // A list wrapped in QVariant is valid even when empty, so only a false pending flag clears the
    // item, not an empty selection.
    m_batchConfirmation->setItem(m_model->pendingBatchDelete() ? QVariant(chosen) : QVariant());
    // The question has no title from the constructor, as it contains a count. It is set on each
    // pass, so with three projects chosen it names 3 and follows the selection while the dialog
    // exists.
    if (m_batchConfirmation->dialog())
        m_batchConfirmation->dialog()->setText(
            kitCountText(QT_TRANSLATE_N_NOOP("Kelvra", "删除这 %lld 个项目？"), chosen.size()));
    renderArchive();

    const bool signedIn = m_model->isSignedIn();
    m_body->setCurrentIndex(signedIn ? 1 : 0);
    // The signed-in widgets stay as they were, out of sight, until a render() with a signed-in
    // member updates them.
    if (!signedIn)
        return;
    m_archiveButton->setEnabled(!deletion.isDeleting());
    m_createButton->setVisible(m_model->canCreate());
    m_createButton->setEnabled(!deletion.isDeleting());

    const bool placeholders = m_model->showsPlaceholders();
    m_leftStack->setCurrentIndex(placeholders ? 0 : 1);
    m_overview->setOverview(m_model->overview());
    m_cycles->setRows(m_model->cycleRows());
    // Figures that gain digits may need a wider column.
    m_leftWidth->followSoon();

    m_heading->setSelected(m_model->selectedFilter());
    m_hint->setMessage(deletion.hint());
    m_hint->setVisible(!deletion.hint().isEmpty());
    // Leaves m_listed and the grid's keys untouched; only the visible page changes while loading.
    if (placeholders) {
        m_boardStack->setCurrentIndex(0);
        return;
    }
    // m_listed must be replaced before setKeys(), because the grid's fill callback looks projects
    // up in it by index. Keys are taken in the same order: for projects A, B and C, index 1 means
    // B in both lists.
    m_listed = m_model->listedProjects();
    QStringList keys;
    keys.reserve(m_listed.size());
    for (const AccountProject &project : std::as_const(m_listed))
        keys << project.id;
    m_boardStack->setCurrentIndex(m_listed.isEmpty() ? 1 : 2);
    m_board->setKeys(keys);
    // A card's selection changes without a change of its key.
    for (QWidget *tile : m_board->tiles()) {
        // Asking the card for its project keeps this loop independent of the order in which the
        // grid returns its tiles.
        auto *card = static_cast<AccountProjectCard *>(tile);
        card->setSelection(m_model->isSelecting(), m_model->isSelected(card->project().id));
    }
}

// Hands the model's shown flag to the host holder together with a function that builds the panel.
// Closing runs the other way: the panel's callback tells the model to close the archive, and a
// later render() passes the new flag on.
void ProjectsPage::renderArchive()
{
    m_archiveHost.sync(m_model->archive().isShown(), [this] {
        MacOverlayHost::Options options;
        options.panelWidth = archiveWidth;
        options.panelHeight = archiveHeight;
        // Evaluated when the host asks, not when the panel is built, so the answer follows the
        // model's current state. It is false once the model is gone.
        options.canClose = [model = m_model] { return model && model->archive().canClose(); };
        auto *archive = new MacProjectArchive(m_model);
        auto *host = new MacOverlayHost(
            archive, options,
            [model = m_model] {
                if (model)
                    model->archive().close();
            },
            this);
        host->setObjectName(QStringLiteral("projectArchivePanel"));
        // The close function is attached to the archive and can be called later, so it holds the
        // host through a guarded pointer; a plain one would dangle after the host is destroyed. It
        // needs the finished host, hence its place after the construction.
        KitEnvironment::setCloseOverlay(archive, [host = QPointer<MacOverlayHost>(host)] {
            if (host)
                host->requestClose();
        });
        return host;
    });
}
