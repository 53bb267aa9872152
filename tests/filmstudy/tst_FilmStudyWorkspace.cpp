/*
 * Checks how FilmStudyWorkspace keeps a draft editor per record while selection, rows and scope
 * change. select shows a record, and sync keeps the selection or moves it when the rows change. A
 * draft with typed text survives both, whereas discarding it, adopting a saved record or switching
 * to another scope gives it up. While the current editor is working, select, sync and discard have
 * no effect. Comparing editor pointers tells a kept draft from one that was built anew.
 */
#include "FilmStudyEditor.h"
#include "FilmStudySamples.h"
#include "FilmStudyWorkspace.h"

#include <QSignalSpy>
#include <QtTest>

class tst_FilmStudyWorkspace : public QObject
{
    Q_OBJECT

private slots:
    void unsavedChanges_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("unsaved");
        QTest::newRow("new, empty") << false << QString() << false;
        // The comparison is exact, with no trimming or case folding, so a single blank already
        // counts as a change.
        QTest::newRow("new, one space") << false << QStringLiteral(" ") << true;
        // This text has to equal the theme that filmStudy gives record a at version 1, or the
        // unchanged case would look edited.
        QTest::newRow("existing, as saved") << true << QStringLiteral("主题 a 1") << false;
        QTest::newRow("existing, trailing space") << true << QStringLiteral("主题 a 1 ") << true;
        QTest::newRow("existing, other case") << true << QStringLiteral("主题 A 1") << true;
    }
    void unsavedChanges()
    {
        QFETCH(bool, existing);
        QFETCH(QString, theme);
        QFETCH(bool, unsaved);
        FilmStudyEditor editor(existing ? std::optional(filmStudy("a")) : std::nullopt);
        editor.setCoreTheme(theme);
        QCOMPARE(editor.hasUnsavedChanges(), unsaved);
    }

    void editorsHaveTheirOwnIds()
    {
        const FilmStudyEditor first(filmStudy("a"));
        const FilmStudyEditor second(filmStudy("a"));
        // 36 characters is the length of a UUID with hyphens and without braces. The id belongs to
        // the editor and not to the record, so two editors on the same record differ.
        QCOMPARE(first.id().size(), 36);
        QVERIFY(first.id() != second.id());
        QCOMPARE(first.videoUrl(), filmStudy("a").videoUrl);
    }

    void draftsKeptAcrossSelections()
    {
        FilmStudyWorkspace workspace;
        workspace.select(filmStudy("a"));
        workspace.current()->setCoreTheme(QStringLiteral("typed in A"));
        workspace.select(filmStudy("b"));
        QCOMPARE(workspace.selectedID(), QStringLiteral("b"));
        // A reload brought a newer A meanwhile: the typed text still wins.
        workspace.select(filmStudy("a", 2));
        QCOMPARE(workspace.current()->coreTheme(), QStringLiteral("typed in A"));
        // The draft also keeps the record it was opened on. A save from it therefore names version
        // 1, the one the typed text is based on, and not the newer 2.
        QCOMPARE(workspace.current()->record()->version, 1);
        QCOMPARE(workspace.drafts().size(), 2);
    }

    // A clean draft follows a row of the same or a newer version, not an older one.
    void cleanDraftAndRowVersion_data()
    {
        QTest::addColumn<qint64>("rowVersion");
        QTest::addColumn<bool>("replaced");
        // The untouched draft stands at version 3. Row version 4 replaces it, 2 is ignored as
        // outdated, and 3 with another text replaces it as well, so equal versions alone do not
        // make rows equal.
        QTest::newRow("newer row") << qint64(4) << true;
        QTest::newRow("older row") << qint64(2) << false;
        QTest::newRow("same version, other text") << qint64(3) << true;
    }
    void cleanDraftAndRowVersion()
    {
        QFETCH(qint64, rowVersion);
        QFETCH(bool, replaced);
        FilmStudyWorkspace workspace;
        workspace.select(filmStudy("a", 3));
        const FilmStudyEditor::Pointer draft = workspace.current();
        // Selecting b in between makes the next call a real return to a with its stored draft.
        workspace.select(filmStudy("b"));
        FilmStudyRecord row = filmStudy("a", rowVersion);
        row.coreTheme = QStringLiteral("service text");
        workspace.select(row);
        QCOMPARE(workspace.current() != draft, replaced);
        QCOMPARE(workspace.current()->coreTheme() == QStringLiteral("service text"), replaced);
    }

    void identicalRowKeepsTheEditorAndSaysNothing()
    {
        FilmStudyWorkspace workspace;
        workspace.sync({filmStudy("a"), filmStudy("b")});
        const FilmStudyEditor::Pointer editor = workspace.current();
        // The spy starts after the first sync, which selects a, so it counts only what the
        // repeated, identical rows cause.
        QSignalSpy spy(&workspace, &FilmStudyWorkspace::changed);
        workspace.sync({filmStudy("a"), filmStudy("b")});
        QCOMPARE(workspace.current(), editor);
        QCOMPARE(spy.count(), 0);
    }

    void busyGuards()
    {
        FilmStudyWorkspace workspace;
        QVERIFY(!workspace.isBusy());
        workspace.select(filmStudy("a"));
        workspace.current()->setCoreTheme(QStringLiteral("edited"));
        // From here on the editor counts as working. The four calls that follow would each move
        // the selection or drop the text otherwise, and afterwards both must be unchanged.
        workspace.current()->setWorking(true);
        QVERIFY(workspace.isBusy());
        workspace.select(filmStudy("b"));
        workspace.sync({filmStudy("b")});
        workspace.sync({});
        workspace.discardCurrentDraft({filmStudy("a")});
        QCOMPARE(workspace.selectedID(), QStringLiteral("a"));
        QCOMPARE(workspace.current()->coreTheme(), QStringLiteral("edited"));
        // Saving ends in the saved record, busy or not.
        workspace.adoptSaved(filmStudy("a", 2));
        QVERIFY(!workspace.isBusy());
        QCOMPARE(workspace.current()->record()->version, 2);
    }

    void syncKeepsOrMovesTheSelection()
    {
        FilmStudyWorkspace workspace;
        workspace.sync({filmStudy("a"), filmStudy("b")});
        QCOMPARE(workspace.selectedID(), QStringLiteral("a"));
        workspace.select(filmStudy("b"));
        workspace.current()->setExplanation(QStringLiteral("draft of b"));
        workspace.sync({filmStudy("a"), filmStudy("b")});
        QCOMPARE(workspace.selectedID(), QStringLiteral("b"));
        // b is no longer among the rows, so the selection goes to the first row, c, even though b
        // has unsaved text.
        workspace.sync({filmStudy("c"), filmStudy("a")});
        QCOMPARE(workspace.selectedID(), QStringLiteral("c"));
        workspace.sync({});
        QVERIFY(!workspace.selectedID());
        QVERIFY(!workspace.current());
        // a, b and c were each selected once, and their drafts remain although the rows are now
        // empty. The text typed for b is thus still there should b return.
        QCOMPARE(workspace.drafts().size(), 3);
        QCOMPARE(workspace.drafts().value("b")->explanation(), QStringLiteral("draft of b"));
    }

    void discardShowsTheSavedText()
    {
        FilmStudyWorkspace workspace;
        workspace.select(filmStudy("a"));
        const FilmStudyEditor::Pointer edited = workspace.current();
        edited->setCoreTheme(QStringLiteral("unsaved"));
        workspace.discardCurrentDraft({filmStudy("a"), filmStudy("b")});
        QCOMPARE(workspace.selectedID(), QStringLiteral("a"));
        // Discarding builds a new editor from the row and does not reset the old one, so a pointer
        // kept from before still leads to the discarded text.
        QVERIFY(workspace.current() != edited);
        QCOMPARE(workspace.current()->coreTheme(), filmStudy("a").coreTheme);
        // The selected record is gone from the rows: the first shown one is selected.
        workspace.current()->setCoreTheme(QStringLiteral("again"));
        workspace.discardCurrentDraft({filmStudy("b")});
        QCOMPARE(workspace.selectedID(), QStringLiteral("b"));
        QVERIFY(!workspace.drafts().contains("a"));
    }

    void scopeSwitch()
    {
        FilmStudyWorkspace workspace;
        workspace.switchScope(QStringLiteral("1-true-true"));
        workspace.select(filmStudy("a"));
        workspace.current()->setCoreTheme(QStringLiteral("typed"));
        // The same key again must do nothing, or a mere refresh would cost the user the typed
        // text.
        workspace.switchScope(QStringLiteral("1-true-true"));
        QCOMPARE(workspace.current()->coreTheme(), QStringLiteral("typed"));
        // Another key clears selection and drafts together, unsaved text included, so nothing
        // carries over between scopes.
        workspace.switchScope(QStringLiteral("2-false-true"));
        QVERIFY(!workspace.current());
        QVERIFY(!workspace.selectedID());
        QVERIFY(workspace.drafts().isEmpty());
        QCOMPARE(workspace.scope(), QStringLiteral("2-false-true"));
    }

    void forwardsTheCurrentEditorOnly()
    {
        FilmStudyWorkspace workspace;
        workspace.select(filmStudy("a"));
        const FilmStudyEditor::Pointer first = workspace.current();
        workspace.select(filmStudy("b"));
        // Created after both selections, so their own notifications are not counted.
        QSignalSpy spy(&workspace, &FilmStudyWorkspace::changed);
        // The editor of a still exists as a draft, but it is no longer the current one, so its
        // changes must not be passed on.
        first->setCoreTheme(QStringLiteral("not shown"));
        QCOMPARE(spy.count(), 0);
        workspace.current()->setCoreTheme(QStringLiteral("shown"));
        // One edit gives one notification. A second would mean that the editor is connected twice.
        QCOMPARE(spy.count(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_FilmStudyWorkspace)
#include "tst_FilmStudyWorkspace.moc"
