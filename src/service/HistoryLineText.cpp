/*
 * Turns one history entry into two lines of display text: actor and time, then what was done. The
 * second line prefers the label of a known action and otherwise names the changed fields. Both
 * label tables hold untranslated source texts, which pass through Localizer when a line is built.
 */
#include "HistoryLineText.h"

#include "JsonReading.h"
#include "Localizer.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <algorithm>

namespace {

// A case-sensitive prefix test: "ou_12" counts as an id, "OU_12" does not.
bool looksLikeActorID(const QString &name)
{
    for (const char *prefix : {"ou_", "rec", "org-", "usr_"}) {
        if (name.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

// Falls back to the general word for a member when the name is blank, repeats the actor's id or
// looks like an id, so that raw ids are not shown.
QString actorText(const QJsonObject &entry)
{
    const QString name
        = jsonTrimmedText(entry.value(QLatin1String("actorName"))).value_or(QString());
    const QString actorID = jsonText(entry.value(QLatin1String("actorId"))).value_or(QString());
    if (name.isEmpty() || name == actorID || looksLikeActorID(name))
        return Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "成员")));
    return name;
}

QString timeText(const QJsonObject &entry)
{
    const auto at = jsonDate(entry.value(QLatin1String("at")));
    // Without a readable time the separator goes too, and the first line is the actor alone.
    if (!at)
        return {};
    return QStringLiteral(" · ") + at->toLocalTime().toString(QStringLiteral("MM-dd HH:mm"));
}

QString detailText(const QJsonObject &entry)
{
    // An action without a label in the table is not shown; the entry then falls through to its
    // changed fields.
    if (const auto action = jsonText(entry.value(QLatin1String("action")))) {
        const auto label = historyActionLabels().constFind(*action);
        if (label != historyActionLabels().cend())
            return Localizer::text(*label);
    }
    QStringList labels;
    // Only the keys of "after" matter here; the new values are not shown.
    const QJsonObject after = jsonObject(entry.value(QLatin1String("after")));
    for (auto it = after.begin(); it != after.end(); ++it) {
        const auto label = historyFieldLabels().constFind(it.key());
        // Different keys can share a label: "最后状态" and "任务状态" both give "任务状态", which is listed
        // and counted once. Keys without a label are skipped.
        if (label != historyFieldLabels().cend() && !labels.contains(*label))
            labels.append(*label);
    }
    if (labels.isEmpty())
        return Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "更新了任务")));
    // The labels are BMP texts, so UTF-16 order is code point order; they are sorted as keys and
    // looked up afterwards.
    std::sort(labels.begin(), labels.end());
    QStringList shownLabels;
    // Takes the first three labels after sorting, or all of them when there are fewer.
    for (const QString &label : labels.mid(0, 3))
        shownLabels << Localizer::text(label);
    const QString shown
        = shownLabels.join(Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "、"))));
    // With five labels, three are named and %2 gives 5, the total rather than the two left out.
    if (labels.size() > 3)
        return Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "修改了%1等%2项")))
            .arg(shown)
            .arg(labels.size());
    return Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "修改了%1"))).arg(shown);
}

} // namespace

// If a key is repeated in the pairs, the last label wins, as QHash::insert replaces the value.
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
    // Built on the first call and shared afterwards, so the returned reference stays valid. The
    // macro only marks the literals for translation and leaves them unchanged.
    static const QHash<QString, QString> labels = historyLabelDictionary({
        {"create", QT_TRANSLATE_NOOP("Kelvra", "创建了任务")},
        {"publish", QT_TRANSLATE_NOOP("Kelvra", "完成发布")},
        {"return_screen", QT_TRANSLATE_NOOP("Kelvra", "驳回修改")},
        {"pass_screen", QT_TRANSLATE_NOOP("Kelvra", "审核通过")},
        {"dispatch_task", QT_TRANSLATE_NOOP("Kelvra", "安排了任务")},
        {"complete_topic", QT_TRANSLATE_NOOP("Kelvra", "完成选题")},
        {"complete_script", QT_TRANSLATE_NOOP("Kelvra", "完成脚本")},
        {"complete_shoot", QT_TRANSLATE_NOOP("Kelvra", "完成拍摄")},
        {"complete_edit", QT_TRANSLATE_NOOP("Kelvra", "提交了剪辑")},
        {"terminate_task", QT_TRANSLATE_NOOP("Kelvra", "终止了任务")},
        {"restore_task", QT_TRANSLATE_NOOP("Kelvra", "恢复了任务")},
        {"set_review_status", QT_TRANSLATE_NOOP("Kelvra", "更新了审核状态")},
    });
    return labels;
}

const QHash<QString, QString> &historyFieldLabels()
{
    // The keys are matched exactly against those of the "after" object and must not be translated;
    // only the labels are display text.
    static const QHash<QString, QString> labels = historyLabelDictionary({
        {"任务内容", QT_TRANSLATE_NOOP("Kelvra", "内容")},
        {"任务备注", QT_TRANSLATE_NOOP("Kelvra", "备注")},
        {"负责人", QT_TRANSLATE_NOOP("Kelvra", "负责人")},
        {"截止时间", QT_TRANSLATE_NOOP("Kelvra", "截止时间")},
        {"脚本", QT_TRANSLATE_NOOP("Kelvra", "脚本")},
        {"发布链接", QT_TRANSLATE_NOOP("Kelvra", "发布链接")},
        {"发布文案", QT_TRANSLATE_NOOP("Kelvra", "文案")},
        {"发布封面", QT_TRANSLATE_NOOP("Kelvra", "封面")},
        {"任务类型", QT_TRANSLATE_NOOP("Kelvra", "工序")},
        {"审核状态", QT_TRANSLATE_NOOP("Kelvra", "审核状态")},
        {"返工意见", QT_TRANSLATE_NOOP("Kelvra", "返工意见")},
        {"本站已圈", QT_TRANSLATE_NOOP("Kelvra", "完成标记")},
        {"是否完成", QT_TRANSLATE_NOOP("Kelvra", "完成状态")},
        {"最后状态", QT_TRANSLATE_NOOP("Kelvra", "任务状态")},
        {"任务状态", QT_TRANSLATE_NOOP("Kelvra", "任务状态")},
    });
    return labels;
}

QString historyLineText(const QJsonObject &entry)
{
    // The line break is always present, as detailText falls back to a general text when it finds
    // nothing to name.
    return actorText(entry) + timeText(entry) + QLatin1Char('\n') + detailText(entry);
}
