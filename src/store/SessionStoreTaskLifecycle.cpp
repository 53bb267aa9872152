/*
 * Publishes, creates and terminates tasks on the service and brings the returned records into the
 * store. Each operation runs inside runWrite, takes the account's token, awaits the request and
 * lets signOutIfRefused look at an API error before passing it on. Records reach applyTaskRecords
 * only if the store still exists and the account is unchanged. Creation also checks its input
 * before the write starts and returns the new tasks to the caller.
 */
#include "SessionStore.h"

#include "Clock.h"
#include "KelvraAPIError.h"
#include "KelvraTaskRecord.h"
#include "ServerRecordId.h"
#include "TaskProjectLinking.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

namespace {

constexpr int createTimeoutSeconds = 45;
constexpr int terminateTimeoutSeconds = 15;

} // namespace

QCoro::Task<void> SessionStore::publishTask(QString taskId, QList<QMap<QString, QString>> items,
                                            std::optional<qint64> expectedVersion)
{
    co_await runWrite([&]() -> QCoro::Task<void> {
        QPointer<SessionStore> self(this);
        const QString token = requireAccountToken();
        QList<KelvraTaskRecord> published;
        try {
            published = co_await m_api.publishTask(token, taskId, items, expectedVersion);
        } catch (const KelvraAPIError &error) {
            if (self)
                signOutIfRefused(error, token);
            throw;
        }
        // The publication itself went through, so a switched account is no error; the records are
        // just not merged.
        if (!self || !isCurrentAccount(token))
            co_return;
        applyTaskRecords(published);
    });
}

QCoro::Task<QList<TodayTask>>
SessionStore::createTask(QString kind, QString projectId, QString assigneeId, QDateTime dueAt,
                         QStringList titles, std::optional<QString> scriptUrl,
                         std::optional<QString> publishUrl, std::optional<QString> parentId,
                         QString remark)
{
    // The first list that contains the project decides, and the choices are searched before the
    // remote projects. A project that is running in the choices passes even if the remote list
    // shows it as ended, and one found in neither list passes too, leaving the decision to the
    // service.
    for (const QList<AccountProject> *list : {&m_taskProjectChoices, &m_remoteProjects}) {
        const auto project
            = std::find_if(list->cbegin(), list->cend(), [&](const AccountProject &candidate) {
                  return candidate.id == projectId;
              });
        if (project == list->cend())
            continue;
        if (project->cooperationPhase() == CooperationPhase::Ended)
            throw KelvraAPIError::unavailable(QStringLiteral("项目已结束，请重新选择所属项目"));
        break;
    }
    // Checked here because an invalid QDateTime has no meaningful millisecond value to send.
    if (!dueAt.isValid())
        throw KelvraAPIError::unavailable(QStringLiteral("请选择截止时间"));

    // Declared outside the lambda so that it outlives the write. It stays empty when the account
    // changes during the request, and the caller then gets an empty list and no error.
    QList<TodayTask> created;
    co_await runWrite([&]() -> QCoro::Task<void> {
        QPointer<SessionStore> self(this);
        const QString token = requireAccountToken();
        QJsonObject body {{QLatin1String("kind"), kind},
                          {QLatin1String("projectId"), projectId},
                          {QLatin1String("assigneeId"), assigneeId},
                          {QLatin1String("dueAt"), dueAt.toMSecsSinceEpoch()},
                          {QLatin1String("titles"), QJsonArray::fromStringList(titles)},
                          {QLatin1String("remark"), remark}};
        // For this and the next two fields, a missing value and an empty string are treated alike:
        // the key is left out.
        if (scriptUrl && !scriptUrl->isEmpty())
            body.insert(QLatin1String("scriptUrl"), *scriptUrl);
        if (publishUrl && !publishUrl->isEmpty())
            body.insert(QLatin1String("publishUrl"), *publishUrl);
        if (parentId && !parentId->isEmpty())
            body.insert(QLatin1String("parentId"), *parentId);
        QJsonObject answer;
        try {
            answer = co_await m_api.postJSON(QStringLiteral("app/tasks"), body, token,
                                             createTimeoutSeconds);
        } catch (const KelvraAPIError &error) {
            if (self)
                signOutIfRefused(error, token);
            throw;
        }
        QList<KelvraTaskRecord> records
            = KelvraTaskRecord::list(answer.value(QLatin1String("items")));
        // An answer without readable records does not prove that anything was created. This comes
        // before the account check, so it is reported even after a switch.
        if (records.isEmpty())
            throw KelvraAPIError::unavailable(QStringLiteral("添加未确认"));
        if (!self || !isCurrentAccount(token))
            co_return;

        // The iterator points into the member list, so it is looked up after the request has
        // finished and last used before applyTaskRecords runs.
        const auto project = std::find_if(
            m_remoteProjects.cbegin(), m_remoteProjects.cend(),
            [&](const AccountProject &candidate) { return candidate.id == projectId; });
        // Fills gaps in the answer so that new tasks show their project at once. A project text
        // that is blank or is itself a record id is replaced by the trimmed project name, while a
        // readable text is kept.
        for (KelvraTaskRecord &record : records) {
            if (record.projectIds.isEmpty())
                record.projectIds = QStringList {projectId};
            const QString text = record.project.value_or(QString()).trimmed();
            if ((text.isEmpty() || isServerRecordId(text)) && project != m_remoteProjects.cend()
                && !project->name.trimmed().isEmpty())
                record.project = project->name.trimmed();
        }
        applyTaskRecords(records);

        // Builds the returned tasks from the same completed records, in step with what was just
        // merged, then links them to the projects and applies the account's avatar.
        QList<TodayTask> fresh;
        for (const KelvraTaskRecord &record : std::as_const(records))
            fresh << TodayTask::fromRecord(record, nullptr, *m_clock);
        const KelvraAccount *account = m_account ? &*m_account : nullptr;
        for (const TodayTask &task : tasksLinkedToProjects(fresh, m_remoteProjects))
            created << task.applyingAccountAvatar(account);
    });
    co_return created;
}

QCoro::Task<void> SessionStore::terminateTask(QString taskId, QString reason)
{
    co_await runWrite([&]() -> QCoro::Task<void> {
        QPointer<SessionStore> self(this);
        const QString token = requireAccountToken();
        QJsonObject answer;
        try {
            answer = co_await m_api.postJSON(
                KelvraAPI::taskPath(taskId, QStringLiteral("/terminate")),
                QJsonObject {{QLatin1String("reason"), reason}}, token, terminateTimeoutSeconds);
        } catch (const KelvraAPIError &error) {
            if (self)
                signOutIfRefused(error, token);
            throw;
        }
        // An answer that is not a task record leaves the termination unconfirmed, so the cached
        // task is not touched and the caller gets an error.
        const auto record = KelvraTaskRecord::fromJson(answer);
        if (!record)
            throw KelvraAPIError::unavailable(QStringLiteral("终止未确认"));
        if (!self || !isCurrentAccount(token))
            co_return;
        applyTaskRecords({*record});
    });
}
