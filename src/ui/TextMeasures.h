#pragma once

#include <QStringList>

class QFont;

// Widths and cut texts of short labels, shaped once per font and text and then looked up:
// lists of tiles and chips show the same names, states and times again and again, and a tile
// given a new task would otherwise shape each of them anew. Main thread only.
namespace TextMeasures {

// QFontMetricsF::horizontalAdvance of `text` in `font`.
qreal advance(const QFont &font, const QString &text);
// QFontMetricsF::elidedText of `text` in `font`, cut at the end to `width`.
QString elidedRight(const QFont &font, const QString &text, qreal width);
// `text` broken at `width` into at most `maximumLines` lines, at word boundaries where it can
// and anywhere where it must, and at the text's own line breaks; what is left over is cut from
// the last line with an ellipsis. Lines are trimmed of the white space they were broken at.
QStringList wrappedLines(const QFont &font, const QString &text, qreal width, int maximumLines);
// The height of the box QFontMetrics::boundingRect gives `text` laid out on one line.
int lineBoxHeight(const QFont &font, const QString &text);

} // namespace TextMeasures
