#include "PhoneCaptchaLog.h"
#include "PhoneCaptchaWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QUrl>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

// kelvra-captcha: the phone sign-in's captcha in a process of its own, so that the client never
// loads the web engine. Started by the client with the service base URL; see PhoneCaptchaProtocol.

namespace {

int g_logFd = 2;
bool g_verbose = false;

// Our own entries always reach the client's log; what the web engine says only on request.
void filterMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const bool ours
        = context.category && std::strcmp(context.category, lcPhoneCaptcha().categoryName()) == 0;
    if (!ours && !g_verbose && type != QtFatalMsg)
        return;
    const QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit() + '\n';
    [[maybe_unused]] const ssize_t written = ::write(g_logFd, line.constData(), line.size());
}

bool wantsVerbose(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--verbose") == 0)
            return true;
    }
    return lcCaptchaWeb().isDebugEnabled();
}

} // namespace

int main(int argc, char *argv[])
{
    // The captcha ends with the client.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() == 1)
        return 1;

    // Chromium and its helper processes write to standard error directly; unless the captcha's
    // web log is asked for, that goes nowhere and only our entries are kept.
    g_verbose = wantsVerbose(argc, argv);
    if (!g_verbose) {
        g_logFd = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (g_logFd >= 0 && null >= 0) {
            ::dup2(null, 2);
            ::close(null);
        } else {
            g_logFd = 2;
        }
    }
    qInstallMessageHandler(filterMessage);
    // Only our lines go to standard output; whatever else writes there goes where standard error
    // goes now.
    const int output = ::fcntl(1, F_DUPFD_CLOEXEC, 3);
    ::dup2(2, 1);

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kelvra-captcha"));
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    const QCommandLineOption serviceOption(QStringLiteral("service-url"),
                                           QStringLiteral("Base URL of the business service."),
                                           QStringLiteral("url"));
    const QCommandLineOption transientOption(QStringLiteral("transient-for"),
                                             QStringLiteral("Window id of the client's window."),
                                             QStringLiteral("id"));
    const QCommandLineOption verboseOption(QStringLiteral("verbose"),
                                           QStringLiteral("Print the web engine's messages."));
    parser.addOptions({serviceOption, transientOption, verboseOption});
    parser.process(app);
    const QUrl serviceURL(parser.value(serviceOption), QUrl::StrictMode);
    if (output < 0 || !serviceURL.isValid() || serviceURL.host().isEmpty())
        return 2;

    PhoneCaptchaWindow window(serviceURL, 0, output);
    window.setTransientFor(parser.value(transientOption).toULongLong());
    return app.exec();
}
