#include "PhoneCaptchaWeb.h"

#include "PhoneCaptchaBridge.h"
#include "PhoneCaptchaDelegate.h"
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

// Gives the page the two message names of the captcha's script messages.
const char *messageShim = R"(
(function () {
    if (typeof QWebChannel === 'undefined' || !window.qt || !qt.webChannelTransport) return;
    new QWebChannel(qt.webChannelTransport, function (channel) {
        var bridge = channel.objects.kelvraCaptcha;
        var handler = function (name) {
            return { postMessage: function (body) { bridge.post(name, body); } };
        };
        window.webkit = window.webkit || {};
        window.webkit.messageHandlers = {
            kelvraCaptchaStage: handler('kelvraCaptchaStage'),
            kelvraCaptchaResult: handler('kelvraCaptchaResult')
        };
    });
})();
)";

} // namespace

PhoneCaptchaWeb::PhoneCaptchaWeb(const QUrl &serviceBaseURL, QWidget *parent)
    : QWidget(parent)
    , m_delegate(new PhoneCaptchaDelegate(
          PhoneCaptchaDelegate::captchaPageURL(serviceBaseURL),
          [this](const QString &token) { emit tokenReceived(token); },
          [this](const QString &message) { emit failed(message); }, this))
    // No storage name: an off-the-record profile, nothing kept or shared after this view.
    , m_profile(new QWebEngineProfile(this))
    , m_page(new PhoneCaptchaPage(m_profile, m_delegate))
    , m_view(new QWebEngineView(this))
    , m_timeout(new QTimer(this))
{
    setObjectName(QStringLiteral("phoneCaptchaWeb"));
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
    connect(m_page, &QWebEnginePage::loadingChanged, this, &PhoneCaptchaWeb::onLoadingChanged);
    m_timeout->start(loadTimeoutMilliseconds);
    m_page->load(m_delegate->pageURL());
}

PhoneCaptchaWeb::~PhoneCaptchaWeb()
{
    // The page must go before its profile.
    m_view->setPage(nullptr);
    delete m_page;
}

void PhoneCaptchaWeb::installChannel()
{
    QFile library(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!library.open(QIODevice::ReadOnly))
        return;
    auto *bridge = new PhoneCaptchaBridge(this);
    connect(bridge, &PhoneCaptchaBridge::messageReceived, this,
            [this](const QString &name, const QVariant &body) {
                m_delegate->receiveScriptMessage(name, body, m_page->url(), true);
            });
    auto *channel = new QWebChannel(this);
    channel->registerObject(QStringLiteral("kelvraCaptcha"), bridge);
    m_page->setWebChannel(channel);

    QWebEngineScript script;
    script.setName(QStringLiteral("kelvraCaptchaMessages"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(QString::fromUtf8(library.readAll()) + QString::fromUtf8(messageShim));
    m_page->scripts().insert(script);
}

void PhoneCaptchaWeb::onLoadingChanged(const QWebEngineLoadingInfo &info)
{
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
