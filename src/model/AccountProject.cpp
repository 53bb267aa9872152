/*
 * Builds a project value from a server record and derives changed values from it. fromRecord()
 * sets the starting state; later steps lay fresher figures, an account's avatar, an earlier
 * producer or the people found in tasks over it. The copying forms of the avatar, producer and
 * assignee steps copy the project and call the in-place form, so their rules live in one place.
 * The hidden and employed staff sets are not filled here, yet they decide who appears in the
 * member list and on the card.
 */
#include "AccountProject.h"
#include "AccountProjectRules.h"

#include "AppLanguage.h"
#include "Clock.h"
#include "DateTexts.h"
#include "KelvraAccount.h"
#include "KelvraProjectRecord.h"
#include "Localizer.h"
#include "ServerRecordId.h"
#include "ShanghaiCalendar.h"
#include "StatusPalette.h"
#include "TodayTask.h"
#include "TrimmedKey.h"

#include <QLocale>
#include <QTimeZone>

#include <algorithm>

namespace {

QString optionalTrimmed(const std::optional<QString> &text)
{
    // Absent and blank text both come back empty, so callers need only one isEmpty() test.
    return text ? text->trimmed() : QString();
}

ProjectPerson personOf(const KelvraPerson &member)
{
    return ProjectPerson {member.name, member.avatarUrl, member.id, member.avatarColor};
}

} // namespace

AccountProject AccountProject::fromRecord(const KelvraProjectRecord &r)
{
    AccountProject p;
    p.id = r.id;
    p.name = r.name;
    p.customer = r.customer.value_or(QString());
    p.level = r.level.value_or(QString());
    p.status = captionForCycleHealth(r.warning);
    p.statusColor = colorForCycleHealth(r.warning);
    const QString customerType = optionalTrimmed(r.customerType);
    // A non-blank customer type wins over the status, which counts only when recognised. If
    // neither serves, the field stays empty, and applyingMetrics() reads empty as nothing new.
    p.cooperationStatus = !customerType.isEmpty()
        ? customerType
        : recognizedCooperationStatus(r.status).value_or(QString());
    p.billingType = r.billingType.value_or(QString());
    p.signedOn = r.signedOn
        ? DateTexts::formatShanghaiDate(*r.signedOn, QStringLiteral("yyyy.MM.dd"))
        : QString();
    p.termMonths = r.termMonths;
    p.quotaCount = r.quotaCount.value_or(0);
    p.cycleAmount = r.cycleAmount.value_or(0);
    p.completedCycles = r.completedCycles;
    p.currentCycleDone = r.currentCycleDone.value_or(0);

    p.videos.reserve(r.videos.size());
    for (const KelvraVideoRecord &video : r.videos)
        p.videos << PublishedVideo::fromRecord(video);
    // The sort is skipped when the record already comes newest first; being stable, it keeps the
    // record's order for videos that compare equal.
    if (!std::is_sorted(p.videos.cbegin(), p.videos.cend(), PublishedVideo::isNewerThan))
        std::stable_sort(p.videos.begin(), p.videos.end(), PublishedVideo::isNewerThan);
    p.receipts.reserve(r.receipts.size());
    for (const KelvraReceiptRecord &receipt : r.receipts)
        p.receipts << FinanceReceipt::fromRecord(receipt);

    // The record's own count is used only for a self-operated project that supplies one. Otherwise
    // this is the number of all videos, gifts included, unlike countedVideoCount().
    p.publishedCount = AccountProjectRules::isSelfOperated(r.operationMode) && r.publishedCount
        ? *r.publishedCount
        : p.videos.size();
    p.giftCount = std::count_if(p.videos.begin(), p.videos.end(),
                                [](const PublishedVideo &v) { return v.gift; });
    p.doneCount = p.videos.size();
    p.warning = r.warning;
    p.daysSinceLastPublish = r.daysSinceLastPublish;
    p.cycleElapsedDays = r.cycleElapsedDays;
    p.receivable = r.receivable;
    p.collected = r.collected;
    p.settledCount = r.settledCount.value_or(0);

    p.memberAvatars.reserve(r.members.size());
    for (const KelvraPerson &member : r.members)
        p.memberAvatars << personOf(member);
    // Owners keep the record's members: addTaskAssignees() later replaces memberAvatars and leaves
    // this list alone.
    p.owners = p.memberAvatars;
    // The pointer looks into memberAvatars, so that list must not change before the colour below
    // is chosen. Name, picture and id each fall back to the first member separately, and only when
    // absent; a producer name that is present but empty is kept.
    const ProjectPerson *first = p.memberAvatars.isEmpty() ? nullptr : &p.memberAvatars.first();
    p.producer = r.producer ? *r.producer : (first ? first->name : QString());
    p.producerAvatarUrl
        = r.producerAvatarUrl ? r.producerAvatarUrl : (first ? first->avatarUrl : std::nullopt);
    p.producerId = r.producerId ? r.producerId : (first ? first->id : std::nullopt);

    // The colour is sought in order: the record's own, that of the member with the producer's id,
    // then the first member's. A matching member without a colour also leads on to the first
    // member.
    const QString recordColor = r.producerAvatarColor.trimmed();
    if (!recordColor.isEmpty()) {
        p.producerAvatarColor = recordColor;
    } else {
        QString color;
        if (r.producerId) {
            const auto match
                = std::find_if(p.memberAvatars.begin(), p.memberAvatars.end(),
                               [&](const ProjectPerson &m) { return m.id == r.producerId; });
            if (match != p.memberAvatars.end())
                color = match->avatarColor;
        }
        if (color.isEmpty() && first)
            color = first->avatarColor;
        p.producerAvatarColor = color;
    }

    // For the quota and the current cycle's count, presence is tested and not size: a quota of 0
    // with 0 done still counts as known, while a quota alone does not.
    p.metricsKnown = r.progress || (r.quotaCount && r.currentCycleDone);
    // Only month and day survive here, so the year cannot be read back from cycleStart; cycleEnd
    // keeps the full date and time.
    p.cycleStart = r.cycleStart
        ? DateTexts::formatShanghaiDate(*r.cycleStart, QStringLiteral("MM.dd"))
        : QString();
    p.cycleEnd = r.cycleEnd;
    p.tableProgress = r.progress;
    p.currentCycleFromTable = r.currentCycle;
    p.elapsedDaysFromTable = r.elapsedDays;
    p.isPlaceholder = r.placeholder;
    p.cloudElapsedMonths = r.elapsedMonths;
    p.cooperationStartAt = r.cooperationStartAt;
    p.cooperationEndAt = r.cooperationEndAt;
    p.cloudDurationEnded = r.durationEnded;
    p.durationRule = r.durationRule;
    p.operationMode = r.operationMode;
    p.openTaskCount = r.openTaskCount;
    p.nextTaskAt = r.nextTaskAt;
    p.monthlyPublishedCount = r.monthlyPublishedCount;
    p.publicationTarget = r.publicationTarget;
    p.projectCategoryId = r.projectCategoryId;
    p.contractTypeId = r.contractTypeId;
    p.version = r.version;
    return p;
}

std::optional<QString>
AccountProject::recognizedCooperationStatus(const std::optional<QString> &status)
{
    const QString text = optionalTrimmed(status);
    if (text.isEmpty())
        return std::nullopt;
    // This word may stand anywhere in the text, and the whole trimmed text is returned. The words
    // below must match exactly: " 合作中 " gives "合作中", but the same word with anything added gives
    // no value.
    if (text.contains(QStringLiteral("待合作")))
        return text;
    static const QStringList known = {QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "待启动")),
                                      QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "合作中")),
                                      QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "已结束")),
                                      QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "结束")),
                                      QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "已终止"))};
    return known.contains(text) ? std::optional<QString>(text) : std::nullopt;
}

bool AccountProject::hasCategory(const QString &optionId) const
{
    // The level is compared only when there is no category id at all; an id that is present but
    // empty does not fall back to it.
    return optionId == projectCategoryId.value_or(level);
}

bool AccountProject::hasContractType(const QString &optionId) const
{
    // The billing type stands in for the contract type id under the same rule of absence.
    return optionId == contractTypeId.value_or(billingType);
}

QList<CycleReceiptRow> AccountProject::receiptRows() const
{
    QList<CycleReceiptRow> rows;
    for (const FinanceReceipt &receipt : receipts)
        rows << CycleReceiptRow {receipt.number, receipt.note,
                                 receipt.number + QStringLiteral("  ·  ") + receipt.occurredOn,
                                 receipt.amount, true};
    return rows;
}

QString AccountProject::projectDisplayName(const std::optional<QString> &projectId,
                                           const std::optional<QString> &projectName,
                                           const QList<AccountProject> &projects)
{
    return projectDisplayName(projectId, projectName, projects, currentAppLocale());
}

QString AccountProject::projectDisplayName(const std::optional<QString> &projectId,
                                           const std::optional<QString> &projectName,
                                           const QList<AccountProject> &projects,
                                           const QLocale &locale)
{
    const QString id = optionalTrimmed(projectId);
    if (!id.isEmpty()) {
        const auto found = std::find_if(projects.begin(), projects.end(),
                                        [&](const AccountProject &p) { return p.id == id; });
        // A project that is found but has a blank name does not end the search for a name; the
        // given name is tried next.
        if (found != projects.end() && !found->name.trimmed().isEmpty())
            return found->name.trimmed();
    }
    const QString name = optionalTrimmed(projectName);
    // A name that looks like a record id is refused, so that a raw id is not shown to the user as
    // a project name.
    if (!name.isEmpty() && !isServerRecordId(name))
        return name;
    return Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无")), locale);
}

QList<PublishedVideo> AccountProject::countedVideos() const
{
    QList<PublishedVideo> counted;
    for (const PublishedVideo &video : videos) {
        if (!video.gift && !video.selfOperated)
            counted << video;
    }
    // The videos are held newest first and are wanted oldest first here; those that compare equal
    // keep their relative order.
    std::stable_sort(counted.begin(), counted.end(), PublishedVideo::isPublishedBefore);
    return counted;
}

qsizetype AccountProject::countedVideoCount() const
{
    // Counts without building the list, so the condition must stay the same as in countedVideos()
    // for the two to agree.
    return std::count_if(videos.begin(), videos.end(),
                         [](const PublishedVideo &v) { return !v.gift && !v.selfOperated; });
}

AccountProject AccountProject::applyingAccountAvatar(const KelvraAccount *account) const
{
    AccountProject copy = *this;
    copy.applyAccountAvatar(account);
    return copy;
}

void AccountProject::applyAccountAvatar(const KelvraAccount *account)
{
    if (!account)
        return;
    const QString url = optionalTrimmed(account->avatarUrl);
    const QString color = account->avatarColor.trimmed();
    // With neither a picture nor a colour there is nothing to apply. With just one of them, only
    // that field is replaced below, so a blank value does not erase one already held.
    if (url.isEmpty() && color.isEmpty())
        return;
    if (producerId && *producerId == account->openId) {
        if (!url.isEmpty())
            producerAvatarUrl = url;
        if (!color.isEmpty())
            producerAvatarColor = color;
    }
    // Only a matching member makes the shared list its own.
    for (qsizetype i = 0; i < memberAvatars.size(); ++i) {
        const ProjectPerson &member = std::as_const(memberAvatars).at(i);
        // The loop goes on after a match, so several entries with the account's id are all
        // updated. Members without an id are passed over, even if the name would match.
        if (!member.id || *member.id != account->openId)
            continue;
        ProjectPerson &own = memberAvatars[i];
        if (!url.isEmpty())
            own.avatarUrl = url;
        if (!color.isEmpty())
            own.avatarColor = color;
    }
}

AccountProject AccountProject::inheritingProducer(const AccountProject *previous) const
{
    AccountProject copy = *this;
    copy.inheritProducer(previous);
    return copy;
}

void AccountProject::inheritProducer(const AccountProject *previous)
{
    // A previous project with a blank producer name passes nothing on. Otherwise all four fields
    // are taken together, absent ones included, so that name, id and picture belong to the same
    // person.
    if (!previous || previous->producer.trimmed().isEmpty())
        return;
    producer = previous->producer;
    producerId = previous->producerId;
    producerAvatarUrl = previous->producerAvatarUrl;
    producerAvatarColor = previous->producerAvatarColor;
}

namespace {

// A person by trimmed id when it has one, else by trimmed name.
bool isHidden(const AccountProject &project, const QString *id, const QString &name)
{
    QString spare;
    // The empty spare stands in for a missing id, so null and blank ids both go on to the name. A
    // usable id settles the matter and the name is not consulted. The employed set counts only
    // when it has entries: {"a"} hides "b", an empty set hides nobody.
    if (const QString &personId = id ? trimmedKey(*id, spare) : spare; !personId.isEmpty())
        return project.hiddenStaffIds.contains(personId)
            || (!project.employedStaffIds.isEmpty()
                && !project.employedStaffIds.contains(personId));
    const QString &personName = trimmedKey(name, spare);
    return !personName.isEmpty() && project.hiddenStaffNames.contains(personName);
}

// The pointers refer into the given list and hold only while it lives unchanged;
// addingTaskAssignees() uses them within its own call.
QList<const TodayTask *> pointersTo(const QList<TodayTask> &tasks)
{
    QList<const TodayTask *> pointers;
    pointers.reserve(tasks.size());
    for (const TodayTask &task : tasks)
        pointers << &task;
    return pointers;
}

} // namespace

AccountProject AccountProject::addingTaskAssignees(const QList<TodayTask> &projectTasks,
                                                   const QList<TodayTask> &relatedTasks) const
{
    AccountProject copy = *this;
    copy.addTaskAssignees(pointersTo(projectTasks), pointersTo(relatedTasks));
    return copy;
}

void AccountProject::addTaskAssignees(const QList<const TodayTask *> &projectTasks,
                                      const QList<const TodayTask *> &relatedTasks)
{
    qint64 open = 0;
    for (const TodayTask *task : projectTasks) {
        task->forEachWorkItem([&open](const TodayTask &item) {
            if (!item.isCompleted() && !item.terminated())
                ++open;
        });
    }
    todoCount = open;

    // The people are gathered from nothing and replace memberAvatars at the end. Members from the
    // record stay only if a related task names them, and without related tasks the list becomes
    // empty.
    ProjectPeopleMerger people;
    QString nameSpare;
    for (const TodayTask *task : relatedTasks) {
        task->forEachWorkItem([&](const TodayTask &item) {
            const QString &name = trimmedKey(item.assigneeName(), nameSpare);
            if (name.isEmpty() || !item.belongsToProject(id, this->name))
                return;
            // Only the first assignee id identifies the person; without one, the hidden check goes
            // by name.
            const QString *personId
                = item.assigneeIds().isEmpty() ? nullptr : &item.assigneeIds().constFirst();
            if (!isHidden(*this, personId, name))
                people.add(name, item.assigneeAvatarUrl() ? &*item.assigneeAvatarUrl() : nullptr,
                           personId, item.assigneeAvatarColor());
        });
    }
    memberAvatars = people.sharesIds() ? mergedProjectPeople(people.people()) : people.people();
}

// Three rules apply. Most figures are overwritten even by an absent value: a fresh project without
// nextTaskAt clears it. Four optional ones, such as collected, are replaced only when the fresh
// project has them. The cooperation length moves only under the one duration rule tested below.
AccountProject AccountProject::applyingMetrics(const AccountProject &fresh) const
{
    AccountProject copy = *this;
    copy.videos = fresh.videos;
    copy.receipts = fresh.receipts;
    copy.settledCount = fresh.settledCount;
    copy.currentCycleDone = fresh.currentCycleDone;
    copy.completedCycles = fresh.completedCycles;
    copy.publishedCount = fresh.publishedCount;
    copy.giftCount = fresh.giftCount;
    copy.openTaskCount = fresh.openTaskCount;
    copy.nextTaskAt = fresh.nextTaskAt;
    copy.monthlyPublishedCount = fresh.monthlyPublishedCount;
    copy.publicationTarget = fresh.publicationTarget;
    copy.cycleStart = fresh.cycleStart;
    copy.cycleEnd = fresh.cycleEnd;
    if (fresh.daysSinceLastPublish)
        copy.daysSinceLastPublish = fresh.daysSinceLastPublish;
    if (fresh.collected)
        copy.collected = fresh.collected;
    if (fresh.tableProgress)
        copy.tableProgress = fresh.tableProgress;
    if (fresh.currentCycleFromTable)
        copy.currentCycleFromTable = fresh.currentCycleFromTable;
    // Once known, the metrics stay known, even if the fresh project lacks them.
    copy.metricsKnown = metricsKnown || fresh.metricsKnown;
    // These fields move as one group, rule included, so that the elapsed time and the dates are
    // not mixed from two different calculations.
    if (fresh.durationRule == AccountProjectRules::publicationSpanRule()) {
        copy.elapsedDaysFromTable = fresh.elapsedDaysFromTable;
        copy.cloudElapsedMonths = fresh.cloudElapsedMonths;
        copy.cooperationStartAt = fresh.cooperationStartAt;
        copy.cooperationEndAt = fresh.cooperationEndAt;
        copy.cloudDurationEnded = fresh.cloudDurationEnded;
        copy.durationRule = fresh.durationRule;
    }
    if (!fresh.cooperationStatus.isEmpty())
        copy.cooperationStatus = fresh.cooperationStatus;
    return copy;
}

// Starts from applyingMetrics() and then corrects it, so the order matters: the videos and
// receipts restored below would otherwise be overwritten again.
AccountProject AccountProject::merging(const AccountProject &fresh) const
{
    AccountProject copy = applyingMetrics(fresh);
    // An empty fresh list is taken as not supplied. With 12 videos here and none in the fresh
    // project, the 12 stay, and the two counts return with them so that they still describe the
    // list.
    if (fresh.videos.isEmpty()) {
        copy.videos = videos;
        copy.publishedCount = publishedCount;
        copy.giftCount = giftCount;
    }
    if (fresh.receipts.isEmpty())
        copy.receipts = receipts;
    copy.name = fresh.name;
    copy.level = fresh.level;
    copy.billingType = fresh.billingType;
    copy.projectCategoryId = fresh.projectCategoryId;
    copy.contractTypeId = fresh.contractTypeId;
    copy.version = fresh.version;
    copy.operationMode = fresh.operationMode;
    copy.quotaCount = fresh.quotaCount;
    copy.cycleAmount = fresh.cycleAmount;
    // The producer comes from the fresh project even when blank, so an inheritProducer() applied
    // before merging is lost; it has to follow.
    copy.producer = fresh.producer;
    copy.producerId = fresh.producerId;
    copy.producerAvatarUrl = fresh.producerAvatarUrl;
    copy.producerAvatarColor = fresh.producerAvatarColor;
    if (!fresh.cooperationStatus.isEmpty())
        copy.cooperationStatus = fresh.cooperationStatus;
    else if (!fresh.status.isEmpty())
        copy.cooperationStatus = fresh.status;
    return copy;
}

QList<ProjectPerson> AccountProject::cardPeople() const
{
    QList<ProjectPerson> people;
    // Duplicates are merged before the hidden test, so the test sees each person as merged.
    for (const ProjectPerson &person : mergedProjectPeople(memberAvatars)) {
        if (!isPersonHidden(person))
            people << person;
    }
    // A hidden producer is not put in front, but the members remain as filtered by their own rule.
    if (isProducerHidden())
        return people;
    const QString producerName = producer.trimmed();
    const QString producerKey = optionalTrimmed(producerId);
    if (producerName.isEmpty() && producerKey.isEmpty())
        return people;
    // Blank ids are turned into no id, so that sameAs() is not given an empty text as an identity.
    const ProjectPerson producerPerson {producerName, producerAvatarUrl,
                                        producerKey.isEmpty() ? std::nullopt
                                                              : std::optional<QString>(producerKey),
                                        producerAvatarColor};
    // Removing the matching members before prepending lists the producer once, in front, with the
    // producer's own picture and colour instead of the member's.
    people.removeIf([&](const ProjectPerson &p) { return p.sameAs(producerPerson); });
    people.prepend(producerPerson);
    return people;
}

bool AccountProject::isPersonHidden(const ProjectPerson &person) const
{
    return isHidden(*this, person.id ? &*person.id : nullptr, person.name);
}

bool AccountProject::isEnded() const
{
    return cooperationPhase() == CooperationPhase::Ended;
}

// Stricter than the check for members: a listed name hides the producer even when the id is
// present and not listed. The employed set plays no part here, so a producer missing from it still
// shows.
bool AccountProject::isProducerHidden() const
{
    const QString producerKey = optionalTrimmed(producerId);
    const QString producerName = producer.trimmed();
    return (!producerKey.isEmpty() && hiddenStaffIds.contains(producerKey))
        || (!producerName.isEmpty() && hiddenStaffNames.contains(producerName));
}
