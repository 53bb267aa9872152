/*
 * Merges a server record with the previous copy of the task, which may be null, into a fresh task
 * value. fillFromRecord first settles completion, termination, hold and review state and two forms
 * of the due date, then writes the fields from them. The small helpers each hold the fallback of
 * one field or of the owner: some let a blank text in the record clear the old one, others keep
 * the old one. Order matters in the fill, since the status, the overdue mark, the next step and
 * the owner are computed from flags settled earlier.
 */
#include "TodayTask.h"
#include "TodayTaskWords.h"

#include "Clock.h"
#include "DateTexts.h"
#include "KelvraTaskRecord.h"
#include "ServerRecordId.h"
#include "ShanghaiCalendar.h"
#include "SharedIdLists.h"
#include "StatusPalette.h"
#include "TrimmedKey.h"

// How a server record becomes a task value, field by field, over the previous copy.

namespace {

using TodayTaskWords::trimmedOrEmpty;
const QString &awaitingReview = TodayTaskWords::awaitingReview;

// Presence alone counts, in list order: a present but invalid date still wins over the values
// after it.
template<typename T> std::optional<T> firstPresent(std::initializer_list<std::optional<T>> values)
{
    for (const auto &value : values) {
        if (value)
            return value;
    }
    return std::nullopt;
}

// The comparison is case-sensitive and starts at the first character, so a text has to be trimmed
// before it is passed in: a leading blank fails the test.
bool hasImagePrefix(QStringView text)
{
    return text.startsWith(QLatin1String("data:image/"))
        || text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://"));
}

} // namespace

// A blank kind counts as absent, so a record can replace the phase but cannot clear it.
QString TodayTask::phaseFromRecord(const KelvraTaskRecord &r, const TodayTask *p)
{
    const QString kind = trimmedOrEmpty(r.kind);
    if (!kind.isEmpty())
        return kind;
    return p ? p->phase() : QString();
}

// Presence decides here, not content: a title of blanks clears the note, while a record without a
// title keeps the previous one.
QString TodayTask::noteFromRecord(const KelvraTaskRecord &r, const TodayTask *p)
{
    if (r.title)
        return r.title->trimmed();
    return p ? p->note() : QString();
}

// An empty assignee list reads as "not stated" and keeps the previous name. A nameless first
// assignee keeps it too if the id is the same; for a different person the name is left empty, so
// that the old person's name is not shown beside the new id.
QString TodayTask::assigneeNameFromRecord(const QString &firstAssigneeName, bool noAssignees,
                                          bool sameFirstAssignee, const TodayTask *p)
{
    if (!firstAssigneeName.isEmpty())
        return firstAssigneeName;
    if (noAssignees || sameFirstAssignee)
        return p ? p->assigneeName() : QString();
    return {};
}

// Trimming only tests for a blank address; the address itself is returned untrimmed. A first
// assignee without an avatar gives none, even if the previous copy had one for the same person.
std::optional<QString> TodayTask::assigneeAvatarUrlFromRecord(const KelvraPerson *first,
                                                              bool noAssignees, const TodayTask *p)
{
    if (first && !trimmedView(first->avatarUrl).isEmpty())
        return first->avatarUrl;
    if (noAssignees && p)
        return p->assigneeAvatarUrl();
    return std::nullopt;
}

QString TodayTask::assigneeAvatarColorFromRecord(const KelvraPerson *first, bool noAssignees,
                                                 const TodayTask *p)
{
    if (first) {
        // Unlike the avatar address, the colour is returned trimmed, and the string is shared when
        // there was nothing to trim.
        const QStringView color = quickTrimmed(first->avatarColor);
        if (!color.isEmpty())
            return trimmedShared(first->avatarColor, color);
    }
    if (noAssignees && p)
        return p->assigneeAvatarColor();
    return {};
}

std::optional<QString> TodayTask::coverURLFromRecord(const KelvraTaskRecord &r, const TodayTask *p)
{
    const QString recordCover = trimmedOrEmpty(r.coverURL);
    // Kept in a named local because trimmedView returns a view into it; the overload for temporary
    // optionals is deleted.
    const std::optional<QString> previousCover = p ? p->coverURL() : std::nullopt;
    if (hasImagePrefix(recordCover))
        return recordCover;
    if (hasImagePrefix(trimmedView(previousCover)))
        return previousCover;
    if (!recordCover.isEmpty())
        return recordCover;
    return previousCover;
}

// A blank caption in the record keeps the previous one, so a record cannot clear a caption this
// way.
std::optional<QString> TodayTask::captionFromRecord(const KelvraTaskRecord &r, const TodayTask *p)
{
    const QString caption = trimmedOrEmpty(r.caption);
    if (!caption.isEmpty())
        return caption;
    return p ? p->caption() : std::nullopt;
}

// The publish default is tested before keepText. With a blank step in the record the result is the
// Publish word under publishDefault, the Review word if keepText and reviewDefault hold, and
// otherwise empty. A step named by the record survives only with keepText.
QString TodayTask::dispatchNextFromRecord(const KelvraTaskRecord &r, bool publishDefault,
                                          bool keepText, bool reviewDefault)
{
    const QString next = trimmedOrEmpty(r.dispatchNext);
    if (publishDefault && next.isEmpty())
        return TaskStage::word(Stage::Publish);
    if (!keepText)
        return {};
    if (!next.isEmpty())
        return next;
    return reviewDefault ? TaskStage::word(Stage::Review) : QString();
}

// With a record id from the server, a previous "Spring film" stays, a previous id gives way to the
// new one, and no previous name leaves the new id. Without a project in the record, a previous id
// is dropped rather than shown as a name.
QString TodayTask::projectTextFromRecord(const std::optional<QString> &recordProject,
                                         const std::optional<QString> &previousProject)
{
    const QString a = trimmedOrEmpty(recordProject);
    if (!a.isEmpty()) {
        // A readable previous name wins over a bare record id.
        if (!isServerRecordId(a))
            return a;
        const QString b = trimmedOrEmpty(previousProject);
        if (!b.isEmpty())
            return isServerRecordId(b) ? a : b;
        return a;
    }
    const QString b = trimmedOrEmpty(previousProject);
    return isServerRecordId(b) ? QString() : b;
}

// The four owner values come from one source together, so a name is not paired with another
// person's id or avatar. A record owner with a blank name is passed over as a whole. With
// ownerFallback the previous owner comes next, then the previous first assignee, whose id is empty
// when the id list is empty.
TodayTask::TaskOwner TodayTask::taskOwnerFromRecord(const KelvraTaskRecord &r, const TodayTask *p,
                                                    bool ownerFallback)
{
    if (r.taskAssignee) {
        const QStringView name = quickTrimmed(r.taskAssignee->name);
        if (!name.isEmpty())
            return {trimmedShared(r.taskAssignee->name, name),
                    r.taskAssignee->id.value_or(QString()), r.taskAssignee->avatarUrl,
                    r.taskAssignee->avatarColor};
    }
    if (!ownerFallback || !p)
        return {};
    if (const QStringView name = quickTrimmed(p->taskOwnerName()); !name.isEmpty())
        return {trimmedShared(p->taskOwnerName(), name), p->taskOwnerId(), p->taskOwnerAvatarUrl(),
                p->taskOwnerAvatarColor()};
    if (const QStringView name = quickTrimmed(p->assigneeName()); !name.isEmpty())
        return {trimmedShared(p->assigneeName(), name), p->assigneeIds().value(0),
                p->assigneeAvatarUrl(), p->assigneeAvatarColor()};
    return {};
}

TodayTask TodayTask::fromRecord(const KelvraTaskRecord &r, const TodayTask *p, const Clock &clock)
{
    TodayTask t;
    fillFromRecord(t, r, p, clock);
    return t;
}

void TodayTask::fillFromRecord(TodayTask &t, const KelvraTaskRecord &r, const TodayTask *p,
                               const Clock &clock, SharedIdLists *idLists)
{
    // The target has to be a default task because several fields, such as completedAt, parentId
    // and dispatchedAt, are written only under a condition. Anything left in them would pass for
    // data of this record.
    Q_ASSERT(t == TodayTask());
    // Derived flags.
    const std::optional<bool> completed
        = r.completed ? r.completed : (p ? p->completedFlag() : std::nullopt);
    const bool terminated = r.terminated.value_or(p ? p->terminated() : false);
    const std::optional<QString> reviewStatus = r.reviewStatus
        ? r.reviewStatus
        : (p ? std::optional<QString>(p->reviewStatus()) : std::nullopt);
    const QString phaseText = phaseFromRecord(r, p);
    const TaskStage phaseStage(phaseText);
    // A present but blank kind is taken as it stands here, whereas phaseText falls back to the
    // previous phase.
    const QString stageText = r.kind ? *r.kind : (p ? p->phase() : QString());
    const bool inEditReview
        = reviewStatus == awaitingReview && TaskStage(stageText).names(Stage::Edit);
    // Approved, still open, without a due date in the record, and in the edit or publish phase:
    // such a task waits to be dispatched. It is put on hold, its previous due date is not carried
    // over, and its next step defaults to Publish.
    const bool approvedAwaitingDispatch = reviewStatus == QStringLiteral("审核通过")
        && completed != true && !terminated && !r.dueAt
        && (phaseStage.names(Stage::Edit) || phaseStage.names(Stage::Publish));
    const bool onHold = r.dispatchHold || inEditReview || approvedAwaitingDispatch;
    const std::optional<QString> nextStep = r.dispatchNext
        ? r.dispatchNext
        : (p ? std::optional<QString>(p->dispatchNext()) : std::nullopt);
    // A hold whose next step is Review counts as review even when the review status does not say
    // so. If the next step is Publish, the task is on hold but not held for review.
    const bool heldForReview = !approvedAwaitingDispatch
        && (inEditReview
            || (onHold && nextStep && TaskStage::fromWord(*nextStep) == Stage::Review));
    const bool hasAssignees = !r.assignees.isEmpty();
    const KelvraPerson *first = hasAssignees ? &r.assignees.first() : nullptr;
    const QStringView firstId = first ? trimmedView(first->id) : QStringView();
    // An empty id matches nobody; otherwise two people without ids would pass for the same one.
    const bool sameFirstAssignee = !firstId.isEmpty() && p && !p->assigneeIds().isEmpty()
        && firstId == quickTrimmed(p->assigneeIds().first());
    std::optional<QDateTime> workingDue = r.dueAt;
    if (!workingDue && !approvedAwaitingDispatch && p)
        workingDue = p->dueDate();
    // Two due dates go on from here: workingDue is the known one, visibleDue is empty during a
    // hold. The delivery text uses the first, the overdue test the second, and the stored due date
    // uses the first only while held for review.
    const std::optional<QDateTime> visibleDue = onHold ? std::nullopt : workingDue;

    t.id() = r.id;
    t.recordId() = r.id;
    t.phase()
        = phaseText.isEmpty() ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "任务")) : phaseText;
    t.project()
        = projectTextFromRecord(r.project, p ? std::optional<QString>(p->project()) : std::nullopt);
    t.quantity() = 1;
    t.note() = noteFromRecord(r, p);
    t.setDeliveryTime(workingDue ? DateTexts::chineseRelativeDateTimeText(*workingDue, clock)
                                 : (p ? p->deliveryTime() : QString()));
    t.assigneeName() = assigneeNameFromRecord(first ? first->name.trimmed() : QString(),
                                              !hasAssignees, sameFirstAssignee, p);
    t.dueDate() = heldForReview ? workingDue : visibleDue;
    t.createdDate()
        = r.createdAt ? OptionalDateTime(r.createdAt) : (p ? p->createdDate() : OptionalDateTime());
    if (completed == true || terminated)
        t.setCompletedAt(r.completedAt ? OptionalDateTime(r.completedAt)
                                       : (p ? p->completedAt() : OptionalDateTime()));
    if (terminated)
        t.setTerminatedAt(r.terminatedAt ? OptionalDateTime(r.terminatedAt)
                                         : (p ? p->terminatedAt() : OptionalDateTime()));
    // Termination overrides completion: a record that is both is stored as not completed, though
    // its completion time is still kept above.
    t.completedFlag() = terminated ? std::optional<bool>(false) : completed;

    if (hasAssignees) {
        if (idLists && r.assignees.size() == 1 && r.assignees.constFirst().id) {
            t.assigneeIds() = idLists->listOf(*r.assignees.constFirst().id);
        } else {
            QStringList &ids = t.assigneeIds();
            if (r.assignees.size() > 1)
                ids.reserve(r.assignees.size());
            // People without an id are skipped, so the list can be shorter than the record's
            // assignees.
            for (const KelvraPerson &person : r.assignees) {
                if (person.id)
                    ids << *person.id;
            }
        }
    } else if (p) {
        t.assigneeIds() = p->assigneeIds();
    }
    t.setAssigneeAvatarUrl(assigneeAvatarUrlFromRecord(first, !hasAssignees, p));
    t.setAssigneeAvatarColor(assigneeAvatarColorFromRecord(first, !hasAssignees, p));

    // Set before the overdue test below, which reads it back from the task.
    t.elapsedDays() = r.elapsedDays ? r.elapsedDays : (p ? p->elapsedDays() : std::nullopt);

    // A visible due date decides alone. Without one, the stated flag or two elapsed days suffice:
    // a flag of false with 2 elapsed days is overdue, with 1 it is not.
    bool overdue = false;
    if (completed != true && !terminated) {
        if (visibleDue)
            overdue = ShanghaiCalendar::isAtLeastTwoDaysLate(*visibleDue, clock);
        else
            overdue = r.overdue.value_or(p ? p->overdueFlag().value_or(false) : false)
                || (t.elapsedDays() && *t.elapsedDays() >= 2);
    }
    t.overdueFlag() = !terminated && overdue;

    // The first match wins, so a late task under review reads as in review. The status is stored
    // as its source text, marked for translation but not translated here.
    if (terminated) {
        t.status() = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "已终止"));
        t.statusColor() = StatusPalette::statusRed();
    } else if (completed == true) {
        t.status() = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "已完成"));
        t.statusColor() = StatusPalette::statusGreen();
    } else if (heldForReview) {
        t.status() = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "审核中"));
        t.statusColor() = StatusPalette::statusGray();
    } else if (overdue) {
        t.status() = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "逾期"));
        t.statusColor() = StatusPalette::statusRed();
    } else {
        t.status() = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "进行中"));
        t.statusColor() = StatusPalette::statusGreen();
    }

    t.setScriptUrl(r.scriptUrl ? OptionalText(r.scriptUrl) : (p ? p->scriptUrl() : OptionalText()));
    if (!r.parentIds.isEmpty())
        t.parentId() = r.parentIds.first();
    else if (p)
        t.parentId() = p->parentId();
    t.projectIds() = !r.projectIds.isEmpty() ? r.projectIds : (p ? p->projectIds() : QStringList());
    t.reviewStatus() = reviewStatus;
    t.terminated() = terminated;
    if (terminated)
        t.setTerminatedReason(r.terminatedReason ? OptionalText(r.terminatedReason)
                                                 : (p ? p->terminatedReason() : OptionalText()));
    t.setPublishUrl(r.publishUrl ? OptionalText(r.publishUrl)
                                 : (p ? p->publishUrl() : OptionalText()));
    t.setCoverURL(coverURLFromRecord(r, p));
    t.setCaption(captionFromRecord(r, p));
    t.stationCircled() = r.stationCircled.value_or(p ? p->stationCircled() : false);
    t.dispatchHold() = onHold;
    t.dispatchNext() = dispatchNextFromRecord(r, approvedAwaitingDispatch, onHold, inEditReview);

    // A task on hold loses its previous dispatch time unless the record brings one.
    if (r.dispatchedAt)
        t.setDispatchedAt(r.dispatchedAt);
    else if (!onHold && p)
        t.setDispatchedAt(p->dispatchedAt());

    const TaskOwner owner = taskOwnerFromRecord(r, p, heldForReview);
    t.setTaskOwnerName(owner.name);
    t.setTaskOwnerId(owner.id);
    t.setTaskOwnerAvatarUrl(owner.avatarUrl);
    t.setTaskOwnerAvatarColor(owner.avatarColor);

    // The previous fold day comes before the record's due date, so a moved deadline alone does not
    // move it: with a previous 3 May and a new dueAt of 9 May, the result stays 3 May. A cardDueAt
    // in the record overrides both.
    t.setFoldDay(firstPresent<QDateTime>({r.cardDueAt, p ? p->foldDay() : std::nullopt,
                                          p && onHold ? p->dueDate() : std::nullopt, r.dueAt,
                                          r.createdAt, p ? p->createdDate() : std::nullopt}));
    t.taskRemark() = r.remark ? *r.remark : (p ? p->taskRemark() : QString());
    // From here on the record is copied without a fallback, so review feedback and return details
    // missing from it are not carried over from the previous copy.
    t.version() = r.version;
    t.setReviewFeedback(r.reviewFeedback);
    t.setLastReviewReturnedAt(r.lastReviewReturnedAt);
    t.setLastReviewReturnedByID(r.lastReviewReturnedByID);
}
