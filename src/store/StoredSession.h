#pragma once

#include <QMap>
#include <QString>

#include <optional>

class QSettings;
class QUrl;
struct KelvraAccount;
struct StaffPermissions;

// The saved session: the settings entry "kelvra.session", a map of texts with the account
// summary, the task cursor and the origin of the service that issued the session. The token is
// never part of it; it lives in the keychain, in an item of the same origin.
class StoredSession
{
public:
    using Entry = QMap<QString, QString>;

    static QString settingsKey();

    // Absent when the entry is missing, empty or holds a value that is not text.
    static std::optional<Entry> readEntry(const QSettings &settings);
    static void writeEntry(QSettings &settings, const Entry &entry);
    static void removeEntry(QSettings &settings);

    static Entry entryFor(const KelvraAccount &account, std::optional<qint64> taskCursor,
                          const QUrl &baseURL);
    // Whether the entry was saved for the service at `baseURL`; an entry without an origin
    // belongs to no service.
    static bool isFor(const Entry &entry, const QUrl &baseURL);
    // The account a restore starts with: `needsPhone` true until the service confirms it.
    static KelvraAccount restoredAccount(const Entry &entry);
    // A positive decimal integer with an optional sign; absent otherwise.
    static std::optional<qint64> restoredCursor(const Entry &entry);
    // Projects and publish on, the rest off, every map empty (answers come from the defaults).
    static StaffPermissions restoredSessionPermissions();

    // Whether the saved entry and the keychain token make a usable session with the service at
    // `baseURL`; the application sizes its first window by it.
    static bool hasCompleteStoredSession(const QSettings &settings,
                                         const std::optional<QString> &keychainToken,
                                         const QUrl &baseURL);
};
