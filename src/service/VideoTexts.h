#pragma once

#include <QString>

#include <optional>

class QJsonValue;

// The status shown for a published video: trimmed; empty or "正常" reads "已发布".
QString videoStatusText(const std::optional<QString> &status);
// The gift flag of a published video: a flag, or one of a few texts meaning yes.
bool jsonGiftFlag(const QJsonValue &value);
