#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

// Notice state kept under settings keys (first-seen dates, cleared notices, pinged signatures,
// reminder receipts) in the notice settings file (NoticeSettingsFile), each key read from it
// once and then held here. Changes are
// written back together once the event loop comes round, so that many changes in one frame cost
// one settings write; that write is made beside the GUI thread (a settings file holding tens of
// thousands of dates takes tens of milliseconds to write), one batch after another in the order
// they were made. What still waits is written on quitting and when the memory goes. Nothing but
// this memory may write its keys while it holds them.
class NoticeMemory
{
public:
    // How a stored list of texts is read. The settings file gives a stored one-text list back as
    // that text, so a bare text counts as a list of one either way.
    enum class Texts {
        AllOrNothing, // any entry that is not a text makes the list empty
        SkipOthers, // entries that are not texts are left out
    };
    // Takes every value that waits, by settings key, in one call; called on a worker thread
    // for the write after the frame, and on the caller's for flush().
    using Writer = std::function<void(const QVariantMap &values)>;

    // Without a writer, the notice settings file.
    explicit NoticeMemory(Writer writer = {});
    ~NoticeMemory();
    NoticeMemory(const NoticeMemory &) = delete;
    NoticeMemory &operator=(const NoticeMemory &) = delete;

    // A dictionary of numbers by id; a stored one holding anything but numbers reads as empty.
    const QVariantMap &numbers(const QString &key);
    void setNumber(const QString &key, const QString &id, double value);
    void removeNumber(const QString &key, const QString &id);

    // A list of texts in stored order, and the same texts as a set.
    const QStringList &texts(const QString &key, Texts reading);
    const QSet<QString> &textSet(const QString &key, Texts reading);
    // Appends a text the list does not hold yet.
    void addText(const QString &key, const QString &text, Texts reading);

    // Counts the changes of one key's value in this memory, for caches derived from it.
    quint64 revision(const QString &key) const;

    // Whether reading `key` reads nothing from the settings: it was read, or its stored value
    // was handed over by adoptStored().
    bool holds(const QString &key) const;
    // The stored values of `keys` as the settings file holds them (invalid for a key it lacks),
    // read on the caller's thread: a worker reads them there, so that the GUI thread's first
    // read of a key does not wait while another thread writes the settings file.
    static QHash<QString, QVariant> readStored(const QStringList &keys);
    // Takes such values for the keys not held yet; those held keep what they hold.
    void adoptStored(const QHash<QString, QVariant> &stored);
    // Those of `keys` not held yet, read on a worker and adopted; nothing is adopted when the
    // memory is gone by then.
    QCoro::Task<void> readBeside(QStringList keys);

    // While held, the write after the frame waits; the last release writes. A pass that changes
    // the memory over many frames holds it so that it writes once when it ends.
    void hold();
    void release();

    // Writes every changed value now, once the writes handed to the worker thread are done;
    // on return everything this memory changed is written.
    void flush();
    // Returns once the writes handed to the worker thread are done (those still waiting are
    // made on the caller's thread); changes not handed over yet stay as they are.
    void waitForWrites();
    // Changes not yet handed to a writer.
    bool hasPendingWrites() const { return !m_dirty.isEmpty(); }

    // Replaces a whole dictionary of numbers at once, a change as setNumber's is; `numbers` is
    // what numbers(key) then gives.
    void setNumbers(const QString &key, QVariantMap numbers);

private:
    struct Entry
    {
        bool isTexts = false;
        QVariantMap numbers;
        QStringList texts;
        QSet<QString> textSet;
        quint64 revision = 0;
    };

    struct Writes;

    // The stored value of a key not read yet: the one adopted, else the settings' own.
    QVariant storedValue(const QString &key);
    Entry &numberEntry(const QString &key);
    Entry &textEntry(const QString &key, Texts reading);
    void changed(const QString &key, Entry &entry);
    void arm();
    // The changed values, by key; nothing is left changed.
    QVariantMap takeChanges();
    // Hands `values` to the worker thread's writes.
    void writeBeside(QVariantMap values);

    // Shared with the writes queued on the worker thread, which may outlive the memory.
    std::shared_ptr<Writes> m_writes;
    QHash<QString, Entry> m_entries;
    // Stored values read beside the GUI thread, by key, for keys not read yet.
    QHash<QString, QVariant> m_adopted;
    QSet<QString> m_dirty;
    int m_holds = 0;
    bool m_armed = false;
    // Receives the write after the frame and the one on quitting; goes with the memory.
    QObject m_receiver;
};
