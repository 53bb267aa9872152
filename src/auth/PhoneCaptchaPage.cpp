/*
 * A web engine page for the captcha that leaves navigation decisions to its delegate, opens no
 * further windows and drops console output.
 */
#include "PhoneCaptchaPage.h"

#include "PhoneCaptchaDelegate.h"

PhoneCaptchaPage::PhoneCaptchaPage(QWebEngineProfile *profile, PhoneCaptchaDelegate *delegate,
                                   QObject *parent)
    : QWebEnginePage(profile, parent)
    , m_delegate(delegate)
{ }

bool PhoneCaptchaPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame)
{
    // this->url() is the address shown before this navigation; the delegate needs it to tell
    // whether a result comes from the captcha page.
    return m_delegate->acceptNavigation(url, isMainFrame, this->url());
}

QWebEnginePage *PhoneCaptchaPage::createWindow(WebWindowType)
{
    return nullptr;
}

void PhoneCaptchaPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int,
                                                const QString &)
{ }
