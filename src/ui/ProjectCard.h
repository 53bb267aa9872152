#pragma once

#include "ProjectPerson.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// The figures of one project as its tile on the home page shows them.
struct ProjectCard
{
    QString id;
    QString level;
    qint64 todoCount = 0;
    QString name;
    QString startDate;
    QString endDate;
    qint64 remainingCount = 0;
    QString cycleCaption;
    std::optional<qint64> monthlyPublished;
    std::optional<QString> targetProgressLabel;
    double progressValue = 0;
    QColor progressColor;
    QString status;
    QColor statusColor;
    QList<QColor> avatarColors;
    QList<ProjectPerson> people;

    // The caption, else "start — end" or "start 起", else the end date.
    QString periodText() const;
    // The progress bar and its text, rather than the monthly count.
    bool showsProgress() const { return !monthlyPublished || targetProgressLabel; }
    QString progressText() const;
    QString monthlyText() const;

    bool operator==(const ProjectCard &other) const = default;
};
