#pragma once

#include "CancelToken.h"

#include <QUrl>

#include <QCoro/QCoroTask>

struct LegalPage;

// The online legal documents as the sign-in pages reach them: where each one is and its load.
class LegalPages
{
public:
    explicit LegalPages(QUrl baseURL);

    const QUrl &baseURL() const { return m_baseURL; }
    // The page of a document by its raw value ("terms", "privacy").
    QUrl pageURL(const QString &policyRawValue) const;
    // Loads and checks the page; throws PolicyReadError on any failure, a cancelled load
    // included.
    QCoro::Task<LegalPage> fetch(const QString &policyRawValue, CancelToken cancel) const;

private:
    QUrl m_baseURL;
};
