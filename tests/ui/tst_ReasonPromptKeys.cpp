/*
 * Runs a live MacReasonPrompt through a table of key presses and counts how often its two signals
 * fire. Qt Test calls keys() once per row from keys_data(), with a fresh prompt each time, so no
 * row depends on another. Inside a run the order counts: the spies are attached, the reason and
 * busy state are set, the window is exposed, and then the key is sent.
 */
#include "MacReasonPrompt.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QtTest>

// The reason prompt's keys, typed into its field: Return confirms a valid reason, Escape
// cancels, Shift+Return breaks the line, and nothing acts while the caller's operation runs.
class ReasonPromptKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<int>("confirms");
        QTest::addColumn<int>("cancels");
        // An int rather than the enum, because a value streamed into a row must have the type its
        // column was declared with; the key codes are cast for the same reason.
        const int none = Qt::NoModifier;
        QTest::newRow("Return confirms")
            << int(Qt::Key_Return) << none << "客户取消" << false << 1 << 0;
        QTest::newRow("Enter confirms")
            << int(Qt::Key_Enter) << none << "客户取消" << false << 1 << 0;
        QTest::newRow("Return on a blank reason")
            << int(Qt::Key_Return) << none << " \n " << false << 0 << 0;
        QTest::newRow("Shift+Return breaks the line")
            << int(Qt::Key_Return) << int(Qt::ShiftModifier) << "客户取消" << false << 0 << 0;
        QTest::newRow("Escape cancels")
            << int(Qt::Key_Escape) << none << "客户取消" << false << 0 << 1;
        QTest::newRow("Return while busy")
            << int(Qt::Key_Return) << none << "客户取消" << true << 0 << 0;
        QTest::newRow("Escape while busy")
            << int(Qt::Key_Escape) << none << "客户取消" << true << 0 << 0;
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, reason);
        QFETCH(bool, busy);
        QFETCH(int, confirms);
        QFETCH(int, cancels);
        MacReasonPrompt prompt(QStringLiteral("终止原因"), 40, QStringLiteral("终止中…"));
        QSignalSpy confirmed(&prompt, &MacReasonPrompt::confirmed);
        QSignalSpy cancelled(&prompt, &MacReasonPrompt::cancelled);
        prompt.setReason(reason);
        prompt.setBusy(busy);
        prompt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&prompt));
        auto *field = prompt.findChild<QPlainTextEdit *>();
        // A busy prompt disables its field, so the key goes to the prompt itself.
        QWidget *target = busy ? static_cast<QWidget *>(&prompt) : field;
        // The key press and release are handled before this returns, so the counts below are read
        // without waiting.
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(confirmed.count(), confirms);
        QCOMPARE(cancelled.count(), cancels);
        // The Shift row's starting text has no line break, so a newline found here can only come
        // from the key.
        if (modifiers & Qt::ShiftModifier)
            QVERIFY(prompt.reason().contains(QLatin1Char('\n')));
    }
};

QTEST_MAIN(ReasonPromptKeysTest)
#include "tst_ReasonPromptKeys.moc"
