/*
 * Answers the reads from the service state without changing it. A client can compare the stamp and
 * task cursor from app/collab with those it holds, then fetch tasks either by paging through them
 * all or by asking for changes since a cursor. Both ways end with a cursor to use as the next
 * "since". Project answers are stored projects with their figures added, narrowed to the member's
 * own unless a permission opens the whole list.
 */
#include "ReadRoutes.h"

#include "LocalCall.h"
#include "LocalService.h"
#include "ProjectFigures.h"
#include "RouteHelpers.h"
#include "ServiceState.h"

#include <QJsonArray>

namespace {

QJsonArray idsOf(const QList<QJsonObject> &objects)
{
    QJsonArray result;
    for (const QJsonObject &object : objects)
        result.append(object.value("id"));
    return result;
}

// Page tokens carry the position after which the next page starts and the cursor that the
// first page reported, so a change made while paging is read by the next incremental sync.
QString pageToken(qint64 afterSequence, qint64 cursor)
{
    // Sequence 40 with cursor 97 gives "p.40.97".
    return QStringLiteral("p.%1.%2").arg(afterSequence).arg(cursor);
}

// Accepts what pageToken writes and refuses, for example, "p.40" or "p.-1.97". The outputs may
// already be overwritten when it returns false, so a caller must not use them then.
bool readPageToken(const QString &token, qint64 *afterSequence, qint64 *cursor)
{
    const QStringList parts = token.split('.');
    if (parts.size() != 3 || parts.at(0) != QLatin1String("p"))
        return false;
    bool afterOk = false;
    bool cursorOk = false;
    *afterSequence = parts.at(1).toLongLong(&afterOk);
    *cursor = parts.at(2).toLongLong(&cursorOk);
    return afterOk && cursorOk && *afterSequence >= 0 && *cursor >= 0;
}

// The producer belongs to the project even when not listed among its "members".
bool isMemberOf(const QJsonObject &project, const QString &memberId)
{
    if (project.value("producerId").toString() == memberId)
        return true;
    for (const QJsonValue &person : project.value("members").toArray()) {
        if (person.toObject().value("id").toString() == memberId)
            return true;
    }
    return false;
}

} // namespace

void ReadRoutes::install(LocalService &service)
{
    service.addRoute("GET", "app/me", &ReadRoutes::me);
    service.addRoute("GET", "app/collab", &ReadRoutes::collab);
    service.addRoute("GET", "app/people", &ReadRoutes::people);
    service.addRoute("GET", "app/tasks", &ReadRoutes::tasks);
    service.addRoute("GET", "app/projects", &ReadRoutes::projects);
}

LocalReply ReadRoutes::me(const LocalCall &call)
{
    const QJsonObject viewer = call.state->viewer(call.memberId);
    // An empty viewer means the state knows no member for this call, which is answered as not
    // signed in.
    if (viewer.isEmpty())
        return LocalReply::error(401, QStringLiteral("请先登录"));
    return LocalReply::json({{"viewer", viewer}, {"capabilities", call.state->capabilities()}});
}

LocalReply ReadRoutes::collab(const LocalCall &call)
{
    return LocalReply::json(
        {{"stamp", call.state->collabStamp()}, {"taskCursor", call.state->taskCursor()}});
}

LocalReply ReadRoutes::people(const LocalCall &call)
{
    const ServiceState &state = *call.state;
    QJsonArray items;
    for (const QJsonObject &member : state.members())
        items.append(state.person(member.value("openId").toString()));
    QJsonArray left;
    for (const QJsonObject &member : state.leftMembers())
        left.append(state.person(member.value("openId").toString()));
    return LocalReply::json({{"items", items}, {"left", left}});
}

LocalReply ReadRoutes::tasks(const LocalCall &call)
{
    const ServiceState &state = *call.state;
    const QUrlQuery query = call.query();
    QJsonObject reply {{"screenNotices", toArray(state.screenNotices())},
                       {"archiveItems", toArray(state.archivedTasks())}};

    // "since" takes precedence: a "pageToken" sent along with it is ignored.
    if (query.hasQueryItem("since")) {
        bool ok = false;
        const qint64 since = call.queryValue("since").toLongLong(&ok);
        if (!ok)
            return LocalReply::error(400, QStringLiteral("同步游标无效"));
        // A cursor this service never gave (from before a restart) gets everything.
        const QList<QJsonObject> changed
            = since > state.taskCursor() ? state.tasks() : state.tasksChangedSince(since);
        reply.insert("items", toArray(changed));
        // Covers all tasks, not just the changed ones. A deleted task cannot appear in "items", so
        // its absence here is how a client learns that it is gone.
        reply.insert("aliveIds", idsOf(state.tasks()));
        reply.insert("cursor", state.taskCursor());
        reply.insert("hasMore", false);
        return LocalReply::json(reply);
    }

    // The first page starts after sequence 0 and takes the current cursor; for later pages
    // readPageToken replaces both with the token's values.
    qint64 afterSequence = 0;
    qint64 cursor = state.taskCursor();
    const QString token = call.queryValue("pageToken");
    if (query.hasQueryItem("pageToken") && !readPageToken(token, &afterSequence, &cursor))
        return LocalReply::error(400, QStringLiteral("分页标记无效"));

    qint64 lastSequence = 0;
    bool hasMore = false;
    const QList<QJsonObject> page
        = state.taskPage(afterSequence, state.taskPageSize(), &lastSequence, &hasMore);
    reply.insert("items", toArray(page));
    // While paging, the ids cover this page alone, so a client has to join those of all pages
    // before it drops tasks.
    reply.insert("aliveIds", idsOf(page));
    reply.insert("cursor", cursor);
    reply.insert("hasMore", hasMore);
    // Hands on the first page's cursor, not the present one. If the cursor was 97 at the first
    // page and a task changes during paging, the last page still reports 97 and a sync since 97
    // picks the change up.
    if (hasMore)
        reply.insert("pageToken", pageToken(lastSequence, cursor));
    return LocalReply::json(reply);
}

LocalReply ReadRoutes::projects(const LocalCall &call)
{
    const ServiceState &state = *call.state;
    if (state.projectsUnavailable())
        return LocalReply::json({{"unavailable", true}, {"customerTypesAvailable", true}});

    const QJsonObject member = state.member(call.memberId);
    // This read permission sits directly under "permissions", while the write routes look under
    // "edit" and "delete".
    const bool seesAll = member.value("isSuper").toBool()
        || member.value("permissions").toObject().value("projects").toBool();
    // Built once ahead of the loop, so the tasks are not walked again for each project.
    const ProjectFigures figures(state.tasks(), state.clock().now());

    QJsonArray items;
    QJsonArray catalog;
    QJsonArray choices;
    int pending = 0;
    for (const QJsonObject &stored : state.projects()) {
        const QJsonObject project = figures.withFigures(stored);
        const QString status = project.value("status").toString();
        const QString cooperation = project.value("customerType").toString();
        // Must come before the membership test, because the catalogue also holds projects the
        // member does not belong to.
        catalog.append(project);
        if (!seesAll && !isMemberOf(project, call.memberId))
            continue;
        items.append(project);
        // Either sign is enough, and a project showing both is counted once.
        if (status == QStringLiteral("待启动") || cooperation.contains(QStringLiteral("待合作")))
            ++pending;
        // Ended and terminated projects stay in "items" but are not offered as choices.
        if (status != QStringLiteral("已结束") && status != QStringLiteral("已终止"))
            choices.append(QJsonObject {{"id", project.value("id")}});
    }

    QJsonObject reply {{"items", items},
                       {"choices", choices},
                       {"pendingCooperationCount", pending},
                       {"customerTypesAvailable", true}};
    // Members who see only their own projects still get the whole catalogue to link tasks.
    if (!seesAll)
        reply.insert("catalog", catalog);
    if (!state.projectOptions().isEmpty())
        reply.insert("projectOptions", state.projectOptions());
    return LocalReply::json(reply);
}
