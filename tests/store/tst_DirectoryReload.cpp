/*
 * Checks when a page reload runs after the directory's generation number has moved: on a later
 * scheduler turn if the page is idle, once after it stops being busy, and again after a failure.
 * Most tests keep the number in a local variable that the reload reads through a lambda, so it has
 * to be changed before generationMayHaveChanged() is called, which carries no value itself.
 * Scheduled work runs only inside scheduler.advance(0), so a check placed before that call sees
 * the state before the reload.
 */
#include "DirectoryReload.h"
#include "ManualScheduler.h"
#include "MemoryVault.h"
#include "SessionStore.h"

#include <QtTest>

#include <stdexcept>

namespace {

// A page's reload that counts its runs and can be made to fail.
struct PageReload
{
    int runs = 0;
    bool fails = false;

    // The closure keeps a pointer to this object, so the page must stay in place and outlive the
    // DirectoryReload; the tests declare it first for that reason. The coroutine is run() and not
    // the lambda, so its frame does not refer to the closure.
    DirectoryReload::Reload function()
    {
        return [this]() -> QCoro::Task<void> { return run(); };
    }

    QCoro::Task<void> run()
    {
        // Counted before the throw, so a failed attempt is a run too.
        ++runs;
        if (fails)
            throw std::runtime_error("reload failed");
        // Makes run() a coroutine, so the exception above is kept in the task and reaches whoever
        // awaits it, not the plain caller.
        co_return;
    }
};

} // namespace

class DirectoryReloadTest : public QObject
{
    Q_OBJECT

private slots:
    void changeWhileIdleReloadsOnItsOwnTurn();
    void changeWhileBusyReloadsOnceWhenIdle();
    void becomingIdleWithNothingNewReloadsNothing();
    void firstAppearanceIsNoChange();
    void failedReloadIsTriedAgainWhenIdle();
    void storeChangesOtherThanTheDirectoryReloadNothing();
};

void DirectoryReloadTest::changeWhileIdleReloadsOnItsOwnTurn()
{
    ManualScheduler scheduler;
    qint64 generation = 0;
    PageReload page;
    DirectoryReload reload([&] { return generation; }, scheduler, page.function());

    generation = 1;
    reload.generationMayHaveChanged();
    QCOMPARE(page.runs, 0); // a task of its own, not inside the change
    scheduler.advance(0);
    QCOMPARE(page.runs, 1);
    QCOMPARE(reload.applied(), 1);

    // The same generation again is no change.
    reload.generationMayHaveChanged();
    scheduler.advance(0);
    QCOMPARE(page.runs, 1);
}

void DirectoryReloadTest::changeWhileBusyReloadsOnceWhenIdle()
{
    ManualScheduler scheduler;
    qint64 generation = 0;
    PageReload page;
    DirectoryReload reload([&] { return generation; }, scheduler, page.function());

    reload.setBusy(true);
    generation = 1;
    reload.generationMayHaveChanged();
    generation = 2;
    reload.generationMayHaveChanged();
    scheduler.advance(0);
    QCOMPARE(page.runs, 0);
    QCOMPARE(reload.applied(), 0);

    // The changes to 1 and 2 end in a single run, and applied() goes straight from 0 to 2.
    reload.setBusy(false);
    scheduler.advance(0);
    QCOMPARE(page.runs, 1);
    QCOMPARE(reload.applied(), 2);
}

void DirectoryReloadTest::becomingIdleWithNothingNewReloadsNothing()
{
    ManualScheduler scheduler;
    qint64 generation = 0;
    PageReload page;
    DirectoryReload reload([&] { return generation; }, scheduler, page.function());

    generation = 3;
    reload.generationMayHaveChanged();
    scheduler.advance(0);
    QCOMPARE(page.runs, 1);
    // Generation 3 is already applied, so the end of a busy spell finds nothing to catch up on.
    reload.setBusy(true);
    reload.setBusy(false);
    scheduler.advance(0);
    QCOMPARE(page.runs, 1);
}

void DirectoryReloadTest::firstAppearanceIsNoChange()
{
    // A page shown after the directory changed twice reloads only once it stops being busy.
    ManualScheduler scheduler;
    // The number is already 2 when the reload is built, so announcing it is no change. No run has
    // applied it yet, though, which is why the end of the busy spell below still reloads.
    qint64 generation = 2;
    PageReload page;
    DirectoryReload reload([&] { return generation; }, scheduler, page.function());
    reload.generationMayHaveChanged();
    scheduler.advance(0);
    QCOMPARE(page.runs, 0);

    reload.setBusy(true);
    reload.setBusy(false);
    scheduler.advance(0);
    QCOMPARE(page.runs, 1);
    QCOMPARE(reload.applied(), 2);
}

void DirectoryReloadTest::failedReloadIsTriedAgainWhenIdle()
{
    ManualScheduler scheduler;
    qint64 generation = 0;
    PageReload page;
    page.fails = true;
    DirectoryReload reload([&] { return generation; }, scheduler, page.function());

    generation = 1;
    reload.generationMayHaveChanged();
    scheduler.advance(0);
    QCOMPARE(page.runs, 1);
    // A failed run does not move applied(), so generation 1 is still outstanding.
    QCOMPARE(reload.applied(), 0);

    page.fails = false;
    // The number has not moved again; the end of the busy spell alone brings the retry.
    reload.setBusy(true);
    reload.setBusy(false);
    scheduler.advance(0);
    QCOMPARE(page.runs, 2);
    QCOMPARE(reload.applied(), 1);
}

void DirectoryReloadTest::storeChangesOtherThanTheDirectoryReloadNothing()
{
    ManualScheduler scheduler;
    MemoryVault vault;
    SessionStoreEnvironment environment;
    // Nothing has to answer at this URL, since the test only changes local store state.
    environment.baseURL = QUrl(QStringLiteral("http://127.0.0.1:9"));
    environment.scheduler = &scheduler;
    environment.tokenVault = &vault;
    environment.hasActiveWindow = [] { return false; };
    SessionStore store(environment, SessionSource::Account);
    PageReload page;
    DirectoryReload reload(store, scheduler, page.function());

    // Setting and clearing the message changes the store but leaves its directory generation at 0,
    // and only that number counts.
    store.setErrorMessage(QStringLiteral("x"));
    store.setErrorMessage(std::nullopt);
    scheduler.advance(0);
    QCOMPARE(store.directoryGeneration(), 0);
    QCOMPARE(page.runs, 0);
}

QTEST_GUILESS_MAIN(DirectoryReloadTest)
#include "tst_DirectoryReload.moc"
