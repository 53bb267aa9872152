/*
 * Keeps the state of the update process and moves it from a feed check to an installation.
 * checkForUpdates fetches the feed, has it verified and stores either a release or a message;
 * installUpdate then creates the driver and installer on first use and starts them. The driver
 * reports back through the private setters, and finishWithMessage returns the state to idle.
 * Activity acts as the lock: checks, installs and dismissals are refused unless it is Idle. State
 * changes emit changed, which is what a view listens to.
 */
#include "MacAppUpdater.h"

#include "CancelToken.h"
#include "Clock.h"
#include "InstallerDriver.h"
#include "MacReleaseCheck.h"
#include "ReleaseInstaller.h"
#include "SettingsWrites.h"
#include "SystemRequirement.h"
#include "UpdateNetwork.h"
#include "UpdateSignatureKey.h"
#include "UpdateTexts.h"

#include <QPointer>

namespace {

// In seconds: 21600 is six hours.
constexpr qint64 automaticIntervalSeconds = 21600;

} // namespace

// The network is built from the member, not from the parameter, which has been moved from by then;
// this relies on m_configuration being declared before m_network. The clock is kept by reference
// and must outlive the updater.
MacAppUpdater::MacAppUpdater(UpdaterConfiguration configuration, const Clock &clock,
                             QObject *parent)
    : QObject(parent)
    , m_configuration(std::move(configuration))
    , m_clock(clock)
    , m_network(std::make_unique<UpdateNetwork>(m_configuration.trustedCertificates))
{ }

MacAppUpdater::~MacAppUpdater()
{
    // The layer goes before the driver it calls back.
    m_installer.reset();
}

MacAppUpdater &MacAppUpdater::shared()
{
    // Allocated once and never deleted, so its destructor does not run during program exit.
    static MacAppUpdater *updater
        = new MacAppUpdater(UpdaterConfiguration::fromBuild(), Clock::system());
    return *updater;
}

qint64 MacAppUpdater::currentBuild()
{
    return MacReleaseCheck::runningBuild();
}

QString MacAppUpdater::currentDisplayVersion()
{
    return MacReleaseCheck::runningDisplayVersion();
}

QString MacAppUpdater::deferredBuildKey()
{
    return QStringLiteral("kelvra.macUpdateDeferredBuild");
}

bool MacAppUpdater::canInstall() const
{
    // The build must be strictly higher: running 41, a release 41 is refused and 42 passes. The
    // system's minimum is tested only once a newer release is held.
    return m_release && currentBuild() < m_release->build
        && SystemRequirement::meets(SystemRequirement::debianVersion(m_configuration.system),
                                    m_release->minimumSystemVersion);
}

void MacAppUpdater::setRelaunch(UpdaterConfiguration::Relaunch relaunch)
{
    // The installer receives the configuration when installUpdate first creates it, so set this
    // before then.
    m_configuration.relaunch = std::move(relaunch);
}

QCoro::Task<void> MacAppUpdater::checkForUpdates(bool userInitiated)
{
    // Comes before the busy test, so a user who asks during running work still gets the sheet,
    // showing that work.
    if (userInitiated && !m_showing) {
        m_showing = true;
        emit changed();
    }
    if (m_activity != MacUpdateActivity::Idle)
        co_return;
    if (!userInitiated) {
        const QDateTime now = m_clock.now();
        if (m_lastAutomaticCheck.isValid()
            && m_lastAutomaticCheck.secsTo(now) < automaticIntervalSeconds)
            co_return;
        // Recorded before the request, so a failed check also uses up the interval. User checks
        // neither read nor set it.
        m_lastAutomaticCheck = now;
    }
    m_activity = MacUpdateActivity::Checking;
    m_message = {};
    // Dropping the old release makes canInstall false, so a failed check cannot leave an earlier
    // result on offer.
    m_release.reset();
    emit changed();

    // The updater may be destroyed while the fetch is awaited; members may be touched again only
    // after this pointer has been tested.
    QPointer<MacAppUpdater> self(this);
    const UpdateNetwork::Answer answer
        = co_await m_network->fetch(m_configuration.feedUrl, m_configuration.feedTimeoutMs,
                                    MacReleaseCheck::largestFeedBytes, {});
    if (!self)
        co_return;

    std::optional<MacUpdateError> failure;
    // The final address must equal the feed's, so a redirected answer is refused even with status
    // 200.
    if (answer.transportFailed)
        failure = MacUpdateError::undecodable();
    else if (answer.status != 200 || answer.finalUrl != m_configuration.feedUrl)
        failure = MacUpdateError::message(UpdateTexts::feedUnreadable());
    const std::optional<UpdateSignatureKey> key
        = UpdateSignatureKey::fromBase64(m_configuration.publicKey);
    if (!failure && !key)
        failure = MacUpdateError::undecodable();
    if (!failure) {
        MacReleaseCheck::Verdict verdict
            = MacReleaseCheck::verifyRelease(answer.body, *key, m_configuration.feedUrl);
        if (auto *error = std::get_if<MacUpdateError>(&verdict))
            failure = *error;
        else
            m_release = std::get<MacAppRelease>(std::move(verdict));
    }

    if (failure) {
        // A failed automatic check stays silent unless the sheet is open, which the user may have
        // done during the fetch.
        if (userInitiated || m_showing)
            m_message = {failure->description()};
    } else if (m_release->build <= currentBuild()) {
        m_message = {UpdateTexts::upToDate()};
    } else if (!canInstall()) {
        // The build is already known to be newer, so only the system's version can have failed
        // here.
        m_message = {UpdateTexts::systemTooOld(), {m_release->minimumSystemVersion}};
    } else if (!userInitiated) {
        // With 42 deferred, finding 42 again leaves the sheet closed, while 43 opens it. The
        // default 0 matches no release, as verified builds are positive.
        const qint64 deferred = SettingsWrites::value(deferredBuildKey(), 0).toLongLong();
        if (deferred != m_release->build)
            m_showing = true;
    }
    m_activity = MacUpdateActivity::Idle;
    emit changed();
}

void MacAppUpdater::installUpdate()
{
    if (!canInstall() || m_activity != MacUpdateActivity::Idle)
        return;
    m_installationRequested = true;
    m_activity = MacUpdateActivity::Checking;
    m_progress = 0;
    m_message = {};
    emit changed();
    if (!m_installerStarted) {
        if (!m_driver)
            m_driver = std::make_unique<InstallerDriver>(*this);
        if (!m_installer)
            m_installer
                = std::make_unique<ReleaseInstaller>(m_configuration, *m_network, *m_driver);
        // After a failure the started flag stays false, so the next attempt calls start again on
        // the same installer.
        if (const std::optional<QString> failure = m_installer->start()) {
            finishWithMessage({*failure});
            return;
        }
        m_installerStarted = true;
    }
    m_installer->checkForUpdates();
}

void MacAppUpdater::dismissSheet()
{
    if (m_activity != MacUpdateActivity::Idle)
        return;
    if (m_release && canInstall())
        SettingsWrites::setValue(deferredBuildKey(), m_release->build);
    m_showing = false;
    emit changed();
}

void MacAppUpdater::finishWithMessage(const UpdateMessage &message)
{
    m_activity = MacUpdateActivity::Idle;
    m_cancellation = {};
    m_installationRequested = false;
    m_message = message;
    m_showing = true;
    emit changed();
}

void MacAppUpdater::cancelUpdate()
{
    if (!m_cancellation)
        return;
    // The member is emptied before the action runs, so a cancel arriving from inside the action
    // finds nothing to run.
    const std::function<void()> action = std::exchange(m_cancellation, {});
    m_installationRequested = false;
    action();
    finishWithMessage({UpdateTexts::installCancelled()});
}

void MacAppUpdater::setCancellation(std::function<void()> action)
{
    m_cancellation = std::move(action);
    emit changed();
}

void MacAppUpdater::setActivity(MacUpdateActivity activity)
{
    m_activity = activity;
    emit changed();
}

void MacAppUpdater::setProgress(double progress)
{
    m_progress = progress;
    emit changed();
}

void MacAppUpdater::clearRelease()
{
    m_release.reset();
    emit changed();
}
