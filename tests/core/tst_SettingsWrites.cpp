#include "SettingsWrites.h"

#include <QtTest>

#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <atomic>
#include <thread>

// Settings written beside the GUI thread: read back at once wherever they are read, landed in
// the file in the order they were made.
class tst_SettingsWrites : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { nameSettings(); }

    void init()
    {
        SettingsWrites::flush();
        QSettings().clear();
    }

    void cleanupTestCase()
    {
        SettingsWrites::flush();
        QFile::remove(QSettings().fileName());
    }

    void aValueReadsBackBeforeItLands()
    {
        QSettings().setValue(QStringLiteral("k"), 1);
        SettingsWrites::setValue(QStringLiteral("k"), 2);
        QCOMPARE(SettingsWrites::value(QStringLiteral("k")).toInt(), 2);
        // On another thread too: a worker reads what the GUI thread chose.
        std::atomic<int> seen {0};
        std::thread([&seen] { seen = SettingsWrites::value(QStringLiteral("k")).toInt(); }).join();
        QCOMPARE(seen.load(), 2);
        // It lands without being asked to.
        QTRY_COMPARE(QSettings().value(QStringLiteral("k")).toInt(), 2);
        QCOMPARE(SettingsWrites::value(QStringLiteral("k")).toInt(), 2);
    }

    void aRemovalReadsAsAbsent()
    {
        QSettings().setValue(QStringLiteral("gone"), 5);
        SettingsWrites::remove(QStringLiteral("gone"));
        QVERIFY(!SettingsWrites::value(QStringLiteral("gone")).isValid());
        QCOMPARE(SettingsWrites::value(QStringLiteral("gone"), 7).toInt(), 7);
        SettingsWrites::flush();
        QVERIFY(!QSettings().contains(QStringLiteral("gone")));
        // A key never written through here reads the file's value.
        QSettings().setValue(QStringLiteral("plain"), 3);
        QCOMPARE(SettingsWrites::value(QStringLiteral("plain")).toInt(), 3);
    }

    // Writes land in order: the last of many quick changes of a key is the one kept, and a
    // removal after a value takes it away.
    void writesLandInTheirOrder()
    {
        for (int i = 1; i <= 200; ++i) {
            SettingsWrites::setValue(QStringLiteral("n"), i);
            SettingsWrites::setValue(QStringLiteral("m%1").arg(i % 3), i);
            if (i % 50 == 0)
                QCoreApplication::processEvents();
        }
        SettingsWrites::setValue(QStringLiteral("x"), 1);
        SettingsWrites::remove(QStringLiteral("x"));
        QCOMPARE(SettingsWrites::value(QStringLiteral("n")).toInt(), 200);
        SettingsWrites::flush();
        const QSettings settings;
        QCOMPARE(settings.value(QStringLiteral("n")).toInt(), 200);
        QCOMPARE(settings.value(QStringLiteral("m0")).toInt(), 198);
        QCOMPARE(settings.value(QStringLiteral("m1")).toInt(), 199);
        QCOMPARE(settings.value(QStringLiteral("m2")).toInt(), 200);
        QVERIFY(!settings.contains(QStringLiteral("x")));
        // Once landed, the file is what is read: a change made to it elsewhere shows.
        QSettings().setValue(QStringLiteral("n"), 9);
        QCOMPARE(SettingsWrites::value(QStringLiteral("n")).toInt(), 9);
    }

    // A program that sets a value and ends at once, without a quit announced, still leaves it
    // in the file: the workers' queue is not waited for at exit.
    void aWriteMadeJustBeforeTheEndLands()
    {
#if defined(__SANITIZE_THREAD__)
        QSKIP("The thread checker's runtime does not survive a fork of a threaded process");
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
        QSKIP("The thread checker's runtime does not survive a fork of a threaded process");
#endif
#endif
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--write-and-exit"), QStringLiteral("last"),
                     QStringLiteral("kept")});
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(QSettings().value(QStringLiteral("last")).toString(), QStringLiteral("kept"));
    }

public:
    static void nameSettings()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("kelvra-tests"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_SettingsWrites"));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--write-and-exit") == 0) {
        tst_SettingsWrites::nameSettings();
        SettingsWrites::setValue(QString::fromUtf8(argv[2]), QString::fromUtf8(argv[3]));
        return 0;
    }
    tst_SettingsWrites test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_SettingsWrites.moc"
