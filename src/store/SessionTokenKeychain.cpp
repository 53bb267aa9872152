/*
 * Reads, writes and deletes the session token through QtKeychain jobs, as coroutines or, at
 * start-up, by blocking in a local event loop. A job is started, waited for until it ends or the
 * time-out passes, and then handed to release, which decides when it may be deleted. Its error and
 * text count only if it finished in time. After the wait the coroutines use the job and their
 * locals, not the members of this object.
 */
#include "SessionTokenKeychain.h"

#include "SecretServiceProbe.h"
#include "ServiceBaseURL.h"

#include <QDBusConnection>

#include <QEventLoop>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <QCoro/QCoroSignal>

#include <qt6keychain/keychain.h>

#include <chrono>

Q_LOGGING_CATEGORY(lcKeychain, "com.kelvra.app.keychain")

namespace {

// Runs a keychain job to its end or until the time-out; answers whether it finished.
QCoro::Task<bool> finishJob(QKeychain::Job *job, int timeoutMilliseconds)
{
    QPointer<QKeychain::Job> guard(job);
    // QtKeychain jobs delete themselves after finishing by default. The callers still have to read
    // the error and the text, so release takes over the deletion.
    job->setAutoDelete(false);
    job->start();
    const auto result = co_await qCoro(job, &QKeychain::Job::finished,
                                       std::chrono::milliseconds(timeoutMilliseconds));
    co_return result.has_value() && guard;
}

// A job that has not finished still has a call in flight that reports back to it: it goes only
// once it finishes.
void release(QKeychain::Job *job, bool finished)
{
    if (finished)
        job->deleteLater();
    else
        QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
}

void logFailure(const char *operation, const QKeychain::Job *job)
{
    // The error text of a job names the item, never its content.
    qCInfo(lcKeychain) << operation << "failed:" << int(job->error());
}

} // namespace

QString SessionTokenKeychain::itemKey(const QUrl &baseURL)
{
    return QStringLiteral("session-token@") + ServiceBaseURL::origin(baseURL);
}

SessionTokenKeychain::SessionTokenKeychain(QString service, QString key, int timeoutMilliseconds)
    : m_service(std::move(service))
    , m_key(std::move(key))
    , m_timeoutMilliseconds(timeoutMilliseconds)
{ }

QCoro::Task<std::optional<QString>> SessionTokenKeychain::readToken()
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setInsecureFallback(false);
    job->setKey(m_key);
    const bool finished = co_await finishJob(job, m_timeoutMilliseconds);
    std::optional<QString> token;
    // An empty text counts as no token. A missing item is an ordinary answer and is not logged;
    // neither is a time-out, as the job has no final error yet.
    if (finished && job->error() == QKeychain::NoError && !job->textData().isEmpty())
        token = job->textData();
    else if (finished && job->error() != QKeychain::EntryNotFound)
        logFailure("read", job);
    release(job, finished);
    co_return token;
}

QCoro::Task<bool> SessionTokenKeychain::writeToken(QString token)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setInsecureFallback(false);
    job->setKey(m_key);
    job->setTextData(token);
    const bool finished = co_await finishJob(job, m_timeoutMilliseconds);
    // A time-out answers false, although the job is still in flight and may yet store the token.
    const bool stored = finished && job->error() == QKeychain::NoError;
    if (finished && !stored)
        logFailure("write", job);
    release(job, finished);
    co_return stored;
}

QCoro::Task<void> SessionTokenKeychain::removeToken()
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setInsecureFallback(false);
    job->setKey(m_key);
    const bool finished = co_await finishJob(job, m_timeoutMilliseconds);
    // An item that was not there to delete is no failure.
    if (finished && job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        logFailure("delete", job);
    release(job, finished);
}

SessionTokenKeychain::StartupRead SessionTokenKeychain::readAtStartup(int timeoutMilliseconds)
{
    return readAtStartup(timeoutMilliseconds, QDBusConnection::sessionBus());
}

SessionTokenKeychain::StartupRead SessionTokenKeychain::readAtStartup(int timeoutMilliseconds,
                                                                      const QDBusConnection &bus)
{
    using Outcome = StartupRead::Outcome;
    // Asked before a job exists, so this return has nothing to release.
    if (!SecretServiceProbe::mayAnswer(SecretServiceProbe::look(bus)))
        return {Outcome::NoSecretService, std::nullopt};

    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setInsecureFallback(false);
    job->setKey(m_key);
    job->setAutoDelete(false);
    bool finished = false;
    QEventLoop loop;
    // Both connections go with the loop, so a job that finishes after the time-out touches
    // nothing of this frame.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&finished, &loop] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMilliseconds, &loop, &QEventLoop::quit);
    job->start();
    // If the job finishes inside start(), quit() comes before exec() and has no effect on it;
    // without this test the loop would then run until the time-out.
    if (!finished)
        loop.exec();

    StartupRead read;
    if (!finished) {
        read.outcome = Outcome::NoAnswer;
    } else if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound) {
        // A missing item is a completed read without a token. That keeps it apart from NoAnswer
        // and Failed, after which it is still open whether a token is stored.
        read.outcome = Outcome::Read;
        if (job->error() == QKeychain::NoError && !job->textData().isEmpty())
            read.token = job->textData();
    } else {
        read.outcome = Outcome::Failed;
        logFailure("start-up read", job);
    }
    release(job, finished);
    return read;
}
