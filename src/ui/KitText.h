#pragma once

#include "Localizer.h"

#include <QString>

// A user text of the kit, looked up by its Simplified Chinese key.
inline QString kitText(const char *key)
{
    return Localizer::text(QString::fromUtf8(key));
}

// A key handed in by a caller.
inline QString kitText(const QString &key)
{
    return Localizer::text(key);
}
