/*
 * Wraps API requests so that a refused token signs out the session it belongs to and a read is
 * returned only to the session that began it. Both are templates, so each source file that uses
 * them includes this header.
 */
#pragma once

#include "SessionStore.h"

#include "KelvraAPIError.h"

#include <QPointer>

template<typename T>
QCoro::Task<T> SessionStore::refusalSignsOut(QCoro::Task<T> request, QString token)
{
    QPointer<SessionStore> self(this);
    try {
        co_return co_await std::move(request);
    } catch (const KelvraAPIError &error) {
        /* The store may be gone when the error arrives; the caller gets the error either way.
           Exceptions of other types pass through untouched. */
        if (self)
            signOutIfRefused(error, token);
        throw;
    }
}

template<typename T>
QCoro::Task<T> SessionStore::readInSession(QCoro::Task<T> request, SessionCheck check)
{
    QPointer<SessionStore> self(this);
    T value = co_await refusalSignsOut(std::move(request), check.token);
    if (!self || !sessionCheckHolds(check))
        throw KelvraAPIError::unauthorized();
    co_return value;
}
