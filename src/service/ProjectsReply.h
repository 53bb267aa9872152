#pragma once

#include "AnswerDigest.h"
#include "KelvraProjectRecord.h"
#include "ProjectOptions.h"

#include <QByteArray>
#include <QList>

#include <optional>

class JsonNode;
class QJsonObject;

// The answer to the projects read.
struct ProjectsReply
{
    QList<KelvraProjectRecord> items;
    QList<KelvraProjectRecord> catalog;
    QList<KelvraProjectRecord> choices;
    bool unavailable = false;
    std::optional<qint64> pendingCooperationCount;
    bool customerTypesAvailable = true;
    std::optional<ProjectOptions> projectOptions;
    // The bytes the reply was read from, when it was read from an answer: known again by their
    // digest, so that a reply kept to compare with does not hold them.
    AnswerDigest answerDigest;
    // The answer repeated bytes the caller knew: nothing above was read.
    bool repeatsKnown = false;

    // Reading never fails; "unavailable" true gives empty lists and no catalogue.
    static ProjectsReply fromJson(const QJsonObject &json);
    static ProjectsReply fromJson(const JsonNode &json);
    // The reply an answer's bytes give; bytes whose digest is non-empty `known` are not read.
    // Throws KelvraAPIError::unreadable for bytes that are not one JSON object.
    static ProjectsReply fromAnswer(const QByteArray &bytes, const AnswerDigest &known);

    // The same content; where it was read from does not count.
    bool operator==(const ProjectsReply &other) const;
};
