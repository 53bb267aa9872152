#include "CountingWriter.h"
#include "NoticeMemory.h"
#include "NoticeSettingsFile.h"
#include "NoticeSettingsKeys.h"

#include <QSettings>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

const QString datesKey = QStringLiteral("kelvra.noticeDates.u1");
const QString pingedKey = QStringLiteral("kelvra.pingedNotices.u1.新任务");

} // namespace

class tst_NoticeMemory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void storedFormatIsUnchanged();
    void keysOfTheProgramsSettingsMoveToTheNoticeFile();
    void storedValuesAreReadBack_data();
    void storedValuesAreReadBack();
    void keysAreReadOnce();
    void valuesReadBesideAreAdopted();
    void changesOfOneFrameAreWrittenOnce();
    void heldMemoryWritesOnceWhenReleased();
    void pendingChangesAreWrittenWhenTheMemoryGoes();
    void writesBesideTheGuiThreadKeepTheirOrder();
};

void tst_NoticeMemory::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("kelvra"));
    QCoreApplication::setApplicationName(
        QStringLiteral("notice-memory-test-%1").arg(QCoreApplication::applicationPid()));
}

void tst_NoticeMemory::cleanupTestCase()
{
    QFile::remove(QSettings().fileName());
    QFile::remove(NoticeSettingsFile::fileName());
}

void tst_NoticeMemory::init()
{
    QSettings().clear();
    QSettings(NoticeSettingsFile::fileName(), QSettings::IniFormat).clear();
}

void tst_NoticeMemory::storedFormatIsUnchanged()
{
    {
        NoticeMemory memory;
        memory.setNumber(datesKey, QStringLiteral("rec1:临期"), 1797386400000.0);
        memory.setNumber(datesKey, QStringLiteral("rec2:逾期"), 1797386460000.0);
        memory.addText(pingedKey, QStringLiteral("sigA"), NoticeMemory::Texts::SkipOthers);
        memory.addText(pingedKey, QStringLiteral("sigB"), NoticeMemory::Texts::SkipOthers);
        memory.addText(pingedKey, QStringLiteral("sigA"), NoticeMemory::Texts::SkipOthers);
        QCoreApplication::processEvents();
    }
    // Read back from the file, as the next launch does: a dictionary of milliseconds as
    // numbers, and the texts as a list in the order they came, each once. The notice file holds
    // them, the program's settings nothing.
    QSettings settings;
    settings.sync();
    QVERIFY(settings.allKeys().isEmpty());
    const QSettings reread(NoticeSettingsFile::fileName(), QSettings::IniFormat);
    QVERIFY(reread.fileName() != settings.fileName());
    QCOMPARE(QFileInfo(reread.fileName()).dir(), QFileInfo(settings.fileName()).dir());
    const QVariant dates = reread.value(datesKey);
    QCOMPARE(dates.typeId(), QMetaType::QVariantMap);
    QCOMPARE(dates.toMap(),
             (QVariantMap {{QStringLiteral("rec1:临期"), 1797386400000.0},
                           {QStringLiteral("rec2:逾期"), 1797386460000.0}}));
    QCOMPARE(dates.toMap().value(QStringLiteral("rec1:临期")).typeId(), QMetaType::Double);
    QCOMPARE(reread.value(pingedKey).toStringList(),
             (QStringList {QStringLiteral("sigA"), QStringLiteral("sigB")}));
    QCOMPARE(reread.allKeys().size(), 2);
}

// Keys an earlier version stored in the program's settings are read from there until the memory
// writes them, which moves them to the notice file; the program's other settings stay.
void tst_NoticeMemory::keysOfTheProgramsSettingsMoveToTheNoticeFile()
{
    const QString clearedKey = NoticeSettingsKeys::clearedNotices(QStringLiteral("u1"));
    const QString otherKey = QStringLiteral("kelvra.session");
    {
        QSettings program;
        program.setValue(datesKey, QVariantMap {{QStringLiteral("old"), 1.0}});
        program.setValue(clearedKey, QStringList {QStringLiteral("n1")});
        program.setValue(otherKey, QStringLiteral("kept"));
    }
    {
        NoticeMemory memory;
        QCOMPARE(memory.numbers(datesKey).keys(), QStringList {QStringLiteral("old")});
        QCOMPARE(NoticeMemory::readStored({clearedKey}).value(clearedKey).toStringList(),
                 QStringList {QStringLiteral("n1")});
        memory.setNumber(datesKey, QStringLiteral("new"), 2.0);
        memory.flush();
    }
    const QSettings program;
    const QSettings notices(NoticeSettingsFile::fileName(), QSettings::IniFormat);
    QVERIFY(!program.contains(datesKey));
    QCOMPARE(notices.value(datesKey).toMap().keys(), (QStringList {"new", "old"}));
    // Not written yet: still read from where it was.
    QVERIFY(!notices.contains(clearedKey));
    QCOMPARE(program.value(clearedKey).toStringList(), QStringList {QStringLiteral("n1")});
    QCOMPARE(NoticeSettingsFile::value(clearedKey).toStringList(),
             QStringList {QStringLiteral("n1")});
    QCOMPARE(program.value(otherKey).toString(), QStringLiteral("kept"));
    // Once moved, the notice file's value is the one read, whatever the old place holds.
    QSettings().setValue(datesKey, QVariantMap {{QStringLiteral("stale"), 3.0}});
    NoticeMemory again;
    QCOMPARE(again.numbers(datesKey).keys(), (QStringList {"new", "old"}));
}

void tst_NoticeMemory::storedValuesAreReadBack_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("reading");
    QTest::addColumn<QStringList>("texts");

    const int strict = int(NoticeMemory::Texts::AllOrNothing);
    const int lenient = int(NoticeMemory::Texts::SkipOthers);
    const QStringList two {QStringLiteral("a"), QStringLiteral("b")};
    const QVariantList mixed {QStringLiteral("a"), 7, QStringLiteral("b")};
    QTest::newRow("list, strict") << QVariant(two) << strict << two;
    QTest::newRow("list, lenient") << QVariant(two) << lenient << two;
    QTest::newRow("bare text, strict")
        << QVariant(QStringLiteral("a")) << strict << QStringList {QStringLiteral("a")};
    QTest::newRow("bare text, lenient")
        << QVariant(QStringLiteral("a")) << lenient << QStringList {QStringLiteral("a")};
    QTest::newRow("mixed, strict") << QVariant(mixed) << strict << QStringList();
    QTest::newRow("mixed, lenient") << QVariant(mixed) << lenient << two;
    QTest::newRow("number, strict") << QVariant(42) << strict << QStringList();
    QTest::newRow("number, lenient") << QVariant(42) << lenient << QStringList();
}

void tst_NoticeMemory::storedValuesAreReadBack()
{
    QFETCH(QVariant, stored);
    QFETCH(int, reading);
    QFETCH(QStringList, texts);
    QSettings().setValue(pingedKey, stored);
    NoticeMemory memory;
    const auto rule = NoticeMemory::Texts(reading);
    QCOMPARE(memory.texts(pingedKey, rule), texts);
    QCOMPARE(memory.textSet(pingedKey, rule), QSet<QString>(texts.cbegin(), texts.cend()));

    // Numbers as the older builds stored them, whole or not; a dictionary holding anything
    // else reads as empty.
    QSettings().setValue(
        datesKey, QVariantMap {{QStringLiteral("x"), 1700000000000.0}, {QStringLiteral("y"), 5}});
    QCOMPARE(memory.numbers(datesKey).value(QStringLiteral("x")).toDouble(), 1700000000000.0);
    QCOMPARE(memory.numbers(datesKey).value(QStringLiteral("y")).toInt(), 5);
    const QString otherKey = NoticeSettingsKeys::noticeDates(QStringLiteral("u2"));
    QSettings().setValue(
        otherKey,
        QVariantMap {{QStringLiteral("x"), 1.0}, {QStringLiteral("y"), QStringLiteral("soon")}});
    QVERIFY(memory.numbers(otherKey).isEmpty());
}

void tst_NoticeMemory::keysAreReadOnce()
{
    QSettings().setValue(datesKey, QVariantMap {{QStringLiteral("x"), 1.0}});
    NoticeMemory memory;
    QCOMPARE(memory.numbers(datesKey).size(), 1);
    // A later change of the file is not read again; the memory's own change is kept whole.
    QSettings().setValue(datesKey, QVariantMap {});
    memory.setNumber(datesKey, QStringLiteral("z"), 2.0);
    QCOMPARE(memory.numbers(datesKey).keys(), (QStringList {"x", "z"}));
    QCOMPARE(memory.revision(datesKey), quint64(1));
    memory.removeNumber(datesKey, QStringLiteral("absent"));
    QCOMPARE(memory.revision(datesKey), quint64(1));
    memory.flush();
    QCOMPARE(NoticeSettingsFile::value(datesKey).toMap().keys(), (QStringList {"x", "z"}));
}

void tst_NoticeMemory::valuesReadBesideAreAdopted()
{
    const QString absentKey = NoticeSettingsKeys::clearedNotices(QStringLiteral("u1"));
    const QString heldKey = NoticeSettingsKeys::noticeDates(QStringLiteral("u2"));
    QSettings().setValue(datesKey, QVariantMap {{QStringLiteral("x"), 1.0}});
    QSettings().setValue(pingedKey, QVariantList {QStringLiteral("a"), 7, QStringLiteral("b")});
    QSettings().setValue(heldKey, QVariantMap {{QStringLiteral("kept"), 3.0}});
    NoticeMemory memory;
    QCOMPARE(memory.numbers(heldKey).keys(), QStringList {QStringLiteral("kept")});

    // Read on another thread, as a worker reads them.
    QHash<QString, QVariant> stored;
    std::thread reader(
        [&] { stored = NoticeMemory::readStored({datesKey, pingedKey, absentKey, heldKey}); });
    reader.join();
    QCOMPARE(stored.size(), 4);
    QVERIFY(!stored.value(absentKey).isValid());
    QVERIFY(!memory.holds(datesKey));
    memory.adoptStored(stored);
    QVERIFY(memory.holds(datesKey) && memory.holds(pingedKey) && memory.holds(absentKey));

    // What was adopted is what the memory reads, as stored and by the same rules, though the
    // file changed since; a key it held keeps its own value.
    QSettings().setValue(datesKey, QVariantMap {});
    QSettings().setValue(pingedKey, QStringList {QStringLiteral("later")});
    QSettings().setValue(heldKey, QVariantMap {});
    QCOMPARE(memory.numbers(datesKey).keys(), QStringList {QStringLiteral("x")});
    QCOMPARE(memory.texts(pingedKey, NoticeMemory::Texts::SkipOthers),
             (QStringList {QStringLiteral("a"), QStringLiteral("b")}));
    QVERIFY(memory.textSet(absentKey, NoticeMemory::Texts::AllOrNothing).isEmpty());
    QCOMPARE(memory.numbers(heldKey).keys(), QStringList {QStringLiteral("kept")});
    QCOMPARE(memory.revision(datesKey), quint64(0));

    // Adopted once: a key read from its adopted value is not replaced by a later adoption.
    memory.adoptStored({{datesKey, QVariantMap {{QStringLiteral("y"), 2.0}}}});
    QCOMPARE(memory.numbers(datesKey).keys(), QStringList {QStringLiteral("x")});
}

void tst_NoticeMemory::changesOfOneFrameAreWrittenOnce()
{
    CountingWriter counting;
    NoticeMemory memory(counting.writer());
    for (int index = 0; index < 5000; ++index)
        memory.setNumber(datesKey, QStringLiteral("rec%1:新任务").arg(index), 1000.0 + index);
    memory.addText(pingedKey, QStringLiteral("sig"), NoticeMemory::Texts::SkipOthers);
    QVERIFY(counting.writes.isEmpty());
    QVERIFY(memory.hasPendingWrites());

    QCoreApplication::processEvents();
    memory.waitForWrites();
    QCOMPARE(counting.writes.size(), 1);
    QCOMPARE(counting.writes.first().keys(), (QStringList {datesKey, pingedKey}));
    QCOMPARE(counting.writes.first().value(datesKey).toMap().size(), 5000);
    QVERIFY(!memory.hasPendingWrites());

    // Nothing changed: nothing written; the next change is a batch of its own.
    QCoreApplication::processEvents();
    memory.waitForWrites();
    QCOMPARE(counting.writes.size(), 1);
    memory.setNumber(datesKey, QStringLiteral("late"), 1.0);
    QCoreApplication::processEvents();
    memory.waitForWrites();
    QCOMPARE(counting.writes.size(), 2);
    QCOMPARE(counting.writes.last().value(datesKey).toMap().size(), 5001);
}

void tst_NoticeMemory::heldMemoryWritesOnceWhenReleased()
{
    CountingWriter counting;
    NoticeMemory memory(counting.writer());
    // Two passes overlap; changes over several frames wait for the last to end.
    memory.hold();
    memory.hold();
    for (int frame = 0; frame < 3; ++frame) {
        memory.addText(pingedKey, QStringLiteral("sig%1").arg(frame),
                       NoticeMemory::Texts::SkipOthers);
        QCoreApplication::processEvents();
    }
    memory.release();
    QCoreApplication::processEvents();
    memory.waitForWrites();
    QVERIFY(counting.writes.isEmpty());
    memory.release();
    QCOMPARE(counting.writes.size(), 1);
    QCOMPARE(counting.writes.first().value(pingedKey).toStringList(),
             (QStringList {"sig0", "sig1", "sig2"}));
    // An unmatched release does not go below nothing held.
    memory.release();
    memory.addText(pingedKey, QStringLiteral("sig3"), NoticeMemory::Texts::SkipOthers);
    QCoreApplication::processEvents();
    memory.waitForWrites();
    QCOMPARE(counting.writes.size(), 2);
}

void tst_NoticeMemory::pendingChangesAreWrittenWhenTheMemoryGoes()
{
    CountingWriter counting;
    {
        NoticeMemory memory(counting.writer());
        memory.setNumber(datesKey, QStringLiteral("rec1:临期"), 5.0);
        memory.hold(); // a pass still running when the program ends
        memory.setNumber(datesKey, QStringLiteral("rec2:临期"), 6.0);
    }
    QCOMPARE(counting.writes.size(), 1);
    QCOMPARE(NoticeSettingsFile::value(datesKey).toMap().size(), 2);
    // The write armed for the frame went with the memory.
    QCoreApplication::processEvents();
    QCOMPARE(counting.writes.size(), 1);
}

void tst_NoticeMemory::writesBesideTheGuiThreadKeepTheirOrder()
{
    // The write after a frame is made on a worker thread. While it is still being made, two
    // more frames change the same key and then a flush comes: the later frames' values wait as
    // one batch, the flush waits for the write in hand, and the newest value is stored last.
    QThread *const gui = QThread::currentThread();
    std::atomic<bool> started {false};
    std::mutex guard;
    QList<double> values;
    bool firstOnGui = true;
    NoticeMemory memory([&](const QVariantMap &batch) {
        const bool onGui = QThread::currentThread() == gui;
        if (!started.exchange(true)) {
            firstOnGui = onGui;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        {
            const std::lock_guard lock(guard);
            values << batch.value(datesKey).toMap().value(QStringLiteral("x")).toDouble();
        }
        QSettings settings;
        for (auto it = batch.cbegin(); it != batch.cend(); ++it)
            settings.setValue(it.key(), it.value());
    });
    memory.setNumber(datesKey, QStringLiteral("x"), 1.0);
    QCoreApplication::processEvents();
    QVERIFY(!memory.hasPendingWrites());
    QTRY_VERIFY_WITH_TIMEOUT(started.load(), 10000);
    memory.setNumber(datesKey, QStringLiteral("x"), 2.0);
    QCoreApplication::processEvents();
    memory.setNumber(datesKey, QStringLiteral("x"), 3.0);
    QCoreApplication::processEvents();
    memory.setNumber(datesKey, QStringLiteral("x"), 4.0);
    memory.flush();

    QVERIFY(!firstOnGui);
    {
        const std::lock_guard lock(guard);
        QCOMPARE(values, (QList<double> {1.0, 3.0, 4.0}));
    }
    QCOMPARE(NoticeSettingsFile::value(datesKey).toMap().value(QStringLiteral("x")).toDouble(),
             4.0);
    // Nothing is left to write.
    QCoreApplication::processEvents();
    memory.waitForWrites();
    const std::lock_guard lock(guard);
    QCOMPARE(values.size(), 3);
}

QTEST_GUILESS_MAIN(tst_NoticeMemory)
#include "tst_NoticeMemory.moc"
