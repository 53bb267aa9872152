#pragma once

#include "HandleNotices.h"
#include "NoticeItem.h"
#include "NoticeMemory.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class Clock;
class NoticeBoardFlight;
class SessionStore;

// The per-account memory of notices: which notices the account cleared (read once per account
// and run, never written here) and when this device first saw each notice, held in a
// NoticeMemory and written back once per batch of changes. A change of account writes what the
// last one left. Also assembles the notice list once per change of what it reads and keeps the
// store's handle-centre list until what it reads changes.
class NoticeBoard : public QObject
{
    Q_OBJECT

public:
    // `writer` takes the memory's writes in place of the settings file.
    explicit NoticeBoard(const Clock &clock, QObject *parent = nullptr,
                         NoticeMemory::Writer writer = {});
    ~NoticeBoard() override;

    // The board of the program, on the system clock.
    static NoticeBoard &shared();

    int revision() const { return m_revision; }
    QSet<QString> clearedNoticeIds(const QString &accountKey);
    QDateTime firstSeenDate(const QString &noticeId, const QString &accountKey);

    // With the flag: task and screen notices, handle kinds and cleared ones dropped, first-seen
    // dates set, sorted. Without it: the store's handle-centre items.
    QList<NoticeItem> noticeItems(const SessionStore &store, bool taskNotices);
    // The handle-centre items of the store, built once per change of what they read.
    QList<NoticeItem> handleNotices(const SessionStore &store);
    // The digest of the signatures of noticeItems(store, taskNotices) (NoticeItem::listDigest),
    // kept with the list.
    quint64 noticeDigest(const SessionStore &store, bool taskNotices);

    NoticeMemory &memory() { return m_memory; }

    // Builds the lists beside the GUI thread when what they read moved, and keeps them for the
    // next read; a list whose inputs moved again meanwhile is left to be built when read. The
    // first-seen dates it gives are kept only then, so a list never shows a date it did not keep.
    // One preparation runs at a time: a call while one runs makes it prepare once more, for the
    // store the call names, and ends with that round.
    QCoro::Task<void> prepare(const SessionStore &store);
    // The handle-centre items to show: while a preparation runs, the list kept for the store
    // as it is, even when the store moved since (the preparation brings the new one), rather
    // than one built on the GUI thread; else handleNotices(store). What acts on an item reads
    // handleNotices, which is always the store's.
    QList<NoticeItem> shownHandleNotices(const SessionStore &store);
    // Whether the kept handle-centre list was made of what `store` holds now (or the store
    // has none to make).
    bool handleListStands(const SessionStore &store);

signals:
    void revisionChanged();

private:
    struct TaskListInputs;
    struct TaskList;
    // At most this many rounds a preparation runs for calls that came while it ran.
    static constexpr int maxPrepareRounds = 3;
    struct TaskListBuild
    {
        QList<NoticeItem> items;
        quint64 digest = 0;
        // The ids that had no first-seen date, given `now`, in list order.
        QStringList firstSeen;
    };
    struct HandleList
    {
        HandleListInputs inputs;
        QList<NoticeItem> items;
        quint64 digest = 0;
    };

    // Writes what the last account left before another account's memory is used.
    void useAccount(const QString &accountKey);
    QDateTime firstSeen(const QString &noticeId, const QString &datesKey);
    const TaskList &taskList(const SessionStore &store);
    TaskListInputs taskListInputs(const SessionStore &store, const QString &accountKey);
    // The task and screen notices less the handle kinds and the cleared ones, dated from
    // `dates` (or `now`), sorted; reads only its arguments.
    static TaskListBuild buildTaskList(QList<NoticeItem> candidates, const QSet<QString> &cleared,
                                       const QVariantMap &dates, const QDateTime &now);
    void keepFirstSeen(const QString &datesKey, const QStringList &ids, const QDateTime &at);
    const HandleList &handleList(const SessionStore &store);
    // One round of prepare().
    QCoro::Task<void> prepareOnce(const SessionStore &store);

    const Clock &m_clock;
    int m_revision = 0;
    NoticeMemory m_memory;
    QString m_accountKey;
    std::unique_ptr<TaskList> m_taskList;
    QPointer<const SessionStore> m_handleStore;
    std::optional<HandleList> m_handleList;
    // The preparation running, shared with the calls that wait for it.
    std::shared_ptr<NoticeBoardFlight> m_flight;
};
