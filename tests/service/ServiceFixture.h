#pragma once

#include "KelvraAPI.h"
#include "LocalService.h"

#include <memory>

// Starts a fresh local service on loopback, with request timeouts at their normal scale.
inline bool startLocalService(std::unique_ptr<LocalService> &service)
{
    KelvraAPI::setTimeoutScale(1.0);
    service = std::make_unique<LocalService>();
    return service->listenOnLoopback();
}

// Stops the service and puts back the normal timeout scale a test may have changed.
inline void stopLocalService(std::unique_ptr<LocalService> &service)
{
    service.reset();
    KelvraAPI::setTimeoutScale(1.0);
}
