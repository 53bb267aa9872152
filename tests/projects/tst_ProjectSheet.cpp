/*
 * Drives the project sheet's model, its option editor and popovers, and the sheet widget itself
 * against a store signed in to a fixture service. A new fixture is built before a test and dropped
 * after it, so no project, fault or revision carries over. Most checks follow one path: set fields
 * on the model, wait for the save or confirm to finish, then read the recorded request, the
 * model's message and the store.
 */
#include "CreateProjectModel.h"
#include "CreateProjectSheet.h"
#include "LocalFault.h"
#include "ProjectOptionAdd.h"
#include "ProjectOptionsEditorModel.h"
#include "ProjectSheetPickers.h"
#include "SampleOrganisation.h"
#include "StoreFixture.h"
#include "SuccessCue.h"

#include <QJsonObject>
#include <QSettings>
#include <QtTest>

namespace {

// Returns a copy of the first project with this id, or nullopt. The tests dereference the result
// directly, so the id must be in the fixture's data. A copy taken before a save keeps the old name
// and version.
std::optional<AccountProject> projectOf(const SessionStore &store, const QString &id)
{
    for (const AccountProject &project : store.remoteProjects()) {
        if (project.id == id)
            return project;
    }
    return std::nullopt;
}

} // namespace

class tst_ProjectSheet : public StoreFixtureTest
{
    Q_OBJECT

    // The success cues played, counted by an injected player.
    int m_cues = 0;

private slots:
    // The player captures this, so cleanupTestCase puts an empty one in its place before the test
    // object goes away. It stays set across all the tests, which is why init puts the count back
    // to zero.
    void initTestCase()
    {
        useTestSettings();
        SuccessCue::setPlayer([this] { ++m_cues; });
    }
    void cleanupTestCase() { SuccessCue::setPlayer({}); }
    void init()
    {
        m_cues = 0;
        m_fixture = std::make_unique<StoreFixture>();
        QVERIFY(m_fixture->signIn());
    }
    void cleanup() { m_fixture.reset(); }

    void createsWithTheBodyOfTheForm()
    {
        CreateProjectModel model(&store(), m_fixture->clock, std::nullopt);
        QSignalSpy closed(&model, &CreateProjectModel::closeRequested);
        model.prepareOnce();
        QCOMPARE(model.sheetTitle(), QStringLiteral("新建项目"));
        QCOMPARE(model.form().level, QStringLiteral("月度"));
        QVERIFY(model.form().selectedProducer);
        // Nothing typed: the name is asked for and nothing is sent.
        QVERIFY(awaitOutcome(model.save()).succeeded);
        // The outcome counts as succeeded even though the form blocked the save: it tells that the
        // call ran to its end, not that anything was stored. Hence the checks on the message and
        // the request count.
        QVERIFY(model.showsBlockingHint());
        QCOMPARE(*model.blockingMessage(), QStringLiteral("先写下账号名"));
        QCOMPARE(m_fixture->requestCount("POST", "/app/projects"), 0);

        // The name goes in with spaces and must be sent trimmed, as 新号. The status is picked by
        // its display word 进行中 and sent as the stored word 合作中.
        model.setAccountName(QStringLiteral(" 新号 "));
        model.setQuotaText(QStringLiteral("6"));
        model.pickers().pick(CreateProjectPicker::Status, QStringLiteral("进行中"));
        model.startSave();
        // A second press while the first write runs sends nothing more.
        model.startSave();
        // The result of startSave is not awaited here, so the event loop runs until closeRequested
        // arrives, for ten seconds at most. The requests are read after that.
        QVERIFY(QTest::qWaitFor([&] { return closed.count() == 1; }, 10000));
        QCOMPARE(m_fixture->requestCount("POST", "/app/projects"), 1);
        const QJsonObject body = bodyOf(m_fixture->requestsTo("/app/projects").last());
        QCOMPARE(body.value("name").toString(), QStringLiteral("新号"));
        QCOMPARE(body.value("status").toString(), QStringLiteral("合作中"));
        QCOMPARE(body.value("operationMode").toString(), QStringLiteral("agency"));
        QCOMPARE(body.value("projectCategoryId").toString(), QStringLiteral("月度"));
        QCOMPARE(body.value("quotaCount").toInteger(), 6);
        QVERIFY(model.didSave());
        QCOMPARE(m_cues, 1);
        bool stored = false;
        for (const AccountProject &project : store().remoteProjects())
            stored = stored || project.name == QStringLiteral("新号");
        QVERIFY(stored);
    }

    void editSendsOnlyTheChangedName()
    {
        // Taken before any save: its version is the one the update must send as expectedVersion,
        // while the store's own record moves on to the new name.
        const AccountProject chayin = *projectOf(store(), "p-chayin");
        CreateProjectModel model(&store(), m_fixture->clock, chayin);
        QSignalSpy closed(&model, &CreateProjectModel::closeRequested);
        model.prepareOnce();
        QCOMPARE(model.sheetTitle(), QStringLiteral("编辑项目"));
        // Unchanged: closes without a request.
        QVERIFY(awaitOutcome(model.save()).succeeded);
        // The spy counts over the whole test: one close for the unchanged save, then a second
        // after the rename. A model that has asked to close can still be edited and saved again.
        QCOMPARE(closed.count(), 1);
        QCOMPARE(m_fixture->requestCount("PATCH", "/app/projects/p-chayin"), 0);
        // Nothing saved: no success cue.
        QCOMPARE(m_cues, 0);

        model.setAccountName(QStringLiteral("茶隐·新名"));
        QVERIFY(awaitOutcome(model.save()).succeeded);
        QCOMPARE(closed.count(), 2);
        const QJsonObject body = bodyOf(m_fixture->requestsTo("/app/projects/p-chayin").last());
        // QJsonObject returns its keys sorted, so this compares the exact set of fields. An
        // unchanged field that slipped into the body would fail here.
        QCOMPARE(body.keys(), (QStringList {"expectedVersion", "name"}));
        QCOMPARE(body.value("expectedVersion").toInteger(), chayin.version);
        QCOMPARE(projectOf(store(), "p-chayin")->name, QStringLiteral("茶隐·新名"));
    }

    void failedUpdateKeepsTheFormAndItsLine()
    {
        const AccountProject chayin = *projectOf(store(), "p-chayin");
        CreateProjectModel model(&store(), m_fixture->clock, chayin);
        model.prepareOnce();
        model.setAccountName(QStringLiteral("改名"));
        // The fault must answer one request and then be used up: the second save below has to get
        // through and end with didSave.
        service().addFault({.path = QStringLiteral("/app/projects/p-chayin"),
                            .status = 409,
                            .message = QStringLiteral("项目已更新，请刷新后重试")});
        QVERIFY(awaitOutcome(model.save()).succeeded);
        QCOMPARE(*model.blockingMessage(), QStringLiteral("项目已更新，请刷新后重试"));
        QVERIFY(model.showsBlockingHint());
        QVERIFY(!model.isWorking());
        QCOMPARE(model.form().accountName, QStringLiteral("改名"));
        // The line stays while fields change, until the next press.
        model.setQuotaText(QStringLiteral("9"));
        QCOMPARE(*model.blockingMessage(), QStringLiteral("项目已更新，请刷新后重试"));
        QVERIFY(awaitOutcome(model.save()).succeeded);
        QVERIFY(model.didSave());
    }

    void optionEditorRenamesDeletesAndReportsAStaleRevision()
    {
        // The service refuses a write whose revision is behind. If the store starts at 7, the
        // first rename sends 7 and the delete sends 8; the second rename panel was opened before
        // the delete, so it still carries 8 and comes too late.
        const qint64 revision = store().projectOptions().revision;
        ProjectOptionsEditorModel editor(&store(), {QStringLiteral("categories"), revision});
        QVERIFY(!editor.visibleOptions().isEmpty());
        const ProjectOption first = editor.visibleOptions().first();
        editor.tapOption(first);
        QCOMPARE(editor.name(), first.name);
        editor.setName(QStringLiteral(" 战略级 "));
        QVERIFY(awaitOutcome(editor.confirmRename()).succeeded);
        QVERIFY(!editor.renameTarget());
        QJsonObject body = bodyOf(m_fixture->requestsTo("/app/project-options").last());
        QCOMPARE(body.value("id").toString(), first.id);
        // The rename sends the name as typed, spaces included, unlike the add panel, which trims
        // it.
        QCOMPARE(body.value("name").toString(), QStringLiteral(" 战略级 "));
        QCOMPARE(body.value("revision").toInteger(), revision);
        QCOMPARE(body.value("kind").toString(), QStringLiteral("categories"));

        // A rename panel opened before another write keeps its older revision: refused.
        const ProjectOption second = editor.visibleOptions().at(1);
        editor.tapOption(second);
        editor.beginDelete(first);
        QVERIFY(editor.isInConfirmation(first));
        QVERIFY(awaitOutcome(editor.confirmDelete(first)).succeeded);
        body = bodyOf(m_fixture->requestsTo("/app/project-options").last());
        // Deleting is an update that sets enabled to false. The default of true makes the check
        // fail when the key is missing.
        QCOMPARE(body.value("enabled").toBool(true), false);
        QCOMPARE(body.value("revision").toInteger(), revision + 1);
        QVERIFY(!editor.deleteTarget());
        for (const ProjectOption &option : editor.visibleOptions())
            QVERIFY(option.id != first.id);
        editor.setName(QStringLiteral("季度二"));
        QVERIFY(awaitOutcome(editor.confirmRename()).succeeded);
        QCOMPARE(editor.feedback(), QStringLiteral("项目选项已更新，请刷新后重试"));
        QVERIFY(editor.renameTarget());
    }

    // At most one popover at a time: a list picker replaces another and closes the signing-date
    // picker, leaving the producer list alone; the signing-date picker closes both kinds; a
    // popover that closes late leaves the one opened since.
    void onePopoverAtATime()
    {
        CreateProjectModel model(&store(), m_fixture->clock, std::nullopt);
        model.prepareOnce();
        ProjectSheetPickers &pickers = model.pickers();
        // Lists what is open in a fixed order: list picker, signing date, producer. Comparing the
        // whole list also catches a popover that should have closed. A list picker appears as its
        // enum number.
        const auto open = [&] {
            QStringList names;
            if (pickers.openPicker())
                names << QString::number(int(*pickers.openPicker()));
            if (pickers.isSignedPickerOpen())
                names << QStringLiteral("signed");
            if (pickers.isProducerPickerOpen())
                names << QStringLiteral("producer");
            return names;
        };
        const QString billing = QString::number(int(CreateProjectPicker::Billing));
        const QString level = QString::number(int(CreateProjectPicker::Level));
        pickers.toggle(CreateProjectPicker::Billing);
        QCOMPARE(open(), QStringList {billing});
        pickers.toggle(CreateProjectPicker::Level);
        QCOMPARE(open(), QStringList {level});
        // The contract popover's close, arriving after the switch, changes nothing.
        pickers.closed(CreateProjectPicker::Billing);
        QCOMPARE(open(), QStringList {level});
        pickers.toggle(CreateProjectPicker::Level);
        QCOMPARE(open(), QStringList {});

        pickers.toggle(CreateProjectPicker::Status);
        pickers.toggleSignedPicker();
        QCOMPARE(open(), QStringList {QStringLiteral("signed")});
        pickers.toggle(CreateProjectPicker::Level);
        QCOMPARE(open(), QStringList {level});

        // The Level list is still open here, and opening the producer list closes it. The other
        // way round both stay open, as the next step shows.
        pickers.openProducerPicker();
        QCOMPARE(open(), QStringList {QStringLiteral("producer")});
        pickers.toggle(CreateProjectPicker::Operation);
        QCOMPARE(open(),
                 (QStringList {QString::number(int(CreateProjectPicker::Operation)),
                               QStringLiteral("producer")}));
        pickers.toggleSignedPicker();
        QCOMPARE(open(), QStringList {QStringLiteral("signed")});
        pickers.toggleSignedPicker();
        QCOMPARE(open(), QStringList {});

        // A choice closes its list.
        pickers.toggle(CreateProjectPicker::Status);
        pickers.pick(CreateProjectPicker::Status, QStringLiteral("进行中"));
        QCOMPARE(open(), QStringList {});
    }

    // A field the member may not see has no row in the sheet; the amount needs the edit right
    // as well. Rows are looked at on the shown sheet of an edited project whose terms apply.
    void rowsLeftOutWithoutTheFieldRights_data()
    {
        // The column hidden names permission fields to switch off, while shown and absent name
        // rows of the sheet. The names differ in part: billingType takes away the row billing, and
        // quotaCount the row quota.
        QTest::addColumn<QString>("member");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("absent");
        const QStringList all {"billing", "signedOn", "amount", "quota"};
        QTest::newRow("every right")
            << SampleOrganisation::managerId << QStringList {} << all << QStringList {};
        // Nothing is switched off here: the amount row is missing because of the rights this
        // member has in the sample data.
        QTest::newRow("amount seen, not edited")
            << SampleOrganisation::businessId << QStringList {}
            << QStringList {"billing", "signedOn", "quota"} << QStringList {"amount"};
        QTest::newRow("no contract type")
            << SampleOrganisation::managerId << QStringList {"billingType"}
            << QStringList {"signedOn", "amount", "quota"} << QStringList {"billing"};
        QTest::newRow("no signing day")
            << SampleOrganisation::managerId << QStringList {"signedOn"}
            << QStringList {"billing", "amount", "quota"} << QStringList {"signedOn"};
        QTest::newRow("no quota") << SampleOrganisation::managerId << QStringList {"quotaCount"}
                                  << QStringList {"billing", "signedOn", "amount"}
                                  << QStringList {"quota"};
    }
    void rowsLeftOutWithoutTheFieldRights()
    {
        QFETCH(QString, member);
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, absent);
        // QJsonObject has value semantics, so the nested objects read here are copies. The changed
        // fields must go back into permissions, and permissions into the record, before putMember,
        // or the change would be lost.
        QJsonObject record = service().state().member(member);
        QJsonObject permissions = record.value("permissions").toObject();
        QJsonObject fields = permissions.value("fields").toObject();
        for (const QString &field : std::as_const(hidden))
            fields.insert(field, false);
        permissions.insert("fields", fields);
        record.insert("permissions", permissions);
        service().state().putMember(record);
        // init has already signed in, so the test signs in again as this member, after the record
        // has changed, to work under the changed rights.
        QVERIFY(m_fixture->signIn(SampleOrganisation::tokenFor(member)));

        std::optional<AccountProject> edited;
        for (const AccountProject &project : store().remoteProjects()) {
            // A short-lived model fills the form for one project after another until one is not
            // self-operated and shows contract terms. On another project the rows could be missing
            // for reasons other than rights, and the absent checks would prove nothing.
            CreateProjectModel probe(&store(), m_fixture->clock, project);
            probe.prepareOnce();
            if (!probe.form().isSelfOperated()
                && ProjectSheetRules::showsContractTerms(probe.form(), project,
                                                         store().projectOptions())) {
                edited = project;
                break;
            }
        }
        QVERIFY(edited);
        auto *model = new CreateProjectModel(&store(), m_fixture->clock, edited);
        CreateProjectSheet sheet(model);
        // Parenting hands the model over to the sheet, which deletes it when the sheet goes out of
        // scope.
        model->setParent(&sheet);
        sheet.resize(480, 760);
        sheet.show();
        // isVisible is false for a child while its window is hidden, so the sheet has to be on
        // screen before its rows are read.
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        for (const QString &row : std::as_const(shown))
            QVERIFY2(sheet.row(row) && sheet.row(row)->isVisible(), qPrintable(row));
        for (const QString &row : std::as_const(absent))
            QVERIFY2(!sheet.row(row) || !sheet.row(row)->isVisible(), qPrintable(row));
    }

    void addedOptionIsChosenInTheForm()
    {
        CreateProjectModel model(&store(), m_fixture->clock, std::nullopt);
        model.prepareOnce();
        model.openOptionEditor(QStringLiteral("contracts"), true);
        ProjectOptionAdd &add = model.optionAdd();
        QVERIFY(add.isShown());
        add.setName(QStringLiteral("   "));
        QVERIFY(awaitOutcome(add.confirm()).succeeded);
        QCOMPARE(m_fixture->requestCount("POST", "/app/project-options"), 0);
        add.setName(QStringLiteral(" 年度框架 "));
        QVERIFY(awaitOutcome(add.confirm()).succeeded);
        QVERIFY(!add.isShown());
        // No pick is made here: adding the option also selects it in the form, under its trimmed
        // name.
        QCOMPARE(model.form().billingType, QStringLiteral("年度框架"));
        QCOMPARE(bodyOf(m_fixture->requestsTo("/app/project-options").last()).value("name"),
                 QJsonValue(QStringLiteral("年度框架")));
        QVERIFY(model.pickers()
                    .choices(CreateProjectPicker::Billing)
                    .contains(QStringLiteral("年度框架")));
    }
};

QTEST_MAIN(tst_ProjectSheet)
#include "tst_ProjectSheet.moc"
