#pragma once

#include <QMenu>

#include <functional>

// The context menu of a record (task tile, project card, staff row): open, destructive and
// restore entries, each present only when its action is given. Destructive entries are drawn
// in the danger colour.
class RecordContextMenu : public QMenu
{
    Q_OBJECT
public:
    explicit RecordContextMenu(QWidget *parent = nullptr);

    // Up to three entries, in the order open, destructive, restore. The two titles are shown
    // as given; the restore entry reads "恢复". The actions are parented to `parent`.
    static QList<QAction *>
    recordContextMenuItems(QObject *parent, std::function<void()> openAction,
                           const QString &openTitle, bool showsDestructive,
                           std::function<void()> destructiveAction, const QString &destructiveTitle,
                           bool showsRestore, std::function<void()> restoreAction);

    static bool isDestructive(const QAction *action);
    // Draws an entry made elsewhere in the danger colour.
    static void markDestructive(QAction *action);
    // Gives an entry a symbol before its title, in the colour its title is drawn in: mark a
    // destructive entry first.
    static void setEntrySymbol(QAction *action, const QString &symbolName);
    static QString entrySymbol(const QAction *action);

protected:
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;
};
