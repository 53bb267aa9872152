/*
 * Answers the two staff writes: changing a member and letting one leave. Both start with
 * readManagedMember(), which checks rights and fetches a copy of the member; they then change the
 * copy and store it with putMember(). Refusals come before the first write to the state, so an
 * error answer leaves it as it was. Both call bumpCollabStamp() once their changes are stored.
 */
#include "StaffRoutes.h"

#include "LocalCall.h"
#include "LocalService.h"
#include "OrganisationRoutes.h"
#include "RouteHelpers.h"
#include "ServiceState.h"

#include <QJsonArray>

#include <optional>

namespace {

// The member a staff write names; an error answer when the caller may not manage staff or the
// member is unknown or has left.
std::optional<LocalReply> readManagedMember(const LocalCall &call, QJsonObject &member)
{
    // Rights come first, so a caller without them gets the same refusal for known and unknown ids.
    if (!mayManage(call))
        return refused();
    member = call.state->member(call.arguments.value(0));
    if (member.isEmpty() || member.value("left").toBool())
        return LocalReply::error(404, QStringLiteral("成员不存在"));
    return std::nullopt;
}

QJsonObject department(const ServiceState &state, const QString &id)
{
    for (const QJsonObject &department : state.departments()) {
        if (department.value("id").toString() == id)
            return department;
    }
    return {};
}

} // namespace

void StaffRoutes::install(LocalService &service)
{
    service.addRoute("PATCH", "app/staff/*", &StaffRoutes::update);
    service.addRoute("POST", "app/staff/*/leave", &StaffRoutes::leave);
}

LocalReply StaffRoutes::update(const LocalCall &call)
{
    QJsonObject member;
    if (const std::optional<LocalReply> refusal = readManagedMember(call, member))
        return *refusal;
    ServiceState &state = *call.state;
    const QString memberId = call.arguments.value(0);
    const QJsonObject body = call.jsonBody();
    // Fields absent from the body keep their stored values; an "allowed" that is not a boolean
    // reads as false.
    if (body.contains("allowed"))
        member.insert("allowed", body.value("allowed").toBool());
    if (body.contains("title"))
        member.insert("title", body.value("title").toString().trimmed());
    // The given object replaces the stored permissions whole; a value of another type is ignored
    // without an error.
    if (body.value("permissions").isObject())
        member.insert("permissions", body.value("permissions"));
    if (body.contains("departmentId")) {
        const QJsonValue departmentId = body.value("departmentId");
        if (departmentId.isNull()) {
            member.remove("departmentId");
            member.insert("department", QString());
        } else {
            const QJsonObject found = department(state, departmentId.toString());
            if (found.isEmpty())
                return LocalReply::error(400, QStringLiteral("部门不存在"));
            // The name is stored next to the id, so the two are written together here and cleared
            // together above.
            member.insert("departmentId", found.value("id"));
            member.insert("department", found.value("name"));
        }
    }
    // The registered e-mail is the super admin's to set, for a member not yet bound; an empty
    // one changes nothing.
    const QString email = body.value("loginEmail").toString().trimmed().toLower();
    if (!email.isEmpty()) {
        if (!isSuper(call))
            return LocalReply::error(403, QStringLiteral("只有创始人能设置注册邮箱"));
        if (OrganisationRoutes::staffRecord(member).value("loginBound").toBool())
            return LocalReply::error(409, QStringLiteral("成员已经绑定登录方式"));
        if (!email.contains(QLatin1Char('@')))
            return LocalReply::error(400, QStringLiteral("邮箱格式不正确"));
        const std::optional<AccountRegistry::Account> holder = state.accounts().byEmail(email);
        // The member's own address may be sent again; only another holder is a conflict.
        if (holder && holder->openId != memberId)
            return LocalReply::error(409, QStringLiteral("该邮箱已经注册"));
        member.insert("email", email);
        // A member without an account gets the address in the member record only.
        if (std::optional<AccountRegistry::Account> account = state.accounts().byId(memberId)) {
            account->email = email;
            state.accounts().put(*account);
        }
    }
    state.putMember(member);
    state.bumpCollabStamp();
    return LocalReply::json(OrganisationRoutes::staffRecord(member));
}

LocalReply StaffRoutes::leave(const LocalCall &call)
{
    QJsonObject member;
    if (const std::optional<LocalReply> refusal = readManagedMember(call, member))
        return *refusal;
    ServiceState &state = *call.state;
    const QString memberId = call.arguments.value(0);
    const QJsonObject body = call.jsonBody();
    const QString successor = body.value("assigneeId").toString();
    const QJsonObject taskAssignees = body.value("taskAssignees").toObject();
    const QJsonObject projectProducers = body.value("projectProducers").toObject();
    // Picks who takes over one item: its own entry in the map, else the common successor. With
    // "assigneeId" a and "taskAssignees" {t1: b}, t1 goes to b and t2 to a. An entry that names an
    // unknown or departed member gives an empty result; the successor does not step in for it.
    const auto heir = [&state, &successor](const QJsonObject &map, const QString &id) {
        const QString chosen = map.value(id).toString(successor);
        const QJsonObject member = state.member(chosen);
        return member.isEmpty() || member.value("left").toBool() ? QString() : chosen;
    };

    // Every hand-over is settled before anything changes.
    QList<std::pair<QString, QString>> tasks;
    for (const QJsonObject &task : state.tasks()) {
        const QString id = task.value("id").toString();
        // Finished work stays with the leaving member and needs no taker.
        if (task.value("completed").toBool() || task.value("terminated").toBool()
            || !holdsTask(task, memberId))
            continue;
        const QString to = heir(taskAssignees, id);
        if (to.isEmpty())
            return LocalReply::error(400, QStringLiteral("请先为未完成的任务选择接手人"));
        tasks.append({id, to});
    }
    QList<std::pair<QString, QString>> projects;
    for (const QJsonObject &project : state.projects()) {
        const QString id = project.value("id").toString();
        // Unlike tasks, projects are not filtered by their progress: each one the member produces
        // needs a taker.
        if (project.value("producerId").toString() != memberId)
            continue;
        const QString to = heir(projectProducers, id);
        if (to.isEmpty())
            return LocalReply::error(400, QStringLiteral("请先为负责的项目选择接手人"));
        projects.append({id, to});
    }
    // The taker alone becomes the new assignee list; it is not added to the old one.
    for (const auto &[id, to] : tasks)
        state.updateTask(id, {{"assignees", QJsonArray {state.person(to)}}});
    for (const auto &[id, to] : projects) {
        // Name and avatar colour are copied into the project record, so they have to change along
        // with producerId.
        state.updateProject(id,
                            {{"producerId", to},
                             {"producer", state.member(to).value("name")},
                             {"producerAvatarColor", state.member(to).value("avatarColor")}});
    }
    member.insert("left", true);
    member.insert("leftAt", state.clock().now().toMSecsSinceEpoch());
    state.putMember(member);
    state.removeSessionsOf(memberId);
    state.bumpCollabStamp();
    return LocalReply::json({{"ok", true}});
}
