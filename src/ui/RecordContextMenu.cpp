/*
 * Builds the actions of a record's menu and keeps their look as dynamic properties on the actions
 * themselves. Because the destructive flag and the symbol name sit on the action and not in the
 * menu, the static helpers also work on actions made elsewhere, and initStyleOption reads the flag
 * back when an entry is styled.
 */
#include "RecordContextMenu.h"

#include "KitText.h"
#include "Palette.h"
#include "Symbols.h"

#include <QAction>
#include <QIcon>
#include <QStyleOptionMenuItem>

namespace {

constexpr char destructiveProperty[] = "kelvraDestructive";
constexpr char symbolProperty[] = "kelvraSymbol";
constexpr int entrySymbolSide = 16;

QAction *entry(QObject *parent, const QString &title, std::function<void()> run)
{
    auto *action = new QAction(title, parent);
    // The action is its own context object, so the stored callback goes with it when it is
    // deleted.
    QObject::connect(action, &QAction::triggered, action, [run = std::move(run)] { run(); });
    return action;
}

} // namespace

RecordContextMenu::RecordContextMenu(QWidget *parent)
    : QMenu(parent)
{ }

QList<QAction *> RecordContextMenu::recordContextMenuItems(
    QObject *parent, std::function<void()> openAction, const QString &openTitle,
    bool showsDestructive, std::function<void()> destructiveAction, const QString &destructiveTitle,
    bool showsRestore, std::function<void()> restoreAction)
{
    QList<QAction *> items;
    if (openAction)
        items.append(entry(parent, openTitle, std::move(openAction)));
    // The flag alone is not enough: without a callback the entry is left out, so a click never
    // calls an empty std::function.
    if (showsDestructive && destructiveAction) {
        QAction *destructive = entry(parent, destructiveTitle, std::move(destructiveAction));
        destructive->setProperty(destructiveProperty, true);
        items.append(destructive);
    }
    if (showsRestore && restoreAction)
        items.append(
            entry(parent, kitText(QT_TRANSLATE_NOOP("Kelvra", "恢复")), std::move(restoreAction)));
    return items;
}

void RecordContextMenu::markDestructive(QAction *action)
{
    if (action)
        action->setProperty(destructiveProperty, true);
}

void RecordContextMenu::setEntrySymbol(QAction *action, const QString &symbolName)
{
    if (!action)
        return;
    action->setProperty(symbolProperty, symbolName);
    // The tint is fixed into the pixmaps here; marking the action destructive later leaves its
    // icon in ink.
    const QColor tint = isDestructive(action) ? Palette::dangerRed() : Palette::inkColor();
    QIcon icon;
    for (const double ratio : {1.0, 2.0})
        icon.addPixmap(Symbols::pixmap(symbolName, entrySymbolSide, tint, ratio));
    action->setIcon(icon);
}

QString RecordContextMenu::entrySymbol(const QAction *action)
{
    return action ? action->property(symbolProperty).toString() : QString();
}

bool RecordContextMenu::isDestructive(const QAction *action)
{
    return action && action->property(destructiveProperty).toBool();
}

void RecordContextMenu::initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const
{
    // The base call fills in the option's palette, so the colours have to be set after it.
    QMenu::initStyleOption(option, action);
    if (isDestructive(action)) {
        // Which role colours menu text depends on the style, hence all three.
        option->palette.setColor(QPalette::Text, Palette::dangerRed());
        option->palette.setColor(QPalette::ButtonText, Palette::dangerRed());
        option->palette.setColor(QPalette::WindowText, Palette::dangerRed());
    }
}
