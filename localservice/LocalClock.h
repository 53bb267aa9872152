#pragma once

#include <QDateTime>

#include <optional>

// The local service's "now": the machine's time until a test sets an instant.
class LocalClock
{
public:
    QDateTime now() const;
    void set(const QDateTime &now);
    void advance(qint64 milliseconds);
    void followSystemTime();

private:
    std::optional<QDateTime> m_fixed;
};
