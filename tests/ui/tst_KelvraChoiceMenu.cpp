/*
 * Checks the choice menus and the popover that holds them: sizes, marks, what a click reports, and
 * where the popover lands on screen. A menu draws a row for each option and emits a signal when
 * one is clicked, but leaves its own mark alone, so the code that listens has to set the new
 * selection. Rows are rebuilt when options change, even during a click, and several tests hold a
 * row or a handler across such a rebuild. Placement is checked as plain geometry, with no window
 * shown.
 */
#include "KelvraAnchoredPopover.h"
#include "KelvraAvatar.h"
#include "KelvraChoiceMenu.h"
#include "KelvraMenuRow.h"
#include "KelvraMultiChoiceMenu.h"
#include "KelvraPersonPopover.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

QStringList choiceOptions(int count)
{
    QStringList options;
    for (int i = 0; i < count; ++i)
        options.append(QStringLiteral("选项 %1").arg(i + 1));
    return options;
}

} // namespace

class tst_KelvraChoiceMenu : public QObject
{
    Q_OBJECT

private slots:
    void popoverSizes_data();
    void popoverSizes();
    void singleChoiceMarksOnlyExactMatch();
    void clickReportsAndChangesNothing();
    void callerMayReplaceOptionsFromAPick();
    void aRowReportsTheKeyItWasDrawnWith();
    void multiChoiceMarksSeveral();
    void personRows();
    void emptyPeopleShowNothingToPick();
    void popoverReportsItsClose();
    void placementStaysOnScreen_data();
    void placementStaysOnScreen();
};

// Heights are 6 px above and below the content. One row takes 38 and eight take 276, so a further
// row adds 34; nine would need 38 + 8 × 34 = 310, which is cut to 280 and scrolled.
void tst_KelvraChoiceMenu::popoverSizes_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("empty") << 0 << 6 + 32 + 6 << false;
    QTest::newRow("one") << 1 << 6 + 38 + 6 << false;
    QTest::newRow("eight") << 8 << 6 + 276 + 6 << false;
    QTest::newRow("nine") << 9 << 6 + 280 + 6 << true;
    QTest::newRow("thirty") << 30 << 6 + 280 + 6 << true;
}

void tst_KelvraChoiceMenu::popoverSizes()
{
    QFETCH(int, rows);
    QFETCH(int, height);
    QFETCH(bool, scrolls);

    auto *menu = new KelvraChoiceMenu(choiceOptions(rows), QString());
    KelvraAnchoredPopover popover(menu);
    popover.popup(QRect(200, 200, 120, 28));
    QVERIFY(popover.isVisible());
    QCOMPARE(popover.size(), QSize(240, height));
    QCOMPARE(menu->rows().size(), rows);
    QCOMPARE(menu->emptyLabel() != nullptr, rows == 0);
    // An empty menu has a label in place of the scroll area, so the test must return here before
    // the checks that use scrollArea() and the first row.
    if (rows == 0) {
        QCOMPARE(menu->emptyLabel()->text(), QStringLiteral("无"));
        QVERIFY(!menu->scrollArea());
        return;
    }
    // Retried while events run, since the scroll range is not certain to be final as soon as the
    // popover is visible. The range alone tells whether the list scrolls, because both bars are
    // switched off.
    QTRY_COMPARE(menu->scrollArea()->verticalScrollBar()->maximum() > 0, scrolls);
    QCOMPARE(menu->scrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(menu->scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(menu->rows().first()->height() >= 32);
}

void tst_KelvraChoiceMenu::singleChoiceMarksOnlyExactMatch()
{
    // The selected text ends in a space that the option lacks, so it matches no row: the
    // comparison does not trim.
    KelvraChoiceMenu menu({QStringLiteral("抖音"), QStringLiteral("快手")},
                          QStringLiteral("抖音 "));
    QVERIFY(!menu.rows().at(0)->isSelected());
    QVERIFY(!menu.rows().at(1)->isSelected());
    menu.setSelected(QStringLiteral("快手"));
    QVERIFY(!menu.rows().at(0)->isSelected());
    QVERIFY(menu.rows().at(1)->isSelected());
    QVERIFY(menu.rows().at(1)->isChecked());
    QCOMPARE(menu.rows().at(1)->accessibleName(), QStringLiteral("快手"));
}

void tst_KelvraChoiceMenu::clickReportsAndChangesNothing()
{
    KelvraChoiceMenu menu({QStringLiteral("抖音"), QStringLiteral("快手")}, QStringLiteral("抖音"));
    menu.show();
    QSignalSpy picks(&menu, &KelvraChoiceMenu::picked);
    QTest::mouseClick(menu.rows().at(1), Qt::LeftButton);
    QTest::mouseClick(menu.rows().at(0), Qt::LeftButton);
    QCOMPARE(picks.count(), 2);
    QCOMPARE(picks.at(0).first().toString(), QStringLiteral("快手"));
    // The marked row reports again and stays marked; the other stays unmarked.
    QCOMPARE(picks.at(1).first().toString(), QStringLiteral("抖音"));
    QCOMPARE(menu.selected(), QStringLiteral("抖音"));
    QVERIFY(menu.rows().at(0)->isSelected() && menu.rows().at(0)->isChecked());
    QVERIFY(!menu.rows().at(1)->isSelected() && !menu.rows().at(1)->isChecked());
}

// The handler replaces the list while the clicked row is still delivering its signal. Clicking b
// must leave b and c, and the row that sent the signal has to outlive its own handler.
void tst_KelvraChoiceMenu::callerMayReplaceOptionsFromAPick()
{
    KelvraChoiceMenu menu({QStringLiteral("a"), QStringLiteral("b")}, QString());
    menu.show();
    connect(&menu, &KelvraChoiceMenu::picked, &menu, [&menu](const QString &option) {
        menu.setOptions({option, QStringLiteral("c")});
    });
    QTest::mouseClick(menu.rows().at(1), Qt::LeftButton);
    QCOMPARE(menu.options(), (QStringList {QStringLiteral("b"), QStringLiteral("c")}));
    QCOMPARE(menu.rows().size(), 2);
    // Delivers pending deferred deletes while the menu still exists, so that the removal of
    // replaced rows is exercised within this test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_KelvraChoiceMenu::aRowReportsTheKeyItWasDrawnWith()
{
    KelvraChoiceMenu menu;
    menu.setOptions({QStringLiteral("全员"), QStringLiteral("后期部")},
                    {QString(), QStringLiteral("d-post")});
    menu.show();
    QSignalSpy keys(&menu, &KelvraChoiceMenu::pickedKey);
    // This pointer is used again after setOptions() below, so a replaced row must stay alive until
    // its deferred delete is delivered.
    KelvraMenuRow *pressed = menu.rows().at(1);
    QTest::mousePress(pressed, Qt::LeftButton);
    // The list changes under the pointer: another option comes before the pressed one, and a
    // second option of the same title takes its old place.
    menu.setOptions({QStringLiteral("全员"), QStringLiteral("后期部"), QStringLiteral("后期部")},
                    {QString(), QStringLiteral("d-new"), QStringLiteral("d-post")});
    QTest::mouseRelease(pressed, Qt::LeftButton);
    // The release goes to the old row, which must report d-post. Looking the key up by position or
    // by title at that moment could give d-new, now at index 1 under the same title.
    QCOMPARE(keys.size(), 1);
    QCOMPARE(keys.at(0).first().toString(), QStringLiteral("d-post"));
    // The rows drawn now report their own keys; keys alone rebuild the rows too.
    QTest::mouseClick(menu.rows().at(1), Qt::LeftButton);
    QCOMPARE(keys.at(1).first().toString(), QStringLiteral("d-new"));
    // The titles stay the same and just the keys differ. If setOptions() compared titles alone it
    // would keep the old rows, and row 2 would still report d-post instead of d-b.
    menu.setOptions(menu.options(), {QString(), QStringLiteral("d-a"), QStringLiteral("d-b")});
    QTest::mouseClick(menu.rows().at(2), Qt::LeftButton);
    QCOMPARE(keys.at(2).first().toString(), QStringLiteral("d-b"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_KelvraChoiceMenu::multiChoiceMarksSeveral()
{
    KelvraMultiChoiceMenu menu(QLocale(QStringLiteral("zh-Hans")));
    // The text "%@" in a title must come through literally, not be taken as a placeholder.
    menu.setOptions({{QStringLiteral("r1"), QStringLiteral("收入"), true},
                     {QStringLiteral("r2"), QStringLiteral("支出%@"), false},
                     {QStringLiteral("r3"), QStringLiteral("其他"), false}});
    // Selection goes by id. The id "gone" belongs to no option and is ignored.
    menu.setSelected({QStringLiteral("r1"), QStringLiteral("r3"), QStringLiteral("gone")});
    QVERIFY(menu.rows().at(0)->isSelected());
    QVERIFY(!menu.rows().at(1)->isSelected());
    QVERIFY(menu.rows().at(2)->isSelected());
    QCOMPARE(menu.rows().at(1)->title(), QStringLiteral("支出%@"));
    menu.show();
    QSignalSpy picks(&menu, &KelvraMultiChoiceMenu::picked);
    // Clicking the marked row r3 reports its id and leaves the mark in place; the menu does not
    // toggle it.
    QTest::mouseClick(menu.rows().at(2), Qt::LeftButton);
    QCOMPARE(picks.count(), 1);
    QCOMPARE(picks.first().first().toString(), QStringLiteral("r3"));
    QVERIFY(menu.rows().at(2)->isSelected());
}

// A person's row is named by id and name joined with "|". The id is trimmed for this, so " u1 "
// gives "u1|林晓", while a person with neither gives just "|". The caller's selection test decides
// the mark and does its own trimming.
void tst_KelvraChoiceMenu::personRows()
{
    KelvraPersonPopover popover;
    const ProjectPerson lin {QStringLiteral("林晓"), std::nullopt, QStringLiteral(" u1 "),
                             QStringLiteral("blue")};
    const ProjectPerson nameless {QString(), std::nullopt, std::nullopt, QString()};
    int asked = 0;
    popover.setSelectionTest([&asked](const ProjectPerson &p) {
        ++asked;
        return p.id && p.id->trimmed() == QStringLiteral("u1");
    });
    popover.setPeople({lin, nameless});
    QVERIFY(asked >= 2);
    QCOMPARE(popover.accessibleName(), QStringLiteral("选择负责人"));
    const QList<KelvraMenuRow *> rows = popover.rows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0)->objectName(), QStringLiteral("u1|林晓"));
    QCOMPARE(rows.at(1)->objectName(), QStringLiteral("|"));
    QVERIFY(rows.at(0)->isSelected());
    QCOMPARE(rows.at(0)->accessibleName(), QStringLiteral("指派给林晓"));
    QVERIFY(rows.at(0)->avatar());
    QCOMPARE(rows.at(0)->avatar()->initial(), QStringLiteral("林"));
    QVERIFY(rows.at(1)->avatar());
    // A person without a name still gets an avatar, with an empty initial.
    QVERIFY(rows.at(1)->avatar()->initial().isEmpty());
    QCOMPARE(rows.at(1)->title(), QString());

    popover.show();
    QSignalSpy chosen(&popover, &KelvraPersonPopover::personSelected);
    QTest::mouseClick(rows.at(0), Qt::LeftButton);
    QCOMPARE(chosen.count(), 1);
    // The signal must carry a person equal to the one set, whose id still has its spaces, not one
    // put together from the row's trimmed name.
    QCOMPARE(chosen.first().first().value<ProjectPerson>(), lin);
}

void tst_KelvraChoiceMenu::emptyPeopleShowNothingToPick()
{
    KelvraPersonPopover popover;
    popover.setPeople({});
    QVERIFY(popover.rows().isEmpty());
    QCOMPARE(popover.emptyLabel()->text(), QStringLiteral("无"));
    // The same height as an empty choice menu: 6 + 32 + 6.
    QCOMPARE(popover.height(), 44);
}

void tst_KelvraChoiceMenu::popoverReportsItsClose()
{
    auto *menu = new KelvraChoiceMenu({QStringLiteral("a")}, QStringLiteral("a"));
    KelvraAnchoredPopover popover(menu);
    QSignalSpy closed(&popover, &KelvraAnchoredPopover::closed);
    QSignalSpy picks(menu, &KelvraChoiceMenu::picked);
    popover.popup(QRect(10, 10, 40, 20));
    QTest::keyClick(&popover, Qt::Key_Escape);
    // Escape closes the popover without a pick, and the selection stays. The wait allows the close
    // to be reported after the key event has returned.
    QTRY_COMPARE(closed.count(), 1);
    QVERIFY(!popover.isVisible());
    QCOMPARE(picks.count(), 0);
    QCOMPARE(menu->selected(), QStringLiteral("a"));
}

// The popover is 240 × 300 on a 1000 × 800 screen, 6 px from its anchor. Below: the anchor's
// centre 450 less 120 gives x 330, and 100 + 30 + 6 gives y 136. In the second case it would end
// at 736 + 300 = 1036, past 800, so it goes above at 700 − 6 − 300 = 394. In the third, 10 − 120 =
// −110 is held to 0.
void tst_KelvraChoiceMenu::placementStaysOnScreen_data()
{
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QPoint>("origin");
    QTest::newRow("below, centred") << QRect(400, 100, 100, 30) << QPoint(330, 136);
    QTest::newRow("above when no room below") << QRect(400, 700, 100, 30) << QPoint(330, 394);
    QTest::newRow("held to the left edge") << QRect(0, 100, 20, 30) << QPoint(0, 136);
}

void tst_KelvraChoiceMenu::placementStaysOnScreen()
{
    QFETCH(QRect, anchor);
    QFETCH(QPoint, origin);
    const QRect placed
        = KelvraAnchoredPopover::placement(anchor, QSize(240, 300), QRect(0, 0, 1000, 800), {});
    QCOMPARE(placed.topLeft(), origin);
    QCOMPARE(placed.size(), QSize(240, 300));
}

QTEST_MAIN(tst_KelvraChoiceMenu)
#include "tst_KelvraChoiceMenu.moc"
