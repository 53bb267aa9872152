/*
 * Passes values down the widget tree: a setter stores one on a widget, and a getter walks from the
 * asking widget up its parents to the first that has it. The chip surface is kept as a dynamic
 * property, the actions and the bridge in named child objects. Nothing is cached on the way, so a
 * reparented widget sees its new ancestors' values at the next call.
 */
#include "KitEnvironment.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char chipSurfaceProperty[] = "kelvraChipSurface";

// Holds one environment value as a named child of the widget that set it.
class ActionHolder : public QObject
{
public:
    ActionHolder(const QString &name, QObject *parent)
        : QObject(parent)
    {
        setObjectName(name);
    }
    std::function<void()> action;
    // Not owned: it becomes null when the object is destroyed, so the getter then returns null and
    // not a dangling pointer.
    QPointer<QObject> object;
};

ActionHolder *holderOf(const QWidget *widget, const QString &name)
{
    for (QObject *child : widget->children()) {
        if (child->objectName() == name) {
            if (auto *holder = dynamic_cast<ActionHolder *>(child))
                return holder;
        }
    }
    return nullptr;
}

// The first holder found ends the search even if its action is empty, so an empty action set on a
// widget hides the one of its ancestors.
ActionHolder *nearestHolder(const QWidget *widget, const QString &name)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (ActionHolder *holder = holderOf(w, name))
            return holder;
    }
    return nullptr;
}

// Reusing the holder keeps one per name and widget; a second would sit behind the first among the
// children, and holderOf() would go on returning the old value.
ActionHolder *ensureHolder(QWidget *widget, const QString &name)
{
    if (ActionHolder *holder = holderOf(widget, name))
        return holder;
    return new ActionHolder(name, widget);
}

const QString closeOverlayName = QStringLiteral("kelvra.env.closeOverlay");
const QString closeTaskDetailName = QStringLiteral("kelvra.env.closeTaskDetail");
const QString bridgeName = QStringLiteral("kelvra.env.pageOverlayBridge");

void repaintSubtree(QWidget *widget)
{
    QList<QWidget *> widgets = widget->findChildren<QWidget *>();
    widgets.prepend(widget);
    for (QWidget *w : widgets) {
        QEvent changed { QEvent::Type(KitEnvironment::chipSurfaceChangeEvent()) };
        QCoreApplication::sendEvent(w, &changed);
        w->update();
    }
}

} // namespace

int KitEnvironment::chipSurfaceChangeEvent()
{
    static const int type = QEvent::registerEventType();
    return type;
}

ChipSurface KitEnvironment::chipSurface(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant value = w->property(chipSurfaceProperty);
        if (value.isValid())
            return value.toInt() == int(ChipSurface::Dark) ? ChipSurface::Dark : ChipSurface::Light;
    }
    return ChipSurface::Light;
}

void KitEnvironment::setChipSurface(QWidget *widget, ChipSurface surface)
{
    // A first Light is stored too, although it is the default: the widget may stand under a Dark
    // ancestor.
    const QVariant old = widget->property(chipSurfaceProperty);
    if (old.isValid() && old.toInt() == int(surface))
        return;
    widget->setProperty(chipSurfaceProperty, int(surface));
    repaintSubtree(widget);
}

bool KitEnvironment::isDarkAppearance(const QWidget *widget)
{
    // Lightness runs from 0 to 255: 127 counts as dark, 128 as light.
    return widget->palette().color(QPalette::Window).lightness() < 128;
}

// Returns a copy, empty when neither the widget nor an ancestor has set one; calling an empty
// std::function throws, so test it first.
std::function<void()> KitEnvironment::closeOverlay(const QWidget *widget)
{
    ActionHolder *holder = nearestHolder(widget, closeOverlayName);
    return holder ? holder->action : std::function<void()>();
}

void KitEnvironment::setCloseOverlay(QWidget *widget, std::function<void()> action)
{
    ensureHolder(widget, closeOverlayName)->action = std::move(action);
}

std::function<void()> KitEnvironment::closeTaskDetail(const QWidget *widget)
{
    ActionHolder *holder = nearestHolder(widget, closeTaskDetailName);
    return holder ? holder->action : std::function<void()>();
}

void KitEnvironment::setCloseTaskDetail(QWidget *widget, std::function<void()> action)
{
    ensureHolder(widget, closeTaskDetailName)->action = std::move(action);
}

QObject *KitEnvironment::pageOverlayBridge(const QWidget *widget)
{
    ActionHolder *holder = nearestHolder(widget, bridgeName);
    return holder ? holder->object.data() : nullptr;
}

void KitEnvironment::setPageOverlayBridge(QWidget *widget, QObject *bridge)
{
    ensureHolder(widget, bridgeName)->object = bridge;
}
