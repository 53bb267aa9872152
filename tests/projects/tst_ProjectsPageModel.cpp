/*
 * Drives the projects board through a ProjectsPageModel over a signed-in store and checks two
 * things side by side: the state the model shows and the requests that reached the local service.
 * The page is built on the fixture's store and clock and on a shared sheet stack, so the fixture
 * comes first and goes last. Deletion and archive cases make the service refuse a request or hold
 * it open, look at the state in between, then let it finish and compare the lists. The guest and
 * detail cases build models of their own.
 */
#include "LocalFault.h"
#include "PageContext.h"
#include "ProjectArchiveModel.h"
#include "ProjectDeletion.h"
#include "ProjectDetailModel.h"
#include "ProjectSheets.h"
#include "ProjectsPageModel.h"
#include "SheetStack.h"
#include "StoreFixture.h"

#include <QtTest>

namespace {

// Keeps the order and any duplicates of the input, so a QCOMPARE against the result checks order
// and count as well as membership.
QStringList idsOf(const QList<AccountProject> &projects)
{
    QStringList ids;
    for (const AccountProject &project : projects)
        ids << project.id;
    return ids;
}

// Returns a copy, which keeps its values when the store's list changes later. The callers here
// dereference the result at once, so the id has to be one the store holds at that moment.
std::optional<AccountProject> projectOf(const SessionStore &store, const QString &id)
{
    for (const AccountProject &project : store.remoteProjects()) {
        if (project.id == id)
            return project;
    }
    return std::nullopt;
}

// Gives lines such as "DELETE /app/projects/p-mimi/trash" in the order of the service's log;
// queries and bodies are left out.
QStringList exchanges(const LocalService &service)
{
    QStringList lines;
    for (const RecordedRequest &request : service.requests())
        lines << QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path;
    return lines;
}

} // namespace

class tst_ProjectsPageModel : public StoreFixtureTest
{
    Q_OBJECT

    SheetStack m_sheets;
    // Holds plain addresses of things in m_fixture and of m_sheets, so it has to be reset before
    // the fixture is.
    std::unique_ptr<ProjectsPageModel> m_page;

    // Needs m_fixture in place, since the clock's address is taken from inside it.
    void makePage()
    {
        PageContext context;
        context.store = &store();
        context.clock = &m_fixture->clock;
        context.sheets = &m_sheets;
        m_page = std::make_unique<ProjectsPageModel>(context);
    }

private slots:
    void initTestCase() { useTestSettings(); }
    void init()
    {
        m_fixture = std::make_unique<StoreFixture>();
        // Signing in comes before the page is built, so the page starts with a session. If it
        // fails, QtTest does not run the test function that follows.
        QVERIFY(m_fixture->signIn());
        // The stack is a member of the test object and outlives a single test; without clearing, a
        // detail sheet opened by an earlier test would still be there.
        m_sheets.clear();
        makePage();
    }
    void cleanup()
    {
        m_page.reset();
        m_fixture.reset();
    }

    void boardListsByChipAndArchive()
    {
        QVERIFY(m_page->isSignedIn());
        QVERIFY(m_page->canCreate());
        QVERIFY(!m_page->listedProjects().isEmpty());
        QVERIFY(!idsOf(m_page->listedProjects()).contains("p-jinyu"));
        QCOMPARE(idsOf(m_page->archivedProjects()), QStringList {"p-jinyu"});
        m_page->setSelectedFilter(QStringLiteral("待开始"));
        QCOMPARE(idsOf(m_page->listedProjects()), QStringList {"p-qingcheng"});
        // With the chip on, one project is listed, yet the total is measured against
        // visibleProjects and not against that short list.
        QCOMPARE(m_page->overview().total, m_page->visibleProjects().size());
    }

    void confirmedDeletionTrashesAndClosesTheDetail()
    {
        // Copied before the deletion, because the project is gone from the page's list by the end
        // and its id is still needed.
        const AccountProject mimi = *projectOf(store(), "p-mimi");
        m_page->openProject(mimi);
        QVERIFY(m_sheets.contains(ProjectSheets::projectDetailKind));
        QVERIFY(m_page->isShowingDetail());
        m_page->deletion().requestDelete(mimi);
        QVERIFY(m_page->deletion().showsConfirmation());
        m_page->deletion().confirm(mimi.id);
        // Checked before any waiting: confirm marks the deletion as running before it returns.
        // Without that, the wait below would be over at once and the later checks would run too
        // early.
        QVERIFY(m_page->deletion().isDeleting());
        QVERIFY(QTest::qWaitFor([&] { return !m_page->deletion().isDeleting(); }, 10000));
        QVERIFY(exchanges(service()).contains("GET /app/me"));
        QVERIFY(exchanges(service()).contains("DELETE /app/projects/p-mimi/trash"));
        QVERIFY(!idsOf(m_page->visibleProjects()).contains("p-mimi"));
        QVERIFY(!m_sheets.contains(ProjectSheets::projectDetailKind));
        QVERIFY(!m_page->isShowingDetail());
        QVERIFY(m_page->deletion().hint().isEmpty());
        QVERIFY(!m_page->deletion().pendingDelete());
    }

    void failedDeletionKeepsEverythingAndShowsTheWords()
    {
        // With the capability off the deletion ends in an error line, and both the project and its
        // open sheet stay.
        service().state().setTrashCapability(false);
        const AccountProject mimi = *projectOf(store(), "p-mimi");
        m_page->openProject(mimi);
        m_page->deletion().requestDelete(mimi);
        m_page->deletion().confirm(mimi.id);
        QVERIFY(QTest::qWaitFor([&] { return !m_page->deletion().isDeleting(); }, 10000));
        QCOMPARE(m_page->deletion().hint(),
                 QStringLiteral("服务器尚未启用删除恢复，请更新服务后再试"));
        QVERIFY(idsOf(m_page->visibleProjects()).contains("p-mimi"));
        QVERIFY(m_sheets.contains(ProjectSheets::projectDetailKind));
        // The next deletion clears the line as it starts.
        service().state().setTrashCapability(true);
        // Keeps the DELETE unanswered, so the checks that follow happen while the deletion is
        // still running.
        service().addFault(
            {.path = QStringLiteral("/app/projects/p-mimi/trash"), .kind = LocalFault::Kind::Hold});
        // The empty id and the repeated one are there to be dropped: three entries must lead to
        // one DELETE.
        auto running = startRunning(m_page->deletion().deleteProjects({"p-mimi", "", "p-mimi"}));
        QVERIFY(m_page->deletion().hint().isEmpty());
        // A second deletion while one runs does nothing.
        m_page->deletion().requestDelete(*projectOf(store(), "p-shanye"));
        // Passes when nothing is pending or when another project is; the right-hand side reads the
        // id once there is a project to read.
        QVERIFY(!m_page->deletion().pendingDelete()
                || m_page->deletion().pendingDelete()->id != QStringLiteral("p-shanye"));
        auto second = startRunning(m_page->deletion().deleteProjects({"p-shanye"}));
        // No wait stands before this check: the second deletion gives up at once and does not
        // queue behind the first.
        QVERIFY(second.finished());
        // Polled because the request may still be on its way to the service when the first call is
        // made.
        QVERIFY(QTest::qWaitFor([&] { return service().releaseHeld(); }, 10000));
        QVERIFY(waitUntilFinished(running));
        // The log is not cleared in this test, so the count covers all of it: none from the
        // refused attempt, one for the three ids, none for p-shanye.
        QCOMPARE(exchanges(service()).filter("DELETE").size(), 1);
        QVERIFY(!idsOf(m_page->visibleProjects()).contains("p-mimi"));
    }

    void accountChangeDuringDeletionLeavesThePageAlone()
    {
        service().state().setTrashCapability(false);
        // Holding this request places the account change in the middle of the deletion, before its
        // answer is known.
        service().addFault({.path = QStringLiteral("/app/me"), .kind = LocalFault::Kind::Hold});
        auto running = startRunning(m_page->deletion().deleteProjects({"p-mimi"}));
        QVERIFY(
            QTest::qWaitFor([&] { return exchanges(service()).contains("GET /app/me"); }, 10000));
        QVERIFY(m_fixture->switchAccount());
        QVERIFY(QTest::qWaitFor([&] { return service().releaseHeld(); }, 10000));
        QVERIFY(waitUntilFinished(running));
        // The failure belonged to the former account: no line, nothing pending.
        QVERIFY(m_page->deletion().hint().isEmpty());
        QVERIFY(!m_page->deletion().isDeleting());
    }

    void archiveResumesAndRefusesToCloseWhileWorking()
    {
        ProjectArchiveModel &archive = m_page->archive();
        archive.show();
        QVERIFY(archive.isShown());
        const AccountProject jinyu = *projectOf(store(), "p-jinyu");
        QVERIFY(archive.canResume(jinyu));
        // Holds the PATCH, so that workingId and the refused close can be seen while the resume is
        // under way.
        service().addFault(
            {.path = QStringLiteral("/app/projects/p-jinyu"), .kind = LocalFault::Kind::Hold});
        auto running = startRunning(archive.resumeCooperation(jinyu));
        QCOMPARE(archive.workingId(), QStringLiteral("p-jinyu"));
        archive.close();
        QVERIFY(archive.isShown());
        QVERIFY(QTest::qWaitFor([&] { return service().releaseHeld(); }, 10000));
        QVERIFY(waitUntilFinished(running));
        QVERIFY(!archive.workingId());
        const RecordedRequest patch = m_fixture->requestsTo("/app/projects/p-jinyu").last();
        QCOMPARE(patch.method, QByteArray("PATCH"));
        QCOMPARE(bodyOf(patch).value("status").toString(), QStringLiteral("合作中"));
        // The request being finished does not yet mean that the lists have changed, so the archive
        // is polled until it is empty.
        QVERIFY(QTest::qWaitFor([&] { return m_page->archivedProjects().isEmpty(); }, 15000));
        QVERIFY(idsOf(m_page->listedProjects()).contains("p-jinyu"));
        archive.close();
        QVERIFY(!archive.isShown());
    }

    void archiveDeletionFailsWithTheServiceWords()
    {
        ProjectArchiveModel &archive = m_page->archive();
        archive.show();
        service().state().setTrashCapability(false);
        archive.requestDelete(*projectOf(store(), "p-jinyu"));
        QVERIFY(archive.pendingDelete());
        auto running = startRunning(archive.confirmDelete(QStringLiteral("p-jinyu")));
        // The pending project is dropped as the deletion starts, before its outcome is known.
        QVERIFY(!archive.pendingDelete());
        QVERIFY(waitUntilFinished(running));
        QCOMPARE(archive.hint(), QStringLiteral("服务器尚未启用删除恢复，请更新服务后再试"));
        QCOMPARE(idsOf(m_page->archivedProjects()), QStringList {"p-jinyu"});
        // Another account closes the archive.
        QVERIFY(m_fixture->switchAccount());
        QVERIFY(!archive.isShown());
    }

    void selectionRules()
    {
        const QStringList listed = idsOf(m_page->listedProjects());
        // The steps below use the entries at 0 and 1, so two listed projects are the least this
        // test can work with.
        QVERIFY(listed.size() >= 2);
        m_page->setSelecting(true);
        m_page->toggleSelection(listed.at(1));
        QCOMPARE(m_page->selectedListedIds(), QStringList {listed.at(1)});
        QVERIFY(!m_page->allListedSelected());
        // From a partial selection the first toggle fills it up and the second empties it: one
        // chosen, then all listed, then none.
        m_page->toggleSelectAll();
        QVERIFY(m_page->allListedSelected());
        // The ids come back in listed order, not in the order of choosing: the second project was
        // chosen first and still stands second.
        QCOMPARE(m_page->selectedListedIds(), listed);
        m_page->toggleSelectAll();
        QVERIFY(m_page->selectedListedIds().isEmpty());
        m_page->toggleSelection(listed.at(0));
        m_page->setPendingBatchDelete(true);
        QVERIFY(m_page->pendingBatchDelete());
        // A chip change ends the selection.
        m_page->setSelectedFilter(QStringLiteral("进行中"));
        QVERIFY(!m_page->isSelecting());
        QVERIFY(m_page->selectedListedIds().isEmpty());
        QVERIFY(!m_page->pendingBatchDelete());
    }

    // The dialog drops the pending flag as it closes, then confirms with the ids it showed.
    void batchConfirmationDeletesWhatItShowed()
    {
        m_page->setSelecting(true);
        m_page->toggleSelection(QStringLiteral("p-mimi"));
        m_page->toggleSelection(QStringLiteral("p-shanye"));
        m_page->setPendingBatchDelete(true);
        // Taken before the flag drops, as the dialog would do, so the confirmation does not depend
        // on what the page still remembers.
        const QStringList shown = m_page->selectedListedIds();
        QCOMPARE(shown.size(), 2);
        m_page->setPendingBatchDelete(false);
        m_page->confirmBatchDelete(shown);
        QVERIFY(QTest::qWaitFor([&] { return !m_page->deletion().isDeleting(); }, 10000));
        QVERIFY(exchanges(service()).contains("DELETE /app/projects/p-mimi/trash"));
        QVERIFY(exchanges(service()).contains("DELETE /app/projects/p-shanye/trash"));
        QVERIFY(m_page->selectedListedIds().isEmpty());
    }

    void guestPullTouchesNothing()
    {
        StoreFixture guest(SessionSource::Guest);
        PageContext context;
        // No sheets are set in this context. The page is declared after the guest fixture and so
        // is destroyed before it.
        context.store = guest.store.get();
        context.clock = &guest.clock;
        ProjectsPageModel page(context);
        QVERIFY(awaitOutcome(page.refresh()).succeeded);
        QVERIFY(guest.service.requests().isEmpty());
    }

    void detailFollowsTheStoreAndGatesItsCards()
    {
        const AccountProject studio = *projectOf(store(), "p-studio");
        ProjectDetailModel detail(&store(), m_fixture->clock, studio);
        QVERIFY(detail.isSuperAdmin());
        QVERIFY(detail.isSelfOperated());
        QVERIFY(!detail.showsInfoCard());
        QVERIFY(!detail.showsCollections());
        AccountProject placeholder = *projectOf(store(), "p-chayin");
        // The store has no project with this id, so the detail has to fall back on the project it
        // was given, and that one cannot be edited.
        placeholder.id = QStringLiteral("gone");
        placeholder.isPlaceholder = true;
        ProjectDetailModel fallback(&store(), m_fixture->clock, placeholder);
        QCOMPARE(fallback.project().name, placeholder.name);
        QVERIFY(!fallback.canEdit());
        QVERIFY(fallback.showsCollections());
        // Pulling past the top gives a negative offset, which is held at 0.
        fallback.applyScrollOffset(-5);
        QCOMPARE(fallback.scrollOffset(), 0.0);
        fallback.applyScrollOffset(13);
        QVERIFY(fallback.showsCompactTitle());
        // The opacity is the offset divided by 28, so 13 gives about 0.464; the tolerance absorbs
        // floating-point rounding.
        QVERIFY(qAbs(fallback.washOpacity() - 13.0 / 28) < 1e-9);
    }
};

QTEST_MAIN(tst_ProjectsPageModel)
#include "tst_ProjectsPageModel.moc"
