/*
 * Turns an account, a task cursor and a service origin into a flat map of texts, keeps that map
 * under one settings key, and reads it back. Saving goes through entryFor and then writeEntry;
 * restoring goes through readEntry, then isFor to match the service, then restoredAccount and
 * restoredCursor. Reading is strict about the entry's shape but lenient about single fields: a
 * missing text becomes empty, a missing flag no, and a malformed number absent.
 * hasCompleteStoredSession joins these checks with the keychain token and changes nothing.
 */
#include "StoredSession.h"

#include "KelvraAccount.h"
#include "ServiceBaseURL.h"
#include "StaffPermissions.h"

#include <QRegularExpression>
#include <QSettings>
#include <QTimeZone>
#include <QUrl>
#include <QVariantMap>

#include <cmath>
#include <mutex>

namespace {

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

const QString originKey = QStringLiteral("serviceOrigin");

// The entry is written beside the GUI thread and read on it. The settings hand its value over
// under their own lock, which the thread checker does not see (Qt is not built with it): the
// entry's reads and writes also take this one.
std::mutex &entryLock()
{
    // Built on first use and shared by the whole process, so separate QSettings objects on
    // different threads still exclude each other. It is not recursive: a function holding it must
    // not call another that takes it.
    static std::mutex lock;
    return lock;
}

bool isOne(const StoredSession::Entry &entry, const QString &key)
{
    return entry.value(key) == QStringLiteral("1");
}

std::optional<QDateTime> parsedSeconds(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok || !std::isfinite(seconds))
        return std::nullopt;
    // Rounds to the nearest millisecond, as truncation could lose one to binary fractions:
    // "1.0006" gives 1001, not 1000.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)), Qt::UTC);
}

} // namespace

QString StoredSession::settingsKey()
{
    return QStringLiteral("kelvra.session");
}

std::optional<StoredSession::Entry> StoredSession::readEntry(const QSettings &settings)
{
    const std::lock_guard lock(entryLock());
    const QVariant value = settings.value(settingsKey());
    // A missing key gives an invalid variant, so absence and a wrong type both leave here.
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = value.toMap();
    if (map.isEmpty())
        return std::nullopt;
    Entry entry;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.value().typeId() != QMetaType::QString)
            return std::nullopt;
        entry.insert(it.key(), it.value().toString());
    }
    return entry;
}

void StoredSession::writeEntry(QSettings &settings, const Entry &entry)
{
    const std::lock_guard lock(entryLock());
    QVariantMap map;
    for (auto it = entry.cbegin(); it != entry.cend(); ++it)
        map.insert(it.key(), it.value());
    settings.setValue(settingsKey(), map);
    // Pushes the change to storage while the lock is still held, rather than waiting for the event
    // loop or the destructor.
    settings.sync();
}

void StoredSession::removeEntry(QSettings &settings)
{
    const std::lock_guard lock(entryLock());
    settings.remove(settingsKey());
    settings.sync();
}

// The key names and the "1"/"0" flags must match what restoredAccount, restoredCursor and
// hasCompleteStoredSession read. Permissions are not saved.
StoredSession::Entry StoredSession::entryFor(const KelvraAccount &account,
                                             std::optional<qint64> taskCursor, const QUrl &baseURL)
{
    Entry entry;
    entry.insert(originKey, ServiceBaseURL::origin(baseURL));
    entry.insert(QStringLiteral("openId"), account.openId);
    entry.insert(QStringLiteral("name"), account.name);
    // Empty text stands for no avatar, and restoredAccount turns it back into an absent value.
    entry.insert(QStringLiteral("avatarUrl"), account.avatarUrl.value_or(QString()));
    if (taskCursor)
        entry.insert(QStringLiteral("taskCursor"), QString::number(*taskCursor));
    entry.insert(QStringLiteral("title"), account.title);
    entry.insert(QStringLiteral("department"), account.department);
    entry.insert(QStringLiteral("isSuper"), flag(account.isSuper));
    entry.insert(QStringLiteral("ledger"), account.ledger);
    entry.insert(QStringLiteral("importedData"), flag(account.importedData));
    entry.insert(QStringLiteral("needsOrg"), flag(account.needsOrg));
    entry.insert(QStringLiteral("awaitingAllow"), flag(account.awaitingAllow));
    entry.insert(QStringLiteral("joinCode"), account.joinCode);
    entry.insert(QStringLiteral("accountId"), account.accountId);
    entry.insert(QStringLiteral("email"), account.email);
    entry.insert(QStringLiteral("phone"), account.phone);
    entry.insert(QStringLiteral("needsPhone"), flag(account.needsPhone));
    entry.insert(QStringLiteral("avatarColor"), account.avatarColor);
    if (account.organizationCreatedAt) {
        const double seconds = double(account.organizationCreatedAt->toMSecsSinceEpoch()) / 1000.0;
        // Seventeen significant digits carry a double through text unchanged, so 1700000000123 ms,
        // saved as about 1700000000.123 seconds, comes back as the same millisecond.
        entry.insert(QStringLiteral("orgCreatedAt"), QString::number(seconds, 'g', 17));
    }
    return entry;
}

bool StoredSession::isFor(const Entry &entry, const QUrl &baseURL)
{
    const QString origin = entry.value(originKey);
    // Without the empty check, an entry lacking an origin would match a URL whose own origin is
    // empty.
    return !origin.isEmpty() && origin == ServiceBaseURL::origin(baseURL);
}

KelvraAccount StoredSession::restoredAccount(const Entry &entry)
{
    KelvraAccount account;
    account.accountId = entry.value(QStringLiteral("accountId"));
    account.openId = entry.value(QStringLiteral("openId"));
    account.name = entry.value(QStringLiteral("name"));
    account.title = entry.value(QStringLiteral("title"));
    account.department = entry.value(QStringLiteral("department"));
    const QString avatar = entry.value(QStringLiteral("avatarUrl"));
    if (!avatar.isEmpty())
        account.avatarUrl = avatar;
    account.isSuper = isOne(entry, QStringLiteral("isSuper"));
    account.permissions = restoredSessionPermissions();
    account.ledger = entry.value(QStringLiteral("ledger"));
    account.importedData = isOne(entry, QStringLiteral("importedData"));
    account.needsOrg = isOne(entry, QStringLiteral("needsOrg"));
    account.awaitingAllow = isOne(entry, QStringLiteral("awaitingAllow"));
    account.joinCode = entry.value(QStringLiteral("joinCode"));
    account.email = entry.value(QStringLiteral("email"));
    account.phone = entry.value(QStringLiteral("phone"));
    // The saved flag is deliberately not used here; hasCompleteStoredSession is what reads it.
    account.needsPhone = true;
    account.avatarColor = entry.value(QStringLiteral("avatarColor"));
    if (entry.contains(QStringLiteral("orgCreatedAt")))
        account.organizationCreatedAt = parsedSeconds(entry.value(QStringLiteral("orgCreatedAt")));
    return account;
}

// For example "+42" gives 42, while "0", "-5", "4.2" and a missing key, which reads as empty text,
// give nothing.
std::optional<qint64> StoredSession::restoredCursor(const Entry &entry)
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?\\d+$"));
    const QString text = entry.value(QStringLiteral("taskCursor"));
    if (!integer.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 cursor = text.toLongLong(&ok);
    // The pattern sets no limit on length, so digits beyond the qint64 range, such as
    // 9223372036854775808, are caught by ok.
    if (!ok || cursor <= 0)
        return std::nullopt;
    return cursor;
}

StaffPermissions StoredSession::restoredSessionPermissions()
{
    StaffPermissions permissions;
    permissions.projects = true;
    permissions.publish = true;
    return permissions;
}

// Every condition must hold: a readable entry, a non-empty token, the same origin, an identity,
// and no onboarding step left open.
bool StoredSession::hasCompleteStoredSession(const QSettings &settings,
                                             const std::optional<QString> &keychainToken,
                                             const QUrl &baseURL)
{
    const std::optional<Entry> entry = readEntry(settings);
    if (!entry || !keychainToken || keychainToken->isEmpty() || !isFor(*entry, baseURL))
        return false;
    if (entry->value(QStringLiteral("openId")).isEmpty()
        || entry->value(QStringLiteral("name")).isEmpty())
        return false;
    // A missing flag counts as not set here, so an entry without these two keys still passes.
    if (isOne(*entry, QStringLiteral("needsOrg")) || isOne(*entry, QStringLiteral("awaitingAllow")))
        return false;
    // This flag works the other way: only an explicit "0" passes, and a missing one makes the
    // session incomplete.
    return entry->contains(QStringLiteral("needsPhone"))
        && entry->value(QStringLiteral("needsPhone")) == QStringLiteral("0");
}
