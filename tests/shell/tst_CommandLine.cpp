/*
 * Checks the command line at two levels. The parse and asksForInformation tests call the parser
 * inside this process, with a table of arguments for each case; the program test starts the built
 * executable and compares its exit code and both output streams. A local service stands by during
 * the second kind, to show that the program ends without sending it anything.
 */
#include "KelvraCommandLine.h"
#include "LocalService.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

using Request = KelvraCommandLine::Request;

// The program's options, read by the parser and answered by the program itself: help and the
// version print and exit, a bad command line prints the error and the usage.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void parse_data();
    void parse();
    void asksForInformation_data();
    void asksForInformation();
    void program_data();
    void program();
};

void TestCommandLine::initTestCase()
{
    // The version text is made from these two values, so the rows can expect "Kelvra 9.8.7"
    // whatever the real program's version is.
    QCoreApplication::setApplicationName(QStringLiteral("Kelvra"));
    QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
}

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Request>("request");
    QTest::addColumn<QStringList>("output"); // texts the output holds

    // A piece of the usage text that serves as its mark: rows that hold it expect the usage to be
    // printed.
    const QString usage = QStringLiteral("--service-url <url>");
    QTest::newRow("nothing") << QStringList {} << Request::Run << QStringList {};
    QTest::newRow("service url") << QStringList {"--service-url", "https://api.example.com"}
                                 << Request::Run << QStringList {};
    QTest::newRow("service url with equals")
        << QStringList {"--service-url=http://127.0.0.1:9"} << Request::Run << QStringList {};
    QTest::newRow("help") << QStringList {"--help"} << Request::Help << QStringList {usage};
    QTest::newRow("short help") << QStringList {"-h"} << Request::Help << QStringList {usage};
    // Help is given last here and still wins, so the order of the options does not decide.
    QTest::newRow("help wins over the version")
        << QStringList {"--version", "--help"} << Request::Help << QStringList {usage};
    QTest::newRow("version") << QStringList {"--version"} << Request::Version
                             << QStringList {"Kelvra 9.8.7\n"};
    QTest::newRow("short version")
        << QStringList {"-v"} << Request::Version << QStringList {"Kelvra 9.8.7\n"};
    // An option that takes a value takes the next argument whatever it looks like, so "--help" is
    // the address here and no help is asked for.
    QTest::newRow("help as the address")
        << QStringList {"--service-url", "--help"} << Request::Run << QStringList {};
    QTest::newRow("unknown option") << QStringList {"--servce-url", "https://api.example.com"}
                                    << Request::Invalid << QStringList {"servce-url", usage};
    // An error outranks help: one unknown option makes the whole line invalid.
    QTest::newRow("unknown option beside help")
        << QStringList {"--help", "--bogus"} << Request::Invalid << QStringList {"bogus", usage};
    QTest::newRow("address missing")
        << QStringList {"--service-url"} << Request::Invalid << QStringList {"service-url", usage};
    QTest::newRow("stray argument") << QStringList {"https://api.example.com"} << Request::Invalid
                                    << QStringList {"https://api.example.com", usage};
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(Request, request);
    QFETCH(QStringList, output);

    // The first argument is the program's name, as in argv, and is not read as an option.
    const KelvraCommandLine commandLine
        = KelvraCommandLine::parse(QStringList {QStringLiteral("kelvra")} + arguments);
    QCOMPARE(commandLine.request(), request);
    // Run also gives 0, so the request and not the exit code tells whether to go on; 2 belongs to
    // Invalid alone.
    QCOMPARE(commandLine.exitCode(), request == Request::Invalid ? 2 : 0);
    // An empty list is a claim of its own: the output must be exactly empty, which the loop below
    // could not show.
    if (output.isEmpty())
        QCOMPARE(commandLine.output(), QString());
    for (const QString &text : std::as_const(output))
        QVERIFY2(commandLine.output().contains(text), qPrintable(commandLine.output()));
}

void TestCommandLine::asksForInformation_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("asks");
    QTest::newRow("none") << QStringList {} << false;
    QTest::newRow("help") << QStringList {"--help"} << true;
    // The question is answered by looking through the whole list, not just its first argument.
    QTest::newRow("version among others") << QStringList {"--service-url", "x", "-v"} << true;
    // After "--" the rest are plain arguments, so "--help" no longer counts.
    QTest::newRow("after the end of options") << QStringList {"--", "--help"} << false;
    QTest::newRow("a look-alike") << QStringList {"--helpful"} << false;
}

void TestCommandLine::asksForInformation()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, asks);
    QCOMPARE(
        KelvraCommandLine::asksForInformation(QStringList {QStringLiteral("kelvra")} + arguments),
        asks);
}

void TestCommandLine::program_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    QTest::newRow("help") << QStringList {"--help"} << 0 << "--service-url <url>"
                          << "";
    // The executable prints its own version, not the one set in initTestCase. The text is matched
    // as a part, so "Kelvra 0.3.1" would pass and "Kelvra 1.0" would not.
    QTest::newRow("version") << QStringList {"--version"} << 0 << "Kelvra 0."
                             << "";
    QTest::newRow("unknown option") << QStringList {"--bogus"} << 2 << ""
                                    << "--service-url <url>";
}

void TestCommandLine::program()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    // The service the program would reach, to see that nothing is asked of it.
    LocalService service;
    QVERIFY(service.listenOnLoopback());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child gets a copy of this process's environment with changes, so anything set on the
    // machine has to be overridden here to stay out.
    environment.insert(QStringLiteral("KELVRA_SERVICE_URL"), service.baseURL().toString());
    environment.insert(QStringLiteral("KELVRA_DEV_ACCOUNT"), QString());
    // With no bus behind this address, the child cannot find or wake a Kelvra that is running on
    // the desktop.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=/nonexistent/bus"));
    if (exitCode == 0) {
        // Help and the version need no display: a window system that cannot start would fail.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Asks for a platform that needs a display after both displays were taken away, so
        // creating a GUI application would fail the row.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KELVRA_EXECUTABLE), arguments);
    // Waiting for the child does not run this process's event loop, so the service may take in
    // what was sent only in the round trip below.
    QVERIFY(program.waitForFinished(60000));
    const QString stdOut = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(program.readAllStandardError());
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == exitCode, qPrintable(stdErr));
    if (!out.isEmpty())
        QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
    else
        QCOMPARE(stdOut, QString());
    if (!err.isEmpty())
        QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
    // Whatever the program had sent is recorded once the service answered itself.
    QVERIFY(service.roundTrip());
    QVERIFY(service.requests().isEmpty());
}

// Creates a QCoreApplication and no GUI, so the test itself runs without a display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_CommandLine.moc"
