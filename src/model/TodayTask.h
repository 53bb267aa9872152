#pragma once

#include "OptionalDateTime.h"
#include "OptionalText.h"
#include "TaskStage.h"
#include "TodayTaskDetails.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Clock;
class QLocale;
struct AccountProject;
struct KelvraAccount;
struct KelvraPerson;
struct KelvraTaskRecord;

// The app-wide value of one task, or of a folded group of tasks of one day, project and stage.
struct TodayTask
{
    QString id;
    QString recordId;
    QString phase;
    QString status;
    QString project;
    qint64 quantity = 1;
    QString note;
    QColor statusColor;
    QString assigneeName;
    OptionalDateTime dueDate;
    OptionalDateTime createdDate;
    QStringList assigneeIds;
    std::optional<qint64> elapsedDays;
    OptionalText parentId;
    QStringList projectIds;
    QList<TodayTask> children;
    QList<TodayTask> allChildren;
    OptionalText reviewStatus;
    QString dispatchNext;
    QString taskRemark;
    qint64 version = 0;
    // The flags sit together: a task is copied often and its padding adds up.
    std::optional<bool> completedFlag;
    std::optional<bool> overdueFlag;
    bool terminated = false;
    bool stationCircled = false;
    bool dispatchHold = false;

    // The fields a fold leaves as they are, shared by the copies of a task (see
    // TodayTaskDetails); a setter given the value held copies nothing.
    const QList<qint64> &scheduledDates() const { return m_details.get().scheduledDates; }
    const QString &deliveryTime() const { return m_details.get().deliveryTime; }
    void setDeliveryTime(QString value) { m_details.set<&Details::deliveryTime>(std::move(value)); }
    const OptionalText &actionStatus() const { return m_details.get().actionStatus; }
    void setActionStatus(OptionalText value)
    {
        m_details.set<&Details::actionStatus>(std::move(value));
    }
    const OptionalDateTime &terminatedAt() const { return m_details.get().terminatedAt; }
    void setTerminatedAt(OptionalDateTime value)
    {
        m_details.set<&Details::terminatedAt>(std::move(value));
    }
    const QString &producerName() const { return m_details.get().producerName; }
    void setProducerName(QString value) { m_details.set<&Details::producerName>(std::move(value)); }
    const OptionalText &assigneeCardKey() const { return m_details.get().assigneeCardKey; }
    const OptionalText &terminatedReason() const { return m_details.get().terminatedReason; }
    void setTerminatedReason(OptionalText value)
    {
        m_details.set<&Details::terminatedReason>(std::move(value));
    }
    const QString &taskOwnerName() const { return m_details.get().taskOwnerName; }
    void setTaskOwnerName(QString value)
    {
        m_details.set<&Details::taskOwnerName>(std::move(value));
    }
    const QString &taskOwnerId() const { return m_details.get().taskOwnerId; }
    void setTaskOwnerId(QString value) { m_details.set<&Details::taskOwnerId>(std::move(value)); }
    const OptionalText &taskOwnerAvatarUrl() const { return m_details.get().taskOwnerAvatarUrl; }
    void setTaskOwnerAvatarUrl(OptionalText value)
    {
        m_details.set<&Details::taskOwnerAvatarUrl>(std::move(value));
    }
    const QString &taskOwnerAvatarColor() const { return m_details.get().taskOwnerAvatarColor; }
    void setTaskOwnerAvatarColor(QString value)
    {
        m_details.set<&Details::taskOwnerAvatarColor>(std::move(value));
    }
    const OptionalDateTime &foldDay() const { return m_details.get().foldDay; }
    void setFoldDay(OptionalDateTime value) { m_details.set<&Details::foldDay>(std::move(value)); }
    const QStringList &reviewFeedback() const { return m_details.get().reviewFeedback; }
    void setReviewFeedback(QStringList value)
    {
        m_details.set<&Details::reviewFeedback>(std::move(value));
    }
    const OptionalDateTime &lastReviewReturnedAt() const
    {
        return m_details.get().lastReviewReturnedAt;
    }
    void setLastReviewReturnedAt(OptionalDateTime value)
    {
        m_details.set<&Details::lastReviewReturnedAt>(std::move(value));
    }
    const OptionalText &lastReviewReturnedByID() const
    {
        return m_details.get().lastReviewReturnedByID;
    }
    void setLastReviewReturnedByID(OptionalText value)
    {
        m_details.set<&Details::lastReviewReturnedByID>(std::move(value));
    }
    const QString &producerAvatarColor() const { return m_details.get().producerAvatarColor; }
    void setProducerAvatarColor(QString value)
    {
        m_details.set<&Details::producerAvatarColor>(std::move(value));
    }
    const QString &assigneeAvatarColor() const { return m_details.get().assigneeAvatarColor; }
    void setAssigneeAvatarColor(QString value)
    {
        m_details.set<&Details::assigneeAvatarColor>(std::move(value));
    }
    const OptionalText &producerAvatarUrl() const { return m_details.get().producerAvatarUrl; }
    void setProducerAvatarUrl(OptionalText value)
    {
        m_details.set<&Details::producerAvatarUrl>(std::move(value));
    }
    const OptionalText &assigneeAvatarUrl() const { return m_details.get().assigneeAvatarUrl; }
    void setAssigneeAvatarUrl(OptionalText value)
    {
        m_details.set<&Details::assigneeAvatarUrl>(std::move(value));
    }
    const OptionalText &producerId() const { return m_details.get().producerId; }
    void setProducerId(OptionalText value)
    {
        m_details.set<&Details::producerId>(std::move(value));
    }
    const OptionalText &coverURL() const { return m_details.get().coverURL; }
    void setCoverURL(OptionalText value) { m_details.set<&Details::coverURL>(std::move(value)); }
    const OptionalText &caption() const { return m_details.get().caption; }
    void setCaption(OptionalText value) { m_details.set<&Details::caption>(std::move(value)); }
    const OptionalText &publishUrl() const { return m_details.get().publishUrl; }
    void setPublishUrl(OptionalText value)
    {
        m_details.set<&Details::publishUrl>(std::move(value));
    }
    const OptionalText &scriptUrl() const { return m_details.get().scriptUrl; }
    void setScriptUrl(OptionalText value) { m_details.set<&Details::scriptUrl>(std::move(value)); }
    const OptionalDateTime &completedAt() const { return m_details.get().completedAt; }
    void setCompletedAt(OptionalDateTime value)
    {
        m_details.set<&Details::completedAt>(std::move(value));
    }
    const OptionalDateTime &dispatchedAt() const { return m_details.get().dispatchedAt; }
    void setDispatchedAt(OptionalDateTime value)
    {
        m_details.set<&Details::dispatchedAt>(std::move(value));
    }
    // Whether this copy and `other` share one block of those fields.
    bool sharesDetailsWith(const TodayTask &other) const
    {
        return m_details.isSharedWith(other.m_details);
    }

    // Builds the value of a server record; what the record lacks comes from the previous copy.
    static TodayTask fromRecord(const KelvraTaskRecord &record, const TodayTask *previous,
                                const Clock &clock);
    // Same, into a task that is still default-constructed (a list's new last element, say).
    static void fillFromRecord(TodayTask &task, const KelvraTaskRecord &record,
                               const TodayTask *previous, const Clock &clock);
    // The field rules by which a record updates the previous copy: the record's value when it is
    // usable, else the previous one (for some fields the previous value beats a worse one).
    struct TaskOwner
    {
        QString name;
        QString id;
        std::optional<QString> avatarUrl;
        QString avatarColor;
    };
    static QString phaseFromRecord(const KelvraTaskRecord &record, const TodayTask *previous);
    static QString noteFromRecord(const KelvraTaskRecord &record, const TodayTask *previous);
    static QString assigneeNameFromRecord(const QString &firstAssigneeName, bool noAssignees,
                                          bool sameFirstAssignee, const TodayTask *previous);
    static std::optional<QString> assigneeAvatarUrlFromRecord(const KelvraPerson *firstAssignee,
                                                              bool noAssignees,
                                                              const TodayTask *previous);
    static QString assigneeAvatarColorFromRecord(const KelvraPerson *firstAssignee,
                                                 bool noAssignees, const TodayTask *previous);
    static std::optional<QString> coverURLFromRecord(const KelvraTaskRecord &record,
                                                     const TodayTask *previous);
    static std::optional<QString> captionFromRecord(const KelvraTaskRecord &record,
                                                    const TodayTask *previous);
    static QString dispatchNextFromRecord(const KelvraTaskRecord &record, bool publishDefault,
                                          bool keepText, bool reviewDefault);
    static QString projectTextFromRecord(const std::optional<QString> &recordProject,
                                         const std::optional<QString> &previousProject);
    static TaskOwner taskOwnerFromRecord(const KelvraTaskRecord &record, const TodayTask *previous,
                                         bool ownerFallback);

    // The group value of tasks sharing a fold key; `members` must not be empty.
    // The joined notes and remarks read in the locale (the interface language's when none is
    // given).
    static TodayTask makeFoldedTask(const QString &foldKey, const QList<TodayTask> &members,
                                    const QString &phase, const Clock &clock);
    static TodayTask makeFoldedTask(const QString &foldKey, const QList<TodayTask> &members,
                                    const QString &phase, const Clock &clock,
                                    const QLocale &locale);
    // Same, for members already stripped of their own children.
    static TodayTask foldedFromChildren(const QString &foldKey, QList<TodayTask> children,
                                        const QString &phase, const Clock &clock,
                                        const QLocale &locale);

    // Identity and texts.
    QString serverId() const;
    // The group of the fold: terminated, completed, in-review and publish tasks alone; the rest
    // by day (year included), trimmed project, stage word and, when asked, first assignee.
    QString foldKey(bool includeAssignee) const;
    // Same, with the stage word of the phase already worked out.
    QString foldKey(bool includeAssignee, const QString &stage) const;
    // "选题", "脚本", "拍摄", "剪辑" or "发布" when the phase holds one (in that order), else the
    // trimmed phase, else "任务".
    static QString stageWord(const QString &phase);
    QString assigneeKey() const;
    // The tile title in the locale (the interface language's when none is given), its stage word
    // looked up too.
    QString displayTitle() const;
    QString displayTitle(const QLocale &locale) const;
    bool matchesSearchText(const QString &text) const;
    TodayTask applyingAccountAvatar(const KelvraAccount *account) const;
    void applyAccountAvatar(const KelvraAccount *account);
    // A blank member shows as "无" in the locale (the interface language's when none is given).
    static QString joinedTaskNotes(const QList<TodayTask> &tasks);
    static QString joinedTaskNotes(const QList<TodayTask> &tasks, const QLocale &locale);
    static QString joinedTaskRemarks(const QList<TodayTask> &tasks);
    static QString joinedTaskRemarks(const QList<TodayTask> &tasks, const QLocale &locale);

    // Review and due windows.
    bool isCompleted() const { return completedFlag.value_or(false); }
    // Neither completed nor terminated.
    bool isOpen() const { return !isCompleted() && !terminated; }
    // The stages the phase names, and the station the dispatch goes to next.
    TaskStage stage() const { return TaskStage(phase); }
    std::optional<Stage> nextStation() const { return TaskStage::fromWord(dispatchNext); }
    bool isHeldForReview() const;
    bool isInReview() const;
    bool isOverdue(const Clock &clock) const;
    bool isDueByToday(const Clock &clock) const;
    bool isDueTodayOrOverdue(const Clock &clock) const;
    QList<TodayTask> openWorkItems() const;
    bool hasWorkDueByToday(const Clock &clock) const;
    static QList<TodayTask> flattenedOpenWorkItems(const QList<TodayTask> &tasks);
    static qsizetype countOpenWorkItems(const std::function<bool(const TodayTask &)> &property,
                                        const QList<TodayTask> &tasks);

    // Ownership; without an account every answer is false.
    bool isAssignedTo(const KelvraAccount *account) const;
    bool treeIsAssignedTo(const KelvraAccount *account) const;
    bool awaitsReviewBy(const KelvraAccount *account) const;

    // The first non-blank project id (and it trimmed) and how many non-blank ids there are,
    // counted up to two: one id names the task's project, none or several leave it to the text.
    struct ProjectIdCount
    {
        const QString *first = nullptr;
        QStringView firstTrimmed;
        int count = 0;
    };
    ProjectIdCount nonBlankProjectIds() const;

    // Project membership and lookup.
    bool belongsToProject(const QString &projectId, const QString &projectName) const;
    bool anyWorkItemMatchesProject(const QString &projectId, const QString &projectName) const;
    std::optional<AccountProject> matchingProject(const QList<AccountProject> &projects) const;
    // With one non-blank project id, that id decides; otherwise belongsToProject.
    bool belongsToAccountProject(const AccountProject &project) const;
    // The task itself, else one of its children (or all children when it has none).
    bool belongsToProjectWithSubtasks(const QString &projectId, const QString &projectName) const;
    // The project's producer fields; a blank assignee of a publish task without people, or the
    // producer's own task, takes the producer as assignee.
    TodayTask applyingProjectProducer(const AccountProject &project) const;
    void applyProjectProducer(const AccountProject &project);

    // Children, else all children, else the task itself.
    QList<TodayTask> workItemCandidates() const;
    // Calls `visit` with each of those, without copying them.
    template<typename Visit> void forEachWorkItem(Visit visit) const
    {
        const QList<TodayTask> &items = children.isEmpty() ? allChildren : children;
        if (items.isEmpty()) {
            visit(*this);
            return;
        }
        for (const TodayTask &item : items)
            visit(item);
    }

    bool operator==(const TodayTask &other) const = default;

    // The texts matchesSearchText looks in, in its order, not yet lowered; a list that keeps
    // them can be searched again without working them out for every keystroke.
    QStringList searchTexts() const;

private:
    using Details = TodayTaskDetails::Fields;

    TodayTaskDetails m_details;
};
