#pragma once

// Sizes of what the application style draws for Qt's own widgets (scroll bars, check boxes,
// menus, dialog buttons and message boxes), in logical pixels.
class KitMetrics
{
public:
    // Popovers and menus share one corner radius.
    static constexpr int popoverRadius = 12;

    // Scroll bars: a thin track without arrows; the thumb is a capsule inside it.
    static constexpr int scrollBarExtent = 10;
    static constexpr int scrollBarThumbWidth = 6;
    static constexpr int scrollBarThumbInset = 2;
    static constexpr int scrollBarThumbMinimum = 32;

    // Check boxes: the box and, around it, room for the keyboard focus ring.
    static constexpr int checkBoxIndicator = 20;
    static constexpr int checkBoxSide = 16;
    static constexpr double checkBoxRadius = 4.5;
    static constexpr int checkBoxLabelSpacing = 8;

    // Menus: the panel's padding around its rows, the rows and their highlight.
    static constexpr int menuPadding = 6;
    static constexpr int menuItemHeight = 28;
    static constexpr int menuMinimumItemWidth = 120;
    static constexpr int menuItemPadding = 10;
    static constexpr int menuCheckColumn = 22;
    static constexpr int menuShortcutGap = 24;
    static constexpr int menuArrowColumn = 16;
    static constexpr double menuItemRadius = 6;
    static constexpr int menuSeparatorHeight = 9;
    static constexpr int menuFontSize = 13;

    // Dialog buttons are capsules.
    static constexpr int dialogButtonHeight = 32;
    static constexpr int dialogButtonPadding = 20;
    static constexpr int dialogButtonMinimumWidth = 88;
    static constexpr int dialogFontSize = 13;
    static constexpr int messageTitleFontSize = 14;
    static constexpr int messageBoxIconSize = 36;
    static constexpr double focusRingWidth = 2;
};
