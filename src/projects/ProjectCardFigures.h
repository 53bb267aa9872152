#pragma once

#include <QColor>
#include <QString>

#include <optional>

class Clock;
struct AccountProject;

// The progress a project's cycle bar draws: the publication target's for a self-operated
// project with a target, else the current cycle's against the quota.
struct ProjectCycleProgress
{
    double fraction = 0;
    QString text;
    QColor color;

    static ProjectCycleProgress of(const AccountProject &project, const Clock &clock);
    bool operator==(const ProjectCycleProgress &) const = default;
};

// What a project card shows, worked out once per project: the texts are shown as they stand
// (keys already looked up), the colours as given.
struct ProjectCardFigures
{
    bool selfOperated = false;
    // Empty: no capsule.
    QString level;
    QString billingType;
    QString producer;
    std::optional<QString> producerAvatarUrl;
    QString producerAvatarColor;
    QString producerId;
    QString name;
    // The bar, else the self-operated summary line, else nothing.
    std::optional<ProjectCycleProgress> progress;
    QString summary;
    // The bottom row's time capsule; empty: none.
    QString bottomCaption;
    QString status;
    QColor statusColor;
    qint64 completedCycles = 0;
    qint64 currentCycleCount = 0;
    QString accessibleName;

    static ProjectCardFigures of(const AccountProject &project, const Clock &clock);
    bool operator==(const ProjectCardFigures &) const = default;
};

namespace ProjectFigures {
// Counted videos over the quota, rounded down; 0 without a quota.
qint64 completedCycles(const AccountProject &project);
// Counted videos modulo the quota; 0 without a quota.
qint64 currentCycleCount(const AccountProject &project);
bool isSelfOperated(const AccountProject &project);
} // namespace ProjectFigures
