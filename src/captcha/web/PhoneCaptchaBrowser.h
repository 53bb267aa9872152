#pragma once

#include "PhoneCaptchaDelegate.h"

#include <QUrl>
#include <QWidget>

class PhoneCaptchaPage;
class QTimer;
class QWebEngineLoadingInfo;
class QWebEngineProfile;
class QWebEngineView;

// The captcha page in a web view with a private, off-the-record profile of its own; reports one
// outcome: `tokenReceived` or `failed`. A new attempt is a new browser.
class PhoneCaptchaBrowser : public QWidget
{
    Q_OBJECT

public:
    static constexpr int loadTimeoutMilliseconds = 20000;

    explicit PhoneCaptchaBrowser(const QUrl &serviceBaseURL, QWidget *parent = nullptr);
    ~PhoneCaptchaBrowser() override;

    PhoneCaptchaDelegate *delegate() const { return m_delegate; }
    QWebEngineView *view() const { return m_view; }
    QWebEngineProfile *profile() const { return m_profile; }

signals:
    void tokenReceived(const QString &token);
    void failed(PhoneCaptchaDelegate::Failure failure);

private:
    void installChannel();
    void onLoadingChanged(const QWebEngineLoadingInfo &info);

    PhoneCaptchaDelegate *m_delegate;
    QWebEngineProfile *m_profile;
    PhoneCaptchaPage *m_page;
    QWebEngineView *m_view;
    QTimer *m_timeout;
};
