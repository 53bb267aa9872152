#pragma once

#include <QList>
#include <QString>

#include <optional>

// A person as the views show it.
struct ProjectPerson
{
    QString name;
    std::optional<QString> avatarUrl;
    std::optional<QString> id;
    QString avatarColor;

    // Same trimmed non-empty id, else same trimmed non-empty name (the receiver's).
    bool sameAs(const ProjectPerson &other) const;
    // One person, the receiver's non-empty values preferred.
    ProjectPerson merged(const ProjectPerson &other) const;

    bool operator==(const ProjectPerson &other) const = default;
};

size_t qHash(const ProjectPerson &person, size_t seed = 0);

// Drops nameless entries and merges each into the first earlier entry of the same person,
// keeping the order of first appearance.
QList<ProjectPerson> mergedProjectPeople(const QList<ProjectPerson> &people);
