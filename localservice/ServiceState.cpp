/*
 * Keeps an organisation's records in memory as JSON objects and lets readers detect changes
 * through two counters, the task cursor and the collaboration stamp. Live tasks are spread over
 * two containers that must agree: m_tasks finds a record by id, m_taskOrder gives the listing
 * order by sequence. Changes to tasks, the archive and screen notices pass through taskChanged(),
 * which raises both counters, while member, company, department and project changes raise only the
 * stamp. A finished task moves from the live pair to the archive list. toJson() and restore()
 * carry the state out and back.
 */
#include "ServiceState.h"

#include "SampleOrganisation.h"
#include "StateReader.h"

#include <algorithm>
#include <limits>

ServiceState::ServiceState()
    // A cursor base from the machine's time keeps cursors growing across restarts of the
    // program, so a client's saved cursor never runs ahead of a new run's.
    : m_taskCursor(QDateTime::currentMSecsSinceEpoch())
{
    reset();
}

void ServiceState::reset()
{
    clear();
    SampleOrganisation::seed(*this, m_clock.now());
}

// The clock and the task page size keep their values here. Both counters are raised rather than
// set back.
void ServiceState::clear()
{
    m_sessions.clear();
    m_accounts.clear();
    m_members.clear();
    m_company = {};
    m_departments.clear();
    m_tasks.clear();
    m_taskOrder.clear();
    m_nextSequence = 1;
    m_archivedTasks.clear();
    m_taskTrash.clear();
    m_taskHistory.clear();
    m_screenNotices.clear();
    m_projects.clear();
    m_projectOptions = {};
    m_projectsUnavailable = false;
    m_trashCapability = true;
    m_filmStudies.clear();
    m_finance.clear();
    m_organisation.clear();
    // Cursors and stamps only move forward, also across a reset, so a client never reads an
    // older cursor than one it was given.
    ++m_taskCursor;
    ++m_collabStamp;
}

// Tasks are written in ascending sequence by walking m_taskOrder. Sequence and changedAt go along
// with each record, so paging positions and change tracking survive a save and restore.
QJsonObject ServiceState::toJson() const
{
    QJsonArray tasks;
    for (auto it = m_taskOrder.cbegin(); it != m_taskOrder.cend(); ++it) {
        const StoredTask &stored = m_tasks[it.value()];
        tasks.append(QJsonObject {{"record", stored.record},
                                  {"sequence", stored.sequence},
                                  {"changedAt", stored.changedAt}});
    }
    return {{"format", savedFormat},
            {"sessions", StateReader::objectOf(m_sessions)},
            {"accounts", m_accounts.toJson()},
            {"members", StateReader::arrayOf(m_members)},
            {"company", m_company},
            {"departments", StateReader::arrayOf(m_departments)},
            {"tasks", tasks},
            {"nextSequence", m_nextSequence},
            {"archivedTasks", StateReader::arrayOf(m_archivedTasks)},
            {"taskTrash", m_taskTrash.toJson()},
            {"taskHistory", m_taskHistory.toJson()},
            {"screenNotices", StateReader::arrayOf(m_screenNotices)},
            {"projects", StateReader::arrayOf(m_projects)},
            {"projectOptions", m_projectOptions},
            {"taskCursor", m_taskCursor},
            {"collabStamp", m_collabStamp},
            {"taskPageSize", m_taskPageSize},
            {"projectsUnavailable", m_projectsUnavailable},
            {"trashCapability", m_trashCapability},
            {"filmStudies", m_filmStudies.toJson()},
            {"finance", m_finance.toJson()},
            {"organisation", m_organisation.toJson()}};
}

// Returns nothing on success and a description of the fault otherwise.
std::optional<QString> ServiceState::restore(const QJsonObject &saved)
{
    const StateReader in(saved);
    const qint64 format = in.integer("format");
    if (!in.ok())
        return in.fault();
    // The format is checked before any other key, so a save of another format is reported as such
    // and not as a missing or misshapen part.
    if (format != savedFormat)
        return QStringLiteral("format %1, where this service reads format %2")
            .arg(format)
            .arg(savedFormat);

    // Reading goes into a copy, so a fault halfway leaves this object as it was. The copy also
    // carries over the clock, which the saved form lacks; clear() then empties the records.
    ServiceState state = *this;
    state.clear();
    state.m_sessions = in.stringMap("sessions");
    state.m_accounts.restore(in.part("accounts"));
    state.m_members = in.objects("members");
    state.m_company = in.object("company");
    state.m_departments = in.objects("departments");
    for (const StateReader &task : in.parts("tasks")) {
        const QJsonObject record = task.object("record");
        const QString id = record.value("id").toString();
        const qint64 sequence = task.integer("sequence");
        // These checks keep ids and sequences one to one. If two tasks shared sequence 4, the
        // second would replace the first's entry in m_taskOrder, and the first would stay in
        // m_tasks but drop out of every listing.
        if (id.isEmpty() || state.m_tasks.contains(id))
            task.fail("record", QStringLiteral("no id or an id taken twice"));
        else if (sequence <= 0 || state.m_taskOrder.contains(sequence))
            task.fail("sequence", QStringLiteral("not above 0 or taken twice"));
        else {
            state.m_tasks.insert(id, {record, sequence, task.integer("changedAt")});
            state.m_taskOrder.insert(sequence, id);
        }
    }
    // A later task never takes the place of an earlier one.
    const qint64 lastSequence = state.m_taskOrder.isEmpty() ? 0 : state.m_taskOrder.lastKey();
    // With a saved value of 3 and a highest task sequence of 7, the next task gets 8. With no
    // tasks the result is at least 1, which keeps 0 free to mean "before the first task".
    state.m_nextSequence = std::max(in.integer("nextSequence"), lastSequence + 1);
    state.m_archivedTasks = in.objects("archivedTasks");
    state.m_taskTrash.restore(in.part("taskTrash"));
    state.m_taskHistory.restore(in.part("taskHistory"));
    state.m_screenNotices = in.objects("screenNotices");
    state.m_projects = in.objects("projects");
    state.m_projectOptions = in.object("projectOptions");
    state.m_taskCursor = in.integer("taskCursor");
    state.m_collabStamp = in.integer("collabStamp");
    // The clamp comes before the narrowing to int: 4294967301 would otherwise wrap to 5, and now
    // becomes the largest int.
    state.setTaskPageSize(
        int(std::clamp<qint64>(in.integer("taskPageSize"), 1, std::numeric_limits<int>::max())));
    state.m_projectsUnavailable = in.boolean("projectsUnavailable");
    state.m_trashCapability = in.boolean("trashCapability");
    state.m_filmStudies.restore(in.part("filmStudies"));
    state.m_finance.restore(in.part("finance"));
    state.m_organisation.restore(in.part("organisation"));
    // Last gate before the copy replaces the live state; nothing above has touched this object.
    if (!in.ok())
        return in.fault();
    *this = std::move(state);
    return std::nullopt;
}

void ServiceState::addSession(const QString &token, const QString &memberId)
{
    m_sessions.insert(token, memberId);
}

void ServiceState::removeSession(const QString &token)
{
    m_sessions.remove(token);
}

QString ServiceState::memberForToken(const QString &token) const
{
    return m_sessions.value(token);
}

// A member may hold several tokens, so the whole table is searched by value. Session changes raise
// neither counter.
void ServiceState::removeSessionsOf(const QString &memberId)
{
    m_sessions.removeIf(
        [&](QHash<QString, QString>::iterator entry) { return entry.value() == memberId; });
}

void ServiceState::putMember(const QJsonObject &member)
{
    upsert(m_members, "openId", member);
    bumpCollabStamp();
}

QJsonObject ServiceState::member(const QString &id) const
{
    const int index = indexOf(m_members, "openId", id);
    return index < 0 ? QJsonObject() : m_members.at(index);
}

// A record without "left" counts as current, so each member is in exactly one of members() and
// leftMembers().
QList<QJsonObject> ServiceState::members() const
{
    QList<QJsonObject> result;
    std::copy_if(m_members.cbegin(), m_members.cend(), std::back_inserter(result),
                 [](const QJsonObject &member) { return !member.value("left").toBool(); });
    return result;
}

QList<QJsonObject> ServiceState::leftMembers() const
{
    QList<QJsonObject> result;
    std::copy_if(m_members.cbegin(), m_members.cend(), std::back_inserter(result),
                 [](const QJsonObject &member) { return member.value("left").toBool(); });
    return result;
}

QJsonObject ServiceState::person(const QString &memberId) const
{
    const QJsonObject staff = member(memberId);
    if (staff.isEmpty())
        return {};
    QJsonObject result {{"id", memberId},
                        {"name", staff.value("name")},
                        {"avatarColor", staff.value("avatarColor")},
                        {"profileId", staff.value("profileId")}};
    if (staff.contains("avatarUrl"))
        result.insert("avatarUrl", staff.value("avatarUrl"));
    return result;
}

// Lookup goes through member(), which also finds members who left; only an id with no staff record
// at all goes to the account registry.
QJsonObject ServiceState::viewer(const QString &memberId) const
{
    const QJsonObject staff = member(memberId);
    if (staff.isEmpty())
        return m_accounts.outsiderViewer(memberId);
    QJsonObject result;
    // These keys are copied only when the staff record has them, so an absent one stays absent in
    // the answer. The keys set after the loop get a default instead, such as an empty "ledger" or
    // false for "awaitingAllow".
    for (const char *key : {"accountId", "openId", "name", "avatarUrl", "title", "department",
                            "isSuper", "permissions", "email", "phone", "avatarColor"}) {
        if (staff.contains(QLatin1String(key)))
            result.insert(QLatin1String(key), staff.value(QLatin1String(key)));
    }
    result.insert("ledger", staff.value("ledger").toString());
    result.insert("importedData", staff.value("importedData").toBool());
    result.insert("needsOrg", m_company.isEmpty());
    result.insert("awaitingAllow", staff.value("awaitingAllow").toBool());
    result.insert("joinCode", m_company.value("joinCode").toString());
    result.insert("needsPhone", staff.value("phone").toString().isEmpty());
    if (m_company.contains("createdAt"))
        result.insert("orgCreatedAt", m_company.value("createdAt"));
    return result;
}

void ServiceState::setCompany(const QJsonObject &company)
{
    m_company = company;
    bumpCollabStamp();
}

void ServiceState::setDepartments(const QList<QJsonObject> &departments)
{
    m_departments = departments;
    bumpCollabStamp();
}

// Replacing a task keeps its sequence and so its place in the listing; only a new id takes the
// next number.
void ServiceState::putTask(const QJsonObject &task)
{
    const QString id = task.value("id").toString();
    auto found = m_tasks.find(id);
    if (found == m_tasks.end()) {
        const qint64 sequence = m_nextSequence++;
        found = m_tasks.insert(id, {{}, sequence, 0});
        m_taskOrder.insert(sequence, id);
    }
    // The cursor must rise before it is stamped on the task. From cursor 100 the task gets
    // changedAt 101, so a reader holding 100 receives it and one holding 101 does not.
    // taskChanged() leaves m_tasks alone, so the iterator stays valid.
    taskChanged();
    found->record = task;
    found->changedAt = m_taskCursor;
}

// The live copy is removed before the finished record is filed, so the id is not in both lists.
// The given record wins over the live one.
void ServiceState::fileTask(const QJsonObject &task)
{
    if (isFinished(task)) {
        const QString id = task.value("id").toString();
        if (m_tasks.contains(id))
            removeTask(id);
        putArchivedTask(task);
    } else {
        putTask(task);
    }
}

bool ServiceState::updateTask(const QString &id, const QJsonObject &changes)
{
    auto found = m_tasks.find(id);
    if (found == m_tasks.end())
        return false;
    // The merge is shallow: a nested object in the changes replaces the old one whole.
    QJsonObject record = found->record;
    for (auto it = changes.begin(); it != changes.end(); ++it)
        record.insert(it.key(), it.value());
    // Raised after the merge, so a "version" among the changes is the base: 5 is stored as 6. A
    // record without one gets 1.
    record.insert("version", record.value("version").toInteger() + 1);
    taskChanged();
    found->record = record;
    found->changedAt = m_taskCursor;
    // The merged record has to be stored by now, because archiveTask() reads it back by id. It
    // also erases the entry, so the iterator must not be used afterwards.
    if (isFinished(record))
        archiveTask(id);
    return true;
}

bool ServiceState::isFinished(const QJsonObject &task)
{
    return task.value("completed").toBool() || task.value("terminated").toBool();
}

bool ServiceState::removeTask(const QString &id)
{
    const auto found = m_tasks.constFind(id);
    if (found == m_tasks.cend())
        return false;
    // The order entry goes first, since its key is read through the iterator that erase()
    // invalidates. The freed sequence is not handed out again before a clear().
    m_taskOrder.remove(found->sequence);
    m_tasks.erase(found);
    taskChanged();
    return true;
}

bool ServiceState::archiveTask(const QString &id)
{
    const QJsonObject record = task(id);
    if (record.isEmpty())
        return false;
    // No counter is raised here because removeTask() does it once for the whole move.
    upsert(m_archivedTasks, "id", record);
    return removeTask(id);
}

QJsonObject ServiceState::task(const QString &id) const
{
    return m_tasks.value(id).record;
}

QJsonObject ServiceState::archivedTask(const QString &id) const
{
    const int index = indexOf(m_archivedTasks, "id", id);
    return index < 0 ? QJsonObject() : m_archivedTasks.at(index);
}

QList<QJsonObject> ServiceState::tasks() const
{
    QList<QJsonObject> result;
    for (const QString &id : m_taskOrder)
        result.append(m_tasks.value(id).record);
    return result;
}

// Results come in listing order, not in order of change. Removed and archived tasks are not among
// them, although the cursor rose for them.
QList<QJsonObject> ServiceState::tasksChangedSince(qint64 cursor) const
{
    QList<QJsonObject> result;
    for (const QString &id : m_taskOrder) {
        const StoredTask &stored = m_tasks[id];
        if (stored.changedAt > cursor)
            result.append(stored.record);
    }
    return result;
}

QList<QJsonObject> ServiceState::taskPage(qint64 afterSequence, int size, qint64 *lastSequence,
                                          bool *hasMore) const
{
    QList<QJsonObject> result;
    *lastSequence = afterSequence;
    *hasMore = false;
    // upperBound() starts strictly after the given sequence, so gaps left by removed tasks do no
    // harm, and 0 starts at the first task. With sequences 1, 2, 4, 5, a call after 2 with size 1
    // gives task 4, lastSequence 4 and hasMore true.
    for (auto it = m_taskOrder.upperBound(afterSequence); it != m_taskOrder.cend(); ++it) {
        // Tested before appending, so hasMore is set only when a further task really exists; an
        // exactly filled last page leaves it false.
        if (result.size() >= size) {
            *hasMore = true;
            break;
        }
        result.append(m_tasks.value(it.value()).record);
        *lastSequence = it.key();
    }
    return result;
}

// Gives 0 for an unknown id, a number no live task has.
qint64 ServiceState::taskSequence(const QString &id) const
{
    return m_tasks.value(id).sequence;
}

QList<QJsonObject> ServiceState::archivedTasks() const
{
    return m_archivedTasks;
}

void ServiceState::putArchivedTask(const QJsonObject &task)
{
    upsert(m_archivedTasks, "id", task);
    taskChanged();
}

std::optional<QJsonObject> ServiceState::takeArchivedTask(const QString &id)
{
    const int index = indexOf(m_archivedTasks, "id", id);
    if (index < 0)
        return std::nullopt;
    const QJsonObject record = m_archivedTasks.takeAt(index);
    taskChanged();
    return record;
}

void ServiceState::bumpCollabStamp()
{
    ++m_collabStamp;
}

// At least 1, because a page of size 0 would report more tasks without ever moving lastSequence
// on.
void ServiceState::setTaskPageSize(int size)
{
    m_taskPageSize = std::max(1, size);
}

// Counts as a task change, so the cursor rises too, but no task gets a new changedAt.
void ServiceState::setScreenNotices(const QList<QJsonObject> &notices)
{
    m_screenNotices = notices;
    taskChanged();
}

void ServiceState::putProject(const QJsonObject &project)
{
    upsert(m_projects, "id", project);
    bumpCollabStamp();
}

// Merges and raises "version" as updateTask() does, and keeps the project's place in the list.
bool ServiceState::updateProject(const QString &id, const QJsonObject &changes)
{
    const int index = indexOf(m_projects, "id", id);
    if (index < 0)
        return false;
    QJsonObject record = m_projects.at(index);
    for (auto it = changes.begin(); it != changes.end(); ++it)
        record.insert(it.key(), it.value());
    record.insert("version", record.value("version").toInteger() + 1);
    m_projects[index] = record;
    bumpCollabStamp();
    return true;
}

bool ServiceState::removeProject(const QString &id)
{
    const int index = indexOf(m_projects, "id", id);
    if (index < 0)
        return false;
    m_projects.removeAt(index);
    bumpCollabStamp();
    return true;
}

QJsonObject ServiceState::project(const QString &id) const
{
    const int index = indexOf(m_projects, "id", id);
    return index < 0 ? QJsonObject() : m_projects.at(index);
}

QList<QJsonObject> ServiceState::projects() const
{
    return m_projects;
}

void ServiceState::setProjectOptions(const QJsonObject &options)
{
    m_projectOptions = options;
    bumpCollabStamp();
}

QJsonArray ServiceState::capabilities() const
{
    QJsonArray result;
    if (m_trashCapability)
        result.append("trash-v1");
    return result;
}

void ServiceState::taskChanged()
{
    ++m_taskCursor;
    bumpCollabStamp();
}

// Replaces in place, so an updated record keeps its position; a new one goes to the end. Raising a
// counter is left to the caller.
void ServiceState::upsert(QList<QJsonObject> &list, const QString &key, const QJsonObject &object)
{
    const int index = indexOf(list, key, object.value(key).toString());
    if (index < 0)
        list.append(object);
    else
        list[index] = object;
}

// Linear search for the first match, -1 when there is none. A missing or non-string value reads as
// an empty string, so an empty id matches the first record without the key.
int ServiceState::indexOf(const QList<QJsonObject> &list, const QString &key, const QString &id)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).value(key).toString() == id)
            return i;
    }
    return -1;
}
