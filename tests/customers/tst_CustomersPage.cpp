/*
 * Exercises the customers page as a shown widget: clicks go to its icons, rows and form sheet, and
 * the checks read what those widgets display. init() makes a new fixture for each run, and
 * showPage() then signs a member in, builds model and page and waits for the first list. What a
 * test puts into the service before showPage() is there for the sign-in and the first load; later
 * changes reach the page through a reload or a refresh. A held request freezes a save or a
 * deletion halfway, so that the state in between can be checked before the request is released.
 */
#include "AppLanguage.h"
#include "BlockingBusyCover.h"
#include "Clock.h"
#include "CustomerDeletion.h"
#include "CustomerFormModel.h"
#include "CustomerFormSheet.h"
#include "CustomerLinkedProjectCard.h"
#include "CustomerRow.h"
#include "CustomersPage.h"
#include "CustomersPageModel.h"
#include "EmptyValueMark.h"
#include "FormTextFieldRow.h"
#include "KelvraFeedback.h"
#include "LocalFault.h"
#include "MacFormActionButton.h"
#include "MacOverlayHost.h"
#include "OrganisationRecords.h"
#include "OverlayChromeHeader.h"
#include "Palette.h"
#include "PendingItemConfirmation.h"
#include "ProfilePaneHoverRow.h"
#include "ProfilePaneIcon.h"
#include "ProfilePaneList.h"
#include "ProfilePaneSourceRow.h"
#include "SheetCircleButton.h"
#include "StoreFixture.h"
#include "TaskStatusCapsule.h"
#include "WithinViewport.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QtTest>

class tst_CustomersPage : public StoreFixtureTest
{
    Q_OBJECT

    std::unique_ptr<CustomersPageModel> m_model;
    // Declared after the model it points to, so that plain member destruction also takes the page
    // down first.
    std::unique_ptr<CustomersPage> m_page;

    // Signs the member in, shows a new page and waits for its first list. Returns false when the
    // sign-in fails or when no row is listed within ten seconds, so it does not suit a member
    // whose list stays empty.
    bool showPage(const QString &memberId)
    {
        if (!m_fixture->signIn(SampleOrganisation::tokenFor(memberId)))
            return false;
        // The model keeps working on the fixture's store and scheduler, so the fixture has to
        // exist before it and outlive it.
        m_model = std::make_unique<CustomersPageModel>(&store(), m_fixture->scheduler);
        m_page = std::make_unique<CustomersPage>(m_model.get());
        // The fixed height matters to rowsBuiltWhileScrollingShowTheSelection(), which needs a
        // list longer than the window.
        m_page->resize(1000, 700);
        m_page->show();
        // No load is called here: showing the page starts it. The wait runs the event loop, which
        // lets the answer come in.
        return QTest::qWaitFor([&] { return !m_page->listedIds().isEmpty(); }, 10000);
    }

private slots:
    void initTestCase() { useTestSettings(); }
    // The page is not built here, because several tests first change customers, rights or the
    // language.
    void init() { m_fixture = std::make_unique<StoreFixture>(); }
    void cleanup()
    {
        // Taken down from the user to the used: the page points to the model, and the model to the
        // store inside the fixture.
        m_page.reset();
        m_model.reset();
        m_fixture.reset();
    }

    // Hiding and showing the page again must not send a second list request, so the count stays at
    // the one that showPage() caused.
    void theFirstAppearanceLoadsOnce()
    {
        QVERIFY(showPage(SampleOrganisation::superAdminId));
        m_page->hide();
        m_page->show();
        QCOMPARE(m_fixture->requestCount("GET", "/app/customers"), 1);
        QCOMPARE(m_page->listedIds().size(), m_model->rows().size());
        QCOMPARE(m_page->filterRows().size(), 4);
        // No sample customer falls under the second filter, and its count is written out as zero
        // rather than left blank.
        QCOMPARE(m_page->filterRows().at(1)->detail(), QStringLiteral("0条"));
        QVERIFY(m_page->selectIcon()->isVisible());
        QVERIFY(m_page->addIcon()->isVisible());
    }

    void withoutTheDeleteRightThereIsNoSelectModeNorDeleteEntry()
    {
        // The finance member can list customers but has no right to delete them, which is the
        // difference this test looks at.
        QVERIFY(showPage(SampleOrganisation::financeId));
        QVERIFY(!m_page->selectIcon()->isVisible());
        // A null menu means that there is no entry to offer for the row.
        QVERIFY(!m_page->contextMenuFor(m_model->rows().first()));
        // Creating and editing stay open; the form applies its own right.
        QTest::mouseClick(m_page->addIcon(), Qt::LeftButton);
        QVERIFY(m_page->formPanel());
        // The form is closed on the model, and the page takes its panel away some time later,
        // hence the wait.
        m_model->closeForm();
        QVERIFY(QTest::qWaitFor([&] { return !m_page->formPanel(); }, 3000));
        m_model->rowTapped(m_model->rows().first());
        QVERIFY(m_page->formPanel());
    }

    // Rights that a refresh brings redraw the pane: the select icon comes and goes with the
    // delete right.
    void theSelectIconFollowsTheDeleteRight()
    {
        QVERIFY(showPage(SampleOrganisation::businessId));
        QVERIFY(m_page->selectIcon()->isVisible());
        // Builds the edit that changeRights() applies: the outer call fixes the value, the inner
        // one writes it into the member's permissions.
        const auto deleting = [](bool allowed) {
            return [allowed](StaffPermissions &permissions) {
                permissions.setDeleteAllowed(PermissionDeleteTarget::Customers, allowed);
            };
        };
        QVERIFY(m_fixture->changeRights(SampleOrganisation::businessId, deleting(false)));
        // The model knows the new right as soon as changeRights() is done, while the icon is given
        // time to follow.
        QVERIFY(!m_model->canDeleteCustomers());
        QTRY_VERIFY(!m_page->selectIcon()->isVisible());
        // Giving the right back shows that the icon returns on the same page, without a new page
        // being built.
        QVERIFY(m_fixture->changeRights(SampleOrganisation::businessId, deleting(true)));
        QTRY_VERIFY(m_page->selectIcon()->isVisible());
    }

    // An open form follows the phone field's visibility that a refresh brings.
    void theFormsPhoneRowFollowsTheFieldRight()
    {
        const auto phone = [](bool shown) {
            return [shown](StaffPermissions &permissions) {
                permissions.setFieldVisible(PermissionField::CustomerPhone, shown);
            };
        };
        QVERIFY(showPage(SampleOrganisation::businessId));
        // The right is set first, so that the starting state does not depend on what the sample
        // member may see.
        QVERIFY(m_fixture->changeRights(SampleOrganisation::businessId, phone(true)));
        m_model->rowTapped(m_model->rows().first());
        QVERIFY(m_page->formPanel());
        auto *sheet = m_page->formPanel()->findChild<CustomerFormSheet *>();
        QVERIFY(sheet);
        // isVisibleTo() asks whether the row itself is hidden within the sheet, whatever the state
        // of the windows around it. The same sheet pointer is used to the end, so the open form
        // has to adapt and not be replaced.
        QVERIFY(sheet->phoneRow()->isVisibleTo(sheet));
        QVERIFY(m_fixture->changeRights(SampleOrganisation::businessId, phone(false)));
        QTRY_VERIFY(!sheet->phoneRow()->isVisibleTo(sheet));
        QVERIFY(m_fixture->changeRights(SampleOrganisation::businessId, phone(true)));
        QTRY_VERIFY(sheet->phoneRow()->isVisibleTo(sheet));
    }

    void aRunningDeletionCoversThePage()
    {
        QVERIFY(showPage(SampleOrganisation::superAdminId));
        // The caller owns the menu it gets, so the unique_ptr deletes it at the end of the test.
        std::unique_ptr<QMenu> menu(m_page->contextMenuFor(m_model->rows().first()));
        QVERIFY(menu);
        // A copy, because the record leaves the model's rows when the deletion succeeds and its id
        // is still needed afterwards.
        const AppCustomerRecord first = m_model->rows().first();
        // Set before the deletion is asked for: the unanswered request keeps the deletion running,
        // and the cover up, until releaseHeld().
        service().addFault(
            {.path = "/app/customers/" + first.id + "/trash", .kind = LocalFault::Kind::Hold});
        m_model->deletion().requestDelete(first);
        QVERIFY(QTest::qWaitFor([&] { return m_page->confirmation()->dialog() != nullptr; }, 3000));
        QCOMPARE(m_page->confirmation()->dialog()->text(), QStringLiteral("删除这个客户？"));
        QCOMPARE(m_page->confirmation()->dialog()->informativeText(),
                 QStringLiteral("删除后不能恢复。"));
        // The button is found by its object name, which unlike its label does not change with the
        // language.
        for (QAbstractButton *button : m_page->confirmation()->dialog()->buttons()) {
            if (button->objectName() == QLatin1String("confirmationAction"))
                button->click();
        }
        // Checked without waiting: the cover has to be up by the time the click on the
        // confirmation returns, or a second click could slip in.
        QVERIFY(m_page->busyCover()->isCoverVisible());
        QVERIFY(!m_page->contextMenuFor(first));
        QVERIFY(!m_page->addIcon()->isEnabled());
        // A click on a row goes nowhere while the cover is up.
        QWidget *row = m_page->list()->rowForKey(m_model->rows().at(1).id);
        QTest::mouseClick(row, Qt::LeftButton);
        QVERIFY(!m_model->form());
        // The request has to reach the service before it can be released, so its arrival is
        // awaited first. The count serves as a truth value here.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return m_fixture->requestCount("DELETE", "/app/customers/" + first.id + "/trash");
            },
            10000));
        QVERIFY(service().releaseHeld());
        QVERIFY(QTest::qWaitFor([&] { return !m_page->busyCover()->isCoverVisible(); }, 10000));
        QVERIFY(!m_page->listedIds().contains(first.id));
    }

    // In the English interface the single title stays as written while its button is translated.
    void theSingleDeleteTitleIsShownAsWritten()
    {
        // The language is kept in the settings and would carry over into later tests. The scope
        // guard puts it back even when a failing QVERIFY returns early.
        QSettings settings;
        storeAppLanguage(settings, AppLanguage::English);
        const auto restore
            = qScopeGuard([&] { storeAppLanguage(settings, AppLanguage::SimplifiedChinese); });
        QVERIFY(showPage(SampleOrganisation::superAdminId));
        m_model->deletion().requestDelete(m_model->rows().first());
        QVERIFY(QTest::qWaitFor([&] { return m_page->confirmation()->dialog() != nullptr; }, 3000));
        QCOMPARE(m_page->confirmation()->dialog()->text(), QStringLiteral("删除这个客户？"));
        // The labels are collected so that a failure can print the ones the dialog really had.
        QStringList labels;
        for (QAbstractButton *button : m_page->confirmation()->dialog()->buttons())
            labels << button->text();
        QVERIFY2(labels.contains(QStringLiteral("Delete")), qPrintable(labels.join(',')));
    }

    void rowsShowNoneForEmptyTextsAndKeepTheirWidgetsAcrossFilters()
    {
        QVERIFY(showPage(SampleOrganisation::superAdminId));
        // The last sample customer is 云杉文旅, of the kind 意向客户, as the accessible label below shows.
        const QString yunshan = m_model->rows().last().id;
        auto *yunshanRow = m_page->list()->rowForKey(yunshan);
        QVERIFY(yunshanRow);
        // Only an empty text becomes 无. Two spaces are shown as they are, so the text is not
        // trimmed before the test for emptiness.
        QCOMPARE(CustomerRow::displayText(QString()), QStringLiteral("无"));
        QCOMPARE(CustomerRow::displayText(QStringLiteral("  ")), QStringLiteral("  "));
        QCOMPARE(CustomerRow::accessibleLabel(m_model->rows().last()),
                 QStringLiteral("云杉文旅，意向客户"));
        // None of the sample customers has ended, so this filter leaves the list empty. The select
        // icon is then disabled, not hidden.
        m_model->setKindFilter(QStringLiteral("已结束"));
        QVERIFY(m_page->emptyMark()->isVisible());
        QVERIFY(!m_page->selectIcon()->isEnabled());
        // 意向客户 is neither a waiting nor an ended kind, so it counts as 合作中 and this filter brings
        // the customer back. The check compares pointers: a row that was deleted and built again
        // would fail it.
        m_model->setKindFilter(QStringLiteral("合作中"));
        // The same row shows the same customer again.
        QCOMPARE(m_page->list()->rowForKey(yunshan), yunshanRow);
    }

    // A selection made while a row has no widget yet must show once scrolling builds that row.
    void rowsBuiltWhileScrollingShowTheSelection()
    {
        // Put in before showPage(), so that the first load already brings all eighty.
        for (int i = 0; i < 80; ++i) {
            service().state().organisation().putCustomer(
                {{"id", QStringLiteral("c-many-%1").arg(i)},
                 {"name", QStringLiteral("客户%1").arg(i)},
                 {"kind", "合作中"},
                 {"phone", ""},
                 {"projectIds", QJsonArray()},
                 {"projects", QJsonArray()}});
        }
        QVERIFY(showPage(SampleOrganisation::superAdminId));
        // If every row were built at once, the rest of the test would say nothing about rows built
        // late.
        QVERIFY(m_page->list()->builtRowCount() < m_model->rows().size());
        m_model->toggleSelecting();
        m_model->toggleSelectAll();
        const QString last = m_model->rows().last().id;
        // The maximum is read again on each turn, because the scroll range may grow while rows are
        // being built. One jump to the first maximum might stop short of the last row.
        QVERIFY(QTest::qWaitFor(
            [&] {
                m_page->list()->verticalScrollBar()->setValue(
                    m_page->list()->verticalScrollBar()->maximum());
                return m_page->list()->rowForKey(last) != nullptr;
            },
            5000));
        // The selection is drawn in two places, the hover row and the customer row inside it, and
        // both are checked.
        auto *row = static_cast<ProfilePaneHoverRow *>(m_page->list()->rowForKey(last));
        QVERIFY(row->isSelected());
        QVERIFY(static_cast<CustomerRow *>(row->content())->isSelected());
    }

    // A press opens the customer its row showed when it came: a reload between the press and
    // the release may give the row to another customer.
    void aPressOpensTheCustomerItCameOn_data()
    {
        // True leaves the pressed customer in the list and adds another; false moves it to the
        // trash first, so that its row may pass to someone else.
        QTest::addColumn<bool>("keepsIt");
        QTest::newRow("another customer added") << true;
        QTest::newRow("it gone, another in its place") << false;
    }
    void aPressOpensTheCustomerItCameOn()
    {
        QFETCH(bool, keepsIt);
        QVERIFY(showPage(SampleOrganisation::superAdminId));
        // The id is kept rather than the row's position, which the reload may change.
        const QString id = m_model->visibleRows().first().id;
        // The QPointer turns null if the reload deletes the row widget. The check before the
        // release relies on that, since the event must go to a living widget.
        const QPointer<ProfilePaneHoverRow> pressed
            = static_cast<ProfilePaneHoverRow *>(m_page->list()->rowForKey(id));
        QVERIFY(pressed);
        QTest::mousePress(pressed, Qt::LeftButton);

        // The records are changed at the service itself, so the model learns nothing of it until
        // load() has finished.
        OrganisationRecords &records = service().state().organisation();
        if (!keepsIt)
            QVERIFY(records.moveCustomerToTrash(id, 0, QJsonObject()));
        records.putCustomer({{"id", "c-new"}, {"name", "新来的客户"}, {"kind", "意向客户"}});
        QVERIFY(awaitOutcome(m_model->load()).succeeded);
        QCOMPARE(m_page->listedIds().contains(id), keepsIt);
        QVERIFY(m_page->listedIds().contains("c-new"));

        QVERIFY(pressed);
        QTest::mouseRelease(pressed, Qt::LeftButton);
        // The customer that was pressed is gone, so the release opens nothing, not even the form
        // of the one now shown in that row.
        if (!keepsIt) {
            QVERIFY(!m_model->editingCustomer());
            QVERIFY(!m_page->formPanel());
            return;
        }
        QVERIFY(m_model->editingCustomer());
        QCOMPARE(m_model->editingCustomer()->id, id);
        auto *sheet = m_page->formPanel()->findChild<CustomerFormSheet *>();
        QVERIFY(sheet);
        QCOMPARE(sheet->nameRow()->text(), m_model->editingCustomer()->name);
    }

    // "添加" draws its fill lighter only while the save runs; without the edit right it does not
    // act but keeps its fill and its label.
    void theSaveButtonKeepsItsFillUnlessSaving_data()
    {
        // The column picks the reason why the button does not act: a save on its way, or a missing
        // edit right.
        QTest::addColumn<bool>("saving");
        QTest::newRow("without the edit right") << false;
        QTest::newRow("while saving") << true;
    }
    void theSaveButtonKeepsItsFillUnlessSaving()
    {
        QFETCH(bool, saving);
        if (!saving) {
            // The member is read, changed and written back before signing in, so the page starts
            // without the edit right.
            QJsonObject he = service().state().member(SampleOrganisation::businessId);
            StaffPermissions rights
                = StaffPermissions::fromJSON(he.value("permissions").toObject());
            rights.setModuleEditable(PermissionModule::Customers, false);
            he.insert("permissions", rights.jsonObject());
            service().state().putMember(he);
        }
        QVERIFY(showPage(SampleOrganisation::businessId));
        // The add icon opens the form in both cases; a missing edit right only shows on the save
        // button.
        QTest::mouseClick(m_page->addIcon(), Qt::LeftButton);
        QVERIFY(m_page->formPanel());
        auto *sheet = m_page->formPanel()->findChild<CustomerFormSheet *>();
        QVERIFY(sheet);
        // Lives outside the block below, because the save has to keep running while the button is
        // examined.
        std::optional<Running<void>> save;
        if (saving) {
            // Shows that the button could act before, so that being disabled later comes from the
            // save.
            QVERIFY(sheet->saveButton()->isEnabled());
            // The list is read from the same path, so the method limits the hold to the creating
            // POST.
            service().addFault(
                {.path = "/app/customers", .method = "POST", .kind = LocalFault::Kind::Hold});
            // A name is needed for the save to start, since an empty one is refused with a hint.
            m_model->form()->setName(QStringLiteral("新客户"));
            save = startRunning(m_model->form()->save());
            QVERIFY(m_model->form()->isWorking());
        }
        // Pictures are written only when the variable names a folder; an ordinary run skips this.
        const QString shots = qEnvironmentVariable("KELVRA_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            sheet->grab().save(shots + QStringLiteral("/customer-form-")
                               + (saving ? QStringLiteral("saving") : QStringLiteral("no-right"))
                               + QStringLiteral(".png"));
        QVERIFY(!sheet->saveButton()->isEnabled());
        QCOMPARE(sheet->saveButton()->drawnOpacity(), 1.0);
        // The button as a whole stays fully opaque in both cases. Only its fill tells them apart:
        // 0.28 during a save, 1.0 without the right.
        QCOMPARE(sheet->saveButton()->drawnFillOpacity(), saving ? 0.28 : 1.0);
        // The save is seen through to its end, so that it is not still under way when cleanup()
        // deletes the model it belongs to.
        if (save) {
            QVERIFY(QTest::qWaitFor(
                [&] { return m_fixture->requestCount("POST", "/app/customers") == 1; }, 5000));
            QVERIFY(service().releaseHeld());
            QVERIFY(waitUntilFinished(*save));
        }
    }

    void formWidgetFollowsItsModel()
    {
        // Hides the phone through the raw field entry in the member's JSON, before signing in, so
        // the form opens without the row.
        QJsonObject he = service().state().member(SampleOrganisation::businessId);
        QJsonObject permissions = he.value("permissions").toObject();
        QJsonObject fields = permissions.value("fields").toObject();
        fields.insert("customerPhone", false);
        permissions.insert("fields", fields);
        he.insert("permissions", permissions);
        service().state().putMember(he);
        QVERIFY(showPage(SampleOrganisation::businessId));
        // Any customer with at least one project will do, so the test does not tie itself to a
        // sample id.
        const auto linked
            = std::find_if(m_model->rows().cbegin(), m_model->rows().cend(),
                           [](const AppCustomerRecord &row) { return !row.projectIds.isEmpty(); });
        QVERIFY(linked != m_model->rows().cend());
        m_model->rowTapped(*linked);
        QVERIFY(m_page->formPanel());
        auto *sheet = m_page->formPanel()->findChild<CustomerFormSheet *>();
        QVERIFY(sheet);
        QVERIFY(!sheet->phoneRow()->isVisibleTo(sheet));
        QCOMPARE(sheet->nameRow()->text(), linked->name);
        QCOMPARE(sheet->linkedCards().size(), linked->projectIds.size());
        // A linked project whose level alone changed is shown anew.
        const QString projectId = linked->projectIds.first();
        QJsonObject project = service().state().project(projectId);
        // Picks a level the project does not have: 季度 becomes 月度, and anything else becomes 季度.
        // The refresh therefore has a real difference to bring.
        const QString level
            = QStringLiteral("季度") == project.value("projectCategoryId").toString()
            ? QStringLiteral("月度")
            : QStringLiteral("季度");
        project.insert("projectCategoryId", level);
        project.insert("projectCategoryName", level);
        service().state().putProject(project);
        QVERIFY(awaitOutcome(store().requestRefresh(true, false)).succeeded);
        // Looks the card up anew on each call, because the refresh may replace the widgets and a
        // kept pointer could dangle. Returns null while no card shows this project.
        const auto cardOf = [&]() -> CustomerLinkedProjectCard * {
            for (QWidget *widget : sheet->linkedCards()) {
                auto *card = qobject_cast<CustomerLinkedProjectCard *>(widget);
                if (card && card->item().id == projectId)
                    return card;
            }
            return nullptr;
        };
        // The item may lack its project, so that is tested before the level is read.
        QTRY_VERIFY(cardOf() && cardOf()->item().project
                    && cardOf()->item().project->level == level);
        QTest::mouseClick(sheet->header()->closeButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !m_page->formPanel(); }, 3000));
    }

    void cardWithoutAProjectShowsItsName()
    {
        // The empty third member stands for a link whose project is not at hand. The card then has
        // its name to show, and its accessible name falls back to 无 and 0.
        CustomerLinkedProject item {QStringLiteral("p-gone"), QStringLiteral("旧项目"), {}};
        CustomerLinkedProjectCard card(item, true, Clock::system());
        QVERIFY(!card.cycleBar());
        QVERIFY(!card.producerChip());
        QCOMPARE(card.nameLabel()->text(), QStringLiteral("旧项目"));
        QCOMPARE(card.accessibleName(),
                 QStringLiteral("旧项目，完成状态无，已完成 0 个周期，签约时间无"));

        AccountProject project;
        project.id = QStringLiteral("p-card");
        project.name = QStringLiteral("卡片");
        project.level = QStringLiteral("月度");
        // With a project but a quota of 0 there is no cycle bar, and with no producer set there is
        // no chip. A quota of 4 and a producer bring both below.
        project.quotaCount = 0;
        CustomerLinkedProjectCard noQuota({project.id, project.name, project}, false,
                                          Clock::system());
        QVERIFY(!noQuota.cycleBar());
        QVERIFY(!noQuota.producerChip());
        project.quotaCount = 4;
        project.producer = QStringLiteral("周明");
        CustomerLinkedProjectCard withQuota({project.id, project.name, project}, false,
                                            Clock::system());
        QVERIFY(withQuota.cycleBar());
        QVERIFY(withQuota.producerChip());
    }

    // A refused save on the form of a customer with linked projects, shown in a small window,
    // scrolls the form until the hint under the projects is in view: the name emptied.
    void aRefusedSaveBringsTheHintIntoView()
    {
        QVERIFY(showPage(SampleOrganisation::superAdminId));
        // At this height the form no longer fits, which puts the hint out of sight before the
        // save.
        m_page->resize(1000, 360);
        const auto linked
            = std::find_if(m_model->rows().cbegin(), m_model->rows().cend(),
                           [](const AppCustomerRecord &row) { return !row.projectIds.isEmpty(); });
        QVERIFY(linked != m_model->rows().cend());
        m_model->rowTapped(*linked);
        QTRY_VERIFY(m_page->formPanel() && m_page->formPanel()->isVisible());
        auto *sheet = m_page->formPanel()->findChild<CustomerFormSheet *>();
        QVERIFY(sheet);
        // The linked cards have to be there first, since they are what pushes the hint down.
        QTRY_VERIFY(!sheet->linkedCards().isEmpty());
        QLineEdit *name = sheet->nameRow()->findChild<QLineEdit *>();
        QVERIFY(name);
        // The name is emptied by key strokes, as QLineEdit emits textEdited for typing but not for
        // setText().
        name->setFocus();
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Backspace);
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(sheet->hint()->isVisible());
        QCOMPARE(sheet->hint()->message(), QStringLiteral("先写下客户名"));
        auto *area = sheet->findChild<QScrollArea *>(QStringLiteral("customerFormScroll"));
        QVERIFY(area);
        // Guards the next check: with the bar still at 0 the hint would have been in view without
        // any scrolling.
        QVERIFY2(area->verticalScrollBar()->value() > 0,
                 "the hint should have been below the fold of the small window");
        QVERIFY(isWithinViewport(area, sheet->hint()));
        if (const QString dir = qEnvironmentVariable("KELVRA_SCREENSHOT_DIR"); !dir.isEmpty())
            m_page->grab().save(dir + QStringLiteral("/refused-customer.png"));
    }
};

// The class with Q_OBJECT is declared in this .cpp, so the code moc makes for it has to be
// included below.
QTEST_MAIN(tst_CustomersPage)
#include "tst_CustomersPage.moc"
