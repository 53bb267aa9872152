/*
 * Gives the store suites Shanghai times, settings of their own, access to the saved entry, lookups
 * of recorded requests and sample sign-ins. A suite calls isolateSettings first, because the entry
 * helpers open a default QSettings and so follow the names it sets.
 */
#pragma once

#include "AwaitOutcome.h"
#include "FixedClock.h"
#include "KelvraAPI.h"
#include "KelvraViewer.h"
#include "LocalService.h"
#include "ManualScheduler.h"
#include "MemoryVault.h"
#include "SampleOrganisation.h"
#include "SessionStore.h"
#include "StoreFixture.h"

#include <QTest>
#include "OffThread.h"
#include "StoredSession.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTimeZone>

namespace StoreTest {

inline QTimeZone shanghai()
{
    return QTimeZone("Asia/Shanghai");
}

// 10:30 here is 02:30 UTC on the same day, as Shanghai is eight hours ahead.
inline QDateTime shanghaiTime(int year, int month, int day, int hour, int minute = 0,
                              int second = 0, int millisecond = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, millisecond), shanghai());
}

// Settings of this suite only, away from the user's own.
inline void isolateSettings(const QString &suite)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("kelvra-tests-") + suite);
    QCoreApplication::setApplicationName(suite);
    // A default QSettings takes its place from the two names above, so they must be set before
    // this removes a former run's entry.
    QSettings().remove(StoredSession::settingsKey());
}

inline std::optional<StoredSession::Entry> savedEntry()
{
    // The store writes its entry beside the GUI thread: what it handed over lands first.
    for (int round = 0; round < 2; ++round) {
        (void)QTest::qWaitFor([] { return OffThread::pending() == 0; }, 5000);
        // Handling events may hand over another write, which the second round then waits for.
        QCoreApplication::processEvents();
    }
    QSettings settings;
    settings.sync();
    return StoredSession::readEntry(settings);
}

inline void writeEntry(const StoredSession::Entry &entry)
{
    QSettings settings;
    StoredSession::writeEntry(settings, entry);
}

// Matches the whole path and keeps the recorded order. The list is empty when nothing matched, so
// callers check that before first().
inline QList<RecordedRequest> requestsTo(const LocalService &service, const QString &path)
{
    QList<RecordedRequest> result;
    for (const RecordedRequest &request : service.requests()) {
        if (request.path == path)
            result << request;
    }
    return result;
}

// Keeps the list's order, so comparing two results checks the order too.
inline QStringList idsOf(const QList<TodayTask> &tasks)
{
    QStringList ids;
    for (const TodayTask &task : tasks)
        ids << task.id();
    return ids;
}

inline QStringList idsOf(const QList<QJsonObject> &objects)
{
    QStringList ids;
    for (const QJsonObject &object : objects)
        ids << object.value(QLatin1String("id")).toString();
    return ids;
}

// Signs the store in as a sample member and waits for the task list the sign-in loads.
inline bool signIn(SessionStore &store, const QString &memberId)
{
    return signInWithToken(store, SampleOrganisation::tokenFor(memberId));
}

} // namespace StoreTest
