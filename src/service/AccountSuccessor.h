#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>

// A member who may receive an organisation when its owner deletes the account.
struct AccountSuccessor
{
    QString id;
    QString name;

    // The "candidates" of one organisation: entries without a non-empty string id, and repeats
    // of an id, are skipped; a missing name reads "成员". Never fails.
    static QList<AccountSuccessor> list(const QJsonArray &json);

    bool operator==(const AccountSuccessor &other) const = default;
};
