#pragma once

#include "KelvraVideoRecord.h"

#include <QImage>
#include <QList>
#include <QString>

struct AccountProject;
class Clock;
class QLocale;

// The records of one account, under the account's key.
struct PublishAccountGroup
{
    QString id;
    QString name;
    QList<KelvraVideoRecord> rows;
};

// The publish centre's rules over its records: grouping by account, the order of rows, the
// texts of a row and the choice of its cover.
namespace PublishRules {

// The account's name as the store knows it, else the record's own name unless blank or a record
// id, else "无".
QString accountKey(const KelvraVideoRecord &record, const QList<AccountProject> &projects);
// Groups in ascending order of the key by code points; each group newest first.
QList<PublishAccountGroup> accountGroups(const QList<KelvraVideoRecord> &rows,
                                         const QList<AccountProject> &projects);
// Dated before undated, later before earlier, then the greater id first.
bool recordPrecedes(const KelvraVideoRecord &a, const KelvraVideoRecord &b);

// "第12条  ·  3月5日", either part alone, or "无".
QString dateLine(const KelvraVideoRecord &record, const QLocale &locale, const Clock &clock);
QString accessibilityLabel(const KelvraVideoRecord &record, bool showsGift, const QLocale &locale,
                           const Clock &clock);
QString giftTag(bool gift);

// The inline picture of a cover text ("data:image…," and strict Base64), decoded within the
// avatar caps; a null image for any other text.
QImage coverImage(const std::optional<QString> &coverURL);
// The first user-perceived character of the caption as stored, or "无".
QString coverFallback(const QString &caption);

} // namespace PublishRules
