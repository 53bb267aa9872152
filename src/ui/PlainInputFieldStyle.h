#pragma once

#include <QColor>

#include <optional>

class QLineEdit;
class QPlainTextEdit;

// The inline text field of label-and-value rows: no bezel, no focus ring, the detail value
// font, the given colour or the muted ink.
class PlainInputFieldStyle
{
public:
    static void apply(QLineEdit *field, const std::optional<QColor> &color = std::nullopt);
    static void apply(QPlainTextEdit *field, const std::optional<QColor> &color = std::nullopt);
};
