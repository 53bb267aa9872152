#include "LocalService.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("kelvra-localservice");

    QCommandLineParser parser;
    parser.setApplicationDescription("The Kelvra business API on loopback, with sample data.");
    parser.addHelpOption();
    const QCommandLineOption portOption("port", "Port to listen on (0 picks a free one).", "N",
                                        "0");
    parser.addOption(portOption);
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "invalid port: %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }

    LocalService service;
    if (!service.listenOnLoopback(quint16(port))) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    std::printf("KELVRA_LOCAL_SERVICE_URL=%s\n", service.baseURL().toString().toUtf8().constData());
    std::fflush(stdout);
    return app.exec();
}
