#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

struct AccountProject;

// The names and ids of a project list, indexed once, to find the one project that a task's
// project text or ids name. Projects whose name is blank or a server record id never count.
class ProjectNameMatcher
{
public:
    explicit ProjectNameMatcher(const QList<AccountProject> &projects);

    // The name of the one project the text or ids name; none when nothing or several match.
    std::optional<QString> match(const QString &projectText, const QStringList &projectIds) const;

private:
    QSet<QString> m_knownNames;
    QHash<QString, QString> m_nameById;
};
