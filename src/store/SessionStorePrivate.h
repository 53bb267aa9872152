#pragma once

#include "SessionStore.h"
#include "StoreAreas.h"
#include "StoreContext.h"

#include <memory>

// What SessionStore is made of: the context its areas share and the areas themselves, each of
// which holds its own state. For the store's face only.
class SessionStorePrivate
{
public:
    SessionStorePrivate(SessionStore &store, SessionStoreEnvironment environment)
        : context(store, std::move(environment))
    { }

    StoreContext context;
    std::unique_ptr<StoreAreas> areas;
};
