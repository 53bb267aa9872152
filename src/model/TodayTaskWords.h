#pragma once

#include <QString>

#include <optional>

// The words by which a task's phase, review and dispatch states read, shared by its rules.
namespace TodayTaskWords {

inline const QString review = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "审核"));
inline const QString awaitingReview = QStringLiteral("待审核");
inline const QString edit = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "剪辑"));

inline QString trimmedOrEmpty(const std::optional<QString> &text)
{
    return text ? text->trimmed() : QString();
}

} // namespace TodayTaskWords
