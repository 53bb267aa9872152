/*
 * Runs the service as a console process: it checks the options, loads or seeds the state, opens
 * the port, prints the address and stays in the event loop until asked to stop. With a data
 * directory, the state file hears of changes while the loop runs and is saved once more after it
 * ends. Exit code 2 means bad options; 1 means an unusable state, a port that could not be opened
 * or a failed last save.
 */
#include "LocalService.h"
#include "SampleArchive.h"
#include "ServiceState.h"
#include "ServiceStateFile.h"
#include "StopSignals.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("kelvra-localservice");

    QCommandLineParser parser;
    parser.setApplicationDescription("The Kelvra business API on loopback, with sample data.");
    parser.addHelpOption();
    const QCommandLineOption portOption("port", "Port to listen on (0 picks a free one).", "N",
                                        "0");
    const QCommandLineOption fallbackOption(
        "fallback-to-free-port", "When the port is taken, listen on a free one instead.");
    const QCommandLineOption dataOption(
        "data-dir", "Keep the state in DIR/state.json across runs (default: in memory only).",
        "DIR");
    const QCommandLineOption resetOption(
        "reset", "Start again from the sample organisation, dropping the saved state.");
    parser.addOptions({portOption, fallbackOption, dataOption, resetOption});
    parser.process(app);

    bool ok = false;
    // Text and negative numbers leave ok false. 65536 parses but fails the range check, without
    // which the quint16 cast below would wrap it to 0, the value that picks a free port.
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "invalid port: %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }
    if (parser.isSet(resetOption) && !parser.isSet(dataOption)) {
        std::fprintf(stderr, "--reset needs --data-dir\n");
        return 2;
    }

    LocalService service;
    // Declared after the service, so it is destroyed first, while the state it was given still
    // exists.
    std::unique_ptr<ServiceStateFile> stateFile;
    // Only the Loaded case sets this. Without a data directory, or after Fresh or SetAside, it
    // stays false and the sample is seeded.
    bool loaded = false;
    if (parser.isSet(dataOption)) {
        stateFile = std::make_unique<ServiceStateFile>(service.state(), parser.value(dataOption));
        const auto start = parser.isSet(resetOption) ? ServiceStateFile::Start::Reset
                                                     : ServiceStateFile::Start::Load;
        const ServiceStateFile::Opening opening = stateFile->open(start);
        using Kind = ServiceStateFile::Opening::Kind;
        switch (opening.kind) {
        case Kind::Unusable:
            std::fprintf(stderr, "kelvra-localservice: %s\n", qPrintable(opening.reason));
            return 1;
        case Kind::SetAside:
            std::fprintf(stderr,
                         "kelvra-localservice: the saved state could not be read (%s); it is "
                         "set aside as %s and the sample organisation is used\n",
                         qPrintable(opening.reason), qPrintable(opening.setAsidePath));
            break;
        case Kind::Fresh:
            break;
        case Kind::Loaded:
            loaded = true;
            break;
        }
        // Connected before the service listens, so no change made by a request goes unheard.
        QObject::connect(&service, &LocalService::stateMayHaveChanged, stateFile.get(),
                         &ServiceStateFile::scheduleSave);
        QObject::connect(stateFile.get(), &ServiceStateFile::saveFailed, [](const QString &reason) {
            std::fprintf(stderr, "kelvra-localservice: %s\n", qPrintable(reason));
        });
    }

    if (!loaded)
        SampleArchive::seed(service.state(), service.state().clock().now());

    if (!service.listenOnLoopback(quint16(port))) {
        // The second attempt runs only when a specific port was asked for and the fallback is set:
        // with 8080 taken, the run ends here without the option and moves to a free port with it.
        if (port == 0 || !parser.isSet(fallbackOption) || !service.listenOnLoopback(0)) {
            std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", port);
            return 1;
        }
        std::fprintf(stderr,
                     "kelvra-localservice: port %u is taken; listening on %s instead (a session "
                     "saved for port %u is not used there)\n",
                     port, qPrintable(service.baseURL().toString()), port);
    }

    StopSignals stopSignals;
    if (!stopSignals.install())
        std::fprintf(
            stderr,
            "kelvra-localservice: SIGTERM and SIGINT end it at once, losing unsaved writes\n");
    // Quitting makes exec() return, so a stop signal still reaches the save below.
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &app, &QCoreApplication::quit);

    std::printf("KELVRA_LOCAL_SERVICE_URL=%s\n", service.baseURL().toString().toUtf8().constData());
    // Output to a pipe is buffered, so without the flush a parent process waiting for the address
    // could wait as long as the loop runs.
    std::fflush(stdout);
    const int status = app.exec();
    // A failed save replaces the loop's status with 1, so the caller learns that writes were lost.
    if (stateFile && !stateFile->save()) {
        std::fprintf(stderr, "kelvra-localservice: %s\n", qPrintable(stateFile->lastError()));
        return 1;
    }
    return status;
}
