/*
 * Fills a page registry with the pages and sheets of the main window, and the shared pane table of
 * the profile page. registerAll() lets the page libraries register themselves first, then adds the
 * panes, the title-only pages for tabs still free and the alert sheet. What the helpers here store
 * are descriptors and factories; their widgets are made when a factory is called with a parent.
 * registry() runs all this once and keeps the result for the rest of the process.
 */
#include "ShellPages.h"

#include "CompanyPage.h"
#include "CompanyPageModel.h"
#include "CustomersPage.h"
#include "CustomersPageModel.h"
#include "FilmStudyPages.h"
#include "FinancePages.h"
#include "HomePages.h"
#include "KelvraFonts.h"
#include "Localizer.h"
#include "MacCompactActionButton.h"
#include "MacOverlayHost.h"
#include "NoticePages.h"
#include "PageContext.h"
#include "PageRegistry.h"
#include "ProfilePages.h"
#include "ProfilePanes.h"
#include "ProjectPages.h"
#include "PublishCenterModel.h"
#include "PublishCenterPage.h"
#include "Scheduler.h"
#include "ShellSheets.h"
#include "TaskDetailSheets.h"
#include "TaskPages.h"
#include "TitleOnlyPage.h"
#include "TrashPage.h"
#include "TrashPageModel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// The pages still to come: described in full, each shows its title alone.
PageDescriptor titleOnlyPage(AppTab tab, const QString &id, const QString &titleKey,
                             PageDescriptor::Tints tints, int order, PermissionModule module)
{
    PageDescriptor page;
    page.tab = tab;
    page.id = id;
    page.titleKey = titleKey;
    page.tints = std::move(tints);
    page.order = order;
    page.module = module;
    page.onShow = PageDescriptor::OnShow::KeepState;
    // Captures copies, because the descriptor keeps the factory and it runs after this function
    // has returned. The model argument goes unused. The object name comes from the id: `finance`
    // gives `page-finance`.
    page.makeWidget = [id, titleKey](PageModel *, QWidget *parent) {
        auto *widget = new TitleOnlyPage(titleKey, parent);
        widget->setObjectName(QStringLiteral("page-") + id);
        return static_cast<QWidget *>(widget);
    };
    return page;
}

// Has to run after the page libraries: a tab that already has a page keeps it, and the title-only
// descriptor is dropped.
void registerTitleOnlyPages(PageRegistry &registry)
{
    // Film studies follow the profile's right; their glyph has no wash of its own.
    PageDescriptor filmStudies = titleOnlyPage(
        AppTab::FilmStudies, QStringLiteral("filmStudies"),
        QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "拉片")),
        {QColor(91, 78, 172), QColor(122, 128, 136), std::nullopt}, 4, PermissionModule::Profile);
    PageDescriptor finance
        = titleOnlyPage(AppTab::Finance, QStringLiteral("finance"),
                        QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "财务")),
                        {QColor(0, 151, 165), QColor(91, 97, 105), QColor(85, 213, 220)}, 5,
                        PermissionModule::Finance);
    // Set on the finance descriptor alone, on top of its permission module.
    finance.needsFinanceRight = true;
    // The list holds its own copies, so a descriptor can be moved out of it into the registry.
    for (PageDescriptor &page : QList<PageDescriptor> {filmStudies, finance}) {
        if (!registry.hasPage(page.tab))
            registry.addPage(std::move(page));
    }
}

// The alert "无法打开任务": its message and one button "知道了".
QWidget *makeAlert(const QString &message, std::function<void()> dismiss)
{
    // Made without a parent; the sheet factory below passes the box straight to its overlay host.
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("notificationOpenAlert"));
    auto *layout = new QVBoxLayout(box);
    // In a box 360 wide the side margins leave 360 - 28 - 28 = 304 for the wrapped message.
    layout->setContentsMargins(28, 28, 28, 24);
    layout->setSpacing(12);
    auto *title = new QLabel(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无法打开任务"))), box);
    title->setFont(KelvraFonts::system(17, QFont::Bold));
    title->setAlignment(Qt::AlignCenter);
    // The refusal texts and the store's messages are keys; a service text shows as it came.
    auto *text = new QLabel(Localizer::text(message), box);
    text->setObjectName(QStringLiteral("notificationOpenAlertMessage"));
    // Without this a QLabel guesses the format, and a message holding something like tags would be
    // drawn as rich text instead of as written.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    auto *button = new MacCompactActionButton(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "知道了"))), box);
    button->setObjectName(QStringLiteral("notificationOpenAlertDismiss"));
    // `box` is the context object, so the connection ends with it and `dismiss` is not called for
    // an alert that has gone.
    QObject::connect(button, &QAbstractButton::clicked, box, std::move(dismiss));
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    return box;
}

void registerMainSheets(PageRegistry &registry)
{
    // The kind ties this factory to the entries ShellSheets::alert() makes; both sides must use
    // alertKind and AlertState.
    registry.addSheet(ShellSheets::alertKind,
                      [](const SheetEntry &entry, const PageContext &, std::function<void()> close,
                         QWidget *parent) {
                          // A null state is allowed for: the alert then keeps its title and button
                          // and shows an empty message.
                          const auto *state = entry.state<ShellSheets::AlertState>();
                          MacOverlayHost::Options options;
                          options.panelWidth = 360;
                          options.fitsContent = true;
                          // `close` goes to the button and to the host, so both dismiss the sheet
                          // through the same callback.
                          auto *host = new MacOverlayHost(
                              makeAlert(state ? state->message : QString(), close), options, close,
                              parent);
                          host->setObjectName(QStringLiteral("notificationOpenAlertHost"));
                          return host;
                      });
}

} // namespace

namespace {

// The panes the profile page hosts, as their libraries land.
void registerProfilePanes()
{
    // This table is shared and does not belong to the registry being filled. registerAll() may run
    // for a second registry, so has() is asked before each add and the pane registered first
    // stays.
    ProfilePanes &panes = ProfilePanes::table();
    if (!panes.has(ProfileRoute::Customers)) {
        panes.add(ProfileRoute::Customers, [](const PageContext &context, QWidget *parent) {
            // The page needs its model in the constructor, so the model is made first, without a
            // parent, and given to the page afterwards. It is then deleted as a child of the page,
            // after the page's own destructor has run. The other panes below follow the same
            // order.
            auto *model = new CustomersPageModel(context.store, Scheduler::system());
            auto *page = new CustomersPage(model, parent);
            model->setParent(page);
            return static_cast<QWidget *>(page);
        });
    }
    if (!panes.has(ProfileRoute::Publish)) {
        panes.add(ProfileRoute::Publish, [](const PageContext &context, QWidget *parent) {
            auto *model = new PublishCenterModel(context.store, Scheduler::system());
            auto *page = new PublishCenterPage(model, parent);
            model->setParent(page);
            return static_cast<QWidget *>(page);
        });
    }
    if (!panes.has(ProfileRoute::Trash)) {
        panes.add(ProfileRoute::Trash, [](const PageContext &context, QWidget *parent) {
            // Copied out of the context, because the callback is kept by the model and must not
            // hold a reference to an argument of this call.
            auto open = context.openTask;
            auto *model = new TrashPageModel(context.store, [open](const TodayTask &task) {
                // openTask may be empty, and calling an empty std::function throws; opening a task
                // then does nothing.
                if (open)
                    open(task, true);
            });
            auto *page = new TrashPage(model, parent);
            model->setParent(page);
            return static_cast<QWidget *>(page);
        });
    }
    if (!panes.has(ProfileRoute::Company)) {
        panes.add(ProfileRoute::Company, [](const PageContext &context, QWidget *parent) {
            auto *model = new CompanyPageModel(context.store, Scheduler::system());
            auto *page = new CompanyPage(model, parent);
            model->setParent(page);
            return static_cast<QWidget *>(page);
        });
    }
}

} // namespace

void ShellPages::registerAll(PageRegistry &registry)
{
    // A page library adds its page and sheets here, above the placeholders.
    HomePages::registerAll(registry);
    TaskPages::registerAll(registry);
    TaskDetailSheets::registerAll(registry);
    NoticePages::registerAll(registry);
    ProjectPages::registerAll(registry);
    ProfilePages::registerAll(registry);
    FinancePages::registerAll(registry);
    FilmStudyPages::registerAll(registry);
    // Writes to the shared pane table, which is why it takes no registry.
    registerProfilePanes();
    // Kept below the page libraries: placed above them, it would find the film study and finance
    // tabs free and claim them first.
    registerTitleOnlyPages(registry);
    registerMainSheets(registry);
}

// The static is built on the first call and is const from then on, so later calls of registerAll()
// on another registry do not change it. Nothing that registerAll() runs may call this function,
// since entering the initialisation of a static again from within itself is undefined.
const PageRegistry &ShellPages::registry()
{
    static const PageRegistry registry = [] {
        PageRegistry filled;
        registerAll(filled);
        return filled;
    }();
    return registry;
}
