#pragma once

#include "AccountProject.h"

#include <functional>
#include <optional>

class Clock;
class MacOverlayHost;
class PageRegistry;
class QWidget;
class SessionStore;

// The projects library's page and sheets, as the main window registers them.
class ProjectPages
{
public:
    static void registerAll(PageRegistry &registry);
    // The project sheet in its 480 × 640 panel: a new project, or the given one edited.
    static MacOverlayHost *makeProjectSheet(SessionStore *store, const Clock &clock,
                                            const std::optional<AccountProject> &existing,
                                            std::function<void()> close, QWidget *parent);
};
