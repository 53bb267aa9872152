#pragma once

class QObject;

// Counts the coroutines the store starts without an owner (detached work, refresh and watch jobs),
// so that a shutdown can let them end instead of leaving their frames suspended.
class DetachedWork
{
public:
    // Held by a running coroutine for as long as its frame lives.
    class Guard
    {
    public:
        Guard();
        ~Guard();
        Guard(const Guard &) = delete;
        Guard &operator=(const Guard &) = delete;
    };

    // Counts `object` as running until it is destroyed (a helper process left to end by itself).
    static void countUntilDestroyed(QObject *object);

    static int running();
    // Runs the event loop until no detached work is left or `timeoutMilliseconds` have passed;
    // true when none is left.
    static bool drain(int timeoutMilliseconds);
};
