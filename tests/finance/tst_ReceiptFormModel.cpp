/*
 * Exercises ReceiptFormModel on a signed-in fixture store with a clock the cases move by hand.
 * init() resets the clock and builds a fresh store before each case, and form() makes a model on
 * both. Cases call the model's setters and pick functions, then read the result from state() or
 * through ReceiptFormRules, which turns the state and the model's lists into texts and options.
 * Loading choices and adding a category are coroutines, run to their end by awaitOutcome(). The
 * category cases also count the requests that reached the service, so a needless POST fails them.
 */
#include "AwaitOutcome.h"
#include "FinanceSamples.h"
#include "FixedClock.h"
#include "LocalFault.h"
#include "ReceiptFormModel.h"
#include "StoreFixture.h"

#include <QtTest>

namespace {

// Twenty minutes before midnight, so a clock moved on by an hour is already on 11 March.
const QDateTime opened = shanghaiAt(2025, 3, 10, 23, 40);

// Returns the project at position skip, counted from 0, among those whose customer is not blank,
// or null if there are too few. The pointer leads into the list passed in, so callers copy the
// project within the same expression.
const AccountProject *projectWithCustomer(const QList<AccountProject> &projects, int skip = 0)
{
    for (const AccountProject &project : projects) {
        // The order of the two tests matters: skip goes down only on a project that has a
        // customer. With skip 1 the first match compares 1 with 0 and leaves skip at 0, and the
        // second match is returned.
        if (!project.customer.trimmed().isEmpty() && skip-- == 0)
            return &project;
    }
    return nullptr;
}

} // namespace

// The record sheet's own rules over a signed-in store: how status and date move together, the
// payer an income takes from its project, a task choosing its project, and a category added on
// the service.
class tst_ReceiptFormModel : public StoreFixtureTest
{
    Q_OBJECT

    FixedClock m_clock {opened};

    // The model works on the store and clock of the fixture, so moving m_clock after this call
    // changes what an existing model takes as now. The hooks stay empty. A model must be gone
    // before cleanup() drops the store, which the local pointers in the cases ensure.
    std::unique_ptr<ReceiptFormModel> form(const std::optional<AppReceiptRecord> &row,
                                           const QString &direction, bool collected)
    {
        return std::make_unique<ReceiptFormModel>(&store(), m_clock, row, direction, collected,
                                                  ReceiptFormModel::Hooks {});
    }

    // Counts from the building of the fixture, so each case starts at 0.
    int categoryPosts() const
    {
        return int(m_fixture->requestCount("POST", "/app/finance/categories"));
    }

private slots:
    // Runs once, ahead of the first init(), so the test settings are in place before a store is
    // built.
    void initTestCase() { useTestSettings(); }
    void init()
    {
        // The clock is a member and outlives a case, so the time moved by the case before has to
        // be put back.
        m_clock.set(opened);
        m_fixture = std::make_unique<StoreFixture>();
        QVERIFY(m_fixture->signIn());
        // Cases dereference the first and second project with a customer without a check of their
        // own. Failing here makes Qt Test skip the case instead of letting it read through a null
        // pointer.
        QVERIFY(projectWithCustomer(store().remoteProjects(), 1));
    }
    void cleanup() { m_fixture.reset(); }

    // A settled status dates an undated choice today; the open status gives back the date the
    // form started with; a date the member chose is never moved.
    void statusMovesOnlyAnUnchosenDate_data()
    {
        // Each row names both statuses and both date titles of a direction, so a wording taken
        // from the other direction fails. The two rows also cover both starting dates: the clock's
        // for a new record and the record's own for an existing one.
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("settled");
        QTest::addColumn<QString>("openTitle");
        QTest::addColumn<QString>("settledTitle");
        QTest::newRow("new expense") << false << "expense"
                                     << "待付款"
                                     << "已付款"
                                     << "预计付款日"
                                     << "付款日期";
        QTest::newRow("existing income") << true << "income"
                                         << "待收款"
                                         << "已收款"
                                         << "预计收款日"
                                         << "到账日期";
    }
    void statusMovesOnlyAnUnchosenDate()
    {
        QFETCH(bool, existing);
        QFETCH(QString, direction);
        QFETCH(QString, open);
        QFETCH(QString, settled);
        QFETCH(QString, openTitle);
        QFETCH(QString, settledTitle);
        // Lies after the clock, so settling moves the date back to now, and reopening has to bring
        // back 3 May and not the current time.
        const QDateTime may3 = shanghaiAt(2025, 5, 3, 10);
        const auto model
            = form(existing ? std::optional(financeRecord("r", 1200, may3, direction, false))
                            : std::nullopt,
                   direction, false);
        const QDateTime started = existing ? may3 : opened;
        QCOMPARE(model->state().occurredOn, started);
        QCOMPARE(ReceiptFormRules::statusText(model->state()), open);
        QCOMPARE(ReceiptFormRules::statusOptions(model->state()), (QStringList {open, settled}));
        QCOMPARE(ReceiptFormRules::dateTitle(model->state()), openTitle);

        // One hour in milliseconds. Without it the settled date of a new record would equal its
        // starting date, and the checks on moving and restoring it would prove nothing.
        m_clock.advance(3600 * 1000);
        model->pickStatus(settled);
        QVERIFY(model->state().collected);
        QCOMPARE(model->state().occurredOn, m_clock.now());
        QCOMPARE(ReceiptFormRules::statusText(model->state()), settled);
        QCOMPARE(ReceiptFormRules::dateTitle(model->state()), settledTitle);
        // Picking the same status again leaves the date.
        m_clock.advance(60 * 1000);
        model->pickStatus(settled);
        // Sixty seconds before now is the moment of the first pick, so the second pick did not
        // date the record again.
        QCOMPARE(model->state().occurredOn, m_clock.now().addSecs(-60));
        model->pickStatus(open);
        QVERIFY(!model->state().collected);
        QCOMPARE(model->state().occurredOn, started);

        const QDateTime chosen = shanghaiAt(2025, 6, 1, 9);
        // From here the date counts as chosen. The same two picks that moved it above, to settled
        // and back to open, must now leave 1 June alone.
        model->setOccurredOn(chosen);
        QVERIFY(model->state().occurredOnExplicit);
        model->pickStatus(settled);
        QCOMPARE(model->state().occurredOn, chosen);
        model->pickStatus(open);
        QCOMPARE(model->state().occurredOn, chosen);
    }

    // A new sheet kept open over midnight offers the new day when its date picker opens, until
    // the member chooses a date; an existing record keeps its date.
    void theDatePickerOfANewRecordOpensOnToday()
    {
        const auto fresh = form(std::nullopt, "income", true);
        // The form was built at 23:40 on 10 March; it is now 0:05 on the 11th, and the date must
        // follow once the picker opens.
        m_clock.set(shanghaiAt(2025, 3, 11, 0, 5));
        fresh->toggleDatePicker();
        QCOMPARE(fresh->openPicker(), ReceiptFormModel::Picker::Date);
        QCOMPARE(fresh->state().occurredOn, m_clock.now());
        // Closing it moves nothing.
        m_clock.advance(60 * 1000);
        // toggleDatePicker() both opens and closes, so the refresh may belong to the opening
        // alone. The date stays at 0:05 although the clock reads 0:06.
        fresh->toggleDatePicker();
        QCOMPARE(fresh->openPicker(), ReceiptFormModel::Picker::None);
        QCOMPARE(fresh->state().occurredOn, m_clock.now().addSecs(-60));
        const QDateTime chosen = shanghaiAt(2025, 4, 2);
        fresh->setOccurredOn(chosen);
        // A full day later the picker opens for a second time; the chosen 2 April must win over
        // the new day.
        m_clock.advance(24 * 3600 * 1000);
        fresh->toggleDatePicker();
        QCOMPARE(fresh->state().occurredOn, chosen);

        const QDateTime may3 = shanghaiAt(2025, 5, 3, 10);
        const auto existing = form(financeRecord("r", 1200, may3), "income", true);
        // No date was chosen on this form either. The record being an existing one is enough to
        // keep 3 May.
        existing->toggleDatePicker();
        QCOMPARE(existing->openPicker(), ReceiptFormModel::Picker::Date);
        QCOMPARE(existing->state().occurredOn, may3);
    }

    // An income's untouched payer follows its project; a payer the member picked or typed stays.
    void anUntouchedPayerFollowsTheProject()
    {
        const AccountProject first = *projectWithCustomer(store().remoteProjects());
        const AccountProject second = *projectWithCustomer(store().remoteProjects(), 1);
        const auto model = form(std::nullopt, "income", true);
        QVERIFY(awaitOutcome(model->loadChoices()).succeeded);
        QCOMPARE(model->state().counterparty, QString());
        model->setProjectId(first.id);
        QCOMPARE(model->state().counterparty, first.customer);
        model->setProjectId(second.id);
        QCOMPARE(model->state().counterparty, second.customer);
        // Taking the project away also takes away the payer it brought, because a filled-in payer
        // leaves counterpartyTouched false. That flag is what separates this from the picked payer
        // below.
        model->setProjectId(QString());
        QCOMPARE(model->state().counterparty, QString());
        QVERIFY(!model->state().counterpartyTouched);

        model->setProjectId(first.id);
        // Picking marks the payer as touched, even over one that was filled in, so the second
        // project no longer replaces it.
        model->pickPayer(QStringLiteral("Acme"));
        model->setProjectId(second.id);
        QCOMPARE(model->state().counterparty, QStringLiteral("Acme"));
        // "未填写" empties the payer and still counts as the member's choice.
        model->pickPayer(QString());
        model->setProjectId(first.id);
        QCOMPARE(model->state().counterparty, QString());

        const auto typed = form(std::nullopt, "income", true);
        // Typed before a project is chosen, so the first choice of a project must already respect
        // it.
        typed->setCounterparty(QStringLiteral("自填付款方"));
        typed->setProjectId(first.id);
        QCOMPARE(typed->state().counterparty, QStringLiteral("自填付款方"));

        // A record that came with a payer counts as touched.
        AppReceiptRecord record = financeRecord("r", 100, opened);
        record.counterparty = QStringLiteral("原付款方");
        const auto existing = form(record, "income", true);
        existing->setProjectId(first.id);
        QCOMPARE(existing->state().counterparty, QStringLiteral("原付款方"));
    }

    // The payer fill of a sheet shown on a project: after the loads, from the project.
    void theLoadFillsThePayerFromTheRecordsProject()
    {
        const AccountProject first = *projectWithCustomer(store().remoteProjects());
        AppReceiptRecord record = financeRecord("r", 100, opened);
        record.projectId = first.id;
        const auto model = form(record, "income", true);
        // Building the form does not fill the payer, even though the record names a project; that
        // waits for loadChoices().
        QCOMPARE(model->state().counterparty, QString());
        QVERIFY(awaitOutcome(model->loadChoices()).succeeded);
        QCOMPARE(model->state().counterparty, first.customer);
        QVERIFY(!model->state().counterpartyTouched);
        // The payer list holds the customers and the projects' customers once each.
        const QList<KelvraChoiceItem> payers
            = ReceiptFormRules::payerOptions(model->payerCustomers(), model->projects());
        // Counts the matches instead of stopping at the first, so a customer listed twice fails
        // just as a missing one does.
        int found = 0;
        for (const KelvraChoiceItem &item : payers)
            found += item.id == first.customer ? 1 : 0;
        QCOMPARE(found, 1);
    }

    void switchingTheDirectionEmptiesOrFillsAnUntouchedPayer()
    {
        const AccountProject first = *projectWithCustomer(store().remoteProjects());
        const auto model = form(std::nullopt, "income", true);
        // No loadChoices() is awaited here: with the store signed in, choosing a project already
        // finds its customer.
        model->setProjectId(first.id);
        QCOMPARE(model->state().counterparty, first.customer);
        // The project stays chosen while the direction is expense, which is why turning back to
        // income can fill the payer again.
        model->pickDirection(QStringLiteral("支出"));
        QCOMPARE(model->state().counterparty, QString());
        model->pickDirection(QStringLiteral("收入"));
        QCOMPARE(model->state().counterparty, first.customer);

        // Typing marks the payer as touched, and from then on neither turn may empty or refill it.
        model->setCounterparty(QStringLiteral("自填"));
        model->pickDirection(QStringLiteral("支出"));
        QCOMPARE(model->state().counterparty, QStringLiteral("自填"));
        model->pickDirection(QStringLiteral("收入"));
        QCOMPARE(model->state().counterparty, QStringLiteral("自填"));
    }

    void theManualPayerRowKeepsTheTypedPayer()
    {
        const auto model = form(std::nullopt, "income", true);
        model->setCounterparty(QStringLiteral("半个名字"));
        // This id marks a row and is not a name. Picking it opens the entry field and must not end
        // up in counterparty; picking a real name closes the field again.
        model->pickPayer(ReceiptFormRules::manualPayerId());
        QVERIFY(model->state().enteringPayer);
        QCOMPARE(model->state().counterparty, QStringLiteral("半个名字"));
        model->pickPayer(QStringLiteral("Acme"));
        QVERIFY(!model->state().enteringPayer);
        QCOMPARE(model->state().counterparty, QStringLiteral("Acme"));
    }

    // Under "公共收支" every task is offered and picking one picks its project; a changed project
    // drops the task; "不关联任务" changes only the task.
    void aTaskChoosesItsProject()
    {
        const auto model = form(std::nullopt, "expense", true);
        QVERIFY(awaitOutcome(model->loadTaskChoices()).succeeded);
        // Holds a copy, so the comparisons below do not depend on a reference into the model's
        // list.
        std::optional<AppFinanceTaskChoice> choice;
        for (const AppFinanceTaskChoice &candidate : model->taskChoices()) {
            // A task without a project could not show that picking it sets one.
            if (!candidate.projectId.isEmpty()) {
                choice = candidate;
                break;
            }
        }
        QVERIFY(choice);
        // The extra entry is the row for no task, which stands first and is skipped by mid(1)
        // below.
        QCOMPARE(ReceiptFormRules::taskOptions(model->state(), model->taskChoices()).size(),
                 model->taskChoices().size() + 1);
        model->setTaskId(choice->id);
        QCOMPARE(model->state().taskId, choice->id);
        QCOMPARE(model->state().projectId, choice->projectId);
        QCOMPARE(ReceiptFormRules::taskValue(model->state(), model->taskChoices()), choice->title);
        // Only the project's tasks are offered now.
        for (const KelvraChoiceItem &item :
             ReceiptFormRules::taskOptions(model->state(), model->taskChoices()).mid(1)) {
            // Each offered row is traced by its id to the task it came from, to compare that
            // task's project with the chosen one.
            for (const AppFinanceTaskChoice &task : model->taskChoices()) {
                if (task.id == item.id)
                    QCOMPARE(task.projectId, choice->projectId);
            }
        }
        // The same project picked again keeps the task.
        model->setProjectId(choice->projectId);
        QCOMPARE(model->state().taskId, choice->id);
        model->setTaskId(QString());
        QCOMPARE(model->state().projectId, choice->projectId);
        QCOMPARE(ReceiptFormRules::taskValue(model->state(), model->taskChoices()),
                 QStringLiteral("不关联任务"));
        // The task was cleared above and has to be set again; otherwise the check after dropping
        // the project would pass on a task that was already empty.
        model->setTaskId(choice->id);
        model->setProjectId(QString());
        QCOMPARE(model->state().taskId, QString());
        // Turning to income drops the task link.
        model->setTaskId(choice->id);
        model->pickDirection(QStringLiteral("收入"));
        QCOMPARE(model->state().taskId, QString());
    }

    void aCategoryIsAddedWithoutItsSpaces()
    {
        const auto model = form(std::nullopt, "expense", true);
        // With a valid amount the form can be saved, so the refusal further down comes from the
        // open category entry alone.
        model->setAmountText(QStringLiteral("12"));
        QVERIFY(model->canSave());
        model->pickCategory(ReceiptFormRules::addCategoryOption());
        QVERIFY(model->addingCategory());
        // The add row must not become the category itself; the default stays until a name has been
        // accepted.
        QCOMPARE(model->state().category, QStringLiteral("其它"));
        QVERIFY(!model->canSave());
        // A name of spaces adds nothing.
        model->setCategoryName(QStringLiteral("   "));
        QVERIFY(awaitOutcome(model->addCategory()).succeeded);
        QCOMPARE(categoryPosts(), 0);

        // The blanks and the line break around the name are dropped before it is used: the state,
        // the category list and the options hold the bare name.
        model->setCategoryName(QStringLiteral("  灯光租赁 \n"));
        QVERIFY(awaitOutcome(model->addCategory()).succeeded);
        QCOMPARE(categoryPosts(), 1);
        QVERIFY(!model->addingCategory());
        QCOMPARE(model->categoryName(), QString());
        QCOMPARE(model->state().category, QStringLiteral("灯光租赁"));
        QVERIFY(model->categories().contains(QStringLiteral("灯光租赁")));
        QCOMPARE(model->hint(), QString());
        QVERIFY(!model->isWorking());
        QVERIFY(model->canSave());
        // The new name is both the chosen category and part of the list, and must still be offered
        // once.
        QCOMPARE(ReceiptFormRules::categoryOptions(model->state(), model->categories())
                     .count(QStringLiteral("灯光租赁")),
                 1);
    }

    void aRefusedCategoryKeepsTheEntryOpen()
    {
        // Makes the service answer the POST with status 422 and a message, which the form is
        // expected to show as its hint.
        service().addFault({.path = "/app/finance/categories",
                            .method = "POST",
                            .status = 422,
                            .message = QStringLiteral("分类已停用")});
        const auto model = form(std::nullopt, "expense", true);
        model->pickCategory(ReceiptFormRules::addCategoryOption());
        model->setCategoryName(QStringLiteral("灯光"));
        // The outcome tells that the coroutine ran to its end, not that the service accepted the
        // name. The refusal shows in the hint.
        QVERIFY(awaitOutcome(model->addCategory()).succeeded);
        QCOMPARE(model->hint(), QStringLiteral("分类已停用"));
        // The entry stays open with its text, so the member can correct the name. The category is
        // untouched, and isWorking() is false again so that another try can run.
        QVERIFY(model->addingCategory());
        QCOMPARE(model->categoryName(), QStringLiteral("灯光"));
        QCOMPARE(model->state().category, QStringLiteral("其它"));
        QVERIFY(!model->isWorking());
        // Cancelling also clears the typed name, so it is not left over for the next entry.
        model->cancelCategory();
        QVERIFY(!model->addingCategory());
        QCOMPARE(model->categoryName(), QString());
    }

    // A second press while the first addition runs sends nothing.
    void aCategoryIsAddedOnceWhileItRuns()
    {
        const auto model = form(std::nullopt, "expense", true);
        model->pickCategory(ReceiptFormRules::addCategoryOption());
        model->setCategoryName(QStringLiteral("灯光"));
        // A QCoro task starts at the call and runs to its first suspension, so the form is already
        // working when control comes back here. The task is kept so that it can be awaited later.
        QCoro::Task<void> running = model->addCategory();
        QVERIFY(model->isWorking());
        // Finishes without a request of its own, as the count of 1 shows once both calls are done.
        QVERIFY(awaitOutcome(model->addCategory()).succeeded);
        // A QCoro task can be moved but not copied, so it is handed over. Awaiting it before the
        // end lets the first addition finish while the model still lives.
        QVERIFY(awaitOutcome(std::move(running)).succeeded);
        QCOMPARE(categoryPosts(), 1);
        QCOMPARE(model->state().category, QStringLiteral("灯光"));
    }
};

// Creates the application object, whose event loop the awaited loads and requests run on.
QTEST_MAIN(tst_ReceiptFormModel)
#include "tst_ReceiptFormModel.moc"
