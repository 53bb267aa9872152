/*
 * Measures, cuts and wraps label texts with Qt's font and layout classes and remembers the
 * results. Each function builds a MeasureKey, looks it up in a static cache of its own and, on a
 * miss, computes, stores and returns the value. The caches must stay separate, as advance and
 * lineBoxHeight build equal keys for different results. They have no lock, which is why calls
 * belong on one thread.
 */
#include "TextMeasures.h"

#include <QCache>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHashFunctions>
#include <QString>
#include <QStringList>
#include <QTextLayout>

namespace {

// Enough for a screenful of tiles and chips many times over; entries are a few dozen bytes.
constexpr int entriesKept = 8192;

// One measured text: the font as requested, the text and, for cut texts, the width in 1/64
// pixel, the precision the metrics work in, and the most lines it may take.
struct MeasureKey
{
    QFont font;
    QString text;
    int width = 0;
    int lines = 1;

    bool operator==(const MeasureKey &other) const
    {
        return width == other.width && lines == other.lines && text == other.text
            && font == other.font;
    }
};

// May use only fields that operator== compares, or equal keys could hash differently and miss
// their entry.
size_t qHash(const MeasureKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.font, key.text, key.width, key.lines);
}

} // namespace

qreal TextMeasures::advance(const QFont &font, const QString &text)
{
    static QCache<MeasureKey, qreal> cache(entriesKept);
    const MeasureKey key {font, text};
    if (const qreal *hit = cache.object(key))
        return *hit;
    const qreal width = QFontMetricsF(font).horizontalAdvance(text);
    // The cache owns the stored value and may drop it on a later insert, so callers get a copy and
    // never a pointer.
    cache.insert(key, new qreal(width));
    return width;
}

QString TextMeasures::elidedRight(const QFont &font, const QString &text, qreal width)
{
    static QCache<MeasureKey, QString> cache(entriesKept);
    // Widths that round to the same 1/64 pixel share an entry; 100.5 becomes 6432.
    const MeasureKey key {font, text, qRound(width * 64)};
    if (const QString *hit = cache.object(key))
        return *hit;
    const QString cut = QFontMetricsF(font).elidedText(text, Qt::ElideRight, width);
    cache.insert(key, new QString(cut));
    return cut;
}

QStringList TextMeasures::wrappedLines(const QFont &font, const QString &text, qreal width,
                                       int maximumLines)
{
    static QCache<MeasureKey, QStringList> cache(entriesKept);
    const MeasureKey key {font, text, qRound(width * 64), maximumLines};
    if (const QStringList *hit = cache.object(key))
        return *hit;
    QString laidOut = text;
    // QTextLayout breaks a line at LineSeparator, not at a newline character.
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < maximumLines;
         line = layout.createLine()) {
        line.setLineWidth(width);
        const bool more = line.textStart() + line.textLength() < laidOut.size();
        // On the last permitted line, everything from its start is elided as one string, so that
        // text meant for later lines makes it overflow and brings the ellipsis.
        if (lines.size() == maximumLines - 1 && more) {
            QString rest = laidOut.mid(line.textStart());
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            lines << elidedRight(font, rest, width);
            break;
        }
        QString shown = laidOut.mid(line.textStart(), line.textLength());
        // A line's length includes the separator that ended it, which must not be shown.
        shown.remove(QChar::LineSeparator);
        lines << shown.trimmed();
    }
    layout.endLayout();
    cache.insert(key, new QStringList(lines));
    return lines;
}

int TextMeasures::lineBoxHeight(const QFont &font, const QString &text)
{
    static QCache<MeasureKey, int> cache(entriesKept);
    const MeasureKey key {font, text};
    if (const int *hit = cache.object(key))
        return *hit;
    // No word wrap is asked for, so the 2000 pixels do not break a longer text.
    const int height
        = QFontMetrics(font).boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, text).height();
    cache.insert(key, new int(height));
    return height;
}
