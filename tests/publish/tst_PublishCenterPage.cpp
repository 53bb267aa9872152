/*
 * Drives a publish page and its model with simulated mouse and key input against a fixture that
 * signs in, answers requests and records them. Each test starts from a new fixture; most call
 * showPage, which signs in, builds the model on the store and the page on the model, and waits
 * until the first load has filled the rows. Tests then click account rows, records and sheet
 * buttons, and check the widgets, the model and the request bodies the service received. Some
 * change rights or service data midway and check that widgets already on screen follow. Loads and
 * redraws finish later than the calls that start them, so such results are waited for before being
 * compared.
 */
#include "BlockingBusyCover.h"
#include "EmptyValueMark.h"
#include "InterfaceLanguage.h"
#include "KelvraFeedback.h"
#include "LocalFault.h"
#include "MacFormActionButton.h"
#include "MacOverlayHost.h"
#include "MenuFieldLabel.h"
#include "PermissionDeleteTarget.h"
#include "ProfilePaneHoverRow.h"
#include "ProfilePaneIcon.h"
#include "ProfilePaneList.h"
#include "ProfilePaneSourceRow.h"
#include "ProfileSelectAction.h"
#include "ProfileSelectBar.h"
#include "PublishCenterModel.h"
#include "PublishCenterPage.h"
#include "PublishCover.h"
#include "PublishEditModel.h"
#include "PublishEditSheet.h"
#include "PublishRecordRow.h"
#include "SampleOrganisation.h"
#include "StoreFixture.h"
#include "WithinViewport.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

class tst_PublishCenterPage : public StoreFixtureTest
{
    Q_OBJECT

    std::unique_ptr<PublishCenterModel> m_model;
    // Holds a raw pointer to the model, so it is declared after m_model: members are destroyed in
    // reverse order, and the page goes first.
    std::unique_ptr<PublishCenterPage> m_page;

    // Returns false instead of asserting, because a failed QVERIFY in a helper would leave only
    // the helper and the test would run on. Callers wrap it in QVERIFY. It is meant for one call
    // per test: a second would replace the model while the old page still points at it, and the
    // request count would no longer be 1.
    bool showPage(const QString &memberId = SampleOrganisation::superAdminId)
    {
        if (!m_fixture->signIn(SampleOrganisation::tokenFor(memberId)))
            return false;
        m_model = std::make_unique<PublishCenterModel>(&store(), m_fixture->scheduler);
        m_page = std::make_unique<PublishCenterPage>(m_model.get());
        m_page->resize(1000, 700);
        m_page->show();
        // Both conditions are needed: the count shows that the request reached the service, the
        // rows that its answer was applied. A page that loaded twice before the rows arrived would
        // time out here, since the count must be exactly 1.
        return QTest::qWaitFor(
            [&] {
                return m_fixture->requestCount("GET", "/app/videos") == 1
                    && !m_model->rows().isEmpty();
            },
            10000);
    }

    // The cast is unchecked, so it holds only while the list is filled with hover rows. A null
    // from the list stays null, which rowsShowTheirCoversAndTexts uses to wait for rows that have
    // not appeared yet.
    ProfilePaneHoverRow *rowFor(const QString &id) const
    {
        return static_cast<ProfilePaneHoverRow *>(m_page->list()->rowForKey(id));
    }

    // Finds the row by its object name, the prefix followed by the account's name, and gives null
    // when none matches.
    ProfilePaneSourceRow *accountRow(const QString &name) const
    {
        for (ProfilePaneSourceRow *row : m_page->accountRows()) {
            if (row->objectName() == QStringLiteral("publishAccount-") + name)
                return row;
        }
        return nullptr;
    }

private slots:
    void initTestCase() { useTestSettings(); }
    void init() { m_fixture = std::make_unique<StoreFixture>(); }
    // Runs in the reverse of the building order, as the page points at the model and the model at
    // the fixture's store and scheduler. QtTest calls it after a failed test as well.
    void cleanup()
    {
        m_page.reset();
        m_model.reset();
        m_fixture.reset();
    }

    void accountsShowTheirCountsAndChooseTheList()
    {
        QVERIFY(showPage());
        QVERIFY(m_page->showsList());
        QCOMPARE(m_page->accountRows().size(), m_model->accountGroups().size());
        // The first account is chosen without a click.
        QVERIFY(m_page->accountRows().first()->isSelected());
        ProfilePaneSourceRow *xiaoman = accountRow("小满咖啡");
        QVERIFY(xiaoman);
        QCOMPARE(xiaoman->detail(), QStringLiteral("2条"));
        QTest::mouseClick(xiaoman, Qt::LeftButton);
        // The pointer taken before the click is used again, so choosing an account must not
        // rebuild the account rows.
        QVERIFY(xiaoman->isSelected());
        QCOMPARE(m_page->list()->keys().size(), 2);
        QVERIFY(m_page->selectIcon()->isVisible());
        QVERIFY(m_page->selectIcon()->isEnabled());
        QVERIFY(!m_page->hint()->isVisible());
    }

    // The count of an account's row reads as one text in every language, the unit after it, in
    // the plural form its count takes.
    void accountCountReadsInTheLanguage_data()
    {
        // QtTest runs the slot of the same name without "_data" once for each row here. Names and
        // types of the columns must match its QFETCH lines.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("detail");
        QTest::newRow("Simplified Chinese") << "zh-Hans"
                                            << "小满咖啡" << QStringLiteral("2条");
        QTest::newRow("Traditional Chinese") << "zh-Hant"
                                             << "小满咖啡" << QStringLiteral("2條");
        QTest::newRow("English") << "en"
                                 << "小满咖啡" << QStringLiteral("2 items");
        // Only English needs a second case: its unit changes between 1 and 2, while the expected
        // Chinese texts keep one form.
        QTest::newRow("English, one") << "en"
                                      << "米蜜烘焙" << QStringLiteral("1 item");
    }

    void accountCountReadsInTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, account);
        QFETCH(QString, detail);
        // Set before the page is built, and kept in a named variable so that it lasts until the
        // test ends. The dereference needs a code the conversion knows, so the data rows must keep
        // to such codes.
        const auto restore = useInterfaceLanguage(*appLanguageFromRawValue(language));
        QVERIFY(showPage());
        ProfilePaneSourceRow *row = accountRow(account);
        QVERIFY(row);
        QCOMPARE(row->detail(), detail);
    }

    void rowsShowTheirCoversAndTexts()
    {
        QVERIFY(showPage());
        QTest::mouseClick(accountRow("茶隐·品牌号"), Qt::LeftButton);
        // v10 carries an inline picture, v08 a web link.
        QVERIFY(QTest::qWaitFor([&] { return rowFor("p-chayin-v10") && rowFor("p-chayin-v08"); }));
        auto *inlineRow = static_cast<PublishRecordRow *>(rowFor("p-chayin-v10")->content());
        auto *webRow = static_cast<PublishRecordRow *>(rowFor("p-chayin-v08")->content());
        QVERIFY(inlineRow->cover()->showsImage());
        QVERIFY(!webRow->cover()->showsImage());
        // A cover without a picture falls back to the caption's first character, or to an empty
        // text when the record has no caption.
        QCOMPARE(webRow->cover()->fallbackText(),
                 webRow->record().caption.value_or(QString()).left(1));
        QVERIFY(inlineRow->dateLine().startsWith(QStringLiteral("第10条")));
        QVERIFY(inlineRow->showsGift());
        QVERIFY(rowFor("p-chayin-v10")->accessibleName().endsWith(QStringLiteral("，计入")));
        QCOMPARE(rowFor("p-chayin-v10")->accessibleDescription(), QStringLiteral("打开发布"));
    }

    void selectModeAndTheBatchBar()
    {
        QVERIFY(showPage());
        QTest::mouseClick(accountRow("小满咖啡"), Qt::LeftButton);
        QVERIFY(!m_page->selectBar()->isVisible());
        QTest::mouseClick(m_page->selectIcon(), Qt::LeftButton);
        QVERIFY(m_page->selectBar()->isVisible());
        // The bar comes with select mode, but its actions stay disabled until a record is
        // selected.
        QVERIFY(!m_page->giftAction()->isEnabled());
        const QString first = m_page->list()->keys().first();
        QTest::mouseClick(rowFor(first), Qt::LeftButton);
        // The same click that opens the sheet outside select mode only marks the row here.
        QVERIFY(!m_model->editing());
        QVERIFY(rowFor(first)->isSelected());
        QCOMPARE(m_page->selectBar()->countText().contains(QLatin1Char('1')), true);
        QVERIFY(m_page->giftAction()->isEnabled());
        QVERIFY(m_page->countAction()->isEnabled());
        // The account already shown keeps select mode; another one ends it.
        QTest::mouseClick(accountRow("小满咖啡"), Qt::LeftButton);
        QVERIFY(m_model->isSelecting());
        // Relies on the last account being a different one from the account clicked above.
        QTest::mouseClick(m_page->accountRows().last(), Qt::LeftButton);
        QVERIFY(!m_model->isSelecting());
        QVERIFY(!m_page->selectBar()->isVisible());
    }

    // Rights that a refresh brings redraw the pane: the batch actions come and go with the gift
    // field, the select icon with the edit right.
    void theBatchActionsAndTheSelectIconFollowTheRights()
    {
        QVERIFY(showPage(SampleOrganisation::managerId));
        QTest::mouseClick(accountRow("小满咖啡"), Qt::LeftButton);
        QTest::mouseClick(m_page->selectIcon(), Qt::LeftButton);
        QTest::mouseClick(rowFor(m_page->list()->keys().first()), Qt::LeftButton);
        const QString shots = qEnvironmentVariable("KELVRA_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            m_page->selectBar()->grab().save(shots + QStringLiteral("/publish-batch-bar.png"));
        QVERIFY(m_page->giftAction()->isVisible());
        QVERIFY(m_page->giftAction()->isEnabled());

        // Builds the change to pass to changeRights. The inner lambda copies the flag, so it stays
        // valid after the outer call has returned.
        const auto gift = [](bool shown) {
            return [shown](StaffPermissions &permissions) {
                permissions.setFieldVisible(PermissionField::Gift, shown);
            };
        };
        QVERIFY(m_fixture->changeRights(SampleOrganisation::managerId, gift(false)));
        // The model answers by the new rights as soon as changeRights is back, whereas the page's
        // redraw has to be waited for.
        QVERIFY(!m_model->canApplyGift());
        QTRY_VERIFY(!m_page->giftAction()->isVisible());
        // Checked without a wait of its own: both actions must change in the same redraw.
        QVERIFY(!m_page->countAction()->isVisible());
        QVERIFY(m_page->selectBar()->isVisible());
        QVERIFY(m_fixture->changeRights(SampleOrganisation::managerId, gift(true)));
        QTRY_VERIFY(m_page->giftAction()->isVisible());
        QVERIFY(m_page->countAction()->isVisible());
        // Enabled again without another click on a record, so the selection has to survive the
        // hiding and showing of the actions.
        QVERIFY(m_page->giftAction()->isEnabled());

        QVERIFY(m_fixture->changeRights(
            SampleOrganisation::managerId, [](StaffPermissions &permissions) {
                permissions.setModuleEditable(PermissionModule::Publish, false);
            }));
        QVERIFY(!m_model->canApplyGift());
        QTRY_VERIFY(!m_page->selectIcon()->isVisible());
        // The gift field is still visible at this point, so it is the lost edit right alone that
        // disables the action.
        QVERIFY(!m_page->giftAction()->isEnabled());
    }

    void theSheetSavesAnEditedLinkAndCloses()
    {
        QVERIFY(showPage());
        QTest::mouseClick(accountRow("小满咖啡"), Qt::LeftButton);
        const QString id = m_page->list()->keys().first();
        QTest::mouseClick(rowFor(id), Qt::LeftButton);
        QVERIFY(m_page->sheetPanel());
        auto *sheet = m_page->sheetPanel()->findChild<PublishEditSheet *>();
        QVERIFY(sheet);
        const QString shots = qEnvironmentVariable("KELVRA_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            sheet->grab().save(shots + QStringLiteral("/publish-sheet-unchanged.png"));
        // Nothing changed: "保存" does not act and only its fill is lighter.
        QVERIFY(!sheet->saveButton()->isEnabled());
        QCOMPARE(sheet->saveButton()->drawnOpacity(), 1.0);
        QCOMPARE(sheet->saveButton()->drawnFillOpacity(), 0.28);
        QVERIFY(sheet->deleteButton()->isVisibleTo(sheet));
        QCOMPARE(sheet->deleteButton()->drawnFillOpacity(), 1.0);
        // Selecting everything makes the typed text replace the old link instead of being added to
        // it.
        sheet->linkField()->selectAll();
        // The blanks around the link are deliberate: the request body and the row are both
        // expected without them.
        QTest::keyClicks(sheet->linkField(), "  https://v.example/typed ");
        QVERIFY(sheet->saveButton()->isEnabled());
        QCOMPARE(sheet->saveButton()->drawnFillOpacity(), 1.0);
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        // The sheet pointer must not be used after this wait, as the panel that held it is gone.
        QVERIFY(QTest::qWaitFor([&] { return !m_page->sheetPanel(); }, 20000));
        // Compares the whole body, so a save that also sent unchanged fields would fail.
        QCOMPARE(lastBody(*m_fixture, "/app/videos/" + id),
                 QJsonObject({{"url", "https://v.example/typed"}}));
        // The row may take the new link later than the sheet closes, hence a second wait.
        QVERIFY(QTest::qWaitFor([&] {
            for (const KelvraVideoRecord &row : m_model->rows()) {
                if (row.id == id)
                    return row.url == QStringLiteral("https://v.example/typed");
            }
            return false;
        }));
    }

    // A press opens the record its row showed when it came: a reload between the press and
    // the release may give the row to another record.
    void aPressOpensTheRecordItCameOn_data()
    {
        QTest::addColumn<bool>("keepsIt");
        QTest::newRow("a newer record put before it") << true;
        QTest::newRow("it gone, another in its place") << false;
    }
    void aPressOpensTheRecordItCameOn()
    {
        QFETCH(bool, keepsIt);
        QVERIFY(showPage());
        QTest::mouseClick(accountRow("小满咖啡"), Qt::LeftButton);
        const QString id = QStringLiteral("p-xiaoman-v01");
        // The list runs newest first, the reverse of the service's array: v01 is at index 0 there
        // and second here.
        QCOMPARE(m_page->list()->keys(), QStringList({"p-xiaoman-v02", id}));
        ProfilePaneHoverRow *pressed = rowFor(id);
        QTest::mousePress(pressed, Qt::LeftButton);

        // The added record is a copy of v01 with its own id, link and time, so that its place in
        // the list is set by the time alone.
        QJsonArray videos = service().state().project("p-xiaoman").value("videos").toArray();
        QJsonObject added = videos.at(0).toObject();
        const qint64 newest = videos.at(1).toObject().value("publishedAt").toInteger();
        const qint64 oldest = added.value("publishedAt").toInteger();
        added.insert("id", "p-xiaoman-v09");
        added.insert("url", "https://v.example/v09");
        if (keepsIt) {
            // Later than v02, so the list becomes v09, v02, v01: the pressed record moves from
            // second to third place and v02 takes the second.
            added.insert("publishedAt", newest + 3600000);
            videos.append(added);
        } else {
            // Earlier than v01 was, and v01 itself is removed, so the list becomes v02, v09: the
            // new record stands exactly where the press was made.
            added.insert("publishedAt", oldest - 3600000);
            videos.replace(0, added);
        }
        service().state().updateProject("p-xiaoman", {{"videos", videos}});
        QVERIFY(awaitOutcome(m_model->loadRecords()).succeeded);
        QCOMPARE(m_page->list()->keys().contains(id), keepsIt);
        QVERIFY(m_page->list()->keys().contains("p-xiaoman-v09"));

        // Released on the widget that was pressed, not on a fresh rowFor(id), which could find
        // another widget after the reload.
        QTest::mouseRelease(pressed, Qt::LeftButton);
        // With its record gone the press opens nothing, not even the record now in that place.
        if (!keepsIt) {
            QVERIFY(!m_model->editing());
            QVERIFY(!m_page->sheetPanel());
            return;
        }
        QVERIFY(m_model->editing());
        QCOMPARE(m_model->editing()->video().id, id);
        auto *sheet = m_page->sheetPanel()->findChild<PublishEditSheet *>();
        QVERIFY(sheet);
        sheet->linkField()->selectAll();
        QTest::keyClicks(sheet->linkField(), "https://v.example/pressed");
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !m_page->sheetPanel(); }, 20000));
        QCOMPARE(lastBody(*m_fixture, "/app/videos/" + id),
                 QJsonObject({{"url", "https://v.example/pressed"}}));
        // Together with the body checked above, this shows that the save went to the pressed
        // record and not to a neighbour.
        QVERIFY(m_fixture->requestsTo("/app/videos/p-xiaoman-v09").isEmpty());
        QVERIFY(m_fixture->requestsTo("/app/videos/p-xiaoman-v02").isEmpty());
    }

    void withoutRightsThereIsNoSelectionNorDeleteNorSave()
    {
        QVERIFY(showPage(SampleOrganisation::cameraId));
        QVERIFY(!m_page->selectIcon()->isVisible());
        // The sheet still opens without the edit right; what is missing is the means to change the
        // record.
        const QString id = m_page->list()->keys().first();
        QTest::mouseClick(rowFor(id), Qt::LeftButton);
        auto *sheet = m_page->sheetPanel()->findChild<PublishEditSheet *>();
        QVERIFY(sheet);
        QVERIFY(!sheet->deleteButton()->isVisibleTo(sheet));
        // Save is disabled on an unchanged sheet for anyone, so a key is typed to try a change
        // before checking it.
        QTest::keyClicks(sheet->linkField(), "x");
        QVERIFY(!sheet->saveButton()->isEnabled());
    }

    // An open sheet follows the rights a refresh brings: the delete button with the delete
    // right, the 计入 row with the gift field.
    void theSheetsDeleteAndGiftRowsFollowTheRights()
    {
        const auto rights = [](bool allowed) {
            return [allowed](StaffPermissions &permissions) {
                permissions.setFieldVisible(PermissionField::Gift, allowed);
                permissions.setDeleteAllowed(PermissionDeleteTarget::Publish, allowed);
            };
        };
        QVERIFY(showPage(SampleOrganisation::managerId));
        // Grants both rights first, so the test does not depend on what the manager starts with.
        QVERIFY(m_fixture->changeRights(SampleOrganisation::managerId, rights(true)));
        QTest::mouseClick(rowFor(m_page->list()->keys().first()), Qt::LeftButton);
        QVERIFY(m_page->sheetPanel());
        auto *sheet = m_page->sheetPanel()->findChild<PublishEditSheet *>();
        QVERIFY(sheet);
        // isVisibleTo asks whether the button is hidden within the sheet itself, whatever the
        // state of the windows around it.
        QVERIFY(sheet->deleteButton()->isVisibleTo(sheet));
        QVERIFY(sheet->giftButton()->isVisibleTo(sheet));
        const QString shots = qEnvironmentVariable("KELVRA_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            sheet->grab().save(shots + QStringLiteral("/publish-sheet-with-rights.png"));
        QVERIFY(m_fixture->changeRights(SampleOrganisation::managerId, rights(false)));
        // The sheet found at the start is checked again, so an open sheet has to change in place
        // and not be replaced.
        QTRY_VERIFY(!sheet->deleteButton()->isVisibleTo(sheet));
        QVERIFY(!sheet->giftButton()->isVisibleTo(sheet));
        if (!shots.isEmpty())
            sheet->grab().save(shots + QStringLiteral("/publish-sheet-without-rights.png"));
        QVERIFY(m_fixture->changeRights(SampleOrganisation::managerId, rights(true)));
        QTRY_VERIFY(sheet->deleteButton()->isVisibleTo(sheet));
        QVERIFY(sheet->giftButton()->isVisibleTo(sheet));
    }

    void noRecordsShowsTheEmptyMark()
    {
        // showPage cannot be used here, as it waits for rows that never come. The projects are
        // emptied before the page is shown, so the first load already gets the empty answer.
        QVERIFY(m_fixture->signIn());
        for (const QJsonObject &project : service().state().projects())
            service().state().updateProject(project.value("id").toString(),
                                            {{"videos", QJsonArray()}});
        m_model = std::make_unique<PublishCenterModel>(&store(), m_fixture->scheduler);
        m_page = std::make_unique<PublishCenterPage>(m_model.get());
        // The page shows the mark before any load too: what counts is the mark once the empty
        // answer is applied, which the model tells with its change.
        QSignalSpy applied(m_model.get(), &PublishCenterModel::changed);
        m_page->resize(1000, 700);
        m_page->show();
        QVERIFY(QTest::qWaitFor([&] { return m_fixture->requestCount("GET", "/app/videos") == 1; },
                                10000));
        // A counted request says only that the service was asked; the signal says that the model
        // took the answer.
        QTRY_VERIFY(!applied.isEmpty());
        QVERIFY(!m_page->showsList());
        QVERIFY(m_page->emptyMark()->isVisible());
        QVERIFY(!m_page->selectIcon()->isEnabled());
    }

    void aFailedLoadShowsTheHintAndKeepsTheRows()
    {
        QVERIFY(showPage());
        const qsizetype rows = m_model->rows().size();
        // Added after showPage, whose own load must succeed to provide the rows that should
        // survive.
        service().addFault({.path = "/app/videos", .status = 500, .message = "服务出错"});
        // Hiding and showing the page makes it load again, this time into the fault.
        m_page->hide();
        m_page->show();
        QVERIFY(QTest::qWaitFor([&] { return m_page->hint()->isVisible(); }, 10000));
        QCOMPARE(m_page->hint()->message(), QStringLiteral("服务出错"));
        QCOMPARE(m_model->rows().size(), rows);
        QVERIFY(m_page->showsList());
    }

    // A refused save on the sheet shown in a small window scrolls its form until the hint is in
    // view: the link emptied.
    void aRefusedSaveBringsTheHintIntoView()
    {
        QVERIFY(showPage());
        // Low enough that the sheet's form does not fit and has to scroll.
        m_page->resize(1000, 300);
        QTest::mouseClick(accountRow("小满咖啡"), Qt::LeftButton);
        const QString id = m_page->list()->keys().first();
        QTest::mouseClick(rowFor(id), Qt::LeftButton);
        QTRY_VERIFY(m_page->sheetPanel() && m_page->sheetPanel()->isVisible());
        auto *sheet = m_page->sheetPanel()->findChild<PublishEditSheet *>();
        QVERIFY(sheet);
        sheet->linkField()->setFocus();
        sheet->linkField()->selectAll();
        QTest::keyClick(sheet->linkField(), Qt::Key_Backspace);
        // An emptied link counts as a change, so save can be pressed; the refusal comes only with
        // the click.
        QVERIFY(sheet->saveButton()->isEnabled());
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        auto *hint = sheet->findChild<KelvraFeedback *>(QStringLiteral("publishEditHint"));
        QVERIFY(hint);
        QTRY_VERIFY(hint->isVisible());
        QCOMPARE(hint->message(), QStringLiteral("请填写发布链接"));
        auto *area = sheet->findChild<QScrollArea *>(QStringLiteral("publishEditScroll"));
        QVERIFY(area);
        // Guards the test itself: if the form fitted without scrolling, the check below would pass
        // and prove nothing.
        QVERIFY2(area->verticalScrollBar()->value() > 0,
                 "the hint should have been below the fold of the small window");
        QVERIFY(isWithinViewport(area, hint));
        if (const QString dir = qEnvironmentVariable("KELVRA_SCREENSHOT_DIR"); !dir.isEmpty())
            m_page->grab().save(dir + QStringLiteral("/refused-publish.png"));
    }
};

// The class with Q_OBJECT is declared in a .cpp, so the moc output has to be included after it.
QTEST_MAIN(tst_PublishCenterPage)
#include "tst_PublishCenterPage.moc"
