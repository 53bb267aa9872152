#pragma once

#include "SessionStore.h"
#include "SessionStorePrivate.h"

// Emits `changed` once when the outermost batch closes with changes. Shared by the store's
// source files only.
class SessionStore::ChangeBatch
{
public:
    explicit ChangeBatch(SessionStore *store)
        : m_store(store)
    {
        ++m_store->d->m_batchDepth;
    }
    ~ChangeBatch() { m_store->closeBatch(); }

    ChangeBatch(const ChangeBatch &) = delete;
    ChangeBatch &operator=(const ChangeBatch &) = delete;

private:
    SessionStore *m_store;
};
