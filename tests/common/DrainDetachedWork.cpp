// Lets the store's detached coroutines end before the application goes, so that no suite leaves
// suspended coroutine frames behind (the sanitizer build checks for leaks).

#include "DetachedWork.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr int drainMilliseconds = 10000;

void drainDetachedWork()
{
    if (!DetachedWork::drain(drainMilliseconds))
        std::fprintf(stderr, "detached work still running at exit: %d\n", DetachedWork::running());
}

void registerDrain()
{
    qAddPostRoutine(drainDetachedWork);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerDrain)
