#pragma once

#include "UpdaterConfiguration.h"

class SingleInstanceService;

// The shell's side of an update's relaunch: give up the single-instance name, start the new
// program with its arguments (no shell), quit. When the start fails, the name is claimed again
// and the program goes on.
namespace UpdateRelaunch {

// `start` starts a program detached, answering whether it started; QProcess's in the program.
using Start = std::function<bool(const QString &program, const QStringList &arguments)>;

// `quit` ends the program after a successful start; the application's quit, queued, by default.
UpdaterConfiguration::Relaunch make(SingleInstanceService &instance, Start start = {},
                                    std::function<void()> quit = {});

// Removes what earlier updates left in the release tree the program runs from, if it runs from
// one.
void cleanUpReleaseTree();

} // namespace UpdateRelaunch
