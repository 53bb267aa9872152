#pragma once

#include "CancelToken.h"
#include "KelvraAPI.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

class QDateTime;
struct AppTrashRecord;

// The trash and completed tasks; both run the capability probe first.
// Each is one exchange over `api`, which the call copies.
namespace KelvraTrashAPI {

QCoro::Task<QList<AppTrashRecord>> fetchTrash(KelvraAPI api, QString token,
                                              CancelToken cancel = {});
QCoro::Task<void> deleteCompletedTasks(KelvraAPI api, QString token, QStringList taskIds,
                                       CancelToken cancel = {});
QCoro::Task<void> restoreTrashItem(KelvraAPI api, QString token, QString itemId,
                                   CancelToken cancel = {});
// The capability probe, then DELETE "app/trash/<id>".
QCoro::Task<void> deleteTrashItem(KelvraAPI api, QString token, QString itemId,
                                  CancelToken cancel = {});
// The capability probe, then the purge of the whole trash.
QCoro::Task<void> purgeTrash(KelvraAPI api, QString token, CancelToken cancel = {});

} // namespace KelvraTrashAPI
