#pragma once

#include "Scheduler.h"

#include <QCoreApplication>

#include <map>
#include <utility>

// A scheduler whose time moves only when a test advances it; due calls run in time order.
class ManualScheduler final : public Scheduler
{
public:
    CallId callAfter(qint64 milliseconds, std::function<void()> callback) override
    {
        const CallId id = ++m_lastId;
        m_calls.emplace(std::make_pair(m_now + std::max<qint64>(milliseconds, 0), id),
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

    qint64 now() const { return m_now; }

    // Moves time forward, running every call that falls due on the way, with the events they
    // post handled before the next one.
    void advance(qint64 milliseconds)
    {
        const qint64 target = m_now + milliseconds;
        for (;;) {
            QCoreApplication::processEvents();
            if (m_calls.empty() || m_calls.begin()->first.first > target)
                break;
            auto first = m_calls.begin();
            m_now = first->first.first;
            std::function<void()> callback = std::move(first->second);
            m_calls.erase(first);
            callback();
        }
        m_now = target;
        QCoreApplication::processEvents();
    }

    // Advances to an absolute time.
    void advanceTo(qint64 time) { advance(std::max<qint64>(time - m_now, 0)); }

private:
    CallId m_lastId = 0;
    qint64 m_now = 0;
    std::map<std::pair<qint64, CallId>, std::function<void()>> m_calls;
};
