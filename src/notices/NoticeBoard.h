#pragma once

#include "NoticeItem.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <optional>

class Clock;
class SessionStore;

// The per-account memory of notices: which notices the account cleared (read once per account
// and run, never written here) and when this device first saw each notice. Also assembles the
// notice list and keeps the store's handle-centre list until the store changes.
class NoticeBoard : public QObject
{
    Q_OBJECT

public:
    explicit NoticeBoard(const Clock &clock, QObject *parent = nullptr);

    // The board of the program, on the system clock.
    static NoticeBoard &shared();

    int revision() const { return m_revision; }
    QSet<QString> clearedNoticeIds(const QString &accountKey);
    QDateTime firstSeenDate(const QString &noticeId, const QString &accountKey);

    // With the flag: task and screen notices, handle kinds and cleared ones dropped, first-seen
    // dates set, sorted. Without it: the store's handle-centre items.
    QList<NoticeItem> noticeItems(const SessionStore &store, bool taskNotices);
    // The handle-centre items of the store, built once per change of the store.
    QList<NoticeItem> handleNotices(const SessionStore &store);

signals:
    void revisionChanged();

private:
    const Clock &m_clock;
    int m_revision = 0;
    QHash<QString, QDateTime> m_rememberedDates;
    QHash<QString, QSet<QString>> m_rememberedCleared;
    QPointer<const SessionStore> m_cacheStore;
    QMetaObject::Connection m_cacheConnection;
    std::optional<QList<NoticeItem>> m_handleNoticesCache;
};
