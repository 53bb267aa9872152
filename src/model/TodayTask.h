#pragma once

#include "OptionalDateTime.h"
#include "OptionalText.h"
#include "TaskStage.h"
#include "TodayTaskDetails.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QSharedData>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Clock;
class SharedIdLists;
class QLocale;
struct AccountProject;
struct KelvraAccount;
struct KelvraPerson;
struct KelvraTaskRecord;

// The app-wide value of one task, or of a folded group of tasks of one day, project and stage.
// A copy shares the values of the task it was copied from until one of them changes: a reading
// through a non-const task makes its values its own first, so readers take a const task.
struct TodayTask
{
    const QString &id() const { return values().id; }
    QString &id() { return edit().id; }
    const QString &recordId() const { return values().recordId; }
    QString &recordId() { return edit().recordId; }
    const QString &phase() const { return values().phase; }
    QString &phase() { return edit().phase; }
    const QString &status() const { return values().status; }
    QString &status() { return edit().status; }
    const QString &project() const { return values().project; }
    QString &project() { return edit().project; }
    qint64 quantity() const { return values().quantity; }
    qint64 &quantity() { return edit().quantity; }
    const QString &note() const { return values().note; }
    QString &note() { return edit().note; }
    const QColor &statusColor() const { return values().statusColor; }
    QColor &statusColor() { return edit().statusColor; }
    const QString &assigneeName() const { return values().assigneeName; }
    QString &assigneeName() { return edit().assigneeName; }
    const OptionalDateTime &dueDate() const { return values().dueDate; }
    OptionalDateTime &dueDate() { return edit().dueDate; }
    const OptionalDateTime &createdDate() const { return values().createdDate; }
    OptionalDateTime &createdDate() { return edit().createdDate; }
    const QStringList &assigneeIds() const { return values().assigneeIds; }
    QStringList &assigneeIds() { return edit().assigneeIds; }
    const std::optional<qint64> &elapsedDays() const { return values().elapsedDays; }
    std::optional<qint64> &elapsedDays() { return edit().elapsedDays; }
    const OptionalText &parentId() const { return values().parentId; }
    OptionalText &parentId() { return edit().parentId; }
    const QStringList &projectIds() const { return values().projectIds; }
    QStringList &projectIds() { return edit().projectIds; }
    const QList<TodayTask> &children() const { return values().members.children(); }
    QList<TodayTask> &children() { return edit().members.edit().children; }
    const QList<TodayTask> &allChildren() const { return values().members.allChildren(); }
    QList<TodayTask> &allChildren() { return edit().members.edit().allChildren; }
    const OptionalText &reviewStatus() const { return values().reviewStatus; }
    OptionalText &reviewStatus() { return edit().reviewStatus; }
    const QString &dispatchNext() const { return values().dispatchNext; }
    QString &dispatchNext() { return edit().dispatchNext; }
    const QString &taskRemark() const { return values().taskRemark; }
    QString &taskRemark() { return edit().taskRemark; }
    qint64 version() const { return values().version; }
    qint64 &version() { return edit().version; }
    const std::optional<bool> &completedFlag() const { return values().completedFlag; }
    std::optional<bool> &completedFlag() { return edit().completedFlag; }
    const std::optional<bool> &overdueFlag() const { return values().overdueFlag; }
    std::optional<bool> &overdueFlag() { return edit().overdueFlag; }
    bool terminated() const { return values().terminated; }
    bool &terminated() { return edit().terminated; }
    bool stationCircled() const { return values().stationCircled; }
    bool &stationCircled() { return edit().stationCircled; }
    bool dispatchHold() const { return values().dispatchHold; }
    bool &dispatchHold() { return edit().dispatchHold; }

    // The fields a fold leaves as they are, shared by the copies of a task (see
    // TodayTaskDetails); a setter given the value held copies nothing.
    const QList<qint64> &scheduledDates() const { return values().details.rare().scheduledDates; }
    const QString &deliveryTime() const { return values().details.get().deliveryTime; }
    void setDeliveryTime(QString value) { setDetail<&Details::deliveryTime>(std::move(value)); }
    const OptionalText &actionStatus() const { return values().details.rare().actionStatus; }
    void setActionStatus(OptionalText value)
    {
        setDetail<&RareDetails::actionStatus>(std::move(value));
    }
    const OptionalDateTime &terminatedAt() const { return values().details.rare().terminatedAt; }
    void setTerminatedAt(OptionalDateTime value)
    {
        setDetail<&RareDetails::terminatedAt>(std::move(value));
    }
    const QString &producerName() const { return values().details.get().producerName; }
    void setProducerName(QString value) { setDetail<&Details::producerName>(std::move(value)); }
    const OptionalText &assigneeCardKey() const { return values().details.rare().assigneeCardKey; }
    const OptionalText &terminatedReason() const
    {
        return values().details.rare().terminatedReason;
    }
    void setTerminatedReason(OptionalText value)
    {
        setDetail<&RareDetails::terminatedReason>(std::move(value));
    }
    const QString &taskOwnerName() const { return values().details.rare().taskOwnerName; }
    void setTaskOwnerName(QString value)
    {
        setDetail<&RareDetails::taskOwnerName>(std::move(value));
    }
    const QString &taskOwnerId() const { return values().details.rare().taskOwnerId; }
    void setTaskOwnerId(QString value) { setDetail<&RareDetails::taskOwnerId>(std::move(value)); }
    const OptionalText &taskOwnerAvatarUrl() const
    {
        return values().details.rare().taskOwnerAvatarUrl;
    }
    void setTaskOwnerAvatarUrl(OptionalText value)
    {
        setDetail<&RareDetails::taskOwnerAvatarUrl>(std::move(value));
    }
    const QString &taskOwnerAvatarColor() const
    {
        return values().details.rare().taskOwnerAvatarColor;
    }
    void setTaskOwnerAvatarColor(QString value)
    {
        setDetail<&RareDetails::taskOwnerAvatarColor>(std::move(value));
    }
    const OptionalDateTime &foldDay() const { return values().details.get().foldDay; }
    void setFoldDay(OptionalDateTime value) { setDetail<&Details::foldDay>(std::move(value)); }
    const QStringList &reviewFeedback() const { return values().details.rare().reviewFeedback; }
    void setReviewFeedback(QStringList value)
    {
        setDetail<&RareDetails::reviewFeedback>(std::move(value));
    }
    const OptionalDateTime &lastReviewReturnedAt() const
    {
        return values().details.rare().lastReviewReturnedAt;
    }
    void setLastReviewReturnedAt(OptionalDateTime value)
    {
        setDetail<&RareDetails::lastReviewReturnedAt>(std::move(value));
    }
    const OptionalText &lastReviewReturnedByID() const
    {
        return values().details.rare().lastReviewReturnedByID;
    }
    void setLastReviewReturnedByID(OptionalText value)
    {
        setDetail<&RareDetails::lastReviewReturnedByID>(std::move(value));
    }
    const QString &producerAvatarColor() const
    {
        return values().details.get().producerAvatarColor;
    }
    void setProducerAvatarColor(QString value)
    {
        setDetail<&Details::producerAvatarColor>(std::move(value));
    }
    const QString &assigneeAvatarColor() const
    {
        return values().details.get().assigneeAvatarColor;
    }
    void setAssigneeAvatarColor(QString value)
    {
        setDetail<&Details::assigneeAvatarColor>(std::move(value));
    }
    const OptionalText &producerAvatarUrl() const
    {
        return values().details.get().producerAvatarUrl;
    }
    void setProducerAvatarUrl(OptionalText value)
    {
        setDetail<&Details::producerAvatarUrl>(std::move(value));
    }
    const OptionalText &assigneeAvatarUrl() const
    {
        return values().details.get().assigneeAvatarUrl;
    }
    void setAssigneeAvatarUrl(OptionalText value)
    {
        setDetail<&Details::assigneeAvatarUrl>(std::move(value));
    }
    const OptionalText &producerId() const { return values().details.get().producerId; }
    void setProducerId(OptionalText value) { setDetail<&Details::producerId>(std::move(value)); }
    const OptionalText &coverURL() const { return values().details.get().coverURL; }
    void setCoverURL(OptionalText value) { setDetail<&Details::coverURL>(std::move(value)); }
    const OptionalText &caption() const { return values().details.get().caption; }
    void setCaption(OptionalText value) { setDetail<&Details::caption>(std::move(value)); }
    const OptionalText &publishUrl() const { return values().details.get().publishUrl; }
    void setPublishUrl(OptionalText value) { setDetail<&Details::publishUrl>(std::move(value)); }
    const OptionalText &scriptUrl() const { return values().details.get().scriptUrl; }
    void setScriptUrl(OptionalText value) { setDetail<&Details::scriptUrl>(std::move(value)); }
    const OptionalDateTime &completedAt() const { return values().details.get().completedAt; }
    void setCompletedAt(OptionalDateTime value)
    {
        setDetail<&Details::completedAt>(std::move(value));
    }
    const OptionalDateTime &dispatchedAt() const { return values().details.get().dispatchedAt; }
    void setDispatchedAt(OptionalDateTime value)
    {
        setDetail<&Details::dispatchedAt>(std::move(value));
    }
    // Whether this copy and `other` share one block of those fields.
    bool sharesDetailsWith(const TodayTask &other) const
    {
        return values().details.isSharedWith(other.values().details);
    }

    // Builds the value of a server record; what the record lacks comes from the previous copy.
    static TodayTask fromRecord(const KelvraTaskRecord &record, const TodayTask *previous,
                                const Clock &clock);
    // Same, into a task that is still default-constructed (a list's new last element, say);
    // `idLists`, when given, shares lists of one id with the other tasks of the same pass.
    static void fillFromRecord(TodayTask &task, const KelvraTaskRecord &record,
                               const TodayTask *previous, const Clock &clock,
                               SharedIdLists *idLists = nullptr);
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
    // A member of a group keeps no children of its own; one that holds none is not touched.
    static void dropChildren(TodayTask &member)
    {
        const TodayTask &held = member;
        if (!held.children().isEmpty())
            member.children().clear();
        if (!held.allChildren().isEmpty())
            member.allChildren().clear();
    }

    // Identity and texts.
    QString serverId() const;
    // The group of the fold: terminated, completed, in-review and publish tasks alone; the rest
    // by day (year included), trimmed project, stage word and, when asked, first assignee.
    QString foldKey(bool includeAssignee) const;
    // Same, with the stage word of the phase already worked out. With `unsplitSize`, also the
    // size of the key's beginning that is the key without the assignee (the whole key when it
    // names none).
    QString foldKey(bool includeAssignee, const QString &stage,
                    qsizetype *unsplitSize = nullptr) const;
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
    bool isCompleted() const { return completedFlag().value_or(false); }
    // Neither completed nor terminated.
    bool isOpen() const { return !isCompleted() && !terminated(); }
    // The stages the phase names, and the station the dispatch goes to next.
    TaskStage stage() const { return TaskStage(phase()); }
    std::optional<Stage> nextStation() const { return TaskStage::fromWord(dispatchNext()); }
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
        if (values().members.isNone()) {
            visit(*this);
            return;
        }
        const QList<TodayTask> &items = children().isEmpty() ? allChildren() : children();
        if (items.isEmpty()) {
            visit(*this);
            return;
        }
        for (const TodayTask &item : items)
            visit(item);
    }

    friend bool operator==(const TodayTask &a, const TodayTask &b)
    {
        return a.m_held == b.m_held || a.values() == b.values();
    }
    // Whether this copy and `other` share all their values: equal without comparing.
    bool sharesValuesWith(const TodayTask &other) const { return m_held == other.m_held; }

    // The texts matchesSearchText looks in, in its order, not yet lowered; a list that keeps
    // them can be searched again without working them out for every keystroke.
    QStringList searchTexts() const;

private:
    using Details = TodayTaskDetails::Fields;
    using RareDetails = TodayTaskDetails::RareFields;

    // A folded row's members, in a block of their own: a task, which has none, holds no room for
    // them. Copies share the block; one that changes them copies it first.
    class Members
    {
    public:
        struct Lists : QSharedData
        {
            QList<TodayTask> children;
            QList<TodayTask> allChildren;
            // From one pool, as the values are.
            static void *operator new(std::size_t size);
            static void operator delete(void *block);
        };

        const QList<TodayTask> &children() const { return m_lists ? m_lists->children : s_none; }
        const QList<TodayTask> &allChildren() const
        {
            return m_lists ? m_lists->allChildren : s_none;
        }
        // No block: the task has never had members.
        bool isNone() const { return !m_lists; }
        // The lists of this copy alone, made when there were none.
        Lists &edit();
        // The lists compare, none reading as empty ones.
        bool operator==(const Members &other) const;

    private:
        static const QList<TodayTask> s_none;
        QSharedDataPointer<Lists> m_lists;
    };

    struct Values
    {
        // What the lists' tests read comes first (the state, the due date, the review, the
        // stage and the people), so that a test reads one or two cache lines of a task.
        std::optional<bool> completedFlag;
        std::optional<bool> overdueFlag;
        bool terminated = false;
        bool stationCircled = false;
        bool dispatchHold = false;
        OptionalDateTime dueDate;
        OptionalText reviewStatus;
        std::optional<qint64> elapsedDays;
        QString phase;
        QString dispatchNext;
        QStringList assigneeIds;
        QString project;
        QStringList projectIds;
        QString id;
        QString status;
        QString recordId;
        qint64 quantity = 1;
        qint64 version = 0;
        QString note;
        QColor statusColor;
        QString assigneeName;
        OptionalDateTime createdDate;
        OptionalText parentId;
        Members members;
        QString taskRemark;
        TodayTaskDetails details;

        // Defaulted where the task is complete: the members compare as tasks.
        bool operator==(const Values &other) const;
    };
    struct Held : QSharedData
    {
        Values values;
        // From one pool: the values of tasks made one after another lie side by side.
        static void *operator new(std::size_t size);
        static void operator delete(void *block);
    };

    // Every field reads through here: kept inline, so that a read is one load.
    Q_ALWAYS_INLINE const Values &values() const { return m_held ? m_held->values : emptyValues(); }
    // The values of this copy alone, ready to change.
    Q_ALWAYS_INLINE Values &edit()
    {
        if (m_held && m_held->ref.loadRelaxed() == 1)
            return m_held->values;
        return editShared();
    }
    Values &editShared();
    static const Values &emptyValues();
    // A detail becomes `value`; neither the values nor the details are copied when it holds
    // that value already.
    template<auto Field, typename Value> void setDetail(Value &&value)
    {
        if (!values().details.holds<Field>(value))
            edit().details.assign<Field>(std::forward<Value>(value));
    }

    QExplicitlySharedDataPointer<Held> m_held;
};
