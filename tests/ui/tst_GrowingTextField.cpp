/*
 * Puts a text field 200 px wide in a shown window and checks how its height follows its text, then
 * what typing reports. The first test takes its cases from the data slot of the same name: it
 * measures the field while empty, sets the text, lets events run and compares the new height with
 * that measure. The second tells text set by code apart from text typed with keys.
 */
#include "GrowingTextField.h"
#include "PlainInputFieldStyle.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

class tst_GrowingTextField : public QObject
{
    Q_OBJECT
private slots:
    void growsUpToItsLines_data();
    void growsUpToItsLines();
    void typedTextIsEditedAndReturnEndsNoLine();
};

void tst_GrowingTextField::growsUpToItsLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<int>("shownLines");
    QTest::addColumn<bool>("scrolls");

    const QString oneLine = QStringLiteral("剪辑");
    // At the 200 px width used below, twenty of these characters need two lines and eighty need
    // more than two.
    const QString twoLines = QString(QStringLiteral("剪")).repeated(20);
    const QString manyLines = QString(QStringLiteral("剪")).repeated(80);
    QTest::newRow("empty") << QString() << 2 << 1 << false;
    QTest::newRow("one line") << oneLine << 2 << 1 << false;
    QTest::newRow("wraps to two") << twoLines << 2 << 2 << false;
    QTest::newRow("longer stops at two and scrolls") << manyLines << 2 << 2 << true;
    QTest::newRow("one line at most") << twoLines << 1 << 1 << true;
}

void tst_GrowingTextField::growsUpToItsLines()
{
    QFETCH(QString, text);
    QFETCH(int, maxLines);
    QFETCH(int, shownLines);
    QFETCH(bool, scrolls);

    QWidget window;
    GrowingTextField field(maxLines, &window);
    PlainInputFieldStyle::apply(&field, QColor(Qt::black));
    field.setGeometry(0, 0, 200, field.sizeHint().height());
    window.resize(200, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const double lineHeight = QFontMetricsF(field.font()).lineSpacing();
    // Measured before any text is set, because the later heights are judged by their growth over
    // this one.
    const int oneLineHeight = field.height();

    field.setText(text);
    QCoreApplication::processEvents();
    // Two shown lines must add one line spacing, one shown line nothing; the 1 px margin absorbs
    // the rounding of a fractional spacing.
    QVERIFY(qAbs(field.height() - oneLineHeight - (shownLines - 1) * lineHeight) <= 1);
    QCOMPARE(field.sizeHint().height(), field.height());
    QCOMPARE(field.verticalScrollBar()->maximum() > 0, scrolls);
    // Text past the limit has a scroll range, yet the bar itself stays hidden.
    QVERIFY(!field.verticalScrollBar()->isVisible());

    // Emptied again, it is one line high.
    field.setText(QString());
    QCoreApplication::processEvents();
    QCOMPARE(field.height(), oneLineHeight);
}

void tst_GrowingTextField::typedTextIsEditedAndReturnEndsNoLine()
{
    QWidget window;
    GrowingTextField field(2, &window);
    field.resize(200, field.sizeHint().height());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy edited(&field, &GrowingTextField::textEdited);

    field.setText(QStringLiteral("无"));
    field.setText(QStringLiteral("无"));
    QCOMPARE(edited.size(), 0);

    field.setFocus();
    field.moveCursor(QTextCursor::End);
    QTest::keyClicks(&field, QStringLiteral("ab"));
    QTest::keyClick(&field, Qt::Key_Return);
    QTest::keyClick(&field, Qt::Key_Enter);
    QCOMPARE(field.text(), QStringLiteral("无ab"));
    // The letters a and b report once each; Return and Enter add neither text nor a report.
    QCOMPARE(edited.size(), 2);
    QCOMPARE(edited.last().first().toString(), QStringLiteral("无ab"));

    // Deleting every character is an edit to the empty text.
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Delete);
    QCOMPARE(edited.last().first().toString(), QString());
}

QTEST_MAIN(tst_GrowingTextField)
#include "tst_GrowingTextField.moc"
