/*
 * Turns a colour name or a seed into one of eight fixed colours. A known name wins; otherwise the
 * seed's hash picks the index, so equal seeds give equal colours on every run.
 */
#include "AvatarPalette.h"

#include <QColor>
#include <QStringList>

namespace {

struct Swatch
{
    float r, g, b;
};

// Same order as names(), whose index picks the row here.
constexpr Swatch swatches[8] = {
    {0.18f, 0.42f, 0.78f}, {0.10f, 0.55f, 0.58f}, {0.20f, 0.62f, 0.36f}, {0.90f, 0.48f, 0.16f},
    {0.48f, 0.32f, 0.72f}, {0.12f, 0.55f, 0.72f}, {0.78f, 0.58f, 0.12f}, {0.72f, 0.28f, 0.38f},
};

} // namespace

const QStringList &AvatarPalette::names()
{
    static const QStringList list
        = {QStringLiteral("blue"),   QStringLiteral("teal"),   QStringLiteral("green"),
           QStringLiteral("orange"), QStringLiteral("purple"), QStringLiteral("cyan"),
           QStringLiteral("amber"),  QStringLiteral("rose")};
    return list;
}

QColor AvatarPalette::colorAt(int index)
{
    const Swatch &s = swatches[qBound(0, index, 7)];
    return QColor::fromRgbF(s.r, s.g, s.b, 1.0f);
}

qint64 AvatarPalette::seedHash(const QString &seed)
{
    const QString text = seed.isEmpty() ? QStringLiteral("user") : seed;
    quint64 h = 0; // unsigned arithmetic wraps; read back as two's complement
    // "ab" gives 97 * 17 + 98 = 1747, and 1747 % 8 = 3, orange.
    for (char32_t c : text.toUcs4())
        h = h * 17u + quint64(c);
    return qint64(h);
}

int AvatarPalette::seedIndex(const QString &seed)
{
    const qint64 h = seedHash(seed);
    // Negating as unsigned avoids overflow for the smallest qint64: its magnitude 2^63 gives index
    // 0.
    const quint64 magnitude = h < 0 ? quint64(0) - quint64(h) : quint64(h);
    return int(magnitude % 8u);
}

QColor AvatarPalette::avatarPaletteColor(const QString &seed, const QString &name)
{
    // An exact match: "Blue" falls through to the seed.
    const int named = names().indexOf(name);
    if (named >= 0)
        return colorAt(named);
    return colorAt(seedIndex(seed));
}
