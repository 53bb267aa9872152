#include "AnswerWith.h"
#include "LocalService.h"
#include "RefusingPort.h"

#include <QProcess>
#include <QtTest>

namespace {

// Prints to the console, then answers at once.
const QByteArray chattyPage
    = "<!DOCTYPE html><html><body><script>"
      "console.log('chatter from the page'); console.error('more chatter');"
      "setTimeout(function () { location.href = '/app/auth/captcha/result#prog-token'; }, 300);"
      "</script></body></html>";

struct Run
{
    QByteArray output;
    QByteArray errors;
    int exitCode = -1;
    bool finished = false;
};

} // namespace

// The captcha program as the client runs it: its lines on standard output, its log on standard
// error, and how it ends.
class TestPhoneCaptchaProgram : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void answersWithItsTokenLine_data();
    void answersWithItsTokenLine();
    void unreachableServiceFails();
    void endsWhenTold_data();
    void endsWhenTold();

private:
    QProcess *start(const QUrl &service, const QString &loggingRules = QString());
    static Run finish(QProcess *process, int timeout = 60000);

    std::unique_ptr<LocalService> m_service;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

void TestPhoneCaptchaProgram::init()
{
    m_service = std::make_unique<LocalService>();
    QVERIFY(m_service->listenOnLoopback());
}

void TestPhoneCaptchaProgram::cleanup()
{
    m_processes.clear();
    m_service.reset();
}

QProcess *TestPhoneCaptchaProgram::start(const QUrl &service, const QString &loggingRules)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));
    if (!loggingRules.isEmpty())
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), loggingRules);
    process->setProcessEnvironment(environment);
    process->start(QStringLiteral(KELVRA_CAPTCHA_PROGRAM),
                   {QStringLiteral("--service-url"), service.toString()});
    process->write("place 10 10 400 300\n");
    m_processes.push_back(std::move(process));
    return m_processes.back().get();
}

Run TestPhoneCaptchaProgram::finish(QProcess *process, int timeout)
{
    Run run;
    // The local service answers from this process's event loop, which must keep running.
    run.finished
        = QTest::qWaitFor([process] { return process->state() == QProcess::NotRunning; }, timeout);
    run.output = process->readAllStandardOutput();
    run.errors = process->readAllStandardError();
    run.exitCode = process->exitCode();
    return run;
}

void TestPhoneCaptchaProgram::answersWithItsTokenLine_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<bool>("chatter");
    QTest::newRow("web log off (default)") << QString() << false;
    QTest::newRow("web log on") << QStringLiteral("com.kelvra.app.captcha.debug=true") << true;
}

void TestPhoneCaptchaProgram::answersWithItsTokenLine()
{
    QFETCH(QString, rules);
    QFETCH(bool, chatter);
    answerWith(*m_service, QStringLiteral("/app/auth/captcha"), 200, chattyPage);
    const Run run = finish(start(m_service->baseURL(), rules));
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    // Standard output carries the one line and nothing the web engine says.
    QCOMPARE(run.output, QByteArray("token prog-token\n"));
    // Our own entries always reach the log, without the token.
    QVERIFY2(run.errors.contains("Received captcha result through navigation"), run.errors);
    QVERIFY(!run.errors.contains("prog-token"));
    // The page's console and the web engine only when their log is asked for.
    QCOMPARE(run.errors.contains("console message"), chatter);
    if (!chatter) {
        const QList<QByteArray> lines = run.errors.trimmed().split('\n');
        for (const QByteArray &line : lines)
            QVERIFY2(line.startsWith("com.kelvra.app.PhoneCaptcha: "), run.errors);
    }
    QVERIFY(!run.errors.contains("chatter"));
}

void TestPhoneCaptchaProgram::unreachableServiceFails()
{
    const RefusingPort refusing;
    QVERIFY(refusing.isValid());
    const Run run = finish(start(refusing.url()));
    QVERIFY(run.finished);
    QCOMPARE(run.output, QByteArray("failed load\n"));
}

void TestPhoneCaptchaProgram::endsWhenTold_data()
{
    QTest::addColumn<bool>("closeLine");
    QTest::newRow("close line") << true;
    QTest::newRow("end of input") << false;
}

void TestPhoneCaptchaProgram::endsWhenTold()
{
    QFETCH(bool, closeLine);
    QProcess *process = start(m_service->baseURL());
    QVERIFY(process->waitForStarted());
    // The local service's own page waits for a click, which never comes.
    QTRY_VERIFY_WITH_TIMEOUT(!m_service->requests().isEmpty(), 60000);
    if (closeLine)
        process->write("close\n");
    else
        process->closeWriteChannel();
    const Run run = finish(process, 15000);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.output, QByteArray());
}

QTEST_GUILESS_MAIN(TestPhoneCaptchaProgram)
#include "tst_PhoneCaptchaProgram.moc"
