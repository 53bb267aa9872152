#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class QJsonObject;

// The editable fields of one task or subtask as the task detail edits them, with the version
// the edits are based on. The version travels with the draft but never makes two drafts differ.
struct TaskDetailDraft
{
    QString title;
    QString remark;
    QString scriptUrl;
    QString caption;
    QString cover;
    QString publishUrl;
    QString assigneeId;
    std::optional<QDateTime> dueAt;
    bool circled = false;
    qint64 version = 0;

    // The task fields a draft is taken from (the model fills it from its task value).
    struct TaskFields
    {
        QString note;
        QString taskRemark;
        std::optional<QString> scriptUrl;
        std::optional<QString> caption;
        std::optional<QString> coverURL;
        std::optional<QString> publishUrl;
        QStringList assigneeIds;
        std::optional<QDateTime> dueDate;
        bool stationCircled = false;
        qint64 version = 0;
    };

    // Texts trimmed, the first assignee id as is, the deadline cut down to the whole minute.
    static TaskDetailDraft fromTaskFields(const TaskFields &task);
    // The instant cut toward the earlier whole minute, also before 1970.
    static QDateTime minuteFloor(const QDateTime &date);

    // The body of the task PATCH: the fields in which edited differs from starting, and
    // "expectedVersion" when the starting draft has a version above 0.
    static QJsonObject patchBody(const TaskDetailDraft &edited, const TaskDetailDraft &starting);

    // Equal in every field but version.
    bool operator==(const TaskDetailDraft &other) const;
};

// Same entry count and an equal draft under every key of the first map.
bool taskDetailDraftsEqual(const QHash<QString, TaskDetailDraft> &first,
                           const QHash<QString, TaskDetailDraft> &second);
