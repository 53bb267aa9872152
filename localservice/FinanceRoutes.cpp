/*
 * Answers the finance requests against the ledger of the call's ServiceState. Each handler checks
 * the caller's right first and writes only once its other checks have passed. Creating and
 * updating share applyBody, which fills a local copy of the record, so an error answer leaves the
 * ledger as it was. Handlers that change something move the state's collab stamp before they
 * answer.
 */
#include "FinanceRoutes.h"

#include "FinanceLedger.h"
#include "LocalCall.h"
#include "LocalService.h"
#include "RouteHelpers.h"
#include "ServiceState.h"

#include <QDate>
#include <QJsonArray>

namespace {

// Keys a save may set, besides the amount, the links and the version.
const QStringList plainKeys {"note",       "category",           "counterparty", "paymentMethod",
                             "occurredOn", "occurredOnExplicit", "settled",      "plannedOn"};
// Kept apart from plainKeys because these depend on each other: applyBody copies them first and
// then judges the merged record.
const QStringList allocationKeys {"allocationMethod", "allocationStartMonth", "allocationEndMonth"};

// A member without a "permissions" object gives an empty one here, so the rights below read as
// false unless the lookup names another default.
QJsonObject permissionsOf(const LocalCall &call)
{
    return memberOf(call).value("permissions").toObject();
}

bool mayRead(const LocalCall &call)
{
    return isSuper(call) || permissionsOf(call).value("finance").toBool();
}

// The edit right sits one level deeper than the read right, under "edit". A member with just
// "finance": true may read the ledger but not save to it.
bool mayEdit(const LocalCall &call)
{
    return isSuper(call) || permissionsOf(call).value("edit").toObject().value("finance").toBool();
}

bool mayDelete(const LocalCall &call)
{
    return isSuper(call)
        || permissionsOf(call).value("delete").toObject().value("finance").toBool();
}

// Both fields count as true when absent, so amounts are hidden only by an explicit false: {} shows
// them, {"receiptAmount": false} hides them.
bool seesAmounts(const LocalCall &call)
{
    if (isSuper(call))
        return true;
    const QJsonObject fields = permissionsOf(call).value("fields").toObject();
    return fields.value("financeLedger").toBool(true) && fields.value("receiptAmount").toBool(true);
}

LocalReply noRight()
{
    return LocalReply::error(403, QStringLiteral("没有财务权限"));
}

// Completes the key to the first day of its month and lets QDate judge it: "2025-02" becomes
// "2025-02-01" and is valid, "2025-13" is not.
bool isMonthKey(const QJsonValue &value)
{
    return value.isString()
        && QDate::fromString(value.toString() + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"))
               .isValid();
}

// Checks the body's values and copies them onto the record; an error answer when one is wrong.
std::optional<LocalReply> applyBody(const LocalCall &call, const QJsonObject &body,
                                    QJsonObject &record, bool creating)
{
    const ServiceState &state = *call.state;
    // When creating, a missing direction reads as an empty string and is refused; an update
    // without the key keeps the stored one.
    if (creating || body.contains("direction")) {
        const QString direction = body.value("direction").toString();
        if (direction != QLatin1String("income") && direction != QLatin1String("expense"))
            return LocalReply::error(400, QStringLiteral("请选择收入或支出"));
        record.insert("direction", direction);
    }
    if (creating || body.contains("amountCents")) {
        const QJsonValue cents = body.value("amountCents");
        const double value = cents.toDouble();
        // JSON numbers arrive as doubles. The trip through qint64 refuses fractions: 1250 passes,
        // while 12.5 is cut to 12 and no longer equals itself. A string such as "1250" fails
        // isDouble.
        if (!cents.isDouble() || value <= 0 || value != double(qint64(value)))
            return LocalReply::error(400, QStringLiteral("请填写正确的金额"));
        record.insert("amountCents", qint64(value));
        // Whole units, with the remainder cut: 1999 cents give 19. It is written together with
        // "amountCents" so that the two stay in step.
        record.insert("amount", qint64(value) / 100);
    }
    // A key left out keeps what the record already holds; a key that is sent replaces it, even
    // with null.
    for (const QString &key : plainKeys) {
        if (body.contains(key))
            record.insert(key, body.value(key));
    }
    if (body.contains("projectId")) {
        const QString projectId = body.value("projectId").toString();
        const QJsonObject project = state.project(projectId);
        // An empty id, or null, which also reads as an empty string, removes the link. Id and name
        // go together, so no name is left behind without its project.
        if (projectId.isEmpty()) {
            record.remove("projectId");
            record.remove("project");
        } else if (project.isEmpty()) {
            return LocalReply::error(400, QStringLiteral("关联的项目不存在"));
        } else {
            record.insert("projectId", projectId);
            record.insert("project", project.value("name"));
        }
    }
    // Works as for the project: an absent key changes nothing, an empty id unlinks, an unknown id
    // is refused.
    if (body.contains("taskId")) {
        const QString taskId = body.value("taskId").toString();
        const QJsonObject task = state.task(taskId);
        if (taskId.isEmpty()) {
            record.remove("taskId");
            record.remove("taskTitle");
        } else if (task.isEmpty()) {
            return LocalReply::error(400, QStringLiteral("关联的任务不存在"));
        } else {
            record.insert("taskId", taskId);
            record.insert("taskTitle", task.value("title"));
        }
    }
    for (const QString &key : allocationKeys) {
        if (body.contains(key))
            record.insert(key, body.value(key));
    }
    // Read from the record rather than the body, so an update that sends only "allocationEndMonth"
    // is checked against the stored method and start month. A missing or null method counts as
    // "cash".
    const QString method = record.value("allocationMethod").toString(QStringLiteral("cash"));
    if (method == QLatin1String("monthly")) {
        const QJsonValue start = record.value("allocationStartMonth");
        const QJsonValue end = record.value("allocationEndMonth");
        // Comparing as text works because valid keys put the year first and have a fixed width:
        // "2025-11" sorts after "2025-02". Equal months are allowed and cover a single month.
        if (!isMonthKey(start) || !isMonthKey(end) || start.toString() > end.toString())
            return LocalReply::error(400, QStringLiteral("归属月份不正确"));
    } else if (method != QLatin1String("cash")) {
        return LocalReply::error(400, QStringLiteral("归属方式不正确"));
    }
    // Writes the default back too, so a record saved without a method is stored with "cash".
    record.insert("allocationMethod", method);
    return std::nullopt;
}

} // namespace

QString FinanceRoutes::conflictMessage()
{
    return QStringLiteral("流水已更新，请刷新后重试");
}

// The segment matched by "*" reaches the handler as the first entry of call.arguments.
void FinanceRoutes::install(LocalService &service)
{
    service.addRoute("GET", "app/finance/transactions", &FinanceRoutes::transactions);
    service.addRoute("POST", "app/finance/transactions", &FinanceRoutes::create);
    service.addRoute("PATCH", "app/finance/transactions/*", &FinanceRoutes::update);
    service.addRoute("DELETE", "app/finance/transactions/*/trash", &FinanceRoutes::trash);
    service.addRoute("GET", "app/finance/task-choices", &FinanceRoutes::taskChoices);
    service.addRoute("GET", "app/finance/categories", &FinanceRoutes::categories);
    service.addRoute("POST", "app/finance/categories", &FinanceRoutes::addCategory);
}

LocalReply FinanceRoutes::transactions(const LocalCall &call)
{
    if (!mayRead(call))
        return noRight();
    const bool amounts = seesAmounts(call);
    QJsonArray items;
    // The loop variable is a copy, so removing the amounts changes the answer and not the ledger.
    // Both keys must go, since either one would give the sum away.
    for (QJsonObject record : call.state->finance().records()) {
        if (!amounts) {
            record.remove("amountCents");
            record.remove("amount");
        }
        items.append(record);
    }
    return LocalReply::json(
        {{"items", items}, {"allocationSupported", call.state->finance().allocationSupported()}});
}

LocalReply FinanceRoutes::create(const LocalCall &call)
{
    if (!mayEdit(call))
        return noRight();
    ServiceState &state = *call.state;
    FinanceLedger &ledger = state.finance();
    const QJsonObject body = call.jsonBody();
    const QString requestId = body.value("requestId").toString();
    // A repeated "requestId" is answered with the record made the first time, so a retried save
    // adds no second one. If that record has left the ledger since, the lookup is empty and a new
    // one is made.
    const QJsonObject earlier = ledger.record(ledger.recordForRequest(requestId));
    if (!earlier.isEmpty())
        return LocalReply::json(earlier);

    const QDateTime now = state.clock().now();
    // Defaults come before applyBody so that the body can override them. "version" and "derived"
    // are not among the keys it copies, so a client cannot set them.
    QJsonObject record {{"settled", true},
                        {"occurredOn", now.toMSecsSinceEpoch()},
                        {"note", QString()},
                        {"version", 1},
                        {"derived", false}};
    if (const auto problem = applyBody(call, body, record, true))
        return *problem;
    // Taken after the body is accepted, so a refused save uses up no id. nextNumber must follow,
    // as it belongs to the id given last.
    const QString id = ledger.nextId();
    record.insert("id", id);
    // The number is made for the day the record occurred, not the day it was saved; a value that
    // is no whole number falls back to now.
    const qint64 occurredOn = record.value("occurredOn").toInteger(now.toMSecsSinceEpoch());
    record.insert("number", ledger.nextNumber(QDateTime::fromMSecsSinceEpoch(occurredOn)));
    // A record may bring a new category with it; an empty or non-text value adds nothing to the
    // list.
    if (record.value("category").isString() && !record.value("category").toString().isEmpty())
        ledger.addCategory(record.value("category").toString());
    ledger.put(record);
    ledger.rememberRequest(requestId, id);
    state.bumpCollabStamp();
    return LocalReply::json(record);
}

LocalReply FinanceRoutes::update(const LocalCall &call)
{
    if (!mayEdit(call))
        return noRight();
    ServiceState &state = *call.state;
    QJsonObject record = state.finance().record(call.arguments.value(0));
    if (record.isEmpty())
        return LocalReply::error(404, QStringLiteral("流水不存在或已删除"));
    const QJsonObject body = call.jsonBody();
    const QJsonValue version = body.value("version");
    // The check applies only when the body names a version. With version 3 stored, 3 passes, 2 is
    // a conflict, and so is 2.5, which toInteger turns into -1.
    if (!version.isUndefined()
        && (!version.isDouble() || version.toInteger(-1) != record.value("version").toInteger()))
        return LocalReply::error(409, conflictMessage());
    // Both values are read before applyBody, which may overwrite "occurredOn" with the day of
    // settling.
    const bool wasPlanned = record.value("derived").toBool();
    const QJsonValue plannedFor = record.value("occurredOn");
    if (const auto problem = applyBody(call, body, record, false))
        return *problem;
    // Confirming a planned instalment makes it an ordinary record dated when it was settled.
    if (wasPlanned && record.value("settled").toBool()) {
        record.insert("derived", false);
        // An instalment planned for the 1st and confirmed with "occurredOn" on the 5th ends up
        // dated the 5th, with the 1st in "plannedOn". A "plannedOn" already stored or just sent is
        // kept.
        if (!record.contains("plannedOn"))
            record.insert("plannedOn", plannedFor);
    }
    // Raised on each accepted update, so another client still holding the old number is told of
    // the conflict.
    record.insert("version", record.value("version").toInteger() + 1);
    state.finance().put(record);
    state.bumpCollabStamp();
    return LocalReply::json(record);
}

LocalReply FinanceRoutes::trash(const LocalCall &call)
{
    if (!mayDelete(call))
        return LocalReply::error(403, QStringLiteral("没有删除流水的权限"));
    ServiceState &state = *call.state;
    const QString id = call.arguments.value(0);
    const QJsonObject record = state.finance().record(id);
    if (record.isEmpty())
        return LocalReply::error(404, QStringLiteral("流水不存在或已删除"));
    // A planned instalment can be trashed only after update has confirmed it, which sets "derived"
    // to false.
    if (record.value("derived").toBool())
        return LocalReply::error(400, QStringLiteral("分期计划不能单独删除"));
    // The trash entry gets the deleter's name and picture as they are at this moment.
    const QJsonObject member = memberOf(call);
    state.finance().moveToTrash(id, state.clock().now().toMSecsSinceEpoch(),
                                {{"id", call.memberId},
                                 {"name", member.value("name")},
                                 {"avatarUrl", member.value("avatarUrl")}});
    state.bumpCollabStamp();
    return LocalReply::json({{"ok", true}});
}

LocalReply FinanceRoutes::taskChoices(const LocalCall &call)
{
    if (!mayRead(call))
        return noRight();
    QJsonArray items;
    for (const QJsonObject &task : call.state->tasks()) {
        // Only the first project of a task is given. For a task without projects, at(0) is
        // undefined and "projectId" becomes an empty string.
        items.append(QJsonObject {
            {"id", task.value("id")},
            {"title", task.value("title").toString()},
            {"projectId", task.value("projectIds").toArray().at(0).toString()},
        });
    }
    return LocalReply::json({{"items", items}});
}

LocalReply FinanceRoutes::categories(const LocalCall &call)
{
    if (!mayRead(call))
        return noRight();
    return LocalReply::json(
        {{"items", QJsonArray::fromStringList(call.state->finance().categories())}});
}

LocalReply FinanceRoutes::addCategory(const LocalCall &call)
{
    if (!mayEdit(call))
        return noRight();
    // Trimmed before the test, so a name of blanks alone counts as empty.
    const QString name = call.jsonBody().value("name").toString().trimmed();
    if (name.isEmpty())
        return LocalReply::error(400, QStringLiteral("请填写分类名称"));
    call.state->finance().addCategory(name);
    call.state->bumpCollabStamp();
    return categories(call);
}
