#pragma once

#include "AppTrashRecord.h"
#include "ArchiveDateSpan.h"
#include "ArchiveRules.h"
#include "TodayTask.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>

class ArchiveDeletion;
class ArchiveRestore;
class ArchiveSelection;
class Clock;
class SessionStore;

// The archive pane: the three kinds with their counts, the deleted records it loads itself, the
// filters and the lists they leave, the failure line. The derived lists are computed once per
// change of their inputs. Selection and the two action families are objects of their own.
// Emits `changed` once per change.
class TrashPageModel : public QObject
{
    Q_OBJECT
public:
    using OpenTask = std::function<void(const TodayTask &)>;
    TrashPageModel(SessionStore *store, OpenTask onOpenTask, QObject *parent = nullptr);
    ~TrashPageModel() override;

    ArchiveSelection &selection() const { return *m_selection; }
    ArchiveRestore &restore() const { return *m_restore; }
    ArchiveDeletion &deletion() const { return *m_deletion; }
    SessionStore *store() const;
    const Clock &clock() const;

    const QList<AppTrashRecord> &rows() const { return m_rows; }
    const QString &hint() const { return m_hint; }
    bool isLoading() const { return m_isLoading; }
    bool isBusy() const;
    QString busyLabel() const;

    const QString &kindFilter() const { return m_kindFilter; }
    bool isTaskKind() const { return m_kindFilter != ArchiveRules::deletedKind; }
    qsizetype kindCount(const QString &kind) const;
    const QString &nameQuery() const { return m_nameQuery; }
    const QString &projectFilter() const { return m_projectFilter; }
    const QString &phaseFilter() const { return m_phaseFilter; }
    const ArchiveDateSpan &dateSpan() const { return m_dateSpan; }
    const QDateTime &dateMonth() const { return m_dateMonth; }
    bool isProjectMenuOpen() const { return m_projectMenuOpen; }
    bool isDateMenuOpen() const { return m_dateMenuOpen; }

    // Derived lists.
    const QStringList &projectOptions() const { return m_projectOptions; }
    const QList<TodayTask> &visibleTasks() const { return m_visibleTasks; }
    const QList<AppTrashRecord> &visibleRecords() const { return m_visibleRecords; }
    const QList<ArchiveTypeStat> &phaseStats() const { return m_phaseStats; }
    // The base tasks after the date filter: the count of the phase chip "全部".
    qsizetype datedTaskCount() const { return m_datedCount; }
    const QStringList &selectableIds() const { return m_selectableIds; }

    bool isRestorable(const AppTrashRecord &record) const;
    ArchiveDeleter deleter(const AppTrashRecord &record) const;

    void setKindFilter(const QString &kind);
    void setNameQuery(const QString &query);
    void setProjectFilter(const QString &project);
    void setPhaseFilter(const QString &phase);
    void setDateSpan(const ArchiveDateSpan &span);
    void setDateMonth(const QDateTime &month);
    void setProjectMenuOpen(bool open);
    void setDateMenuOpen(bool open);

    QCoro::Task<void> reload();
    // The pane came on screen, or the application became active again.
    void appeared();
    void openTask(const TodayTask &task) const;

    // For the action flows.
    void setHint(const QString &hint);
    void setRows(QList<AppTrashRecord> rows);
    void removeRecords(const QSet<QString> &ids);
    void notify();

signals:
    void changed();

private:
    void storeChanged();
    bool readKindTasks();
    void rederive(bool kindTasksChanged = false);
    void reconcileFilters();
    void resetForAccountChange();

    QPointer<SessionStore> m_store;
    OpenTask m_onOpenTask;
    ArchiveSelection *m_selection;
    ArchiveRestore *m_restore;
    ArchiveDeletion *m_deletion;

    QList<AppTrashRecord> m_rows;
    QString m_hint;
    bool m_isLoading = false;
    QString m_kindFilter = ArchiveRules::completedKind;
    QString m_nameQuery;
    QString m_projectFilter = ArchiveRules::allProjects;
    QString m_phaseFilter;
    ArchiveDateSpan m_dateSpan;
    QDateTime m_dateMonth;
    bool m_projectMenuOpen = false;
    bool m_dateMenuOpen = false;

    quint64 m_generation = 0;
    // Counts every change of the rows, so that a load that overlapped one is dropped.
    quint64 m_rowEdits = 0;
    bool m_archiveRead = false;
    QList<TodayTask> m_archive;
    QList<TodayTask> m_completed;
    QList<TodayTask> m_terminated;
    QStringList m_projectOptions;
    QList<TodayTask> m_baseTasks;
    QList<TodayTask> m_datedTasks;
    qsizetype m_datedCount = 0;
    QList<TodayTask> m_visibleTasks;
    QList<AppTrashRecord> m_visibleRecords;
    QList<ArchiveTypeStat> m_phaseStats;
    QStringList m_selectableIds;
};
