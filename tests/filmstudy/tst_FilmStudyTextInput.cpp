/*
 * Drives a real FilmStudyTextInput in a shown window through composition, typing, undo, paste,
 * sizing and read-only mode. Before each test init builds a fresh window with the input focused
 * and a second field that can take the focus away, and cleanup deletes it. Input-method events are
 * made by hand in compose and commit, so the host needs no input method. A QSignalSpy on
 * textEdited records what the input reports as edited.
 */
#include "FilmStudyTextInput.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

namespace {

// The preedit text is shown at the cursor but is not part of the document. A further call replaces
// it. sendEvent delivers at once, so the result can be checked on the next line.
void compose(QWidget *input, const QString &preedit)
{
    QInputMethodEvent event(preedit, {});
    QApplication::sendEvent(input, &event);
}

void commit(QWidget *input, const QString &text)
{
    // An event with an empty preedit and a commit string ends the composition and inserts the text
    // in one step.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(input, &event);
}

} // namespace

class tst_FilmStudyTextInput : public QObject
{
    Q_OBJECT

    QWidget *m_window = nullptr;
    // Both fields are children of m_window and are deleted with it. Their pointers are stale after
    // cleanup until init sets them again.
    FilmStudyTextInput *m_input = nullptr;
    QLineEdit *m_other = nullptr;

private slots:
    void init()
    {
        m_window = new QWidget;
        m_window->resize(400, 300);
        m_input = new FilmStudyTextInput(m_window);
        m_input->setGeometry(0, 0, 320, 60);
        m_other = new QLineEdit(m_window);
        m_other->setGeometry(0, 200, 100, 30);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_input->setFocus();
    }
    void cleanup()
    {
        delete m_window;
        m_window = nullptr;
    }

    void openCompositionIsNeitherWrittenNorOverwritten()
    {
        QSignalSpy edits(m_input, &FilmStudyTextInput::textEdited);
        m_input->setBoundText(QStringLiteral("拉片"));
        // Puts the cursor behind the bound text, so that the commit yields 拉片主题 and not the
        // reverse.
        m_input->moveCursor(QTextCursor::End);
        compose(m_input, QStringLiteral("zhu"));
        QVERIFY(m_input->isComposing());
        QCOMPARE(m_input->toPlainText(), QStringLiteral("拉片"));
        QCOMPARE(edits.count(), 0);
        // The form's update while composing leaves the composition alone.
        m_input->setBoundText(QStringLiteral("来自表单"));
        QVERIFY(m_input->isComposing());
        QCOMPARE(m_input->toPlainText(), QStringLiteral("拉片"));
        compose(m_input, QStringLiteral("主题"));
        QCOMPARE(edits.count(), 0);
        commit(m_input, QStringLiteral("主题"));
        QVERIFY(!m_input->isComposing());
        QCOMPARE(edits.count(), 1);
        QCOMPARE(edits.first().first().toString(), QStringLiteral("拉片主题"));
    }

    void finishingCommitsTheComposedText_data()
    {
        QTest::addColumn<bool>("byFocus");
        QTest::newRow("finishComposition") << false;
        QTest::newRow("leaving the field") << true;
    }
    void finishingCommitsTheComposedText()
    {
        QFETCH(bool, byFocus);
        QSignalSpy edits(m_input, &FilmStudyTextInput::textEdited);
        compose(m_input, QStringLiteral("构图"));
        QCOMPARE(edits.count(), 0);
        if (byFocus) {
            m_other->setFocus();
            // The focus change may arrive later through the event loop, so the check is repeated
            // until it holds.
            QTRY_VERIFY(m_other->hasFocus());
        } else {
            m_input->finishComposition();
        }
        QVERIFY(!m_input->isComposing());
        QCOMPARE(m_input->toPlainText(), QStringLiteral("构图"));
        // Exactly one signal: finishing must not report the same text twice.
        QCOMPARE(edits.count(), 1);
        QCOMPARE(edits.first().first().toString(), QStringLiteral("构图"));
    }

    void typingWritesEveryChangeAndCanBeUndone()
    {
        QSignalSpy edits(m_input, &FilmStudyTextInput::textEdited);
        QTest::keyClicks(m_input, QStringLiteral("ab"));
        QCOMPARE(edits.count(), 2);
        QCOMPARE(edits.last().first().toString(), QStringLiteral("ab"));
        m_input->undo();
        // Undo may take back one letter or both, depending on how the keystrokes were grouped, so
        // only a shorter text is required. The undo itself must be reported as an edit.
        QVERIFY(m_input->toPlainText().size() < 2);
        QCOMPARE(edits.last().first().toString(), m_input->toPlainText());
    }

    void pasteIsPlainAndPicturesAreRefused()
    {
        QMimeData styled;
        styled.setHtml(QStringLiteral("<b>粗体</b>"));
        styled.setText(QStringLiteral("粗体"));
        m_input->insertFromMimeData(&styled);
        QCOMPARE(m_input->toPlainText(), QStringLiteral("粗体"));
        // The plain text would look right even if bold had been pasted, so the HTML of the
        // document is checked for the weight.
        QVERIFY(!m_input->document()->toHtml().contains(QStringLiteral("font-weight:700")));
        QMimeData picture;
        picture.setImageData(QImage(4, 4, QImage::Format_RGB32));
        QVERIFY(!m_input->canInsertFromMimeData(&picture));
    }

    void heightStaysBetweenItsBounds()
    {
        m_input->setBounds(24, 60, true);
        const int line = int(std::ceil(QFontMetricsF(m_input->font()).lineSpacing()));
        // An empty text needs one line, rounded up to whole pixels, but never gets less than the
        // lower bound: a spacing of 17 gives 24, one of 30 gives 30.
        QCOMPARE(m_input->heightForWidth(320), std::max(24, line));
        QCOMPARE(m_input->heightForWidth(-1),
                 m_input->heightForWidth(FilmStudyTextInput::defaultWidth));
        // 40 line breaks make 41 lines, far more than 60 pixels hold, so the upper bound applies.
        m_input->setBoundText(QString(40, u'\n'));
        QCOMPARE(m_input->heightForWidth(320), 60);
        // When the bounds contradict each other, the lower one wins: 80, not 60.
        m_input->setBounds(80, 60, false);
        QCOMPARE(m_input->heightForWidth(320), 80);
    }

    void readOnlyStaysSelectable()
    {
        m_input->setBoundText(QStringLiteral("只读内容"));
        m_input->setEditable(false);
        QVERIFY(m_input->isReadOnly());
        QVERIFY(m_input->textInteractionFlags() & Qt::TextSelectableByMouse);
        QTest::keyClicks(m_input, QStringLiteral("x"));
        QCOMPARE(m_input->toPlainText(), QStringLiteral("只读内容"));
    }
};

// Widgets need a QApplication, which the guiless variant does not create.
QTEST_MAIN(tst_FilmStudyTextInput)
#include "tst_FilmStudyTextInput.moc"
