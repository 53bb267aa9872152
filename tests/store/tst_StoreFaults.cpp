/*
 * Runs a table of store operations against a set of service faults and checks the text shown, the
 * session, the published data and the busy marks. operations() builds the table, addRows() turns
 * it into rows of an index and a fault, and checkFault() looks the operation up again, runs it
 * through capture() and compares a Snapshot taken before with the store afterwards. The expected
 * ending follows from the fault and is then corrected by the flags of the Operation. A further
 * operation therefore needs a table entry with the right flags, not a test of its own.
 */
#include "AccountDeletionChoice.h"
#include "AccountOperations.h"
#include "AppCustomerRecord.h"
#include "AppDepartment.h"
#include "AppFinanceTaskChoice.h"
#include "AppReceiptRecord.h"
#include "AppStaffRecord.h"
#include "AppTrashRecord.h"
#include "ArchiveOperations.h"
#include "CustomerOperations.h"
#include "FilmStudyDeletion.h"
#include "FilmStudyOperations.h"
#include "FilmStudyRecord.h"
#include "FilmStudyRequest.h"
#include "FinanceOperations.h"
#include "FinanceTransactionRequest.h"
#include "JoinOffer.h"
#include "KelvraVideoRecord.h"
#include "AppInvite.h"
#include "AppLeavePreview.h"
#include "CompanyReply.h"
#include "KelvraAPI.h"
#include "KelvraTaskRecord.h"
#include "OrganisationOperations.h"
#include "ProjectOperations.h"
#include "ProjectOptionRequest.h"
#include "ProjectOptions.h"
#include "ProjectPerson.h"
#include "ProjectRequest.h"
#include "RecordDecodingError.h"
#include "RegistrationConsent.h"
#include "SignInOperations.h"
#include "StoreFailure.h"
#include "StoreFixture.h"
#include "TaskDetailDraft.h"
#include "TaskOperations.h"
#include "TaskStageOperations.h"

#include <QtTest>

#include <functional>

namespace {

// The faults every store operation meets on the request it depends on.
enum class Fault {
    TimedOut,
    // Expects the same texts as CutInTransfer: both count as a lost connection, whether or not
    // part of an answer came.
    Dropped,
    ServerMessage, // 500 with {"message": ...}
    ServerBare, // 500 with an empty body
    NotJson, // 200 with an HTML page, as a captive portal answers
    CutOff, // 200 with JSON that stops half way
    BadBytes, // 200 with an object holding text that is not valid UTF-8
    HugeNumber, // 200 with an object holding a number no double holds
    TooDeep, // 200 with an object nested deeper than the readers allow
    EmptyBody, // 200 with nothing at all
    CutInTransfer, // 200 whose body stops half way through its declared length
    Refused, // 401 while the token that was sent is still the session's
    RefusedAfterSwitch, // 401 that arrives after another member signed in
};

// These texts are compared exactly. A write that was cut short may have taken effect, so its text
// asks the member to refresh and check; a read changed nothing, so its text just asks for another
// try.
const QString timedOutWrite = QStringLiteral("请求超时，操作结果尚未确认，请刷新核对");
const QString timedOutRead = QStringLiteral("读取超时，请稍后重试");
const QString droppedWrite = QStringLiteral("连接中断，操作结果尚未确认，请刷新核对");
const QString droppedRead = QStringLiteral("连接中断，请检查网络后重试");
// A service message that names none of the uncertain-outcome words.
const QString serverMessage = QStringLiteral("服务器出错了");
const QString bareFailure = QStringLiteral("请求失败，请稍后重试");
const QString signInFirst = QStringLiteral("请先登录");
const QString switched = QStringLiteral("账号已切换，请重新打开任务");
const QString noNetwork = QStringLiteral("无网络");
// A write whose success body it cannot read: the store keeps what the service last said.
const QString unconfirmedWrite = QStringLiteral("操作结果尚未确认，请刷新核对");
// A read whose success body it cannot read: the area keeps what it held.
const QString unreadableRead = QStringLiteral("服务器的回复无法读取，请稍后重试");
const QByteArray portalPage = "<!DOCTYPE html><html><body>请先登录热点</body></html>";

// The bodies of a success that no reader accepts.
QByteArray unreadableBody(Fault fault)
{
    // isUnreadable relies on this switch: a fault counts as unreadable when a body is given for it
    // here. EmptyBody falls to the default and is told apart by checkFault.
    switch (fault) {
    case Fault::NotJson:
        return portalPage;
    case Fault::CutOff:
        return R"({"items":[{"id":"t-05","title":"半)";
    case Fault::BadBytes:
        // C3 opens a two-byte character in UTF-8, but 28 is a plain "(" and cannot continue it.
        // The JSON around it is complete, so the text is the only thing wrong.
        return "{\"items\":[],\"name\":\"\xC3\x28\",\"id\":\"x\"}";
    case Fault::HugeNumber:
        // The largest double is about 1.8e308, so 1e400 does not fit. The empty items list is
        // valid, which leaves the number as the only reason to fail.
        return R"({"items":[],"version":1e400})";
    case Fault::TooDeep:
        // As many brackets are closed as are opened, 1100 each, so the JSON is well formed and its
        // depth alone is the trouble.
        return "{\"items\":" + QByteArray(1100, '[') + QByteArray(1100, ']') + "}";
    default:
        return {};
    }
}

// True for NotJson, CutOff, BadBytes, HugeNumber and TooDeep. It is false for EmptyBody, since a
// write may take an empty answer as success.
bool isUnreadable(Fault fault)
{
    return !unreadableBody(fault).isEmpty();
}

// Any text of the strict record decoder, which names the key it stopped at.
const QString decodingFailure = QStringLiteral("*");

// What an operation ended with.
struct Result
{
    bool finished = false;
    bool threw = false;
    // Also set when an optional<bool> came back without a value: the operation failed but told it
    // by its result and not by an exception.
    bool returnedFalse = false;
    // Filled in only for an exception that is a store failure; a decoding error leaves it empty.
    std::optional<StoreFailure::Kind> kind;
    QString key; // the error's text, else the message the store kept
    bool decodingFailure = false;
    bool otherFailure = false; // cancelled or another exception
};

enum class Access { Read, Write };

// One store operation that talks to the service.
struct Operation
{
    QString name;
    // checkFault also requires at least one request to this path, except after a switch of
    // account, so a wrong path shows up as "the fault was not met".
    QString path; // the request the fault is put on
    // Decides between the read and the write text when the answer is late or lost. readsAnswer
    // affects only how an answer that did arrive is judged.
    Access access = Access::Write;
    std::function<QCoro::Task<bool>(StoreFixture &)> run; // false: failed without throwing
    // What a write answered by a 200 without a body reports; empty when its success asks for no
    // confirmation. (A read's empty answer is unreadable, as is any body no reader accepts.)
    QString emptyBody {};
    // With this set, checkFault expects "无网络" as writeError after a failure whose outcome is
    // unknown. Without it, writeError must stay empty whatever happens.
    bool writeFrame = false; // runs inside the write frame, which keeps writeError
    // For operations that report a 401 but leave the session alone. For the others, a refusal of
    // the current token must end in a guest store without tasks.
    bool keepsSessionOn401 = false;
    // Shows no failure at all (the task reload answers false, the push registration is quiet).
    bool silent = false;
    // Refreshes after a failure whichever account is signed in by then.
    bool refreshesAnyAccount = false;
    // Runs before any sign-in (the sign-in steps themselves).
    bool signedOut = false;
    // Runs before the snapshot (reads the operation needs, such as the deletion plan).
    std::function<void(StoreFixture &)> prepare {};
    // What else the operation must have left as it was, beside the published lists.
    std::function<bool(const StoreFixture &)> nothingApplied {};
    // Per fault, when the operation reports another text than the common one.
    QHash<Fault, QString> keys {};
    // A sign-in step or a lookup sent as a write: what it answers is what it reads.
    bool readsAnswer = false;
    // Runs outside the write frame: an unknown outcome is told, with no refresh of its own.
    bool frameless = false;
};

// Reduces the operations' different results to the one bool that capture understands. A void or
// any other value counts as success once the task returns, and a bool is passed on. An
// optional<bool> counts as success when it holds a value, even false: "this number has no
// password" is an answer, while an empty optional is none. Exceptions pass through untouched.
template<typename T> QCoro::Task<bool> settle(QCoro::Task<T> task)
{
    if constexpr (std::is_void_v<T>) {
        co_await std::move(task);
        co_return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        co_return co_await std::move(task);
    } else if constexpr (std::is_same_v<T, std::optional<bool>>) {
        co_return (co_await std::move(task)).has_value();
    } else {
        co_await std::move(task);
        co_return true;
    }
}

// Turns every way a task can end into fields of the Result. No exception may leave this coroutine,
// because checkFault does not await it and nobody would receive one.
QCoro::Task<> capture(QCoro::Task<bool> task, std::shared_ptr<Result> result)
{
    try {
        result->returnedFalse = !co_await std::move(task);
    } catch (const RecordDecodingError &error) {
        // Caught ahead of the general handler, so that a failure of the strict decoder stays
        // distinguishable from a store failure.
        result->threw = true;
        result->decodingFailure = true;
        result->key = error.errorDescription();
    } catch (...) {
        result->threw = true;
        // The exception can be asked for only while it is being handled. Anything that does not
        // convert to a StoreFailure, a cancellation included, becomes otherFailure, which
        // checkFault accepts in no row.
        const std::optional<StoreFailure> failure = storeFailureOf(std::current_exception());
        result->otherFailure = !failure;
        if (failure) {
            result->kind = failure->kind();
            result->key = failure->errorDescription();
        }
    }
    // Set last: checkFault polls this field and reads all the others as soon as it is true.
    result->finished = true;
}

// A project as the service stores it, without the figures that refreshes read beside it.
QStringList projectFacts(const QList<AccountProject> &projects)
{
    // One text per project, in list order, so a changed order counts as a change as well. A
    // missing producer and an empty one give the same text.
    QStringList facts;
    for (const AccountProject &project : projects)
        facts << QStringList {project.id,
                              project.name,
                              project.status,
                              project.cooperationStatus,
                              project.level,
                              project.producerId.value_or(QString()),
                              QString::number(project.version)}
                     .join(QLatin1Char('|'));
    return facts;
}

// What a write may change in a task, without the names and faces that refreshes fill in.
QStringList taskFacts(const QList<TodayTask> &tasks)
{
    // Comparing milliseconds since the epoch compares the moment, whatever time zone the value
    // carries. A missing date gives an empty text, which no real date can give.
    const auto time = [](const std::optional<QDateTime> &value) {
        return value ? QString::number(value->toMSecsSinceEpoch()) : QString();
    };
    // An unset completedFlag reads as not completed, so a refresh that fills in a plain false is
    // not taken for a change.
    QStringList facts;
    for (const TodayTask &task : tasks)
        facts << QStringList {task.id(),
                              QString::number(task.version()),
                              task.phase(),
                              task.status(),
                              task.note(),
                              task.taskRemark(),
                              task.caption().value_or(QString()),
                              task.scriptUrl().value_or(QString()),
                              task.publishUrl().value_or(QString()),
                              task.reviewStatus().value_or(QString()),
                              task.assigneeIds().join(QLatin1Char(',')),
                              time(task.dueDate()),
                              task.completedFlag().value_or(false) ? "completed" : "",
                              task.terminated() ? "terminated" : "",
                              task.dispatchHold() ? "held" : ""}
                     .join(QLatin1Char('|'));
    return facts;
}

// The published state that a failed operation must leave as it was.
struct Snapshot
{
    QStringList tasks;
    // Part of the full comparison but not of sameLists, because another member signing in replaces
    // it rightly.
    std::optional<KelvraAccount> account;
    QStringList projects;
    QStringList catalog;
    ProjectOptions options;
    // The work areas' lists, by their ids.
    QStringList areas;

    // Takes texts and copies instead of references, so the snapshot keeps the earlier state while
    // the store moves on. The lists must be loaded before it is built.
    explicit Snapshot(const SessionStore &store)
        : tasks(taskFacts(store.remoteTasks()))
        , account(store.account())
        , projects(projectFacts(store.remoteProjects()))
        , catalog(projectFacts(store.catalogProjects()))
        , options(store.projectOptions())
        , areas(areaFacts(store))
    { }
    // Defaulted, so a field added to the struct is compared without further work. sameLists names
    // its fields and has to be extended by hand.
    bool operator==(const Snapshot &other) const = default;
    // What belongs to the session's data rather than to the signed-in account.
    bool sameLists(const Snapshot &other) const
    {
        return tasks == other.tasks && projects == other.projects && catalog == other.catalog
            && options == other.options;
    }

    // Joins the ids in list order. An area's fact thus says which records are listed and in which
    // order, not what the records contain.
    template<typename List> static QString ids(const List &list)
    {
        QStringList ids;
        for (const auto &record : list)
            ids << record.id;
        return ids.join(QLatin1Char(','));
    }
    static QStringList areaFacts(const SessionStore &store)
    {
        // The ledger and the studies may have no value at all. That is written as "-", so
        // "studies=-" (no list) differs from "studies=" (an empty list), and a failed load that
        // turns one into the other is noticed.
        const auto &finance = store.finance();
        const auto &studies = store.filmStudies().records();
        return {QStringLiteral("staff=") + ids(store.organisation().staff()),
                QStringLiteral("departments=") + ids(store.organisation().departments()),
                QStringLiteral("customers=") + ids(store.customers().customers()),
                QStringLiteral("ledger=")
                    + (finance.transactions() ? ids(*finance.transactions()) : QStringLiteral("-")),
                QStringLiteral("categories=") + finance.categories().join(QLatin1Char(',')),
                QStringLiteral("choices=") + ids(finance.taskChoices()),
                QStringLiteral("studies=") + (studies ? ids(*studies) : QStringLiteral("-"))};
    }
};

// Fills the work areas whose lists a failed operation must leave as they were.
void loadAreas(StoreFixture &f)
{
    // Awaits one load after the other and leaves their outcomes unread. As a prepare step it runs
    // before the request log is cleared and the Snapshot is taken, so its requests are not counted
    // and its lists belong to the state that must survive.
    SessionStore &store = *f.store;
    awaitOutcome(store.organisation().loadStaff());
    awaitOutcome(store.customers().loadCustomers());
    awaitOutcome(store.finance().loadFinanceTransactions());
    awaitOutcome(store.finance().loadFinanceCategories(std::nullopt));
    awaitOutcome(store.finance().loadFinanceTaskChoices());
    awaitOutcome(store.filmStudies().loadFilmStudies());
}

QDateTime deadline()
{
    // The zone is named so that the moment does not depend on the machine: 18:00 in Shanghai is
    // 10:00 UTC.
    return QDateTime(QDate(2031, 5, 20), QTime(18, 0), QTimeZone("Asia/Shanghai"));
}

// Builds the table afresh on each call. A test row stores only an index into it, and checkFault
// looks that index up in a second table, so the order must be the same every time and no entry may
// depend on a condition that can change between calls.
QList<Operation> operations()
{
    using F = StoreFixture;
    // Takes the fixture as an argument because the table is built before the fixture exists. The
    // captures hold only these small helpers, never a store.
    const auto store = [](F &f) -> SessionStore & { return *f.store; };
    // Read when the operation runs, so it is the version of the store under test; an unknown id
    // gives 0.
    const auto version = [](const F &f, const QString &id) {
        const auto task = f.task(id);
        return task ? task->version() : qint64(0);
    };
    QList<Operation> list;

    // Task writes of the detail overlay, the stages and the lifecycle.
    list << Operation {.name = "draft save",
                       .path = "/app/tasks/t-05",
                       .run =
                           [=](F &f) {
                               // The two drafts differ in the remark alone. Were they equal, there
                               // would be no edit to send and the fault on the task's path might
                               // not be met.
                               TaskDetailDraft starting;
                               TaskDetailDraft edited = starting;
                               edited.remark = QStringLiteral("改过的备注");
                               return settle(
                                   store(f).tasks().saveTaskDraft("t-05", edited, starting));
                           },
                                      .writeFrame = true};
    list << Operation {.name = "assignee",
                       .path = "/app/tasks/t-05",
                       .run =
                           [=](F &f) {
                               ProjectPerson person;
                               person.id = QStringLiteral("m-he");
                               person.name = QStringLiteral("何静");
                               return settle(store(f).tasks().assignTask("t-05", person));
                           },
                                      .writeFrame = true};
    list << Operation {
        .name = "due date",
        .path = "/app/tasks/t-05",
        .run = [=](F &f) { return settle(store(f).tasks().updateTaskDueDate("t-05", deadline())); },
        .writeFrame = true};
    // A task write outside the write frame: even a dropped connection must leave writeError empty,
    // and a 401 is reported without signing out.
    list << Operation {
        .name = "task texts",
        .path = "/app/tasks/t-06",
        .run =
            [=](F &f) {
                return settle(store(f).tasks().updateTaskTexts("t-06", QStringLiteral("新标题"),
                                                               std::nullopt, std::nullopt, 0));
            },
        .keepsSessionOn401 = true};
    // An empty 200 is not taken as done here: emptyBody names the text that must be shown instead.
    // The stage entries that follow do the same, each with a text of its own.
    list << Operation {
        .name = "topic completion",
        .path = "/app/tasks/t-01/complete-topic",
        .run =
            [=](F &f) {
                return settle(store(f).taskStages().completeTopic(
                    "t-01", {}, deadline(), {}, {}, {QStringLiteral("脚本：龙井")}, true));
            },
        .emptyBody = QStringLiteral("选题完成未确认"),
        .writeFrame = true};
    list << Operation {.name = "script completion",
                       .path = "/app/tasks/t-05/complete-script",
                       .run =
                           [=](F &f) {
                               return settle(store(f).taskStages().completeScript(
                                   "t-05", {}, {}, deadline(), {},
                                   QStringLiteral("https://docs.example/s1"),
                                   {QStringLiteral("拍摄：睡眠")}, true));
                           },
                       .emptyBody = QStringLiteral("脚本完成未确认"),
                       .writeFrame = true};
    list << Operation {.name = "shoot completion",
                       .path = "/app/tasks/t-06/complete-shoot",
                       .run =
                           [=](F &f) {
                               return settle(store(f).taskStages().completeShoot(
                                   "t-06", {}, {}, {}, {QStringLiteral("剪辑：开箱")}, true));
                           },
                       .emptyBody = QStringLiteral("拍摄完成未确认"),
                       .writeFrame = true};
    list << Operation {.name = "edit submission",
                       .path = "/app/tasks/t-08/submit-edit",
                       .run =
                           [=](F &f) {
                               return settle(store(f).taskStages().submitEdit(
                                   "t-08", {}, std::nullopt, std::nullopt, {}, {}, true));
                           },
                       .emptyBody = QStringLiteral("交片未确认"),
                       .writeFrame = true};
    // Passing and returning a screen both send the task's version, read at the moment of the call
    // and not when the table is built.
    list << Operation {
        .name = "review pass",
        .path = "/app/tasks/t-12/pass-screen",
        .run =
            [=](F &f) {
                return settle(store(f).taskStages().passScreen("t-12", version(f, "t-12"), false));
            },
        .emptyBody = QStringLiteral("审核没有写上"),
        .writeFrame = true};
    // Differs from the review pass on a 401: the return reports the refusal and keeps the session,
    // while a refused pass signs out.
    list << Operation {.name = "review return",
                       .path = "/app/tasks/t-12/return-screen",
                       .run =
                           [=](F &f) {
                               return settle(store(f).taskStages().returnScreen(
                                   "t-12", QStringLiteral("节奏太慢"), version(f, "t-12")));
                           },
                       .emptyBody = QStringLiteral("退回结果尚未确认，请刷新核对"),
                       .writeFrame = true,
                       .keepsSessionOn401 = true};
    list << Operation {.name = "dispatch",
                       .path = "/app/tasks/t-09/dispatch",
                       .run =
                           [=](F &f) {
                               return settle(store(f).taskStages().dispatchTask(
                                   {{QStringLiteral("t-09"), QStringLiteral("m-he"), deadline()}}));
                           },
                       .emptyBody = QStringLiteral("派单未确认"),
                       .writeFrame = true};
    list << Operation {
        .name = "publication",
        .path = "/app/tasks/t-09/publish",
        .run =
            [=](F &f) {
                const QList<QMap<QString, QString>> items {
                    {{"id", "t-09"}, {"url", "https://v.douyin.com/abc/"}, {"caption", "上线了"}}};
                return settle(store(f).tasks().publishTask("t-09", items, std::nullopt));
            },
        .emptyBody = QStringLiteral("发布未确认"),
        .writeFrame = true};
    list << Operation {.name = "task creation",
                       .path = "/app/tasks",
                       .run =
                           [=](F &f) {
                               return settle(store(f).tasks().createTask(
                                   QStringLiteral("选题"), QStringLiteral("p-chayin"),
                                   QStringLiteral("m-chen"), deadline(), {QStringLiteral("新选题")},
                                   std::nullopt, std::nullopt, std::nullopt, QString()));
                           },
                       .emptyBody = QStringLiteral("添加未确认"),
                       .writeFrame = true};
    list << Operation {
        .name = "termination",
        .path = "/app/tasks/t-05/terminate",
        .run = [=](F &f) { return settle(store(f).tasks().terminateTask("t-05", "不做了")); },
        .emptyBody = QStringLiteral("终止未确认"),
        .writeFrame = true};
    // The list holds a single id, so the request path, which names the task, is known beforehand
    // and can carry the fault.
    list << Operation {.name = "task restore",
                       .path = "/app/tasks/t-15/restore",
                       .run = [=](F &f) { return settle(store(f).tasks().restoreTasks({"t-15"})); },
                       .emptyBody = QStringLiteral("恢复未确认"),
                       .writeFrame = true};
    // Without an emptyBody an empty 200 counts as done, so that row expects no failure and an
    // unchanged session.
    list << Operation {.name = "task trash",
                       .path = "/app/tasks/t-05/trash",
                       .run
                       = [=](F &f) { return settle(store(f).tasks().moveTaskToTrash("t-05")); },
                                      .writeFrame = true};

    // Task reads.
    list << Operation {.name = "task reload",
                       .path = "/app/tasks/t-05",
                       .access = Access::Read,
                       .run = [=](F &f) { return settle(store(f).tasks().reloadTask("t-05")); },
                       .silent = true};
    list << Operation {.name = "task record",
                       .path = "/app/tasks/t-05",
                       .access = Access::Read,
                       .run
                       = [=](F &f) { return settle(store(f).tasks().fetchTaskRecord("t-05")); },
                       .emptyBody = QStringLiteral("找不到这条任务")};
    // Unlike the task record above, a refused history is reported with the session kept.
    list << Operation {.name = "task history",
                       .path = "/app/tasks/t-05/history",
                       .access = Access::Read,
                       .run
                       = [=](F &f) { return settle(store(f).tasks().fetchTaskHistory("t-05")); },
                       .keepsSessionOn401 = true};

    // Fault report and account.
    list << Operation {.name = "fault report",
                       .path = "/app/fault-reports",
                       .run =
                           [=](F &f) {
                               return settle(store(f).profile().sendFaultReport(
                                   "点了保存没有反应", "13800000002",
                                   "0F8FAD5B-D9CB-469F-A165-70867728950E", "1.4.0"));
                           },
                       .keepsSessionOn401 = true,
        .frameless = true};
    // The refused profile and e-mail writes sign out without a message of their own.
    list << Operation {.name = "profile edit",
                       .path = "/app/me",
                       .run =
                           [=](F &f) {
                               return settle(
                                   store(f).profile().updateProfile(QStringLiteral("小林"), {}));
                           },
                       .emptyBody = QStringLiteral("没写下"),
                       .keys = {{Fault::Refused, QString()}},
        .frameless = true};
    // frameless means that an unreadable answer is still reported as unconfirmed, but no request
    // to /app/tasks is demanded afterwards.
    list << Operation {
        .name = "profile e-mail code",
        .path = "/app/auth/profile-email/code",
        .run = [=](F &f) { return settle(store(f).profile().sendProfileEmailCode("old", "", "")); },
        .keepsSessionOn401 = true,
        .frameless = true};
    list << Operation {
        .name = "old e-mail code check",
        .path = "/app/auth/profile-email/check",
        .run = [=](F &f) { return settle(store(f).profile().checkOldEmailCode("135790")); },
        .keepsSessionOn401 = true,
        .frameless = true};
    list << Operation {
        .name = "e-mail change",
        .path = "/app/me",
        .run =
            [=](F &f) {
                return settle(store(f).profile().changeAccountEmail(
                    "new@example.com", "135790", "lin@xinghe-studio.example", "135790"));
            },
        .emptyBody = QStringLiteral("没写下"),
        .keys = {{Fault::Refused, QString()}},
        .frameless = true};
    // Being silent, this entry expects no text for any fault. What is checked instead is that the
    // store does not count itself as receiving notifications after a registration that failed.
    list << Operation {
        .name = "push registration",
        .path = "/app/push/apple/devices",
        .run =
            [=](F &f) {
                return settle(store(f).profile().registerPushDevice(
                    QStringLiteral("0a1b2c3d"), QStringLiteral("development"), true));
            },
        .keepsSessionOn401 = true,
        .silent = true,
        .nothingApplied = [](const F &f) { return !f.store->receivesRemoteNotifications(); },
        .frameless = true};
    // A failed load must leave no plan behind, since the account deletion takes its choices from
    // whatever plan the profile holds.
    list << Operation {.name = "deletion plan",
                       .path = "/app/account/deletion-plan",
                       .access = Access::Read,
                       .run = [=](F &f) { return settle(store(f).profile().loadDeletionPlan()); },
                       .emptyBody = QStringLiteral("无法读取组织交接要求，请刷新重试"),
                       .nothingApplied
                       = [](const F &f) { return !f.store->profile().preparedDeletionPlan(); }};
    // The choice has to quote the organisation and revision of a requirement, so prepare loads the
    // plan before the fault is placed. Afterwards the deletion must also no longer count as
    // running.
    list << Operation {
        .name = "account deletion",
        .path = "/app/account/delete",
        .run =
            [=](F &f) {
                const auto &plan = store(f).profile().preparedDeletionPlan();
                // first() needs an element. A table entry has no way to fail its test row, so a
                // missing plan or an empty one ends the program with a message.
                if (!plan || plan->requirements.isEmpty())
                    qFatal("no deletion plan");
                const AccountDeletionRequirement &requirement = plan->requirements.first();
                return settle(store(f).profile().deleteOwnAccount({AccountDeletionChoice(
                    requirement.orgId, requirement.revision, AccountDeletionChoice::handover,
                    QStringLiteral("m-zhou"))}));
            },
        .emptyBody = QStringLiteral("注销未完成，请重试"),
        .keepsSessionOn401 = true,
        .prepare = [=](F &f) { awaitOutcome(store(f).profile().loadDeletionPlan()); },
        // A failed deletion keeps the plan, so the member can try again.
        .nothingApplied =
            [](const F &f) {
                return f.store->profile().preparedDeletionPlan().has_value()
                    && !f.store->profile().deletingOwnAccount();
            },
        .frameless = true};

    // Projects.
    list << Operation {
        .name = "project creation",
        .path = "/app/projects",
        .run = [=](F &f) { return settle(store(f).projects().createProject({.name = "新项目"})); },
        .emptyBody = QStringLiteral("项目没写下")};
    list << Operation {.name = "project edit",
                       .path = "/app/projects/p-chayin",
                       .run =
                           [=](F &f) {
                               return settle(
                                   store(f).projects().updateProject("p-chayin", {.name = "改名"}));
                           },
                       .emptyBody = QStringLiteral("项目没写下")};
    list << Operation {.name = "project options",
                       .path = "/app/project-options",
                       .run =
                           [=](F &f) {
                               return settle(store(f).projects().saveProjectOption(
                                   {.kind = "category", .revision = 0, .name = "新类别"}));
                           },
                       .emptyBody = QStringLiteral("项目选项响应不完整，请刷新")};
    // An entry with no flags gets the common rules: an empty answer counts as done, a 401 signs
    // out, an unreadable answer must be followed by a refresh, and writeError stays empty.
    list << Operation {
        .name = "project trash",
        .path = "/app/projects/p-chayin/trash",
        .run = [=](F &f) { return settle(store(f).projects().moveProjectsToTrash({"p-chayin"})); },
        };

    // Archive.
    list << Operation {.name = "trash list",
                       .path = "/app/trash",
                       .access = Access::Read,
                       .run = [=](F &f) { return settle(store(f).archive().loadTrash()); }};
    // This and the three archive writes after it run in the write frame and ask for no
    // confirmation, so an empty 200 is a success and a dropped connection leaves "无网络" in
    // writeError.
    list << Operation {
        .name = "completed task deletion",
        .path = "/app/tasks/delete-completed",
        .run = [=](F &f) { return settle(store(f).archive().deleteCompletedTasks({"t-15"})); },
        .writeFrame = true};
    list << Operation {
        .name = "trash item restore",
        .path = "/app/trash/t-05/restore",
        .run = [=](F &f) { return settle(store(f).archive().restoreTrashItems({"t-05"})); },
        .writeFrame = true};
    list << Operation {
        .name = "trash item deletion",
        .path = "/app/trash/t-05",
        .run = [=](F &f) { return settle(store(f).archive().deleteTrashItems({"t-05"})); },
        .writeFrame = true};
    // nullopt names no items, so the request goes to the purge path and not to the path of one
    // item.
    list << Operation {
        .name = "trash purge",
        .path = "/app/trash/purge",
        .run
        = [=](F &f) { return settle(store(f).archive().deleteTrashPermanently(std::nullopt)); },
        .writeFrame = true};

    // Organisation.
    list << Operation {
        .name = "company rename",
        .path = "/app/company",
        .run = [=](F &f) { return settle(store(f).organisation().renameCompany("新公司")); },
        .emptyBody = QStringLiteral("没写下公司名"),
        .prepare = loadAreas};
    // With the areas loaded first, the Snapshot lists the known departments. A "新部门" added to the
    // list before the service confirmed it would change that line and fail the row.
    list << Operation {
        .name = "department creation",
        .path = "/app/departments",
        .run =
            [=](F &f) {
                return settle(store(f).organisation().createDepartment("新部门", std::nullopt));
            },
        .emptyBody = QStringLiteral("部门没建上"),
        .prepare = loadAreas};
    list << Operation {.name = "department edit",
                       .path = "/app/departments/d-post",
                       .run =
                           [=](F &f) {
                               AppDepartment department;
                               department.id = QStringLiteral("d-post");
                               department.name = QStringLiteral("后期制作部");
                               // Borrowed from the signed-in member, which gives the record a full
                               // set of permissions. It relies on the sign-in having set an
                               // account, since account() is dereferenced.
                               department.permissions = store(f).account()->permissions;
                               return settle(store(f).organisation().updateDepartment(department));
                           },
                       .emptyBody = QStringLiteral("部门没写下"),
        .prepare = loadAreas};
    list << Operation {.name = "member edit",
                       .path = "/app/staff/m-chen",
                       .run =
                           [=](F &f) {
                               AppStaffRecord record;
                               record.id = QStringLiteral("m-chen");
                               record.title = QStringLiteral("编导");
                               return settle(store(f).organisation().updateStaff(
                                   record, std::nullopt, std::nullopt, false));
                           },
                       .emptyBody = QStringLiteral("权限没写下"),
        .prepare = loadAreas};
    list << Operation {.name = "member leave", .path = "/app/staff/m-wang/leave", .run = [=](F &f) {
                           return settle(
                               store(f).organisation().submitStaffLeave("m-wang", {}, {}, {}));
                       },
        .prepare = loadAreas};

    // Customers, publish records and film studies.
    list << Operation {.name = "customer creation",
                       .path = "/app/customers",
                       .run =
                           [=](F &f) {
                               return settle(store(f).customers().createCustomer(
                                   "新客户", "意向客户", std::nullopt));
                           },
                       .emptyBody = QStringLiteral("客户没写下"),
        .prepare = loadAreas};
    list << Operation {.name = "customer edit",
                       .path = "/app/customers/c-1",
                       .run =
                           [=](F &f) {
                               AppCustomerRecord customer;
                               customer.id = QStringLiteral("c-1");
                               customer.name = QStringLiteral("茶隐");
                               customer.kind = QStringLiteral("意向客户");
                               return settle(store(f).customers().updateCustomer(customer, false));
                           },
                       .emptyBody = QStringLiteral("客户没写下"),
        .prepare = loadAreas};
    // After a switch of account this write may still refresh, then with the new member's session,
    // so its lists are not held to the Snapshot in that row.
    list << Operation {
        .name = "gift flag",
        .path = "/app/videos/p-chayin-v01",
        .run =
            [=](F &f) {
                return settle(store(f).customers().updatePublishedVideo({"p-chayin-v01"}, true));
            },
        .emptyBody = QStringLiteral("发布记录没写下"),
        .refreshesAnyAccount = true};
    list << Operation {
        .name = "video trash", .path = "/app/videos/p-chayin-v01/trash", .run = [=](F &f) {
            return settle(store(f).customers().trashPublishedVideo({"p-chayin-v01"}));
        }};
    list << Operation {.name = "film-study list",
                       .path = "/app/film-studies",
                       .access = Access::Read,
                       .run
                       = [=](F &f) { return settle(store(f).filmStudies().loadFilmStudies()); },
                       .emptyBody = QStringLiteral("拉片响应不完整，请重试"),
        .prepare = loadAreas};
    // The film-study records are decoded strictly: an empty answer is a decoding failure.
    list << Operation {.name = "film-study save",
                       .path = "/app/film-studies",
                       .run =
                           [=](F &f) {
                               return settle(store(f).filmStudies().saveFilmStudy(
                                   std::nullopt,
                                   {.requestId = "r-1",
                                    .videoUrl = "https://v.example/1",
                                    .coreTheme = "开头三秒"}));
                           },
                       .emptyBody = decodingFailure,
        .prepare = loadAreas};
    list << Operation {.name = "film-study deletion",
                       .path = "/app/film-studies/fs-1",
                       .run =
                           [=](F &f) {
                               FilmStudyRecord record;
                               record.id = QStringLiteral("fs-1");
                               record.version = 1;
                               return settle(store(f).filmStudies().deleteFilmStudy(record));
                           },
                       .emptyBody = QStringLiteral("删除未完成，请刷新后重试"),
        .prepare = loadAreas};
    // The marker decodingFailure asks for the strict decoder's exception with a text that is not
    // empty; the exact words, which name a key, are not compared.
    list << Operation {
        .name = "film-study restore",
        .path = "/app/film-studies/fs-1/restore",
        .run = [=](F &f) { return settle(store(f).filmStudies().restoreFilmStudy("fs-1", 2)); },
        .emptyBody = decodingFailure,
        .prepare = loadAreas};

    // Finance.
    list << Operation {
        .name = "finance list",
        .path = "/app/finance/transactions",
        .access = Access::Read,
        .run = [=](F &f) { return settle(store(f).finance().loadFinanceTransactions()); },
        .prepare = loadAreas};
    // nullopt as the id makes a new entry at the path of the whole list. "finance edit" further
    // down passes "x-1" and goes to the path of that entry.
    list << Operation {
        .name = "finance save", .path = "/app/finance/transactions", .run = [=](F &f) {
            return settle(store(f).finance().saveFinanceTransaction(std::nullopt,
                                                                    {.direction = "expense",
                                                                     .projectId = "p-chayin",
                                                                     .note = "补光灯",
                                                                     .amountCents = 8800,
                                                                     .requestId = "r-1"}));
        },
        .prepare = loadAreas};
    list << Operation {.name = "finance task choices",
                       .path = "/app/finance/task-choices",
                       .access = Access::Read,
                       .run
                       = [=](F &f) { return settle(store(f).finance().loadFinanceTaskChoices()); },
        .prepare = loadAreas};
    // The same call reads or writes depending on its argument: nullopt asks for the list, a text
    // adds a category at the same path. That is why this entry is a Read and the next one is a
    // Write.
    list << Operation {.name = "finance categories",
                       .path = "/app/finance/categories",
                       .access = Access::Read,
                       .run = [=](F &f) {
                           return settle(store(f).finance().loadFinanceCategories(std::nullopt));
                       },
        .prepare = loadAreas};
    list << Operation {
        .name = "finance category added", .path = "/app/finance/categories", .run =
            [=](F &f) {
                return settle(store(f).finance().loadFinanceCategories(QStringLiteral("差旅")));
            },
        // The added category comes back as the whole list, which an empty answer lacks.
        .emptyBody = unconfirmedWrite,
        .prepare = loadAreas};
    list << Operation {
        .name = "finance trash", .path = "/app/finance/transactions/x-1/trash", .run = [=](F &f) {
            return settle(store(f).finance().trashFinanceTransaction({"x-1"}));
        },
        .prepare = loadAreas};

    // The work areas' own reads and the writes their pages send.
    list << Operation {.name = "staff list",
                       .path = "/app/staff",
                       .access = Access::Read,
                       .run = [=](F &f) { return settle(store(f).organisation().loadStaff()); },
                       .prepare = loadAreas};
    list << Operation {.name = "company read",
                       .path = "/app/company",
                       .access = Access::Read,
                       .run = [=](F &f) { return settle(store(f).organisation().loadCompany()); }};
    list << Operation {.name = "customer list",
                       .path = "/app/customers",
                       .access = Access::Read,
                       .run = [=](F &f) { return settle(store(f).customers().loadCustomers()); },
                       .prepare = loadAreas};
    list << Operation {.name = "video list",
                       .path = "/app/videos",
                       .access = Access::Read,
                       .run = [=](F &f) { return settle(store(f).customers().loadVideos()); }};
    list << Operation {
        .name = "leave preview",
        .path = "/app/staff/m-wang/leave-preview",
        .access = Access::Read,
        .run = [=](F &f) { return settle(store(f).organisation().loadLeavePreview("m-wang")); }};
    list << Operation {.name = "invitation",
                       .path = "/app/company/invites",
                       .run =
                           [=](F &f) {
                               return settle(store(f).organisation().inviteByPhone(
                                   "13900000099", "d-post", std::nullopt));
                           },
                       .prepare = loadAreas};
    list << Operation {
        .name = "invitation revoke",
        .path = "/app/company/invites/revoke",
        .run = [=](F &f) { return settle(store(f).organisation().revokeInvite("INV-7Q2M")); }};
    list << Operation {
        .name = "department deletion",
        .path = "/app/departments/d-post",
        .run = [=](F &f) { return settle(store(f).organisation().deleteDepartment("d-post")); },
        .prepare = loadAreas};
    list << Operation {
        .name = "customer trash",
        .path = "/app/customers/c-1/trash",
        .run = [=](F &f) { return settle(store(f).customers().trashCustomers({"c-1"})); },
        .prepare = loadAreas};
    list << Operation {.name = "finance edit",
                       .path = "/app/finance/transactions/x-1",
                       .run =
                           [=](F &f) {
                               return settle(store(f).finance().saveFinanceTransaction(
                                   QStringLiteral("x-1"), {.direction = "expense",
                                                           .projectId = "p-chayin",
                                                           .note = "补光灯",
                                                           .amountCents = 9900,
                                                           .requestId = "r-2"}));
                           },
                       .prepare = loadAreas};

    // Organisation steps of the sign-in flow that run with a session: a refused token signs
    // out without a message.
    const QHash<Fault, QString> quietRefusal {{Fault::Refused, QString()}};
    // Signed in, the offers need neither address nor code. The quiet refusal expects no text on a
    // 401, yet the session must still end, because keepsSessionOn401 is not set.
    list << Operation {.name = "join offers",
                       .path = "/app/auth/join-offers",
                       .run = [=](F &f) { return settle(store(f).signIn().loadJoinOffers()); },
                       .keys = quietRefusal,
        .readsAnswer = true};
    // The quiet refusal holds an empty text on purpose: checkFault prefers a stored key even when
    // it is empty, so the common "请先登录" is not expected here.
    list << Operation {
        .name = "organisation creation",
        .path = "/app/auth/org",
        .run
        = [=](F &f) { return settle(store(f).signIn().createOrganization("新工作室", "", "")); },
        .emptyBody = QStringLiteral("登录失败，请重试"),
        .keys = quietRefusal,
        .frameless = true};
    list << Operation {.name = "join by code",
                       .path = "/app/auth/join",
                       .run =
                           [=](F &f) {
                               return settle(
                                   store(f).signIn().joinOrganizationWithCode("XH8K2Q", "", ""));
                           },
                       .emptyBody = QStringLiteral("加入没有完成，请再试一次"),
                       .keys = quietRefusal,
        .frameless = true};
    list << Operation {
        .name = "join by offer",
        .path = "/app/auth/join",
        .run
        = [=](F &f) { return settle(store(f).signIn().joinOrganization("org-other", "", "")); },
        .emptyBody = QStringLiteral("加入没有完成，请再试一次"),
        .keys = quietRefusal,
        .frameless = true};
    // The phone steps pass a refusal on; their Part signs out only the organisation steps.
    list << Operation {
        .name = "phone change code check",
        .path = "/app/auth/phone/change/check",
        .run = [=](F &f) { return settle(store(f).signIn().checkPhoneChangeCode("246810")); },
        .keepsSessionOn401 = true,
        .frameless = true};
    list << Operation {.name = "phone change",
                       .path = "/app/auth/phone/change",
                       .run =
                           [=](F &f) {
                               return settle(store(f).signIn().changePhone(
                                   "13800000001", "246810", "13900000001", "246810"));
                           },
                       .emptyBody = QStringLiteral("登录失败，请重试"),
                       .keepsSessionOn401 = true,
        .frameless = true};
    // The final true binds the number to the present account, so this phone step needs a session
    // and goes to the bind path. "phone code sign-in" passes false and starts signed out.
    list << Operation {
        .name = "phone binding",
        .path = "/app/auth/phone/bind",
        .run =
            [=](F &f) {
                return settle(store(f).signIn().loginWithPhoneCode("13900000009", "246810", true));
            },
        .emptyBody = QStringLiteral("登录失败，请重试"),
        .keepsSessionOn401 = true,
        .readsAnswer = true};

    // The refresh that the pages ask for, with its message: after the sign-in's full sync, it
    // asks for the changes since the cursor.
    list << Operation {.name = "refresh",
                       .path = "/app/tasks",
                       .access = Access::Read,
                       .run = [=](F &f) { return settle(store(f).requestRefresh(false, false)); }};
    // The projects answer of a refresh: a failure keeps the projects, without a message.
    list << Operation {.name = "refresh's projects",
                       .path = "/app/projects",
                       .access = Access::Read,
                       .run = [=](F &f) { return settle(store(f).requestRefresh(false, false)); },
                       .keys = {{Fault::TimedOut, QString()},
                                {Fault::Dropped, QString()},
                                {Fault::CutInTransfer, QString()},
                                {Fault::ServerMessage, QString()},
                                {Fault::ServerBare, QString()},
                                {Fault::NotJson, QString()},
                                {Fault::CutOff, QString()},
                                {Fault::BadBytes, QString()},
                                {Fault::HugeNumber, QString()},
                                {Fault::TooDeep, QString()},
                                {Fault::EmptyBody, QString()}}};
    // The full refresh after a write reads every page again, without a message of its own.
    list << Operation {.name = "full refresh",
                       .path = "/app/tasks",
                       .access = Access::Read,
                       .run = [=](F &f) { return settle(store(f).requestFullRefresh()); },
                       .silent = true};

    // Sign-in steps, before any session: a refusal has no session to end.
    list << Operation {.name = "password sign-in",
                       .path = "/app/auth/login",
                       .run =
                           [=](F &f) {
                               return settle(store(f).signIn().loginWithPassword(
                                   "lin@xinghe-studio.example", "local-pass-lin"));
                           },
                       .emptyBody = QStringLiteral("登录失败，请重试"),
                       .signedOut = true,
        .readsAnswer = true};
    list << Operation {
        .name = "e-mail registration check",
        .path = "/app/auth/email",
        .run =
            [=](F &f) {
                return settle(store(f).signIn().checkEmailRegistered("zhou@xinghe-studio.example"));
            },
        .signedOut = true,
        .readsAnswer = true};
    // The two code requests have no readsAnswer, unlike the checks around them: they want nothing
    // from the body, so an empty 200 means that the code was sent.
    list << Operation {
        .name = "phone code request",
        .path = "/app/auth/phone/code",
        .run = [=](F &f) { return settle(store(f).signIn().sendPhoneCode("13800000002", "pass")); },
        .signedOut = true};
    list << Operation {
        .name = "e-mail code",
        .path = "/app/auth/email-code",
        .run = [=](F &f) { return settle(store(f).signIn().sendEmailCode("new@example.com")); },
        .signedOut = true};
    list << Operation {.name = "registration",
                       .path = "/app/auth/register",
                       .run = [=](F &f) -> QCoro::Task<bool> {
                           // The call runs up to its first suspension before it returns, and by
                           // then the consent target is set. It must be answered between starting
                           // the step and awaiting it; awaiting first would wait for a consent
                           // that nobody gives.
                           auto registration = store(f).signIn().registerAccount(
                               "fresh@example.com", "135790", "secret-1", "新人", "", "", "");
                           RegistrationConsent &consent = store(f).registrationConsent();
                           if (consent.target()) {
                               consent.setChecked(true);
                               consent.confirm();
                           }
                           co_return co_await settle(std::move(registration));
                       },
                       .emptyBody = QStringLiteral("登录失败，请重试"),
                       .signedOut = true,
        .readsAnswer = true};
    list << Operation {
        .name = "phone registration check",
        .path = "/app/auth/phone",
        .run = [=](F &f) { return settle(store(f).signIn().checkPhoneRegistered("13800000002")); },
        .emptyBody = QStringLiteral("账号查询失败，请重试"),
        .signedOut = true,
        .readsAnswer = true};
    // The number must be one that the service knows. A new one would stop for consent, which
    // nothing here answers, and the operation would not end.
    list << Operation {
        .name = "phone code sign-in",
        .path = "/app/auth/phone/login",
        .run =
            [=](F &f) {
                return settle(store(f).signIn().loginWithPhoneCode("13800000001", "246810", false));
            },
        .emptyBody = QStringLiteral("登录失败，请重试"),
        .signedOut = true,
        .readsAnswer = true};
    // The empty code keeps this on the password path; a code would send the password to the set
    // path instead and miss the fault.
    list << Operation {.name = "phone password sign-in",
                       .path = "/app/auth/phone/password",
                       .run =
                           [=](F &f) {
                               return settle(store(f).signIn().loginWithPhonePassword(
                                   "13800000003", "local-pass-chen", ""));
                           },
                       .emptyBody = QStringLiteral("登录失败，请重试"),
                       .signedOut = true,
        .readsAnswer = true};
    // Uses the same path as the signed-in "join offers" entry, but identifies the person by
    // address and code, so it can run without a session.
    list << Operation {.name = "join offers for an e-mail",
                       .path = "/app/auth/join-offers",
                       .run =
                           [=](F &f) {
                               return settle(store(f).signIn().findJoinOffers(
                                   "invitee@xinghe-studio.example", "135790"));
                           },
                       .signedOut = true,
        .readsAnswer = true};
    return list;
}

// Gives the second half of a row's name, so each fault needs a text of its own. There is no
// default, which lets the compiler warn when a fault is added to the enum and not named here.
QString faultName(Fault fault)
{
    switch (fault) {
    case Fault::TimedOut:
        return QStringLiteral("time-out");
    case Fault::Dropped:
        return QStringLiteral("dropped connection");
    case Fault::ServerMessage:
        return QStringLiteral("500 with a message");
    case Fault::ServerBare:
        return QStringLiteral("500 without a message");
    case Fault::NotJson:
        return QStringLiteral("200 with HTML");
    case Fault::CutOff:
        return QStringLiteral("200 with JSON cut off");
    case Fault::BadBytes:
        return QStringLiteral("200 with invalid UTF-8");
    case Fault::HugeNumber:
        return QStringLiteral("200 with a number out of range");
    case Fault::TooDeep:
        return QStringLiteral("200 nested too deep");
    case Fault::EmptyBody:
        return QStringLiteral("200 without a body");
    case Fault::CutInTransfer:
        return QStringLiteral("200 cut off in transfer");
    case Fault::Refused:
        return QStringLiteral("401 for the current token");
    case Fault::RefusedAfterSwitch:
        return QStringLiteral("401 after the token changed");
    }
    return {};
}

} // namespace

// Lets a Fault travel through a test data column, where QtTest keeps values by their meta type.
// The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Fault)

// Every store operation that talks to the service, against every fault of the exchange it
// depends on: the member sees the operation's text, nothing unconfirmed is applied, the session
// ends only for a refused current token, and nothing hangs.
class StoreFaultsTest : public StoreFixtureTest
{
    Q_OBJECT

private slots:
    void initTestCase() { useTestSettings(); }

    // The scale is static to the API and outlives the fixture. Left at the 0.02 of a time-out row,
    // it would shorten the time-outs of all rows that follow.
    void cleanup()
    {
        m_fixture.reset();
        KelvraAPI::setTimeoutScale(1.0);
    }

    // The six pairs below differ only in their faults and together cover the whole enum. A new
    // fault has to be added to one of the lists, or it is not tested at all.
    void timedOut_data() { addRows({Fault::TimedOut}); }
    void timedOut() { checkFault(); }
    void lost_data() { addRows({Fault::Dropped, Fault::CutInTransfer}); }
    void lost() { checkFault(); }
    void unreadable_data() { addRows({Fault::NotJson, Fault::CutOff, Fault::BadBytes}); }
    void unreadable() { checkFault(); }
    void unreadableValues_data() { addRows({Fault::HugeNumber, Fault::TooDeep, Fault::EmptyBody}); }
    void unreadableValues() { checkFault(); }
    void serverFailure_data() { addRows({Fault::ServerMessage, Fault::ServerBare}); }
    void serverFailure() { checkFault(); }
    void refused_data() { addRows({Fault::Refused, Fault::RefusedAfterSwitch}); }
    void refused() { checkFault(); }

private:
    // Makes one row for each pair of operation and fault, named for instance "draft save,
    // time-out". The column names must equal the variable names in checkFault, since QFETCH looks
    // them up by name.
    static void addRows(std::initializer_list<Fault> faults)
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<Fault>("fault");
        const QList<Operation> all = operations();
        for (qsizetype i = 0; i < all.size(); ++i) {
            for (Fault fault : faults) {
                const QString row = all.at(i).name + QLatin1String(", ") + faultName(fault);
                QTest::newRow(qPrintable(row)) << int(i) << fault;
            }
        }
    }

    // The order of the setup is a rule: session, prepare, clearing, Snapshot, fault, run. This way
    // the fault cannot hit the sign-in or the preparation, their requests and messages are gone
    // before the operation starts, and the lists they loaded count as the state to be kept.
    void checkFault()
    {
        QFETCH(int, operation);
        QFETCH(Fault, fault);
        // A copy, since the list it is taken from is a temporary that ends with this statement,
        // while the operation's callables are used until the end of the method.
        const Operation op = operations().at(operation);

        m_fixture = std::make_unique<StoreFixture>();
        StoreFixture &f = *m_fixture;
        if (op.signedOut)
            store().clearSession();
        else
            QVERIFY(f.signIn(linToken));
        if (op.prepare)
            op.prepare(f);
        service().clearRequests();
        // A message left by the setup would be taken for the operation's own, because result->key
        // falls back on errorMessage below.
        store().setErrorMessage(std::nullopt);
        const Snapshot before(store());

        switch (fault) {
        case Fault::TimedOut:
            // Every time-out of the API becomes 0.3 to 1.2 s, still ample for the requests the
            // operation sends before the delayed one; the answer waits longer than the longest.
            KelvraAPI::setTimeoutScale(0.02);
            service().addFault({.path = op.path, .kind = LocalFault::Kind::Delay, .delayMs = 3000});
            break;
        case Fault::Dropped:
            service().addFault({.path = op.path, .kind = LocalFault::Kind::Drop});
            break;
        case Fault::ServerMessage:
            service().addFault({.path = op.path, .status = 500, .message = serverMessage});
            break;
        case Fault::ServerBare:
            service().addFault({.path = op.path, .status = 500});
            break;
        // EmptyBody shares this branch: unreadableBody returns nothing for it, which makes the
        // answer a 200 without content.
        case Fault::NotJson:
        case Fault::CutOff:
        case Fault::BadBytes:
        case Fault::HugeNumber:
        case Fault::TooDeep:
        case Fault::EmptyBody:
            service().addFault(
                {.path = op.path, .kind = LocalFault::Kind::Body, .body = unreadableBody(fault)});
            break;
        case Fault::CutInTransfer:
            // The body is valid JSON, and only its transfer is cut. The expected text is therefore
            // that of a lost connection and not that of an unreadable answer.
            service().addFault({.path = op.path,
                                .kind = LocalFault::Kind::PartialDrop,
                                .body = R"({"items":[{"id":"t-05","title":"整条"}]})"});
            break;
        case Fault::Refused:
            service().addFault({.path = op.path, .status = 401, .message = signInFirst});
            break;
        case Fault::RefusedAfterSwitch:
            // The first request the operation sends, whichever it is, answers after the switch.
            service().addFault({.status = 401, .message = signInFirst});
            break;
        }

        // Shared with the coroutine: when a check below fails and this method returns early, an
        // operation still running has a valid object to write to.
        auto result = std::make_shared<Result>();
        // Nothing awaits the returned task. The operation goes on in the event loop that the
        // qWaitFor calls below keep turning.
        capture(op.run(f), result);
        if (fault == Fault::RefusedAfterSwitch) {
            // The refusal is on its way back when another member signs in; the sign-in lands
            // before the answer is read.
            QVERIFY(QTest::qWaitFor([&] { return !service().requests().isEmpty(); }, 5000));
            f.switchAccount(zhouToken);
        }
        QVERIFY2(QTest::qWaitFor([&] { return result->finished; }, 15000),
                 "the operation did not end");
        QVERIFY(!result->otherFailure);
        // An exception brings its own text. Without one, the operation is judged by the message it
        // left in the store, and no message gives an empty key.
        if (!result->threw)
            result->key = store().errorMessage().value_or(QString());
        // After a switch the operation may stop before it sends anything.
        if (fault != Fault::RefusedAfterSwitch)
            QVERIFY2(!f.requestsTo(op.path).isEmpty(), "the fault was not met");

        // Whatever happened, the busy mark and the sign-in step are at rest.
        QCOMPARE(store().writeBusyCount(), 0);
        QVERIFY(!store().showsWriteBusy());
        QVERIFY(!store().isLoggingIn());

        // A failure can show as an exception, as a false or missing result, or as a message after
        // a normal return. Each of them counts, since the operations differ in how they tell it.
        const bool failed = result->threw || result->returnedFalse || !result->key.isEmpty();
        if (fault == Fault::RefusedAfterSwitch) {
            // The refusal was for a token that is no longer the session's.
            QCOMPARE(store().sessionToken(), std::optional<QString>(zhouToken));
            if (!op.refreshesAnyAccount)
                QVERIFY(Snapshot(store()).sameLists(before));
            // After a switch the operation may end without an exception or with a failure of
            // another kind. If it throws an Unavailable failure, the text must be the one about
            // the switched account.
            QVERIFY(!result->threw || result->kind != StoreFailure::Kind::Unavailable
                    || result->key == switched);
            // The rest compares with the first member's session and account, which the switch has
            // replaced, so this fault ends here.
            return;
        }

        // A read (or a sign-in step) fails on any answer it cannot read; a write that asks for
        // no confirmation takes an empty one as done.
        const bool reads = op.access == Access::Read || op.readsAnswer;
        // For example, "task trash" names no text for an empty body, so its row must end here
        // without a failure. "termination" names "终止未确认" and goes on to the checks below, where
        // that text is expected.
        if (fault == Fault::EmptyBody && !reads && op.emptyBody.isEmpty()) {
            if (!op.silent)
                QVERIFY2(!failed, qPrintable(result->key));
            // Success must not alter the session either: a signed-in operation keeps its token,
            // and a step begun signed out has not gained one.
            QCOMPARE(store().sessionToken().has_value(), !op.signedOut);
            return;
        }

        QString expected;
        switch (fault) {
        case Fault::TimedOut:
            // Goes by access alone. The password sign-in, a write with readsAnswer, expects the
            // write text here, although an answer of HTML would give it the read text further
            // down.
            expected = op.access == Access::Write ? timedOutWrite : timedOutRead;
            break;
        case Fault::Dropped:
        case Fault::CutInTransfer:
            expected = op.access == Access::Write ? droppedWrite : droppedRead;
            break;
        case Fault::ServerMessage:
            expected = serverMessage;
            break;
        case Fault::ServerBare:
            expected = bareFailure;
            break;
        case Fault::NotJson:
        case Fault::CutOff:
        case Fault::BadBytes:
        case Fault::HugeNumber:
        case Fault::TooDeep:
            // With HTML as the answer, "staff list" expects the text of an unreadable reply, while
            // "assignee" expects the one that asks for a check, because its change may have been
            // made.
            expected = reads ? unreadableRead : unconfirmedWrite;
            break;
        case Fault::EmptyBody:
            expected = reads ? unreadableRead : op.emptyBody;
            break;
        case Fault::Refused:
            expected = signInFirst;
            break;
        // Has already returned above. The case is listed so that the switch names every fault and
        // stays without a default.
        case Fault::RefusedAfterSwitch:
            break;
        }
        // The operation's own key goes before the common text, and silent goes before both. For
        // "profile edit" on Refused, "请先登录" is replaced by an empty text, so no message may be
        // shown.
        expected = op.keys.value(fault, expected);
        if (op.silent)
            expected.clear();

        // A quiet refusal shows the sign-in page instead of a message.
        if (!expected.isEmpty())
            QVERIFY(failed);
        // The marker is not a text to compare. It asks for an exception of the strict decoder that
        // says something.
        if (expected == decodingFailure) {
            QVERIFY(result->decodingFailure);
            QVERIFY(!result->key.isEmpty());
        } else {
            QCOMPARE(result->key, expected);
        }
        // A kind exists only when something was thrown. A refusal told by message has been checked
        // through its text.
        if (fault == Fault::Refused && result->threw)
            QCOMPARE(result->kind, std::optional(StoreFailure::Kind::Unauthorized));

        // There are two ways to end without a token: the step began signed out, or a 401 ended the
        // session. Only the second one is a sign-out that the block below has to check.
        const bool signedOut = op.signedOut || (fault == Fault::Refused && !op.keepsSessionOn401);
        QCOMPARE(!store().sessionToken().has_value(), signedOut);
        // A sign-out empties the published data, so the comparison with the Snapshot further down
        // cannot hold and the row ends in this block.
        if (signedOut && !op.signedOut) {
            QCOMPARE(store().source(), SessionSource::Guest);
            QVERIFY(store().remoteTasks().isEmpty());
            return;
        }
        // Applies to failed reads as well as to writes: a list that could not be read again must
        // stay as it was and not become empty.
        QVERIFY(Snapshot(store()) == before);
        // What an unconfirmed write of a session did is read again from the service.
        const bool unreadableWrite = isUnreadable(fault) && !reads;
        // Excused are the steps without a session, which have no data to read again, and the
        // frameless ones, which only report the unknown outcome.
        if (unreadableWrite && !op.signedOut && !op.frameless)
            QVERIFY2(!f.requestsTo(QStringLiteral("/app/tasks")).isEmpty(), "no refresh followed");
        // For state that the Snapshot does not hold, such as the deletion plan or the push
        // registration.
        if (op.nothingApplied)
            QVERIFY(op.nothingApplied(f));

        // Inside the write frame, "无网络" marks the failures whose outcome is unknown: the lost
        // connection, the bare failure and a success that cannot be read, not the time-out's
        // text.
        const bool unconfirmed = fault == Fault::Dropped || fault == Fault::CutInTransfer
            || fault == Fault::ServerBare || unreadableWrite;
        // Both conditions must hold for "无网络": the operation runs in the write frame and its
        // outcome is unknown. A dropped "assignee" sets it; the same write answered by a 500 with
        // a message, or a dropped "task texts" outside the frame, must leave it empty.
        QCOMPARE(store().writeError(),
                 op.writeFrame && unconfirmed ? std::optional<QString>(noNetwork) : std::nullopt);
    }
};

QTEST_MAIN(StoreFaultsTest)
#include "tst_StoreFaults.moc"
