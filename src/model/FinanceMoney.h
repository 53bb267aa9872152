#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

class QLocale;
struct AppReceiptRecord;

// Money of the finance ledger: integer cents, never floating point.
class FinanceMoney
{
public:
    // The largest amount a save accepts: 9,999,999,999.99 yuan.
    static constexpr qint64 maximumCents = 999'999'999'999;

    // "¥" and the yuan in the locale's decimal style (grouping and decimal point), two fraction
    // digits only when the cents are not whole yuan; a negative amount keeps its minus sign
    // after the "¥".
    static QString yuanText(qint64 cents, const QLocale &locale);
    // The same in the default locale.
    static QString yuanText(qint64 cents);
    // The typed amount in cents: ASCII digits with at most two decimals after a point, greater
    // than zero and at most the maximum; none for anything else.
    static std::optional<qint64> parseAmount(const QString &text);
    // The yuan as the record sheet's field shows them: "." as the point, no grouping, no
    // trailing zeros ("12.5", "12", "0.05", "-1.5").
    static QString plainYuanText(qint64 cents);
    // The shortest decimal text that reads back as cents / 100 as a double, with at least one
    // fractional digit ("1234.5", "100.0"); only the ledger's search uses it.
    static QString searchAmountText(qint64 cents);

    // The ledger's status word of a record: 已收, 待收, 已付 or 待付.
    static QString statusWord(const AppReceiptRecord &record);
    // Settled income is green, an open record red, a settled expense muted.
    enum class StatusTone { Green, Danger, Muted };
    static StatusTone statusTone(const AppReceiptRecord &record);
    // "−" (U+2212) for a settled expense, "+" for settled income, nothing for an open record.
    static QString amountSign(const AppReceiptRecord &record);
};
