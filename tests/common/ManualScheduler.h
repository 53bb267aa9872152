#pragma once

#include "FixedClock.h"
#include "Scheduler.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

// A scheduler whose time moves only when a test advances it; due calls run in time order, with
// the events they post handled before the next one. Given a clock, its time is the clock's: calls
// fall due by the clock's reading and advancing moves the clock.
class ManualScheduler final : public Scheduler
{
public:
    ManualScheduler() = default;
    explicit ManualScheduler(FixedClock &clock)
        : m_clock(&clock)
    { }

    CallId callAfter(qint64 milliseconds, std::function<void()> callback) override
    {
        const CallId id = ++m_lastId;
        m_calls.emplace(std::make_pair(now() + std::max<qint64>(milliseconds, 0), id),
                        std::move(callback));
        return id;
    }

    void cancelCall(CallId id) override
    {
        for (auto it = m_calls.begin(); it != m_calls.end(); ++it) {
            if (it->first.second == id) {
                m_calls.erase(it);
                return;
            }
        }
    }

    // Milliseconds on the time line: since the scheduler was made, or since the epoch on a clock.
    qint64 now() const { return m_clock ? m_clock->now().toMSecsSinceEpoch() : m_now; }

    qsizetype pendingCount() const { return qsizetype(m_calls.size()); }
    QList<qint64> pendingDelays() const
    {
        QList<qint64> delays;
        for (const auto &call : m_calls)
            delays << call.first.first - now();
        return delays;
    }

    // Moves time forward (and `alongside`, when given, by as much), running every call that
    // falls due on the way.
    void advance(qint64 milliseconds, FixedClock *alongside = nullptr)
    {
        const qint64 target = now() + std::max<qint64>(milliseconds, 0);
        for (;;) {
            QCoreApplication::processEvents();
            if (m_calls.empty() || m_calls.begin()->first.first > target)
                break;
            auto first = m_calls.begin();
            moveTo(first->first.first, alongside);
            std::function<void()> callback = std::move(first->second);
            m_calls.erase(first);
            callback();
        }
        moveTo(target, alongside);
        QCoreApplication::processEvents();
    }

    // Advances to an absolute time on the time line.
    void advanceTo(qint64 time) { advance(std::max<qint64>(time - now(), 0)); }

    // Advances the clock the scheduler was made with to `until`.
    void runUntil(const QDateTime &until)
    {
        Q_ASSERT(m_clock);
        advanceTo(until.toMSecsSinceEpoch());
    }

private:
    void moveTo(qint64 time, FixedClock *alongside)
    {
        const qint64 step = time - now();
        if (step <= 0)
            return;
        if (m_clock)
            m_clock->advance(step);
        else
            m_now = time;
        if (alongside && alongside != m_clock)
            alongside->advance(step);
    }

    FixedClock *m_clock = nullptr;
    CallId m_lastId = 0;
    qint64 m_now = 0;
    std::map<std::pair<qint64, CallId>, std::function<void()>> m_calls;
};
