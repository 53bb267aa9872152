/*
 * Shows the organisation pane: a department tree, a member list with a bar for moving several
 * people, and the overlay panels opened from them. User actions call CompanyPageModel, whose
 * changed signal leads to render, which brings the whole pane in line with the model; the widgets
 * do not change the organisation's data themselves. Longer work is started through runDetached, so
 * handlers return at once. Dragging a member row onto a tree row takes another path: the row packs
 * the member's id, and the event filter on the tree rows unpacks it and asks the model for the
 * move.
 */
#include "CompanyPage.h"

#include "AddDepartmentRow.h"
#include "BlockingBusyCover.h"
#include "CompanyInvitations.h"
#include "CompanyPageModel.h"
#include "DepartmentSettingsModel.h"
#include "DepartmentSettingsSheet.h"
#include "DetachedTask.h"
#include "EmptyValueMark.h"
#include "InvitePanel.h"
#include "KelvraFeedback.h"
#include "KitLocale.h"
#include "KitMetrics.h"
#include "KitText.h"
#include "LazyTileGrid.h"
#include "LeaveHandover.h"
#include "LeaveHandoverSheet.h"
#include "MacOverlayHost.h"
#include "OrgStaffRow.h"
#include "ProfilePaneFrame.h"
#include "ProfilePaneIcon.h"
#include "ProfilePaneSourceRow.h"
#include "RecordContextMenu.h"
#include "StaffFormModel.h"
#include "StaffFormSheet.h"
#include "StaffMoveBar.h"
#include "StaffSelection.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int paneEmptyHeight = 280;
constexpr int paneHintTop = 12;
constexpr int paneRowSpacing = 4;
constexpr int paneListInset = 16;
constexpr int paneBarBottom = 20;
constexpr int paneStaffHeight = 800;
constexpr int paneInviteHeight = 720;
constexpr int paneDepartmentHeight = 800;
constexpr int paneLeaveHeight = 520;
// Names the dynamic property that holds a tree row's department id. The row for everyone goes
// without it, and nodeOf reads its absence as that node.
const char *const paneNodeProperty = "companyNode";

QString countDetail(qsizetype count)
{
    return KitLocale::formatted(kitText(QT_TRANSLATE_NOOP("Kelvra", "%lld人")),
                                {QString::number(count)});
}

// A move target as the bar's menu carries it: "全员" has no key, a department its id.
QString moveKey(const OrganisationRules::MoveTarget &target)
{
    // The "#" sets a department's key apart from the empty key of "全员": the id "7" becomes "#7",
    // and even an empty id would give a key that is not empty.
    return target.departmentId ? QLatin1Char('#') + *target.departmentId : QString();
}

// Recovers the node from the widget alone, which is what the event filter has at hand when
// something is dropped.
CompanyNode nodeOf(const QObject *row)
{
    const QVariant id = row->property(paneNodeProperty);
    return id.isValid() ? CompanyNode::department(id.toString()) : CompanyNode::all();
}

} // namespace

// dragData writes this format and droppedMemberId asks for it, so drags of plain text or files are
// not taken for members.
const QString CompanyPage::memberMimeType = QStringLiteral("application/x-kelvra-member-id");

CompanyPage::CompanyPage(CompanyPageModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    ProfilePaneFrame frame(this, QStringLiteral("companyPane"),
                           QT_TRANSLATE_NOOP("Kelvra", "组织管理"),
                           QT_TRANSLATE_NOOP("Kelvra", "管理成员和组织，设置相关权限"));
    m_inviteIcon = frame.addIcon(QStringLiteral("square.and.arrow.up"),
                                 QT_TRANSLATE_NOOP("Kelvra", "邀请员工"),
                                 QStringLiteral("companyInvite"), [this] {
                                     if (m_model)
                                         m_model->openInvitations();
                                 });
    m_selectIcon
        = frame.addIcon(QStringLiteral("checkmark.circle"), QT_TRANSLATE_NOOP("Kelvra", "选择"),
                        QStringLiteral("companySelect"), [this] {
                            if (m_model)
                                m_model->toggleSelecting();
                        });

    // Built in a statement of its own, because C++ does not fix the order in which function
    // arguments are evaluated; this way the sidebar is made before the member list.
    QWidget *sidebar = buildSidebar(this);
    frame.addBody(ProfilePaneFrame::twoColumns(sidebar, buildMembers(this), this));
    m_cover = frame.addCover(QT_TRANSLATE_NOOP("Kelvra", "正在处理"),
                             QStringLiteral("companyBusyCover"));

    connect(model, &CompanyPageModel::changed, this, &CompanyPage::render);
    // Must stay last: render uses the icons, the cover, the tree, the list and the bar made above
    // without testing them for null.
    render();
}

CompanyPage::~CompanyPage() = default;

MacOverlayHost *CompanyPage::staffPanel() const
{
    return m_staffHost.panel();
}

MacOverlayHost *CompanyPage::invitePanel() const
{
    return m_inviteHost.panel();
}

MacOverlayHost *CompanyPage::departmentPanel() const
{
    return m_departmentHost.panel();
}

MacOverlayHost *CompanyPage::leavePanel() const
{
    return m_leaveHost.panel();
}

QWidget *CompanyPage::buildSidebar(QWidget *parent)
{
    const ProfilePaneFrame::FilterColumn filters
        = ProfilePaneFrame::filterColumn(QStringLiteral("companyTree"), parent);
    QWidget *column = filters.column;
    QVBoxLayout *stack = filters.layout;
    // The tree rows get a container of their own, so renderTree can replace them without touching
    // the stretch and the add row that follow in the outer layout.
    auto *rows = new QWidget(column);
    m_treeLayout = new QVBoxLayout(rows);
    m_treeLayout->setContentsMargins(0, 0, 0, 0);
    m_treeLayout->setSpacing(KitMetrics::controlSpacing);
    stack->addWidget(rows);
    // Takes the spare height, which keeps the add row at the foot when the tree is short.
    stack->addStretch(1);
    m_addRow = new AddDepartmentRow(column);
    connect(m_addRow, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            runDetached(m_model->addDepartment(), "CompanyPage: add a department");
    });
    stack->addWidget(m_addRow);
    // The scroll area goes to the caller, not the column inside it, as that is the widget to place
    // in the pane.
    return filters.scroll;
}

QWidget *CompanyPage::buildMembers(QWidget *parent)
{
    auto *column = new QWidget(parent);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_hint = KelvraFeedback::failureLine(QStringLiteral("companyHint"), column);
    m_hint->setContentsMargins(KitMetrics::paneInset, paneHintTop, KitMetrics::paneInset, 0);
    layout->addWidget(m_hint);

    // The order of the pages matters: render picks them by index, 0 for the empty mark and 1 for
    // the member list.
    m_listStack = new QStackedWidget(column);
    auto *emptyPage = new QWidget(m_listStack);
    auto *emptyLayout = new QVBoxLayout(emptyPage);
    emptyLayout->setContentsMargins(KitMetrics::paneInset, 0, KitMetrics::paneInset, 0);
    m_empty = new EmptyValueMark(kitText(QT_TRANSLATE_NOOP("Kelvra", "无")), paneEmptyHeight,
                                 emptyPage);
    m_empty->setObjectName(QStringLiteral("companyEmpty"));
    emptyLayout->addWidget(m_empty, 0, Qt::AlignVCenter);
    m_listStack->addWidget(emptyPage);

    m_memberScroll = new QScrollArea(m_listStack);
    m_memberScroll->setObjectName(QStringLiteral("companyMembers"));
    m_memberScroll->setFrameShape(QFrame::NoFrame);
    m_memberScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hides the bar but does not stop scrolling, so the wheel still moves the list.
    m_memberScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_memberScroll->setWidgetResizable(true);
    m_memberScroll->viewport()->setAutoFillBackground(false);
    // The grid gets one function that makes a row and one that fills it for an index. Keeping them
    // apart lets a row that exists be filled again with other data.
    m_grid = new LazyTileGrid([this](QWidget *parent) { return makeRow(parent); },
                              [this](QWidget *tile, qsizetype index) { bindRow(tile, index); });
    m_grid->setObjectName(QStringLiteral("companyMemberGrid"));
    LazyTileGrid::Shape shape;
    shape.columns = 1;
    shape.tileHeight = OrgStaffRow::rowHeight;
    shape.spacing = paneRowSpacing;
    shape.margins
        = QMargins(KitMetrics::paneInset, paneListInset, KitMetrics::paneInset, paneListInset);
    m_grid->setShape(shape);
    m_memberScroll->setWidget(m_grid);
    // Has to follow setWidget, because QScrollArea switches the widget's background filling on
    // when it takes it.
    m_grid->setAutoFillBackground(false);
    m_grid->setScrollArea(m_memberScroll);
    m_listStack->addWidget(m_memberScroll);
    layout->addWidget(m_listStack, 1);

    // The holder carries the margins around the bar, so hiding it in render frees that space too.
    m_barHolder = new QWidget(column);
    auto *barLayout = new QVBoxLayout(m_barHolder);
    barLayout->setContentsMargins(KitMetrics::paneInset, 0, KitMetrics::paneInset, paneBarBottom);
    m_moveBar = new StaffMoveBar(m_barHolder);
    connect(m_moveBar, &StaffMoveBar::selectAllClicked, this, [this] {
        if (m_model)
            m_model->toggleSelectAll();
    });
    // The move button works as a toggle, so a second click closes the menu of targets.
    connect(m_moveBar, &StaffMoveBar::moveClicked, this, [this] {
        if (m_model)
            m_model->selection().setPickingMove(!m_model->selection().isPickingMove());
    });
    // A menu that closes by itself is reported to the model, or the next render would open it
    // again.
    connect(m_moveBar, &StaffMoveBar::pickingClosed, this, [this] {
        if (m_model)
            m_model->selection().setPickingMove(false);
    });
    connect(m_moveBar, &StaffMoveBar::picked, this, [this](const QString &key) {
        if (!m_model)
            return;
        // Comes before the search, so the menu closes even when no target matches the key any
        // more.
        m_model->selection().setPickingMove(false);
        // The target drawn under the pointer, looked up again: a department gone meanwhile
        // takes no one.
        for (const OrganisationRules::MoveTarget &target : m_model->moveTargets()) {
            if (moveKey(target) == key) {
                runDetached(m_model->moveSelection(target), "CompanyPage: move members");
                return;
            }
        }
    });
    barLayout->addWidget(m_moveBar);
    layout->addWidget(m_barHolder);
    return column;
}

// Connects a row once, when it is made. The handlers ask the row for its member when they fire and
// capture none here, because bindRow can give the row another member later.
QWidget *CompanyPage::makeRow(QWidget *parent)
{
    auto *row = new OrgStaffRow(parent);
    row->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(row, &OrgStaffRow::clicked, this, [this, row] {
        if (m_model)
            m_model->toggleSelection(row->member().id);
    });
    connect(row, &OrgStaffRow::menuClicked, this, [this, row] {
        if (m_model)
            m_model->openStaffSettings(row->member());
    });
    connect(row, &OrgStaffRow::dragStarted, this, [this, row] { startDrag(row); });
    connect(row, &QWidget::customContextMenuRequested, this, [this, row](QPoint at) {
        // No menu is offered for members whose leave the model does not offer, and the right click
        // then does nothing.
        if (QMenu *menu = contextMenuFor(row->member())) {
            // The menu has no parent and popup returns at once, so it must delete itself when it
            // closes.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(row->mapToGlobal(at));
        }
    });
    return row;
}

// Copies into the row all it needs to draw the member at this index of m_listed, so the row does
// not ask the model itself.
void CompanyPage::bindRow(QWidget *tile, qsizetype index)
{
    // Covers an index past the end of the list as well as a model that is gone.
    if (!m_model || index >= m_listed.size())
        return;
    // The cast holds because makeRow, the grid's factory, makes no other type.
    auto *row = static_cast<OrgStaffRow *>(tile);
    const AppStaffRecord &member = m_listed.at(index);
    const CompanyPageModel::RowTexts texts = m_model->rowTexts(member);
    const StaffSelection &selection = m_model->selection();
    OrgStaffRow::Inputs inputs;
    inputs.row = member;
    inputs.job = texts.job;
    inputs.email = texts.email;
    inputs.avatarURL = texts.avatarURL;
    inputs.avatarColor = texts.avatarColor;
    inputs.departmentName = texts.departmentName;
    inputs.selecting = selection.isSelecting();
    // Outside selection mode no row is drawn as selected, whatever ids the selection still holds.
    inputs.selected = inputs.selecting && selection.isSelected(member.id);
    inputs.canSelect = !member.isSuper;
    // While members are being selected the menu button gives way, and a super member has neither
    // menu, checkbox nor drag.
    inputs.showsMenu = !member.isSuper && !inputs.selecting;
    inputs.disabled = m_model->isBusy();
    inputs.draggable = !member.isSuper && m_model->canEditOrganization();
    // Set at each binding, since the name must follow the member the row now shows.
    row->setObjectName(QStringLiteral("staffRow-") + member.id);
    row->setInputs(inputs);
}

// Finds the row by id because render gives the grid the member ids as its keys.
OrgStaffRow *CompanyPage::rowFor(const QString &memberId) const
{
    return static_cast<OrgStaffRow *>(m_grid->tileForKey(memberId));
}

// The id travels as UTF-8, which droppedMemberId decodes in the same way. The caller owns the
// result until it passes it on, as startDrag does to the QDrag.
QMimeData *CompanyPage::dragData(const QString &memberId)
{
    auto *data = new QMimeData;
    data->setData(memberMimeType, memberId.toUtf8());
    return data;
}

void CompanyPage::startDrag(OrgStaffRow *row)
{
    // Asks again what bindRow asked for the draggable flag, and the busy state too, because either
    // may have changed since the row was last filled.
    if (!m_model || row->member().isSuper || !m_model->canEditOrganization() || m_model->isBusy())
        return;
    auto *drag = new QDrag(row);
    drag->setMimeData(dragData(row->member().id));
    drag->setPixmap(row->grab());
    // Returns when the drag has ended, and by then the drop may have set off a render; nothing
    // after it touches the row.
    drag->exec(Qt::MoveAction);
}

// Gives the member id of a drag, or nothing if the drag is not one of a member row. It serves both
// the hover test and the drop, so a drag that is accepted on the way is judged alike at the end.
std::optional<QString> CompanyPage::droppedMemberId(const QMimeData *data, const QObject *source)
{
    // Qt gives no source for a drag that starts in another application, so such a drag is refused
    // even if it offers the format.
    if (!data || !source || !data->hasFormat(memberMimeType))
        return std::nullopt;
    const QString id = QString::fromUtf8(data->data(memberMimeType));
    if (id.isEmpty())
        return std::nullopt;
    return id;
}

// True means that the move was started, not that it succeeded; the result comes later through the
// model.
bool CompanyPage::dropOnNode(const QMimeData *data, const QObject *source, const CompanyNode &node)
{
    const std::optional<QString> id = droppedMemberId(data, source);
    // The right is asked at the drop as well, since it may have been lost while the drag was under
    // way.
    if (!id || !m_model || !m_model->canEditOrganization())
        return false;
    // A drop on the row for everyone passes no department id.
    runDetached(m_model->moveMember(*id, node.departmentId), "CompanyPage: dropped member");
    return true;
}

// Handles the drags over the tree rows, on which renderTree installs it. Returning true keeps the
// event from the row itself, so the answer given here stands.
bool CompanyPage::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (droppedMemberId(drag->mimeData(), drag->source()) && m_model
            && m_model->canEditOrganization())
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (dropOnNode(drop->mimeData(), drop->source(), nodeOf(watched)))
            drop->acceptProposedAction();
        else
            drop->ignore();
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

// The caller owns the menu; null means that the model offers no leave for this member.
QMenu *CompanyPage::contextMenuFor(const AppStaffRecord &member)
{
    if (!m_model || !m_model->offersLeave(member))
        return nullptr;
    auto *menu = new RecordContextMenu;
    // The menu can stay open while the model goes away or the list changes, so the action holds a
    // guarded pointer and its own copy of the member.
    const QPointer<CompanyPageModel> model = m_model;
    // "离职" is shown as written.
    const QList<QAction *> items
        = RecordContextMenu::recordContextMenuItems(menu, {}, QString(), true,
                                                    [model, member] {
                                                        if (model)
                                                            model->requestLeave(member);
                                                    },
                                                    QStringLiteral("离职"), false, {});
    for (QAction *action : items) {
        action->setObjectName(QStringLiteral("staffRowLeave"));
        menu->addAction(action);
    }
    return menu;
}

// Null for the row of everyone, which has no department to set rights for. This test also makes
// sure that departmentId has a value when it is read below.
QMenu *CompanyPage::treeContextMenuFor(const CompanyNode &node)
{
    if (node.isAll() || !m_model)
        return nullptr;
    auto *menu = new QMenu;
    QAction *rights = menu->addAction(kitText(QT_TRANSLATE_NOOP("Kelvra", "权限")));
    rights->setObjectName(QStringLiteral("departmentRights"));
    const QPointer<CompanyPageModel> model = m_model;
    const QString id = *node.departmentId;
    // The menu is the context object, so the connection ends with it.
    connect(rights, &QAction::triggered, menu, [model, id] {
        if (model)
            model->openDepartmentSettings(id);
    });
    return menu;
}

void CompanyPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Sets the cover to the full pane by hand at each resize, so it also lies over the margins of
    // the content.
    m_cover->setGeometry(rect());
}

void CompanyPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs again whenever the pane is shown anew, not just the first time.
    if (m_model)
        m_model->appeared();
}

// Rebuilds the rows when the tree's items differ from those last drawn, and otherwise updates the
// counts and the selection in place, which keeps the widgets under the pointer alive. The caller
// must have checked m_model.
void CompanyPage::renderTree()
{
    const QList<OrganisationRules::TreeItem> items = m_model->treeItems();
    if (items != m_treeItems) {
        // render can run inside a click signal of one of these rows, through selectNode and
        // changed. Deleting the row at once would destroy the sender while its signal is still
        // being delivered.
        for (ProfilePaneSourceRow *row : std::as_const(m_treeRows))
            row->deleteLater();
        m_treeRows.clear();
        m_treeItems = items;
        for (const OrganisationRules::TreeItem &item : items) {
            const bool everyone = item.node.isAll();
            // The title of everyone is a key to translate, while a department's name is shown as
            // entered. The count starts at 0 and gets its real value in the loop below.
            auto *row = new ProfilePaneSourceRow(
                everyone ? kitText(item.title) : item.title, countDetail(0),
                everyone ? QStringLiteral("person.2.fill") : QStringLiteral("building.2.fill"),
                item.indent);
            row->setObjectName(QStringLiteral("companyNode-") + item.id);
            // Left unset for everyone, so that nodeOf can tell the two kinds of row apart.
            if (item.node.departmentId)
                row->setProperty(paneNodeProperty, *item.node.departmentId);
            // Without this the row gets no drag events, and the filter would have nothing to
            // answer.
            row->setAcceptDrops(true);
            row->installEventFilter(this);
            // Copied for the handlers, which outlive the local list that item refers to.
            const CompanyNode node = item.node;
            connect(row, &ProfilePaneSourceRow::clicked, this, [this, node] {
                if (m_model)
                    m_model->selectNode(node);
            });
            // Rights belong to a department, so the row of everyone gets neither the menu button
            // nor the context menu.
            if (!everyone) {
                row->setMenu(QStringLiteral("ellipsis"),
                             kitText(QT_TRANSLATE_NOOP("Kelvra", "权限")));
                connect(row, &ProfilePaneSourceRow::menuClicked, this, [this, node] {
                    if (m_model)
                        m_model->openDepartmentSettings(*node.departmentId);
                });
                row->setContextMenuPolicy(Qt::CustomContextMenu);
                connect(row, &QWidget::customContextMenuRequested, this,
                        [this, row, node](QPoint at) {
                            if (QMenu *menu = treeContextMenuFor(node)) {
                                menu->setAttribute(Qt::WA_DeleteOnClose);
                                menu->popup(row->mapToGlobal(at));
                            }
                        });
            }
            m_treeLayout->addWidget(row);
            // Rows made while the pane shows need show().
            row->show();
            m_treeRows << row;
        }
    }
    // Runs for new and kept rows alike, because counts and the selected node can change while the
    // items stay the same.
    for (qsizetype i = 0; i < m_treeRows.size() && i < m_treeItems.size(); ++i) {
        const CompanyNode &node = m_treeItems.at(i).node;
        m_treeRows.at(i)->setDetail(countDetail(m_model->memberCount(node)));
        m_treeRows.at(i)->setSelected(m_model->selected() == node);
    }
}

// Brings each part of the pane in line with the model's present state. It keeps no record of what
// changed, so it may be called at any time after the constructor has built the widgets.
void CompanyPage::render()
{
    if (!m_model)
        return;
    const CompanyPageModel &model = *m_model;
    const StaffSelection &selection = model.selection();
    const bool busy = model.isBusy();
    const bool canEdit = model.canEditOrganization();
    // The cover names the handover when a leave is what keeps the pane busy.
    m_cover->setLabel(model.isLeaving() ? kitText(QT_TRANSLATE_NOOP("Kelvra", "正在交接"))
                                        : kitText(QT_TRANSLATE_NOOP("Kelvra", "正在处理")));
    m_cover->setCoverVisible(busy);

    m_inviteIcon->setVisible(canEdit);
    m_inviteIcon->setEnabled(!busy);
    m_selectIcon->setVisible(canEdit);
    // With no member listed there is nothing to select, so the icon is dimmed.
    m_selectIcon->setEnabled(!busy && !model.visibleRows().isEmpty());
    m_selectIcon->setActive(selection.isSelecting());
    m_selectIcon->setSystemName(selection.isSelecting() ? QStringLiteral("checkmark.circle.fill")
                                                        : QStringLiteral("checkmark.circle"));
    m_hint->setMessage(model.hint());
    m_hint->setVisible(!model.hint().isEmpty());
    m_addRow->setVisible(canEdit);
    m_addRow->setEnabled(!busy);
    renderTree();

    // Must be set before the grid gets its keys, because bindRow looks members up in m_listed by
    // index and the two lists have to match.
    m_listed = model.visibleRows();
    QStringList keys;
    keys.reserve(m_listed.size());
    for (const AppStaffRecord &member : std::as_const(m_listed))
        keys << member.id;
    m_listStack->setCurrentIndex(m_listed.isEmpty() ? 0 : 1);
    // Rows whose key stays are bound again, which also takes a change of selection.
    m_grid->setKeys(keys);

    // Selection mode alone is not enough: a department without members shows the empty mark and no
    // bar.
    const bool showsBar = selection.isSelecting() && !m_listed.isEmpty();
    m_barHolder->setVisible(showsBar);
    QStringList options;
    QStringList targetKeys;
    // Both lists are filled in one pass, so an option and its key share the same index. A
    // department's title is a name and stays as it is, while that of everyone is translated.
    for (const OrganisationRules::MoveTarget &target : model.moveTargets()) {
        options << (target.departmentId ? target.title : kitText(target.title));
        targetKeys << moveKey(target);
    }
    m_moveBar->setOptions(options, targetKeys);
    m_moveBar->setCount(selection.selectedIds().size());
    m_moveBar->setAllSelected(model.allSelected());
    // A hidden bar must not hold an open menu, so picking is passed on only while the bar shows.
    m_moveBar->setPicking(showsBar && selection.isPickingMove());
    renderPanels();
}

// Opens and closes the overlay panels from what the model reports. Closing a panel goes the same
// way round: its callback asks the model to close, and the state the model then reports decides
// here.
void CompanyPage::renderPanels()
{
    CompanyPageModel *model = m_model;
    // The panels share one width and differ in height. The factories capture this helper by
    // reference, so they may run only while this method does.
    const auto options = [](int height) {
        MacOverlayHost::Options options;
        options.panelWidth = KitMetrics::panelWidth;
        options.panelHeight = height;
        return options;
    };
    StaffFormModel *form = model->staffForm();
    // A sheet is tied to the form it was made with. When the model moves from one form straight to
    // another, the panel is told to close first, so that the next sync makes one for the new form.
    if (form != m_shownStaffForm)
        m_staffHost.sync(false, [] { return nullptr; });
    m_shownStaffForm = form;
    m_staffHost.sync(form != nullptr, [this, form, model, &options] {
        auto *host = new MacOverlayHost(
            new StaffFormSheet(form), options(paneStaffHeight),
            [model = QPointer<CompanyPageModel>(model)] {
                if (model)
                    model->closeStaffForm();
            },
            this);
        host->setObjectName(QStringLiteral("staffFormPanel"));
        return host;
    });
    // Needs no such comparison, since this panel is made with the page model itself and not with a
    // form that can be replaced.
    m_inviteHost.sync(model->isShowingInvite(), [this, model, &options] {
        auto *host = new MacOverlayHost(
            new InvitePanel(model), options(paneInviteHeight),
            [model = QPointer<CompanyPageModel>(model)] {
                if (model)
                    model->closeInvitations();
            },
            this);
        host->setObjectName(QStringLiteral("invitePanel"));
        return host;
    });
    DepartmentSettingsModel *department = model->departmentSettings();
    // The settings model is compared for the same reason as the staff form: going from one
    // department to another must not leave the first one's sheet up.
    if (department != m_shownDepartment)
        m_departmentHost.sync(false, [] { return nullptr; });
    m_shownDepartment = department;
    m_departmentHost.sync(department != nullptr, [this, department, model, &options] {
        auto *host = new MacOverlayHost(
            new DepartmentSettingsSheet(department), options(paneDepartmentHeight),
            [model = QPointer<CompanyPageModel>(model)] {
                if (model)
                    model->closeDepartmentSettings();
            },
            this);
        host->setObjectName(QStringLiteral("departmentPanel"));
        return host;
    });
    LeaveHandover &leave = model->leave();
    // A pending leave is what opens this panel, and dismissing it cancels that leave.
    m_leaveHost.sync(leave.pendingLeave().has_value(), [this, &leave, &options] {
        auto *host = new MacOverlayHost(
            new LeaveHandoverSheet(&leave), options(paneLeaveHeight),
            [leave = QPointer<LeaveHandover>(&leave)] {
                if (leave)
                    leave->cancel();
            },
            this);
        host->setObjectName(QStringLiteral("leavePanel"));
        return host;
    });
    // The cover lies over every panel.
    m_cover->raise();
}
