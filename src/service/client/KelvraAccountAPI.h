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
struct KelvraViewer;
class AccountDeletionChoice;
struct AccountDeletionRequirement;
struct EmailChangeRequest;
struct FaultReport;
struct ProfileEmailCodeRequest;
struct ProfileUpdate;

// The account's profile, e-mail, deletion plan, fault report and push registration.
// Each is one exchange over `api`, which the call copies.
namespace KelvraAccountAPI {

QCoro::Task<void> checkProfileEmailCode(KelvraAPI api, QString token, QString oldCode,
                                        CancelToken cancel = {});
QCoro::Task<void> sendProfileEmailCode(KelvraAPI api, QString token,
                                       ProfileEmailCodeRequest request, CancelToken cancel = {});
// PATCH "app/me"; both answer the stored viewer, "没写下" without a readable one.
QCoro::Task<KelvraViewer> updateProfile(KelvraAPI api, QString token, ProfileUpdate update,
                                        CancelToken cancel = {});
QCoro::Task<KelvraViewer> changeEmail(KelvraAPI api, QString token, EmailChangeRequest request,
                                      CancelToken cancel = {});
QCoro::Task<QList<AccountDeletionRequirement>> fetchDeletionPlan(KelvraAPI api, QString token,
                                                                 CancelToken cancel = {});
QCoro::Task<void> sendFaultReport(KelvraAPI api, QString token, FaultReport report,
                                  CancelToken cancel = {});
QCoro::Task<bool> registerPushDevice(KelvraAPI api, QString token, QString deviceToken,
                                     QString environment, CancelToken cancel = {});
// Succeeds only when the service confirms "deleted".
QCoro::Task<void> deleteAccount(KelvraAPI api, QString token, QList<AccountDeletionChoice> choices,
                                CancelToken cancel = {});

} // namespace KelvraAccountAPI
