#pragma once

#include "AppDepartment.h"
#include "AppInvite.h"
#include "AppStaffRecord.h"
#include "CompanyNode.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

struct KelvraAccount;

// The organisation page's rules over the records it reads: who belongs to which node of the
// department tree, the tree's rows, the default name of a new department, the phone number of an
// invitation, the texts of a member row and the choices of a move or a hand-over.
namespace OrganisationRules {

// None for the founder and for a member without a department; the member's department else.
std::optional<QString> groupedDepartmentId(const AppStaffRecord &member);
bool belongsTo(const AppStaffRecord &member, const CompanyNode &node);
QList<AppStaffRecord> membersOf(const QList<AppStaffRecord> &rows, const CompanyNode &node);
qsizetype memberCount(const QList<AppStaffRecord> &rows, const CompanyNode &node);

// Departments whose parent id is absent or empty (not trimmed), in order.
QList<AppDepartment> rootDepartments(const QList<AppDepartment> &departments);
// Direct children only, in order.
QList<AppDepartment> childDepartments(const QList<AppDepartment> &departments, const QString &id);

// One row of the flattened tree: "全员", then each root with its children indented.
struct TreeItem
{
    QString id; // "all" or the department's id
    QString title; // the key "全员", or the department's name as stored
    CompanyNode node;
    int indent = 0;
    bool operator==(const TreeItem &) const = default;
};
inline constexpr int childIndent = 16;
QList<TreeItem> treeItems(const QList<AppDepartment> &departments);

// The first name the format (with "%@" for the suffix) gives that no department has: the bare
// format first, then the suffixes 2, 3, ...
QString nextDepartmentName(const QList<AppDepartment> &departments, const QString &format);

// Eleven digits starting 13 to 19 after spaces, hyphens and a "+86" prefix are taken away.
std::optional<QString> normalizedInvitePhone(const QString &text);

// The texts of a member row; `account` is the signed-in account, when there is one.
QString jobLabel(const AppStaffRecord &member);
QString emailLine(const AppStaffRecord &member, const std::optional<KelvraAccount> &account);
std::optional<QString> avatarURL(const AppStaffRecord &member,
                                 const std::optional<KelvraAccount> &account);
QString avatarColor(const AppStaffRecord &member, const std::optional<KelvraAccount> &account);
// Shown in the all-members node only.
std::optional<QString> departmentName(const AppStaffRecord &member, const CompanyNode &node,
                                      const QList<AppDepartment> &departments);
// Name, department, job and e-mail, trimmed, the empty ones left out, joined by "，".
QString rowAccessibilityLabel(const QString &name, const std::optional<QString> &department,
                              const QString &job, const QString &email);
bool isSignedInMember(const AppStaffRecord &member, const std::optional<KelvraAccount> &account);
// The founder never leaves; without an account anyone else may; else anyone but oneself.
bool canLeave(const AppStaffRecord &member, const std::optional<KelvraAccount> &account);

// A place a member can be moved to, carried by id: none for "全员".
struct MoveTarget
{
    QString title;
    std::optional<QString> departmentId;
    bool operator==(const MoveTarget &) const = default;
};
// "全员" first, then every department in order, without the chosen department.
QList<MoveTarget> moveTargets(const QList<AppDepartment> &departments, const CompanyNode &node);
// Whether a move asks for a request: the member's department differs from the target's, an
// absent value on either side counting as empty.
bool needsMove(const AppStaffRecord &member, const std::optional<QString> &target);

// The join code after a load: the company's, else the account's, else the code of the first
// invitation with neither an e-mail nor a phone.
QString joinCodeOf(const QString &companyCode, const QString &accountCode,
                   const QList<AppInvite> &invites);
// The invitations the page lists: those with an e-mail or a phone, in order.
QList<AppInvite> listedInvites(const QList<AppInvite> &invites);
// The main line of an invitation row: the name, else the phone, else "未绑定手机号".
QString inviteMainLine(const AppInvite &invite);
// A returned invitation replaces the first with its code in place, else goes to the front.
QList<AppInvite> withInvite(QList<AppInvite> invites, const AppInvite &invite);

// The hand-over request: "assigneeId" with at least one project, "projectProducers" when split.
struct LeaveChoice
{
    std::optional<QString> assigneeId;
    QMap<QString, QString> projectProducers;
    bool operator==(const LeaveChoice &) const = default;
};
LeaveChoice leaveChoice(qsizetype projectCount, const QString &successorId, bool split,
                        const QMap<QString, QString> &producers);

// The staff form's working copy: no department for the founder, "allowed" as the stored rights
// say when they say it.
AppStaffRecord staffFormRecord(const AppStaffRecord &member);
// The registered e-mail row: a super admin over a member who is not, in an imported
// organisation or for an imported ("ou_") member.
bool showsRegisteredEmail(const AppStaffRecord &member,
                          const std::optional<KelvraAccount> &account);
// Every character above 127 taken away.
QString asciiOnly(const QString &text);

// The key of the delete confirmation's message; the one with members takes their count ("%lld").
QString departmentDeleteMessageKey(bool hasChildren, qsizetype memberCount);

} // namespace OrganisationRules
