/*
 * Maps each text role to a system font of fixed size and weight, so callers name a role instead of
 * numbers.
 */
#include "KelvraTextRole.h"

#include "KelvraFonts.h"

#include <QFont>

QFont fontForRole(KelvraTextRole role)
{
    switch (role) {
    case KelvraTextRole::Display:
        return KelvraFonts::system(28, QFont::DemiBold);
    case KelvraTextRole::Title:
        return KelvraFonts::system(22, QFont::DemiBold);
    case KelvraTextRole::Headline:
        return KelvraFonts::system(17, QFont::DemiBold);
    case KelvraTextRole::Body:
        return KelvraFonts::system(15, QFont::Normal);
    case KelvraTextRole::Caption:
        return KelvraFonts::system(13, QFont::Medium);
    case KelvraTextRole::Micro:
        return KelvraFonts::system(11, QFont::Medium);
    }
    // Reached only by a value outside the enumerators, such as a cast integer; same as Body.
    return KelvraFonts::system(15, QFont::Normal);
}
