/*
 * Serves the ways out of the trash, which is spread over three stores: tasks, finance records and
 * organisation records. Restoring one item, deleting one and deleting all go through takeItem,
 * which tries the stores in that order and reports whether one of them held the id. Restoring and
 * emptying the trash are reserved for a super admin, while a single deletion first finds the
 * item's kind, because the right to delete depends on it.
 */
#include "TrashItemRoutes.h"

#include "FinanceLedger.h"
#include "LocalCall.h"
#include "LocalService.h"
#include "OrganisationRecords.h"
#include "RouteHelpers.h"
#include "ServiceState.h"

#include <QJsonArray>

namespace {

LocalReply missingItem()
{
    return LocalReply::error(404, QStringLiteral("回收站里没有这一项"));
}

void putVideoBack(ServiceState &state, QJsonObject video)
{
    // take() reads the project id and also strips it from this by-value copy, so the entry
    // appended to the project's "videos" no longer carries it.
    const QString projectId = video.take("projectId").toString();
    const QJsonObject project = state.project(projectId);
    if (project.isEmpty())
        return;
    QJsonArray videos = project.value("videos").toArray();
    videos.append(video);
    state.updateProject(projectId, {{"videos", videos}});
}

// Takes the item out of whichever trash holds it; with `restore` it goes back to its list.
bool takeItem(ServiceState &state, const QString &id, bool restore)
{
    if (std::optional<QJsonObject> task = state.taskTrash().take(id)) {
        if (restore)
            state.fileTask(*task);
        else
            state.bumpCollabStamp();
        return true;
    }
    // Either call acts on the finance store at once; only a false result lets the search go on to
    // the organisation records.
    if (restore ? state.finance().restoreFromTrash(id) : state.finance().purge(id)) {
        state.bumpCollabStamp();
        return true;
    }
    if (!restore) {
        if (!state.organisation().purgeFromTrash(id))
            return false;
        state.bumpCollabStamp();
        return true;
    }
    std::optional<std::pair<QString, QJsonObject>> taken = state.organisation().takeFromTrash(id);
    if (!taken)
        return false;
    // Projects and videos are put back here by kind; for any other kind this function does no
    // filing of its own and only bumps the stamp.
    const auto &[kind, record] = *taken;
    if (kind == QLatin1String("project"))
        state.putProject(record);
    else if (kind == QLatin1String("video"))
        putVideoBack(state, record);
    state.bumpCollabStamp();
    return true;
}

// The kind of a trashed item as the trash read lists it; empty when the trash holds no such item.
QString kindOf(const ServiceState &state, const QString &id)
{
    if (state.taskTrash().contains(id))
        return QStringLiteral("task");
    QList<QJsonObject> entries = state.organisation().trashEntries();
    entries += state.finance().trashEntries();
    for (const QJsonObject &entry : std::as_const(entries)) {
        if (entry.value("id").toString() == id)
            return entry.value("kind").toString();
    }
    return {};
}

// Permanent deletion: a super admin, or the delete right of the module the kind belongs to.
bool mayPurge(const LocalCall &call, const QString &kind)
{
    if (isSuper(call))
        return true;
    static const QHash<QString, QString> modules {{"task", "tasks"},
                                                  {"customer", "customers"},
                                                  {"receipt", "finance"},
                                                  {"video", "publish"},
                                                  {"project", "projects"}};
    // A kind outside the table gives an empty module, so only a super admin may delete it. A
    // "receipt", for example, needs permissions.delete.finance to be true; a missing level or key
    // reads as false and refuses.
    const QString module = modules.value(kind);
    return !module.isEmpty()
        && memberOf(call)
               .value("permissions")
               .toObject()
               .value("delete")
               .toObject()
               .value(module)
               .toBool();
}

LocalReply notAllowed()
{
    return LocalReply::error(403, QStringLiteral("没有删除恢复权限"));
}

} // namespace

void TrashItemRoutes::install(LocalService &service)
{
    service.addRoute("POST", "app/trash/*/restore", &TrashItemRoutes::restore);
    service.addRoute("DELETE", "app/trash/*", &TrashItemRoutes::remove);
    service.addRoute("POST", "app/trash/purge", &TrashItemRoutes::purge);
}

LocalReply TrashItemRoutes::restore(const LocalCall &call)
{
    // Checked before the lookup, so other members get 403 whether or not the id exists.
    if (!isSuper(call))
        return notAllowed();
    if (!takeItem(*call.state, call.arguments.value(0), true))
        return missingItem();
    return LocalReply::json({{"ok", true}});
}

LocalReply TrashItemRoutes::remove(const LocalCall &call)
{
    if (!call.state->trashCapability())
        return unknownPath();
    // The kind has to be known before the right can be checked, so an unknown id answers 404 even
    // to a member without delete rights.
    const QString kind = kindOf(*call.state, call.arguments.value(0));
    if (kind.isEmpty())
        return missingItem();
    if (!mayPurge(call, kind))
        return notAllowed();
    if (!takeItem(*call.state, call.arguments.value(0), false))
        return missingItem();
    return LocalReply::json({{"ok", true}});
}

LocalReply TrashItemRoutes::purge(const LocalCall &call)
{
    ServiceState &state = *call.state;
    if (!state.trashCapability())
        return unknownPath();
    if (!isSuper(call))
        return notAllowed();
    // The entries of all stores are gathered into a separate list first, because takeItem changes
    // those stores while the loop runs. An empty trash still answers ok.
    QList<QJsonObject> entries = state.taskTrash().entries();
    entries += state.organisation().trashEntries();
    entries += state.finance().trashEntries();
    for (const QJsonObject &entry : entries)
        takeItem(state, entry.value("id").toString(), false);
    return LocalReply::json({{"ok", true}});
}
