#include "MacOnlinePolicySheet.h"

#include "CancelSource.h"
#include "CancelState.h"
#include "DetachedTask.h"
#include "KitText.h"
#include "LegalPage.h"
#include "WebPageSession.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <QCoro/QCoroNetworkReply>

MacOnlinePolicySheet::MacOnlinePolicySheet(MacLegalPolicy policy, QUrl baseURL, QObject *parent)
    : QObject(parent)
    , m_policy(policy)
    , m_baseURL(std::move(baseURL))
    , m_attempt(QUuid::createUuid())
{ }

MacOnlinePolicySheet::~MacOnlinePolicySheet()
{
    stop();
}

QString MacOnlinePolicySheet::title() const
{
    if (m_policy == MacLegalPolicy::Terms)
        return kitText(QT_TRANSLATE_NOOP("Kelvra", "用户协议"));
    return kitText(QT_TRANSLATE_NOOP("Kelvra", "隐私政策"));
}

QUrl MacOnlinePolicySheet::pageURL() const
{
    return LegalPage::pageURL(m_baseURL, rawValue(m_policy));
}

void MacOnlinePolicySheet::start()
{
    stop();
    m_cancel = std::make_unique<CancelSource>();
    runDetached(load(m_attempt));
}

void MacOnlinePolicySheet::retry()
{
    m_attempt = QUuid::createUuid();
    start();
}

void MacOnlinePolicySheet::stop()
{
    if (m_cancel)
        m_cancel->cancel();
    m_cancel.reset();
}

QCoro::Task<void> MacOnlinePolicySheet::load(QUuid attempt)
{
    QPointer<MacOnlinePolicySheet> self(this);
    const CancelToken cancel = m_cancel->token();
    m_loading = true;
    m_failed = false;
    emit changed();

    const QUrl url = pageURL();
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(timeoutMilliseconds);
    QNetworkReply *reply = WebPageSession::shared()->get(request);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owned(
        reply, [](QNetworkReply *r) { r->deleteLater(); });

    QObject frameGuard;
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::downloadProgress, &frameGuard, [&](qint64 received) {
        if (received > LegalPage::maximumBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    if (CancelState *state = cancel.notifier())
        QObject::connect(state, &CancelState::cancelRequested, &frameGuard,
                         [reply] { reply->abort(); });

    if (!reply->isFinished())
        co_await qCoro(reply).waitForFinished(std::chrono::milliseconds(-1));
    if (!self || cancel.isCancelled() || self->m_attempt != attempt)
        co_return;

    try {
        if (tooLarge || reply->error() != QNetworkReply::NoError)
            throw PolicyReadError();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        std::optional<int> statusCode;
        if (status.isValid())
            statusCode = status.toInt();
        const LegalPage page
            = LegalPage::readAnswer(statusCode, reply->readAll(), reply->url(), url);
        m_metadata = page.metadata;
        m_sections = page.sections;
        m_loading = false;
    } catch (const PolicyReadError &) {
        m_loading = false;
        m_failed = true;
    }
    emit changed();
}
