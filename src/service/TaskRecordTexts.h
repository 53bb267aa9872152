#pragma once

#include <QString>

#include <optional>

class JsonNode;
class QJsonObject;
class QJsonValue;

// The title rule: a string trimmed (a blank title stays present as ""), null or missing absent,
// anything else by the rich-text rule.
std::optional<QString> jsonTitleText(const QJsonValue &value);
std::optional<QString> jsonTitleText(const JsonNode &value);
// Titles sent as rich-text segments: a string, an object's "text" or "name", or an array of
// these (nested arrays too) joined without a separator.
std::optional<QString> jsonRichText(const QJsonValue &value);
// One entry of a task's "reviewFeedback": "第<round>次退回：<reason>", the same in every locale.
QString reviewReturnText(const QJsonObject &feedback);
QString reviewReturnText(const JsonNode &feedback);
