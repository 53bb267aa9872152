#pragma once

#include <QColor>

#include <optional>

class GrowingTextField;
class QLineEdit;
class QPlainTextEdit;

// The inline text field of label-and-value rows: no bezel, no focus ring, the detail value
// font, the given colour or the muted ink.
class PlainInputFieldStyle
{
public:
    static void apply(QLineEdit *field, const std::optional<QColor> &color = std::nullopt);
    static void apply(QPlainTextEdit *field, const std::optional<QColor> &color = std::nullopt);
    // As a one-line field: the few lines it grows to scroll without a bar.
    static void apply(GrowingTextField *field, const std::optional<QColor> &color = std::nullopt);
    // A multi-line field in its own soft box (the reason prompts): ink text at the given size,
    // 14 points inside, a faint fill and a hairline.
    static void applyBoxed(QPlainTextEdit *field, double fontSize);
};
