#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// What the install layer reports while it checks, downloads, unpacks and installs, in the order
// an installation runs; the updater's driver receives them.
class InstallerCallbacks
{
public:
    using Action = std::function<void()>;

    // What the layer found on the feed it fetched itself.
    struct Item
    {
        QString buildText;
        QString displayVersion;
        QString downloadUrl;
        bool installable = true;
    };
    enum class Choice { Skip = 0, Install = 1, Dismiss = 2 };

    virtual ~InstallerCallbacks() = default;

    virtual void userCheckStarted(Action cancel) = 0;
    virtual Choice updateFound(const Item &item) = 0;
    virtual void updateNotFound() = 0;
    // `description` is a key of the interface language.
    virtual void updaterFailed(const QString &description) = 0;
    virtual void downloadStarted(Action cancel) = 0;
    virtual void dataReceived(qint64 length) = 0;
    virtual void extractionStarted() = 0;
    virtual Choice readyToInstall() = 0;
    virtual void installing() = 0;
    virtual void installationDismissed() = 0;
};
