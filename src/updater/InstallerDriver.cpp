/*
 * Translates the install layer's callbacks into activity, progress, cancellation and messages on
 * the updater. An installation goes ahead only if the updater has requested it, and the item found
 * must equal the release the updater holds. The owner may be gone at any callback, so each one
 * tests it first; the two that return a choice then decline.
 */
#include "InstallerDriver.h"

#include "MacAppUpdater.h"
#include "UpdateTexts.h"

#include <algorithm>

namespace {

// The layer's item describes the verified release only when build, version and URL all agree.
bool matches(const MacAppRelease &release, const InstallerCallbacks::Item &item)
{
    // Build numbers are compared as text, so "042" does not match build 42. The empty check keeps
    // a missing URL from matching an empty release URL.
    return item.buildText == QString::number(release.build)
        && item.displayVersion == release.version && !item.downloadUrl.isEmpty()
        && item.downloadUrl == release.url.toString(QUrl::FullyEncoded);
}

} // namespace

void InstallerDriver::userCheckStarted(Action cancel)
{
    if (m_owner)
        m_owner->setCancellation(std::move(cancel));
}

InstallerCallbacks::Choice InstallerDriver::updateFound(const Item &item)
{
    MacAppUpdater *owner = m_owner;
    if (owner && owner->installationRequested() && item.installable && owner->release()
        && matches(*owner->release(), item))
        return Choice::Install;
    if (owner) {
        owner->clearRelease();
        owner->finishWithMessage({UpdateTexts::releaseChanged()});
    }
    return Choice::Dismiss;
}

void InstallerDriver::updateNotFound()
{
    if (m_owner)
        m_owner->finishWithMessage({UpdateTexts::nothingToInstall()});
}

void InstallerDriver::updaterFailed(const QString &description)
{
    if (m_owner)
        m_owner->finishWithMessage({UpdateTexts::installFailed(), {description}});
}

// The count restarts with each download, so a second one does not begin with the first one's
// bytes.
void InstallerDriver::downloadStarted(Action cancel)
{
    m_downloaded = 0;
    if (!m_owner)
        return;
    m_owner->setProgress(0);
    m_owner->setActivity(MacUpdateActivity::Downloading);
    m_owner->setCancellation(std::move(cancel));
}

void InstallerDriver::dataReceived(qint64 length)
{
    // A negative length counts as zero; added as unsigned it would make the total huge.
    m_downloaded += quint64(std::max<qint64>(length, 0));
    if (!m_owner || !m_owner->release() || m_owner->release()->bytes < 1)
        return;
    // With 200 bytes expected, 50 received give 0.25; receiving more than expected stays at 1.0.
    m_owner->setProgress(std::min(double(m_downloaded) / double(m_owner->release()->bytes), 1.0));
}

void InstallerDriver::extractionStarted()
{
    if (!m_owner)
        return;
    m_owner->setActivity(MacUpdateActivity::Extracting);
    // An empty action replaces the download's, which no longer applies.
    m_owner->setCancellation({});
}

InstallerCallbacks::Choice InstallerDriver::readyToInstall()
{
    // The request is tested again, as it may have changed since updateFound.
    return m_owner && m_owner->installationRequested() ? Choice::Install : Choice::Skip;
}

void InstallerDriver::installing()
{
    if (m_owner)
        m_owner->setActivity(MacUpdateActivity::Installing);
}

void InstallerDriver::installationDismissed()
{
    // An updater that is already idle gets no message.
    if (m_owner && m_owner->activity() != MacUpdateActivity::Idle)
        m_owner->finishWithMessage({UpdateTexts::installStopped()});
}
