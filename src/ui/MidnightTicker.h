#pragma once

#include <QObject>

#include <memory>

class Clock;
class QTimer;

// One timer per clock that fires just after each Shanghai midnight, when the day-relative
// texts ("今天", "昨天") move; every tile of that clock listens to the same one.
class MidnightTicker : public QObject
{
    Q_OBJECT
public:
    // The ticker of `clock`, made on first use and dropped with its last holder.
    static std::shared_ptr<MidnightTicker> shared(const Clock &clock);
    ~MidnightTicker() override;

    QTimer *timer() const { return m_timer; }
    // Arms the timer again from the clock's present time.
    void rearm();

signals:
    void passed();

private:
    explicit MidnightTicker(const Clock &clock);

    const Clock &m_clock;
    QTimer *m_timer;
};
