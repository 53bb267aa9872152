#pragma once

#include "CancelToken.h"
#include "JsonTree.h"
#include "KelvraRequest.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <utility>

class Clock;
class KnownSyncPage;
struct ProjectsReply;
struct ViewerReply;
// Viewer, refresh reads, task sync, task and trash operations.
class QDateTime;
struct AppTrashRecord;
struct EditSubmissionReply;
struct KelvraPerson;
struct KelvraTaskRecord;
struct KelvraViewer;
struct TaskCompletionReply;
struct TaskSyncResult;
class AccountDeletionChoice;
struct AccountDeletionRequirement;
struct AuthenticationAnswer;
struct EmailChangeRequest;
struct FaultReport;
struct PhoneChangeRequest;
struct ProfileEmailCodeRequest;
struct ProfileUpdate;
struct RegistrationRequest;
struct StaffLeaveRequest;
struct StaffUpdate;
class JoinOffer;
struct PhoneLookupResult;
struct KelvraProjectRecord;
struct KelvraVideoRecord;
struct ProjectOptions;
struct AppCustomerRecord;
struct AppDepartment;
struct AppInvite;
struct AppLeavePreview;
struct AppStaffRecord;
struct CompanyReply;
// Film studies and finance.
struct FilmStudyRecord;
struct FilmStudyDeletion;
struct AppReceiptRecord;
struct AppFinanceTaskChoice;
// Typed request bodies and answers of the work areas.
struct CustomerRequest;
struct FilmStudyRequest;
struct FinanceTransactionRequest;
struct ProjectOptionRequest;
struct ProjectRequest;
struct StageCompletionRequest;
struct TaskCreationRequest;
struct TaskDetailDraft;
struct TaskPatchReply;
struct TaskTextsRequest;

class KelvraAPIError;

// Client of the business API: the request forms and the one send step.
// A value holding the base URL; each call is one exchange of HttpExchange, never sent twice.
class KelvraAPI
{
public:
    static constexpr int patchTimeoutSeconds = 45;
    static constexpr int deleteTimeoutSeconds = 15;
    static constexpr int defaultIdleTimeoutSeconds = 20;
    static constexpr int exchangeLimitSeconds = 60;
    // The largest answer body read: many times a full sync page or projects answer of a large
    // organisation (a few megabytes), small enough that a runaway answer cannot exhaust memory.
    static constexpr qint64 answerLimitBytes = 64 * 1024 * 1024;

    KelvraAPI() = default;
    explicit KelvraAPI(QUrl baseURL);

    QUrl baseURL() const { return m_baseURL; }

    // The request forms.
    static KelvraRequest getRequest(const QString &path, const QString &token,
                                    const QMap<QString, QString> &query, int timeoutSeconds);
    static KelvraRequest postRequest(const QString &path, const QJsonObject &body,
                                     const std::optional<QString> &token, int timeoutSeconds);
    static KelvraRequest patchRequest(const QString &path, const QJsonObject &body,
                                      const QString &token);
    static KelvraRequest deleteRequest(const QString &path, const QString &token);

    QCoro::Task<QJsonObject> get(QString path, QString token, QMap<QString, QString> query,
                                 int timeoutSeconds, CancelToken cancel = {}) const;
    QCoro::Task<QJsonObject> postJSON(QString path, QJsonObject body, std::optional<QString> token,
                                      int timeoutSeconds, CancelToken cancel = {}) const;
    QCoro::Task<QJsonObject> patchJSON(QString path, QJsonObject body, QString token,
                                       CancelToken cancel = {}) const;
    QCoro::Task<QJsonObject> deleteJSON(QString path, QString token, CancelToken cancel = {}) const;
    QCoro::Task<QJsonObject> send(KelvraRequest request, CancelToken cancel = {}) const;
    // The same exchanges answering a JsonTree, for the large answers of a refresh.
    QCoro::Task<JsonTree> getTree(QString path, QString token, QMap<QString, QString> query,
                                  int timeoutSeconds, CancelToken cancel = {}) const;
    QCoro::Task<JsonTree> sendForTree(KelvraRequest request, CancelToken cancel = {}) const;

    // GET "app/projects" (compact; with the related projects when related is true). An answer
    // whose bytes are `known` is not read again: the reply only says that it repeats them.
    QCoro::Task<ProjectsReply> fetchProjects(QString token, bool related, CancelToken cancel = {},
                                             QByteArray known = {}) const;

    // Projects, option catalogue, published videos and customers.
    // POST "app/projects"; "项目没写下" without a readable record.
    QCoro::Task<KelvraProjectRecord> saveProject(QString token, ProjectRequest request,
                                                 CancelToken cancel = {}) const;
    // PATCH "app/projects/<id>"; "项目没写下" without a readable record.
    QCoro::Task<KelvraProjectRecord> updateProject(QString token, QString projectId,
                                                   ProjectRequest request,
                                                   CancelToken cancel = {}) const;
    // POST "app/project-options"; the answer must be a whole catalogue.
    QCoro::Task<ProjectOptions> saveProjectOptions(QString token, ProjectOptionRequest request,
                                                   CancelToken cancel = {}) const;
    // The capability probe, then DELETE "app/projects/<id>/trash".
    QCoro::Task<void> trashProject(QString token, QString projectId, CancelToken cancel = {}) const;
    // GET "app/videos"; each filter is sent only when given and not empty.
    QCoro::Task<QList<KelvraVideoRecord>> fetchVideos(QString token,
                                                      std::optional<QString> projectId = {},
                                                      std::optional<QString> gift = {},
                                                      CancelToken cancel = {}) const;
    QCoro::Task<QList<AppCustomerRecord>> fetchCustomers(QString token,
                                                         CancelToken cancel = {}) const;
    // The capability probe, then DELETE "app/customers/<id>/trash".
    QCoro::Task<void> trashCustomer(QString token, QString customerId,
                                    CancelToken cancel = {}) const;
    // "客户没写下" without a readable customer.
    QCoro::Task<AppCustomerRecord> createCustomer(QString token, CustomerRequest request,
                                                  CancelToken cancel = {}) const;
    QCoro::Task<AppCustomerRecord> updateCustomer(QString token, QString customerId,
                                                  CustomerRequest request,
                                                  CancelToken cancel = {}) const;
    // Marks a published video as a gift or not; "发布记录没写下" without a readable record.
    QCoro::Task<void> updateVideoGift(QString token, QString videoId, bool gift,
                                      CancelToken cancel = {}) const;
    // The capability probe, then DELETE "app/videos/<id>/trash".
    QCoro::Task<void> trashVideo(QString token, QString videoId, CancelToken cancel = {}) const;

    // The organisation: company, join code, invitations, departments, staff.
    QCoro::Task<CompanyReply> fetchCompany(QString token, CancelToken cancel = {}) const;
    // The name the service stored.
    QCoro::Task<QString> renameCompany(QString token, QString name, CancelToken cancel = {}) const;
    // An invitation carrying only the new join code.
    QCoro::Task<AppInvite> renewJoinCode(QString token, CancelToken cancel = {}) const;
    QCoro::Task<AppInvite> inviteByPhone(QString token, QString phone, QString departmentId,
                                         std::optional<QString> title = {},
                                         CancelToken cancel = {}) const;
    QCoro::Task<void> revokeInvite(QString token, QString code, CancelToken cancel = {}) const;
    // Sends the name and the permissions only.
    QCoro::Task<AppDepartment> updateDepartment(QString token, AppDepartment department,
                                                CancelToken cancel = {}) const;
    QCoro::Task<AppDepartment> createDepartment(QString token, QString name,
                                                std::optional<QString> parentId = {},
                                                CancelToken cancel = {}) const;
    QCoro::Task<void> deleteDepartment(QString token, QString departmentId,
                                       CancelToken cancel = {}) const;
    QCoro::Task<QList<AppStaffRecord>> fetchStaff(QString token, CancelToken cancel = {}) const;
    QCoro::Task<AppLeavePreview> fetchLeavePreview(QString token, QString staffId,
                                                   CancelToken cancel = {}) const;
    // PATCH "app/staff/<id>"; "权限没写下" without a readable record.
    QCoro::Task<AppStaffRecord> updateStaff(QString token, StaffUpdate update,
                                            CancelToken cancel = {}) const;
    QCoro::Task<void> submitStaffLeave(QString token, StaffLeaveRequest request,
                                       CancelToken cancel = {}) const;

    // Sign-in and registration. No token unless an argument names one; texts are sent as given.
    QCoro::Task<AuthenticationAnswer> login(QString account, QString password,
                                            CancelToken cancel = {}) const;
    // Ends the session the token belongs to on the service.
    QCoro::Task<void> logout(QString token, CancelToken cancel = {}) const;
    // Whether an account exists, learnt from how "app/auth/login" refuses the probe password.
    QCoro::Task<bool> lookupAccount(QString account, CancelToken cancel = {}) const;
    QCoro::Task<void> sendPhoneCode(QString phone, QString captchaToken,
                                    CancelToken cancel = {}) const;
    QCoro::Task<PhoneLookupResult> lookupPhone(QString phone, CancelToken cancel = {}) const;
    // Binds the number to the signed-in account with a session token, else signs in.
    QCoro::Task<AuthenticationAnswer> submitPhoneCode(QString phone, QString code,
                                                      std::optional<QString> sessionToken,
                                                      CancelToken cancel = {}) const;
    QCoro::Task<bool> lookupEmail(QString email, CancelToken cancel = {}) const;
    // Signs in when the code is empty, else sets the password proven by the code.
    QCoro::Task<AuthenticationAnswer> submitPhonePassword(QString phone, QString password,
                                                          QString code,
                                                          CancelToken cancel = {}) const;
    QCoro::Task<void> sendEmailCode(QString email, CancelToken cancel = {}) const;
    QCoro::Task<AuthenticationAnswer> registerAccount(RegistrationRequest request,
                                                      CancelToken cancel = {}) const;
    QCoro::Task<AuthenticationAnswer> changePhone(QString token, PhoneChangeRequest request,
                                                  CancelToken cancel = {}) const;
    QCoro::Task<void> checkPhoneChangeCode(QString token, QString code,
                                           CancelToken cancel = {}) const;
    QCoro::Task<AuthenticationAnswer> createOrganization(QString token, QString orgName,
                                                         QString personName, QString avatar,
                                                         CancelToken cancel = {}) const;
    QCoro::Task<QList<JoinOffer>> fetchJoinOffers(QString email, QString code,
                                                  CancelToken cancel = {}) const;
    // The offers open to the signed-in account.
    QCoro::Task<QList<JoinOffer>> fetchAccountJoinOffers(QString token,
                                                         CancelToken cancel = {}) const;
    // Absent when the answer carries no readable viewer.
    QCoro::Task<std::optional<AuthenticationAnswer>>
    joinOrganization(QString token, QString orgId, QString personName, QString avatar,
                     CancelToken cancel = {}) const;
    QCoro::Task<std::optional<AuthenticationAnswer>>
    joinOrganizationWithCode(QString token, QString joinCode, QString personName, QString avatar,
                             CancelToken cancel = {}) const;
    // The build's probe password of the account lookup.
    static QString accountProbePassword();

    // Account.
    QCoro::Task<void> checkProfileEmailCode(QString token, QString oldCode,
                                            CancelToken cancel = {}) const;
    QCoro::Task<void> sendProfileEmailCode(QString token, ProfileEmailCodeRequest request,
                                           CancelToken cancel = {}) const;
    // PATCH "app/me"; both answer the stored viewer, "没写下" without a readable one.
    QCoro::Task<KelvraViewer> updateProfile(QString token, ProfileUpdate update,
                                            CancelToken cancel = {}) const;
    QCoro::Task<KelvraViewer> changeEmail(QString token, EmailChangeRequest request,
                                          CancelToken cancel = {}) const;
    QCoro::Task<QList<AccountDeletionRequirement>> fetchDeletionPlan(QString token,
                                                                     CancelToken cancel = {}) const;
    QCoro::Task<void> sendFaultReport(QString token, FaultReport report,
                                      CancelToken cancel = {}) const;
    QCoro::Task<bool> registerPushDevice(QString token, QString deviceToken, QString environment,
                                         CancelToken cancel = {}) const;
    // Succeeds only when the service confirms "deleted".
    QCoro::Task<void> deleteAccount(QString token, QList<AccountDeletionChoice> choices,
                                    CancelToken cancel = {}) const;

    // The viewer, the collaboration stamp and the people directory.
    // GET "app/me"; "请重新登录" when the answer holds no readable "viewer".
    QCoro::Task<KelvraViewer> fetchViewer(QString token, CancelToken cancel = {}) const;
    // The same, keeping the answer's bytes; an answer whose bytes are `known` (not empty) is not
    // read again.
    QCoro::Task<ViewerReply> fetchViewerReply(QString token, CancelToken cancel,
                                              QByteArray known) const;
    // GET "app/collab": the change stamp and the task cursor, 0 when absent.
    QCoro::Task<std::pair<qint64, qint64>> fetchCollabStamp(QString token,
                                                            CancelToken cancel = {}) const;
    // GET "app/people": the members of the directory and the people who have left.
    QCoro::Task<std::pair<QList<KelvraPerson>, QList<KelvraPerson>>>
    fetchPeople(QString token, CancelToken cancel = {}) const;

    // GET "app/tasks": the changes since a cursor in one request, or without one every page.
    QCoro::Task<TaskSyncResult> fetchTasks(QString token, std::optional<qint64> since,
                                           CancelToken cancel = {}) const;
    // The same as the refresh reads it: notices without a time of their own are dated by `clock`
    // (which outlives the call), and an incremental sync answered with the bytes of `known` takes
    // what they gave without reading them again.
    QCoro::Task<TaskSyncResult> fetchTasks(QString token, std::optional<qint64> since,
                                           CancelToken cancel, const Clock &clock,
                                           std::shared_ptr<const KnownSyncPage> known) const;

    // Task operations on "app/tasks/<id>".
    QCoro::Task<std::optional<KelvraPerson>> updateTaskAssignee(QString token, QString taskId,
                                                                QString assigneeId,
                                                                std::optional<qint64> version,
                                                                CancelToken cancel = {}) const;
    QCoro::Task<QDateTime> updateTaskDueAt(QString token, QString taskId, QDateTime dueAt,
                                           std::optional<qint64> version,
                                           CancelToken cancel = {}) const;
    QCoro::Task<TaskCompletionReply> completeShoot(QString token, QString taskId,
                                                   QStringList assigneeIds, QStringList itemIds,
                                                   QList<QDateTime> dueAts, QStringList titles,
                                                   bool handoff, CancelToken cancel = {}) const;
    QCoro::Task<EditSubmissionReply> submitEdit(QString token, QString taskId, QStringList itemIds,
                                                std::optional<QDateTime> dueAt,
                                                std::optional<QList<QDateTime>> dueAts,
                                                QStringList covers, QStringList captions,
                                                bool handoff, CancelToken cancel = {}) const;
    QCoro::Task<TaskCompletionReply> passScreen(QString token, QString taskId,
                                                std::optional<qint64> version,
                                                CancelToken cancel = {}) const;
    QCoro::Task<TaskCompletionReply> dispatchTask(QString token, QString taskId, QString assigneeId,
                                                  QDateTime dueAt, QStringList itemIds,
                                                  CancelToken cancel = {}) const;
    QCoro::Task<KelvraTaskRecord> fetchTask(QString token, QString taskId,
                                            CancelToken cancel = {}) const;
    QCoro::Task<QList<KelvraTaskRecord>> publishTask(QString token, QString taskId,
                                                     QList<QMap<QString, QString>> items,
                                                     std::optional<qint64> version,
                                                     CancelToken cancel = {}) const;
    QCoro::Task<KelvraTaskRecord> restoreTask(QString token, QString taskId,
                                              CancelToken cancel = {}) const;
    // Runs the capability probe first.
    QCoro::Task<void> trashTask(QString token, QString taskId, CancelToken cancel = {}) const;
    // The task's history: one line per entry.
    QCoro::Task<QStringList> fetchTaskHistory(QString token, QString taskId,
                                              CancelToken cancel = {}) const;
    // "添加未确认" unless the answer lists the created tasks.
    QCoro::Task<QList<KelvraTaskRecord>> createTask(QString token, TaskCreationRequest request,
                                                    CancelToken cancel = {}) const;
    // "终止未确认" without the terminated record.
    QCoro::Task<KelvraTaskRecord> terminateTask(QString token, QString taskId, QString reason,
                                                CancelToken cancel = {}) const;
    QCoro::Task<TaskCompletionReply> completeStage(QString token, QString taskId,
                                                   StageCompletionRequest request,
                                                   CancelToken cancel = {}) const;
    // "退回结果尚未确认，请刷新核对" without the returned record.
    QCoro::Task<KelvraTaskRecord> returnScreen(QString token, QString taskId, QString reason,
                                               qint64 expectedVersion,
                                               CancelToken cancel = {}) const;
    // PATCH "app/tasks/<id>" with the fields in which the drafts differ, the person, the
    // deadline or the texts; the answer's top-level fields.
    QCoro::Task<TaskPatchReply> patchTaskDraft(QString token, QString taskId,
                                               TaskDetailDraft edited, TaskDetailDraft starting,
                                               CancelToken cancel = {}) const;
    QCoro::Task<TaskPatchReply> patchTaskAssignee(QString token, QString taskId, QString assigneeId,
                                                  std::optional<qint64> version,
                                                  CancelToken cancel = {}) const;
    QCoro::Task<TaskPatchReply> patchTaskDueAt(QString token, QString taskId, QDateTime dueAt,
                                               std::optional<qint64> version,
                                               CancelToken cancel = {}) const;
    QCoro::Task<TaskPatchReply> patchTaskTexts(QString token, QString taskId,
                                               TaskTextsRequest request,
                                               CancelToken cancel = {}) const;
    // "app/tasks/" + the id as one path segment + suffix.
    static QString taskPath(const QString &taskId, const QString &suffix = {});

    // The trash and completed tasks; both run the capability probe first.
    QCoro::Task<QList<AppTrashRecord>> fetchTrash(QString token, CancelToken cancel = {}) const;
    QCoro::Task<void> deleteCompletedTasks(QString token, QStringList taskIds,
                                           CancelToken cancel = {}) const;
    QCoro::Task<void> restoreTrashItem(QString token, QString itemId,
                                       CancelToken cancel = {}) const;
    // The capability probe, then DELETE "app/trash/<id>".
    QCoro::Task<void> deleteTrashItem(QString token, QString itemId, CancelToken cancel = {}) const;
    // The capability probe, then the purge of the whole trash.
    QCoro::Task<void> purgeTrash(QString token, CancelToken cancel = {}) const;

    // Film studies under "app/film-studies". Records are decoded strictly; a record that does
    // not decode throws RecordDecodingError.
    QCoro::Task<QList<FilmStudyRecord>> fetchFilmStudies(QString token,
                                                         CancelToken cancel = {}) const;
    // POST a new record (no id) or PATCH an existing one.
    QCoro::Task<FilmStudyRecord> saveFilmStudy(QString token, std::optional<QString> id,
                                               FilmStudyRequest request,
                                               CancelToken cancel = {}) const;
    // DELETE with the record's version in a JSON body; the answer must confirm with "ok".
    QCoro::Task<FilmStudyDeletion> deleteFilmStudy(QString token, FilmStudyRecord record,
                                                   CancelToken cancel = {}) const;
    QCoro::Task<FilmStudyRecord> restoreFilmStudy(QString token, QString id, qint64 version,
                                                  CancelToken cancel = {}) const;
    static KelvraRequest filmStudyDeletionRequest(const QString &token, const QString &id,
                                                  qint64 version);

    // The finance ledger under "app/finance/". Amounts are integer cents.
    QCoro::Task<QList<AppReceiptRecord>> fetchTransactions(QString token,
                                                           CancelToken cancel = {}) const;
    // A request with an allocation method is sent only when the ledger read reports
    // "allocationSupported"; the answer's content is not read.
    QCoro::Task<void> saveTransaction(QString token, std::optional<QString> id,
                                      FinanceTransactionRequest request,
                                      CancelToken cancel = {}) const;
    QCoro::Task<QList<AppFinanceTaskChoice>> fetchFinanceTaskChoices(QString token,
                                                                     CancelToken cancel = {}) const;
    // Reads the categories, or adds one when a name is given; either way the list comes back.
    QCoro::Task<QStringList> fetchFinanceCategories(QString token, std::optional<QString> name,
                                                    CancelToken cancel = {}) const;
    // The capability probe, then DELETE "app/finance/transactions/<id>/trash".
    QCoro::Task<void> trashFinanceTransaction(QString token, QString id,
                                              CancelToken cancel = {}) const;

    // Fails unless "app/me" lists the "trash-v1" capability.
    QCoro::Task<void> requireCapability(QString token, CancelToken cancel = {}) const;

    // An id as one percent-encoded path segment; throws for an empty id, "." or "..".
    static QString pathSegment(const QString &id);
    // The URL a request goes to.
    QUrl requestURL(const KelvraRequest &request) const;

    // Tests shorten every time-out by this factor (1 in the program).
    static void setTimeoutScale(double scale);
    static double timeoutScale();

private:
    // What the service answered to one request.
    struct Answer
    {
        int status = 0;
        QByteArray body;
        QString path;

        bool isSuccess() const { return status == 200 || status == 201; }
        // The error for an answer that is no success, with the service's message when it sent one.
        KelvraAPIError failure(const std::optional<QString> &message) const;
    };
    QCoro::Task<Answer> exchange(KelvraRequest request, CancelToken cancel) const;

    QUrl m_baseURL;
};
