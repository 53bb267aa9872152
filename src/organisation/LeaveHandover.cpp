/*
 * Carries one member's leave from preview to submission and holds the choices made in between. A
 * successful begin() fills the preview, the default successor and the pending member; the setters
 * then edit those choices, and confirm() turns them into a request and reloads the page. Both
 * coroutines note the store's authentication generation before they wait and compare it
 * afterwards, so a late answer is dropped. State changes are announced through changed().
 */
#include "LeaveHandover.h"

#include "OrganisationOperations.h"
#include "OrganisationRules.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "StoreOutcome.h"

LeaveHandover::LeaveHandover(SessionStore *store, Page page, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_page(std::move(page))
{ }

void LeaveHandover::setSuccessorId(const QString &id)
{
    if (m_successorId == id)
        return;
    m_successorId = id;
    emit changed();
}

void LeaveHandover::toggleSplit()
{
    m_split = !m_split;
    emit changed();
}

QString LeaveHandover::producerFor(const QString &projectId) const
{
    // The successor is used only for a project without an entry. begin() enters every previewed
    // project, so a later setSuccessorId() leaves those producers as they are.
    return m_producers.value(projectId, m_successorId);
}

void LeaveHandover::setProducer(const QString &projectId, const QString &memberId)
{
    m_producers.insert(projectId, memberId);
    emit changed();
}

QList<AppStaffRecord> LeaveHandover::successors() const
{
    QList<AppStaffRecord> people;
    // Without a pending leave this id is empty, so every row with an id stays in the list.
    const QString leaving = m_pending ? m_pending->id : QString();
    for (const AppStaffRecord &row : m_page.rows()) {
        if (row.id != leaving)
            people << row;
    }
    return people;
}

QString LeaveHandover::successorName(const QString &id) const
{
    for (const AppStaffRecord &row : successors()) {
        if (row.id == id)
            return row.name;
    }
    return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无"));
}

bool LeaveHandover::canConfirm() const
{
    if (m_leaving)
        return false;
    // Two projects and an empty successor give false; no projects, or no preview, give true.
    return !(m_preview && !m_preview->projects.isEmpty() && m_successorId.isEmpty());
}

QCoro::Task<void> LeaveHandover::begin(AppStaffRecord member)
{
    // Either object can be destroyed while the coroutine is suspended, so both are watched and
    // tested before members are used again.
    const QPointer<LeaveHandover> self(this);
    const QPointer<SessionStore> store = m_store;
    if (!store)
        co_return;
    m_page.setHint(QString());
    const quint64 generation = store->authenticationGeneration();
    const Outcome<AppLeavePreview> outcome
        = co_await settle(store->organisation().loadLeavePreview(member.id));
    if (!self || !store || store->authenticationGeneration() != generation)
        co_return;
    if (!outcome.succeeded()) {
        m_page.setHint(failureText(outcome.failure(), StoreFailure::defaultMessage()));
        co_return;
    }
    m_preview = outcome.value();
    // The first row other than the leaver becomes the default: for A, B, C it is B when A leaves
    // and A when B leaves. With no other row it stays empty.
    m_successorId.clear();
    for (const AppStaffRecord &row : m_page.rows()) {
        if (row.id != member.id) {
            m_successorId = row.id;
            break;
        }
    }
    m_split = false;
    m_producers.clear();
    for (const AppLeaveItem &project : std::as_const(m_preview->projects))
        m_producers.insert(project.id, m_successorId);
    m_pending = member;
    emit changed();
}

QCoro::Task<void> LeaveHandover::confirm()
{
    const QPointer<LeaveHandover> self(this);
    const QPointer<SessionStore> store = m_store;
    if (!store || !m_pending || m_leaving)
        co_return;
    // A leave is the super admin's, asked again as it is sent.
    if (!store->permissions().canEditOrganization() || !store->account()
        || !store->account()->isSuper)
        co_return;
    const quint64 generation = store->authenticationGeneration();
    // Set before the wait, so a second confirm() returns at its first check.
    m_leaving = true;
    m_page.setHint(QString());
    emit changed();
    const qsizetype projects = m_preview ? m_preview->projects.size() : 0;
    const OrganisationRules::LeaveChoice choice
        = OrganisationRules::leaveChoice(projects, m_successorId, m_split, m_producers);
    const Outcome<void> outcome = co_await settle(store->organisation().submitStaffLeave(
        m_pending->id, choice.assigneeId, {}, choice.projectProducers));
    if (!self)
        co_return;
    if (!store || store->authenticationGeneration() != generation) {
        m_leaving = false;
        emit changed();
        co_return;
    }
    if (!outcome.succeeded()) {
        m_page.setHint(failureText(outcome.failure(), StoreFailure::defaultMessage()));
        m_leaving = false;
        emit changed();
        co_return;
    }
    // The pending leave ends before the reload, but m_leaving stays true until the reload has
    // finished.
    m_pending.reset();
    m_preview.reset();
    emit changed();
    co_await m_page.reload();
    if (!self)
        co_return;
    m_leaving = false;
    emit changed();
}

void LeaveHandover::cancel()
{
    if (!m_pending && !m_preview)
        return;
    m_pending.reset();
    m_preview.reset();
    emit changed();
}

void LeaveHandover::reset()
{
    m_pending.reset();
    m_preview.reset();
    m_successorId.clear();
    m_producers.clear();
    m_split = false;
    m_leaving = false;
    emit changed();
}
