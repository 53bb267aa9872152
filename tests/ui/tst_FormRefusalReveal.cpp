#include "FormRefusalReveal.h"
#include "FormRevealTarget.h"
#include "KelvraFeedback.h"
#include "KitMetrics.h"
#include "TaskScrollArea.h"
#include "WithinViewport.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A sheet-like window: a scrolled form of fixed-height rows, the hint under them (hidden until a
// refusal) and room below it, in a window far shorter than the form.
struct ScrolledForm
{
    static constexpr int rowHeight = 80;
    static constexpr int rowCount = 10;

    QWidget window;
    QScrollArea *area = TaskScrollArea::create(&window);
    QWidget *form = new QWidget;
    QVBoxLayout *column = new QVBoxLayout(form);
    QList<QWidget *> rows;
    KelvraFeedback *hint = KelvraFeedback::failureLine(QStringLiteral("hint"), form);
    QWidget *room = new QWidget(form);

    ScrolledForm()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(area);
        for (int index = 0; index < rowCount; ++index) {
            auto *row = new QWidget(form);
            row->setObjectName(QStringLiteral("row%1").arg(index));
            row->setFixedHeight(rowHeight);
            column->addWidget(row);
            rows << row;
        }
        hint->hide();
        column->addWidget(hint);
        room->setFixedHeight(3 * rowHeight);
        column->addWidget(room);
        area->setWidget(form);
        window.resize(360, 240);
    }

    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    // The refusal as a sheet's render shows it: the hint set and made visible, with no turn of
    // the event loop before the reveal.
    void refuse(const QString &message = QStringLiteral("请填写金额"))
    {
        hint->setMessage(message);
        hint->show();
    }

    int scrolled() const { return area->verticalScrollBar()->value(); }
    void scrollTo(int value) { area->verticalScrollBar()->setValue(value); }
};

// The widget's rect where the viewport shows it.
QRect inViewport(const QScrollArea *area, const QWidget *widget)
{
    return QRect(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
}

} // namespace

class tst_FormRefusalReveal : public QObject
{
    Q_OBJECT

private slots:
    // Decided without the form on screen: visibility as the form would show it.
    void target_data()
    {
        QTest::addColumn<QList<int>>("marked");
        QTest::addColumn<QList<int>>("hiddenRows");
        QTest::addColumn<bool>("hintShows");
        QTest::addColumn<int>("expected"); // a row index, -1 for the hint, -2 for nothing

        QTest::newRow("hint alone") << QList<int> {} << QList<int> {} << true << -1;
        QTest::newRow("no hint, nothing marked") << QList<int> {} << QList<int> {} << false << -2;
        QTest::newRow("marked row before the hint") << QList<int> {7} << QList<int> {} << true << 7;
        QTest::newRow("marked row without a hint") << QList<int> {2} << QList<int> {} << false << 2;
        QTest::newRow("first of several, in the form's order")
            << QList<int> {5, 1} << QList<int> {} << true << 5;
        QTest::newRow("a hidden marked row is passed over")
            << QList<int> {5, 1} << QList<int> {5} << true << 1;
        QTest::newRow("every marked row hidden: the hint")
            << QList<int> {3} << QList<int> {3} << true << -1;
        QTest::newRow("every marked row hidden, no hint")
            << QList<int> {3} << QList<int> {3} << false << -2;
    }
    void target()
    {
        QFETCH(QList<int>, marked);
        QFETCH(QList<int>, hiddenRows);
        QFETCH(bool, hintShows);
        QFETCH(int, expected);
        ScrolledForm sheet;
        for (int index : hiddenRows)
            sheet.rows.at(index)->hide();
        sheet.hint->setVisible(hintShows);
        QList<QWidget *> refused;
        for (int index : marked)
            refused << sheet.rows.at(index);
        QWidget *chosen = FormRevealTarget::choose(sheet.form, sheet.hint, refused);
        QWidget *wanted = expected >= 0 ? sheet.rows.at(expected)
            : expected == -1            ? static_cast<QWidget *>(sheet.hint)
                                        : nullptr;
        QCOMPARE(chosen, wanted);
    }

    // A hint or row that another part of the sheet holds is in view already: nothing scrolls.
    void widgetsOutsideTheFormAreNeverChosen()
    {
        ScrolledForm sheet;
        QWidget footer(&sheet.window);
        KelvraFeedback *footerHint = KelvraFeedback::failureLine(QStringLiteral("footer"), &footer);
        QCOMPARE(FormRevealTarget::choose(sheet.form, footerHint), nullptr);
        sheet.refuse();
        QCOMPARE(FormRevealTarget::choose(sheet.form, sheet.hint, {&footer}),
                 static_cast<QWidget *>(sheet.hint));
        QCOMPARE(FormRevealTarget::choose(nullptr, sheet.hint), nullptr);
        QCOMPARE(FormRefusalReveal::reveal(nullptr, sheet.hint), nullptr);
    }

    void revealScrollsTheTargetIntoView_data()
    {
        QTest::addColumn<int>("row"); // -1: the hint
        QTest::addColumn<bool>("startAtEnd");
        QTest::newRow("hint below the fold") << -1 << false;
        QTest::newRow("marked row below the fold") << 6 << false;
        QTest::newRow("marked row above the view") << 1 << true;
    }
    void revealScrollsTheTargetIntoView()
    {
        QFETCH(int, row);
        QFETCH(bool, startAtEnd);
        ScrolledForm sheet;
        QVERIFY(sheet.show());
        if (startAtEnd)
            sheet.scrollTo(sheet.area->verticalScrollBar()->maximum());
        sheet.refuse();
        QWidget *target = row >= 0 ? sheet.rows.at(row) : sheet.hint;
        QVERIFY(!isWithinViewport(sheet.area, target));
        const QList<QWidget *> marked = row >= 0 ? QList<QWidget *> {target} : QList<QWidget *> {};
        QCOMPARE(FormRefusalReveal::reveal(sheet.area, sheet.hint, marked), target);
        QVERIFY(isWithinViewport(sheet.area, target));
        // With the kit's margin of form around it, on the side it came in from.
        const QRect shown = inViewport(sheet.area, target);
        if (startAtEnd)
            QVERIFY(shown.top() >= KitMetrics::revealMargin);
        else
            QVERIFY(shown.bottom() <= sheet.area->viewport()->height() - KitMetrics::revealMargin);
    }

    // A hint in view stays where the member sees it: the form does not jump.
    void aTargetInViewLeavesTheScrollAlone()
    {
        ScrolledForm sheet;
        QVERIFY(sheet.show());
        sheet.scrollTo(ScrolledForm::rowHeight);
        QCOMPARE(FormRefusalReveal::reveal(sheet.area, sheet.hint, {sheet.rows.at(2)}),
                 sheet.rows.at(2));
        QCOMPARE(sheet.scrolled(), ScrolledForm::rowHeight);
    }

    void nothingToRevealLeavesTheScrollAlone()
    {
        ScrolledForm sheet;
        QVERIFY(sheet.show());
        sheet.scrollTo(ScrolledForm::rowHeight);
        QCOMPARE(FormRefusalReveal::reveal(sheet.area, sheet.hint), nullptr);
        QCOMPARE(sheet.scrolled(), ScrolledForm::rowHeight);
    }

    // Sheets that make their form again when a hint appears hand in a hint at the foot of a form
    // the area has not sized yet, below the end of what it can scroll to: the reveal lays the form
    // out first.
    void aFormMadeAgainIsLaidOutBeforeTheReveal()
    {
        ScrolledForm sheet;
        QVERIFY(sheet.show());
        for (QWidget *old : sheet.form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            old->hide();
        auto *again = new QWidget(sheet.form);
        auto *stack = new QVBoxLayout(again);
        stack->setContentsMargins(0, 0, 0, 0);
        for (int index = 0; index < ScrolledForm::rowCount; ++index) {
            auto *row = new QWidget(again);
            row->setFixedHeight(ScrolledForm::rowHeight);
            stack->addWidget(row);
        }
        KelvraFeedback *hint = KelvraFeedback::failureLine(QStringLiteral("again"), again);
        hint->setMessage(QStringLiteral("请填写大于0的金额，最多两位小数"));
        stack->addWidget(hint);
        sheet.column->addWidget(again);
        again->show();
        QCOMPARE(FormRefusalReveal::reveal(sheet.area, hint), static_cast<QWidget *>(hint));
        QVERIFY(hint->height() > 0);
        QVERIFY(isWithinViewport(sheet.area, hint));
    }
};

QTEST_MAIN(tst_FormRefusalReveal)
#include "tst_FormRefusalReveal.moc"
