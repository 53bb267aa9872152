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
    // The kind names one record. Where the word is also a page's name ("任务" is the task centre,
    // "项目" the projects page, "发布" the publish centre), its entry for this use reads as one
    // record of the kind; the others read as their plain entries.
    static constexpr MarkedKey task
        = QT_TRANSLATE_NOOP3("Kelvra", "任务", "kind of a deleted record");
    static constexpr MarkedKey project
        = QT_TRANSLATE_NOOP3("Kelvra", "项目", "kind of a deleted record");
    static constexpr MarkedKey video
        = QT_TRANSLATE_NOOP3("Kelvra", "发布", "kind of a deleted record");
    static const QHash<QString, QString> labels {
        {QStringLiteral("task"), QString::fromUtf8(task.source)},
        {QStringLiteral("customer"), QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "客户"))},
        {QStringLiteral("receipt"), QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "收款"))},
        {QStringLiteral("video"), QString::fromUtf8(video.source)},
        {QStringLiteral("project"), QString::fromUtf8(project.source)},
        {QStringLiteral("staff"), QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "人事"))},
    };
    // The three share their use; the other kinds have none and read as their plain entries.
    constexpr const char *kindUse = task.comment;
    return Localizer::text(labels.value(kind, QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "记录"))),
                           kindUse);
}
