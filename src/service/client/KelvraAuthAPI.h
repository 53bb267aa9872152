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
struct AuthenticationAnswer;
struct PhoneChangeRequest;
struct RegistrationRequest;
class JoinOffer;
struct PhoneLookupResult;

// Sign-in and registration. No token unless an argument names one; texts are sent as given.
// Each is one exchange over `api`, which the call copies.
namespace KelvraAuthAPI {

QCoro::Task<AuthenticationAnswer> login(KelvraAPI api, QString account, QString password,
                                        CancelToken cancel = {});
// Ends the session the token belongs to on the service.
QCoro::Task<void> logout(KelvraAPI api, QString token, CancelToken cancel = {});
// Whether an account exists, learnt from how "app/auth/login" refuses the probe password.
QCoro::Task<bool> lookupAccount(KelvraAPI api, QString account, CancelToken cancel = {});
QCoro::Task<void> sendPhoneCode(KelvraAPI api, QString phone, QString captchaToken,
                                CancelToken cancel = {});
QCoro::Task<PhoneLookupResult> lookupPhone(KelvraAPI api, QString phone, CancelToken cancel = {});
// Binds the number to the signed-in account with a session token, else signs in.
QCoro::Task<AuthenticationAnswer> submitPhoneCode(KelvraAPI api, QString phone, QString code,
                                                  std::optional<QString> sessionToken,
                                                  CancelToken cancel = {});
QCoro::Task<bool> lookupEmail(KelvraAPI api, QString email, CancelToken cancel = {});
// Signs in when the code is empty, else sets the password proven by the code.
QCoro::Task<AuthenticationAnswer> submitPhonePassword(KelvraAPI api, QString phone,
                                                      QString password, QString code,
                                                      CancelToken cancel = {});
QCoro::Task<void> sendEmailCode(KelvraAPI api, QString email, CancelToken cancel = {});
QCoro::Task<AuthenticationAnswer> registerAccount(KelvraAPI api, RegistrationRequest request,
                                                  CancelToken cancel = {});
QCoro::Task<AuthenticationAnswer> changePhone(KelvraAPI api, QString token,
                                              PhoneChangeRequest request, CancelToken cancel = {});
QCoro::Task<void> checkPhoneChangeCode(KelvraAPI api, QString token, QString code,
                                       CancelToken cancel = {});
QCoro::Task<AuthenticationAnswer> createOrganization(KelvraAPI api, QString token, QString orgName,
                                                     QString personName, QString avatar,
                                                     CancelToken cancel = {});
QCoro::Task<QList<JoinOffer>> fetchJoinOffers(KelvraAPI api, QString email, QString code,
                                              CancelToken cancel = {});
// The offers open to the signed-in account.
QCoro::Task<QList<JoinOffer>> fetchAccountJoinOffers(KelvraAPI api, QString token,
                                                     CancelToken cancel = {});
// Absent when the answer carries no readable viewer.
QCoro::Task<std::optional<AuthenticationAnswer>> joinOrganization(KelvraAPI api, QString token,
                                                                  QString orgId, QString personName,
                                                                  QString avatar,
                                                                  CancelToken cancel = {});
QCoro::Task<std::optional<AuthenticationAnswer>>
joinOrganizationWithCode(KelvraAPI api, QString token, QString joinCode, QString personName,
                         QString avatar, CancelToken cancel = {});
// The build's probe password of the account lookup.
QString accountProbePassword();

} // namespace KelvraAuthAPI
