#pragma once

#include <QFont>
#include <QLabel>

// A label that shows its text as plain text only, in the given font and colour.
class PlainLabel : public QLabel
{
    Q_OBJECT

public:
    PlainLabel(const QString &text, double size, QFont::Weight weight, const QColor &color,
               QWidget *parent = nullptr);
    void setTextColor(const QColor &color);
};
