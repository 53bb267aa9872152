#pragma once

#include "MacAppRelease.h"
#include "UpdateMessage.h"
#include "UpdaterConfiguration.h"

#include <QDateTime>
#include <QObject>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class InstallerDriver;
class ReleaseInstaller;
class UpdateNetwork;

enum class MacUpdateActivity { Idle, Checking, Downloading, Extracting, Installing };

// The app updater's one state object: whether the sheet is up, what the updater is doing, the
// download's progress, the verified release and the outcome; the feed check, and installation
// through the install layer, whose callbacks its driver turns into state.
class MacAppUpdater : public QObject
{
    Q_OBJECT

public:
    MacAppUpdater(UpdaterConfiguration configuration, const Clock &clock,
                  QObject *parent = nullptr);
    ~MacAppUpdater() override;

    // The program's updater, made on first use with the build's settings.
    static MacAppUpdater &shared();

    bool showing() const { return m_showing; }
    MacUpdateActivity activity() const { return m_activity; }
    double progress() const { return m_progress; }
    const std::optional<MacAppRelease> &release() const { return m_release; }
    UpdateMessage message() const { return m_message; }
    bool hasCancellation() const { return bool(m_cancellation); }
    QDateTime lastAutomaticCheck() const { return m_lastAutomaticCheck; }

    // A newer release is held and this system meets its minimum.
    bool canInstall() const;
    static qint64 currentBuild();
    static QString currentDisplayVersion();
    static QString deferredBuildKey(); // "kelvra.macUpdateDeferredBuild"

    // The feed check; a user check also opens the sheet.
    QCoro::Task<void> checkForUpdates(bool userInitiated);
    void installUpdate();
    void dismissSheet();
    void finishWithMessage(const UpdateMessage &message);
    // "取消更新": runs the layer's cancel action once.
    void cancelUpdate();

    // The shell's hand-over that releases the single-instance name, starts the new program and
    // quits.
    void setRelaunch(UpdaterConfiguration::Relaunch relaunch);

signals:
    void changed();

private:
    friend class InstallerDriver;

    void setCancellation(std::function<void()> action);
    void setActivity(MacUpdateActivity activity);
    void setProgress(double progress);
    bool installationRequested() const { return m_installationRequested; }
    void clearRelease();

    UpdaterConfiguration m_configuration;
    const Clock &m_clock;
    std::unique_ptr<UpdateNetwork> m_network;
    bool m_showing = false;
    MacUpdateActivity m_activity = MacUpdateActivity::Idle;
    double m_progress = 0;
    std::optional<MacAppRelease> m_release;
    UpdateMessage m_message;
    std::function<void()> m_cancellation;
    QDateTime m_lastAutomaticCheck;
    bool m_installationRequested = false;
    std::unique_ptr<InstallerDriver> m_driver;
    std::unique_ptr<ReleaseInstaller> m_installer;
    bool m_installerStarted = false;
};
