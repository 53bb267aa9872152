#pragma once

#include "CancelToken.h"

#include <QString>

#include <QCoro/QCoroTask>

class KelvraAPI;

// The guarded DELETE of the trash operations: the capability probe, then the deletion. Callers
// build the path first, so that a bad id sends nothing, not even the probe.
QCoro::Task<void> sendTrashDeletion(const KelvraAPI &api, QString path, QString token,
                                    CancelToken cancel);
