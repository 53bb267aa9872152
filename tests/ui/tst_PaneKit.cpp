/*
 * Drives the selection and profile pane widgets with clicks, key presses and hand-made events,
 * then compares what they report: sizes, colours, texts, signal counts and accessibility. The
 * widgets are built afresh in each test, shown where they must take input, and read back through
 * public getters or a QSignalSpy. Spies are not cleared, so counts in a test add up across its
 * steps and the order of the steps matters. Only selectAllReports changes stored settings, and it
 * sets the language to System when it ends.
 */
#include "AppLanguage.h"
#include "Localizer.h"
#include "Palette.h"
#include "ProfilePaneHeader.h"
#include "ProfilePaneHoverRow.h"
#include "ProfilePaneIcon.h"
#include "ProfilePaneList.h"
#include "ProfilePaneMenuButton.h"
#include "ProfilePaneSourceRow.h"
#include "ProfileSelectAction.h"
#include "ProfileSelectAllButton.h"
#include "ProfileSelectBar.h"
#include "ProfileSelectMark.h"

#include <QAccessible>
#include <QLabel>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

class tst_PaneKit : public QObject
{
    Q_OBJECT

private slots:
    void selectMarks_data();
    void selectMarks();
    void selectActionColours_data();
    void selectActionColours();
    void countTexts_data();
    void countTexts();
    void selectAllReports();
    void paneIconRevealsTitleOnlyWhenEnabled();
    void headerWithoutSubtitleHasOneLine();
    void hoverRows();
    void sourceRowMenuAndLabel();
    void listBuildsRowsAsTheyComeNear();
};

void tst_PaneKit::selectMarks_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("canSelect");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<double>("opacity");
    QTest::newRow("selected") << true << true << "checkmark.circle.fill" << 1.0;
    QTest::newRow("selectable") << false << true << "circle" << 0.35;
    // Being selectable is decided first: a selected mark that cannot be selected draws the empty
    // circle at 0.22, just like one that is neither.
    QTest::newRow("selected but not selectable") << true << false << "circle" << 0.22;
    QTest::newRow("neither") << false << false << "circle" << 0.22;
}

void tst_PaneKit::selectMarks()
{
    QFETCH(bool, selected);
    QFETCH(bool, canSelect);
    QFETCH(QString, symbol);
    QFETCH(double, opacity);
    const ProfileSelectMark mark(selected, canSelect);
    QCOMPARE(mark.symbolName(), symbol);
    QCOMPARE(mark.symbolColor(), Palette::withOpacity(Palette::inkColor(), opacity));
    QCOMPARE(mark.size(), QSize(22, 22));
    // The row carries the meaning; the mark is left out even while shown.
    QWidget row;
    // Made before row.show(), because showing a parent shows only the children it has by then. row
    // owns the mark and deletes it.
    auto *shown = new ProfileSelectMark(selected, canSelect, &row);
    row.show();
    QVERIFY(shown->isVisible());
    QVERIFY(QAccessible::queryAccessibleInterface(shown)->state().invisible);
}

void tst_PaneKit::selectActionColours_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("destructive");
    QTest::addColumn<bool>("tinted");
    QTest::addColumn<QColor>("color");
    // The test gets only the tinted flag and builds this same colour again, so the two values must
    // change together.
    const QColor tint(20, 120, 220);
    QTest::newRow("destructive wins over the tint") << true << true << true << Palette::dangerRed();
    QTest::newRow("tint") << true << false << true << tint;
    QTest::newRow("ink") << true << false << false << Palette::inkColor();
    QTest::newRow("disabled keeps its colour") << false << true << false << Palette::dangerRed();
}

void tst_PaneKit::selectActionColours()
{
    QFETCH(bool, enabled);
    QFETCH(bool, destructive);
    QFETCH(bool, tinted);
    QFETCH(QColor, color);
    ProfileSelectAction action(QStringLiteral("删除"), enabled, destructive,
                               tinted ? std::optional<QColor>(QColor(20, 120, 220)) : std::nullopt);
    QCOMPARE(action.textColor(), color);
    QCOMPARE(action.isEnabled(), enabled);
    // mouseClick without a position aims at the centre, so the action gets its proper size first.
    // A disabled one does not react and the count stays 0.
    action.resize(action.sizeHint());
    action.show();
    QSignalSpy clicks(&action, &QAbstractButton::clicked);
    QTest::mouseClick(&action, Qt::LeftButton);
    QCOMPARE(clicks.count(), enabled ? 1 : 0);
}

void tst_PaneKit::countTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<bool>("usesUnit");
    QTest::newRow("Chinese") << "zh-Hans" << qint64(3) << QStringLiteral("笔") << true;
    QTest::newRow("zero is shown") << "zh-Hans" << qint64(0) << QStringLiteral("条") << true;
    // The rows en and en_GB differ only in region, yet with 4 and 位 the first must leave the
    // unit's word out and the second must hold it.
    QTest::newRow("plain English ignores the unit")
        << "en" << qint64(4) << QStringLiteral("位") << false;
    QTest::newRow("regional English keeps the unit")
        << "en_GB" << qint64(4) << QStringLiteral("位") << true;
}

void tst_PaneKit::countTexts()
{
    QFETCH(QString, locale);
    QFETCH(qint64, count);
    QFETCH(QString, unit);
    QFETCH(bool, usesUnit);
    const QString text = ProfileSelectBar::countText(count, unit, QLocale(locale));
    QVERIFY2(text.contains(QString::number(count)), qPrintable(text));
    // A placeholder left in the text would mean the count or the unit was never filled in.
    QVERIFY(!text.contains(QLatin1String("%lld")) && !text.contains(QLatin1String("%@")));
    // Only the Chinese wording is compared whole: 3 and 笔 give 已选 3 笔.
    if (locale.startsWith(QLatin1String("zh")))
        QCOMPARE(text, QStringLiteral("已选 %1 %2").arg(count).arg(unit));
    // The unit shows as the locale's own word for it.
    QCOMPARE(text.contains(Localizer::text(unit, QLocale(locale))), usesUnit);
}

void tst_PaneKit::selectAllReports()
{
    ProfileSelectBar bar(QStringLiteral("个"), QLocale(QStringLiteral("zh-Hans")));
    bar.setCount(2);
    bar.addActionWidget(new ProfileSelectAction(QStringLiteral("删除"), true, true));
    bar.show();
    QSignalSpy clicks(&bar, &ProfileSelectBar::selectAllClicked);
    QTest::mouseClick(bar.selectAllButton(), Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
    // The click is only reported. Neither the button's state nor the count of 2 changes by itself.
    QVERIFY(!bar.selectAllButton()->allSelected());
    QCOMPARE(bar.countText(), QStringLiteral("已选 2 个"));

    // A change of language while the bar stays: the count and the select-all button read in the
    // language now chosen, for the eye and for assistive technology alike.
    QSettings settings;
    storeAppLanguage(settings, AppLanguage::English);
    // A failing QCOMPARE returns early, so a guard stores System on every way out. It refers to
    // settings and therefore comes after it.
    const auto restore = qScopeGuard([&] { storeAppLanguage(settings, AppLanguage::System); });
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&bar, &change);
    QCoreApplication::sendEvent(bar.selectAllButton(), &change);
    const QLocale english(QStringLiteral("en"));
    // The bar was built with zh-Hans, but after the change it answers as the English locale does:
    // the stored language wins.
    QCOMPARE(bar.countText(), ProfileSelectBar::countText(2, QStringLiteral("个"), english));
    QVERIFY(!bar.countText().contains(QStringLiteral("已选")));
    QCOMPARE(bar.selectAllButton()->accessibleName(), bar.selectAllButton()->text());
    QCOMPARE(bar.selectAllButton()->text(), Localizer::text(QStringLiteral("全选"), english));
}

void tst_PaneKit::paneIconRevealsTitleOnlyWhenEnabled()
{
    ProfilePaneIcon icon(QStringLiteral("plus"), QStringLiteral("新建"));
    icon.show();
    QCOMPARE(icon.toolTip(), QStringLiteral("新建"));
    QCOMPARE(icon.sizeHint().width(), 40);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&icon, &enter);
    QVERIFY(icon.showsTitle());
    QVERIFY(icon.sizeHint().width() > 40);
    icon.setEnabled(false);
    // Disabling an icon under the pointer hides its title but keeps the highlight; that goes with
    // the leave event.
    QVERIFY(icon.isHighlighted());
    QVERIFY(!icon.showsTitle());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&icon, &leave);
    QVERIFY(!icon.isHighlighted());
    icon.setActive(true);
    // Being active highlights on its own: the icon is neither hovered nor enabled here.
    QVERIFY(icon.isHighlighted());
}

void tst_PaneKit::headerWithoutSubtitleHasOneLine()
{
    ProfilePaneHeader header(QStringLiteral("客户"));
    header.addTrailing(new ProfilePaneIcon(QStringLiteral("plus"), QStringLiteral("新建")));
    const int oneLine = header.sizeHint().height();
    // The header has not been shown, so isVisible() would be false in any case. isVisibleTo() asks
    // whether the label would appear if the header did.
    QVERIFY(!header.subtitleLabel()->isVisibleTo(&header));
    header.setSubtitle(QStringLiteral("共 12 位"));
    QVERIFY(header.subtitleLabel()->isVisibleTo(&header));
    QVERIFY(header.sizeHint().height() > oneLine);

    // Rows scrolling under the header stay beneath it, also when the list is added after it.
    QWidget pane;
    auto *top = new ProfilePaneHeader(QStringLiteral("客户"), QString(), &pane);
    auto *list = new ProfilePaneList(&pane);
    list->setGeometry(0, 0, 300, 200);
    pane.show();
    // A sibling added later normally lies on top, and the list's area starts at y 0. childAt
    // returns the topmost child at the point, so the header must have stayed above the list.
    QWidget *hit = pane.childAt(20, 40);
    QVERIFY(hit == top || top->isAncestorOf(hit));
}

void tst_PaneKit::hoverRows()
{
    ProfilePaneHoverRow plain(new QLabel(QStringLiteral("行")), false);
    plain.resize(200, 40);
    plain.show();
    QSignalSpy plainClicks(&plain, &ProfilePaneHoverRow::clicked);
    QTest::mouseClick(&plain, Qt::LeftButton, {}, QPoint(100, 20));
    QCOMPARE(plainClicks.count(), 0);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&plain, &enter);
    QCOMPARE(plain.fillColor(), Palette::withOpacity(Palette::inkColor(), 0.04));

    ProfilePaneHoverRow row(new QLabel(QStringLiteral("行")), true);
    row.resize(200, 40);
    row.show();
    // The row is hovered first, so the empty fill after disabling shows that disabling beats
    // hover. Selection in turn beats disabling.
    QApplication::sendEvent(&row, &enter);
    row.setDisabled(true);
    QCOMPARE(row.fillColor().alpha(), 0);
    row.setSelected(true);
    QCOMPARE(row.fillColor(), Palette::selectionTint());
    QSignalSpy clicks(&row, &ProfilePaneHoverRow::clicked);
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(100, 20));
    QCOMPARE(clicks.count(), 0);
    QTest::keyClick(&row, Qt::Key_Space);
    QCOMPARE(clicks.count(), 0);
    row.setDisabled(false);
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(100, 20));
    QCOMPARE(clicks.count(), 1);
    QTest::keyClick(&row, Qt::Key_Return);
    QCOMPARE(clicks.count(), 2);

    // With an action the row is read as a button, selected while selected; without, it is not.
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(&row);
    QCOMPARE(read->role(), QAccessible::Button);
    QVERIFY(read->state().selected);
    read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicks.count(), 3);
    QVERIFY(QAccessible::queryAccessibleInterface(&plain)->role() != QAccessible::Button);
}

void tst_PaneKit::sourceRowMenuAndLabel()
{
    ProfilePaneSourceRow row(QStringLiteral("设计部"), QStringLiteral("8 人"),
                             QStringLiteral("person.2"), 24);
    QCOMPARE(row.accessibleName(), QStringLiteral("设计部，8 人"));
    // The button exists only once setMenu has been called, so callers have to expect null before
    // that.
    QVERIFY(!row.menuButton());
    row.setMenu(QStringLiteral("ellipsis"), QStringLiteral("权限"));
    QVERIFY(row.menuButton());
    QVERIFY(row.menuButton()->isEnabled());
    row.resize(260, row.sizeHint().height());
    row.show();
    QSignalSpy menus(&row, &ProfilePaneSourceRow::menuClicked);
    QSignalSpy clicks(&row, &ProfilePaneSourceRow::clicked);
    QTest::mouseClick(row.menuButton(), Qt::LeftButton);
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(60, row.height() / 2));
    // The two clicks stay apart: one on the menu button does not count as a click on the row, nor
    // the other way round.
    QCOMPARE(menus.count(), 1);
    QCOMPARE(clicks.count(), 1);
    // Read as a button with the selected trait while selected; its action clicks the row.
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(&row);
    QCOMPARE(read->role(), QAccessible::Button);
    QVERIFY(!read->state().selected);
    row.setSelected(true);
    // The same interface object is asked again, so its state has to be read live from the row.
    QVERIFY(read->state().selected);
    read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(menus.count(), 1);
    // The keyboard reaches and presses it as it does a button.
    QCOMPARE(row.focusPolicy(), Qt::TabFocus);
    QTest::keyClick(&row, Qt::Key_Space);
    QTest::keyClick(&row, Qt::Key_Return);
    // One mouse click, one accessible press, Space and Return make four.
    QCOMPARE(clicks.count(), 4);
    QCOMPARE(menus.count(), 1);
    ProfilePaneSourceRow noDetail(QStringLiteral("全部员工"), QString(), std::nullopt, 0);
    QCOMPARE(noDetail.accessibleName(), QStringLiteral("全部员工"));
    // A count filled in later, as the pages fill theirs, is read with the title; cleared, gone.
    noDetail.setDetail(QStringLiteral("12 人"));
    QCOMPARE(noDetail.accessibleName(), QStringLiteral("全部员工，12 人"));
    noDetail.setDetail(QString());
    QCOMPARE(noDetail.accessibleName(), QStringLiteral("全部员工"));
}

void tst_PaneKit::listBuildsRowsAsTheyComeNear()
{
    ProfilePaneList list;
    list.resize(300, 200);
    list.show();
    int built = 0;
    // The factory runs only when a row is wanted, so built counts the rows made. At 40 high, about
    // five fit the 200 of the list.
    list.setRows(500, [&built](int index) {
        ++built;
        auto *label = new QLabel(QString::number(index));
        label->setFixedHeight(40);
        return label;
    });
    QCoreApplication::processEvents();
    QVERIFY(list.builtRowCount() < 500);
    QVERIFY(list.builtRowCount() >= ProfilePaneList::batchSize);
    const int first = list.builtRowCount();
    // The range grows only after layout has run, so this waits in the event loop; jumping to a
    // maximum of 0 would scroll nowhere.
    QTRY_VERIFY(list.verticalScrollBar()->maximum() > 0);
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
    QTRY_VERIFY(list.builtRowCount() > first);
    // One factory call for each row counted: none is built again after the jump.
    QCOMPARE(built, list.builtRowCount());
}

QTEST_MAIN(tst_PaneKit)
#include "tst_PaneKit.moc"
