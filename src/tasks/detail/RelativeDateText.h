#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

class Clock;

// Reads a task's date text: "今天", "昨天" or "前天" with "H:mm", else "yy年M月d日 HH:mm", else
// "M月d日 HH:mm" in the current year, all in Shanghai time; none when no form reads.
std::optional<QDateTime> parseRelativeDateText(const QString &text, const Clock &clock);
