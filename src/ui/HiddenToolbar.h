#pragma once

#include <QObject>

class QWidget;

// Keeps the toolbars of the main window hidden while a page that asks for it is in that
// window: applied once to the page, it hides them whenever the page is shown or moved.
class HiddenToolbar : public QObject
{
    Q_OBJECT
public:
    static void hiddenToolbar(QWidget *view);

    // Hides every toolbar of the view's top-level window, when that is a main window.
    static void hideToolbarsOf(QWidget *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit HiddenToolbar(QWidget *view);
};
