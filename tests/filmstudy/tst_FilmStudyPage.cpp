/*
 * Tests the film study page's widgets over a page model, a signed-in store and a local service.
 * showAs() builds that stack for an account and returns once rows and a detail form are there; a
 * test then changes the model and reads the widgets, or clicks a widget and reads the model.
 * Fixture, model and page are made anew for each test and each data row, so filters, faults and
 * changed rights do not carry over. Where a widget follows its model at once the tests compare
 * directly, and where layout, rebuilding or an answer lies between they wait.
 */
#include "AppLanguage.h"
#include "ArchiveDateSpan.h"
#include "EmptyValueMark.h"
#include "FilmStudyEditor.h"
#include "FilmStudyFilters.h"
#include "FilmStudyForm.h"
#include "FilmStudyFormModel.h"
#include "FilmStudyListColumn.h"
#include "FilmStudyLoadFlow.h"
#include "FilmStudyOperations.h"
#include "FilmStudyPage.h"
#include "FilmStudyPageModel.h"
#include "FilmStudyRecordLine.h"
#include "FilmStudyRow.h"
#include "FilmStudyShelf.h"
#include "FilmStudyTextInput.h"
#include "FilmStudyWorkspace.h"
#include "GlassCircleIcon.h"
#include "KelvraAnchoredPopover.h"
#include "MacFormActionButton.h"
#include "MacOverlayHost.h"
#include "PageContext.h"
#include "Palette.h"
#include "PlainSymbolButton.h"
#include "ProgressSpinner.h"
#include "RecordContextMenu.h"
#include "SampleOrganisation.h"
#include "ShellTestSupport.h"
#include "SoftTimeCapsule.h"
#include "StoreFixture.h"
#include "Symbols.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QtTest>

// Lets AppLanguage serve as a test data column and be fetched again by QFETCH. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(AppLanguage)

namespace {

// Keeps the order of the menu, so comparing the names also checks which entry comes first.
QStringList namesOf(const QList<QAction *> &actions)
{
    QStringList names;
    for (const QAction *action : actions)
        names << action->objectName();
    return names;
}

} // namespace

// The page's widgets over a signed-in store and the local service.
class tst_FilmStudyPage : public StoreFixtureTest
{
    Q_OBJECT

    std::unique_ptr<FilmStudyPageModel> m_model;
    // Holds a plain pointer to the model above. Being declared after it, the page is also
    // destroyed before it if cleanup() is not reached.
    std::unique_ptr<FilmStudyPage> m_page;

    // Returns false on a failed sign-in or a wait that runs out, and the calling test puts it in
    // QVERIFY. The check cannot be made in here, because QVERIFY leaves with a plain return, which
    // does not fit a function returning bool.
    bool showAs(const QString &token)
    {
        if (!m_fixture->signIn(token))
            return false;
        m_fixture->activeWindow = true;
        PageContext context;
        context.store = &store();
        // Clock and scheduler come from the fixture, so the page shares its notion of time with
        // the test; the date filter test starts its span from the same clock.
        context.clock = &m_fixture->clock;
        context.scheduler = &m_fixture->scheduler;
        m_model = std::make_unique<FilmStudyPageModel>(context);
        m_page = std::make_unique<FilmStudyPage>(m_model.get());
        m_page->resize(1180, 820);
        m_page->show();
        // Exposure alone is not enough: the rows come from the service later, and tests use the
        // first row and the detail form without further checks. The wait gives up after ten
        // seconds.
        return QTest::qWaitForWindowExposed(m_page.get())
            && QTest::qWaitFor([&] { return !m_model->rows().isEmpty() && m_page->detailForm(); },
                               10000);
    }

private slots:
    void initTestCase() { useTestSettings(); }
    void init() { m_fixture = std::make_unique<StoreFixture>(); }
    void cleanup()
    {
        // Users go before what they use: the page points to the model, and the model works on the
        // fixture's store, clock and scheduler.
        m_page.reset();
        m_model.reset();
        m_fixture.reset();
    }

    void rowsCarryTheirIdsAndTheSelection()
    {
        QVERIFY(showAs(linToken));
        // No row has been clicked yet, so this also checks that the page selects the first visible
        // study by itself.
        const FilmStudyRecord first = m_model->visibleRows().first();
        auto *row = m_page->findChild<FilmStudyRow *>(QStringLiteral("filmStudy-") + first.id);
        QVERIFY(row);
        QVERIFY(row->isSelected());
        // Finds the second visible study across section borders. With sections of one and three
        // rows it is the first row of the second section; with two or more rows in the first
        // section it is that section's second row.
        const FilmStudyRecord second = m_model->sections().first().rows.size() > 1
            ? m_model->sections().first().rows.at(1)
            : m_model->sections().at(1).rows.first();
        auto *other = m_page->findChild<FilmStudyRow *>(QStringLiteral("filmStudy-") + second.id);
        QVERIFY(other);
        QTest::mouseClick(other, Qt::LeftButton);
        QCOMPARE(m_model->workspace().selectedID(), second.id);
        QVERIFY(other->isSelected());
        QVERIFY(!row->isSelected());
        // A section's last row draws no hairline.
        for (const FilmStudyRules::Section &section : m_model->sections()) {
            auto *last = m_page->findChild<FilmStudyRow *>(QStringLiteral("filmStudy-")
                                                           + section.rows.last().id);
            // A record need not have a row widget at this moment, so only the rows that were found
            // are checked.
            if (last)
                QVERIFY(!last->showsHairline());
        }
    }

    // Each row names an account, whether the selected study has unsaved text, and the expected
    // entries in order. Unsaved text puts the revert in front of the delete; the account that may
    // only read gets no entries.
    void menus_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QStringList>("selectedMenu");
        QTest::newRow("super admin") << linToken << false << QStringList {"filmStudyDelete"};
        QTest::newRow("super admin, unsaved edits")
            << linToken << true << QStringList {"filmStudyRevert", "filmStudyDelete"};
        QTest::newRow("member with the right, own rows")
            << zhouToken << false << QStringList {"filmStudyDelete"};
        QTest::newRow("member who may only read")
            << QStringLiteral("local-token-chen") << false << QStringList {};
    }
    void menus()
    {
        QFETCH(QString, token);
        QFETCH(bool, edited);
        QFETCH(QStringList, selectedMenu);
        QVERIFY(showAs(token));
        // Changes the editor and not the stored record, which is the difference that makes the
        // revert appear.
        if (edited)
            m_model->workspace().current()->setCoreTheme(QStringLiteral("未保存"));
        // Lives to the end of the test, so the actions from each of the menus built below can
        // still be read or triggered.
        QObject owner;
        const FilmStudyRecord selected = m_model->visibleRows().first();
        const QList<QAction *> actions = m_page->listColumn()->menuActions(selected, &owner);
        QCOMPARE(namesOf(actions), selectedMenu);
        // The delete entry shows the trash symbol, drawn in red like its title.
        for (const QAction *action : actions) {
            // The read-only account's list is empty, so for it this loop checks nothing; the name
            // comparison above has already covered that case.
            if (action->objectName() == QLatin1String("filmStudyDelete")) {
                QCOMPARE(RecordContextMenu::entrySymbol(action), QStringLiteral("trash"));
                QVERIFY(RecordContextMenu::isDestructive(action));
                QVERIFY(!action->icon().isNull());
            }
        }
        // Only the selected row offers the revert.
        for (const FilmStudyRecord &record : m_model->visibleRows().mid(1))
            QVERIFY(!namesOf(m_page->listColumn()->menuActions(record, &owner))
                         .contains("filmStudyRevert"));
        if (edited) {
            // The first entry is the revert, as the name comparison above has established for the
            // edited case. The expected theme comes from the copy taken of the record, not from
            // the editor.
            m_page->listColumn()->menuActions(selected, &owner).first()->trigger();
            QVERIFY(!m_model->workspace().current()->hasUnsavedChanges());
            QCOMPARE(m_model->workspace().current()->coreTheme(), selected.coreTheme);
        }
    }

    void readOnlyMemberGetsTextsAndNoButtons()
    {
        QVERIFY(showAs(QStringLiteral("local-token-chen")));
        // isHidden() reports the button's own state and would not be satisfied by a parent that is
        // merely not shown yet.
        QVERIFY(m_page->findChild<QWidget *>(QStringLiteral("filmStudyCreate"))->isHidden());
        FilmStudyForm *form = m_page->detailForm();
        // The theme keeps its object name in both kinds of form, but is a label when reading and a
        // text input when editing. The lookup is therefore by name, and the cast tells which one
        // was built.
        QVERIFY(
            qobject_cast<QLabel *>(form->findChild<QWidget *>(QStringLiteral("filmStudyTheme"))));
        // These buttons are not built at all for a reader, so the lookup must find nothing, not a
        // hidden widget.
        QVERIFY(!form->findChild<QWidget *>(QStringLiteral("filmStudyConfirm")));
        QVERIFY(!form->findChild<QWidget *>(QStringLiteral("filmStudyFilterLink")));
        auto *explanation = form->findChild<FilmStudyTextInput *>("filmStudyExplanation");
        // Unlike the theme, the explanation stays a text input and is only locked.
        QVERIFY(explanation->isReadOnly());
        // The link still opens.
        QVERIFY(!form->findChild<QWidget *>(QStringLiteral("filmStudyOpenVideo"))->isHidden());
    }

    // An open form follows the account's rights: a new study's form, opened without the right,
    // offers its editing parts once the right is granted, and keeps what was written.
    void theOpenFormFollowsTheRights()
    {
        // Signs in directly instead of using showAs(): the form is tested on its own, without a
        // page around it.
        QVERIFY(m_fixture->signIn(QStringLiteral("local-token-chen")));
        FilmStudyEditor::Pointer editor = FilmStudyEditor::make();
        // Written before the right is granted; this is the text that must survive the rebuilding
        // of the form.
        editor->setCoreTheme(QStringLiteral("节奏"));
        FilmStudyFormModel model(&store(), editor, false, {}, {}, {});
        QVERIFY(!model.isEditable());
        FilmStudyForm form(&model);
        form.resize(600, 700);
        form.show();
        // The model tells what the account may do now, the form what its widgets were built for.
        // The two can differ until the form has been rebuilt.
        QVERIFY(!form.isBuiltEditable());
        QVERIFY(
            qobject_cast<QLabel *>(form.findChild<QWidget *>(QStringLiteral("filmStudyTheme"))));

        QJsonObject chen = m_fixture->service.state().member(SampleOrganisation::directorId);
        QJsonObject permissions = chen.value("permissions").toObject();
        QJsonObject edit = permissions.value("edit").toObject();
        // QJsonObject has value semantics, so the flag changes only this local copy. Each level
        // has to be put back into the one above it, and the member into the service, before the
        // grant counts.
        edit.insert("profile", true);
        permissions.insert("edit", edit);
        chen.insert("permissions", permissions);
        m_fixture->service.state().putMember(chen);
        // The grant was made on the service alone; the store learns of it through this refresh.
        QVERIFY(awaitOutcome(store().requestRefresh(true, false)).succeeded);
        QVERIFY(model.isEditable());

        // The model has already switched at this point, while the form's rebuilding may come a
        // little later, hence the wait.
        QTRY_VERIFY(form.isBuiltEditable());
        // Looked up again, because the label found earlier under this name gives way to an input
        // when the form is rebuilt.
        auto *input = qobject_cast<FilmStudyTextInput *>(
            form.findChild<QWidget *>(QStringLiteral("filmStudyTheme")));
        QVERIFY(input);
        // The text comes back from the editor, which outlives the replaced widgets.
        QCOMPARE(input->toPlainText(), QStringLiteral("节奏"));
        QVERIFY(!input->isReadOnly());
        QVERIFY(form.findChild<QWidget *>(QStringLiteral("filmStudyConfirm")));
    }

    void creatorFilter_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("choices");
        QTest::newRow("super admin picks a creator") << linToken << true;
        QTest::newRow("member sees only their own") << zhouToken << false;
    }
    void creatorFilter()
    {
        QFETCH(QString, token);
        QFETCH(bool, choices);
        QVERIFY(showAs(token));
        m_page->openCreatorFilter();
        auto *popover = m_page->findChild<KelvraAnchoredPopover *>("filmStudyCreatorPopover");
        QVERIFY(popover);
        const QList<QRadioButton *> options = popover->findChildren<QRadioButton *>();
        // An account without a choice gets a sentence in the popover instead of radio buttons, and
        // the test ends there.
        if (!choices) {
            QVERIFY(options.isEmpty());
            bool said = false;
            for (const QLabel *label : popover->findChildren<QLabel *>())
                said = said || label->text() == QStringLiteral("仅显示我的拉片");
            QVERIFY(said);
            return;
        }
        // With no creator chosen the entry for all members is the checked one, and it leads the
        // list.
        QCOMPARE(options.first()->text(), QStringLiteral("全部成员"));
        QVERIFY(options.first()->isChecked());
        auto *chen = popover->findChild<QRadioButton *>(QStringLiteral("filmStudyCreator-")
                                                        + SampleOrganisation::directorId);
        QVERIFY(chen);
        chen->click();
        QCOMPARE(m_model->filters().creatorId(), SampleOrganisation::directorId);
        // A choice also closes the popover, though not necessarily within the click, so its
        // removal is waited for.
        QTRY_VERIFY(!m_page->findChild<KelvraAnchoredPopover *>("filmStudyCreatorPopover"));
        for (const FilmStudyRecord &record : m_model->visibleRows())
            QCOMPARE(record.creatorId, SampleOrganisation::directorId);
    }

    // Each filter button shows its own mark while its filter is in force.
    void filterSymbolsFollowTheActiveFilter_data()
    {
        // The four rows cover both filters on and off, which shows that setting one leaves the
        // other's symbol alone.
        QTest::addColumn<bool>("byCreator");
        QTest::addColumn<bool>("byDate");
        QTest::addColumn<QString>("creatorSymbol");
        QTest::addColumn<QString>("dateSymbol");
        QTest::newRow("no filter") << false << false << "line.3.horizontal.decrease"
                                   << "calendar";
        QTest::newRow("creator only") << true << false << "line.3.horizontal.decrease.circle.fill"
                                      << "calendar";
        QTest::newRow("date only") << false << true << "line.3.horizontal.decrease"
                                   << "calendar.badge.checkmark";
        QTest::newRow("both") << true << true << "line.3.horizontal.decrease.circle.fill"
                              << "calendar.badge.checkmark";
    }
    void filterSymbolsFollowTheActiveFilter()
    {
        QFETCH(bool, byCreator);
        QFETCH(bool, byDate);
        QFETCH(QString, creatorSymbol);
        QFETCH(QString, dateSymbol);
        QVERIFY(showAs(linToken));
        // The symbol is drawn by an icon inside the button, so the button is found by name first
        // and the icon within it.
        auto *creatorIcon = m_page->findChild<QWidget *>(QStringLiteral("filmStudyFilter"))
                                ->findChild<GlassCircleIcon *>();
        auto *dateIcon = m_page->findChild<QWidget *>(QStringLiteral("filmStudyDateFilter"))
                             ->findChild<GlassCircleIcon *>();
        if (byCreator)
            m_model->filters().setCreatorId(SampleOrganisation::directorId);
        if (byDate) {
            ArchiveDateSpan span;
            // A start without an end is already enough to put the date filter in force.
            span.start = m_fixture->clock.now();
            m_model->filters().setDateSpan(span);
        }
        // Compared without waiting: the icons have to change together with the filter.
        QCOMPARE(creatorIcon->systemName(), creatorSymbol);
        QCOMPARE(dateIcon->systemName(), dateSymbol);
        // A correct name proves little if the symbol set lacks it, so the names are looked up
        // there as well.
        QVERIFY(Symbols::contains(creatorIcon->systemName()));
        QVERIFY(Symbols::contains(dateIcon->systemName()));
        // Clearing the filters brings the plain marks back.
        m_model->filters().setCreatorId(QString());
        // An empty creator id and a default span stand for no filter.
        m_model->filters().setDateSpan(ArchiveDateSpan());
        QCOMPARE(creatorIcon->systemName(), QStringLiteral("line.3.horizontal.decrease"));
        QCOMPARE(dateIcon->systemName(), QStringLiteral("calendar"));
    }

    // The detail keeps room below its last section for the floating pair while the pair shows,
    // so that the link scrolls clear of it, and none while it does not: a study that fits its
    // pane then scrolls nowhere.
    void theDetailKeepsRoomForItsPairWhileItShows()
    {
        QVERIFY(showAs(linToken));
        FilmStudyForm *form = m_page->detailForm();
        QScrollArea *scroll = form->scrollArea();
        // The cancel button stands in for the pair here: its visibility and its top edge are taken
        // as those of both buttons.
        auto *pair = form->findChild<MacFormActionButton *>(QStringLiteral("filmStudyCancel"));
        auto *link = form->findChild<QLineEdit *>(QStringLiteral("filmStudyVideoURL"));
        QVERIFY(scroll && pair && link);
        QVERIFY(!pair->isVisible());
        // A maximum of 0 means that the content fits the pane. Layout may need a few passes after
        // the page is shown, hence the retry.
        QTRY_COMPARE(scroll->verticalScrollBar()->maximum(), 0);

        m_model->workspace().current()->setCoreTheme(QStringLiteral("未保存的主题"));
        QTRY_VERIFY(pair->isVisible());
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
        // Scrolled to the very end, the link is as high as it can get; if it clears the pair
        // anywhere, it does so here.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        // Link and pair sit under different parents, so both are mapped to the form before
        // comparing. The mapped height is the first pixel below the link: a link ending at 600
        // clears a pair starting at 600, one ending at 601 does not.
        const int linkBottom = link->mapTo(form, QPoint(0, link->height())).y();
        const int pairTop = pair->mapTo(form, QPoint()).y();
        QVERIFY2(linkBottom <= pairTop,
                 qPrintable(QStringLiteral("link ends at %1, the pair starts at %2")
                                .arg(linkBottom)
                                .arg(pairTop)));

        // Undone, the change takes the pair and its room away again.
        m_model->workspace().current()->setCoreTheme(
            m_model->workspace().current()->record()->coreTheme);
        // Typing the stored theme back counts as no change, because the comparison is with the
        // record and not with whether the field was touched.
        QTRY_VERIFY(!pair->isVisible());
        QTRY_COMPARE(scroll->verticalScrollBar()->maximum(), 0);
    }

    // While a save is in flight its button shows a spinner (the detail's floating "保存中", the
    // panel's "添加" on its faded ink) and takes no press; once the answer is in it is back.
    void aSaveInFlightShowsOnItsButton_data()
    {
        QTest::addColumn<bool>("embedded");
        QTest::newRow("detail's floating pair") << true;
        QTest::newRow("new film study's panel") << false;
    }
    void aSaveInFlightShowsOnItsButton()
    {
        QFETCH(bool, embedded);
        QVERIFY(showAs(linToken));
        FilmStudyForm *form = m_page->detailForm();
        if (embedded) {
            m_model->workspace().current()->setCoreTheme(QStringLiteral("未保存的主题"));
        } else {
            // From here on the form under test is the panel's, not the detail's.
            m_model->startCreating();
            QVERIFY(m_page->creationHost());
            form = m_page->creationHost()->findChild<FilmStudyForm *>();
            QVERIFY(form);
            form->model()->setCoreTheme(QStringLiteral("新的主题"));
            form->model()->setExplanation(QStringLiteral("开头三秒先给结论。"));
            form->model()->setVideoUrl(QStringLiteral("https://www.douyin.com/video/7"));
        }
        auto *button = form->findChild<MacFormActionButton *>(QStringLiteral("filmStudyConfirm"));
        QVERIFY(button);
        QTRY_VERIFY(button->isVisible());
        auto *cancel = form->findChild<MacFormActionButton *>(QStringLiteral("filmStudyCancel"));
        // Only the detail form has this cancel button, so the pointer is null in the panel's case
        // and is tested before each use.
        QCOMPARE(cancel != nullptr, embedded);
        if (cancel)
            QCOMPARE(cancel->labelColor(), Palette::dangerRed());
        // Kept so that the label after the save can be compared with the one before it.
        const QString idle = button->text();

        // The fault is matched by method: saving an existing study sends PATCH, a new one POST. It
        // has to be in place before save(), or the answer could arrive before the busy state is
        // checked.
        service().addFault({.method = embedded ? "PATCH" : "POST", .kind = LocalFault::Kind::Hold});
        form->save();
        // Checked without waiting: the busy state must be set by the time save() returns.
        QVERIFY(form->model()->editor().isWorking());
        QVERIFY(button->isBusy());
        QVERIFY(button->spinner() && button->spinner()->isVisible());
        QVERIFY(!button->isEnabled());
        if (embedded) {
            QCOMPARE(button->text(), QStringLiteral("保存中"));
            QVERIFY(!cancel->isEnabled());
            // The spinner is dimmed with the label of the disabled button.
            QVERIFY(button->spinner()->tint().alphaF() < 0.5);
        } else {
            // The panel's button fades its fill alone, to 0.28; the label stays white.
            QCOMPARE(button->drawnOpacity(), 1.0);
            QCOMPARE(button->drawnFillOpacity(), 0.28);
            QCOMPARE(button->spinner()->tint(), QColor(Qt::white));
        }

        // releaseHeld() gives false until a request is being held, so it is repeated until the
        // save has reached the service.
        QVERIFY(QTest::qWaitFor([&] { return service().releaseHeld(); }));
        if (embedded) {
            QTRY_VERIFY(!m_model->workspace().current()->isWorking());
            // The saved study's form may be a fresh one: its button is read again.
            QTRY_VERIFY(m_page->detailForm());
            button = m_page->detailForm()->findChild<MacFormActionButton *>(
                QStringLiteral("filmStudyConfirm"));
            QVERIFY(button);
            QVERIFY(!button->isBusy());
            // Either outcome is fine after the save: no spinner at all, or one that is hidden.
            QVERIFY(!button->spinner() || button->spinner()->isHidden());
            QCOMPARE(button->text(), idle);
        } else {
            // A successful creation closes the panel and takes the button with it, so there is no
            // label left to compare.
            QTRY_VERIFY(!m_page->creationHost());
        }
    }

    // The creator and the date stand side by side while they fit, else one under the other.
    void theRecordLineStacksWhenNarrow()
    {
        QVERIFY(showAs(linToken));
        // A second form over the page's detail model, as a window of its own, can be resized
        // freely without the page's layout interfering.
        FilmStudyForm form(m_model->detailForm());
        form.resize(640, 700);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *line = form.findChild<FilmStudyRecordLine *>(QStringLiteral("filmStudyRecordLine"));
        QVERIFY(line);
        // Direct children only, so that widgets nested inside the chip or the capsule are not
        // taken for parts of the line.
        const QList<QWidget *> parts
            = line->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        QWidget *chip = nullptr;
        QWidget *date = nullptr;
        for (QWidget *part : parts) {
            if (part->inherits("PersonNameChip"))
                chip = part;
            else if (part->inherits("SoftTimeCapsule"))
                date = part;
        }
        QVERIFY(chip && date);
        QVERIFY(!line->isStacked());
        QCOMPARE(chip->geometry().center().y(), date->geometry().center().y());
        // QRect::right() is the last pixel inside the rectangle, hence the added 1. A chip at x 0
        // that is 80 wide has its right at 79, so the date starts at 80 plus the spacing.
        QCOMPARE(date->x(), chip->geometry().right() + 1 + FilmStudyRecordLine::rowSpacing);

        // Too narrow for creator and date side by side, so the line has to change to a column.
        form.resize(230, 700);
        QTRY_VERIFY(line->isStacked());
        // bottom() also names the last pixel inside: a chip 24 high at y 0 ends at 23, and the
        // date starts at 24 plus the spacing.
        QTRY_COMPARE(date->y(), chip->geometry().bottom() + 1 + FilmStudyRecordLine::columnSpacing);
        QCOMPARE(date->x(), 0);
        QCOMPARE(chip->x(), 0);
        // The line is given the height of the column: nothing below it is overlapped.
        QVERIFY(line->height() >= date->geometry().bottom() + 1);
    }

    // The date beside the creator is the record's Shanghai creation day, written in the
    // interface language.
    void theRecordLineDatesTheRecordInTheInterfaceLanguage_data()
    {
        QTest::addColumn<AppLanguage>("language");
        QTest::newRow("Chinese") << AppLanguage::SimplifiedChinese;
        QTest::newRow("English") << AppLanguage::English;
    }
    void theRecordLineDatesTheRecordInTheInterfaceLanguage()
    {
        QFETCH(AppLanguage, language);
        QSettings settings;
        // Stored before the page and the form are built, so that their texts are made in this
        // language.
        storeAppLanguage(settings, language);
        // Runs on every way out, including the early return of a failed check; otherwise the tests
        // that follow would inherit this language.
        const auto restore = qScopeGuard([] {
            QSettings settings;
            storeAppLanguage(settings, AppLanguage::System);
        });
        QVERIFY(showAs(linToken));
        const std::optional<FilmStudyRecord> &record = m_model->detailForm()->editor().record();
        QVERIFY(record);
        FilmStudyForm form(m_model->detailForm());
        form.resize(640, 700);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *date = form.findChild<SoftTimeCapsule *>(QStringLiteral("filmStudyRecordDate"));
        QVERIFY(date);
        saveScreenshot(&form,
                       QStringLiteral("filmstudy-record-line-%1").arg(QTest::currentDataTag()));
        // The day depends on the zone. 1'700'000'000'000 is 22:13 on 14 November 2023 in UTC but
        // 06:13 on the 15th in Shanghai, so the capsule would have to show the 15th.
        const QDate day = QDateTime::fromMSecsSinceEpoch(record->createdAt, Qt::UTC)
                              .toTimeZone(QTimeZone(QByteArrayLiteral("Asia/Shanghai")))
                              .date();
        // Built from an explicit English locale, so the machine's own locale has no influence. The
        // Chinese form takes plain numbers without padding: 5 March ends in "3月5日".
        const QString expected = language == AppLanguage::English
            ? QLocale(QLocale::English).toString(day, QStringLiteral("MMM d, yyyy"))
            : QStringLiteral("%1年%2月%3日").arg(day.year()).arg(day.month()).arg(day.day());
        QCOMPARE(date->text(), expected);
    }

    void searchNarrowsAndEmptiesTheList()
    {
        QVERIFY(showAs(linToken));
        auto *search = m_page->findChild<QLineEdit *>(QStringLiteral("filmStudySearchField"));
        auto *clear
            = m_page->findChild<PlainSymbolButton *>(QStringLiteral("filmStudyClearSearch"));
        QVERIFY(clear->isHidden());
        QCOMPARE(clear->symbolName(), QStringLiteral("xmark.circle.fill"));
        search->setFocus();
        // The sample data has one study matching this text. The list narrows with the typing, so
        // no wait is needed.
        QTest::keyClicks(search, QStringLiteral("asmr"));
        QCOMPARE(m_model->visibleRows().size(), 1);
        QVERIFY(!clear->isHidden());
        // Added to what is already there, which makes the query "asmrzzz" and leaves no match.
        // With no visible study the detail pane shows its empty mark too.
        QTest::keyClicks(search, QStringLiteral("zzz"));
        QVERIFY(m_model->visibleRows().isEmpty());
        QVERIFY(!m_page->findChild<EmptyValueMark *>("filmStudyListEmpty")->isHidden());
        QVERIFY(!m_page->findChild<EmptyValueMark *>("filmStudyDetailEmpty")->isHidden());
        // Clearing does three things at once: it empties the query, takes the focus from the field
        // and brings a detail form back.
        QTest::mouseClick(clear, Qt::LeftButton);
        QVERIFY(m_model->filters().query().isEmpty());
        QVERIFY(!search->hasFocus());
        QVERIFY(m_page->detailForm());
        // Starting a new film study takes the keyboard from the search.
        search->setFocus();
        QTest::mouseClick(m_page->findChild<QWidget *>(QStringLiteral("filmStudyCreate")),
                          Qt::LeftButton);
        QVERIFY(m_page->creationHost());
        QVERIFY(!search->hasFocus());
    }
};

// Supplies a main() that creates the application object the widgets need before the tests run.
QTEST_MAIN(tst_FilmStudyPage)
#include "tst_FilmStudyPage.moc"
