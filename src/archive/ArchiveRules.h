#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class Clock;
class QLocale;
struct AppTrashRecord;
struct ArchiveDateSpan;
struct KelvraAccount;
struct KelvraPerson;
struct TodayTask;
enum class PermissionModule;

// One entry of the archive's phase list.
struct ArchiveTypeStat
{
    QString id;
    qsizetype count = 0;

    bool operator==(const ArchiveTypeStat &other) const = default;
};

// Who deleted a record, as its row shows them.
struct ArchiveDeleter
{
    QString name;
    std::optional<QString> avatarUrl;
    QString avatarColor;
    QString personKey;

    bool operator==(const ArchiveDeleter &other) const = default;
};

// The archive's pure rules: the filtered lists, the server ids a task stands for, the rights
// and the texts of its rows.
namespace ArchiveRules {

inline const QString completedKind = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "已完成"));
inline const QString terminatedKind = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "已终止"));
inline const QString deletedKind = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "已删除"));
inline const QString allProjects = QStringLiteral("全部");

const QStringList &kinds();

// The trimmed phase, "无" when blank.
QString phaseName(const TodayTask &task);
QString trimmedProject(const TodayTask &task);

// "全部", then the distinct non-empty trimmed projects in text order.
QStringList projectOptions(const QList<TodayTask> &tasks);
// Project then search on the assignee's name.
QList<TodayTask> baseTasks(const QList<TodayTask> &tasks, const QString &projectFilter,
                           const QString &nameQuery);
// Only tasks whose completion day lies in the span; every task without a start.
QList<TodayTask> datedTasks(const QList<TodayTask> &tasks, const ArchiveDateSpan &span);
QList<TodayTask> phaseTasks(const QList<TodayTask> &tasks, const QString &phaseFilter);
QList<AppTrashRecord> visibleRecords(const QList<AppTrashRecord> &rows,
                                     const ArchiveDateSpan &span);
// The five stages that occur in order, then every other phase name in text order.
QList<ArchiveTypeStat> phaseStats(const QList<TodayTask> &tasks);

bool isWorkTask(const TodayTask &task);
QStringList selectableTaskIds(const QList<TodayTask> &tasks);
QStringList recordIds(const QList<AppTrashRecord> &records);

// The server ids a batch action sends for the task (the order is not fixed).
QStringList batchServerIds(const TodayTask &task);

std::optional<qsizetype> firstTrashRecordIndexInIdSet(const QList<AppTrashRecord> &records,
                                                      const QSet<QString> &ids);
void removeTrashRecordsInIdSet(QList<AppTrashRecord> &records, const QSet<QString> &ids);

bool isRestorable(const AppTrashRecord &record, const std::optional<KelvraAccount> &account);
// The module whose delete right permits deleting a record of the kind for good; none for kinds
// only a super admin deletes.
std::optional<PermissionModule> purgeModule(const QString &kind);

// Row texts.
QString taskTitle(const TodayTask &task);
// The note, else the completion date; `muted` tells which.
QString taskTimeText(const TodayTask &task, const QLocale &locale, const Clock &clock,
                     bool *muted = nullptr);
QString taskAccessibilityLabel(const TodayTask &task, const QLocale &locale, const Clock &clock);
QString recordTitle(const AppTrashRecord &record, const QLocale &locale, const Clock &clock,
                    bool *muted = nullptr);
ArchiveDeleter deleter(const AppTrashRecord &record, const QList<KelvraPerson> &people);
QString recordAccessibilityLabel(const AppTrashRecord &record, const QString &deleterName,
                                 const QLocale &locale, const Clock &clock);

} // namespace ArchiveRules
