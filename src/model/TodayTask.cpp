/*
 * Answers what the lists ask of a task: which group it folds into, how it is titled and searched,
 * whether it is late, in review, or belongs to a person or project. These answers are worked out
 * from the stored fields at each call. For a folded row, the work item methods go down to its
 * members, and the counts and due tests build on them. The end of the code holds the storage:
 * copies share one block of values, and the first write through a copy gives it a block of its
 * own.
 */
#include "TodayTask.h"

#include "BlockPool.h"
#include "TodayTaskWords.h"

#include "AccountProject.h"
#include "AppLanguage.h"
#include "Clock.h"
#include "KelvraAccount.h"
#include "Localizer.h"
#include "ProjectLookup.h"
#include "ShanghaiCalendar.h"
#include "TrimmedKey.h"

#include <QLocale>

#include <utility>

namespace {

using TodayTaskWords::trimmedOrEmpty;
const QString &awaitingReview = TodayTaskWords::awaitingReview;

} // namespace

QString TodayTask::serverId() const
{
    // Asked for on every derived list of every task: a record id as the service writes it, with
    // nothing to trim, is shared as it is.
    const QString &record = recordId();
    if (!record.isEmpty() && !record.front().isSpace() && !record.back().isSpace())
        return record;
    // A record id of spaces alone counts as none, so the task's own id stands in.
    const QString trimmed = record.trimmed();
    return trimmed.isEmpty() ? id() : trimmed;
}

QString TodayTask::foldKey(bool includeAssignee) const
{
    return foldKey(includeAssignee, stageWord(phase()));
}

namespace {

// The key of a task that folds alone: a prefix and its record id trimmed, else its id.
QString aloneKey(QLatin1StringView prefix, const TodayTask &task)
{
    // Both are views into the task's strings; the only text made is the key.
    const QStringView record = quickTrimmed(task.recordId());
    const QStringView id = record.isEmpty() ? QStringView(task.id()) : record;
    QString key;
    key.reserve(prefix.size() + id.size());
    key += prefix;
    key += id;
    return key;
}

// Appends ShanghaiCalendar::yearMonthDayCode of the day, its eight digits written in place.
void appendDayCode(QString &key, const QDateTime &day)
{
    const QDate local = ShanghaiCalendar::localDate(day);
    // The parts in one reading of the date: each of year(), month() and day() works them all out.
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    local.getDate(&year, &month, &dayOfMonth);
    // Eight digits hold only a valid date with a four-digit year; other dates are left to the
    // calendar's own code.
    if (!local.isValid() || year < 1000 || year > 9999) {
        key += ShanghaiCalendar::yearMonthDayCode(day);
        return;
    }
    // 7 March 2024 gives 2, 0, 2, 4, 0, 3, 0, 7, so "20240307".
    const int digits[] = {year / 1000,       year / 100 % 10,    year / 10 % 10,
                          year % 10,         month / 10,         month % 10,
                          dayOfMonth / 10,   dayOfMonth % 10};
    QChar units[std::size(digits)];
    for (size_t i = 0; i < std::size(digits); ++i)
        units[i] = QChar(u'0' + digits[i]);
    key.append(units, qsizetype(std::size(units)));
}

// The task's assignee key (see TodayTask::assigneeKey): a prefix and a text.
std::pair<QLatin1StringView, QStringView> assigneeKeyParts(const TodayTask &task)
{
    // Only the first id counts: when it is empty the name is used, even if further ids follow. The
    // views returned point into the task, so they hold only while its values stay unchanged.
    if (!task.assigneeIds().isEmpty() && !task.assigneeIds().first().isEmpty())
        return {QLatin1StringView(), QStringView(task.assigneeIds().first())};
    const QStringView name = quickTrimmed(task.assigneeName());
    if (name.isEmpty())
        return {QLatin1StringView("_"), QStringView()};
    // The prefix keeps a name apart from an id with the same text.
    return {QLatin1StringView("name:"), name};
}

void appendAssigneeKey(QString &key, const std::pair<QLatin1StringView, QStringView> &parts)
{
    key += parts.first;
    key += parts.second;
}

} // namespace

QString TodayTask::foldKey(bool includeAssignee, const QString &stage,
                           qsizetype *unsplitSize) const
{
    const auto alone = [&](QLatin1StringView prefix) {
        QString key = aloneKey(prefix, *this);
        if (unsplitSize)
            *unsplitSize = key.size();
        return key;
    };
    // The order of these tests picks the prefix: a terminated task that is also completed gets
    // "term:", and a completed one still in review gets "done:".
    if (terminated())
        return alone(QLatin1StringView("term:"));
    if (isCompleted())
        return alone(QLatin1StringView("done:"));
    if (isInReview())
        return alone(QLatin1StringView("review:"));
    // Only the exact word counts here, which is what stageWord() returns for a phase whose first
    // production stage is publish.
    if (TaskStage::fromWord(stage) == Stage::Publish)
        return alone(QLatin1StringView("pub:"));
    // The due date places the task, with the created date behind it; a task with neither gets "_"
    // for its day.
    const OptionalDateTime &day = dueDate() ? dueDate() : createdDate();
    const QStringView trimmedProject = quickTrimmed(project());
    const auto assignee
        = includeAssignee ? assigneeKeyParts(*this) : std::pair<QLatin1StringView, QStringView>();
    // Kept with the fold's groups: the key takes no more room than its text.
    QString key;
    key.reserve((day ? 8 : 1) + 1 + trimmedProject.size() + 1 + stage.size()
                + (includeAssignee ? 1 + assignee.first.size() + assignee.second.size() : 0));
    if (day)
        appendDayCode(key, *day);
    else
        key += QLatin1Char('_');
    key += QLatin1Char('|');
    key += trimmedProject;
    key += QLatin1Char('|');
    key += stage;
    // Taken before the assignee is added. Day 20240307, project "P1" and stage "剪辑" give
    // "20240307|P1|剪辑", a size of 14; with assignee "u1" the key goes on to 17 units.
    if (unsplitSize)
        *unsplitSize = key.size();
    if (includeAssignee) {
        key += QLatin1Char('|');
        appendAssigneeKey(key, assignee);
    }
    return key;
}

QString TodayTask::stageWord(const QString &phase)
{
    const QStringView trimmed = quickTrimmed(phase);
    // "剪辑中" becomes "剪辑", so phases that differ only in such additions fold together. "审核" names
    // no production stage and goes on as its own text.
    if (const std::optional<Stage> stage = TaskStage(trimmed).firstProduction())
        return TaskStage::word(*stage);
    if (trimmed.isEmpty())
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "任务"));
    // With nothing trimmed, the phase is returned as it is and shares its text.
    return trimmed.size() == phase.size() ? phase : trimmed.toString();
}

QString TodayTask::assigneeKey() const
{
    QString key;
    appendAssigneeKey(key, assigneeKeyParts(*this));
    return key;
}

QString TodayTask::displayTitle() const
{
    return displayTitle(currentAppLocale());
}

QString TodayTask::displayTitle(const QLocale &locale) const
{
    // A quantity of zero or less is shown as 1.
    const qint64 count = quantity() < 2 ? 1 : quantity();
    const std::optional<QDateTime> day = dueDate() ? dueDate() : createdDate();
    // A task without a stage is titled by the word for one task.
    const QString stage = Localizer::text(phase().trimmed(), Localizer::taskTitleUse, locale);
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
    // An empty search matches every task. Other text is used untrimmed, so a space in it must be
    // found too.
    if (text.isEmpty())
        return true;
    const QString needle = text.toLower();
    const QStringList candidates = searchTexts();
    for (const QString &candidate : candidates) {
        if (candidate.toLower().contains(needle))
            return true;
    }
    return false;
}

TodayTask TodayTask::applyingAccountAvatar(const KelvraAccount *account) const
{
    // The copy shares its values with this task until an avatar, color or name really changes.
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
    // Leaves before any write, so a task that shares its values keeps sharing them.
    if (url.isEmpty() && color.isEmpty())
        return;
    // Reads go through a const reference, because the non-const assigneeIds() and assigneeName()
    // would first give this task its own values.
    const TodayTask &held = *this;
    if (held.assigneeIds().contains(account->openId)) {
        // The account's name only fills a blank; a name already there stays.
        if (held.assigneeName().trimmed().isEmpty()
            && !holdsValue(held.assigneeName(), account->name))
            assigneeName() = account->name;
        if (!url.isEmpty())
            setAssigneeAvatarUrl(url);
        if (!color.isEmpty())
            setAssigneeAvatarColor(color);
    }
    // Tested apart from the assignee, so someone who is both gets both sets of fields changed.
    if (producerId() && *producerId() == account->openId) {
        if (!url.isEmpty())
            setProducerAvatarUrl(url);
        if (!color.isEmpty())
            setProducerAvatarColor(color);
    }
}

bool TodayTask::isHeldForReview() const
{
    // Review as the next station counts here only while the dispatch is held, whereas isInReview()
    // counts it without a hold.
    return (dispatchHold() && nextStation() == Stage::Review)
        || (stage().names(Stage::Edit) && reviewStatus() == awaitingReview);
}

bool TodayTask::isInReview() const
{
    // The Edit stage needs only to be named, so "剪辑中" qualifies. The status is optional and is
    // tested before it is read.
    return nextStation() == Stage::Review
        || (stage().names(Stage::Edit) && reviewStatus()
            && quickTrimmed(*reviewStatus()) == awaitingReview);
}

bool TodayTask::isOverdue(const Clock &clock) const
{
    if (isCompleted() || terminated())
        return false;
    // A due date decides alone, and the flag and elapsed days are then ignored. Without one, a set
    // flag or 2 elapsed days make the task late, while 1 day does not.
    const bool late = dueDate()
        ? ShanghaiCalendar::isAtLeastTwoDaysLate(*dueDate(), clock)
        : overdueFlag().value_or(false) || (elapsedDays() && *elapsedDays() >= 2);
    // The review hold reads the stage words: it is asked of late tasks alone, as passes over
    // whole lists ask this of every task.
    return late && !isHeldForReview();
}

bool TodayTask::isDueByToday(const Clock &clock) const
{
    // Completed and terminated tasks can answer true here; callers that want open work filter them
    // out.
    return dueDate() && ShanghaiCalendar::isDueByToday(*dueDate(), clock);
}

bool TodayTask::isDueTodayOrOverdue(const Clock &clock) const
{
    if (isCompleted() || terminated())
        return false;
    // The first test catches a review-held task whose due date has come, which isOverdue() leaves
    // out; the second catches tasks without a due date that are late by flag or elapsed days.
    return isDueByToday(clock) || isOverdue(clock);
}

QList<TodayTask> TodayTask::workItemCandidates() const
{
    // The two lists are never merged: allChildren is used only when children is empty.
    if (!children().isEmpty())
        return children();
    if (!allChildren().isEmpty())
        return allChildren();
    return {*this};
}

QList<TodayTask> TodayTask::openWorkItems() const
{
    // The result is empty when all the members are done; there is no fall back to allChildren or
    // to the group itself.
    QList<TodayTask> open;
    for (const TodayTask &item : workItemCandidates()) {
        if (!item.isCompleted() && !item.terminated())
            open << item;
    }
    return open;
}

bool TodayTask::hasWorkDueByToday(const Clock &clock) const
{
    for (const TodayTask &item : openWorkItems()) {
        if (item.isCompleted() || item.terminated())
            continue;
        // An item without a due date can only count through isOverdue().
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
    // Counts members rather than rows: a group with three open children adds up to 3, and a
    // completed task without members adds nothing.
    const QList<TodayTask> items = flattenedOpenWorkItems(tasks);
    return std::count_if(items.begin(), items.end(), property);
}

bool TodayTask::isAssignedTo(const KelvraAccount *account) const
{
    if (!account)
        return false;
    if (assigneeIds().contains(account->openId))
        return true;
    // The name is tried even when the task has ids that are not the account's. A blank name
    // matches nobody.
    const QStringView name = quickTrimmed(assigneeName());
    return !name.isEmpty() && name == account->name;
}

bool TodayTask::treeIsAssignedTo(const KelvraAccount *account) const
{
    if (isAssignedTo(account))
        return true;
    // Goes down through children at every depth; allChildren is not looked at.
    return std::any_of(children().begin(), children().end(), [account](const TodayTask &child) {
        return child.treeIsAssignedTo(account);
    });
}

bool TodayTask::awaitsReviewBy(const KelvraAccount *account) const
{
    // The account is tested first, since the lines below read its fields.
    if (!account || !isInReview())
        return false;
    // An empty owner id is skipped, so it cannot match an account whose id is empty too.
    if (!taskOwnerId().isEmpty() && taskOwnerId() == account->openId)
        return true;
    const QStringView owner = quickTrimmed(taskOwnerName());
    return !owner.isEmpty() && owner == account->name;
}

bool TodayTask::belongsToProject(const QString &projectId, const QString &projectName) const
{
    const QStringView id = quickTrimmed(projectId);
    const QStringView name = quickTrimmed(projectName);
    const QStringView own = quickTrimmed(project());
    const ProjectIdCount ids = nonBlankProjectIds();
    const bool nameMatches = !name.isEmpty() && name == own;
    // With no ids, the project text may itself hold the id, so it is compared with both the id and
    // the name.
    if (ids.count == 0)
        return (!id.isEmpty() && id == own) || nameMatches;
    if (ids.count == 1)
        return (!id.isEmpty() && id == ids.firstTrimmed) || nameMatches;
    // Several ids leave only the name to decide: with ids "p1" and "p2", asking for "p1" is true
    // only when the project text equals the given name.
    return nameMatches;
}

TodayTask::ProjectIdCount TodayTask::nonBlankProjectIds() const
{
    ProjectIdCount ids;
    for (const QString &each : projectIds()) {
        const QStringView trimmed = quickTrimmed(each);
        if (trimmed.isEmpty())
            continue;
        // Stops at the second id with first still on the first one: for " ", "p1", "p2", "p3" the
        // result is "p1" with a count of 2. Its pointer and view reach into projectIds, so they
        // hold only while that list is unchanged.
        if (++ids.count > 1)
            break;
        ids.first = &each;
        ids.firstTrimmed = trimmed;
    }
    return ids;
}

bool TodayTask::anyWorkItemMatchesProject(const QString &projectId,
                                          const QString &projectName) const
{
    // The task's own project is tried before the list of items is made. A group matches when one
    // of its members does.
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
    // The title is made in the current app locale, so texts a list has kept go stale when the
    // language changes. The last entry uses the stored quantity: 3 with phase "剪辑" can be found as
    // "3条剪辑".
    return {phase(),
            status(),
            project(),
            note(),
            deliveryTime(),
            assigneeName(),
            actionStatus().value_or(QString()),
            displayTitle(),
            QString::number(quantity()) + QStringLiteral("条") + phase()};
}

bool TodayTask::Values::operator==(const Values &other) const = default;

TodayTask::Members::Lists &TodayTask::Members::edit()
{
    if (!m_lists)
        m_lists = new Lists;
    // Reading through the non-const pointer copies a block that other tasks share, so the caller
    // changes this copy's lists alone.
    return *m_lists;
}

bool TodayTask::Members::operator==(const Members &other) const
{
    // A shared block settles it at once; otherwise the lists are compared task by task, down
    // through their own members.
    return m_lists == other.m_lists
        || (children() == other.children() && allChildren() == other.allChildren());
}

// children() and allChildren() return references, so a task without a block needs a lasting empty
// list to refer to.
const QList<TodayTask> TodayTask::Members::s_none;

void *TodayTask::Members::Lists::operator new(std::size_t size)
{
    // The pool hands out blocks for exactly this type; a larger derived type would not fit.
    Q_ASSERT(size == sizeof(Lists));
    return PooledObjects<Lists>::allocate();
}

void TodayTask::Members::Lists::operator delete(void *block)
{
    // Runs after the destructor, when the last task sharing the block lets go; the room goes back
    // to the pool it came from.
    PooledObjects<Lists>::release(block);
}

void *TodayTask::Held::operator new(std::size_t size)
{
    Q_ASSERT(size == sizeof(Held));
    // The copy made when a shared task is changed comes through here as well.
    return PooledObjects<Held>::allocate();
}

void TodayTask::Held::operator delete(void *block)
{
    PooledObjects<Held>::release(block);
}

TodayTask::Values &TodayTask::editShared()
{
    // Reached from edit() when there is no block or when others share it. This pointer type does
    // not copy on write by itself, hence the explicit detach. A reference read from the task
    // earlier still points at the old block and does not see the change.
    if (!m_held)
        m_held = new Held;
    else
        m_held.detach();
    return m_held->values;
}

const TodayTask::Values &TodayTask::emptyValues()
{
    // Default-constructed tasks read from this one value, with quantity 1, and take no block until
    // they are written to.
    static const Values none;
    return none;
}
