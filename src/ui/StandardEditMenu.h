#pragma once

class QMenu;

// Qt's own edit menus (the right-click menu of text fields and selectable labels) in the
// client's words: each standard entry is given its localisation key and loses any icon the
// desktop's theme lent it. Entries it does not know stay as they are.
class StandardEditMenu
{
public:
    static void localize(QMenu *menu);
};
