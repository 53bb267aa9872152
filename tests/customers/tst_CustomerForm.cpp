/*
 * Checks the model behind the customer form and the texts of its linked project cards, without
 * building a widget, on a fixture that joins a store to a local service. A test typically signs
 * in, builds a sheet through form(), then compares the sheet's getters with the requests the
 * service recorded and with the class's tallies of saved records, closes and success cues. Changes
 * to the service's state made before the sign-in come with the first read; later ones need a
 * refresh to reach the sheet. The fixture and the tallies start anew for each test.
 */
#include "Clock.h"
#include "CustomerFormModel.h"
#include "CustomerLinkedProjectCard.h"
#include "LocalFault.h"
#include "SuccessCue.h"
#include "StoreFixture.h"

#include <QJsonArray>
#include <QtTest>

namespace {

// projects holds the names that belong to projectIds, matched by position. Left out, the record
// has links without names.
AppCustomerRecord customer(const QString &id, const QString &kind, const QStringList &projectIds,
                           const QStringList &projects = {})
{
    AppCustomerRecord record;
    record.id = id;
    record.name = QStringLiteral("测试客户");
    record.kind = kind;
    record.phone = QStringLiteral("13900000001");
    record.projectIds = projectIds;
    record.projects = projects;
    return record;
}

void setCooperation(LocalService &service, const QString &projectId, const QString &status)
{
    // The project is read whole, changed in one field and put back, so its other fields stay. Only
    // the service changes here; a store that has already read the project keeps the old value
    // until it refreshes.
    QJsonObject project = service.state().project(projectId);
    project.insert("customerType", status);
    service.state().putProject(project);
}

AccountProject quotaProject(qint64 quota, int counted, int gifts)
{
    AccountProject project;
    project.id = QStringLiteral("p-card");
    project.name = QStringLiteral("卡片项目");
    project.quotaCount = quota;
    // The counted videos come first and the gifts after them: with 25 counted and 2 gifts the ids
    // run from 0 to 26, and 25 and 26 are the gifts.
    for (int i = 0; i < counted + gifts; ++i) {
        PublishedVideo video;
        video.id = QString::number(i);
        video.gift = i >= counted;
        project.videos << video;
    }
    return project;
}

} // namespace

class tst_CustomerForm : public StoreFixtureTest
{
    Q_OBJECT

    QList<AppCustomerRecord> m_saved;
    // Raised by the second callback form() hands to the model, the one that asks for the sheet to
    // close.
    int m_closes = 0;
    int m_cues = 0;

    // Without a record the sheet creates a customer, with one it edits it. The model is given a
    // pointer to the fixture's store, so a sheet must not outlive the fixture: sheets are locals
    // of a test, and cleanup() drops the fixture only after the test has returned.
    std::unique_ptr<CustomerFormModel> form(std::optional<AppCustomerRecord> existing)
    {
        auto model = std::make_unique<CustomerFormModel>(
            &store(), std::move(existing),
            [this](const AppCustomerRecord &saved) { m_saved << saved; }, [this] { ++m_closes; });
        model->loadExisting();
        return model;
    }

private slots:
    void initTestCase()
    {
        useTestSettings();
        SuccessCue::setPlayer([this] { ++m_cues; });
    }
    // The player set above captures this object, so it is replaced with an empty one before the
    // object goes.
    void cleanupTestCase() { SuccessCue::setPlayer({}); }
    void init()
    {
        m_cues = 0;
        m_fixture = std::make_unique<StoreFixture>();
        // Needs the fixture made just above, and comes before any sign-in so that the first read
        // already brings it. The two projects end with different words, 已终止 and 结束, and both have
        // to count as ended.
        setCooperation(service(), "p-shanye", "已终止");
        setCooperation(service(), "p-xiaoman", "结束");
        m_saved.clear();
        m_closes = 0;
    }
    void cleanup() { m_fixture.reset(); }

    void newSheetStartsWaitingWithoutLinks()
    {
        QVERIFY(m_fixture->signIn());
        auto sheet = form(std::nullopt);
        QCOMPARE(sheet->title(), QStringLiteral("新建客户"));
        QCOMPARE(sheet->kind(), QStringLiteral("待合作"));
        QVERIFY(sheet->linkedProjects().isEmpty());
        QVERIFY(!sheet->isKindLocked());
        // No name has been set, and saving is still offered: a blank name is turned down inside
        // save(), with a hint.
        QVERIFY(sheet->canSave());
        QVERIFY(sheet->showsPhone());
    }

    // Without links the record's own kind holds, and an empty one becomes 待合作. With links the
    // record's kind is ignored and locked: 已结束 if every linked project has ended, otherwise 合作中.
    void kindFollowsTheLinkedProjects_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("projectIds");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("locked");
        QTest::newRow("empty kind, no links") << QString() << QStringList() << "待合作" << false;
        QTest::newRow("own kind, no links") << "已结束" << QStringList() << "已结束" << false;
        QTest::newRow("terminated and over")
            << "合作中" << QStringList {"p-shanye", "p-xiaoman"} << "已结束" << true;
        QTest::newRow("one still running")
            << "已结束" << QStringList {"p-shanye", "p-mimi"} << "合作中" << true;
        // A project the store does not know is not taken as ended, so it keeps the kind at 合作中
        // even beside one that has.
        QTest::newRow("ended and unknown")
            << "待合作" << QStringList {"p-jinyu", "p-elsewhere"} << "合作中" << true;
    }
    void kindFollowsTheLinkedProjects()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, projectIds);
        QFETCH(QString, expected);
        QFETCH(bool, locked);
        QVERIFY(m_fixture->signIn());
        auto sheet = form(customer("c-1", kind, projectIds));
        QCOMPARE(sheet->title(), QStringLiteral("编辑客户"));
        QCOMPARE(sheet->kind(), expected);
        QCOMPARE(sheet->isKindLocked(), locked);
        sheet->toggleKindPicker();
        QCOMPARE(sheet->isPickingKind(), !locked);
        sheet->pickKind(QStringLiteral("合作中"));
        // On a locked sheet the pick changes nothing: "terminated and over" stays at 已结束 although
        // 合作中 was picked.
        QCOMPARE(sheet->kind(), locked ? expected : QStringLiteral("合作中"));
        QVERIFY(!sheet->isPickingKind());
    }

    void unknownProjectsTakeTheRecordsName()
    {
        QVERIFY(m_fixture->signIn());
        // One link for each case. p-gone is unknown and takes the record's name, trimmed. p-mimi
        // is known, so the store's 米蜜烘焙 wins over the record's 米蜜. The last two have an empty and
        // a blank name and read 无.
        auto sheet = form(customer("c-1", "合作中", {"p-gone", "p-mimi", "p-lost", "p-blank"},
                                   {"旧项目 ", "米蜜", "", "  "}));
        const QList<CustomerLinkedProject> items = sheet->linkedProjects();
        QCOMPARE(items.size(), 4);
        QCOMPARE(items.at(0).name, QStringLiteral("旧项目"));
        QVERIFY(!items.at(0).project);
        QCOMPARE(items.at(1).name, QStringLiteral("米蜜烘焙"));
        QVERIFY(items.at(1).project);
        QCOMPARE(items.at(2).name, QStringLiteral("无"));
        QCOMPARE(items.at(3).name, QStringLiteral("无"));
        QCOMPARE(sheet->fallbackProjectName("p-nowhere"), QStringLiteral("无"));
    }

    void kindFollowsARefreshWhileOpen()
    {
        QVERIFY(m_fixture->signIn());
        auto sheet = form(customer("c-1", "合作中", {"p-mimi"}));
        QCOMPARE(sheet->kind(), QStringLiteral("合作中"));
        setCooperation(service(), "p-mimi", "已终止");
        QVERIFY(awaitOutcome(store().requestFullRefresh()).succeeded);
        // The open sheet follows the store by itself; loadExisting() is not called again.
        QCOMPARE(sheet->kind(), QStringLiteral("已结束"));
    }

    void blankNameSendsNothing()
    {
        QVERIFY(m_fixture->signIn());
        auto sheet = form(std::nullopt);
        sheet->setName(QStringLiteral(" \n "));
        // Success here means only that the task ended without an error, not that a customer was
        // saved. The hint and the request count tell the two apart.
        QVERIFY(awaitOutcome(sheet->save()).succeeded);
        QCOMPARE(sheet->hint(), QStringLiteral("先写下客户名"));
        QCOMPARE(m_cues, 0);
        QVERIFY(!sheet->isWorking());
        QCOMPARE(m_fixture->requestCount("POST", "/app/customers"), 0);
    }

    void phoneGoesOnlyToThoseWhoSeeIt_data()
    {
        QTest::addColumn<bool>("seesPhone");
        QTest::newRow("sees the phone") << true;
        QTest::newRow("phone hidden") << false;
    }
    void phoneGoesOnlyToThoseWhoSeeIt()
    {
        QFETCH(bool, seesPhone);
        QJsonObject he = service().state().member(SampleOrganisation::businessId);
        QJsonObject permissions = he.value("permissions").toObject();
        QJsonObject fields = permissions.value("fields").toObject();
        // JSON objects are values, so the change has to be put back layer by layer: fields into
        // permissions, permissions into the member, the member into the service. Leaving out one
        // step would lose it.
        fields.insert("customerPhone", seesPhone);
        permissions.insert("fields", fields);
        he.insert("permissions", permissions);
        service().state().putMember(he);
        QVERIFY(m_fixture->signIn(SampleOrganisation::tokenFor(SampleOrganisation::businessId)));

        auto created = form(std::nullopt);
        QCOMPARE(created->showsPhone(), seesPhone);
        created->setName(QStringLiteral("新客户"));
        created->setPhone(QStringLiteral("  "));
        QVERIFY(awaitOutcome(created->save()).succeeded);
        QJsonObject body = lastBody(*m_fixture, "/app/customers");
        // Someone who may not see the phone sends no phone key at all, rather than an empty one.
        // For the others the text is trimmed, so two spaces go out as an empty string.
        QCOMPARE(body.contains("phone"), seesPhone);
        if (seesPhone)
            QCOMPARE(body.value("phone").toString(), QString());
        QCOMPARE(m_saved.size(), 1);
        QCOMPARE(m_closes, 1);
        QVERIFY(created->didSave());
        // A save plays the success cue once.
        QCOMPARE(m_cues, 1);

        const QString id = m_saved.first().id;
        // Edits the customer just created, under the id the service gave it. The helper's own
        // phone number is overwritten on the next line, and " 138 " goes out as "138".
        auto edited = form(customer(id, "待合作", {}));
        edited->setPhone(QStringLiteral(" 138 "));
        QVERIFY(awaitOutcome(edited->save()).succeeded);
        body = lastBody(*m_fixture, "/app/customers/" + id);
        QCOMPARE(body.contains("phone"), seesPhone);
        if (seesPhone)
            QCOMPARE(body.value("phone").toString(), QStringLiteral("138"));
        QCOMPARE(body.value("projectIds").toArray(), QJsonArray());
    }

    void failedSaveKeepsWhatWasTyped()
    {
        QVERIFY(m_fixture->signIn());
        // The fault answers one request only: the second save below goes through without it being
        // removed. Its message is what the sheet shows as the hint.
        service().addFault({.path = QStringLiteral("/app/customers"),
                            .status = 400,
                            .message = QStringLiteral("客户名称重复")});
        auto sheet = form(std::nullopt);
        sheet->setName(QStringLiteral("重名客户"));
        sheet->setPhone(QStringLiteral("139"));
        QVERIFY(awaitOutcome(sheet->save()).succeeded);
        QCOMPARE(sheet->hint(), QStringLiteral("客户名称重复"));
        QVERIFY(!sheet->isWorking());
        QVERIFY(sheet->canSave());
        QCOMPARE(sheet->name(), QStringLiteral("重名客户"));
        QCOMPARE(sheet->phone(), QStringLiteral("139"));
        QVERIFY(m_saved.isEmpty());
        QCOMPARE(m_closes, 0);
        // The next save that passes the name test clears the line.
        QVERIFY(awaitOutcome(sheet->save()).succeeded);
        QVERIFY(sheet->hint().isEmpty());
        QCOMPARE(m_saved.size(), 1);
    }

    void aSecondSaveWhileOneRunsDoesNothing()
    {
        QVERIFY(m_fixture->signIn());
        service().addFault(
            {.path = QStringLiteral("/app/customers"), .kind = LocalFault::Kind::Hold});
        auto sheet = form(std::nullopt);
        sheet->setName(QStringLiteral("客户甲"));
        // Started but not awaited. The save runs up to its first wait at once, so the sheet is
        // already working on the next line.
        const Running<void> first = startRunning(sheet->save());
        QVERIFY(sheet->isWorking());
        QVERIFY(!sheet->canSave());
        // Comes back while the first save is still held, so it does not queue behind it.
        QVERIFY(awaitOutcome(sheet->save()).succeeded);
        QVERIFY(QTest::qWaitFor(
            [&] { return m_fixture->requestCount("POST", "/app/customers") == 1; }, 10000));
        QVERIFY(service().releaseHeld());
        QVERIFY(QTest::qWaitFor([&] { return first.finished(); }, 10000));
        // Counted again after the first save has ended, to catch a second request sent late.
        QCOMPARE(m_fixture->requestCount("POST", "/app/customers"), 1);
        QCOMPARE(m_saved.size(), 1);
    }

    void anAnswerAfterAnAccountChangeIsDropped()
    {
        QVERIFY(m_fixture->signIn());
        service().addFault(
            {.path = QStringLiteral("/app/customers"), .kind = LocalFault::Kind::Hold});
        auto sheet = form(std::nullopt);
        sheet->setName(QStringLiteral("客户乙"));
        const Running<void> saving = startRunning(sheet->save());
        // The request has to be at the service before the account changes; otherwise the save
        // could stop earlier and no late answer would be tested.
        QVERIFY(QTest::qWaitFor(
            [&] { return m_fixture->requestCount("POST", "/app/customers") == 1; }, 10000));
        QVERIFY(m_fixture->switchAccount());
        QVERIFY(service().releaseHeld());
        QVERIFY(QTest::qWaitFor([&] { return saving.finished(); }, 10000));
        // The dropped answer leaves no record, no close and no hint, but the sheet must stop
        // working all the same.
        QVERIFY(m_saved.isEmpty());
        QCOMPARE(m_closes, 0);
        QVERIFY(sheet->hint().isEmpty());
        QVERIFY(!sheet->isWorking());
    }

    void cardTexts_data()
    {
        QTest::addColumn<bool>("hasProject");
        QTest::addColumn<qint64>("quota");
        QTest::addColumn<int>("counted");
        QTest::addColumn<QString>("signedOn");
        QTest::addColumn<bool>("canRead");
        QTest::addColumn<QString>("cycles");
        QTest::addColumn<QString>("day");
        QTest::newRow("no project")
            << false << qint64(0) << 0 << QString() << true << "已完成 0 个周期"
            << "无";
        QTest::newRow("no quota") << true << qint64(0) << 5 << "2026.03.01" << true
                                  << "已完成 0 个周期"
                                  << "2026.03.01";
        // Cycles are whole quotas of counted videos: 25 / 10 gives 2, and 3 / 1 gives 3 further
        // down. A quota of 0 gives 0 cycles. The day is shown trimmed.
        QTest::newRow("quota 10, 25 counted")
            << true << qint64(10) << 25 << " 2026.03.01 " << true << "已完成 2 个周期"
            << "2026.03.01";
        QTest::newRow("day hidden")
            << true << qint64(10) << 9 << "2026.03.01" << false << "已完成 0 个周期"
            << "无";
        QTest::newRow("blank day") << true << qint64(1) << 3 << "  " << true << "已完成 3 个周期"
                                   << "无";
    }
    void cardTexts()
    {
        QFETCH(bool, hasProject);
        QFETCH(qint64, quota);
        QFETCH(int, counted);
        QFETCH(QString, signedOn);
        QFETCH(bool, canRead);
        QFETCH(QString, cycles);
        QFETCH(QString, day);
        CustomerLinkedProject item {QStringLiteral("p-card"), QStringLiteral("卡片项目"), {}};
        if (hasProject) {
            // Two gifts are added in each case and must not count: in "day hidden" 9 counted and 2
            // gifts are 11 videos, which would fill a quota of 10, yet 0 cycles are expected.
            item.project = quotaProject(quota, counted, 2);
            item.project->signedOn = signedOn;
        }
        QCOMPARE(CustomerLinkedProjectCard::cyclesText(item), cycles);
        QCOMPARE(CustomerLinkedProjectCard::signedOnText(item, canRead), day);
        if (!hasProject)
            QCOMPARE(CustomerLinkedProjectCard::healthText(item, Clock::system()),
                     QStringLiteral("无"));
        const QString label
            = CustomerLinkedProjectCard::accessibleLabel(item, canRead, Clock::system());
        QVERIFY(label.startsWith(QStringLiteral("卡片项目，完成状态")));
        // The label ends with the same day text as the card, so a day the reader may not see is
        // read out as 无 too.
        QVERIFY(label.endsWith(QStringLiteral("，签约时间") + day));
    }
};

QTEST_MAIN(tst_CustomerForm)
#include "tst_CustomerForm.moc"
