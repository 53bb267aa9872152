#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class Clock;
class Scheduler;
class SessionTokenVault;

// What the session store is built with; tests pass a pinned clock, a manual scheduler,
// their own vault and window probe.
struct SessionStoreEnvironment
{
    QUrl baseURL;
    QUrl legalBaseURL; // LegalPageRequest::baseURL() when empty
    const Clock *clock = nullptr; // the system clock when null
    Scheduler *scheduler = nullptr; // timers on the event loop when null
    SessionTokenVault *tokenVault = nullptr; // required; outlives the store
    std::function<bool()> hasActiveWindow; // ActiveWindowProbe when empty
    std::optional<QString> startupToken; // the keychain read made at start-up
};
