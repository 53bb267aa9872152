/*
 * Reads the projects answer and skips the parsing when the caller already knows its bytes.
 * fromAnswer compares digests first and otherwise parses a tree, whose root goes to the JsonNode
 * overload of fromJson; the QJsonObject overload builds a tree and joins the same path. The
 * catalog and the choices fall back to the items when the answer has no such array.
 */
#include "ProjectsReply.h"

#include "JsonReading.h"
#include "JsonTree.h"
#include "KelvraAPIError.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>

ProjectsReply ProjectsReply::fromJson(const QJsonObject &json)
{
    const JsonTree tree = JsonTree::fromObject(json);
    return fromJson(tree.root());
}

// Written out because a defaulted comparison would include answerDigest, and two answers with
// different bytes can hold the same content.
bool ProjectsReply::operator==(const ProjectsReply &other) const
{
    return items == other.items && catalog == other.catalog && choices == other.choices
        && unavailable == other.unavailable
        && pendingCooperationCount == other.pendingCooperationCount
        && customerTypesAvailable == other.customerTypesAvailable
        && projectOptions == other.projectOptions && repeatsKnown == other.repeatsKnown;
}

ProjectsReply ProjectsReply::fromAnswer(const QByteArray &bytes, const AnswerDigest &known)
{
    ProjectsReply reply;
    const AnswerDigest digest = AnswerDigest::of(bytes);
    // An empty `known` skips the comparison, so a caller with no earlier answer gets a full read.
    if (!known.isEmpty() && digest == known) {
        reply.repeatsKnown = true;
    } else {
        // An answer that cannot be read says nothing of the projects: the list stays as it was.
        const std::optional<JsonTree> tree = JsonTree::readObject(bytes);
        if (!tree)
            throw KelvraAPIError::unreadable(true);
        reply = fromJson(tree->root());
    }
    // Set last, because the assignment from fromJson replaces the whole reply and would wipe an
    // earlier digest.
    reply.answerDigest = digest;
    return reply;
}

ProjectsReply ProjectsReply::fromJson(const JsonNode &json)
{
    const auto value = [&json](const char *key) { return json.value(QLatin1String(key)); };
    ProjectsReply reply;
    reply.customerTypesAvailable = jsonFlag(value("customerTypesAvailable")).value_or(true);
    reply.pendingCooperationCount = jsonInt(value("pendingCooperationCount"));
    if (jsonFlag(value("unavailable")).value_or(false)) {
        reply.unavailable = true;
        return reply;
    }

    reply.items = KelvraProjectRecord::list(value("items"));
    if (jsonObjectArray(value("catalog")))
        reply.catalog = KelvraProjectRecord::list(value("catalog"));
    else
        reply.catalog = reply.items;

    if (const auto choices = jsonObjectArray(value("choices"))) {
        // Maps an item's id to its position, so that a choice naming an item can copy the record
        // already read. If two items share an id, the later one wins.
        QHash<QString, qsizetype> itemIndex;
        itemIndex.reserve(reply.items.size());
        reply.choices.reserve(choices->size());
        for (qsizetype i = 0; i < reply.items.size(); ++i)
            itemIndex.insert(reply.items.at(i).id, i);
        for (const JsonNode &choice : *choices) {
            if (const auto id = jsonText(choice.value(QLatin1String("id")))) {
                const auto found = itemIndex.constFind(*id);
                if (found != itemIndex.cend()) {
                    reply.choices.append(reply.items.at(*found));
                    continue;
                }
            }
            // Reached by choices that match no item; one that gives no record is dropped. With
            // items A and B and choices B and C, the result is item B followed by C read on its
            // own.
            if (auto record = KelvraProjectRecord::fromJson(choice))
                reply.choices.append(std::move(*record));
        }
    } else {
        reply.choices = reply.items;
    }

    reply.projectOptions = ProjectOptions::fromJson(value("projectOptions").toJsonValue());
    return reply;
}
