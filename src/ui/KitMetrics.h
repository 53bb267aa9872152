#pragma once

#include <QFont>

// The kit's recurring sizes in logical pixels: the pages' margins, the tiles and their grids,
// and what the application style draws for Qt's own widgets (scroll bars, check boxes, menus,
// dialog buttons and message boxes).
class KitMetrics
{
public:
    // Pages: the side margin of their content and the gap between their blocks.
    static constexpr int pageMargin = 40;
    static constexpr int sectionGap = 32;
    static constexpr int sectionHeadingGap = 16;
    // Capsules and tiles keep this much room around them for their shadow.
    static constexpr int shadowRoom = 8;

    // Task and project tiles, the loading and empty stand-ins of their lists, and the gap
    // between tiles of a grid or row.
    static constexpr int tileHeight = 172;
    static constexpr double tileRadius = 28;
    static constexpr int tilePadding = 16;
    static constexpr int tileSpacing = 12;
    // A sideways row of tiles: the tiles and the room above and below them for the lift.
    static constexpr int tileRowInset = 12;
    static constexpr int tileRowHeight = tileHeight + 2 * tileRowInset;

    // The wide primary button at the foot of an overlay panel's card: a larger label than the
    // forms' action buttons.
    static constexpr int panelActionFontSize = 17;
    static constexpr QFont::Weight panelActionFontWeight = QFont::DemiBold;

    // Overlay panels: the standard width, the width of a reason prompt, and the margin of the
    // card inside a panel.
    static constexpr int panelWidth = 480;
    static constexpr int promptWidth = 400;
    static constexpr int panelMargin = 40;
    // The gap between small controls in a row, and between rows of a form block.
    static constexpr int controlSpacing = 8;
    static constexpr int blockSpacing = 16;
    // A hint or row that a scrolled form brings into view keeps this much of the form around it.
    static constexpr int revealMargin = 24;

    // The sidebar: its column and insets, its page buttons and their corners, and the glyph
    // inside a button.
    static constexpr int sidebarWidth = 96;
    static constexpr int sidebarInset = 24;
    static constexpr int sidebarTop = 18;
    static constexpr int sidebarBottom = 28;
    static constexpr int sidebarButtonSide = 48;
    static constexpr double sidebarButtonRadius = 14;
    static constexpr int sidebarGlyphSide = 40;

    // Profile-style panes: the side inset of their rows and bars, and the filter column.
    static constexpr int paneInset = 28;
    static constexpr int paneFilterWidth = 260;
    static constexpr int paneFilterPadding = 16;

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

    // Switches: the track of the regular size and of the small one beside a label, the inset of
    // the knob inside the track, and the gap between a label and its track.
    static constexpr int switchTrackWidth = 38;
    static constexpr int switchTrackHeight = 22;
    static constexpr int smallSwitchTrackWidth = 26;
    static constexpr int smallSwitchTrackHeight = 15;
    static constexpr double switchKnobInset = 2;
    static constexpr double smallSwitchKnobInset = 1.5;
    static constexpr int switchLabelGap = 6;
    static constexpr int switchLabelFontSize = 13;

    // Segmented controls: the track, the inset of the raised segment inside it, the room on each
    // side of a segment's text, and the text.
    static constexpr int segmentedHeight = 24;
    static constexpr double segmentedRadius = 7;
    static constexpr double segmentedInset = 2;
    static constexpr double segmentedPlateRadius = 5;
    static constexpr double segmentedPadding = 10;
    static constexpr int segmentedFontSize = 12;

    // Dialog buttons are capsules.
    static constexpr int dialogButtonHeight = 32;
    static constexpr int dialogButtonPadding = 20;
    static constexpr int dialogButtonMinimumWidth = 88;
    static constexpr int dialogFontSize = 13;
    static constexpr int messageTitleFontSize = 14;
    static constexpr int messageBoxIconSize = 36;
    static constexpr double focusRingWidth = 2;
};
