#pragma once

#include <QJsonObject>
#include <QString>

// One organisation settled before the account is deleted: handed over to a successor or
// dissolved. The deletion request sends it field by field.
class AccountDeletionChoice
{
public:
    static inline const QString handover = QStringLiteral("handover");
    static inline const QString dissolve = QStringLiteral("dissolve");

    AccountDeletionChoice(QString orgId, QString revision, QString action = {},
                          QString successorId = {}, bool confirmDissolution = false);

    QString orgId() const { return m_orgId; }
    QString revision() const { return m_revision; }
    QString action() const { return m_action; }
    QString successorId() const { return m_successorId; }
    bool confirmDissolution() const { return m_confirmDissolution; }

    // Choosing an action starts over without a successor.
    void setAction(const QString &action);
    void setSuccessorId(const QString &successorId) { m_successorId = successorId; }
    void setConfirmDissolution(bool confirmed) { m_confirmDissolution = confirmed; }

    // The five keys of one entry of the deletion request's "choices".
    QJsonObject toJson() const;

    bool operator==(const AccountDeletionChoice &other) const = default;

private:
    QString m_orgId;
    QString m_revision;
    QString m_action;
    QString m_successorId;
    bool m_confirmDissolution = false;
};
