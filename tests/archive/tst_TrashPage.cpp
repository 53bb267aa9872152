/*
 * Drives the trash page through its real widgets against a local service filled with sample data,
 * and checks titles, menus, selections and the requests that reach the service. Each test calls
 * start(), which builds fixture, model and page in that order and returns once the page has loaded
 * its seven trash records; cleanup() takes them down again. A test puts the page into a state
 * through the model or the mouse and then compares what model and widgets say. A confirmation may
 * open some time after the click that asks for it, so dialog() is polled before it is read.
 */
#include "AppTrashRecord.h"
#include "ArchiveCapsuleButton.h"
#include "ArchiveDateSpan.h"
#include "ArchiveDeletion.h"
#include "ArchiveFilterBar.h"
#include "ArchiveItemRow.h"
#include "ArchiveRestore.h"
#include "ArchiveSelection.h"
#include "InterfaceLanguage.h"
#include "KitLocale.h"
#include "Motion.h"
#include "PlainSymbolButton.h"
#include "ProfilePaneHoverRow.h"
#include "ProfilePaneIcon.h"
#include "ProfilePaneList.h"
#include "ProfilePaneMenuButton.h"
#include "ProfileSelectAction.h"
#include "SampleArchive.h"
#include "SampleOrganisation.h"
#include "ServiceState.h"
#include "StoreFixture.h"
#include "TaskTrash.h"
#include "TrashPage.h"
#include "TrashPageModel.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QLineEdit>
#include <QMessageBox>
#include <QtTest>

namespace {

QStringList titlesOf(const QList<QAction *> &actions)
{
    QStringList titles;
    for (const QAction *action : actions)
        titles << action->text();
    return titles;
}

} // namespace

class tst_TrashPage : public StoreFixtureTest
{
    Q_OBJECT

    std::unique_ptr<TrashPage> m_page;
    // Becomes a child of the page in start() and is deleted with it, so the pointer is valid only
    // from a start() to the next cleanup().
    TrashPageModel *m_model = nullptr;

    // The default account may purge all the sample records; tests of missing rights pass another
    // token.
    bool start(const QString &token = QStringLiteral("local-token-lin"))
    {
        m_fixture = std::make_unique<StoreFixture>();
        SampleArchive::seed(service().state(), service().state().clock().now());
        if (!m_fixture->signIn(token))
            return false;
        m_model = new TrashPageModel(&store(), {});
        m_page = std::make_unique<TrashPage>(m_model);
        m_model->setParent(m_page.get());
        m_page->resize(1180, 760);
        m_page->show();
        // No reload() is called here: the load comes from the page itself. Seven is the number of
        // trash records in the sample data, and waiting for isLoading() to end as well keeps a
        // test from starting inside the load.
        return QTest::qWaitFor([&] { return m_model->rows().size() == 7 && !m_model->isLoading(); },
                               10000);
    }

    // Null while no confirmation is up, or when the widget is not a QMessageBox, so tests wait
    // with QTRY_VERIFY(dialog()) before they touch it.
    QMessageBox *dialog() const
    {
        return qobject_cast<QMessageBox *>(m_page->confirmationDialog());
    }

private slots:
    void initTestCase()
    {
        useTestSettings();
        Motion::overrideReduceMotion(true);
    }
    void cleanup()
    {
        // The model under the page points to the fixture's store, so the page must go first.
        m_page.reset();
        m_fixture.reset();
    }

    void confirmationsCountWhatTheyAct_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("restoreTitle");
        QTest::addColumn<QString>("deleteTitle");
        // Three ids are toggled but both titles say 2: work_a-06 can't be selected, so it counts
        // for neither action.
        QTest::newRow("tasks, the work task ignored")
            << "已完成" << QStringList({"a-01", "a-02", "work_a-06"}) << "恢复这 2 条任务？"
            << "删除这 2 条记录？";
        // Here the two counts differ. All three records can be deleted, while a-07 is the one task
        // record among them and the only one that can be restored, so the titles say 1 and 3.
        QTest::newRow("records: only task records restore")
            << "已删除" << QStringList({"a-07", "c-trash-1", "v-trash-1"}) << "恢复这 1 条记录？"
            << "删除这 3 条记录？";
    }

    void confirmationsCountWhatTheyAct()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, selected);
        QFETCH(QString, restoreTitle);
        QFETCH(QString, deleteTitle);
        QVERIFY(start());
        m_model->setKindFilter(kind);
        QTest::mouseClick(m_page->selectIcon(), Qt::LeftButton);
        for (const QString &id : selected)
            m_model->selection().toggleSelection(id);
        QVERIFY(m_page->restoreAction()->isEnabled());
        QTest::mouseClick(m_page->restoreAction(), Qt::LeftButton);
        QTRY_VERIFY(dialog());
        QCOMPARE(dialog()->text(), restoreTitle);
        dialog()->reject();
        // The pending flag must drop before the next click; otherwise dialog() below could still
        // give the restore question.
        QTRY_VERIFY(!m_model->restore().pendingBatchRestore());
        QTest::mouseClick(m_page->deleteAction(), Qt::LeftButton);
        QTRY_VERIFY(dialog());
        QCOMPARE(dialog()->text(), deleteTitle);
        dialog()->reject();
        QTRY_VERIFY(!m_model->deletion().pendingBatchDelete());
        QVERIFY(m_model->selection().isSelecting());
    }

    void purgeAllNamesEveryRecord()
    {
        QVERIFY(start());
        QVERIFY(!m_page->purgeIcon()->isVisible());
        m_model->setKindFilter("已删除");
        QVERIFY(m_page->purgeIcon()->isVisible());
        QTest::mouseClick(m_page->purgeIcon(), Qt::LeftButton);
        QTRY_VERIFY(dialog());
        QCOMPARE(dialog()->text(), QStringLiteral("清空回收记录？"));
        QCOMPARE(dialog()->informativeText(),
                 QStringLiteral("将彻底删除这 7 条回收记录，不能恢复。"));
        auto *action = dialog()->findChild<QAbstractButton *>("confirmationAction");
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("清空 7 条回收记录"));
        dialog()->reject();
        QTRY_VERIFY(!m_model->deletion().pendingPurgeAll());
        QCOMPARE(m_fixture->requestCount("DELETE", "/app/trash/a-07"), 0);
    }

    void rowMenusFollowTheRights()
    {
        QVERIFY(start());
        QObject owner;
        // A completed task offers only 删除, and the work-board task work_a-06 nothing. Among trash
        // records the purge comes first, and 恢复 is added for a task record such as a-07 but not
        // for c-trash-1.
        QCOMPARE(titlesOf(m_page->rowMenuActions("a-01", &owner)), QStringList({"删除"}));
        QVERIFY(m_page->rowMenuActions("work_a-06", &owner).isEmpty());
        m_model->setKindFilter("已删除");
        QCOMPARE(titlesOf(m_page->rowMenuActions("a-07", &owner)),
                 QStringList({"彻底删除", "恢复"}));
        QCOMPARE(titlesOf(m_page->rowMenuActions("c-trash-1", &owner)), QStringList({"彻底删除"}));
        m_model->selection().toggleSelecting();
        QVERIFY(m_page->rowMenuActions("a-07", &owner).isEmpty());
    }

    // A press acts on the record its row showed when it came, on the row and on its restore
    // button: a reload between the press and the release may give the row to another record.
    void aPressActsOnTheRecordItCameOn_data()
    {
        // onRestore picks the pressed widget, the restore button or the row itself. keepsIt tells
        // whether a-07 is still on the service at the reload; a-08 is added in all four cases.
        QTest::addColumn<bool>("onRestore");
        QTest::addColumn<bool>("keepsIt");
        QTest::newRow("restore, a record added") << true << true;
        QTest::newRow("restore, it gone, its row given to another") << true << false;
        QTest::newRow("select, a record added") << false << true;
        QTest::newRow("select, it gone, its row given to another") << false << false;
    }
    void aPressActsOnTheRecordItCameOn()
    {
        QFETCH(bool, onRestore);
        QFETCH(bool, keepsIt);
        QVERIFY(start());
        m_model->setKindFilter("已删除");
        if (!onRestore)
            QTest::mouseClick(m_page->selectIcon(), Qt::LeftButton);
        const QString id = QStringLiteral("a-07");
        auto *row = static_cast<ProfilePaneHoverRow *>(m_page->list()->rowForKey(id));
        QVERIFY(row);
        // row and content are held across the reload below. That works because the list hands the
        // widget to a-08 when a-07 leaves, which the check of content->key() relies on.
        auto *content = static_cast<ArchiveItemRow *>(row->content());
        QWidget *target = onRestore ? static_cast<QWidget *>(content->restoreButton()) : row;
        QVERIFY(target->isVisible());
        QTest::mousePress(target, Qt::LeftButton);

        // A task record deleted before every other one comes last; without the pressed record
        // it takes the pressed row, the only one no remaining record claims.
        ServiceState &state = service().state();
        const QDateTime now = state.clock().now();
        if (!keepsIt)
            QVERIFY(state.taskTrash().take(id));
        const qint64 completedAt = now.addDays(-40).toMSecsSinceEpoch();
        state.taskTrash().put(
            {{"id", "a-08"},
             {"title", "山野户外：露营灯测评"},
             {"kind", "拍摄"},
             {"project", "山野户外"},
             {"projectIds", QJsonArray {"p-shanye"}},
             {"assignees", QJsonArray {state.person(SampleOrganisation::cameraId)}},
             {"createdAt", completedAt},
             {"dueAt", completedAt},
             {"completed", true},
             {"completedAt", completedAt},
             {"terminated", false},
             {"version", 1}},
            now.addDays(-30).toMSecsSinceEpoch(), state.person(SampleOrganisation::superAdminId));
        QVERIFY(awaitOutcome(m_model->reload()).succeeded);
        // Guards the setup: if a-08 did not sort last, it would not get the pressed row and the
        // cases without a-07 would prove nothing.
        QCOMPARE(m_page->list()->keys().last(), QStringLiteral("a-08"));
        QCOMPARE(m_page->list()->keys().contains(id), keepsIt);
        QCOMPARE(content->key(), keepsIt ? id : QStringLiteral("a-08"));

        QTest::mouseRelease(target, Qt::LeftButton);
        if (!onRestore) {
            // With a-07 gone the selection stays empty: the release must not select a-08, though
            // the row under the mouse now shows it.
            QCOMPARE(m_model->selection().selectedIds(),
                     keepsIt ? QSet<QString>({id}) : QSet<QString>());
            return;
        }
        if (!keepsIt) {
            QVERIFY(!m_model->restore().pendingRestore());
            QVERIFY(!dialog());
            return;
        }
        QCOMPARE(m_model->restore().pendingRestore()->id, id);
        QTRY_VERIFY(dialog());
        auto *action = dialog()->findChild<QAbstractButton *>("confirmationAction");
        QVERIFY(action);
        action->click();
        QVERIFY(QTest::qWaitFor(
            [&] { return m_fixture->requestCount("POST", "/app/trash/a-07/restore") == 1; },
            10000));
        QCOMPARE(m_fixture->requestCount("POST", "/app/trash/a-08/restore"), 0);
    }

    // This account still gets all seven records, since start() waits for them, but no way to act
    // on them: no purge icon, no row menus, no restore button.
    void aMemberWithoutRightsSeesNoPurgeControl()
    {
        QVERIFY(start("local-token-wang"));
        m_model->setKindFilter("已删除");
        QVERIFY(!m_page->purgeIcon()->isVisible());
        QObject owner;
        for (const AppTrashRecord &record : m_model->rows())
            QVERIFY(m_page->rowMenuActions(record.id, &owner).isEmpty());
        auto *row = static_cast<ProfilePaneHoverRow *>(m_page->list()->rowForKey("a-07"));
        QVERIFY(row);
        QVERIFY(!static_cast<ArchiveItemRow *>(row->content())->restoreButton()->isVisible());
        QTest::mouseClick(m_page->selectIcon(), Qt::LeftButton);
        QVERIFY(m_model->selection().isSelecting());
        QVERIFY(!m_page->deleteAction()->isVisible());
    }

    void searchAndPhaseChipsDriveTheList()
    {
        QVERIFY(start());
        QLineEdit *search = m_page->filters()->searchField();
        search->setFocus();
        // A Chinese character reaches a field through an input method, not as one key press, so
        // the text is committed by an event of that kind sent straight to the field.
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("刘"));
        QApplication::sendEvent(search, &typed);
        QCOMPARE(m_model->nameQuery(), QStringLiteral("刘"));
        QTRY_COMPARE(m_page->list()->keys().size(), m_model->visibleTasks().size());
        QVERIFY(m_page->filters()->clearButton()->isVisible());
        QTest::mouseClick(m_page->filters()->clearButton(), Qt::LeftButton);
        QVERIFY(m_model->nameQuery().isEmpty());
        QVERIFY(search->text().isEmpty());
        const qsizetype all = m_model->visibleTasks().size();
        // The chip at 0 stands for no phase, so the chip at 1 matches the first entry of
        // phaseStats().
        QList<ArchiveCapsuleButton *> chips = m_page->filters()->phaseChips();
        QVERIFY(chips.size() > 1);
        QTest::mouseClick(chips.at(1), Qt::LeftButton);
        QCOMPARE(m_model->phaseFilter(), m_model->phaseStats().first().id);
        // Holds only while the sample tasks span at least two phases; with one, the filter would
        // remove nothing.
        QVERIFY(m_model->visibleTasks().size() < all);
        // The chosen chip again clears the phase.
        QTest::mouseClick(m_page->filters()->phaseChips().at(1), Qt::LeftButton);
        QVERIFY(m_model->phaseFilter().isEmpty());
        QCOMPARE(m_model->visibleTasks().size(), all);
    }

    // The date button, sized to its title, shows the whole title in every language; a menu
    // button narrower than its title cuts it at its end.
    void theDateButtonShowsItsWholeTitle_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("Simplified Chinese") << "zh-Hans";
        QTest::newRow("English") << "en";
    }
    void theDateButtonShowsItsWholeTitle()
    {
        QFETCH(QString, language);
        // Set before start() so the page is built in this language. The data rows must name
        // languages appLanguageFromRawValue() knows, since its result is dereferenced.
        const auto restore = useInterfaceLanguage(*appLanguageFromRawValue(language));
        QVERIFY(start());
        ArchiveCapsuleButton *date = m_page->filters()->dateButton();
        QVERIFY(!date->title().isEmpty());
        QCOMPARE(date->size(), date->sizeHint());
        QCOMPARE(date->shownTitle(), date->title());

        ArchiveCapsuleButton narrow(ArchiveCapsuleButton::Style::Menu);
        narrow.setTitle(date->title());
        // Eight pixels less than the title needs forces the cut; U+2026 is the ellipsis that ends
        // it.
        narrow.resize(narrow.sizeHint().width() - 8, narrow.sizeHint().height());
        QVERIFY(narrow.shownTitle().endsWith(QChar(0x2026)));
    }

    // Assistive technology hears the date button's span after its name, and which phase chip is
    // chosen.
    void theFiltersSayWhatIsChosen()
    {
        QVERIFY(start());
        ArchiveFilterBar *filters = m_page->filters();
        // Asks for the chips anew on each call, so it holds no pointers across a filter change. A
        // chip without an accessible interface is skipped and shows as a missing index.
        const auto chosenChips = [&] {
            QList<int> chosen;
            const QList<ArchiveCapsuleButton *> chips = filters->phaseChips();
            for (int i = 0; i < chips.size(); ++i) {
                QAccessibleInterface *read = QAccessible::queryAccessibleInterface(chips.at(i));
                if (read && read->state().selectable && read->state().selected)
                    chosen << i;
            }
            return chosen;
        };
        // Index 0 is the chip for no phase. Choosing chip 1 moves the choice, and clicking it
        // again gives it back to 0, so exactly one chip reads as chosen at each step.
        QCOMPARE(chosenChips(), QList<int> {0});
        QTest::mouseClick(filters->phaseChips().at(1), Qt::LeftButton);
        QCOMPARE(chosenChips(), QList<int> {1});
        QTest::mouseClick(filters->phaseChips().at(1), Qt::LeftButton);
        QCOMPARE(chosenChips(), QList<int> {0});

        QAccessibleInterface *date = QAccessible::queryAccessibleInterface(filters->dateButton());
        QVERIFY(date);
        QCOMPARE(date->role(), QAccessible::Button);
        QCOMPARE(date->text(QAccessible::Name), QStringLiteral("日期筛选"));
        QCOMPARE(date->text(QAccessible::Value), QStringLiteral("全部日期"));
        ArchiveDateSpan span;
        span.pickDay(m_model->clock().now());
        m_model->setDateSpan(span);
        // The expected title comes from the span itself, with the model's clock and the current
        // locale, so no date is written out. The check against 全部日期 keeps the comparison from
        // passing on an unchanged button.
        const QString title = span.filterTitle(KitLocale::current(), m_model->clock());
        QVERIFY(title != QStringLiteral("全部日期"));
        QCOMPARE(date->text(QAccessible::Value), title);
        QCOMPARE(filters->dateButton()->title(), title);
    }
};

QTEST_MAIN(tst_TrashPage)
#include "tst_TrashPage.moc"
