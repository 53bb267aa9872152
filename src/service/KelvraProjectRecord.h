/*
 * Declares the project record and its readers. The record is a plain value that owns its people,
 * receipts and videos, and an absent optional means that the JSON gave no usable value. Fields
 * without an optional fall back to a default instead, which hides whether the service sent them.
 */
#pragma once

#include "KelvraPerson.h"
#include "KelvraReceiptRecord.h"
#include "KelvraVideoRecord.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Declarations are enough here, because the readers take JSON by reference; QJsonValue is declared
// by the included person header.
class JsonNode;
class QJsonObject;

// A project (a client account under contract) as the service sends it.
struct KelvraProjectRecord
{
    // Always from a JSON string, but possibly empty.
    QString id;
    QString name;
    std::optional<QString> customer;
    // Taken from "contractTypeName", or from "billingType" when the former holds no string.
    std::optional<QString> billingType;
    std::optional<QString> status;
    // Taken from "projectCategoryName" first, then from "level".
    std::optional<QString> level;
    std::optional<QString> warning;
    std::optional<QString> producer;
    std::optional<QString> producerId;
    std::optional<QString> producerAvatarUrl;
    QString producerAvatarColor;
    QList<KelvraPerson> members;
    std::optional<QDateTime> signedOn;
    std::optional<QDateTime> cycleStart;
    std::optional<QDateTime> cycleEnd;
    std::optional<qint64> quotaCount;
    std::optional<qint64> cycleAmount;
    std::optional<qint64> termMonths;
    std::optional<qint64> doneCount;
    std::optional<qint64> currentCycleDone;
    std::optional<qint64> completedCycles;
    std::optional<qint64> currentCycle;
    std::optional<double> progress;
    std::optional<qint64> cycleElapsedDays;
    std::optional<qint64> daysSinceLastPublish;
    std::optional<qint64> elapsedDays;
    std::optional<qint64> receivable;
    std::optional<qint64> collected;
    std::optional<qint64> settledCount;
    std::optional<QString> customerType;
    // Also false when the service sends no flag.
    bool placeholder = false;
    QList<KelvraReceiptRecord> receipts;
    QList<KelvraVideoRecord> videos;
    std::optional<qint64> elapsedMonths;
    std::optional<QDateTime> cooperationStartAt;
    std::optional<QDateTime> cooperationEndAt;
    std::optional<bool> durationEnded;
    QString durationRule;
    std::optional<QString> operationMode;
    std::optional<qint64> openTaskCount;
    std::optional<QDateTime> nextTaskAt;
    std::optional<qint64> monthlyPublishedCount;
    std::optional<qint64> publicationTarget;
    std::optional<QString> projectCategoryId;
    std::optional<QString> contractTypeId;
    // 0 when the service sends no readable version.
    qint64 version = 0;
    std::optional<qint64> publishedCount;

    // Absent for an empty object, a non-string "id" or a "name" that is not a non-empty string.
    static std::optional<KelvraProjectRecord> fromJson(const QJsonObject &json);
    static std::optional<KelvraProjectRecord> fromJson(const JsonNode &json);
    // The readable records of an array of objects, in order; anything else gives none.
    static QList<KelvraProjectRecord> list(const QJsonValue &json);
    static QList<KelvraProjectRecord> list(const JsonNode &json);

    // Compares every field, lists included, so the same members in another order make two records
    // unequal, and a field added above takes part by itself.
    bool operator==(const KelvraProjectRecord &other) const = default;
};
