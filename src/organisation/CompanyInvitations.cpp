/*
 * Keeps the state of the invitation form and the join code, and carries out the writes behind
 * them. Sending and cancelling set the page's busy state themselves, while renewing the join code
 * hands its work to the page's performWork. Each write notes the store's authentication generation
 * before it waits and compares it afterwards, so a late answer does not reach another sign-in's
 * state. Views read the getters after each changed signal.
 */
#include "CompanyInvitations.h"

#include "Localizer.h"
#include "OrganisationOperations.h"
#include "OrganisationRules.h"
#include "Scheduler.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "StoreOutcome.h"
#include "WindowUtilities.h"

CompanyInvitations::CompanyInvitations(SessionStore *store, Scheduler &scheduler, Page page,
                                       QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_scheduler(scheduler)
    , m_page(std::move(page))
{ }

// False as well when the store is gone, so an answer without a store is dropped.
bool CompanyInvitations::holds(quint64 generation) const
{
    return m_store && m_store->authenticationGeneration() == generation;
}

void CompanyInvitations::applyLoaded(QList<AppInvite> invites, QString joinCode)
{
    m_invites = std::move(invites);
    m_joinCode = std::move(joinCode);
    emit changed();
}

void CompanyInvitations::reset()
{
    m_invites.clear();
    m_phone.clear();
    m_departmentId.clear();
    m_hint.clear();
    m_pickingDepartment = false;
    m_joinCode.clear();
    m_copied = false;
    emit changed();
}

void CompanyInvitations::setPhone(const QString &phone)
{
    if (m_phone == phone)
        return;
    // A message about the old number would not fit the new one.
    m_phone = phone;
    m_hint.clear();
    emit changed();
}

QString CompanyInvitations::departmentLabel() const
{
    // An id that matches no department, such as one removed since it was picked, shows the prompt
    // again while m_departmentId keeps its value.
    for (const AppDepartment &department : m_page.departments()) {
        if (department.id == m_departmentId)
            return department.name;
    }
    return Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请选择")));
}

void CompanyInvitations::pickDepartment(const QString &id)
{
    m_departmentId = id;
    m_pickingDepartment = false;
    emit changed();
}

void CompanyInvitations::setPickingDepartment(bool picking)
{
    if (m_pickingDepartment == picking)
        return;
    m_pickingDepartment = picking;
    emit changed();
}

void CompanyInvitations::closed()
{
    m_hint.clear();
    m_pickingDepartment = false;
    emit changed();
}

bool CompanyInvitations::canSendInvite() const
{
    return OrganisationRules::normalizedInvitePhone(m_phone).has_value()
        && !m_departmentId.isEmpty() && !m_page.isBusy();
}

// The phone is checked before the department, so with both wrong the hint names the phone. The
// hints set here are untranslated keys.
QCoro::Task<void> CompanyInvitations::sendInvite()
{
    if (m_page.isBusy() || !m_page.canEdit() || !m_store)
        co_return;
    const std::optional<QString> phone = OrganisationRules::normalizedInvitePhone(m_phone);
    if (!phone) {
        m_hint = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "手机号格式有误"));
        emit changed();
        emit refused();
        co_return;
    }
    if (m_departmentId.isEmpty()) {
        m_hint = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "先选择部门"));
        emit changed();
        emit refused();
        co_return;
    }
    // The object can be destroyed during the wait, so self is tested before any member is touched
    // again.
    const QPointer<CompanyInvitations> self(this);
    const quint64 generation = m_store->authenticationGeneration();
    m_hint.clear();
    m_page.setWorking(true);
    emit changed();
    const Outcome<AppInvite> outcome = co_await settle(
        m_store->organisation().inviteByPhone(*phone, m_departmentId, std::nullopt));
    if (!self)
        co_return;
    // Comes before the generation check, because the page must leave its busy state even when the
    // answer is dropped.
    m_page.setWorking(false);
    if (!holds(generation)) {
        emit changed();
        co_return;
    }
    if (outcome.succeeded()) {
        // The number is cleared on success and the department kept, so the next invitation can go
        // to the same one; after a failure both stay for another try.
        m_invites = OrganisationRules::withInvite(m_invites, outcome.value());
        m_phone.clear();
    } else {
        m_hint = failureText(outcome.failure(), StoreFailure::defaultMessage());
    }
    emit changed();
    if (!outcome.succeeded())
        emit refused();
}

// The invite is taken by value because the coroutine still needs its code after the wait, when the
// list entry it came from may be gone.
QCoro::Task<void> CompanyInvitations::cancelInvite(AppInvite invite)
{
    if (m_page.isBusy() || !m_page.canEdit() || !m_store)
        co_return;
    const QPointer<CompanyInvitations> self(this);
    const quint64 generation = m_store->authenticationGeneration();
    m_hint.clear();
    m_page.setWorking(true);
    emit changed();
    const Outcome<void> outcome
        = co_await settle(m_store->organisation().revokeInvite(invite.code));
    if (!self)
        co_return;
    m_page.setWorking(false);
    if (!holds(generation)) {
        emit changed();
        co_return;
    }
    // Removed by code from the list as it is now, which may have been loaded anew during the wait.
    if (outcome.succeeded())
        m_invites.removeIf([&invite](const AppInvite &held) { return held.code == invite.code; });
    else
        m_hint = failureText(outcome.failure(), StoreFailure::defaultMessage());
    emit changed();
}

// The copied mark wins over the code, so the code's place shows the confirmation until the timer
// ends.
QString CompanyInvitations::joinCodeText() const
{
    if (m_copied)
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "已复制"));
    if (!m_joinCode.isEmpty())
        return m_joinCode;
    return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无"));
}

void CompanyInvitations::copyJoinCode()
{
    if (m_joinCode.isEmpty())
        return;
    WindowUtilities::copyToPasteboard(m_joinCode);
    m_copied = true;
    emit changed();
    // Each copy's timer clears the mark on its own; a later copy does not put an earlier off.
    const QPointer<CompanyInvitations> self(this);
    // With copies at 0 and 800 ms the mark goes at 1200 ms, and the second timer then finds it
    // cleared and emits nothing. The same test covers a reset or a new code in between.
    m_scheduler.callAfter(copiedMilliseconds, [self] {
        if (!self || !self->m_copied)
            return;
        self->m_copied = false;
        emit self->changed();
    });
}

QCoro::Task<void> CompanyInvitations::renewJoinCode()
{
    if (m_page.isBusy() || !m_page.canEdit())
        co_return;
    // The work is passed as a function, so the page can set its busy state before the request
    // starts.
    co_await m_page.performWork([this] { return renewWork(); });
}

// The awaited call yields the bare code, so there is no failure branch here; an exception passes
// on to performWork.
QCoro::Task<void> CompanyInvitations::renewWork()
{
    const QPointer<CompanyInvitations> self(this);
    const QPointer<SessionStore> store = m_store;
    if (!store)
        co_return;
    const quint64 generation = store->authenticationGeneration();
    const QString code = co_await store->organisation().renewJoinCode();
    // self comes first, since holds reads a member of this object.
    if (!self || !holds(generation))
        co_return;
    m_joinCode = code;
    // The mark spoke of the old code, which is no longer the one shown.
    m_copied = false;
    emit changed();
}
