#pragma once

#include "AccountProject.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Clock;
struct KelvraAccount;

// The projects board's lists and figures: which projects a member sees, which a chip lists and
// in which order, and the counts and cycle rows of the overview. Pure: each call reads only its
// arguments and the clock.
namespace ProjectBoardRules {

inline const QString allFilter = QStringLiteral("全部");
inline const QString runningFilter = QStringLiteral("进行中");
inline const QString notStartedFilter = QStringLiteral("待开始");
// The chips of the board, in their order.
QStringList filters();

// The projects of a chip (or, with `archived`, the ended ones), overdue first, then short of
// time, then without a cycle quota; equal ones by name in the locale's natural order.
QList<AccountProject> projectsMatchingFilter(const QList<AccountProject> &projects,
                                             const QString &filter, bool archived,
                                             const Clock &clock);
// The projects of a chip taken from the list of "全部" already in board order: the same as
// projectsMatchingFilter of the chip, without sorting again.
QList<AccountProject> narrowToFilter(const QList<AccountProject> &allInOrder,
                                     const QString &filter);
// Both drop every entry carrying one of the ids, keeping the order of the rest.
void removeDeletedProjects(QList<AccountProject> &projects, const QStringList &ids);
void removeDeletedEntries(QStringList &entries, const QStringList &ids);

// Whether the account sees the project: super admins all, others the projects they produce or
// own, by id or by trimmed name.
bool accountSeesProject(const KelvraAccount *account, const AccountProject &project);
// The store's projects then the page's own, those the account sees, in that order.
QList<AccountProject> visibleProjects(bool canSeeProjects, const KelvraAccount *account,
                                      const QList<AccountProject> &remote,
                                      const QList<AccountProject> &created);

struct Overview
{
    qsizetype total = 0;
    qsizetype running = 0;
    qsizetype atRisk = 0;
    qsizetype notStarted = 0;
};
Overview overview(const QList<AccountProject> &visible, const Clock &clock);

// One row of the current-cycle section.
struct CycleRow
{
    QString id;
    QString name;
    qint64 done = 0;
    qint64 quota = 0;
    double fraction = 0;
    QColor color;
    bool operator==(const CycleRow &) const = default;
};
QList<CycleRow> cycleRows(const QList<AccountProject> &visible, const Clock &clock);

} // namespace ProjectBoardRules
