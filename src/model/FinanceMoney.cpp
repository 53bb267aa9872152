/*
 * Converts amounts between integer cents and text, and picks the status word, tone and sign a
 * ledger record is shown with. The formatters for yuan split the unsigned magnitude into yuan and
 * cents and put the sign back last, whereas the search text goes through a double. Parsing works
 * on digit strings, so no rounding can creep in.
 */
#include "FinanceMoney.h"

#include "AppReceiptRecord.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

quint64 magnitudeOf(qint64 cents)
{
    // Negating cents + 1 avoids overflow at the smallest qint64: -5 becomes 4 + 1.
    return cents < 0 ? quint64(-(cents + 1)) + 1 : quint64(cents);
}

} // namespace

QString FinanceMoney::yuanText(qint64 cents, const QLocale &locale)
{
    const quint64 magnitude = magnitudeOf(cents);
    const quint64 yuan = magnitude / 100;
    const quint64 fraction = magnitude % 100;
    QString number = locale.toString(qulonglong(yuan));
    if (fraction != 0)
        number += locale.decimalPoint() + QString::asprintf("%02llu", qulonglong(fraction));
    if (cents < 0)
        number.prepend(locale.negativeSign());
    return QStringLiteral("¥") + number;
}

QString FinanceMoney::yuanText(qint64 cents)
{
    return yuanText(cents, QLocale());
}

std::optional<qint64> FinanceMoney::parseAmount(const QString &text)
{
    // The whole part is required and signs, grouping and currency marks are refused: "5.", ".5",
    // "-1" and "1,000" do not match.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]+)(?:\\.([0-9]{1,2}))?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    QString whole = match.captured(1);
    // Leading zeros must go before the length check, which would otherwise refuse "000000000012".
    // One digit is kept, so "000" becomes "0".
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    // Eleven digits of yuan are past the cap whatever follows.
    if (whole.size() > 10)
        return std::nullopt;
    QString fraction = match.captured(2);
    // Pads on the right, as the first digit is tenths: "12.5" gives "50" and 1250 cents, "12"
    // gives "00".
    while (fraction.size() < 2)
        fraction += QLatin1Char('0');
    // Ten digits at most cannot overflow: 9999999999.99 gives 999'999'999'999, exactly the cap.
    const qint64 cents = whole.toLongLong() * 100 + fraction.toLongLong();
    if (cents <= 0 || cents > maximumCents)
        return std::nullopt;
    return cents;
}

QString FinanceMoney::plainYuanText(qint64 cents)
{
    const quint64 magnitude = magnitudeOf(cents);
    QString text = QString::number(qulonglong(magnitude / 100));
    const quint64 fraction = magnitude % 100;
    if (fraction != 0) {
        QString digits = QString::asprintf("%02llu", qulonglong(fraction));
        // One chop is enough, since a fraction of 00 never gets here: 1250 gives "12.5", 1205
        // gives "12.05".
        if (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    if (cents < 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

QString FinanceMoney::searchAmountText(qint64 cents)
{
    const double yuan = double(cents) / 100.0;
    QString text = QString::number(yuan, 'g', QLocale::FloatingPointShortest);
    // The 'g' format may choose an exponent for large values; 'f' writes the same value in plain
    // digits.
    if (text.contains(QLatin1Char('e')) || text.contains(QLatin1Char('E')))
        text = QString::number(yuan, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

QString FinanceMoney::statusWord(const AppReceiptRecord &record)
{
    if (record.isExpense())
        return record.collected ? QStringLiteral("已付") : QStringLiteral("待付");
    return record.collected ? QStringLiteral("已收") : QStringLiteral("待收");
}

FinanceMoney::StatusTone FinanceMoney::statusTone(const AppReceiptRecord &record)
{
    // Tested before the kind of record, so open expenses and open income share one tone.
    if (!record.collected)
        return StatusTone::Danger;
    return record.isExpense() ? StatusTone::Muted : StatusTone::Green;
}

QString FinanceMoney::amountSign(const AppReceiptRecord &record)
{
    if (!record.collected)
        return {};
    return record.isExpense() ? QStringLiteral("\u2212") : QStringLiteral("+");
}
