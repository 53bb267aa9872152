/*
 * Drives the signed-in main window through one long session in the organisation pane, with
 * simulated clicks, a drop and typed text against a local service. Departments, invitations,
 * rights and a member's leave are changed one after another on the same page and model. The steps
 * that write wait for the model to be idle or for their panel to close before the next one begins,
 * because the closing checks read the recorded writes by position. A write put in, taken out or
 * moved therefore shifts the indices used at the end.
 */
#include "AddDepartmentRow.h"
#include "Clock.h"
#include "CompanyInvitations.h"
#include "CompanyPage.h"
#include "CompanyPageModel.h"
#include "DepartmentSettingsSheet.h"
#include "InvitePanel.h"
#include "KelvraChoiceMenu.h"
#include "KelvraMenuRow.h"
#include "KelvraPersonPopover.h"
#include "LeaveHandover.h"
#include "KitAccessibility.h"
#include "LeaveHandoverSheet.h"
#include "MacFormActionButton.h"
#include "MacOverlayHost.h"
#include "MacSegmentedControl.h"
#include "MainWindowModel.h"
#include "MenuFieldLabel.h"
#include "Motion.h"
#include "OrgStaffRow.h"
#include "OverlayChromeHeader.h"
#include "PermissionCheckBox.h"
#include "PermissionSettingsEditor.h"
#include "ProfilePage.h"
#include "ProfilePaneIcon.h"
#include "ProfilePaneMenuButton.h"
#include "ProfilePaneSourceRow.h"
#include "ProfileSourceRow.h"
#include "SessionStore.h"
#include "SettledWindow.h"
#include "SheetCircleButton.h"
#include "ShellTestSupport.h"
#include "SignedInMainWindow.h"
#include "StaffFormSheet.h"
#include "TodayView.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QtTest>

namespace {

void shot(QWidget *widget, const QString &name)
{
    // Without the variable the helper returns before the wait as well, so an ordinary run spends
    // no time here and no later step may count on a shot to have settled the window.
    if (qEnvironmentVariableIsEmpty("KELVRA_SCREENSHOT_DIR"))
        return;
    waitUntilSettled(widget);
    saveScreenshot(widget, name);
}

void typeLine(QLineEdit *field, const QString &text)
{
    field->setFocus();
    // The commit replaces the selection, so the text passed in becomes the whole content instead
    // of being added to what the field held.
    field->selectAll();
    // The text goes in as one input method commit, the way composed text such as Chinese arrives,
    // and not as single key presses.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(field, &event);
}

// Each write since `from`: "METHOD path" with its body, each sent with the bearer token.
QStringList writesSince(const LocalService &service, qsizetype from, bool &allAuthorized)
{
    QStringList lines;
    allAuthorized = true;
    const QList<RecordedRequest> requests = service.requests();
    // `from` is a position in the full list, reads included, so it must come from
    // requests().size() and not from a count of writes.
    for (qsizetype i = from; i < requests.size(); ++i) {
        const RecordedRequest &request = requests.at(i);
        if (request.method == "GET")
            continue;
        // Reads were passed over above, so the flag speaks for writes alone; with no writes at all
        // it stays true.
        if (!request.headers.value("authorization").startsWith("Bearer "))
            allAuthorized = false;
        // Single spaces part the method, the path and the body, and a body may hold more of them.
        // A reader splits off the first two fields and takes the rest as the body.
        lines << QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path
                + QLatin1Char(' ') + QString::fromUtf8(request.body);
    }
    return lines;
}

// Clicks the first row whose title matches and returns at once, so the list is not walked further
// after a click that may change the menu. QFAIL leaves this helper alone: the test is marked as
// failed, but the caller goes on to its next check.
void clickMenuRow(KelvraMenuList *menu, const QString &title)
{
    for (KelvraMenuRow *row : menu->rows()) {
        if (row->title() == title) {
            QTest::mouseClick(row, Qt::LeftButton);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no menu row ") + title));
}

} // namespace

class OrganisationEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Motion::overrideReduceMotion(true); }

    // Seven writes are expected, at indices 0 to 6: the manager's move, the new department, the
    // invitation, its revocation, the new join code, the department's rights and the leave.
    void theOrganisationPaneEndToEnd()
    {
        useOwnSettings("tst_OrganisationEndToEnd");
        SignedInMainWindow window;
        QVERIFY(window.start(SampleOrganisation::superAdminId));
        LocalService &service = window.service;
        TodayView &view = *window.view;
        QVERIFY(window.openTab(AppTab::Profile));
        auto *profile = qobject_cast<ProfilePage *>(view.currentPage());
        QVERIFY(profile);
        ProfileSourceRow *entry = nullptr;
        for (ProfileSourceRow *row : profile->entryRows()) {
            if (row->titleText() == QStringLiteral("组织管理"))
                entry = row;
        }
        // The pointer stays null when no row has the title, and the test has to stop here before
        // it clicks on it.
        QVERIFY(entry);
        QTest::mouseClick(entry, Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<CompanyPage *>(profile->pane()));
        auto *page = qobject_cast<CompanyPage *>(profile->pane());
        CompanyPageModel *model = page->model();
        // The drop below needs the manager's row widget as its source, so rows in the model are
        // not enough: the page must have drawn that one too.
        QTRY_VERIFY(!model->rows().isEmpty() && page->rowFor(SampleOrganisation::managerId));
        // Taken after the first load, so that requests made while signing in and loading are left
        // out of the comparison at the end.
        const qsizetype from = service.requests().size();
        shot(&view, QStringLiteral("e2e-organisation-page"));

        // A member dragged onto a department (the drop of a drag from the member's row).
        const QString zhou = SampleOrganisation::managerId;
        // Tree rows are made again when the departments change.
        const auto treeRow = [page](const QString &id) -> ProfilePaneSourceRow * {
            for (ProfilePaneSourceRow *row : page->treeRows()) {
                if (row->objectName() == QStringLiteral("companyNode-") + id)
                    return row;
            }
            // Null means that the tree draws no such department at the moment.
            return nullptr;
        };
        QVERIFY(treeRow("d-post"));
        // dragData gives a bare pointer that the test owns; dropOnNode is only lent the data.
        std::unique_ptr<QMimeData> dragged(CompanyPage::dragData(zhou));
        QVERIFY(
            page->dropOnNode(dragged.get(), page->rowFor(zhou), CompanyNode::department("d-post")));
        QTRY_VERIFY(!model->isBusy());
        // The count takes in the manager and the one member who was in the department before.
        QTRY_COMPARE(treeRow("d-post")->detail(), QStringLiteral("2人"));

        // "添加部门".
        QTest::mouseClick(page->addDepartmentRow(), Qt::LeftButton);
        // The sample organisation has seven departments, so the added one makes eight.
        QTRY_COMPARE(model->departments().size(), 8);
        QTRY_VERIFY(!model->isBusy());
        QCOMPARE(model->departments().last().name, QStringLiteral("部门"));
        shot(&view, QStringLiteral("e2e-organisation-added-department"));
        // Adding a department also chooses it. Going back to all members brings back the rows that
        // later steps look up with rowFor.
        model->selectNode(CompanyNode::all());

        // Invite by phone, then revoke.
        QTest::mouseClick(page->inviteIcon(), Qt::LeftButton);
        QTRY_VERIFY(page->invitePanel() && page->invitePanel()->isVisible());
        auto *invite = page->invitePanel()->findChild<InvitePanel *>();
        QVERIFY(invite);
        // Nothing to send yet: the fill is dimmed, the label is not.
        QCOMPARE(invite->sendButton()->fillOpacity(), 0.28);
        QCOMPARE(invite->sendButton()->drawnOpacity(), 1.0);
        // Typed with spaces, while the request checked at the end carries the eleven digits alone.
        typeLine(invite->phoneField(), QStringLiteral("139 0000 0042"));
        QTest::mouseClick(invite->departmentButton(), Qt::LeftButton);
        QTRY_VERIFY(invite->departmentMenu()->isVisible());
        shot(&view, QStringLiteral("e2e-organisation-invite-department"));
        clickMenuRow(invite->departmentMenu(), QStringLiteral("后期部"));
        QTRY_COMPARE(model->invitations().departmentId(), QStringLiteral("d-post"));
        QCOMPARE(invite->sendButton()->fillOpacity(), 1.0);
        QTest::mouseClick(invite->sendButton(), Qt::LeftButton);
        // Two invitations came with the load; the new one makes three and stands first.
        QTRY_COMPARE(model->invitations().invites().size(), 3);
        QTRY_VERIFY(!model->isBusy());
        // The code is not known beforehand. It names the revoke button and is part of the request
        // body expected at the end.
        const QString code = model->invitations().invites().first().code;
        shot(&view, QStringLiteral("e2e-organisation-invite"));
        auto *revoke = invite->findChild<QAbstractButton *>(QStringLiteral("inviteRevoke-") + code);
        QVERIFY(revoke);
        QTest::mouseClick(revoke, Qt::LeftButton);
        QTRY_COMPARE(model->invitations().invites().size(), 2);
        QTRY_VERIFY(!model->isBusy());

        // A new join code, from the capsule's menu.
        QMenu *codeMenu = invite->joinCodeMenu();
        // The action is triggered directly, so no popup has to be shown and closed again.
        codeMenu->findChild<QAction *>(QStringLiteral("joinCodeRenew"))->trigger();
        QTRY_VERIFY(model->invitations().joinCode() != QStringLiteral("XH8K2Q"));
        QTRY_VERIFY(!model->isBusy());
        // The test deletes the menu itself, after the renewal has ended.
        delete codeMenu;
        shot(&view, QStringLiteral("e2e-organisation-join-code"));
        QTest::mouseClick(invite->header()->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!page->invitePanel());

        // A department's rights.
        ProfilePaneSourceRow *post = treeRow("d-post");
        QVERIFY(post && post->menuButton());
        QTest::mouseClick(post->menuButton(), Qt::LeftButton);
        QTRY_VERIFY(page->departmentPanel() && page->departmentPanel()->isVisible());
        auto *sheet = page->departmentPanel()->findChild<DepartmentSettingsSheet *>();
        QVERIFY(sheet);
        shot(&view, QStringLiteral("e2e-organisation-department"));
        // Nothing changed yet: "保存" does not act and only its fill is lighter.
        QVERIFY(!sheet->saveButton()->isEnabled());
        QCOMPARE(sheet->saveButton()->drawnOpacity(), 1.0);
        QCOMPARE(sheet->saveButton()->drawnFillOpacity(), 0.28);
        PermissionCheckBox *finance
            = sheet->editor()->box(QStringLiteral("permission-read.finance"));
        QVERIFY(finance);
        QTest::mouseClick(finance, Qt::LeftButton);
        QTRY_VERIFY(finance->isMarked());
        QTest::mouseClick(sheet->editor()->box(QStringLiteral("permission-edit.review")),
                          Qt::LeftButton);
        shot(&view, QStringLiteral("e2e-organisation-permissions"));
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        // A save that goes through closes the panel, while a refused one would leave it open with
        // a hint.
        QTRY_VERIFY(!page->departmentPanel());

        // The member settings of the imported member, who has no login e-mail yet.
        OrgStaffRow *imported = nullptr;
        // The assignment is part of the retried expression, so each try looks the row up again and
        // the pointer is set once the check passes.
        QTRY_VERIFY((imported = page->rowFor(SampleOrganisation::importedMemberId)));
        // Rows report whether they are selected to assistive technology.
        QVERIFY(!KitAccessibility::isSelectedRow(imported));
        model->toggleSelecting();
        model->toggleSelection(SampleOrganisation::importedMemberId);
        QTRY_VERIFY(KitAccessibility::isSelectedRow(page->rowFor(SampleOrganisation::importedMemberId)));
        model->toggleSelecting();
        // Looked up anew after selection mode has ended, since the earlier pointer may belong to a
        // row that has been replaced.
        QTRY_VERIFY((imported = page->rowFor(SampleOrganisation::importedMemberId))
                    && !KitAccessibility::isSelectedRow(imported));
        QTest::mouseClick(imported->menuButton(), Qt::LeftButton);
        QTRY_VERIFY(page->staffPanel() && page->staffPanel()->isVisible());
        auto *form = page->staffPanel()->findChild<StaffFormSheet *>();
        QVERIFY(form && form->emailField());
        shot(&view, QStringLiteral("e2e-organisation-staff-form"));
        QVERIFY(!form->saveButton()->isEnabled());
        QCOMPARE(form->saveButton()->drawnOpacity(), 1.0);
        QCOMPARE(form->saveButton()->drawnFillOpacity(), 0.28);
        // Closed without saving, so no write of this form comes between the department's PATCH at
        // index 5 and the leave at index 6.
        QTest::mouseClick(form->header()->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!page->staffPanel());

        // A leaving member's projects go to two producers.
        QMenu *rowMenu = page->contextMenuFor(
            *std::find_if(model->rows().cbegin(), model->rows().cend(),
                          [&](const AppStaffRecord &row) { return row.id == zhou; }));
        QVERIFY(rowMenu);
        // The leave sheet is opened by the first action of the member's menu, so the order of the
        // actions matters here.
        rowMenu->actions().first()->trigger();
        delete rowMenu;
        QTRY_VERIFY(page->leavePanel() && page->leavePanel()->isVisible());
        auto *leave = page->leavePanel()->findChild<LeaveHandoverSheet *>();
        QVERIFY(leave && leave->splitChoice());
        // Without a successor "离职" does not act, and its fill stays as it is.
        const QString successor = model->leave().successorId();
        // The suggested successor was kept aside and is put back below: confirming needs one, and
        // the recorded assigneeId is compared with it.
        model->leave().setSuccessorId(QString());
        QTRY_VERIFY(!leave->confirmButton()->isEnabled());
        shot(&view, QStringLiteral("e2e-organisation-leave-no-successor"));
        QCOMPARE(leave->confirmButton()->drawnOpacity(), 1.0);
        QCOMPARE(leave->confirmButton()->drawnFillOpacity(), 1.0);
        model->leave().setSuccessorId(successor);
        QTRY_VERIFY(leave->confirmButton()->isEnabled());
        QCOMPARE(leave->splitChoice()->currentIndex(), 0);
        // The click aims at the centre of the second segment; without a position it would land in
        // the middle of the whole control.
        QTest::mouseClick(leave->splitChoice(), Qt::LeftButton, {},
                          leave->splitChoice()->segmentRect(1).center());
        QTRY_VERIFY(model->leave().splitsAssignees());
        // The sheet built again shows the split chosen.
        QTRY_COMPARE(leave->splitChoice()->currentIndex(), 1);
        // A copy of the list, still valid after the sheet has closed: the first project's id is
        // needed again for the recorded body.
        const QList<AppLeaveItem> projects = model->leave().preview()->projects;
        QTRY_VERIFY(leave->pickerButton(projects.first().id));
        QTest::mouseClick(leave->pickerButton(projects.first().id), Qt::LeftButton);
        QTRY_VERIFY(leave->openPicker() && leave->openPicker()->isVisible());
        shot(&view, QStringLiteral("e2e-organisation-leave-picker"));
        for (KelvraMenuRow *row : leave->openPicker()->rows()) {
            if (row->title() == QStringLiteral("陈思雨"))
                QTest::mouseClick(row, Qt::LeftButton);
        }
        // This also fails when the picker had no row of that name, since the loop above then
        // clicks nothing.
        QTRY_COMPARE(model->leave().producerFor(projects.first().id),
                     SampleOrganisation::directorId);
        // The picker reads as its title and the name chosen.
        QTRY_COMPARE(leave->pickerButton(projects.first().id)->accessibleName(),
                     projects.first().title + QStringLiteral("，陈思雨"));
        shot(&view, QStringLiteral("e2e-organisation-leave"));
        QTest::mouseClick(leave->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(!page->leavePanel());
        QTRY_VERIFY(!model->isBusy());
        shot(&view, QStringLiteral("e2e-organisation-after"));

        bool authorized = false;
        const QStringList writes = writesSince(service, from, authorized);
        for (const QString &line : writes)
            qInfo().noquote() << line;
        QVERIFY(authorized);
        // The bodies are compared as text, so the order of the keys and the spacing count. A new
        // join code is asked for with an empty object, on the same path as an invitation.
        const QStringList expected {
            "PATCH /app/staff/" + zhou
                + " {\"allowed\":true,\"departmentId\":\"d-post\","
                  "\"title\":\"制片经理\"}",
            "POST /app/departments {\"name\":\"部门\"}",
            "POST /app/company/invites {\"departmentId\":\"d-post\",\"phone\":\"13900000042\"}",
            "POST /app/company/invites/revoke {\"code\":\"" + code + "\"}",
            "POST /app/company/invites {}"};
        QCOMPARE(writes.mid(0, 5), expected);
        // The body with the rights is checked by its parts and not as one string, so other rights
        // in it may change without breaking this test.
        QVERIFY(writes.at(5).startsWith(QStringLiteral("PATCH /app/departments/d-post ")));
        QVERIFY(writes.at(5).contains(QStringLiteral("\"finance\":true")));
        QVERIFY(writes.at(6).startsWith(QStringLiteral("POST /app/staff/") + zhou + "/leave "));
        // Field 0 is the method and field 1 the path; everything from field 2 on is the body,
        // spaces included.
        const QJsonObject leaveBody
            = QJsonDocument::fromJson(writes.at(6).section(QLatin1Char(' '), 2).toUtf8()).object();
        QCOMPARE(leaveBody.value("projectProducers").toObject().value(projects.first().id),
                 QJsonValue(SampleOrganisation::directorId));
        // One project went to the director, yet the general assignee is still the successor put
        // back earlier, the signed-in super admin.
        QCOMPARE(leaveBody.value("assigneeId"), QJsonValue(SampleOrganisation::superAdminId));
    }
};

QTEST_MAIN(OrganisationEndToEnd)
#include "tst_OrganisationEndToEnd.moc"
