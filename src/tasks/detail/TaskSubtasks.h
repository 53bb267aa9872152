#pragma once

#include "ProjectPerson.h"
#include "TaskDetailDraft.h"
#include "TodayTask.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>
#include <utility>

class TaskDetailContext;
class TaskDetailModel;
struct KelvraTaskRecord;

struct TaskSubtasksState
{
    QList<TodayTask> localChildren;
    QHash<QString, QString> childTitleDrafts;
    QHash<QString, bool> childCompletedOverrides;
    QSet<int> completedSubtasks;
    QSet<QString> savingChildIds;
    std::optional<QString> childHint;
    bool isAddingChild = false;
    QHash<QString, TaskDetailDraft> savedDrafts;
    QList<TodayTask> pendingDeletedChildren;

    static constexpr int maxScriptQuantity = 20;
};

// The overlay's items: the local list of subtasks with their titles and done marks, adding and
// deleting rows, the drafts each item would save and the baseline they are compared with, and
// the creation of the rows that exist only in the overlay.
class TaskSubtasks
{
public:
    TaskSubtasks(const TaskDetailContext &context, const TodayTask &task);

    const TaskSubtasksState &state() const { return m_state; }
    // A child without a person takes the parent's.
    static TodayTask localChild(const TodayTask &child, const TodayTask &parent);
    static QList<TodayTask> removeChildren(const QList<TodayTask> &children, const QString &id);
    std::optional<int> rowOf(const QString &id) const;
    std::optional<QString> childId(int index) const;
    bool isChildDone(const TodayTask &child) const;
    QList<TodayTask> completedChildren() const;
    // The done items the stage hands on.
    QList<TodayTask> childrenToAdvance() const;
    QString childTitle(const TodayTask &child) const;
    QString childTitleText(const TodayTask &child) const;
    void setChildTitleText(const QString &text, const TodayTask &child);
    std::pair<QString, TaskDetailDraft> childDraft(int position, const TodayTask &child) const;
    QHash<QString, TaskDetailDraft> currentDrafts() const;

    // Rows.
    void toggleChildCompletion(const TodayTask &child);
    void setChildCompleted(const TodayTask &child, bool done);
    bool canDeleteChild(const TodayTask &child) const;
    void deleteChild(const TodayTask &child);
    bool canAddChild() const;
    void addChild();
    void insertLocalChild(const TodayTask &child, const QString &id,
                          const std::optional<QDateTime> &due,
                          const std::optional<ProjectPerson> &nextPerson,
                          const std::optional<QDateTime> &nextDue);
    void removeLocalChild(const TodayTask &child);
    void setChildHint(const std::optional<QString> &hint);
    // The person becomes the assignee of the row, or of every row without one.
    void assignPerson(const ProjectPerson &person, std::optional<int> row);

    // Creating the rows that exist only in the overlay.
    struct CreationRequest
    {
        QString kind;
        QString projectId;
        QString assigneeId;
        QDateTime dueAt;
        QString title;
        std::optional<QString> parentId;
    };
    std::optional<CreationRequest> creationRequest(const QString &id,
                                                   const TaskDetailDraft &draft) const;
    // The task the service created; fails with StoreFailure.
    QCoro::Task<TodayTask> createLocalChild(QString id, TaskDetailDraft draft);
    void adoptSavedChild(const QString &oldId, TodayTask created);

    // The saved baseline and what the save and the live task give back.
    void fillMissingTitleDrafts();
    void takeSavedDrafts();
    void recordSavedDraft(const QString &id, const TaskDetailDraft &draft);
    void forgetSavedDraft(const QString &id);
    void forgetDeletedChild(const QString &id);
    void takeSaveResults(const QHash<QString, TaskDetailDraft> &prepared);
    void resyncFromChildren(const QList<TodayTask> &children);
    void takeLiveRemarks(const QList<TodayTask> &live, bool intoSavedDrafts);
    void takeServerRecord(const KelvraTaskRecord &record, const QString &childId);

private:
    friend class TaskDetailTestAccess;

    TaskDetailModel &hub() const;
    void moveChildEntries(const QString &oldId, const QString &newId);
    ProjectPerson defaultChildAssignee() const;

    const TaskDetailContext &m_context;
    TaskSubtasksState m_state;
};
