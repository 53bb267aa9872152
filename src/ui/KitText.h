#pragma once

#include "Localizer.h"

#include <QString>

// The use marked on a key's entry for a field's title: QT_TRANSLATE_NOOP3("Kelvra", key,
// "title of a field").
inline constexpr const char *fieldTitleUse = "title of a field";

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

// A key that names a thing in one use and a page in another ("项目" is "Projects" as a page and
// "Project" as a field's title): the entry for the field's title, the plain one when the key has
// none of its own.
inline QString kitFieldTitle(const QString &key)
{
    return Localizer::text(key, fieldTitleUse);
}

// A key with a count, marked with QT_TRANSLATE_N_NOOP: its plural form for `count`.
inline QString kitCountText(const char *key, qint64 count)
{
    return Localizer::countText(QString::fromUtf8(key), count);
}

// The unit alone of such a key that is a count then its unit, for a figure shown apart.
inline QString kitCountUnit(const char *key, qint64 count)
{
    return Localizer::countUnit(QString::fromUtf8(key), count);
}
