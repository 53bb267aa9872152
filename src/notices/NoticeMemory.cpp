/*
 * Caches settings values by key, collects the changed keys and hands their whole current values to
 * a writer. A change marks its key and arms a zero-delay timer; the timer queues the marked values
 * as one batch, and a worker job drains the queue. flush() goes round the timer: it finishes the
 * queued batches, then writes what is still marked on the caller's thread. The entries, marks and
 * hold count have no lock; only the queue and the writer are shared with the worker, under two
 * mutexes taken in the order `writing`, then `queue`.
 */
#include "NoticeMemory.h"

#include "NoticeSettingsFile.h"
#include "OffThread.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <mutex>

namespace {

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

QVariantMap storedNumbers(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return {};
    QVariantMap map = value.toMap();
    // One entry of another type empties the whole map: {a: 1, b: "2"} reads as nothing, since a
    // text that looks like a number does not count as one.
    for (const QVariant &entry : std::as_const(map)) {
        if (!isNumber(entry))
            return {};
    }
    return map;
}

QStringList storedTexts(const QVariant &value, NoticeMemory::Texts reading)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    if (value.typeId() == QMetaType::QString)
        return {value.toString()};
    if (reading == NoticeMemory::Texts::AllOrNothing && value.typeId() != QMetaType::QVariantList)
        return {};
    // From ["a", 3, "b"], SkipOthers gives a and b, while AllOrNothing gives nothing. A value that
    // converts to no list gives an empty one.
    QStringList texts;
    for (const QVariant &entry : value.toList()) {
        if (entry.typeId() == QMetaType::QString)
            texts << entry.toString();
        else if (reading == NoticeMemory::Texts::AllOrNothing)
            return {};
    }
    return texts;
}

void writeSettings(const QVariantMap &values)
{
    NoticeSettingsFile::write(values);
}

} // namespace

// The batches on their way to the writer. One drain job at a time writes them, first to last,
// holding `writing` for each; flush() takes `writing` too, so that it writes after the batch in
// hand and before any batch still waiting, which it writes itself.
struct NoticeMemory::Writes
{
    explicit Writes(Writer writer)
        : writer(std::move(writer))
    { }

    // Writes the batches that wait, in order. Runs on a worker thread.
    void drain()
    {
        for (;;) {
            // `writing` is taken before the batch leaves the queue, so flush() cannot slip in
            // between and write newer values that this older batch would then overwrite.
            const std::lock_guard hand(writing);
            QVariantMap batch;
            {
                const std::lock_guard lock(queue);
                if (waiting.isEmpty()) {
                    // Cleared under the same lock that found the queue empty: a batch appended
                    // later sees no drain running and starts one, so none is left stranded.
                    draining = false;
                    return;
                }
                batch = waiting.takeFirst();
            }
            writer(batch);
        }
    }

    const Writer writer;
    std::mutex writing;
    std::mutex queue;
    // Guarded by `queue`.
    QList<QVariantMap> waiting;
    bool draining = false;
};

NoticeMemory::NoticeMemory(Writer writer)
    : m_writes(std::make_shared<Writes>(writer ? std::move(writer) : Writer(&writeSettings)))
{
    if (QCoreApplication *app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, &m_receiver, [this] { flush(); });
}

NoticeMemory::~NoticeMemory()
{
    flush();
}

NoticeMemory::Entry &NoticeMemory::numberEntry(const QString &key)
{
    auto found = m_entries.find(key);
    if (found == m_entries.end()) {
        Entry entry;
        entry.numbers = storedNumbers(storedValue(key));
        found = m_entries.insert(key, std::move(entry));
    }
    return *found;
}

// `reading` counts only on the first read of a key; later calls get the entry as it was first
// read.
NoticeMemory::Entry &NoticeMemory::textEntry(const QString &key, Texts reading)
{
    auto found = m_entries.find(key);
    if (found == m_entries.end()) {
        Entry entry;
        entry.isTexts = true;
        entry.texts = storedTexts(storedValue(key), reading);
        entry.textSet = QSet<QString>(entry.texts.cbegin(), entry.texts.cend());
        found = m_entries.insert(key, std::move(entry));
    }
    return *found;
}

// The reference points into the entry table: reading a key not held yet may move the entries and
// leave it dangling.
const QVariantMap &NoticeMemory::numbers(const QString &key)
{
    return numberEntry(key).numbers;
}

void NoticeMemory::setNumber(const QString &key, const QString &id, double value)
{
    Entry &entry = numberEntry(key);
    entry.numbers.insert(id, value);
    changed(key, entry);
}

void NoticeMemory::setNumbers(const QString &key, QVariantMap numbers)
{
    Entry &entry = numberEntry(key);
    // A dictionary of tens of thousands of dates is taken apart beside the GUI thread.
    OffThread::release(std::exchange(entry.numbers, std::move(numbers)));
    changed(key, entry);
}

void NoticeMemory::removeNumber(const QString &key, const QString &id)
{
    Entry &entry = numberEntry(key);
    // Removing an id that is not there leaves the revision and the pending writes alone.
    if (entry.numbers.remove(id) > 0)
        changed(key, entry);
}

const QStringList &NoticeMemory::texts(const QString &key, Texts reading)
{
    return textEntry(key, reading).texts;
}

const QSet<QString> &NoticeMemory::textSet(const QString &key, Texts reading)
{
    return textEntry(key, reading).textSet;
}

void NoticeMemory::addText(const QString &key, const QString &text, Texts reading)
{
    Entry &entry = textEntry(key, reading);
    if (entry.textSet.contains(text))
        return;
    entry.texts << text;
    entry.textSet.insert(text);
    changed(key, entry);
}

bool NoticeMemory::holds(const QString &key) const
{
    return m_entries.contains(key) || m_adopted.contains(key);
}

QHash<QString, QVariant> NoticeMemory::readStored(const QStringList &keys)
{
    return NoticeSettingsFile::values(keys);
}

void NoticeMemory::adoptStored(const QHash<QString, QVariant> &stored)
{
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        // Asked again here because a key may have been read or changed while the worker was
        // reading, and its entry may then be newer.
        if (!holds(it.key()))
            m_adopted.insert(it.key(), it.value());
    }
}

QCoro::Task<void> NoticeMemory::readBeside(QStringList keys)
{
    // The receiver goes with the memory.
    QPointer<QObject> alive(&m_receiver);
    keys.removeIf([this](const QString &key) { return holds(key); });
    if (keys.isEmpty())
        co_return;
    // The worker gets its own copy of the keys and touches no member, since the memory may go
    // during the wait.
    const QHash<QString, QVariant> stored
        = co_await OffThread::run([keys] { return readStored(keys); });
    if (alive)
        adoptStored(stored);
}

QVariant NoticeMemory::storedValue(const QString &key)
{
    const auto adopted = m_adopted.constFind(key);
    if (adopted == m_adopted.cend())
        return NoticeSettingsFile::value(key);
    return m_adopted.take(key);
}

quint64 NoticeMemory::revision(const QString &key) const
{
    const auto found = m_entries.constFind(key);
    return found == m_entries.cend() ? 0 : found->revision;
}

void NoticeMemory::changed(const QString &key, Entry &entry)
{
    ++entry.revision;
    m_dirty.insert(key);
    arm();
}

void NoticeMemory::arm()
{
    // One timer serves all changes until it fires; while held none is started, as the last
    // release() flushes.
    if (m_armed || m_holds > 0)
        return;
    // Without an application no event loop would fire the timer, so the change is written at once.
    if (!QCoreApplication::instance()) {
        flush();
        return;
    }
    m_armed = true;
    QTimer::singleShot(0, &m_receiver, [this] {
        m_armed = false;
        // A hold begun after the timer was armed still counts: the changes stay marked for
        // release().
        if (m_holds == 0)
            writeBeside(takeChanges());
    });
}

void NoticeMemory::hold()
{
    ++m_holds;
}

void NoticeMemory::release()
{
    // A release without a hold is ignored, so the count does not go below zero.
    if (m_holds > 0 && --m_holds == 0)
        flush();
}

QVariantMap NoticeMemory::takeChanges()
{
    // The values are shared copies: the memory's next change of one copies it for itself.
    QVariantMap values;
    for (const QString &key : std::as_const(m_dirty)) {
        const Entry &entry = m_entries[key];
        if (entry.isTexts)
            values.insert(key, entry.texts);
        else
            values.insert(key, entry.numbers);
    }
    m_dirty.clear();
    return values;
}

void NoticeMemory::writeBeside(QVariantMap values)
{
    if (values.isEmpty())
        return;
    {
        const std::lock_guard lock(m_writes->queue);
        // Each value is its key's whole value: a batch still waiting takes the newer ones.
        if (!m_writes->waiting.isEmpty()) {
            QVariantMap &last = m_writes->waiting.last();
            // With {a: 1} waiting, {a: 2, b: 3} turns it into {a: 2, b: 3}: one write rather than
            // two. The job that will take it is already under way.
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                last.insert(it.key(), it.value());
            return;
        }
        m_writes->waiting.append(std::move(values));
        if (m_writes->draining)
            return;
        m_writes->draining = true;
    }
    OffThread::post([writes = m_writes] { writes->drain(); });
}

void NoticeMemory::waitForWrites()
{
    const std::lock_guard hand(m_writes->writing);
    QList<QVariantMap> waiting;
    {
        const std::lock_guard lock(m_writes->queue);
        // Emptied while `writing` is held: the batch the worker had in hand is done, and it will
        // find none of these left to write again.
        waiting.swap(m_writes->waiting);
    }
    for (const QVariantMap &batch : std::as_const(waiting))
        m_writes->writer(batch);
}

void NoticeMemory::flush()
{
    // After what was handed over, so that the newest values are written last.
    waitForWrites();
    const QVariantMap values = takeChanges();
    if (values.isEmpty())
        return;
    const std::lock_guard hand(m_writes->writing);
    m_writes->writer(values);
}
