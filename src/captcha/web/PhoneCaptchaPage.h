#pragma once

#include <QWebEnginePage>

class PhoneCaptchaDelegate;

// The captcha's web page: every navigation is put to the delegate, no window is ever opened
// and the page's console reaches only the debug log of the captcha's web engine.
class PhoneCaptchaPage : public QWebEnginePage
{
    Q_OBJECT

public:
    PhoneCaptchaPage(QWebEngineProfile *profile, PhoneCaptchaDelegate *delegate,
                     QObject *parent = nullptr);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceID) override;

private:
    PhoneCaptchaDelegate *m_delegate;
};
