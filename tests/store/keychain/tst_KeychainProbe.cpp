/*
 * Checks how the probe and the start-up read tell a missing Secret Service from one that is
 * activatable, running or hanging. Each probe case with a bus starts its own dbus-daemon, offers
 * or registers names on it and looks at it through a second connection. The start-up reads use one
 * more such daemon, which initTestCase installs as the process's session bus before anything else
 * connects.
 */
#include "SecretServiceProbe.h"
#include "SessionTokenKeychain.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <memory>

namespace {

// Taken from the probe itself, so the tests offer exactly the name it looks for.
const QString secretsName = QString::fromLatin1(SecretServiceProbe::serviceName);

// A dbus-daemon of the test's own whose only activatable names are the given ones.
class PrivateBus
{
public:
    explicit PrivateBus(QStringList activatable = {})
        : m_activatable(std::move(activatable))
    { }
    // Connections are dropped by name before their daemon goes. The wait lets the process end
    // before the members are destroyed, and the temporary directory with its socket and files goes
    // after the process object.
    ~PrivateBus()
    {
        for (const QString &name : std::as_const(m_connections))
            QDBusConnection::disconnectFromBus(name);
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    // Writes the configuration, starts the daemon and returns once it has printed its address; a
    // step that fails gives false. Call it before address() or connect(), which have nothing to
    // use until then.
    bool start()
    {
        if (!m_dir.isValid() || !QDir(m_dir.path()).mkdir(QStringLiteral("services")))
            return false;
        // A service file makes a name activatable. Its program is /bin/false, so the name can be
        // listed but nothing would ever come to own it through activation.
        for (const QString &name : std::as_const(m_activatable)) {
            QFile service(m_dir.filePath(QStringLiteral("services/%1.service").arg(name)));
            if (!service.open(QIODevice::WriteOnly))
                return false;
            service.write(
                QStringLiteral("[D-BUS Service]\nName=%1\nExec=/bin/false\n").arg(name).toUtf8());
        }
        QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        // Both %1 marks take the temporary directory, where the daemon makes its socket and finds
        // the service files. The policy lets a client own any name, which the tests need to
        // register theirs.
        config.write(QStringLiteral(
                         "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                         "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/"
                         "busconfig.dtd\">\n<busconfig><type>session</type>"
                         "<listen>unix:dir=%1</listen><servicedir>%1/services</servicedir>"
                         "<policy context=\"default\"><allow send_destination=\"*\"/><allow "
                         "eavesdrop=\"true\"/>"
                         "<allow own=\"*\"/></policy></busconfig>\n")
                         .arg(m_dir.path())
                         .toUtf8());
        // Closing flushes the text to disk; the daemon reads the file while this object still
        // exists.
        config.close();
        // Without forking, the daemon stays the child that the destructor kills. Its address goes
        // to descriptor 1, the standard output read below.
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + config.fileName(),
                        QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(5000))
            return false;
        // Output may arrive in pieces, so this waits for a whole line, with up to five seconds for
        // each piece.
        while (!m_daemon.canReadLine()) {
            if (!m_daemon.waitForReadyRead(5000))
                return false;
        }
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        return !m_address.isEmpty();
    }

    QString address() const { return m_address; }

    QDBusConnection connect()
    {
        // Qt hands back the existing connection for a name it already knows, so a fresh name makes
        // each caller a separate client of the bus.
        const QString name = QUuid::createUuid().toString();
        m_connections << name;
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    QStringList m_activatable;
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};

// Takes every call and never answers, as a Secret Service that hangs.
class SilentObject final : public QDBusVirtualObject
{
public:
    QString introspect(const QString &) const override { return {}; }
    // True tells Qt the call was handled, so it sends no error reply and the caller waits until
    // its own time-out.
    bool handleMessage(const QDBusMessage &, const QDBusConnection &) override { return true; }
};

} // namespace

// Whether a Secret Service can answer, known from the bus daemon before any keychain job: on
// buses of the test's own, one of which is the process's session bus.
class TestKeychainProbe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void probe_data();
    void probe();
    void noSecretServiceStartsNoRead();
    void silentSecretServiceCostsTheStartupWaitOnly();

private:
    // Kept for all the tests, since the process's session connection stays on this daemon.
    std::unique_ptr<PrivateBus> m_sessionBus;
};

void TestKeychainProbe::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        QSKIP("dbus-daemon is not installed");
    // The process's session bus is a bare bus of this test, before anything connects to one.
    m_sessionBus = std::make_unique<PrivateBus>();
    QVERIFY(m_sessionBus->start());
    // Qt reads this variable when the session bus is first asked for and keeps that connection, so
    // it must be set before the next line.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_sessionBus->address().toUtf8());
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

void TestKeychainProbe::probe_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<SecretServiceProbe::Answer>("answer");
    QTest::newRow("no bus") << "none" << SecretServiceProbe::Answer::NoBus;
    QTest::newRow("bus without the name") << "bare" << SecretServiceProbe::Answer::Absent;
    QTest::newRow("other names only") << "other" << SecretServiceProbe::Answer::Absent;
    QTest::newRow("activatable") << "activatable" << SecretServiceProbe::Answer::Activatable;
    QTest::newRow("running") << "running" << SecretServiceProbe::Answer::Running;
}

void TestKeychainProbe::probe()
{
    QFETCH(QString, bus);
    QFETCH(SecretServiceProbe::Answer, answer);

    if (bus == "none") {
        // No connection was ever made under this name, so the object is a disconnected one.
        const QDBusConnection none(QStringLiteral("kelvra-no-bus"));
        QCOMPARE(SecretServiceProbe::look(none), answer);
        return;
    }
    QStringList activatable;
    // The "other" case offers a name that extends the real one, and below owns another such name.
    // A match by prefix would take either for a Secret Service; Absent shows that the whole name
    // counts.
    if (bus == "activatable")
        activatable << secretsName;
    else if (bus == "other")
        activatable << QStringLiteral("org.freedesktop.secrets.other");
    PrivateBus daemon(activatable);
    QVERIFY(daemon.start());
    QDBusConnection owner = daemon.connect();
    if (bus == "running")
        QVERIFY(owner.registerService(secretsName));
    else if (bus == "other")
        QVERIFY(owner.registerService(QStringLiteral("org.freedesktop.secretsX")));
    QCOMPARE(SecretServiceProbe::look(daemon.connect()), answer);
}

void TestKeychainProbe::noSecretServiceStartsNoRead()
{
    // The time-out is long on purpose: the answer comes from the bus daemon, not from waiting.
    SessionTokenKeychain keychain(QStringLiteral("kelvra-tests"), QStringLiteral("probe"));
    const auto read = keychain.readAtStartup(60000, QDBusConnection::sessionBus());
    QCOMPARE(read.outcome, SessionTokenKeychain::StartupRead::Outcome::NoSecretService);
    QCOMPARE(read.token, std::nullopt);

    const QDBusConnection none(QStringLiteral("kelvra-no-bus"));
    QCOMPARE(keychain.readAtStartup(60000, none).outcome,
             SessionTokenKeychain::StartupRead::Outcome::NoSecretService);
}

void TestKeychainProbe::silentSecretServiceCostsTheStartupWaitOnly()
{
    QDBusConnection owner = m_sessionBus->connect();
    SilentObject silent;
    // SubPath sends calls for every path under the root to the silent object. It is registered
    // before the name, so whoever sees the name already finds the object behind it.
    QVERIFY(owner.registerVirtualObject(QStringLiteral("/"), &silent, QDBusConnection::SubPath));
    QVERIFY(owner.registerService(secretsName));
    QCOMPARE(SecretServiceProbe::look(QDBusConnection::sessionBus()),
             SecretServiceProbe::Answer::Running);

    SessionTokenKeychain keychain(QStringLiteral("kelvra-tests"), QStringLiteral("probe"));
    const auto read = keychain.readAtStartup(SessionTokenKeychain::startupTimeoutMilliseconds);
    QCOMPARE(read.outcome, SessionTokenKeychain::StartupRead::Outcome::NoAnswer);
    QCOMPARE(read.token, std::nullopt);
    // Leaves the shared bus bare again, and unhooks the silent object before it goes out of scope.
    owner.unregisterService(secretsName);
    owner.unregisterObject(QStringLiteral("/"), QDBusConnection::UnregisterTree);
}

QTEST_GUILESS_MAIN(TestKeychainProbe)
#include "tst_KeychainProbe.moc"
