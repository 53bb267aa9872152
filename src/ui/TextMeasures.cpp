#include "TextMeasures.h"

#include <QCache>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>

namespace {

// Enough for a screenful of tiles and chips many times over; entries are a few dozen bytes.
constexpr int entriesKept = 8192;

// The font's key and the text make the key; `extra` separates the kinds of answer.
QString keyOf(const QFont &font, const QString &text, const QString &extra)
{
    return font.key() + QChar(0x1f) + extra + QChar(0x1f) + text;
}

} // namespace

qreal TextMeasures::advance(const QFont &font, const QString &text)
{
    static QCache<QString, qreal> cache(entriesKept);
    const QString key = keyOf(font, text, QString());
    if (const qreal *hit = cache.object(key))
        return *hit;
    const qreal width = QFontMetricsF(font).horizontalAdvance(text);
    cache.insert(key, new qreal(width));
    return width;
}

QString TextMeasures::elidedRight(const QFont &font, const QString &text, qreal width)
{
    static QCache<QString, QString> cache(entriesKept);
    // Widths to 1/64 pixel, the precision the metrics work in.
    const QString key = keyOf(font, text, QString::number(qRound(width * 64)));
    if (const QString *hit = cache.object(key))
        return *hit;
    const QString cut = QFontMetricsF(font).elidedText(text, Qt::ElideRight, width);
    cache.insert(key, new QString(cut));
    return cut;
}

int TextMeasures::lineBoxHeight(const QFont &font, const QString &text)
{
    static QCache<QString, int> cache(entriesKept);
    const QString key = keyOf(font, text, QStringLiteral("h"));
    if (const int *hit = cache.object(key))
        return *hit;
    const int height
        = QFontMetrics(font).boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, text).height();
    cache.insert(key, new int(height));
    return height;
}
