#pragma once

#include <QString>

class MacFormActionButton;
class MenuFieldLabel;
class OverlayChromeHeader;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The pieces the organisation's sheets share: the header, the scrolling body, a row caption, a
// value row with a menu, and the full-width buttons of the footer. Keys are looked up again when
// the language changes.
namespace OrganisationSheetParts {

OverlayChromeHeader *header(const char *titleKey, const char *closeKey, QWidget *parent);
// The scroll area of a sheet; `column` receives the body's layout (40 on the sides, 16 above
// and below, 28 between blocks).
QScrollArea *body(QWidget *parent, QVBoxLayout *&column);
// A row caption: 13 medium at 0.46 ink.
QLabel *caption(const char *key, QWidget *parent);
// A row of at least 52: the caption taking the free width, then `value`.
QWidget *labelledRow(QLabel *caption, QWidget *value, QWidget *parent);
// A value label with both chevrons (a menu's button).
MenuFieldLabel *choiceValue(QWidget *parent);
// A full-width 52-high footer button: ink fill, or red when destructive. While it cannot act
// only its fill is lighter, at 0.28; the label stays white.
MacFormActionButton *footerButton(const char *key, bool destructive, QWidget *parent);
// The footer row: 40 on the sides, 16 above, 36 below, 12 between buttons.
QWidget *footer(QWidget *parent, QList<QWidget *> buttons);
// A 1-point line of 0.08 ink.
QWidget *divider(QWidget *parent);

} // namespace OrganisationSheetParts
