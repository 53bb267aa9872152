#pragma once

#include <Qt>

class QFont;
class QString;

// Widths and cut texts of one-line labels, shaped once per font and text and then looked up:
// lists of tiles and chips show the same names, states and times again and again, and a tile
// given a new task would otherwise shape each of them anew. Main thread only.
namespace TextMeasures {

// QFontMetricsF::horizontalAdvance of `text` in `font`.
qreal advance(const QFont &font, const QString &text);
// QFontMetricsF::elidedText of `text` in `font`, cut at the end to `width`.
QString elidedRight(const QFont &font, const QString &text, qreal width);
// The height of the box QFontMetrics::boundingRect gives `text` laid out on one line.
int lineBoxHeight(const QFont &font, const QString &text);

} // namespace TextMeasures
