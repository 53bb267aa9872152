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

// A key with a count, marked with QT_TRANSLATE_N_NOOP: its plural form for `count`.
inline QString kitCountText(const char *key, qint64 count)
{
    return Localizer::countText(QString::fromUtf8(key), count);
}
