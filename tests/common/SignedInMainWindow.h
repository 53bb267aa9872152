#pragma once

#include "Clock.h"
#include "MacSidebar.h"
#include "MacSidebarTabButton.h"
#include "MainWindowModel.h"
#include "ShellTestSupport.h"
#include "TodayView.h"

#include <memory>

// A sample member's main window on a local service of the suite's own: signed in through the
// session a previous run would have saved, shown at 1280 × 840. Members go in reverse order.
struct SignedInMainWindow
{
    LocalService service;
    MemoryVault vault;
    std::unique_ptr<SessionStore> store;
    std::unique_ptr<MainWindowModel> model;
    std::unique_ptr<TodayView> view;

    // False when the service did not start, the member was not signed in and refreshed, or the
    // window did not show.
    bool start(const QString &member)
    {
        if (!service.listenOnLoopback())
            return false;
        saveSessionOf(service, member);
        store = makeStore(service, vault, SampleOrganisation::tokenFor(member));
        if (!waitUntil([&] { return store->isSignedIn() && store->lastRefreshedAt(); }))
            return false;
        model = std::make_unique<MainWindowModel>(store.get(), Clock::system());
        view = std::make_unique<TodayView>(model.get());
        view->resize(1280, 840);
        view->show();
        return QTest::qWaitForWindowExposed(view.get());
    }

    // Clicks the sidebar's entry for `tab`; false without one.
    bool openTab(AppTab tab)
    {
        for (MacSidebarTabButton *button : view->findChild<MacSidebar *>()->buttons()) {
            if (button->item() == tab) {
                QTest::mouseClick(button, Qt::LeftButton);
                return true;
            }
        }
        return false;
    }
};
