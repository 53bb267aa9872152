#include "DevelopmentSignIn.h"
#include "KelvraApp.h"
#include "KelvraStyle.h"
#include "Localizer.h"
#include "ServiceBaseURL.h"
#include "SessionStore.h"
#include "SessionTokenKeychain.h"
#include "SingleInstanceService.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace {

QCoro::Task<void> runDevelopmentSignIn(SessionStore *store,
                                       DevelopmentSignIn::Credentials credentials)
{
    try {
        const QString failure = co_await DevelopmentSignIn::signIn(store, std::move(credentials));
        if (!failure.isEmpty())
            std::fprintf(stderr, "development sign-in failed: %s\n", qPrintable(failure));
    } catch (...) { }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("kelvra"));
    QApplication::setApplicationName(QStringLiteral("Kelvra"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kelvra"));
    // Closing the window keeps the program; quitting is the menu item and Ctrl+Q.
    QApplication::setQuitOnLastWindowClosed(false);
    KelvraStyle::install();

    const auto baseURL = ServiceBaseURL::fromApplication();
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

    SessionTokenKeychain keychain;
    KelvraApp::Setup setup;
    setup.baseURL = *baseURL;
    setup.tokenVault = &keychain;
    setup.startupToken = keychain.readAtStartup(SessionTokenKeychain::defaultTimeoutMilliseconds);
    KelvraApp kelvra(setup);
    QObject::connect(&instance, &SingleInstanceService::activationRequested, &kelvra,
                     &KelvraApp::showAndPlace);
    kelvra.showAndPlace();

    if (const auto credentials = DevelopmentSignIn::fromEnvironment(*baseURL);
        credentials && !kelvra.session()->isSignedIn())
        runDevelopmentSignIn(kelvra.session(), *credentials);

    return app.exec();
}
