#pragma once

#include "IOSLegalSection.h"

#include <QByteArray>
#include <QUrl>

#include <exception>
#include <optional>

// Every unacceptable answer or page of the online legal documents.
class PolicyReadError : public std::exception
{
public:
    const char *what() const noexcept override { return "invalid legal page"; }
};

// The online legal page format: one <small> line of small print and sections written exactly
// as <section><h2>…</h2><p>…</p></section>.
struct LegalPage
{
    static constexpr qsizetype maximumBytes = 1024 * 1024;

    QString metadata;
    IOSLegalSections sections;

    // Throws PolicyReadError.
    static LegalPage parseLegalPage(const QString &html);
    static QString decodeLegalEntities(const QString &text);
    // Checks an answer in order: status 200, at most 1 MiB, the final address on the requested
    // scheme and host, UTF-8 text, a page that parses. Throws PolicyReadError.
    static LegalPage readAnswer(std::optional<int> status, const QByteArray &body,
                                const QUrl &finalURL, const QUrl &requestedURL);
    // The legal-page base URL: the build's setting, or KELVRA_LEGAL_PAGE_URL when acceptable.
    static QUrl baseURL();
    static QUrl pageURL(const QUrl &base, const QString &policyRawValue);
};
