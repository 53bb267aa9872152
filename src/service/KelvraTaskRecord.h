#pragma once

#include "KelvraPerson.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class JsonNode;
class JsonSharedTexts;
class QByteArrayView;
class QJsonObject;

// A task as the service sends it. id, title, kind, dueAt, scriptUrl, publishUrl, quantity,
// overdue, elapsedDays and assignees are not changed after reading.
struct KelvraTaskRecord
{
    QString id;
    std::optional<QString> title;
    std::optional<QString> kind;
    std::optional<bool> completed;
    std::optional<QDateTime> dueAt;
    std::optional<QString> scriptUrl;
    std::optional<QString> publishUrl;
    std::optional<QString> coverURL;
    std::optional<QString> caption;
    std::optional<QString> project;
    qint64 quantity = 1;
    std::optional<bool> overdue;
    std::optional<qint64> elapsedDays;
    QList<KelvraPerson> assignees;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> completedAt;
    std::optional<QDateTime> terminatedAt;
    QStringList parentIds;
    QStringList projectIds;
    std::optional<QString> reviewStatus;
    std::optional<bool> terminated;
    std::optional<QString> terminatedReason;
    std::optional<bool> stationCircled;
    bool dispatchHold = false;
    std::optional<QString> dispatchNext;
    std::optional<QDateTime> dispatchedAt;
    std::optional<KelvraPerson> taskAssignee;
    std::optional<QDateTime> cardDueAt;
    std::optional<QString> remark;
    qint64 version = 0;
    QStringList reviewFeedback;
    std::optional<QDateTime> lastReviewReturnedAt;
    std::optional<QString> lastReviewReturnedByID;

    // Defined out of line: a new record is then made by its members' own initialisers alone, not
    // first zeroed whole, which counts for the thousands of records of a sync.
    KelvraTaskRecord();

    // Absent only when "id" is not a string; every other key falls back on its own.
    static std::optional<KelvraTaskRecord> fromJson(const QJsonObject &json);
    static std::optional<KelvraTaskRecord> fromJson(const JsonNode &json);
    // Same, the texts that repeat across records (kind, project and its ids, review status,
    // dispatch, people) shared through `shared`.
    static std::optional<KelvraTaskRecord> fromJson(const JsonNode &json, JsonSharedTexts &shared);
    // Same, read into `record`, a fresh record (a reader of many builds each where it is kept);
    // false, `record` untouched, when "id" is not a string.
    static bool readInto(KelvraTaskRecord &record, const JsonNode &json, JsonSharedTexts &shared);
    // The readable records of an array of objects, in order; anything else gives none.
    static QList<KelvraTaskRecord> list(const QJsonValue &json);

    bool operator==(const KelvraTaskRecord &other) const = default;
};

// Its members are Qt's implicitly shared values, plain numbers and std::optional of those, none
// pointing into the record itself: a sync's list of thousands of records grows by moving its
// block, not by copying record after record into a fresh one.
Q_DECLARE_TYPEINFO(KelvraTaskRecord, Q_RELOCATABLE_TYPE);

// Over every field: equal records hash alike, so that a refresh can tell a record it has applied
// before from its hash alone.
size_t qHash(const KelvraTaskRecord &record, size_t seed = 0) noexcept;
