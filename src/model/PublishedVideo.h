#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

struct KelvraVideoRecord;

// A published video inside a project.
struct PublishedVideo
{
    QString id;
    QString displayNo;
    QString publishedAt; // "MM.dd HH:mm" in Shanghai
    std::optional<QDateTime> publishedOn;
    QString caption;
    QString url;
    std::optional<QString> coverURL;
    QString status;
    qint64 playCount = 0;
    bool gift = false;
    std::optional<qint64> seq;
    bool selfOperated = false;

    static PublishedVideo fromRecord(const KelvraVideoRecord &record);

    // Newest first; equal instants by id ascending; no date counts as the distant past.
    static bool isNewerThan(const PublishedVideo &a, const PublishedVideo &b);
    // Oldest first; equal instants by seq (absent as 0).
    static bool isPublishedBefore(const PublishedVideo &a, const PublishedVideo &b);

    bool operator==(const PublishedVideo &other) const = default;
};
