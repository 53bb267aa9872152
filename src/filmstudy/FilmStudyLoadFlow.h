#pragma once

#include "Scheduler.h"

#include <QObject>
#include <QPointer>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class FilmStudyPageModel;
class SessionStore;

// Keeps the film-study list fresh: the visible first load, the silent poll every 5 seconds while
// a window of the application is in front, and the guards that drop a late answer.
class FilmStudyLoadFlow final : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 pollInterval = 5000;

    FilmStudyLoadFlow(FilmStudyPageModel &page, SessionStore *store, Scheduler *scheduler,
                      QObject *parent = nullptr);
    ~FilmStudyLoadFlow() override;

    // A visible load runs.
    bool isLoading() const { return m_loading; }
    bool isRunning() const { return m_request.has_value(); }
    // The last failed load's message, a key or the service's text.
    const QString &loadHint() const { return m_loadHint; }
    bool isPolling() const { return m_polling; }

    // (Re)starts the poll: a load at once when a window is in front, then every 5 seconds.
    void start();
    void stop();
    // One read; none while another runs or a deletion or restore runs.
    QCoro::Task<void> load(bool silent);
    // "重试": a visible load.
    void retry();
    // The answer of the load in flight will not be applied.
    void voidLoad();
    void reset();

signals:
    void changed();

private:
    QCoro::Task<void> tick(quint64 run);
    void finishLoad(const QUuid &id);
    void cancelPending();

    FilmStudyPageModel &m_page;
    QPointer<SessionStore> m_store;
    Scheduler *m_scheduler;
    std::weak_ptr<const void> m_schedulerLife;
    bool m_loading = false;
    std::optional<QUuid> m_request;
    QString m_loadHint;
    bool m_polling = false;
    quint64 m_run = 0;
    std::optional<Scheduler::CallId> m_pending;
};
