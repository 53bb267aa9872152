#pragma once

#include "IOSLegalSection.h"

#include <QString>

#include <exception>

// Every unacceptable answer or page of the online legal documents.
class PolicyReadError : public std::exception
{
public:
    const char *what() const noexcept override { return "invalid legal page"; }
};

// The online legal page format: one <small> line of small print and sections written exactly
// as <section><h2>…</h2><p>…</p></section>. Its address and the checks of an answer belong to
// the client (LegalPageRequest).
struct LegalPage
{
    QString metadata;
    IOSLegalSections sections;

    // Throws PolicyReadError.
    static LegalPage parseLegalPage(const QString &html);
    static QString decodeLegalEntities(const QString &text);
};
