/*
 * Turns a stored record, or none, into an editable form and turns the edited form back into the
 * request that saves it. The functions keep nothing between calls: the values being edited and the
 * copies they started with both travel in the form state. `initial` fills the two sides alike, and
 * `hasChanges`, `saveRefusal` and `body` later compare them, so the saved copies must stay
 * untouched while the member edits. `saveRefusal` belongs before `body`, because `body` leaves out
 * an amount it cannot read instead of reporting it. The remaining functions derive the sheet's
 * texts and dropdown options from the same state and the loaded lists.
 */
#include "ReceiptFormRules.h"

#include "AppLanguage.h"
#include "DateTexts.h"
#include "FinanceMoney.h"
#include "FinanceMonthKey.h"
#include "Localizer.h"
#include "ShanghaiCalendar.h"

#include <QDate>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

QString receiptMonthDot(const QDateTime &month)
{
    return financeMonthKey(month).replace(QLatin1Char('-'), QLatin1Char('.'));
}

// Both ends are read as Shanghai calendar dates, so an instant near midnight falls in the month it
// has there, whatever the device's time zone. The day is set to 1 at each end because only year
// and month count.
FinanceReportSelection monthsBetween(const QDateTime &first, const QDateTime &last)
{
    const QDate start = ShanghaiCalendar::localDate(first);
    const QDate end = ShanghaiCalendar::localDate(last);
    FinanceReportSelection period;
    period.unit = FinanceReportUnit::Month;
    period.year = start.year();
    period.month = start.month();
    period.day = 1;
    period.endYear = end.year();
    period.endMonth = end.month();
    period.endDay = 1;
    return period;
}

} // namespace

ReceiptFormState ReceiptFormRules::initial(const std::optional<AppReceiptRecord> &row,
                                           const QString &direction, bool collected,
                                           const QDateTime &now)
{
    ReceiptFormState state;
    state.row = row;
    if (row) {
        state.amountText = FinanceMoney::plainYuanText(row->centsAmount());
        state.note = row->note;
        state.projectId = row->projectId.value_or(QString());
        // An instalment still to be confirmed opens dated now and, on the next line, as settled;
        // its own date stays in the row, where `plannedDate` finds it. A record without a date
        // also starts at now.
        state.occurredOn = row->derived || !row->occurredOn ? now : *row->occurredOn;
        state.collected = row->derived ? true : row->collected;
        state.direction = row->direction;
        state.category = row->category;
        state.taskId = row->taskId;
        state.counterparty = row->counterparty;
        state.paymentMethod = row->paymentMethod;
    } else {
        state.occurredOn = now;
        state.collected = collected;
        state.direction = direction;
        state.category = QStringLiteral("其它");
    }
    // A record that already names a counterparty starts as touched, as if the member had typed the
    // name.
    state.counterpartyTouched = !state.counterparty.isEmpty();
    // A missing or unreadable start month falls back to the form's date, and a missing end month
    // to the start. A new record dated in May 2025 therefore gets May 2025 to May 2025, ready for
    // when monthly allocation is switched on.
    const QDateTime start = parseFinanceMonthKey(row ? row->allocationStartMonth : QString())
                                .value_or(state.occurredOn);
    const QDateTime end
        = parseFinanceMonthKey(row ? row->allocationEndMonth : QString()).value_or(start);
    state.allocationMonthly = row && row->allocationMethod == QLatin1String("monthly");
    state.allocationPeriod = monthsBetween(start, end);
    state.savedAllocation = row
        ? std::array<QString, 3> {row->allocationMethod, row->allocationStartMonth,
                                  row->allocationEndMonth}
        : std::array<QString, 3> {QStringLiteral("cash"), {}, {}};
    // The order matters: `saveRefusal` and `body` read this array by index, with 1 the category, 2
    // the task, 3 the counterparty and 4 the payment method. `hasChanges` builds its array in the
    // same order.
    state.savedExtra
        = {state.direction, state.category, state.taskId, state.counterparty, state.paymentMethod};
    // The copies are taken from the finished form, not from the row, so the defaults filled in
    // above do not count as changes when the sheet opens.
    state.savedAmountText = state.amountText;
    state.savedNote = state.note;
    state.savedProjectId = state.projectId;
    state.savedOccurredOn = state.occurredOn;
    state.savedCollected = state.collected;
    return state;
}

std::array<QString, 3> ReceiptFormRules::allocationFields(const ReceiptFormState &state)
{
    if (!state.allocationMonthly)
        return {QStringLiteral("cash"), {}, {}};
    const QDateTime start = state.allocationPeriod.startDate();
    const QDateTime end = state.allocationPeriod.endDate();
    // The two ends may have been picked in either order. A period from May back to March still
    // gives the March key first and the May key second.
    return {QStringLiteral("monthly"), financeMonthKey(std::min(start, end)),
            financeMonthKey(std::max(start, end))};
}

bool ReceiptFormRules::hasChanges(const ReceiptFormState &state, bool showsAmount)
{
    // Compares what would be sent, not the raw period: while allocation is off, moving the months
    // changes nothing here, since both month fields stay empty.
    if (allocationFields(state) != state.savedAllocation)
        return true;
    const std::array<QString, 5> extra {state.direction, state.category, state.taskId,
                                        state.counterparty, state.paymentMethod};
    if (extra != state.savedExtra)
        return true;
    // Amounts are compared as text, so typing 12.0 over 12 counts as a change although the value
    // is the same.
    if (showsAmount && state.amountText != state.savedAmountText)
        return true;
    if (state.note != state.savedNote || state.projectId != state.savedProjectId
        || state.collected != state.savedCollected)
        return true;
    // A shift of less than a minute in either direction is ignored: 59,999 ms is no change, 60,000
    // ms is one. `body` does not use this test; it goes by `occurredOnExplicit`.
    return std::llabs(state.occurredOn.msecsTo(state.savedOccurredOn)) >= 60'000;
}

QString ReceiptFormRules::title(const ReceiptFormState &state)
{
    if (!state.row)
        return QStringLiteral("记一笔");
    return state.row->derived ? QStringLiteral("确认分期收款") : QStringLiteral("流水详情");
}

QString ReceiptFormRules::statusText(const ReceiptFormState &state)
{
    if (state.isExpense())
        return state.collected ? QStringLiteral("已付款") : QStringLiteral("待付款");
    return state.collected ? QStringLiteral("已收款") : QStringLiteral("待收款");
}

QStringList ReceiptFormRules::statusOptions(const ReceiptFormState &state)
{
    if (state.isExpense())
        return {QStringLiteral("待付款"), QStringLiteral("已付款")};
    return {QStringLiteral("待收款"), QStringLiteral("已收款")};
}

QString ReceiptFormRules::dateTitle(const ReceiptFormState &state)
{
    if (state.isExpense())
        return state.collected ? QStringLiteral("付款日期") : QStringLiteral("预计付款日");
    return state.collected ? QStringLiteral("到账日期") : QStringLiteral("预计收款日");
}

QString ReceiptFormRules::allocationPeriodText(const FinanceReportSelection &period)
{
    const QDateTime start = period.startDate();
    const QDateTime end = period.endDate();
    if (start == end)
        return period.label();
    const QDateTime early = std::min(start, end);
    const QDateTime late = std::max(start, end);
    const QDate first = ShanghaiCalendar::localDate(early);
    const QDate last = ShanghaiCalendar::localDate(late);
    if (first.year() == last.year()) {
        // The year once, the two months in the interface language's own forms.
        const QLocale locale = currentAppLocale();
        const QString monthKey = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "M月"));
        // The year is filled in first, then both months in a single call. With the Chinese
        // pattern, March to May 2025 reads 2025年3月—5月.
        return Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "%1年%2—%3")), locale)
            .arg(first.year())
            .arg(DateTexts::formatLocalizedDay(first, monthKey, locale),
                 DateTexts::formatLocalizedDay(last, monthKey, locale));
    }
    return receiptMonthDot(start) + QStringLiteral("—") + receiptMonthDot(end);
}

std::optional<QDateTime> ReceiptFormRules::plannedDate(const ReceiptFormState &state)
{
    if (!state.row || !state.collected)
        return std::nullopt;
    // The record's own planned date wins. An instalment not yet confirmed falls back to the row's
    // date, because the form's date was started at now and no longer tells when it was planned.
    if (state.row->plannedOn)
        return state.row->plannedOn;
    if (state.row->derived)
        return state.row->occurredOn;
    return std::nullopt;
}

bool ReceiptFormRules::showsAllocation(const ReceiptFormState &state, bool showsAmount)
{
    // Looks at the stored method, not the form's switch, so an income record saved as monthly
    // keeps its allocation row even after the member turns allocation off.
    const bool monthlyRecord = state.row && state.row->allocationMethod == QLatin1String("monthly");
    return (state.isExpense() || monthlyRecord) && showsAmount && !state.isDerived();
}

QString ReceiptFormRules::projectLabel(const ReceiptFormState &state,
                                       const QList<AccountProject> &projects)
{
    for (const AccountProject &project : projects) {
        if (project.id == state.projectId)
            return project.name;
    }
    // The project may be absent from the list, so the name stored with the record is used while
    // the form still points to that project. The separate check for a present id keeps a record
    // without a project from matching through the empty string.
    if (state.row && state.row->projectId.value_or(QString()) == state.projectId
        && state.row->projectId && state.row->project)
        return *state.row->project;
    return Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "公共收支")));
}

QList<KelvraChoiceItem> ReceiptFormRules::projectOptions(const ReceiptFormState &state,
                                                         const QList<AccountProject> &projects)
{
    QList<KelvraChoiceItem> options {{QString(), QStringLiteral("公共收支"), true}};
    bool listed = false;
    for (const AccountProject &project : projects) {
        const QString customer = project.customer.trimmed();
        options.append(
            {project.id,
             customer.isEmpty() ? project.name : project.name + QStringLiteral(" · ") + customer,
             false});
        listed = listed || project.id == state.projectId;
    }
    // The current project stays selectable when the list lacks it; otherwise the dropdown would
    // have no entry for the form's value.
    if (!state.projectId.isEmpty() && !listed)
        options.append({state.projectId, projectLabel(state, projects), false});
    return options;
}

bool ReceiptFormRules::isTaskChoiceVisible(const AppFinanceTaskChoice &choice,
                                           const QString &projectId)
{
    // With no project chosen every task is offered; with one chosen, only that project's tasks.
    // The options, the shown value and the save check all share this rule, so they agree on what
    // is on offer.
    return projectId.isEmpty() || choice.projectId == projectId;
}

QList<KelvraChoiceItem> ReceiptFormRules::taskOptions(const ReceiptFormState &state,
                                                      const QList<AppFinanceTaskChoice> &choices)
{
    QList<KelvraChoiceItem> options {{QString(), QStringLiteral("不关联任务"), true}};
    for (const AppFinanceTaskChoice &choice : choices) {
        if (isTaskChoiceVisible(choice, state.projectId))
            options.append({choice.id, choice.title, false});
    }
    return options;
}

QString ReceiptFormRules::taskValue(const ReceiptFormState &state,
                                    const QList<AppFinanceTaskChoice> &choices)
{
    if (state.taskId.isEmpty())
        return QStringLiteral("不关联任务");
    for (const AppFinanceTaskChoice &choice : choices) {
        if (isTaskChoiceVisible(choice, state.projectId) && choice.id == state.taskId)
            return choice.title;
    }
    // Reached when the linked task is not among the visible choices, for instance while that list
    // is still empty. The link is then shown by the record's stored title, or by a general text on
    // a new record.
    return state.row ? state.row->taskTitle : QStringLiteral("已关联任务");
}

QStringList ReceiptFormRules::categoryOptions(const ReceiptFormState &state,
                                              const QStringList &categories)
{
    QStringList options = categories;
    // A category that is no longer in the list is added at the end, so the record's current value
    // can still be shown and kept. An empty one adds nothing.
    if (!state.category.isEmpty() && !options.contains(state.category))
        options << state.category;
    return options;
}

QList<KelvraChoiceItem> ReceiptFormRules::payerOptions(const QList<AppCustomerRecord> &customers,
                                                       const QList<AccountProject> &projects)
{
    QSet<QString> seen;
    QStringList names;
    // A name of spaces alone is no name: the list would offer a blank row.
    const auto take = [&seen, &names](const QString &name) {
        // Only the blank test trims. Names are stored and compared exactly as given, so two that
        // differ by a trailing space both appear.
        if (!name.trimmed().isEmpty() && !seen.contains(name)) {
            seen.insert(name);
            names << name;
        }
    };
    for (const AppCustomerRecord &customer : customers)
        take(customer.name);
    for (const AccountProject &project : projects)
        take(project.customer);
    // Sorts by whole code points. Plain `QString` comparison goes by UTF-16 units and would put
    // U+20000, whose first unit is 0xD840, before U+FF01; here U+FF01 comes first. The order does
    // not depend on the interface language.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const QList<uint> x = a.toUcs4();
        const QList<uint> y = b.toUcs4();
        return std::lexicographical_compare(x.cbegin(), x.cend(), y.cbegin(), y.cend());
    });
    QList<KelvraChoiceItem> options {{QString(), QStringLiteral("未填写"), true}};
    // A payer's id is the name itself, so the empty id is free to mean none and `manualPayerId`
    // marks the entry for typing a name.
    for (const QString &name : std::as_const(names))
        options.append({name, name, false});
    options.append({manualPayerId(), QStringLiteral("手动填写…"), true});
    return options;
}

QStringList ReceiptFormRules::paymentMethods()
{
    return {QStringLiteral("未填写"), QStringLiteral("银行转账"), QStringLiteral("微信"),
            QStringLiteral("支付宝"), QStringLiteral("现金"),     QStringLiteral("其它")};
}

std::optional<QString> ReceiptFormRules::saveRefusal(const ReceiptFormState &state,
                                                     const ReceiptFormRights &rights,
                                                     const QList<AppFinanceTaskChoice> &choices)
{
    const bool amountChanged = !state.row || state.amountText != state.savedAmountText;
    if (rights.showsAmount && amountChanged && !FinanceMoney::parseAmount(state.amountText))
        return QStringLiteral("请填写大于0的金额，最多两位小数");
    // A project change is checked too, because it alters which tasks are visible: moving an
    // expense to another project while keeping the old project's task is refused. An untouched
    // link passes even if the task is no longer offered. On a new record the saved task is empty,
    // so any chosen task is checked.
    if (state.isExpense() && !state.taskId.isEmpty()
        && (state.taskId != state.savedExtra[2] || state.projectId != state.savedProjectId)) {
        const bool offered
            = std::any_of(choices.cbegin(), choices.cend(), [&state](const auto &choice) {
                  return isTaskChoiceVisible(choice, state.projectId) && choice.id == state.taskId;
              });
        if (!offered)
            return QStringLiteral("关联任务已变化，请重新选择");
    }
    return std::nullopt;
}

FinanceTransactionRequest ReceiptFormRules::body(const ReceiptFormState &state,
                                                 const ReceiptFormRights &rights,
                                                 const QString &requestId)
{
    FinanceTransactionRequest request;
    const bool isNew = !state.row;
    const bool derived = state.isDerived();
    const std::array<QString, 3> allocation = allocationFields(state);
    // Task and category belong to expenses only. For income both are emptied here, so whatever the
    // form still holds from an earlier expense choice is not sent.
    const QString taskId = state.isExpense() ? state.taskId : QString();
    const QString category = state.isExpense() ? state.category : QString();
    // The direction goes out only with a new record; an edit carries the version instead.
    if (isNew) {
        request.direction = state.direction;
        request.requestId = requestId;
    } else {
        request.version = state.row->version;
    }
    if (isNew || state.projectId != state.savedProjectId)
        request.projectId = state.projectId;
    if (isNew || state.taskId != state.savedExtra[2])
        request.taskId = taskId;
    if (isNew || state.note != state.savedNote)
        request.note = state.note;
    if (isNew || state.category != state.savedExtra[1])
        request.category = category;
    if (isNew || state.counterparty != state.savedExtra[3])
        request.counterparty = state.counterparty;
    if (isNew || state.paymentMethod != state.savedExtra[4])
        request.paymentMethod = state.paymentMethod;
    // An edit sends its date only when it was marked explicit, so the now that `initial` gives an
    // instalment is not sent by itself. A new record sends its date together with the flag,
    // whichever value that has.
    if (isNew || state.occurredOnExplicit) {
        request.occurredOn = state.occurredOn.toMSecsSinceEpoch();
        request.occurredOnExplicit = state.occurredOnExplicit;
    }
    // Confirming an instalment must state that it is settled. The form opened with that value
    // already, so the comparison alone would find no change and leave it out.
    if (isNew || derived || state.collected != state.savedCollected)
        request.settled = derived ? true : state.collected;
    // The three fields travel together: going from monthly to cash sends the method along with two
    // empty months.
    if (isNew || allocation != state.savedAllocation) {
        request.allocationMethod = allocation[0];
        request.allocationStartMonth = allocation[1];
        request.allocationEndMonth = allocation[2];
    }
    // An instalment sends its amount even when unchanged. Text that does not parse leaves the
    // amount unset.
    if (rights.canEditAmount && (isNew || derived || state.amountText != state.savedAmountText)) {
        if (const std::optional<qint64> cents = FinanceMoney::parseAmount(state.amountText))
            request.amountCents = *cents;
    }
    return request;
}

ReceiptFormRights ReceiptFormRules::rightsFor(const ReceiptFormRights &member,
                                              const std::optional<AppReceiptRecord> &row)
{
    ReceiptFormRights rights = member;
    if (row && !row->amountVisible) {
        rights.showsAmount = false;
        rights.canEditAmount = false;
    }
    // Editing requires seeing, also for a new record, where the check above does not apply. `body`
    // can therefore test `canEditAmount` alone. Rights are only ever taken away here, never added.
    rights.canEditAmount = rights.canEditAmount && rights.showsAmount;
    return rights;
}
