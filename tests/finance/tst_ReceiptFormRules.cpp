/*
 * Tests ReceiptFormRules as plain functions on a plain state. initial() turns a record, or none,
 * into a ReceiptFormState; cases edit its fields directly; the other functions derive titles,
 * options, refusals and the request body from it. The state carries what it started with, so
 * hasChanges() and body() can compare against that, and an edit sends just the difference with the
 * record's version. Time comes in as sheetNow and rights as a parameter, so no store or service
 * takes part. The interface language is the one thing read from settings, which are private to
 * this test.
 */
#include "AppLanguage.h"
#include "FinanceSamples.h"
#include "PrivateSettings.h"
#include "ReceiptFormRules.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSettings>
#include <QtTest>

namespace {

// Gives a new record its date and its preset allocation month, March 2025.
const QDateTime sheetNow = shanghaiAt(2025, 3, 10, 15);

// The flags are set by position. Cases take this full set and withdraw a right by name.
ReceiptFormRights fullRights()
{
    return {true, true, true, true, true};
}

// An open expense of 1250 cents, dated after sheetNow and linked to a task and a project, so that
// settling it, moving its date and dropping a link are all real changes. The version, 7, is what
// an edit has to send back.
AppReceiptRecord existingExpense()
{
    AppReceiptRecord record = financeRecord("t1", 1250, shanghaiAt(2025, 5, 3), "expense", false);
    record.version = 7;
    record.note = "场地";
    record.category = "场地费";
    record.taskId = "task-1";
    record.taskTitle = "拍摄";
    record.projectId = "p1";
    record.project = "星河 Vlog";
    return record;
}

// Lists the fields the JSON really holds, so a field left unset shows as absent. The keys are
// sorted, so expected lists must be written in that order.
QStringList keysOf(const FinanceTransactionRequest &request)
{
    QStringList keys = request.toJson().keys();
    keys.sort();
    return keys;
}

} // namespace

Q_DECLARE_METATYPE(AppReceiptRecord)

class tst_ReceiptFormRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { usePrivateSettings("tst_ReceiptFormRules"); }
    void cleanupTestCase() { dropPrivateSettings(); }
    // Cents become yuan without closing zeros and with the sign kept: 1250 gives 12.5, 1200 gives
    // 12 and -150 gives -1.5.
    void amountTextsOfRecords_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("text");
        QTest::newRow("1250") << qint64(1250) << QStringLiteral("12.5");
        QTest::newRow("1200") << qint64(1200) << QStringLiteral("12");
        QTest::newRow("negative") << qint64(-150) << QStringLiteral("-1.5");
    }
    void amountTextsOfRecords()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, text);
        const ReceiptFormState state = ReceiptFormRules::initial(
            financeRecord("r", cents, sheetNow), "income", true, sheetNow);
        QCOMPARE(state.amountText, text);
        AppReceiptRecord yuan = financeRecord("r", 0, sheetNow);
        // With the cents unset the text comes from the yuan amount, so 3 is shown and not the 0
        // the record was built with.
        yuan.amountCents.reset();
        yuan.amount = 3;
        QCOMPARE(ReceiptFormRules::initial(yuan, "income", true, sheetNow).amountText,
                 QStringLiteral("3"));
    }

    // With no record, the direction and the open status come from the arguments, which the page
    // supplies, and the date from sheetNow.
    void newRecordStartsFromThePage()
    {
        const ReceiptFormState state
            = ReceiptFormRules::initial(std::nullopt, "expense", false, sheetNow);
        QCOMPARE(ReceiptFormRules::title(state), QStringLiteral("记一笔"));
        QCOMPARE(ReceiptFormRules::statusText(state), QStringLiteral("待付款"));
        QCOMPARE(ReceiptFormRules::dateTitle(state), QStringLiteral("预计付款日"));
        QCOMPARE(state.category, QStringLiteral("其它"));
        QCOMPARE(state.occurredOn, sheetNow);
        QVERIFY(!state.allocationMonthly);
        // Without monthly allocation the method is cash and both months are empty, even though the
        // period already holds the current month for a member who turns allocation on.
        QCOMPARE(ReceiptFormRules::allocationFields(state),
                 (std::array<QString, 3> {"cash", "", ""}));
        QCOMPARE(state.allocationPeriod.label(), QStringLiteral("2025年3月"));
        // The defaults are the starting point themselves, so an untouched new record has nothing
        // to lose on closing.
        QVERIFY(!ReceiptFormRules::hasChanges(state, true));
    }

    // Confirming an instalment overrides the arguments: the page passes expense and not collected,
    // but the state follows the record's income, is settled and is dated sheetNow. The planned 1
    // April stays readable through plannedDate().
    void derivedRecordIsConfirmed()
    {
        AppReceiptRecord instalment
            = financeRecord("d", 500, shanghaiAt(2025, 4, 1), "income", false);
        instalment.derived = true;
        instalment.note = "第二期";
        const ReceiptFormState state
            = ReceiptFormRules::initial(instalment, "expense", false, sheetNow);
        QCOMPARE(ReceiptFormRules::title(state), QStringLiteral("确认分期收款"));
        QVERIFY(state.collected);
        QCOMPARE(state.occurredOn, sheetNow);
        QCOMPARE(ReceiptFormRules::dateTitle(state), QStringLiteral("到账日期"));
        QCOMPARE(ReceiptFormRules::plannedDate(state), std::optional(shanghaiAt(2025, 4, 1)));
        QVERIFY(!ReceiptFormRules::showsAllocation(state, true));
        // Settling and dating were done by initial(), so they belong to the start and do not count
        // as edits.
        QVERIFY(!ReceiptFormRules::hasChanges(state, true));
        // Confirmed without changes: version, settled and the amount.
        const FinanceTransactionRequest body = ReceiptFormRules::body(state, fullRights(), "REQ");
        // The confirmation sends the settled status and the amount although nothing was edited.
        // The note and the new date stay out.
        QCOMPARE(keysOf(body), (QStringList {"amountCents", "settled", "version"}));
        QCOMPARE(body.settled, std::optional(true));
        QCOMPARE(body.amountCents, std::optional(qint64(500)));
    }

    // The numbers select the edit in the switch of changeTest(), so rows and cases must be changed
    // together; 0 reaches the default and edits nothing.
    void changeTest_data()
    {
        QTest::addColumn<int>("edit");
        QTest::addColumn<bool>("changed");
        QTest::newRow("nothing") << 0 << false;
        QTest::newRow("note") << 1 << true;
        // Amounts are compared as text: 12.50 and 12.5 are both 1250 cents, but the differing text
        // counts as a change.
        QTest::newRow("amount 12.50 against 12.5") << 2 << true;
        // A shift of less than a minute is not a change. The next row moves by exactly 60 seconds,
        // and backwards, so an earlier date counts as well.
        QTest::newRow("date moved 59 s") << 3 << false;
        QTest::newRow("date moved 60 s") << 4 << true;
        QTest::newRow("allocation on and off again") << 5 << false;
        // Turning allocation on is a change by itself, with the period left as it was.
        QTest::newRow("allocation over the same months") << 6 << true;
        QTest::newRow("settled") << 7 << true;
        QTest::newRow("payment method") << 8 << true;
    }
    void changeTest()
    {
        QFETCH(int, edit);
        QFETCH(bool, changed);
        // The record wins over the arguments: true is passed for collected, but the state starts
        // open, or setting it in case 7 would change nothing.
        ReceiptFormState state = ReceiptFormRules::initial(existingExpense(), "", true, sheetNow);
        switch (edit) {
        case 1:
            state.note += "!";
            break;
        case 2:
            state.amountText = "12.50";
            break;
        case 3:
            state.occurredOn = state.occurredOn.addSecs(59);
            break;
        case 4:
            state.occurredOn = state.occurredOn.addSecs(-60);
            break;
        case 5:
            // The two lines cancel out. What counts is the end state against the start, not
            // whether a field was ever touched.
            state.allocationMonthly = true;
            state.allocationMonthly = false;
            break;
        case 6:
            state.allocationMonthly = true;
            break;
        case 7:
            state.collected = true;
            break;
        case 8:
            state.paymentMethod = "微信";
            break;
        default:
            break;
        }
        QCOMPARE(ReceiptFormRules::hasChanges(state, true), changed);
    }

    void hiddenAmountIsNoChange()
    {
        ReceiptFormState state = ReceiptFormRules::initial(existingExpense(), "", true, sheetNow);
        state.amountText = "99";
        // The second argument tells whether the amount is shown. When it is not, a differing text
        // is ignored.
        QVERIFY(!ReceiptFormRules::hasChanges(state, false));
    }

    void newRecordBody()
    {
        ReceiptFormState state = ReceiptFormRules::initial(std::nullopt, "income", true, sheetNow);
        state.amountText = "12.5";
        // The task and the category are set on an income on purpose, to see that the body holds
        // them back.
        state.taskId = "task-1";
        state.category = "场地费";
        const FinanceTransactionRequest body = ReceiptFormRules::body(state, fullRights(), "REQ-1");
        // A new record sends its defaults too. It carries a requestId, where an edit carries a
        // version.
        QCOMPARE(keysOf(body),
                 (QStringList {"allocationEndMonth", "allocationMethod", "allocationStartMonth",
                               "amountCents", "category", "counterparty", "direction", "note",
                               "occurredOn", "occurredOnExplicit", "paymentMethod", "projectId",
                               "requestId", "settled", "taskId"}));
        // An income sends neither task nor category.
        QCOMPARE(body.taskId, std::optional(QString()));
        // Both keys are in the body with an empty value rather than left out, as the key list
        // above shows.
        QCOMPARE(body.category, std::optional(QString()));
        QCOMPARE(body.allocationMethod, std::optional(QStringLiteral("cash")));
        QCOMPARE(body.allocationStartMonth, std::optional(QString()));
        // The text 12.5 is turned back into whole cents.
        QCOMPARE(body.amountCents, std::optional(qint64(1250)));
        QCOMPARE(body.occurredOn, std::optional(sheetNow.toMSecsSinceEpoch()));
        QCOMPARE(body.requestId, std::optional(QStringLiteral("REQ-1")));

        // The state still holds the task and the category, so changing the direction is enough to
        // send them. The filter sits in body(), not in the state.
        state.direction = "expense";
        const FinanceTransactionRequest expense = ReceiptFormRules::body(state, fullRights(), "R");
        QCOMPARE(expense.taskId, std::optional(QStringLiteral("task-1")));
        QCOMPARE(expense.category, std::optional(QStringLiteral("场地费")));

        // May see but not edit the amount: no amountCents.
        ReceiptFormRights seeOnly = fullRights();
        seeOnly.canEditAmount = false;
        QVERIFY(!ReceiptFormRules::body(state, seeOnly, "R").amountCents);
    }

    // The numbers match the switch in editBodyHoldsOnlyWhatChanged(), and the key lists are in
    // sorted order. The version is part of each row, because an edit sends it whatever was
    // changed.
    void editBodyHoldsOnlyWhatChanged_data()
    {
        QTest::addColumn<int>("edit");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("note") << 0 << QStringList {"note", "version"};
        // The allocation fields travel as a group: moving the end month also sends the method and
        // the unchanged start month.
        QTest::newRow("end month") << 1
                                   << QStringList {"allocationEndMonth", "allocationMethod",
                                                   "allocationStartMonth", "version"};
        // A date picked by hand is sent even when it equals the old one, since the explicit flag
        // alone marks it as chosen.
        QTest::newRow("picked the same date")
            << 2 << QStringList {"occurredOn", "occurredOnExplicit", "version"};
        // The date differs here, but it was moved by the status and not picked, so it stays out of
        // the body.
        QTest::newRow("status moved the date") << 3 << QStringList {"settled", "version"};
        QTest::newRow("amount") << 4 << QStringList {"amountCents", "version"};
        QTest::newRow("project drops the task")
            << 5 << QStringList {"projectId", "taskId", "version"};
    }
    void editBodyHoldsOnlyWhatChanged()
    {
        QFETCH(int, edit);
        QFETCH(QStringList, keys);
        AppReceiptRecord record = existingExpense();
        // Has to happen before initial(), so that January to March is the starting point and the
        // new end month is the difference.
        if (edit == 1) {
            record.allocationMethod = "monthly";
            record.allocationStartMonth = "2025-01";
            record.allocationEndMonth = "2025-03";
        }
        ReceiptFormState state = ReceiptFormRules::initial(record, "", true, sheetNow);
        switch (edit) {
        case 0:
            state.note = "新的备注";
            break;
        case 1:
            // The end moves from 2025-03 to 2025-06, and the month is written with two digits.
            state.allocationPeriod.endMonth = 6;
            break;
        case 2:
            state.occurredOnExplicit = true;
            break;
        case 3:
            state.collected = true;
            state.occurredOn = sheetNow;
            break;
        case 4:
            state.amountText = "13";
            break;
        // Moving to another project clears the task as the form does, so both fields differ from
        // the record and both are sent.
        default:
            state.projectId = "p2";
            state.taskId.clear();
            break;
        }
        const FinanceTransactionRequest body = ReceiptFormRules::body(state, fullRights(), "R");
        QCOMPARE(keysOf(body), keys);
        QCOMPARE(body.version, std::optional(qint64(7)));
        if (edit == 1)
            QCOMPARE(body.allocationEndMonth, std::optional(QStringLiteral("2025-06")));
    }

    // An amount must be above zero, with plain digits, no grouping and at most two decimals; a
    // task must be among those offered. For an existing record both rules apply to what was
    // changed: its own amount of -150 cents and its own task-1 pass untouched, while a typed -3
    // and a new task-9 are refused.
    void saveRefusals_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("taskId");
        QTest::addColumn<QString>("hint");
        const QString badAmount = QStringLiteral("请填写大于0的金额，最多两位小数");
        const QString badTask = QStringLiteral("关联任务已变化，请重新选择");
        QTest::newRow("new, empty amount") << false << ""
                                           << "" << badAmount;
        QTest::newRow("new, zero") << false << "0"
                                   << "" << badAmount;
        QTest::newRow("new, grouped") << false << "1,000"
                                      << "" << badAmount;
        QTest::newRow("new, full-width") << false << "１２"
                                         << "" << badAmount;
        QTest::newRow("new, three decimals") << false << "1.234"
                                             << "" << badAmount;
        QTest::newRow("new, past the cap") << false << "10000000000"
                                           << "" << badAmount;
        QTest::newRow("new, fine") << false << "12"
                                   << ""
                                   << "";
        QTest::newRow("new, task not offered") << false << "12"
                                               << "task-9" << badTask;
        QTest::newRow("new, task offered") << false << "12"
                                           << "task-2"
                                           << "";
        QTest::newRow("existing, negative unchanged") << true << ""
                                                      << "task-1"
                                                      << "";
        QTest::newRow("existing, changed to negative") << true << "-3"
                                                       << "task-1" << badAmount;
        QTest::newRow("existing, unchanged link no longer offered") << true << ""
                                                                    << "task-1"
                                                                    << "";
        QTest::newRow("existing, changed link not offered") << true << ""
                                                            << "task-9" << badTask;
    }
    void saveRefusals()
    {
        QFETCH(bool, existing);
        QFETCH(QString, amount);
        QFETCH(QString, taskId);
        QFETCH(QString, hint);
        AppReceiptRecord record = existingExpense();
        record.amountCents = -150;
        ReceiptFormState state = existing
            ? ReceiptFormRules::initial(record, "", true, sheetNow)
            : ReceiptFormRules::initial(std::nullopt, "expense", true, sheetNow);
        // An empty amount in an existing row means that the text from the record is kept. In a new
        // row it is the text to be tested.
        if (!amount.isEmpty() || !existing)
            state.amountText = amount;
        state.taskId = taskId;
        // Neither task-1 nor task-9 is offered, so what separates their rows is whether the link
        // was changed.
        const QList<AppFinanceTaskChoice> choices {{"task-2", "剪辑", "p1"},
                                                   {"task-3", "审核", ""}};
        // Puts the new record on the project of task-2, so that this task counts as offered for
        // it.
        if (!existing)
            state.projectId = "p1";
        const std::optional<QString> refusal
            = ReceiptFormRules::saveRefusal(state, fullRights(), choices);
        // No refusal at all is compared as QString(), which is what the passing rows expect.
        QCOMPARE(refusal.value_or(QString()), hint);
    }

    void withheldAmountIsTreatedAsUnseen()
    {
        AppReceiptRecord record = existingExpense();
        record.amountVisible = false;
        // The record narrows the rights of the member: full rights lose both seeing and editing
        // the amount for this one record.
        const ReceiptFormRights rights = ReceiptFormRules::rightsFor(fullRights(), record);
        QVERIFY(!rights.showsAmount);
        QVERIFY(!rights.canEditAmount);
        ReceiptFormState state = ReceiptFormRules::initial(record, "", true, sheetNow);
        QVERIFY(!ReceiptFormRules::showsAllocation(state, rights.showsAmount));
        // A text that is no number must not block saving, since the amount cannot be edited and is
        // not sent either.
        state.amountText = "garbage";
        QVERIFY(!ReceiptFormRules::saveRefusal(state, rights, {}));
        state.note = "x";
        QVERIFY(!ReceiptFormRules::body(state, rights, "R").amountCents);
    }

    // Within one year the year is written once, and across years both ends use the dotted form.
    // Ends given in reverse are put in order, so June to March 2025 reads as March to June.
    void allocationTexts_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("endYear");
        QTest::addColumn<int>("endMonth");
        QTest::addColumn<QString>("text");
        QTest::newRow("same year") << 2025 << 3 << 2025 << 6 << QStringLiteral("2025年3月—6月");
        QTest::newRow("reversed") << 2025 << 6 << 2025 << 3 << QStringLiteral("2025年3月—6月");
        QTest::newRow("across years")
            << 2024 << 11 << 2025 << 2 << QStringLiteral("2024.11—2025.02");
        QTest::newRow("one month") << 2025 << 3 << 2025 << 3 << QStringLiteral("2025年3月");
    }
    void allocationTexts()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, endYear);
        QFETCH(int, endMonth);
        QFETCH(QString, text);
        FinanceReportSelection period;
        period.unit = FinanceReportUnit::Month;
        period.year = year;
        period.month = month;
        // The end is set in each row, so the one-month row is a range with equal ends and must
        // still read as a single month.
        period.endYear = endYear;
        period.endMonth = endMonth;
        period.endDay = 1;
        QCOMPARE(ReceiptFormRules::allocationPeriodText(period), text);
    }

    // The months of an allocation run within a year in the interface language's own forms.
    void allocationTextFollowsTheInterfaceLanguage()
    {
        FinanceReportSelection period;
        period.unit = FinanceReportUnit::Month;
        period.year = 2025;
        period.month = 3;
        period.endYear = 2025;
        period.endMonth = 5;
        period.endDay = 1;
        QSettings settings;
        // The language is not passed to the function; storing it is enough for the next text to
        // follow.
        storeAppLanguage(settings, AppLanguage::English);
        // A failing QCOMPARE returns from the slot at once, so the language is put back by a
        // guard. Left in place, English would change the texts that other cases compare.
        const auto reset = qScopeGuard([] {
            QSettings settings;
            storeAppLanguage(settings, AppLanguage::System);
        });
        QCOMPARE(ReceiptFormRules::allocationPeriodText(period), QStringLiteral("Mar–May 2025"));
        // Traditional Chinese gives a month range the same form that allocationTexts() expects.
        storeAppLanguage(settings, AppLanguage::TraditionalChinese);
        QCOMPARE(ReceiptFormRules::allocationPeriodText(period), QStringLiteral("2025年3月—5月"));
    }

    void optionLists()
    {
        AccountProject a;
        a.id = "p1";
        a.name = "星河 Vlog";
        // Padded on purpose: the title shows the customer trimmed. The blank customer of the
        // second project must leave its name without a separator.
        a.customer = " 星河传媒 ";
        AccountProject b;
        b.id = "p2";
        b.name = "美食探店";
        b.customer = "  ";
        ReceiptFormState state = ReceiptFormRules::initial(std::nullopt, "income", true, sheetNow);
        // Matches neither project. The chosen id is still offered, as the last row, so the current
        // choice does not vanish from the list.
        state.projectId = "gone";
        const QList<KelvraChoiceItem> projects = ReceiptFormRules::projectOptions(state, {a, b});
        // One row for no project, the two projects, and the id that matches neither.
        QCOMPARE(projects.size(), 4);
        QCOMPARE(projects.at(0).id, QString());
        QCOMPARE(projects.at(1).title, QStringLiteral("星河 Vlog · 星河传媒"));
        QCOMPARE(projects.at(2).title, QStringLiteral("美食探店"));
        QCOMPARE(projects.at(3).id, QStringLiteral("gone"));

        // The state's own category is not in the list passed in and is offered after it.
        QCOMPARE(ReceiptFormRules::categoryOptions(state, {"场地费", "差旅"}),
                 (QStringList {"场地费", "差旅", "其它"}));
    }

    // Customers' names and the projects' customers, once each in code point order between
    // "未填写" and "手动填写…"; a name that is blank once trimmed is dropped, any other is
    // offered as it was given.
    void payerOptions_data()
    {
        QTest::addColumn<QStringList>("customers");
        QTest::addColumn<QStringList>("projectCustomers");
        QTest::addColumn<QStringList>("names");

        // Code point order puts capitals before small letters and both before Chinese characters.
        // Case is not folded, so Acme and acme are two payers.
        QTest::newRow("customers and projects, once each, by code point")
            << QStringList {"星河传媒", "Acme"} << QStringList {"星河传媒", "Zeta", "acme"}
            << QStringList {"Acme", "Zeta", "acme", "星河传媒"};
        // Tabs, line breaks and the ideographic space U+3000 count as blank too.
        QTest::newRow("blank names dropped")
            << QStringList {"", "   ", "Acme"} << QStringList {"  ", " \t", "\n", "\u3000"}
            << QStringList {"Acme"};
        // Trimming decides whether a name is dropped, not how it is compared: the padded and the
        // bare form are two entries, and the leading space sorts first.
        QTest::newRow("padded names kept as given")
            << QStringList {"星河传媒"} << QStringList {" 星河传媒 "}
            << QStringList {" 星河传媒 ", "星河传媒"};
        QTest::newRow("nothing but blanks")
            << QStringList {" "} << QStringList {} << QStringList {};
    }
    void payerOptions()
    {
        QFETCH(QStringList, customers);
        QFETCH(QStringList, projectCustomers);
        QFETCH(QStringList, names);
        QList<AppCustomerRecord> records;
        for (const QString &name : std::as_const(customers)) {
            AppCustomerRecord record;
            record.name = name;
            records << record;
        }
        QList<AccountProject> projects;
        for (const QString &customer : std::as_const(projectCustomers)) {
            AccountProject project;
            // The list grows with each turn, so its size gives the ids p0, p1 and so on without
            // repeats.
            project.id = QStringLiteral("p%1").arg(projects.size());
            project.name = QStringLiteral("项目");
            project.customer = customer;
            projects << project;
        }
        const QList<KelvraChoiceItem> payers = ReceiptFormRules::payerOptions(records, projects);
        // Both fixed rows must exist before first() and last() are read, even when no name is left
        // between them.
        QVERIFY(payers.size() >= 2);
        QCOMPARE(payers.first().id, QString());
        QCOMPARE(payers.first().title, QStringLiteral("未填写"));
        QVERIFY(payers.first().localizesTitle);
        QCOMPARE(payers.last().id, ReceiptFormRules::manualPayerId());
        QVERIFY(payers.last().localizesTitle);
        QStringList shown;
        // Walks the rows between the two fixed ones; with just those two it does not run, and
        // shown stays empty.
        for (qsizetype i = 1; i + 1 < payers.size(); ++i) {
            const KelvraChoiceItem &item = payers.at(i);
            // A name serves as its own id, so the id of a picked row can be used directly as the
            // payer.
            QCOMPARE(item.title, item.id);
            // Names are data and must appear as they are; the fixed rows above and below them are
            // interface texts to be translated.
            QVERIFY(!item.localizesTitle);
            shown << item.id;
        }
        QCOMPARE(shown, names);
    }
};

// The rules work on values and need no window, so the test runs on a QCoreApplication.
QTEST_GUILESS_MAIN(tst_ReceiptFormRules)
#include "tst_ReceiptFormRules.moc"
