/*
 * Answers the routes for the company, its invitations, its departments and its staff from the
 * state that comes with the call. A write first asks mayManage(), then checks its input, and
 * changes the state last, so a refused request leaves the stored lists as they were. Company and
 * departments are edited as local copies and take effect through their setters; invitations go
 * through OrganisationRecords. The member lists and the company page share one record form, built
 * by staffRecord().
 */
#include "OrganisationRoutes.h"

#include "LocalCall.h"
#include "LocalService.h"
#include "OrganisationRecords.h"
#include "RouteHelpers.h"
#include "SampleOrganisation.h"
#include "ServiceState.h"

#include <QJsonArray>
#include <QRandomGenerator>

#include <optional>

namespace {

// Also serves as the existence test: -1 for an unknown id.
int departmentIndex(const QList<QJsonObject> &departments, const QString &id)
{
    for (int i = 0; i < departments.size(); ++i) {
        if (departments.at(i).value("id").toString() == id)
            return i;
    }
    return -1;
}

// Finds the department a write names; an error answer when the caller may not manage the
// organisation or the department is unknown.
std::optional<LocalReply> findManagedDepartment(const LocalCall &call,
                                                const QList<QJsonObject> &departments, int &index)
{
    // The right is checked before the id, so a caller without it gets the same refusal whether the
    // department exists or not. The index is usable only when no reply comes back.
    if (!mayManage(call))
        return refused();
    index = departmentIndex(departments, call.arguments.value(0));
    if (index < 0)
        return LocalReply::error(404, QStringLiteral("部门不存在"));
    return std::nullopt;
}

// Draws six characters from 32 letters and digits; I, O, 0 and 1, which are easily confused, are
// not among them. The draw repeats until it differs from the old code, so asking for a new code
// does replace the old one.
QString freshJoinCode(const QString &old)
{
    static const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString code;
    do {
        code.clear();
        for (int i = 0; i < 6; ++i)
            code += alphabet.at(QRandomGenerator::global()->bounded(int(alphabet.size())));
    } while (code == old);
    return code;
}

} // namespace

// The segment matched by "*" reaches the handler as call.arguments.value(0). The GET handlers must
// not write to the state, because LocalService does not report a GET as a possible change.
void OrganisationRoutes::install(LocalService &service)
{
    service.addRoute("GET", "app/company", &OrganisationRoutes::company);
    service.addRoute("PATCH", "app/company", &OrganisationRoutes::renameCompany);
    service.addRoute("POST", "app/company/invites", &OrganisationRoutes::invite);
    service.addRoute("POST", "app/company/invites/revoke", &OrganisationRoutes::revokeInvite);
    service.addRoute("POST", "app/departments", &OrganisationRoutes::createDepartment);
    service.addRoute("PATCH", "app/departments/*", &OrganisationRoutes::updateDepartment);
    service.addRoute("DELETE", "app/departments/*", &OrganisationRoutes::deleteDepartment);
    service.addRoute("GET", "app/staff", &OrganisationRoutes::staff);
    service.addRoute("GET", "app/staff/*/leave-preview", &OrganisationRoutes::leavePreview);
}

QJsonObject OrganisationRoutes::staffRecord(const QJsonObject &member)
{
    // An explicit "allowed" wins; without one it is the opposite of "left". A member with neither
    // key counts as allowed, one with just left = true does not. The phone number itself is not
    // sent, just whether there is one.
    QJsonObject record {{"id", member.value("openId")},
                        {"allowed", member.value("allowed").toBool(!member.value("left").toBool())},
                        {"loginBound", !member.value("phone").toString().isEmpty()}};
    // Keys the member lacks stay absent from the record instead of being sent as null.
    for (const char *key : {"openId", "name", "avatarUrl", "title", "department", "departmentId",
                            "isSuper", "leftAt", "permissions", "email", "avatarColor"}) {
        if (member.contains(QLatin1String(key)))
            record.insert(QLatin1String(key), member.value(QLatin1String(key)));
    }
    return record;
}

LocalReply OrganisationRoutes::company(const LocalCall &call)
{
    const ServiceState &state = *call.state;
    QJsonObject company = state.company();
    if (company.isEmpty())
        return LocalReply::error(404, QStringLiteral("尚未加入组织"));
    // The default owner is filled into the local copy for this answer; the stored company is not
    // changed by reading it.
    if (!company.contains("ownerOpenId"))
        company.insert("ownerOpenId", SampleOrganisation::superAdminId);
    QJsonArray staff;
    for (const QJsonObject &member : state.members())
        staff.append(staffRecord(member));
    QJsonArray left;
    for (const QJsonObject &member : state.leftMembers())
        left.append(staffRecord(member));
    return LocalReply::json({{"company", company},
                             {"joinCode", company.value("joinCode")},
                             {"importedData", false},
                             {"departments", toArray(state.departments())},
                             {"staff", staff},
                             {"left", left},
                             {"invites", toArray(state.organisation().invites())}});
}

LocalReply OrganisationRoutes::renameCompany(const LocalCall &call)
{
    if (!mayManage(call))
        return refused();
    const QString name = call.jsonBody().value("name").toString().trimmed();
    if (name.isEmpty())
        return LocalReply::error(400, QStringLiteral("请填写公司名称"));
    QJsonObject company = call.state->company();
    // The whole company is read, changed and written back, so its other keys, such as the join
    // code, survive a rename.
    company.insert("name", name);
    call.state->setCompany(company);
    return LocalReply::json({{"name", name}});
}

// Does two jobs, chosen by the phone. Without one, the organisation's join code is replaced and
// returned; with one, a pending invitation for that phone is stored. A phone of blanks is trimmed
// to nothing and so renews the join code.
LocalReply OrganisationRoutes::invite(const LocalCall &call)
{
    if (!mayManage(call))
        return refused();
    ServiceState &state = *call.state;
    const QJsonObject body = call.jsonBody();
    const QString phone = body.value("phone").toString().trimmed();
    if (phone.isEmpty()) {
        QJsonObject company = state.company();
        const QString code = freshJoinCode(company.value("joinCode").toString());
        company.insert("joinCode", code);
        state.setCompany(company);
        return LocalReply::json({{"code", code}});
    }
    const QString departmentId = body.value("departmentId").toString();
    // Checked before nextId(), so a refused invitation uses up no number.
    if (departmentIndex(state.departments(), departmentId) < 0)
        return LocalReply::error(400, QStringLiteral("请选择部门"));
    QJsonObject invite {{"code", state.organisation().nextId("INV-")},
                        {"phone", phone},
                        {"name", ""},
                        {"email", ""},
                        {"departmentId", departmentId},
                        {"status", "pending"}};
    if (body.value("title").isString())
        invite.insert("title", body.value("title"));
    state.organisation().putInvite(invite);
    // OrganisationRecords does not touch the stamp, so a change to the invitations has to bump it
    // here, as revokeInvite() does too.
    state.bumpCollabStamp();
    return LocalReply::json(invite);
}

LocalReply OrganisationRoutes::revokeInvite(const LocalCall &call)
{
    if (!mayManage(call))
        return refused();
    // The code comes in the body, not in the path. Revoking the same code a second time finds
    // nothing and answers 404.
    if (!call.state->organisation().removeInvite(call.jsonBody().value("code").toString()))
        return LocalReply::error(404, QStringLiteral("邀请不存在或已撤回"));
    call.state->bumpCollabStamp();
    return LocalReply::json({{"ok", true}});
}

LocalReply OrganisationRoutes::createDepartment(const LocalCall &call)
{
    if (!mayManage(call))
        return refused();
    ServiceState &state = *call.state;
    const QJsonObject body = call.jsonBody();
    const QString name = body.value("name").toString().trimmed();
    if (name.isEmpty())
        return LocalReply::error(400, QStringLiteral("请填写部门名称"));
    QList<QJsonObject> departments = state.departments();
    // The number is taken before the parent is checked, so a refusal below leaves a gap in the
    // numbering; ids stay distinct all the same.
    QJsonObject department {{"id", state.organisation().nextId("d-n")}, {"name", name}};
    // Leaving parentId out makes a top-level department. A parentId of null does not: it is looked
    // up as an empty id like any other value.
    if (body.contains("parentId")) {
        const QString parentId = body.value("parentId").toString();
        if (departmentIndex(departments, parentId) < 0)
            return LocalReply::error(400, QStringLiteral("上级部门不存在"));
        department.insert("parentId", parentId);
    }
    departments.append(department);
    state.setDepartments(departments);
    return LocalReply::json(department);
}

LocalReply OrganisationRoutes::updateDepartment(const LocalCall &call)
{
    ServiceState &state = *call.state;
    QList<QJsonObject> departments = state.departments();
    const QString id = call.arguments.value(0);
    int index = -1;
    // Fills in index on success; it stays valid because the local list is not reordered before it
    // is used.
    if (const std::optional<LocalReply> refusal = findManagedDepartment(call, departments, index))
        return *refusal;
    const QJsonObject body = call.jsonBody();
    QJsonObject department = departments.at(index);
    // Both fields are optional, and a missing one keeps its stored value. A blank name returns
    // before setDepartments(), so permissions sent along with it are not stored either.
    if (body.contains("name")) {
        const QString name = body.value("name").toString().trimmed();
        if (name.isEmpty())
            return LocalReply::error(400, QStringLiteral("请填写部门名称"));
        department.insert("name", name);
    }
    // The permissions object is replaced as a whole, not merged key by key; a value that is not an
    // object is ignored.
    if (body.value("permissions").isObject())
        department.insert("permissions", body.value("permissions"));
    departments[index] = department;
    state.setDepartments(departments);
    // Members carry their department's name.
    for (QJsonObject member : state.members()) {
        // staffRecord() sends the name held by the member, so a rename that skipped this step
        // would leave the old name in the staff list. Members are matched by id, and are rewritten
        // after a change of permissions alone as well.
        if (member.value("departmentId").toString() == id) {
            member.insert("department", department.value("name"));
            state.putMember(member);
        }
    }
    return LocalReply::json(department);
}

LocalReply OrganisationRoutes::deleteDepartment(const LocalCall &call)
{
    ServiceState &state = *call.state;
    QList<QJsonObject> departments = state.departments();
    const QString id = call.arguments.value(0);
    int index = -1;
    if (const std::optional<LocalReply> refusal = findManagedDepartment(call, departments, index))
        return *refusal;
    // A department goes only when nothing live hangs on it: a child would keep a parentId, and a
    // member a departmentId, that no longer leads anywhere. Both checks come before the removal,
    // so a 409 changes nothing.
    for (const QJsonObject &department : departments) {
        if (department.value("parentId").toString() == id)
            return LocalReply::error(409, QStringLiteral("请先删除或移走下级部门"));
    }
    for (const QJsonObject &member : state.members()) {
        if (member.value("departmentId").toString() == id)
            return LocalReply::error(409, QStringLiteral("部门下还有成员，请先移走"));
    }
    departments.removeAt(index);
    state.setDepartments(departments);
    return LocalReply::json({{"ok", true}});
}

LocalReply OrganisationRoutes::staff(const LocalCall &call)
{
    QJsonArray items;
    for (const QJsonObject &member : call.state->members())
        items.append(staffRecord(member));
    return LocalReply::json({{"items", items}});
}

// Lists what the member still holds, without changing it: tasks neither completed nor terminated,
// and projects with the member as producer. A known member who holds nothing gets two empty lists,
// an unknown one a 404.
LocalReply OrganisationRoutes::leavePreview(const LocalCall &call)
{
    const ServiceState &state = *call.state;
    const QString memberId = call.arguments.value(0);
    if (state.member(memberId).isEmpty())
        return LocalReply::error(404, QStringLiteral("成员不存在"));
    QJsonArray tasks;
    for (const QJsonObject &task : state.tasks()) {
        // A task without these flags counts as open, since a missing value reads as false.
        if (!task.value("completed").toBool() && !task.value("terminated").toBool()
            && holdsTask(task, memberId))
            tasks.append(QJsonObject {{"id", task.value("id")}, {"title", task.value("title")}});
    }
    QJsonArray projects;
    for (const QJsonObject &project : state.projects()) {
        if (project.value("producerId").toString() == memberId)
            projects.append(
                QJsonObject {{"id", project.value("id")}, {"name", project.value("name")}});
    }
    return LocalReply::json({{"tasks", tasks}, {"projects", projects}});
}
