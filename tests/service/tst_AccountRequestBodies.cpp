/*
 * Compares the JSON bodies of account and organisation requests with literal objects, without any
 * service. Each row of the main table holds a function that builds one request and the object it
 * should give; the test calls the function and compares the two. A second table checks when a
 * profile update counts as empty, which has to agree with what its body leaves out.
 */
#include "EmailChangeRequest.h"
#include "FaultReport.h"
#include "JsonLiteral.h"
#include "PhoneChangeRequest.h"
#include "ProfileEmailCodeRequest.h"
#include "ProfileUpdate.h"
#include "RegistrationRequest.h"
#include "StaffLeaveRequest.h"
#include "StaffUpdate.h"

#include <QtTest>

#include <functional>

// The bodies of the sign-in, account and organisation requests: what each value sends and what
// it leaves out.
class TestAccountRequestBodies : public QObject
{
    Q_OBJECT

private slots:
    void bodies_data();
    void bodies();
    void emptyProfileUpdate_data();
    void emptyProfileUpdate();
};

using Body = std::function<QJsonObject()>;
// Qt Test stores its columns as meta types, so the function type is declared as one before
// addColumn uses it.
Q_DECLARE_METATYPE(Body)

void TestAccountRequestBodies::bodies_data()
{
    // The column holds a function rather than a finished object, so toJson runs inside the row's
    // own test and not while the table is being filled.
    QTest::addColumn<Body>("body");
    QTest::addColumn<QJsonObject>("expected");

    QTest::newRow("registration, every field as given")
        << Body([] {
               // Values are given by position, so the row also fixes the order of the fields. The
               // blank before the address has to arrive untouched.
               return RegistrationRequest {" a@b.cn", "123456", "pw", "林", "lin", "139", "2468"}
                   .toJson();
           })
        << jsonObjectLiteral(R"({"email":" a@b.cn","code":"123456","password":"pw","name":"林",)"
                             R"("username":"lin","phone":"139","phoneCode":"2468"})");
    QTest::newRow("phone change") << Body([] {
        return PhoneChangeRequest {"138", "1111", "139", "2222"}.toJson();
    }) << jsonObjectLiteral(R"({"oldPhone":"138","oldCode":"1111","phone":"139","code":"2222"})");
    QTest::newRow("profile: name and inline picture") << Body([] {
        return ProfileUpdate {QStringLiteral("小林"), QStringLiteral("data:image/png;base64,AA")}
            .toJson();
    }) << jsonObjectLiteral(R"({"personName":"小林","avatarUrl":"data:image/png;base64,AA"})");
    // An inline data: picture is sent, but for an https link avatarUrl is left out and the name
    // goes alone.
    QTest::newRow("profile: a remote picture stays where it is") << Body([] {
        return ProfileUpdate {QStringLiteral("小林"), QStringLiteral("https://x.cn/a.png")}
            .toJson();
    }) << jsonObjectLiteral(R"({"personName":"小林"})");
    QTest::newRow("profile: picture only") << Body([] {
        return ProfileUpdate {std::nullopt, QStringLiteral("data:image/jpeg;base64,BB")}.toJson();
    }) << jsonObjectLiteral(R"({"avatarUrl":"data:image/jpeg;base64,BB"})");
    QTest::newRow("e-mail change") << Body([] {
        return EmailChangeRequest {"n@b.cn", "1", "o@b.cn", "2"}.toJson();
    }) << jsonObjectLiteral(R"({"email":"n@b.cn","code":"1","oldEmail":"o@b.cn","oldCode":"2"})");
    QTest::newRow("e-mail code") << Body([] {
        return ProfileEmailCodeRequest {"new", "n@b.cn", "2"}.toJson();
    }) << jsonObjectLiteral(R"({"purpose":"new","email":"n@b.cn","oldCode":"2"})");
    // Four values go in and five keys come out: toJson adds platform itself.
    QTest::newRow("fault report names the platform")
        << Body([] {
               return FaultReport {"崩了", "qq", "r-1", "1.2"}.toJson();
           })
        << jsonObjectLiteral(
               R"({"description":"崩了","contact":"qq","reportId":"r-1","version":"1.2",)"
               R"("platform":"Linux"})");
    // Among the absent fields departmentId is the exception: it is sent as null, while allowed,
    // loginEmail and permissions are left out. staffId is not part of the body.
    QTest::newRow("staff: no department is sent as null")
        << Body([] { return StaffUpdate {.staffId = "m-1", .title = "摄像"}.toJson(); })
        << jsonObjectLiteral(R"({"title":"摄像","departmentId":null})");
    // A set value is sent even when it is false or empty. Testing allowed for its truth instead of
    // its presence would drop it.
    QTest::newRow("staff: allowed false is still sent") << Body([] {
        return StaffUpdate {.staffId = "m-1", .title = "", .departmentId = "d-1", .allowed = false}
            .toJson();
    }) << jsonObjectLiteral(R"({"allowed":false,"title":"","departmentId":"d-1"})");
    StaffPermissions permissions;
    permissions.finance = true;
    QJsonObject withPermissions
        = jsonObjectLiteral(R"({"title":"会计","departmentId":null,"loginEmail":"k@b.cn"})");
    // The expected part comes from the permissions' own jsonObject, so the row checks where it is
    // nested and not which keys it has.
    withPermissions.insert("permissions", permissions.jsonObject());
    // permissions is captured by value because the function is called after bodies_data has
    // returned and its locals are gone.
    QTest::newRow("staff: login e-mail and the permissions' own form") << Body([permissions] {
        return StaffUpdate {
            .staffId = "m-1", .title = "会计", .loginEmail = "k@b.cn", .permissions = permissions}
            .toJson();
    }) << withPermissions;
    // memberId does not appear in the body, and neither do an absent successor or empty hand-over
    // maps, so {} is what remains.
    QTest::newRow("leave: nothing handed over")
        << Body([] { return StaffLeaveRequest {.memberId = "m-1"}.toJson(); }) << QJsonObject();
    // successorId goes out under another name, assigneeId, while the two maps keep theirs.
    QTest::newRow("leave: successor and per-item hand-over")
        << Body([] {
               return StaffLeaveRequest {.memberId = "m-1",
                                         .successorId = "m-2",
                                         .taskAssignees = {{"t-1", "m-3"}, {"t-2", "m-4"}},
                                         .projectProducers = {{"p-1", "m-2"}}}
                   .toJson();
           })
        << jsonObjectLiteral(R"({"assigneeId":"m-2","taskAssignees":{"t-1":"m-3","t-2":"m-4"},)"
                             R"("projectProducers":{"p-1":"m-2"}})");
}

void TestAccountRequestBodies::bodies()
{
    QFETCH(Body, body);
    QFETCH(QJsonObject, expected);
    QCOMPARE(body(), expected);
}

void TestAccountRequestBodies::emptyProfileUpdate_data()
{
    // QVariant tells an absent value from an empty one: QVariant() is invalid and leaves the
    // optional unset, while QVariant("") is valid and sets an empty text.
    QTest::addColumn<QVariant>("nickname");
    QTest::addColumn<QVariant>("avatar");
    QTest::addColumn<bool>("empty");
    QTest::newRow("nothing") << QVariant() << QVariant() << true;
    // A remote link is left out of the body, so an update with nothing else has nothing to send
    // and counts as empty.
    QTest::newRow("remote picture only") << QVariant() << QVariant("https://x.cn/a.png") << true;
    QTest::newRow("empty name is still a name") << QVariant("") << QVariant() << false;
    QTest::newRow("inline picture") << QVariant() << QVariant("data:image/png;base64,AA") << false;
}

void TestAccountRequestBodies::emptyProfileUpdate()
{
    QFETCH(QVariant, nickname);
    QFETCH(QVariant, avatar);
    QFETCH(bool, empty);
    ProfileUpdate update;
    if (nickname.isValid())
        update.nickname = nickname.toString();
    if (avatar.isValid())
        update.avatar = avatar.toString();
    QCOMPARE(update.isEmpty(), empty);
}

QTEST_GUILESS_MAIN(TestAccountRequestBodies)
#include "tst_AccountRequestBodies.moc"
