/*
 * Picks the known permission flags out of a JSON object, one section at a time. The key helpers
 * turn the module, field and delete target lists into accepted names, and readFlags looks up just
 * those, so other keys are dropped. StaffPermissions::fromRaw later lays the result over a base.
 */
#include "PermissionRaw.h"

#include "JsonReading.h"
#include "PermissionDeleteTarget.h"
#include "PermissionField.h"
#include "PermissionModule.h"

#include <QJsonObject>
#include <QStringList>

namespace {

// A value that is no flag leaves no entry, which keeps "not said" apart from an explicit false.
void readFlags(const QJsonObject &object, const QStringList &keys, QMap<QString, bool> &into)
{
    for (const QString &key : keys) {
        if (const std::optional<bool> flag = jsonFlag(object.value(key)))
            into.insert(key, *flag);
    }
}

QStringList moduleKeys()
{
    QStringList keys;
    for (PermissionModule module : allPermissionModules())
        keys << permissionModuleRawValue(module);
    return keys;
}

QStringList fieldKeys()
{
    QStringList keys;
    for (PermissionField field : allPermissionFields())
        keys << permissionFieldRawValue(field);
    return keys;
}

QStringList deleteKeys()
{
    QStringList keys;
    for (PermissionDeleteTarget target : allPermissionDeleteTargets())
        keys << permissionDeleteTargetRawValue(target);
    return keys;
}

} // namespace

PermissionRaw PermissionRaw::fromJSON(const std::optional<QJsonObject> &object)
{
    const QJsonObject json = object.value_or(QJsonObject());
    PermissionRaw raw;
    // Module flags sit at the top level of the object, the other groups in nested objects.
    readFlags(json, moduleKeys(), raw.modules);
    readFlags(jsonObject(json.value(QLatin1String("fields"))), fieldKeys(), raw.fields);
    // "review" is an edit right that belongs to no module key, so it is added by hand.
    readFlags(jsonObject(json.value(QLatin1String("edit"))),
              moduleKeys() << QStringLiteral("review"), raw.edit);
    readFlags(jsonObject(json.value(QLatin1String("delete"))), deleteKeys(), raw.deleteRights);
    readFlags(jsonObject(json.value(QLatin1String("fieldEdit"))),
              {QStringLiteral("cycleAmount"), QStringLiteral("financeLedger")}, raw.fieldEdit);
    raw.allowed = jsonFlag(json.value(QLatin1String("allowed")));
    return raw;
}
