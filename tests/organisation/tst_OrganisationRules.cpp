/*
 * Checks the organisation rules and the permission boxes as plain calls, without opening a window:
 * a test builds small records with the helpers below, passes them to a rule and compares the
 * result. Tests with a _data partner run once per table row, and the row's name shows up in a
 * failure. Permission tests carry their state in a StaffPermissions value, since a click on a box
 * hands back the resulting rights, which feed the next click or check. The stored app language is
 * the one setting changed outside a test's own variables, and a scope guard puts it back.
 */
#include "AppLanguage.h"
#include "KelvraAccount.h"
#include "OrganisationRules.h"
#include "PermissionBox.h"
#include "StaffPermissions.h"

#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

using namespace OrganisationRules;

namespace {

// The department has three distinct states that the tests rely on: absent, present but empty, and
// an id. Callers pass QString() on purpose to get the second, so don't fold it into the absent one
// here.
AppStaffRecord member(const QString &id, std::optional<QString> departmentId = {},
                      bool isSuper = false, const QString &title = {})
{
    AppStaffRecord record;
    record.id = id;
    record.name = QStringLiteral("成员") + id;
    record.departmentId = std::move(departmentId);
    record.isSuper = isSuper;
    record.title = title;
    // Set here so that a test about a member who is not allowed has to switch the flag off
    // visibly, as membership() does.
    record.allowed = true;
    return record;
}

// Id and name are separate arguments so that tests can give two departments the same name, or a
// name equal to a built-in label, and still tell them apart.
AppDepartment department(const QString &id, const QString &name,
                         std::optional<QString> parentId = {})
{
    AppDepartment record;
    record.id = id;
    record.name = name;
    record.parentId = std::move(parentId);
    return record;
}

// Reduces rows to ids in their given order, so one comparison covers who is in the result, in
// which order and whether anyone appears twice.
QStringList idsOf(const QList<AppStaffRecord> &rows)
{
    QStringList ids;
    for (const AppStaffRecord &row : rows)
        ids << row.id;
    return ids;
}

// Builds the signed-in account. The spaces around the email are deliberate: a test that expects
// the address without them proves that the rule trims the account's email.
KelvraAccount account(const QString &openId)
{
    KelvraAccount signedIn;
    signedIn.openId = openId;
    signedIn.email = QStringLiteral(" lin@example.com ");
    signedIn.avatarUrl = QStringLiteral("https://a.example/lin.png");
    signedIn.avatarColor = QStringLiteral("blue");
    return signedIn;
}

} // namespace

// QTest keeps table columns in QVariant, so types used with addColumn and QFETCH must be
// registered as metatypes. The macro has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(CompanyNode)
Q_DECLARE_METATYPE(std::optional<QString>)

class tst_OrganisationRules : public QObject
{
    Q_OBJECT

private slots:
    void membership_data()
    {
        QTest::addColumn<CompanyNode>("node");
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<qsizetype>("count");
        // The expected ids are in input order. "blank" has an empty department id and still counts
        // among all.
        QTest::newRow("all, founder and members without a department included")
            << CompanyNode::all() << QStringList {"f", "a1", "a2", "none", "blank", "b1", "c1"}
            << qsizetype(7);
        // The founder "f" carries department A in the rows yet is left out, while "a2" stays
        // although its allowed flag is false, which gives 2 and not 3.
        QTest::newRow("a department leaves the founder out, keeps one not allowed")
            << CompanyNode::department("A") << QStringList {"a1", "a2"} << qsizetype(2);
        QTest::newRow("a child's members are not the parent's")
            << CompanyNode::department("B") << QStringList {"b1"} << qsizetype(1);
        // The rows hold "A", so the lower-case "a" finds nobody.
        QTest::newRow("ids compare exactly")
            << CompanyNode::department("a") << QStringList {} << qsizetype(0);
        QTest::newRow("a department nobody carries")
            << CompanyNode::department("Z") << QStringList {} << qsizetype(0);
    }
    // Feeds the same rows to membersOf and memberCount, because the number shown for a node has to
    // agree with the list behind it.
    void membership()
    {
        QFETCH(CompanyNode, node);
        QFETCH(QStringList, members);
        QFETCH(qsizetype, count);
        AppStaffRecord notAllowed = member("a2", QStringLiteral("A"));
        notAllowed.allowed = false;
        const QList<AppStaffRecord> rows {member("f", QStringLiteral("A"), true),
                                          member("a1", QStringLiteral("A")),
                                          notAllowed,
                                          member("none"),
                                          member("blank", QString()),
                                          member("b1", QStringLiteral("B")),
                                          member("c1", QStringLiteral("C"))};
        QCOMPARE(idsOf(membersOf(rows, node)), members);
        QCOMPARE(memberCount(rows, node), count);
    }

    // Covers how a parent id decides a department's place: absent or empty means top level, the id
    // of a top-level department means one step in, and other values drop the department from the
    // tree.
    void treeFlattening()
    {
        // C is dropped because its parent B is itself a child, D because no department has the id
        // X, and F because a space is taken as an id and not trimmed to empty. E's empty parent id
        // puts it at the top level.
        const QList<AppDepartment> departments {department("A", "甲"),
                                                department("B", "乙", QStringLiteral("A")),
                                                department("C", "丙", QStringLiteral("B")),
                                                department("D", "丁", QStringLiteral("X")),
                                                department("E", "戊", QString()),
                                                department("F", "己", QStringLiteral(" "))};
        const QList<TreeItem> items = treeItems(departments);
        QStringList ids;
        QList<int> indents;
        for (const TreeItem &item : items) {
            ids << item.id;
            indents << item.indent;
        }
        // Grandchildren, orphans and a parent id of one space get no row.
        QCOMPARE(ids, (QStringList {"all", "A", "B", "E"}));
        // The indent belongs to the row, not to the node: the "all" item and top-level departments
        // get 0, and B, as a child of A, gets 16.
        QCOMPARE(indents, (QList<int> {0, 0, 16, 0}));
        QCOMPARE(items.first().title, QStringLiteral("全员"));
        QVERIFY(items.first().node.isAll());
        QCOMPARE(items.at(2).node, CompanyNode::department("B"));
        // With no departments the "all" item is still there, so the tree is never empty.
        QCOMPARE(treeItems({}).size(), 1);
    }

    // The %@ in the format takes the number. The first candidate leaves it out, later ones count
    // from 2, and the first candidate not already used wins.
    void nextDepartmentName_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QStringList {} << "部门%@"
                              << "部门";
        // The search takes the lowest free number and not the highest plus one: with the bare name
        // and 3 taken, the answer is 2.
        QTest::newRow("gap at 2") << QStringList {"部门", "部门3"} << "部门%@"
                                  << "部门2";
        QTest::newRow("1 to 3 taken") << QStringList {"部门", "部门2", "部门3"} << "部门%@"
                                      << "部门4";
        QTest::newRow("the bare name reused") << QStringList {"部门2"} << "部门%@"
                                              << "部门";
        // The number 1 is never offered, since the bare name stands in its place. An existing
        // "部门1" therefore changes nothing.
        QTest::newRow("no name ends in 1") << QStringList {"部门", "部门1"} << "部门%@"
                                           << "部门2";
        // Without a number the format gives "Dept " with a trailing space. It must be trimmed
        // before the comparison, or it would not match the existing "Dept" and the taken name
        // would be offered again.
        QTest::newRow("a format with a space, trimmed") << QStringList {"Dept"} << "Dept %@"
                                                        << "Dept 2";
    }
    void nextDepartmentName()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QList<AppDepartment> departments;
        // The name doubles as the id, as only names matter to this rule.
        for (const QString &name : names)
            departments << department(name, name);
        // The namespace has to be spelled out: inside this class the plain name finds the test
        // slot of the same name, which hides the function brought in by the using directive.
        QCOMPARE(OrganisationRules::nextDepartmentName(departments, format), expected);
    }

    // A number is accepted when, after clean-up, it has eleven digits, starts with 1 and has a
    // second digit from 3 up. An empty expected value stands for a rejected number.
    void phoneNormalisation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // Spaces and hyphens go wherever they stand, both at the ends and between the digits.
        QTest::newRow("spaces and hyphens") << " 138-0000-1234 "
                                            << "13800001234";
        QTest::newRow("+86 and a space") << "+86 138 0000 1234"
                                         << "13800001234";
        QTest::newRow("bare") << "19912345678"
                              << "19912345678";
        // The country code is removed only behind an ASCII plus sign. Here the 86 stays, which
        // leaves thirteen digits, so the number is refused.
        QTest::newRow("86 without plus") << "8613800001234" << QString();
        QTest::newRow("full-width plus") << "＋8613800001234" << QString();
        QTest::newRow("second digit 0") << "10800001234" << QString();
        QTest::newRow("second digit 1") << "11800001234" << QString();
        QTest::newRow("second digit 2") << "12800001234" << QString();
        QTest::newRow("ten digits") << "1380000123" << QString();
        // A tab is not dropped the way a space is, so it makes the number invalid.
        QTest::newRow("a tab inside") << "138\t00001234" << QString();
        QTest::newRow("empty") << "" << QString();
    }
    void phoneNormalisation()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        // The rule returns an optional. Turning "no value" into an empty string lets a single text
        // column describe accepted and rejected input alike.
        QCOMPARE(normalizedInvitePhone(typed).value_or(QString()), expected);
    }

    // The founder and other members follow different rules: the founder's label replaces an empty
    // title or the title "编导", while other members get their own trimmed title or "无" when nothing
    // is left.
    void rowTexts_data()
    {
        QTest::addColumn<bool>("isSuper");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("job");
        QTest::newRow("founder as 编导") << true << "编导"
                                         << "创始人";
        QTest::newRow("founder untitled") << true << ""
                                          << "创始人";
        // Another title of the founder's is passed through untouched, spaces included, unlike a
        // member's title in the next row.
        QTest::newRow("founder titled, kept as stored") << true << " 老板 "
                                                        << " 老板 ";
        QTest::newRow("member trimmed") << false << " 剪辑师 "
                                        << "剪辑师";
        QTest::newRow("member blank") << false << "  "
                                      << "无";
    }
    void rowTexts()
    {
        QFETCH(bool, isSuper);
        QFETCH(QString, title);
        QFETCH(QString, job);
        QCOMPARE(jobLabel(member("x", {}, isSuper, title)), job);
    }

    // Email and avatar come from the account only when its id equals the member's, and only where
    // the member's own record has nothing. The same id match stops people from leaving through
    // their own row.
    void signedInMemberFallsBackToTheAccount()
    {
        const std::optional<KelvraAccount> signedIn = account("me");
        AppStaffRecord me = member("me");
        QCOMPARE(emailLine(me, signedIn), QStringLiteral("lin@example.com"));
        QCOMPARE(avatarURL(me, signedIn), signedIn->avatarUrl);
        QCOMPARE(avatarColor(me, signedIn), QStringLiteral("blue"));
        QVERIFY(!canLeave(me, signedIn));
        AppStaffRecord other = member("other");
        // The ids differ, so the account's details must not appear on somebody else's row.
        QCOMPARE(emailLine(other, signedIn), QString());
        QVERIFY(!avatarURL(other, signedIn));
        QVERIFY(canLeave(other, signedIn));
        QVERIFY(canLeave(other, std::nullopt));
        // The founder cannot leave even when there is no account to compare with.
        QVERIFY(!canLeave(member("f", {}, true), std::nullopt));
        // Once the record has an email of its own, it wins over the account's, and it is trimmed
        // in the same way.
        me.email = QStringLiteral(" own@example.com ");
        QCOMPARE(emailLine(me, signedIn), QStringLiteral("own@example.com"));
    }

    // Inside a department's node its name would be the same on each row, so the rule gives no
    // value there. It gives none either for an id that matches no department, or for the founder,
    // even one who carries a valid id.
    void departmentNameShowsInTheAllNodeOnly()
    {
        const QList<AppDepartment> departments {department("A", "甲")};
        QCOMPARE(departmentName(member("x", QStringLiteral("A")), CompanyNode::all(), departments),
                 std::optional<QString>(QStringLiteral("甲")));
        QVERIFY(!departmentName(member("x", QStringLiteral("A")), CompanyNode::department("A"),
                                departments));
        QVERIFY(
            !departmentName(member("x", QStringLiteral("gone")), CompanyNode::all(), departments));
        QVERIFY(!departmentName(member("f", QStringLiteral("A"), true), CompanyNode::all(),
                                departments));
    }

    // The parts are trimmed and joined with the full-width comma. An absent department or an empty
    // email is skipped together with its separator, so no doubled or trailing comma is left.
    void accessibilityLabel()
    {
        QCOMPARE(rowAccessibilityLabel("林晓", std::nullopt, "剪辑师", ""),
                 QStringLiteral("林晓，剪辑师"));
        QCOMPARE(rowAccessibilityLabel(" 林晓 ", QStringLiteral(" 内容部 "), "编导", "a@b.c"),
                 QStringLiteral("林晓，内容部，编导，a@b.c"));
    }

    // The first target stands for "no department" and has no id. The others follow in department
    // order, without the department whose node is open.
    void moveTargetsCarryIds()
    {
        const QList<AppDepartment> departments {department("A", "全员"), department("B", "同名"),
                                                department("C", "同名")};
        const QList<MoveTarget> all = moveTargets(departments, CompanyNode::all());
        // Three departments plus the target without one make 4. From B's own node below, B is
        // missing, so 3 remain and C is last.
        QCOMPARE(all.size(), 4);
        QVERIFY(!all.first().departmentId);
        // A department named "全员" and two of one name stay reachable by id.
        QCOMPARE(all.at(1).departmentId, std::optional<QString>(QStringLiteral("A")));
        QCOMPARE(all.at(3).departmentId, std::optional<QString>(QStringLiteral("C")));
        const QList<MoveTarget> inB = moveTargets(departments, CompanyNode::department("B"));
        QCOMPARE(inB.size(), 3);
        QCOMPARE(inB.last().departmentId, std::optional<QString>(QStringLiteral("C")));
        QVERIFY(!needsMove(member("x"), std::nullopt));
        // An empty department id counts as no department, so moving such a member to "no
        // department" is not a move.
        QVERIFY(!needsMove(member("x", QString()), std::nullopt));
        QVERIFY(needsMove(member("x", QStringLiteral("A")), std::nullopt));
        QVERIFY(!needsMove(member("x", QStringLiteral("A")), QStringLiteral("A")));
    }

    void invitationsAndJoinCode()
    {
        // The fields in order are code, phone, name, email and a flag. A1 has a code alone, B2 is
        // tied to an email and C3 to a phone.
        const QList<AppInvite> invites {{"A1", "", "", "", false},
                                        {"B2", "", "", "b@example.com", false},
                                        {"C3", "13900000031", "", "", false}};
        // An invitation can serve as the join code only if it is tied to nobody. A non-empty first
        // or second argument is preferred to it, as the next two checks show.
        QCOMPARE(joinCodeOf("", "", invites), QStringLiteral("A1"));
        QCOMPARE(joinCodeOf("K9", "", invites), QStringLiteral("K9"));
        QCOMPARE(joinCodeOf("", "ACC", invites), QStringLiteral("ACC"));
        // With A1 cut off, the remaining invitations belong to particular people, so neither of
        // their codes may be used.
        QCOMPARE(joinCodeOf("", "", invites.mid(1)), QString());
        // Phone invitations stay listed (so they can be revoked); a bare code does not.
        const QList<AppInvite> listed = listedInvites(invites);
        QCOMPARE(listed.size(), 2);
        QCOMPARE(listed.at(1).code, QStringLiteral("C3"));
        QCOMPARE(inviteMainLine({"x", "", "", "", false}), QStringLiteral("未绑定手机号"));
        {
            // The fallback line is shown as written in every language.
            QStandardPaths::setTestModeEnabled(true);
            QSettings settings;
            storeAppLanguage(settings, AppLanguage::English);
            // QCOMPARE returns from the function on failure, so a plain call at the end of the
            // block could be skipped and leave later tests in English. The guard is declared after
            // settings and so runs while that object still exists.
            const auto restore
                = qScopeGuard([&] { storeAppLanguage(settings, AppLanguage::SimplifiedChinese); });
            QCOMPARE(inviteMainLine({"x", "", "", "", false}), QStringLiteral("未绑定手机号"));
        }
        QCOMPARE(inviteMainLine({"x", "139", "", "", false}), QStringLiteral("139"));
        // The name comes before the phone, and the phone before the fallback text.
        QCOMPARE(inviteMainLine({"x", "139", "王", "", false}), QStringLiteral("王"));
        // withInvite matches by code: a known one is replaced where it stands, so B2 stays at
        // index 1, while a new one goes to the front.
        const QList<AppInvite> replaced = withInvite(invites, {"B2", "1", "新", "", true});
        QCOMPARE(replaced.at(1).name, QStringLiteral("新"));
        QCOMPARE(withInvite(invites, {"N", "1", "", "", false}).first().code, QStringLiteral("N"));
    }

    // The columns are the number of projects held, whether they are split up, and the expected
    // assignee and number of per-project producers.
    void leaveBodies_data()
    {
        QTest::addColumn<qsizetype>("projects");
        QTest::addColumn<bool>("split");
        QTest::addColumn<std::optional<QString>>("assignee");
        QTest::addColumn<int>("producers");
        // With no projects there is nothing to hand over, so the assignee is dropped although the
        // test passes one in.
        QTest::newRow("no projects") << qsizetype(0) << false << std::optional<QString>() << 0;
        QTest::newRow("one project")
            << qsizetype(1) << false << std::optional<QString>(QStringLiteral("m-zhou")) << 0;
        // When split, the choice carries both the general assignee and the two per-project picks.
        QTest::newRow("split") << qsizetype(2) << true
                               << std::optional<QString>(QStringLiteral("m-zhou")) << 2;
    }
    void leaveBodies()
    {
        QFETCH(qsizetype, projects);
        QFETCH(bool, split);
        QFETCH(std::optional<QString>, assignee);
        QFETCH(int, producers);
        // The picks are passed in for each row, so the expected 0 in the unsplit rows shows that
        // they are ignored there and not merely missing.
        const QMap<QString, QString> chosen {{"p1", "m-chen"}, {"p2", "m-zhou"}};
        const LeaveChoice choice = leaveChoice(projects, QStringLiteral("m-zhou"), split, chosen);
        QCOMPARE(choice.assigneeId, assignee);
        QCOMPARE(choice.projectProducers.size(), producers);
    }

    // Covers what the form makes of a stored record, who sees the registered email, and what typed
    // text is reduced to.
    void staffFormRules()
    {
        AppStaffRecord founder = member("f", QStringLiteral("A"), true);
        QVERIFY(!staffFormRecord(founder).departmentId);
        AppStaffRecord held = member("x");
        // member() sets the record's own flag to true, so the false result below shows that the
        // form reads the flag in permissionRaw.
        held.permissionRaw.allowed = false;
        QVERIFY(!staffFormRecord(held).allowed);
        KelvraAccount super = account("f");
        super.isSuper = true;
        // Three things decide this: the viewer must be a super account, the member must not be the
        // founder, and the id must start like "ou_1" unless the account has importedData set. With
        // that flag "m-1" qualifies as well.
        QVERIFY(showsRegisteredEmail(member("ou_1"), super));
        QVERIFY(!showsRegisteredEmail(member("m-1"), super));
        super.importedData = true;
        QVERIFY(showsRegisteredEmail(member("m-1"), super));
        QVERIFY(!showsRegisteredEmail(founder, super));
        KelvraAccount plain = account("p");
        QVERIFY(!showsRegisteredEmail(member("ou_1"), plain));
        // Characters outside ASCII are dropped, not converted: the full-width ＠ disappears and
        // does not become "@", which gives "abc.com".
        QCOMPARE(asciiOnly(QStringLiteral("a林b＠c.com")), QStringLiteral("abc.com"));
    }

    // Child departments take precedence: with the first argument true, the message is about them
    // even though 3 members are counted. Otherwise a count of 0 gives the short text.
    void deleteMessages()
    {
        QCOMPARE(departmentDeleteMessageKey(true, 3),
                 QStringLiteral("先去掉下级部门。删除后不能恢复。"));
        QCOMPARE(departmentDeleteMessageKey(false, 0), QStringLiteral("删除后不能恢复。"));
        // The result is a key, so the %lld placeholder is still in it and the number 3 has not
        // been filled in.
        QVERIFY(departmentDeleteMessageKey(false, 3).startsWith(QStringLiteral("会把%lld人")));
    }

    // Pins down what the boxes show for a person with no stored choices. A changed default would
    // alter these people's rights without any click, so it has to show up here.
    void allDefaultsPicture()
    {
        const StaffPermissions rights;
        const auto checked = [&](const PermissionBox &box) { return box.isChecked(rights); };
        for (PermissionModule module : {PermissionModule::Home, PermissionModule::Tasks,
                                        PermissionModule::Handle, PermissionModule::Profile}) {
            QVERIFY(checked(PermissionBox::read(module)));
            QVERIFY(checked(PermissionBox::edit(module)));
        }
        QVERIFY(checked(PermissionBox::read(PermissionModule::Archive)));
        QVERIFY(!checked(PermissionBox::edit(PermissionModule::Archive)));
        for (PermissionModule module :
             {PermissionModule::Projects, PermissionModule::Finance, PermissionModule::Hr,
              PermissionModule::Customers, PermissionModule::Publish}) {
            QVERIFY(!checked(PermissionBox::read(module)));
            QVERIFY(!checked(PermissionBox::edit(module)));
        }
        for (PermissionField field : PermissionBox::fieldRows()) {
            QVERIFY(!checked(PermissionBox::fieldRead(field)));
            QVERIFY(!checked(PermissionBox::fieldEdit(field)));
            // The field's read box is off by default, and its edit box cannot be clicked in that
            // state.
            QVERIFY(!PermissionBox::fieldEdit(field).isEnabled(rights));
        }
        for (PermissionDeleteTarget target : allPermissionDeleteTargets()) {
            QVERIFY(!checked(PermissionBox::deletion(target)));
            // Being enabled is separate from being checked: the tasks delete box is off but may be
            // clicked, while the other delete boxes are off and locked.
            QCOMPARE(PermissionBox::deletion(target).isEnabled(rights),
                     target == PermissionDeleteTarget::Tasks);
        }
        // Review stays off although both the read and edit boxes of Handle are on by default, so
        // it has to be granted on its own.
        QVERIFY(!checked(PermissionBox::review()));
    }

    // Each row: the box clicked on a starting picture, and the boxes that read checked after it.
    void linkedBoxes_data()
    {
        // False starts from the default rights, true from a picture with each box checked. A box
        // in neither expected list is not looked at, so a row states only the links it is about.
        QTest::addColumn<bool>("fromEverything");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QStringList>("checkedAfter");
        QTest::addColumn<QStringList>("uncheckedAfter");
        QTest::newRow("home edit off keeps read")
            << false << "permission-edit.home" << QStringList {"permission-read.home"}
            << QStringList {"permission-edit.home"};
        QTest::newRow("an edit box checks its read box")
            << false << "permission-edit.projects"
            << QStringList {"permission-read.projects", "permission-edit.projects"}
            << QStringList {};
        // Switching off a page's reading cascades to its editing, its delete box and the contract
        // amount field that hangs on it.
        QTest::newRow("projects unreadable takes its delete and contract amount")
            << true << "permission-read.projects" << QStringList {}
            << QStringList {"permission-edit.projects", "permission-delete.projects",
                            "permission-fields.cycleAmount", "permission-fieldEdit.cycleAmount"};
        // Finance differs from projects: the ledger field remains readable without the page, and
        // only its editing and the finance delete box go.
        QTest::newRow("finance unreadable keeps the ledger readable")
            << true << "permission-read.finance" << QStringList {"permission-fields.financeLedger"}
            << QStringList {"permission-fieldEdit.financeLedger", "permission-delete.finance"};
        QTest::newRow("handle unreadable takes review")
            << true << "permission-read.handle" << QStringList {}
            << QStringList {"permission-edit.review"};
        QTest::newRow("projects edit off takes its delete and contract edit")
            << true << "permission-edit.projects"
            << QStringList {"permission-read.projects", "permission-fields.cycleAmount"}
            << QStringList {"permission-delete.projects", "permission-fieldEdit.cycleAmount"};
        // The link also runs upwards: making the field readable switches on the page it belongs
        // to, which is off by default.
        QTest::newRow("contract amount readable makes projects readable")
            << false << "permission-fields.cycleAmount"
            << QStringList {"permission-read.projects", "permission-fields.cycleAmount"}
            << QStringList {};
        QTest::newRow("a field unreadable takes its edit")
            << true << "permission-fields.cycleAmount" << QStringList {}
            << QStringList {"permission-fieldEdit.cycleAmount"};
        QTest::newRow("review checks handle read and edit")
            << false << "permission-edit.review"
            << QStringList {"permission-read.handle", "permission-edit.handle",
                            "permission-edit.review"}
            << QStringList {};
        // Review pulls Handle's boxes on, but switching it off does not take them away again.
        QTest::newRow("review off changes nothing else")
            << true << "permission-edit.review"
            << QStringList {"permission-read.handle", "permission-edit.handle"}
            << QStringList {"permission-edit.review"};
        QTest::newRow("a delete box switches its area alone")
            << true << "permission-delete.customers" << QStringList {"permission-edit.customers"}
            << QStringList {"permission-delete.customers"};
    }
    // Collects the boxes, brings the rights to the starting picture, clicks the named box once and
    // reads the boxes again from the result.
    void linkedBoxes()
    {
        QFETCH(bool, fromEverything);
        QFETCH(QString, clicked);
        QFETCH(QStringList, checkedAfter);
        QFETCH(QStringList, uncheckedAfter);
        StaffPermissions rights;
        QList<PermissionBox> boxes;
        for (PermissionModule module : PermissionBox::pageModules())
            boxes << PermissionBox::read(module) << PermissionBox::edit(module);
        for (PermissionField field : PermissionBox::fieldRows())
            boxes << PermissionBox::fieldRead(field) << PermissionBox::fieldEdit(field);
        for (PermissionDeleteTarget target : allPermissionDeleteTargets())
            boxes << PermissionBox::deletion(target);
        boxes << PermissionBox::review();
        // A click toggles, so boxes already on are skipped, or they would be switched off. Clicks
        // are linked to one another, so a second pass picks up what is still unchecked after the
        // first.
        if (fromEverything) {
            for (const PermissionBox &box : std::as_const(boxes)) {
                if (!box.isChecked(rights))
                    rights = box.clicked(rights);
            }
            for (const PermissionBox &box : std::as_const(boxes)) {
                if (!box.isChecked(rights))
                    rights = box.clicked(rights);
            }
            // Confirms the starting picture before the click under test. Otherwise a box that had
            // never been on would pass as one the click switched off.
            for (const PermissionBox &box : std::as_const(boxes))
                QVERIFY2(box.isChecked(rights), qPrintable(box.identifier()));
        }
        const auto found = std::find_if(boxes.cbegin(), boxes.cend(), [&](const PermissionBox &b) {
            return b.identifier() == clicked;
        });
        // Must come before the iterator is used: a clicked name that matches no box ends the test
        // here and the end iterator is not dereferenced.
        QVERIFY(found != boxes.cend());
        const StaffPermissions after = found->clicked(rights);
        for (const PermissionBox &box : std::as_const(boxes)) {
            // The lists are matched by text, so an expected name takes part only when it is
            // spelled exactly as identifier() gives it.
            if (checkedAfter.contains(box.identifier()))
                QVERIFY2(box.isChecked(after), qPrintable(box.identifier()));
            if (uncheckedAfter.contains(box.identifier()))
                QVERIFY2(!box.isChecked(after), qPrintable(box.identifier()));
        }
    }

    // Switching off Handle's editing hides review without erasing it. The stored value stays true,
    // and the box reads checked only while Handle's editing is on too, so restoring that one right
    // brings back the earlier choice.
    void handleEditAgainBringsReviewBack()
    {
        StaffPermissions rights;
        rights = PermissionBox::review().clicked(rights);
        rights = PermissionBox::edit(PermissionModule::Handle).clicked(rights);
        QVERIFY(!PermissionBox::review().isChecked(rights));
        // Reads the stored value directly, because isChecked() alone cannot tell a hidden grant
        // from a deleted one.
        QCOMPARE(rights.edit.value("review"), true);
        rights = PermissionBox::edit(PermissionModule::Handle).clicked(rights);
        QVERIFY(PermissionBox::review().isChecked(rights));
    }

    // The linked box tests look boxes up by these strings, so a changed spelling breaks their
    // tables too. Review shares the "permission-edit." prefix with the page edit boxes, although
    // it is built by its own function.
    void identifiers()
    {
        QCOMPARE(PermissionBox::read(PermissionModule::Home).identifier(),
                 QStringLiteral("permission-read.home"));
        QCOMPARE(PermissionBox::edit(PermissionModule::Hr).identifier(),
                 QStringLiteral("permission-edit.hr"));
        QCOMPARE(PermissionBox::fieldRead(PermissionField::FinanceLedger).identifier(),
                 QStringLiteral("permission-fields.financeLedger"));
        QCOMPARE(PermissionBox::fieldEdit(PermissionField::CycleAmount).identifier(),
                 QStringLiteral("permission-fieldEdit.cycleAmount"));
        QCOMPARE(PermissionBox::deletion(PermissionDeleteTarget::Publish).identifier(),
                 QStringLiteral("permission-delete.publish"));
        QCOMPARE(PermissionBox::review().identifier(), QStringLiteral("permission-edit.review"));
        QList<bool> indented;
        for (PermissionModule module : PermissionBox::pageModules())
            indented << PermissionBox::isIndented(module);
        // The flags follow the order of pageModules(): ten pages, of which the last four are
        // indented. Adding or reordering a page means updating this list.
        QCOMPARE(indented,
                 (QList<bool> {false, false, false, false, false, false, true, true, true, true}));
    }
};

QTEST_GUILESS_MAIN(tst_OrganisationRules)
#include "tst_OrganisationRules.moc"
