#include "AllocatorTuning.h"
#include "DetachedTask.h"
#include "DevelopmentSignIn.h"
#include "EventSound.h"
#include "HeapTrim.h"
#include "KelvraApp.h"
#include "KelvraCommandLine.h"
#include "KelvraStyle.h"
#include "Localizer.h"
#include "MacAppUpdater.h"
#include "ServiceConnection.h"
#include "SessionStore.h"
#include "SessionTokenKeychain.h"
#include "SingleInstanceService.h"
#include "SuccessCue.h"
#include "TrayPresence.h"
#include "UpdateRelaunch.h"

#include <QApplication>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QThreadPool>

#include <cstdio>
#include <optional>

namespace {

QCoro::Task<void> runDevelopmentSignIn(SessionStore *store,
                                       DevelopmentSignIn::Credentials credentials)
{
    try {
        const QString failure = co_await DevelopmentSignIn::signIn(store, std::move(credentials));
        if (!failure.isEmpty())
            std::fprintf(stderr, "development sign-in failed: %s\n", qPrintable(failure));
    } catch (...) {
        logDroppedFailure("main: runDevelopmentSignIn");
    }
}

void nameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("kelvra"));
    QCoreApplication::setApplicationName(QStringLiteral("Kelvra"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KELVRA_VERSION));
    // Beside the display version, for comparing builds of one version.
    QCoreApplication::instance()->setProperty("buildNumber", QStringLiteral(KELVRA_BUILD_NUMBER));
}

// Prints what a command line that is not a run asks for; answers the exit code then.
std::optional<int> answerInstead(const KelvraCommandLine &commandLine)
{
    if (commandLine.request() == KelvraCommandLine::Request::Run)
        return std::nullopt;
    std::FILE *stream
        = commandLine.request() == KelvraCommandLine::Request::Invalid ? stderr : stdout;
    std::fputs(commandLine.output().toLocal8Bit().constData(), stream);
    return commandLine.exitCode();
}

} // namespace

int main(int argc, char *argv[])
{
    AllocatorTuning::keepFreedMemoryUntilTrimmed();
    // Help and the version are answered without a display, a bus or the network.
    {
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        if (KelvraCommandLine::asksForInformation(arguments)) {
            QCoreApplication information(argc, argv);
            nameApplication();
            if (const auto code
                = answerInstead(KelvraCommandLine::parse(QCoreApplication::arguments())))
                return *code;
        }
    }

    QApplication app(argc, argv);
    // Qt's raster engine splits each large fill, blend and scale over Qt's shared thread pool, a
    // task for every 64 rows, and that pool keeps a thread per processor: on a machine with many
    // processors every frame woke many threads for work of a fraction of a millisecond. Two
    // threads share it as fast, for a fraction of the waking.
    QThreadPool::globalInstance()->setMaxThreadCount(2);
    nameApplication();
    QApplication::setApplicationDisplayName(QStringLiteral("Kelvra"));
    // Qt's own options are gone from the arguments by now; anything else unknown is refused.
    if (const auto code = answerInstead(KelvraCommandLine::parse(QCoreApplication::arguments())))
        return *code;
    // Closing the window keeps the program only where a tray icon can bring it back (below).
    QApplication::setQuitOnLastWindowClosed(false);
    KelvraStyle::install();

    const auto baseURL = ServiceConnection::baseURLFromApplication();
    if (!baseURL) {
        QMessageBox::critical(nullptr, QStringLiteral("Kelvra"),
                              Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP(
                                  "Kelvra", "服务地址无效：只接受 https 地址或本机地址"))));
        return 2;
    }

    SingleInstanceService instance;
    bool busAvailable = false;
    if (!instance.claim(&busAvailable) && busAvailable
        && SingleInstanceService::activateRunningInstance())
        return 0;

    // This process is the one that runs: what earlier updates left goes, and an update hands
    // the single-instance name over to the program it starts.
    UpdateRelaunch::cleanUpReleaseTree();
    MacAppUpdater::shared().setRelaunch(UpdateRelaunch::make(instance));

    SessionTokenKeychain keychain(QStringLiteral("kelvra"),
                                  SessionTokenKeychain::itemKey(*baseURL));
    // The kit's remote pictures come through the service's fetcher, which carries no
    // credentials.
    QObject imageFetcherOwner;
    KelvraApp::Setup setup;
    setup.baseURL = *baseURL;
    setup.imageFetch = ServiceConnection::imageFetch(&imageFetcherOwner);
    setup.tokenVault = &keychain;
    // A missing Secret Service is known at once and a slow one holds the window only briefly;
    // either way the start goes on as without a saved session.
    setup.startupToken
        = keychain.readAtStartup(SessionTokenKeychain::startupTimeoutMilliseconds).token;
    KelvraApp kelvra(setup);
    QObject::connect(&instance, &SingleInstanceService::activationRequested, &kelvra,
                     &KelvraApp::showAndPlace);
    kelvra.showAndPlace();
    // The desktop's "complete" event sound after a finished step.
    EventSound eventSound;
    SuccessCue::setPlayer([&eventSound] { eventSound.playComplete(); });
    TrayPresence tray([&kelvra] { kelvra.showAndPlace(); },
                      QSystemTrayIcon::isSystemTrayAvailable());
    HeapTrim heapTrim(kelvra.session());

    // Not over a session kept from the last run, which opens by itself.
    if (const auto credentials = DevelopmentSignIn::fromEnvironment(*baseURL);
        credentials && !kelvra.session()->isSignedIn() && !kelvra.session()->sessionToken())
        runDevelopmentSignIn(kelvra.session(), *credentials);

    const int code = app.exec();
    SuccessCue::setPlayer({});
    return code;
}
