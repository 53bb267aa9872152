/*
 * Computes what the archive lists, counts, selects and says, from the arguments alone and without
 * keeping state between calls. Task lists can be narrowed step by step, by project and assignee,
 * by completion date and by phase, each function taking a list and returning one. The phase filter
 * and the phase counts share phaseName, so a counted name can be used as a filter. Other functions
 * turn tasks into the ids for server actions, decide rights, and put together row and
 * accessibility texts.
 */
#include "ArchiveRules.h"

#include "AppTrashRecord.h"
#include "ArchiveDateSpan.h"
#include "DateTexts.h"
#include "KelvraAccount.h"
#include "KelvraPerson.h"
#include "KitLocale.h"
#include "KitText.h"
#include "PermissionModule.h"
#include "TextOrder.h"
#include "TodayTask.h"

#include <algorithm>

namespace {

const char *const noneMark = QT_TRANSLATE_NOOP("Kelvra", "无");

QString none()
{
    return kitText(noneMark);
}

// True for ids that begin with "local-" or "look-"; batchServerIds leaves such ids out.
bool hasServerPrefix(const QString &id)
{
    return id.startsWith(QLatin1String("local-")) || id.startsWith(QLatin1String("look-"));
}

} // namespace

namespace ArchiveRules {

const QStringList &kinds()
{
    static const QStringList list {completedKind, terminatedKind, deletedKind};
    return list;
}

QString phaseName(const TodayTask &task)
{
    const QString phase = task.phase().trimmed();
    // This is the raw mark and not the text from none(), so filters and counts compare the same
    // value whatever the display language; taskTitle swaps in the display text.
    return phase.isEmpty() ? QStringLiteral("无") : phase;
}

QString trimmedProject(const TodayTask &task)
{
    return task.project().trimmed();
}

QStringList projectOptions(const QList<TodayTask> &tasks)
{
    QSet<QString> seen;
    QStringList projects;
    for (const TodayTask &task : tasks) {
        const QString project = trimmedProject(task);
        if (!project.isEmpty() && !seen.contains(project)) {
            seen.insert(project);
            projects << project;
        }
    }
    // Sorting comes before the prepend, or the "all" entry would be sorted in among the project
    // names.
    std::sort(projects.begin(), projects.end(), &TextOrder::scalarLess);
    projects.prepend(allProjects);
    return projects;
}

QList<TodayTask> baseTasks(const QList<TodayTask> &tasks, const QString &projectFilter,
                           const QString &nameQuery)
{
    const bool byProject = projectFilter != allProjects;
    // The search ignores case and outer blanks and matches anywhere in the name: " Li " becomes
    // "li" and finds "Oliver".
    const QString query = nameQuery.trimmed().toLower();
    if (!byProject && query.isEmpty())
        return tasks;
    QList<TodayTask> base;
    for (const TodayTask &task : tasks) {
        if (byProject && trimmedProject(task) != projectFilter)
            continue;
        if (!query.isEmpty() && !task.assigneeName().trimmed().toLower().contains(query))
            continue;
        base << task;
    }
    return base;
}

QList<TodayTask> datedTasks(const QList<TodayTask> &tasks, const ArchiveDateSpan &span)
{
    if (span.isEmpty())
        return tasks;
    QList<TodayTask> dated;
    for (const TodayTask &task : tasks) {
        // Once a span is set, a task without a completion time drops out.
        if (task.completedAt() && span.contains(*task.completedAt()))
            dated << task;
    }
    return dated;
}

QList<TodayTask> phaseTasks(const QList<TodayTask> &tasks, const QString &phaseFilter)
{
    // phaseName is never empty, so an empty filter is free to mean "no filter", while "无" picks
    // the tasks with a blank phase.
    if (phaseFilter.isEmpty())
        return tasks;
    QList<TodayTask> phased;
    for (const TodayTask &task : tasks) {
        if (phaseName(task) == phaseFilter)
            phased << task;
    }
    return phased;
}

QList<AppTrashRecord> visibleRecords(const QList<AppTrashRecord> &rows, const ArchiveDateSpan &span)
{
    if (span.isEmpty())
        return rows;
    QList<AppTrashRecord> visible;
    for (const AppTrashRecord &record : rows) {
        if (span.contains(record.deletedAt))
            visible << record;
    }
    return visible;
}

QList<ArchiveTypeStat> phaseStats(const QList<TodayTask> &tasks)
{
    static const QStringList stages {QStringLiteral("选题"), QStringLiteral("脚本"),
                                     QStringLiteral("拍摄"), QStringLiteral("剪辑"),
                                     QStringLiteral("发布")};
    // Stages are read from the counts in their fixed order, and stages that do not occur are left
    // out. Three tasks with the phases "剪辑", "选题" and blank give "选题" 1, "剪辑" 1, "无" 1.
    QHash<QString, qsizetype> counts;
    for (const TodayTask &task : tasks)
        ++counts[phaseName(task)];
    QList<ArchiveTypeStat> stats;
    for (const QString &stage : stages) {
        if (counts.contains(stage))
            stats.append({stage, counts.value(stage)});
    }
    QStringList others;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (!stages.contains(it.key()))
            others << it.key();
    }
    // QHash iterates in no defined order, so without the sort the extra phases could change places
    // between calls.
    std::sort(others.begin(), others.end(), &TextOrder::scalarLess);
    for (const QString &name : std::as_const(others))
        stats.append({name, counts.value(name)});
    return stats;
}

// Recognised by the server id alone. Such tasks are kept out of selectableTaskIds and refused by
// ArchiveRestore::restoreTerminatedTask.
bool isWorkTask(const TodayTask &task)
{
    return task.serverId().startsWith(QLatin1String("work_"));
}

QStringList selectableTaskIds(const QList<TodayTask> &tasks)
{
    QStringList ids;
    for (const TodayTask &task : tasks) {
        if (!isWorkTask(task))
            ids << task.id();
    }
    return ids;
}

QStringList recordIds(const QList<AppTrashRecord> &records)
{
    QStringList ids;
    ids.reserve(records.size());
    for (const AppTrashRecord &record : records)
        ids << record.id;
    return ids;
}

QStringList batchServerIds(const TodayTask &task)
{
    // A task with children stands for its children only and its own id is not added; a task
    // without children stands for itself.
    const QList<TodayTask> members
        = task.children().isEmpty() ? QList<TodayTask> {task} : task.children();
    QStringList ids;
    for (const TodayTask &member : members) {
        const QString record = member.recordId().trimmed();
        // The record id wins over the member's id. Children with the record ids "a1" and " a1 ",
        // plus one with a blank record id and the id "local-7", yield just "a1": the second is a
        // duplicate and the third is skipped for its prefix.
        const QString id = record.isEmpty() ? member.id() : record;
        if (id.isEmpty() || hasServerPrefix(id) || ids.contains(id))
            continue;
        ids << id;
    }
    // With every member skipped, the task's own server id is used, so the result has at least one
    // entry.
    if (ids.isEmpty())
        ids << task.serverId();
    return ids;
}

// Returns the lowest index in list order, whatever the order of the set, and nullopt when no id
// matches.
std::optional<qsizetype> firstTrashRecordIndexInIdSet(const QList<AppTrashRecord> &records,
                                                      const QSet<QString> &ids)
{
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (ids.contains(records.at(i).id))
            return i;
    }
    return std::nullopt;
}

void removeTrashRecordsInIdSet(QList<AppTrashRecord> &records, const QSet<QString> &ids)
{
    records.removeIf([&ids](const AppTrashRecord &record) { return ids.contains(record.id); });
}

// Needs an account that is super and a record of kind "task"; without an account nothing is
// restorable.
bool isRestorable(const AppTrashRecord &record, const std::optional<KelvraAccount> &account)
{
    return account && account->isSuper && record.kind == QLatin1String("task");
}

// The comparison is exact and case-sensitive, so a differently written kind also ends at nullopt.
std::optional<PermissionModule> purgeModule(const QString &kind)
{
    if (kind == QLatin1String("task"))
        return PermissionModule::Tasks;
    if (kind == QLatin1String("customer"))
        return PermissionModule::Customers;
    if (kind == QLatin1String("receipt"))
        return PermissionModule::Finance;
    if (kind == QLatin1String("video"))
        return PermissionModule::Publish;
    if (kind == QLatin1String("project"))
        return PermissionModule::Projects;
    return std::nullopt;
}

QString taskTitle(const TodayTask &task)
{
    // Compared with the raw mark that phaseName returns, since none() may give a different text.
    const QString phase = phaseName(task) == QLatin1String("无") ? none() : phaseName(task);
    if (!task.terminated())
        return phase;
    return KitLocale::formatted(kitText(QT_TRANSLATE_NOOP("Kelvra", "%@ · 已终止")), {phase});
}

QString taskTimeText(const TodayTask &task, const QLocale &locale, const Clock &clock, bool *muted)
{
    const QString note = task.note().trimmed();
    // Written before the first return, so the caller gets a value on every path. It is true for
    // both substitutes, the date and the "not recorded" text.
    if (muted)
        *muted = note.isEmpty();
    if (!note.isEmpty())
        return note;
    if (task.completedAt())
        return DateTexts::shortDateText(*task.completedAt(), locale, clock);
    return kitText(QT_TRANSLATE_NOOP("Kelvra", "未记录完成时间"));
}

QString taskAccessibilityLabel(const TodayTask &task, const QLocale &locale, const Clock &clock)
{
    const QString comma = QStringLiteral("，");
    return task.phase() + comma + taskTimeText(task, locale, clock) + comma + trimmedProject(task)
        + comma + task.assigneeName().trimmed();
}

QString recordTitle(const AppTrashRecord &record, const QLocale &locale, const Clock &clock,
                    bool *muted)
{
    const QString title = record.title.trimmed();
    // Muted marks the deletion date standing in for a blank title.
    if (muted)
        *muted = title.isEmpty();
    return title.isEmpty() ? DateTexts::shortDateText(record.deletedAt, locale, clock) : title;
}

ArchiveDeleter deleter(const AppTrashRecord &record, const QList<KelvraPerson> &people)
{
    const QString name = record.deletedBy.trimmed();
    const QString id = record.deletedById.trimmed();
    const KelvraPerson *found = nullptr;
    for (const KelvraPerson &person : people) {
        // The empty checks keep a record without an id or name from matching a person whose field
        // is empty too. The first person matching by either one ends the search.
        if ((!id.isEmpty() && person.id && *person.id == id)
            || (!name.isEmpty() && person.name == name)) {
            found = &person;
            break;
        }
    }
    ArchiveDeleter result;
    result.name = name;
    // The record's own avatar comes first and the person's is the substitute, while the colour can
    // come only from the person.
    const QString ownAvatar = record.avatarUrl ? record.avatarUrl->trimmed() : QString();
    if (!ownAvatar.isEmpty())
        result.avatarUrl = ownAvatar;
    else if (found)
        result.avatarUrl = found->avatarUrl;
    result.avatarColor = found ? found->avatarColor : QString();
    // The key falls back from the record's id to the found person's id and then to the name. A
    // record with no id and the name "Li" gets "p7" if a person "Li" has that id, and "Li" if
    // nobody matches.
    if (!id.isEmpty())
        result.personKey = id;
    else if (found && found->id)
        result.personKey = *found->id;
    else
        result.personKey = name;
    return result;
}

QString recordAccessibilityLabel(const AppTrashRecord &record, const QString &deleterName,
                                 const QLocale &locale, const Clock &clock)
{
    const QString comma = QStringLiteral("，");
    const QString project = record.project.trimmed();
    // A blank project or deleter is spoken as the "none" text, so the label keeps its four parts
    // in a fixed order.
    return record.kindLabel() + comma + (project.isEmpty() ? none() : project) + comma
        + recordTitle(record, locale, clock) + comma
        + (deleterName.isEmpty() ? none() : deleterName);
}

} // namespace ArchiveRules
