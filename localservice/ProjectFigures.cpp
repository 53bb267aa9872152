/*
 * Works out a project's derived numbers from its stored videos, receipts and dates, plus the open
 * tasks that name it. The constructor walks the tasks once and keeps a count and a next due time
 * per project id; the const withFigures looks its project up there and adds the figures to a copy,
 * so one object can serve a whole list. The moment is fixed at construction, so the projects of
 * one answer are measured against the same day.
 */
#include "ProjectFigures.h"

#include <QJsonArray>
#include <QStringList>
#include <QTimeZone>

#include <algorithm>

namespace {

// Days are calendar dates in Shanghai, not 24-hour spans: from 23:59 to 00:01 is one day. The zone
// is built on the first call and reused.
QDate shanghaiDay(qint64 milliseconds)
{
    static const QTimeZone zone("Asia/Shanghai");
    return QDateTime::fromMSecsSinceEpoch(milliseconds, zone).date();
}

} // namespace

ProjectFigures::ProjectFigures(const QList<QJsonObject> &tasks, const QDateTime &now)
    : m_now(now)
{
    const qint64 nowMs = now.toMSecsSinceEpoch();
    QStringList counted;
    for (const QJsonObject &task : tasks) {
        if (task.value("completed").toBool() || task.value("terminated").toBool())
            continue;
        const qint64 due = task.value("dueAt").toInteger();
        counted.clear();
        for (const QJsonValue &value : task.value("projectIds").toArray()) {
            // A project named twice on one task counts the task once.
            if (!value.isString() || counted.contains(value.toString()))
                continue;
            counted.append(value.toString());
            OpenTasks &open = m_openTasks[value.toString()];
            ++open.count;
            // An overdue task, or one without "dueAt" (read as 0), still raises the count but is
            // not offered as the next due time.
            if (due >= nowMs)
                open.nextDueAt = open.nextDueAt ? std::min(*open.nextDueAt, due) : due;
        }
    }
}

QJsonObject ProjectFigures::withFigures(const QJsonObject &project, const QList<QJsonObject> &tasks,
                                        const QDateTime &now)
{
    return ProjectFigures(tasks, now).withFigures(project);
}

QJsonObject ProjectFigures::withFigures(const QJsonObject &project) const
{
    const QDateTime &now = m_now;
    QJsonObject result = project;
    const QString id = project.value("id").toString();
    const QDate today = shanghaiDay(now.toMSecsSinceEpoch());

    const QJsonArray videos = project.value("videos").toArray();
    qint64 counted = 0;
    qint64 thisMonth = 0;
    std::optional<qint64> firstPublished;
    std::optional<qint64> lastPublished;
    for (const QJsonValue &value : videos) {
        const QJsonObject video = value.toObject();
        const qint64 at = video.value("publishedAt").toInteger();
        // Gifts and self-operated videos don't use up the quota, yet "publishedCount" below
        // includes them.
        if (!video.value("gift").toBool() && !video.value("selfOperated").toBool())
            ++counted;
        // A missing "publishedAt" reads as 0 and would otherwise put the first video in 1970.
        if (at > 0) {
            firstPublished = firstPublished ? std::min(*firstPublished, at) : at;
            lastPublished = lastPublished ? std::max(*lastPublished, at) : at;
            const QDate day = shanghaiDay(at);
            if (day.year() == today.year() && day.month() == today.month())
                ++thisMonth;
        }
    }
    result.insert("doneCount", counted);
    result.insert("publishedCount", videos.size());
    result.insert("monthlyPublishedCount", thisMonth);
    if (lastPublished)
        result.insert("daysSinceLastPublish", shanghaiDay(*lastPublished).daysTo(today));
    if (firstPublished)
        result.insert("cooperationStartAt", *firstPublished);

    // Without a positive quota the cycle fields are left out, which also keeps the divisions below
    // from dividing by zero.
    const qint64 quota = project.value("quotaCount").toInteger();
    if (quota > 0) {
        // A cycle that has just reached its quota stays the current one until the next video.
        const bool complete = counted > 0 && counted % quota == 0;
        // With a quota of 4, 4 counted videos give before 0 and done 4: cycle 1 at progress 1.0.
        // The fifth gives before 4 and done 1: cycle 2 at 0.25.
        const qint64 before = complete ? counted - quota : quota * (counted / quota);
        const qint64 done = counted - before;
        result.insert("completedCycles", counted / quota);
        result.insert("currentCycle", before / quota + 1);
        result.insert("currentCycleDone", done);
        result.insert("progress", double(done) / double(quota));
        const qint64 cycleAmount = project.value("cycleAmount").toInteger();
        // A cycle is owed in full once its first video is counted: 5 videos at quota 4 make two
        // cycle amounts, 0 videos make none.
        result.insert("receivable", cycleAmount * (before / quota + (done > 0 ? 1 : 0)));
    }
    if (project.contains("cycleStart")) {
        const QDate start = shanghaiDay(project.value("cycleStart").toInteger());
        // The start day is day one, so a cycle starting today gives 1 and one starting later gives
        // 0.
        result.insert("cycleElapsedDays", std::max<qint64>(0, start.daysTo(today) + 1));
    }
    if (project.contains("signedOn")) {
        const qint64 days = shanghaiDay(project.value("signedOn").toInteger()).daysTo(today);
        result.insert("elapsedDays", std::max<qint64>(0, days));
        // Months are blocks of 30 days: 65 days make 2.
        result.insert("elapsedMonths", std::max<qint64>(0, days / 30));
    }

    const QJsonArray receipts = project.value("receipts").toArray();
    qint64 collected = 0;
    for (const QJsonValue &value : receipts)
        collected += value.toObject().value("amount").toInteger();
    result.insert("collected", collected);
    result.insert("settledCount", receipts.size());

    // A project no open task names gets the default entry: count 0 and no "nextTaskAt".
    const OpenTasks open = m_openTasks.value(id);
    result.insert("openTaskCount", open.count);
    if (open.nextDueAt)
        result.insert("nextTaskAt", *open.nextDueAt);
    return result;
}
