/*
 * Holds one single-shot timer per clock, found through a table of weak references keyed by the
 * clock's address. The callers' shared pointers alone keep a ticker alive. Each firing arms the
 * next wait before listeners hear of it.
 */
#include "MidnightTicker.h"

#include "Clock.h"
#include "ShanghaiCalendar.h"

#include <QHash>
#include <QTimer>

#include <algorithm>

namespace {

QHash<const Clock *, std::weak_ptr<MidnightTicker>> &tickers()
{
    static QHash<const Clock *, std::weak_ptr<MidnightTicker>> all;
    return all;
}

} // namespace

std::shared_ptr<MidnightTicker> MidnightTicker::shared(const Clock &clock)
{
    if (std::shared_ptr<MidnightTicker> ticker = tickers().value(&clock).lock())
        return ticker;
    std::shared_ptr<MidnightTicker> ticker(new MidnightTicker(clock));
    tickers().insert(&clock, ticker);
    return ticker;
}

MidnightTicker::MidnightTicker(const Clock &clock)
    : m_clock(clock)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        rearm();
        emit passed();
    });
    rearm();
}

MidnightTicker::~MidnightTicker()
{
    const auto found = tickers().constFind(&m_clock);
    // An entry that has not expired belongs to another, living ticker and stays.
    if (found != tickers().cend() && found->expired())
        tickers().erase(found);
}

void MidnightTicker::rearm()
{
    const QDateTime now = m_clock.now();
    const QDateTime next = ShanghaiCalendar::startOfTomorrow(m_clock);
    // At 23:59:30 this gives 30000 + 1000 = 31000 ms; without a valid midnight it tries again in
    // an hour.
    qint64 wait = next.isValid() ? now.msecsTo(next) + 1000 : 60 * 60 * 1000;
    wait = std::clamp<qint64>(wait, 1000, 24LL * 60 * 60 * 1000);
    m_timer->start(int(wait));
}
