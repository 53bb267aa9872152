#pragma once

#include <QString>

#include <optional>

// The words by which a task's review state reads, shared by its rules.
namespace TodayTaskWords {

inline const QString awaitingReview = QStringLiteral("待审核");

inline QString trimmedOrEmpty(const std::optional<QString> &text)
{
    return text ? text->trimmed() : QString();
}

} // namespace TodayTaskWords
