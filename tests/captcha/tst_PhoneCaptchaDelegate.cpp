/*
 * Feeds a PhoneCaptchaDelegate hand-made navigations, load failures and script messages, so no web
 * view or network is needed. Tests get their delegate from makeDelegate(), whose callbacks append
 * to m_tokens and m_errors, while a message handler gathers the delegate's log lines in g_logged.
 * A test then compares these records with what its input should have caused. QtTest runs init()
 * and cleanup() around every test function and data row, so no record carries over from one to the
 * next.
 */
#include "PhoneCaptchaDelegate.h"

#include <QLoggingCategory>
#include <QtTest>

namespace {

const QUrl base("https://api.kelvra.test");
const QUrl page("https://api.kelvra.test/app/auth/captcha");

// Global because a Qt message handler is a plain function and cannot capture the test object.
QStringList g_logged;
QtMessageHandler g_previous = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Wrapping the category in QByteArray compares text instead of pointers. Matching messages are
    // kept and not passed on; others go to the earlier handler, so normal test output still
    // appears.
    if (QByteArray(context.category) == "com.kelvra.app.PhoneCaptcha")
        g_logged << message;
    else if (g_previous)
        g_previous(type, context, message);
}

} // namespace

class TestPhoneCaptchaDelegate : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pageAddress();
    void navigation_data();
    void navigation();
    void tokenLength_data();
    void tokenLength();
    void resultOnlyWhileCaptchaShown();
    void oneOutcomeOnly();
    void loadFailures();
    void scriptMessages_data();
    void scriptMessages();

private:
    QStringList m_tokens;
    QList<PhoneCaptchaDelegate::Failure> m_errors;
    // The callbacks capture this, so a delegate must not outlive the test object; each test holds
    // its own in a local variable.
    std::unique_ptr<PhoneCaptchaDelegate> makeDelegate(const QUrl &pageURL = page);
};

void TestPhoneCaptchaDelegate::init()
{
    m_tokens.clear();
    m_errors.clear();
    g_logged.clear();
    // The returned handler is needed twice: recordMessage() forwards to it and cleanup() puts it
    // back.
    g_previous = qInstallMessageHandler(recordMessage);
}

void TestPhoneCaptchaDelegate::cleanup()
{
    // Without this, the next init() would save recordMessage as its own predecessor, and the first
    // forwarded message would recurse without end.
    qInstallMessageHandler(g_previous);
}

std::unique_ptr<PhoneCaptchaDelegate> TestPhoneCaptchaDelegate::makeDelegate(const QUrl &pageURL)
{
    return std::make_unique<PhoneCaptchaDelegate>(
        pageURL, [this](const QString &token) { m_tokens << token; },
        [this](PhoneCaptchaDelegate::Failure failure) { m_errors << failure; });
}

void TestPhoneCaptchaDelegate::pageAddress()
{
    QCOMPARE(PhoneCaptchaDelegate::captchaPageURL(base), page);
    // An explicit port must survive when the path is added.
    QCOMPARE(PhoneCaptchaDelegate::captchaPageURL(QUrl("http://127.0.0.1:8123")),
             QUrl("http://127.0.0.1:8123/app/auth/captcha"));
}

void TestPhoneCaptchaDelegate::navigation_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("mainFrame");
    // The expected return value of acceptNavigation(). A result address is refused as a navigation
    // even when its token is taken, so "result" expects false together with 1 token.
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<int>("tokens");
    QTest::newRow("captcha page") << page << true << true << 0;
    QTest::newRow("captcha page with query")
        << QUrl(page.toString() + "?lang=zh") << true << true << 0;
    QTest::newRow("other path") << QUrl("https://api.kelvra.test/app/me") << true << false << 0;
    QTest::newRow("other site") << QUrl("https://example.com/") << true << false << 0;
    QTest::newRow("http captcha page")
        << QUrl("http://api.kelvra.test/app/auth/captcha") << true << false << 0;
    QTest::newRow("result") << QUrl("https://api.kelvra.test/app/auth/captcha/result#tok") << true
                            << false << 1;
    QTest::newRow("result over http")
        << QUrl("http://api.kelvra.test/app/auth/captcha/result#tok") << true << false << 0;
    QTest::newRow("result on another host")
        << QUrl("https://evil.test/app/auth/captcha/result#tok") << true << false << 0;
    // The result path must match exactly: one trailing slash and the fragment is no longer taken
    // as a token.
    QTest::newRow("result path with slash")
        << QUrl("https://api.kelvra.test/app/auth/captcha/result/#tok") << true << false << 0;
    QTest::newRow("frame on https")
        << QUrl("https://provider.example/widget") << false << true << 0;
    // The same address that yields a token in the main frame is just an ordinary https load in a
    // subframe: allowed, with no token.
    QTest::newRow("frame result is not a result")
        << QUrl("https://api.kelvra.test/app/auth/captcha/result#tok") << false << true << 0;
    QTest::newRow("frame over http")
        << QUrl("http://provider.example/widget") << false << false << 0;
    QTest::newRow("frame blank") << QUrl("about:blank") << false << true << 0;
    QTest::newRow("frame srcdoc") << QUrl("about:srcdoc") << false << true << 0;
    QTest::newRow("frame javascript") << QUrl("javascript:alert(1)") << false << false << 0;
    QTest::newRow("frame data") << QUrl("data:text/html,hi") << false << false << 0;
    QTest::newRow("file") << QUrl("file:///etc/passwd") << true << false << 0;
}

void TestPhoneCaptchaDelegate::navigation()
{
    QFETCH(QUrl, url);
    QFETCH(bool, mainFrame);
    QFETCH(bool, allowed);
    QFETCH(int, tokens);
    auto delegate = makeDelegate();
    QCOMPARE(delegate->acceptNavigation(url, mainFrame, page), allowed);
    QCOMPARE(m_tokens.size(), tokens);
    // A refused navigation is not a failure: no row may report an error.
    QVERIFY(m_errors.isEmpty());
}

void TestPhoneCaptchaDelegate::tokenLength_data()
{
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<bool>("usable");
    // 16384 characters is the longest token accepted; the next row is one over the limit.
    QTest::newRow("16384") << QString(16384, 'a') << true;
    QTest::newRow("16385") << QString(16385, 'a') << false;
    // A null string makes setFragment() remove the fragment, so this row tests a result address
    // without any #.
    QTest::newRow("empty") << QString() << false;
}

void TestPhoneCaptchaDelegate::tokenLength()
{
    QFETCH(QString, fragment);
    QFETCH(bool, usable);
    auto delegate = makeDelegate();
    QUrl result("https://api.kelvra.test/app/auth/captcha/result");
    result.setFragment(fragment);
    QVERIFY(!delegate->acceptNavigation(result, true, page));
    QCOMPARE(m_tokens.size(), usable ? 1 : 0);
    using Failures = QList<PhoneCaptchaDelegate::Failure>;
    // An unusable token is reported as Expired instead of being dropped silently, so the caller
    // still gets an outcome.
    QCOMPARE(m_errors, usable ? Failures() : Failures {PhoneCaptchaDelegate::Failure::Expired});
    // The token never reaches the log.
    QVERIFY(!g_logged.join('\n').contains(QStringLiteral("aaaa")));
}

void TestPhoneCaptchaDelegate::resultOnlyWhileCaptchaShown()
{
    auto delegate = makeDelegate();
    const QUrl result("https://api.kelvra.test/app/auth/captcha/result#secret-token");
    // The main frame left the captcha page: refused and not taken.
    QVERIFY(!delegate->acceptNavigation(result, true, QUrl("https://api.kelvra.test/other")));
    QVERIFY(m_tokens.isEmpty());
    // Both calls return false, so the return value cannot tell them apart. The refused attempt
    // must leave the delegate open, or the genuine result below would be lost.
    QVERIFY(!delegate->delivered());
    QVERIFY(!delegate->acceptNavigation(result, true, page));
    QCOMPARE(m_tokens, QStringList {"secret-token"});
    // Comparing the whole list shows that the refused attempt logged nothing and that the token is
    // absent from the accepted one's line.
    QCOMPARE(g_logged, QStringList {"Received captcha result through navigation"});
}

// The first outcome wins: after "one", a second navigation, a load failure and a script message
// must all be ignored.
void TestPhoneCaptchaDelegate::oneOutcomeOnly()
{
    auto delegate = makeDelegate();
    QVERIFY(!delegate->acceptNavigation(QUrl(page.toString() + "/result#one"), true, page));
    QVERIFY(!delegate->acceptNavigation(QUrl(page.toString() + "/result#two"), true, page));
    delegate->loadFailed(false);
    delegate->receiveScriptMessage("kelvraCaptchaResult", QString("three"), page, true);
    QCOMPARE(m_tokens, QStringList {"one"});
    QVERIFY(m_errors.isEmpty());
}

void TestPhoneCaptchaDelegate::loadFailures()
{
    auto delegate = makeDelegate();
    // With true nothing is reported and the outcome stays open, so the following false still
    // counts. The second false adds nothing.
    delegate->loadFailed(true);
    QVERIFY(m_errors.isEmpty());
    delegate->loadFailed(false);
    delegate->loadFailed(false);
    QCOMPARE(m_errors,
             QList<PhoneCaptchaDelegate::Failure> {PhoneCaptchaDelegate::Failure::LoadFailed});
}

void TestPhoneCaptchaDelegate::scriptMessages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("body");
    QTest::addColumn<QUrl>("frame");
    QTest::addColumn<bool>("mainFrame");
    // The exact log lines expected, so a row with none also demands silence.
    QTest::addColumn<QStringList>("logged");
    QTest::addColumn<QStringList>("tokens");
    QTest::addColumn<int>("errors");
    const QStringList none;
    QTest::newRow("ready") << "kelvraCaptchaStage" << QVariant("ready") << page << true
                           << QStringList {"Captcha SDK ready"} << none << 0;
    QTest::newRow("rejected") << "kelvraCaptchaStage" << QVariant("rejected") << page << true
                              << QStringList {"Captcha SDK rejected the gesture"} << none << 0;
    QTest::newRow("unknown stage")
        << "kelvraCaptchaStage" << QVariant("other") << page << true << none << none << 0;
    QTest::newRow("result") << "kelvraCaptchaResult" << QVariant("tok") << page << true
                            << QStringList {"Received captcha result through WebKit message"}
                            << QStringList {"tok"} << 0;
    // A body that is not a string is still logged as received, but ends in one error instead of
    // the token "42".
    QTest::newRow("result not text")
        << "kelvraCaptchaResult" << QVariant(42) << page << true
        << QStringList {"Received captcha result through WebKit message"} << none << 1;
    // Sender checks: the message must come from the main frame, and in the next row from the
    // captcha page itself. Otherwise it leaves no token, error or log line.
    QTest::newRow("from a frame") << "kelvraCaptchaResult" << QVariant("tok") << page << false
                                  << none << none << 0;
    QTest::newRow("from another page")
        << "kelvraCaptchaResult" << QVariant("tok") << QUrl("https://api.kelvra.test/app/me")
        << true << none << none << 0;
    QTest::newRow("other name") << "somethingElse" << QVariant("tok") << page << true << none
                                << none << 0;
}

void TestPhoneCaptchaDelegate::scriptMessages()
{
    QFETCH(QString, name);
    QFETCH(QVariant, body);
    QFETCH(QUrl, frame);
    QFETCH(bool, mainFrame);
    QFETCH(QStringList, logged);
    QFETCH(QStringList, tokens);
    QFETCH(int, errors);
    auto delegate = makeDelegate();
    delegate->receiveScriptMessage(name, body, frame, mainFrame);
    QCOMPARE(g_logged, logged);
    QCOMPARE(m_tokens, tokens);
    // Only the number of errors is compared here; tokenLength() and loadFailures() check their
    // kind.
    QCOMPARE(m_errors.size(), errors);
}

QTEST_GUILESS_MAIN(TestPhoneCaptchaDelegate)
#include "tst_PhoneCaptchaDelegate.moc"
