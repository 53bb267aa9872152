/*
 * Drives one update run as two coroutines: runCheck fetches and judges the feed, then awaits
 * install, which downloads, unpacks and swaps. Both run on the installer's thread except for the
 * unpacking, which goes to a worker. A run holds its own CancelToken and a QPointer to the
 * installer, and looks at them after each network or unpacking wait, because the installer may be
 * gone or a newer check may have replaced the run. Failures end the run through updaterFailed,
 * while a cancelled run ends without a message. start must have found a tree before a check does
 * anything.
 */
#include "ReleaseInstaller.h"

#include "ArchiveUnpacker.h"
#include "CancelSource.h"
#include "DetachedTask.h"
#include "InstallerCallbacks.h"
#include "MacReleaseCheck.h"
#include "PlainFiles.h"
#include "UpdateNetwork.h"
#include "UpdateSignatureKey.h"
#include "UpdateTexts.h"

#include <QCryptographicHash>
#include <QTemporaryFile>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace {

// Mismatch is kept apart from Failed because it is reported later, together with a wrong digest.
enum class Download { Complete, Cancelled, Failed, Mismatch };

// Limits the silence between bytes, not the whole transfer: a download may take far longer than 25
// seconds as long as data keeps coming.
constexpr int downloadIdleTimeoutMs = 25000;

} // namespace

// Configuration, network and callbacks are kept as references, so all three must outlive the
// installer.
ReleaseInstaller::ReleaseInstaller(const UpdaterConfiguration &configuration,
                                   UpdateNetwork &network, InstallerCallbacks &callbacks,
                                   QObject *parent)
    : QObject(parent)
    , m_configuration(configuration)
    , m_network(network)
    , m_callbacks(callbacks)
{ }

// Cancelling wakes a run that waits on the network; it then finds its QPointer null and returns
// without touching a member.
ReleaseInstaller::~ReleaseInstaller()
{
    if (m_cancel)
        m_cancel->cancel();
}

std::optional<QString> ReleaseInstaller::start()
{
    m_tree = ReleaseTree::find(m_configuration.executablePath);
    if (!m_tree)
        return UpdateTexts::cannotUpdateThisCopy();
    return std::nullopt;
}

void ReleaseInstaller::checkForUpdates()
{
    if (!m_tree)
        return;
    // A run still winding down (its wait was cancelled) ends quietly when it resumes.
    if (m_cancel)
        m_cancel->cancel();
    // Each run gets its own source, so cancelling the old run leaves the new one alone. It must be
    // in place before runCheck starts, which takes its token from it.
    m_cancel = std::make_unique<CancelSource>();
    runDetached(runCheck(), "update installation");
}

void ReleaseInstaller::fail(const QString &description)
{
    m_callbacks.updaterFailed(description);
}

QCoro::Task<void> ReleaseInstaller::runCheck()
{
    const CancelToken token = m_cancel->token();
    QPointer<ReleaseInstaller> self(this);
    // The receiver may keep this function after the run is over. Comparing notifiers makes a late
    // call do nothing once another check owns m_cancel.
    m_callbacks.userCheckStarted([self, token] {
        if (self && self->m_cancel && self->m_cancel->token().notifier() == token.notifier())
            self->m_cancel->cancel();
    });

    const UpdateNetwork::Answer answer
        = co_await m_network.fetch(m_configuration.feedUrl, m_configuration.feedTimeoutMs,
                                   MacReleaseCheck::largestFeedBytes, token);
    if (!self)
        co_return;
    // Must come before the transportFailed test: a cancelled exchange also sets that flag and
    // would otherwise be shown as a failed check.
    if (token.isCancelled())
        co_return;
    if (answer.transportFailed) {
        fail(UpdateTexts::checkFailed());
        co_return;
    }
    // Redirects are not followed, so a 302 arrives here as the answer and is refused.
    if (answer.status != 200 || answer.finalUrl != m_configuration.feedUrl) {
        fail(UpdateTexts::feedUnreadable());
        co_return;
    }
    const std::optional<UpdateSignatureKey> key
        = UpdateSignatureKey::fromBase64(m_configuration.publicKey);
    if (!key) {
        fail(UpdateTexts::checkFailed());
        co_return;
    }
    const MacReleaseCheck::Verdict verdict
        = MacReleaseCheck::verifyRelease(answer.body, *key, m_configuration.feedUrl);
    if (const auto *error = std::get_if<MacUpdateError>(&verdict)) {
        fail(error->description());
        co_return;
    }
    const MacAppRelease release = std::get<MacAppRelease>(verdict);

    // Never a downgrade or a replay: only a build newer than both the running one and the one
    // `current` points at, on a system that meets its minimum.
    const qint64 newest
        = std::max(MacReleaseCheck::runningBuild(), m_tree->currentBuild().value_or(0));
    const bool systemMeets = SystemRequirement::meets(
        SystemRequirement::debianVersion(m_configuration.system), release.minimumSystemVersion);
    // With `current` already moved to 42 while 41 still runs, a feed offering 42 gives newest = 42
    // and is not offered again.
    if (release.build <= newest || !systemMeets) {
        m_callbacks.updateNotFound();
        co_return;
    }
    const InstallerCallbacks::Item item {QString::number(release.build), release.version,
                                         release.url.toString(QUrl::FullyEncoded), true};
    if (m_callbacks.updateFound(item) != InstallerCallbacks::Choice::Install)
        co_return;
    co_await install(release, token);
}

// Release and token are taken by value so that they live in this frame across the waits.
QCoro::Task<void> ReleaseInstaller::install(MacAppRelease release, CancelToken token)
{
    QPointer<ReleaseInstaller> self(this);
    // Nothing is downloaded for a release that could not go in without crossing a link; each
    // step below looks again where it removes or renames.
    if (!m_tree->readyFor(release.build)) {
        fail(UpdateTexts::installTreeUnwritable());
        co_return;
    }
    // Removed with this frame on every way out, unless it was renamed before.
    QTemporaryFile file(m_tree->releasesPath() + QLatin1Char('/') + ReleaseTree::downloadPrefix()
                        + QStringLiteral("XXXXXX.zip"));
    // The name is no build number, so ReleaseTree::cleanUp also removes a download that a crash
    // left behind.
    if (!file.open()) {
        fail(UpdateTexts::installTreeUnwritable());
        co_return;
    }
    m_callbacks.downloadStarted([self, token] {
        if (self && self->m_cancel && self->m_cancel->token().notifier() == token.notifier())
            self->m_cancel->cancel();
    });

    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 received = 0;
    bool overDeclared = false;
    bool writeFailed = false;
    // Runs for each piece while this frame is suspended in stream, which keeps the captured locals
    // alive; returning false aborts the transfer. The size is checked before writing, so the file
    // never outgrows the declared size: with 1000 bytes declared and two pieces of 600, the second
    // makes 1200 and is not written.
    auto sink = [&](const QByteArray &piece) {
        received += piece.size();
        if (received > release.bytes) {
            overDeclared = true;
            return false;
        }
        hash.addData(piece);
        if (file.write(piece) != piece.size()) {
            writeFailed = true;
            return false;
        }
        m_callbacks.dataReceived(piece.size());
        return true;
    };
    const UpdateNetwork::Answer answer
        = co_await m_network.stream(release.url, downloadIdleTimeoutMs, sink, token);
    if (!self)
        co_return;
    // The order matters: a cancelled transfer also has transportFailed set, and a sink refusal is
    // told by its own flag.
    Download outcome = Download::Complete;
    if (token.isCancelled())
        outcome = Download::Cancelled;
    else if (overDeclared)
        outcome = Download::Mismatch;
    else if (writeFailed || answer.transportFailed || answer.status != 200
             || answer.finalUrl != release.url)
        outcome = Download::Failed;
    if (outcome == Download::Cancelled)
        co_return;
    if (outcome == Download::Failed) {
        fail(writeFailed ? UpdateTexts::installTreeUnwritable() : UpdateTexts::downloadFailed());
        co_return;
    }

    // A mismatch passes this point, so extraction is announced before it is reported. The flush
    // below puts buffered bytes on disk before the size is read and before the unpacker opens the
    // file by name. toHex writes lowercase, so the release's digest must be lowercase too.
    m_callbacks.extractionStarted();
    // Nothing downloaded is unpacked before its size and digest equal the signed feed's.
    if (outcome == Download::Mismatch || !file.flush() || file.size() != release.bytes
        || hash.result().toHex() != release.sha256.toLatin1()) {
        fail(UpdateTexts::downloadMismatch());
        co_return;
    }

    // Unpacking goes to a name such as `42.partial`, which is not read as a build, so a
    // half-written folder is not taken for a release.
    const QString partial = m_tree->partialPath(release.build);
    const QString finished = m_tree->releasePath(release.build);
    // What an interrupted installation left goes first, unless it is no longer plain.
    if (!PlainFiles::remove(partial) || !PlainFiles::remove(finished)) {
        fail(UpdateTexts::installTreeUnwritable());
        co_return;
    }
    // The worker gets copies of both paths, since it must not depend on the installer still being
    // there.
    const QString archivePath = file.fileName();
    const bool unpacked = co_await QtConcurrent::run(
        [archivePath, partial] { return ArchiveUnpacker::unpack(archivePath, partial); });
    // Cancelling does not interrupt the unpacking, so its result is thrown away here. This needs
    // only the local path, not the installer.
    if (!self || token.isCancelled()) {
        PlainFiles::remove(partial);
        co_return;
    }
    file.remove();
    if (!unpacked) {
        fail(UpdateTexts::archiveRefused());
        co_return;
    }
    if (!PlainFiles::renameFolder(partial, finished)) {
        PlainFiles::remove(partial);
        fail(UpdateTexts::installTreeUnwritable());
        co_return;
    }

    if (m_callbacks.readyToInstall() != InstallerCallbacks::Choice::Install) {
        PlainFiles::remove(finished);
        m_callbacks.installationDismissed();
        co_return;
    }
    m_callbacks.installing();
    // A false result means `current` was not moved, so the new folder is not in use and can go.
    if (!m_tree->swapCurrent(release.build)) {
        PlainFiles::remove(finished);
        fail(UpdateTexts::installTreeUnwritable());
        co_return;
    }
    // The program path leads through `current`, so it names the new release only after the swap.
    // An unset relaunch function counts as a failed one.
    const bool relaunched = m_configuration.relaunch
        && m_configuration.relaunch(m_tree->programPath(), QStringList());
    if (!relaunched) {
        // The link goes back before the folder is removed; the other way round `current` would for
        // a moment name nothing.
        m_tree->pointBack();
        PlainFiles::remove(finished);
        fail(UpdateTexts::relaunchFailed());
        co_return;
    }
}
