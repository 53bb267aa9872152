#include "SettingsWrites.h"

#include "OffThread.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QSettings>

#include <mutex>
#include <optional>
#include <utility>

namespace {

struct Change
{
    QString key;
    // None for a removal.
    std::optional<QVariant> value;
};

struct Writes
{
    // Guards the queue and what it will write.
    std::mutex mutex;
    QList<Change> queued;
    // The latest change of each key that has not landed yet, and how many of its changes wait.
    QHash<QString, std::pair<std::optional<QVariant>, int>> waiting;
    bool draining = false;
    // Once the program quits, a write lands before the call that makes it returns: the workers
    // are not waited for at exit.
    bool quitting = false;
    // Held while a batch is written, so that batches land in the order they were taken.
    std::mutex writing;
};

// Never destroyed: a write may still run on a worker while the program's statics go.
Writes &writes()
{
    static Writes *const shared = new Writes;
    return *shared;
}

void writeFromNowOn()
{
    {
        const std::lock_guard lock(writes().mutex);
        writes().quitting = true;
    }
    SettingsWrites::flush();
}

// Takes the queue and writes it; the waiting values go as they land.
void writeQueued(Writes &state)
{
    const std::lock_guard writing(state.writing);
    QList<Change> batch;
    {
        const std::lock_guard lock(state.mutex);
        batch = std::exchange(state.queued, {});
    }
    if (batch.isEmpty())
        return;
    {
        QSettings settings;
        for (const Change &change : std::as_const(batch)) {
            if (change.value)
                settings.setValue(change.key, *change.value);
            else
                settings.remove(change.key);
        }
    }
    const std::lock_guard lock(state.mutex);
    for (const Change &change : std::as_const(batch)) {
        const auto it = state.waiting.find(change.key);
        if (it != state.waiting.end() && --it->second <= 0)
            state.waiting.erase(it);
    }
}

void queue(Change change)
{
    Writes &state = writes();
    // At quitting, and at the latest as the application object goes (a hook connected while
    // the quit is being announced would not be called for it).
    static const bool flushesOnQuit = [] {
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, &writeFromNowOn);
        qAddPostRoutine(&writeFromNowOn);
        return true;
    }();
    Q_UNUSED(flushesOnQuit);
    bool now = false;
    {
        const std::lock_guard lock(state.mutex);
        auto &waiting = state.waiting[change.key];
        waiting.first = change.value;
        ++waiting.second;
        state.queued.append(std::move(change));
        now = state.quitting || !QCoreApplication::instance();
        if (!now) {
            // A drain under way takes this change too.
            if (state.draining)
                return;
            state.draining = true;
        }
    }
    if (now) {
        writeQueued(state);
        return;
    }
    OffThread::post([] {
        Writes &state = writes();
        for (;;) {
            writeQueued(state);
            const std::lock_guard lock(state.mutex);
            if (state.queued.isEmpty()) {
                state.draining = false;
                return;
            }
        }
    });
}

} // namespace

void SettingsWrites::setValue(const QString &key, const QVariant &value)
{
    queue({key, value});
}

void SettingsWrites::remove(const QString &key)
{
    queue({key, std::nullopt});
}

QVariant SettingsWrites::value(const QString &key, const QVariant &fallback)
{
    Writes &state = writes();
    {
        const std::lock_guard lock(state.mutex);
        const auto it = state.waiting.constFind(key);
        if (it != state.waiting.cend())
            return it->first.value_or(fallback);
    }
    return QSettings().value(key, fallback);
}

void SettingsWrites::flush()
{
    writeQueued(writes());
}
