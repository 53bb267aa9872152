#pragma once

#include "CancelToken.h"

#include <QStringList>

#include <QCoro/QCoroTask>

class LoginTypingProgress;
class Scheduler;

// Types each phrase (85 ms a character), blinks the caret four times (0.45 s each), deletes it
// (42 ms a character, then 0.22 s) and moves on, wrapping, until cancelled; a cancellation
// leaves the progress as it stands.
QCoro::Task<void> runTypingLoop(QStringList phrases, LoginTypingProgress *progress,
                                Scheduler &scheduler, CancelToken cancel);

// The phrase split into user-perceived characters.
QStringList perceivedCharacters(const QString &text);
