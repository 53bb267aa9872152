/*
 * Drives the page model and its flows through their public calls, against a fixture store, a fake
 * service and a fixed clock. A typical test hands tasks to the store, takes an item out of the
 * model's list, opens it, calls one or more flows and then reads back their state structs. The
 * flows share the open item and the store, so a call on one is often checked in the state of
 * another. Tests ending in a data table run once per row, on a freshly built model. Checks that
 * refuse an action are read straight after the call, without waiting for the network.
 */
#include "AnswerWith.h"
#include "AppLanguage.h"
#include "DesktopNotificationCenter.h"
#include "HandleDispatchFlow.h"
#include "HandleDraftFlow.h"
#include "HandleFixtures.h"
#include "HandleListFlow.h"
#include "HandleLookups.h"
#include "HandleReviewFlow.h"
#include "HandleTerminationFlow.h"
#include "IOSNotificationSettings.h"
#include "NoticeBoard.h"
#include "NoticeCover.h"
#include "NoticeFixtures.h"
#include "NoticePageModel.h"
#include "NoticeRowTexts.h"
#include "NotificationDestination.h"

#include <QBuffer>
#include <QDBusConnection>
#include <QImage>
#include <QLocale>
#include <QtTest>

// The handle centre's model without the network: its list, panels, destinations, lookups,
// pickers and the checks its flows make before they send anything.
class TestNoticePageModel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around every test function and, for a table, around every
    // row, so no state of the model passes from one row to the next.
    void init();
    void cleanup();

    // A slot ending in _data is not a test itself: Qt Test finds it by name and runs it first to
    // fill the table that the slot without the suffix fetches from. Renaming one of a pair without
    // the other cuts the link.
    void handleItemsPerTab_data();
    void handleItemsPerTab();
    void openHandleItem_data();
    void openHandleItem();
    void openIsIgnoredWhileAPanelIsOpenOrTheItemIsGone();
    void accountChangeClosesPanelsAndTermination();
    void resetToDefaultsStartsEveryFlowAfresh();
    void closingTheDispatchHidesTheTermination();
    void terminationTargetsEachServerIdOnce();
    void pendingDestination_data();
    void pendingDestination();
    void pendingDestinationAfterClosingAPanel();

    void lookups();
    void publishPerson_data();
    void publishPerson();
    void stationWords_data();
    void stationWords();
    void dispatchTitles_data();
    void dispatchTitles();
    void responsiblePerson();
    void dispatchDueText();

    void splitPeopleBothWays_data();
    void splitPeopleBothWays();
    void splitTimesBothWays_data();
    void splitTimesBothWays();
    void timePickerAndPopoverClosing();
    void captionMissing();

    void reasonChecks_data();
    void reasonChecks();
    void dispatchChecks_data();
    void dispatchChecks();

    void rowTexts();
    void noticeCover_data();
    void noticeCover();

private:
    // Replaces the store's tasks rather than adding to them; tests call it a second time to make
    // an item vanish or change its kind.
    void setTasks(const QList<TodayTask> &tasks);
    NoticeItem itemFor(NoticeKind kind) const;

    // Declared in the order in which they depend on each other: the board takes the fixture's
    // clock, the settings take the center, and the model takes the store, the clock, the board and
    // the settings. A new member belongs after whatever it is built from.
    std::unique_ptr<NoticeTestStore> m_fixture;
    std::unique_ptr<NoticeBoard> m_board;
    std::unique_ptr<DesktopNotificationCenter> m_center;
    std::unique_ptr<IOSNotificationSettings> m_settings;
    std::unique_ptr<NoticePageModel> m_model;
    // Collects the tasks that the model hands to its open callback. Handle items must open in the
    // panels instead, so a test expects this list to stay empty.
    QList<TodayTask> m_opened;
};

void TestNoticePageModel::init()
{
    // The clock stands at 10:00 on 17 December 2026 in Shanghai. Expected texts that depend on the
    // current year, and the time that the picker presets, rest on this moment.
    m_fixture = std::make_unique<NoticeTestStore>(shanghai(2026, 12, 17, 10, 0));
    m_fixture->setProjects({handle::projectRecord()});
    // The second argument gives u1 the super role, so editing is allowed unless a test signs in
    // again without it. The project is set before the sign-in, and both come before the model is
    // built.
    m_fixture->signIn(QStringLiteral("u1"), true);
    m_board = std::make_unique<NoticeBoard>(m_fixture->clock);
    // Attaching to a connection name that was never opened yields a disconnected bus object, so
    // the center works without a session bus and no notification reaches the desktop of the
    // machine running the tests.
    m_center = std::make_unique<DesktopNotificationCenter>(QDBusConnection(QStringLiteral("none")),
                                                           QDBusConnection(QStringLiteral("none")),
                                                           m_fixture->clock, m_fixture->scheduler);
    m_settings = std::make_unique<IOSNotificationSettings>(*m_center);
    // The test object lives through the whole run, so what an earlier test recorded has to be
    // dropped here by hand.
    m_opened.clear();
    m_model = std::make_unique<NoticePageModel>(
        *m_fixture->store, m_fixture->clock, *m_board, m_settings.get(),
        [this](const TodayTask &task) { m_opened << task; });
}

void TestNoticePageModel::cleanup()
{
    // Tears down in the reverse order of init. The model goes first because it was given
    // references and a raw pointer to the objects below it; the fixture goes last because its
    // clock and store serve the others.
    m_model.reset();
    m_settings.reset();
    m_center.reset();
    m_board.reset();
    m_fixture.reset();
}

void TestNoticePageModel::setTasks(const QList<TodayTask> &tasks)
{
    m_fixture->setTasks(tasks);
}

// Fetches an item the way the page does, from the model's list under the tab for everything, and
// returns a copy that stays usable after the tasks change. The tasks must be set before. If no
// item has the kind, qFatal ends the whole test program, not just the current test, which is also
// why no return follows it.
NoticeItem TestNoticePageModel::itemFor(NoticeKind kind) const
{
    for (const NoticeItem &item : m_model->list()->handleItems(QStringLiteral("全部"))) {
        if (item.kind == kind)
            return item;
    }
    qFatal("no handle item of the kind");
}

void TestNoticePageModel::handleItemsPerTab_data()
{
    // An id joins the task's id and its state word, as in d1:待派单, so the rows check the kind of an
    // item along with its identity.
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QStringList>("ids");
    // The board's own order: dispatch, then review, then publish.
    QTest::newRow("all") << "全部" << QStringList {"d1:待派单", "r1:待审核", "p1x:待发布"};
    QTest::newRow("dispatch") << "派单" << QStringList {"d1:待派单"};
    QTest::newRow("review") << "审批" << QStringList {"r1:待审核"};
    QTest::newRow("publish") << "发布" << QStringList {"p1x:待发布"};
    // A tab name that the handle list does not know gives an empty list; it must not fall back to
    // showing everything.
    QTest::newRow("unknown tab") << "逾期" << QStringList {};
}

void TestNoticePageModel::handleItemsPerTab()
{
    QFETCH(QString, tab);
    QFETCH(QStringList, ids);
    // Handed over as review, dispatch, publish, which differs from the expected order, so the
    // first row passes only if the list sorts the items itself.
    setTasks({handle::review("r1"), handle::dispatch("d1"), handle::publish("p1x")});
    QStringList shown;
    for (const NoticeItem &item : m_model->list()->handleItems(tab))
        shown << item.id();
    QCOMPARE(shown, ids);
}

void TestNoticePageModel::openHandleItem_data()
{
    QTest::addColumn<TodayTask>("task");
    QTest::addColumn<QString>("producerId");
    QTest::addColumn<QString>("panel");
    // The person expected under the shared key and under the task's own key. A dash means that the
    // map of persons must be empty; empty text means that the lookup of either key gives empty
    // text.
    QTest::addColumn<QString>("sharedPerson");

    QTest::newRow("review opens the panel") << handle::review("r1") << "u-prod"
                                            << "review"
                                            << "-";
    QTest::newRow("dispatch opens the overlay, nobody chosen") << handle::dispatch("d1") << "u-prod"
                                                               << "dispatch"
                                                               << "-";
    QTest::newRow("publish is prefilled with the project's producer")
        << handle::publish("p1x") << "u-prod"
        << "dispatch"
        << "u-prod";
    QTest::newRow("a project producer given as empty text prefills it empty")
        << handle::publish("p1x") << ""
        << "dispatch"
        << "";
    // The service's tasks take their producer from their project only.
    TodayTask foreign = handle::publish("p2x");
    // Moves the task to another project, so that u-prod, the producer of the stored project, must
    // not end up in its form. The dispatch still opens, with an empty person.
    foreign.projectIds() = {QStringLiteral("p-other")};
    foreign.project() = QStringLiteral("别的项目");
    QTest::newRow("no project, no producer: empty") << foreign << "u-prod"
                                                    << "dispatch"
                                                    << "";
}

void TestNoticePageModel::openHandleItem()
{
    QFETCH(TodayTask, task);
    QFETCH(QString, producerId);
    QFETCH(QString, panel);
    QFETCH(QString, sharedPerson);
    m_fixture->setProjects({handle::projectRecord(producerId)});
    // The remark is set on the task before it is stored, so that opening the item has something to
    // copy into the draft.
    task.taskRemark() = QStringLiteral("备注");
    setTasks({task});
    const NoticeItem item = m_model->list()->handleItems(QStringLiteral("全部")).first();
    m_model->list()->openHandleItem(item);

    const HandleReviewFlow::State &reviewState = m_model->reviews()->state();
    const HandleDispatchFlow::State &dispatchState = m_model->dispatch()->state();
    const HandleDraftFlow::State &draftState = m_model->drafts()->state();
    const HandleTerminationFlow::State &terminationState = m_model->terminations()->state();
    // Both panels are compared in every row, so a row also fails when the wrong one opens beside
    // the right one.
    QCOMPARE(reviewState.reviewItem.has_value(), panel == "review");
    QCOMPARE(dispatchState.dispatchItem.has_value(), panel == "dispatch");
    QCOMPARE(draftState.remarkDraft, QStringLiteral("备注"));
    // Opening keeps the remark twice: as the draft the user edits and as the text found at
    // opening. They are equal until the draft is edited.
    QCOMPARE(draftState.openedRemark, QStringLiteral("备注"));
    // The version of each opened task is kept under its server id at the moment of opening; the
    // fixture's tasks carry version 3.
    QCOMPARE(draftState.openedVersions.value(task.serverId()), qint64(3));
    if (sharedPerson == "-") {
        QVERIFY(dispatchState.dispatchPersonIds.isEmpty());
    } else {
        // While persons are not split, the choice is stored under the shared key and repeated
        // under every task's key, so both have to show the prefilled producer.
        QCOMPARE(dispatchState.dispatchPersonIds.value(HandleDispatchFlow::sharedKey),
                 sharedPerson);
        QCOMPARE(dispatchState.dispatchPersonIds.value(task.serverId()), sharedPerson);
    }
    // Opening a dispatch also notes the sign-in generation for a later termination, which ties
    // that termination to the session in which the item was opened.
    if (panel == "dispatch")
        QCOMPARE(terminationState.dispatchTerminationGeneration,
                 m_fixture->store->authenticationGeneration());
    QVERIFY(m_opened.isEmpty());
}

void TestNoticePageModel::openIsIgnoredWhileAPanelIsOpenOrTheItemIsGone()
{
    setTasks({handle::review("r1"), handle::dispatch("d1")});
    // Both copies are taken while both tasks are listed. After the second setTasks the review is
    // gone, and asking itemFor for it there would abort the program.
    const NoticeItem review = itemFor(NoticeKind::Review);
    const NoticeItem dispatch = itemFor(NoticeKind::Dispatch);
    m_model->list()->openHandleItem(review);
    // The review panel is still open, so this call must do nothing: the dispatch is neither opened
    // now nor queued for later.
    m_model->list()->openHandleItem(dispatch);
    QVERIFY(!m_model->dispatch()->state().dispatchItem);
    m_model->reviews()->closeReview();

    // The data changed meanwhile: the item is no longer listed.
    setTasks({handle::dispatch("d1")});
    m_model->list()->openHandleItem(review);
    QVERIFY(!m_model->reviews()->state().reviewItem);
}

void TestNoticePageModel::accountChangeClosesPanelsAndTermination()
{
    setTasks({handle::dispatch("d1")});
    m_model->list()->openHandleItem(itemFor(NoticeKind::Dispatch));
    // A choice made in the form before the account changes, so that the test can tell closing the
    // panel from emptying the form.
    m_model->dispatch()->setDispatchPerson(QStringLiteral("u9"), HandleDispatchFlow::sharedKey);
    m_model->terminations()->beginDispatchTermination();
    QVERIFY(m_model->terminations()->state().showingDispatchTermination);

    // The spy starts after the item is open, so it counts only signals that come from the change
    // of account.
    QSignalSpy changed(m_model.get(), &NoticePageModel::changed);
    m_fixture->signIn(QStringLiteral("u2"), true);
    const HandleDispatchFlow::State &dispatchState = m_model->dispatch()->state();
    const HandleTerminationFlow::State &terminationState = m_model->terminations()->state();
    QVERIFY(!dispatchState.dispatchItem);
    QVERIFY(!terminationState.showingDispatchTermination);
    QVERIFY(terminationState.dispatchTerminationTargets.isEmpty());
    // The generation noted when the dispatch was opened belongs to the previous sign-in, so it is
    // dropped together with the targets.
    QVERIFY(!terminationState.dispatchTerminationGeneration);
    // The form's choices stay until the next item is opened.
    QCOMPARE(dispatchState.dispatchPersonIds.value(HandleDispatchFlow::sharedKey),
             QStringLiteral("u9"));
    QVERIFY(changed.count() > 0);
}

void TestNoticePageModel::resetToDefaultsStartsEveryFlowAfresh()
{
    setTasks({handle::review("r1"), handle::dispatch("d1")});
    // The following calls leave something behind in every flow, so that each check after the reset
    // has a value that must disappear. The chosen tab does not hide the review from itemFor, which
    // names its tab itself.
    m_model->list()->setHandleTab(QStringLiteral("派单"));
    m_model->list()->openHandleItem(itemFor(NoticeKind::Review));
    m_model->reviews()->setReturnReason(QStringLiteral("重做"));
    // The review has to be closed first, since opening the dispatch is ignored while another panel
    // is open.
    m_model->reviews()->closeReview();
    m_model->list()->openHandleItem(itemFor(NoticeKind::Dispatch));
    m_model->drafts()->setRemarkDraft(QStringLiteral("备注"));
    m_model->dispatch()->setDispatchPerson(QStringLiteral("u9"), HandleDispatchFlow::sharedKey);
    m_model->terminations()->beginDispatchTermination();
    m_model->terminations()->setDispatchTerminationReason(QStringLiteral("取消"));

    QSignalSpy changed(m_model.get(), &NoticePageModel::changed);
    m_model->resetToDefaults();
    // Several flows are reset, but listeners hear of it once, after a single call. A signal per
    // flow would make this count larger than 1.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_model->list()->state().handleTab, QStringLiteral("全部"));
    QVERIFY(m_model->drafts()->state().remarkDraft.isEmpty());
    QVERIFY(m_model->reviews()->state().returnReason.isEmpty());
    const HandleDispatchFlow::State &dispatchState = m_model->dispatch()->state();
    QVERIFY(!dispatchState.dispatchItem);
    // Here the persons go too, unlike after a change of account, which closes the panel but leaves
    // the form's choices in place.
    QVERIFY(dispatchState.dispatchPersonIds.isEmpty());
    const HandleTerminationFlow::State &terminationState = m_model->terminations()->state();
    QVERIFY(!terminationState.showingDispatchTermination);
    QVERIFY(terminationState.dispatchTerminationReason.isEmpty());
    QVERIFY(terminationState.dispatchTerminationTargets.isEmpty());
    QVERIFY(!terminationState.dispatchTerminationGeneration);
}

void TestNoticePageModel::closingTheDispatchHidesTheTermination()
{
    setTasks({handle::dispatch("d1")});
    m_model->list()->openHandleItem(itemFor(NoticeKind::Dispatch));
    m_model->dispatch()->openPersonPicker(HandleDispatchFlow::sharedKey);
    m_model->terminations()->beginDispatchTermination();
    // Starting the termination closes the person picker that was open over the same dispatch, so
    // the two are not shown together.
    QVERIFY(!m_model->dispatch()->state().pickingPersonKey);
    QVERIFY(m_model->terminations()->state().showingDispatchTermination);
    // While the termination is showing, the dispatch reports that it may not be closed.
    // closeDispatch itself does not ask: the direct call below closes the dispatch and takes the
    // termination with it.
    QVERIFY(!m_model->dispatch()->canCloseDispatch());

    m_model->dispatch()->closeDispatch();
    QVERIFY(!m_model->dispatch()->state().dispatchItem);
    QVERIFY(!m_model->terminations()->state().showingDispatchTermination);
}

void TestNoticePageModel::terminationTargetsEachServerIdOnce()
{
    // Dispatches of one project, stage and day form one item; the service sends c1 twice.
    const QJsonArray records {taskRecord(handle::dispatch(QStringLiteral("c1"))),
                              taskRecord(handle::dispatch(QStringLiteral("c1"))),
                              taskRecord(handle::dispatch(QStringLiteral("c3")))};
    // Goes through the service's answer instead of setTasks, to feed the store a list in which one
    // record arrives twice. The two ids are named once each as alive, and hasMore is false, so
    // this one page is the whole result.
    answerWith(m_fixture->service, QStringLiteral("/app/tasks"), 200,
               QJsonDocument(QJsonObject {{"items", records},
                                          {"aliveIds", QJsonArray {"c1", "c3"}},
                                          {"cursor", 9},
                                          {"hasMore", false}})
                   .toJson(QJsonDocument::Compact));
    // The refresh is asynchronous. Without waiting for it the new records would not be listed yet,
    // and itemFor would find no dispatch.
    QVERIFY(awaitOutcome(m_fixture->store->requestFullRefresh()).succeeded);
    m_model->list()->openHandleItem(itemFor(NoticeKind::Dispatch));
    m_model->terminations()->beginDispatchTermination();
    QVERIFY(m_model->terminations()->state().showingDispatchTermination);
    // From c1, c1, c3 the targets become c1, c3: a repeated id is kept once, at its first place,
    // so one task is not named twice in a termination.
    QCOMPARE(m_model->terminations()->state().dispatchTerminationTargets,
             (QStringList {QStringLiteral("c1"), QStringLiteral("c3")}));
}

void TestNoticePageModel::pendingDestination_data()
{
    QTest::addColumn<QString>("accountID");
    QTest::addColumn<bool>("panelOpen");
    QTest::addColumn<bool>("opens");
    QTest::newRow("this account") << "u1" << false << true;
    // The account id of a destination is compared without its surrounding spaces, so "  u1 " still
    // counts as the signed-in u1.
    QTest::newRow("padded open id of this account") << "  u1 " << false << true;
    QTest::newRow("another account") << "u2" << false << false;
    QTest::newRow("a panel is open") << "u1" << true << false;
}

void TestNoticePageModel::pendingDestination()
{
    QFETCH(QString, accountID);
    QFETCH(bool, panelOpen);
    QFETCH(bool, opens);
    setTasks({handle::review("r1"), handle::dispatch("d1")});
    // In the row with an open panel the dispatch is opened first. The destination for r1 must then
    // leave the review closed, under the same rule as a click in the list.
    if (panelOpen)
        m_model->list()->openHandleItem(itemFor(NoticeKind::Dispatch));
    NotificationDestination destination;
    destination.id = QUuid::createUuid();
    destination.accountID = accountID;
    destination.route = QStringLiteral("handle");
    destination.taskIDs = {QStringLiteral("r1")};
    // The model reacts inside this call. The checks below run at once, without an event loop, and
    // already find the destination taken and the panel opened or not.
    m_settings->setPendingHandleDestination(destination);

    // Consumed once whatever follows.
    QVERIFY(!m_settings->pendingHandleDestination());
    // The destination names r1 alone, so the review is what must open; the dispatch d1 in the same
    // list is there to be passed over.
    QCOMPARE(m_model->reviews()->state().reviewItem.has_value(), opens);
}

void TestNoticePageModel::pendingDestinationAfterClosingAPanel()
{
    setTasks({handle::review("r1")});
    m_model->list()->openHandleItem(itemFor(NoticeKind::Review));
    NotificationDestination destination;
    destination.accountID = QStringLiteral("u1");
    destination.taskIDs = {QStringLiteral("r1")};
    // Arrives while the review for the same task is already open. It is consumed and dropped, so
    // closing the panel afterwards must not bring the review back.
    m_settings->setPendingHandleDestination(destination);
    m_model->reviews()->closeReview();
    QVERIFY(!m_model->reviews()->state().reviewItem);

    // The dropped tap is not kept; a later tap for the same task opens it.
    destination.id = QUuid::createUuid();
    // Same account and same task as before, with only a new id. With no panel in the way the
    // review opens again.
    m_settings->setPendingHandleDestination(destination);
    QVERIFY(m_model->reviews()->state().reviewItem);
}

void TestNoticePageModel::lookups()
{
    setTasks({handle::dispatch("d1")});
    TodayTask held = handle::dispatch("d1");
    // A record id made only of spaces counts as missing, so the lookup goes on to the id, d1,
    // instead of searching for blanks.
    held.recordId() = QStringLiteral("   ");
    TodayTask other = handle::dispatch("x1");
    other.note() = QStringLiteral("不在库中");
    // A blank record id is looked up by the plain id; an unknown task is its own live copy.
    QCOMPARE(m_model->liveTask(held).id(), QStringLiteral("d1"));
    // The note proves that the task itself came back, since the store holds nothing under x1.
    // Callers can use the result of liveTask without a check for a missing task.
    QCOMPARE(m_model->liveTask(other).note(), QStringLiteral("不在库中"));

    QVERIFY(m_model->canEditHandle());
    // The same member without the super role, who sees the handle centre but may not edit it.
    QJsonObject member = m_fixture->service.state().member(QStringLiteral("u1"));
    // Seeing and editing are separate rights: handle is true, so the member may view the centre,
    // while handle under edit is false.
    member.insert("permissions",
                  QJsonObject {{"schemaVersion", 2},
                               {"handle", true},
                               {"edit", QJsonObject {{"handle", false}}}});
    m_fixture->service.state().putMember(member);
    // Signing in again comes after the member record is changed, so that the new session carries
    // the reduced rights. The second argument drops the super role.
    m_fixture->signIn(QStringLiteral("u1"), false);
    // Checks the store's own answer first, so a failure of the next line points at the model. The
    // account is dereferenced here, which works only before the session is cleared below.
    QVERIFY(!m_fixture->store->account()->permissions.canEditModule(PermissionModule::Handle));
    QVERIFY(!m_model->canEditHandle());
    m_fixture->store->clearSession();
    // With nobody signed in the answer is a plain no, and the model must cope with having no
    // account.
    QVERIFY(!m_model->canEditHandle());

    // No dispatch was opened in this test, so these are the answers without an item: a general
    // word for the next station, a label built on it, and no targets.
    QCOMPARE(m_model->dispatch()->dispatchStationWord(), QStringLiteral("下一站"));
    QCOMPARE(m_model->dispatch()->dispatchDeadlineLabel(), QStringLiteral("下一站截止时间"));
    QVERIFY(m_model->dispatch()->dispatchTargets().isEmpty());
}

void TestNoticePageModel::publishPerson_data()
{
    QTest::addColumn<std::optional<QString>>("producerId");
    QTest::addColumn<QString>("producerName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("id");
    QTest::newRow("no producer at all") << std::optional<QString>() << ""
                                        << "-"
                                        << "-";
    // The name is trimmed, and a producer without an id is still a person: the name is shown and
    // the id stays unset.
    QTest::newRow("name only") << std::optional<QString>() << " 周明 "
                               << "周明"
                               << "-";
    // An id without a name is enough for a person too. The name becomes the general 项目负责人, and "
    // u7 " is trimmed to u7.
    QTest::newRow("id only") << std::optional<QString>(" u7 ") << ""
                             << "项目负责人"
                             << "u7";
}

void TestNoticePageModel::publishPerson()
{
    QFETCH(std::optional<QString>, producerId);
    QFETCH(QString, producerName);
    QFETCH(QString, name);
    QFETCH(QString, id);
    // The publish item takes its producer from the task's project.
    QJsonObject project = handle::projectRecord(producerId.value_or(QString()));
    // The name is added only when the row has one, so the first row's project has neither name nor
    // id and must yield no person at all.
    if (!producerName.isEmpty())
        project.insert("producer", producerName);
    m_fixture->setProjects({project});
    setTasks({handle::publish("p1x")});
    m_model->list()->openHandleItem(itemFor(NoticeKind::Publish));
    QVERIFY(m_model->dispatch()->isPublishDispatch());
    const std::optional<ProjectPerson> person = m_model->dispatch()->publishPerson();
    // The dash in the name column stands for no person. Such a row ends after this check, as there
    // is nothing further to compare.
    QCOMPARE(person.has_value(), name != "-");
    if (!person)
        return;
    QCOMPARE(person->name, name);
    // Turns a missing id into the dash of the table, so an id that is unset and one that is set
    // are compared in one line.
    QCOMPARE(person->id.value_or(QStringLiteral("-")), id);
}

void TestNoticePageModel::stationWords_data()
{
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("stage");
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("finished");
    // The index follows the station being dispatched to: 脚本 is 0, 拍摄 is 1, 剪辑 is 2 and 发布 is 3. 选题
    // and text without a station word also give 0.
    QTest::addColumn<int>("index");
    // The station word is found inside longer text. With no next station given, the station is the
    // phase's own, 剪辑, and the finished one is the station before it, 拍摄.
    QTest::newRow("edit among other text") << "后期剪辑中"
                                           << ""
                                           << "剪辑"
                                           << "剪辑"
                                           << "拍摄" << 2;
    // Text without a known word is passed through as it is, leading spaces included, as stage,
    // station and finished station alike.
    QTest::newRow("no station word") << "  其他"
                                     << ""
                                     << "  其他"
                                     << "  其他"
                                     << "  其他" << 0;
    // Blank text would leave nothing to show, so it is replaced by the general word 任务.
    QTest::newRow("spaces only") << "   "
                                 << ""
                                 << "任务"
                                 << "任务"
                                 << "任务" << 0;
    // Two station words in one phase: the earlier station wins, so 脚本剪辑 is read as 脚本, and the
    // finished station is 选题 before it.
    QTest::newRow("script before edit") << "脚本剪辑"
                                        << ""
                                        << "脚本"
                                        << "脚本"
                                        << "选题" << 0;
    // When the next station equals the phase, the phase is the work being handed out, so the
    // finished station is the one before: 脚本 for 拍摄.
    QTest::newRow("shoot to shoot") << "拍摄"
                                    << "拍摄"
                                    << "拍摄"
                                    << "拍摄"
                                    << "脚本" << 1;
    // When the next station differs from the phase, the phase is what was finished: 拍摄 is done, 剪辑
    // comes next, and the index follows 剪辑.
    QTest::newRow("shoot to edit") << "拍摄"
                                   << "剪辑"
                                   << "拍摄"
                                   << "剪辑"
                                   << "拍摄" << 2;
    QTest::newRow("script to shoot") << "脚本"
                                     << "拍摄"
                                     << "脚本"
                                     << "拍摄"
                                     << "脚本" << 1;
    // 选题 is the first station and has none before it, so it is its own finished station.
    QTest::newRow("topic to topic") << "选题"
                                    << "选题"
                                    << "选题"
                                    << "选题"
                                    << "选题" << 0;
    // The next station is trimmed before it is used; " 发布 " gives 发布 with index 3.
    QTest::newRow("padded publish") << "剪辑"
                                    << " 发布 "
                                    << "剪辑"
                                    << "发布"
                                    << "剪辑" << 3;
}

void TestNoticePageModel::stationWords()
{
    QFETCH(QString, phase);
    QFETCH(QString, next);
    QFETCH(QString, stage);
    QFETCH(QString, station);
    QFETCH(QString, finished);
    QFETCH(int, index);
    TodayTask task;
    task.phase() = phase;
    task.dispatchNext() = next;
    // stageWord looks at the phase text alone; the other three take the task, because the next
    // station also counts for them.
    QCOMPARE(HandleLookups::stageWord(phase), stage);
    QCOMPARE(HandleLookups::stationWord(task), station);
    QCOMPARE(HandleLookups::finishedStation(task), finished);
    QCOMPARE(HandleLookups::dispatchStageIndex(task), index);
}

void TestNoticePageModel::dispatchTitles_data()
{
    QTest::addColumn<TodayTask>("task");
    QTest::addColumn<QString>("title");
    TodayTask task = handle::task("t", QStringLiteral("拍摄"), QStringLiteral("拍摄"), true);
    task.quantity() = 3;
    // The title reads as month and day, finished station, 派单, next station and count: 1218, 脚本,
    // 派单, 拍摄, （3条）. The row stores a copy of the task, so the changes made to it below do not
    // reach rows already added.
    QTest::newRow("shoot to shoot, three items") << task << "1218脚本派单拍摄（3条）";
    task.dispatchNext() = QStringLiteral("剪辑");
    // A quantity of 0 is counted as one, so the title ends in （1条） and never in （0条）.
    task.quantity() = 0;
    QTest::newRow("shoot to edit, counted as one") << task << "1218拍摄派单剪辑（1条）";
    // The fold day goes before the task's own dates: three days before 18 December gives 1215,
    // although the other dates are still set.
    task.setFoldDay(handle::day().addDays(-3));
    QTest::newRow("the fold day first") << task << "1215拍摄派单剪辑（1条）";
    // All three sources of a date are cleared, so the title starts with the station and keeps no
    // gap or placeholder.
    task.setFoldDay({});
    task.dueDate().reset();
    task.createdDate().reset();
    QTest::newRow("without any date") << task << "拍摄派单剪辑（1条）";
    // From 选题 to 选题 there is no finished station to name before it, so the title has no 派单 part.
    TodayTask topic = handle::task("t", QStringLiteral("选题"), QStringLiteral("选题"), true);
    QTest::newRow("topic keeps the display title") << topic << "1218选题（1条）";
    // A publish dispatch at the edit stage reads as "发布" (the edit is what was finished).
    QTest::newRow("edit to publish")
        << handle::task("t", QStringLiteral("剪辑"), QStringLiteral("发布"), true)
        << "1218剪辑派单发布（1条）";
}

void TestNoticePageModel::dispatchTitles()
{
    QFETCH(TodayTask, task);
    QFETCH(QString, title);
    // The locale is passed in, so the expected titles do not depend on the language of the
    // machine.
    QCOMPARE(HandleLookups::dispatchTitle(task, QLocale(QStringLiteral("zh_CN"))), title);
}

void TestNoticePageModel::responsiblePerson()
{
    TodayTask task;
    task.assigneeName() = QStringLiteral(" 刘佳 ");
    task.assigneeIds() = {QStringLiteral("u5"), QStringLiteral("u6")};
    HandleLookups::Person person = HandleLookups::responsiblePerson(task);
    // Without an owner, the person is the assignee: the trimmed name, paired with the first of the
    // ids, u5 and not u6.
    QCOMPARE(person.name, QStringLiteral("刘佳"));
    QCOMPARE(person.personId, QStringLiteral("u5"));
    // The assignee's fields stay set, so the next checks show that the owner's name and id take
    // precedence over them.
    task.setTaskOwnerName(QStringLiteral("周明"));
    task.setTaskOwnerId(QStringLiteral("u2"));
    person = HandleLookups::responsiblePerson(task);
    QCOMPARE(person.name, QStringLiteral("周明"));
    QCOMPARE(person.personId, QStringLiteral("u2"));
    // A task without any person yields empty name and id, not a placeholder.
    person = HandleLookups::responsiblePerson(TodayTask());
    QVERIFY(person.name.isEmpty());
    QVERIFY(person.personId.isEmpty());
}

void TestNoticePageModel::dispatchDueText()
{
    const QLocale chinese(QStringLiteral("zh_CN"));
    const Clock &clock = m_fixture->clock;
    // The fixed clock is in 2026, so a deadline in 2026 is shown without its year, while the one
    // in 2025 below gets the two-digit 25年. Month and day are not padded, but hours and minutes
    // are.
    QCOMPARE(HandleLookups::dispatchDueText(shanghai(2026, 3, 5, 14, 7), clock, chinese),
             QStringLiteral("3月5日 14:07"));
    QCOMPARE(HandleLookups::dispatchDueText(shanghai(2025, 3, 5, 14, 7), clock, chinese),
             QStringLiteral("25年3月5日 14:07"));
    // New Year's Day in Shanghai is still the previous year in UTC.
    FixedClock newYear(shanghai(2027, 1, 1, 0, 30));
    // Six in the morning in Shanghai is 22:00 on 31 December in UTC, so the text reads 1月1日 only
    // if the day is taken in Shanghai time.
    QCOMPARE(HandleLookups::dispatchDueText(shanghai(2027, 1, 1, 6, 0), newYear, chinese),
             QStringLiteral("1月1日 06:00"));

    // The dispatch card reads it in the interface language, not the machine's.
    const QLocale machine;
    // With English as the default locale, the Chinese text below can come only from the stored app
    // language.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    QSettings settings;
    storeAppLanguage(settings, AppLanguage::SimplifiedChinese);
    // A failing QCOMPARE returns from the function at once, so the language and the default locale
    // are put back by a guard and not by closing lines. Declared after the settings and the saved
    // locale, it runs before they are destroyed.
    const auto restore = qScopeGuard([&] {
        storeAppLanguage(settings, AppLanguage::System);
        QLocale::setDefault(machine);
    });
    QCOMPARE(m_model->dispatch()->dispatchDueText(shanghai(2026, 3, 5, 14, 7)),
             QStringLiteral("3月5日 14:07"));
}

void TestNoticePageModel::splitPeopleBothWays_data()
{
    // The optional keeps three cases apart: a person chosen, empty text chosen on purpose, and no
    // choice made at all. In the last one the test leaves setDispatchPerson out before the split.
    QTest::addColumn<std::optional<QString>>("shared");
    QTest::addColumn<QString>("restored");
    QTest::newRow("a shared person comes back") << std::optional<QString>("u1") << "u1";
    QTest::newRow("an empty shared entry comes back empty") << std::optional<QString>("") << "";
    // With nothing to restore, joining takes the first item that has a person. d1 is empty and d2
    // holds u8, so u8 becomes the shared value.
    QTest::newRow("no shared entry: the first item with a person")
        << std::optional<QString>() << "u8";
}

void TestNoticePageModel::splitPeopleBothWays()
{
    QFETCH(std::optional<QString>, shared);
    QFETCH(QString, restored);
    setTasks({handle::dispatch("d1"), handle::dispatch("d2"), handle::dispatch("d3")});
    m_model->list()->openHandleItem(itemFor(NoticeKind::Dispatch));
    // The three dispatches fold into one item, and the targets list the tasks inside it, which is
    // what splitting works on.
    QCOMPARE(m_model->dispatch()->dispatchTargets().size(), 3);
    if (shared)
        m_model->dispatch()->setDispatchPerson(*shared, HandleDispatchFlow::sharedKey);
    // The invariant while not split: one value under "shared" and every item.
    if (shared)
        for (const QString &key : {"shared", "d1", "d2", "d3"})
            QCOMPARE(m_model->dispatch()->state().dispatchPersonIds.value(key), *shared);

    m_model->dispatch()->openPersonPicker(QStringLiteral("shared"));
    m_model->dispatch()->toggleSplitDispatchPeople();
    // A reference to the flow's live state, so the checks after the later calls read the new
    // values through it.
    const HandleDispatchFlow::State &dispatchState = m_model->dispatch()->state();
    QVERIFY(dispatchState.splitDispatchPeople);
    // Splitting closes the picker, because it was open for the shared key, and that key is about
    // to disappear.
    QVERIFY(!dispatchState.pickingPersonKey);
    QVERIFY(!dispatchState.dispatchPersonIds.contains(QStringLiteral("shared")));
    // The fallback text tells a missing entry from an empty one: after the split every item must
    // have an entry, and that entry must be empty, not a copy of the shared person.
    for (const QString &key : {"d1", "d2", "d3"})
        QCOMPARE(dispatchState.dispatchPersonIds.value(key, QStringLiteral("absent")), QString());

    m_model->dispatch()->setDispatchPerson(QStringLiteral("u8"), QStringLiteral("d2"));
    QCOMPARE(m_model->dispatch()->dispatchPersonId(QStringLiteral("d2")), QStringLiteral("u8"));
    // Once split, a choice is written under its own key only, so setting d2 leaves d1 empty.
    QCOMPARE(m_model->dispatch()->dispatchPersonId(QStringLiteral("d1")), QString());

    m_model->dispatch()->toggleSplitDispatchPeople();
    QVERIFY(!dispatchState.splitDispatchPeople);
    // The remembered value is cleared once it has been used, so that a later split starts from the
    // person shared at that time.
    QVERIFY(!dispatchState.sharedPersonBeforeSplit);
    // Joining restores one value under the shared key and every item again. When a shared person
    // was remembered, the u8 given to d2 is overwritten.
    for (const QString &key : {"shared", "d1", "d2", "d3"})
        QCOMPARE(dispatchState.dispatchPersonIds.value(key), restored);
}

void TestNoticePageModel::splitTimesBothWays_data()
{
    QTest::addColumn<bool>("sharedDeadline");
    QTest::newRow("with a shared deadline") << true;
    QTest::newRow("without one") << false;
}

void TestNoticePageModel::splitTimesBothWays()
{
    QFETCH(bool, sharedDeadline);
    setTasks({handle::dispatch("d1"), handle::dispatch("d2")});
    m_model->list()->openHandleItem(itemFor(NoticeKind::Dispatch));
    const QDateTime shared = handle::day(20);
    if (sharedDeadline)
        m_model->dispatch()->setDispatchDue(shared, HandleDispatchFlow::sharedKey);
    m_model->dispatch()->toggleSplitDispatchTimes();
    const HandleDispatchFlow::State &dispatchState = m_model->dispatch()->state();
    // Unlike persons, which become empty entries, the deadlines are removed altogether, so a split
    // item has no deadline until one is set.
    QVERIFY(dispatchState.dispatchDues.isEmpty());
    // A separate flag records that the shared time was remembered, because what was remembered may
    // be that there was none.
    QVERIFY(dispatchState.sharedTimeCaptured);
    m_model->dispatch()->setDispatchDue(handle::day(8), QStringLiteral("d1"));
    QCOMPARE(m_model->dispatch()->dispatchDue(QStringLiteral("d1")), handle::day(8));
    QVERIFY(!m_model->dispatch()->dispatchDue(QStringLiteral("d2")));

    // Back to one time: exactly what was remembered, per-item choices dropped.
    m_model->dispatch()->toggleSplitDispatchTimes();
    QVERIFY(!dispatchState.sharedTimeCaptured);
    if (sharedDeadline) {
        for (const QString &key : {"shared", "d1", "d2"})
            QCOMPARE(dispatchState.dispatchDues.value(key), shared);
    } else {
        // Nothing was shared before the split, so nothing is shared after it. The deadline given
        // to d1 is dropped and not promoted, unlike a person, where the first chosen one takes
        // over.
        QVERIFY(dispatchState.dispatchDues.isEmpty());
    }
}

void TestNoticePageModel::timePickerAndPopoverClosing()
{
    setTasks({handle::dispatch("d1"), handle::dispatch("d2")});
    m_model->list()->openHandleItem(itemFor(NoticeKind::Dispatch));
    m_model->dispatch()->openPersonPicker(QStringLiteral("shared"));
    // The hint of a refused dispatch goes once a choice changes.
    m_model->startHandleTask(m_model->dispatch()->sendDispatch());
    // Neither a person nor a deadline is chosen here, and the hint asks for the person: that check
    // comes first.
    QCOMPARE(m_model->dispatch()->state().dispatchHint, QStringLiteral("请指定负责人"));

    m_model->dispatch()->openTimePicker(QStringLiteral("shared"));
    const HandleDispatchFlow::State &dispatchState = m_model->dispatch()->state();
    // One popover at a time: opening the time picker closes the person picker.
    QVERIFY(!dispatchState.pickingPersonKey);
    QCOMPARE(dispatchState.pickingTimeKey, QStringLiteral("shared"));
    // Opening the picker without a deadline presets the current time, and does so for every item
    // behind the shared key, which is why d2 has it too.
    QCOMPARE(dispatchState.dispatchDues.value(QStringLiteral("d2")), m_fixture->clock.now());
    QVERIFY(!dispatchState.dispatchHint);

    // A popover that reports its closing late does not close the one now open.
    m_model->dispatch()->personPickerClosed(QStringLiteral("shared"));
    // A closing report counts only if its key is the one now open. d1 does not match shared, so
    // the picker stays; the matching report below closes it.
    m_model->dispatch()->timePickerClosed(QStringLiteral("d1"));
    QCOMPARE(dispatchState.pickingTimeKey, QStringLiteral("shared"));
    m_model->dispatch()->timePickerClosed(QStringLiteral("shared"));
    QVERIFY(!dispatchState.pickingTimeKey);

    ProjectPerson person;
    person.name = QStringLiteral("王浩");
    person.id = QStringLiteral(" u4 ");
    m_model->dispatch()->openPersonPicker(QStringLiteral("shared"));
    m_model->dispatch()->pickDispatchPerson(person, QStringLiteral("shared"));
    // Picking trims the id, so " u4 " is stored as u4. It also spreads it to the items behind the
    // shared key and closes the picker.
    QCOMPARE(dispatchState.dispatchPersonIds.value(QStringLiteral("d1")), QStringLiteral("u4"));
    QVERIFY(!dispatchState.pickingPersonKey);
}

void TestNoticePageModel::captionMissing()
{
    TodayTask stored = handle::publish("p1x");
    stored.setCaption(QStringLiteral("已有文案"));
    TodayTask bare = handle::publish("p2x");
    setTasks({stored, bare});
    QVERIFY(!m_model->drafts()->isCaptionMissing(stored));
    QVERIFY(m_model->drafts()->isCaptionMissing(bare));
    // A draft replaces the stored caption even when it is blank: p1x has 已有文案 in the store, but a
    // draft of spaces makes its caption count as missing.
    m_model->drafts()->setCaptionDraft(QStringLiteral("p1x"), QStringLiteral("   "));
    QVERIFY(m_model->drafts()->isCaptionMissing(stored));
    m_model->drafts()->setCaptionDraft(QStringLiteral("p2x"), QStringLiteral("新文案"));
    QVERIFY(!m_model->drafts()->isCaptionMissing(bare));
}

void TestNoticePageModel::reasonChecks_data()
{
    QTest::addColumn<QString>("flow");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("refused");
    const QString emoji = QStringLiteral("👍🏽");
    QTest::newRow("return: spaces") << "return"
                                    << " \n " << true;
    // One character above the limit of 2000 that the hint names.
    QTest::newRow("return: 2001") << "return" << QString(2001, QChar(u'字')) << true;
    QTest::newRow("terminate: spaces") << "terminate"
                                       << "   " << true;
    QTest::newRow("terminate: 41") << "terminate" << QString(41, QChar(u'字')) << true;
    // The thumb and its skin tone are two code points, or four UTF-16 units, so 40 of them have a
    // QString size of 160. The row passes only if the limit of 40 counts characters as the user
    // sees them.
    QTest::newRow("terminate: 40 emoji with a modifier")
        << "terminate" << emoji.repeated(40) << false;
    // The string has 43 units, but the two leading spaces and the line break do not count, which
    // leaves exactly the permitted 40.
    QTest::newRow("terminate: 40 padded")
        << "terminate" << QStringLiteral("  ") + QString(40, QChar(u'字')) + QStringLiteral("\n")
        << false;
}

void TestNoticePageModel::reasonChecks()
{
    QFETCH(QString, flow);
    QFETCH(QString, reason);
    QFETCH(bool, refused);
    // Both rows of this flow are refusals, so the branch checks for the hint directly and ends
    // before the termination part.
    if (flow == "return") {
        setTasks({handle::review("r1")});
        m_model->list()->openHandleItem(itemFor(NoticeKind::Review));
        m_model->reviews()->beginReviewReturn();
        m_model->reviews()->setReturnReason(reason);
        m_model->startHandleTask(m_model->reviews()->returnReview());
        QCOMPARE(m_model->reviews()->state().returnHint,
                 std::optional<QString>(QStringLiteral("请填写退回修改的原因（最多2000字）")));
        QVERIFY(!m_model->reviews()->state().reviewing);
        // The check trims, the state does not: the text stays as typed, so the user can correct it
        // after a refusal.
        QCOMPARE(m_model->reviews()->state().returnReason, reason);
        return;
    }
    setTasks({handle::dispatch("d1")});
    m_model->list()->openHandleItem(itemFor(NoticeKind::Dispatch));
    m_model->terminations()->beginDispatchTermination();
    QVERIFY(m_model->terminations()->state().showingDispatchTermination);
    QCOMPARE(m_model->terminations()->state().dispatchTerminationTargets, QStringList {"d1"});
    m_model->terminations()->setDispatchTerminationReason(reason);
    m_model->startHandleTask(m_model->terminations()->terminateDispatch());
    const std::optional<QString> refusal = QStringLiteral("请填写终止原因，最多40字");
    if (refused) {
        QCOMPARE(m_model->terminations()->state().dispatchTerminationHint, refusal);
        QVERIFY(!m_model->terminations()->state().terminatingDispatch);
    } else {
        // Accepted: the flow starts and sends (to an address that does not answer here).
        QVERIFY(m_model->terminations()->state().dispatchTerminationHint != refusal);
    }
    QCOMPARE(m_model->terminations()->state().dispatchTerminationReason, reason);
}

void TestNoticePageModel::dispatchChecks_data()
{
    // Names what the form lacks or what happens to it. "due" sets only the deadline and "person"
    // only the person; the other setups fill in both before going further.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("hint");
    QTest::newRow("no person") << "due"
                               << "请指定负责人";
    QTest::newRow("no deadline") << "person"
                                 << "请选择截止时间";
    // The shared deadline alone would do, so this setup splits the times and then leaves out the
    // middle item.
    QTest::newRow("second item without a deadline") << "split-times"
                                                    << "请选择截止时间";
    QTest::newRow("publish without a caption") << "publish"
                                               << "请填写发布文案后再派单";
    QTest::newRow("live kind changed to review") << "changed"
                                                 << "任务已变化，请关闭后重新查看";
}

void TestNoticePageModel::dispatchChecks()
{
    QFETCH(QString, setup);
    QFETCH(QString, hint);
    const bool publish = setup == "publish";
    // The two makers must keep the same signature, or the conditional expression has no common
    // type and will not compile.
    const auto make = publish ? handle::publish : handle::dispatch;
    setTasks({make("d1"), make("d2"), make("d3")});
    m_model->list()->openHandleItem(itemFor(publish ? NoticeKind::Publish : NoticeKind::Dispatch));
    if (setup != "due")
        m_model->dispatch()->setDispatchPerson(QStringLiteral("u4"), HandleDispatchFlow::sharedKey);
    if (setup != "person")
        m_model->dispatch()->setDispatchDue(handle::day(20), HandleDispatchFlow::sharedKey);
    if (setup == "split-times") {
        // Splitting removes the shared deadline set just above. d1 and d3 then get their own and
        // d2 stays without, so the refusal shows that every item is checked, not only the first or
        // last.
        m_model->dispatch()->toggleSplitDispatchTimes();
        m_model->dispatch()->setDispatchDue(handle::day(20), QStringLiteral("d1"));
        m_model->dispatch()->setDispatchDue(handle::day(21), QStringLiteral("d3"));
    }
    // The stored d2 turns into a review while the dispatch is open. The panel still lists it as a
    // dispatch, so sending has to compare with the live tasks to notice.
    if (setup == "changed")
        setTasks({make("d1"), handle::review("d2"), make("d3")});
    // A copy, not a reference: a reference would follow the state through sendDispatch, and the
    // comparisons at the end would hold whatever happened.
    const HandleDispatchFlow::State before = m_model->dispatch()->state();

    m_model->startHandleTask(m_model->dispatch()->sendDispatch());
    const HandleDispatchFlow::State &dispatchState = m_model->dispatch()->state();
    QCOMPARE(dispatchState.dispatchHint, std::optional<QString>(hint));
    QVERIFY(!dispatchState.dispatching);
    // A refusal leaves the panel open, also when the tasks have changed; closing it is left to the
    // user, as the hint says.
    QVERIFY(dispatchState.dispatchItem);
    // Every choice stays in place.
    QCOMPARE(dispatchState.dispatchPersonIds, before.dispatchPersonIds);
    QCOMPARE(dispatchState.dispatchDues, before.dispatchDues);
    QCOMPARE(dispatchState.splitDispatchTimes, before.splitDispatchTimes);
}

void TestNoticePageModel::rowTexts()
{
    // The label of a row is not the state word in an item's id: a review is 待审批 here and 待审核 in
    // the id.
    QCOMPARE(NoticeRowTexts::rowLabel(NoticeKind::Review), QStringLiteral("待审批"));
    QCOMPARE(NoticeRowTexts::rowLabel(NoticeKind::Publish), QStringLiteral("待发布"));
    QCOMPARE(NoticeRowTexts::rowLabel(NoticeKind::Overdue), QStringLiteral("逾期"));
    TodayTask a = handle::dispatch("d1");
    a.note() = QStringLiteral("第一行\n第二行");
    TodayTask b = handle::dispatch("d2");
    b.note() = QStringLiteral("  ");
    TodayTask c = handle::dispatch("d3");
    c.note() = QStringLiteral("三");
    // The notes are joined with 、 in the order of the children. A line break becomes a space, and
    // a blank note becomes 无 so that its place is kept. The parent is also among the children and
    // appears once.
    QCOMPARE(NoticeRowTexts::noteLines(handle::withChildren(a, {a, b, c})),
             QStringLiteral("第一行 第二行、无、三"));
    // A task without children gives its own note, with no separator.
    QCOMPARE(NoticeRowTexts::noteLines(c), QStringLiteral("三"));
}

namespace {

QString dataAddress(const QByteArray &bytes)
{
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

QByteArray pngBytes()
{
    // A real picture made in memory, so the test needs no image file. The format is named when
    // saving because a buffer has no file extension to derive it from.
    QImage image(4, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

void TestNoticePageModel::noticeCover_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<bool>("image");
    QTest::newRow("data address") << dataAddress(pngBytes()) << true;
    // Spaces before the address are ignored, so a padded value still gives the picture.
    QTest::newRow("padded data address") << QStringLiteral("  ") + dataAddress(pngBytes()) << true;
    QTest::newRow("no comma") << "data:image/png;base64" << false;
    QTest::newRow("bad base64") << "data:image/png;base64,@@@" << false;
    // The base64 is valid here and decodes to the word hello, so this row fails one step later
    // than the one above: at reading the bytes as an image.
    QTest::newRow("not an image") << dataAddress("hello") << false;
    // A link gives no image right after construction; only data carried in the address itself
    // does.
    QTest::newRow("web link") << "https://img.example/c.png" << false;
    QTest::newRow("empty") << "" << false;
}

void TestNoticePageModel::noticeCover()
{
    QFETCH(QString, raw);
    QFETCH(bool, image);
    NoticeCover cover(raw, 56);
    QCOMPARE(cover.showsImage(), image);
    // Changing the raw value on the same object must drop the picture it had, which matters in the
    // two rows that showed one.
    cover.setRaw(QString());
    QVERIFY(!cover.showsImage());
}

// The class with Q_OBJECT is defined in a source file, so the generated moc code has to be
// included at the end, after the definition it refers to.
QTEST_MAIN(TestNoticePageModel)
#include "tst_NoticePageModel.moc"
