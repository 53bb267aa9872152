/*
 * Keeps the draft of a fault report and sends it through the session store, one report at a time.
 * The setters cap what is typed and emit changed() when the stored text differs. send() is a
 * coroutine that may outlive both the model and the session it began with, so it checks both after
 * the wait.
 */
#include "FaultReportModel.h"

#include "AccountOperations.h"
#include "KelvraAccount.h"
#include "SessionStore.h"
#include "StoreFailure.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>
#include <QUuid>

// The report id is made here and not in send(), so a second try from the same form carries the
// same id as the failed one.
FaultReportModel::FaultReportModel(SessionStore *store, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_reportId(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
{ }

QString FaultReportModel::identifierLine() const
{
    const QString id = m_store && m_store->account() ? m_store->account()->accountId : QString();
    return QStringLiteral("ID:") + id;
}

QString FaultReportModel::capped(const QString &text, int limit)
{
    // Counts grapheme clusters instead of UTF-16 units, so an accented letter or an emoji made of
    // several units is not split. With a limit of 3, "abcd" reaches its third boundary at position
    // 3 of 4 and becomes "abc", while "abc" ends there and comes back whole.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int clusters = 0;
    while (finder.toNextBoundary() != -1) {
        if (++clusters == limit)
            return finder.position() < text.size() ? text.left(finder.position()) : text;
    }
    return text;
}

void FaultReportModel::setDescription(const QString &text)
{
    const QString kept = capped(text, descriptionLimit);
    if (kept == m_description)
        return;
    m_description = kept;
    emit changed();
}

void FaultReportModel::setContact(const QString &text)
{
    const QString kept = capped(text, contactLimit);
    if (kept == m_contact)
        return;
    m_contact = kept;
    emit changed();
}

bool FaultReportModel::canSend() const
{
    // Text of white space alone counts as empty. The draft itself is stored untrimmed, so spaces
    // are not taken away while the user types; send() trims its own copies.
    return !m_busy && !m_description.trimmed().isEmpty() && !m_contact.trimmed().isEmpty();
}

QString FaultReportModel::reportedVersion()
{
    return QCoreApplication::applicationVersion();
}

void FaultReportModel::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged(busy);
    emit changed();
}

QCoro::Task<void> FaultReportModel::send()
{
    QPointer<FaultReportModel> self(this);
    QPointer<SessionStore> store = m_store;
    if (!canSend())
        co_return;
    // The old message is cleared before setBusy(), whose changed() then shows the busy state
    // without the earlier failure.
    m_message.clear();
    setBusy(true);
    const auto accountId = [&store]() -> std::optional<QString> {
        if (!store || !store->account())
            return std::nullopt;
        return store->account()->accountId;
    };
    // Remembered so that the answer can be matched with the account that asked for it.
    const std::optional<QString> before = accountId();
    std::exception_ptr failure;
    try {
        if (!store)
            throw StoreFailure::unauthorized();
        co_await store->profile().sendFaultReport(m_description.trimmed(), m_contact.trimmed(),
                                                  m_reportId, reportedVersion());
    } catch (...) {
        failure = std::current_exception();
    }
    // The model may have been destroyed during the wait. The exception is therefore only stored in
    // the handler, and no member is touched before this check.
    if (!self)
        co_return;
    if (failure) {
        // The message is set first, so the changed() from setBusy(false) shows it together with
        // the form enabled again.
        m_message = failureText(failure, StoreFailure::defaultMessage());
        setBusy(false);
        co_return;
    }
    // If the user signed out or switched accounts during the wait, neither sent() nor the close
    // request is emitted.
    if (accountId() == before) {
        emit sent();
        close();
    }
    setBusy(false);
}

void FaultReportModel::close()
{
    emit closeRequested();
}
