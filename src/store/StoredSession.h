#pragma once

#include <QMap>
#include <QString>

#include <optional>

class QSettings;
struct KelvraAccount;
struct StaffPermissions;

// The saved session: the settings entry "kelvra.session", a map of texts with the account
// summary and the task cursor. The token is never part of it; it lives in the keychain.
class StoredSession
{
public:
    using Entry = QMap<QString, QString>;

    static QString settingsKey();

    // Absent when the entry is missing, empty or holds a value that is not text.
    static std::optional<Entry> readEntry(const QSettings &settings);
    static void writeEntry(QSettings &settings, const Entry &entry);
    static void removeEntry(QSettings &settings);

    static Entry entryFor(const KelvraAccount &account, std::optional<qint64> taskCursor);
    // The account a restore starts with: `needsPhone` true until the service confirms it.
    static KelvraAccount restoredAccount(const Entry &entry);
    // A positive decimal integer with an optional sign; absent otherwise.
    static std::optional<qint64> restoredCursor(const Entry &entry);
    // Projects and publish on, the rest off, every map empty (answers come from the defaults).
    static StaffPermissions restoredSessionPermissions();

    // Whether the saved entry and the keychain token make a usable session; the application
    // sizes its first window by it.
    static bool hasCompleteStoredSession(const QSettings &settings,
                                         const std::optional<QString> &keychainToken);
};
