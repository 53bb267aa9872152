/*
 * Builds the widgets of the archive pane once and redraws them from a TrashPageModel whenever it
 * emits changed. Clicks go to the model or to its selection, restore and deletion objects, and the
 * new state comes back through render. Rows are created blank by makeRow and filled by bindRow,
 * which ties them to an item by its id. Restoring and deleting take two steps: a pending item or
 * flag is set on the model, renderConfirmations passes it to a confirmation, and the confirmed
 * action starts the work as a detached task. The page keeps its own copies of the single items
 * last shown there.
 */
#include "TrashPage.h"

#include "ArchiveDeletion.h"
#include "ArchiveFilterBar.h"
#include "ArchiveItemRow.h"
#include "ArchiveRestore.h"
#include "ArchiveSelection.h"
#include "BlockingBusyCover.h"
#include "DetachedTask.h"
#include "EmptyValueMark.h"
#include "KelvraFeedback.h"
#include "KitLocale.h"
#include "KitMetrics.h"
#include "KitText.h"
#include "Palette.h"
#include "PendingItemConfirmation.h"
#include "ProfilePaneFrame.h"
#include "ProfilePaneHoverRow.h"
#include "ProfilePaneIcon.h"
#include "ProfilePaneList.h"
#include "ProfilePaneSourceRow.h"
#include "ProfileSelectAction.h"
#include "ProfileSelectBar.h"
#include "ProgressSpinner.h"
#include "RecordContextMenu.h"
#include "TrashPageModel.h"

#include <QEvent>
#include <QMessageBox>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int emptyHeight = 280;
constexpr int barBottom = 20;
constexpr int actionSpacing = 16;

// The values are indexes into m_confirmations, so their order must match the order of the add
// calls in buildConfirmations. RestoreTask is 6 and therefore belongs to the seventh call. A new
// confirmation has to be inserted at the same place in both.
enum Confirmation {
    RestoreRecord,
    DeleteTask,
    PurgeRecord,
    PurgeAll,
    BatchRestore,
    BatchDelete,
    RestoreTask
};

QString countDetail(qsizetype count)
{
    return kitCountText(QT_TRANSLATE_N_NOOP("Kelvra", "%lld条"), count);
}

// Sets the item only on a change, so an unchanged render leaves the dialog alone.
void syncItem(PendingItemConfirmation *confirmation, const QVariant &item, bool enabled)
{
    // The enabled state is passed on at each call, even for an unchanged item, because an
    // operation can start or finish while the same item stays pending.
    confirmation->setEnabled(enabled);
    if (confirmation->item() != item)
        confirmation->setItem(item);
}

// Whether the list shows the item with this id now.
bool listsKey(const TrashPageModel &model, const QString &key)
{
    if (model.isTaskKind())
        return std::any_of(model.visibleTasks().cbegin(), model.visibleTasks().cend(),
                           [&key](const TodayTask &task) { return task.id() == key; });
    return std::any_of(model.visibleRecords().cbegin(), model.visibleRecords().cend(),
                       [&key](const AppTrashRecord &record) { return record.id == key; });
}

} // namespace

TrashPage::TrashPage(TrashPageModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    ProfilePaneFrame frame(this, QStringLiteral("trashPane"), QT_TRANSLATE_NOOP("Kelvra", "归档"),
                           QT_TRANSLATE_NOOP("Kelvra", "已完成任务，已删除只恢复任务"));
    m_purgeIcon = frame.addIcon(QStringLiteral("trash"), QT_TRANSLATE_NOOP("Kelvra", "清空"),
                                QStringLiteral("archivePurgeAll"), [this] {
                                    // The click only raises the pending flag; the purge itself
                                    // runs from the PurgeAll confirmation. m_model is a QPointer
                                    // that becomes null when the model is destroyed, which is why
                                    // the handlers test it before use.
                                    if (m_model)
                                        m_model->deletion().setPendingPurgeAll(true);
                                });
    m_selectIcon
        = frame.addIcon(QStringLiteral("checkmark.circle"), QT_TRANSLATE_NOOP("Kelvra", "选择"),
                        QStringLiteral("archiveSelect"), [this] {
                            if (m_model)
                                m_model->selection().toggleSelecting();
                        });
    m_hint = frame.addHint(QStringLiteral("archiveHint"));

    // Page 0 is the spinner and page 1 the two columns. render, showsSpinner and showsList use
    // these numbers, so the order of the addWidget calls matters.
    m_stack = new QStackedWidget(this);
    auto *spinnerPage = new QWidget(m_stack);
    auto *spinnerLayout = new QVBoxLayout(spinnerPage);
    m_spinner = new ProgressSpinner(ProgressSpinner::ControlSize::Regular, spinnerPage);
    m_spinner->setObjectName(QStringLiteral("archiveSpinner"));
    m_spinner->setTint(Palette::inkColor());
    spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_stack->addWidget(spinnerPage);
    QWidget *kinds = buildKinds(m_stack);
    m_stack->addWidget(ProfilePaneFrame::twoColumns(kinds, buildItems(m_stack), m_stack));
    m_stack->setCurrentIndex(1);
    frame.addBody(m_stack);

    // The cover lies over the whole page and is in no layout; resizeEvent gives it its size. The
    // model is dereferenced here, so the constructor needs a non-null one.
    m_cover = new BlockingBusyCover(model->busyLabel(), this);
    m_cover->setObjectName(QStringLiteral("archiveBusyCover"));

    // The confirmations must exist before the first render, because renderConfirmations indexes
    // into their list. The direct call to render draws the model's present state, which would
    // otherwise wait for the next changed signal.
    buildConfirmations();
    connect(model, &TrashPageModel::changed, this, &TrashPage::render);
    render();
}

TrashPage::~TrashPage() = default;

QWidget *TrashPage::buildKinds(QWidget *parent)
{
    const ProfilePaneFrame::FilterColumn filters
        = ProfilePaneFrame::filterColumn(QStringLiteral("archiveKinds"), parent);
    filters.scroll->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    QWidget *column = filters.column;
    QVBoxLayout *kinds = filters.layout;
    // Rows are appended in the order of ArchiveRules::kinds(), and render later pairs the two
    // lists by index. The kind is captured by value, so a click does not depend on the loop
    // variable.
    for (const QString &kind : ArchiveRules::kinds()) {
        auto *row = new ProfilePaneSourceRow(kitText(kind), QString(), std::nullopt, 0, column);
        row->setObjectName(QStringLiteral("archiveKind-") + kind);
        connect(row, &ProfilePaneSourceRow::clicked, this, [this, kind] {
            if (m_model)
                m_model->setKindFilter(kind);
        });
        kinds->addWidget(row);
        m_kindRows << row;
    }
    kinds->addStretch(1);
    return filters.scroll;
}

QWidget *TrashPage::buildItems(QWidget *parent)
{
    auto *column = new QWidget(parent);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_filters = new ArchiveFilterBar(m_model, column);
    layout->addWidget(m_filters);

    // Page 0 is the empty mark and page 1 the list, as render and showsList expect.
    m_listStack = new QStackedWidget(column);
    auto *emptyPage = new QWidget(m_listStack);
    auto *emptyLayout = new QVBoxLayout(emptyPage);
    emptyLayout->setContentsMargins(KitMetrics::paneInset, 0, KitMetrics::paneInset, 0);
    m_empty
        = new EmptyValueMark(kitText(QT_TRANSLATE_NOOP("Kelvra", "无")), emptyHeight, emptyPage);
    m_empty->setObjectName(QStringLiteral("archiveEmpty"));
    emptyLayout->addWidget(m_empty, 0, Qt::AlignVCenter);
    m_listStack->addWidget(emptyPage);
    m_list = new ProfilePaneList(m_listStack);
    m_list->setObjectName(QStringLiteral("archiveList"));
    // The list calls makeRow for a new widget and bindRow to show the item at an index in it. A
    // widget can be bound again to another item, so whatever depends on the item belongs in
    // bindRow.
    m_list->setKeyedRows([this](QWidget *parent) { return makeRow(parent); },
                         [this](QWidget *widget, int index) { bindRow(widget, index); });
    m_listStack->addWidget(m_list);
    layout->addWidget(m_listStack, 1);

    m_barHolder = new QWidget(column);
    auto *barLayout = new QVBoxLayout(m_barHolder);
    barLayout->setContentsMargins(KitMetrics::paneInset, 0, KitMetrics::paneInset, barBottom);
    m_selectBar = new ProfileSelectBar(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "条")),
                                       KitLocale::current(), m_barHolder);
    m_selectBar->setObjectName(QStringLiteral("archiveSelectBar"));
    connect(m_selectBar, &ProfileSelectBar::selectAllClicked, this, [this] {
        if (m_model)
            m_model->selection().toggleSelectAll();
    });
    m_restoreAction = new ProfileSelectAction(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "恢复")),
                                              false, false);
    m_restoreAction->setObjectName(QStringLiteral("archiveBatchRestore"));
    // As with the purge icon, this only asks for confirmation. The batch starts when the
    // BatchRestore confirmation is accepted.
    connect(m_restoreAction, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->restore().setPendingBatchRestore(true);
    });
    m_selectBar->addActionWidget(m_restoreAction);
    m_selectBar->addActionSpacing(actionSpacing);
    m_deleteAction
        = new ProfileSelectAction(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "删除")), false, true);
    m_deleteAction->setObjectName(QStringLiteral("archiveBatchDelete"));
    connect(m_deleteAction, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->deletion().setPendingBatchDelete(true);
    });
    m_selectBar->addActionWidget(m_deleteAction);
    barLayout->addWidget(m_selectBar);
    layout->addWidget(m_barHolder);
    return column;
}

QWidget *TrashPage::makeRow(QWidget *parent)
{
    auto *content = new ArchiveItemRow;
    auto *row = new ProfilePaneHoverRow(content, true, parent);
    row->setContextMenuPolicy(Qt::CustomContextMenu);
    // A press acts on the item the row showed when it came, looked up again by its id: the row
    // may have been given to another item before the release.
    connect(row, &ProfilePaneHoverRow::keyClicked, this, [this](const QString &key) {
        if (!m_model)
            return;
        // In select mode a press toggles the item, provided the list still shows it. Outside
        // select mode a press opens a task, and on a deleted record it does nothing.
        if (m_model->selection().isSelecting()) {
            if (listsKey(*m_model, key))
                m_model->selection().toggleSelection(key);
            return;
        }
        if (!m_model->isTaskKind())
            return;
        for (const TodayTask &task : m_model->visibleTasks()) {
            if (task.id() == key) {
                m_model->openTask(task);
                return;
            }
        }
    });
    connect(content, &ArchiveItemRow::restoreClicked, this, [this](const QString &key) {
        if (!m_model)
            return;
        // This searches rows() and not visibleRecords(), so the lookup does not depend on the
        // record still being among the visible ones.
        for (const AppTrashRecord &record : m_model->rows()) {
            if (record.id == key) {
                m_model->restore().askRestore(record);
                return;
            }
        }
    });
    // The key is read from the content when the menu is requested, so the menu belongs to the item
    // shown at that moment. The menu lives on the stack and exec blocks until it closes. Without
    // actions, no menu opens.
    connect(row, &QWidget::customContextMenuRequested, this, [this, row, content](QPoint at) {
        RecordContextMenu menu(this);
        const QList<QAction *> actions = rowMenuActions(content->key(), &menu);
        if (actions.isEmpty())
            return;
        menu.addActions(actions);
        menu.exec(row->mapToGlobal(at));
    });
    return row;
}

QList<QAction *> TrashPage::rowMenuActions(const QString &key, QObject *parent)
{
    // While the model is busy or select mode is on, rows have no menu. The same empty result comes
    // back for a key that is no longer found.
    if (!m_model || m_model->isBusy() || m_model->selection().isSelecting())
        return {};
    const QPointer<TrashPageModel> model = m_model;
    if (m_model->isTaskKind()) {
        for (const TodayTask &task : m_model->visibleTasks()) {
            if (task.id() != key)
                continue;
            // The handler captures a copy of the task and a guarded model pointer, so it stays
            // valid if the list is reloaded while the menu is open. The closing false and nullptr
            // stand where the record branch below passes isRestorable and its restore handler, so
            // a task gets no restore action here.
            return RecordContextMenu::recordContextMenuItems(
                parent, nullptr, QString(), m_model->deletion().canDeleteTask(task),
                [model, task] {
                    if (model)
                        model->deletion().askDeleteTask(task);
                },
                kitText(QT_TRANSLATE_NOOP("Kelvra", "删除")), false, nullptr);
        }
        return {};
    }
    for (const AppTrashRecord &record : m_model->rows()) {
        if (record.id != key)
            continue;
        return RecordContextMenu::recordContextMenuItems(
            parent, nullptr, QString(), m_model->deletion().mayPurge(record),
            [model, record] {
                if (model)
                    model->deletion().askPurge(record);
            },
            kitText(QT_TRANSLATE_NOOP("Kelvra", "彻底删除")), m_model->isRestorable(record),
            [model, record] {
                if (model)
                    model->restore().askRestore(record);
            });
    }
    return {};
}

void TrashPage::bindRow(QWidget *widget, int index)
{
    if (!m_model)
        return;
    const TrashPageModel &model = *m_model;
    // The unchecked casts rely on makeRow, which builds exactly this pair: a ProfilePaneHoverRow
    // around an ArchiveItemRow.
    auto *row = static_cast<ProfilePaneHoverRow *>(widget);
    auto *content = static_cast<ArchiveItemRow *>(row->content());
    const QLocale locale = KitLocale::current();
    const bool selecting = model.selection().isSelecting();
    const bool busy = model.isBusy();
    const QString none = kitText(QT_TRANSLATE_NOOP("Kelvra", "无"));
    QString key;
    if (model.isTaskKind()) {
        // An index at or past the end leaves the row as it was. With 3 visible tasks, index 3
        // returns here and at(index) is not reached.
        if (index >= model.visibleTasks().size())
            return;
        const TodayTask &task = model.visibleTasks().at(index);
        key = task.id();
        bool muted = false;
        const QString time = ArchiveRules::taskTimeText(task, locale, model.clock(), &muted);
        const QString project = ArchiveRules::trimmedProject(task);
        ArchiveItemRow::Person person;
        person.name = task.assigneeName().trimmed();
        person.avatarUrl = task.assigneeAvatarUrl();
        person.avatarColor = task.assigneeAvatarColor();
        // The first assignee id identifies the person, with assigneeKey as the fallback. The
        // emptiness test has to come first because first() needs a non-empty list. For the ids u1
        // and u2 the key is u1.
        person.key = task.assigneeIds().isEmpty() ? task.assigneeKey() : task.assigneeIds().first();
        content->setItem(key, ArchiveRules::taskTitle(task), project.isEmpty() ? none : project,
                         time, muted, person);
        // The restore label is emptied explicitly, since this widget may have shown a restorable
        // record before and would otherwise keep that record's label.
        content->setRestore(QString(), false);
        row->setAccessibleName(ArchiveRules::taskAccessibilityLabel(task, locale, model.clock()));
    } else {
        if (index >= model.visibleRecords().size())
            return;
        const AppTrashRecord &record = model.visibleRecords().at(index);
        key = record.id;
        bool muted = false;
        const QString title = ArchiveRules::recordTitle(record, locale, model.clock(), &muted);
        const QString project = record.project.trimmed();
        const ArchiveDeleter deleter = model.deleter(record);
        // Records fill the slots differently from tasks: the kind label goes where a task has its
        // title, and the record's title goes where a task has its time. The muted flag, set by
        // recordTitle through the pointer, therefore applies to the title here.
        content->setItem(key, record.kindLabel(), project.isEmpty() ? none : project, title, muted,
                         {deleter.name, deleter.avatarUrl, deleter.avatarColor, deleter.personKey});
        // The label is empty, and so offers nothing to restore, for a record that is not
        // restorable or while selecting. Being busy keeps the label and only passes false for the
        // enabled flag.
        content->setRestore(model.isRestorable(record) && !selecting ? KitLocale::formatted(
                                kitText(QT_TRANSLATE_NOOP("Kelvra", "恢复任务：%@")), {title})
                                                                     : QString(),
                            !busy);
        row->setAccessibleName(
            ArchiveRules::recordAccessibilityLabel(record, deleter.name, locale, model.clock()));
    }
    // The object name and key are renewed on each binding, so that a reused row is found under its
    // current item and keyClicked reports that item's id. Selection is drawn only in select mode,
    // even if the id is in the set.
    row->setObjectName(QStringLiteral("archiveRow-") + key);
    row->setKey(key);
    const bool selected = selecting && model.selection().isSelected(key);
    row->setSelected(selected);
    row->setDisabled(busy);
    content->setSelection(selecting, selected);
}

void TrashPage::buildConfirmations()
{
    // Registers one confirmation. run is called when the user confirms; closed is called when the
    // item becomes invalid, which carries the closing of a dialog back to the model. closed also
    // runs when syncItem clears the item because the model dropped it, so it has to tolerate a
    // pending value that is already gone.
    const auto add = [this](const char *title, const char *action, bool destructive,
                            const char *message, std::function<void()> run,
                            std::function<void()> closed) {
        auto *confirmation = new PendingItemConfirmation(
            kitText(title), kitText(action), destructive, QString::fromUtf8(message),
            [run](const QVariant &) { run(); }, this);
        connect(confirmation, &PendingItemConfirmation::itemChanged, this, [confirmation, closed] {
            if (!confirmation->item().isValid())
                closed();
        });
        m_confirmations << confirmation;
    };
    const QPointer<TrashPageModel> model = m_model;
    // Each flow works on the item the dialog was shown for.
    add(
        QT_TRANSLATE_NOOP("Kelvra", "恢复这条记录？"), QT_TRANSLATE_NOOP("Kelvra", "恢复"), false,
        QT_TRANSLATE_NOOP("Kelvra", "恢复到删除前的状态，不重新推进任务。"),
        [this] {
            // The action reads m_shownRecord and not the model's pending item, which is already
            // empty at this point. The other flows for a single item use their own m_shown copy in
            // the same way.
            if (m_model && m_shownRecord)
                runDetached(m_model->restore().restoreRecord(*m_shownRecord), "TrashPage: restore");
        },
        [model] {
            if (model)
                model->restore().setPendingRestore(std::nullopt);
        });
    add(
        QT_TRANSLATE_NOOP("Kelvra", "删除这条任务？"), QT_TRANSLATE_NOOP("Kelvra", "删除"), true,
        QT_TRANSLATE_NOOP("Kelvra", "任务将移入「归档 → 已删除」。"),
        [this] {
            if (m_model && m_shownTask)
                runDetached(m_model->deletion().deleteArchivedTask(*m_shownTask),
                            "TrashPage: delete task");
        },
        [model] {
            if (model)
                model->deletion().setPendingDeleteTask(std::nullopt);
        });
    add(
        QT_TRANSLATE_NOOP("Kelvra", "彻底删除这条记录？"), QT_TRANSLATE_NOOP("Kelvra", "彻底删除"),
        true, QT_TRANSLATE_NOOP("Kelvra", "彻底删除后无法恢复。"),
        [this] {
            if (m_model && m_shownPurge)
                runDetached(m_model->deletion().purgeRecord(*m_shownPurge), "TrashPage: purge");
        },
        [model] {
            if (model)
                model->deletion().setPendingPurge(std::nullopt);
        });
    // The button label and message are empty here because they contain the number of rows.
    // renderConfirmations writes them once the dialog exists.
    add(
        QT_TRANSLATE_NOOP("Kelvra", "清空回收记录？"), "", true, "",
        [model] {
            if (model)
                runDetached(model->deletion().purgeAll(), "TrashPage: purge all");
        },
        [model] {
            if (model)
                model->deletion().purgeAllDialogClosed();
        });
    // The title and message depend on whether tasks or records are being restored, so both are
    // left empty and set in renderConfirmations.
    add(
        "", QT_TRANSLATE_NOOP("Kelvra", "恢复"), false, "",
        [model] {
            if (model)
                runDetached(model->restore().batchRestore(), "TrashPage: batch restore");
        },
        [model] {
            if (model)
                model->restore().batchDialogClosed();
        });
    // This title still holds its %lld placeholder. renderConfirmations replaces it with the
    // counted text when the dialog is open, along with the message, which differs by kind.
    add(
        QT_TRANSLATE_N_NOOP("Kelvra", "删除这 %lld 条记录？"), QT_TRANSLATE_NOOP("Kelvra", "删除"),
        true, "",
        [model] {
            if (model)
                runDetached(model->deletion().batchDelete(), "TrashPage: batch delete");
        },
        [model] {
            if (model)
                model->deletion().batchDialogClosed();
        });
    // Restoring a terminated task has its own confirmation because it hands a TodayTask to
    // restoreTerminatedTask, whereas the first one hands an AppTrashRecord to restoreRecord.
    add(
        QT_TRANSLATE_NOOP("Kelvra", "恢复这条已终止任务？"), QT_TRANSLATE_NOOP("Kelvra", "恢复"),
        false, QT_TRANSLATE_NOOP("Kelvra", "回到任务中心，仍停在当前节点。"),
        [this] {
            if (m_model && m_shownRestoreTask)
                runDetached(m_model->restore().restoreTerminatedTask(*m_shownRestoreTask),
                            "TrashPage: restore task");
        },
        [model] {
            if (model)
                model->restore().setPendingRestoreTask(std::nullopt);
        });
}

QWidget *TrashPage::confirmationDialog() const
{
    // Returns the first open dialog in the order of the Confirmation values, or null when none is
    // open.
    for (PendingItemConfirmation *confirmation : m_confirmations) {
        if (confirmation->dialog())
            return confirmation->dialog();
    }
    return nullptr;
}

bool TrashPage::showsSpinner() const
{
    return m_stack->currentIndex() == 0;
}

bool TrashPage::showsList() const
{
    // Both stacks have to be checked: the inner one can stay on the list page while the outer one
    // shows the spinner.
    return m_stack->currentIndex() == 1 && m_listStack->currentIndex() == 1;
}

void TrashPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // rect() is in the page's own coordinates and starts at 0, 0, which is what a direct child
    // needs to cover the page completely.
    m_cover->setGeometry(rect());
}

void TrashPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. They are skipped here, so appeared() runs when the application itself shows the
    // page.
    if (m_model && !event->spontaneous())
        m_model->appeared();
}

// ActivationChange arrives both when the window gains and when it loses activation.
// isActiveWindow() keeps the gain, and isVisible() leaves out a page that is currently hidden.
void TrashPage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Coming back to the application loads the deleted records again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible() && m_model)
        m_model->appeared();
}

void TrashPage::render()
{
    if (!m_model)
        return;
    const TrashPageModel &model = *m_model;
    const ArchiveSelection &selection = model.selection();
    const bool busy = model.isBusy();
    const bool tasks = model.isTaskKind();
    m_cover->setLabel(model.busyLabel());
    m_cover->setCoverVisible(busy);

    // The purge icon needs the deleted records view, at least one row and the right to purge
    // everything. It looks at rows(), the same list the purge confirmation counts, and not at the
    // visible records.
    m_purgeIcon->setVisible(!tasks && !model.rows().isEmpty() && model.deletion().mayPurgeAll());
    m_purgeIcon->setEnabled(!busy);
    m_selectIcon->setVisible(selection.canSelect());
    // The select icon stays visible but disabled when nothing is selectable; only a missing right
    // to select hides it.
    m_selectIcon->setEnabled(!busy && !model.selectableIds().isEmpty());
    m_selectIcon->setActive(selection.isSelecting());
    m_selectIcon->setSystemName(selection.isSelecting() ? QStringLiteral("checkmark.circle.fill")
                                                        : QStringLiteral("checkmark.circle"));
    m_hint->setMessage(model.hint());
    m_hint->setVisible(!model.hint().isEmpty());

    // The spinner is for loading deleted records when there are none to show yet. A reload with 4
    // rows present keeps the list on screen, and the task view does not switch to the spinner at
    // all.
    m_stack->setCurrentIndex(model.isLoading() && model.rows().isEmpty() && !tasks ? 0 : 1);
    for (qsizetype i = 0; i < m_kindRows.size(); ++i) {
        const QString &kind = ArchiveRules::kinds().at(i);
        m_kindRows.at(i)->setDetail(countDetail(model.kindCount(kind)));
        m_kindRows.at(i)->setSelected(kind == model.kindFilter());
    }
    m_filters->render();

    // The keys must be in the same order as visibleTasks() or visibleRecords(), because bindRow
    // receives only an index and reads the item from those lists.
    QStringList keys = tasks ? QStringList() : ArchiveRules::recordIds(model.visibleRecords());
    if (tasks) {
        keys.reserve(model.visibleTasks().size());
        for (const TodayTask &task : model.visibleTasks())
            keys << task.id();
    }
    m_listStack->setCurrentIndex(keys.isEmpty() ? 0 : 1);
    m_list->setKeys(keys);

    // The bar also hides when nothing is selectable, for instance after the last such item has
    // gone, although select mode itself stays on.
    m_barHolder->setVisible(selection.isSelecting() && !model.selectableIds().isEmpty());
    m_selectBar->setCount(selection.selectedSelectableIds().size());
    m_selectBar->setAllSelected(selection.allSelected());
    m_restoreAction->setVisible(selection.showsBatchRestore());
    m_restoreAction->setEnabled(selection.canBatchRestore());
    m_deleteAction->setVisible(selection.showsBatchDelete());
    m_deleteAction->setEnabled(selection.canBatchDelete());
    renderConfirmations();
}

void TrashPage::renderConfirmations()
{
    // The model is dereferenced without a test, so this may only be called after render has
    // checked it.
    const TrashPageModel &model = *m_model;
    const ArchiveRestore &restore = model.restore();
    const ArchiveDeletion &deletion = model.deletion();
    // Kept after the item goes: the dialog clears it before its action runs.
    if (restore.pendingRestore())
        m_shownRecord = restore.pendingRestore();
    if (deletion.pendingDeleteTask())
        m_shownTask = deletion.pendingDeleteTask();
    if (deletion.pendingPurge())
        m_shownPurge = deletion.pendingPurge();
    if (restore.pendingRestoreTask())
        m_shownRestoreTask = restore.pendingRestoreTask();
    // An invalid QVariant means that nothing is pending. The id serves as the item, so a different
    // record counts as a change while the same record drawn again does not. Dereferencing
    // m_shownRecord is valid here because it was assigned above whenever a restore is pending.
    syncItem(m_confirmations.at(RestoreRecord),
             restore.pendingRestore() ? QVariant(m_shownRecord->id) : QVariant(),
             !restore.isRestoring());
    syncItem(m_confirmations.at(DeleteTask),
             deletion.pendingDeleteTask() ? QVariant(m_shownTask->id()) : QVariant(),
             !deletion.isDeletingTask());
    syncItem(m_confirmations.at(PurgeRecord),
             deletion.pendingPurge() ? QVariant(m_shownPurge->id) : QVariant(),
             !deletion.isPurging());
    // Confirmations for many items have no single id, so a plain true marks them as pending. The
    // batch ones are disabled by the model's overall busy state, the purge by its own flag.
    syncItem(m_confirmations.at(PurgeAll), deletion.pendingPurgeAll() ? QVariant(true) : QVariant(),
             !deletion.isPurging());
    syncItem(m_confirmations.at(BatchRestore),
             restore.pendingBatchRestore() ? QVariant(true) : QVariant(), !model.isBusy());
    syncItem(m_confirmations.at(BatchDelete),
             deletion.pendingBatchDelete() ? QVariant(true) : QVariant(), !model.isBusy());
    syncItem(m_confirmations.at(RestoreTask),
             restore.pendingRestoreTask() ? QVariant(m_shownRestoreTask->id()) : QVariant(),
             !restore.isRestoring());

    // The dialogs are filled in after the syncItem calls, which may just have opened or closed
    // them. As this runs on each render, an open dialog follows the current count: with 12 rows
    // its button reads 清空 12 条回收记录.
    const qsizetype rows = model.rows().size();
    if (QMessageBox *box = m_confirmations.at(PurgeAll)->dialog()) {
        box->setInformativeText(kitCountText(
            QT_TRANSLATE_N_NOOP("Kelvra", "将彻底删除这 %lld 条回收记录，不能恢复。"), rows));
        // The button is looked up by its object name. If the dialog has no such button, the label
        // is left alone.
        if (QAbstractButton *action
            = box->findChild<QAbstractButton *>(QStringLiteral("confirmationAction")))
            action->setText(
                kitCountText(QT_TRANSLATE_N_NOOP("Kelvra", "清空 %lld 条回收记录"), rows));
    }
    const bool tasks = model.isTaskKind();
    if (QMessageBox *box = m_confirmations.at(BatchRestore)->dialog()) {
        // For records this counts the restorable ones among the selected, while the delete dialog
        // below counts all selected ids that are selectable. With 5 records chosen and 2 of them
        // restorable, the restore text says 2 and the delete text says 5.
        const qsizetype count = model.selection().batchRestoreCount();
        box->setText(
            tasks ? kitCountText(QT_TRANSLATE_N_NOOP("Kelvra", "恢复这 %lld 条任务？"), count)
                  : kitCountText(QT_TRANSLATE_N_NOOP("Kelvra", "恢复这 %lld 条记录？"), count));
        box->setInformativeText(
            kitText(tasks ? QT_TRANSLATE_NOOP("Kelvra", "回到任务中心，仍停在当前节点")
                          : QT_TRANSLATE_NOOP("Kelvra", "恢复到删除前的状态，不重新推进任务。")));
    }
    if (QMessageBox *box = m_confirmations.at(BatchDelete)->dialog()) {
        box->setText(kitCountText(QT_TRANSLATE_N_NOOP("Kelvra", "删除这 %lld 条记录？"),
                                  model.selection().selectedSelectableIds().size()));
        // The two kinds have different consequences, so the wording must follow the view: tasks
        // move to the deleted records and can come back, whereas deleted records are purged for
        // good.
        box->setInformativeText(kitText(
            tasks ? QT_TRANSLATE_NOOP("Kelvra", "移入归档的已删除，可由老板恢复。")
                  : QT_TRANSLATE_NOOP("Kelvra",
                                      "已终止任务移入回收记录；回收记录将被彻底删除且不能恢复。")));
    }
}
