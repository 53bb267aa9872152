/*
 * Loads one legal page in a coroutine and announces each step through changed(). start() cancels
 * the previous load and creates a new cancel source before it calls load(), which takes its token
 * from that source; retry() also changes the attempt id.
 */
#include "MacOnlinePolicySheet.h"

#include "CancelSource.h"
#include "DetachedTask.h"
#include "KitText.h"
#include "LegalPage.h"

#include <QPointer>

MacOnlinePolicySheet::MacOnlinePolicySheet(MacLegalPolicy policy, LegalPages pages, QObject *parent)
    : QObject(parent)
    , m_policy(policy)
    , m_pages(std::move(pages))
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
    return m_pages.pageURL(rawValue(m_policy));
}

void MacOnlinePolicySheet::start()
{
    stop();
    m_cancel = std::make_unique<CancelSource>();
    runDetached(load(m_attempt), "MacOnlinePolicySheet: load");
}

void MacOnlinePolicySheet::retry()
{
    m_attempt = QUuid::createUuid();
    start();
}

// m_loading is left as it stands, so a load stopped midway still reads as loading.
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

    std::optional<LegalPage> page;
    // A PolicyReadError leaves `page` empty, which sets m_failed below.
    try {
        page = co_await m_pages.fetch(rawValue(m_policy), cancel);
    } catch (const PolicyReadError &) { }
    // The object may be gone after the await, so `self` is tested before a member is read.
    if (!self || cancel.isCancelled() || self->m_attempt != attempt)
        co_return;

    m_loading = false;
    if (page) {
        m_metadata = page->metadata;
        m_sections = page->sections;
    } else {
        m_failed = true;
    }
    emit changed();
}
