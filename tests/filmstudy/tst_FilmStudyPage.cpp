#include "EmptyValueMark.h"
#include "FilmStudyEditor.h"
#include "FilmStudyFilters.h"
#include "FilmStudyForm.h"
#include "FilmStudyFormModel.h"
#include "FilmStudyListColumn.h"
#include "FilmStudyLoadFlow.h"
#include "FilmStudyOperations.h"
#include "FilmStudyPage.h"
#include "FilmStudyPageModel.h"
#include "FilmStudyRow.h"
#include "FilmStudyShelf.h"
#include "FilmStudyTextInput.h"
#include "FilmStudyWorkspace.h"
#include "KelvraAnchoredPopover.h"
#include "PageContext.h"
#include "SampleOrganisation.h"
#include "StoreFixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

namespace {

QStringList namesOf(const QList<QAction *> &actions)
{
    QStringList names;
    for (const QAction *action : actions)
        names << action->objectName();
    return names;
}

} // namespace

// The page's widgets over a signed-in store and the local service.
class tst_FilmStudyPage : public StoreFixtureTest
{
    Q_OBJECT

    std::unique_ptr<FilmStudyPageModel> m_model;
    std::unique_ptr<FilmStudyPage> m_page;

    bool showAs(const QString &token)
    {
        if (!m_fixture->signIn(token))
            return false;
        m_fixture->activeWindow = true;
        PageContext context;
        context.store = &store();
        context.clock = &m_fixture->clock;
        context.scheduler = &m_fixture->scheduler;
        m_model = std::make_unique<FilmStudyPageModel>(context);
        m_page = std::make_unique<FilmStudyPage>(m_model.get());
        m_page->resize(1180, 820);
        m_page->show();
        return QTest::qWaitForWindowExposed(m_page.get())
            && QTest::qWaitFor([&] { return !m_model->rows().isEmpty() && m_page->detailForm(); },
                               10000);
    }

private slots:
    void initTestCase() { useTestSettings(); }
    void init() { m_fixture = std::make_unique<StoreFixture>(); }
    void cleanup()
    {
        m_page.reset();
        m_model.reset();
        m_fixture.reset();
    }

    void rowsCarryTheirIdsAndTheSelection()
    {
        QVERIFY(showAs(linToken));
        const FilmStudyRecord first = m_model->visibleRows().first();
        auto *row = m_page->findChild<FilmStudyRow *>(QStringLiteral("filmStudy-") + first.id);
        QVERIFY(row);
        QVERIFY(row->isSelected());
        const FilmStudyRecord second = m_model->sections().first().rows.size() > 1
            ? m_model->sections().first().rows.at(1)
            : m_model->sections().at(1).rows.first();
        auto *other = m_page->findChild<FilmStudyRow *>(QStringLiteral("filmStudy-") + second.id);
        QVERIFY(other);
        QTest::mouseClick(other, Qt::LeftButton);
        QCOMPARE(m_model->workspace().selectedID(), second.id);
        QVERIFY(other->isSelected());
        QVERIFY(!row->isSelected());
        // A section's last row draws no hairline.
        for (const FilmStudyRules::Section &section : m_model->sections()) {
            auto *last = m_page->findChild<FilmStudyRow *>(QStringLiteral("filmStudy-")
                                                           + section.rows.last().id);
            if (last)
                QVERIFY(!last->showsHairline());
        }
    }

    void menus_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QStringList>("selectedMenu");
        QTest::newRow("super admin") << linToken << false << QStringList {"filmStudyDelete"};
        QTest::newRow("super admin, unsaved edits")
            << linToken << true << QStringList {"filmStudyRevert", "filmStudyDelete"};
        QTest::newRow("member with the right, own rows")
            << zhouToken << false << QStringList {"filmStudyDelete"};
        QTest::newRow("member who may only read")
            << QStringLiteral("local-token-chen") << false << QStringList {};
    }
    void menus()
    {
        QFETCH(QString, token);
        QFETCH(bool, edited);
        QFETCH(QStringList, selectedMenu);
        QVERIFY(showAs(token));
        if (edited)
            m_model->workspace().current()->setCoreTheme(QStringLiteral("未保存"));
        QObject owner;
        const FilmStudyRecord selected = m_model->visibleRows().first();
        QCOMPARE(namesOf(m_page->listColumn()->menuActions(selected, &owner)), selectedMenu);
        // Only the selected row offers the revert.
        for (const FilmStudyRecord &record : m_model->visibleRows().mid(1))
            QVERIFY(!namesOf(m_page->listColumn()->menuActions(record, &owner))
                         .contains("filmStudyRevert"));
        if (edited) {
            m_page->listColumn()->menuActions(selected, &owner).first()->trigger();
            QVERIFY(!m_model->workspace().current()->hasUnsavedChanges());
            QCOMPARE(m_model->workspace().current()->coreTheme(), selected.coreTheme);
        }
    }

    void readOnlyMemberGetsTextsAndNoButtons()
    {
        QVERIFY(showAs(QStringLiteral("local-token-chen")));
        QVERIFY(m_page->findChild<QWidget *>(QStringLiteral("filmStudyCreate"))->isHidden());
        FilmStudyForm *form = m_page->detailForm();
        QVERIFY(
            qobject_cast<QLabel *>(form->findChild<QWidget *>(QStringLiteral("filmStudyTheme"))));
        QVERIFY(!form->findChild<QWidget *>(QStringLiteral("filmStudyConfirm")));
        QVERIFY(!form->findChild<QWidget *>(QStringLiteral("filmStudyFilterLink")));
        auto *explanation = form->findChild<FilmStudyTextInput *>("filmStudyExplanation");
        QVERIFY(explanation->isReadOnly());
        // The link still opens.
        QVERIFY(!form->findChild<QWidget *>(QStringLiteral("filmStudyOpenVideo"))->isHidden());
    }

    // An open form follows the account's rights: a new study's form, opened without the right,
    // offers its editing parts once the right is granted, and keeps what was written.
    void theOpenFormFollowsTheRights()
    {
        QVERIFY(m_fixture->signIn(QStringLiteral("local-token-chen")));
        FilmStudyEditor::Pointer editor = FilmStudyEditor::make();
        editor->setCoreTheme(QStringLiteral("节奏"));
        FilmStudyFormModel model(&store(), editor, false, {}, {}, {});
        QVERIFY(!model.isEditable());
        FilmStudyForm form(&model);
        form.resize(600, 700);
        form.show();
        QVERIFY(!form.isBuiltEditable());
        QVERIFY(qobject_cast<QLabel *>(form.findChild<QWidget *>(QStringLiteral("filmStudyTheme"))));

        QJsonObject chen = m_fixture->service.state().member(SampleOrganisation::directorId);
        QJsonObject permissions = chen.value("permissions").toObject();
        QJsonObject edit = permissions.value("edit").toObject();
        edit.insert("profile", true);
        permissions.insert("edit", edit);
        chen.insert("permissions", permissions);
        m_fixture->service.state().putMember(chen);
        QVERIFY(awaitOutcome(store().requestRefresh(true, false)).succeeded);
        QVERIFY(model.isEditable());

        QTRY_VERIFY(form.isBuiltEditable());
        auto *input = qobject_cast<FilmStudyTextInput *>(
            form.findChild<QWidget *>(QStringLiteral("filmStudyTheme")));
        QVERIFY(input);
        QCOMPARE(input->toPlainText(), QStringLiteral("节奏"));
        QVERIFY(!input->isReadOnly());
        QVERIFY(form.findChild<QWidget *>(QStringLiteral("filmStudyConfirm")));
    }

    void creatorFilter_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("choices");
        QTest::newRow("super admin picks a creator") << linToken << true;
        QTest::newRow("member sees only their own") << zhouToken << false;
    }
    void creatorFilter()
    {
        QFETCH(QString, token);
        QFETCH(bool, choices);
        QVERIFY(showAs(token));
        m_page->openCreatorFilter();
        auto *popover = m_page->findChild<KelvraAnchoredPopover *>("filmStudyCreatorPopover");
        QVERIFY(popover);
        const QList<QRadioButton *> options = popover->findChildren<QRadioButton *>();
        if (!choices) {
            QVERIFY(options.isEmpty());
            bool said = false;
            for (const QLabel *label : popover->findChildren<QLabel *>())
                said = said || label->text() == QStringLiteral("仅显示我的拉片");
            QVERIFY(said);
            return;
        }
        QCOMPARE(options.first()->text(), QStringLiteral("全部成员"));
        QVERIFY(options.first()->isChecked());
        auto *chen = popover->findChild<QRadioButton *>(QStringLiteral("filmStudyCreator-")
                                                        + SampleOrganisation::directorId);
        QVERIFY(chen);
        chen->click();
        QCOMPARE(m_model->filters().creatorId(), SampleOrganisation::directorId);
        QTRY_VERIFY(!m_page->findChild<KelvraAnchoredPopover *>("filmStudyCreatorPopover"));
        for (const FilmStudyRecord &record : m_model->visibleRows())
            QCOMPARE(record.creatorId, SampleOrganisation::directorId);
    }

    void searchNarrowsAndEmptiesTheList()
    {
        QVERIFY(showAs(linToken));
        auto *search = m_page->findChild<QLineEdit *>(QStringLiteral("filmStudySearchField"));
        auto *clear = m_page->findChild<QWidget *>(QStringLiteral("filmStudyClearSearch"));
        QVERIFY(clear->isHidden());
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("asmr"));
        QCOMPARE(m_model->visibleRows().size(), 1);
        QVERIFY(!clear->isHidden());
        QTest::keyClicks(search, QStringLiteral("zzz"));
        QVERIFY(m_model->visibleRows().isEmpty());
        QVERIFY(!m_page->findChild<EmptyValueMark *>("filmStudyListEmpty")->isHidden());
        QVERIFY(!m_page->findChild<EmptyValueMark *>("filmStudyDetailEmpty")->isHidden());
        QTest::mouseClick(clear, Qt::LeftButton);
        QVERIFY(m_model->filters().query().isEmpty());
        QVERIFY(!search->hasFocus());
        QVERIFY(m_page->detailForm());
        // Starting a new film study takes the keyboard from the search.
        search->setFocus();
        QTest::mouseClick(m_page->findChild<QWidget *>(QStringLiteral("filmStudyCreate")),
                          Qt::LeftButton);
        QVERIFY(m_page->creationHost());
        QVERIFY(!search->hasFocus());
    }
};

QTEST_MAIN(tst_FilmStudyPage)
#include "tst_FilmStudyPage.moc"
