#pragma once

#include <QHash>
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
    // Same, in place.
    void merge(const ProjectPerson &other);

    bool operator==(const ProjectPerson &other) const = default;
};

size_t qHash(const ProjectPerson &person, size_t seed = 0);

// Drops nameless entries and merges each into the first earlier entry of the same person,
// keeping the order of first appearance.
QList<ProjectPerson> mergedProjectPeople(const QList<ProjectPerson> &people);

// The same merge, one person at a time: the earlier entries are found by their trimmed ids and
// names instead of a comparison with each of them.
class ProjectPeopleMerger
{
public:
    void add(const ProjectPerson &person);
    // The same for a person given by its values; absent values are null.
    void add(const QString &name, const QString *avatarUrl, const QString *id,
             const QString &avatarColor);
    const QList<ProjectPerson> &people() const { return m_people; }
    // Whether an entry took an id by merging that another entry has: only then can merging the
    // entries once more join any of them.
    bool sharesIds() const { return m_sharedIds; }

private:
    QList<ProjectPerson> m_people;
    // The first entry with each trimmed non-empty id, and with each trimmed name.
    QHash<QString, qsizetype> m_firstById;
    QHash<QString, qsizetype> m_firstByName;
    bool m_sharedIds = false;
};
