#pragma once

#include <QList>
#include <QString>

// One section of a legal document: a title and one paragraph of plain text.
struct IOSLegalSection
{
    QString heading;
    QString body;

    bool operator==(const IOSLegalSection &other) const = default;
};

using IOSLegalSections = QList<IOSLegalSection>;
