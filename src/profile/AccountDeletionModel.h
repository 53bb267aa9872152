#pragma once

#include "AccountDeletionDraft.h"

#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <optional>

class SessionStore;

// The account deletion form: reads the plan, lets the member settle every organisation, shows
// the summary and sends the choices. Any account change closes it; results that arrive for
// another account only clear the busy marks.
class AccountDeletionModel : public QObject
{
    Q_OBJECT
public:
    explicit AccountDeletionModel(SessionStore *store, QObject *parent = nullptr);
    // Forgets the plan in the store, so a load still running keeps nothing.
    ~AccountDeletionModel() override;

    const std::optional<AccountDeletionDraft> &draft() const { return m_draft; }
    bool isBusy() const { return m_busy; }
    bool isLoading() const { return m_loading; }
    // A key or the service's text; empty when none.
    QString message() const { return m_message; }
    bool isConfirming() const { return m_confirming; }
    bool canProceed() const;
    // The summary line of one organisation (a key, or the successor's name in a key).
    QString summaryLine(const AccountDeletionRequirement &requirement) const;

    QCoro::Task<void> loadRequirements();
    void chooseAction(const QString &orgId, const QString &action);
    void chooseSuccessor(const QString &orgId, const QString &successorId);
    void toggleDissolutionAccepted();
    // Choices: on to the summary. Summary: sends the deletion.
    void proceed();
    QCoro::Task<void> submitDeletion();
    // Summary: back to the choices. Choices: the form closes.
    void cancelOrReturn();
    // The sheet's close control.
    void close();

signals:
    void changed();
    void busyChanged(bool busy);
    void closeRequested();

private:
    void setBusy(bool busy);
    void storeChanged();

    QPointer<SessionStore> m_store;
    std::optional<AccountDeletionDraft> m_draft;
    bool m_busy = false;
    bool m_loading = true;
    QString m_message;
    bool m_confirming = false;
    std::optional<quint64> m_generation;
    quint64 m_watchedGeneration = 0;
    quint64 m_load = 0;
};
