#pragma once

#include "LocalService.h"

// The next `times` requests to `path` (any request when empty) get `status` and exactly `body`
// instead of the service's own answer.
inline void answerWith(LocalService &service, const QString &path, int status,
                       const QByteArray &body, int times = 1)
{
    service.addFault({.path = path,
                      .kind = status == 200 ? LocalFault::Kind::Body : LocalFault::Kind::Status,
                      .status = status,
                      .body = body,
                      .times = times});
}
