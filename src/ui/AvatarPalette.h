#pragma once

class QColor;
class QString;
#include <QStringList>

// The eight avatar colours: by the colour name a server sends, else by a hash of a seed.
class AvatarPalette
{
public:
    static QColor avatarPaletteColor(const QString &seed, const QString &name);
    // h = h * 17 + c over the seed's Unicode scalars ("user" for an empty seed), wrapping.
    static qint64 seedHash(const QString &seed);
    // |h| mod 8; the one value without a magnitude in 64 bits still gives an index.
    static int seedIndex(const QString &seed);
    static const QStringList &names();
    static QColor colorAt(int index);
};
