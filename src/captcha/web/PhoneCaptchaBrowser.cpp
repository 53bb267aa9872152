#include "PhoneCaptchaBrowser.h"

#include "PhoneCaptchaBridge.h"
#include "PhoneCaptchaLog.h"
#include "PhoneCaptchaPage.h"

#include <QFile>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// Chromium's code for a load that was aborted (stopped, replaced or refused by the policy).
constexpr int abortedLoadCode = -3;

// The page's side, in its own world and main frame only: the two message names of the captcha's
// script messages, each posting to the page's own window.
const char *pageShim = R"(
(function () {
    var handler = function (name) {
        return {
            postMessage: function (body) {
                window.postMessage({ kelvraCaptchaMessage: name, body: body },
                                   window.location.origin);
            }
        };
    };
    window.webkit = window.webkit || {};
    window.webkit.messageHandlers = {
        kelvraCaptchaStage: handler('kelvraCaptchaStage'),
        kelvraCaptchaResult: handler('kelvraCaptchaResult')
    };
})();
)";

// Our side, in a world the page's scripts cannot reach, where alone the web channel lives. It
// passes on only messages whose source is the main frame's own window: a message an embedded
// frame posts has that frame as its source, which the browser sets and no page can change.
const char *relay = R"(
(function () {
    if (window !== window.top || typeof QWebChannel === 'undefined' || !window.qt
        || !qt.webChannelTransport)
        return;
    var bridge = null;
    var waiting = [];
    new QWebChannel(qt.webChannelTransport, function (channel) {
        bridge = channel.objects.kelvraCaptcha;
        waiting.forEach(function (m) { bridge.post(m.name, m.body); });
        waiting = [];
    });
    window.addEventListener('message', function (event) {
        if (!event.isTrusted || event.source !== window
            || event.origin !== window.location.origin)
            return;
        var data = event.data;
        if (!data || typeof data !== 'object' || typeof data.kelvraCaptchaMessage !== 'string')
            return;
        var message = { name: data.kelvraCaptchaMessage,
                        body: data.body === undefined ? null : data.body };
        if (bridge)
            bridge.post(message.name, message.body);
        else
            waiting.push(message);
    });
})();
)";

QWebEngineScript mainFrameScript(const QString &name, quint32 world, const QString &source)
{
    QWebEngineScript script;
    script.setName(name);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(world);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(source);
    return script;
}

} // namespace

PhoneCaptchaBrowser::PhoneCaptchaBrowser(const QUrl &serviceBaseURL, QWidget *parent)
    : QWidget(parent)
    , m_delegate(new PhoneCaptchaDelegate(
          PhoneCaptchaDelegate::captchaPageURL(serviceBaseURL),
          [this](const QString &token) { emit tokenReceived(token); },
          [this](PhoneCaptchaDelegate::Failure failure) { emit failed(failure); }, this))
    // No storage name: an off-the-record profile, nothing kept or shared after this view.
    , m_profile(new QWebEngineProfile(this))
    , m_page(new PhoneCaptchaPage(m_profile, m_delegate))
    , m_view(new QWebEngineView(this))
    , m_timeout(new QTimer(this))
{
    setObjectName(QStringLiteral("phoneCaptchaBrowser"));
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    QWebEngineSettings *settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    installChannel();

    m_view->setPage(m_page);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    m_timeout->setSingleShot(true);
    connect(m_timeout, &QTimer::timeout, this, [this] {
        m_page->triggerAction(QWebEnginePage::Stop);
        m_delegate->loadFailed(false);
    });
    connect(m_page, &QWebEnginePage::loadingChanged, this, &PhoneCaptchaBrowser::onLoadingChanged);
    m_timeout->start(loadTimeoutMilliseconds);
    m_page->load(m_delegate->pageURL());
}

PhoneCaptchaBrowser::~PhoneCaptchaBrowser()
{
    // The page must go before its profile.
    m_view->setPage(nullptr);
    delete m_page;
}

void PhoneCaptchaBrowser::installChannel()
{
    QFile library(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!library.open(QIODevice::ReadOnly))
        return;
    auto *bridge = new PhoneCaptchaBridge(this);
    // Only the relay in the main frame reaches the bridge (see above), so the sender is the main
    // frame, which shows what the page itself shows.
    connect(bridge, &PhoneCaptchaBridge::messageReceived, this,
            [this](const QString &name, const QVariant &body) {
                m_delegate->receiveScriptMessage(name, body, m_page->url(), true);
            });
    auto *channel = new QWebChannel(this);
    channel->registerObject(QStringLiteral("kelvraCaptcha"), bridge);
    m_page->setWebChannel(channel, QWebEngineScript::ApplicationWorld);

    m_page->scripts().insert(mainFrameScript(QStringLiteral("kelvraCaptchaMessages"),
                                             QWebEngineScript::MainWorld,
                                             QString::fromUtf8(pageShim)));
    m_page->scripts().insert(
        mainFrameScript(QStringLiteral("kelvraCaptchaRelay"), QWebEngineScript::ApplicationWorld,
                        QString::fromUtf8(library.readAll()) + QString::fromUtf8(relay)));
}

void PhoneCaptchaBrowser::onLoadingChanged(const QWebEngineLoadingInfo &info)
{
    qCDebug(lcCaptchaWeb, "main frame load: status %d, error %d", int(info.status()),
            info.errorCode());
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        return;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        m_timeout->stop();
        return;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        return;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        if (info.errorCode() == abortedLoadCode)
            return;
        m_timeout->stop();
        m_delegate->loadFailed(false);
        return;
    }
}
