#pragma once

#include "AppStaffRecord.h"
#include "CompanyNode.h"
#include "OrganisationRules.h"
#include "OverlaySlot.h"

#include <QPointer>
#include <QWidget>

class AddDepartmentRow;
class BlockingBusyCover;
class CompanyPageModel;
class EmptyValueMark;
class KelvraFeedback;
class LazyTileGrid;
class MacOverlayHost;
class OrgStaffRow;
class ProfilePaneIcon;
class ProfilePaneSourceRow;
class QMenu;
class QMimeData;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class StaffMoveBar;

// The organisation pane: the header with "邀请员工" and "选择", the department tree with its
// counts, drops and "添加部门", the message line, the member list (rows built only in view) with
// the move bar, the busy cover, and the four panels over it. Draws its model and forwards every
// click, drop and menu choice to it.
class CompanyPage : public QWidget
{
    Q_OBJECT
public:
    // The drag payload of a member: its id, under a type of this program's own.
    static const QString memberMimeType;

    explicit CompanyPage(CompanyPageModel *model, QWidget *parent = nullptr);
    ~CompanyPage() override;

    CompanyPageModel *model() const { return m_model; }
    ProfilePaneIcon *inviteIcon() const { return m_inviteIcon; }
    ProfilePaneIcon *selectIcon() const { return m_selectIcon; }
    KelvraFeedback *hint() const { return m_hint; }
    QList<ProfilePaneSourceRow *> treeRows() const { return m_treeRows; }
    AddDepartmentRow *addDepartmentRow() const { return m_addRow; }
    LazyTileGrid *memberGrid() const { return m_grid; }
    QScrollArea *memberScroll() const { return m_memberScroll; }
    EmptyValueMark *emptyMark() const { return m_empty; }
    StaffMoveBar *moveBar() const { return m_moveBar; }
    BlockingBusyCover *busyCover() const { return m_cover; }
    OrgStaffRow *rowFor(const QString &memberId) const;
    MacOverlayHost *staffPanel() const;
    MacOverlayHost *invitePanel() const;
    MacOverlayHost *departmentPanel() const;
    MacOverlayHost *leavePanel() const;
    // The row's context menu; null when it offers nothing.
    QMenu *contextMenuFor(const AppStaffRecord &member);
    // The tree row's "权限" context menu; null for "全员".
    QMenu *treeContextMenuFor(const CompanyNode &node);
    // A drop on a tree row: taken only with this program's type from a drag of this program.
    static std::optional<QString> droppedMemberId(const QMimeData *data, const QObject *source);
    bool dropOnNode(const QMimeData *data, const QObject *source, const CompanyNode &node);
    static QMimeData *dragData(const QString &memberId);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildSidebar(QWidget *parent);
    QWidget *buildMembers(QWidget *parent);
    QWidget *makeRow(QWidget *parent);
    void bindRow(QWidget *tile, qsizetype index);
    void startDrag(OrgStaffRow *row);
    void render();
    void renderTree();
    void renderPanels();

    QPointer<CompanyPageModel> m_model;
    ProfilePaneIcon *m_inviteIcon;
    ProfilePaneIcon *m_selectIcon;
    KelvraFeedback *m_hint;
    QVBoxLayout *m_treeLayout = nullptr;
    QList<ProfilePaneSourceRow *> m_treeRows;
    QList<OrganisationRules::TreeItem> m_treeItems;
    AddDepartmentRow *m_addRow = nullptr;
    QStackedWidget *m_listStack = nullptr;
    EmptyValueMark *m_empty = nullptr;
    QScrollArea *m_memberScroll = nullptr;
    LazyTileGrid *m_grid = nullptr;
    QWidget *m_barHolder = nullptr;
    StaffMoveBar *m_moveBar = nullptr;
    BlockingBusyCover *m_cover;
    OverlaySlot<MacOverlayHost> m_staffHost;
    OverlaySlot<MacOverlayHost> m_inviteHost;
    OverlaySlot<MacOverlayHost> m_departmentHost;
    OverlaySlot<MacOverlayHost> m_leaveHost;
    QPointer<QObject> m_shownStaffForm;
    QPointer<QObject> m_shownDepartment;
    QList<AppStaffRecord> m_listed;
};
