/*
 * Filters what the captcha page may load and turns its result into one callback. A result arrives
 * either as a main-frame navigation to the result address or as a script message, and both ways
 * end in deliver(); a failed load goes straight to the error callback. m_delivered is shared by
 * these paths, so the first outcome wins and later ones are ignored. Both callbacks are called
 * without a check for empty, so the constructor must be given both.
 */
#include "PhoneCaptchaDelegate.h"

#include "ServicePagePaths.h"

#include "PhoneCaptchaLog.h"

PhoneCaptchaDelegate::PhoneCaptchaDelegate(QUrl captchaPageURL,
                                           std::function<void(const QString &)> onToken,
                                           std::function<void(Failure)> onError, QObject *parent)
    : QObject(parent)
    , m_pageURL(std::move(captchaPageURL))
    , m_onToken(std::move(onToken))
    , m_onError(std::move(onError))
{ }

QUrl PhoneCaptchaDelegate::captchaPageURL(const QUrl &serviceBaseURL)
{
    // Scheme, host and port stay, but the path is replaced, not extended: a base path such as /app
    // is lost.
    QUrl url = serviceBaseURL;
    url.setPath(ServicePagePaths::captcha());
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

bool PhoneCaptchaDelegate::isUsableToken(const std::optional<QString> &token)
{
    // The size counts UTF-16 units, and the limit is inclusive: 16384 passes, 16385 does not.
    return token && !token->isEmpty() && token->size() <= maximumTokenLength;
}

// The scheme is the captcha page's own: https, or http for a loopback development service.
bool PhoneCaptchaDelegate::isCaptchaPage(const QUrl &url) const
{
    // Ports are compared as written: port() gives -1 when none is named. Query and fragment are
    // not compared, so the page may vary in them.
    return url.scheme() == m_pageURL.scheme() && url.host() == m_pageURL.host()
        && url.port() == m_pageURL.port() && url.path() == ServicePagePaths::captcha();
}

bool PhoneCaptchaDelegate::isResultAddress(const QUrl &url) const
{
    return url.scheme() == m_pageURL.scheme() && url.host() == m_pageURL.host()
        && url.port() == m_pageURL.port() && url.path() == ServicePagePaths::captchaResult();
}

bool PhoneCaptchaDelegate::acceptNavigation(const QUrl &url, bool targetIsMainFrame,
                                            const QUrl &mainFrameURL)
{
    if (!url.isValid() || url.isEmpty())
        return false;
    // The result address only carries the token and is never loaded, so this branch returns false
    // whether or not the result is taken.
    if (targetIsMainFrame && isResultAddress(url)) {
        if (!m_delivered && isCaptchaPage(mainFrameURL)) {
            qCInfo(lcPhoneCaptcha, "Received captcha result through navigation");
            // Stays empty when the address has no fragment; deliver() then reports Expired, as it
            // does for an empty fragment.
            std::optional<QString> fragment;
            if (url.hasFragment())
                fragment = url.fragment(QUrl::FullyDecoded);
            deliver(fragment);
        }
        return false;
    }
    if (!targetIsMainFrame) {
        // Embedded frames of the verification provider: secure pages and empty documents only.
        const QString text = url.toString();
        return url.scheme() == QLatin1String("https") || text == QLatin1String("about:blank")
            || text == QLatin1String("about:srcdoc");
    }
    // The main frame may load or reload the captcha page and nothing else.
    return isCaptchaPage(url);
}

void PhoneCaptchaDelegate::loadFailed(bool cancelled)
{
    // A cancelled load leaves m_delivered unset, so a later result can still be reported.
    if (cancelled || m_delivered)
        return;
    m_delivered = true;
    m_onError(Failure::LoadFailed);
}

void PhoneCaptchaDelegate::receiveScriptMessage(const QString &name, const QVariant &body,
                                                const QUrl &frameURL, bool mainFrame)
{
    // Embedded frames share the window with the page, so messages from them must count neither as
    // a stage nor as a result.
    if (!mainFrame || !isCaptchaPage(frameURL))
        return;
    if (name == QLatin1String(stageMessage)) {
        if (body.typeId() != QMetaType::QString)
            return;
        // The stage only selects a fixed log entry; its own text is not logged, and an unknown
        // stage is passed over silently.
        const QString stage = body.toString();
        if (stage == QLatin1String("initializing"))
            qCInfo(lcPhoneCaptcha, "Captcha SDK initializing");
        else if (stage == QLatin1String("ready"))
            qCInfo(lcPhoneCaptcha, "Captcha SDK ready");
        else if (stage == QLatin1String("rejected"))
            qCInfo(lcPhoneCaptcha, "Captcha SDK rejected the gesture");
        else if (stage == QLatin1String("error"))
            qCInfo(lcPhoneCaptcha, "Captcha SDK reported an error");
        return;
    }
    if (name == QLatin1String(resultMessage)) {
        qCInfo(lcPhoneCaptcha, "Received captcha result through WebKit message");
        // A body that is not a string leaves this empty, which still uses up the one outcome and
        // reports Expired.
        std::optional<QString> token;
        if (body.typeId() == QMetaType::QString)
            token = body.toString();
        deliver(token);
    }
}

void PhoneCaptchaDelegate::deliver(const std::optional<QString> &token)
{
    if (m_delivered)
        return;
    // Set before the callbacks, so that a call coming back in from one of them finds the outcome
    // already taken.
    m_delivered = true;
    if (isUsableToken(token))
        m_onToken(*token);
    else
        m_onError(Failure::Expired);
}
