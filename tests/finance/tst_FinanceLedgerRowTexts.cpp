/*
 * Checks the texts shown and spoken for one row of the finance ledger. Data rows pack a record, a
 * project title and the view's settings into a RowCase, which textsOf turns into a
 * FinanceLedgerRowTexts with a fixed locale and a fixed clock, so the results don't depend on the
 * machine. The column texts and the screen reader label are both read from that object, while
 * spokenDetail is also called directly with a ready-made date and note.
 */
#include "FinanceLedgerRowTexts.h"
#include "FinanceSamples.h"
#include "FixedClock.h"

#include <QtTest>

namespace {

const QLocale chinese(QLocale::Chinese, QLocale::China);
// March 10, 2025, 15:00 in Shanghai stands for now. The rows use dates on both sides of it: March
// 5 in the spoken labels, May 3 in the columns.
const FixedClock ledgerClock(shanghaiAt(2025, 3, 10, 15));

// Inputs for one row. shownCents is held apart from the record's own amount because the allocated
// view shows a share: a record of 800 cents can be shown as 200.
struct RowCase
{
    AppReceiptRecord record;
    QString projectTitle;
    qint64 shownCents;
    bool amountShown;
    bool allocatedView;
};

FinanceLedgerRowTexts textsOf(const RowCase &row)
{
    return FinanceLedgerRowTexts::of(row.record, row.projectTitle, row.shownCents, row.amountShown,
                                     row.allocatedView, chinese, ledgerClock);
}

// Takes the record by value and returns the altered copy, so samples such as paid and allocated
// can be reused by later rows without carrying over a note.
AppReceiptRecord withParts(AppReceiptRecord record, const QString &note, const QString &category,
                           const QString &taskTitle)
{
    record.note = note;
    record.category = category;
    record.taskTitle = taskTitle;
    return record;
}

} // namespace

// Lets RowCase travel through QTest::addColumn and QFETCH. The macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(RowCase)

class tst_FinanceLedgerRowTexts : public QObject
{
    Q_OBJECT

private slots:
    // The columns of a row: the date, the status word, the project capsule, the detail and the
    // amount, in and out of the allocated view, with the amount shown or withheld.
    void rowColumns_data()
    {
        QTest::addColumn<RowCase>("row");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("amount");

        // Half an hour before midnight in Shanghai: converting to a zone one hour further east
        // would give May 4, and the expected 2025.05.03 would fail.
        const QDateTime may3 = shanghaiAt(2025, 5, 3, 23, 30);
        const AppReceiptRecord paid = financeRecord("e", 999, may3, "expense", true);
        // The minus is U+2212, not the ASCII hyphen, so swapping the character fails the
        // comparison.
        QTest::newRow("settled expense")
            << RowCase {paid, "星河 Vlog", 999, true, false} << "2025.05.03"
            << "已付"
            << "星河 Vlog"
            << "" << QStringLiteral("\u2212¥9.99");
        QTest::newRow("settled income")
            << RowCase {financeRecord("i", 500, may3), "公共收支", 500, true, false} << "2025.05.03"
            << "已收"
            << "公共收支"
            << ""
            << "+¥5";
        // An entry that is still open has no sign, whether expense or income; the sign appears
        // once it is settled.
        QTest::newRow("open expense")
            << RowCase {financeRecord("o", 500, may3, "expense", false), "P", 500, true, false}
            << "2025.05.03"
            << "待付"
            << "P"
            << ""
            << "¥5";
        QTest::newRow("open income")
            << RowCase {financeRecord("o", 500, may3, "income", false), "P", 500, true, false}
            << "2025.05.03"
            << "待收"
            << "P"
            << ""
            << "¥5";

        // With the cents cleared, centsAmount() falls back to the whole-yuan field: 12 yuan give
        // 1200 cents, shown as ¥12 without decimals.
        AppReceiptRecord yuan = financeRecord("y", 0, may3);
        yuan.amountCents.reset();
        yuan.amount = 12;
        QTest::newRow("yuan without cents")
            << RowCase {yuan, "P", yuan.centsAmount(), true, false} << "2025.05.03"
            << "已收"
            << "P"
            << ""
            << "+¥12";

        // A missing date or project gets a placeholder, while an empty detail stays empty.
        QTest::newRow("no date, no project")
            << RowCase {financeRecord("n", 100, std::nullopt), "", 100, true, false}
            << QStringLiteral("—") << "已收"
            << "无"
            << ""
            << "+¥1";
        // The refusal text replaces the whole amount, sign included, although 999 cents are passed
        // in.
        QTest::newRow("withheld amount") << RowCase {paid, "P", 999, false, false} << "2025.05.03"
                                         << "已付"
                                         << "P"
                                         << ""
                                         << "无权限";

        // The note is trimmed; empty parts are left out of the joined detail.
        QTest::newRow("detail parts")
            << RowCase {withParts(paid, "  房租\n", "办公", "拍摄"), "P", 999, true, false}
            << "2025.05.03"
            << "已付"
            << "P" << QStringLiteral("房租 · 办公 · 拍摄") << QStringLiteral("\u2212¥9.99");
        QTest::newRow("detail without category")
            << RowCase {withParts(paid, "房租", "", "拍摄"), "P", 999, true, false} << "2025.05.03"
            << "已付"
            << "P" << QStringLiteral("房租 · 拍摄") << QStringLiteral("\u2212¥9.99");

        // The allocated view shows the period's share and puts the record's own amount in front
        // of the detail, even when the detail is empty, but only where the amount may be seen.
        const AppReceiptRecord allocated = financeRecord("a", 800, may3, "expense", true);
        // The share of 200 cents goes to the amount column and the record's 800 cents to the
        // detail. With nothing to follow, the prefix keeps its trailing separator.
        QTest::newRow("allocated, empty detail")
            << RowCase {allocated, "P", 200, true, true} << "2025.05.03"
            << "已付"
            << "P" << QStringLiteral("本期金额 · 原流水 ¥8 · ") << QStringLiteral("\u2212¥2");
        QTest::newRow("allocated with a note")
            << RowCase {withParts(allocated, "灯光", "", ""), "P", 200, true, true} << "2025.05.03"
            << "已付"
            << "P" << QStringLiteral("本期金额 · 原流水 ¥8 · 灯光") << QStringLiteral("\u2212¥2");
        // The prefix would reveal the ¥8, so withholding the amount drops it and leaves the bare
        // note.
        QTest::newRow("allocated, withheld")
            << RowCase {withParts(allocated, "灯光", "", ""), "P", 200, false, true} << "2025.05.03"
            << "已付"
            << "P"
            << "灯光"
            << "无权限";
    }
    void rowColumns()
    {
        QFETCH(RowCase, row);
        const FinanceLedgerRowTexts texts = textsOf(row);
        // QTEST compares with the column of that name in the current data row, so these names must
        // match the ones in rowColumns_data.
        QTEST(texts.date, "date");
        QTEST(texts.status, "status");
        QTEST(texts.project, "project");
        QTEST(texts.detail, "detail");
        QTEST(texts.amount, "amount");
    }

    void spokenDetail_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("date and note run together")
            << "3月5日"
            << "房租"
            << "办公" << QStringLiteral("3月5日房租 · 办公");
        QTest::newRow("no date") << ""
                                 << "房租"
                                 << "办公"
                                 << "房租";
        // The category is spoken only behind a note: without one, 办公 is dropped and the date
        // stands alone.
        QTest::newRow("no note") << "3月5日"
                                 << ""
                                 << "办公"
                                 << "3月5日";
        QTest::newRow("neither") << ""
                                 << ""
                                 << "办公"
                                 << "无";
    }
    void spokenDetail()
    {
        QFETCH(QString, date);
        QFETCH(QString, note);
        QFETCH(QString, category);
        AppReceiptRecord record = financeRecord("s", 100, std::nullopt);
        record.category = category;
        QTEST(FinanceLedgerRowTexts::spokenDetail(date, note, record), "spoken");
    }

    // The five parts of what a screen reader says: status, project, spoken detail, the amount's
    // word and the amount without its sign.
    void accessibleLabel_data()
    {
        QTest::addColumn<RowCase>("row");
        QTest::addColumn<QString>("label");
        const AppReceiptRecord rent
            = withParts(financeRecord("r", 999, shanghaiAt(2025, 3, 5, 9), "expense", true),
                        " 房租 ", "办公", "");
        // The note is trimmed, and 999 cents are read without the minus that the amount column
        // shows for a settled expense.
        QTest::newRow("ledger") << RowCase {rent, "星河 Vlog", 999, true, false}
                                << QStringLiteral("已付，星河 Vlog，3月5日房租 · 办公，金额¥9.99");
        // Here the share of 333 cents is read and the record's own ¥9.99 is left out, unlike in
        // the detail column.
        QTest::newRow("allocated view")
            << RowCase {rent, "星河 Vlog", 333, true, true}
            << QStringLiteral("已付，星河 Vlog，3月5日房租 · 办公，本期金额¥3.33");
        QTest::newRow("withheld, no project, no date, no note")
            << RowCase {financeRecord("w", 999, std::nullopt, "income", false), "", 999, false,
                        false}
            << QStringLiteral("待收，无，无，金额无权限");
    }
    void accessibleLabel()
    {
        QFETCH(RowCase, row);
        QTEST(textsOf(row).accessibleLabel, "label");
    }
};

// These texts need no windows, so a QCoreApplication is enough. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_FinanceLedgerRowTexts)
#include "tst_FinanceLedgerRowTexts.moc"
