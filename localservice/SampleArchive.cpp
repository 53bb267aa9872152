/*
 * Adds archive, trash and publishing samples to a ServiceState that already holds the sample
 * organisation. It reads people, the project "p-chayin" and the finance records back from that
 * state, so the organisation has to be seeded first. daysAgo supplies the times and archivedTask
 * the finished tasks; the records then go into the task archive, the trashes and one project's
 * video list.
 */
#include "SampleArchive.h"

#include "FinanceLedger.h"
#include "OrganisationRecords.h"
#include "SampleOrganisation.h"
#include "ServiceState.h"
#include "TaskTrash.h"

#include <QJsonArray>
#include <QTimeZone>

namespace {

// Takes the day from Shanghai's calendar, not from the zone of now: 20:00 UTC on the 10th is
// already 04:00 on the 11th there, so one day ago at hour 18 means the 10th at 18:00 Shanghai
// time.
qint64 daysAgo(const QDateTime &now, int days, int hour)
{
    const QTimeZone shanghai("Asia/Shanghai");
    const QDate day = now.toTimeZone(shanghai).date().addDays(-days);
    return QDateTime(day, QTime(hour, 0), shanghai).toMSecsSinceEpoch();
}

// The times hang on completedAt: the due time equals it, and creation lies 432,000,000 ms (five
// days) before it. The assignee is looked up in the state, so the member has to be there already.
QJsonObject archivedTask(const ServiceState &state, const QString &id, const QString &title,
                         const QString &kind, const QString &assigneeId, qint64 completedAt)
{
    return {{"id", id},
            {"title", title},
            {"kind", kind},
            {"project", "山野户外"},
            {"projectIds", QJsonArray {"p-shanye"}},
            {"assignees", QJsonArray {state.person(assigneeId)}},
            {"createdAt", completedAt - 5LL * 24 * 3600 * 1000},
            {"dueAt", completedAt},
            {"completed", true},
            {"completedAt", completedAt},
            {"terminated", false},
            {"dispatchHold", false},
            {"version", 1}};
}

} // namespace

void SampleArchive::seed(ServiceState &state, const QDateTime &now)
{
    using Sample = SampleOrganisation;
    const QJsonObject lin = state.person(Sample::superAdminId);
    const QJsonObject zhou = state.person(Sample::managerId);

    // A topic finished in parts: the parts' ids name nothing on the service's task list.
    state.putArchivedTask(archivedTask(state, "a-05", "山野户外：峡谷溯溪合集", "剪辑",
                                       Sample::editorId, daysAgo(now, 12, 18)));
    QJsonObject first = archivedTask(state, "local-a-05-1", "峡谷溯溪：上篇", "剪辑",
                                     Sample::editorId, daysAgo(now, 12, 17));
    // The parts point up to the topic through parentIds; the topic carries no list of them. They
    // finish at 17:00 and 16:00, before its 18:00.
    first.insert("parentIds", QJsonArray {"a-05"});
    state.putArchivedTask(first);
    QJsonObject second = archivedTask(state, "look-a-05-2", "峡谷溯溪：下篇", "剪辑",
                                      Sample::editorId, daysAgo(now, 12, 16));
    second.insert("parentIds", QJsonArray {"a-05"});
    state.putArchivedTask(second);
    // A task of the work board, listed in the archive but not handled there.
    state.putArchivedTask(archivedTask(state, "work_a-06", "山野户外：工作台复盘", "发布",
                                       Sample::directorId, daysAgo(now, 9, 20)));

    // Deleted records, one of each kind the archive names and one it does not.
    state.taskTrash().put(archivedTask(state, "a-07", "山野户外：徒步鞋测评", "拍摄",
                                       Sample::cameraId, daysAgo(now, 20, 15)),
                          daysAgo(now, 3, 11), lin);
    // The deletion days differ, from 4 days ago here to 8 for the contract, with the task above at
    // 3 and the receipt below at 2, so an order by deletion time has no ties.
    state.organisation().putTrashedRecord(
        "customer", {{"id", "c-trash-1"}, {"name", "松果文创"}, {"kind", "意向客户"}},
        daysAgo(now, 4, 10), zhou);
    state.organisation().putTrashedRecord("project", {{"id", "p-trash-1"}, {"name", "松果文创号"}},
                                          daysAgo(now, 5, 16), lin);
    state.organisation().putTrashedRecord("video",
                                          {{"id", "v-trash-1"},
                                           {"caption", "茶隐：旧版开箱"},
                                           {"projectId", "p-chayin"},
                                           {"publishedAt", daysAgo(now, 40, 20)}},
                                          daysAgo(now, 6, 9), zhou);
    state.organisation().putTrashedRecord("staff", {{"id", "s-trash-1"}, {"name", "实习生 小吴"}},
                                          daysAgo(now, 7, 14), lin);
    // An empty object stands where the other calls pass a person: a deletion with nobody recorded.
    state.organisation().putTrashedRecord("contract", {{"id", "k-trash-1"}, {"name", ""}},
                                          daysAgo(now, 8, 17), QJsonObject());

    // A published record of an account the service no longer knows: no project name, and an id
    // that names no project.
    QJsonObject holder = state.project("p-chayin");
    // Without this check a missing project would be put back as an object holding nothing but
    // "videos".
    if (!holder.isEmpty()) {
        QJsonArray videos = holder.value("videos").toArray();
        videos.append(QJsonObject {{"id", "v-orphan-1"},
                                   {"publishedAt", daysAgo(now, 14, 20)},
                                   {"caption", "旧账号：春茶试饮"},
                                   {"url", "https://v.xinghe-studio.example/v-orphan-1"},
                                   {"status", "已发布"},
                                   {"gift", false},
                                   {"seq", 1},
                                   {"project", ""},
                                   {"projectId", "p-closed-2024"},
                                   {"selfOperated", false}});
        // Qt's JSON values are copies, so the append changed only the local array; it has to go
        // back into the project, and the project into the state.
        holder.insert("videos", videos);
        state.putProject(holder);
    }

    // last() needs a non-empty list, so an empty ledger is left as it is.
    const QList<QJsonObject> receipts = state.finance().records();
    if (!receipts.isEmpty())
        state.finance().moveToTrash(receipts.last().value("id").toString(), daysAgo(now, 2, 18),
                                    lin);
}
