/*
 * Fills a ServiceState with a sample studio: company, departments, members with permissions,
 * sessions and accounts, projects with videos and receipts, tasks and notices.
 * SampleOrganisation::seed does this in one pass whose order matters: members go in first, because
 * projects and tasks read people back from the state, and the organisation, film study and finance
 * samples come last, when the rest is in place. Times are counted from the now passed in, through
 * Days, so the data looks current on whichever day it is seeded. Tokens and passwords are derived
 * from member ids.
 */
#include "SampleOrganisation.h"

#include "ServiceState.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

namespace {

// These lists decide which keys permissions() writes; a name passed to it that is not listed here
// is dropped silently. A module key added here is off for everyone but the founder, who is given
// the whole list.
const QStringList moduleKeys {"home",    "tasks", "projects",  "finance", "handle",
                              "profile", "hr",    "customers", "publish", "archive"};
// Field keys work the other way round: callers name what is hidden, so a key added here is visible
// to each member whose seed does not hide it.
const QStringList fieldKeys {"cycleAmount", "quotaCount",   "billingType",   "signedOn",
                             "collected",   "receivable",   "customerPhone", "receiptAmount",
                             "gift",        "financeLedger"};
const QStringList deleteKeys {"projects", "finance", "customers", "publish", "tasks"};
// A subset of fieldKeys, hidden as a group from the director, camera, editor, intern and imported
// members. A name that is missing from fieldKeys would hide nothing.
const QStringList moneyFields {"cycleAmount", "collected", "receivable", "receiptAmount",
                               "financeLedger"};

// Day arithmetic in the studio's calendar.
class Days
{
public:
    // Fixes today once, as Shanghai's date for now: 17:00 UTC is already 01:00 of the next day
    // there. The day offsets then all count from that date.
    explicit Days(const QDateTime &now)
        : m_zone("Asia/Shanghai")
        , m_now(now)
        , m_today(now.toTimeZone(m_zone).date())
    { }

    // Day 0 is today and negative days are past: at(-1, 18, 5) is yesterday at 18:05 Shanghai
    // time. A time on day 0 may still lie ahead of now, as at(0, 18) does when the seeding happens
    // at noon.
    qint64 at(int day, int hour, int minute = 0) const
    {
        return QDateTime(m_today.addDays(day), QTime(hour, minute), m_zone).toMSecsSinceEpoch();
    }
    // Counts back from the exact instant instead of the calendar day.
    qint64 ago(qint64 milliseconds) const { return m_now.toMSecsSinceEpoch() - milliseconds; }

private:
    // Has to stay declared before m_today: members are initialised in declaration order, and the
    // initialiser of m_today reads m_zone.
    QTimeZone m_zone;
    QDateTime m_now;
    QDate m_today;
};

// Writes a flag for each known key, true or false, so a right that is not granted is an explicit
// false. modules, edits, deletes and fieldEdits grant, while hiddenFields takes away and is
// inverted on the way in. The groups are independent: an edit right is not checked against its
// module being open.
QJsonObject permissions(const QStringList &modules, const QStringList &edits,
                        const QStringList &deletes, const QStringList &hiddenFields,
                        const QStringList &fieldEdits = {})
{
    QJsonObject result {{"schemaVersion", 2}};
    for (const QString &key : moduleKeys)
        result.insert(key, modules.contains(key));
    QJsonObject fields;
    for (const QString &key : fieldKeys)
        fields.insert(key, !hiddenFields.contains(key));
    // "review" is an edit right with no module of its own, so it joins the module keys only here.
    QJsonObject edit;
    for (const QString &key : moduleKeys + QStringList {"review"})
        edit.insert(key, edits.contains(key));
    QJsonObject deletion;
    for (const QString &key : deleteKeys)
        deletion.insert(key, deletes.contains(key));
    QJsonObject fieldEdit;
    for (const QString &key : {QStringLiteral("cycleAmount"), QStringLiteral("financeLedger")})
        fieldEdit.insert(key, fieldEdits.contains(key));
    // The module flags share this top level with the four groups, so a module key named "edit" or
    // "fields" would be overwritten here.
    result.insert("fields", fields);
    result.insert("edit", edit);
    result.insert("delete", deletion);
    result.insert("fieldEdit", fieldEdit);
    return result;
}

// Filled by position below, and the first seven members are all strings, so two swapped values
// still compile and give a mixed-up record. Seeds that stop after permissions get isSuper false
// and an empty ledger.
struct MemberSeed
{
    QString id;
    QString name;
    QString title;
    QString department;
    QString departmentId;
    QString avatarColor;
    QString phone;
    QJsonObject permissions;
    bool isSuper = false;
    // "own" for a member who keeps a ledger of their own.
    QString ledger = {};
};

// What follows the first two characters of the id becomes the key for the account id, the profile
// id and the e-mail: "x-abc" would give "acc-abc" and "pf-abc". Ids therefore have to differ
// beyond that prefix. Special cases, such as a member who left, are made by inserting over these
// defaults afterwards.
QJsonObject memberRecord(const MemberSeed &seed, qint64 joinedAt)
{
    const QString key = seed.id.mid(2);
    return {{"openId", seed.id},
            {"accountId", "acc-" + key},
            {"profileId", "pf-" + key},
            {"name", seed.name},
            {"title", seed.title},
            {"department", seed.department},
            {"departmentId", seed.departmentId},
            {"avatarColor", seed.avatarColor},
            {"phone", seed.phone},
            {"email", key + "@xinghe-studio.example"},
            {"isSuper", seed.isSuper},
            {"permissions", seed.permissions},
            {"joinedAt", joinedAt},
            {"left", false},
            {"ledger", seed.ledger}};
}

QJsonObject video(const QString &id, qint64 publishedAt, const QString &caption, int seq,
                  const QString &projectId, const QString &projectName, bool gift = false,
                  bool selfOperated = false)
{
    return {{"id", id},
            {"publishedAt", publishedAt},
            {"caption", caption},
            {"url", "https://v.xinghe-studio.example/" + id},
            {"status", "已发布"},
            {"gift", gift},
            {"seq", seq},
            {"project", projectName},
            {"projectId", projectId},
            {"selfOperated", selfOperated}};
}

// The CRC-32 that PNG chunks carry, worked out bit by bit: the register starts at all ones, takes
// the low bit first and is inverted at the end. The bytes "IEND" alone give 0xae426082, a handy
// check after a change.
quint32 pngCrc(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        // Where char is signed, a byte from 0x80 up would be sign-extended without the cast and
        // disturb the upper 24 bits too.
        crc ^= quint8(byte);
        // The mask 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied only in the first case, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

// PNG stores integers with the most significant byte first, whatever the machine's own order: 24
// becomes 00 00 00 18 in hex.
void appendBigEndian(QByteArray &bytes, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xff));
}

// A small PNG cover as a "data:image" address: a vertical blend of two colours.
QString gradientCover(QList<int> top, QList<int> bottom)
{
    // Both the pixel loops and the header use this size and have to agree. The rows come to 24 *
    // (1 + 24 * 3) = 1752 bytes before compression.
    constexpr int side = 24;
    QByteArray pixels;
    for (int y = 0; y < side; ++y) {
        // Each PNG row opens with a filter byte, and 0 means the row is unfiltered. Without it the
        // first colour byte would be read as the filter.
        pixels.append(char(0));
        for (int x = 0; x < side; ++x) {
            // Dividing by side - 1 makes row 0 exactly the top colour and row 23 exactly the
            // bottom one; multiplying first keeps the integer division from giving zero on the
            // rows between. Red from 32 to 16 at row 12: -16 * 12 / 23 is -8, so 24. Both lists
            // need three values from 0 to 255.
            for (int c = 0; c < 3; ++c)
                pixels.append(char(top.at(c) + (bottom.at(c) - top.at(c)) * y / (side - 1)));
        }
    }
    // A chunk is length, type, data and checksum. The length counts the data alone, while the
    // checksum covers type and data, hence the joined copy.
    const auto chunk = [](QByteArray &png, const char *type, const QByteArray &data) {
        appendBigEndian(png, quint32(data.size()));
        const QByteArray typed = QByteArray(type) + data;
        png.append(typed);
        appendBigEndian(png, pngCrc(typed));
    };
    // The header's 13 bytes are width, height, 8 bits per channel, colour type 2 (RGB), then zeros
    // for compression, filter and interlace methods.
    QByteArray header;
    appendBigEndian(header, side);
    appendBigEndian(header, side);
    // The length is given because the bytes include zeros, and a plain C string would end at the
    // first of them.
    header.append("\x08\x02\x00\x00\x00", 5);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    chunk(png, "IHDR", header);
    // qCompress puts the length before a zlib stream.
    chunk(png, "IDAT", qCompress(pixels, 9).mid(4));
    chunk(png, "IEND", QByteArray());
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

QJsonObject receipt(const QString &number, int amount, qint64 occurredOn, const QString &note)
{
    return {{"number", number}, {"amount", amount}, {"occurredOn", occurredOn}, {"note", note}};
}

} // namespace

// tokens() and passwordFor() build on this list, so the former, waiting and imported members that
// seed adds get no session and no password. A new member who should sign in has to be listed here
// as well as seeded.
QStringList SampleOrganisation::memberIds()
{
    return {superAdminId, managerId, directorId, cameraId,
            editorId,     financeId, businessId, internId};
}

// Worked out from the id, so the same member has the same token on each run. Two ids alike after
// their first two characters would share a token, and tokens() would then keep only one of them.
QString SampleOrganisation::tokenFor(const QString &memberId)
{
    return "local-token-" + memberId.mid(2);
}

QString SampleOrganisation::passwordFor(const QString &memberId)
{
    // The intern is the one listed member without a password, though tokenFor still gives a token;
    // an id outside the list gets no password either.
    if (memberId == internId || !memberIds().contains(memberId))
        return {};
    return "local-pass-" + memberId.mid(2);
}

QHash<QString, QString> SampleOrganisation::tokens()
{
    QHash<QString, QString> result;
    for (const QString &id : memberIds())
        result.insert(tokenFor(id), id);
    return result;
}

// Projects and tasks are finished as local objects before they are put or filed. Qt's JSON objects
// are values, so a key inserted after the put call would change only the local copy.
void SampleOrganisation::seed(ServiceState &state, const QDateTime &now)
{
    const Days days(now);

    state.setCompany({{"id", "org-xinghe"},
                      {"name", "星河短视频工作室"},
                      {"joinCode", "XH8K2Q"},
                      {"createdAt", days.at(-400, 10)}});
    state.setDepartments({
        {{"id", "d-mgmt"}, {"name", "管理层"}},
        {{"id", "d-content"}, {"name", "内容部"}},
        {{"id", "d-shoot"}, {"name", "拍摄组"}, {"parentId", "d-content"}},
        {{"id", "d-post"}, {"name", "后期部"}},
        {{"id", "d-biz"}, {"name", "商务部"}},
        {{"id", "d-finance"}, {"name", "财务部"}},
        {{"id", "d-design"}, {"name", "设计部"}},
    });

    const QStringList everything = moduleKeys;
    // The arguments of permissions() are open modules, edit rights, delete rights, hidden fields
    // and editable fields, in that order. The founder is the only super member here. The manager
    // has neither the finance module nor the ledger field; the finance member sees each field but
    // cannot edit tasks.
    const QList<MemberSeed> memberSeeds {
        {superAdminId, "林晓", "创始人", "管理层", "d-mgmt", "orange", "13800000001",
         permissions(everything, everything + QStringList {"review"}, deleteKeys, {},
                     {"cycleAmount", "financeLedger"}),
         true, "own"},
        {managerId, "周明", "制片经理", "内容部", "d-content", "#2F80ED", "13800000002",
         permissions({"home", "tasks", "projects", "handle", "profile", "hr", "customers",
                      "publish", "archive"},
                     {"home", "tasks", "projects", "handle", "profile", "hr", "customers",
                      "publish", "archive", "review"},
                     {"projects", "publish", "tasks"}, {"financeLedger"}, {"cycleAmount"})},
        {directorId, "陈思雨", "编导", "内容部", "d-content", "purple", "13800000003",
         permissions({"home", "tasks", "projects", "handle", "profile", "publish", "archive"},
                     {"tasks", "publish", "review", "handle"}, {"tasks"},
                     moneyFields + QStringList {"customerPhone"})},
        {cameraId, "王浩", "摄影师", "拍摄组", "d-shoot", "#27AE60", "13800000004",
         permissions({"home", "tasks", "projects", "handle", "profile"}, {"tasks"}, {},
                     moneyFields + QStringList {"customerPhone"})},
        {editorId, "刘佳", "剪辑师", "后期部", "d-post", "#F2994A", "13800000005",
         permissions({"home", "tasks", "projects", "handle", "profile"}, {"tasks"}, {},
                     moneyFields + QStringList {"customerPhone"})},
        {financeId, "赵敏", "财务主管", "财务部", "d-finance", "#EB5757", "13800000006",
         permissions(
             {"home", "tasks", "projects", "finance", "handle", "profile", "customers", "archive"},
             {"finance", "customers"}, {"finance"}, {}, {"cycleAmount", "financeLedger"})},
        {businessId, "何静", "商务经理", "商务部", "d-biz", "#56CCF2", "13800000007",
         permissions({"home", "tasks", "projects", "handle", "profile", "customers", "publish"},
                     {"tasks", "projects", "customers", "publish"}, {"customers"},
                     {"financeLedger"})},
        {internId, "孙磊", "实习生", "内容部", "d-content", "rose", "13800000008",
         permissions({"home", "tasks", "profile"}, {}, {},
                     moneyFields + QStringList {"customerPhone", "quotaCount", "billingType"})},
    };
    for (const MemberSeed &seed : memberSeeds)
        state.putMember(memberRecord(seed, days.at(-300, 9)));
    // The project "p-jinyu" and the archived task "a-02" still name this person, so the record has
    // to be in the state although the member has left.
    QJsonObject left = memberRecord({leftMemberId, "吴婷", "剪辑师", "后期部", "d-post", "#F2C94C",
                                     "13800000009", permissions({"home", "tasks"}, {}, {}, {})},
                                    days.at(-280, 9));
    left.insert("left", true);
    left.insert("leftAt", days.at(-15, 18));
    state.putMember(left);
    // A member still waiting for the sign-in permission, and one brought in by an import, who
    // has no login e-mail yet. Neither signs in here.
    QJsonObject waiting
        = memberRecord({waitingMemberId, "钱程", "商务助理", "商务部", "d-biz", "#9B9B9B",
                        "13800000010", permissions({"home", "tasks", "profile"}, {}, {}, {})},
                       days.at(-20, 9));
    // Of the member records put here, only this one has the key "allowed"; in the others it is
    // absent, not true.
    waiting.insert("allowed", false);
    state.putMember(waiting);
    QJsonObject imported = memberRecord(
        {importedMemberId, "郑妍", "编导", "内容部", "d-content", "#6FCF97", QString(),
         permissions({"home", "tasks", "profile"}, {"tasks"}, {}, moneyFields)},
        days.at(-10, 9));
    imported.insert("email", QString());
    state.putMember(imported);

    const QHash<QString, QString> tokenMap = tokens();
    for (auto it = tokenMap.cbegin(); it != tokenMap.cend(); ++it)
        state.addSession(it.key(), it.value());
    // Runs over memberSeeds, not over all the members put above, so the former, waiting and
    // imported ones have a record but no account. The e-mail is read back from the stored record,
    // which leaves its derivation in memberRecord alone.
    for (const MemberSeed &seed : memberSeeds) {
        const QJsonObject record = state.member(seed.id);
        state.accounts().put(
            {seed.id, seed.phone, record.value("email").toString(), passwordFor(seed.id), {}, {}});
    }
    state.accounts().setInvitedEmails({"invitee@xinghe-studio.example"});

    // The projects below refer to these entries by id, so each id passed to project() has to be
    // listed here. Contract ids and names differ: "先销后结" is shown as "先拍后结账". The trial category
    // is disabled, and no project below uses it.
    state.setProjectOptions({
        {"revision", 1},
        {"categories",
         QJsonArray {QJsonObject {{"id", "战略"}, {"name", "战略"}, {"enabled", true}},
                     QJsonObject {{"id", "季度"}, {"name", "季度"}, {"enabled", true}},
                     QJsonObject {{"id", "月度"}, {"name", "月度"}, {"enabled", true}},
                     QJsonObject {{"id", "cat-trial"}, {"name", "试合作"}, {"enabled", false}}}},
        {"contracts",
         QJsonArray {QJsonObject {{"id", "先销后结"},
                                  {"name", "先拍后结账"},
                                  {"enabled", true},
                                  {"billingRule", "先销后结"}},
                     QJsonObject {{"id", "先结后销"},
                                  {"name", "先付款后拍摄"},
                                  {"enabled", true},
                                  {"billingRule", "先结后销"}},
                     QJsonObject {{"id", "ct-monthly"},
                                  {"name", "包月代运营"},
                                  {"enabled", true},
                                  {"billingRule", QJsonValue::Null}}}},
    });

    // Projects. Their videos decide the cycle health the client derives.
    const auto people = [&state](const QStringList &ids) {
        QJsonArray result;
        for (const QString &id : ids)
            result.append(state.person(id));
        return result;
    };
    // Builds what the projects have in common. Callers then add quota, cycle and videos, or
    // replace a default such as "status" or "termMonths", since insert overwrites an existing key.
    // categoryId doubles as the category's name, which holds because the categories used below
    // have the same id and name.
    const auto project
        = [&](const QString &id, const QString &name, const QString &customer,
              const QString &contractId, const QString &categoryId, const QString &producerId,
              const QStringList &memberIds, int signedDay) {
              const QJsonObject producer = state.member(producerId);
              // An id other than the first two falls through to the monthly name, so a further
              // contract type needs its own case here.
              const QString contractName = contractId == "先销后结" ? "先拍后结账"
                  : contractId == "先结后销"                        ? "先付款后拍摄"
                                                                    : "包月代运营";
              return QJsonObject {{"id", id},
                                  {"name", name},
                                  {"customer", customer},
                                  {"contractTypeId", contractId},
                                  {"contractTypeName", contractName},
                                  {"projectCategoryId", categoryId},
                                  {"projectCategoryName", categoryId},
                                  {"status", "合作中"},
                                  {"customerType", "合作中"},
                                  {"producer", producer.value("name")},
                                  {"producerId", producerId},
                                  {"producerAvatarColor", producer.value("avatarColor")},
                                  {"members", people(memberIds)},
                                  {"signedOn", days.at(signedDay, 10)},
                                  {"termMonths", 12},
                                  {"durationRule", "publication-span-v1"},
                                  {"placeholder", false},
                                  {"version", 1}};
          };
    // The offsets are given oldest first, so seq and the number in the id rise with the
    // publication date: i = 0 gives "p-chayin-v01" and i = 9 gives "p-chayin-v10". Captions repeat
    // in turn, so the sixth of ten videos reuses the first of five captions. That index is taken
    // modulo the caption count, so the caption list must not be empty.
    const auto videos = [&days](const QString &projectId, const QString &projectName,
                                const QList<int> &dayOffsets, const QStringList &captions,
                                bool selfOperated = false) {
        QJsonArray result;
        for (int i = 0; i < dayOffsets.size(); ++i) {
            result.append(
                video(QStringLiteral("%1-v%2").arg(projectId).arg(i + 1, 2, 10, QChar('0')),
                      days.at(dayOffsets.at(i), 19), captions.value(i % captions.size()), i + 1,
                      projectId, projectName, false, selfOperated));
        }
        return result;
    };

    // Normal: a full cycle of eight, then two videos in the cycle that began five days ago.
    QJsonObject chayin = project("p-chayin", "茶隐·品牌号", "茶隐茶业", "先销后结", "战略",
                                 managerId, {directorId, cameraId, editorId}, -120);
    chayin.insert("quotaCount", 8);
    chayin.insert("cycleAmount", 24000);
    // The cycle covers 30 calendar days, counting both -5 and 24. Of the ten video offsets below,
    // -40 to -10 lie before it and -5 and -2 inside it. "warning" is written by hand, here and in
    // the projects below, so it has to be changed together with the dates and the quota.
    chayin.insert("cycleStart", days.at(-5, 0));
    chayin.insert("cycleEnd", days.at(24, 0));
    chayin.insert("warning", "正常");
    chayin.insert("videos",
                  videos("p-chayin", "茶隐·品牌号",
                         {-40, -36, -32, -28, -24, -20, -15, -10, -5, -2},
                         {"一杯明前龙井的诞生", "茶山的清晨", "老茶客说茶", "冷泡茶的正确打开方式",
                          "茶器收藏入门"}));
    // Covers of every kind the client meets: inline images, a web address, none; and one
    // video taken down.
    QJsonArray chayinVideos = chayin.value("videos").toArray();
    // at() hands out a copy, so the changed entry has to be put back with replace. Indexes start
    // at 0: 9 is the newest video, "p-chayin-v10", from two days ago.
    const auto withVideo = [&chayinVideos](int index, const char *key, const QJsonValue &value) {
        QJsonObject entry = chayinVideos.at(index).toObject();
        entry.insert(key, value);
        chayinVideos.replace(index, entry);
    };
    withVideo(9, "coverURL", gradientCover({32, 148, 120}, {16, 72, 96}));
    withVideo(8, "coverURL", gradientCover({240, 176, 64}, {200, 80, 48}));
    withVideo(7, "coverURL", "https://img.xinghe-studio.example/covers/chayin-08.jpg");
    withVideo(6, "coverURL", gradientCover({120, 96, 200}, {48, 40, 120}));
    withVideo(5, "status", "删除");
    // The array edited above is itself a copy, so the project keeps its old videos until this
    // insert.
    chayin.insert("videos", chayinVideos);
    chayin.insert("receipts",
                  QJsonArray {receipt("SK-0312", 24000, days.at(-38, 11), "首期款"),
                              receipt("SK-0418", 24000, days.at(-4, 11), "第二期")});
    state.putProject(chayin);

    // Finished: the quota of four is published.
    QJsonObject yuelu = project("p-yuelu", "悦鹿母婴", "悦鹿母婴用品", "先结后销", "季度",
                                directorId, {editorId, internId}, -60);
    yuelu.insert("quotaCount", 4);
    yuelu.insert("cycleAmount", 12000);
    yuelu.insert("cycleStart", days.at(-12, 0));
    yuelu.insert("cycleEnd", days.at(17, 0));
    yuelu.insert("warning", "已完成");
    yuelu.insert(
        "videos",
        videos("p-yuelu", "悦鹿母婴", {-12, -9, -6, -3},
               {"新手妈妈的第一次辅食", "宝宝睡眠小妙招", "待产包清单", "产后修复小知识"}));
    yuelu.insert("receipts", QJsonArray {receipt("SK-0401", 12000, days.at(-13, 15), "季度预付")});
    state.putProject(yuelu);

    // Overdue: the cycle began forty days ago with half of the quota published.
    QJsonObject shanye = project("p-shanye", "山野户外", "山野户外装备", "先销后结", "月度",
                                 managerId, {cameraId, editorId}, -90);
    shanye.insert("quotaCount", 6);
    shanye.insert("cycleAmount", 18000);
    // The same 30-day span, but it ended eleven days ago. The videos at -40, -33 and -25 all fall
    // inside it, three against a quota of six.
    shanye.insert("cycleStart", days.at(-40, 0));
    shanye.insert("cycleEnd", days.at(-11, 0));
    shanye.insert("warning", "已超期");
    shanye.insert("videos",
                  videos("p-shanye", "山野户外", {-40, -33, -25},
                         {"徒步装备开箱", "露营夜景延时", "溯溪路线推荐"}));
    shanye.insert("receipts", QJsonArray {receipt("SK-0220", 18000, days.at(-70, 10), "首期款")});
    state.putProject(shanye);

    // Time short: twelve days into the cycle with one of six videos.
    QJsonObject mimi = project("p-mimi", "米蜜烘焙", "米蜜烘焙工坊", "先销后结", "月度", businessId,
                               {directorId, editorId, cameraId}, -45);
    mimi.insert("quotaCount", 6);
    mimi.insert("cycleAmount", 15000);
    // The same cycle dates as "p-yuelu", which has four of four videos published; here it is one
    // of six, so the quota makes the difference in the warning, not the dates.
    mimi.insert("cycleStart", days.at(-12, 0));
    mimi.insert("cycleEnd", days.at(17, 0));
    mimi.insert("warning", "时间不足");
    mimi.insert("videos", videos("p-mimi", "米蜜烘焙", {-12}, {"可颂的一百层"}));
    state.putProject(mimi);

    // No quota set; one of its videos is a gift.
    QJsonObject xiaoman = project("p-xiaoman", "小满咖啡", "小满咖啡连锁", "ct-monthly", "季度",
                                  businessId, {directorId}, -30);
    // The keys for quota, cycle dates and warning are left out altogether, so a reader meets
    // missing keys, not zeros.
    xiaoman.insert("cycleAmount", 8000);
    QJsonArray xiaomanVideos
        = videos("p-xiaoman", "小满咖啡", {-8, -3}, {"手冲咖啡入门", "拉花教学：郁金香"});
    QJsonObject gift = xiaomanVideos.at(1).toObject();
    gift.insert("gift", true);
    xiaomanVideos.replace(1, gift);
    xiaoman.insert("videos", xiaomanVideos);
    state.putProject(xiaoman);

    // Ended ten days ago after two full cycles.
    QJsonObject jinyu = project("p-jinyu", "锦鱼家居", "锦鱼家居旗舰店", "先结后销", "季度",
                                managerId, {editorId, leftMemberId}, -150);
    // These replace the defaults set by project(). Eight videos against a quota of four make the
    // two cycles, and the last, at -12, comes before the end at -10.
    jinyu.insert("status", "已结束");
    jinyu.insert("customerType", "已结束");
    jinyu.insert("quotaCount", 4);
    jinyu.insert("cycleAmount", 10000);
    jinyu.insert("termMonths", 3);
    jinyu.insert("warning", "已完成");
    jinyu.insert("videos",
                 videos("p-jinyu", "锦鱼家居", {-80, -72, -64, -56, -40, -30, -20, -12},
                        {"小户型收纳改造", "客厅软装搭配", "厨房动线设计"}));
    jinyu.insert("cooperationEndAt", days.at(-10, 18));
    jinyu.insert("durationEnded", true);
    jinyu.insert("receipts",
                 QJsonArray {receipt("SK-0105", 10000, days.at(-140, 10), "首期款"),
                             receipt("SK-0210", 10000, days.at(-100, 10), "第二期"),
                             receipt("SK-0302", 10000, days.at(-60, 10), "尾款")});
    state.putProject(jinyu);

    // Waiting to start.
    QJsonObject qingcheng = project("p-qingcheng", "青橙教育", "青橙少儿教育", "先销后结", "月度",
                                    businessId, {directorId, internId}, -2);
    qingcheng.insert("status", "待启动");
    qingcheng.insert("customerType", "待合作");
    qingcheng.insert("quotaCount", 5);
    qingcheng.insert("cycleAmount", 9000);
    state.putProject(qingcheng);

    // The studio's own account, counted by its publication target.
    QJsonObject studio = project("p-studio", "星河自营号", "星河短视频工作室", "ct-monthly", "战略",
                                 superAdminId, {directorId, internId}, -200);
    // Five videos stand against a target of 20, and no quota or amount is set. With three
    // captions, the fourth video reuses the first one.
    studio.insert("operationMode", "self");
    studio.insert("publicationTarget", 20);
    studio.insert("videos",
                  videos("p-studio", "星河自营号", {-26, -19, -11, -6, -1},
                         {"剪辑师的一天", "我们的拍摄设备", "短视频选题方法"}, true));
    state.putProject(studio);

    // Tasks, several per day from three days ago to four days ahead.
    const QHash<QString, QString> projectNames {
        {"p-chayin", "茶隐·品牌号"}, {"p-yuelu", "悦鹿母婴"},    {"p-shanye", "山野户外"},
        {"p-mimi", "米蜜烘焙"},      {"p-xiaoman", "小满咖啡"},  {"p-jinyu", "锦鱼家居"},
        {"p-qingcheng", "青橙教育"}, {"p-studio", "星河自营号"},
    };
    // createdAt is 09:30 four calendar days before the due day, so a task due today was created
    // four days ago. An empty kind leaves the key out, and an empty assigneeId gives an empty
    // list. The project's name comes from projectNames, which has to repeat the names given to
    // project() above; an unknown id would give an empty name.
    const auto task
        = [&](const QString &id, const QString &title, const QString &kind,
              const QString &projectId, const QString &assigneeId, int dueDay, int dueHour) {
              QJsonObject result {
                  {"id", id},
                  {"title", title},
                  {"project", projectNames.value(projectId)},
                  {"projectIds", QJsonArray {projectId}},
                  {"assignees",
                   assigneeId.isEmpty() ? QJsonArray() : QJsonArray {state.person(assigneeId)}},
                  {"createdAt", days.at(dueDay - 4, 9, 30)},
                  {"dueAt", days.at(dueDay, dueHour)},
                  {"completed", false},
                  {"terminated", false},
                  {"dispatchHold", false},
                  {"version", 1}};
              if (!kind.isEmpty())
                  result.insert("kind", kind);
              return result;
          };
    // This helper and the next two take the record by value and return the changed copy, so they
    // can wrap a task() call directly. The finish time is separate from the due time: "t-13" is
    // due at 12:00 and done at 15:00.
    const auto completed = [&days](QJsonObject record, int day, int hour) {
        record.insert("completed", true);
        record.insert("completedAt", days.at(day, hour));
        return record;
    };
    // elapsedDays is passed in, not worked out, so it has to match the due day: -2 goes with 2,
    // and -3 with 3.
    const auto overdue = [](QJsonObject record, int elapsedDays) {
        record.insert("overdue", true);
        record.insert("elapsedDays", elapsedDays);
        return record;
    };
    // Only the child holds the link, and the parent's id is not checked, so it has to match a task
    // filed below.
    const auto under = [](QJsonObject record, const QString &parentId) {
        record.insert("parentIds", QJsonArray {parentId});
        return record;
    };

    QList<QJsonObject> tasks;
    // A topic pack: a container task and its three topics, due together tomorrow.
    QJsonObject pack
        = task("t-pack-chayin", "茶隐·四月选题包", QString(), "p-chayin", directorId, 4, 18);
    pack.insert("remark", "四月主推明前龙井，选题围绕“春茶”展开");
    tasks << pack;
    tasks << under(
        task("t-01", "春茶上新：一杯明前龙井的诞生", "选题", "p-chayin", directorId, 1, 10),
        "t-pack-chayin");
    tasks << under(task("t-02", "茶山日出延时拍摄", "选题", "p-chayin", directorId, 1, 10),
                   "t-pack-chayin");
    tasks << under(task("t-03", "茶艺师的一天", "选题", "p-chayin", directorId, 1, 10),
                   "t-pack-chayin");

    // Today.
    QJsonObject script
        = task("t-04", "悦鹿：新手妈妈的第一次辅食", "脚本", "p-yuelu", directorId, 0, 18);
    script.insert("scriptUrl", "https://docs.xinghe-studio.example/scripts/yuelu-04");
    tasks << script;
    tasks << task("t-05", "悦鹿：宝宝睡眠小妙招", "脚本", "p-yuelu", directorId, 0, 18);
    tasks << task("t-06", "山野户外：徒步装备开箱", "拍摄", "p-shanye", cameraId, 0, 14);
    tasks << task("t-07", "山野户外：露营夜景", "拍摄", "p-shanye", cameraId, 0, 20);
    tasks << task("t-08", "米蜜烘焙：可颂制作全流程", "剪辑", "p-mimi", editorId, 0, 21);
    QJsonObject publish
        = task("t-09", "小满咖啡：拉花教学", "发布", "p-xiaoman", businessId, 0, 12);
    publish.insert("caption", "三步学会郁金香拉花☕️ #咖啡 #拉花教学");
    publish.insert("coverURL", "https://img.xinghe-studio.example/covers/xiaoman-09.jpg");
    tasks << publish;
    tasks << task("t-34", "星河自营：年度品牌片策划", "选题", "p-studio", superAdminId, 0, 16);

    // Yesterday.
    QJsonObject inReview = task("t-10", "茶隐：品鉴会花絮", "剪辑", "p-chayin", editorId, -1, 18);
    inReview.insert("reviewStatus", "待审核");
    inReview.insert("dispatchedAt", days.at(-1, 17));
    tasks << inReview;
    QJsonObject returned = task("t-11", "茶隐：老茶客访谈", "剪辑", "p-chayin", editorId, -1, 18);
    // Review rounds are listed oldest first. The second, yesterday at 16:00, is the one that
    // notice "n-2" reports, so the two times have to move together.
    returned.insert("reviewStatus", "已退回");
    returned.insert("version", 3);
    returned.insert("reviewFeedback",
                    QJsonArray {QJsonObject {{"round", 1},
                                             {"reason", "开头节奏太慢，前三秒需要一个钩子"},
                                             {"at", days.at(-2, 16)},
                                             {"reviewerId", managerId}},
                                QJsonObject {{"round", 2},
                                             {"reason", "字幕有错别字，结尾口播音量偏低"},
                                             {"at", days.at(-1, 16)},
                                             {"reviewerId", directorId}}});
    tasks << returned;
    QJsonObject review = task("t-12", "悦鹿：产品测评口播", "审核", "p-yuelu", managerId, -1, 20);
    // Two people are involved: "assignees" holds the manager and "taskAssignee" the editor.
    review.insert("dispatchHold", true);
    review.insert("dispatchNext", "审核");
    review.insert("dispatchedAt", days.at(-1, 15));
    review.insert("taskAssignee", state.person(editorId));
    tasks << review;
    tasks << completed(
        task("t-13", "山野户外：溯溪路线踩点", "选题", "p-shanye", directorId, -1, 12), -1, 15);
    tasks << task("t-35", "茶隐：合同续签沟通视频", "发布", "p-chayin", businessId, -1, 20);

    // Two and three days ago.
    tasks << overdue(task("t-14", "米蜜烘焙：欧包配方脚本", "脚本", "p-mimi", directorId, -2, 18),
                     2);
    tasks << completed(task("t-15", "米蜜烘焙：门店探访拍摄", "拍摄", "p-mimi", cameraId, -2, 10),
                       -2, 17);
    QJsonObject terminated
        = task("t-16", "锦鱼家居：收纳改造", "剪辑", "p-jinyu", editorId, -2, 18);
    // "completed" stays false; a stopped task is told apart by this flag, with its own reason and
    // time.
    terminated.insert("terminated", true);
    terminated.insert("terminatedReason", "客户合作已结束，停止本期制作");
    terminated.insert("terminatedAt", days.at(-1, 10));
    tasks << terminated;
    tasks << overdue(task("t-17", "山野户外：登山杖测评", "剪辑", "p-shanye", editorId, -3, 18), 3);
    tasks << overdue(task("t-18", "山野户外：冲锋衣对比", "剪辑", "p-shanye", editorId, -3, 18), 3);
    QJsonObject published = completed(
        task("t-19", "小满咖啡：手冲入门", "发布", "p-xiaoman", businessId, -3, 19), -3, 19);
    published.insert("publishUrl", "https://www.douyin.com/video/7350000000000000819");
    published.insert("caption", "手冲咖啡入门，从一把手冲壶开始");
    tasks << published;

    // Ahead.
    tasks << task("t-20", "山野户外：营地美食", "拍摄", "p-shanye", cameraId, 1, 9);
    tasks << task("t-21", "悦鹿：亲子游泳课", "拍摄", "p-yuelu", cameraId, 1, 15);
    QJsonObject circled = task("t-22", "米蜜烘焙：节日礼盒开箱", "脚本", "p-mimi", internId, 1, 18);
    circled.insert("stationCircled", true);
    tasks << circled;
    QJsonObject aerial = task("t-23", "茶隐：茶园航拍", "拍摄", "p-chayin", cameraId, 2, 18);
    aerial.insert("remark", "需提前报备无人机空域");
    tasks << aerial;
    tasks << under(task("t-24", "茶隐：航拍-清晨机位", "拍摄", "p-chayin", cameraId, 2, 7), "t-23");
    tasks << under(task("t-25", "茶隐：航拍-黄昏机位", "拍摄", "p-chayin", cameraId, 2, 17),
                   "t-23");
    QJsonObject awaitingAssignee
        = task("t-26", "星河自营：剪辑师的一天", "剪辑", "p-studio", QString(), 2, 18);
    awaitingAssignee.insert("dispatchHold", true);
    awaitingAssignee.insert("dispatchNext", "剪辑");
    tasks << awaitingAssignee;
    tasks << task("t-27", "青橙教育：开学季选题会", "选题", "p-qingcheng", businessId, 2, 14);
    tasks << task("t-28", "悦鹿：月子餐合集", "剪辑", "p-yuelu", editorId, 3, 18);
    tasks << task("t-29", "星河自营：设备清单分享", "发布", "p-studio", directorId, 3, 20);
    QJsonObject review2 = task("t-30", "米蜜烘焙：新品试吃", "审核", "p-mimi", managerId, 3, 12);
    review2.insert("dispatchNext", "审核");
    tasks << review2;
    tasks << task("t-31", "茶隐：冲泡温度科普", "脚本", "p-chayin", directorId, 4, 18);
    tasks << task("t-32", "山野户外：秋季徒步路线", "选题", "p-shanye", directorId, 4, 18);
    QJsonObject undated
        = task("t-33", "青橙教育：试讲视频构思", "选题", "p-qingcheng", internId, 0, 0);
    // The due day given to task() is only a filler. The key is removed, not set to zero, and
    // createdAt, which task() derived from that day, is set afresh.
    undated.remove("dueAt");
    undated.insert("createdAt", days.at(-1, 11));
    tasks << undated;
    // The handle centre's cases: a dispatch of three work items, a task handed on to publishing
    // and one held at the publish stage, both with covers given inline.
    for (const QString &id :
         {QStringLiteral("t-40"), QStringLiteral("t-41"), QStringLiteral("t-42")}) {
        // mid(2) drops the "t-", so the titles end in 40, 41 and 42. The three share project,
        // assignee, due time and dispatch time.
        QJsonObject item = task(id, "山野户外：秋季徒步分镜 " + id.mid(2), "脚本", "p-shanye",
                                directorId, 5, 18);
        item.insert("dispatchHold", true);
        item.insert("dispatchNext", "拍摄");
        item.insert("dispatchedAt", days.at(-1, 9));
        tasks << item;
    }
    const QString inlineCover = QStringLiteral(
        "data:image/"
        "png;base64,iVBORw0KGgoAAAANSUhEUgAAAAgAAAAICAIAAABLbSncAAAAEUlEQVR42mP4sCAAK2IYWh"
        "IAC4l4AS/qtN0AAAAASUVORK5CYII=");
    QJsonObject toPublish
        = task("t-43", "小满咖啡：冷萃新品", "剪辑", "p-xiaoman", editorId, 5, 12);
    toPublish.insert("dispatchHold", true);
    toPublish.insert("dispatchNext", "发布");
    toPublish.insert("caption", "夏天的第一杯冷萃 #咖啡");
    toPublish.insert("coverURL", inlineCover);
    tasks << toPublish;
    QJsonObject heldToPublish
        = task("t-44", "星河自营：年终回顾", "发布", "p-studio", businessId, 6, 20);
    // "t-43" is still an editing task whose next stage is publishing; this one already has the
    // publishing kind and is held with no "dispatchNext".
    heldToPublish.insert("dispatchHold", true);
    heldToPublish.insert("coverURL", inlineCover);
    tasks << heldToPublish;
    // The finished ones among them are in the archive, where the service keeps them.
    for (const QJsonObject &record : tasks)
        state.fileTask(record);

    // Archived: finished some weeks ago.
    const QList<QJsonObject> archived {
        completed(task("a-01", "锦鱼家居：客厅软装搭配", "发布", "p-jinyu", businessId, -30, 19),
                  -30, 19),
        completed(task("a-02", "锦鱼家居：厨房动线设计", "剪辑", "p-jinyu", leftMemberId, -22, 18),
                  -21, 10),
        completed(task("a-03", "茶隐：茶器收藏入门", "拍摄", "p-chayin", cameraId, -25, 15), -25,
                  17),
    };
    // These go straight into the archive, not through fileTask. "a-02" was finished on the morning
    // after its due day, by the member who left six days later.
    for (const QJsonObject &record : archived)
        state.putArchivedTask(record);
    QJsonObject cancelled
        = task("a-04", "山野户外：雪山徒步", "拍摄", "p-shanye", cameraId, -35, 9);
    // Archived without being finished: "completed" stays false, and the task was stopped thirteen
    // hours before it was due.
    cancelled.insert("terminated", true);
    cancelled.insert("terminatedReason", "天气原因取消");
    cancelled.insert("terminatedAt", days.at(-36, 20));
    state.putArchivedTask(cancelled);

    // Each taskId names a task filed above. The first two times are tied to yesterday's clock,
    // while "n-3" is one hour old at whatever time of day the seeding runs.
    state.setScreenNotices({
        {{"id", "n-1"},
         {"taskId", "t-10"},
         {"project", "茶隐·品牌号"},
         {"content", "品鉴会花絮已交片，等待审核"},
         {"at", days.at(-1, 18, 5)}},
        {{"id", "n-2"},
         {"taskId", "t-11"},
         {"project", "茶隐·品牌号"},
         {"content", "老茶客访谈被退回：字幕有错别字"},
         {"at", days.at(-1, 16)}},
        {{"id", "n-3"},
         {"taskId", "t-14"},
         {"project", "米蜜烘焙"},
         {"content", "欧包配方脚本已逾期，请尽快处理"},
         {"at", days.ago(3600 * 1000)}},
    });

    state.organisation().seedSample(state);

    state.filmStudies().seedSample(state, now);
    state.finance().seedSample(state, now);
}
