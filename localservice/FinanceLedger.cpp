/*
 * Holds the income and expense records, a trash of deleted ones, the category names and the
 * request ids already served. A record is in either the live list or the trash: moveToTrash()
 * takes it out of the first, and restoreFromTrash() or purge() out of the second. One counter
 * feeds both the internal id and the printed number, so nextId() must be called right before
 * nextNumber(). Dates are stored as milliseconds, and their days and months are reckoned in
 * Shanghai time. The sample data is laid out relative to the current month.
 */
#include "FinanceLedger.h"

#include "ServiceState.h"
#include "StateReader.h"

#include <QJsonArray>
#include <QTimeZone>

#include <algorithm>

namespace {

// Built on first use and then shared, so the time zone is not looked up again for each record.
const QTimeZone &shanghai()
{
    static const QTimeZone zone("Asia/Shanghai");
    return zone;
}

// Gives keys such as "2025-03", the form in which allocation months are stored.
QString monthKey(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM"));
}

// One sample row. The last two fields have defaults and may be left off, but a row that sets
// allocationMonths must still write "" for the task before it.
struct Seed
{
    int month; // months before the current one
    int day;
    const char *direction;
    qint64 cents;
    const char *category;
    const char *projectId; // "" for none
    const char *counterparty;
    const char *paymentMethod;
    bool settled;
    const char *note;
    const char *taskId = ""; // "" for none
    int allocationMonths = 0; // > 0: allocated over this many months from its own month
};

} // namespace

void FinanceLedger::clear()
{
    m_records.clear();
    m_trash.clear();
    m_categories.clear();
    m_requests.clear();
    m_allocationSupported = true;
    m_next = 1;
}

// Each trash entry is written as an object that keeps the record whole, next to the time of
// deletion and the person who deleted it. restore() reads the same keys.
QJsonObject FinanceLedger::toJson() const
{
    QJsonArray trash;
    for (const TrashedRecord &trashed : m_trash) {
        trash.append(QJsonObject {{"record", trashed.record},
                                  {"deletedAt", trashed.deletedAt},
                                  {"deletedBy", trashed.deletedBy}});
    }
    return {{"records", StateReader::arrayOf(m_records)},
            {"trash", trash},
            {"categories", QJsonArray::fromStringList(m_categories)},
            {"requests", StateReader::objectOf(m_requests)},
            {"allocationSupported", m_allocationSupported},
            {"next", m_next}};
}

void FinanceLedger::restore(const StateReader &saved)
{
    // Clearing first matters for the trash, which is appended to entry by entry below; without it
    // old entries would stay beside the saved ones.
    clear();
    m_records = saved.objects("records");
    for (const StateReader &trashed : saved.parts("trash")) {
        m_trash.append(
            {trashed.object("record"), trashed.integer("deletedAt"), trashed.object("deletedBy")});
    }
    m_categories = saved.strings("categories");
    m_requests = saved.stringMap("requests");
    m_allocationSupported = saved.boolean("allocationSupported");
    // Saved with the records so that new ids and numbers continue after the ones already in use.
    m_next = int(saved.integer("next"));
}

// Appends its records but overwrites the categories. Projects and tasks must be in the state
// beforehand, since their names and titles are copied into the records.
void FinanceLedger::seedSample(const ServiceState &state, const QDateTime &now)
{
    m_categories = {"内容制作费", "代运营服务费", "广告分成", "设备租赁", "场地费",
                    "差旅",       "外包剪辑",     "软件订阅", "办公"};
    const QDate today = now.toTimeZone(shanghai()).date();
    // Counting months from the first of the month avoids short months: going back from the 31st
    // would otherwise be cut to the last day of the target month.
    const QDate thisMonth(today.year(), today.month(), 1);

    // Sums are in cents, so 3600000 stands for 36000.00. Month 0 is the current month, and a row
    // there may lie later than today.
    const QList<Seed> seeds {
        {13, 8, "income", 3600000, "内容制作费", "p-jinyu", "锦鱼家居旗舰店", "对公转账", true,
         "锦鱼家居首期款"},
        {13, 20, "expense", 1280000, "设备租赁", "", "光影器材租赁", "对公转账", true,
         "全年灯光设备租赁", "", 12},
        {12, 15, "expense", 450000, "场地费", "p-jinyu", "城南摄影棚", "支付宝", true,
         "样板间拍摄场地"},
        {11, 5, "income", 3600000, "内容制作费", "p-jinyu", "锦鱼家居旗舰店", "对公转账", true,
         "锦鱼家居二期款"},
        {10, 18, "expense", 236000, "差旅", "p-shanye", "山野户外装备", "微信", true,
         "雪山踩点差旅"},
        {9, 10, "income", 1800000, "内容制作费", "p-shanye", "山野户外装备", "对公转账", true,
         "山野户外首期款"},
        {8, 22, "expense", 360000, "外包剪辑", "p-shanye", "剪刀手工作室", "对公转账", true,
         "徒步系列外包剪辑"},
        {7, 3, "expense", 359900, "软件订阅", "", "云剪软件", "支付宝", true, "剪辑软件年费", "",
         12},
        {6, 12, "income", 2400000, "内容制作费", "p-chayin", "茶隐茶业", "对公转账", true,
         "茶隐首期款"},
        {5, 9, "income", 120050, "广告分成", "", "星图平台", "对公转账", true, "平台广告分成"},
        {5, 25, "expense", 86000, "办公", "", "得力办公", "现金", true, "办公耗材"},
        {4, 14, "income", 1200000, "代运营服务费", "p-yuelu", "悦鹿母婴用品", "对公转账", true,
         "悦鹿母婴季度服务费", "", 3},
        {3, 16, "expense", 520000, "场地费", "p-chayin", "城南摄影棚", "对公转账", true,
         "茶山外景拍摄", "t-10"},
        {2, 6, "income", 1500000, "内容制作费", "p-mimi", "米蜜烘焙工坊", "对公转账", true,
         "米蜜烘焙首期款"},
        {2, 19, "expense", 180000, "外包剪辑", "p-mimi", "剪刀手工作室", "微信", false,
         "欧包系列外包剪辑", "t-14"},
        {1, 4, "income", 2400000, "内容制作费", "p-chayin", "茶隐茶业", "对公转账", true,
         "茶隐第二期", "t-11"},
        {1, 11, "expense", 98000, "差旅", "p-yuelu", "滴滴出行", "微信", true, "母婴店探访交通"},
        {1, 27, "income", 800000, "代运营服务费", "p-xiaoman", "小满咖啡连锁", "对公转账", false,
         "小满咖啡月度服务费"},
        {0, 2, "expense", 300000, "设备租赁", "p-chayin", "光影器材租赁", "支付宝", true,
         "航拍器租赁"},
        {0, 9, "income", 1200000, "代运营服务费", "p-yuelu", "悦鹿母婴用品", "对公转账", false,
         "悦鹿母婴下季度服务费", "", 3},
        {0, 12, "expense", 45000, "办公", "", "得力办公", "现金", false, "打印机维修"},
        {0, 14, "income", 2400000, "内容制作费", "p-chayin", "茶隐茶业", "对公转账", false,
         "茶隐第三期"},
    };

    for (const Seed &seed : seeds) {
        const QDate month = thisMonth.addMonths(-seed.month);
        // Holds the day within the month: a day of 31 would become 30 in April.
        const QDate day(month.year(), month.month(), std::min(seed.day, month.daysInMonth()));
        const qint64 at = QDateTime(day, QTime(10, 0), shanghai()).toMSecsSinceEpoch();
        const QString projectId = QString::fromUtf8(seed.projectId);
        const QString taskId = QString::fromUtf8(seed.taskId);
        // The entries of a braced list are evaluated from left to right, so nextId() moves the
        // counter before nextNumber() reads it. Swapping these two lines would give the record the
        // number of the one before. "amountCents" is the exact sum; "amount" is an integer
        // division that drops the cents, so 120050 gives 1200.
        QJsonObject record {
            {"id", nextId()},
            {"number", nextNumber(QDateTime::fromMSecsSinceEpoch(at, shanghai()))},
            {"direction", QString::fromUtf8(seed.direction)},
            {"amountCents", seed.cents},
            {"amount", seed.cents / 100},
            {"occurredOn", at},
            {"settled", seed.settled},
            {"note", QString::fromUtf8(seed.note)},
            {"category", QString::fromUtf8(seed.category)},
            {"counterparty", QString::fromUtf8(seed.counterparty)},
            {"paymentMethod", QString::fromUtf8(seed.paymentMethod)},
            {"version", 1},
            {"derived", false},
            {"allocationMethod", seed.allocationMonths > 0 ? "monthly" : "cash"},
        };
        // The project and task keys are left out altogether when the row has none, rather than
        // stored as empty strings.
        if (!projectId.isEmpty()) {
            record.insert("projectId", projectId);
            record.insert("project", state.project(projectId).value("name"));
        }
        if (!taskId.isEmpty()) {
            record.insert("taskId", taskId);
            record.insert("taskTitle", state.task(taskId).value("title"));
        }
        // The end month is included, hence the minus one. In June 2025 the row 13 months back over
        // 12 months starts at "2024-05" and ends at "2025-04".
        if (seed.allocationMonths > 0) {
            record.insert("allocationStartMonth", monthKey(month));
            record.insert("allocationEndMonth",
                          monthKey(month.addMonths(seed.allocationMonths - 1)));
        }
        put(record);
    }

    // A yearly contract of 悦鹿母婴 paid in three instalments: the first received, the other two
    // planned by the service.
    const QDate contractMonth = thisMonth.addMonths(-1);
    const QString contractProject = QStringLiteral("p-yuelu");
    for (int part = 1; part <= 3; ++part) {
        // The three parts fall on the 20th of last month, this month and next month. That day
        // exists in each month, so no limit is needed here.
        const QDate month = contractMonth.addMonths(part - 1);
        const qint64 at
            = QDateTime(QDate(month.year(), month.month(), 20), QTime(10, 0), shanghai())
                  .toMSecsSinceEpoch();
        QJsonObject record {
            {"id", nextId()},
            {"number", nextNumber(QDateTime::fromMSecsSinceEpoch(at, shanghai()))},
            {"direction", "income"},
            {"amountCents", 1000000},
            {"amount", 10000},
            {"occurredOn", at},
            {"settled", part == 1},
            {"note", QStringLiteral("悦鹿母婴年度合作 第%1期").arg(part)},
            {"category", "内容制作费"},
            {"projectId", contractProject},
            {"project", state.project(contractProject).value("name")},
            {"counterparty", "悦鹿母婴用品"},
            {"paymentMethod", "对公转账"},
            {"version", 1},
            {"derived", part > 1},
            {"allocationMethod", "cash"},
        };
        // Only the two planned parts carry this key, and it equals their "occurredOn".
        if (part > 1)
            record.insert("plannedOn", at);
        put(record);
    }
}

// Sorts a copy by date, latest first. Records of the same moment stay in the order they were
// added, and the stored list is untouched.
QList<QJsonObject> FinanceLedger::records() const
{
    QList<QJsonObject> result = m_records;
    std::stable_sort(result.begin(), result.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value("occurredOn").toInteger() > b.value("occurredOn").toInteger();
    });
    return result;
}

// Looks among the live records only; an unknown or trashed id gives an empty object.
QJsonObject FinanceLedger::record(const QString &id) const
{
    for (const QJsonObject &record : m_records) {
        if (record.value("id").toString() == id)
            return record;
    }
    return {};
}

// Replaces the record with the same id in place, or appends it when there is none. The version is
// stored as given, and the trash is not looked at.
void FinanceLedger::put(const QJsonObject &record)
{
    const QString id = record.value("id").toString();
    for (QJsonObject &existing : m_records) {
        if (existing.value("id").toString() == id) {
            existing = record;
            return;
        }
    }
    m_records.append(record);
}

// Moves the record unchanged, with its version as it was; the version rises on restore instead.
// False means that no live record has the id, and then nothing has changed.
bool FinanceLedger::moveToTrash(const QString &id, qint64 deletedAt, const QJsonObject &deletedBy)
{
    for (qsizetype i = 0; i < m_records.size(); ++i) {
        if (m_records.at(i).value("id").toString() == id) {
            m_trash.append({m_records.takeAt(i), deletedAt, deletedBy});
            return true;
        }
    }
    return false;
}

// Builds the trash list in the order of deletion. The title is the note, or the record's number
// when the note is empty. A record without a project gets an empty string, while the avatar key is
// added only when the deleting person has an address as a string.
QList<QJsonObject> FinanceLedger::trashEntries() const
{
    QList<QJsonObject> entries;
    for (const TrashedRecord &trashed : m_trash) {
        const QJsonObject &record = trashed.record;
        const QString note = record.value("note").toString();
        QJsonObject entry {{"id", record.value("id")},
                           {"kind", "receipt"},
                           {"title", note.isEmpty() ? record.value("number").toString() : note},
                           {"deletedAt", trashed.deletedAt},
                           {"deletedBy", trashed.deletedBy.value("name")},
                           {"deletedById", trashed.deletedBy.value("id")},
                           {"project", record.value("project").toString()}};
        if (trashed.deletedBy.value("avatarUrl").isString())
            entry.insert("avatarUrl", trashed.deletedBy.value("avatarUrl"));
        entries.append(entry);
    }
    return entries;
}

bool FinanceLedger::restoreFromTrash(const QString &id)
{
    for (qsizetype i = 0; i < m_trash.size(); ++i) {
        if (m_trash.at(i).record.value("id").toString() == id) {
            QJsonObject record = m_trash.takeAt(i).record;
            // A record trashed at version 4 comes back as 5, so a copy read before the deletion no
            // longer has the current version.
            record.insert("version", record.value("version").toInteger() + 1);
            put(record);
            return true;
        }
    }
    return false;
}

// Removes the record for good, but only from the trash: a live record with this id is left alone
// and the result is false. The request map is not touched.
bool FinanceLedger::purge(const QString &id)
{
    for (qsizetype i = 0; i < m_trash.size(); ++i) {
        if (m_trash.at(i).record.value("id").toString() == id) {
            m_trash.removeAt(i);
            return true;
        }
    }
    return false;
}

// Names are compared exactly, including case, and a new one goes to the end, so the existing order
// holds.
void FinanceLedger::addCategory(const QString &name)
{
    if (!m_categories.contains(name))
        m_categories.append(name);
}

// Each call uses up a number, even if no record is stored afterwards. The id is padded to four
// digits: 26 gives "fin-0026".
QString FinanceLedger::nextId()
{
    return QStringLiteral("fin-%1").arg(m_next++, 4, 10, QLatin1Char('0'));
}

// The number of the record that nextId() gave last.
QString FinanceLedger::nextNumber(const QDateTime &at)
{
    // The counter already points at the next record, so one is taken off. After "fin-0026", a date
    // in March 2025 gives "CW202503-0026". The month is the Shanghai one: 17:00 UTC on 31 March
    // counts as April. The last part runs on across months and doesn't restart.
    return QStringLiteral("CW%1-%2")
        .arg(at.toTimeZone(shanghai()).toString(QStringLiteral("yyyyMM")))
        .arg(m_next - 1, 4, 10, QLatin1Char('0'));
}

// Empty when the request id is empty or unknown. The id found may belong to a record that has
// since been trashed or purged, in which case record() returns an empty object for it.
QString FinanceLedger::recordForRequest(const QString &requestId) const
{
    return requestId.isEmpty() ? QString() : m_requests.value(requestId);
}

// Ignores an empty request id, so records created without one are not tied together. Storing a
// known request id again points it at the newer record.
void FinanceLedger::rememberRequest(const QString &requestId, const QString &recordId)
{
    if (!requestId.isEmpty())
        m_requests.insert(requestId, recordId);
}
