#pragma once

#include <QFont>
#include <QString>

class QColor;
class QLabel;
class QWidget;

// A label that shows its text as plain text (never rich text), in the kit's system font at the
// given size and weight and in the given palette colour.
QLabel *plainTextLabel(const QString &text, double size, QFont::Weight weight, const QColor &color,
                       QWidget *parent = nullptr);
