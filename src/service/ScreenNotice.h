#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

class Clock;
class QJsonObject;

// A server notice about a task, delivered with the task sync.
struct ScreenNotice
{
    QString id;
    QString taskId;
    QString project;
    QString content;
    QDateTime at;

    // Absent when the trimmed "id" is missing or empty; reads the clock only when "at" gives
    // no positive time.
    static std::optional<ScreenNotice> fromJson(const QJsonObject &json, const Clock &clock);

    bool operator==(const ScreenNotice &other) const = default;
};
