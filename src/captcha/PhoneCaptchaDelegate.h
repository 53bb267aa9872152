#pragma once

#include <QObject>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <optional>

// Decides what the captcha web view may load, recognises the page's result and reports exactly
// one outcome: a usable token or a failure.
class PhoneCaptchaDelegate : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype maximumTokenLength = 16384;
    static constexpr const char *stageMessage = "kelvraCaptchaStage";
    static constexpr const char *resultMessage = "kelvraCaptchaResult";

    // Why no token came: the page did not load, or its result carried no usable token.
    enum class Failure { LoadFailed, Expired };

    PhoneCaptchaDelegate(QUrl captchaPageURL, std::function<void(const QString &)> onToken,
                         std::function<void(Failure)> onError, QObject *parent = nullptr);

    // The service base URL with the captcha page's path.
    static QUrl captchaPageURL(const QUrl &serviceBaseURL);
    static bool isUsableToken(const std::optional<QString> &token);

    QUrl pageURL() const { return m_pageURL; }
    bool delivered() const { return m_delivered; }

    // A navigation of the main frame (`targetIsMainFrame`) or of an embedded frame; the main
    // frame shows `mainFrameURL` now. A result address is taken (and cancelled) only while the
    // main frame shows the captcha page.
    bool acceptNavigation(const QUrl &url, bool targetIsMainFrame, const QUrl &mainFrameURL);
    // A load of the main frame failed; `cancelled` for a load that was stopped or replaced.
    void loadFailed(bool cancelled);
    // A script message from the frame showing `frameURL`; `mainFrame` as the browser knows it.
    void receiveScriptMessage(const QString &name, const QVariant &body, const QUrl &frameURL,
                              bool mainFrame);

    bool isCaptchaPage(const QUrl &url) const;
    bool isResultAddress(const QUrl &url) const;

private:
    void deliver(const std::optional<QString> &token);

    QUrl m_pageURL;
    std::function<void(const QString &)> m_onToken;
    std::function<void(Failure)> m_onError;
    bool m_delivered = false;
};
