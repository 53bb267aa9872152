#pragma once

#include <QDateTime>

// The source of "now" for every rule that reads the time; tests pin it.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    // The machine's clock, shared by the whole program.
    static const Clock &system();
};
