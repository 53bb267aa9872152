/*
 * Checks how a registry of page descriptors and a stack work together: pages are made when first
 * shown, kept, reset, remade for a new language and listed by rank. Small models and labels stand
 * in for real pages and count what happens to them in shared counters. The stack asks the registry
 * for a tab's descriptor, makes the model and then the widget, and keeps both for later showings.
 * Widgets may be replaced while their models stay, so state that must last belongs in the model.
 * ShownRender holds back the rendering of pages hidden behind another.
 */
#include "PageContext.h"
#include "PageModel.h"
#include "PageRegistry.h"
#include "PageStack.h"
#include "ShownRender.h"

#include <QLabel>
#include <QtTest>

Q_DECLARE_METATYPE(PageRegistry::OnShow)

namespace {

// These are shared by all the tests in the file, and init() puts them back to their starting
// values.
int modelsMade = 0;
int widgetsMade = 0;
int resets = 0;
bool widgetOutlivedItsModel = false;

// A page whose state is one word, "默认" by default.
class WordModel : public PageModel
{
    Q_OBJECT
public:
    WordModel(const PageContext &, QObject *parent)
        : PageModel(parent)
    {
        ++modelsMade;
    }
    void resetToDefaults() override
    {
        ++resets;
        word = QStringLiteral("默认");
    }
    QString word = QStringLiteral("默认");
};

class WordPage : public QLabel
{
    Q_OBJECT
public:
    WordPage(WordModel *model, QWidget *parent)
        : QLabel(parent)
        , m_model(model)
    {
        ++widgetsMade;
    }
    ~WordPage() override
    {
        // The QPointer turns null when the model is destroyed, so a null here means that the model
        // went first.
        if (!m_model)
            widgetOutlivedItsModel = true;
    }
    WordModel *model() const { return m_model; }

private:
    QPointer<WordModel> m_model;
};

// A page that shows its model's word, rendered through a ShownRender; counts its renders.
class CountingModel : public PageModel
{
    Q_OBJECT
public:
    CountingModel(const PageContext &, QObject *parent)
        : PageModel(parent)
    { }
    void setWord(const QString &next)
    {
        word = next;
        emit changed();
    }
    QString word = QStringLiteral("默认");

signals:
    void changed();
};

class CountingPage : public QLabel
{
    Q_OBJECT
public:
    CountingPage(CountingModel *model, QWidget *parent)
        : QLabel(parent)
        , m_model(model)
    {
        // The page is the parent of the ShownRender, so the two go together and the captured this
        // stays valid for it.
        auto *shown = new ShownRender(this, [this] { render(); });
        connect(model, &CountingModel::changed, shown, &ShownRender::request);
        // The first render is called directly, since no change has been signalled yet. A new page
        // therefore starts with renders at 1.
        render();
    }
    CountingModel *model() const { return m_model; }
    int renders = 0;

private:
    void render()
    {
        ++renders;
        setText(m_model->word);
    }
    // A plain pointer, so the model has to live for as long as the page can render.
    CountingModel *m_model;
};

// A page of the tab with the given behaviour on a second showing; its rank is its tab's.
PageDescriptor pageOf(AppTab tab, PageRegistry::OnShow onShow = PageRegistry::OnShow::Reset)
{
    PageDescriptor page;
    page.tab = tab;
    // The rank follows the enum's value. A test that needs another order overwrites it.
    page.order = int(tab);
    page.onShow = onShow;
    return page;
}

} // namespace

class TestPageRegistry : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void pagesAreMadeOnFirstShowAndKept_data();
    void pagesAreMadeOnFirstShowAndKept();
    void unregisteredTabShowsNothing();
    void newLanguageRemakesHiddenPages_data();
    void newLanguageRemakesHiddenPages();
    void laterRegistrationReplacesEarlier();
    void pagesComeByRank();
    void hiddenPagesRenderWhenShownAgain();
};

void TestPageRegistry::init()
{
    // Qt Test calls init() before each test function and each data row, so the counts asserted
    // below start from zero every time.
    modelsMade = 0;
    widgetsMade = 0;
    resets = 0;
    widgetOutlivedItsModel = false;
}

void TestPageRegistry::pagesAreMadeOnFirstShowAndKept_data()
{
    QTest::addColumn<PageRegistry::OnShow>("onShow");
    QTest::addColumn<QString>("wordShownAgain");

    QTest::newRow("keeps its state") << PageRegistry::OnShow::KeepState << QStringLiteral("改过");
    QTest::newRow("starts from its defaults")
        << PageRegistry::OnShow::Reset << QStringLiteral("默认");
}

void TestPageRegistry::pagesAreMadeOnFirstShowAndKept()
{
    QFETCH(PageRegistry::OnShow, onShow);
    QFETCH(QString, wordShownAgain);

    PageRegistry registry;
    registry.addPage<WordModel, WordPage>(pageOf(AppTab::Tasks, onShow));
    registry.addPage<WordModel, WordPage>(pageOf(AppTab::Notice, PageRegistry::OnShow::KeepState));
    {
        // The inner scope ends the stack's life before the test does, so the order in which
        // widgets and models are destroyed can be checked after it.
        PageStack stack(registry, PageContext {});
        // Nothing is made before it is shown.
        QCOMPARE(widgetsMade, 0);
        // Asking for a page with page() does not make it; showPage() does.
        QVERIFY(!stack.page(AppTab::Tasks));

        auto *tasks = qobject_cast<WordPage *>(stack.showPage(AppTab::Tasks));
        QVERIFY(tasks);
        QCOMPARE(stack.currentWidget(), tasks);
        QCOMPARE(tasks->model(), stack.model(AppTab::Tasks));
        tasks->model()->word = QStringLiteral("改过");
        // Showing the page that shows already is no new appearance.
        QCOMPARE(stack.showPage(AppTab::Tasks), tasks);
        QCOMPARE(tasks->model()->word, QStringLiteral("改过"));

        stack.showPage(AppTab::Notice);
        QVERIFY(!tasks->isVisibleTo(&stack));
        // The same widget comes back. With Reset its model is put back to the default word on the
        // way; with KeepState the changed word stays.
        QCOMPARE(stack.showPage(AppTab::Tasks), tasks);
        QCOMPARE(tasks->model()->word, wordShownAgain);
        // Tasks is shown three times, but just the last time counts as a new appearance: the first
        // makes the page and the second finds it already current.
        QCOMPARE(resets, onShow == PageRegistry::OnShow::Reset ? 1 : 0);
        QCOMPARE(modelsMade, 2);
        QCOMPARE(widgetsMade, 2);
    }
    // The widgets go before the models they read.
    QVERIFY(!widgetOutlivedItsModel);
    // Runs any deletions still pending, so that nothing left over from this row can alter the
    // counters during the next one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestPageRegistry::unregisteredTabShowsNothing()
{
    PageRegistry registry;
    registry.addPage<WordModel, WordPage>(pageOf(AppTab::Home, PageRegistry::OnShow::KeepState));
    PageStack stack(registry, PageContext {});
    QWidget *home = stack.showPage(AppTab::Home);
    // An unregistered tab gives null and leaves the current page in place.
    QVERIFY(!stack.showPage(AppTab::Finance));
    QCOMPARE(stack.currentWidget(), home);
}

void TestPageRegistry::newLanguageRemakesHiddenPages_data()
{
    // Uses the same rows, because a remade page must follow the same rule on being shown again.
    pagesAreMadeOnFirstShowAndKept_data();
}

// A page made again for a new language is shown again as any page is: one that starts from its
// defaults does so then too.
void TestPageRegistry::newLanguageRemakesHiddenPages()
{
    QFETCH(PageRegistry::OnShow, onShow);
    QFETCH(QString, wordShownAgain);
    PageRegistry registry;
    registry.addPage<WordModel, WordPage>(pageOf(AppTab::Tasks, onShow));
    registry.addPage<WordModel, WordPage>(pageOf(AppTab::Profile, PageRegistry::OnShow::KeepState));
    PageStack stack(registry, PageContext {});
    // A QPointer, because this widget is to be deleted: it turns null then, which is how the test
    // sees the deletion.
    QPointer<QWidget> tasks = stack.showPage(AppTab::Tasks);
    PageModel *tasksModel = stack.model(AppTab::Tasks);
    qobject_cast<WordPage *>(tasks.data())->model()->word = QStringLiteral("改过");
    QPointer<QWidget> profile = stack.showPage(AppTab::Profile);

    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&stack, &change);
    // Widgets released through deleteLater() go when this event is delivered. Without it the old
    // Tasks widget could still be there at the check below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The shown page stays; the hidden one is made again from the same model.
    QVERIFY(profile);
    QCOMPARE(stack.currentWidget(), profile.data());
    QVERIFY(!tasks);
    QWidget *remade = stack.showPage(AppTab::Tasks);
    QVERIFY(remade);
    QCOMPARE(stack.model(AppTab::Tasks), tasksModel);
    // The changed word lives in the model, so it survives the new widget with KeepState. With
    // Reset the model is put back as the page is shown.
    QCOMPARE(qobject_cast<WordPage *>(remade)->model()->word, wordShownAgain);
    QCOMPARE(modelsMade, 2);
    // Three widgets are Tasks, Profile and Tasks again; the two models were made once each.
    QCOMPARE(widgetsMade, 3);
}

void TestPageRegistry::laterRegistrationReplacesEarlier()
{
    PageRegistry registry;
    registry.addPage<WordModel, WordPage>(pageOf(AppTab::Tasks));
    PageDescriptor label = pageOf(AppTab::Tasks, PageRegistry::OnShow::KeepState);
    // Just the widget's maker is set, so the page has no model and the function receives null.
    label.makeWidget = [](PageModel *model, QWidget *parent) -> QWidget * {
        auto *page = new QLabel(QStringLiteral("任务"), parent);
        page->setProperty("hasModel", model != nullptr);
        return page;
    };
    registry.addPage(std::move(label));
    PageStack stack(registry, PageContext {});
    auto *page = qobject_cast<QLabel *>(stack.showPage(AppTab::Tasks));
    QVERIFY(page);
    QCOMPARE(page->text(), QStringLiteral("任务"));
    QVERIFY(!page->property("hasModel").toBool());
    // The earlier registration would have made a WordModel. Zero shows that none of it was used.
    QCOMPARE(modelsMade, 0);
}

// Changes to the model of a page behind another are rendered once, as the page shows again;
// a page shown, or standing alone, renders each at once.
void TestPageRegistry::hiddenPagesRenderWhenShownAgain()
{
    PageRegistry registry;
    registry.addPage<CountingModel, CountingPage>(
        pageOf(AppTab::Tasks, PageRegistry::OnShow::KeepState));
    registry.addPage<WordModel, WordPage>(pageOf(AppTab::Notice));
    PageStack stack(registry, PageContext {});
    stack.show();
    auto *tasks = qobject_cast<CountingPage *>(stack.showPage(AppTab::Tasks));
    QVERIFY(tasks);
    QCOMPARE(tasks->renders, 1);
    tasks->model()->setWord(QStringLiteral("甲"));
    // One render from the constructor and one for this change, which is drawn at once because the
    // page is current.
    QCOMPARE(tasks->renders, 2);
    QCOMPARE(tasks->text(), QStringLiteral("甲"));

    stack.showPage(AppTab::Notice);
    tasks->model()->setWord(QStringLiteral("乙"));
    tasks->model()->setWord(QStringLiteral("丙"));
    // Two changes behind Notice cause no render, so the label still has the old word.
    QCOMPARE(tasks->renders, 2);
    QCOMPARE(tasks->text(), QStringLiteral("甲"));
    QCOMPARE(stack.showPage(AppTab::Tasks), tasks);
    // Both changes are settled by one render, which reads the model as it is now and so shows the
    // later word.
    QCOMPARE(tasks->renders, 3);
    QCOMPARE(tasks->text(), QStringLiteral("丙"));
    // Shown again with nothing changed: no render.
    stack.showPage(AppTab::Notice);
    stack.showPage(AppTab::Tasks);
    QCOMPARE(tasks->renders, 3);

    // The model is declared before the page and so is destroyed after it, as the page's plain
    // pointer needs.
    CountingModel model {PageContext {}, nullptr};
    CountingPage alone(&model, nullptr);
    model.setWord(QStringLiteral("丁"));
    // This page has no parent and show() is not called on it, yet it renders at once: being
    // unshown is not enough to hold a render back.
    QCOMPARE(alone.renders, 2);
    QCOMPARE(alone.text(), QStringLiteral("丁"));
}

QTEST_MAIN(TestPageRegistry)
void TestPageRegistry::pagesComeByRank()
{
    PageRegistry registry;
    PageDescriptor last = pageOf(AppTab::Home);
    // Home is registered first but given the highest rank, so pages() has to sort by rank to put
    // it last.
    last.order = 9;
    registry.addPage(last);
    // These descriptors have no makers. That is enough here, since the pages are listed and not
    // shown.
    registry.addPage(pageOf(AppTab::Profile));
    registry.addPage(pageOf(AppTab::Tasks));
    QList<AppTab> tabs;
    for (const PageDescriptor *page : registry.pages())
        tabs << page->tab;
    QCOMPARE(tabs, (QList<AppTab> {AppTab::Tasks, AppTab::Profile, AppTab::Home}));
}

#include "tst_PageRegistry.moc"
