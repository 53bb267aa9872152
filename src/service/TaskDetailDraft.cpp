/*
 * Turns a task's fields into an editable draft, and two drafts into a patch holding just their
 * differences. Because fromTaskFields() trims texts and cuts the deadline to the minute, outer
 * spaces or seconds lost there do not count as an edit when both drafts start from it. Comparing
 * drafts, alone or in maps, ignores the version, which matters only for the patch.
 */
#include "TaskDetailDraft.h"

#include "JsonReading.h"

#include <QJsonObject>

#include <limits>

TaskDetailDraft TaskDetailDraft::fromTaskFields(const TaskFields &task)
{
    TaskDetailDraft draft;
    draft.title = trimmedText(task.note);
    draft.remark = trimmedText(task.taskRemark);
    draft.scriptUrl = trimmedText(task.scriptUrl.value_or(QString()));
    draft.caption = trimmedText(task.caption.value_or(QString()));
    draft.cover = trimmedText(task.coverURL.value_or(QString()));
    draft.publishUrl = trimmedText(task.publishUrl.value_or(QString()));
    draft.assigneeId = task.assigneeIds.isEmpty() ? QString() : task.assigneeIds.first();
    if (task.dueDate)
        draft.dueAt = minuteFloor(*task.dueDate);
    draft.circled = task.stationCircled;
    draft.version = task.version;
    return draft;
}

QDateTime TaskDetailDraft::minuteFloor(const QDateTime &date)
{
    constexpr qint64 minute = 60 * 1000;
    const qint64 milliseconds = date.toMSecsSinceEpoch();
    // Division rounds toward zero, so -90000 ms gives -60000, which is later than the input; the
    // step below takes it to -120000.
    qint64 floored = milliseconds / minute * minute;
    // Near the smallest qint64 the subtraction would overflow, so there the truncated value stays.
    if (floored > milliseconds && floored >= std::numeric_limits<qint64>::min() + minute)
        floored -= minute;
    return QDateTime::fromMSecsSinceEpoch(floored, Qt::UTC);
}

QJsonObject TaskDetailDraft::patchBody(const TaskDetailDraft &edited,
                                       const TaskDetailDraft &starting)
{
    QJsonObject body;
    // The version comes from the starting draft, the state the edits were made on; edited.version
    // is not read.
    if (starting.version > 0)
        body.insert(QLatin1String("expectedVersion"), starting.version);
    // A cleared text differs from its starting value and goes out as an empty string, not as null.
    const auto addText
        = [&body](const char *key, const QString &editedText, const QString &startingText) {
              if (editedText != startingText)
                  body.insert(QLatin1String(key), editedText);
          };
    addText("content", edited.title, starting.title);
    addText("remark", edited.remark, starting.remark);
    // A deadline removed in the draft is sent as null, so the service drops it too.
    if (edited.dueAt && edited.dueAt != starting.dueAt)
        body.insert(QLatin1String("dueAt"), edited.dueAt->toMSecsSinceEpoch());
    else if (!edited.dueAt && starting.dueAt)
        body.insert(QLatin1String("dueAt"), QJsonValue::Null);
    addText("assigneeId", edited.assigneeId, starting.assigneeId);
    addText("scriptUrl", edited.scriptUrl, starting.scriptUrl);
    addText("cover", edited.cover, starting.cover);
    addText("caption", edited.caption, starting.caption);
    if (edited.circled != starting.circled)
        body.insert(QLatin1String("stationCircled"), edited.circled);
    addText("publishUrl", edited.publishUrl, starting.publishUrl);
    return body;
}

bool TaskDetailDraft::operator==(const TaskDetailDraft &other) const
{
    return title == other.title && remark == other.remark && scriptUrl == other.scriptUrl
        && caption == other.caption && cover == other.cover && publishUrl == other.publishUrl
        && assigneeId == other.assigneeId && dueAt == other.dueAt && circled == other.circled;
}

bool taskDetailDraftsEqual(const QHash<QString, TaskDetailDraft> &first,
                           const QHash<QString, TaskDetailDraft> &second)
{
    // Maps sharing the same data are equal without a look at any draft.
    if (first.isSharedWith(second))
        return true;
    // With equal sizes, finding each key of the first map in the second leaves no room for an
    // extra key there.
    if (first.size() != second.size())
        return false;
    for (auto it = first.cbegin(); it != first.cend(); ++it) {
        const auto other = second.constFind(it.key());
        if (other == second.cend() || !(*other == it.value()))
            return false;
    }
    return true;
}
