#pragma once

#include "MacOverlayHost.h"
#include "Scheduler.h"

#include <QObject>
#include <QPointer>

#include <functional>

class MacAppUpdater;
class QWidget;

// Lays the update sheet over the whole window while the updater shows it, and asks for
// automatic checks: when first shown, when `enabled` changes to true, when the application
// becomes active and every 21600 seconds while it is active. The updater itself keeps them at
// most one per 6 hours and none while it is busy.
class MacAppUpdatePresentation : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 timerMilliseconds = qint64(21600) * 1000;
    static constexpr double sheetWidth = 460;

    // `isActive` tells whether the application is active (the scene phase).
    MacAppUpdatePresentation(MacAppUpdater &updater, QWidget *host, Scheduler &scheduler,
                             std::function<bool()> isActive, QObject *parent = nullptr);
    ~MacAppUpdatePresentation() override;

    bool isEnabled() const { return m_enabled; }
    // The root's flag (the store's privacy consent); a change to true asks for a check.
    void setEnabled(bool enabled);
    // The host was shown for the first time.
    void appeared();
    // The application became active.
    void becameActive();

    MacOverlayHost *sheetHost() const { return m_host; }

private:
    void requestAutomaticCheck();
    void scheduleTimer();
    void render();

    QPointer<MacAppUpdater> m_updater;
    QPointer<QWidget> m_parent;
    Scheduler &m_scheduler;
    std::weak_ptr<const void> m_schedulerLifetime;
    std::function<bool()> m_isActive;
    bool m_enabled = false;
    bool m_appeared = false;
    Scheduler::CallId m_timer = 0;
    QPointer<MacOverlayHost> m_host;
};
