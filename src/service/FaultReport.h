#pragma once

#include <QString>

class QJsonObject;

// A problem the user describes, with the build it happened in.
struct FaultReport
{
    QString description;
    QString contact;
    QString reportId;
    QString version;

    // The fields plus the platform the service files the report under.
    QJsonObject toJson() const;
};
