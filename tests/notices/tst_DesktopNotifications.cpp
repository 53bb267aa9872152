/*
 * Runs the desktop notification centre, the notice pass and the deadline reminders against a
 * private dbus-daemon, a fake notification service and a store on a pinned clock. The daemon
 * starts once; init builds store, service, client connection and centre for each case, and cleanup
 * takes them down in reverse order. Requests go from the centre over the client connection to the
 * service, which records them, and signals come back the same way. Bus messages arrive through the
 * event loop, so a case waits with a QTRY macro or roundTrip() before it claims that something did
 * or did not happen.
 */
#include "AccountOperations.h"
#include "AccountProject.h"
#include "AppLanguage.h"
#include "AwaitOutcome.h"
#include "CancelSource.h"
#include "DeadlineReminders.h"
#include "DesktopNotificationCenter.h"
#include "FakeNotificationService.h"
#include "IOSNotificationDelegate.h"
#include "IOSNotificationSettings.h"
#include "LocalService.h"
#include "NoticeBoard.h"
#include "NoticeFixtures.h"
#include "NoticeModel.h"
#include "NoticeNotifications.h"
#include "NoticeSettingsFile.h"
#include "NoticeSettingsKeys.h"
#include "SampleOrganisation.h"
#include "SettingsWrites.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// %1 is the directory in which the daemon makes its socket. The policy lets a connection own any
// name, so a case can take the names of the notification service and of logind on this bus.
const QString busConfig = QStringLiteral(
    "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
    "<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
    "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
    "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");

// Hands each key back as the text, so the expected texts in the cases are the keys themselves,
// whatever the language.
NoticeLocalizer keys()
{
    return [](const QString &key) { return key; };
}

QStringList storedList(const QString &key)
{
    return NoticeSettingsFile::value(key).toStringList();
}

} // namespace

// The signals of one name that reach a connection, from any sender. One sender's signals arrive
// in order: once a later one is here, a receiver on the same connection was handed the earlier.
class BusSignalLog : public QObject
{
    Q_OBJECT

public:
    BusSignalLog(QDBusConnection bus, const QString &path, const QString &interface,
                 const QString &name)
    {
        // The empty service name matches any sender, so forged signals are logged too. That is how
        // a case knows that a forged signal has arrived although the centre ignores it.
        bus.connect(QString(), path, interface, name, this, SLOT(record(QDBusMessage)));
    }

    QList<QVariantList> arguments;

private slots:
    void record(const QDBusMessage &message) { arguments << message.arguments(); }
};

class tst_DesktopNotifications : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void permissionIsOwnSettingAndOffWithoutService();
    void postsWithEscapedBodyWhereMarkupIsRead_data();
    void postsWithEscapedBodyWhereMarkupIsRead();
    void clicksCountOnlyFromServiceForOwnIds_data();
    void clicksCountOnlyFromServiceForOwnIds();
    void removedAndClosedNotifications();
    void destinationFromUserInfo_data();
    void destinationFromUserInfo();
    void destinationMatchesAccountByKey();
    void noticePassPostsEachNoticeOnce();
    void noticePassSkipsRefusedAndWithdrawsAfterAccountChange();
    void noticePassNeedsPermission();
    void remindersFireAtNineShanghai();
    void remindersAfterNineAndWhenDueDateMoves();
    void reminderWaitingAtQuitComesAtNextStart_data();
    void reminderWaitingAtQuitComesAtNextStart();
    void remindersKeepTheSixtyEarliest();
    void pendingReminderFollowsProjectName();
    void pendingRemindersFireAfterResume();
    void rescheduledWhileFiringStaysSingle();
    void remotePushSilencesLocalNotifications();
    void untitledReminderNamesOneTask_data();
    void untitledReminderNamesOneTask();
    void signOutRemovesEveryNotification();

private:
    QDBusConnection connect(const QString &role);
    // A call from the centre's connection to the service, answered: what the service sent
    // before has reached the centre, and what the centre sent before has reached the service.
    bool roundTrip();
    BusSignalLog notificationSignals(const QString &name);
    QCoro::Task<void> postPass(NoticeTestStore &fixture, QList<NoticeItem> items, NoticeKind kind);

    // Holds the bus configuration and the daemon's socket, so it has to outlast the daemon.
    QTemporaryDir m_dir;
    QProcess m_daemon;
    // Printed by the daemon at its start; connect() works only once initTestCase has filled it in.
    QString m_address;
    // Counts on through the whole suite, so no connection name is used twice.
    int m_connections = 0;
    // Names in the order of opening since the last cleanup. The first one is the service's,
    // because init opens it first.
    QStringList m_names;
    std::unique_ptr<FakeNotificationService> m_service;
    std::unique_ptr<NoticeTestStore> m_fixture;
    std::unique_ptr<DesktopNotificationCenter> m_center;
    // Optional because a QDBusConnection has no default constructor, and because resetting it lets
    // go of the handle before the name is disconnected.
    std::optional<QDBusConnection> m_client;
};

// Hides QObject::connect within this class. Each call opens a connection under a new name, the
// first case getting service1 and client2, because connectToBus hands back the existing connection
// for a name already in use. The names are kept because a connection stays open until it is
// disconnected by name, even when its handles are gone.
QDBusConnection tst_DesktopNotifications::connect(const QString &role)
{
    const QString name = role + QString::number(++m_connections);
    m_names << name;
    return QDBusConnection::connectToBus(m_address, name);
}

bool tst_DesktopNotifications::roundTrip()
{
    // GetCapabilities leaves the service's records as they are, so a round trip does not disturb
    // the counts a case checks.
    QDBusPendingCallWatcher watcher(m_client->asyncCall(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("GetCapabilities"))));
    // The answer is delivered in the event loop, which first runs inside wait(), so the spy cannot
    // miss it. The signal comes for an error reply too; false means that no answer came in time.
    QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
    return finished.wait();
}

// A QObject cannot be copied: the returned object is built straight in the caller's variable, so
// the receiver registered in its constructor is the very object the caller reads.
BusSignalLog tst_DesktopNotifications::notificationSignals(const QString &name)
{
    return BusSignalLog(*m_client, QStringLiteral("/org/freedesktop/Notifications"),
                        QStringLiteral("org.freedesktop.Notifications"), name);
}

void tst_DesktopNotifications::initTestCase()
{
    // Test mode sends the writable standard paths to a separate place. It has to be set before any
    // path is looked up.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("kelvra"));
    // Suites of one executable run side by side under several zones: one settings file each.
    QCoreApplication::setApplicationName(
        QStringLiteral("desktop-notifications-test-%1").arg(QCoreApplication::applicationPid()));
    QVERIFY(m_dir.isValid());
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(busConfig.arg(m_dir.path()).toUtf8());
    // Closing writes the buffered text out before the daemon, a process of its own, reads the
    // file.
    file.close();
    // With --nofork the daemon stays this process's child, so terminate() reaches it later. With
    // --print-address=1 it writes the address of its socket to standard output, where it is read
    // below.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
    QVERIFY(m_daemon.waitForStarted());
    // A started process has not yet printed its address. canReadLine turns true only for a whole
    // line, so a half-written address is not taken.
    QTRY_VERIFY(m_daemon.canReadLine());
    // Trimmed because the line ends with a line break that is no part of the address.
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    QVERIFY(!m_address.isEmpty());
}

void tst_DesktopNotifications::cleanupTestCase()
{
    // Pending writes go out first, so that none of them brings a file back after it has been
    // removed.
    SettingsWrites::flush();
    QFile::remove(QSettings().fileName());
    QFile::remove(NoticeSettingsFile::fileName());
    for (const QString &name : std::as_const(m_names))
        QDBusConnection::disconnectFromBus(name);
    m_daemon.terminate();
    // Waits for the end, because a QProcess destroyed while its program runs kills it with a
    // warning.
    m_daemon.waitForFinished();
}

void tst_DesktopNotifications::init()
{
    // Flushed before the clearing, so that a late write of the case before does not land in the
    // emptied settings.
    SettingsWrites::flush();
    QSettings().clear();
    // The notice settings are an INI file of their own, which clearing the default QSettings does
    // not touch.
    QSettings(NoticeSettingsFile::fileName(), QSettings::IniFormat).clear();
    // This set is reached without a store or a centre, so building new ones does not empty it.
    NoticeNotifications::noticeNotificationsInFlight().clear();
    // An hour before the 09:00 at which reminders fire: a task due on the 16th still has both of
    // its reminders ahead.
    m_fixture = std::make_unique<NoticeTestStore>(shanghai(2026, 12, 16, 8, 0));
    // Service and client get separate connections, so that messages really cross the bus and carry
    // a sender that the centre can check.
    m_service = std::make_unique<FakeNotificationService>(connect(QStringLiteral("service")));
    QVERIFY(m_service->start());
    const QDBusConnection client = connect(QStringLiteral("client"));
    m_client = client;
    // The centre takes two connections. Both are the client's here, so one private bus carries the
    // notification service as well as the login signals.
    m_center = std::make_unique<DesktopNotificationCenter>(client, client, m_fixture->clock,
                                                           m_fixture->scheduler);
    // The permission is kept as a setting, which the clearing above has removed, so it is turned
    // on anew for each case.
    m_center->setNotificationsAllowed(true);
}

void tst_DesktopNotifications::cleanup()
{
    // The centre goes first, as it was built on the client connection and on the fixture's clock
    // and scheduler.
    m_center.reset();
    m_client.reset();
    m_service.reset();
    m_fixture.reset();
    // Disconnecting comes after the handles are gone: a connection closes only when it is
    // disconnected by name and no handle is left.
    for (const QString &name : std::as_const(m_names))
        QDBusConnection::disconnectFromBus(name);
    m_names.clear();
}

// Runs one notice pass for the account signed in now. The items come by value, so the coroutine
// owns them while it is suspended; the fixture is a reference and has to outlive the returned
// task.
QCoro::Task<void> tst_DesktopNotifications::postPass(NoticeTestStore &fixture,
                                                     QList<NoticeItem> items, NoticeKind kind)
{
    // The key is read before the first suspension, so the pass keeps the account it started with
    // even if another one signs in meanwhile.
    const QString accountKey = NoticeModel::noticeAccountKey(*fixture.store);
    co_await NoticeNotifications::postNoticeNotifications(
        *fixture.store, fixture.store->authenticationGeneration(), std::move(items),
        &NoticeItem::signature, accountKey, NoticeSettingsKeys::pingedNotices(accountKey, kind),
        *m_center, keys());
}

void tst_DesktopNotifications::permissionIsOwnSettingAndOffWithoutService()
{
    IOSNotificationSettings settings(*m_center);
    // Before the first refresh the status is unknown: the text says that it is being read, and the
    // number is -1.
    QCOMPARE(settings.statusText(), QStringLiteral("读取中"));
    QCOMPARE(settings.statusNumber(), -1);

    // Removes the answer that init stored. Without a stored answer the status is NotDetermined,
    // which the text shows as switched off.
    SettingsWrites::remove(NoticeSettingsKeys::notificationsAllowed());
    SettingsWrites::flush();
    QVERIFY(awaitOutcome(settings.refreshStatus()).finished);
    QCOMPARE(settings.status(), NotificationAuthorization::NotDetermined);
    QCOMPARE(settings.statusText(), QStringLiteral("已关闭"));

    // The switch: two quick taps run one request; the answer is stored as the program's own.
    auto first = settings.requestAuthorization();
    // A QCoro task runs at once up to its first suspension, so busy is already set before anything
    // is awaited.
    QVERIFY(settings.busy());
    // A switch that has been answered toggles, as the call further down shows. Had this second tap
    // run after the first, the setting would end up off instead of Authorized.
    QVERIFY(awaitOutcome(settings.requestAuthorization()).finished);
    QVERIFY(awaitOutcome(std::move(first)).finished);
    QVERIFY(!settings.busy());
    QCOMPARE(settings.status(), NotificationAuthorization::Authorized);
    QCOMPARE(settings.statusText(), QStringLiteral("已开启"));
    QCOMPARE(m_center->notificationsAllowed(), true);

    // Answered already: the switch turns the setting itself.
    QVERIFY(awaitOutcome(settings.requestAuthorization()).finished);
    QCOMPARE(settings.statusText(), QStringLiteral("已关闭"));
    // Turning the setting off is no failure, so there is no message.
    QCOMPARE(settings.message(), QString());

    // No notification service on the bus: off, whatever the setting says.
    m_center->setNotificationsAllowed(true);
    // The service object holds a handle to its connection, so it goes before the disconnect. Only
    // the closed connection makes the bus give up the service name.
    m_service.reset();
    QDBusConnection::disconnectFromBus(m_names.first());
    // An unfinished call counts as available, so the loop ends only on a clear answer of false.
    // The daemon may need a moment to drop the name.
    QTRY_VERIFY(!awaitOutcome(m_center->isServiceAvailable()).value.value_or(true));
    // The stored setting is on at this point, yet the result is Denied with a message that
    // explains it, and not a toggle to off.
    QVERIFY(awaitOutcome(settings.requestAuthorization()).finished);
    QCOMPARE(settings.status(), NotificationAuthorization::Denied);
    QCOMPARE(settings.message(), QStringLiteral("桌面没有运行通知服务，星梭暂时无法显示通知"));
    // Without a fire date the request would go out at once. With nobody to take it, add answers
    // false, so the caller can tell that nothing was shown.
    QCOMPARE(awaitOutcome(m_center->add({QStringLiteral("x"),
                                         QStringLiteral("t"),
                                         QStringLiteral("b"),
                                         {},
                                         false,
                                         std::nullopt,
                                         QString(),
                                         QDateTime()}))
                 .value,
             false);

    // No remote push on Linux: the token is only kept as text and never registered.
    QVERIFY(!IOSNotificationSettings::pushEnvironment());
    // The bytes 00, 0a and ff become the lowercase text 000aff. The revision counts calls and not
    // changes, so the same token given twice makes 2.
    settings.updateDeviceToken(QByteArray::fromHex("000aff"));
    settings.updateDeviceToken(QByteArray::fromHex("000aff"));
    QCOMPARE(settings.deviceToken(), QStringLiteral("000aff"));
    QCOMPARE(settings.registrationRevision(), 2);
}

void tst_DesktopNotifications::postsWithEscapedBodyWhereMarkupIsRead_data()
{
    QTest::addColumn<bool>("markup");
    QTest::addColumn<bool>("capabilitiesFail");
    QTest::addColumn<QString>("expectedBody");
    // The fake service lists body and actions by default, so the text goes out as it is.
    QTest::newRow("plain service") << false << false << QStringLiteral("<b>星河</b> & 成片");
    QTest::newRow("markup service")
        << true << false << QStringLiteral("&lt;b&gt;星河&lt;/b&gt; &amp; 成片");
    // If the service does not say what it can do, the body is escaped as for a service that reads
    // markup. A visible entity is the lesser harm there; raw tags could swallow part of the text.
    QTest::newRow("capabilities unknown")
        << false << true << QStringLiteral("&lt;b&gt;星河&lt;/b&gt; &amp; 成片");
}

void tst_DesktopNotifications::postsWithEscapedBodyWhereMarkupIsRead()
{
    QFETCH(bool, markup);
    QFETCH(bool, capabilitiesFail);
    QFETCH(QString, expectedBody);
    // Both settings are made before the first add, as the form of the body depends on the answer
    // to GetCapabilities.
    if (markup)
        m_service->capabilities << QStringLiteral("body-markup");
    m_service->capabilitiesFail = capabilitiesFail;
    // The false turns the sound off, which shows up below as the suppress-sound hint. The empty
    // optional stands in the place of the fire date, so the request goes out at once.
    NotificationRequest request {QStringLiteral("u1:sig"),
                                 QStringLiteral("<i>标题</i>"),
                                 QStringLiteral("<b>星河</b> & 成片"),
                                 NotificationRequest::makeUserInfo(QStringLiteral("u1"),
                                                                   QStringLiteral("tasks"),
                                                                   {QStringLiteral("rec1")}),
                                 false,
                                 std::nullopt,
                                 QString(),
                                 QDateTime()};
    QCOMPARE(awaitOutcome(m_center->add(request)).value, true);
    QCOMPARE(m_service->notified.size(), 1);
    const auto posted = m_service->notified.first();
    // Only the body is escaped; the summary keeps its angle brackets in each row.
    QCOMPARE(posted.summary, QStringLiteral("<i>标题</i>"));
    QCOMPARE(posted.body, expectedBody);
    // In the notification specification, default is the action that a click on the notification
    // itself invokes.
    QVERIFY(posted.actions.contains(QStringLiteral("default")));
    QCOMPARE(posted.hints.value(QStringLiteral("suppress-sound")).toBool(), true);
    // The desktop knows the program by its desktop entry and raises it on a click.
    QCOMPARE(posted.hints.value(QStringLiteral("desktop-entry")).toString(),
             QStringLiteral("kelvra"));
    // The delivered list is compared with the request as it was handed in, whose body is not
    // escaped.
    QCOMPARE(m_center->deliveredNotifications(), QList<NotificationRequest> {request});

    // The same identifier again replaces the shown notification.
    QCOMPARE(awaitOutcome(m_center->add(request)).value, true);
    // The first notification got the id 1, so the second Notify names 1 as the one to replace. The
    // service answers with the same id, and the delivered list keeps a single entry.
    QCOMPARE(m_service->notified.at(1).replacesId, posted.id);
    QCOMPARE(m_center->deliveredNotifications().size(), 1);
}

void tst_DesktopNotifications::clicksCountOnlyFromServiceForOwnIds_data()
{
    QTest::addColumn<bool>("forged");
    QTest::addColumn<int>("idOffset");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("service, own id") << false << 0 << true;
    QTest::newRow("forged sender, own id") << true << 0 << false;
    // The first id is 1, so the offset makes 8, an id that the service has not handed out.
    QTest::newRow("service, id never posted") << false << 7 << false;
}

void tst_DesktopNotifications::clicksCountOnlyFromServiceForOwnIds()
{
    QFETCH(bool, forged);
    QFETCH(int, idOffset);
    QFETCH(bool, accepted);
    IOSNotificationSettings settings(*m_center);
    // Connects the clicks of the centre with the settings object: an accepted click appears there
    // as the pending destination.
    IOSNotificationDelegate::attach(*m_center, settings);
    const QVariantMap userInfo = NotificationRequest::makeUserInfo(
        QStringLiteral("u1"), QStringLiteral("tasks"), {QStringLiteral("rec1")});
    // The notification has to be posted first, because a click is matched against the ids that the
    // service returned.
    QVERIFY(awaitOutcome(
                m_center->add({QStringLiteral("u1:sig"), QStringLiteral("t"), QStringLiteral("b"),
                               userInfo, false, std::nullopt, QString(), QDateTime()}))
                .value.value_or(false));
    const uint id = m_service->notified.first().id + uint(idOffset);

    // A marker click after it from the same sender, for a notification we did not post, shows
    // that the click before it has arrived.
    BusSignalLog clicks = notificationSignals(QStringLiteral("ActionInvoked"));
    const QVariantList marker {uint(999), QStringLiteral("x")};
    // The forger's signal has the same path, interface and arguments. Only the sender's unique
    // name, which the bus itself fills in, tells the two apart.
    const QDBusConnection sender
        = forged ? connect(QStringLiteral("forger")) : m_service->connection();
    FakeNotificationService::sendSignal(sender, QStringLiteral("ActionInvoked"),
                                        {id, QStringLiteral("default")});
    FakeNotificationService::sendSignal(sender, QStringLiteral("ActionInvoked"), marker);
    QTRY_VERIFY(clicks.arguments.contains(marker));

    if (!accepted) {
        QVERIFY(!settings.pendingDestination());
        return;
    }
    QTRY_VERIFY(settings.pendingDestination());
    QCOMPARE(settings.pendingDestination()->accountID, QStringLiteral("u1"));
    QCOMPARE(settings.pendingDestination()->route, QStringLiteral("tasks"));
    QCOMPARE(settings.pendingDestination()->taskIDs, QStringList {QStringLiteral("rec1")});
    // Each click gives the destination a new id, so a second click on the same notification counts
    // as a new one although account, route and tasks are equal.
    const QUuid firstClick = settings.pendingDestination()->id;
    m_service->sendSignal(QStringLiteral("ActionInvoked"), {id, QStringLiteral("default")});
    QTRY_VERIFY(settings.pendingDestination()->id != firstClick);
}

void tst_DesktopNotifications::removedAndClosedNotifications()
{
    for (const QString &identifier : {QStringLiteral("a"), QStringLiteral("b")}) {
        QVERIFY(awaitOutcome(m_center->add({identifier,
                                            QStringLiteral("t"),
                                            QStringLiteral("b"),
                                            {},
                                            false,
                                            std::nullopt,
                                            QString(),
                                            QDateTime()}))
                    .value.value_or(false));
    }
    m_center->removeDelivered({QStringLiteral("a")});
    // The close request travels over the bus and has to be waited for, while the centre's own list
    // is already shorter in the next check.
    QTRY_COMPARE(m_service->closed, QList<uint> {m_service->notified.at(0).id});
    QCOMPARE(m_center->deliveredNotifications().size(), 1);

    // Closed by the member: gone from the delivered list; a forged close changes nothing.
    const uint second = m_service->notified.at(1).id;
    BusSignalLog closes = notificationSignals(QStringLiteral("NotificationClosed"));
    // In the notification specification, reason 2 means that the user dismissed the notification.
    const QVariantList marker {uint(999), uint(2)};
    const QDBusConnection forger = connect(QStringLiteral("forger"));
    FakeNotificationService::sendSignal(forger, QStringLiteral("NotificationClosed"),
                                        {second, uint(2)});
    FakeNotificationService::sendSignal(forger, QStringLiteral("NotificationClosed"), marker);
    QTRY_VERIFY(closes.arguments.contains(marker));
    // The marker has arrived, so the forged close before it has too, and b is still listed.
    QCOMPARE(m_center->deliveredNotifications().size(), 1);
    m_service->sendSignal(QStringLiteral("NotificationClosed"), {second, uint(2)});
    QTRY_VERIFY(m_center->deliveredNotifications().isEmpty());
}

void tst_DesktopNotifications::destinationFromUserInfo_data()
{
    QTest::addColumn<QVariantMap>("userInfo");
    QTest::addColumn<QString>("accountID");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QStringList>("taskIDs");

    QStringList many;
    for (int index = 0; index < 150; ++index)
        many << QStringLiteral("rec%1").arg(index);

    // The empty entry is dropped, so three entries give two ids.
    QTest::newRow("tasks") << QVariantMap {{"accountID", "u1"},
                                           {"route", "tasks"},
                                           {"taskIDs", QStringList {"a", "", "b"}}}
                           << "u1"
                           << "tasks" << QStringList {"a", "b"};
    // Route names are compared with their case: Tasks is not known as a route and falls back to
    // handle.
    QTest::newRow("capital Tasks") << QVariantMap {{"route", "Tasks"}} << ""
                                   << "handle" << QStringList();
    // A value of the wrong type counts as missing. The number 7 gives an empty account, and a
    // single string in place of the list gives no ids, not a list of one.
    QTest::newRow("no route, numeric account")
        << QVariantMap {{"accountID", 7}, {"taskIDs", "rec1"}} << ""
        << "handle" << QStringList();
    // At most the first 100 ids are kept: of rec0 to rec149, rec0 to rec99 remain.
    QTest::newRow("150 ids") << QVariantMap {{"route", "handle"}, {"taskIDs", many}} << ""
                             << "handle" << many.mid(0, 100);
    // One entry that is no string voids the whole list, so the valid a is dropped as well.
    QTest::newRow("list with a number")
        << QVariantMap {{"taskIDs", QVariantList {QStringLiteral("a"), 3}}} << ""
        << "handle" << QStringList();
}

void tst_DesktopNotifications::destinationFromUserInfo()
{
    QFETCH(QVariantMap, userInfo);
    QFETCH(QString, accountID);
    QFETCH(QString, route);
    QFETCH(QStringList, taskIDs);
    const NotificationDestination destination = NotificationDestination::fromUserInfo(userInfo);
    QCOMPARE(destination.accountID, accountID);
    QCOMPARE(destination.route, route);
    QCOMPARE(destination.taskIDs, taskIDs);
    // The id is made anew with each call, so two destinations from the same data still differ.
    QVERIFY(destination.id != NotificationDestination::fromUserInfo(userInfo).id);
}

void tst_DesktopNotifications::destinationMatchesAccountByKey()
{
    // The account key drops the blanks around the open id, so this account answers to u1.
    NoticeTestStore padded(shanghai(2026, 12, 16, 8, 0), QStringLiteral(" u1 "));
    const auto forKey = [](const QString &key) {
        return NotificationDestination::fromUserInfo(NotificationRequest::makeUserInfo(
            key, QStringLiteral("tasks"), {QStringLiteral("rec1")}));
    };
    QVERIFY(forKey(QStringLiteral("u1")).belongsTo(*padded.store));
    QVERIFY(!forKey(QStringLiteral("u2")).belongsTo(*padded.store));
    NoticeTestStore blank(shanghai(2026, 12, 16, 8, 0), QStringLiteral("   "));
    // An open id of blanks alone gets the key _, so such an account can still be addressed.
    QVERIFY(forKey(QStringLiteral("_")).belongsTo(*blank.store));
    blank.store->clearSession();
    // Without a session nothing belongs to the store, not even the key for a blank id.
    QVERIFY(!forKey(QStringLiteral("_")).belongsTo(*blank.store));
}

void tst_DesktopNotifications::noticePassPostsEachNoticeOnce()
{
    TodayTask group = ownTask(QStringLiteral("recGroup"), QStringLiteral("口播"));
    group.project() = QStringLiteral("星河");
    // The group has three children and a quantity of 3. It is still one notice and gives one
    // notification, whose summary names the three.
    group.children() = {ownTask(QStringLiteral("recC1")), ownTask(QStringLiteral("recC2")),
                        ownTask(QStringLiteral("recC3"))};
    group.quantity() = 3;
    group.phase() = QStringLiteral("待发布");
    const NoticeItem publish {group, NoticeKind::Publish, std::nullopt};

    // Two passes started by two keys in quick succession: one notification.
    auto first = postPass(*m_fixture, {publish}, NoticeKind::Publish);
    // The second pass starts while the first is still under way and has not stored its signature,
    // so the stored list alone cannot keep it from posting the notice again.
    auto second = postPass(*m_fixture, {publish}, NoticeKind::Publish);
    QVERIFY(awaitOutcome(std::move(first)).finished);
    QVERIFY(awaitOutcome(std::move(second)).finished);
    QCOMPARE(m_service->notified.size(), 1);
    QCOMPARE(m_service->notified.first().summary, QStringLiteral("3条待发布"));
    QVERIFY(m_service->notified.first().body.startsWith(QStringLiteral("星河 ")));
    const QString pingedKey
        = NoticeSettingsKeys::pingedNotices(QStringLiteral("u1"), NoticeKind::Publish);
    // Two passes leave the signature in the stored list once.
    QCOMPARE(storedList(pingedKey), QStringList {publish.signature()});

    const NotificationRequest delivered = m_center->deliveredNotifications().first();
    // The account key stands before the signature, so the same notice gets different identifiers
    // under two accounts.
    QCOMPARE(delivered.identifier, QStringLiteral("u1:") + publish.signature());
    QCOMPARE(delivered.userInfo.value(QStringLiteral("route")).toString(),
             QStringLiteral("handle"));
    // A click leads to the children; the id of the group itself is not in the list.
    QCOMPARE(delivered.userInfo.value(QStringLiteral("taskIDs")).toStringList(),
             (QStringList {"recC1", "recC2", "recC3"}));

    // Already announced: nothing; a review-done notice of a plain task routes to the tasks.
    QVERIFY(awaitOutcome(postPass(*m_fixture, {publish}, NoticeKind::Publish)).finished);
    QCOMPARE(m_service->notified.size(), 1);
    const NoticeItem done {ownTask(QStringLiteral("recDone"), QStringLiteral("成片")),
                           NoticeKind::ReviewDone, m_fixture->clock.now()};
    // The key of the stored list depends on the kind, so the publish notice stored above has no
    // bearing on this pass.
    QVERIFY(awaitOutcome(postPass(*m_fixture, {done}, NoticeKind::ReviewDone)).finished);
    QCOMPARE(m_service->notified.size(), 2);
    QCOMPARE(m_center->deliveredNotifications()
                 .last()
                 .userInfo.value(QStringLiteral("route"))
                 .toString(),
             QStringLiteral("tasks"));
    // A task without children is named by its own record id.
    QCOMPARE(m_center->deliveredNotifications()
                 .last()
                 .userInfo.value(QStringLiteral("taskIDs"))
                 .toStringList(),
             QStringList {QStringLiteral("recDone")});
}

void tst_DesktopNotifications::noticePassSkipsRefusedAndWithdrawsAfterAccountChange()
{
    const NoticeItem a {ownTask(QStringLiteral("recA"), QStringLiteral("甲")), NoticeKind::Fresh,
                        m_fixture->clock.now()};
    const NoticeItem b {ownTask(QStringLiteral("recB"), QStringLiteral("乙")), NoticeKind::Fresh,
                        m_fixture->clock.now()};
    const NoticeItem c {ownTask(QStringLiteral("recC"), QStringLiteral("丙")), NoticeKind::Fresh,
                        m_fixture->clock.now()};
    const QString pingedKey
        = NoticeSettingsKeys::pingedNotices(QStringLiteral("u1"), NoticeKind::Fresh);

    // A refused request is not recorded, and the pass goes on.
    m_service->refusals = 1;
    // The one refusal meets the request for a, and b gets through. As a is not stored, the next
    // pass may try it again, which the second half of this case relies on.
    QVERIFY(awaitOutcome(postPass(*m_fixture, {a, b}, NoticeKind::Fresh)).finished);
    QCOMPARE(m_service->notified.size(), 1);
    QCOMPARE(storedList(pingedKey), QStringList {b.signature()});

    // The account changes while a request is on its way: it is taken back, nothing recorded,
    // and the pass stops. (The hook acts once; resetting it inside would destroy the closure.)
    bool switched = false;
    // The hook runs before the service answers Notify, so the pass learns the notification's id
    // only after the account has changed, when it has to close what it has just posted.
    m_service->onNotify = [this, &switched] {
        if (switched)
            return;
        switched = true;
        m_fixture->signIn(QStringLiteral("u2"));
    };
    QVERIFY(awaitOutcome(postPass(*m_fixture, {a, c}, NoticeKind::Fresh)).finished);
    // The closure refers to a local variable, while the service lives on until cleanup, so the
    // hook goes before this function ends.
    m_service->onNotify = nullptr;
    // The two are b from the first pass and a from this one. The request for c was not sent, which
    // shows that the pass stopped.
    QCOMPARE(m_service->notified.size(), 2);
    QTRY_COMPARE(m_service->closed, QList<uint> {m_service->notified.last().id});
    QCOMPARE(storedList(pingedKey), QStringList {b.signature()});
    // Refused, withdrawn and unsent notices alike have left the in-flight set, so none of them is
    // held back later.
    QVERIFY(NoticeNotifications::noticeNotificationsInFlight().isEmpty());
}

void tst_DesktopNotifications::noticePassNeedsPermission()
{
    const NoticeItem a {ownTask(QStringLiteral("recA")), NoticeKind::Fresh, std::nullopt};
    // Switched off and never answered are both tried, one pass each; neither lets a notification
    // through.
    m_center->setNotificationsAllowed(false);
    QVERIFY(awaitOutcome(postPass(*m_fixture, {a}, NoticeKind::Fresh)).finished);
    SettingsWrites::remove(NoticeSettingsKeys::notificationsAllowed());
    SettingsWrites::flush();
    QVERIFY(awaitOutcome(postPass(*m_fixture, {a}, NoticeKind::Fresh)).finished);
    QVERIFY(m_service->notified.isEmpty());

    // Signed out: the choosing step starts no pass.
    m_center->setNotificationsAllowed(true);
    TodayTask task = ownTask(QStringLiteral("recA"));
    task.setDispatchedAt(m_fixture->clock.now());
    // announceNewNotices picks the notices itself from the store and the board, so the task has to
    // be in the store first.
    m_fixture->setTasks({task});
    // The studio is gone: the account must create or join one first.
    const QJsonObject company = m_fixture->service.state().company();
    m_fixture->service.state().setCompany({});
    // Signing in again makes the store read the account anew, now without a studio, which sets
    // needsOrg.
    m_fixture->signIn(QStringLiteral("u1"));
    QVERIFY(m_fixture->store->account()->needsOrg);
    NoticeBoard board(m_fixture->clock);
    NoticeNotifications::announceNewNotices(*m_fixture->store, board, *m_center);
    // A pass asks for the permission first: one asked after has its answer after it.
    QVERIFY(awaitOutcome(m_center->authorizationStatus()).finished);
    // A Notify sent by a pass would lie before this call on the same connection, so the service
    // would have recorded it by the time the answer is here.
    QVERIFY(roundTrip());
    QVERIFY(m_service->notified.isEmpty());

    m_fixture->service.state().setCompany(company);
    m_fixture->signIn(QStringLiteral("u1"));
    QVERIFY(!m_fixture->store->account()->needsOrg);
    // The same board is used again: the attempt without a studio must not have used the notice up,
    // or nothing would be posted now.
    NoticeNotifications::announceNewNotices(*m_fixture->store, board, *m_center);
    QTRY_COMPARE(m_service->notified.size(), 1);
    QCOMPARE(m_service->notified.first().summary, QStringLiteral("1条待拍摄"));
}

void tst_DesktopNotifications::remindersFireAtNineShanghai()
{
    TodayTask task = ownTask(QStringLiteral("recDue"), QStringLiteral("口播"));
    task.project() = QStringLiteral("星河");
    // The hour of the due date does not shift the reminders: due at 18:00, they still fire at
    // 09:00 on that day and on the next.
    task.dueDate() = shanghai(2026, 12, 16, 18, 0);
    m_fixture->setTasks({task});

    // At 08:00 both reminders wait: 09:00 today and 09:00 tomorrow.
    QVERIFY(awaitOutcome(DeadlineReminders::scheduleDeadlineReminders(
                             *m_fixture->store, m_fixture->clock.now(), *m_center, {}))
                .finished);
    QVERIFY(m_service->notified.isEmpty());
    const QList<NotificationRequest> pending = m_center->pendingRequests();
    QCOMPARE(pending.size(), 2);
    QCOMPARE(pending.at(0).fireDate, shanghai(2026, 12, 16, 9, 0));
    QCOMPARE(pending.at(1).fireDate, shanghai(2026, 12, 17, 9, 0));
    // The due date is part of the identifier, in milliseconds. A moved due date therefore gives
    // other identifiers, by which a pass can tell an outdated reminder from a current one.
    QCOMPARE(
        pending.at(0).identifier,
        QStringLiteral("deadline:u1:recDue:拍摄:0:%1:0").arg(task.dueDate()->toMSecsSinceEpoch()));
    // The body begins with the project name and the note. The first reminder speaks of today, the
    // second of a task that is overdue.
    QCOMPARE(pending.at(0).body, QStringLiteral("星河 口播今天截止，请及时处理！"));
    QCOMPARE(pending.at(1).body, QStringLiteral("星河 口播已逾期，请尽快处理。"));
    // Waiting reminders have no receipt yet: they have not been shown.
    const QString receiptsKey = NoticeSettingsKeys::deadlineReceipts(QStringLiteral("u1"));
    QVERIFY(NoticeSettingsFile::value(receiptsKey).toMap().isEmpty());

    m_fixture->scheduler.runUntil(shanghai(2026, 12, 16, 8, 59));
    QCOMPARE(m_center->pendingRequests(), pending);
    // One minute before nine nothing may be on its way to the service either, which the empty list
    // alone would not show.
    QVERIFY(roundTrip());
    QVERIFY(m_service->notified.isEmpty());
    m_fixture->scheduler.runUntil(shanghai(2026, 12, 16, 9, 0));
    // The timer fires inside runUntil, but the request still has to cross the bus, so the case
    // waits for it.
    QTRY_COMPARE(m_service->notified.size(), 1);
    QCOMPARE(m_service->notified.first().summary, QStringLiteral("任务即将逾期！"));
    // Reminders are made with the sound on and carry a sound name; a request with the sound off
    // carries suppress-sound.
    QVERIFY(m_service->notified.first().hints.contains(QStringLiteral("sound-name")));
    QCOMPARE(m_center->pendingRequests().size(), 1);
    // Shown, it has its receipt: the fire time in seconds.
    QTRY_COMPARE(NoticeSettingsFile::value(receiptsKey).toMap(),
                 (QVariantMap {{pending.at(0).identifier,
                                double(shanghai(2026, 12, 16, 9, 0).toSecsSinceEpoch())}}));

    // A pass a little later adds nothing: one reminder delivered, the other still waiting.
    m_fixture->clock.set(shanghai(2026, 12, 16, 9, 5));
    QVERIFY(awaitOutcome(DeadlineReminders::scheduleDeadlineReminders(
                             *m_fixture->store, m_fixture->clock.now(), *m_center, {}))
                .finished);
    // Lets a second Notify arrive, if there were one, before the count is checked again.
    QVERIFY(roundTrip());
    QCOMPARE(m_service->notified.size(), 1);
    QCOMPARE(m_center->pendingRequests().size(), 1);
}

void tst_DesktopNotifications::remindersAfterNineAndWhenDueDateMoves()
{
    // Past nine, so the reminder for today can no longer wait for its time.
    m_fixture->clock.set(shanghai(2026, 12, 16, 15, 0));
    TodayTask due = ownTask(QStringLiteral("recDue"));
    due.dueDate() = shanghai(2026, 12, 16, 18, 0);
    // Due on the 15th, its day-after reminder belongs to 09:00 on the 16th, which is earlier
    // today, so it still comes.
    TodayTask yesterday = ownTask(QStringLiteral("recYday"));
    yesterday.dueDate() = shanghai(2026, 12, 15, 18, 0);
    // Due on the 14th, its day-after time was 09:00 on the 15th. That day is over, so nothing
    // comes for it.
    TodayTask old = ownTask(QStringLiteral("recOld"));
    old.dueDate() = shanghai(2026, 12, 14, 18, 0);
    TodayTask review = ownTask(QStringLiteral("recReview"));
    review.dueDate() = due.dueDate();
    // Held and waiting for 审核: such a task gets no reminder although it is assigned to u1 and due
    // today.
    review.dispatchHold() = true;
    review.dispatchNext() = QStringLiteral("审核");
    TodayTask others = ownTask(QStringLiteral("recOthers"));
    others.dueDate() = due.dueDate();
    // Assigned to another account only, so it gives no reminder here.
    others.assigneeIds() = {QStringLiteral("u9")};
    m_fixture->setTasks({due, yesterday, old, review, others});

    // Due today at 15:00: its due-day reminder and yesterday's day-after one come at once.
    QVERIFY(awaitOutcome(DeadlineReminders::scheduleDeadlineReminders(
                             *m_fixture->store, m_fixture->clock.now(), *m_center, {}))
                .finished);
    // Shown are the due-day reminder of recDue and the day-after reminder of recYday. Waiting is
    // the day-after reminder of recDue, for 09:00 on the 17th.
    QCOMPARE(m_service->notified.size(), 2);
    QCOMPARE(m_center->pendingRequests().size(), 1);
    QCOMPARE(m_center->pendingRequests().first().fireDate, shanghai(2026, 12, 17, 9, 0));
    const QString oldIdentifier = m_center->pendingRequests().first().identifier;

    // The due date moves: the old reminder is withdrawn with its receipt, a new one scheduled.
    due.dueDate() = shanghai(2026, 12, 20, 18, 0);
    m_fixture->setTasks({due, yesterday});
    QVERIFY(awaitOutcome(DeadlineReminders::scheduleDeadlineReminders(
                             *m_fixture->store, m_fixture->clock.now(), *m_center, {}))
                .finished);
    // Still the two from before: the new times on the 20th and 21st lie ahead, and the reminder of
    // recYday already has its receipt.
    QCOMPARE(m_service->notified.size(), 2);
    QStringList fireDays;
    for (const NotificationRequest &request : m_center->pendingRequests()) {
        QVERIFY(request.identifier != oldIdentifier);
        // Converted to Shanghai time, so the text does not depend on the zone in which the centre
        // hands the date back.
        fireDays << request.fireDate->toTimeZone(QTimeZone("Asia/Shanghai"))
                        .toString(QStringLiteral("MM-dd HH:mm"));
    }
    QCOMPARE(fireDays, (QStringList {"12-20 09:00", "12-21 09:00"}));
    // Receipts are those of the two reminders shown; the waiting ones have none.
    const QVariantMap receipts
        = NoticeSettingsFile::value(NoticeSettingsKeys::deadlineReceipts(QStringLiteral("u1")))
              .toMap();
    QVERIFY(!receipts.contains(oldIdentifier));
    QCOMPARE(receipts.size(), 2);

    // A cancelled pass changes nothing.
    CancelSource cancel;
    // Cancelled before the pass starts, so the token it is given is already set.
    cancel.cancel();
    due.dueDate() = shanghai(2026, 12, 22, 18, 0);
    m_fixture->setTasks({due});
    QVERIFY(awaitOutcome(DeadlineReminders::scheduleDeadlineReminders(
                             *m_fixture->store, m_fixture->clock.now(), *m_center, cancel.token()))
                .finished);
    QCOMPARE(m_center->pendingRequests().size(), 2);
}

void tst_DesktopNotifications::reminderWaitingAtQuitComesAtNextStart_data()
{
    QTest::addColumn<QDateTime>("passAt");
    QTest::addColumn<QDateTime>("startAgainAt");
    QTest::addColumn<QString>("shownAtStart");
    QTest::addColumn<int>("waitingAfterStart");

    // Due on the 16th: 09:00 that day and 09:00 the day after.
    QTest::newRow("day-after reminder, back the next morning")
        << shanghai(2026, 12, 16, 15, 0) << shanghai(2026, 12, 17, 10, 0)
        << QStringLiteral("任务已逾期！") << 0;
    // At 08:00 both reminders wait. At 09:30 the due-day one is past its time and is shown, while
    // the one for the 17th waits again, hence 1.
    QTest::newRow("due-day reminder, quit before nine")
        << shanghai(2026, 12, 16, 8, 0) << shanghai(2026, 12, 16, 9, 30)
        << QStringLiteral("任务即将逾期！") << 1;
}

void tst_DesktopNotifications::reminderWaitingAtQuitComesAtNextStart()
{
    QFETCH(QDateTime, passAt);
    QFETCH(QDateTime, startAgainAt);
    QFETCH(QString, shownAtStart);
    QFETCH(int, waitingAfterStart);
    TodayTask task = ownTask(QStringLiteral("recDue"));
    task.dueDate() = shanghai(2026, 12, 16, 18, 0);
    m_fixture->setTasks({task});
    m_fixture->clock.set(passAt);
    QVERIFY(awaitOutcome(DeadlineReminders::scheduleDeadlineReminders(
                             *m_fixture->store, m_fixture->clock.now(), *m_center, {}))
                .finished);
    // This is 1 in the first row, where the due-day reminder came at once, and 0 in the second.
    const qsizetype shownBefore = m_service->notified.size();
    QVERIFY(!m_center->pendingRequests().isEmpty());

    // The program quits while a reminder waits, and starts again after its time.
    m_center.reset();
    // The clock is set without running the scheduler, so no timer brings the reminder while there
    // is no centre.
    m_fixture->clock.set(startAgainAt);
    // The permission is not set again: it was stored as a setting, and the new centre finds it
    // there.
    m_center = std::make_unique<DesktopNotificationCenter>(*m_client, *m_client, m_fixture->clock,
                                                           m_fixture->scheduler);
    // Waiting requests do not survive the centre. What remains in the settings is the receipts of
    // reminders that were shown, and a missing receipt lets the next pass bring the missed one.
    QVERIFY(m_center->pendingRequests().isEmpty());
    QVERIFY(awaitOutcome(DeadlineReminders::scheduleDeadlineReminders(
                             *m_fixture->store, m_fixture->clock.now(), *m_center, {}))
                .finished);
    // The missed reminder comes at once.
    QCOMPARE(m_service->notified.size(), shownBefore + 1);
    QCOMPARE(m_service->notified.last().summary, shownAtStart);
    QCOMPARE(m_center->pendingRequests().size(), waitingAfterStart);

    // Shown now, it does not come a second time.
    QVERIFY(awaitOutcome(DeadlineReminders::scheduleDeadlineReminders(
                             *m_fixture->store, m_fixture->clock.now(), *m_center, {}))
                .finished);
    // Makes sure that no second Notify is still on its way when the count is checked.
    QVERIFY(roundTrip());
    QCOMPARE(m_service->notified.size(), shownBefore + 1);
}

void tst_DesktopNotifications::remindersKeepTheSixtyEarliest()
{
    QList<TodayTask> tasks;
    for (int index = 0; index < 40; ++index) {
        // The number is padded to two digits, recT00 to recT39, so the ids sort as text in the
        // order of their numbers.
        TodayTask task = ownTask(QStringLiteral("recT%1").arg(index, 2, 10, QLatin1Char('0')));
        // The integer division puts two tasks on each day: 0 and 1 on 17 December, 2 and 3 on the
        // 18th, up to 38 and 39 on 5 January.
        task.dueDate() = shanghai(2026, 12, 17, 12, 0).addDays(index / 2);
        tasks << task;
    }
    m_fixture->setTasks(tasks);
    const QList<DeadlineReminderCandidate> wanted
        = DeadlineReminders::candidates(*m_fixture->store, m_fixture->clock.now());
    // 40 tasks with two reminders each make 80, all still ahead at this time; the latest 20 are
    // cut off.
    QCOMPARE(wanted.size(), 60);
    // The order has to be strict. Several reminders share a fire time, four of them at 09:00 on
    // the 18th, and the identifier decides among those, so the cut at 60 falls at the same place
    // on each run. The check also rules out duplicates.
    for (qsizetype index = 1; index < wanted.size(); ++index) {
        const auto &before = wanted.at(index - 1);
        const auto &after = wanted.at(index);
        QVERIFY(before.fireDate < after.fireDate
                || (before.fireDate == after.fireDate && before.identifier < after.identifier));
    }
    QVERIFY(awaitOutcome(DeadlineReminders::scheduleDeadlineReminders(
                             *m_fixture->store, m_fixture->clock.now(), *m_center, {}))
                .finished);
    QCOMPARE(m_center->pendingRequests().size(), 60);
}

void tst_DesktopNotifications::pendingReminderFollowsProjectName()
{
    QJsonObject project = projectRecord(QStringLiteral("p1"), QStringLiteral("星河"));
    m_fixture->setProjects({project});
    // The task names no project itself; its parent does.
    TodayTask parent = ownTask(QStringLiteral("recParent"));
    // The parent belongs to another account and has no due date, so both reminders below come from
    // recDue alone.
    parent.assigneeIds() = {QStringLiteral("u9")};
    parent.projectIds() = {QStringLiteral("p1")};
    TodayTask task = ownTask(QStringLiteral("recDue"), QStringLiteral("口播"));
    task.parentId() = QStringLiteral("recParent");
    task.dueDate() = shanghai(2026, 12, 16, 18, 0);
    m_fixture->setTasks({parent, task});
    QVERIFY(awaitOutcome(DeadlineReminders::scheduleDeadlineReminders(
                             *m_fixture->store, m_fixture->clock.now(), *m_center, {}))
                .finished);
    const QList<NotificationRequest> before = m_center->pendingRequests();
    QCOMPARE(before.size(), 2);
    QCOMPARE(before.first().body, QStringLiteral("星河 口播今天截止，请及时处理！"));

    // Renamed while pending: the same reminders are handed over again with the new body.
    project.insert("name", QStringLiteral("银河"));
    m_fixture->setProjects({project});
    // setProjects changes the service only; the store learns the new name with this refresh.
    QVERIFY(awaitOutcome(m_fixture->store->requestRefresh(true, true)).succeeded);
    QVERIFY(awaitOutcome(DeadlineReminders::scheduleDeadlineReminders(
                             *m_fixture->store, m_fixture->clock.now(), *m_center, {}))
                .finished);
    const QList<NotificationRequest> after = m_center->pendingRequests();
    QCOMPARE(after.size(), 2);
    // The project name is no part of the identifier, so the renamed reminder takes the place of
    // the waiting one instead of standing beside it.
    QCOMPARE(after.first().identifier, before.first().identifier);
    QCOMPARE(after.first().body, QStringLiteral("银河 口播今天截止，请及时处理！"));
    QCOMPARE(after.last().body, QStringLiteral("银河 口播已逾期，请尽快处理。"));
}

void tst_DesktopNotifications::pendingRemindersFireAfterResume()
{
    TodayTask task = ownTask(QStringLiteral("recDue"));
    task.dueDate() = shanghai(2026, 12, 16, 18, 0);
    m_fixture->setTasks({task});
    QVERIFY(awaitOutcome(DeadlineReminders::scheduleDeadlineReminders(
                             *m_fixture->store, m_fixture->clock.now(), *m_center, {}))
                .finished);
    QCOMPARE(m_center->pendingRequests().size(), 2);

    // Asleep across 09:00: no timer ran. Only logind's own word of the resume counts.
    m_fixture->clock.set(shanghai(2026, 12, 16, 10, 30));
    QDBusConnection login = connect(QStringLiteral("login"));
    // The connection owns logind's name on the private bus, so the signals it sends count as
    // logind's. The forger below sends the same signal without owning the name.
    QVERIFY(login.registerService(QStringLiteral("org.freedesktop.login1")));
    QDBusMessage resumed = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
        QStringLiteral("PrepareForSleep"));
    // logind sends PrepareForSleep with true before the machine sleeps and with false after it has
    // resumed.
    resumed.setArguments({false});
    // A marker after it from the same sender shows that the forged resume has arrived.
    BusSignalLog sleeps(*m_client, QStringLiteral("/org/freedesktop/login1"),
                        QStringLiteral("org.freedesktop.login1.Manager"),
                        QStringLiteral("PrepareForSleep"));
    QDBusMessage marker = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
        QStringLiteral("PrepareForSleep"));
    // The marker announces a sleep and not a resume, so it gives no cause to fire anything itself.
    marker.setArguments({true});
    const QDBusConnection forger = connect(QStringLiteral("forger"));
    forger.send(resumed);
    forger.send(marker);
    // The log takes signals from any sender, so the two are the forged resume and the marker.
    QTRY_COMPARE(sleeps.arguments.size(), 2);
    QCOMPARE(m_center->pendingRequests().size(), 2);
    QVERIFY(m_service->notified.isEmpty());
    login.send(resumed);
    // At 10:30 the reminder for 09:00 today is past its time and goes out; the one for tomorrow
    // goes on waiting.
    QTRY_COMPARE(m_service->notified.size(), 1);
    QCOMPARE(m_center->pendingRequests().size(), 1);
}

void tst_DesktopNotifications::rescheduledWhileFiringStaysSingle()
{
    NotificationRequest due {
        QStringLiteral("deadline:u1:recDue"), QStringLiteral("t"), QStringLiteral("b"), {}, true,
        shanghai(2026, 12, 16, 9, 0),         QString(),           QDateTime()};
    QVERIFY(awaitOutcome(m_center->add(due)).value.value_or(false));
    // The copy keeps the identifier and changes only the fire date, so the centre has to treat it
    // as the same request moved.
    NotificationRequest later = due;
    later.fireDate = shanghai(2026, 12, 17, 9, 0);

    // The service refuses the due request while a pass hands over the same one for later:
    // only the later one waits.
    m_service->refusals = 1;
    bool rescheduled = false;
    // The hook runs before the refusal is sent, so the later request is already in place when the
    // centre learns that the first one failed. It is captured as a copy, while the flag is a local
    // variable taken by reference.
    m_service->onNotify = [this, later, &rescheduled] {
        if (rescheduled)
            return;
        rescheduled = true;
        // A later request is kept pending at once, without waiting.
        m_center->add(later);
    };
    // The timer fires at this moment, but Notify runs only when the bus delivers it, so the next
    // line waits for the hook.
    m_fixture->scheduler.runUntil(shanghai(2026, 12, 16, 9, 0));
    QTRY_VERIFY(rescheduled);
    // The refusal has reached the centre.
    QVERIFY(roundTrip());
    m_service->onNotify = nullptr;
    QVERIFY(m_service->notified.isEmpty());
    // One entry with the later fire date: the refused request neither returned beside it nor took
    // its place.
    QCOMPARE(m_center->pendingRequests(), QList<NotificationRequest> {later});
}

void tst_DesktopNotifications::signOutRemovesEveryNotification()
{
    // Has to be called before the session ends, as it is what ties the centre to the store's
    // sign-out.
    m_center->followSignOut(*m_fixture->store);
    QVERIFY(awaitOutcome(m_center->add({QStringLiteral("now"),
                                        QStringLiteral("t"),
                                        QStringLiteral("b"),
                                        {},
                                        false,
                                        std::nullopt,
                                        QString(),
                                        QDateTime()}))
                .value.value_or(false));
    // With a fire date on the next day this request waits in the centre, and the service has not
    // heard of it.
    QVERIFY(awaitOutcome(m_center->add({QStringLiteral("later"),
                                        QStringLiteral("t"),
                                        QStringLiteral("b"),
                                        {},
                                        true,
                                        shanghai(2026, 12, 17, 9, 0),
                                        QString(),
                                        QDateTime()}))
                .value.value_or(false));
    // Another sign-in keeps them; sign-out removes all.
    m_fixture->signIn(QStringLiteral("u2"));
    QCOMPARE(m_center->pendingRequests().size(), 1);
    m_fixture->store->clearSession();
    // Both lists are empty as soon as clearSession returns, without waiting for the bus.
    QVERIFY(m_center->pendingRequests().isEmpty());
    QVERIFY(m_center->deliveredNotifications().isEmpty());
    // Only the notification that was shown has an id at the service, so one close is sent and not
    // two.
    QTRY_COMPARE(m_service->closed, QList<uint> {m_service->notified.first().id});
}

void tst_DesktopNotifications::untitledReminderNamesOneTask_data()
{
    // The language is carried as an int and turned back into AppLanguage in the case.
    QTest::addColumn<int>("language");
    QTest::newRow("English") << int(AppLanguage::English);
    QTest::newRow("Traditional") << int(AppLanguage::TraditionalChinese);
    QTest::newRow("Simplified") << int(AppLanguage::SimplifiedChinese);
}

void tst_DesktopNotifications::untitledReminderNamesOneTask()
{
    // A task without a note is named "任务", and a reminder reads the same in every interface
    // language.
    QFETCH(int, language);
    QSettings settings;
    storeAppLanguage(settings, AppLanguage(language));
    // A failed QCOMPARE returns from the function at once, so the guard restores the language on
    // that path as well.
    const auto restore = qScopeGuard([&] { storeAppLanguage(settings, AppLanguage::System); });
    // The candidate is filled in by hand: reminderRequest builds the texts from its arguments,
    // without a store or a centre.
    DeadlineReminderCandidate candidate;
    candidate.identifier = QStringLiteral("deadline:untitled");
    candidate.isOverdue = true;
    const QDateTime now(QDate(2025, 3, 5), QTime(10, 0), QTimeZone("Asia/Shanghai"));
    // No project name is given, so nothing stands before the name of the task in the body.
    NotificationRequest request
        = DeadlineReminders::reminderRequest(candidate, QStringLiteral("account"), QString(), now);
    QCOMPARE(request.title, QStringLiteral("任务已逾期！"));
    QCOMPARE(request.body, QStringLiteral("任务已逾期，请尽快处理。"));
    candidate.isOverdue = false;
    // The blank before the note and the line break after it are trimmed, so the body starts with
    // 口播.
    candidate.task.note() = QStringLiteral(" 口播\n");
    request
        = DeadlineReminders::reminderRequest(candidate, QStringLiteral("account"), QString(), now);
    QCOMPARE(request.title, QStringLiteral("任务即将逾期！"));
    QCOMPARE(request.body, QStringLiteral("口播今天截止，请及时处理！"));
}

void tst_DesktopNotifications::remotePushSilencesLocalNotifications()
{
    // The case needs a store of its own, signed in as a sample member that the local service
    // already knows by its token.
    NoticeTestStore fixture(shanghai(2026, 12, 16, 8, 0));
    // With a token given, signIn makes no member and does not look at the open id, which is why
    // that stays empty. The session takes the place of the one for u1 that the constructor opened.
    fixture.signIn(QString(), false, SampleOrganisation::tokenFor(SampleOrganisation::cameraId));
    TodayTask task = ownTask(QStringLiteral("recDue"));
    task.assigneeIds() = {SampleOrganisation::cameraId};
    task.dueDate() = shanghai(2026, 12, 16, 18, 0);
    fixture.setTasks({task});
    QVERIFY(awaitOutcome(DeadlineReminders::scheduleDeadlineReminders(
                             *fixture.store, fixture.clock.now(), *m_center, {}))
                .finished);
    QCOMPARE(m_center->pendingRequests().size(), 2);
    const QString receiptsKey = NoticeSettingsKeys::deadlineReceipts(SampleOrganisation::cameraId);
    // Read before the device is registered, so that the later check can show that the pass left
    // the receipts as they were.
    const QVariant receipts = NoticeSettingsFile::value(receiptsKey);

    // The service now pushes to this device: the account's pending reminders go, receipts stay,
    // and no new-notice notification is raised.
    QVERIFY(awaitOutcome(fixture.store->profile().registerPushDevice(
                             QStringLiteral("0a1b2c3d"), QStringLiteral("production"), true))
                .finished);
    QVERIFY(fixture.store->receivesRemoteNotifications());
    QVERIFY(awaitOutcome(DeadlineReminders::scheduleDeadlineReminders(
                             *fixture.store, fixture.clock.now(), *m_center, {}))
                .finished);
    // Both reminders that waited before the registration are withdrawn, and no new ones take their
    // place.
    QVERIFY(m_center->pendingRequests().isEmpty());
    QCOMPARE(NoticeSettingsFile::value(receiptsKey), receipts);
    const NoticeItem fresh {task, NoticeKind::Fresh, std::nullopt};
    // The permission is still on and the notice is new, so it is the remote push alone that keeps
    // this pass from posting.
    QVERIFY(awaitOutcome(postPass(fixture, {fresh}, NoticeKind::Fresh)).finished);
    QVERIFY(m_service->notified.isEmpty());
}

// The cases need an event loop for the bus but no display, so a QCoreApplication is enough. The
// moc file is included below because the classes with Q_OBJECT are declared in this source file
// and not in a header.
QTEST_GUILESS_MAIN(tst_DesktopNotifications)
#include "tst_DesktopNotifications.moc"
