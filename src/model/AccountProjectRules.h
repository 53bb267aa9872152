#pragma once

#include <QString>

#include <optional>

// Rules the sources of AccountProject share.
namespace AccountProjectRules {

// The service's name for a cooperation length counted from the publication span.
inline QString publicationSpanRule()
{
    return QStringLiteral("publication-span-v1");
}

inline bool isSelfOperated(const std::optional<QString> &mode)
{
    return mode == QStringLiteral("self");
}

} // namespace AccountProjectRules
