/*
 * Turns the service's JSON for videos into records. The object and list readers each have an
 * overload for Qt's JSON values, which builds a tree and hands its root to the overload for nodes,
 * so both inputs follow the same rules. The node reader looks up its keys together and then picks
 * each value by position.
 */
#include "KelvraVideoRecord.h"

#include "FirstPerId.h"
#include "JsonFields.h"
#include "JsonReading.h"
#include "JsonTree.h"
#include "VideoTexts.h"

#include <QJsonObject>
#include <QJsonValue>

namespace {

// The keys this reader asks for, in the order of `videoKeys`.
enum VideoKey : qsizetype {
    // Each enumerator is an index into the list in videoKeys(), so a key is added or moved in both
    // places alike: giftKey is 6 and "gift" is the entry at index 6.
    idKey,
    publishedAtKey,
    captionKey,
    urlKey,
    coverURLKey,
    statusKey,
    giftKey,
    seqKey,
    projectKey,
    projectIdKey,
    selfOperatedKey,
};

const JsonFields::Keys &videoKeys()
{
    static const JsonFields::Keys keys {"id",       "publishedAt", "caption",     "url",
                                        "coverURL", "status",      "gift",        "seq",
                                        "project",  "projectId",   "selfOperated"};
    return keys;
}

} // namespace

std::optional<KelvraVideoRecord> KelvraVideoRecord::fromJson(const QJsonObject &json)
{
    const JsonTree tree = JsonTree::fromObject(json);
    return fromJson(tree.root());
}

std::optional<KelvraVideoRecord> KelvraVideoRecord::fromJson(const JsonNode &json)
{
    const JsonFields fields(json, videoKeys());
    // Takes a VideoKey rather than a number, so a bare index does not compile.
    const auto value = [&fields](VideoKey key) -> const JsonNode & { return fields[key]; };
    const auto id = jsonText(value(idKey));
    if (!id)
        return std::nullopt;
    KelvraVideoRecord record;
    record.id = *id;
    record.publishedAt = jsonDate(value(publishedAtKey));
    record.caption = jsonText(value(captionKey));
    record.url = jsonText(value(urlKey));
    record.coverURL = jsonText(value(coverURLKey));
    record.status = videoStatusText(jsonText(value(statusKey)));
    record.gift = jsonGiftFlag(value(giftKey).toJsonValue());
    record.seq = jsonInt(value(seqKey));
    record.project = jsonText(value(projectKey));
    record.projectId = jsonText(value(projectIdKey));
    // An unreadable flag counts as false here, while seq and the optional texts stay absent.
    record.selfOperated = jsonFlag(value(selfOperatedKey)).value_or(false);
    return record;
}

QList<KelvraVideoRecord> KelvraVideoRecord::list(const QJsonValue &json)
{
    const JsonTree tree = JsonTree::fromValue(json);
    return list(tree.root());
}

QList<KelvraVideoRecord> KelvraVideoRecord::list(const JsonNode &json)
{
    // The lambda picks the node overload; the overloaded name fromJson could not be passed by
    // itself.
    return firstPerId(
        jsonObjectList(json, [](const JsonNode &object) { return fromJson(object); }));
}
