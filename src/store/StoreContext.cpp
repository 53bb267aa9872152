/*
 * Runs the store's requests against the session they started with and merges the resulting state
 * changes into few `changed` signals. A write takes a snapshot of token and generation, sends,
 * then compares the snapshot with the current session before it applies the answer. Batches call
 * that frame once per id, and reads with an answer reach it through the header's templates. Since
 * the store can go away during an await, the coroutines check a QPointer before they touch members
 * again. Failures are kept as exception_ptr values, so that busy marks and change batches are
 * closed before anything is rethrown.
 */
#include "StoreContext.h"
#include "DetachedTask.h"
#include "StoreInternals.h"

#include "ActiveWindowProbe.h"
#include "Clock.h"
#include "DetachedWork.h"
#include "KelvraAPI.h"
#include "KelvraAPIError.h"
#include "LegalPageRequest.h"
#include "Scheduler.h"
#include "SessionAccount.h"
#include "SessionRefresh.h"
#include "SessionStore.h"
#include "StoreAreas.h"
#include "StoreFailure.h"
#include "StoreJob.h"
#include "StoreOutcome.h"
#include "UncertainWriteError.h"
#include "WriteStatus.h"

namespace {

// An exception_ptr can only be inspected by throwing it again. Null and foreign exceptions give
// nullopt, which compares unequal to every kind, so callers can compare without a check.
std::optional<KelvraAPIError::Kind> apiFailureKind(const std::exception_ptr &failure)
{
    if (!failure)
        return std::nullopt;
    try {
        std::rethrow_exception(failure);
    } catch (const KelvraAPIError &error) {
        return error.kind();
    } catch (...) {
        return std::nullopt;
    }
}

// The service's failure leaves the store as the store's own.
std::exception_ptr surfaced(const std::exception_ptr &failure)
{
    // A failure with no store equivalent, such as a cancellation, goes on as the same exception,
    // so callers can still catch it by its own type.
    if (const std::optional<StoreFailure> known = storeFailureOf(failure))
        return std::make_exception_ptr(*known);
    return failure;
}

} // namespace

// The initialisers after m_environment read the member, since the parameter has been moved from by
// then. Clock and scheduler fall back to the system ones; the vault has no fallback and must come
// with the environment.
StoreContext::StoreContext(SessionStore &store, SessionStoreEnvironment environment)
    : m_store(store)
    , m_environment(std::move(environment))
    , m_clock(m_environment.clock ? m_environment.clock : &Clock::system())
    , m_scheduler(m_environment.scheduler ? m_environment.scheduler : &Scheduler::system())
    , m_vault(m_environment.tokenVault)
    , m_api(std::make_unique<KelvraAPI>(m_environment.baseURL))
{
    Q_ASSERT(m_vault);
    if (m_environment.legalBaseURL.isEmpty())
        m_environment.legalBaseURL = LegalPageRequest::baseURL();
}

// Defaulted here, where KelvraAPI is complete; the header only forward-declares it.
StoreContext::~StoreContext() = default;

QPointer<SessionStore> StoreContext::storePointer() const
{
    return &m_store;
}

bool StoreContext::hasActiveWindow() const
{
    return m_environment.hasActiveWindow ? m_environment.hasActiveWindow()
                                         : ActiveWindowProbe::appHasActiveWindow();
}

void StoreContext::markChanged()
{
    // Within a batch only the flag stays behind, for closeBatch() to act on. With no batch open
    // the signal goes out at once.
    m_changePending = true;
    if (m_batchDepth == 0) {
        m_changePending = false;
        emit m_store.changed();
    }
}

void StoreContext::closeBatch()
{
    // With two nested batches the inner close takes the depth from 2 to 1 and emits nothing; the
    // outer one reaches 0 and emits once, however many changes were marked. The flag is cleared
    // before the emit, so a change marked by a slot counts as a new one.
    if (--m_batchDepth == 0 && m_changePending) {
        m_changePending = false;
        emit m_store.changed();
    }
}

std::shared_ptr<StoreJob> StoreContext::newJob()
{
    // Counts up before use, so the first job gets id 1 and 0 is never handed out until the counter
    // wraps.
    return std::make_shared<StoreJob>(++m_lastJobId);
}

void StoreContext::cancelJob(std::shared_ptr<StoreJob> &job)
{
    // Taken out first: cancelling resumes the job's own work, which may replace or clear the slot.
    const std::shared_ptr<StoreJob> taken = std::exchange(job, nullptr);
    if (taken)
        taken->cancel();
}

QCoro::Task<void> StoreContext::startDetached(QCoro::Task<void> work)
{
    const DetachedWork::Guard running;
    try {
        co_await std::move(work);
    } catch (...) {
        // Detached work reports nothing; its own steps decide what a failure changes.
        logDroppedFailure("StoreContext: detached work");
    }
}

StoreContext::Session StoreContext::takeSession(WriteRules::Sender sender) const
{
    const SessionAccount &current = areas().session();
    const std::optional<QString> &token = current.token();
    if (!token
        || (sender == WriteRules::Sender::Account && current.source() != SessionSource::Account))
        throwUnauthorized();
    // Copies, not references: the session may change while the request is under way, and the later
    // checks need the values it started with.
    return {*token, current.generation()};
}

bool StoreContext::holds(const Session &session) const
{
    const SessionAccount &current = areas().session();
    // The generation tells apart two sign-ins that happen to carry the same token; comparing
    // tokens alone would take the second for the first.
    return current.token() == session.token && current.generation() == session.generation;
}

bool StoreContext::guardHolds(WriteRules::Guard guard, const Session &session) const
{
    switch (guard) {
    case WriteRules::Guard::None:
        return true;
    case WriteRules::Guard::Token:
        return areas().session().token() == session.token;
    case WriteRules::Guard::Account:
        return areas().session().isCurrentAccount(session.token);
    case WriteRules::Guard::Session:
        return holds(session);
    }
    return false;
}

void StoreContext::signOutIfRefused(const std::exception_ptr &failure, const QString &token)
{
    // If token A is refused after the user has signed in again with token B, the comparison fails
    // and B's session stays.
    if (apiFailureKind(failure) == KelvraAPIError::Kind::Unauthorized
        && areas().session().token() == token)
        m_store.clearSession();
}

void StoreContext::clearSessionIfCurrent(const std::optional<QString> &token)
{
    if (token && areas().session().token() == token)
        m_store.clearSession();
}

StoreFailure StoreContext::accountSwitchedError()
{
    return StoreFailure::unavailable(
        QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "账号已切换，请重新打开任务")));
}

void StoreContext::throwUnauthorized()
{
    throw StoreFailure::unauthorized();
}

// Steps in order: take the session, mark busy, send, prepare, then in one change batch either
// handle the failure, refuse a stale answer or apply; after that refresh and rethrow. The rules
// choose among these steps but never reorder them.
QCoro::Task<void> StoreContext::write(WriteRules rules, Send send, std::function<void()> apply,
                                      std::function<QCoro::Task<void>()> prepare)
{
    SessionStore &store = m_store;
    // Comes before the busy mark: when this throws, no busy period has been opened that would need
    // closing.
    const Session session = takeSession(rules.sender);
    const QPointer<SessionStore> alive = &store;
    WriteStatus &writes = areas().writes();
    if (rules.busyMark)
        writes.beginBusy();
    std::exception_ptr failure;
    try {
        co_await send(session.token);
    } catch (...) {
        // Stored rather than handled here, because a catch block cannot contain co_await and the
        // steps below are shared by success and failure.
        failure = std::current_exception();
    }
    if (!failure && prepare && alive) {
        try {
            co_await prepare();
        } catch (...) {
            // The apply does the work itself.
        }
    }
    // With the store gone nothing is applied; a failure is still the caller's.
    if (!alive) {
        // The request's own failure goes before the `ended` rule. The busy mark is not closed on
        // this path, since `writes` went with the store.
        if (failure)
            std::rethrow_exception(surfaced(failure));
        if (rules.ended == WriteRules::Ended::AccountSwitched)
            throw accountSwitchedError();
        if (rules.ended == WriteRules::Ended::Unauthorized)
            throwUnauthorized();
        co_return;
    }

    bool unconfirmed = false;
    {
        // Sign-out, apply, error text and the end of the busy mark share this batch, so listeners
        // see them as one change. The scope closes before the refresh below is awaited.
        StoreChangeBatch batch(*this);
        if (failure) {
            if (rules.refusalSignsOut)
                signOutIfRefused(failure, session.token);
            unconfirmed = apiFailureKind(failure) == KelvraAPIError::Kind::Unconfirmed;
        } else if (!guardHolds(rules.guard, session)) {
            // For any other `ended` value the failure stays null: the answer is dropped without
            // applying it and the write ends as a success.
            if (rules.ended == WriteRules::Ended::AccountSwitched)
                failure = std::make_exception_ptr(accountSwitchedError());
            else if (rules.ended == WriteRules::Ended::Unauthorized)
                failure = std::make_exception_ptr(StoreFailure::unauthorized());
        } else if (apply) {
            try {
                apply();
            } catch (...) {
                // Caught so that a throwing apply still reaches endBusy() below and leaves the
                // batch in the normal way.
                failure = std::current_exception();
            }
        }
        if (rules.busyMark) {
            // Success clears the error text and an uncertain write sets it. Any other failure
            // leaves the text from before in place.
            if (!failure)
                writes.setError(std::nullopt);
            else if (isUncertainWriteError(failure))
                writes.setError(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无网络")));
            writes.endBusy();
        }
    }

    // The store keeps what the service last said; a refresh tells what really happened.
    if (unconfirmed && guardHolds(WriteRules::Guard::Session, session))
        co_await store.requestRefresh(true, true);
    // Thrown before the switch, so a failed write never schedules a pull or a full refresh through
    // `after`.
    if (failure)
        std::rethrow_exception(surfaced(failure));
    switch (rules.after) {
    case WriteRules::After::Nothing:
        break;
    case WriteRules::After::Pull:
        writes.schedulePull();
        break;
    case WriteRules::After::FullRefresh:
        co_await runFullRefresh();
        break;
    }
}

QCoro::Task<void> StoreContext::writeEach(WriteRules rules, QStringList ids, ItemSend send,
                                          BatchEnd after)
{
    const QStringList kept = distinctIds(ids);
    if (kept.isEmpty())
        co_return;
    const Session session = takeSession(rules.sender);
    const QPointer<SessionStore> alive = &m_store;
    // Turned off per item, so that three ids lead to at most one refresh at the end instead of
    // three.
    rules.after = WriteRules::After::Nothing;
    // One busy period for the whole batch; it ends before the refresh, which waits for writes.
    if (rules.busyMark)
        areas().writes().beginBusy();
    std::exception_ptr failure;
    for (const QString &id : kept) {
        // A batch never goes on with the token of a session that has ended.
        if (!alive || !holds(session)) {
            failure = std::make_exception_ptr(StoreFailure::unauthorized());
            break;
        }
        // settle() turns a throw into a value, so the loop can stop at the first failure and still
        // reach endBusy() and the refresh below.
        const Outcome<void> sent = co_await settle(
            write(rules, [&send, id](QString token) { return send(id, std::move(token)); }));
        if (!sent.succeeded()) {
            failure = sent.failure();
            break;
        }
    }
    if (!alive) {
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    if (rules.busyMark)
        areas().writes().endBusy();
    switch (after) {
    case BatchEnd::RefreshAnySession:
        co_await runFullRefresh();
        break;
    case BatchEnd::RefreshSameSession:
    case BatchEnd::RefreshSameSessionChecked:
        // Checked before the refresh, so a batch whose session has ended fails instead of loading
        // data for another session.
        if (!holds(session) && !failure)
            throwUnauthorized();
        if (holds(session))
            co_await runFullRefresh();
        // The refresh was awaited, so the session may have ended meanwhile. `alive` is tested
        // first because holds() reads through the context, which is gone with the store.
        if (after == BatchEnd::RefreshSameSessionChecked && !failure && (!alive || !holds(session)))
            throwUnauthorized();
        break;
    case BatchEnd::RefreshAfterFailure:
        if (failure) {
            if (holds(session))
                co_await runFullRefresh();
        } else if (!holds(session)) {
            throwUnauthorized();
        }
        break;
    case BatchEnd::Nothing:
        if (!failure && !holds(session))
            throwUnauthorized();
        break;
    }
    // The first failure is passed on only now, after the refresh has shown what the earlier ids
    // changed.
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> StoreContext::runFullRefresh()
{
    if (areas().session().source() != SessionSource::Account)
        co_return;
    co_await m_store.requestFullRefresh();
}

QStringList StoreContext::distinctIds(const QStringList &ids)
{
    QStringList kept;
    for (const QString &id : ids) {
        // The ids a, empty, b, a become a, b: the first occurrence fixes the position. Each id is
        // searched for in the kept list, so the cost grows with the square of the count.
        if (!id.isEmpty() && !kept.contains(id))
            kept << id;
    }
    return kept;
}
