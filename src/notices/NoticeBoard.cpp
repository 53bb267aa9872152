#include "NoticeBoard.h"

#include "Clock.h"
#include "HandleNotices.h"
#include "NoticeModel.h"
#include "NoticeSettingsKeys.h"
#include "SessionStore.h"

#include <QSettings>
#include <QVariantMap>

#include <algorithm>

namespace {

QStringList textArray(const QVariant &value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    if (value.typeId() != QMetaType::QVariantList)
        return {};
    QStringList texts;
    for (const QVariant &entry : value.toList()) {
        if (entry.typeId() != QMetaType::QString)
            return {};
        texts << entry.toString();
    }
    return texts;
}

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// The whole map when every value is a number, else empty.
QVariantMap numberMap(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return {};
    const QVariantMap map = value.toMap();
    for (const QVariant &entry : map) {
        if (!isNumber(entry))
            return {};
    }
    return map;
}

} // namespace

NoticeBoard::NoticeBoard(const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{ }

NoticeBoard &NoticeBoard::shared()
{
    static NoticeBoard *board = new NoticeBoard(Clock::system());
    return *board;
}

QSet<QString> NoticeBoard::clearedNoticeIds(const QString &accountKey)
{
    const auto remembered = m_rememberedCleared.constFind(accountKey);
    if (remembered != m_rememberedCleared.constEnd())
        return *remembered;
    const QStringList stored
        = textArray(QSettings().value(NoticeSettingsKeys::clearedNotices(accountKey)));
    const QSet<QString> cleared(stored.begin(), stored.end());
    m_rememberedCleared.insert(accountKey, cleared);
    return cleared;
}

QDateTime NoticeBoard::firstSeenDate(const QString &noticeId, const QString &accountKey)
{
    const QString cacheKey = accountKey + QLatin1Char('|') + noticeId;
    const auto remembered = m_rememberedDates.constFind(cacheKey);
    if (remembered != m_rememberedDates.constEnd())
        return *remembered;
    QSettings settings;
    const QString key = NoticeSettingsKeys::noticeDates(accountKey);
    QVariantMap dates = numberMap(settings.value(key));
    const double stored = dates.value(noticeId).toDouble();
    if (dates.contains(noticeId) && stored > 0) {
        const QDateTime date = QDateTime::fromMSecsSinceEpoch(qint64(stored), Qt::UTC);
        m_rememberedDates.insert(cacheKey, date);
        return date;
    }
    const QDateTime now = m_clock.now();
    dates.insert(noticeId, double(now.toMSecsSinceEpoch()));
    settings.setValue(key, dates);
    m_rememberedDates.insert(cacheKey, now);
    return now;
}

QList<NoticeItem> NoticeBoard::noticeItems(const SessionStore &store, bool taskNotices)
{
    if (!taskNotices)
        return handleNotices(store);
    const QString accountKey = NoticeModel::noticeAccountKey(store);
    QList<NoticeItem> items;
    for (NoticeItem item :
         NoticeModel::buildTaskNotices(store) + NoticeModel::buildScreenNotices(store)) {
        if (isHandleKind(item.kind))
            continue;
        const QString id = item.id();
        if (clearedNoticeIds(accountKey).contains(id))
            continue;
        item.markedAt = firstSeenDate(id, accountKey);
        items << item;
    }
    std::stable_sort(items.begin(), items.end(), NoticeModel::noticeOrder);
    return items;
}

QList<NoticeItem> NoticeBoard::handleNotices(const SessionStore &store)
{
    if (store.source() != SessionSource::Account)
        return {};
    if (m_cacheStore != &store) {
        disconnect(m_cacheConnection);
        m_cacheStore = &store;
        m_handleNoticesCache.reset();
        m_cacheConnection = connect(&store, &SessionStore::changed, this,
                                    [this] { m_handleNoticesCache.reset(); });
    }
    if (!m_handleNoticesCache)
        m_handleNoticesCache = HandleNotices::forStore(store);
    return *m_handleNoticesCache;
}
