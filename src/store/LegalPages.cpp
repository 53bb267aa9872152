/*
 * Binds one base address to the legal page requests.
 */
#include "LegalPages.h"

#include "LegalPage.h"
#include "LegalPageRequest.h"

LegalPages::LegalPages(QUrl baseURL)
    : m_baseURL(std::move(baseURL))
{ }

QUrl LegalPages::pageURL(const QString &policyRawValue) const
{
    return LegalPageRequest::pageURL(m_baseURL, policyRawValue);
}

QCoro::Task<LegalPage> LegalPages::fetch(const QString &policyRawValue, CancelToken cancel) const
{
    // The address is built before the task is returned, so policyRawValue need not outlive this
    // call.
    return LegalPageRequest::fetch(pageURL(policyRawValue), std::move(cancel));
}
