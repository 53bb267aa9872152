#pragma once

#include <QUrl>
#include <QWidget>

class PhoneCaptchaDelegate;
class PhoneCaptchaPage;
class QTimer;
class QWebEngineLoadingInfo;
class QWebEngineProfile;
class QWebEngineView;

// The captcha page in an embedded web view with a private, off-the-record profile of its own;
// reports one outcome: `tokenReceived` or `failed` with a user text. A new attempt is a new
// view.
class PhoneCaptchaWeb : public QWidget
{
    Q_OBJECT

public:
    static constexpr int loadTimeoutMilliseconds = 20000;

    explicit PhoneCaptchaWeb(const QUrl &serviceBaseURL, QWidget *parent = nullptr);
    ~PhoneCaptchaWeb() override;

    PhoneCaptchaDelegate *delegate() const { return m_delegate; }
    QWebEngineView *view() const { return m_view; }
    QWebEngineProfile *profile() const { return m_profile; }

signals:
    void tokenReceived(const QString &token);
    void failed(const QString &message);

private:
    void installChannel();
    void onLoadingChanged(const QWebEngineLoadingInfo &info);

    PhoneCaptchaDelegate *m_delegate;
    QWebEngineProfile *m_profile;
    PhoneCaptchaPage *m_page;
    QWebEngineView *m_view;
    QTimer *m_timeout;
};
