/*
 * Copies the report's four texts unchanged and adds a platform that is fixed to "Linux".
 */
#include "FaultReport.h"

#include <QJsonObject>

QJsonObject FaultReport::toJson() const
{
    return {{QStringLiteral("description"), description},
            {QStringLiteral("contact"), contact},
            {QStringLiteral("reportId"), reportId},
            {QStringLiteral("version"), version},
            {QStringLiteral("platform"), QStringLiteral("Linux")}};
}
