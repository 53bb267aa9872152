/*
 * Runs a StoredSessionWriter through scripted steps and checks which task cursor QSettings holds
 * once the off-thread work has drained. Each row asks for its steps back to back, waits in
 * settle(), then reads the entry through a separate QSettings object. The rows share one settings
 * file, so init() empties it before each.
 */
#include "OffThread.h"
#include "StoredSession.h"
#include "StoredSessionWriter.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

namespace {

StoredSession::Entry entryWith(const QString &cursor)
{
    return StoredSession::Entry {{QStringLiteral("openId"), QStringLiteral("u1")},
                                 {QStringLiteral("taskCursor"), cursor}};
}

std::optional<QString> savedCursor()
{
    QSettings settings;
    settings.sync();
    const std::optional<StoredSession::Entry> entry = StoredSession::readEntry(settings);
    if (!entry)
        return std::nullopt;
    return entry->value(QStringLiteral("taskCursor"));
}

// A timeout does not fail here, as the wait's result is dropped; the caller's comparison has to
// catch it. The second round covers work started by events the first one delivered.
void settle()
{
    for (int round = 0; round < 2; ++round) {
        (void)QTest::qWaitFor([] { return OffThread::pending() == 0; }, 5000);
        QCoreApplication::processEvents();
    }
}

} // namespace

// The session entry is written beside the GUI thread; the order of writes and removals is the
// order they were asked for.
class tst_StoredSessionWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void writesLandInTheOrderAsked_data();
    void writesLandInTheOrderAsked();
};

void tst_StoredSessionWriter::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // These names pick the file a default-constructed QSettings opens, so they are set before the
    // first one is made. The process id keeps parallel runs apart.
    QCoreApplication::setOrganizationName(QStringLiteral("kelvra-tests"));
    QCoreApplication::setApplicationName(
        QStringLiteral("stored-session-writer-%1").arg(QCoreApplication::applicationPid()));
}

void tst_StoredSessionWriter::init()
{
    QSettings().clear();
}

void tst_StoredSessionWriter::cleanupTestCase()
{
    QFile::remove(QSettings().fileName());
}

void tst_StoredSessionWriter::writesLandInTheOrderAsked_data()
{
    QTest::addColumn<QStringList>("steps");
    // No value means no stored entry.
    QTest::addColumn<std::optional<QString>>("saved");
    QTest::newRow("one write") << QStringList {"1"} << std::optional<QString>("1");
    QTest::newRow("the latest of many") << QStringList {"1", "2", "3"} << std::optional<QString>("3");
    QTest::newRow("a removal after writes") << QStringList {"1", "2", "remove"}
                                            << std::optional<QString>();
    QTest::newRow("a write after a removal") << QStringList {"1", "remove", "4"}
                                             << std::optional<QString>("4");
    // Destroying the writer must not drop the write still waiting: 2 is expected, not 1.
    QTest::newRow("gone with a write waiting") << QStringList {"1", "2", "gone"}
                                               << std::optional<QString>("2");
    QTest::newRow("gone after a removal") << QStringList {"1", "remove", "gone"}
                                          << std::optional<QString>();
}

void tst_StoredSessionWriter::writesLandInTheOrderAsked()
{
    QFETCH(QStringList, steps);
    QFETCH(std::optional<QString>, saved);
    // Every step is asked for in one stretch of the GUI thread, while the first write may
    // still be on its way.
    auto writer = std::make_unique<StoredSessionWriter>();
    // "gone" leaves the pointer null, so it can only be a row's last step: a write or removal
    // after it would dereference null.
    for (const QString &step : std::as_const(steps)) {
        if (step == QStringLiteral("remove"))
            writer->remove();
        else if (step == QStringLiteral("gone"))
            writer.reset();
        else
            writer->write(entryWith(step));
    }
    settle();
    QCOMPARE(savedCursor(), saved);
    // Nothing lands later.
    writer.reset();
    settle();
    QCOMPARE(savedCursor(), saved);
}

QTEST_GUILESS_MAIN(tst_StoredSessionWriter)
#include "tst_StoredSessionWriter.moc"
