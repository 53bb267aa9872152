#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class JsonNode;
class QJsonObject;
class QJsonValue;

// One collection entry inside a project record; amounts are whole yuan.
struct KelvraReceiptRecord
{
    QString number;
    qint64 amount = 0;
    std::optional<QDateTime> occurredOn;
    QString note;

    // Absent without a numeric "amount".
    static std::optional<KelvraReceiptRecord> fromJson(const QJsonObject &json);
    static std::optional<KelvraReceiptRecord> fromJson(const JsonNode &json);
    // An array of objects only; anything else gives the empty list.
    static QList<KelvraReceiptRecord> list(const QJsonValue &json);
    static QList<KelvraReceiptRecord> list(const JsonNode &json);

    bool operator==(const KelvraReceiptRecord &other) const = default;
};
