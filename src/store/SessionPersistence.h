#pragma once

#include "KelvraAccount.h"
#include "StoredSessionWriter.h"

#include <QMap>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class StoreContext;
class StoreJob;

// The session kept between runs: the account's entry in the settings and its token in the
// keychain. Restores them at start and confirms them with the service, writes them after a
// change, and forgets them at sign-out. Keychain calls run one after another.
class SessionPersistence
{
public:
    explicit SessionPersistence(StoreContext &context);

    // Applies the service's viewer for a restored session; a refused token signs out, any other
    // failure asks to go online.
    QCoro::Task<void> confirm(QString token, quint64 generation);
    // Completes when the last keychain write or removal started here has ended, and the last
    // settings entry written.
    QCoro::Task<void> settleKeychain();

    // Puts back a session saved for this service (token from the keychain only), then confirms
    // it with the service in the background.
    void resume();
    // Writes the entry and the token where they differ from what was last written.
    void save();
    // Removes the entry and the token, and ends `token` on the service.
    void forget(const std::optional<QString> &token);

private:
    void restore();
    void startKeychainWork(std::function<QCoro::Task<void>()> work);

    StoreContext &m_context;
    // What was last written to the settings and the keychain, and what the entry was made of:
    // a save over the same account, cursor and service makes no entry to compare.
    struct EntrySource
    {
        KelvraAccount account;
        std::optional<qint64> taskCursor;
        QUrl baseURL;
    };
    std::optional<QMap<QString, QString>> m_savedEntry;
    std::optional<EntrySource> m_savedEntrySource;
    std::optional<QString> m_savedToken;
    StoredSessionWriter m_entryWriter;
    std::shared_ptr<StoreJob> m_keychainWork;
};
