#pragma once

#include "LocalReply.h"

#include <QString>

class LocalService;
struct LocalCall;

// The writes and reads of one task under "app/tasks/<id>". Writes that carry a positive
// "expectedVersion" are refused with 409 when the task's "version" differs; every write
// raises the task's version and the task cursor and is recorded in the task's history. A write
// that completes or terminates a task moves it to the archive; writes act on live tasks only.
class TaskWriteRoutes
{
public:
    static void install(LocalService &service);

    static inline const QString conflictMessage = QStringLiteral("任务已更新，请刷新后重试");

    // A live or archived task.
    static LocalReply task(const LocalCall &call);
    // Assignee, deadline and the task detail's fields.
    static LocalReply patch(const LocalCall &call);
    // Completes the shoot; answers "completed" and the edit tasks it made in "edits".
    static LocalReply completeShoot(const LocalCall &call);
    // Puts the edit and its items in review; answers "submitted", "items", "reviewStatus".
    static LocalReply submitEdit(const LocalCall &call);
    // Passes the review; answers "completed" and the publish task it made in "items".
    static LocalReply passScreen(const LocalCall &call);
    // Hands the task and its listed items to one person with one deadline.
    static LocalReply dispatch(const LocalCall &call);
    // Publishes the items ("id", "url", "caption", "cover"); answers "published".
    static LocalReply publish(const LocalCall &call);
    // Brings a trashed, archived or terminated task back into work; answers the task.
    static LocalReply restore(const LocalCall &call);
    static LocalReply history(const LocalCall &call);
    // Completes the topic; answers "completed" and the script tasks it made in "items".
    static LocalReply completeTopic(const LocalCall &call);
    // Completes the script with its link; answers "completed" and the shoot tasks in "shoots".
    static LocalReply completeScript(const LocalCall &call);
    // Returns a reviewed task for revision with a reason; answers "completed".
    static LocalReply returnScreen(const LocalCall &call);
    // Terminates a task with a reason; answers the task itself.
    static LocalReply terminate(const LocalCall &call);
    // POST "app/tasks": one task per title of one kind in one project; answers "items".
    static LocalReply create(const LocalCall &call);
};
