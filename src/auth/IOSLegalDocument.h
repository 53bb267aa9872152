#pragma once

#include "IOSLegalSection.h"

#include <optional>

class QLocale;

// A legal document carried with the client.
struct IOSLegalDocument
{
    QString id;
    QString title;
    IOSLegalSections sections;

    // The six documents in their fixed order, in the interface language.
    static const QList<IOSLegalDocument> &catalog();
    // The catalogue of a locale's texts (Simplified Chinese where the locale has none).
    static QList<IOSLegalDocument> catalog(const QLocale &locale);
    static std::optional<IOSLegalDocument> find(const QString &id);
};
