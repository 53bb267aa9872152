// Feeds arbitrary bytes to one record reader or text helper a run. The first byte picks the reader;
// for the JSON readers the second picks where the value sits (alone, under a key, beside the
// identity keys, inside an array) and the third picks the key. The rest is the value: any JSON
// value, or plain text when it is none.

#include "AppCompany.h"
#include "AppCustomerRecord.h"
#include "AppDepartment.h"
#include "AppFinanceTaskChoice.h"
#include "AppInvite.h"
#include "AppLeavePreview.h"
#include "AppReceiptRecord.h"
#include "AppStaffRecord.h"
#include "AppTrashRecord.h"
#include "AuthenticationAnswer.h"
#include "CompanyReply.h"
#include "FilmStudyDeletion.h"
#include "FilmStudyFilter.h"
#include "FilmStudyRecord.h"
#include "FinanceTotals.h"
#include "FixedClock.h"
#include "HistoryLineText.h"
#include "JoinOffer.h"
#include "JsonReading.h"
#include "JsonTree.h"
#include "KelvraAPIError.h"
#include "KelvraPerson.h"
#include "KelvraProjectRecord.h"
#include "KelvraReceiptRecord.h"
#include "KelvraTaskRecord.h"
#include "KelvraVideoRecord.h"
#include "KelvraViewer.h"
#include "KnownTaskItems.h"
#include "PhoneLookupResult.h"
#include "ProjectOptions.h"
#include "ProjectsReply.h"
#include "ScreenNotice.h"
#include "TaskCompletionReply.h"
#include "TaskRecordSink.h"
#include "TaskRecordTexts.h"
#include "TaskSyncPages.h"
#include "TaskSyncResult.h"
#include "VideoTexts.h"
#include "WebLinks.h"

#include <algorithm>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace {

using JsonReader = void (*)(const QJsonValue &);
using TextReader = void (*)(const QString &);

// The clock is built on the first call and shared by every later run. Its time is a constant in
// milliseconds, so a saved input reads the same whenever it is replayed.
const FixedClock &fuzzClock()
{
    static const FixedClock clock(QDateTime::fromMSecsSinceEpoch(1767225600000, Qt::UTC));
    return clock;
}

// Two pages of a sync, as the first page and as an incremental answer.
void readSyncPages(const QJsonValue &value, bool incremental)
{
    // KelvraAPIError is the accepted way to refuse a page and ends this reader quietly. Any other
    // exception passes the catch, leaves the fuzz entry and stops the process as a finding.
    try {
        TaskSyncPages pages(incremental, fuzzClock());
        // The same value serves as both pages, and the second goes in only when addPage returned
        // true for the first. The result is read either way, so a sync of one page and a sync of
        // two are both covered.
        if (pages.addPage(jsonObject(value)))
            (void)pages.addPage(jsonObject(value));
        (void)pages.result();
    } catch (const KelvraAPIError &) { }
}

// A full sync of a page's bytes, and one of the same bytes that knows the first one's items,
// give the same result, the unread records read.
void readKnownItems(const QJsonValue &value)
{
    // The value is written back to bytes here because this check goes through the addPage that
    // takes a page as bytes, while readSyncPages above hands over a parsed object.
    const QByteArray page = QJsonDocument(jsonObject(value)).toJson(QJsonDocument::Compact);
    try {
        TaskSyncPages first(false, fuzzClock());
        (void)first.addPage(page);
        const TaskSyncResult plain = first.result();
        // The ids are gathered in the order of plain.tasks, so that entry i of the list belongs to
        // record i of the first result.
        QStringList ids;
        for (const KelvraTaskRecord &record : plain.tasks)
            ids << record.id;
        const auto known = std::make_shared<const KnownTaskItems>(KnownTaskItems {
            plain.itemHashes, plain.taskHashes, ids, plain.aliveIds, plain.aliveIdsHash});
        // This sync differs from the first in one thing, the known items; the bytes, the mode and
        // the clock are the same. A difference in the results therefore comes from the reuse of
        // known items.
        TaskSyncPages second(false, fuzzClock(), {}, known);
        (void)second.addPage(page);
        TaskSyncResult again = second.result();
        // Element by element: Qt 6.4 compares lists of numbers with memcmp even when both are
        // empty, passing it the null data pointer of a list that never made room.
        const auto same = [](const QList<size_t> &one, const QList<size_t> &other) {
            // The form of std::equal with four iterators also compares the lengths, so lists of
            // unequal size count as different and neither is read past its end.
            return std::equal(one.begin(), one.end(), other.begin(), other.end());
        };
        // The hashes are compared before readUnread, on the result just as the sync returned it.
        // The records themselves are compared further down, once the unread ones are filled in.
        if (!(again == plain) || !same(again.taskHashes, plain.taskHashes)
            || !same(again.itemHashes, plain.itemHashes))
            std::abort();
        // The second sync may leave records it knows unread. Comparing the task lists before this
        // call would set such records against fully read ones.
        again.readUnread();
        if (again.tasks != plain.tasks)
            std::abort();
    } catch (const KelvraAPIError &) { }
}

// A first sync that hashes nothing hands its records to a sink page by page: the same records as
// a sync that keeps them, and the same ids and alive list.
void readIntoSink(const QJsonValue &value)
{
    // The sink appends each batch it is handed, so after a sync `taken` holds the records of all
    // pages in the order they arrived.
    class Kept final : public TaskRecordSink
    {
    public:
        void take(const QList<KelvraTaskRecord> &records) override { taken << records; }
        QList<KelvraTaskRecord> taken;
    };
    const QByteArray page = QJsonDocument(jsonObject(value)).toJson(QJsonDocument::Compact);
    try {
        // Both syncs go through this lambda, so the sink is the one thing that differs between
        // them. A null sink gives the baseline that keeps its records in the result. As in
        // readSyncPages, the page goes in a second time if addPage asks for more.
        const auto read = [&](std::shared_ptr<TaskRecordSink> sink) {
            TaskSyncPages pages(false, fuzzClock(), {}, {}, false, std::move(sink));
            if (pages.addPage(page))
                (void)pages.addPage(page);
            return pages.result();
        };
        const TaskSyncResult kept = read(nullptr);
        const auto sink = std::make_shared<Kept>();
        const TaskSyncResult handed = read(sink);
        // With a sink the records must be in the sink and not in the result as well, yet taskCount
        // must still count them. If the baseline keeps two records, `taken` holds the same two in
        // the same order, handed.tasks is empty and handed.taskCount() is 2.
        if (sink->taken != kept.tasks || !handed.tasks.isEmpty()
            || handed.taskCount() != kept.taskCount() || handed.aliveIds != kept.aliveIds)
            std::abort();
        // The counts were found equal just above, so each index below kept.taskCount() is in range
        // for both results. The ids are compared one by one because handed.tasks has no records to
        // take them from.
        for (qsizetype i = 0; i < kept.taskCount(); ++i) {
            if (handed.recordId(i) != kept.recordId(i))
                std::abort();
        }
    } catch (const KelvraAPIError &) { }
}

// The sign-in answers and the phone lookup, which refuse what they cannot read.
void readSignInAnswers(const QJsonValue &value)
{
    const QJsonObject answer = jsonObject(value);
    (void)AuthenticationAnswer::ifViewer(answer, QStringLiteral("sent"));
    // Each throwing reader has its own try block, so that a refusal by the first does not keep the
    // lookup below from running. ifViewer stands outside them: an exception from it counts as a
    // finding.
    try {
        (void)AuthenticationAnswer::strict(answer);
    } catch (const KelvraAPIError &) { }
    try {
        (void)PhoneLookupResult::readAccountLookup(answer);
    } catch (const KelvraAPIError &) { }
}

// One line per reader.
const JsonReader jsonReaders[] = {
    [](const QJsonValue &v) { (void)jsonText(v), (void)jsonFlag(v), (void)jsonObject(v); },
    [](const QJsonValue &v) { (void)jsonObjectArray(v), (void)jsonStringArray(v); },
    [](const QJsonValue &v) { (void)jsonNumberArray(v), (void)jsonInt(v); },
    [](const QJsonValue &v) { (void)jsonDate(v), (void)jsonUncheckedDate(v); },
    [](const QJsonValue &v) { (void)jsonTrimmedText(v), (void)jsonRecordID(v); },
    [](const QJsonValue &v) { (void)jsonIDList(v), (void)normalizedImageURL(jsonText(v)); },
    [](const QJsonValue &v) { (void)KelvraPerson::fromJson(jsonObject(v)); },
    [](const QJsonValue &v) { (void)KelvraPerson::list(v); },
    [](const QJsonValue &v) { (void)jsonTitleText(v), (void)jsonRichText(v); },
    [](const QJsonValue &v) { (void)reviewReturnText(jsonObject(v)); },
    [](const QJsonValue &v) { (void)KelvraTaskRecord::fromJson(jsonObject(v)); },
    [](const QJsonValue &v) { (void)KelvraTaskRecord::list(v); },
    [](const QJsonValue &v) { (void)ScreenNotice::fromJson(jsonObject(v), fuzzClock()); },
    [](const QJsonValue &v) { (void)KelvraProjectRecord::list(v); },
    [](const QJsonValue &v) { (void)KelvraReceiptRecord::list(v); },
    [](const QJsonValue &v) { (void)KelvraVideoRecord::list(v); },
    [](const QJsonValue &v) { (void)ProjectOptions::fromJson(v); },
    [](const QJsonValue &v) { (void)ProjectsReply::fromJson(jsonObject(v)); },
    [](const QJsonValue &v) { (void)historyLineText(jsonObject(v)); },
    [](const QJsonValue &v) { (void)jsonGiftFlag(v), (void)videoStatusText(jsonText(v)); },
    [](const QJsonValue &v) { (void)AppTrashRecord::fromJson(jsonObject(v)); },
    [](const QJsonValue &v) { (void)KelvraViewer::fromJson(jsonObject(v)); },
    [](const QJsonValue &v) {
        (void)TaskCompletionReply::fromJson(jsonObject(v), "task", "items");
    },
    [](const QJsonValue &v) {
        // The four checks run from left to right on the same value. Each catches its own
        // KelvraAPIError, so a page refused in one still reaches the next.
        readSyncPages(v, false), readSyncPages(v, true), readKnownItems(v), readIntoSink(v);
    },
    [](const QJsonValue &v) { (void)AppCustomerRecord::list(v); },
    [](const QJsonValue &v) { (void)AppStaffRecord::list(v); },
    [](const QJsonValue &v) { (void)AppDepartment::list(v); },
    [](const QJsonValue &v) { (void)AppInvite::list(v); },
    [](const QJsonValue &v) { (void)AppLeavePreview::fromJson(jsonObject(v)); },
    [](const QJsonValue &v) { (void)AppCompany::roleDefaultsFromJson(v); },
    [](const QJsonValue &v) { (void)CompanyReply::fromJson(jsonObject(v)); },
    [](const QJsonValue &v) { (void)JoinOffer::list(jsonObject(v)); },
    [](const QJsonValue &v) { readSignInAnswers(v); },
    [](const QJsonValue &v) {
        (void)FilmStudyRecord::decode(v), (void)FilmStudyDeletion::decode(v);
    },
    [](const QJsonValue &v) { (void)AppFinanceTaskChoice::decode(v); },
    [](const QJsonValue &v) {
        // The same record goes in twice, so the totals are computed over a list with a repeated
        // entry and not just over a single one.
        const AppReceiptRecord record = AppReceiptRecord::fromJson(jsonObject(v));
        (void)record.projectKey(), (void)FinanceTotals::compute({record, record});
    },
};

// These readers get the input as text, without JSON parsing or placement, so the second and third
// byte have no effect on them. The last one searches the text for its own first three characters,
// or for all of it when it is shorter.
const TextReader textReaders[] = {
    [](const QString &t) { (void)trimmedText(t), (void)normalizedWebLink(t); },
    [](const QString &t) { (void)strictWebURL(t), (void)firstWebLink(t); },
    [](const QString &t) { (void)firstVideoLink(t); },
    [](const QString &t) { (void)localizedStandardContains(t, t.left(3)); },
};

// Every key a reader looks at; the wrapped value goes under each of them.
const char *const keys[] = {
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
    "reviewFeedback",
    "round",
    "reason",
    "at",
    "reviewerId",
    "taskId",
    "content",
    "avatarUrl",
    "avatar_url",
    "avatarColor",
    "profileId",
    "record_id",
    "text",
    "customer",
    "contractTypeName",
    "billingType",
    "status",
    "projectCategoryName",
    "level",
    "warning",
    "producer",
    "producerId",
    "producerAvatarUrl",
    "producerAvatarColor",
    "members",
    "signedOn",
    "cycleStart",
    "cycleEnd",
    "quotaCount",
    "cycleAmount",
    "termMonths",
    "progress",
    "receipts",
    "videos",
    "number",
    "amount",
    "occurredOn",
    "note",
    "gift",
    "seq",
    "selfOperated",
    "durationEnded",
    "durationRule",
    "placeholder",
    "items",
    "catalog",
    "choices",
    "unavailable",
    "pendingCooperationCount",
    "customerTypesAvailable",
    "projectOptions",
    "revision",
    "categories",
    "contracts",
    "enabled",
    "billingRule",
    "actorName",
    "actorId",
    "action",
    "after",
    "openId",
    "department",
    "departmentId",
    "allowed",
    "isSuper",
    "leftAt",
    "permissions",
    "email",
    "loginBound",
    "parentId",
    "leadOpenId",
    "code",
    "phone",
    "company",
    "joinCode",
    "ownerOpenId",
    "roleDefaults",
    "importedData",
    "departments",
    "staff",
    "left",
    "invites",
    "tasks",
    "projects",
    "deletedAt",
    "deletedBy",
    "deletedById",
    "task",
    "viewer",
    "capabilities",
    "cursor",
    "hasMore",
    "pageToken",
    "aliveIds",
    "archiveItems",
    "screenNotices",
    "registered",
    "passwordReady",
    "orgs",
    "ownerName",
    "token",
    "amountCents",
    "settled",
    "direction",
    "derived",
    "plannedOn",
    "allocationMethod",
    "projectId",
    "canEdit",
    "creatorAvatarUrl",
    "ok",
};

// Puts the value where a reader may look for it. Placement 0 returns it bare, 5 gives 5 % 4 = 1
// and so an object with the one key, 2 adds the identity keys, and 3 puts that object into an
// array with the bare value after it.
QJsonValue placed(const QJsonValue &value, quint8 placement, quint8 keyIndex)
{
    // The remainder keeps every byte inside the table. One byte tells at most 256 entries apart,
    // so keys added past that number would never be picked.
    const QLatin1String key(keys[keyIndex % std::size(keys)]);
    QJsonObject wrapped {{key, value}};
    switch (placement % 4) {
    case 0:
        return value;
    case 1:
        return wrapped;
    default:
        // With usable identity keys the readers go on to every other key.
        wrapped.insert(QLatin1String("id"), QStringLiteral("fuzz"));
        // Neither "id" nor "name" is in the key table, so these inserts cannot overwrite the value
        // under test.
        wrapped.insert(QLatin1String("name"), QStringLiteral("fuzz"));
        if (placement % 4 == 2)
            return wrapped;
        // List readers meet an element with usable identity first and then the arbitrary value,
        // which shows whether they cope with a mix of both.
        return QJsonArray {wrapped, value};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Three bytes choose the reader, the placement and the key. An input of exactly three bytes is
    // still run, with an empty value.
    constexpr size_t header = 3;
    if (size < header)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + header), qsizetype(size - header));
    const QString text = QString::fromUtf8(bytes);
    // The index runs over both tables as one, the JSON readers first. With 36 JSON and 4 text
    // readers, byte 37 gives 37 - 36 = 1, the second text reader, and byte 40 wraps to the first
    // JSON reader. Adding or moving a reader changes which one a saved input reaches.
    const size_t reader = data[0] % (std::size(jsonReaders) + std::size(textReaders));
    if (reader >= std::size(jsonReaders)) {
        textReaders[reader - std::size(jsonReaders)](text);
        return 0;
    }

    // Inside an array any JSON value parses, scalars included.
    const QJsonDocument document = QJsonDocument::fromJson('[' + bytes + ']');
    const QJsonArray values = document.array();
    // Exactly one value must come out of the brackets. The input 1,2 parses as two values, empty
    // input as none, and broken JSON yields an empty array; all of these are passed on as plain
    // text instead.
    const QJsonValue value = values.size() == 1 ? values.first() : QJsonValue(text);
    jsonReaders[reader](placed(value, data[1], data[2]));
    return 0;
}
