#pragma once

#include <QString>

// The two legal documents read from the service's web pages.
enum class MacLegalPolicy { Terms, Privacy };

inline QString rawValue(MacLegalPolicy policy)
{
    return policy == MacLegalPolicy::Terms ? QStringLiteral("terms") : QStringLiteral("privacy");
}
