#pragma once

#include "AnswerDigest.h"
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

#include <atomic>
#include <memory>
#include <optional>
#include <utility>

class Clock;
class HttpExchange;
class QObject;
class WaitingDispatcher;
class KnownSyncPage;
struct KnownTaskItems;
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
class TaskRecordSink;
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
    // The same request, its answer read as a read's is (a sign-in step or a lookup sent as a
    // write).
    static KelvraRequest readingAnswer(KelvraRequest request);

    QCoro::Task<QJsonObject> get(QString path, QString token, QMap<QString, QString> query,
                                 int timeoutSeconds, CancelToken cancel = {}) const;
    QCoro::Task<QJsonObject> postJSON(QString path, QJsonObject body, std::optional<QString> token,
                                      int timeoutSeconds, CancelToken cancel = {}) const;
    QCoro::Task<QJsonObject> patchJSON(QString path, QJsonObject body, QString token,
                                       CancelToken cancel = {}) const;
    QCoro::Task<QJsonObject> deleteJSON(QString path, QString token, CancelToken cancel = {}) const;
    // One exchange and the one rule by which its answer is read. A success (200 or 201) whose
    // body is one JSON object is read key by key. Any other body of a success is a failure of its
    // own: a read's (KelvraAPIError::Kind::Unreadable), or a write's unconfirmed outcome; only a
    // write's empty body is an empty object, its success saying nothing more.
    QCoro::Task<QJsonObject> send(KelvraRequest request, CancelToken cancel = {}) const;
    // The same exchanges answering a JsonTree, for the large answers of a refresh.
    QCoro::Task<JsonTree> getTree(QString path, QString token, QMap<QString, QString> query,
                                  int timeoutSeconds, CancelToken cancel = {}) const;
    QCoro::Task<JsonTree> sendForTree(KelvraRequest request, CancelToken cancel = {}) const;

    // GET "app/projects" (compact; with the related projects when related is true). An answer
    // whose bytes have the digest `known` is not read again: the reply only says that it repeats
    // them.
    QCoro::Task<ProjectsReply> fetchProjects(QString token, bool related, CancelToken cancel = {},
                                             AnswerDigest known = {}) const;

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
    // what they gave without reading them again; a full sync leaves unread the items that repeat
    // `knownItems` (see TaskSyncResult::readUnread). Without `hashRecords` the records come
    // without their hashes (TaskSyncResult::taskHashes), and without known items without those
    // of their items (itemHashes), for a caller that compares them with no earlier records;
    // such a full sync without known items hands its records to `sink` as they are read, when
    // given (TaskSyncResult::sink).
    QCoro::Task<TaskSyncResult> fetchTasks(QString token, std::optional<qint64> since,
                                           CancelToken cancel, const Clock &clock,
                                           std::shared_ptr<const KnownSyncPage> known,
                                           std::shared_ptr<const KnownTaskItems> knownItems = {},
                                           bool hashRecords = true,
                                           std::shared_ptr<TaskRecordSink> sink = {}) const;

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
        // A success's body under the reading rule of send(); throws when it cannot be read.
        QJsonObject object(bool isRead) const;
        JsonTree tree(bool isRead) const;
        bool isBlank() const;
        // The error for an answer that is no success, with the service's message when it sent one.
        KelvraAPIError failure(const std::optional<QString> &message) const;
    };
    QCoro::Task<Answer> exchange(KelvraRequest request, CancelToken cancel) const;
    // The same exchange run to its end on a thread of its own that has `dispatcher` and a
    // connection pool of its own; `cancel` (and the program's closing) is asked between the
    // dispatcher's waits. `offline` is what the GUI thread last heard of the network (see
    // offlineWatch).
    Answer exchangeWaiting(KelvraRequest request, const CancelToken &cancel,
                           const std::atomic<bool> &offline, WaitingDispatcher &dispatcher) const;
    // Whether the device reports that it is offline, for requests like `request`, kept up to date
    // from the GUI thread for as long as `context` lives, for a thread beside it to ask.
    std::shared_ptr<std::atomic<bool>> offlineWatch(const KelvraRequest &request,
                                                    QObject &context) const;
    // The answer of an exchange that ended; throws its failure as the caller's error.
    static Answer endOf(HttpExchange &exchange, const QUrl &url, bool isWrite,
                        const CancelToken &cancel);
    // The task sync's pages, read one after the other where they arrive.
    TaskSyncResult syncTaskPages(const QString &token, std::optional<qint64> since,
                                 const CancelToken &cancel, const std::atomic<bool> &offline,
                                 const Clock &clock, std::shared_ptr<const KnownSyncPage> known,
                                 std::shared_ptr<const KnownTaskItems> knownItems, bool hashRecords,
                                 std::shared_ptr<TaskRecordSink> sink) const;

    QUrl m_baseURL;
    // The base as requests start from it: encoded, without query or fragment, one slash last.
    QString m_requestBase;
};
