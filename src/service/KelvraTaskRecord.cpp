/*
 * Reads task records from JSON and hashes them. Every reader ends in the readRecord that fills a
 * given record; its `shared` pointer is null when texts are not to be shared, and otherwise points
 * to a pool the caller keeps across the records of one answer. A record is refused only for an id
 * that is not a string, and other bad fields become absent, empty or default. The hash folds the
 * record's fields, in a fixed order, into one running seed through RecordHasher.
 */
#include "KelvraTaskRecord.h"

#include "JsonFields.h"
#include "JsonReading.h"
#include "JsonSharedTexts.h"
#include "JsonTree.h"
#include "ShortBytesHash.h"
#include "TaskRecordTexts.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>

namespace {

// The keys of a task record, in the order of `taskKeys`.
enum TaskKey : qsizetype {
    // The values are indexes into the key list below, counted from 0, so both have to change
    // together: projectKey is 9 and must meet the tenth name, "project".
    idKey,
    titleKey,
    kindKey,
    completedKey,
    dueAtKey,
    scriptUrlKey,
    publishUrlKey,
    coverURLKey,
    captionKey,
    projectKey,
    overdueKey,
    elapsedDaysKey,
    assigneesKey,
    createdAtKey,
    completedAtKey,
    terminatedAtKey,
    parentIdsKey,
    projectIdsKey,
    reviewStatusKey,
    terminatedKey,
    terminatedReasonKey,
    stationCircledKey,
    dispatchHoldKey,
    dispatchNextKey,
    dispatchedAtKey,
    taskAssigneeKey,
    cardDueAtKey,
    remarkKey,
    versionKey,
    reviewFeedbackKey,
};

const JsonFields::Keys &taskKeys()
{
    // Initialised on the first call only; later calls cost no more than a reference to the same
    // list.
    static const JsonFields::Keys keys {"id",
                                        "title",
                                        "kind",
                                        "completed",
                                        "dueAt",
                                        "scriptUrl",
                                        "publishUrl",
                                        "coverURL",
                                        "caption",
                                        "project",
                                        "overdue",
                                        "elapsedDays",
                                        "assignees",
                                        "createdAt",
                                        "completedAt",
                                        "terminatedAt",
                                        "parentIds",
                                        "projectIds",
                                        "reviewStatus",
                                        "terminated",
                                        "terminatedReason",
                                        "stationCircled",
                                        "dispatchHold",
                                        "dispatchNext",
                                        "dispatchedAt",
                                        "taskAssignee",
                                        "cardDueAt",
                                        "remark",
                                        "version",
                                        "reviewFeedback"};
    return keys;
}

// jsonText, over the shared texts when there are any.
std::optional<QString> sharedText(const JsonNode &value, JsonSharedTexts *shared,
                                  JsonSharedTexts::Place place)
{
    return shared ? shared->optionalText(value, place) : jsonText(value);
}

// jsonIDList, a list of strings read over the shared texts when there are any.
QStringList sharedIDList(const JsonNode &value, JsonSharedTexts *shared)
{
    // Without a pool there is nothing to share, and a value that is no array has no elements to
    // walk, so jsonIDList decides on both.
    if (!shared || !value.isArray())
        return jsonIDList(value);
    constexpr auto idPlace = JsonSharedTexts::Place::TaskProjectId;
    // A list of one id, the most common, is the one list of that id.
    if (value.size() == 1) {
        // A lone empty id gives an empty list, just as empty ids are left out by the loop below.
        const JsonNode element = *value.begin();
        if (!element.isString())
            return jsonIDList(value);
        return element.utf8().isEmpty() ? QStringList() : shared->textList(element, idPlace);
    }
    QStringList ids;
    ids.reserve(value.size());
    for (const JsonNode element : value) {
        // A single element that is not a string hands the whole value to jsonIDList, and the ids
        // gathered so far are dropped. Mixed arrays thus get the same result with and without a
        // pool.
        if (!element.isString())
            return jsonIDList(value);
        if (!element.utf8().isEmpty())
            ids.append(shared->text(element, idPlace));
    }
    return ids;
}

QList<KelvraPerson> sharedPeople(const JsonNode &value, JsonSharedTexts *shared)
{
    return shared ? KelvraPerson::list(value, *shared) : KelvraPerson::list(value);
}

// Reads a record into `record`, a fresh one, the texts that repeat across records shared through
// `shared` when given; false, `record` untouched, when "id" is not a string.
bool readRecord(KelvraTaskRecord &record, const JsonNode &json, JsonSharedTexts *shared)
{
    // A sync reads thousands of records: each is walked once rather than searched per key.
    const JsonFields fields(json, taskKeys());
    // Returns a reference into `fields`, which therefore has to stay in scope for the whole read.
    const auto value = [&fields](TaskKey key) -> const JsonNode & { return fields[key]; };
    // Has to come before the first assignment, since callers rely on an untouched record when this
    // returns false. An empty string is still accepted as an id.
    if (!value(idKey).isString())
        return false;

    record.id = value(idKey).toString();
    record.title = jsonTitleText(value(titleKey));
    record.kind = sharedText(value(kindKey), shared, JsonSharedTexts::Place::TaskKind);
    record.completed = jsonFlag(value(completedKey));
    // This date and dispatchedAt go through jsonUncheckedDate, the remaining ones through
    // jsonDate.
    record.dueAt = jsonUncheckedDate(value(dueAtKey));
    record.scriptUrl = jsonText(value(scriptUrlKey));
    record.publishUrl = jsonText(value(publishUrlKey));
    record.coverURL = jsonText(value(coverURLKey));
    record.caption = jsonText(value(captionKey));
    record.project = sharedText(value(projectKey), shared, JsonSharedTexts::Place::TaskProject);
    record.overdue = jsonFlag(value(overdueKey));
    record.elapsedDays = jsonInt(value(elapsedDaysKey));
    record.assignees = sharedPeople(value(assigneesKey), shared);
    record.createdAt = jsonDate(value(createdAtKey));
    record.completedAt = jsonDate(value(completedAtKey));
    record.terminatedAt = jsonDate(value(terminatedAtKey));
    record.parentIds = jsonIDList(value(parentIdsKey));
    // Project ids recur across records and go through the pool; the parent ids above are read
    // without it.
    record.projectIds = sharedIDList(value(projectIdsKey), shared);
    record.reviewStatus
        = sharedText(value(reviewStatusKey), shared, JsonSharedTexts::Place::TaskReviewStatus);
    record.terminated = jsonFlag(value(terminatedKey));
    record.terminatedReason = sharedText(value(terminatedReasonKey), shared,
                                         JsonSharedTexts::Place::TaskTerminatedReason);
    record.stationCircled = jsonFlag(value(stationCircledKey));
    // Absent becomes false here, while the other flags stay optional and keep absent apart from
    // false.
    record.dispatchHold = jsonFlag(value(dispatchHoldKey)).value_or(false);
    record.dispatchNext
        = sharedText(value(dispatchNextKey), shared, JsonSharedTexts::Place::TaskDispatchNext);
    record.dispatchedAt = jsonUncheckedDate(value(dispatchedAtKey));
    record.taskAssignee = KelvraPerson::first(value(taskAssigneeKey), shared);
    record.cardDueAt = jsonDate(value(cardDueAtKey));
    record.remark = jsonTrimmedText(value(remarkKey));
    record.version = jsonInt(value(versionKey)).value_or(0);

    // This part only adds to the record and never clears it, so a record that was filled before
    // would keep its old feedback texts, and an empty array would leave the old return date and
    // reviewer.
    if (const auto feedback = jsonObjectArray(value(reviewFeedbackKey))) {
        for (const JsonNode &entry : *feedback)
            record.reviewFeedback.append(reviewReturnText(entry));
        // The last entry is taken as the latest return, going by array order and not by comparing
        // dates. With two entries, both texts are kept but the date and reviewer come from the
        // second.
        if (!feedback->isEmpty()) {
            const JsonNode &last = feedback->last();
            record.lastReviewReturnedAt = jsonDate(last.value(QLatin1String("at")));
            record.lastReviewReturnedByID = jsonText(last.value(QLatin1String("reviewerId")));
        }
    }
    return true;
}

std::optional<KelvraTaskRecord> readRecord(const JsonNode &json, JsonSharedTexts *shared)
{
    // Starts from a default record on each call, which is what the filling overload needs.
    KelvraTaskRecord record;
    if (!readRecord(record, json, shared))
        return std::nullopt;
    return record;
}

} // namespace

// Defaulted outside the class, so the constructor counts as user-provided and is defined in this
// file.
KelvraTaskRecord::KelvraTaskRecord() = default;

std::optional<KelvraTaskRecord> KelvraTaskRecord::fromJson(const QJsonObject &json)
{
    const JsonTree tree = JsonTree::fromObject(json);
    return fromJson(tree.root());
}

std::optional<KelvraTaskRecord> KelvraTaskRecord::fromJson(const JsonNode &json)
{
    return readRecord(json, nullptr);
}

std::optional<KelvraTaskRecord> KelvraTaskRecord::fromJson(const JsonNode &json,
                                                           JsonSharedTexts &shared)
{
    return readRecord(json, &shared);
}

// Fills a record the caller already owns, so a large list can be read without moving each record
// out of an optional. The caller has to pass a fresh record and look at the result: on false
// nothing was written.
bool KelvraTaskRecord::readInto(KelvraTaskRecord &record, const JsonNode &json,
                                JsonSharedTexts &shared)
{
    return readRecord(record, json, &shared);
}

QList<KelvraTaskRecord> KelvraTaskRecord::list(const QJsonValue &json)
{
    // Leaves before a tree is built for a value that could not give any records.
    if (!json.isArray())
        return {};
    const JsonTree tree = JsonTree::fromValue(json);
    // One pool for the whole list, so a text met in one record can be reused in the next; it has
    // to outlive the loop, because the lambda holds it by reference.
    JsonSharedTexts shared;
    return jsonObjectList(tree.root(),
                          [&shared](const JsonNode &object) { return fromJson(object, shared); });
}

namespace {

// Folds values into one hash; an absent optional hashes apart from any present value.
class RecordHasher
{
public:
    explicit RecordHasher(size_t seed)
        : m_seed(seed)
    { }

    template<typename T> RecordHasher &operator<<(const T &value)
    {
        // Each step mixes the value's hash into the seed so far, so the result depends on the
        // order of the fields. This overload needs a qHash for the type.
        m_seed = QtPrivate::QHashCombine()(m_seed, value);
        return *this;
    }
    // A text is hashed inline: a record's texts are short, and a call into Qt's hash costs
    // more than they do.
    RecordHasher &operator<<(const QString &text)
    {
        // The length is passed in bytes, not characters: a QChar takes two bytes, so "abc" is
        // hashed as 6 bytes.
        m_seed = QtPrivate::QHashCombine()(
            m_seed, shortBytesHash(text.constData(), size_t(text.size()) * sizeof(QChar), textSeed));
        return *this;
    }
    // The presence flag is folded in even when there is no value. Otherwise a script URL "x"
    // without a publish URL would feed the hasher the same sequence as a publish URL "x" without a
    // script URL.
    template<typename T> RecordHasher &operator<<(const std::optional<T> &value)
    {
        *this << value.has_value();
        if (value)
            *this << *value;
        return *this;
    }
    // Has to cover no field that the person's equality ignores; that equality compares all five
    // members, and all five are folded in here.
    RecordHasher &operator<<(const KelvraPerson &person)
    {
        return *this << person.id << person.name << person.avatarUrl << person.avatarColor
                     << person.profileId;
    }
    RecordHasher &operator<<(const QList<KelvraPerson> &people)
    {
        *this << people.size();
        for (const KelvraPerson &person : people)
            *this << person;
        return *this;
    }
    // The count goes in first to mark where a list ends. Parent ids a, b with no project ids feed
    // 2, a, b, 0, while parent id a with project id b feeds 1, a, 1, b; without the counts both
    // would feed a, b.
    RecordHasher &operator<<(const QStringList &texts)
    {
        *this << texts.size();
        for (const QString &text : texts)
            *this << text;
        return *this;
    }
    size_t value() const { return m_seed; }

private:
    // Fixed for every text; the caller's seed still takes effect, because each text hash is
    // combined with m_seed.
    static constexpr size_t textSeed = size_t(0x9E3779B97F4A7C15ULL);
    size_t m_seed;
};

} // namespace

// Equal records must give equal hashes for QHash and QSet to find them, so a field may be folded
// in only if the record's equality compares it too. Leaving a field out would merely make
// collisions more likely.
size_t qHash(const KelvraTaskRecord &r, size_t seed) noexcept
{
    RecordHasher hasher(seed);
    hasher << r.id << r.title << r.kind << r.completed << r.dueAt << r.scriptUrl << r.publishUrl
           << r.coverURL << r.caption << r.project << r.quantity << r.overdue << r.elapsedDays
           << r.assignees << r.createdAt << r.completedAt << r.terminatedAt << r.parentIds
           << r.projectIds << r.reviewStatus << r.terminated << r.terminatedReason
           << r.stationCircled << r.dispatchHold << r.dispatchNext << r.dispatchedAt
           << r.taskAssignee << r.cardDueAt << r.remark << r.version << r.reviewFeedback
           << r.lastReviewReturnedAt << r.lastReviewReturnedByID;
    return hasher.value();
}
