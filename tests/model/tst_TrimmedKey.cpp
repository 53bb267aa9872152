/*
 * Runs each sample text through quickTrimmed() and through QStringView::trimmed(), and requires
 * both to return the same characters from the same place in the source string. Qt's result is the
 * reference, so the rows carry only input and no expected value.
 */
#include "TrimmedKey.h"

#include <QtTest>

class TestTrimmedKey : public QObject
{
    Q_OBJECT

private slots:
    void quickTrimIsQtsTrim_data();
    void quickTrimIsQtsTrim();
};

void TestTrimmedKey::quickTrimIsQtsTrim_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("one letter") << QStringLiteral("a");
    QTest::newRow("one ideograph") << QStringLiteral("茶");
    QTest::newRow("ascii inside") << QStringLiteral("bt-42");
    QTest::newRow("ideographs inside") << QStringLiteral("项目0·茶隐");
    QTest::newRow("ascii and ideograph ends") << QStringLiteral("a 茶");
    QTest::newRow("spaces around") << QStringLiteral("  bt-42 ");
    QTest::newRow("tab and newline") << QStringLiteral("\t茶隐\n");
    QTest::newRow("only blanks") << QStringLiteral(" \t\r\n ");
    QTest::newRow("ideographic space") << QStringLiteral("\u3000茶隐\u3000");
    QTest::newRow("no-break space") << QStringLiteral("\u00a0bt\u00a0");
    QTest::newRow("em space and line separator") << QStringLiteral("\u2003茶\u2028");
    // U+0085 lies beyond ASCII yet counts as whitespace for QChar::isSpace(), so Qt drops it here
    // and leaves one character.
    QTest::newRow("next line") << QStringLiteral("\u0085茶");
    QTest::newRow("fullwidth punctuation ends") << QStringLiteral("（茶）");
    // Each emoji is a surrogate pair in UTF-16, so the end units are lone surrogate halves, which
    // are not spaces and must stay.
    QTest::newRow("emoji ends") << QStringLiteral("\U0001F375茶\U0001F375");
    QTest::newRow("control character") << QStringLiteral("\u0001茶\u007f");
    QTest::newRow("tilde ends") << QStringLiteral("~茶~");
}

// Whatever the text, the quick trim gives what Qt's trim gives, the same view of the text.
void TestTrimmedKey::quickTrimIsQtsTrim()
{
    QFETCH(QString, text);
    const QStringView expected = QStringView(text).trimmed();
    const QStringView quick = quickTrimmed(text);
    QCOMPARE(quick, expected);
    // Comparing views compares only their characters. For "only blanks" both are empty and equal
    // wherever they start, so the offsets into text are compared too.
    QCOMPARE(quick.data() - text.constData(), expected.data() - text.constData());
}

QTEST_GUILESS_MAIN(TestTrimmedKey)
#include "tst_TrimmedKey.moc"
