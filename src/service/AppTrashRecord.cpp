#include "AppTrashRecord.h"

#include "JsonReading.h"
#include "Localizer.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>

std::optional<AppTrashRecord> AppTrashRecord::fromJson(const QJsonObject &json)
{
    const auto value = [&json](const char *key) { return json.value(QLatin1String(key)); };
    const auto id = jsonText(value("id"));
    const auto kind = jsonText(value("kind"));
    const auto title = jsonText(value("title"));
    const auto deletedAt = jsonUncheckedDate(value("deletedAt"));
    if (!id || !kind || !title || !deletedAt)
        return std::nullopt;

    AppTrashRecord record;
    record.id = *id;
    record.kind = *kind;
    record.title = *title;
    record.deletedAt = *deletedAt;
    record.deletedBy = jsonText(value("deletedBy")).value_or(QString());
    record.project = jsonText(value("project")).value_or(QString());
    record.deletedById = jsonText(value("deletedById")).value_or(QString());
    if (const auto avatar = jsonTrimmedText(value("avatarUrl")); avatar && !avatar->isEmpty())
        record.avatarUrl = *avatar;
    if (const QJsonValue task = value("task"); task.isObject())
        record.task = KelvraTaskRecord::fromJson(task.toObject());
    return record;
}

QString AppTrashRecord::kindLabel() const
{
    static const QHash<QString, QString> labels {
        {QStringLiteral("task"), QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "任务"))},
        {QStringLiteral("customer"), QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "客户"))},
        {QStringLiteral("receipt"), QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "收款"))},
        {QStringLiteral("video"), QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "发布"))},
        {QStringLiteral("project"), QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "项目"))},
        {QStringLiteral("staff"), QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "人事"))},
    };
    return Localizer::text(labels.value(kind, QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "记录"))));
}
