/*
 * Changes projects, their option lists and customers in the service state, and lists videos and
 * customers. The writing handlers check existence, rights and body first and store afterwards, so
 * a refused request leaves the state as it was. Project creation and update pass through
 * deriveProjectKeys and linkCustomer before storing, which refresh the names copied between
 * projects, members, options and customers. Clashing edits are caught by a version on projects and
 * a revision on the option lists.
 */
#include "ProjectWriteRoutes.h"

#include "LocalCall.h"
#include "LocalService.h"
#include "OrganisationRecords.h"
#include "ProjectFigures.h"
#include "RouteHelpers.h"
#include "ServiceState.h"

#include <QJsonArray>

namespace {

const QString conflictText = QStringLiteral("项目已更新，请刷新后重试");

// Reads permissions.edit.<module> of the calling member. A missing level in that path reads as an
// empty object and ends as false, so a member without the entry is refused unless super.
bool mayEdit(const LocalCall &call, const char *module)
{
    return isSuper(call)
        || memberOf(call)
               .value("permissions")
               .toObject()
               .value("edit")
               .toObject()
               .value(QLatin1String(module))
               .toBool();
}

// The figures go into the answer alone. Callers store the plain project first, so counts that
// depend on the clock and the tasks are worked out afresh for each answer.
QJsonObject answered(const LocalCall &call, const QJsonObject &project)
{
    return ProjectFigures::withFigures(project, call.state->tasks(), call.state->clock().now());
}

// The names and links the service derives from the ids a project body carries.
void deriveProjectKeys(const LocalCall &call, QJsonObject &project)
{
    // Expects the complete project, with defaults or stored values already merged in. Derived keys
    // overwrite what the client sent under the same names; when the id key is absent its derived
    // keys are left as they are.
    ServiceState &state = *call.state;
    if (project.contains("producerId")) {
        const QJsonObject producer = state.member(project.value("producerId").toString());
        project.insert("producer", producer.value("name"));
        project.insert("producerAvatarColor", producer.value("avatarColor"));
    }
    // "customerType" is a mirror of "status", so a "customerType" in the body has no effect on a
    // project that has a status.
    if (project.contains("status"))
        project.insert("customerType", project.value("status"));
    const QJsonObject options = state.projectOptions();
    const auto optionName = [&options](const char *list, const QString &id) {
        for (const QJsonValue &option : options.value(QLatin1String(list)).toArray()) {
            if (option.toObject().value("id").toString() == id)
                return option.toObject().value("name").toString();
        }
        // An id that is not in the option list gives an empty name, replacing the name of an
        // earlier choice.
        return QString();
    };
    if (project.contains("projectCategoryId"))
        project.insert("projectCategoryName",
                       optionName("categories", project.value("projectCategoryId").toString()));
    if (project.contains("contractTypeId"))
        project.insert("contractTypeName",
                       optionName("contracts", project.value("contractTypeId").toString()));
}

// Moves the project's link to the customer of "customerId" ("" unlinks it).
void linkCustomer(const LocalCall &call, QJsonObject &project)
{
    // The key's absence means "leave the links alone", which differs from an empty id. On an
    // update the stored "customerId" is already merged in, so a patch that merely renames the
    // project also comes through here and refreshes the name held by its customer.
    if (!project.contains("customerId"))
        return;
    OrganisationRecords &records = call.state->organisation();
    const QString projectId = project.value("id").toString();
    const QString customerId = project.value("customerId").toString();
    for (QJsonObject customer : records.customers()) {
        QJsonArray ids;
        QJsonArray names;
        const bool links = customer.value("id").toString() == customerId;
        // The project is first taken out of each customer's list and then put back for the
        // matching one, so a move needs no knowledge of the old customer and a repeated link makes
        // no duplicate. Moving p1 away from [p1, p2] leaves [p2]; linking it again gives [p2, p1].
        for (const QJsonValue &id : customer.value("projectIds").toArray()) {
            if (id.toString() != projectId) {
                ids.append(id);
                // Names are rebuilt together with the ids because "projects" and "projectIds"
                // match by position.
                const QJsonObject other = call.state->project(id.toString());
                names.append(other.value("name"));
            }
        }
        if (links) {
            ids.append(projectId);
            // The name comes from the object in hand, since the state still has the old project,
            // or none at all for a new one.
            names.append(project.value("name"));
            project.insert("customer", customer.value("name"));
        }
        customer.insert("projectIds", ids);
        customer.insert("projects", names);
        records.putCustomer(customer);
    }
    if (customerId.isEmpty())
        project.remove("customer");
}

QJsonObject deletedBy(const LocalCall &call)
{
    return call.state->person(call.memberId);
}

} // namespace

// The part of the path matched by "*" reaches the handler as call.arguments, where the handlers
// read the id at position 0.
void ProjectWriteRoutes::install(LocalService &service)
{
    service.addRoute("POST", "app/projects", &ProjectWriteRoutes::createProject);
    service.addRoute("PATCH", "app/projects/*", &ProjectWriteRoutes::updateProject);
    service.addRoute("DELETE", "app/projects/*/trash", &ProjectWriteRoutes::trashProject);
    service.addRoute("POST", "app/project-options", &ProjectWriteRoutes::saveProjectOptions);
    service.addRoute("GET", "app/videos", &ProjectWriteRoutes::videos);
    service.addRoute("GET", "app/customers", &ProjectWriteRoutes::customers);
    service.addRoute("POST", "app/customers", &ProjectWriteRoutes::createCustomer);
    service.addRoute("PATCH", "app/customers/*", &ProjectWriteRoutes::updateCustomer);
    service.addRoute("DELETE", "app/customers/*/trash", &ProjectWriteRoutes::trashCustomer);
}

LocalReply ProjectWriteRoutes::createProject(const LocalCall &call)
{
    if (!mayEdit(call, "projects"))
        return LocalReply::error(403, QStringLiteral("没有编辑项目的权限"));
    QJsonObject project = call.jsonBody();
    const QString name = project.value("name").toString().trimmed();
    if (name.isEmpty())
        return LocalReply::error(400, QStringLiteral("请填写项目名称"));
    // A condition of the request rather than a project field, so it must not be stored. The
    // inserts that follow replace an "id", "members", "placeholder" or "version" sent by the
    // client.
    project.remove("expectedVersion");
    project.insert("id", call.state->organisation().nextId("p-n"));
    project.insert("name", name);
    // The defaults go in before deriveProjectKeys, which takes the customer type from the status
    // and the producer's name from "producerId".
    if (!project.contains("status"))
        project.insert("status", "待合作");
    if (!project.contains("producerId"))
        project.insert("producerId", call.memberId);
    project.insert("members", QJsonArray());
    project.insert("placeholder", false);
    project.insert("version", 1);
    deriveProjectKeys(call, project);
    // Needs the new id and the trimmed name, and may set "customer" on the project, so it runs
    // between those steps and putProject.
    linkCustomer(call, project);
    call.state->putProject(project);
    return LocalReply::json(answered(call, project));
}

LocalReply ProjectWriteRoutes::updateProject(const LocalCall &call)
{
    const QString id = call.arguments.value(0);
    const QJsonObject stored = call.state->project(id);
    if (stored.isEmpty())
        return LocalReply::error(404, QStringLiteral("项目不存在或已删除"));
    if (!mayEdit(call, "projects"))
        return LocalReply::error(403, QStringLiteral("没有编辑项目的权限"));
    QJsonObject changes = call.jsonBody();
    // "expectedVersion" wins when both are sent. With neither, the check is skipped and the patch
    // applies to whatever is stored. With version 3 stored, 2 is refused, as is the string "3";
    // the number 3 passes and the project is stored as version 4.
    const QJsonValue expected = changes.contains("expectedVersion")
        ? changes.value("expectedVersion")
        : changes.value("version");
    if (!expected.isUndefined()
        && (!expected.isDouble() || expected.toInteger() != stored.value("version").toInteger()))
        return LocalReply::error(409, conflictText);
    // Taken out before the merge so that a body cannot change the project's id or set its version.
    changes.remove("expectedVersion");
    changes.remove("version");
    changes.remove("id");
    QJsonObject project = stored;
    // The merge is one level deep: a sent array or object replaces the stored one whole, and a
    // null is stored as null. Keys not sent keep their values.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        project.insert(it.key(), it.value());
    deriveProjectKeys(call, project);
    linkCustomer(call, project);
    project.insert("version", stored.value("version").toInteger() + 1);
    call.state->putProject(project);
    return LocalReply::json(answered(call, project));
}

LocalReply ProjectWriteRoutes::trashProject(const LocalCall &call)
{
    // With the trash capability off the route answers with the same 404 text as an unknown path,
    // before it looks at the id or the member's rights.
    if (!call.state->trashCapability())
        return LocalReply::error(404, QStringLiteral("接口不存在"));
    const QString id = call.arguments.value(0);
    const QJsonObject project = call.state->project(id);
    if (project.isEmpty())
        return LocalReply::error(404, QStringLiteral("项目不存在或已删除"));
    // Deleting has its own permission branch; the right to edit projects does not include it.
    if (!isSuper(call)
        && !memberOf(call)
                .value("permissions")
                .toObject()
                .value("delete")
                .toObject()
                .value("projects")
                .toBool())
        return LocalReply::error(403, QStringLiteral("没有删除项目的权限"));
    // The full object was fetched above, before this removal, because the trash entry is made from
    // it.
    call.state->removeProject(id);
    call.state->organisation().putTrashedProject(
        project, call.state->clock().now().toMSecsSinceEpoch(), deletedBy(call));
    return LocalReply::json({{"ok", true}});
}

LocalReply ProjectWriteRoutes::saveProjectOptions(const LocalCall &call)
{
    if (!isSuper(call))
        return LocalReply::error(403, QStringLiteral("仅工作区管理员可管理项目选项"));
    const QJsonObject body = call.jsonBody();
    QJsonObject options = call.state->projectOptions();
    const qint64 revision = options.value("revision").toInteger();
    // Unlike a project's version, the revision is required: a missing or non-numeric one is
    // refused just like an old one.
    if (!body.value("revision").isDouble() || body.value("revision").toInteger() != revision)
        return LocalReply::error(409, QStringLiteral("项目选项已更新，请刷新后重试"));
    // Any other "kind", a missing one included, selects the contracts.
    const QString listKey = body.value("kind").toString() == QLatin1String("categories")
        ? QStringLiteral("categories")
        : QStringLiteral("contracts");
    QJsonArray list = options.value(listKey).toArray();
    if (body.contains("id")) {
        const QString id = body.value("id").toString();
        qsizetype index = -1;
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list.at(i).toObject().value("id").toString() == id)
                index = i;
        }
        if (index < 0)
            return LocalReply::error(404, QStringLiteral("选项不存在"));
        // The edit is made on copies of the option, the list and the catalogue, so the return on a
        // blank name leaves the stored options alone. A name that is not a string is ignored; a
        // blank string is refused.
        QJsonObject option = list.at(index).toObject();
        if (body.value("name").isString()) {
            const QString name = body.value("name").toString().trimmed();
            if (name.isEmpty())
                return LocalReply::error(400, QStringLiteral("请填写选项名称"));
            option.insert("name", name);
        }
        if (body.value("enabled").isBool())
            option.insert("enabled", body.value("enabled"));
        list.replace(index, option);
    } else {
        const QString name = body.value("name").toString().trimmed();
        if (name.isEmpty())
            return LocalReply::error(400, QStringLiteral("请填写选项名称"));
        QJsonObject option {
            {"id", call.state->organisation().nextId(listKey == "categories" ? "cat-" : "ct-")},
            {"name", name},
            {"enabled", true}};
        // A new contract type has the "billingRule" key from the start, with null for no rule;
        // categories have no such key.
        if (listKey == QLatin1String("contracts"))
            option.insert("billingRule", QJsonValue::Null);
        list.append(option);
    }
    options.insert(listKey, list);
    // Both lists share one revision. After a category is added at revision 7 the catalogue is at
    // 8, and a contract edit still carrying 7 gets 409.
    options.insert("revision", revision + 1);
    call.state->setProjectOptions(options);
    return LocalReply::json(options);
}

LocalReply ProjectWriteRoutes::videos(const LocalCall &call)
{
    const QString projectId = call.queryValue("projectId");
    const QString gift = call.queryValue("gift");
    const bool filtersGift = !gift.isEmpty();
    // Any other non-empty value asks for the videos that are not gifts. A video without a "gift"
    // key counts as not a gift.
    const bool wantsGift = gift == QStringLiteral("是") || gift == QLatin1String("true")
        || gift == QLatin1String("1");
    QJsonArray items;
    for (const QJsonObject &project : call.state->projects()) {
        if (!projectId.isEmpty() && project.value("id").toString() != projectId)
            continue;
        for (const QJsonValue &video : project.value("videos").toArray()) {
            if (filtersGift && video.toObject().value("gift").toBool() != wantsGift)
                continue;
            items.append(video);
        }
    }
    return LocalReply::json({{"items", items}});
}

LocalReply ProjectWriteRoutes::customers(const LocalCall &call)
{
    return LocalReply::json({{"items", toArray(call.state->organisation().customers())}});
}

LocalReply ProjectWriteRoutes::createCustomer(const LocalCall &call)
{
    if (!mayEdit(call, "customers"))
        return LocalReply::error(403, QStringLiteral("没有编辑客户的权限"));
    // The customer is built from three named fields, so other keys in the body are dropped. It
    // starts without projects; they are linked later by a project's "customerId" or by
    // updateCustomer.
    const QJsonObject body = call.jsonBody();
    const QString name = body.value("name").toString().trimmed();
    if (name.isEmpty())
        return LocalReply::error(400, QStringLiteral("请填写客户名称"));
    const QJsonObject customer {{"id", call.state->organisation().nextId("c-")},
                                {"name", name},
                                {"kind", body.value("kind").toString()},
                                {"phone", body.value("phone").toString()},
                                {"projectIds", QJsonArray()},
                                {"projects", QJsonArray()}};
    call.state->organisation().putCustomer(customer);
    // app/collab reports this stamp. The customer writes raise it themselves, after the change is
    // stored.
    call.state->bumpCollabStamp();
    return LocalReply::json(customer);
}

LocalReply ProjectWriteRoutes::updateCustomer(const LocalCall &call)
{
    QJsonObject customer = call.state->organisation().customer(call.arguments.value(0));
    if (customer.isEmpty())
        return LocalReply::error(404, QStringLiteral("客户不存在或已删除"));
    if (!mayEdit(call, "customers"))
        return LocalReply::error(403, QStringLiteral("没有编辑客户的权限"));
    const QJsonObject body = call.jsonBody();
    if (body.contains("name")) {
        const QString name = body.value("name").toString().trimmed();
        if (name.isEmpty())
            return LocalReply::error(400, QStringLiteral("请填写客户名称"));
        customer.insert("name", name);
    }
    // A value of another type, null included, leaves the stored one unchanged; an empty string
    // clears it.
    for (const char *key : {"kind", "phone"}) {
        if (body.value(QLatin1String(key)).isString())
            customer.insert(QLatin1String(key), body.value(QLatin1String(key)));
    }
    // The sent list replaces the old one rather than adding to it, so an empty array unlinks every
    // project. Ids the state does not know are skipped in both arrays, which keeps ids and names
    // paired: [p1, unknown, p2] becomes [p1, p2] with two names.
    if (body.value("projectIds").isArray()) {
        QJsonArray ids;
        QJsonArray names;
        for (const QJsonValue &id : body.value("projectIds").toArray()) {
            const QJsonObject project = call.state->project(id.toString());
            if (project.isEmpty())
                continue;
            ids.append(id);
            names.append(project.value("name"));
        }
        customer.insert("projectIds", ids);
        customer.insert("projects", names);
    }
    call.state->organisation().putCustomer(customer);
    call.state->bumpCollabStamp();
    return LocalReply::json(customer);
}

LocalReply ProjectWriteRoutes::trashCustomer(const LocalCall &call)
{
    if (!call.state->trashCapability())
        return LocalReply::error(404, QStringLiteral("接口不存在"));
    const QString id = call.arguments.value(0);
    // Existence is checked before rights, so an unknown id gives 404 even to a member who may not
    // delete.
    if (call.state->organisation().customer(id).isEmpty())
        return LocalReply::error(404, QStringLiteral("客户不存在或已删除"));
    if (!isSuper(call)
        && !memberOf(call)
                .value("permissions")
                .toObject()
                .value("delete")
                .toObject()
                .value("customers")
                .toBool())
        return LocalReply::error(403, QStringLiteral("没有删除客户的权限"));
    // Unlike a project, which is removed and then handed over as an object, the customer is passed
    // by id and moved in one call.
    call.state->organisation().moveCustomerToTrash(
        id, call.state->clock().now().toMSecsSinceEpoch(), deletedBy(call));
    call.state->bumpCollabStamp();
    return LocalReply::json({{"ok", true}});
}
