#pragma once

#include "AppTab.h"
#include "PermissionModule.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class PageModel;
class QObject;
class QWidget;
struct PageContext;

// One page of the main window as its own library describes it: its id and name (the sidebar's
// glyph images are named after the id), its colours in the sidebar, where it stands there, the
// module whose right shows it, and how its model and widget are made.
struct PageDescriptor
{
    // Whether a page shown again keeps its state or starts from its defaults.
    enum class OnShow { KeepState, Reset };
    // The sidebar's group: the pages at the top, or those at the foot.
    enum class Place { Top, Foot };

    using ModelFactory = std::function<PageModel *(const PageContext &context, QObject *parent)>;
    // A page's widget sees its model only.
    using WidgetFactory = std::function<QWidget *(PageModel *model, QWidget *parent)>;

    struct Tints
    {
        QColor selected;
        QColor idle = QColor(122, 128, 136);
        // The wash image's colour when coloured; absent for a page whose glyph has no wash.
        std::optional<QColor> wash;
    };

    AppTab tab = AppTab::Home;
    // The raw word ("home", "tasks", …).
    QString id;
    // The Simplified Chinese key of the page's name.
    QString titleKey;
    // The name while the page has something waiting, for the pages that carry a dot.
    QString attentionTitleKey;
    Tints tints;
    // The sidebar shows the page's mark alone: no wash, glass or shadow.
    bool markAlone = false;
    Place place = Place::Top;
    // The page's rank: the sidebar lists each group by it, and the first page the account may
    // read is the one shown when the current one is refused.
    int order = 0;
    PermissionModule module = PermissionModule::Home;
    // In the sidebar only for an account that may see the finance figures.
    bool needsFinanceRight = false;

    ModelFactory makeModel; // may be empty: the page keeps no state of its own
    WidgetFactory makeWidget;
    OnShow onShow = OnShow::Reset;
};
