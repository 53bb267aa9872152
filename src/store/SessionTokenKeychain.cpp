#include "SessionTokenKeychain.h"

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
    job->setAutoDelete(false);
    job->start();
    const auto result = co_await qCoro(job, &QKeychain::Job::finished,
                                       std::chrono::milliseconds(timeoutMilliseconds));
    co_return result.has_value() && guard;
}

void logFailure(const char *operation, const QKeychain::Job *job)
{
    // The error text of a job names the item, never its content.
    qCInfo(lcKeychain) << operation << "failed:" << int(job->error());
}

} // namespace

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
    if (finished && job->error() == QKeychain::NoError && !job->textData().isEmpty())
        token = job->textData();
    else if (finished && job->error() != QKeychain::EntryNotFound)
        logFailure("read", job);
    job->deleteLater();
    co_return token;
}

QCoro::Task<bool> SessionTokenKeychain::writeToken(QString token)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setInsecureFallback(false);
    job->setKey(m_key);
    job->setTextData(token);
    const bool finished = co_await finishJob(job, m_timeoutMilliseconds);
    const bool stored = finished && job->error() == QKeychain::NoError;
    if (finished && !stored)
        logFailure("write", job);
    job->deleteLater();
    co_return stored;
}

QCoro::Task<void> SessionTokenKeychain::removeToken()
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setInsecureFallback(false);
    job->setKey(m_key);
    const bool finished = co_await finishJob(job, m_timeoutMilliseconds);
    if (finished && job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        logFailure("delete", job);
    job->deleteLater();
}

std::optional<QString> SessionTokenKeychain::readAtStartup(int timeoutMilliseconds)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setInsecureFallback(false);
    job->setKey(m_key);
    job->setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMilliseconds, &loop, &QEventLoop::quit);
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&finished] { finished = true; });
    job->start();
    if (!finished)
        loop.exec();
    std::optional<QString> token;
    if (finished && job->error() == QKeychain::NoError && !job->textData().isEmpty())
        token = job->textData();
    job->deleteLater();
    return token;
}
