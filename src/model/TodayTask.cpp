#include "TodayTask.h"

#include "AccountProject.h"
#include "AppLanguage.h"
#include "Clock.h"
#include "DateTexts.h"
#include "KelvraAccount.h"
#include "KelvraTaskRecord.h"
#include "Localizer.h"
#include "ProjectLookup.h"
#include "ServerRecordId.h"
#include "ShanghaiCalendar.h"
#include "StatusPalette.h"

#include <QLocale>

namespace {

const QString reviewWord = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "审核"));
const QString awaitingReview = QStringLiteral("待审核");
const QString editWord = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "剪辑"));

QString trimmedOrEmpty(const std::optional<QString> &text)
{
    return text ? text->trimmed() : QString();
}

template<typename T> std::optional<T> firstPresent(std::initializer_list<std::optional<T>> values)
{
    for (const auto &value : values) {
        if (value)
            return value;
    }
    return std::nullopt;
}

bool hasImagePrefix(const QString &text)
{
    return text.startsWith(QLatin1String("data:image/"))
        || text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://"));
}

// The text of a single task: the join of one text is that text trimmed.
QString singleText(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QString() : trimmed;
}

QString joinedTexts(const QStringList &texts, const QLocale &locale)
{
    QStringList trimmed;
    bool anyText = false;
    for (const QString &text : texts) {
        trimmed << text.trimmed();
        anyText = anyText || !trimmed.last().isEmpty();
    }
    if (!anyText)
        return {};
    if (trimmed.size() == 1)
        return trimmed.first();
    const QString blank
        = Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无")), locale);
    for (QString &text : trimmed) {
        if (text.isEmpty())
            text = blank;
    }
    return trimmed.join(QLatin1Char('+'));
}

} // namespace

QString TodayTask::phaseFromRecord(const KelvraTaskRecord &r, const TodayTask *p)
{
    const QString kind = trimmedOrEmpty(r.kind);
    if (!kind.isEmpty())
        return kind;
    return p ? p->phase : QString();
}

QString TodayTask::noteFromRecord(const KelvraTaskRecord &r, const TodayTask *p)
{
    if (r.title)
        return r.title->trimmed();
    return p ? p->note : QString();
}

QString TodayTask::assigneeNameFromRecord(const QString &firstAssigneeName, bool noAssignees,
                                          bool sameFirstAssignee, const TodayTask *p)
{
    if (!firstAssigneeName.isEmpty())
        return firstAssigneeName;
    if (noAssignees || sameFirstAssignee)
        return p ? p->assigneeName : QString();
    return {};
}

std::optional<QString> TodayTask::assigneeAvatarUrlFromRecord(const KelvraPerson *first,
                                                              bool noAssignees, const TodayTask *p)
{
    if (first && !trimmedOrEmpty(first->avatarUrl).isEmpty())
        return first->avatarUrl;
    if (noAssignees && p)
        return p->assigneeAvatarUrl;
    return std::nullopt;
}

QString TodayTask::assigneeAvatarColorFromRecord(const KelvraPerson *first, bool noAssignees,
                                                 const TodayTask *p)
{
    if (first && !first->avatarColor.trimmed().isEmpty())
        return first->avatarColor.trimmed();
    if (noAssignees && p)
        return p->assigneeAvatarColor;
    return {};
}

std::optional<QString> TodayTask::coverURLFromRecord(const KelvraTaskRecord &r, const TodayTask *p)
{
    const QString recordCover = trimmedOrEmpty(r.coverURL);
    const std::optional<QString> previousCover = p ? p->coverURL : std::nullopt;
    if (hasImagePrefix(recordCover))
        return recordCover;
    if (hasImagePrefix(trimmedOrEmpty(previousCover)))
        return previousCover;
    if (!recordCover.isEmpty())
        return recordCover;
    return previousCover;
}

std::optional<QString> TodayTask::captionFromRecord(const KelvraTaskRecord &r, const TodayTask *p)
{
    const QString caption = trimmedOrEmpty(r.caption);
    if (!caption.isEmpty())
        return caption;
    return p ? p->caption : std::nullopt;
}

QString TodayTask::dispatchNextFromRecord(const KelvraTaskRecord &r, bool publishDefault,
                                          bool keepText, bool reviewDefault)
{
    const QString next = trimmedOrEmpty(r.dispatchNext);
    if (publishDefault && next.isEmpty())
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "发布"));
    if (!keepText)
        return {};
    if (!next.isEmpty())
        return next;
    return reviewDefault ? reviewWord : QString();
}

QString TodayTask::projectTextFromRecord(const std::optional<QString> &recordProject,
                                         const std::optional<QString> &previousProject)
{
    const QString a = trimmedOrEmpty(recordProject);
    const QString b = trimmedOrEmpty(previousProject);
    if (!a.isEmpty()) {
        // A readable previous name wins over a bare record id.
        if (isServerRecordId(a) && !b.isEmpty())
            return isServerRecordId(b) ? a : b;
        return a;
    }
    return isServerRecordId(b) ? QString() : b;
}

TodayTask::TaskOwner TodayTask::taskOwnerFromRecord(const KelvraTaskRecord &r, const TodayTask *p,
                                                    bool ownerFallback)
{
    if (r.taskAssignee && !r.taskAssignee->name.trimmed().isEmpty())
        return {r.taskAssignee->name.trimmed(), r.taskAssignee->id.value_or(QString()),
                r.taskAssignee->avatarUrl, r.taskAssignee->avatarColor};
    if (!ownerFallback || !p)
        return {};
    if (!p->taskOwnerName.trimmed().isEmpty())
        return {p->taskOwnerName.trimmed(), p->taskOwnerId, p->taskOwnerAvatarUrl,
                p->taskOwnerAvatarColor};
    if (!p->assigneeName.trimmed().isEmpty())
        return {p->assigneeName.trimmed(), p->assigneeIds.value(0), p->assigneeAvatarUrl,
                p->assigneeAvatarColor};
    return {};
}

TodayTask TodayTask::fromRecord(const KelvraTaskRecord &r, const TodayTask *p, const Clock &clock)
{
    TodayTask t;
    fillFromRecord(t, r, p, clock);
    return t;
}

void TodayTask::fillFromRecord(TodayTask &t, const KelvraTaskRecord &r, const TodayTask *p,
                               const Clock &clock)
{
    Q_ASSERT(t == TodayTask());
    // Derived flags.
    const std::optional<bool> completed
        = r.completed ? r.completed : (p ? p->completedFlag : std::nullopt);
    const bool terminated = r.terminated.value_or(p ? p->terminated : false);
    const std::optional<QString> reviewStatus
        = r.reviewStatus ? r.reviewStatus : (p ? p->reviewStatus : std::nullopt);
    const QString phaseText = phaseFromRecord(r, p);
    const QString stageText = r.kind ? *r.kind : (p ? p->phase : QString());
    const bool inEditReview = reviewStatus == awaitingReview && stageText.contains(editWord);
    const bool approvedAwaitingDispatch = reviewStatus == QStringLiteral("审核通过")
        && completed != true && !terminated && !r.dueAt
        && (phaseText.contains(editWord) || phaseText.contains(QStringLiteral("发布")));
    const bool onHold = r.dispatchHold || inEditReview || approvedAwaitingDispatch;
    const std::optional<QString> nextStep = r.dispatchNext
        ? r.dispatchNext
        : (p ? std::optional<QString>(p->dispatchNext) : std::nullopt);
    const bool heldForReview
        = !approvedAwaitingDispatch && (inEditReview || (onHold && nextStep == reviewWord));
    const bool hasAssignees = !r.assignees.isEmpty();
    const KelvraPerson *first = hasAssignees ? &r.assignees.first() : nullptr;
    const bool sameFirstAssignee = first && !trimmedOrEmpty(first->id).isEmpty() && p
        && !p->assigneeIds.isEmpty()
        && trimmedOrEmpty(first->id) == p->assigneeIds.first().trimmed();
    std::optional<QDateTime> workingDue = r.dueAt;
    if (!workingDue && !approvedAwaitingDispatch && p)
        workingDue = p->dueDate;
    const std::optional<QDateTime> visibleDue = onHold ? std::nullopt : workingDue;

    t.id = r.id;
    t.recordId = r.id;
    t.phase = phaseText.isEmpty() ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "任务")) : phaseText;
    t.project
        = projectTextFromRecord(r.project, p ? std::optional<QString>(p->project) : std::nullopt);
    t.quantity = 1;
    t.note = noteFromRecord(r, p);
    t.deliveryTime = workingDue ? DateTexts::chineseRelativeDateTimeText(*workingDue, clock)
                                : (p ? p->deliveryTime : QString());
    t.assigneeName = assigneeNameFromRecord(first ? first->name.trimmed() : QString(),
                                            !hasAssignees, sameFirstAssignee, p);
    t.dueDate = heldForReview ? workingDue : visibleDue;
    t.createdDate = r.createdAt ? r.createdAt : (p ? p->createdDate : std::nullopt);
    if (completed == true || terminated)
        t.completedAt = r.completedAt ? r.completedAt : (p ? p->completedAt : std::nullopt);
    if (terminated)
        t.terminatedAt = r.terminatedAt ? r.terminatedAt : (p ? p->terminatedAt : std::nullopt);
    t.completedFlag = terminated ? std::optional<bool>(false) : completed;

    if (hasAssignees) {
        for (const KelvraPerson &person : r.assignees) {
            if (person.id)
                t.assigneeIds << *person.id;
        }
    } else if (p) {
        t.assigneeIds = p->assigneeIds;
    }
    t.assigneeAvatarUrl = assigneeAvatarUrlFromRecord(first, !hasAssignees, p);
    t.assigneeAvatarColor = assigneeAvatarColorFromRecord(first, !hasAssignees, p);

    t.elapsedDays = r.elapsedDays ? r.elapsedDays : (p ? p->elapsedDays : std::nullopt);

    bool overdue = false;
    if (completed != true && !terminated) {
        if (visibleDue)
            overdue = ShanghaiCalendar::isAtLeastTwoDaysLate(*visibleDue, clock);
        else
            overdue = r.overdue.value_or(p ? p->overdueFlag.value_or(false) : false)
                || (t.elapsedDays && *t.elapsedDays >= 2);
    }
    t.overdueFlag = !terminated && overdue;

    if (terminated) {
        t.status = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "已终止"));
        t.statusColor = StatusPalette::statusRed();
    } else if (completed == true) {
        t.status = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "已完成"));
        t.statusColor = StatusPalette::statusGreen();
    } else if (heldForReview) {
        t.status = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "审核中"));
        t.statusColor = StatusPalette::statusGray();
    } else if (overdue) {
        t.status = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "逾期"));
        t.statusColor = StatusPalette::statusRed();
    } else {
        t.status = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "进行中"));
        t.statusColor = StatusPalette::statusGreen();
    }

    t.scriptUrl = r.scriptUrl ? r.scriptUrl : (p ? p->scriptUrl : std::nullopt);
    if (!r.parentIds.isEmpty())
        t.parentId = r.parentIds.first();
    else if (p)
        t.parentId = p->parentId;
    t.projectIds = !r.projectIds.isEmpty() ? r.projectIds : (p ? p->projectIds : QStringList());
    t.reviewStatus = reviewStatus;
    t.terminated = terminated;
    if (terminated)
        t.terminatedReason
            = r.terminatedReason ? r.terminatedReason : (p ? p->terminatedReason : std::nullopt);
    t.publishUrl = r.publishUrl ? r.publishUrl : (p ? p->publishUrl : std::nullopt);
    t.coverURL = coverURLFromRecord(r, p);
    t.caption = captionFromRecord(r, p);
    t.stationCircled = r.stationCircled.value_or(p ? p->stationCircled : false);
    t.dispatchHold = onHold;
    t.dispatchNext = dispatchNextFromRecord(r, approvedAwaitingDispatch, onHold, inEditReview);

    if (r.dispatchedAt)
        t.dispatchedAt = r.dispatchedAt;
    else if (!onHold && p)
        t.dispatchedAt = p->dispatchedAt;

    const TaskOwner owner = taskOwnerFromRecord(r, p, heldForReview);
    t.taskOwnerName = owner.name;
    t.taskOwnerId = owner.id;
    t.taskOwnerAvatarUrl = owner.avatarUrl;
    t.taskOwnerAvatarColor = owner.avatarColor;

    t.foldDay = firstPresent<QDateTime>({r.cardDueAt, p ? p->foldDay : std::nullopt,
                                         p && onHold ? p->dueDate : std::nullopt, r.dueAt,
                                         r.createdAt, p ? p->createdDate : std::nullopt});
    t.taskRemark = r.remark ? *r.remark : (p ? p->taskRemark : QString());
    t.version = r.version;
    t.reviewFeedback = r.reviewFeedback;
    t.lastReviewReturnedAt = r.lastReviewReturnedAt;
    t.lastReviewReturnedByID = r.lastReviewReturnedByID;
}

TodayTask TodayTask::makeFoldedTask(const QString &foldKey, const QList<TodayTask> &members,
                                    const QString &phase, const Clock &clock)
{
    return makeFoldedTask(foldKey, members, phase, clock, currentAppLocale());
}

TodayTask TodayTask::makeFoldedTask(const QString &foldKey, const QList<TodayTask> &members,
                                    const QString &phase, const Clock &clock, const QLocale &locale)
{
    Q_ASSERT(!members.isEmpty());
    if (members.isEmpty())
        return {};
    QList<TodayTask> children;
    children.reserve(members.size());
    for (const TodayTask &member : members) {
        children << member;
        children.last().children.clear();
        children.last().allChildren.clear();
    }
    return foldedFromChildren(foldKey, std::move(children), phase, clock, locale);
}

TodayTask TodayTask::foldedFromChildren(const QString &foldKey, QList<TodayTask> children,
                                        const QString &phase, const Clock &clock,
                                        const QLocale &locale)
{
    Q_ASSERT(!children.isEmpty());
    if (children.isEmpty())
        return {};
    TodayTask folded = children.constFirst();
    const TodayTask &first = children.constFirst();
    folded.id = foldKey;
    const QString firstRecord = first.recordId.trimmed();
    folded.recordId = firstRecord.isEmpty() ? first.id : firstRecord;
    folded.parentId.reset();
    folded.phase = phase;

    folded.dueDate.reset();
    folded.elapsedDays.reset();
    bool anyOverdue = false;
    bool anyInReview = false;
    for (const TodayTask &child : std::as_const(children)) {
        if (child.dueDate && (!folded.dueDate || *child.dueDate < *folded.dueDate))
            folded.dueDate = child.dueDate;
        if (child.elapsedDays && (!folded.elapsedDays || *child.elapsedDays > *folded.elapsedDays))
            folded.elapsedDays = child.elapsedDays;
        anyOverdue = anyOverdue || child.isOverdue(clock);
        anyInReview = anyInReview || child.isHeldForReview();
    }
    folded.overdueFlag = anyOverdue;
    if (anyInReview) {
        folded.status = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "审核中"));
        folded.statusColor = StatusPalette::statusGray();
    } else if (anyOverdue && !first.isCompleted() && !first.terminated) {
        folded.status = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "逾期"));
        folded.statusColor = StatusPalette::statusRed();
    }

    folded.children = children;
    folded.allChildren = children;
    folded.quantity = children.size();
    folded.note = joinedTaskNotes(children, locale);
    folded.taskRemark = joinedTaskRemarks(children, locale);
    return folded;
}

QString TodayTask::serverId() const
{
    const QString trimmed = recordId.trimmed();
    return trimmed.isEmpty() ? id : trimmed;
}

QString TodayTask::foldKey(bool includeAssignee) const
{
    return foldKey(includeAssignee, stageWord(phase));
}

QString TodayTask::foldKey(bool includeAssignee, const QString &stage) const
{
    if (terminated)
        return QStringLiteral("term:") + serverId();
    if (isCompleted())
        return QStringLiteral("done:") + serverId();
    if (isInReview())
        return QStringLiteral("review:") + serverId();
    if (stage == QStringLiteral("发布"))
        return QStringLiteral("pub:") + serverId();
    const std::optional<QDateTime> day = dueDate ? dueDate : createdDate;
    const QString trimmedProject = project.trimmed();
    const QString assignee = includeAssignee ? assigneeKey() : QString();
    QString key;
    key.reserve(8 + trimmedProject.size() + stage.size() + assignee.size() + 3);
    key += day ? ShanghaiCalendar::yearMonthDayCode(*day) : QStringLiteral("_");
    key += QLatin1Char('|');
    key += trimmedProject;
    key += QLatin1Char('|');
    key += stage;
    if (includeAssignee) {
        key += QLatin1Char('|');
        key += assignee;
    }
    return key;
}

QString TodayTask::stageWord(const QString &phase)
{
    static const QString words[] = {QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "选题")),
                                    QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "脚本")),
                                    QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "拍摄")),
                                    QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "剪辑")),
                                    QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "发布"))};
    const QString trimmed = phase.trimmed();
    for (const QString &word : words) {
        if (trimmed.contains(word))
            return word;
    }
    return trimmed.isEmpty() ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "任务")) : trimmed;
}

QString TodayTask::assigneeKey() const
{
    if (!assigneeIds.isEmpty() && !assigneeIds.first().isEmpty())
        return assigneeIds.first();
    const QString name = assigneeName.trimmed();
    if (!name.isEmpty())
        return QStringLiteral("name:") + name;
    return QStringLiteral("_");
}

QString TodayTask::displayTitle() const
{
    return displayTitle(currentAppLocale());
}

QString TodayTask::displayTitle(const QLocale &locale) const
{
    const qint64 count = quantity < 2 ? 1 : quantity;
    const std::optional<QDateTime> day = dueDate ? dueDate : createdDate;
    const QString stage = Localizer::text(phase.trimmed(), locale);
    if (day)
        return Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "%1%2（%3条）")), locale)
            .arg(ShanghaiCalendar::monthDayCode(*day), stage)
            .arg(count);
    return Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "%1（%2条）")), locale)
        .arg(stage)
        .arg(count);
}

bool TodayTask::matchesSearchText(const QString &text) const
{
    if (text.isEmpty())
        return true;
    const QString needle = text.toLower();
    const QString candidates[] = {phase,
                                  status,
                                  project,
                                  note,
                                  deliveryTime,
                                  assigneeName,
                                  actionStatus.value_or(QString()),
                                  displayTitle(),
                                  QString::number(quantity) + QStringLiteral("条") + phase};
    for (const QString &candidate : candidates) {
        if (candidate.toLower().contains(needle))
            return true;
    }
    return false;
}

TodayTask TodayTask::applyingAccountAvatar(const KelvraAccount *account) const
{
    TodayTask copy = *this;
    copy.applyAccountAvatar(account);
    return copy;
}

void TodayTask::applyAccountAvatar(const KelvraAccount *account)
{
    if (!account)
        return;
    const QString url = trimmedOrEmpty(account->avatarUrl);
    const QString color = account->avatarColor.trimmed();
    if (url.isEmpty() && color.isEmpty())
        return;
    if (assigneeIds.contains(account->openId)) {
        if (assigneeName.trimmed().isEmpty())
            assigneeName = account->name;
        if (!url.isEmpty())
            assigneeAvatarUrl = url;
        if (!color.isEmpty())
            assigneeAvatarColor = color;
    }
    if (producerId && *producerId == account->openId) {
        if (!url.isEmpty())
            producerAvatarUrl = url;
        if (!color.isEmpty())
            producerAvatarColor = color;
    }
}

QString TodayTask::joinedTaskNotes(const QList<TodayTask> &tasks)
{
    return joinedTaskNotes(tasks, currentAppLocale());
}

QString TodayTask::joinedTaskNotes(const QList<TodayTask> &tasks, const QLocale &locale)
{
    if (tasks.size() == 1)
        return singleText(tasks.constFirst().note);
    QStringList notes;
    for (const TodayTask &task : tasks)
        notes << task.note;
    return joinedTexts(notes, locale);
}

QString TodayTask::joinedTaskRemarks(const QList<TodayTask> &tasks)
{
    return joinedTaskRemarks(tasks, currentAppLocale());
}

QString TodayTask::joinedTaskRemarks(const QList<TodayTask> &tasks, const QLocale &locale)
{
    if (tasks.size() == 1)
        return singleText(tasks.constFirst().taskRemark);
    QStringList remarks;
    for (const TodayTask &task : tasks)
        remarks << task.taskRemark;
    return joinedTexts(remarks, locale);
}

bool TodayTask::isHeldForReview() const
{
    return (dispatchHold && dispatchNext == reviewWord)
        || (phase.contains(editWord) && reviewStatus == awaitingReview);
}

bool TodayTask::isInReview() const
{
    return dispatchNext == reviewWord
        || (phase.contains(editWord) && trimmedOrEmpty(reviewStatus) == awaitingReview);
}

bool TodayTask::isOverdue(const Clock &clock) const
{
    if (isHeldForReview() || isCompleted() || terminated)
        return false;
    if (!dueDate)
        return overdueFlag.value_or(false) || (elapsedDays && *elapsedDays >= 2);
    return ShanghaiCalendar::isAtLeastTwoDaysLate(*dueDate, clock);
}

bool TodayTask::isDueByToday(const Clock &clock) const
{
    return dueDate && ShanghaiCalendar::isDueByToday(*dueDate, clock);
}

bool TodayTask::isDueTodayOrOverdue(const Clock &clock) const
{
    if (isCompleted() || terminated)
        return false;
    return isDueByToday(clock) || isOverdue(clock);
}

QList<TodayTask> TodayTask::workItemCandidates() const
{
    if (!children.isEmpty())
        return children;
    if (!allChildren.isEmpty())
        return allChildren;
    return {*this};
}

QList<TodayTask> TodayTask::openWorkItems() const
{
    QList<TodayTask> open;
    for (const TodayTask &item : workItemCandidates()) {
        if (!item.isCompleted() && !item.terminated)
            open << item;
    }
    return open;
}

bool TodayTask::hasWorkDueByToday(const Clock &clock) const
{
    for (const TodayTask &item : openWorkItems()) {
        if (item.isCompleted() || item.terminated)
            continue;
        if (item.isDueByToday(clock) || item.isOverdue(clock))
            return true;
    }
    return false;
}

QList<TodayTask> TodayTask::flattenedOpenWorkItems(const QList<TodayTask> &tasks)
{
    QList<TodayTask> items;
    for (const TodayTask &task : tasks)
        items << task.openWorkItems();
    return items;
}

qsizetype TodayTask::countOpenWorkItems(const std::function<bool(const TodayTask &)> &property,
                                        const QList<TodayTask> &tasks)
{
    const QList<TodayTask> items = flattenedOpenWorkItems(tasks);
    return std::count_if(items.begin(), items.end(), property);
}

bool TodayTask::isAssignedTo(const KelvraAccount *account) const
{
    if (!account)
        return false;
    if (assigneeIds.contains(account->openId))
        return true;
    const QString name = assigneeName.trimmed();
    return !name.isEmpty() && name == account->name;
}

bool TodayTask::treeIsAssignedTo(const KelvraAccount *account) const
{
    if (isAssignedTo(account))
        return true;
    return std::any_of(children.begin(), children.end(), [account](const TodayTask &child) {
        return child.treeIsAssignedTo(account);
    });
}

bool TodayTask::awaitsReviewBy(const KelvraAccount *account) const
{
    if (!account || !isInReview())
        return false;
    if (!taskOwnerId.isEmpty() && taskOwnerId == account->openId)
        return true;
    const QString owner = taskOwnerName.trimmed();
    return !owner.isEmpty() && owner == account->name;
}

namespace {

QStringList trimmedIds(const QStringList &ids)
{
    QStringList result;
    for (const QString &id : ids) {
        const QString trimmed = id.trimmed();
        if (!trimmed.isEmpty())
            result << trimmed;
    }
    return result;
}

} // namespace

bool TodayTask::belongsToProject(const QString &projectId, const QString &projectName) const
{
    const QString id = projectId.trimmed();
    const QString name = projectName.trimmed();
    const QString own = project.trimmed();
    const QStringList ids = trimmedIds(projectIds);
    const bool nameMatches = !name.isEmpty() && name == own;
    if (ids.isEmpty())
        return (!id.isEmpty() && id == own) || nameMatches;
    if (ids.size() == 1)
        return (!id.isEmpty() && id == ids.first()) || nameMatches;
    return nameMatches;
}

bool TodayTask::anyWorkItemMatchesProject(const QString &projectId,
                                          const QString &projectName) const
{
    if (belongsToProject(projectId, projectName))
        return true;
    const QList<TodayTask> items = workItemCandidates();
    return std::any_of(items.begin(), items.end(), [&](const TodayTask &item) {
        return item.belongsToProject(projectId, projectName);
    });
}

std::optional<AccountProject>
TodayTask::matchingProject(const QList<AccountProject> &projects) const
{
    if (const AccountProject *found = ProjectLookup(projects).matching(*this))
        return *found;
    return std::nullopt;
}

QStringList TodayTask::searchTexts() const
{
    return {phase,
            status,
            project,
            note,
            deliveryTime,
            assigneeName,
            actionStatus.value_or(QString()),
            displayTitle(),
            QString::number(quantity) + QStringLiteral("条") + phase};
}
