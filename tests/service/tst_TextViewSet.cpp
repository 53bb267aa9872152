#include "TextViewSet.h"

#include <QStringList>
#include <QtTest>

// The set tells texts by their content, not by where they lie, across as many growths of its
// table as a large sync makes.
class TestTextViewSet : public QObject
{
    Q_OBJECT

private slots:
    void contentDecides_data();
    void contentDecides();
};

void TestTextViewSet::contentDecides_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("reserved");

    QStringList ids;
    for (int i = 0; i < 20000; ++i)
        ids << QStringLiteral("bt-%1").arg(i);
    QTest::newRow("twenty thousand ids, the table grown") << ids << 0;
    QTest::newRow("twenty thousand ids, room made ahead") << ids << int(ids.size());
    // Texts alike but for their last unit, their length or a unit beyond the first byte.
    QTest::newRow("near misses")
        << QStringList {QStringLiteral("task-1"), QStringLiteral("task-2"),
                        QStringLiteral("task-"),  QStringLiteral("task-10"),
                        QString(QChar(0x0141)),   QString(QChar(0x4241)),
                        QStringLiteral("AB"),     QString(QChar(0x4241)) + QChar(0x4241)}
        << 0;
    QTest::newRow("the empty text") << QStringList {QString(), QStringLiteral("x")} << 4;
}

void TestTextViewSet::contentDecides()
{
    QFETCH(QStringList, texts);
    QFETCH(int, reserved);
    TextViewSet set;
    if (reserved > 0)
        set.reserve(reserved);
    for (const QString &text : std::as_const(texts))
        QVERIFY2(set.insert(text), qPrintable(text));
    QCOMPARE(set.size(), texts.size());
    // The same texts made again elsewhere are all known; an empty view as well as a null one.
    for (const QString &text : std::as_const(texts)) {
        const QString copy(text.constData(), text.size());
        QVERIFY(copy.isEmpty() || copy.constData() != text.constData());
        QVERIFY2(!set.insert(copy), qPrintable(copy));
    }
    if (texts.contains(QString()))
        QVERIFY(!set.insert(QStringView()));
    QCOMPARE(set.size(), texts.size());
}

QTEST_APPLESS_MAIN(TestTextViewSet)
#include "tst_TextViewSet.moc"
