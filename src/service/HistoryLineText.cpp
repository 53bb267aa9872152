#include "HistoryLineText.h"

#include "JsonReading.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <algorithm>

namespace {

bool looksLikeActorID(const QString &name)
{
    for (const char *prefix : {"ou_", "rec", "org-", "usr_"}) {
        if (name.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

QString actorText(const QJsonObject &entry)
{
    const QString name
        = jsonTrimmedText(entry.value(QLatin1String("actorName"))).value_or(QString());
    const QString actorID = jsonText(entry.value(QLatin1String("actorId"))).value_or(QString());
    if (name.isEmpty() || name == actorID || looksLikeActorID(name))
        return QStringLiteral("成员");
    return name;
}

QString timeText(const QJsonObject &entry)
{
    const auto at = jsonDate(entry.value(QLatin1String("at")));
    if (!at)
        return {};
    return QStringLiteral(" · ") + at->toLocalTime().toString(QStringLiteral("MM-dd HH:mm"));
}

QString detailText(const QJsonObject &entry)
{
    if (const auto action = jsonText(entry.value(QLatin1String("action")))) {
        const auto label = historyActionLabels().constFind(*action);
        if (label != historyActionLabels().cend())
            return *label;
    }
    QStringList labels;
    const QJsonObject after = jsonObject(entry.value(QLatin1String("after")));
    for (auto it = after.begin(); it != after.end(); ++it) {
        const auto label = historyFieldLabels().constFind(it.key());
        if (label != historyFieldLabels().cend() && !labels.contains(*label))
            labels.append(*label);
    }
    if (labels.isEmpty())
        return QStringLiteral("更新了任务");
    // The labels are BMP texts, so UTF-16 order is code point order.
    std::sort(labels.begin(), labels.end());
    const QString shown = labels.mid(0, 3).join(QStringLiteral("、"));
    if (labels.size() > 3)
        return QStringLiteral("修改了%1等%2项").arg(shown).arg(labels.size());
    return QStringLiteral("修改了%1").arg(shown);
}

} // namespace

QHash<QString, QString>
historyLabelDictionary(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    QHash<QString, QString> dictionary;
    dictionary.reserve(qsizetype(pairs.size()));
    for (const auto &[key, label] : pairs)
        dictionary.insert(QString::fromUtf8(key), QString::fromUtf8(label));
    return dictionary;
}

const QHash<QString, QString> &historyActionLabels()
{
    static const QHash<QString, QString> labels = historyLabelDictionary({
        {"create", "创建了任务"},
        {"publish", "完成发布"},
        {"return_screen", "驳回修改"},
        {"pass_screen", "审核通过"},
        {"dispatch_task", "安排了任务"},
        {"complete_topic", "完成选题"},
        {"complete_script", "完成脚本"},
        {"complete_shoot", "完成拍摄"},
        {"complete_edit", "提交了剪辑"},
        {"terminate_task", "终止了任务"},
        {"restore_task", "恢复了任务"},
        {"set_review_status", "更新了审核状态"},
    });
    return labels;
}

const QHash<QString, QString> &historyFieldLabels()
{
    static const QHash<QString, QString> labels = historyLabelDictionary({
        {"任务内容", "内容"},
        {"任务备注", "备注"},
        {"负责人", "负责人"},
        {"截止时间", "截止时间"},
        {"脚本", "脚本"},
        {"发布链接", "发布链接"},
        {"发布文案", "文案"},
        {"发布封面", "封面"},
        {"任务类型", "工序"},
        {"审核状态", "审核状态"},
        {"返工意见", "返工意见"},
        {"本站已圈", "完成标记"},
        {"是否完成", "完成状态"},
        {"最后状态", "任务状态"},
        {"任务状态", "任务状态"},
    });
    return labels;
}

QString historyLineText(const QJsonObject &entry)
{
    return actorText(entry) + timeText(entry) + QLatin1Char('\n') + detailText(entry);
}
