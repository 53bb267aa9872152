/*
 * Holds the state of one deletion attempt and moves it from loading through choosing to confirming
 * and sending. Changes are announced through changed(), and a view reads the new state back from
 * the getters. Both coroutines note the store's authentication generation and compare it again
 * after waiting, so an answer for a former account sets neither a draft nor a message. They also
 * hold weak pointers, because the model or the store can go away while they are suspended.
 */
#include "AccountDeletionModel.h"

#include "AccountOperations.h"
#include "DetachedTask.h"
#include "KitText.h"
#include "SessionStore.h"
#include "StoreFailure.h"

AccountDeletionModel::AccountDeletionModel(SessionStore *store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
    if (m_store) {
        m_watchedGeneration = m_store->authenticationGeneration();
        connect(m_store, &SessionStore::changed, this, &AccountDeletionModel::storeChanged);
    }
}

AccountDeletionModel::~AccountDeletionModel()
{
    if (m_store)
        m_store->profile().discardDeletionPlan();
}

void AccountDeletionModel::storeChanged()
{
    // Only a new generation matters here. It is noted before the signal goes out, so further store
    // changes under the same generation ask for no second close.
    if (!m_store || m_store->authenticationGeneration() == m_watchedGeneration)
        return;
    m_watchedGeneration = m_store->authenticationGeneration();
    emit closeRequested();
}

bool AccountDeletionModel::canProceed() const
{
    // False until a load has delivered a draft, since m_loading starts true and m_draft starts
    // empty.
    return !m_busy && !m_loading && m_draft && m_draft->isValid();
}

QString AccountDeletionModel::summaryLine(const AccountDeletionRequirement &requirement) const
{
    const AccountDeletionChoice *choice = m_draft ? m_draft->choiceFor(requirement.orgId) : nullptr;
    if (choice && choice->action() == AccountDeletionChoice::dissolve)
        return kitText(QT_TRANSLATE_NOOP("Kelvra", "解散组织并删除全部共享业务数据"));
    // This fallback stays when there is no choice yet or when the chosen id matches none of the
    // candidates.
    QString name = kitText(QT_TRANSLATE_NOOP("Kelvra", "无"));
    if (choice) {
        for (const AccountSuccessor &candidate : requirement.candidates) {
            if (candidate.id == choice->successorId()) {
                name = candidate.name;
                break;
            }
        }
    }
    return kitText(QT_TRANSLATE_NOOP("Kelvra", "交接给 %1，保留组织数据")).arg(name);
}

void AccountDeletionModel::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged(busy);
}

QCoro::Task<void> AccountDeletionModel::loadRequirements()
{
    QPointer<AccountDeletionModel> self(this);
    QPointer<SessionStore> store = m_store;
    if (m_busy || !store)
        co_return;
    const quint64 generation = store->authenticationGeneration();
    // Numbers the loads so that only the latest one may finish. If a second load starts while the
    // first waits, the first holds 1, finds m_load at 2 and leaves without touching the draft or
    // the loading mark.
    const quint64 load = ++m_load;
    m_generation = generation;
    m_loading = true;
    m_draft.reset();
    m_message.clear();
    m_confirming = false;
    emit changed();
    std::optional<QList<AccountDeletionRequirement>> plan;
    std::exception_ptr failure;
    try {
        plan = co_await store->profile().loadDeletionPlan();
    } catch (...) {
        // Only stored here, because self has to be checked before the failure may be written to a
        // member.
        failure = std::current_exception();
    }
    // A newer load or a closed form takes over.
    if (!self || load != m_load)
        co_return;
    const bool sameAccount = store && store->authenticationGeneration() == generation;
    if (sameAccount && plan)
        m_draft = AccountDeletionDraft(*plan);
    else if (sameAccount && failure)
        m_message = failureText(failure, StoreFailure::defaultMessage());
    m_loading = false;
    emit changed();
}

void AccountDeletionModel::chooseAction(const QString &orgId, const QString &action)
{
    if (m_draft)
        m_draft->setChoice(orgId, action, QString());
    m_message.clear();
    emit changed();
}

void AccountDeletionModel::chooseSuccessor(const QString &orgId, const QString &successorId)
{
    if (m_draft)
        m_draft->setChoice(orgId, AccountDeletionChoice::handover, successorId);
    m_message.clear();
    emit changed();
}

void AccountDeletionModel::toggleDissolutionAccepted()
{
    if (!m_draft)
        return;
    m_draft->dissolutionAccepted = !m_draft->dissolutionAccepted;
    emit changed();
}

void AccountDeletionModel::proceed()
{
    if (!m_confirming) {
        if (!canProceed())
            return;
        m_confirming = true;
        m_message.clear();
        emit changed();
        return;
    }
    // The deletion runs on even if the form goes away.
    runDetached(submitDeletion(), "AccountDeletionModel: delete");
}

QCoro::Task<void> AccountDeletionModel::submitDeletion()
{
    QPointer<AccountDeletionModel> self(this);
    QPointer<SessionStore> store = m_store;
    if (m_busy || !m_confirming || !store)
        co_return;
    // Checked at sending time because the account may have changed since the plan was read: a plan
    // loaded under generation 4 is not sent under generation 5. Before the first load m_generation
    // is empty, which also stops here.
    if (!m_generation || *m_generation != store->authenticationGeneration())
        co_return;
    if (!m_draft)
        co_return;
    // A copy in the coroutine's own frame, so the list outlives the model and its draft while the
    // request runs.
    const QList<AccountDeletionChoice> choices = m_draft->submittedChoices();
    if (!deletionChoicesAreValid(m_draft->requirements, choices))
        co_return;
    setBusy(true);
    m_message.clear();
    emit changed();
    std::exception_ptr failure;
    try {
        co_await store->profile().deleteOwnAccount(choices);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // A failure leads back to the choices with its message, but only for the account that sent the
    // request. After a success m_confirming stays set, so the choices do not reappear.
    if (failure && store && m_generation && *m_generation == store->authenticationGeneration()) {
        m_confirming = false;
        m_message = failureText(failure, StoreFailure::defaultMessage());
    }
    setBusy(false);
    emit changed();
}

void AccountDeletionModel::cancelOrReturn()
{
    if (m_confirming) {
        m_confirming = false;
        emit changed();
        return;
    }
    emit closeRequested();
}

void AccountDeletionModel::close()
{
    emit closeRequested();
}
