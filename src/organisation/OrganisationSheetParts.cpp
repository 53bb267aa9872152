/*
 * Builds the shared widgets of the sheets as free functions that keep no state, so a sheet puts
 * them together in the order it needs. Sizes come from `KitMetrics` and the constants below, which
 * keeps margins and heights equal between sheets. Captions and footer buttons register with
 * `LanguageFollower`, which sets their texts from the key.
 */
#include "OrganisationSheetParts.h"

#include "KelvraFonts.h"
#include "KitMetrics.h"
#include "KitText.h"
#include "LanguageFollower.h"
#include "MacFormActionButton.h"
#include "MenuFieldLabel.h"
#include "OverlayChromeHeader.h"
#include "Palette.h"
#include "ProfilePaneHairline.h"
#include "TaskScrollArea.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace OrganisationSheetParts {

namespace {

constexpr int sheetBlockGap = 28;
constexpr int sheetRowHeight = 52;
constexpr int sheetFooterBottom = 36;
constexpr int sheetButtonHeight = 52;

} // namespace

OverlayChromeHeader *header(const char *titleKey, const char *closeKey, QWidget *parent)
{
    auto *chrome
        = new OverlayChromeHeader(kitText(titleKey), kitText(closeKey), true, nullptr, parent);
    return chrome;
}

// The caller gets the scroll area as the result and fills the layout handed back through `column`.
// That layout belongs to the content widget, which in turn belongs to the scroll area, so none of
// them is deleted separately.
QScrollArea *body(QWidget *parent, QVBoxLayout *&column)
{
    QScrollArea *scroll = TaskScrollArea::create(parent);
    auto *content = new QWidget;
    column = new QVBoxLayout(content);
    column->setContentsMargins(KitMetrics::panelMargin, KitMetrics::blockSpacing,
                               KitMetrics::panelMargin, KitMetrics::blockSpacing);
    column->setSpacing(sheetBlockGap);
    // `QScrollArea::setWidget` switches the widget's background filling on, so switching it off
    // has to come after this call. The layout is installed before it, as Qt requires for the
    // content to be shown.
    scroll->setWidget(content);
    // The panel's own surface shows through.
    content->setAutoFillBackground(false);
    return scroll;
}

QLabel *caption(const char *key, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(KelvraFonts::system(13, QFont::Medium));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::withOpacity(Palette::inkColor(), 0.46));
    label->setPalette(palette);
    // The lambda keeps the bare pointer, so `key` must live as long as the label; a string literal
    // does.
    LanguageFollower::follow(label, [label, key] { label->setText(kitText(key)); });
    return label;
}

// The row takes over both widgets, whatever parent they were made with, and they are deleted with
// it.
QWidget *labelledRow(QLabel *caption, QWidget *value, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setMinimumHeight(sheetRowHeight);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    caption->setParent(row);
    // The stretch of 1 gives the spare width to the caption, which pushes `value` to the right
    // edge at its own width.
    layout->addWidget(caption, 1);
    value->setParent(row);
    layout->addWidget(value);
    return row;
}

MenuFieldLabel *choiceValue(QWidget *parent)
{
    return new MenuFieldLabel(QString(), KelvraTextRole::Caption, true, false, parent);
}

MacFormActionButton *footerButton(const char *key, bool destructive, QWidget *parent)
{
    auto *button
        = new MacFormActionButton(kitText(key), true, destructive, sheetButtonHeight, parent);
    button->setFont(
        KelvraFonts::system(KitMetrics::panelActionFontSize, KitMetrics::panelActionFontWeight));
    button->setDisabledFillOpacity(0.28);
    // The accessible name is read back from the button, so the text must be set first for both to
    // be in the same language.
    LanguageFollower::follow(button, [button, key] {
        button->setText(kitText(key));
        button->setAccessibleName(button->text());
    });
    return button;
}

QWidget *footer(QWidget *parent, QList<QWidget *> buttons)
{
    auto *bar = new QWidget(parent);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(KitMetrics::panelMargin, KitMetrics::blockSpacing,
                               KitMetrics::panelMargin, sheetFooterBottom);
    layout->setSpacing(12);
    // Equal stretch shares the width between the buttons, and a single button fills the whole row
    // inside the margins.
    for (QWidget *button : buttons) {
        button->setParent(bar);
        layout->addWidget(button, 1);
    }
    return bar;
}

QWidget *divider(QWidget *parent)
{
    return new ProfilePaneHairline(false, parent);
}

} // namespace OrganisationSheetParts
