#pragma once

#include "AccountSuccessor.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

class AccountDeletionChoice;

// One organisation to settle (hand over or dissolve) before the account may be deleted.
struct AccountDeletionRequirement
{
    QString orgId;
    QString orgName;
    qint64 memberCount = 0;
    bool canDissolve = false;
    QString revision;
    QList<AccountSuccessor> candidates;

    // Reads one element of "requirements" and adds its orgId to `seenOrgIds`; throws
    // KelvraAPIError::unavailable ("组织交接资料不完整，请刷新重试") when a required key breaks its
    // rule or the orgId was seen before.
    static AccountDeletionRequirement fromJson(const QJsonObject &json, QSet<QString> &seenOrgIds);
    static QList<AccountDeletionRequirement> list(const QList<QJsonObject> &json);

    // The first choice for this organisation carries its revision and a valid action.
    bool isSatisfiedBy(const QList<AccountDeletionChoice> &choices) const;

    bool operator==(const AccountDeletionRequirement &other) const = default;
};

// The deletion plan of the service's answer, whole or not at all; throws
// KelvraAPIError::unavailable ("无法读取组织交接要求，请刷新重试") without a usable "requirements".
QList<AccountDeletionRequirement> readDeletionRequirements(const QJsonObject &answer);

// One choice per organisation of the plan, none twice, each satisfying its organisation.
bool deletionChoicesAreValid(const QList<AccountDeletionRequirement> &requirements,
                             const QList<AccountDeletionChoice> &choices);
