#pragma once

#include "OptionalText.h"

#include <QString>
#include <QStringView>

#include <optional>

// Trimmed texts as hash keys without making new strings: most texts have no surrounding blanks,
// and those are used as they are.

// The text as QStringView::trimmed() trims it, answered at once when both its ends are plainly not
// blanks (printable ASCII, or a CJK ideograph): most texts here are such, and Qt looks up each end
// beyond ASCII in its Unicode tables.
inline QStringView quickTrimmed(QStringView text)
{
    const auto plain = [](QChar c) {
        const char16_t unit = c.unicode();
        return (unit > u' ' && unit < 0x7f) || (unit >= 0x3400 && unit <= 0x9fff);
    };
    if (!text.isEmpty() && plain(text.front()) && plain(text.back()))
        return text;
    return text.trimmed();
}

// `text` trimmed (`trimmed` is its trimmed view), sharing `text` when nothing was trimmed off.
inline QString trimmedShared(const QString &text, QStringView trimmed)
{
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

// The text itself when it has no surrounding blanks, else its trimmed copy made in `spare`.
inline const QString &trimmedKey(const QString &text, QString &spare)
{
    const QStringView trimmed = quickTrimmed(text);
    if (trimmed.size() == text.size())
        return text;
    spare = trimmed.toString();
    return spare;
}

// The same for an optional text: an absent one is empty.
inline const QString &trimmedKey(const std::optional<QString> &text, QString &spare)
{
    if (!text) {
        spare = QString();
        return spare;
    }
    return trimmedKey(*text, spare);
}

// The same for a task's optional text.
inline const QString &trimmedKey(const OptionalText &text, QString &spare)
{
    if (!text) {
        spare = QString();
        return spare;
    }
    return trimmedKey(*text, spare);
}

// The trimmed view of an optional text; an absent one is empty.
inline QStringView trimmedView(const std::optional<QString> &text)
{
    return text ? quickTrimmed(*text) : QStringView();
}

inline QStringView trimmedView(const OptionalText &text)
{
    return text ? quickTrimmed(*text) : QStringView();
}

// The results refer to the text passed: a temporary one would leave them dangling.
const QString &trimmedKey(QString &&text, QString &spare) = delete;
const QString &trimmedKey(std::optional<QString> &&text, QString &spare) = delete;
QStringView trimmedView(std::optional<QString> &&text) = delete;
