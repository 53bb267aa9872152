/*
 * Ties a service state in memory to its JSON file on disk. open() takes the folder's lock, reads
 * the file into the state and reports one of four outcomes; scheduleSave() starts a timer that
 * ends in save(), which writes only when the JSON differs from the last known bytes. The held lock
 * doubles as the open flag, so saves do nothing until open() has succeeded. The destructor does a
 * last save, so the state passed in must outlive this object.
 */
#include "ServiceStateFile.h"

#include "ServiceState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>

ServiceStateFile::ServiceStateFile(ServiceState &state, const QString &folder, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_folder(folder)
{
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(saveDelayMs);
    // Only the timed save reports a failure through the signal; a direct caller of save() gets the
    // bool instead.
    connect(&m_saveTimer, &QTimer::timeout, this, [this] {
        if (!save())
            emit saveFailed(m_lastError);
    });
}

ServiceStateFile::~ServiceStateFile()
{
    if (isOpen())
        save();
}

QString ServiceStateFile::filePath() const
{
    return QDir(m_folder).filePath(QStringLiteral("state.json"));
}

ServiceStateFile::Opening ServiceStateFile::open(Start start)
{
    using Kind = Opening::Kind;
    if (isOpen())
        return {Kind::Unusable, QStringLiteral("already open"), {}};

    const QDir folder(m_folder);
    if (!folder.exists()) {
        if (!QDir().mkpath(m_folder))
            return {Kind::Unusable, QStringLiteral("cannot make the folder %1").arg(m_folder), {}};
        // Only a folder made here is closed to others; an existing one keeps its permissions.
        QFile::setPermissions(m_folder,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                  | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    }

    // A wait of 0 makes tryLock() fail at once instead of blocking the start while another process
    // holds the folder.
    auto lock = std::make_unique<QLockFile>(folder.filePath(QStringLiteral("state.lock")));
    if (!lock->tryLock(0)) {
        qint64 pid = 0;
        QString host;
        QString program;
        if (lock->error() == QLockFile::LockFailedError && lock->getLockInfo(&pid, &host, &program))
            return {Kind::Unusable,
                    QStringLiteral("%1 is in use by another local service (process %2)")
                        .arg(m_folder)
                        .arg(pid),
                    {}};
        return {Kind::Unusable, QStringLiteral("cannot lock %1").arg(m_folder), {}};
    }
    // isOpen() is true from here on, so each later Unusable return must drop the lock again.
    m_lock = std::move(lock);

    QFile file(filePath());
    if (start == Start::Reset && file.exists() && !file.remove()) {
        m_lock.reset();
        return {Kind::Unusable,
                QStringLiteral("cannot remove %1: %2").arg(filePath(), file.errorString()),
                {}};
    }
    if (!file.exists())
        return {Kind::Fresh, {}, {}};
    if (!file.open(QIODevice::ReadOnly))
        return setAside(file.errorString());
    const QByteArray bytes = file.readAll();
    file.close();

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return setAside(QStringLiteral("not JSON (%1 at byte %2)")
                            .arg(parseError.errorString())
                            .arg(parseError.offset));
    if (!document.isObject())
        return setAside(QStringLiteral("not a JSON object"));
    if (const auto fault = m_state.restore(document.object()))
        return setAside(*fault);
    // Keeping the raw bytes lets save() skip the write as long as the state still gives the same
    // JSON.
    m_saved = bytes;
    return {Kind::Loaded, {}, {}};
}

ServiceStateFile::Opening ServiceStateFile::setAside(const QString &reason)
{
    using Kind = Opening::Kind;
    const QString stamp = m_state.clock().now().toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = filePath() + QStringLiteral(".set-aside-") + stamp;
    // A second file set aside within the same second gets "-2" after the stamp, the next "-3", so
    // the names do not clash.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = filePath() + QStringLiteral(".set-aside-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(filePath(), target)) {
        // The file is neither read nor overwritten.
        m_lock.reset();
        return {Kind::Unusable,
                QStringLiteral("%1 cannot be read (%2) nor set aside").arg(filePath(), reason),
                {}};
    }
    return {Kind::SetAside, reason, target};
}

void ServiceStateFile::scheduleSave()
{
    // A running timer is not restarted: changes at 0, 50 and 150 ms lead to one save at about 200
    // ms, and a steady stream of changes cannot put it off.
    if (isOpen() && !m_saveTimer.isActive())
        m_saveTimer.start();
}

bool ServiceStateFile::save()
{
    m_saveTimer.stop();
    if (!isOpen())
        return false;
    const QByteArray bytes = QJsonDocument(m_state.toJson()).toJson(QJsonDocument::Indented);
    if (bytes == m_saved)
        return true;
    QSaveFile file(filePath());
    // The steps stop at the first failure, and without commit() QSaveFile leaves the old file in
    // place. Permissions are set before commit(), so the new file does not appear under its final
    // name with wider ones. On failure m_saved keeps its value, so the next save() tries again.
    const bool written = file.open(QIODevice::WriteOnly)
        && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                               | QFile::WriteUser)
        && file.write(bytes) == bytes.size() && file.commit();
    if (!written) {
        m_lastError = QStringLiteral("cannot write %1: %2").arg(filePath(), file.errorString());
        return false;
    }
    m_saved = bytes;
    m_lastError.clear();
    return true;
}
