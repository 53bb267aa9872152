#pragma once

#include <QString>

#include <optional>

class QJsonValue;
class RecordDecodingError;

// A task that a finance record can be linked to. Decoded strictly by field name.
struct AppFinanceTaskChoice
{
    QString id;
    QString title;
    QString projectId; // may be empty

    // All three keys are required strings; other keys are ignored. On failure, *why says where.
    static std::optional<AppFinanceTaskChoice>
    decode(const QJsonValue &json, std::optional<RecordDecodingError> *why = nullptr);

    bool operator==(const AppFinanceTaskChoice &other) const = default;
};
