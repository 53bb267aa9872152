/*
 * Tests the publish centre's model and its edit sheet against the local service, without any
 * window. A test loads the records, opens a sheet or selects rows, then compares the model's hint,
 * rows and selection with the requests that were sent. Faults that delay or refuse an answer bring
 * out the cases where order matters: overlapping loads, an account change in mid-load and a save
 * queued behind another. A refused request shows up in the hint, while the operation itself still
 * completes, so the tests check both.
 */
#include "LocalFault.h"
#include "PublishCenterModel.h"
#include "PublishEditModel.h"
#include "SampleOrganisation.h"
#include "StoreFixture.h"

#include <QJsonArray>
#include <QtTest>

namespace {

QStringList idsOf(const QList<KelvraVideoRecord> &rows)
{
    QStringList ids;
    for (const KelvraVideoRecord &row : rows)
        ids << row.id;
    return ids;
}

QStringList namesOf(const QList<PublishAccountGroup> &groups)
{
    QStringList names;
    for (const PublishAccountGroup &group : groups)
        names << group.name;
    return names;
}

} // namespace

class tst_PublishCenterModel : public StoreFixtureTest
{
    Q_OBJECT

    std::unique_ptr<PublishCenterModel> m_page;

    // The outcome alone is not enough: a load answered with an error also completes as succeeded
    // and leaves its message in the hint. The rows have to be there as well.
    bool loadPage()
    {
        const auto loaded = awaitOutcome(m_page->loadRecords());
        return loaded.succeeded && !m_page->rows().isEmpty();
    }

    // Returns a copy, so it stays valid across a reload; an id that is not loaded gives an empty
    // optional.
    std::optional<KelvraVideoRecord> row(const QString &id) const
    {
        for (const KelvraVideoRecord &record : m_page->rows()) {
            if (record.id == id)
                return record;
        }
        return std::nullopt;
    }

    // Opens the sheet the way a click on the row does, so the page must not be in selection mode.
    // Null means that the id is not loaded or that no sheet came up.
    PublishEditModel *openSheet(const QString &id)
    {
        const std::optional<KelvraVideoRecord> record = row(id);
        if (!record)
            return nullptr;
        m_page->openOrToggleRow(*record);
        return m_page->editing();
    }

    // Counts since the last clearRequests. The path has to be that of the record itself, so a
    // deletion under its "/trash" path stays out.
    QList<RecordedRequest> patches(const QString &id) const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest &request : m_fixture->requestsTo("/app/videos/" + id)) {
            if (request.method == "PATCH")
                found << request;
        }
        return found;
    }

    bool waitUntilIdle()
    {
        return QTest::qWaitFor([&] { return !m_page->isWorking(); }, 20000);
    }

private slots:
    void initTestCase() { useTestSettings(); }
    void init()
    {
        m_fixture = std::make_unique<StoreFixture>();
        QVERIFY(m_fixture->signIn());
        // Built after signing in and left unloaded, so a test decides when the first load happens.
        // The scheduler is the fixture's, which lets a test move time by hand.
        m_page = std::make_unique<PublishCenterModel>(&store(), m_fixture->scheduler);
    }
    void cleanup()
    {
        // The page uses the fixture's store and scheduler, so it goes first.
        m_page.reset();
        m_fixture.reset();
    }

    void loadsGroupsByAccountAndShowsTheFirst()
    {
        QVERIFY(loadPage());
        // A single GET shows that building the page did not start a load of its own.
        QCOMPARE(m_fixture->requestCount("GET", "/app/videos"), 1);
        // The request names no account; sorting the records into groups is left to the model.
        QVERIFY(m_fixture->requestsTo("/app/videos").first().query.isEmpty());
        const QStringList names = namesOf(m_page->accountGroups());
        QVERIFY(names.contains("小满咖啡"));
        QStringList sorted = names;
        // Compares by code point, where QString's own order goes by UTF-16 unit. They differ
        // outside the basic plane: U+20000 begins with the unit 0xD840 and would come before
        // U+FF21, but by code point it comes after it.
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString &a, const QString &b) { return a.toUcs4() < b.toUcs4(); });
        QCOMPARE(names, sorted);
        QCOMPARE(m_page->selectedAccountKey(), names.first());
        QCOMPARE(m_page->visibleRows(), m_page->accountGroups().first().rows);

        m_page->chooseAccount("小满咖啡");
        QCOMPARE(m_page->selectedAccountKey(), QStringLiteral("小满咖啡"));
        // An account that went away shows the first again, leaving the choice as it was.
        m_page->chooseAccount("不存在的账号");
        QCOMPARE(m_page->selectedAccountKey(), names.first());
        QCOMPARE(m_page->selectedProject(), QStringLiteral("不存在的账号"));
    }

    void onlyTheNewestLoadApplies()
    {
        QVERIFY(loadPage());
        service().addFault({.path = QStringLiteral("/app/videos"), .kind = LocalFault::Kind::Hold});
        const Running<void> older = startRunning(m_page->loadRecords());
        // loadPage made the first GET, so a count of two means that the older load has reached the
        // service and taken the hold. The fault added next is then left for the newer load.
        QVERIFY(QTest::qWaitFor([&] { return m_fixture->requestCount("GET", "/app/videos") == 2; },
                                10000));
        service().addFault({.path = QStringLiteral("/app/videos"),
                            .status = 500,
                            .message = QStringLiteral("服务出错")});
        QVERIFY(awaitOutcome(m_page->loadRecords()).succeeded);
        QCOMPARE(m_page->hint(), QStringLiteral("服务出错"));
        // The failed load leaves the earlier rows in place, and these must also survive the late
        // answer.
        const QStringList kept = idsOf(m_page->rows());
        QVERIFY(!kept.isEmpty());
        QVERIFY(service().releaseHeld());
        QVERIFY(QTest::qWaitFor([&] { return older.finished(); }, 10000));
        // The older answer neither clears the hint nor replaces the rows.
        QCOMPARE(m_page->hint(), QStringLiteral("服务出错"));
        QCOMPARE(idsOf(m_page->rows()), kept);
        // Both faults are used up by now, so this load gets a proper answer and clears the hint.
        QVERIFY(awaitOutcome(m_page->loadRecords()).succeeded);
        QVERIFY(m_page->hint().isEmpty());
    }

    void aLoadAnsweredAfterAnAccountChangeIsDropped()
    {
        QVERIFY(loadPage());
        // Unlike a held request, a held answer is made up before the data changes below, so it
        // still carries the old records.
        service().addFault(
            {.path = QStringLiteral("/app/videos"), .kind = LocalFault::Kind::HoldAnswer});
        const Running<void> held = startRunning(m_page->loadRecords());
        QVERIFY(QTest::qWaitFor([&] { return m_fixture->requestCount("GET", "/app/videos") == 2; },
                                10000));
        // The held answer holds every record; the new account's own load finds one project
        // without its videos.
        service().state().updateProject("p-xiaoman", {{"videos", QJsonArray()}});
        // The request is in and the data has changed, so the two answers differ: p-xiaoman-v01 is
        // in the held one and not in the new account's. That difference would give away a late
        // answer being applied.
        QVERIFY(m_fixture->switchAccount());
        QVERIFY(QTest::qWaitFor([&] { return !m_page->rows().isEmpty(); }, 10000));
        const QStringList fresh = idsOf(m_page->rows());
        QVERIFY(!fresh.contains(QStringLiteral("p-xiaoman-v01")));
        QVERIFY(service().releaseHeld());
        QVERIFY(QTest::qWaitFor([&] { return held.finished(); }, 10000));
        QCOMPARE(idsOf(m_page->rows()), fresh);
        QVERIFY(m_page->hint().isEmpty());
    }

    // Another account starts the pane afresh: nothing of the former one stays open or chosen,
    // and its rows are loaded for the new one.
    void anAccountChangeStartsAfresh()
    {
        QVERIFY(loadPage());
        m_page->chooseAccount("小满咖啡");
        m_page->openOrToggleRow(m_page->visibleRows().first());
        QVERIFY(m_page->editing());
        // The lambda below captures this by reference, so setting it again before the second
        // switch makes the same check wait for a further load.
        qsizetype loads = m_fixture->requestCount("GET", "/app/videos");
        const auto reloaded = [&] {
            return QTest::qWaitFor(
                [&] {
                    // Both parts are needed: the count rises as soon as the request arrives, and
                    // the rows show that it was answered.
                    return m_fixture->requestCount("GET", "/app/videos") > loads
                        && !m_page->rows().isEmpty();
                },
                10000);
        };
        QVERIFY(m_fixture->switchAccount());
        // Checked without waiting: the sheet and the choice are gone as soon as the switch
        // returns, before the new rows come.
        QVERIFY(!m_page->editing());
        QVERIFY(m_page->selectedProject().isEmpty());
        QVERIFY(reloaded());
        QCOMPARE(m_page->selectedAccountKey(), m_page->accountGroups().first().name);

        m_page->toggleSelecting();
        m_page->toggleSelectAll();
        QVERIFY(!m_page->selectedVisibleIds().isEmpty());
        loads = m_fixture->requestCount("GET", "/app/videos");
        QVERIFY(m_fixture->switchAccount(linToken));
        QVERIFY(!m_page->isSelecting());
        QVERIFY(m_page->selectedVisibleIds().isEmpty());
        QVERIFY(reloaded());
    }

    void batchGiftSkipsRecordsAlreadyMarked()
    {
        QVERIFY(loadPage());
        m_page->chooseAccount("小满咖啡");
        const QList<KelvraVideoRecord> visible = m_page->visibleRows();
        // The test rests on this account having two records, one already a gift and one not.
        QCOMPARE(visible.size(), 2);
        QStringList counted;
        for (const KelvraVideoRecord &record : visible) {
            if (!record.gift)
                counted << record.id;
        }
        QCOMPARE(counted.size(), 1);
        QVERIFY(m_page->canToggleSelecting());
        m_page->toggleSelecting();
        m_page->toggleSelectAll();
        QCOMPARE(m_page->selectedVisibleIds().size(), 2);
        // Leaves the batch's own requests in the log, so the counts below need no offset.
        service().clearRequests();
        QVERIFY(awaitOutcome(m_page->applyGiftToSelection(true)).succeeded);
        QVERIFY(waitUntilIdle());
        QCOMPARE(patches(counted.first()).size(), 1);
        // The compact text is compared as a whole, so a further key in the body would fail the
        // test.
        QCOMPARE(
            QJsonDocument(bodyOf(patches(counted.first()).first())).toJson(QJsonDocument::Compact),
            QByteArray("{\"gift\":\"是\"}"));
        for (const KelvraVideoRecord &record : visible) {
            if (record.gift)
                QCOMPARE(patches(record.id).size(), 0);
        }
        QVERIFY(m_page->selectedVisibleIds().isEmpty());
        // The selection clears but the mode stays on, so the next batch can be chosen right away.
        QVERIFY(m_page->isSelecting());
        QVERIFY(row(counted.first())->gift);

        // Now all are gifts: nothing is sent, the selection of the visible rows just clears.
        m_page->toggleSelectAll();
        service().clearRequests();
        QVERIFY(awaitOutcome(m_page->applyGiftToSelection(true)).succeeded);
        // Nothing at all is sent, not even a reload of the records.
        QVERIFY(service().requests().isEmpty());
        QVERIFY(m_page->selectedVisibleIds().isEmpty());
        QVERIFY(!m_page->isWorking());
    }

    void aFailedBatchKeepsTheSelectionAndShowsTheError()
    {
        QVERIFY(loadPage());
        m_page->chooseAccount("小满咖啡");
        m_page->toggleSelecting();
        m_page->toggleSelectAll();
        service().addFault({.method = "PATCH",
                            .status = 403,
                            .message = QStringLiteral("没有编辑发布记录的权限")});
        // The refusal does not fail the operation; it has to be read from the hint.
        QVERIFY(awaitOutcome(m_page->applyGiftToSelection(false)).succeeded);
        QCOMPARE(m_page->hint(), QStringLiteral("没有编辑发布记录的权限"));
        // Both rows stay selected, so the batch can be repeated without choosing them again.
        QCOMPARE(m_page->selectedVisibleIds().size(), 2);
        QVERIFY(!m_page->isWorking());
    }

    // An empty url leaves the link alone. body has three forms: JSON is compared word for word, a
    // list of sorted key names checks the keys alone, and an empty one means that nothing may be
    // sent.
    void theSheetSendsOnlyWhatChanged_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<qint64>("moveSeconds");
        QTest::addColumn<bool>("flipGift");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("flag alone")
            << QString() << qint64(0) << true << QByteArray("{\"gift\":\"是\"}");
        QTest::newRow("link trimmed") << QStringLiteral(" https://v.example/new \n") << qint64(0)
                                      << false << QByteArray("{\"url\":\"https://v.example/new\"}");
        // This row and the next mark the threshold: 59 seconds count as no change, 60 are sent.
        // The next one moves backwards, so the sign does not matter.
        QTest::newRow("59 seconds is no change")
            << QString() << qint64(59) << false << QByteArray();
        QTest::newRow("60 seconds sends the time")
            << QString() << qint64(-60) << false << QByteArray("publishedAt");
        QTest::newRow("all three") << QStringLiteral("https://v.example/all") << qint64(3600)
                                   << true << QByteArray("gift publishedAt url");
    }
    void theSheetSendsOnlyWhatChanged()
    {
        QFETCH(QString, url);
        QFETCH(qint64, moveSeconds);
        QFETCH(bool, flipGift);
        QFETCH(QByteArray, body);
        QVERIFY(loadPage());
        const QString id = QStringLiteral("p-chayin-v01");
        PublishEditModel *sheet = openSheet(id);
        QVERIFY(sheet);
        const QDateTime original = sheet->date();
        if (!url.isEmpty())
            sheet->setUrl(url);
        // Set even when the move is 0, so writing the same date back must not count as a change.
        sheet->setDate(original.addSecs(moveSeconds));
        // Picks the opposite of the present mark, so the flag really changes.
        if (flipGift)
            sheet->pickGiftChoice(sheet->gift() ? "计入" : "赠送");
        QCOMPARE(sheet->canSave(), !body.isEmpty());
        const auto saved = awaitOutcome(sheet->saveEdits());
        // Saving with nothing to send also counts as a success, as the 59-second row shows.
        QVERIFY(saved.value.value_or(false));
        const QList<RecordedRequest> sent = patches(id);
        // The checks below read the first request, and in this case there is none.
        if (body.isEmpty()) {
            QVERIFY(sent.isEmpty());
            return;
        }
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent.first().headers.value("authorization").startsWith("Bearer "));
        const QJsonObject json = bodyOf(sent.first());
        if (body.startsWith('{')) {
            QCOMPARE(QJsonDocument(json).toJson(QJsonDocument::Compact), body);
        } else {
            // Rows that move the time list key names, because the time itself depends on the
            // record: "gift publishedAt url" stands for a body with these three keys. The value is
            // checked below.
            QStringList keys = json.keys();
            keys.sort();
            QCOMPARE(keys.join(' ').toLatin1(), body);
        }
        if (json.contains("publishedAt"))
            QCOMPARE(json.value("publishedAt").toInteger(),
                     original.addSecs(moveSeconds).toMSecsSinceEpoch());
        QCOMPARE(sheet->url(), url.trimmed().isEmpty() ? sheet->url() : url.trimmed());
        // After a save the sheet measures changes against the saved values, so the same edits no
        // longer count.
        QVERIFY(!sheet->hasChanges());
        // The saved record comes back in the reload, and the store read everything again.
        QVERIFY(QTest::qWaitFor([&] { return refreshed(); }, 10000));
        if (json.contains("url"))
            QCOMPARE(row(id)->url.value_or(QString()), url.trimmed());
    }

    void aBlankLinkIsRefusedAndAFailedSaveKeepsTheEdits()
    {
        QVERIFY(loadPage());
        PublishEditModel *sheet = openSheet("p-chayin-v02");
        QVERIFY(sheet);
        sheet->setUrl(" \n ");
        // The fallback is true, so an outcome without a value fails the check too; the sheet has
        // to answer false. Where a success is expected the fallback is false for the same reason.
        QVERIFY(!awaitOutcome(sheet->saveEdits()).value.value_or(true));
        QCOMPARE(sheet->hint(), QStringLiteral("请填写发布链接"));
        QVERIFY(patches("p-chayin-v02").isEmpty());

        sheet->setUrl("https://v.example/kept");
        // The answer arrives but holds no record, and the sheet treats that as not saved.
        service().addFault(
            {.method = "PATCH", .kind = LocalFault::Kind::Body, .body = "{\"ok\":true}"});
        QVERIFY(!awaitOutcome(sheet->saveEdits()).value.value_or(true));
        QCOMPARE(sheet->hint(), QStringLiteral("发布记录没写下"));
        QCOMPARE(sheet->url(), QStringLiteral("https://v.example/kept"));
        // The kept edit still counts as a change, so the same sheet can try again, and the next
        // save succeeds because the fault was used once.
        QVERIFY(sheet->canSave());
        QVERIFY(awaitOutcome(sheet->saveEdits()).value.value_or(false));
        QVERIFY(sheet->hint().isEmpty());
    }

    void aSaveWaitingBehindAnotherStopsWhenTheSheetCloses()
    {
        QVERIFY(loadPage());
        PublishEditModel *sheet = openSheet("p-chayin-v03");
        QVERIFY(sheet);
        sheet->setUrl("https://v.example/first");
        service().addFault({.method = "PATCH", .kind = LocalFault::Kind::Hold});
        const Running<bool> first = startRunning(sheet->saveEdits());
        // The first save has to be held at the service before the second starts, or there would be
        // nothing for the second to wait behind.
        QVERIFY(QTest::qWaitFor([&] { return patches("p-chayin-v03").size() == 1; }, 10000));
        const Running<bool> queued = startRunning(sheet->saveEdits());
        // Time moves by hand here; the second save must still be waiting afterwards.
        m_fixture->scheduler.advance(200);
        QVERIFY(!queued.finished());
        // Closing ends the waiting save with false while the first is still held. From here on the
        // sheet pointer is not used again.
        m_page->closeEditing();
        QVERIFY(!m_page->editing());
        QVERIFY(QTest::qWaitFor([&] { return queued.finished(); }, 10000));
        QVERIFY(!queued.outcome->value.value_or(true));
        QVERIFY(service().releaseHeld());
        QVERIFY(QTest::qWaitFor([&] { return first.finished(); }, 10000));
        // Still the first save's PATCH alone: the queued one stopped before sending.
        QCOMPARE(patches("p-chayin-v03").size(), 1);
    }

    void deletionFromTheSheet()
    {
        QVERIFY(loadPage());
        PublishEditModel *sheet = openSheet("p-chayin-v04");
        QVERIFY(sheet);
        QVERIFY(sheet->showsDelete());
        service().addFault({.path = "/app/videos/p-chayin-v04/trash",
                            .status = 500,
                            .message = QStringLiteral("删除失败")});
        QVERIFY(awaitOutcome(sheet->deleteRecord()).succeeded);
        QCOMPARE(sheet->hint(), QStringLiteral("删除失败"));
        QVERIFY(!sheet->isWorking());
        // The very same sheet is still open, so its hint can be read and the deletion repeated.
        QCOMPARE(m_page->editing(), sheet);

        // Clears the failed attempt out of the log, so the positions below belong to the second
        // one.
        service().clearRequests();
        QVERIFY(awaitOutcome(sheet->deleteRecord()).succeeded);
        const QStringList sent = exchanges(service().requests());
        const qsizetype probe = sent.indexOf("GET /app/me");
        const qsizetype trash = sent.indexOf("DELETE /app/videos/p-chayin-v04/trash");
        // indexOf gives -1 for a line that is not there, and a trash line at 0 would still be
        // greater than that. This check makes the order below mean something.
        QVERIFY(probe >= 0);
        QVERIFY(trash > probe);
        QVERIFY(!m_page->editing());
        QVERIFY(!row("p-chayin-v04"));
    }

    void membersWithoutPublishRightsCannotEdit()
    {
        QVERIFY(
            m_fixture->switchAccount(SampleOrganisation::tokenFor(SampleOrganisation::cameraId)));
        // The rights are read once the new account's refresh has ended.
        QVERIFY(waitForRefreshEnd(store()));
        QVERIFY(!m_page->canEdit());
        QVERIFY(awaitOutcome(m_page->loadRecords()).succeeded);
        // This member may have no records to see; the sheet is checked when there is one to open.
        if (!m_page->rows().isEmpty()) {
            PublishEditModel *sheet = openSheet(m_page->rows().first().id);
            QVERIFY(sheet);
            sheet->setUrl("https://v.example/nope");
            // The sheet opens and takes the edit, but a changed link alone does not make it
            // savable without the right to edit.
            QVERIFY(!sheet->canSave());
            QVERIFY(!sheet->showsDelete());
        }
        // Signed out, the rights fail closed.
        store().clearSession();
        QVERIFY(!m_page->canEdit());
    }
};

QTEST_MAIN(tst_PublishCenterModel)
#include "tst_PublishCenterModel.moc"
