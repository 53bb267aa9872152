#pragma once

#include "InstallerCallbacks.h"

#include <QPointer>

class MacAppUpdater;

// Receives the install layer's callbacks and turns each into the updater's state. Holds its owner
// weakly: without it, it only answers.
class InstallerDriver final : public InstallerCallbacks
{
public:
    explicit InstallerDriver(MacAppUpdater &owner)
        : m_owner(&owner)
    { }

    void userCheckStarted(Action cancel) override;
    Choice updateFound(const Item &item) override;
    void updateNotFound() override;
    void updaterFailed(const QString &description) override;
    void downloadStarted(Action cancel) override;
    void dataReceived(qint64 length) override;
    void extractionStarted() override;
    Choice readyToInstall() override;
    void installing() override;
    void installationDismissed() override;

private:
    QPointer<MacAppUpdater> m_owner;
    quint64 m_downloaded = 0;
};
