/*
 * Drives real notice page widgets with simulated mouse, keyboard and accessibility calls, then
 * checks both what the widgets show and what the model behind them holds. Each test starts from a
 * fresh store and board; tests of the whole page then call showPage(), which builds a model and a
 * page on top of them, while tests of a single prompt, tab or row create that widget alone. Page
 * tests act on the page or on its model and read the result back from the flows' state or from
 * named child widgets. Where the interface catches up later than the state, they poll with the
 * QTRY macros instead of comparing at once.
 */
#include "GrowingTextField.h"
#include "HandleCard.h"
#include "HandleDispatchFlow.h"
#include "HandleDraftFlow.h"
#include "HandleFixtures.h"
#include "HandleListFlow.h"
#include "HandleReviewFlow.h"
#include "InterfaceLanguage.h"
#include "KelvraFonts.h"
#include "LazyTileGrid.h"
#include "MacOverlayHost.h"
#include "MacReasonPrompt.h"
#include "MacSegmentedControl.h"
#include "MacTaskTerminationPrompt.h"
#include "MiddleElidedLabel.h"
#include "Motion.h"
#include "NoticeBoard.h"
#include "NoticeFilterTab.h"
#include "NoticeFixtures.h"
#include "NoticePage.h"
#include "NoticePageModel.h"
#include "NoticeRow.h"
#include "NoticeRowHeader.h"
#include "NoticeTabBar.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QGraphicsEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

// The handle centre's widgets driven offscreen: the grid and its tabs, the panels and their
// prompts, the tab capsules.
class TestNoticePageWidgets : public QObject
{
    Q_OBJECT

private slots:
    // Holds for the whole run. rowShrinksWhilePressed relies on it: it reads the scale straight
    // after the press, with no wait for an animation to end.
    void initTestCase() { Motion::overrideReduceMotion(true); }
    void init();
    void cleanup();

    void gridColumns_data();
    void gridColumns();
    void tabsFilterTheGrid();
    void reviewPanelWithReturnPrompt();
    void dispatchFormFollowsTheSplits();
    void dispatchSplitsShowTheirChoice();
    void dispatchSplitsStayWholeInEnglish();
    void reasonPromptConfirm_data();
    void reasonPromptConfirm();
    void terminationPromptWhileBusy();
    void filterTabsSizeToTitleAndSitTrailing();
    void rowShrinksWhilePressed_data();
    void rowShrinksWhilePressed();
    void rowShowsServiceTextsPlain();
    void scriptLinkIsCutInTheMiddle();

private:
    void showPage(int width);
    // Searches the page's whole subtree and returns the first match by type and object name,
    // hidden or not, or null when there is none. showPage() must have run first, since m_page is
    // empty until then.
    template<typename T> T *find(const QString &name) const { return m_page->findChild<T *>(name); }

    std::unique_ptr<NoticeTestStore> m_fixture;
    std::unique_ptr<NoticeBoard> m_board;
    // Not owned here: the model belongs to the page through its holder widget, so this pointer
    // dangles once cleanup() has reset the page, until the next showPage().
    NoticePageModel *m_model = nullptr;
    std::unique_ptr<NoticePage> m_page;
};

void TestNoticePageWidgets::init()
{
    // Qt Test runs this before each test function and again for each data row, so no test sees the
    // state another one left.
    m_fixture = std::make_unique<NoticeTestStore>(shanghai(2026, 12, 17, 10, 0));
    m_fixture->signIn(QStringLiteral("u1"), true);
    m_fixture->setProjects({handle::projectRecord()});
    // One review and three dispatches. The three dispatches share a single tile, which is why the
    // unfiltered grid holds two keys and not four.
    m_fixture->setTasks({handle::review("r1"), handle::dispatch("d1"), handle::dispatch("d2"),
                         handle::dispatch("d3")});
    m_board = std::make_unique<NoticeBoard>(m_fixture->clock);
}

void TestNoticePageWidgets::cleanup()
{
    // The order matters: the page owns the model, which was built on the store, the clock and the
    // board, so it goes first. The board was built with the fixture's clock and goes before the
    // fixture.
    m_page.reset();
    m_board.reset();
    m_fixture.reset();
}

void TestNoticePageWidgets::showPage(int width)
{
    // The page needs a finished model in its constructor, yet the model should die with the page.
    // The holder solves this: it parents the model first and is itself moved under the page
    // afterwards, so deleting the page deletes both. The store, clock and board are passed in from
    // the members, so init() must have run.
    auto *holder = new QWidget;
    m_model = new NoticePageModel(
        *m_fixture->store, m_fixture->clock, *m_board, nullptr, [](const TodayTask &) {}, holder);
    m_page.reset(new NoticePage(m_model));
    holder->setParent(m_page.get());
    m_page->resize(width, 900);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

void TestNoticePageWidgets::gridColumns_data()
{
    QTest::addColumn<int>("listWidth");
    QTest::addColumn<int>("columns");
    // The two rows sit on either side of the step: 1056 is the smallest width that gives three
    // columns, and one less falls back to two.
    QTest::newRow("1056 wide") << 1056 << 3;
    QTest::newRow("one point narrower") << 1055 << 2;
}

void TestNoticePageWidgets::gridColumns()
{
    QFETCH(int, listWidth);
    QFETCH(int, columns);
    // The calculation is checked alone before the laid-out page. For the first row the page is
    // then 1056 + 80 = 1136 wide, which leaves the list exactly 1056.
    QCOMPARE(NoticePage::columnCount(listWidth), columns);
    // The page's side margins are 40 points each.
    showPage(listWidth + 80);
    QCOMPARE(m_page->grid()->shape().columns, columns);
    QCOMPARE(m_page->grid()->keys().size(), 2);
}

void TestNoticePageWidgets::tabsFilterTheGrid()
{
    showPage(1200);
    auto *publishTab = find<NoticeFilterTab>(QStringLiteral("noticeFilterTab-发布"));
    QVERIFY(publishTab);
    // No task from init() belongs under this tab, so the filter leaves nothing, and the grid is
    // hidden rather than shown empty.
    QTest::mouseClick(publishTab, Qt::LeftButton);
    QCOMPARE(m_model->list()->state().handleTab, QStringLiteral("发布"));
    QVERIFY(publishTab->isOn());
    QVERIFY(m_page->shownItems().isEmpty());
    QVERIFY(!m_page->grid()->isVisible());

    QTest::mouseClick(find<NoticeFilterTab>(QStringLiteral("noticeFilterTab-审批")),
                      Qt::LeftButton);
    // A tile's key is more than the task id: here it is "r1", a colon and 待审核. The label on the
    // row reads 待审批, a different word, so the two must not be mixed up in lookups.
    QCOMPARE(m_page->grid()->keys(), QStringList {"r1:待审核"});
    auto *row = qobject_cast<NoticeRow *>(m_page->grid()->tileForKey("r1:待审核"));
    QVERIFY(row);
    QCOMPARE(row->kindText(), QStringLiteral("待审批"));
    QCOMPARE(row->ageText(), QStringLiteral("无"));
}

void TestNoticePageWidgets::reviewPanelWithReturnPrompt()
{
    showPage(1200);
    auto *row = qobject_cast<NoticeRow *>(m_page->grid()->tileForKey("r1:待审核"));
    QVERIFY(row);
    QTest::mouseClick(row, Qt::LeftButton);
    auto *panel = find<MacOverlayHost>(QStringLiteral("handleReviewPanel"));
    QVERIFY(panel);
    // The title field takes what is typed, as typed, and grows to a second line for it.
    auto *title = find<GrowingTextField>(QStringLiteral("handleSubtaskTitle-r1"));
    QVERIFY(title);
    QCOMPARE(title->lineCount(), 1);
    // Taken while the title still fits on one line, as the base for the growth check below.
    const int oneLine = title->height();
    // 4 + 40 × 4 = 164 characters, with a space at both ends, so trimming anywhere between the
    // field and the draft would show in the comparison.
    const QString typed = QStringLiteral(" v2 ") + QStringLiteral("cut ").repeated(40);
    title->setFocus();
    // Typing replaces the selection, so the draft ends up as the typed text alone, without the
    // task's old title in it.
    title->selectAll();
    QTest::keyClicks(title, typed);
    QCOMPARE(m_model->drafts()->state().handleTitles.value(QStringLiteral("r1")), typed);
    // The draft changes with the keystrokes, but the height may follow only after a layout pass,
    // hence the polling. Once grown, the field must match its size hint, so no line is cut off.
    QTRY_VERIFY(title->height() > oneLine);
    QCOMPARE(title->height(), title->sizeHint().height());

    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("handleReviewReturn")), Qt::LeftButton);
    auto *prompt = find<MacReasonPrompt>(QStringLiteral("reasonPrompt"));
    QVERIFY(prompt);
    QVERIFY(!panel->content()->isEnabled());
    // The review panel refuses to close while the prompt is up.
    panel->requestClose();
    QVERIFY(m_model->reviews()->state().reviewItem);

    auto *field = prompt->findChild<QPlainTextEdit *>(QStringLiteral("reasonPromptField"));
    field->insertPlainText(QStringLiteral("节奏"));
    // The reason reaches the flow's state as it is entered, before any confirmation. That is what
    // lets it outlive the prompt, which is cancelled below.
    QCOMPARE(m_model->reviews()->state().returnReason, QStringLiteral("节奏"));
    QVERIFY(prompt->canConfirm());
    QTest::mouseClick(prompt->findChild<QAbstractButton *>(QStringLiteral("reasonPromptCancel")),
                      Qt::LeftButton);
    // The prompt's panel may leave the widget tree some event loop turns after the click, so its
    // absence is polled for.
    QTRY_VERIFY(!find<MacOverlayHost>(QStringLiteral("handleReturnPanel")));
    QVERIFY(panel->content()->isEnabled());
    // The typed reason waits for the next opening.
    QCOMPARE(m_model->reviews()->state().returnReason, QStringLiteral("节奏"));
    // The same call that was refused above now goes through, which shows that the open prompt was
    // what held the panel.
    panel->requestClose();
    QVERIFY(!m_model->reviews()->state().reviewItem);
}

void TestNoticePageWidgets::dispatchSplitsShowTheirChoice()
{
    showPage(1200);
    // Opens the item through the model instead of clicking its tile; this test is about the card,
    // not the grid.
    m_model->list()->openHandleItem(m_model->list()->handleItems(QStringLiteral("派单")).first());
    // The card is built again on every split; the control on screen is the visible one.
    const auto shown = [&](const QString &name) -> MacSegmentedControl * {
        // find() would not do here: it takes the first match by name, which can be a control of an
        // earlier card that is hidden but not yet deleted.
        for (auto *control : m_page->findChildren<MacSegmentedControl *>(name)) {
            if (control->isVisible())
                return control;
        }
        return nullptr;
    };
    const auto chosen = [&](const QString &name) {
        MacSegmentedControl *control = shown(name);
        // -2 is no segment's index, so a moment without a visible control fails the comparison
        // instead of dereferencing null, and QTRY_COMPARE can keep polling through a rebuild.
        return control ? control->currentIndex() : -2;
    };
    const QString people = QStringLiteral("handleSplitPeople");
    const QString times = QStringLiteral("handleSplitTimes");
    // Both controls must be on screen before the checks below dereference them.
    QTRY_VERIFY(shown(people) && shown(times));
    QCOMPARE(shown(people)->texts(),
             (QStringList {QStringLiteral("同一人"), QStringLiteral("不同人")}));
    QCOMPARE(shown(times)->texts(),
             (QStringList {QStringLiteral("同一时间"), QStringLiteral("逐条设置")}));
    // Index 0 is the shared choice in both controls, so a newly opened dispatch starts unsplit.
    QCOMPARE(chosen(people), 0);
    QCOMPARE(chosen(times), 0);
    QCOMPARE(shown(times)->accessibleName(), QStringLiteral("同一时间或不同时间"));

    // The chosen segment again splits nothing; the other one splits, and shows it.
    QTest::mouseClick(shown(people), Qt::LeftButton, {}, shown(people)->segmentRect(0).center());
    QVERIFY(!m_model->dispatch()->state().splitDispatchPeople);
    QTest::mouseClick(shown(people), Qt::LeftButton, {}, shown(people)->segmentRect(1).center());
    QVERIFY(m_model->dispatch()->state().splitDispatchPeople);
    // The state has already changed by now, but the card on screen is rebuilt later, so the index
    // is polled. The times control must keep its own choice, as the two splits are independent.
    QTRY_COMPARE(chosen(people), 1);
    QCOMPARE(chosen(times), 0);

    // The keyboard moves it back.
    QTest::keyClick(shown(people), Qt::Key_Left);
    QVERIFY(!m_model->dispatch()->state().splitDispatchPeople);
    QTRY_COMPARE(chosen(people), 0);
}

// The English split choices are too long to stand beside the dispatch heading: they go below it
// with their texts whole, inside the card.
void TestNoticePageWidgets::dispatchSplitsStayWholeInEnglish()
{
    // Set before showPage(), so the page is built with the English texts. The returned value has
    // to live to the end of the test, and the language must not stay English beyond it: later
    // tests compare Chinese texts.
    const auto restore = useInterfaceLanguage(AppLanguage::English);
    showPage(1200);
    m_model->list()->openHandleItem(m_model->list()->handleItems(QStringLiteral("派单")).first());
    for (const char *name : {"handleSplitPeople", "handleSplitTimes"}) {
        MacSegmentedControl *control = nullptr;
        // QTRY_VERIFY evaluates its expression again on each poll, so the lambda is called in
        // place to search afresh each time. It also leaves the visible control in the outer
        // variable for the checks below.
        QTRY_VERIFY([&] {
            for (auto *shown : m_page->findChildren<MacSegmentedControl *>(QLatin1String(name))) {
                if (shown->isVisible())
                    control = shown;
            }
            return control != nullptr;
        }());
        // Both first choices contain 同 in Chinese (同一人, 同一时间), so its absence shows that the
        // control really took the English text.
        QVERIFY(!control->texts().first().contains(QStringLiteral("同")));
        // At the full width of its size hint no segment has to shorten its text. The next check
        // makes sure that this width was not won by running over the parent's edge.
        QTRY_COMPARE(control->width(), control->sizeHint().width());
        QVERIFY(control->parentWidget()->rect().contains(control->geometry()));
    }
}

void TestNoticePageWidgets::dispatchFormFollowsTheSplits()
{
    showPage(1200);
    m_model->list()->openHandleItem(m_model->list()->handleItems(QStringLiteral("派单")).first());
    QVERIFY(find<MacOverlayHost>(QStringLiteral("handleDispatchPanel")));
    // Unsplit, the form has one shared row of pickers and no picker for a single task.
    QVERIFY(find<QWidget>(QStringLiteral("handleSharedPickerRow")));
    QVERIFY(find<QAbstractButton>(QStringLiteral("handlePersonPicker-shared")));
    QVERIFY(!find<QAbstractButton>(QStringLiteral("handlePersonPicker-d1")));

    auto *people = find<MacSegmentedControl>(QStringLiteral("handleSplitPeople"));
    QTest::mouseClick(people, Qt::LeftButton, {}, people->segmentRect(1).center());
    auto *times = find<MacSegmentedControl>(QStringLiteral("handleSplitTimes"));
    QTest::mouseClick(times, Qt::LeftButton, {}, times->segmentRect(1).center());
    // With both splits on, each task gets pickers of its own. The person is checked on d2 and the
    // time on d3, so that neither check passes on the first task alone.
    QTRY_VERIFY(find<QAbstractButton>(QStringLiteral("handlePersonPicker-d2")));
    QVERIFY(find<QAbstractButton>(QStringLiteral("handleTimePicker-d3")));
    QTRY_VERIFY(!find<QWidget>(QStringLiteral("handleSharedPickerRow")));

    // The primary label is larger than a form button's: 17-point semibold.
    auto *primary = find<QAbstractButton>(QStringLiteral("handlePrimaryAction"));
    QCOMPARE(primary->font(), KelvraFonts::system(17, QFont::DemiBold));

    // A refused dispatch shows its hint above the buttons.
    QTest::mouseClick(primary, Qt::LeftButton);
    // No person was picked in this test, so the dispatch is refused with the text that asks for
    // one.
    auto *hint = find<QLabel>(QStringLiteral("handleCardHint"));
    QVERIFY(hint && hint->isVisible());
    QCOMPARE(hint->text(), QStringLiteral("请指定负责人"));
}

void TestNoticePageWidgets::reasonPromptConfirm_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("enabled");
    // Only whitespace counts as an empty reason.
    QTest::newRow("spaces and line breaks") << " \n\t " << false;
    QTest::newRow("40 characters") << QString(40, QChar(u'终')) << true;
    QTest::newRow("41 characters") << QString(41, QChar(u'终')) << false;
    // 43 characters in all, but the two in front and the one behind are trimmed before counting,
    // which leaves 40.
    QTest::newRow("40 padded") << QStringLiteral("\n ") + QString(40, QChar(u'终')) + " " << true;
    // Each of these takes two UTF-16 units, so the string's size() is 80. The limit must therefore
    // count whole characters, not QChars.
    QTest::newRow("40 emoji") << QStringLiteral("🎬").repeated(40) << true;
}

void TestNoticePageWidgets::reasonPromptConfirm()
{
    QFETCH(QString, reason);
    QFETCH(bool, enabled);
    // The 40 is the limit that the data rows test: 40 passes, 41 does not.
    MacReasonPrompt prompt(QStringLiteral("终止原因"), 40, QStringLiteral("终止中…"));
    QSignalSpy confirmed(&prompt, &MacReasonPrompt::confirmed);
    prompt.setReason(reason);
    auto *confirm = prompt.findChild<QAbstractButton *>(QStringLiteral("reasonPromptConfirm"));
    QCOMPARE(confirm->isEnabled(), enabled);
    QCOMPARE(prompt.canConfirm(), enabled);
    // The Return key has to obey the same rule as the button: with a reason that can't be
    // confirmed it must emit nothing.
    QTest::keyClick(&prompt, Qt::Key_Return);
    QCOMPARE(confirmed.count(), enabled ? 1 : 0);
}

void TestNoticePageWidgets::terminationPromptWhileBusy()
{
    QWidget window;
    window.resize(900, 700);
    bool cancelled = false;
    auto *prompt = new MacTaskTerminationPrompt(&window);
    connect(prompt, &MacTaskTerminationPrompt::cancelled, [&] { cancelled = true; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *field = prompt->findChild<QPlainTextEdit *>(QStringLiteral("reasonPromptField"));
    // The field takes the focus by itself once the window is up. Focus arrives through events, so
    // it is polled for.
    QTRY_VERIFY(field->hasFocus());
    auto *hint = prompt->findChild<QLabel *>(QStringLiteral("reasonPromptHint"));
    QVERIFY(!hint->isVisible());
    prompt->setHint(QStringLiteral("服务繁忙"));
    QVERIFY(hint->isVisible());

    // A short, non-blank reason, so that the disabled button below is due to the busy state and
    // not to an empty field.
    prompt->setReason(QStringLiteral("取消"));
    prompt->setBusy(true);
    auto *confirm = prompt->findChild<QAbstractButton *>(QStringLiteral("reasonPromptConfirm"));
    QCOMPARE(confirm->text(), QStringLiteral("终止中…"));
    QVERIFY(!confirm->isEnabled());
    QVERIFY(!field->isEnabled());
    QVERIFY(
        !prompt->findChild<QAbstractButton *>(QStringLiteral("reasonPromptCancel"))->isEnabled());
    // Closing is refused while busy, just like the buttons. The same call after setBusy(false)
    // emits cancelled, so the refusal lasts no longer than the work.
    prompt->requestClose();
    QVERIFY(!cancelled);
    prompt->setBusy(false);
    prompt->requestClose();
    QVERIFY(cancelled);
}

void TestNoticePageWidgets::filterTabsSizeToTitleAndSitTrailing()
{
    NoticeFilterTab shortTab(QStringLiteral("全部"));
    NoticeFilterTab longTab(QStringLiteral("全部任务与审批"));
    QVERIFY(longTab.width() > shortTab.width());
    QVERIFY(shortTab.width() > 48 - 20);

    NoticeTabBar bar({QStringLiteral("全部"), QStringLiteral("派单"), QStringLiteral("审批"),
                      QStringLiteral("发布")});
    bar.setSelected(QStringLiteral("派单"));
    QVERIFY(bar.tabs().at(1)->isOn());
    QVERIFY(!bar.tabs().at(0)->isOn());
    // Read with the selected trait exactly while on, and nothing said after the name.
    for (qsizetype i = 0; i < 2; ++i) {
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(bar.tabs().at(i));
        QVERIFY(read);
        QCOMPARE(read->role(), QAccessible::Button);
        // 派单 was selected and stands second, so index 1 alone may report the selected state.
        QCOMPARE(read->state().selected, i == 1);
        QVERIFY(read->text(QAccessible::Description).isEmpty());
    }
    bar.setSelected(QStringLiteral("全部"));
    // These tabs were already queried in the loop, so this also shows that the state is read anew
    // and not remembered from the first query.
    QVERIFY(QAccessible::queryAccessibleInterface(bar.tabs().at(0))->state().selected);
    QVERIFY(!QAccessible::queryAccessibleInterface(bar.tabs().at(1))->state().selected);
    // A tab created in the on state never passes through a change, so its accessible state is
    // checked separately.
    NoticeFilterTab onFromTheStart(QStringLiteral("全部"), true);
    QVERIFY(QAccessible::queryAccessibleInterface(&onFromTheStart)->state().selected);
    bar.setSelected(QStringLiteral("派单"));
    bar.resize(600, bar.height());
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    NoticeFilterTab *last = bar.tabs().last();
    // capsuleRect() is in the tab's own coordinates, so it is moved into the bar's before
    // measuring. In a bar 600 wide the last capsule must end at about 590, 10 short of the edge.
    const QRectF capsule = last->capsuleRect().translated(last->mapTo(&bar, QPoint()));
    QCOMPARE(qRound(bar.width() - capsule.right()), 10);

    // Narrower than its tabs: the row scrolls sideways, without a bar.
    bar.resize(80, bar.height());
    QTRY_VERIFY(bar.scrollArea()->horizontalScrollBar()->maximum() > 0);
    QCOMPARE(bar.scrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    QSignalSpy pressed(&bar, &NoticeTabBar::tabPressed);
    // Widened again so that the first tab is fully in view for the click; the signal carries the
    // tab's title.
    bar.resize(600, bar.height());
    QTest::mouseClick(bar.tabs().first(), Qt::LeftButton);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.first().first().toString(), QStringLiteral("全部"));
}

void TestNoticePageWidgets::rowShrinksWhilePressed_data()
{
    QTest::addColumn<bool>("openable");
    QTest::addColumn<double>("pressedScale");
    QTest::newRow("with an open action") << true << 0.97;
    QTest::newRow("inert") << false << 1.0;
}

namespace {

// The page under a card: counts the presses the card let through to it.
class PressedPage : public QWidget
{
public:
    int presses = 0;

protected:
    // Qt hands a mouse press to the parent widget when the child ignores it, so this runs for a
    // press on the row only if the row did not accept it.
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
        QWidget::mousePressEvent(event);
    }
};

} // namespace

void TestNoticePageWidgets::rowShrinksWhilePressed()
{
    QFETCH(bool, openable);
    QFETCH(double, pressedScale);
    // Declared before the row on purpose: the row is destroyed first and takes itself off the
    // page. The other way round, the page would delete a child that lives on the stack.
    PressedPage page;
    NoticeRow row(m_fixture->clock, &page);
    row.setOpenable(openable);
    row.setItem(NoticeItem {handle::review(QStringLiteral("r1")), NoticeKind::Review, {}},
                m_fixture->clock.now(), QStringLiteral("茶隐"));
    // The row fills the page's top left corner, so the point (40, 40) used below lies on the row,
    // with page left over to the right and below.
    row.resize(380, NoticeRow::tileHeight);
    page.resize(400, NoticeRow::tileHeight + 20);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QSignalSpy opened(&row, &NoticeRow::openRequested);

    // Reduced motion: the press shows at once, without the ease.
    QTest::mousePress(&row, Qt::LeftButton, {}, QPoint(40, 40));
    // A row that can't be opened stays at 1.0, as it must not look clickable.
    QCOMPARE(row.pressScale(), pressedScale);
    QTest::mouseRelease(&row, Qt::LeftButton, {}, QPoint(40, 40));
    QCOMPARE(row.pressScale(), 1.0);
    // A resting row paints directly, without an effect in between.
    QVERIFY(!row.graphicsEffect());
    QCOMPARE(opened.count(), openable ? 1 : 0);
    // The page, which moves the window on a press of its own, never saw the card's.
    QCOMPARE(page.presses, 0);
}

void TestNoticePageWidgets::rowShowsServiceTextsPlain()
{
    TodayTask task = handle::review(QStringLiteral("r1"));
    // Markup and a line break together: the tags must come out as literal characters, while the
    // break turns into a space so the note stays on one line.
    task.note() = QStringLiteral("<b>粗体</b>\n<a href=\"x\">链接</a>");
    NoticeRow row(m_fixture->clock);
    // 120 seconds before the clock's time, which the row words as 2分钟前.
    row.setItem(NoticeItem {task, NoticeKind::Review, m_fixture->clock.now().addSecs(-120)},
                m_fixture->clock.now(), QStringLiteral("<i>茶隐</i>"));
    QCOMPARE(row.noteText(), QStringLiteral("<b>粗体</b> <a href=\"x\">链接</a>"));
    // The row draws its texts itself, so nothing in it reads them as rich text.
    QVERIFY(row.findChildren<QLabel *>().isEmpty());
    QCOMPARE(row.titleText(), task.displayTitle());
    auto *header = row.findChild<NoticeRowHeader *>(QStringLiteral("noticeRowHeader"));
    QVERIFY(header);
    // The project name passes through the header, a child widget, so its tags are checked there as
    // well.
    QCOMPARE(header->project(), QStringLiteral("<i>茶隐</i>"));
    QCOMPARE(header->kindLabel(), QStringLiteral("待审批"));
    QCOMPARE(row.ageText(), QStringLiteral("2分钟前"));
}

void TestNoticePageWidgets::scriptLinkIsCutInTheMiddle()
{
    TodayTask task = handle::review(QStringLiteral("r1"));
    // 25 + 200 + 4 = 229 characters, meant to be wider than the label, with a recognisable start
    // and end.
    const QString link = QStringLiteral("https://docs.example.com/")
        + QString(200, QLatin1Char('a')) + QStringLiteral("/end");
    task.setScriptUrl(link);
    // Replaces the tasks from init() before the page is built, so the first 审批 item is the one
    // with the link.
    m_fixture->setTasks({task});
    showPage(1200);
    m_model->list()->openHandleItem(m_model->list()->handleItems(QStringLiteral("审批")).first());
    auto *label = find<MiddleElidedLabel>(QStringLiteral("handleScriptLink"));
    QVERIFY(label);
    // U+2026 is the ellipsis. The text is cut to the label's width, which is settled only after
    // layout, so the cut is polled for. Both ends must survive it, and fullText() must still give
    // the whole link.
    QTRY_VERIFY(label->text().contains(QChar(0x2026)));
    QVERIFY(label->text().startsWith(QStringLiteral("https://docs.")));
    QVERIFY(label->text().endsWith(QStringLiteral("/end")));
    QCOMPARE(label->fullText(), link);
}

// Supplies main() with an application object for the widgets. The test class is declared in a
// source file instead of a header, so its moc output has to be included after it.
QTEST_MAIN(TestNoticePageWidgets)
#include "tst_NoticePageWidgets.moc"
