/*
 * Builds the account record from one JSON object: the two required texts are read first, and the
 * rest is filled in only once both are there. Most other texts fall back to an empty string and
 * flags to false, so a partly filled answer still gives a viewer.
 */
#include "KelvraViewer.h"

#include "JsonReading.h"

#include <QJsonObject>
#include <QJsonValue>

std::optional<KelvraViewer> KelvraViewer::fromJson(const QJsonObject &json)
{
    if (json.isEmpty())
        return std::nullopt;
    const auto value = [&json](const char *key) { return json.value(QLatin1String(key)); };
    const auto openId = jsonText(value("openId"));
    const auto name = jsonText(value("name"));
    // Tests presence, not content: an empty string that was read as text passes.
    if (!openId || !name)
        return std::nullopt;

    KelvraViewer viewer;
    viewer.openId = *openId;
    viewer.name = *name;
    viewer.accountId = jsonText(value("accountId")).value_or(QString());
    // Kept optional, unlike the texts around it, so an absent address stays distinct from an empty
    // one.
    viewer.avatarUrl = jsonText(value("avatarUrl"));
    viewer.title = jsonText(value("title")).value_or(QString());
    viewer.department = jsonText(value("department")).value_or(QString());
    viewer.isSuper = jsonFlag(value("isSuper")).value_or(false);
    viewer.permissions = StaffPermissions::fromJSON(jsonObject(value("permissions")));
    viewer.ledger = jsonText(value("ledger")).value_or(QString());
    viewer.importedData = jsonFlag(value("importedData")).value_or(false);
    viewer.needsOrg = jsonFlag(value("needsOrg")).value_or(false);
    viewer.awaitingAllow = jsonFlag(value("awaitingAllow")).value_or(false);
    viewer.joinCode = jsonText(value("joinCode")).value_or(QString());
    viewer.email = jsonTrimmedText(value("email")).value_or(QString());
    viewer.phone = jsonText(value("phone")).value_or(QString());
    viewer.needsPhone = jsonFlag(value("needsPhone")).value_or(false);
    viewer.avatarColor = jsonText(value("avatarColor")).value_or(QString());
    // The JSON key is shorter than the field's name.
    viewer.organizationCreatedAt = jsonDate(value("orgCreatedAt"));
    return viewer;
}
