/*
 * Builds the client's font with fallback families.
 */
#include "KelvraFonts.h"

QString KelvraFonts::family()
{
    return QStringLiteral("Noto Sans CJK SC");
}

QFont KelvraFonts::system(double size, QFont::Weight weight)
{
    QFont font(family());
    font.setFamilies({family(), QStringLiteral("Noto Sans"), QStringLiteral("sans-serif")});
    // Qt rejects pixel sizes of zero or less: 0.3 becomes 1, 14.6 becomes 15.
    font.setPixelSize(qMax(1, qRound(size)));
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}
