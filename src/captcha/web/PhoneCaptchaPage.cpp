/*
 * Hands navigation decisions to the delegate and cuts console messages down to level, place and
 * line before they reach the debug log.
 */
#include "PhoneCaptchaPage.h"

#include "PhoneCaptchaDelegate.h"
#include "PhoneCaptchaLog.h"

PhoneCaptchaPage::PhoneCaptchaPage(QWebEngineProfile *profile, PhoneCaptchaDelegate *delegate,
                                   QObject *parent)
    : QWebEnginePage(profile, parent)
    , m_delegate(delegate)
{ }

bool PhoneCaptchaPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame)
{
    // `this->url()` is the page shown so far; the parameter `url`, which hides that method's name,
    // is where the navigation would go.
    return m_delegate->acceptNavigation(url, isMainFrame, this->url());
}

QWebEnginePage *PhoneCaptchaPage::createWindow(WebWindowType)
{
    // With null, Qt WebEngine drops the request, so `window.open` opens nothing.
    return nullptr;
}

// Where and how loud, never what: the page may print what the person typed or its token.
void PhoneCaptchaPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                                const QString &, int lineNumber,
                                                const QString &sourceID)
{
    const QUrl source(sourceID);
    qCDebug(
        lcCaptchaWeb, "console message, level %d, at %s:%d", int(level),
        qPrintable(source.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                       .toString()),
        lineNumber);
}
