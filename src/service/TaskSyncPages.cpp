#include "TaskSyncPages.h"

#include "AppLanguage.h"
#include "Clock.h"
#include "JsonReading.h"
#include "KelvraAPIError.h"
#include "KelvraTaskRecord.h"
#include "ScreenNotice.h"
#include "TaskSyncResult.h"

#include <QJsonValue>
#include <QLocale>

TaskSyncPages::TaskSyncPages(bool incremental, const Clock &clock)
    : m_incremental(incremental)
    , m_clock(&clock)
{ }

TaskSyncPages::~TaskSyncPages() = default;

std::optional<QString> TaskSyncPages::addPage(const QJsonObject &page)
{
    return addPage(JsonTree::fromObject(page));
}

std::optional<QString> TaskSyncPages::addPage(const JsonTree &tree)
{
    m_pages.append(tree);
    const JsonNode page = tree.root();
    const auto value = [&page](const char *key) { return page.value(QLatin1String(key)); };

    // An archive replaces earlier pages' archive, even when empty.
    if (const auto archive = jsonObjectArray(value("archiveItems"))) {
        QList<KelvraTaskRecord> records;
        const QLocale locale = currentAppLocale();
        for (const JsonNode &object : *archive) {
            if (auto record = KelvraTaskRecord::fromJson(object, locale))
                records.append(std::move(*record));
        }
        m_archive = std::move(records);
    }

    if (const auto items = jsonObjectArray(value("items"))) {
        for (const JsonNode &object : *items) {
            const JsonNode id = object.value(QLatin1String("id"));
            if (!id.isString())
                continue;
            // One lookup: the set grows only for an id not seen before.
            const qsizetype known = m_taskIds.size();
            m_taskIds.insert(id.toString());
            if (m_taskIds.size() != known)
                m_taskObjects.append(object);
        }
    }

    if (const auto alive = jsonStringArray(value("aliveIds"))) {
        // Sized once: a set that grows by rehashing costs more than reading the ids.
        m_aliveSet.reserve(m_aliveSet.size() + alive->size());
        m_aliveIds.reserve(m_aliveIds.size() + alive->size());
        for (const QString &id : *alive) {
            const qsizetype known = m_aliveSet.size();
            m_aliveSet.insert(id);
            if (m_aliveSet.size() != known)
                m_aliveIds.append(id);
        }
    }

    if (const auto cursor = jsonInt(value("cursor")); cursor && *cursor > 0) {
        m_cursor = m_noCursorYet ? *cursor : std::max(m_cursor, *cursor);
        m_noCursorYet = false;
    }

    m_notices.clear();
    if (const auto notices = jsonObjectArray(value("screenNotices"))) {
        for (const JsonNode &object : *notices) {
            if (auto notice = ScreenNotice::fromJson(object.toJsonValue().toObject(), *m_clock))
                m_notices.append(std::move(*notice));
        }
    }

    if (m_incremental || jsonFlag(value("hasMore")) != true)
        return std::nullopt;
    const JsonNode token = value("pageToken");
    if (!token.isString() || token.toString().isEmpty() || m_usedTokens.contains(token.toString()))
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "任务分页读取不完整，请重新刷新")));
    m_usedTokens.insert(token.toString());
    return token.toString();
}

TaskSyncResult TaskSyncPages::result() const
{
    TaskSyncResult result;
    // The interface language is read once for all records.
    const QLocale locale = currentAppLocale();
    result.tasks.reserve(m_taskObjects.size());
    for (const JsonNode &object : m_taskObjects) {
        if (auto record = KelvraTaskRecord::fromJson(object, locale))
            result.tasks.append(std::move(*record));
    }
    if (!m_aliveIds.isEmpty())
        result.aliveIds = m_aliveIds;
    if (!m_noCursorYet)
        result.cursor = m_cursor;
    result.screenNotices = m_notices;
    result.archive = m_archive;
    return result;
}
