/*
 * Checks the finance page's small controls one by one, with no service and no page around them:
 * the searchable record dropdown, the plain dropdown and the ledger's icon buttons. A shared list
 * of task items feeds the search tests, and a scope guard switches the interface language for the
 * tests that compare translated words. Choices are made by triggering actions or emitting the
 * menu's signal, and signal spies count what the control passes on.
 */
#include "AppLanguage.h"
#include "FinanceDropdown.h"
#include "FinanceLedgerIcon.h"
#include "FinanceRecordDropdown.h"
#include "KelvraMultiChoiceMenu.h"
#include "KitText.h"
#include "MenuFieldLabel.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

Q_DECLARE_METATYPE(QList<KelvraChoiceItem>)

namespace {

// The first item, with the empty id, is the "none" choice that stays in every search result. The
// others differ in ways the search should overlook: "Vlog" and "vlog" in their capitals, "Café" in
// its accent.
QList<KelvraChoiceItem> taskItems()
{
    return {{QString(), QStringLiteral("不关联任务"), true},
            {"t1", QStringLiteral("Vlog 拍摄"), false},
            {"t2", QStringLiteral("vlog 剪辑"), false},
            {"t3", QStringLiteral("Café 探店"), false}};
}

// Keeps the order of the items, so comparing ids checks the order of the result as well as its
// content.
QStringList idsOf(const QList<KelvraChoiceItem> &items)
{
    QStringList ids;
    for (const KelvraChoiceItem &item : items)
        ids << item.id;
    return ids;
}

// The interface in the given language until the guard goes, then in Simplified Chinese again.
auto interfaceIn(AppLanguage language)
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings settings;
    storeAppLanguage(settings, language);
    // The caller has to keep the returned guard in a named variable; if it were dropped, the
    // language would go back at once. The lambda opens its own QSettings, because the one above is
    // gone by the time it runs.
    return qScopeGuard([] {
        QSettings settings;
        storeAppLanguage(settings, AppLanguage::SimplifiedChinese);
    });
}

} // namespace

class tst_FinanceControls : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a query with the ids expected in order. A query of spaces counts as empty,
    // and one that matches no task still leaves the none item.
    void searchKeepsTheNoneItem_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("empty") << QString() << QStringList {"", "t1", "t2", "t3"};
        QTest::newRow("spaces list everything") << "   " << QStringList {"", "t1", "t2", "t3"};
        QTest::newRow("capitals find small letters") << "VLOG" << QStringList {"", "t1", "t2"};
        QTest::newRow("accents ignored") << "cafe" << QStringList {"", "t3"};
        QTest::newRow("nothing but the none item") << "不存在" << QStringList {""};
    }
    void searchKeepsTheNoneItem()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, ids);
        QCOMPARE(idsOf(FinanceRecordDropdown::filteredOptions(taskItems(), query)), ids);
    }

    // Opens, searches, closes and opens again on the same dropdown, since the point is what is
    // left over from the first opening.
    void reopeningStartsWithAnEmptySearchAndAPickClosesOnce()
    {
        QWidget window;
        auto *dropdown = new FinanceRecordDropdown(QStringLiteral("关联任务"), 52,
                                                   KelvraTextRole::Caption, &window);
        dropdown->setOptions(taskItems());
        dropdown->setValue(QStringLiteral("不关联任务"));
        window.show();
        QCOMPARE(dropdown->button()->accessibleName(), QStringLiteral("选择关联任务"));
        dropdown->toggle();
        QVERIFY(dropdown->isOpen());
        QCOMPARE(dropdown->searchField()->placeholderText(), QStringLiteral("搜索关联任务"));
        dropdown->searchField()->setText(QStringLiteral("剪辑"));
        // Of the tasks only "t2" contains 剪辑; the none item stays beside it.
        QCOMPARE(idsOf(dropdown->menu()->options()), (QStringList {"", "t2"}));
        dropdown->toggle();
        // Closing may take a moment, and the next toggle opens the dropdown only if it is really
        // closed by then.
        QTRY_VERIFY(!dropdown->isOpen());
        dropdown->toggle();
        QVERIFY(dropdown->searchField()->text().isEmpty());
        QCOMPARE(dropdown->menu()->options().size(), 4);
        QSignalSpy picked(dropdown, &FinanceRecordDropdown::picked);
        // Emits the menu's own signal in place of a click. The dropdown must pass it on exactly
        // once and close by itself.
        emit dropdown->menu()->picked(QStringLiteral("t3"));
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.at(0).at(0).toString(), QStringLiteral("t3"));
        QTRY_VERIFY(!dropdown->isOpen());
    }

    // In the English interface the title is translated, the words before it are not.
    void theSearchAndChoiceWordsAreShownAsWritten()
    {
        // The language is set before the dropdown is built, so that its words are made in English
        // from the start.
        const auto restore = interfaceIn(AppLanguage::English);
        QWidget window;
        auto *dropdown = new FinanceRecordDropdown(QStringLiteral("关联任务"), 52,
                                                   KelvraTextRole::Caption, &window);
        dropdown->setOptions(taskItems());
        window.show();
        QCOMPARE(dropdown->button()->accessibleName(), QStringLiteral("选择Linked task"));
        dropdown->toggle();
        QCOMPARE(dropdown->searchField()->placeholderText(), QStringLiteral("搜索Linked task"));
        dropdown->toggle();
        QTRY_VERIFY(!dropdown->isOpen());
    }

    // "项目" names the projects page and, as a field's title, one project: the record sheet's
    // project field and the ledger's project filter read in the singular.
    void aProjectFieldReadsAsOneProject()
    {
        const auto restore = interfaceIn(AppLanguage::English);
        QWidget window;
        auto *project = new FinanceRecordDropdown(QStringLiteral("项目"), 52,
                                                  KelvraTextRole::Caption, &window);
        auto *task = new FinanceRecordDropdown(QStringLiteral("关联任务"), 52,
                                               KelvraTextRole::Caption, &window);
        // Looks at direct children only, to get the title's label and not one that lies deeper,
        // such as inside the button.
        QCOMPARE(project->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly)->text(),
                 QStringLiteral("Project"));
        QCOMPARE(project->button()->accessibleName(), QStringLiteral("选择Project"));
        // A title without an entry of its own reads as its plain entry.
        QCOMPARE(task->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly)->text(),
                 QStringLiteral("Linked task"));
        QCOMPARE(kitText("项目"), QStringLiteral("Projects"));
        // Three guards are alive from here to the end of the test. Each stores Simplified Chinese
        // when it goes, so the order in which they go makes no difference.
        const auto traditional = interfaceIn(AppLanguage::TraditionalChinese);
        QCOMPARE(kitFieldTitle(QStringLiteral("项目")), QStringLiteral("專案"));
        const auto simplified = interfaceIn(AppLanguage::SimplifiedChinese);
        QCOMPARE(kitFieldTitle(QStringLiteral("项目")), QStringLiteral("项目"));
    }

    // A value that is no longer among the options, such as a type found only on an old record, is
    // still shown on the button, but no menu entry may claim to be it.
    void aValueOutsideTheOptionsShowsWithoutACheckMark()
    {
        FinanceDropdown dropdown(QStringLiteral("类型"), QStringLiteral("筛选类型"), 36,
                                 KelvraTextRole::Caption);
        dropdown.setOptions({QStringLiteral("全部类型"), QStringLiteral("办公")});
        dropdown.setValue(QStringLiteral("差旅"));
        QCOMPARE(dropdown.button()->text(), QStringLiteral("差旅"));
        std::unique_ptr<QMenu> menu(dropdown.buildMenu(nullptr));
        for (QAction *action : menu->actions())
            QVERIFY(!action->isChecked());
        QSignalSpy picked(&dropdown, &FinanceDropdown::picked);
        // Index 1 is the second option, 办公, and the signal carries its text.
        menu->actions().at(1)->trigger();
        QCOMPARE(picked.at(0).at(0).toString(), QStringLiteral("办公"));
        dropdown.setValue(QStringLiteral("办公"));
        // Built afresh after the value has changed; now that the value is one of the options, its
        // entry carries the check mark.
        std::unique_ptr<QMenu> again(dropdown.buildMenu(nullptr));
        QVERIFY(again->actions().at(1)->isChecked());
    }

    // The last constructor argument chooses the border: without it the icon is 40 pixels square,
    // with it 48.
    void iconsFadeWhenDisabledAndLightWhenActive()
    {
        FinanceLedgerIcon icon(QStringLiteral("calendar"), QStringLiteral("流水日期筛选"), false);
        QCOMPARE(icon.size(), QSize(40, 40));
        QCOMPARE(icon.toolTip(), QStringLiteral("流水日期筛选"));
        FinanceLedgerIcon bordered(QStringLiteral("plus"), QStringLiteral("添加收支"), true);
        QCOMPARE(bordered.size(), QSize(48, 48));
        icon.setActive(true);
        QVERIFY(icon.isActive());
        icon.setEnabled(false);
        QSignalSpy clicked(&icon, &QAbstractButton::clicked);
        // The icon was made active before it was disabled, and must still not report a click.
        QTest::mouseClick(&icon, Qt::LeftButton);
        QCOMPARE(clicked.size(), 0);
    }
};

QTEST_MAIN(tst_FinanceControls)
#include "tst_FinanceControls.moc"
