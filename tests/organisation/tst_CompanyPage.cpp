/*
 * Tests the organisation page and its model against a local service whose state, faults and
 * recorded requests each test can reach. Some tests drive the model alone through open(), others
 * show the page as well through showPage() and act on its widgets. Time stands under the fixture's
 * scheduler, and an answer can be held back and released later, which makes overlapping loads,
 * account changes and running writes repeatable. A refused action mostly shows in a hint and in
 * the requests that were or were not sent, since the awaited operation itself still succeeds. Each
 * test gets a fresh fixture, and page, model and fixture are taken down in that order.
 */
#include "AddDepartmentRow.h"
#include "AppLanguage.h"
#include "BlockingBusyCover.h"
#include "CompanyInvitations.h"
#include "CompanyPage.h"
#include "CompanyPageModel.h"
#include "DepartmentSettingsModel.h"
#include "DepartmentSettingsSheet.h"
#include "InvitePanel.h"
#include "KelvraChoiceMenu.h"
#include "KelvraFeedback.h"
#include "KelvraMenuRow.h"
#include "LeaveHandover.h"
#include "LocalFault.h"
#include "MacFormActionButton.h"
#include "MacOverlayHost.h"
#include "MacSwitch.h"
#include "MenuFieldLabel.h"
#include "OrganisationOperations.h"
#include "PendingItemConfirmation.h"
#include "PermissionCheckBox.h"
#include "PermissionSettingsEditor.h"
#include "ProfilePaneIcon.h"
#include "SessionPermissions.h"
#include "SessionWatches.h"
#include "StaffFormModel.h"
#include "StaffFormSheet.h"
#include "StaffMoveBar.h"
#include "StaffSelection.h"
#include "StoreFixture.h"
#include "StoreTimings.h"
#include "WithinViewport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QtTest>

namespace {

// The super admin is the default account of open() and showPage(), and is also the founder, who
// cannot be grouped or picked.
const QString lin = SampleOrganisation::superAdminId;
const QString zhou = SampleOrganisation::managerId;
const QString chen = SampleOrganisation::directorId;
const QString sun = SampleOrganisation::internId;
const QString liu = SampleOrganisation::editorId;

// Searches all loaded members and not just those of the chosen department. The result is a copy
// taken at the time of the call, so a test asks again after a change. It is empty when the member
// is not listed, which the leave test relies on; elsewhere it is dereferenced at once and the
// member must be there.
std::optional<AppStaffRecord> rowOf(const CompanyPageModel &model, const QString &id)
{
    for (const AppStaffRecord &row : model.rows()) {
        if (row.id == id)
            return row;
    }
    return std::nullopt;
}

// Anything but a GET counts as a write, so a new kind of request is caught without being named
// here.
bool isWrite(const RecordedRequest &request)
{
    return request.method != "GET";
}

} // namespace

// Adds the model and the page to the store fixture. Both stay null until a test calls open() or
// showPage(), and a test that calls only open() has no page.
class tst_CompanyPage : public StoreFixtureTest
{
    Q_OBJECT

    std::unique_ptr<CompanyPageModel> m_model;
    // The page holds a plain pointer to the model. Declared after it, the page is also destroyed
    // first.
    std::unique_ptr<CompanyPage> m_page;

    // Signs the member in, builds a new model and waits for its first load. That load makes one
    // GET of /app/company, so tests that count those requests start from one. An organisation
    // without rows counts as a failure, because the tests look members up straight away.
    bool open(const QString &memberId = lin)
    {
        if (!m_fixture->signIn(SampleOrganisation::tokenFor(memberId)))
            return false;
        m_model = std::make_unique<CompanyPageModel>(&store(), m_fixture->scheduler);
        return awaitOutcome(m_model->load()).succeeded && !m_model->rows().isEmpty();
    }

    // Does the same as open() and then shows a page on the loaded model. The wait covers work that
    // showing the page may start, so a test begins with an idle model.
    bool showPage(const QString &memberId = lin)
    {
        if (!open(memberId))
            return false;
        m_page = std::make_unique<CompanyPage>(m_model.get());
        m_page->resize(1280, 840);
        m_page->show();
        return QTest::qWaitFor([&] { return !m_model->isBusy(); }, 10000);
    }

    // Waits up to ten seconds until neither the page's model nor an open form is working. The two
    // form models exist only while their panels are open, hence the null checks. A false result
    // means that something was still running at the end.
    bool settled()
    {
        return QTest::qWaitFor(
            [&] {
                return !m_model->isBusy()
                    && (!m_model->departmentSettings()
                        || !m_model->departmentSettings()->isWorking())
                    && (!m_model->staffForm() || !m_model->staffForm()->isWorking());
            },
            10000);
    }

    // Changes the service's record and not the model, so it has to be called before open() for the
    // first load to bring the change.
    void putInDepartment(const QString &memberId, const QString &departmentId)
    {
        QJsonObject member = service().state().member(memberId);
        member.insert("departmentId", departmentId);
        service().state().putMember(member);
    }

private slots:
    void initTestCase() { useTestSettings(); }
    // A new fixture for each test, so faults, recorded requests and changed departments do not
    // reach the next one.
    void init() { m_fixture = std::make_unique<StoreFixture>(); }
    void cleanup()
    {
        // The order matters: the page points to the model, and the model to the store of the
        // fixture, so each goes before what it uses.
        m_page.reset();
        m_model.reset();
        m_fixture.reset();
    }

    void loadReadsTheOrganisation()
    {
        QVERIFY(open());
        QCOMPARE(m_model->invitations().joinCode(), QStringLiteral("XH8K2Q"));
        // The pending phone invitation is listed, so it can be revoked, beside the one taken up.
        QCOMPARE(m_model->invitations().invites().size(), 2);
        // The pending invitation stands first and the one taken up last; the invitation tests
        // count on the first place for the newest.
        QCOMPARE(m_model->invitations().invites().first().code, QStringLiteral("INV-7Q2M"));
        QVERIFY(m_model->invitations().invites().last().joined);
        QCOMPARE(m_model->memberCount(CompanyNode::all()), m_model->rows().size());
        // The founder counts under all only.
        QCOMPARE(m_model->memberCount(CompanyNode::department("d-mgmt")), 0);
        QCOMPARE(m_model->memberCount(CompanyNode::department("d-content")), 4);
        QCOMPARE(m_model->memberCount(CompanyNode::department("d-design")), 0);
        QCOMPARE(m_model->treeItems().size(), 8);
        // A member without the sign-in permission is listed all the same.
        QVERIFY(!rowOf(*m_model, SampleOrganisation::waitingMemberId)->allowed);
        QVERIFY(m_model->hint().isEmpty());
    }

    // The first load is held at the service while a second one starts and finishes. When the first
    // answer is let go it is the older of the two, and applying it would undo what the second
    // brought.
    void theNewestOfTwoOverlappingLoadsApplies()
    {
        QVERIFY(open());
        service().addFault(
            {.path = "/app/company", .method = "GET", .kind = LocalFault::Kind::Hold});
        const Running<void> first = startRunning(m_model->load());
        // The second GET is the held one, as open() made the first. Waiting for it ensures that
        // the fault is used up by this load and not by the next.
        QVERIFY(QTest::qWaitFor([&] { return m_fixture->requestCount("GET", "/app/company") == 2; },
                                5000));
        // Seven departments and the added one make eight, which the second load should bring.
        QList<QJsonObject> departments = service().state().departments();
        departments.append({{"id", "d-late"}, {"name", "后来的"}});
        service().state().setDepartments(departments);
        QVERIFY(awaitOutcome(m_model->load()).succeeded);
        QCOMPARE(m_model->departments().size(), 8);
        departments.removeLast();
        // Taking two away leaves six on the service. Whether the held answer carries the older or
        // the newer state, it cannot pass for the eight now shown.
        departments.removeLast();
        service().state().setDepartments(departments);
        QVERIFY(service().releaseHeld());
        QVERIFY(QTest::qWaitFor([&] { return first.finished(); }, 10000));
        // The first answer came last and is dropped.
        QCOMPARE(m_model->departments().size(), 8);
    }

    void anAccountChangeDuringALoadDropsItsAnswer()
    {
        QVERIFY(open());
        service().addFault(
            {.path = "/app/company", .method = "GET", .kind = LocalFault::Kind::Hold});
        const Running<void> held = startRunning(m_model->load());
        QVERIFY(QTest::qWaitFor([&] { return m_fixture->requestCount("GET", "/app/company") == 2; },
                                5000));
        // Signing out comes while the answer is still held. The rows go at once, without waiting
        // for the load to end, and the late answer must not bring them back.
        m_fixture->signOut();
        QVERIFY(m_model->rows().isEmpty());
        QVERIFY(service().releaseHeld());
        QVERIFY(QTest::qWaitFor([&] { return held.finished(); }, 10000));
        QVERIFY(m_model->rows().isEmpty());
        QVERIFY(m_model->hint().isEmpty());
        // Without a session the page says so.
        QVERIFY(awaitOutcome(m_model->load()).succeeded);
        // A load without a session ends normally and tells the reason in the hint, so the outcome
        // alone does not show that nothing was read.
        QCOMPARE(m_model->hint(), StoreFailure::unauthorized().userMessage());
    }

    // The members are written one at a time: the first goes through, the second is refused, and
    // the third is never sent. What was already moved stays moved, and the selection is kept for
    // another attempt.
    void aMoveOfThreeStopsAtTheFailure()
    {
        QVERIFY(open());
        service().addFault({.path = "/app/staff/" + chen,
                            .method = "PATCH",
                            .status = 500,
                            .message = QStringLiteral("写不进去")});
        m_model->toggleSelecting();
        // Four are picked but three are taken, since the last is the founder. The manager is
        // written first, then the director, then the intern.
        for (const QString &id : {zhou, chen, sun, lin})
            m_model->toggleSelection(id);
        // The founder cannot be picked.
        QCOMPARE(m_model->selection().selectedIds().size(), 3);
        // A copy of the targets, used again for the second move after the model has changed.
        const auto targets = m_model->moveTargets();
        const auto post = std::find_if(targets.cbegin(), targets.cend(), [](const auto &target) {
            return target.departmentId == std::optional<QString>(QStringLiteral("d-post"));
        });
        QVERIFY(post != targets.cend());
        // The operation succeeds although a member was refused; the refusal is in the hint.
        QVERIFY(awaitOutcome(m_model->moveSelection(*post)).succeeded);
        QCOMPARE(rowOf(*m_model, zhou)->departmentId, std::optional<QString>("d-post"));
        QCOMPARE(rowOf(*m_model, chen)->departmentId, std::optional<QString>("d-content"));
        QCOMPARE(m_fixture->requestsTo("/app/staff/" + sun).size(), 0);
        QCOMPARE(m_model->hint(), QStringLiteral("写不进去"));
        // All three stay picked, the manager who has already moved included.
        QCOMPARE(m_model->selection().selectedIds().size(), 3);
        QVERIFY(m_model->selection().isSelecting());
        // A move sends the title and the sign-in permission along with the new department, and not
        // the department alone.
        QCOMPARE(
            lastBody(*m_fixture, "/app/staff/" + zhou),
            (QJsonObject {{"allowed", true}, {"title", "制片经理"}, {"departmentId", "d-post"}}));
        // Moving to "全员" sends null; a member already there sends nothing.
        service().clearRequests();
        // The first target is "全员", which has no department id. The fault was used up by the first
        // attempt, so the director's write goes through this time and the selection is emptied.
        QVERIFY(awaitOutcome(m_model->moveSelection(targets.first())).succeeded);
        QVERIFY(m_model->hint().isEmpty());
        QVERIFY(m_model->selection().selectedIds().isEmpty());
        QCOMPARE(lastBody(*m_fixture, "/app/staff/" + chen).value("departmentId"),
                 QJsonValue(QJsonValue::Null));
    }

    // A drop passes two gates. The page refuses data of another type, or data without a source
    // widget, and then returns false. The model decides about the member afterwards, so a drop of
    // the founder is accepted and still writes nothing.
    void dropsTakeOnlyThisProgramsMembers()
    {
        QVERIFY(showPage());
        const CompanyNode post = CompanyNode::department("d-post");
        auto foreign = std::make_unique<QMimeData>();
        // Plain text with a real member's id: the id alone is not enough, the data has to be of
        // the page's own type.
        foreign->setText(zhou);
        QVERIFY(!m_page->dropOnNode(foreign.get(), m_page.get(), post));
        std::unique_ptr<QMimeData> own(CompanyPage::dragData(zhou));
        // Our type without a drag of this program is refused too.
        QVERIFY(!m_page->dropOnNode(own.get(), nullptr, post));
        // Checked before the valid drop, so the two refused ones are known to have sent nothing.
        QCOMPARE(m_fixture->requestsTo("/app/staff/" + zhou).size(), 0);
        QVERIFY(m_page->dropOnNode(own.get(), m_page.get(), post));
        QVERIFY(settled());
        QCOMPARE(rowOf(*m_model, zhou)->departmentId, std::optional<QString>("d-post"));
        QCOMPARE(m_model->memberCount(post), 2);
        std::unique_ptr<QMimeData> founder(CompanyPage::dragData(lin));
        QVERIFY(m_page->dropOnNode(founder.get(), m_page.get(), post));
        QVERIFY(settled());
        // The drop returned true, and the refusal appears as a hint of the model without a
        // request.
        QCOMPARE(m_model->hint(), QStringLiteral("创始人不能分组"));
        QCOMPARE(m_fixture->requestsTo("/app/staff/" + lin).size(), 0);
        std::unique_ptr<QMimeData> unknown(CompanyPage::dragData("m-nobody"));
        QVERIFY(m_page->dropOnNode(unknown.get(), m_page.get(), post));
        QVERIFY(settled());
        // An id that no member has is dropped without a request as well.
        QCOMPARE(m_fixture->requestsTo("/app/staff/m-nobody").size(), 0);
    }

    // The new department gets a default name and becomes the chosen node. The second one finds
    // "部门" in use and takes "部门2".
    void addingADepartmentChoosesIt()
    {
        QVERIFY(open());
        QVERIFY(awaitOutcome(m_model->addDepartment()).succeeded);
        QCOMPARE(lastBody(*m_fixture, "/app/departments"), (QJsonObject {{"name", "部门"}}));
        QCOMPARE(m_model->departments().last().name, QStringLiteral("部门"));
        QCOMPARE(m_model->selected(), CompanyNode::department(m_model->departments().last().id));
        QVERIFY(awaitOutcome(m_model->addDepartment()).succeeded);
        QCOMPARE(m_model->departments().last().name, QStringLiteral("部门2"));
    }

    void theStaffFormSendsItsBody()
    {
        QVERIFY(open());
        m_model->openStaffSettings(*rowOf(*m_model, chen));
        StaffFormModel *form = m_model->staffForm();
        QVERIFY(form);
        // A form just opened has nothing to save until its draft differs from the member.
        QVERIFY(!form->canSave());
        QVERIFY(!form->showsRegisteredEmail());
        // Blanks and line breaks around the title are cut off for the request: " 总编导 \n" is sent
        // as "总编导".
        form->setTitle(QStringLiteral(" 总编导 \n"));
        const auto choices = form->departmentChoices();
        // pickDepartment takes a position in the choices, so the id is turned into an index here.
        // The label checked next shows that it was the right one.
        const qsizetype post
            = std::find_if(choices.cbegin(), choices.cend(),
                           [](const auto &choice) {
                               return choice.departmentId == std::optional<QString>("d-post");
                           })
            - choices.cbegin();
        form->pickDepartment(post);
        QCOMPARE(form->departmentLabel(), QStringLiteral("后期部"));
        QVERIFY(form->canSave());
        QVERIFY(awaitOutcome(form->save()).succeeded);
        QCOMPARE(
            lastBody(*m_fixture, "/app/staff/" + chen),
            (QJsonObject {{"allowed", true}, {"title", "总编导"}, {"departmentId", "d-post"}}));
        // A save that went through closes the form, after which `form` must not be used any more.
        QVERIFY(!m_model->staffForm());
        QCOMPARE(rowOf(*m_model, chen)->title, QStringLiteral("总编导"));
    }

    void anImportedMembersRegisteredEmail()
    {
        QVERIFY(open());
        m_model->openStaffSettings(*rowOf(*m_model, SampleOrganisation::importedMemberId));
        StaffFormModel *form = m_model->staffForm();
        QVERIFY(form->showsRegisteredEmail());
        form->setEmail(QStringLiteral("Imp林@Example.COM"));
        QCOMPARE(form->draft().email, QStringLiteral("Imp@Example.COM"));
        QVERIFY(awaitOutcome(form->save()).succeeded);
        QCOMPARE(lastBody(*m_fixture, "/app/staff/" + SampleOrganisation::importedMemberId)
                     .value("loginEmail"),
                 QJsonValue("imp@example.com"));
        // Left empty, the row sends an empty address, which the service takes as no change.
        m_model->openStaffSettings(*rowOf(*m_model, SampleOrganisation::importedMemberId));
        // The first save closed its form, so the pointer has to be fetched again from the model.
        form = m_model->staffForm();
        form->setEmail(QString());
        // The emptied address goes out together with a changed title, so the request shows that
        // the key is still sent and is empty.
        form->setTitle(QStringLiteral("导演"));
        QVERIFY(awaitOutcome(form->save()).succeeded);
        QCOMPARE(lastBody(*m_fixture, "/app/staff/" + SampleOrganisation::importedMemberId)
                     .value("loginEmail"),
                 QJsonValue(""));
        QVERIFY(!m_model->staffForm());
    }

    // Goes through the checks in their order: first the number, then the department, and then the
    // request. Each refusal before that sets a hint and sends nothing.
    void invitationsAreSentAndRevoked()
    {
        QVERIFY(open());
        m_model->openInvitations();
        CompanyInvitations &flow = m_model->invitations();
        // Ten digits once the spaces are gone, one too few for a mobile number.
        flow.setPhone(QStringLiteral("139 0000 004"));
        QVERIFY(awaitOutcome(flow.sendInvite()).succeeded);
        QCOMPARE(flow.hint(), QStringLiteral("手机号格式有误"));
        // The country code, the space and the hyphens are removed, so 13900000042 is sent. Setting
        // a new number also clears the hint of the last refusal.
        flow.setPhone(QStringLiteral("+86 139-0000-0042"));
        QVERIFY(flow.hint().isEmpty());
        QVERIFY(awaitOutcome(flow.sendInvite()).succeeded);
        QCOMPARE(flow.hint(), QStringLiteral("先选择部门"));
        // Covers both refused attempts: neither reached the service.
        QCOMPARE(m_fixture->requestsTo("/app/company/invites").size(), 0);
        QCOMPARE(flow.departmentLabel(), QStringLiteral("请选择"));
        flow.pickDepartment(QStringLiteral("d-post"));
        QVERIFY(flow.canSendInvite());
        QVERIFY(awaitOutcome(flow.sendInvite()).succeeded);
        QCOMPARE(lastBody(*m_fixture, "/app/company/invites"),
                 (QJsonObject {{"phone", "13900000042"}, {"departmentId", "d-post"}}));
        // Two from the load and the new one, which stands first and is picked up there for the
        // revocation.
        QCOMPARE(flow.invites().size(), 3);
        const AppInvite sent = flow.invites().first();
        QCOMPARE(sent.phone, QStringLiteral("13900000042"));
        // The number is cleared after sending while the department is kept, so several people can
        // be invited to the same one in a row.
        QVERIFY(flow.phone().isEmpty());
        QCOMPARE(flow.departmentId(), QStringLiteral("d-post"));
        QVERIFY(awaitOutcome(flow.cancelInvite(sent)).succeeded);
        QCOMPARE(lastBody(*m_fixture, "/app/company/invites/revoke"),
                 (QJsonObject {{"code", sent.code}}));
        QCOMPARE(flow.invites().size(), 2);
        // A refusal keeps the invitation listed and says why.
        service().addFault({.path = "/app/company/invites/revoke",
                            .method = "POST",
                            .status = 404,
                            .message = QStringLiteral("邀请不存在或已撤回")});
        QVERIFY(awaitOutcome(flow.cancelInvite(flow.invites().first())).succeeded);
        QCOMPARE(flow.invites().size(), 2);
        QCOMPARE(flow.hint(), QStringLiteral("邀请不存在或已撤回"));
        // Closing clears the hint and keeps the department that was picked.
        m_model->closeInvitations();
        QVERIFY(flow.hint().isEmpty());
        QCOMPARE(flow.departmentId(), QStringLiteral("d-post"));
    }

    // The invitation is on its way when the account changes. Its answer belongs to the account
    // before, so neither a hint nor the invitation may appear under the new one.
    void anInvitationAnsweredForAnotherAccountIsDropped()
    {
        QVERIFY(open());
        CompanyInvitations &flow = m_model->invitations();
        flow.setPhone(QStringLiteral("13900000043"));
        flow.pickDepartment(QStringLiteral("d-post"));
        service().addFault(
            {.path = "/app/company/invites", .method = "POST", .kind = LocalFault::Kind::Hold});
        const Running<void> sending = startRunning(flow.sendInvite());
        // The account is changed only after the service has the request; earlier, the request
        // might not have been sent at all.
        QVERIFY(QTest::qWaitFor(
            [&] { return m_fixture->requestsTo("/app/company/invites").size() == 1; }, 5000));
        QVERIFY(m_fixture->switchAccount());
        QVERIFY(service().releaseHeld());
        QVERIFY(QTest::qWaitFor([&] { return sending.finished(); }, 10000));
        QVERIFY(flow.hint().isEmpty());
        QVERIFY(m_model->hint().isEmpty());
        for (const AppInvite &invite : flow.invites())
            QVERIFY(invite.phone != QStringLiteral("13900000043"));
    }

    void theJoinCodeIsRenewedAndCopied()
    {
        QVERIFY(open());
        CompanyInvitations &flow = m_model->invitations();
        flow.copyJoinCode();
        QVERIFY(flow.isCopied());
        QCOMPARE(flow.joinCodeText(), QStringLiteral("已复制"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("XH8K2Q"));
        // The word "已复制" stays for 1200 ms: after 1199 ms it is still there, and one more takes it
        // away. The fixture's scheduler makes this exact, with no real waiting.
        m_fixture->scheduler.advance(1199);
        QVERIFY(flow.isCopied());
        m_fixture->scheduler.advance(1);
        QVERIFY(!flow.isCopied());
        QVERIFY(awaitOutcome(flow.renewJoinCode()).succeeded);
        QCOMPARE(lastBody(*m_fixture, "/app/company/invites"), QJsonObject());
        QVERIFY(flow.joinCode() != QStringLiteral("XH8K2Q"));
        // Compared with the service's own record, because the new code is not known beforehand.
        QCOMPARE(flow.joinCode(), service().state().company().value("joinCode").toString());
        const QString renewed = flow.joinCode();
        // The service answers without an error but sends no code. The code shown before has to
        // stay, and the hint is set on the page's model and not on the invitation flow.
        service().addFault({.path = "/app/company/invites",
                            .method = "POST",
                            .kind = LocalFault::Kind::Body,
                            .body = "{}"});
        QVERIFY(awaitOutcome(flow.renewJoinCode()).succeeded);
        QCOMPARE(flow.joinCode(), renewed);
        QCOMPARE(m_model->hint(), QStringLiteral("组织码没换出来"));
    }

    void aDepartmentSavesItsRights()
    {
        QVERIFY(open());
        m_model->openDepartmentSettings(QStringLiteral("d-post"));
        DepartmentSettingsModel *sheet = m_model->departmentSettings();
        QVERIFY(sheet);
        QVERIFY(!sheet->canSave());
        // Blanks alone count as an empty name, so the sheet cannot be saved although the text has
        // changed.
        sheet->setName(QStringLiteral("   "));
        QVERIFY(!sheet->canSave());
        // The blanks around the name are cut off in the request, and those within it would stay.
        sheet->setName(QStringLiteral(" 后期中心 "));
        sheet->clickPermission(PermissionBox::read(PermissionModule::Finance));
        QVERIFY(awaitOutcome(sheet->save()).succeeded);
        const QJsonObject body = lastBody(*m_fixture, "/app/departments/d-post");
        QCOMPARE(body.value("name"), QJsonValue("后期中心"));
        const QJsonObject rights = body.value("permissions").toObject();
        QCOMPARE(rights.value("schemaVersion"), QJsonValue(2));
        QCOMPARE(rights.value("finance"), QJsonValue(true));
        QVERIFY(!m_model->departmentSettings());
        // A renamed department keeps its place, the fourth in the list.
        QCOMPARE(m_model->departments().at(3).name, QStringLiteral("后期中心"));
    }

    // Deleting a department first moves its members out one by one and then deletes it. A member
    // who cannot be moved stops the run before the DELETE, so no department goes while members are
    // still in it, and a second attempt takes up the rest.
    void aDepartmentIsEmptiedBeforeItIsDeleted()
    {
        putInDepartment(chen, "d-post");
        putInDepartment(sun, "d-post");
        QVERIFY(open());
        // The department to be deleted is the chosen one, so that the fall back to all members can
        // be checked at the end.
        m_model->selectNode(CompanyNode::department("d-post"));
        m_model->openDepartmentSettings(QStringLiteral("d-content"));
        m_model->departmentSettings()->requestDelete();
        // A department with others below it is refused at the request, before any confirmation is
        // asked.
        QCOMPARE(m_model->departmentSettings()->hint(), QStringLiteral("先去掉下级部门"));
        QVERIFY(!m_model->departmentSettings()->isConfirmingDelete());
        m_model->openDepartmentSettings(QStringLiteral("d-post"));
        // Opening another department's settings puts a new model in place, so the pointer is taken
        // after that.
        DepartmentSettingsModel *sheet = m_model->departmentSettings();
        // The two members put there before the load and the editor who already belonged to it make
        // three.
        QCOMPARE(sheet->deleteMessage(),
                 QStringLiteral("会把3人转到「全员」，再删除这个部门。删除后不能恢复。"));
        sheet->requestDelete();
        QVERIFY(sheet->isConfirmingDelete());
        // Members go in list order: 陈思雨, 刘佳, 孙磊; the second fails.
        service().addFault({.path = "/app/staff/" + liu,
                            .method = "PATCH",
                            .status = 500,
                            .message = QStringLiteral("写不进去")});
        // The outcome succeeds in spite of the refusal, which is in the sheet's hint. The sheet
        // stays open for another attempt.
        QVERIFY(awaitOutcome(sheet->performDelete()).succeeded);
        QCOMPARE(sheet->hint(), QStringLiteral("写不进去"));
        // The first member has already been moved and is not put back.
        QVERIFY(!rowOf(*m_model, chen)->departmentId);
        QCOMPARE(rowOf(*m_model, liu)->departmentId, std::optional<QString>("d-post"));
        QCOMPARE(m_fixture->requestsTo("/app/staff/" + sun).size(), 0);
        QCOMPARE(m_fixture->requestCount("DELETE", "/app/departments/d-post"), 0);
        // The message counts the members now in the department, so it says two after the first was
        // moved.
        QCOMPARE(sheet->deleteMessage(),
                 QStringLiteral("会把2人转到「全员」，再删除这个部门。删除后不能恢复。"));
        service().clearRequests();
        QVERIFY(awaitOutcome(sheet->performDelete()).succeeded);
        // The first three requests are the two remaining members and then the deletion. Later
        // ones, such as reads, are left out of the comparison.
        QCOMPARE(exchanges(service().requests()).mid(0, 3),
                 (QStringList {"PATCH /app/staff/" + liu, "PATCH /app/staff/" + sun,
                               "DELETE /app/departments/d-post"}));
        QVERIFY(!m_model->departmentSettings());
        QCOMPARE(m_model->selected(), CompanyNode::all());
        QVERIFY(QTest::qWaitFor([&] { return m_model->departments().size() == 6; }, 5000));
    }

    void aLeaveHandsProjectsToTwoProducers()
    {
        QVERIFY(open());
        LeaveHandover &leave = m_model->leave();
        // The row menu needs a super admin and a member who may leave.
        QVERIFY(!m_model->offersLeave(*rowOf(*m_model, lin)));
        QVERIFY(m_model->offersLeave(*rowOf(*m_model, zhou)));
        // begin() also reads the preview of what the member leaves behind, so the preview is there
        // once it has succeeded.
        QVERIFY(awaitOutcome(leave.begin(*rowOf(*m_model, zhou))).succeeded);
        QVERIFY(leave.pendingLeave());
        const QList<AppLeaveItem> projects = leave.preview()->projects;
        // The test reads the projects at 0 and 1, and a sample with fewer would break there
        // without a clear reason.
        QVERIFY2(projects.size() >= 2, "the manager produces two projects or more");
        QCOMPARE(leave.successorId(), lin);
        // The split has to be on before a project gets a producer of its own. A project without
        // one falls to the successor, here the signed-in super admin.
        leave.toggleSplit();
        leave.setProducer(projects.at(0).id, chen);
        QCOMPARE(leave.producerFor(projects.at(1).id), lin);
        QVERIFY(leave.canConfirm());
        QVERIFY(awaitOutcome(leave.confirm()).succeeded);
        const QJsonObject body = lastBody(*m_fixture, "/app/staff/" + zhou + "/leave");
        QCOMPARE(body.value("assigneeId"), QJsonValue(lin));
        QCOMPARE(body.value("projectProducers").toObject().value(projects.at(0).id),
                 QJsonValue(chen));
        // Only a producer was chosen here, and the body has no key for the assignees of tasks.
        QVERIFY(!body.contains("taskAssignees"));
        QVERIFY(!leave.pendingLeave());
        // The member who left is no longer in the model's rows.
        QVERIFY(!rowOf(*m_model, zhou));
    }

    // The director may read the organisation and not edit it. The controls are hidden, and the
    // model refuses as well when it is called directly, so the rule does not rest on the page
    // alone.
    void aReaderOfTheOrganisationSeesNoWriteControl()
    {
        QJsonObject reader = service().state().member(chen);
        QJsonObject rights = reader.value("permissions").toObject();
        rights.insert("hr", true);
        // toObject() gives a copy, so the inner object has to be put back into the rights, and the
        // rights into the member.
        QJsonObject edit = rights.value("edit").toObject();
        edit.insert("hr", false);
        rights.insert("edit", edit);
        reader.insert("permissions", rights);
        service().state().putMember(reader);
        QVERIFY(showPage(chen));
        QVERIFY(!m_model->canEditOrganization());
        QVERIFY(!m_page->inviteIcon()->isVisible());
        QVERIFY(!m_page->selectIcon()->isVisible());
        QVERIFY(!m_page->addDepartmentRow()->isVisible());
        QVERIFY(!m_page->contextMenuFor(*rowOf(*m_model, zhou)));
        std::unique_ptr<QMimeData> own(CompanyPage::dragData(zhou));
        QVERIFY(!m_page->dropOnNode(own.get(), m_page.get(), CompanyNode::department("d-post")));
        // The refused calls still end as succeeded; that nothing was written is checked at the end
        // from the recorded requests.
        QVERIFY(awaitOutcome(m_model->moveMember(zhou, QStringLiteral("d-post"))).succeeded);
        QVERIFY(awaitOutcome(m_model->addDepartment()).succeeded);
        m_model->openInvitations();
        QVERIFY(!m_model->isShowingInvite());
        QVERIFY(awaitOutcome(m_model->invitations().renewJoinCode()).succeeded);
        m_model->openDepartmentSettings(QStringLiteral("d-post"));
        // The settings open for a reader too, but a clicked right or a new name does not make them
        // ready to save.
        DepartmentSettingsModel *sheet = m_model->departmentSettings();
        sheet->clickPermission(PermissionBox::read(PermissionModule::Finance));
        sheet->setName(QStringLiteral("改名"));
        QVERIFY(!sheet->canSave());
        QVERIFY(!sheet->showsDelete());
        m_model->openStaffSettings(*rowOf(*m_model, zhou));
        m_model->staffForm()->setTitle(QStringLiteral("改"));
        QVERIFY(!m_model->staffForm()->canSave());
        QVERIFY(!m_model->staffForm()->showsLeave());
        // Waits before the requests are counted, so that a write started by one of the calls above
        // would be among them.
        QVERIFY(settled());
        const QList<RecordedRequest> requests = service().requests();
        QVERIFY(std::none_of(requests.cbegin(), requests.cend(), isWrite));
    }

    // Rights that a refresh brings redraw the pane: the write controls come and go with the
    // organisation's edit right.
    void theWriteControlsFollowTheEditRight()
    {
        // The manager starts with the edit right and is not the super admin, so the right can be
        // taken away and given back.
        QVERIFY(showPage(zhou));
        // The three controls are each compared with the wanted state; checking the negation of
        // "all shown" would pass with just one hidden.
        const auto controlsShown = [&](bool shown) {
            return m_page->inviteIcon()->isVisible() == shown
                && m_page->selectIcon()->isVisible() == shown
                && m_page->addDepartmentRow()->isVisible() == shown;
        };
        QVERIFY(controlsShown(true));
        // Returns a function with the flag copied into it, which changeRights then applies to the
        // member's rights.
        const auto editing = [](bool allowed) {
            return [allowed](StaffPermissions &permissions) {
                permissions.setModuleEditable(PermissionModule::Hr, allowed);
            };
        };
        QVERIFY(m_fixture->changeRights(zhou, editing(false)));
        QVERIFY(!m_model->canEditOrganization());
        // The model knows the new right at once, while the page may draw it a little later, hence
        // the retry.
        QTRY_VERIFY(controlsShown(false));
        QVERIFY(m_fixture->changeRights(zhou, editing(true)));
        QTRY_VERIFY(controlsShown(true));
    }

    // A change made elsewhere is noticed by polling, and the page reloads for it. While a write of
    // its own is running the reload waits, and it comes once after the write has ended.
    void aDirectoryChangeReloadsOnceNoWriteRuns()
    {
        QVERIFY(open());
        m_fixture->activeWindow = true;
        // The watches are started by hand, since this test shows no window; the fixture is told
        // that one is active.
        store().watches().startWatches();
        // Moves the clock on by one polling interval and waits for everything that follows from
        // it: a new poll, the store holding the service's stamp, and the end of the refresh.
        // Without that, a later count could be taken while requests are still on their way.
        const auto poll = [&] {
            const qsizetype polls = m_fixture->requestCount("GET", "/app/collab");
            m_fixture->scheduler.advance(StoreTimings::pollIntervalMilliseconds, &m_fixture->clock);
            return QTest::qWaitFor(
                       [&] {
                           return m_fixture->requestCount("GET", "/app/collab") > polls
                               && store().collabStamp() == service().state().collabStamp()
                               && !store().isRefreshing();
                       },
                       10000)
                && service().roundTrip() && waitForRefreshEnd(store());
        };
        // A first poll before the change gives the store a stamp to compare with.
        QVERIFY(poll());
        service().addFault(
            {.path = "/app/departments", .method = "POST", .kind = LocalFault::Kind::Hold});
        const Running<void> adding = startRunning(m_model->addDepartment());
        QVERIFY(QTest::qWaitFor(
            [&] { return m_fixture->requestsTo("/app/departments").size() == 1; }, 10000));
        // Another member's change reaches the directory while the write runs: no reload yet.
        QList<QJsonObject> departments = service().state().departments();
        departments.append({{"id", "d-remote"}, {"name", "别处建的"}});
        service().state().setDepartments(departments);
        // The stamp tells the next poll that something has changed; new departments alone would go
        // unnoticed.
        service().state().bumpCollabStamp();
        QVERIFY(poll());
        QVERIFY(QTest::qWaitFor([&] { return store().directoryGeneration() > 0; }, 10000));
        // Runs what is due now without moving the time on, so a reload that had wrongly been
        // queued would show in the count.
        m_fixture->scheduler.advance(0);
        QCOMPARE(m_fixture->requestCount("GET", "/app/company"), 1);
        QVERIFY(service().releaseHeld());
        QVERIFY(QTest::qWaitFor([&] { return adding.finished(); }, 10000));
        m_fixture->scheduler.advance(0);
        QVERIFY(QTest::qWaitFor(
            [&] {
                return std::any_of(m_model->departments().cbegin(), m_model->departments().cend(),
                                   [](const AppDepartment &held) { return held.id == "d-remote"; });
            },
            10000));
        // One load from open() and one for the remote change, although the change came during the
        // write.
        QCOMPARE(m_fixture->requestCount("GET", "/app/company"), 2);
    }

    // An open form follows the account a refresh brings: the registered e-mail row shows while
    // the super admin's data is imported.
    void theFormsEmailRowFollowsTheAccount()
    {
        // Sets the flag on the super admin's record and then runs changeRights with a function
        // that changes nothing, which is enough for the store to fetch the account again.
        const auto imported = [this](bool on) {
            QJsonObject member = service().state().member(lin);
            member.insert("importedData", on);
            service().state().putMember(member);
            return m_fixture->changeRights(lin, [](StaffPermissions &) {});
        };
        QVERIFY(showPage());
        QVERIFY(imported(true));
        // The form is of a member who was not imported, so the e-mail row can come from the
        // account's flag alone.
        m_model->openStaffSettings(*rowOf(*m_model, chen));
        QTRY_VERIFY(m_page->staffPanel());
        auto *sheet = m_page->staffPanel()->findChild<StaffFormSheet *>();
        QVERIFY(sheet);
        auto *email = sheet->findChild<QWidget *>(QStringLiteral("staffRegisteredEmail"));
        QVERIFY(email);
        // isVisibleTo asks whether the row is hidden within the sheet, whatever the state of the
        // window around it.
        QVERIFY(email->isVisibleTo(sheet));
        QVERIFY(imported(false));
        QTRY_VERIFY(!email->isVisibleTo(sheet));
        QVERIFY(imported(true));
        QTRY_VERIFY(email->isVisibleTo(sheet));
    }

    void theAllowedSwitchWritesTheDraft()
    {
        QVERIFY(showPage());
        m_model->openStaffSettings(*rowOf(*m_model, chen));
        QTRY_VERIFY(m_page->staffPanel());
        StaffFormModel *form = m_model->staffForm();
        MacSwitch *allowed = m_page->staffPanel()->findChild<StaffFormSheet *>()->allowedSwitch();
        QVERIFY(allowed->isEnabled());
        QCOMPARE(allowed->accessibleName(), QStringLiteral("可登录"));
        QCOMPARE(allowed->isChecked(), form->draft().allowed);
        const bool before = form->draft().allowed;
        // A click and Space each turn it over, and the draft with it.
        QTest::mouseClick(allowed, Qt::LeftButton);
        QCOMPARE(form->draft().allowed, !before);
        QCOMPARE(allowed->isChecked(), !before);
        QTest::keyClick(allowed, Qt::Key_Space);
        QCOMPARE(form->draft().allowed, before);
        // The draft's own change shows on the switch.
        form->setAllowed(!before);
        QTRY_COMPARE(allowed->isChecked(), !before);
        m_model->closeStaffForm();
        QTRY_VERIFY(!m_page->staffPanel());
    }

    // Opens the panels in turn on one page, and each is closed before the next is opened. It ends
    // with the busy cover and the move bar.
    void panelsDrawTheirModels()
    {
        QVERIFY(showPage());
        // The founder's form has no department row and a switch that does not react.
        m_model->openStaffSettings(*rowOf(*m_model, lin));
        QTRY_VERIFY(m_page->staffPanel());
        auto *founder = m_page->staffPanel()->findChild<StaffFormSheet *>();
        // For the founder the department button is not built at all, while the leave button exists
        // and is hidden.
        QVERIFY(!founder->departmentButton());
        QVERIFY(!founder->allowedSwitch()->isEnabled());
        QVERIFY(!founder->leaveButton()->isVisible());
        m_model->closeStaffForm();
        QTRY_VERIFY(!m_page->staffPanel());

        m_model->openDepartmentSettings(QStringLiteral("d-design"));
        QTRY_VERIFY(m_page->departmentPanel());
        auto *sheet = m_page->departmentPanel()->findChild<DepartmentSettingsSheet *>();
        PermissionSettingsEditor *editor = sheet->editor();
        QCOMPARE(editor->boxes().size(), 2 * 10 + 2 * 2 + 5 + 1);
        PermissionCheckBox *tasksDelete = editor->box(QStringLiteral("permission-delete.tasks"));
        // Deleting needs the right to edit the module. At first this box is faded and does not
        // react; the click on editing finance further down enables it.
        PermissionCheckBox *financeDelete
            = editor->box(QStringLiteral("permission-delete.finance"));
        QVERIFY(tasksDelete->isEnabled() && !tasksDelete->isFaded());
        QVERIFY(!financeDelete->isEnabled() && financeDelete->isFaded());
        QCOMPARE(editor->box(QStringLiteral("permission-read.home"))->accessibleDescription(),
                 QStringLiteral("已选"));
        QVERIFY(!sheet->saveButton()->isEnabled());
        // Marking the right to edit also marks the right to read the same module.
        QTest::mouseClick(editor->box(QStringLiteral("permission-edit.finance")), Qt::LeftButton);
        QVERIFY(editor->box(QStringLiteral("permission-read.finance"))->isMarked());
        QVERIFY(financeDelete->isEnabled());
        QVERIFY(sheet->saveButton()->isEnabled());
        // An empty department goes with a plain confirmation.
        QCOMPARE(m_model->departmentSettings()->deleteMessage(),
                 QStringLiteral("删除后不能恢复。"));
        // The confirmation asks its question, with what the deletion takes under it.
        m_model->departmentSettings()->requestDelete();
        QTRY_VERIFY(sheet->confirmation()->dialog());
        QCOMPARE(sheet->confirmation()->dialog()->text(), QStringLiteral("删除这个部门？"));
        QCOMPARE(sheet->confirmation()->dialog()->informativeText(),
                 QStringLiteral("删除后不能恢复。"));
        // Turning the question down takes the dialog away and deletes nothing, and the settings
        // stay open.
        sheet->confirmation()->dialog()->reject();
        QTRY_VERIFY(!sheet->confirmation()->dialog());
        m_model->closeDepartmentSettings();

        // The busy cover lies over the pane while a write runs.
        service().addFault(
            {.path = "/app/departments", .method = "POST", .kind = LocalFault::Kind::Hold});
        const Running<void> adding = startRunning(m_model->addDepartment());
        // No waiting here: the model is busy as soon as the operation has started, even before the
        // service has the request.
        QVERIFY(m_page->busyCover()->isCoverVisible());
        QCOMPARE(m_page->busyCover()->label(), QStringLiteral("正在处理"));
        QVERIFY(!m_page->addDepartmentRow()->isEnabled());
        QVERIFY(QTest::qWaitFor(
            [&] { return m_fixture->requestsTo("/app/departments").size() == 1; }, 5000));
        QVERIFY(service().releaseHeld());
        QVERIFY(QTest::qWaitFor([&] { return adding.finished(); }, 10000));
        QVERIFY(!m_page->busyCover()->isCoverVisible());

        // The move bar shows in selection mode with the picks counted.
        m_model->selectNode(CompanyNode::all());
        // Selection mode comes after the choice of the node, because choosing a node ends it and
        // clears the picks.
        m_model->toggleSelecting();
        m_model->toggleSelection(zhou);
        QVERIFY(m_page->moveBar()->isVisible());
        QVERIFY(m_page->moveBar()->moveButton()->isEnabled());
    }

    // A pick acts on the target drawn under the pointer when the press came: a reload between
    // the press and the release never sends the members to the department now at its place.
    void aMovePickGoesToTheTargetItShowed_data()
    {
        // Each row changes the departments between press and release, and says whether the member
        // may still be moved by it.
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("movesIt");
        QTest::newRow("unchanged") << "none" << true;
        QTest::newRow("another department put before it") << "insert" << false;
        QTest::newRow("it gone, one of its name in its place") << "replace" << false;
    }
    // Presses the row of "后期部", reloads changed departments and then releases. A row is found by
    // its position, so after "insert" another department stands there, and after "replace" one of
    // the same name with another id. In both cases nothing may be sent.
    void aMovePickGoesToTheTargetItShowed()
    {
        QFETCH(QString, change);
        QFETCH(bool, movesIt);
        QVERIFY(showPage());
        m_model->toggleSelecting();
        m_model->toggleSelection(zhou);
        m_model->selection().setPickingMove(true);
        KelvraChoiceMenu *menu = m_page->moveBar()->menu();
        QVERIFY(menu);
        const qsizetype at = menu->options().indexOf(QStringLiteral("后期部"));
        // Greater than zero because the first place belongs to "全员".
        QVERIFY(at > 0);
        // The reload may delete the row, and the QPointer then turns null instead of pointing to
        // freed memory.
        const QPointer<KelvraMenuRow> pressed = menu->rows().at(at);
        QTest::mousePress(pressed, Qt::LeftButton);

        QList<QJsonObject> departments = service().state().departments();
        const auto post = std::find_if(departments.begin(), departments.end(), [](const auto &d) {
            return d.value("id").toString() == QStringLiteral("d-post");
        });
        if (change == QStringLiteral("insert"))
            departments.insert(post, {{"id", "d-new"}, {"name", "新部门"}});
        else if (change == QStringLiteral("replace"))
            *post = QJsonObject {{"id", "d-post-2"}, {"name", "后期部"}};
        service().state().setDepartments(departments);
        QVERIFY(awaitOutcome(m_model->load()).succeeded);
        // The picker stays open through the reload, so the release below still meets an open menu.
        QVERIFY(m_model->selection().isPickingMove());
        // A menu drawn again lets its old rows go: the release then lands where the pressed row
        // stood.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // When the pressed row is gone, the release goes to the row now at the same position,
        // which is where the pointer would be.
        QWidget *released = pressed ? static_cast<QWidget *>(pressed.data())
                                    : m_page->moveBar()->menu()->rows().at(at);
        QTest::mouseRelease(released, Qt::LeftButton);
        QVERIFY(settled());
        const QList<RecordedRequest> writes = m_fixture->requestsTo("/app/staff/" + zhou);
        if (movesIt) {
            QCOMPARE(writes.size(), 1);
            QCOMPARE(lastBody(*m_fixture, "/app/staff/" + zhou).value("departmentId"),
                     QJsonValue(QStringLiteral("d-post")));
        } else {
            QVERIFY(writes.isEmpty());
        }
        // The picks are cleared by a move and kept when none took place.
        QCOMPARE(m_model->selection().selectedIds().isEmpty(), movesIt);
    }

    // The invitation's department picker takes the department drawn under the pointer when the
    // press came, as the move bar does.
    void anInviteDepartmentPickTakesTheDepartmentItShowed_data()
    {
        // Unlike the move bar, a department put before the pressed one does not cancel the pick:
        // "d-post" still exists and is taken. When it is gone the pick stays empty.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("picked");
        QTest::newRow("unchanged") << "none"
                                   << "d-post";
        QTest::newRow("another department put before it") << "insert"
                                                          << "d-post";
        QTest::newRow("it gone, one of its name in its place") << "replace"
                                                               << "";
    }
    // Here the pressed row outlives the reload and gets its own release. It stands for the
    // department it showed at the press, so its id is looked up among the departments of now, and
    // one of the same name with another id does not count.
    void anInviteDepartmentPickTakesTheDepartmentItShowed()
    {
        QFETCH(QString, change);
        QFETCH(QString, picked);
        QVERIFY(showPage());
        QTest::mouseClick(m_page->inviteIcon(), Qt::LeftButton);
        QTRY_VERIFY(m_page->invitePanel() && m_page->invitePanel()->isVisible());
        auto *invite = m_page->invitePanel()->findChild<InvitePanel *>();
        QVERIFY(invite);
        QTest::mouseClick(invite->departmentButton(), Qt::LeftButton);
        QTRY_VERIFY(invite->departmentMenu()->isVisible());
        KelvraChoiceMenu *menu = invite->departmentMenu();
        const qsizetype at = menu->options().indexOf(QStringLiteral("后期部"));
        QVERIFY(at >= 0);
        const QPointer<KelvraMenuRow> pressed = menu->rows().at(at);
        QTest::mousePress(pressed, Qt::LeftButton);

        QList<QJsonObject> departments = service().state().departments();
        const auto post = std::find_if(departments.begin(), departments.end(), [](const auto &d) {
            return d.value("id").toString() == QStringLiteral("d-post");
        });
        QVERIFY(post != departments.end());
        if (change == QStringLiteral("insert"))
            departments.insert(post, {{"id", "d-new"}, {"name", "新部门"}});
        else if (change == QStringLiteral("replace"))
            *post = QJsonObject {{"id", "d-post-2"}, {"name", "后期部"}};
        service().state().setDepartments(departments);
        QVERIFY(awaitOutcome(m_model->load()).succeeded);
        // The reload leaves the picker open.
        QVERIFY(m_model->invitations().isPickingDepartment());
        // The pressed row is drawn over by the menu of now but still takes its release.
        QVERIFY(pressed);
        QTest::mouseRelease(pressed, Qt::LeftButton);
        QCOMPARE(m_model->invitations().departmentId(), picked);
        // A pick that took effect closes the picker, and one that did not leaves it open for
        // another choice.
        if (picked.isEmpty())
            QVERIFY(m_model->invitations().isPickingDepartment());
        else
            QVERIFY(!m_model->invitations().isPickingDepartment());
    }

    // A department's name is the studio's own text: the invitation shows it as it is in every
    // language, while "请选择" follows the interface language.
    void theInviteShowsTheDepartmentNameAsItIs()
    {
        QSettings settings;
        // The language is set before the page is built, so its texts are in English from the
        // start.
        storeAppLanguage(settings, AppLanguage::English);
        // A failed check returns from the test at once. The guard puts the language back in that
        // case too, so later tests do not run in English.
        const auto restore = qScopeGuard([] {
            QSettings settings;
            storeAppLanguage(settings, AppLanguage::System);
        });
        QList<QJsonObject> departments = service().state().departments();
        // The loop runs over a local copy by reference, and the changed list is handed back to the
        // service below, before the first load.
        for (QJsonObject &department : departments) {
            if (department.value("id").toString() == QStringLiteral("d-finance"))
                department.insert("name", QStringLiteral("财务"));
        }
        service().state().setDepartments(departments);
        QVERIFY(showPage());
        QTest::mouseClick(m_page->inviteIcon(), Qt::LeftButton);
        QTRY_VERIFY(m_page->invitePanel() && m_page->invitePanel()->isVisible());
        auto *invite = m_page->invitePanel()->findChild<InvitePanel *>();
        QVERIFY(invite);
        QCOMPARE(invite->departmentButton()->text(), QStringLiteral("Choose"));
        QCOMPARE(invite->departmentButton()->accessibleName(),
                 QStringLiteral("Department, Choose"));

        m_model->invitations().pickDepartment(QStringLiteral("d-finance"));
        QTRY_VERIFY(invite->departmentButton()->text() != QStringLiteral("Choose"));
        const QString shots = qEnvironmentVariable("KELVRA_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            invite->grab().save(shots + QStringLiteral("/invite-department-english.png"));
        QCOMPARE(invite->departmentButton()->text(), QStringLiteral("财务"));
        // The word for the field is translated, and the department's name after it is not.
        QCOMPARE(invite->departmentButton()->accessibleName(), QStringLiteral("Department, 财务"));
    }

    void selectionModeFollowsTheNode()
    {
        QVERIFY(showPage());
        QVERIFY(m_page->selectIcon()->isEnabled());
        m_model->toggleSelecting();
        m_model->toggleSelectAll();
        QVERIFY(m_model->allSelected());
        // One fewer than the rows, as the founder cannot be picked.
        QCOMPARE(m_model->selection().selectedIds().size(), m_model->rows().size() - 1);
        // With everyone picked, the same call clears the picks.
        m_model->toggleSelectAll();
        QVERIFY(m_model->selection().selectedIds().isEmpty());
        m_model->toggleSelection(zhou);
        m_model->selectNode(CompanyNode::department("d-post"));
        // Going to another node ends selection mode and drops the picks, so no member out of view
        // can be moved by mistake.
        QVERIFY(!m_model->selection().isSelecting());
        QVERIFY(m_model->selection().selectedIds().isEmpty());
        m_model->selectNode(CompanyNode::department("d-mgmt"));
        QVERIFY(m_model->visibleRows().isEmpty());
        // With no member listed there is nothing to pick, so the icon is disabled.
        QVERIFY(!m_page->selectIcon()->isEnabled());
        // Rows are built only for members in view.
        m_model->selectNode(CompanyNode::all());
        QVERIFY(m_page->rowFor(zhou));
    }

    // A refused submit on a sheet shown in a small window scrolls its form until the hint is in
    // view: the staff form refused by the service, the department settings refused by the
    // service, and the invitation refused for its empty number.
    void aRefusedSubmitBringsTheHintIntoView_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::newRow("staff") << "staff";
        QTest::newRow("department") << "department";
        QTest::newRow("invite") << "invite";
    }
    void aRefusedSubmitBringsTheHintIntoView()
    {
        QFETCH(QString, sheet);
        QVERIFY(showPage());
        // Made low only after the page has been shown, so that the sheet cannot fit and its form
        // has to scroll.
        m_page->resize(1280, 360);
        QWidget *form = nullptr;
        QWidget *hint = nullptr;
        // Each branch opens its panel, causes the refusal and leaves the form and its hint in the
        // two pointers. The checks after the branches are the same for all three.
        if (sheet == QStringLiteral("staff")) {
            service().addFault({.path = "/app/staff/" + chen,
                                .method = "PATCH",
                                .status = 422,
                                .message = QStringLiteral("职位写不进去")});
            m_model->openStaffSettings(*rowOf(*m_model, chen));
            QTRY_VERIFY(m_page->staffPanel() && m_page->staffPanel()->isVisible());
            auto *staff = m_page->staffPanel()->findChild<StaffFormSheet *>();
            QVERIFY(staff);
            auto *title = staff->findChild<QLineEdit *>(QStringLiteral("staffTitle"));
            QVERIFY(title);
            title->setFocus();
            // The title has to change first, since the save button stays disabled without a change
            // and the click would do nothing.
            QTest::keyClicks(title, QStringLiteral(" lead"));
            QTRY_VERIFY(staff->saveButton()->isEnabled());
            QTest::mouseClick(staff->saveButton(), Qt::LeftButton);
            form = staff;
            hint = staff->findChild<QWidget *>(QStringLiteral("staffFormHint"));
        } else if (sheet == QStringLiteral("department")) {
            service().addFault({.path = "/app/departments/d-design",
                                .method = "PATCH",
                                .status = 422,
                                .message = QStringLiteral("部门写不进去")});
            m_model->openDepartmentSettings(QStringLiteral("d-design"));
            QTRY_VERIFY(m_page->departmentPanel() && m_page->departmentPanel()->isVisible());
            auto *department = m_page->departmentPanel()->findChild<DepartmentSettingsSheet *>();
            QVERIFY(department);
            auto *name = department->findChild<QLineEdit *>(QStringLiteral("departmentName"));
            QVERIFY(name);
            name->setFocus();
            // The name is changed for the same reason as the title of the staff form.
            QTest::keyClicks(name, QStringLiteral(" 2"));
            QTRY_VERIFY(department->saveButton()->isEnabled());
            QTest::mouseClick(department->saveButton(), Qt::LeftButton);
            form = department;
            hint = department->findChild<QWidget *>(QStringLiteral("departmentHint"));
        } else {
            QTest::mouseClick(m_page->inviteIcon(), Qt::LeftButton);
            QTRY_VERIFY(m_page->invitePanel() && m_page->invitePanel()->isVisible());
            auto *invite = m_page->invitePanel()->findChild<InvitePanel *>();
            QVERIFY(invite);
            // No fault is needed: the flow itself refuses an empty number. The button takes the
            // click although its fill is dimmed.
            QTest::mouseClick(invite->sendButton(), Qt::LeftButton);
            form = invite;
            hint = invite->hint();
        }
        QVERIFY(form && hint);
        QTRY_VERIFY(hint->isVisible());
        auto *area = form->findChild<QScrollArea *>();
        QVERIFY(area);
        // Makes sure that there was something to scroll. If the form fitted the window, the next
        // check would pass without showing anything.
        QVERIFY2(area->verticalScrollBar()->value() > 0,
                 "the hint should have been below the fold of the small window");
        // Retried, because the scrolling may still be going on when the hint appears.
        QTRY_VERIFY(isWithinViewport(area, hint));
        if (const QString dir = qEnvironmentVariable("KELVRA_SCREENSHOT_DIR"); !dir.isEmpty())
            m_page->grab().save(dir + QStringLiteral("/refused-") + sheet + QStringLiteral(".png"));
    }
};

QTEST_MAIN(tst_CompanyPage)
#include "tst_CompanyPage.moc"
