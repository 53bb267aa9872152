#pragma once

#include "StoreFailure.h"

#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>
#include <type_traits>

class SessionStore;

// A store write awaited as a value: nothing on success, else its error; any other failure
// becomes an error without text, which the caller shows with its own fallback.
class TaskWriteOutcome
{
public:
    // The account a flow started under. A write that returns under another one fails the flow
    // with "账号已切换，请重新打开任务", whatever the service answered.
    struct Session
    {
        QPointer<SessionStore> store;
        std::optional<QString> token;
        quint64 generation = 0;
    };

    static Session sessionOf(SessionStore &store);
    static bool isCurrent(const Session &session);
    static StoreFailure accountSwitched();
    // A failure of the store, other than a refusal, that returned under another account.
    static bool refusedElsewhere(const std::exception_ptr &failure, const Session &session);

    static QCoro::Task<std::optional<StoreFailure>> failureOf(QCoro::Task<void> write);
    static QCoro::Task<std::optional<StoreFailure>> failureOf(Session session,
                                                              QCoro::Task<void> write);

    // Awaits one write and throws the account change in place of its outcome.
    template<typename T> static QCoro::Task<T> within(Session session, QCoro::Task<T> write)
    {
        if constexpr (std::is_void_v<T>) {
            try {
                co_await std::move(write);
            } catch (const std::exception &) {
                // A refused session stays refused: the store signs out on it.
                if (refusedElsewhere(std::current_exception(), session))
                    throw accountSwitched();
                throw;
            }
            if (!isCurrent(session))
                throw accountSwitched();
        } else {
            std::optional<T> value;
            try {
                value = co_await std::move(write);
            } catch (const std::exception &) {
                // A refused session stays refused: the store signs out on it.
                if (refusedElsewhere(std::current_exception(), session))
                    throw accountSwitched();
                throw;
            }
            if (!isCurrent(session))
                throw accountSwitched();
            co_return std::move(*value);
        }
    }
};
