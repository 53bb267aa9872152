/*
 * Keeps customers, invitations and trashed records as JSON objects in plain lists, found by a
 * linear search on "id" or "code". A deleted record is wrapped with its kind, time and deleter,
 * and stays in the trash until it is taken back or purged. One running number supplies the new ids
 * and is saved with the lists. toJson() and restore() mirror each other, so a key changed in one
 * has to change in the other.
 */
#include "OrganisationRecords.h"

#include "ServiceState.h"
#include "StateReader.h"

#include <QJsonArray>

namespace {

// The first match wins, and -1 means none. Customers are looked up by "id" or, while seeding, by
// "name"; invitations by "code".
qsizetype indexOf(const QList<QJsonObject> &list, const char *key, const QString &id)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).value(QLatin1String(key)).toString() == id)
            return i;
    }
    return -1;
}

} // namespace

// m_nextNumber is left as it is, so ids handed out after a clear carry on from the earlier ones
// instead of repeating them.
void OrganisationRecords::clear()
{
    m_customers.clear();
    m_invites.clear();
    m_trash.clear();
}

QJsonObject OrganisationRecords::toJson() const
{
    QJsonArray trash;
    for (const Trashed &trashed : m_trash) {
        // This is the full form for saving, with the whole record and the whole deleter;
        // trashEntries() gives the flattened form for listing.
        trash.append(QJsonObject {{"kind", trashed.kind},
                                  {"record", trashed.record},
                                  {"deletedAt", trashed.deletedAt},
                                  {"deletedBy", trashed.deletedBy}});
    }
    return {{"customers", StateReader::arrayOf(m_customers)},
            {"invites", StateReader::arrayOf(m_invites)},
            {"trash", trash},
            {"nextNumber", m_nextNumber}};
}

void OrganisationRecords::restore(const StateReader &saved)
{
    // The trash is appended to below, so entries from before would otherwise survive beside the
    // restored ones.
    clear();
    m_customers = saved.objects("customers");
    m_invites = saved.objects("invites");
    for (const StateReader &trashed : saved.parts("trash")) {
        m_trash.append({trashed.string("kind"), trashed.object("record"),
                        trashed.integer("deletedAt"), trashed.object("deletedBy")});
    }
    // The counter has to come back with the records: restarting at 1 beside a saved "c-1" would
    // give the next customer the same id.
    m_nextNumber = saved.integer("nextNumber");
}

void OrganisationRecords::seedSample(const ServiceState &state)
{
    // One customer per sample project, named as the project's "customer".
    for (const QJsonObject &project : state.projects()) {
        const QString name = project.value("customer").toString();
        if (name.isEmpty())
            continue;
        // Projects that share a customer name are gathered under one record. With two projects of
        // customer "A", the first appends a record with one project and the second adds its id and
        // name to that record. The kind stays the one derived from the first project.
        const qsizetype index = indexOf(m_customers, "name", name);
        if (index >= 0) {
            // The object and its arrays are copies, so the arrays go back into the object and the
            // object back into the list; without either step the added project would be lost.
            QJsonObject customer = m_customers.at(index);
            QJsonArray ids = customer.value("projectIds").toArray();
            QJsonArray names = customer.value("projects").toArray();
            ids.append(project.value("id"));
            names.append(project.value("name"));
            customer.insert("projectIds", ids);
            customer.insert("projects", names);
            m_customers[index] = customer;
            continue;
        }
        m_customers.append(
            {{"id", nextId("c-")},
             {"name", name},
             {"kind", project.value("operationMode").toString() == "self" ? "自营" : "品牌客户"},
             {"phone", ""},
             {"projectIds", QJsonArray {project.value("id")}},
             {"projects", QJsonArray {project.value("name")}}});
    }
    // Numbered after the loop: on a new object, three distinct customer names take c-1 to c-3 and
    // this one becomes c-4.
    m_customers.append({{"id", nextId("c-")},
                        {"name", "云杉文旅"},
                        {"kind", "意向客户"},
                        {"phone", "13900000021"},
                        {"projectIds", QJsonArray()},
                        {"projects", QJsonArray()}});
    // The sample invitations have fixed codes and do not advance the counter.
    m_invites.append({{"code", "INV-7Q2M"},
                      {"phone", "13900000031"},
                      {"name", ""},
                      {"email", ""},
                      {"departmentId", "d-post"},
                      {"title", "剪辑助理"},
                      {"status", "pending"}});
    m_invites.append({{"code", "INV-3K9P"},
                      {"phone", "13900000032"},
                      {"name", "郑妍"},
                      {"email", "zheng@xinghe-studio.example"},
                      {"departmentId", "d-content"},
                      {"status", "joined"}});
}

QJsonObject OrganisationRecords::customer(const QString &id) const
{
    const qsizetype index = indexOf(m_customers, "id", id);
    return index < 0 ? QJsonObject() : m_customers.at(index);
}

// The stored object is replaced whole, not merged: a key absent from the new one is gone. A
// replaced customer keeps its place in the list.
void OrganisationRecords::putCustomer(const QJsonObject &customer)
{
    const qsizetype index = indexOf(m_customers, "id", customer.value("id").toString());
    if (index < 0)
        m_customers.append(customer);
    else
        m_customers[index] = customer;
}

bool OrganisationRecords::moveCustomerToTrash(const QString &id, qint64 deletedAt,
                                              const QJsonObject &deletedBy)
{
    const qsizetype index = indexOf(m_customers, "id", id);
    if (index < 0)
        return false;
    // takeAt() removes the customer and hands it over in one step, so it is never in both lists.
    m_trash.append({"customer", m_customers.takeAt(index), deletedAt, deletedBy});
    return true;
}

void OrganisationRecords::putTrashedProject(const QJsonObject &project, qint64 deletedAt,
                                            const QJsonObject &deletedBy)
{
    m_trash.append({"project", project, deletedAt, deletedBy});
}

// The kind is stored unchecked. takeFromTrash() puts back the kind "customer" by itself; a record
// of another kind is for its caller to put back.
void OrganisationRecords::putTrashedRecord(const QString &kind, const QJsonObject &record,
                                           qint64 deletedAt, const QJsonObject &deletedBy)
{
    m_trash.append({kind, record, deletedAt, deletedBy});
}

// Entries come in the order of deletion, the oldest first.
QList<QJsonObject> OrganisationRecords::trashEntries() const
{
    QList<QJsonObject> entries;
    for (const Trashed &trashed : m_trash) {
        const bool isProject = trashed.kind == QLatin1String("project");
        // The title is the name, or the caption when the record has no name string; an empty name
        // stays empty. "deletedBy" is the deleter's name here, not the person object, and
        // "project" is filled for trashed projects alone.
        QJsonObject entry {
            {"id", trashed.record.value("id")},
            {"kind", trashed.kind},
            {"title",
             trashed.record.value("name").toString(trashed.record.value("caption").toString())},
            {"deletedAt", trashed.deletedAt},
            {"deletedBy", trashed.deletedBy.value("name")},
            {"deletedById", trashed.deletedBy.value("id")},
            {"project", isProject ? trashed.record.value("name").toString() : QString()}};
        if (trashed.deletedBy.value("avatarUrl").isString())
            entry.insert("avatarUrl", trashed.deletedBy.value("avatarUrl"));
        entries.append(entry);
    }
    return entries;
}

// The search goes by id whatever the kind, so ids have to be distinct across kinds for the right
// record to be found. A customer returns to the end of the list, not to its old place, and is
// handed to the caller as well.
std::optional<std::pair<QString, QJsonObject>> OrganisationRecords::takeFromTrash(const QString &id)
{
    for (qsizetype i = 0; i < m_trash.size(); ++i) {
        if (m_trash.at(i).record.value("id").toString() == id) {
            // Copied out before the list changes; the loop ends here, so the shifted indexes do no
            // harm.
            const Trashed trashed = m_trash.takeAt(i);
            if (trashed.kind == QLatin1String("customer"))
                m_customers.append(trashed.record);
            return std::make_pair(trashed.kind, trashed.record);
        }
    }
    return std::nullopt;
}

bool OrganisationRecords::purgeFromTrash(const QString &id)
{
    for (qsizetype i = 0; i < m_trash.size(); ++i) {
        if (m_trash.at(i).record.value("id").toString() == id) {
            m_trash.removeAt(i);
            return true;
        }
    }
    return false;
}

void OrganisationRecords::putInvite(const QJsonObject &invite)
{
    const qsizetype index = indexOf(m_invites, "code", invite.value("code").toString());
    if (index < 0)
        m_invites.append(invite);
    else
        m_invites[index] = invite;
}

// An invitation is removed whatever its status, "joined" included.
bool OrganisationRecords::removeInvite(const QString &code)
{
    const qsizetype index = indexOf(m_invites, "code", code);
    if (index < 0)
        return false;
    m_invites.removeAt(index);
    return true;
}

// The number is shared by all prefixes: starting from 1, the prefixes "c-", "INV-" and "d-n" asked
// for in turn give c-1, INV-2 and d-n3.
QString OrganisationRecords::nextId(const QString &prefix)
{
    return prefix + QString::number(m_nextNumber++);
}
