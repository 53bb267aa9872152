#pragma once

#include "CancelToken.h"
#include "MacAppRelease.h"
#include "ReleaseTree.h"
#include "UpdaterConfiguration.h"

#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <optional>

class CancelSource;
class InstallerCallbacks;
class UpdateNetwork;

// Our stand-in for a software-update framework, for a release tree: started once, then asked
// for user checks; each check fetches and verifies the feed again, offers what it found, and on
// the install choice downloads the archive (SHA-256 as the bytes arrive), verifies its size and
// digest, unpacks it beside the others, swaps `current` and hands over to the relaunch.
class ReleaseInstaller : public QObject
{
    Q_OBJECT

public:
    ReleaseInstaller(const UpdaterConfiguration &configuration, UpdateNetwork &network,
                     InstallerCallbacks &callbacks, QObject *parent = nullptr);
    ~ReleaseInstaller() override;

    // Finds the release tree of the running program; the failure's description (a key) when it
    // is no copy that can update itself.
    std::optional<QString> start();
    // Runs one user-initiated check, and the installation when the receiver chooses it.
    void checkForUpdates();

private:
    QCoro::Task<void> runCheck();
    QCoro::Task<void> install(MacAppRelease release, CancelToken token);
    QCoro::Task<bool> download(MacAppRelease release, QString path);
    void fail(const QString &description);

    const UpdaterConfiguration &m_configuration;
    UpdateNetwork &m_network;
    InstallerCallbacks &m_callbacks;
    std::optional<ReleaseTree> m_tree;
    std::unique_ptr<CancelSource> m_cancel;
};
