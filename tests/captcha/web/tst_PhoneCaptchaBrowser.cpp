/*
 * Loads small pages from a local service into a real PhoneCaptchaBrowser and checks which results
 * it reports. Each test, and each data row, gets a new service; a page is queued with serve before
 * the browser is made, and it is handed out for one request only. Tokens and failures are
 * collected through signals while the wait macros keep the event loop turning, which the service
 * needs to answer too. The cookie test queues nothing and works on the service's own page.
 */
#include "AnswerWith.h"
#include "LocalService.h"
#include "PhoneCaptchaBrowser.h"

#include <QApplication>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QtTest>

namespace {

// A page whose sandboxed frame (an origin of its own) tries every way to post a result before
// the page itself posts the real one.
const char *framePostsFirst = R"(<!DOCTYPE html><html><body>
<iframe sandbox="allow-scripts" srcdoc="<script>
parent.postMessage({kelvraCaptchaMessage: 'kelvraCaptchaResult', body: 'from-frame'}, '*');
try { window.webkit.messageHandlers.kelvraCaptchaResult.postMessage('from-frame-handler'); } catch (e) {}
try {
  qt.webChannelTransport.send(JSON.stringify({type: 3, id: 0}));
  qt.webChannelTransport.send(JSON.stringify({type: 6, object: 'kelvraCaptcha', method: 'post',
    args: ['kelvraCaptchaResult', 'from-frame-channel'], id: 1}));
} catch (e) {}
parent.postMessage('frame-done', '*');
</script>"></iframe>
<script>
window.addEventListener('message', function (event) {
  if (event.data === 'frame-done')
    setTimeout(function () {
      window.webkit.messageHandlers.kelvraCaptchaResult.postMessage('from-main');
    }, 500);
});
</script></body></html>)";

QByteArray pageWithScript(const QByteArray &script)
{
    return "<!DOCTYPE html><html><body><script>" + script + "</script></body></html>";
}

QVariant runInPage(QWebEnginePage *page, const QString &script)
{
    // A page that has not started loading also reports no load in progress, so the path is checked
    // too.
    if (!QTest::qWaitFor(
            [&] { return !page->isLoading() && page->url().path() == "/app/auth/captcha"; }, 60000))
        return {};
    QVariant result;
    bool answered = false;
    page->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        answered = true;
    });
    // runJavaScript returns at once and hands its value to the callback later, from the event loop
    // that this wait keeps running.
    if (!QTest::qWaitFor([&] { return answered; }, 10000))
        return {};
    return result;
}

} // namespace

// The web view of the captcha program against the local service: which frame may answer, the
// ways a result comes, and nothing kept between attempts.
class TestPhoneCaptchaBrowser : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void onlyTheMainFrameAnswers();
    void outcomes_data();
    void outcomes();
    void eachBrowserStartsWithoutCookies();

private:
    void serve(const QByteArray &page);

    std::unique_ptr<LocalService> m_service;
};

void TestPhoneCaptchaBrowser::init()
{
    m_service = std::make_unique<LocalService>();
    QVERIFY(m_service->listenOnLoopback());
}

// The browser of a test is local to it and is gone by now, so no view outlives the service it
// loads from.
void TestPhoneCaptchaBrowser::cleanup()
{
    m_service.reset();
}

void TestPhoneCaptchaBrowser::serve(const QByteArray &page)
{
    answerWith(*m_service, QStringLiteral("/app/auth/captcha"), 200, page);
}

void TestPhoneCaptchaBrowser::onlyTheMainFrameAnswers()
{
    serve(framePostsFirst);
    PhoneCaptchaBrowser browser(m_service->baseURL());
    QStringList tokens;
    int failures = 0;
    connect(&browser, &PhoneCaptchaBrowser::tokenReceived, this,
            [&](const QString &token) { tokens << token; });
    connect(&browser, &PhoneCaptchaBrowser::failed, this, [&] { ++failures; });
    browser.resize(400, 300);
    browser.show();
    QTRY_VERIFY_WITH_TIMEOUT(!tokens.isEmpty() || failures > 0, 60000);
    // The whole list is compared: an accepted frame message would stand before from-main, since
    // the page posts its own 500 ms after the frame is done.
    QCOMPARE(tokens, QStringList {"from-main"});
    QCOMPARE(failures, 0);
}

void TestPhoneCaptchaBrowser::outcomes_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("failure");
    // Failures are compared as int, with a negative number for rows that expect a token instead.
    const int none = -1;
    const int expired = int(PhoneCaptchaDelegate::Failure::Expired);
    QTest::newRow("result address")
        << QByteArray("location.href = '/app/auth/captcha/result#nav-1'") << "nav-1" << none;
    QTest::newRow("result address without token")
        << QByteArray("location.href = '/app/auth/captcha/result'") << QString() << expired;
    QTest::newRow("script message")
        << QByteArray("window.webkit.messageHandlers.kelvraCaptchaResult.postMessage('msg-1')")
        << "msg-1" << none;
    QTest::newRow("script message, not text")
        << QByteArray("window.webkit.messageHandlers.kelvraCaptchaResult.postMessage(42)")
        << QString() << expired;
    // A stage message is no result: the token posted after it must be the only thing reported.
    QTest::newRow("stage, then result")
        << QByteArray("window.webkit.messageHandlers.kelvraCaptchaStage.postMessage('ready');"
                      "window.webkit.messageHandlers.kelvraCaptchaResult.postMessage('msg-2')")
        << "msg-2" << none;
    // The main frame may answer for itself, so its own window message counts, unlike the same
    // message from the sandboxed frame above.
    QTest::newRow("forged relay message from the page itself")
        << QByteArray("window.postMessage({kelvraCaptchaMessage: 'kelvraCaptchaResult',"
                      " body: 'own-window'}, '*')")
        << "own-window" << none;
}

void TestPhoneCaptchaBrowser::outcomes()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, token);
    QFETCH(int, failure);
    serve(pageWithScript(script));
    PhoneCaptchaBrowser browser(m_service->baseURL());
    QStringList tokens;
    QList<int> failures;
    connect(&browser, &PhoneCaptchaBrowser::tokenReceived, this,
            [&](const QString &received) { tokens << received; });
    connect(&browser, &PhoneCaptchaBrowser::failed, this,
            [&](PhoneCaptchaDelegate::Failure received) { failures << int(received); });
    browser.resize(400, 300);
    browser.show();
    QTRY_VERIFY_WITH_TIMEOUT(!tokens.isEmpty() || !failures.isEmpty(), 60000);
    // An empty expected token means no signal at all, so a tokenReceived with an empty string
    // would fail here.
    QCOMPARE(tokens, token.isEmpty() ? QStringList() : QStringList {token});
    QCOMPARE(failures, failure < 0 ? QList<int>() : QList<int> {failure});
}

void TestPhoneCaptchaBrowser::eachBrowserStartsWithoutCookies()
{
    auto first = std::make_unique<PhoneCaptchaBrowser>(m_service->baseURL());
    QVERIFY(first->profile()->isOffTheRecord());
    first->show();
    // max-age makes this a lasting cookie, and the script's last expression, document.cookie, is
    // the value handed back.
    QCOMPARE(runInPage(first->view()->page(),
                       "document.cookie = 'seen=1; max-age=3600'; document.cookie")
                 .toString(),
             QStringLiteral("seen=1"));
    first.reset();

    // Same address, hence the same origin: a cookie kept from the first browser would show up
    // here.
    PhoneCaptchaBrowser second(m_service->baseURL());
    QVERIFY(second.profile()->isOffTheRecord());
    second.show();
    QCOMPARE(runInPage(second.view()->page(), "document.cookie").toString(), QString());
}

int main(int argc, char **argv)
{
    // Qt wants this attribute set before the application object exists, and the flags must be in
    // the environment before the web engine starts; a value set by the caller is kept.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QApplication app(argc, argv);
    TestPhoneCaptchaBrowser test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_PhoneCaptchaBrowser.moc"
