/*
 * Turns a server record into the value held for a published video and gives two orderings of such
 * values by publication instant. Both orderings replace a missing or invalid date with the same
 * earliest instant, so undated videos come last when sorting newest first and first when sorting
 * oldest first.
 */
#include "PublishedVideo.h"

#include "DateTexts.h"
#include "KelvraVideoRecord.h"
#include "TextOrder.h"

#include <algorithm>

namespace {

// The earliest instant the date type represents stands for an absent date.
QDateTime orDistantPast(const std::optional<QDateTime> &date)
{
    static const QDateTime distantPast(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    return date && date->isValid() ? *date : distantPast;
}

} // namespace

PublishedVideo PublishedVideo::fromRecord(const KelvraVideoRecord &record)
{
    PublishedVideo video;
    video.id = record.id;
    // A record with seq 12 shows "12"; one without a seq shows its id.
    video.displayNo = record.seq ? QString::number(*record.seq) : record.id;
    video.publishedAt = record.publishedAt
        ? DateTexts::formatShanghaiDate(*record.publishedAt, QStringLiteral("MM.dd HH:mm"))
        : QString();
    video.publishedOn = record.publishedAt;
    video.caption = record.caption.value_or(QString());
    video.url = record.url.value_or(QString());
    video.coverURL = record.coverURL;
    video.status = record.status;
    video.playCount = 0;
    video.gift = record.gift;
    video.seq = record.seq;
    video.selfOperated = record.selfOperated;
    return video;
}

bool PublishedVideo::isNewerThan(const PublishedVideo &a, const PublishedVideo &b)
{
    const QDateTime da = orDistantPast(a.publishedOn);
    const QDateTime db = orDistantPast(b.publishedOn);
    // Two undated videos also tie here, and the id then decides.
    if (da == db)
        return TextOrder::scalarLess(a.id, b.id);
    return da > db;
}

bool PublishedVideo::isPublishedBefore(const PublishedVideo &a, const PublishedVideo &b)
{
    const QDateTime da = orDistantPast(a.publishedOn);
    const QDateTime db = orDistantPast(b.publishedOn);
    // An absent seq ties with seq 0, so neither video comes before the other.
    if (da == db)
        return a.seq.value_or(0) < b.seq.value_or(0);
    return da < db;
}
