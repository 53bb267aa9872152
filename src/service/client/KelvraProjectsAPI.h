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
struct KelvraProjectRecord;
struct KelvraVideoRecord;
struct ProjectOptions;
struct AppCustomerRecord;
struct CustomerRequest;
struct ProjectOptionRequest;
struct ProjectRequest;
struct VideoUpdateRequest;

// Projects, their option catalogue, published videos and customers.
// Each is one exchange over `api`, which the call copies.
namespace KelvraProjectsAPI {

// POST "app/projects"; "项目没写下" without a readable record.
QCoro::Task<KelvraProjectRecord> saveProject(KelvraAPI api, QString token, ProjectRequest request,
                                             CancelToken cancel = {});
// PATCH "app/projects/<id>"; "项目没写下" without a readable record.
QCoro::Task<KelvraProjectRecord> updateProject(KelvraAPI api, QString token, QString projectId,
                                               ProjectRequest request, CancelToken cancel = {});
// POST "app/project-options"; the answer must be a whole catalogue.
QCoro::Task<ProjectOptions> saveProjectOptions(KelvraAPI api, QString token,
                                               ProjectOptionRequest request,
                                               CancelToken cancel = {});
// The capability probe, then DELETE "app/projects/<id>/trash".
QCoro::Task<void> trashProject(KelvraAPI api, QString token, QString projectId,
                               CancelToken cancel = {});
// GET "app/videos"; each filter is sent only when given and not empty.
QCoro::Task<QList<KelvraVideoRecord>> fetchVideos(KelvraAPI api, QString token,
                                                  std::optional<QString> projectId = {},
                                                  std::optional<QString> gift = {},
                                                  CancelToken cancel = {});
QCoro::Task<QList<AppCustomerRecord>> fetchCustomers(KelvraAPI api, QString token,
                                                     CancelToken cancel = {});
// The capability probe, then DELETE "app/customers/<id>/trash".
QCoro::Task<void> trashCustomer(KelvraAPI api, QString token, QString customerId,
                                CancelToken cancel = {});
// "客户没写下" without a readable customer.
QCoro::Task<AppCustomerRecord> createCustomer(KelvraAPI api, QString token, CustomerRequest request,
                                              CancelToken cancel = {});
QCoro::Task<AppCustomerRecord> updateCustomer(KelvraAPI api, QString token, QString customerId,
                                              CustomerRequest request, CancelToken cancel = {});
// Marks a published video as a gift or not; "发布记录没写下" without a readable record.
QCoro::Task<void> updateVideoGift(KelvraAPI api, QString token, QString videoId, bool gift,
                                  CancelToken cancel = {});
// PATCH "app/videos/<id>" with the changed fields; "发布记录没写下" without a readable record.
QCoro::Task<void> updateVideo(KelvraAPI api, QString token, QString videoId,
                              VideoUpdateRequest request, CancelToken cancel = {});
// The capability probe, then DELETE "app/videos/<id>/trash".
QCoro::Task<void> trashVideo(KelvraAPI api, QString token, QString videoId,
                             CancelToken cancel = {});

} // namespace KelvraProjectsAPI
