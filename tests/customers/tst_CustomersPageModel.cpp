/*
 * Checks the customers page's model without any widget: filters, selection, creating and editing,
 * deletions and reloads. init() puts four customers with untidy kinds into the service, signs in
 * and builds the model, and the list stays unread until a test loads it. Many tests then compare
 * the service's request log with the requests expected, in order. A held request lets an account
 * change, another load or a directory change fall between a request and its answer, and scheduled
 * work runs when a test advances the fixture's scheduler.
 */
#include "CustomerDeletion.h"
#include "CustomerFormModel.h"
#include "CustomerKind.h"
#include "CustomerSelection.h"
#include "CustomersPageModel.h"
#include "LocalFault.h"
#include "ProjectOperations.h"
#include "ProjectRequest.h"
#include "SessionWatches.h"
#include "StoreFixture.h"
#include "StoreTimings.h"

#include <QJsonArray>
#include <QtTest>

namespace {

// Keeps the order of the rows, so comparing the result checks the order as well as the members.
QStringList idsOf(const QList<AppCustomerRecord> &customers)
{
    QStringList ids;
    for (const AppCustomerRecord &customer : customers)
        ids << customer.id;
    return ids;
}

// Gives a customer as the service stores it, with an empty phone and, unless ids are passed, no
// linked projects.
QJsonObject customerJson(const QString &id, const QString &name, const QString &kind,
                         const QStringList &projectIds = {})
{
    return {{"id", id},
            {"name", name},
            {"kind", kind},
            {"phone", ""},
            {"projectIds", QJsonArray::fromStringList(projectIds)},
            {"projects", QJsonArray()}};
}

} // namespace

class tst_CustomersPageModel : public StoreFixtureTest
{
    Q_OBJECT

    std::unique_ptr<CustomersPageModel> m_page;

    void makePage()
    {
        m_page = std::make_unique<CustomersPageModel>(&store(), m_fixture->scheduler);
    }

    // The first load, as the pane's appearance starts it.
    bool loadPage()
    {
        // Success alone is not enough, because a load without a token also succeeds and leaves the
        // list empty.
        const auto loaded = awaitOutcome(m_page->load());
        return loaded.succeeded && !m_page->rows().isEmpty();
    }

    // Meant to be called right after a confirmation: isDeleting() is already true when that
    // returns, so the wait cannot end before the deletion has begun.
    bool waitUntilIdle()
    {
        return QTest::qWaitFor([&] { return !m_page->deletion().isDeleting(); }, 10000);
    }

    // Takes the length the request log had before an action and gives what was sent since, as
    // method and path in order of arrival.
    QStringList exchangesSince(qsizetype from) { return exchanges(service().requests().mid(from)); }

private slots:
    void initTestCase() { useTestSettings(); }
    void init()
    {
        m_fixture = std::make_unique<StoreFixture>();
        OrganisationRecords &records = service().state().organisation();
        // Two of the four kinds count as ended, 已终止 with spaces around it and 结束, and two as
        // waiting, 待启动 and the empty one. The expected numbers below build on this.
        records.putCustomer(customerJson("c-ended", "松石文化", QStringLiteral(" 已终止 ")));
        records.putCustomer(customerJson("c-over", "北岸影像", QStringLiteral("结束")));
        records.putCustomer(customerJson("c-idle", "南风茶饮", QStringLiteral("待启动")));
        records.putCustomer(customerJson("c-blank", "白鹭酒店", QString()));
        QVERIFY(m_fixture->signIn());
        makePage();
    }
    void cleanup()
    {
        // The model points into the fixture's store, so it goes first.
        m_page.reset();
        m_fixture.reset();
    }

    void normalizedKinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QString() << "待合作";
        QTest::newRow("blank") << " \n"
                               << "待合作";
        QTest::newRow("waiting") << "待合作"
                                 << "待合作";
        // 待合作 is found anywhere inside the text.
        QTest::newRow("waiting inside") << "长期待合作客户"
                                        << "待合作";
        QTest::newRow("not started") << "待启动"
                                     << "待合作";
        // 待启动 counts only when it is the whole kind. Inside a longer text it is not recognised,
        // and the kind falls through to 合作中.
        QTest::newRow("not started inside") << "仍待启动"
                                            << "合作中";
        QTest::newRow("ended") << "已结束"
                               << "已结束";
        QTest::newRow("over") << "结束"
                              << "已结束";
        // The spaces around the word are trimmed before it is compared.
        QTest::newRow("terminated padded") << " 已终止 "
                                           << "已结束";
        QTest::newRow("ended inside") << "合作已结束了"
                                      << "已结束";
        // With both words present the waiting one wins, so it has to be tested before the ended
        // one.
        QTest::newRow("waiting before ended") << "待合作已结束"
                                              << "待合作";
        // Whatever matches no rule counts as 合作中, so no customer is left without a state.
        QTest::newRow("other") << "品牌客户"
                               << "合作中";
        QTest::newRow("cooperating") << "合作中"
                                     << "合作中";
    }
    void normalizedKinds()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        QCOMPARE(normalizedCustomerKind(kind), expected);
    }

    void countsAndFiltersFollowTheNormalisedKind()
    {
        QVERIFY(loadPage());
        QCOMPARE(m_fixture->requestCount("GET", "/app/customers"), 1);
        // The total includes the sample customers. None of them is waiting or ended, so 合作中 is the
        // total less the 2 + 2 customers that init() adds.
        const qsizetype total = m_page->rows().size();
        QCOMPARE(m_page->kindCount("全部"), total);
        QCOMPARE(m_page->kindCount("待合作"), 2);
        QCOMPARE(m_page->kindCount("已结束"), 2);
        QCOMPARE(m_page->kindCount("合作中"), total - 4);
        m_page->setKindFilter("已结束");
        QCOMPARE(idsOf(m_page->visibleRows()), (QStringList {"c-ended", "c-over"}));
        // The row keeps the raw kind; only counting and filtering normalise it.
        QCOMPARE(m_page->visibleRows().first().kind, QStringLiteral(" 已终止 "));
        m_page->setKindFilter("待合作");
        QCOMPARE(idsOf(m_page->visibleRows()), (QStringList {"c-idle", "c-blank"}));
    }

    void selectAllTakesTheVisibleRowsOnly()
    {
        QVERIFY(loadPage());
        QVERIFY(m_page->showsSelectToggle());
        m_page->setKindFilter("已结束");
        m_page->toggleSelecting();
        // With one of the two visible rows chosen, select all adds the missing one. Only when both
        // are chosen does it clear them.
        m_page->toggleSelection("c-over");
        QVERIFY(!m_page->allVisibleSelected());
        m_page->toggleSelectAll();
        QCOMPARE(m_page->selectedVisibleIds(), (QStringList {"c-ended", "c-over"}));
        QVERIFY(m_page->allVisibleSelected());
        m_page->toggleSelectAll();
        QVERIFY(m_page->selectedVisibleIds().isEmpty());
        // A change of filter ends select mode.
        m_page->toggleSelectAll();
        // Asking leaves the batch pending until it is confirmed. The change of filter below has to
        // drop that too, or a confirmation could act on rows no longer shown.
        m_page->requestBatchDelete();
        QVERIFY(m_page->selection().pendingBatchDelete());
        m_page->setKindFilter("全部");
        QVERIFY(!m_page->selection().isSelecting());
        QVERIFY(m_page->selection().selectedIds().isEmpty());
        QVERIFY(!m_page->selection().pendingBatchDelete());

        // Ids the filter hides stay chosen through a select all of the visible ones.
        CustomerSelection selection;
        // The second argument says whether the given ids are all chosen already: false adds them,
        // true takes them out. "hidden" is not among them and stays either way.
        selection.toggleSelecting();
        selection.toggle("hidden");
        selection.toggleAll({"a", "b"}, false);
        QCOMPARE(selection.selectedIds(), (QSet<QString> {"hidden", "a", "b"}));
        selection.toggleAll({"a", "b"}, true);
        QCOMPARE(selection.selectedIds(), (QSet<QString> {"hidden"}));
    }

    void tappingARowEditsOrSelects()
    {
        QVERIFY(loadPage());
        // Found by id, since its position depends on how many sample customers come before it.
        const AppCustomerRecord idle = m_page->rows().at(idsOf(m_page->rows()).indexOf("c-idle"));
        m_page->rowTapped(idle);
        QVERIFY(m_page->form());
        QCOMPARE(m_page->editingCustomer()->id, QStringLiteral("c-idle"));
        m_page->closeForm();
        QVERIFY(!m_page->form());
        m_page->toggleSelecting();
        // The same tap in select mode toggles the row and opens no form.
        m_page->rowTapped(idle);
        QVERIFY(!m_page->form());
        QVERIFY(m_page->selection().isSelected("c-idle"));
    }

    void createdCustomerMovesTheFilterToItsState()
    {
        QVERIFY(loadPage());
        // Starts from another filter and in select mode, so that the save has both to change.
        m_page->setKindFilter("合作中");
        m_page->toggleSelecting();
        m_page->beginCreatingCustomer();
        CustomerFormModel *form = m_page->form();
        QVERIFY(form);
        QVERIFY(m_page->isCreatingCustomer());
        form->setName(QStringLiteral("  新客户 "));
        form->setPhone(QStringLiteral(" 139 "));
        form->pickKind(QStringLiteral("已结束"));
        const auto saved = awaitOutcome(form->save());
        QVERIFY(saved.succeeded);
        // Name and phone are sent without the spaces typed around them, and the body holds nothing
        // but these three fields.
        QCOMPARE(lastBody(*m_fixture, "/app/customers"),
                 (QJsonObject {{"name", "新客户"}, {"kind", "已结束"}, {"phone", "139"}}));
        QVERIFY(!m_page->isCreatingCustomer());
        QVERIFY(!m_page->form());
        QCOMPARE(m_page->kindFilter(), QStringLiteral("已结束"));
        QVERIFY(!m_page->selection().isSelecting());
        // The new customer comes before the two ended ones that init() put in.
        QCOMPARE(m_page->visibleRows().first().name, QStringLiteral("新客户"));
    }

    void editOfARemovedCustomerGoesOnTop()
    {
        QVERIFY(loadPage());
        // No row has this id, as when the customer was removed while its form was open. The edited
        // record is put in at the top rather than dropped.
        AppCustomerRecord gone;
        gone.id = QStringLiteral("c-gone");
        gone.name = QStringLiteral("已删客户");
        gone.kind = QStringLiteral("合作中");
        m_page->customerEdited(gone);
        QCOMPARE(m_page->rows().first().id, QStringLiteral("c-gone"));
        QCOMPARE(m_page->kindFilter(), QStringLiteral("合作中"));
    }

    void singleDeletionRemovesTheRowAndKeepsTheSelection()
    {
        QVERIFY(loadPage());
        m_page->toggleSelecting();
        m_page->toggleSelection("c-idle");
        const AppCustomerRecord over = m_page->rows().at(idsOf(m_page->rows()).indexOf("c-over"));
        // Leaves select mode again, after which the rows offer their own delete.
        m_page->toggleSelecting();
        QVERIFY(m_page->offersRowDelete());
        m_page->deletion().requestDelete(over);
        QVERIFY(m_page->deletion().showsConfirmation());
        // Taken after the request and before the confirmation, so the log shows what confirming
        // sends.
        const qsizetype from = service().requests().size();
        m_page->deletion().confirm("c-over");
        QVERIFY(m_page->deletion().isDeleting());
        // While one deletion runs the rows offer no second one.
        QVERIFY(!m_page->offersRowDelete());
        QVERIFY(waitUntilIdle());
        // The member is read again before the deletion goes out. The list is not: the row is
        // removed from the model's own rows.
        QCOMPARE(exchangesSince(from),
                 (QStringList {"GET /app/me", "DELETE /app/customers/c-over/trash"}));
        QVERIFY(!idsOf(m_page->rows()).contains("c-over"));
        QVERIFY(!m_page->deletion().pendingDelete());
        QVERIFY(m_page->hint().isEmpty());
    }

    void failedSingleDeletionShowsTheWordsAndKeepsTheRow()
    {
        QVERIFY(loadPage());
        // The service now reports that it has no trash. The deletion has to stop there, which the
        // count of 0 DELETE requests at the end confirms.
        service().state().setTrashCapability(false);
        const AppCustomerRecord over = m_page->rows().at(idsOf(m_page->rows()).indexOf("c-over"));
        m_page->deletion().requestDelete(over);
        m_page->deletion().confirm("c-over");
        QVERIFY(waitUntilIdle());
        QCOMPARE(m_page->hint(), QStringLiteral("服务器尚未启用删除恢复，请更新服务后再试"));
        QVERIFY(idsOf(m_page->rows()).contains("c-over"));
        QCOMPARE(m_fixture->requestCount("DELETE", "/app/customers/c-over/trash"), 0);
    }

    void batchFailureInTheMiddleReadsTheListAgain()
    {
        QVERIFY(loadPage());
        m_page->setKindFilter("已结束");
        m_page->toggleSelecting();
        // Chooses c-ended and c-over, which are deleted in that order.
        m_page->toggleSelectAll();
        // One selected customer the filter hides is never sent.
        service().addFault({.path = QStringLiteral("/app/customers/c-over/trash"),
                            .status = 500,
                            .message = QStringLiteral("回收站暂时不可用")});
        m_page->requestBatchDelete();
        QVERIFY(m_page->selection().pendingBatchDelete());
        const qsizetype from = service().requests().size();
        m_page->confirmBatchDelete();
        QVERIFY(m_page->deletion().isDeleting());
        QVERIFY(waitUntilIdle());
        // Each deletion is preceded by its own read of the member. The first succeeds and the
        // second is refused, after which the list is read once so that the rows match what the
        // service still holds.
        QCOMPARE(exchangesSince(from),
                 (QStringList {"GET /app/me", "DELETE /app/customers/c-ended/trash", "GET /app/me",
                               "DELETE /app/customers/c-over/trash", "GET /app/customers"}));
        QCOMPARE(m_page->hint(), QStringLiteral("回收站暂时不可用"));
        // c-ended stays deleted although the batch failed, because what was done before the
        // failure is not undone.
        QCOMPARE(idsOf(m_page->visibleRows()), QStringList {"c-over"});
        // Select mode outlasts the failure, but the batch is no longer pending and would have to
        // be asked for again.
        QVERIFY(m_page->selection().isSelecting());
        QVERIFY(!m_page->selection().pendingBatchDelete());
    }

    void batchSuccessRemovesExactlyTheConfirmedIds()
    {
        QVERIFY(loadPage());
        m_page->setKindFilter("待合作");
        m_page->toggleSelecting();
        m_page->toggleSelectAll();
        m_page->requestBatchDelete();
        const qsizetype from = service().requests().size();
        m_page->confirmBatchDelete();
        QVERIFY(waitUntilIdle());
        // After a full success there is no GET of the list, unlike after a failure: the confirmed
        // rows are taken out of the model directly.
        QCOMPARE(exchangesSince(from),
                 (QStringList {"GET /app/me", "DELETE /app/customers/c-idle/trash", "GET /app/me",
                               "DELETE /app/customers/c-blank/trash"}));
        QVERIFY(m_page->visibleRows().isEmpty());
        QVERIFY(m_page->selection().selectedIds().isEmpty());
        // Select mode stays on even though nothing is chosen any more.
        QVERIFY(m_page->selection().isSelecting());
        QVERIFY(m_page->hint().isEmpty());
    }

    void batchStopsAtAnAccountChangeAndLeavesThePageAlone()
    {
        QVERIFY(loadPage());
        m_page->setKindFilter("待合作");
        m_page->toggleSelecting();
        m_page->toggleSelectAll();
        m_page->requestBatchDelete();
        // Holds the first of the two deletions, so that the account changes after c-idle was sent
        // and before c-blank would be.
        service().addFault({.path = QStringLiteral("/app/customers/c-idle/trash"),
                            .kind = LocalFault::Kind::Hold});
        m_page->confirmBatchDelete();
        // The switch has to come after the request has arrived; earlier, the batch might stop
        // before sending anything.
        QVERIFY(QTest::qWaitFor(
            [&] { return m_fixture->requestCount("DELETE", "/app/customers/c-idle/trash") == 1; },
            10000));
        QVERIFY(m_fixture->switchAccount());
        QVERIFY(service().releaseHeld());
        QVERIFY(waitUntilIdle());
        // The next deletion would have gone out as the batch went on; the round trip lets it
        // arrive.
        QVERIFY(service().roundTrip());
        QCOMPARE(m_fixture->requestCount("DELETE", "/app/customers/c-blank/trash"), 0);
        // The stop is silent: the new account sees neither a hint nor the old one's select mode.
        QVERIFY(m_page->hint().isEmpty());
        QVERIFY(!m_page->selection().isSelecting());
    }

    void anEarlierLoadNeverReplacesALaterOne()
    {
        QVERIFY(loadPage());
        // The hold catches the first of the two loads below, and the second is answered while the
        // first still waits.
        service().addFault(
            {.path = QStringLiteral("/app/customers"), .kind = LocalFault::Kind::Hold});
        const Running<void> earlier = startRunning(m_page->load());
        // The second request counted is the held one; the first came from loadPage().
        QVERIFY(QTest::qWaitFor(
            [&] { return m_fixture->requestCount("GET", "/app/customers") == 2; }, 10000));
        service().state().organisation().putCustomer(customerJson("c-later", "后来者", "合作中"));
        QVERIFY(awaitOutcome(m_page->load()).succeeded);
        QVERIFY(idsOf(m_page->rows()).contains("c-later"));
        // Put in after the later load was answered, so only the held answer could bring it. Its
        // absence at the end shows that the older load was not applied, though it finished last.
        service().state().organisation().putCustomer(customerJson("c-latest", "最后者", "合作中"));
        QVERIFY(service().releaseHeld());
        QVERIFY(QTest::qWaitFor([&] { return earlier.finished(); }, 10000));
        QVERIFY(!idsOf(m_page->rows()).contains("c-latest"));
    }

    void aLoadAnsweredForAnotherAccountIsDropped()
    {
        QVERIFY(loadPage());
        service().addFault(
            {.path = QStringLiteral("/app/customers"), .kind = LocalFault::Kind::Hold});
        const Running<void> held = startRunning(m_page->load());
        QVERIFY(QTest::qWaitFor(
            [&] { return m_fixture->requestCount("GET", "/app/customers") == 2; }, 10000));
        QVERIFY(m_fixture->switchAccount());
        // The pane starts afresh for the new account and reads its list.
        QVERIFY(QTest::qWaitFor([&] { return !m_page->rows().isEmpty(); }, 10000));
        // As this customer is added after that load, finding it in the rows would mean that the
        // old account's answer had been used.
        service().state().organisation().putCustomer(customerJson("c-late", "迟到者", "合作中"));
        QVERIFY(service().releaseHeld());
        QVERIFY(QTest::qWaitFor([&] { return held.finished(); }, 10000));
        QVERIFY(!idsOf(m_page->rows()).contains("c-late"));
        QVERIFY(m_page->hint().isEmpty());
    }

    void withoutATokenTheLoadAsksToSignIn()
    {
        m_fixture->signOut();
        // Being signed out is not a failed load: it succeeds with no rows, and the hint tells the
        // user what to do.
        QVERIFY(awaitOutcome(m_page->load()).succeeded);
        QCOMPARE(m_page->hint(), QStringLiteral("请先登录"));
        QVERIFY(m_page->rows().isEmpty());
    }

    void directoryChangeReloadsOnceNoDeletionRuns()
    {
        QVERIFY(loadPage());
        m_fixture->activeWindow = true;
        store().watches().startWatches();
        // Runs one pull: moves the scheduler on by a poll interval and waits until the store has
        // taken in what the service reports. Returns false if that takes too long.
        const auto poll = [&] {
            // Counted before the scheduler moves, so that the wait below needs a new poll and is
            // not met by an old one.
            const qsizetype polls = m_fixture->requestCount("GET", "/app/collab");
            m_fixture->scheduler.advance(StoreTimings::pollIntervalMilliseconds, &m_fixture->clock);
            // The pull ends once the store holds the service's stamp and its refresh is over.
            return QTest::qWaitFor(
                       [&] {
                           return m_fixture->requestCount("GET", "/app/collab") > polls
                               && store().collabStamp() == service().state().collabStamp()
                               && !store().isRefreshing();
                       },
                       10000)
                && service().roundTrip() && waitForRefreshEnd(store());
        };
        // A first pull brings the store level with the service, so that the next one finds just
        // the change made below.
        QVERIFY(poll());
        const AppCustomerRecord over = m_page->rows().at(idsOf(m_page->rows()).indexOf("c-over"));
        service().addFault({.path = QStringLiteral("/app/customers/c-over/trash"),
                            .kind = LocalFault::Kind::Hold});
        m_page->deletion().requestDelete(over);
        m_page->deletion().confirm("c-over");
        QVERIFY(QTest::qWaitFor(
            [&] { return m_fixture->requestCount("DELETE", "/app/customers/c-over/trash") == 1; },
            10000));
        // Another member's change reaches the directory while the deletion runs: no reload yet.
        service().state().organisation().putCustomer(customerJson("c-new", "新到客户", "合作中"));
        // The pull compares stamps, so the new customer is noticed once the stamp has moved.
        service().state().bumpCollabStamp();
        QVERIFY(poll());
        QVERIFY(QTest::qWaitFor([&] { return store().directoryGeneration() > 0; }, 10000));
        // Advancing by 0 runs what is already due without letting time pass. A reload queued by
        // the directory change would go out here, yet the count stays at the 1 from loadPage().
        m_fixture->scheduler.advance(0);
        QCOMPARE(m_fixture->requestCount("GET", "/app/customers"), 1);
        QVERIFY(service().releaseHeld());
        QVERIFY(waitUntilIdle());
        // With the deletion over, the postponed reload becomes due and runs.
        m_fixture->scheduler.advance(0);
        QVERIFY(QTest::qWaitFor([&] { return idsOf(m_page->rows()).contains("c-new"); }, 10000));
        // Exactly one more request than before: the change that came during the deletion is made
        // up for by a single reload.
        QCOMPARE(m_fixture->requestCount("GET", "/app/customers"), 2);
        // The reload must not bring back the customer just deleted.
        QVERIFY(!idsOf(m_page->rows()).contains("c-over"));
    }

    void updateSendsTheLinksTheServiceHoldsNow()
    {
        QVERIFY(loadPage());
        const AppCustomerRecord idle = m_page->rows().at(idsOf(m_page->rows()).indexOf("c-idle"));
        m_page->rowTapped(idle);
        CustomerFormModel *form = m_page->form();
        // At this point c-idle has no linked project, so the form starts from an empty list of
        // links.
        form->loadExisting();
        QVERIFY(!form->isKindLocked());
        // The project sheet links a project to the customer while the form is open.
        ProjectRequest link;
        // Only the customer is set in the request, which links the project behind the open form's
        // back.
        link.customerId = QStringLiteral("c-idle");
        QVERIFY(awaitOutcome(store().projects().updateProject("p-mimi", link)).value);
        form->setName(QStringLiteral("南风茶饮二店"));
        QVERIFY(awaitOutcome(form->save()).succeeded);
        // Sending the empty list the form started with would undo that link. The body has to carry
        // p-mimi, so the links are those the service holds at the time of the save.
        const QJsonObject body = lastBody(*m_fixture, "/app/customers/c-idle");
        QCOMPARE(body.value("projectIds").toArray(), QJsonArray {"p-mimi"});
        QCOMPARE(body.value("name").toString(), QStringLiteral("南风茶饮二店"));
        // The service's own record is checked as well, so the link survived the update and was not
        // merely sent.
        const QJsonObject held = service().state().organisation().customer("c-idle");
        QCOMPARE(held.value("projectIds").toArray(), QJsonArray {"p-mimi"});
        // The row in the list takes the new name from the saved form, with no load called by the
        // test.
        QCOMPARE(m_page->rows().at(idsOf(m_page->rows()).indexOf("c-idle")).name,
                 QStringLiteral("南风茶饮二店"));
    }
};

QTEST_MAIN(tst_CustomersPageModel)
#include "tst_CustomersPageModel.moc"
