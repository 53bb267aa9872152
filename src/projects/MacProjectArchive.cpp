/*
 * Draws the ended projects and passes each action on to the page model's archive model. The page
 * model's changed signal runs render(), which copies the project list, the count, the failure text
 * and the pending deletion into the widgets. The grid fetches its cards by index from that copied
 * list, so the copy has to be in place before the grid gets new keys. A deletion takes two passes:
 * the menu entry makes a project pending, render() hands its id to the confirmation, and only the
 * confirmed id starts the write. While a write runs, the close button and the grid are disabled
 * and no context menu is built.
 */
#include "MacProjectArchive.h"

#include "AccountProjectCard.h"
#include "DetachedTask.h"
#include "EmptyValueMark.h"
#include "KelvraFeedback.h"
#include "KitEnvironment.h"
#include "KitLocale.h"
#include "KitMetrics.h"
#include "KitText.h"
#include "LazyTileGrid.h"
#include "Palette.h"
#include "PendingItemConfirmation.h"
#include "PlainTextLabel.h"
#include "ProjectArchiveModel.h"
#include "ProjectsPageModel.h"
#include "RecordContextMenu.h"
#include "SheetCircleButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The narrowest a card column may get before fitGrid() drops a column. Two columns need 560 plus
// one spacing of viewport width.
constexpr int minimumColumnWidth = 280;

} // namespace

MacProjectArchive::MacProjectArchive(ProjectsPageModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("projectArchive"));
    auto *layout = new QVBoxLayout(this);
    const int margin = KitMetrics::panelMargin;
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(KitMetrics::tileSpacing);

    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(6);
    titles->addWidget(plainTextLabel(kitText(QT_TRANSLATE_NOOP("Kelvra", "归档项目")), 22,
                                     QFont::DemiBold, Palette::inkColor(), this));
    m_count = plainTextLabel(QString(), 13, QFont::Medium, Palette::mutedInkColor(), this);
    m_count->setObjectName(QStringLiteral("projectArchiveCount"));
    titles->addWidget(m_count);
    header->addLayout(titles);
    header->addStretch(1);
    m_close = new SheetCircleButton(QStringLiteral("xmark"),
                                    kitText(QT_TRANSLATE_NOOP("Kelvra", "关闭归档项目")), this);
    m_close->setObjectName(QStringLiteral("projectArchiveClose"));
    // The panel does not hide itself: it asks its environment for the function that closes the
    // overlay around it, and does nothing when there is none.
    connect(m_close, &QAbstractButton::clicked, this, [this] {
        if (const auto close = KitEnvironment::closeOverlay(this))
            close();
    });
    header->addWidget(m_close, 0, Qt::AlignVCenter);
    layout->addLayout(header);

    m_hint = KelvraFeedback::failureLine(QStringLiteral("projectArchiveHint"), this);
    layout->addWidget(m_hint);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("projectArchiveScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // fitGrid() derives the columns from the viewport's width, so nothing is meant to scroll
    // sideways.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_stack = new QStackedWidget;
    // The order of the two addWidget calls fixes the page numbers: 0 is the empty mark, 1 the
    // grid. render() and projectIds() rely on them.
    auto *emptyPage = new QWidget(m_stack);
    auto *emptyLayout = new QVBoxLayout(emptyPage);
    emptyLayout->setContentsMargins(0, 0, 0, 0);
    m_empty = new EmptyValueMark(kitText(QT_TRANSLATE_NOOP("Kelvra", "无")), KitMetrics::tileHeight,
                                 emptyPage);
    m_empty->setObjectName(QStringLiteral("projectArchiveEmpty"));
    emptyLayout->addWidget(m_empty);
    emptyLayout->addStretch(1);
    m_stack->addWidget(emptyPage);
    auto *gridPage = new QWidget(m_stack);
    auto *gridLayout = new QVBoxLayout(gridPage);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    // The first function builds a card without a project, the second fills it for an index. The
    // click handler reads the card's project when it fires, so it opens what the card shows at
    // that moment and not what it showed when it was built.
    m_grid = new LazyTileGrid(
        [this](QWidget *parent) {
            auto *card = new AccountProjectCard(m_model->clock(), parent);
            card->setMenuFactory(
                [this](const AccountProject &project) { return contextMenuFor(project); });
            connect(card, &AccountProjectCard::openRequested, this, [this, card] {
                if (m_model)
                    m_model->archive().openProject(card->project());
            });
            return card;
        },
        [this](QWidget *widget, qsizetype index) {
            // render() replaces m_projects before it gives the grid its new keys. If the list
            // shrinks from 5 to 3, the grid may still ask for index 4 in between; the card is then
            // left as it was.
            if (index >= m_projects.size())
                return;
            auto *card = static_cast<AccountProjectCard *>(widget);
            card->setObjectName(QStringLiteral("projectArchiveCard-") + m_projects.at(index).id);
            card->setProject(m_projects.at(index));
        },
        gridPage);
    m_grid->setObjectName(QStringLiteral("projectArchiveGrid"));
    gridLayout->addWidget(m_grid);
    gridLayout->addStretch(1);
    m_stack->addWidget(gridPage);
    // The scroll area takes ownership of the stack, which was created without a parent. The call
    // also switches the stack's background fill on, so it can only be switched off afterwards.
    m_scroll->setWidget(m_stack);
    // The area fills what it holds; the panel's own surface shows through instead.
    m_stack->setAutoFillBackground(false);
    m_grid->setScrollArea(m_scroll);
    // The viewport is watched, not the panel, because it also changes width when the vertical
    // scroll bar comes or goes.
    m_scroll->viewport()->installEventFilter(this);
    layout->addWidget(m_scroll, 1);

    // The item it carries is the project's id as a string, the same value render() sets.
    // Confirming hands that id back, so the write does not depend on what is pending by then.
    m_confirmation = new PendingItemConfirmation(
        kitText(QT_TRANSLATE_NOOP("Kelvra", "删除这个归档项目？")),
        kitText(QT_TRANSLATE_NOOP("Kelvra", "删除项目")), true, QString(),
        [this](const QVariant &item) {
            if (m_model)
                runDetached(m_model->archive().confirmDelete(item.toString()),
                            "ProjectArchive: delete");
        },
        this);
    // An invalid item means the dialog has gone, so the model must forget its pending project too.
    // When the model cleared it first, cancelDelete() finds nothing and sends no signal, which
    // keeps the two from calling each other in a circle.
    connect(m_confirmation, &PendingItemConfirmation::itemChanged, this, [this] {
        if (m_model && !m_confirmation->item().isValid())
            m_model->archive().cancelDelete();
    });

    // The desktop's stand-in for pulling the list.
    auto *refresh = new QShortcut(QKeySequence::Refresh, this);
    // The refresh key acts only while the focus is in this panel or one of its children, so it
    // does not take the key from the rest of the window.
    refresh->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refresh, &QShortcut::activated, this, [this] {
        if (m_model)
            runDetached(m_model->refresh(), "ProjectArchive: refresh");
    });

    // Only the page model's signal is connected: a change within the archive model is drawn once
    // the page model signals it.
    connect(model, &ProjectsPageModel::changed, this, &MacProjectArchive::render);
    render();
}

MacProjectArchive::~MacProjectArchive() = default;

// The ids in the grid's order. On the empty page the list is empty, whatever keys the grid holds.
QStringList MacProjectArchive::projectIds() const
{
    return m_stack->currentIndex() == 1 ? m_grid->keys() : QStringList();
}

// Gives null without a model or while an action runs, so a second action cannot be started from a
// menu. If the account may neither resume nor delete, the menu comes back without entries, not as
// null. It is created without a parent and is not deleted here.
QMenu *MacProjectArchive::contextMenuFor(const AccountProject &project)
{
    if (!m_model || m_model->archive().workingId())
        return nullptr;
    auto *menu = new RecordContextMenu;
    ProjectArchiveModel &archive = m_model->archive();
    // The handlers hold a guarded pointer and their own copy of the project, because the model may
    // go and m_projects may be replaced while the menu is open. The menu is the context of the
    // connections, so they end with it.
    QPointer<ProjectsPageModel> model = m_model;
    if (archive.canResume(project)) {
        QAction *resume = menu->addAction(kitText(QT_TRANSLATE_NOOP("Kelvra", "恢复合作")));
        resume->setObjectName(QStringLiteral("projectArchiveResume"));
        connect(resume, &QAction::triggered, menu, [model, project] {
            if (model)
                runDetached(model->archive().resumeCooperation(project), "ProjectArchive: resume");
        });
    }
    if (archive.canDelete()) {
        QAction *remove = menu->addAction(kitText(QT_TRANSLATE_NOOP("Kelvra", "删除项目")));
        remove->setObjectName(QStringLiteral("projectArchiveDelete"));
        RecordContextMenu::markDestructive(remove);
        // Only marks the project as pending; nothing is deleted until the confirmation is
        // answered.
        connect(remove, &QAction::triggered, menu, [model, project] {
            if (model)
                model->archive().requestDelete(project);
        });
    }
    return menu;
}

// Refits the columns on a resize of the viewport. The event is passed on, so the viewport still
// handles it itself.
bool MacProjectArchive::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        fitGrid();
    return QWidget::eventFilter(watched, event);
}

// n columns need n * 280 + (n - 1) * spacing. Adding one spacing to both sides gives the division
// below. With a spacing of 12 and a width of 880 it is 892 / 292, so 3 columns, which take 864. A
// width of 200 would give 0, hence the lower bound of 1.
void MacProjectArchive::fitGrid()
{
    const int width = m_scroll->viewport()->width();
    const int spacing = KitMetrics::tileSpacing;
    const int columns = std::max(1, (width + spacing) / (minimumColumnWidth + spacing));
    m_grid->setShape({columns, 0, KitMetrics::tileHeight, spacing, QMargins(), std::nullopt});
}

// Brings every widget in line with the model and can be run at any time. The list is copied first,
// since the count, the keys and the cards all come from it.
void MacProjectArchive::render()
{
    if (!m_model)
        return;
    const ProjectArchiveModel &archive = m_model->archive();
    m_projects = m_model->archivedProjects();
    m_count->setText(
        kitCountText(QT_TRANSLATE_N_NOOP("Kelvra", "%lld 个已结束项目"), m_projects.size()));
    const bool working = archive.workingId().has_value();
    m_close->setEnabled(!working);
    m_hint->setMessage(archive.hint());
    m_hint->setVisible(!archive.hint().isEmpty());
    QStringList keys;
    for (const AccountProject &project : std::as_const(m_projects))
        keys << project.id;
    m_stack->setCurrentIndex(m_projects.isEmpty() ? 0 : 1);
    // The shape goes in before the keys, so the new cards are laid out with the current number of
    // columns.
    fitGrid();
    m_grid->setKeys(keys);
    m_grid->setEnabled(!working);
    // A pending project puts its id into the confirmation; an invalid value takes the question
    // away.
    m_confirmation->setItem(archive.pendingDelete() ? QVariant(archive.pendingDelete()->id)
                                                    : QVariant());
}
