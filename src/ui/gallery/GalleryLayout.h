#pragma once

#include <QFont>

class QColor;
class QHBoxLayout;
class QLabel;
class QString;
class QWidget;

// Plain-text labels and rows that the gallery sections lay their samples out with.
QLabel *galleryText(const QString &s, double size, QFont::Weight weight, const QColor &color);
// A left-aligned row appended to `body`'s vertical layout.
QHBoxLayout *galleryRow(QWidget *body, int spacing = 20, Qt::Alignment vertical = Qt::AlignTop);
