/*
 * Builds project records from the service's JSON. Qt JSON is first made into a JsonTree, and both
 * input forms then meet in the JsonNode overload of `fromJson`, which looks its fields up by enum
 * index. Only the id and the name can reject a record; other fields that are missing or of the
 * wrong kind leave an absent optional, a default or an empty list. Members, receipts and videos
 * are handed to the list readers of their own types, and a project list passes through firstPerId
 * at the end.
 */
#include "KelvraProjectRecord.h"

#include "FirstPerId.h"
#include "JsonFields.h"
#include "JsonReading.h"
#include "JsonTree.h"

#include <QJsonObject>
#include <QJsonValue>

namespace {

// The keys this reader asks for, in the order of `projectKeys`.
enum ProjectKey : qsizetype {
    // The values start at 0 and serve as indexes into the key list below. A key inserted in only
    // one of the two places shifts the ones after it, and fields are then read from the wrong key
    // without any error: producerAvatarUrlKey is 7, the eighth name in the list.
    idKey,
    nameKey,
    customerKey,
    statusKey,
    warningKey,
    producerKey,
    producerIdKey,
    producerAvatarUrlKey,
    producerAvatarColorKey,
    membersKey,
    signedOnKey,
    cycleStartKey,
    cycleEndKey,
    quotaCountKey,
    cycleAmountKey,
    termMonthsKey,
    doneCountKey,
    currentCycleDoneKey,
    completedCyclesKey,
    currentCycleKey,
    progressKey,
    cycleElapsedDaysKey,
    daysSinceLastPublishKey,
    elapsedDaysKey,
    receivableKey,
    collectedKey,
    settledCountKey,
    customerTypeKey,
    placeholderKey,
    receiptsKey,
    videosKey,
    elapsedMonthsKey,
    cooperationStartAtKey,
    cooperationEndAtKey,
    durationEndedKey,
    durationRuleKey,
    operationModeKey,
    openTaskCountKey,
    nextTaskAtKey,
    monthlyPublishedCountKey,
    publicationTargetKey,
    projectCategoryIdKey,
    contractTypeIdKey,
    versionKey,
    publishedCountKey,
    contractTypeNameKey,
    billingTypeKey,
    projectCategoryNameKey,
    levelKey,
};

const JsonFields::Keys &projectKeys()
{
    // Made once, on the first call, and never destroyed before the program ends, so every record
    // read shares the same list through the returned reference.
    static const JsonFields::Keys keys {"id",
                                        "name",
                                        "customer",
                                        "status",
                                        "warning",
                                        "producer",
                                        "producerId",
                                        "producerAvatarUrl",
                                        "producerAvatarColor",
                                        "members",
                                        "signedOn",
                                        "cycleStart",
                                        "cycleEnd",
                                        "quotaCount",
                                        "cycleAmount",
                                        "termMonths",
                                        "doneCount",
                                        "currentCycleDone",
                                        "completedCycles",
                                        "currentCycle",
                                        "progress",
                                        "cycleElapsedDays",
                                        "daysSinceLastPublish",
                                        "elapsedDays",
                                        "receivable",
                                        "collected",
                                        "settledCount",
                                        "customerType",
                                        "placeholder",
                                        "receipts",
                                        "videos",
                                        "elapsedMonths",
                                        "cooperationStartAt",
                                        "cooperationEndAt",
                                        "durationEnded",
                                        "durationRule",
                                        "operationMode",
                                        "openTaskCount",
                                        "nextTaskAt",
                                        "monthlyPublishedCount",
                                        "publicationTarget",
                                        "projectCategoryId",
                                        "contractTypeId",
                                        "version",
                                        "publishedCount",
                                        "contractTypeName",
                                        "billingType",
                                        "projectCategoryName",
                                        "level"};
    return keys;
}

} // namespace

std::optional<KelvraProjectRecord> KelvraProjectRecord::fromJson(const QJsonObject &json)
{
    // Keeps the nodes alive while the other overload reads them; the record is complete before the
    // tree goes out of scope.
    const JsonTree tree = JsonTree::fromObject(json);
    return fromJson(tree.root());
}

std::optional<KelvraProjectRecord> KelvraProjectRecord::fromJson(const JsonNode &json)
{
    // An empty object could not pass the id and name test anyway; leaving here spares the field
    // lookup.
    if (json.isEmpty())
        return std::nullopt;
    const JsonFields fields(json, projectKeys());
    // The explicit return type matters: without it the lambda would return a copy of the node. The
    // reference points into `fields` and is good only as long as that is.
    const auto value = [&fields](ProjectKey key) -> const JsonNode & { return fields[key]; };
    // The first key when it holds a string (even an empty one), else the second.
    const auto textOf = [&value](ProjectKey first, ProjectKey second) {
        // The choice goes by presence, not content. For the level, "projectCategoryName": "" with
        // "level": "A" gives the empty text, while a missing "projectCategoryName" gives "A".
        if (auto text = jsonText(value(first)))
            return text;
        return jsonText(value(second));
    };

    const auto id = jsonText(value(idKey));
    const auto name = jsonText(value(nameKey));
    // An empty id is accepted as long as it is a string, but an empty name is not. The name is
    // tested untrimmed, so one made of blanks passes.
    if (!id || !name || name->isEmpty())
        return std::nullopt;

    KelvraProjectRecord record;
    record.id = *id;
    record.name = *name;
    record.customer = jsonText(value(customerKey));
    // The newer-looking and the plain key both feed one field, so a reader of the record cannot
    // tell which of them supplied the text.
    record.billingType = textOf(contractTypeNameKey, billingTypeKey);
    record.status = jsonText(value(statusKey));
    record.level = textOf(projectCategoryNameKey, levelKey);
    record.warning = jsonText(value(warningKey));
    record.producer = jsonText(value(producerKey));
    record.producerId = jsonText(value(producerIdKey));
    record.producerAvatarUrl = normalizedImageURL(jsonText(value(producerAvatarUrlKey)));
    record.producerAvatarColor = jsonText(value(producerAvatarColorKey)).value_or(QString());
    // Uses the list overload without shared texts, and accepts a name string, a single object or
    // an array of objects.
    record.members = KelvraPerson::list(value(membersKey));
    record.signedOn = jsonDate(value(signedOnKey));
    record.cycleStart = jsonDate(value(cycleStartKey));
    record.cycleEnd = jsonDate(value(cycleEndKey));
    record.quotaCount = jsonInt(value(quotaCountKey));
    record.cycleAmount = jsonInt(value(cycleAmountKey));
    record.termMonths = jsonInt(value(termMonthsKey));
    record.doneCount = jsonInt(value(doneCountKey));
    record.currentCycleDone = jsonInt(value(currentCycleDoneKey));
    record.completedCycles = jsonInt(value(completedCyclesKey));
    record.currentCycle = jsonInt(value(currentCycleKey));
    // Only a JSON number counts; a number written as a string leaves the progress absent. A 0 is
    // present and so stays distinct from no progress.
    if (value(progressKey).isDouble())
        record.progress = value(progressKey).toDouble();
    record.cycleElapsedDays = jsonInt(value(cycleElapsedDaysKey));
    record.daysSinceLastPublish = jsonInt(value(daysSinceLastPublishKey));
    record.elapsedDays = jsonInt(value(elapsedDaysKey));
    record.receivable = jsonInt(value(receivableKey));
    record.collected = jsonInt(value(collectedKey));
    record.settledCount = jsonInt(value(settledCountKey));
    record.customerType = jsonText(value(customerTypeKey));
    // A missing flag and a false one become the same here, whereas durationEnded below keeps
    // absent, false and true apart.
    record.placeholder = jsonFlag(value(placeholderKey)).value_or(false);
    record.receipts = KelvraReceiptRecord::list(value(receiptsKey));
    record.videos = KelvraVideoRecord::list(value(videosKey));
    record.elapsedMonths = jsonInt(value(elapsedMonthsKey));
    record.cooperationStartAt = jsonDate(value(cooperationStartAtKey));
    record.cooperationEndAt = jsonDate(value(cooperationEndAtKey));
    record.durationEnded = jsonFlag(value(durationEndedKey));
    record.durationRule = jsonText(value(durationRuleKey)).value_or(QString());
    record.operationMode = jsonText(value(operationModeKey));
    record.openTaskCount = jsonInt(value(openTaskCountKey));
    record.nextTaskAt = jsonDate(value(nextTaskAtKey));
    record.monthlyPublishedCount = jsonInt(value(monthlyPublishedCountKey));
    record.publicationTarget = jsonInt(value(publicationTargetKey));
    record.projectCategoryId = jsonText(value(projectCategoryIdKey));
    record.contractTypeId = jsonText(value(contractTypeIdKey));
    // A missing or unreadable version becomes 0, so 0 cannot be told from a version the service
    // sent as 0.
    record.version = jsonInt(value(versionKey)).value_or(0);
    record.publishedCount = jsonInt(value(publishedCountKey));
    return record;
}

QList<KelvraProjectRecord> KelvraProjectRecord::list(const QJsonValue &json)
{
    // Any JSON value may come in here; the shape is judged in the JsonNode overload, not before
    // the tree is made.
    const JsonTree tree = JsonTree::fromValue(json);
    return list(tree.root());
}

QList<KelvraProjectRecord> KelvraProjectRecord::list(const JsonNode &json)
{
    // The lambda picks the JsonNode overload, since the bare name `fromJson` would be ambiguous.
    // Rejected objects are left out first, so firstPerId sees only records with a string id and a
    // non-empty name.
    return firstPerId(
        jsonObjectList(json, [](const JsonNode &object) { return fromJson(object); }));
}
