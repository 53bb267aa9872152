/*
 * Checks how amounts in cents become text, how typed text becomes cents, and how a record's
 * direction and collected flag decide its status word, tone and sign. Amounts stay in 64-bit
 * integers throughout, and the expected texts go up to the limits of that type. Most tests are
 * pairs in which a _data method fills a table and the method of the same name runs once per row;
 * the last one checks a record's fallback from whole yuan to cents.
 */
#include "AppReceiptRecord.h"
#include "FinanceMoney.h"
#include "FinanceSamples.h"

#include <QLocale>
#include <QtTest>

#include <limits>

class tst_FinanceMoney : public QObject
{
    Q_OBJECT

private slots:
    void yuanText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("text");
        // Both locales must give identical texts. The tag in front of each row name keeps the
        // names distinct, so a failure shows which locale it came from.
        for (const QString &locale : {QStringLiteral("zh_CN"), QStringLiteral("en_US")}) {
            const QByteArray tag = locale.toLatin1() + ' ';
            QTest::newRow(tag + "zero") << locale << qint64(0) << QStringLiteral("¥0");
            // An amount with a fraction always has two decimals, as in ¥0.05 and ¥0.10, while
            // whole yuan have none, as in ¥1.
            QTest::newRow(tag + "five cents") << locale << qint64(5) << QStringLiteral("¥0.05");
            QTest::newRow(tag + "ten cents") << locale << qint64(10) << QStringLiteral("¥0.10");
            QTest::newRow(tag + "1.50") << locale << qint64(150) << QStringLiteral("¥1.50");
            QTest::newRow(tag + "whole yuan") << locale << qint64(100) << QStringLiteral("¥1");
            QTest::newRow(tag + "grouped")
                << locale << qint64(123456789) << QStringLiteral("¥1,234,567.89");
            QTest::newRow(tag + "thousand") << locale << qint64(100000) << QStringLiteral("¥1,000");
            // The minus stands between the currency sign and the digits, and it is the ASCII
            // hyphen. This differs from the U+2212 that amountSign returns.
            QTest::newRow(tag + "negative") << locale << qint64(-150) << QStringLiteral("¥-1.50");
            // Dividing -5 by 100 in integers gives 0 and loses the sign, so the minus has to be
            // taken from the cents and not from the whole yuan.
            QTest::newRow(tag + "negative cents")
                << locale << qint64(-5) << QStringLiteral("¥-0.05");
            // Past what a double holds exactly: the digits stay exact.
            QTest::newRow(tag + "largest") << locale << std::numeric_limits<qint64>::max()
                                           << QStringLiteral("¥92,233,720,368,547,758.07");
            // The smallest value has no positive counterpart in qint64: its magnitude is one more
            // than the largest value, so a plain negation would overflow. Hence the last digit is
            // 8 here and 7 in the row above.
            QTest::newRow(tag + "smallest") << locale << std::numeric_limits<qint64>::min()
                                            << QStringLiteral("¥-92,233,720,368,547,758.08");
        }
        // The locale's own grouping and decimal point.
        QTest::newRow("de_DE") << QStringLiteral("de_DE") << qint64(123456789)
                               << QStringLiteral("¥1.234.567,89");
    }
    void yuanText()
    {
        QFETCH(QString, locale);
        QFETCH(qint64, cents);
        QFETCH(QString, text);
        QCOMPARE(FinanceMoney::yuanText(cents, QLocale(locale)), text);
    }

    void parseAmount_data()
    {
        QTest::addColumn<QString>("text");
        // -1 can serve as the mark for refusal because zero and negative amounts are themselves
        // refused, so no accepted text yields it.
        QTest::addColumn<qint64>("cents"); // -1: refused
        QTest::newRow("whole") << QStringLiteral("12") << qint64(1200);
        QTest::newRow("one decimal") << QStringLiteral("12.5") << qint64(1250);
        QTest::newRow("five cents") << QStringLiteral("0.05") << qint64(5);
        QTest::newRow("trimmed") << QStringLiteral("  8.00 \n") << qint64(800);
        // Fifteen digits, more than the cap has, yet the value is only 12 yuan: the limit applies
        // to the value and not to the length of the text.
        QTest::newRow("leading zeros") << QStringLiteral("000000000000012") << qint64(1200);
        // The highest accepted amount is 9999999999.99 yuan, or 999999999999 cents. The next two
        // rows give the first amount beyond it, once without and once with decimals.
        QTest::newRow("cap") << QStringLiteral("9999999999.99") << qint64(999999999999);
        QTest::newRow("past the cap") << QStringLiteral("10000000000") << qint64(-1);
        QTest::newRow("one cent past the cap") << QStringLiteral("10000000000.00") << qint64(-1);
        // 23 digits don't fit in a qint64, which holds at most 19. The text must be refused and
        // not wrap round to some smaller amount.
        QTest::newRow("past 64 bits") << QStringLiteral("99999999999999999999999") << qint64(-1);
        QTest::newRow("zero") << QStringLiteral("0") << qint64(-1);
        QTest::newRow("zero cents") << QStringLiteral("0.00") << qint64(-1);
        // A decimal point needs a digit on both sides, and at most two digits may follow it; a
        // third is refused, not rounded.
        QTest::newRow("leading point") << QStringLiteral(".5") << qint64(-1);
        QTest::newRow("trailing point") << QStringLiteral("5.") << qint64(-1);
        QTest::newRow("three decimals") << QStringLiteral("1.234") << qint64(-1);
        QTest::newRow("negative") << QStringLiteral("-3") << qint64(-1);
        QTest::newRow("plus sign") << QStringLiteral("+3") << qint64(-1);
        // Grouping is refused even though yuanText writes it, so a displayed ¥1,000 can't be fed
        // back unchanged.
        QTest::newRow("grouped") << QStringLiteral("1,000") << qint64(-1);
        // Only ASCII digits count. A check such as QChar::isDigit would let these two rows
        // through, as it accepts decimal digits of other scripts.
        QTest::newRow("full-width") << QStringLiteral("１２") << qint64(-1);
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("١٢") << qint64(-1);
        QTest::newRow("empty") << QString() << qint64(-1);
        QTest::newRow("blank") << QStringLiteral("   ") << qint64(-1);
        QTest::newRow("exponent") << QStringLiteral("1e3") << qint64(-1);
        QTest::newRow("inner space") << QStringLiteral("1 000") << qint64(-1);
    }
    void parseAmount()
    {
        QFETCH(QString, text);
        QFETCH(qint64, cents);
        const std::optional<qint64> parsed = FinanceMoney::parseAmount(text);
        // A refusal is an empty optional, so a failure prints the cents that were wrongly
        // accepted. value_or keeps the message valid when there is no value.
        if (cents < 0)
            QVERIFY2(!parsed, qPrintable(QString::number(parsed.value_or(0))));
        else
            QCOMPARE(parsed, std::optional(cents));
    }

    void plainAndSearchTexts_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("search");
        // Neither text has a currency sign or grouping, and trailing zeros are cut. They differ
        // for whole yuan, where the search text keeps one decimal: 1200 cents give 12 and 12.0.
        QTest::newRow("1250") << qint64(1250) << QStringLiteral("12.5") << QStringLiteral("12.5");
        QTest::newRow("1200") << qint64(1200) << QStringLiteral("12") << QStringLiteral("12.0");
        QTest::newRow("5") << qint64(5) << QStringLiteral("0.05") << QStringLiteral("0.05");
        QTest::newRow("123456") << qint64(123456) << QStringLiteral("1234.56")
                                << QStringLiteral("1234.56");
        QTest::newRow("123450") << qint64(123450) << QStringLiteral("1234.5")
                                << QStringLiteral("1234.5");
        QTest::newRow("-150") << qint64(-150) << QStringLiteral("-1.5") << QStringLiteral("-1.5");
        QTest::newRow("10000") << qint64(10000) << QStringLiteral("100") << QStringLiteral("100.0");
        QTest::newRow("large") << qint64(999999999999) << QStringLiteral("9999999999.99")
                               << QStringLiteral("9999999999.99");
    }
    void plainAndSearchTexts()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, plain);
        QFETCH(QString, search);
        QCOMPARE(FinanceMoney::plainYuanText(cents), plain);
        QCOMPARE(FinanceMoney::searchAmountText(cents), search);
    }

    void statuses_data()
    {
        QTest::addColumn<QString>("direction");
        QTest::addColumn<bool>("collected");
        QTest::addColumn<QString>("word");
        // The tone is stored as an int, and the result is cast the same way, so the table needs no
        // metatype for the enum.
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("sign");
        using Tone = FinanceMoney::StatusTone;
        QTest::newRow("paid expense") << QStringLiteral("expense") << true << QStringLiteral("已付")
                                      << int(Tone::Muted) << QStringLiteral("\u2212");
        // Open entries share the Danger tone and an empty sign in both directions; only the word
        // differs.
        QTest::newRow("open expense") << QStringLiteral("expense") << false
                                      << QStringLiteral("待付") << int(Tone::Danger) << QString();
        QTest::newRow("received income")
            << QStringLiteral("income") << true << QStringLiteral("已收") << int(Tone::Green)
            << QStringLiteral("+");
        QTest::newRow("open income") << QStringLiteral("income") << false << QStringLiteral("待收")
                                     << int(Tone::Danger) << QString();
        QTest::newRow("unknown direction counts as income")
            << QStringLiteral("refund") << true << QStringLiteral("已收") << int(Tone::Green)
            << QStringLiteral("+");
        // The comparison with expense is case-sensitive, and whatever doesn't match exactly is
        // treated as income: this open entry reads 待收, not 待付.
        QTest::newRow("capitalised expense counts as income")
            << QStringLiteral("Expense") << false << QStringLiteral("待收") << int(Tone::Danger)
            << QString();
    }
    void statuses()
    {
        QFETCH(QString, direction);
        QFETCH(bool, collected);
        QFETCH(QString, word);
        QFETCH(int, tone);
        QFETCH(QString, sign);
        const AppReceiptRecord record
            = financeRecord(QStringLiteral("r"), 500, std::nullopt, direction, collected);
        QCOMPARE(FinanceMoney::statusWord(record), word);
        QCOMPARE(int(FinanceMoney::statusTone(record)), tone);
        QCOMPARE(FinanceMoney::amountSign(record), sign);
    }

    void centsFromWholeYuan()
    {
        // The cents have to be cleared first, since the fallback applies only when they are
        // absent. Then 12 yuan are multiplied by 100.
        AppReceiptRecord record = financeRecord(QStringLiteral("r"), 0, std::nullopt);
        record.amountCents.reset();
        record.amount = 12;
        QCOMPARE(record.centsAmount(), qint64(1200));
    }
};

QTEST_GUILESS_MAIN(tst_FinanceMoney)
#include "tst_FinanceMoney.moc"
