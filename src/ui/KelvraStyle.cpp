/*
 * Draws menus, check boxes, scroll bars, push buttons and dialog grounds in the kit's look, and
 * hands whatever it does not handle to Fusion through QProxyStyle. Qt calls the virtual methods in
 * the lower half; they choose by element and pass the option to the free functions above, which
 * keep no state between calls. Measuring and painting are separate but must agree: menuItemSize
 * reserves the columns paintMenuItem fills, and scrollBarPart places the thumb paintScrollBar
 * draws. polish sets the attributes, fonts and event filter the drawing relies on before a widget
 * is shown.
 */
#include "KelvraStyle.h"

#include "KelvraFonts.h"
#include "KeyboardFocusRing.h"
#include "KitMetrics.h"
#include "KitText.h"
#include "Palette.h"
#include "ShapePaths.h"
#include "StandardEditMenu.h"
#include "Symbols.h"
#include "WindowCompositing.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleOption>

#include <algorithm>

namespace {

QColor ink(double opacity)
{
    return Palette::withOpacity(Palette::inkColor(), opacity);
}

// How a dialog button is filled: the accepting or destructive choice of a dialog is filled,
// the others are light.
enum class ButtonTone { Light, Primary, Destructive };

// The first match wins: the "destructive" property, then the button's role in its button box, then
// the option's default flag. Inside a button box the role alone decides, so a default button with
// a reject role stays Light, while a button outside any box turns Primary by being the default.
ButtonTone buttonTone(const QStyleOptionButton *option, const QWidget *widget)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        if (button->property("destructive").toBool())
            return ButtonTone::Destructive;
        if (const auto *box = qobject_cast<const QDialogButtonBox *>(button->parentWidget())) {
            // buttonRole takes a non-const pointer though it only looks the button up, hence the
            // const_cast.
            switch (box->buttonRole(const_cast<QAbstractButton *>(button))) {
            case QDialogButtonBox::AcceptRole:
            case QDialogButtonBox::YesRole:
                return ButtonTone::Primary;
            case QDialogButtonBox::DestructiveRole:
                return ButtonTone::Destructive;
            default:
                return ButtonTone::Light;
            }
        }
    }
    return option->features.testFlag(QStyleOptionButton::DefaultButton) ? ButtonTone::Primary
                                                                        : ButtonTone::Light;
}

// The cast yields null for a null option or one of another type, so a true result also promises
// that the option is a QStyleOptionButton. sizeFromContents and drawControl rely on that. Flat
// buttons are left to Fusion.
bool isPushButton(const QStyleOption *option)
{
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    return button && !button->features.testFlag(QStyleOptionButton::Flat);
}

// Focus alone is not enough: a click gives focus too. The second flag mirrors the window's
// WA_KeyboardFocusChange, which KeyboardFocusRing clears on a mouse press, so the ring disappears
// when the mouse takes over.
bool showsKeyboardFocus(const QStyleOption *option)
{
    return option->state.testFlag(QStyle::State_HasFocus)
        && option->state.testFlag(QStyle::State_KeyboardFocusChange);
}

// Disabled is tested first, so a control that is both disabled and pressed is drawn at 0.38, not
// 0.72.
double drawnOpacity(const QStyleOption *option)
{
    if (!option->state.testFlag(QStyle::State_Enabled))
        return 0.38;
    return option->state.testFlag(QStyle::State_Sunken) ? 0.72 : 1.0;
}

// An ampersand in a label marks its shortcut letter. Both flags swallow the character; the style
// hint decides only whether the letter is underlined.
int textFlags(const QStyle *style, const QStyleOption *option, const QWidget *widget)
{
    return Qt::TextSingleLine
        | (style->styleHint(QStyle::SH_UnderlineShortcut, option, widget) ? Qt::TextShowMnemonic
                                                                          : Qt::TextHideMnemonic);
}

void paintCheckBox(const QStyleOption *option, QPainter *p)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF outer(option->rect);
    const double side = KitMetrics::checkBoxSide;
    // The square is centred in the indicator's rectangle, which may be larger; what is left over
    // around it is where the focus ring goes.
    const QRectF box(outer.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    // The path is the middle of the stroke, half a ring plus 1 outside the square, which leaves a
    // gap of 1. With a ring 2 wide the path lies 2 outside and the ink covers 1 to 3. It is drawn
    // before setOpacity, so pressing the box does not fade the ring.
    if (showsKeyboardFocus(option)) {
        const double ring = KitMetrics::focusRingWidth;
        p->setPen(QPen(ink(0.3), ring));
        p->setBrush(Qt::NoBrush);
        p->drawPath(ShapePaths::continuousRoundedRect(
            box.adjusted(-ring / 2 - 1, -ring / 2 - 1, ring / 2 + 1, ring / 2 + 1),
            KitMetrics::checkBoxRadius + ring));
    }
    p->setOpacity(drawnOpacity(option));
    const bool on = option->state.testFlag(QStyle::State_On);
    const bool partial = option->state.testFlag(QStyle::State_NoChange);
    // A checked and a partly checked box share the dark fill and differ only in the mark. State_On
    // is asked first when the mark is picked, so the minus needs State_NoChange without State_On.
    if (on || partial) {
        p->fillPath(ShapePaths::continuousRoundedRect(box, KitMetrics::checkBoxRadius),
                    Palette::inkFillColor());
        const QRectF mark = box.adjusted(3, 3, -3, -3);
        Symbols::paint(*p, on ? QStringLiteral("checkmark") : QStringLiteral("minus"), mark,
                       Palette::surfaceWhite(), 1.45);
    } else {
        const QPainterPath shape = ShapePaths::continuousRoundedRect(
            ShapePaths::insetForBorder(box, 1), KitMetrics::checkBoxRadius);
        p->fillPath(shape, Palette::surfaceWhite());
        // A disabled box can still lie under the mouse, so the hover rim also asks for the enabled
        // state.
        const bool hovered = option->state.testFlag(QStyle::State_MouseOver)
            && option->state.testFlag(QStyle::State_Enabled);
        p->setPen(QPen(ink(hovered ? 0.46 : 0.28), 1));
        p->setBrush(Qt::NoBrush);
        p->drawPath(shape);
    }
    p->restore();
}

void paintMenuPanel(const QStyleOption *option, QPainter *p, const QWidget *widget)
{
    p->save();
    // Clipped where nothing composites: the panel's rim over its own colour, not over black.
    if (WindowCompositing::clipsInsteadOfCompositing(widget))
        p->fillRect(option->rect, Palette::panelColor());
    p->setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = ShapePaths::continuousRoundedRect(
        ShapePaths::insetForBorder(QRectF(option->rect), 1), KitMetrics::popoverRadius);
    p->fillPath(shape, Palette::panelColor());
    p->setPen(QPen(ink(0.1), 1));
    p->setBrush(Qt::NoBrush);
    p->drawPath(shape);
    p->restore();
}

// A dialog's ground: white, and a rounded card where a dialog sits inside another widget.
void paintDialogGround(const QStyleOption *option, QPainter *p, const QWidget *widget)
{
    // A dialog that is its own window fills its whole rectangle, since the window's frame gives it
    // its shape. Only an embedded one needs the rim and the rounded corners.
    if (widget->isWindow()) {
        p->fillRect(option->rect, Palette::surfaceWhite());
        return;
    }
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = ShapePaths::continuousRoundedRect(
        ShapePaths::insetForBorder(QRectF(option->rect), 1), KitMetrics::popoverRadius);
    p->fillPath(shape, Palette::surfaceWhite());
    p->setPen(QPen(ink(0.1), 1));
    p->setBrush(Qt::NoBrush);
    p->drawPath(shape);
    p->restore();
}

// Works inwards from both edges: left moves right past the check and icon columns, right moves
// left past the submenu arrow, and the text gets what remains. Each step has its counterpart in
// menuItemSize, so a column changed here must change there too.
void paintMenuItem(const QStyle *style, const QStyleOptionMenuItem *item, QPainter *p,
                   const QWidget *widget)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRect r = item->rect;
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        const double y = r.top() + r.height() / 2.0;
        p->setPen(QPen(ink(0.1), 1));
        // QRect::right() is left + width - 1, so 1 is added to reach the true edge: a row from 0
        // that is 200 wide has right() 199 and ends at 200.
        p->drawLine(QPointF(r.left() + KitMetrics::menuItemPadding, y),
                    QPointF(r.right() + 1 - KitMetrics::menuItemPadding, y));
        p->restore();
        return;
    }
    const bool enabled = item->state.testFlag(QStyle::State_Enabled);
    if (enabled && item->state.testFlag(QStyle::State_Selected))
        p->fillPath(ShapePaths::continuousRoundedRect(QRectF(r), KitMetrics::menuItemRadius),
                    ink(0.08));

    // The text colour comes from the item, so a destructive entry keeps its red.
    const QColor text = item->palette.color(QPalette::Text);
    const QColor label = enabled ? text : Palette::withOpacity(text, 0.35);
    int left = r.left() + KitMetrics::menuItemPadding;
    int right = r.right() + 1 - KitMetrics::menuItemPadding;
    const double middle = r.top() + r.height() / 2.0;

    // The column is skipped over whether or not this item is checked, as long as the menu has a
    // checkable item. Otherwise the titles of checked and unchecked rows would not line up.
    if (item->menuHasCheckableItems) {
        if (item->checked)
            Symbols::paint(*p, QStringLiteral("checkmark"), QRectF(left, middle - 6, 12, 12), label,
                           1.45);
        left += KitMetrics::menuCheckColumn;
    }
    // maxIconWidth belongs to the whole menu, so a row without an icon is indented like its
    // neighbours.
    if (item->maxIconWidth > 0) {
        if (!item->icon.isNull()) {
            const int side = style->pixelMetric(QStyle::PM_SmallIconSize, item, widget);
            const QRect iconRect(left, qRound(middle - side / 2.0), side, side);
            item->icon.paint(p, iconRect, Qt::AlignCenter,
                             enabled ? QIcon::Normal : QIcon::Disabled,
                             item->checked ? QIcon::On : QIcon::Off);
        }
        left += item->maxIconWidth;
    }
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        Symbols::paint(*p, QStringLiteral("chevron.right"), QRectF(right - 10, middle - 5, 10, 10),
                       ink(enabled ? 0.46 : 0.2), 1.25);
        right -= KitMetrics::menuArrowColumn;
    }

    // Qt joins title and shortcut with a tab: "Copy\tCtrl+C" splits into "Copy" and "Ctrl+C".
    // Without a tab indexOf gives -1, and the whole text is the title.
    const qsizetype tab = item->text.indexOf(QLatin1Char('\t'));
    const QString title = tab < 0 ? item->text : item->text.left(tab);
    const QString shortcut = tab < 0 ? QString() : item->text.mid(tab + 1);
    // The width is held at 0 or more, because in a very narrow row the columns can push left
    // beyond right.
    const QRect textRect(left, r.top(), std::max(0, right - left), r.height());
    const int flags = textFlags(style, item, widget) | Qt::AlignVCenter;
    p->setFont(item->font);
    // The shortcut shares the title's rectangle and is aligned to its right end. Only the space
    // menuItemSize adds for rows with a tab keeps the two apart.
    if (!shortcut.isEmpty()) {
        p->setPen(ink(enabled ? 0.46 : 0.2));
        p->drawText(textRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, shortcut);
    }
    p->setPen(label);
    p->drawText(textRect, flags | Qt::AlignLeft, title);
    p->restore();
}

// The contents size covers the title; the padding and the columns paintMenuItem uses are added
// here. Leaving one out would make the title run into the shortcut or the arrow.
QSize menuItemSize(const QStyleOptionMenuItem *item, const QSize &contents)
{
    // Only the height matters for a separator: the menu stretches its rows to the widest one, and
    // the line is drawn across that.
    if (item->menuItemType == QStyleOptionMenuItem::Separator)
        return {2 * KitMetrics::menuItemPadding, KitMetrics::menuSeparatorHeight};
    int width = contents.width() + 2 * KitMetrics::menuItemPadding;
    if (item->menuHasCheckableItems)
        width += KitMetrics::menuCheckColumn;
    width += item->maxIconWidth;
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu)
        width += KitMetrics::menuArrowColumn;
    // The menu adds the widest shortcut itself; this keeps it clear of the title.
    if (item->text.contains(QLatin1Char('\t')))
        width += KitMetrics::menuShortcutGap;
    // The height follows the font once that outgrows the usual row: contents 30 high ask for 38,
    // and menuItemHeight applies when it is larger.
    return {std::max(width, KitMetrics::menuMinimumItemWidth),
            std::max(contents.height() + 8, KitMetrics::menuItemHeight)};
}

// Paints only the capsule and the ring; the text comes from paintButtonLabel in a separate call.
// Both ask buttonTone with the same option and widget, so fill and text colour fit together.
void paintButtonBevel(const QStyleOptionButton *button, QPainter *p, const QWidget *widget)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setOpacity(drawnOpacity(button));
    const QRectF bounds(button->rect);
    const ButtonTone tone = buttonTone(button, widget);
    if (tone == ButtonTone::Light) {
        const bool hovered = button->state.testFlag(QStyle::State_MouseOver)
            && button->state.testFlag(QStyle::State_Enabled);
        const QPainterPath shape = ShapePaths::capsule(ShapePaths::insetForBorder(bounds, 1));
        p->fillPath(shape, hovered ? Palette::panelColor() : Palette::surfaceWhite());
        p->setPen(QPen(ink(0.14), 1));
        p->setBrush(Qt::NoBrush);
        p->drawPath(shape);
    } else {
        p->fillPath(ShapePaths::capsule(bounds),
                    tone == ButtonTone::Destructive ? Palette::dangerRed()
                                                    : Palette::inkFillColor());
    }
    // The ring runs inside the capsule, because a button cannot paint beyond its own rectangle.
    // Its middle line lies one ring width in, so a ring 2 wide covers 1 to 3 from the edge. On a
    // dark or red fill it is drawn in white, as ink would hardly show there.
    if (showsKeyboardFocus(button)) {
        const double ring = KitMetrics::focusRingWidth;
        p->setPen(QPen(tone == ButtonTone::Light
                           ? ink(0.35)
                           : Palette::withOpacity(Palette::surfaceWhite(), 0.6),
                       ring));
        p->setBrush(Qt::NoBrush);
        p->drawPath(ShapePaths::capsule(bounds.adjusted(ring, ring, -ring, -ring)));
    }
    p->restore();
}

void paintButtonLabel(const QStyle *style, const QStyleOptionButton *button, QPainter *p,
                      const QWidget *widget)
{
    p->save();
    p->setOpacity(drawnOpacity(button));
    const ButtonTone tone = buttonTone(button, widget);
    p->setPen(tone == ButtonTone::Light ? Palette::inkColor() : Palette::surfaceWhite());
    QRect textRect = button->rect;
    // Icon, gap and text are centred as one group. With a button 120 wide, an icon of 16, a gap of
    // 6 and a text of 50, start is (120 - 16 - 6 - 50) / 2 = 24 and the text begins at 46, leaving
    // 24 free on the right.
    if (!button->icon.isNull()) {
        const QSize side = button->iconSize;
        const int textWidth = button->fontMetrics.horizontalAdvance(button->text);
        // Without text there is no gap, or an icon standing alone would sit 3 too far left.
        const int gap = button->text.isEmpty() ? 0 : 6;
        const int start = textRect.left() + (textRect.width() - side.width() - gap - textWidth) / 2;
        const QRect iconRect(start, textRect.top() + (textRect.height() - side.height()) / 2,
                             side.width(), side.height());
        button->icon.paint(p, iconRect, Qt::AlignCenter,
                           button->state.testFlag(QStyle::State_Enabled) ? QIcon::Normal
                                                                         : QIcon::Disabled);
        textRect.setLeft(iconRect.right() + 1 + gap);
        p->drawText(textRect, textFlags(style, button, widget) | Qt::AlignLeft | Qt::AlignVCenter,
                    button->text);
    } else {
        p->drawText(textRect, textFlags(style, button, widget) | Qt::AlignCenter, button->text);
    }
    p->restore();
}

// Splits the bar into the part before the thumb, the thumb and the part after it, which together
// fill the length without overlap. Positions are for left-to-right layouts; subControlRect mirrors
// them afterwards.
QRect scrollBarPart(const QStyleOptionSlider *bar, QStyle::SubControl part)
{
    const QRect r = bar->rect;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int length = horizontal ? r.width() : r.height();
    // Widened to 64 bits before subtracting, since the span from a large negative minimum to a
    // large maximum does not fit an int. The product of length and page below stays 64 bits wide
    // for the same reason.
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    int thumb = length;
    if (range > 0) {
        const qint64 page = std::max(0, bar->pageStep);
        // The thumb takes the page's share of the whole content: a bar 300 long with a range of
        // 600 and a page of 200 gets 300 * 200 / 800 = 75.
        thumb = int(std::clamp<qint64>(qint64(length) * page / (range + page),
                                       KitMetrics::scrollBarThumbMinimum, length));
    }
    thumb = std::min(thumb, length);
    // The thumb's start can travel only length - thumb, so that at the maximum its end meets the
    // end of the bar. In the example above that is 225, and the part after the thumb has length 0.
    const int start = QStyle::sliderPositionFromValue(
        bar->minimum, bar->maximum, bar->sliderPosition, length - thumb, bar->upsideDown);
    const auto along = [&](int from, int size) {
        return horizontal ? QRect(r.left() + from, r.top(), size, r.height())
                          : QRect(r.left(), r.top() + from, r.width(), size);
    };
    switch (part) {
    case QStyle::SC_ScrollBarGroove:
        return r;
    case QStyle::SC_ScrollBarSlider:
        return along(start, thumb);
    case QStyle::SC_ScrollBarSubPage:
        return along(0, start);
    case QStyle::SC_ScrollBarAddPage:
        return along(start + thumb, length - start - thumb);
    default:
        // No arrows, no first and last buttons.
        return {};
    }
}

void paintScrollBar(const QStyle *style, const QStyleOptionSlider *bar, QPainter *p,
                    const QWidget *widget)
{
    // With nothing to scroll the bar stays empty. scrollBarPart would otherwise return a thumb as
    // long as the bar.
    if (bar->maximum <= bar->minimum)
        return;
    // Asked of the style rather than of scrollBarPart directly, so that the mirroring for
    // right-to-left layouts is included.
    const QRectF slider(
        style->subControlRect(QStyle::CC_ScrollBar, bar, QStyle::SC_ScrollBarSlider, widget));
    // The visible capsule is smaller than the rectangle that takes the mouse: shortened by the
    // inset at both ends and centred across the bar. The thumb can therefore be grabbed a little
    // beside its paint.
    const double inset = KitMetrics::scrollBarThumbInset;
    const double width = KitMetrics::scrollBarThumbWidth;
    QRectF thumb;
    if (bar->orientation == Qt::Horizontal)
        thumb = QRectF(slider.left() + inset, slider.center().y() - width / 2,
                       slider.width() - 2 * inset, width);
    else
        thumb = QRectF(slider.center().x() - width / 2, slider.top() + inset, width,
                       slider.height() - 2 * inset);
    // Pressing the groove also sets State_Sunken, so the darkest tone asks for the thumb as well.
    // Hovering anywhere on the bar is enough for the middle tone.
    const bool onThumb = bar->activeSubControls.testFlag(QStyle::SC_ScrollBarSlider);
    double opacity = 0.26;
    if (!bar->state.testFlag(QStyle::State_Enabled))
        opacity = 0.12;
    else if (onThumb && bar->state.testFlag(QStyle::State_Sunken))
        opacity = 0.52;
    else if (bar->state.testFlag(QStyle::State_MouseOver))
        opacity = 0.4;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->fillPath(ShapePaths::capsule(thumb), ink(opacity));
    p->restore();
}

// Holds one pixmap for ordinary screens and one for a device pixel ratio of 2, so the symbol is
// not scaled up on dense displays.
QIcon messageIcon(const QColor &color)
{
    QIcon icon;
    for (double ratio : {1.0, 2.0})
        icon.addPixmap(Symbols::pixmap(QStringLiteral("exclamationmark.circle.fill"),
                                       KitMetrics::messageBoxIconSize, color, ratio));
    return icon;
}

// The client's words for the standard buttons Qt puts in message boxes and dialogs.
const char *standardButtonKey(QDialogButtonBox::StandardButton button)
{
    // The macro only marks the words for translation and returns them unchanged; polish looks them
    // up through kitText when it sets the button's text.
    switch (button) {
    case QDialogButtonBox::Ok:
        return QT_TRANSLATE_NOOP("Kelvra", "好");
    case QDialogButtonBox::Cancel:
        return QT_TRANSLATE_NOOP("Kelvra", "取消");
    case QDialogButtonBox::Close:
        return QT_TRANSLATE_NOOP("Kelvra", "关闭");
    case QDialogButtonBox::Yes:
        return QT_TRANSLATE_NOOP("Kelvra", "是");
    case QDialogButtonBox::No:
        return QT_TRANSLATE_NOOP("Kelvra", "否");
    // Buttons added with a text of their own report NoButton and land here; null tells polish to
    // leave the text alone.
    default:
        return nullptr;
    }
}

// Starts from the widget's present palette, so roles that are not listed keep their colours.
// setPalette also sets WA_SetPalette, which is why polish reads that attribute before calling
// this.
void setColors(QWidget *widget, std::initializer_list<std::pair<QPalette::ColorRole, QColor>> roles)
{
    QPalette palette = widget->palette();
    for (const auto &[role, color] : roles)
        palette.setColor(role, color);
    widget->setPalette(palette);
}

} // namespace

KelvraStyle::KelvraStyle()
    : QProxyStyle(QStringLiteral("Fusion"))
{ }

void KelvraStyle::install()
{
    // Skips creating a second style when this one is already in place; setStyle takes ownership of
    // the new object.
    if (!qobject_cast<KelvraStyle *>(QApplication::style()))
        QApplication::setStyle(new KelvraStyle);
    // Comes after setStyle, because the palette is taken from the style now in force.
    QApplication::setPalette(QApplication::style()->standardPalette());
    KeyboardFocusRing::install();
}

int KelvraStyle::pixelMetric(PixelMetric metric, const QStyleOption *option,
                             const QWidget *widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return KitMetrics::scrollBarExtent;
    case PM_ScrollBarSliderMin:
        return KitMetrics::scrollBarThumbMinimum;
    // The rectangle paintCheckBox receives. The ring reaches its width plus 1 beyond the square,
    // so it stays within the indicator only if this exceeds checkBoxSide by twice that amount: 6
    // for a ring 2 wide.
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        return KitMetrics::checkBoxIndicator;
    case PM_CheckBoxLabelSpacing:
        return KitMetrics::checkBoxLabelSpacing;
    // The rim is painted as part of the panel and takes no room of its own; the space around the
    // rows comes from the two margins below.
    case PM_MenuPanelWidth:
        return 0;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
        return KitMetrics::menuPadding;
    case PM_MessageBoxIconSize:
        return KitMetrics::messageBoxIconSize;
    // A pressed button's label stays in place; pressing shows through the lower opacity instead.
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
        return 0;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int KelvraStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                           QStyleHintReturn *returnData) const
{
    switch (hint) {
    // Qt's scroll bar menu ("Scroll here", "Top", ...) is not the client's.
    case SH_ScrollBar_ContextMenu:
    // Keeps scroll bars in their own strip instead of letting them float over the content and fade
    // out.
    case SH_ScrollBar_Transient:
    case SH_DialogButtonBox_ButtonsHaveIcons:
        return 0;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

QRect KelvraStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                  SubControl subControl, const QWidget *widget) const
{
    if (control == CC_ScrollBar) {
        // visualRect flips the part within the bar in right-to-left layouts: a thumb of 75 at 0 in
        // a bar 300 wide moves to 225. Vertical bars are unaffected, as their parts span the full
        // width.
        if (const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option))
            return visualRect(bar->direction, bar->rect, scrollBarPart(bar, subControl));
    }
    return QProxyStyle::subControlRect(control, option, subControl, widget);
}

QSize KelvraStyle::sizeFromContents(ContentsType type, const QStyleOption *option,
                                    const QSize &size, const QWidget *widget) const
{
    if (type == CT_MenuItem) {
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option))
            return menuItemSize(item, size);
    }
    // The padding is added to the width only; the height is the larger of the contents and the
    // kit's button height. Flat buttons keep Fusion's size, just as they keep its painting.
    if (type == CT_PushButton && isPushButton(option)) {
        return {std::max(size.width() + 2 * KitMetrics::dialogButtonPadding,
                         KitMetrics::dialogButtonMinimumWidth),
                std::max(size.height(), KitMetrics::dialogButtonHeight)};
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

QIcon KelvraStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                const QWidget *widget) const
{
    // The four kinds share one symbol and differ by colour alone, with information and question
    // looking the same.
    switch (standardIcon) {
    case SP_MessageBoxCritical:
        return messageIcon(Palette::dangerRed());
    case SP_MessageBoxWarning:
        return messageIcon(Palette::todayColor());
    case SP_MessageBoxInformation:
    case SP_MessageBoxQuestion:
        return messageIcon(Palette::inkColor());
    default:
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    }
}

void KelvraStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                QPainter *painter, const QWidget *widget) const
{
    switch (element) {
    case PE_IndicatorCheckBox:
        paintCheckBox(option, painter);
        return;
    case PE_FrameFocusRect:
        // Check boxes and buttons draw their own ring.
        if (qobject_cast<const QCheckBox *>(widget) || qobject_cast<const QPushButton *>(widget))
            return;
        break;
    case PE_PanelMenu:
        paintMenuPanel(option, painter, widget);
        return;
    // The rim is already part of paintMenuPanel, so a frame from Fusion would be drawn on top of
    // it. The corner between two scroll bars is left unpainted as well.
    case PE_FrameMenu:
    case PE_PanelScrollAreaCorner:
        return;
    // Qt asks for this element only on widgets with WA_StyledBackground, which polish sets on
    // dialogs. Other widgets that carry the attribute go on to Fusion.
    case PE_Widget:
        if (qobject_cast<const QDialog *>(widget)) {
            paintDialogGround(option, painter, widget);
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void KelvraStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const
{
    switch (element) {
    case CE_MenuItem:
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            paintMenuItem(this, item, painter, widget);
            return;
        }
        break;
    // Nothing is drawn, so the panel painted beneath the rows shows through.
    case CE_MenuEmptyArea:
        return;
    case CE_PushButtonBevel:
        if (isPushButton(option)) {
            // The cast cannot give null here, since isPushButton has just made the same one.
            paintButtonBevel(qstyleoption_cast<const QStyleOptionButton *>(option), painter,
                             widget);
            return;
        }
        break;
    case CE_PushButtonLabel:
        if (isPushButton(option)) {
            paintButtonLabel(this, qstyleoption_cast<const QStyleOptionButton *>(option), painter,
                             widget);
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void KelvraStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                     QPainter *painter, const QWidget *widget) const
{
    if (control == CC_ScrollBar) {
        if (const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option)) {
            paintScrollBar(this, bar, painter, widget);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// Runs the base first, then adjusts by type; the first matching branch wins, so a message box is
// handled as a dialog. Setting a palette or font here marks the widget as having its own, and a
// second polish therefore leaves both as they are.
void KelvraStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    // Colours and fonts a widget was given by its owner stay.
    const bool ownPalette = !widget->testAttribute(Qt::WA_SetPalette);
    // Despite the names, true means that the owner has set nothing and the style may. Both are
    // read before any branch changes the widget.
    const bool ownFont = !widget->testAttribute(Qt::WA_SetFont);
    if (auto *menu = qobject_cast<QMenu *>(widget)) {
        // The panel draws its own rounded corners.
        menu->setAttribute(Qt::WA_TranslucentBackground);
        // Lets eventFilter fit the rounded mask to the menu; unpolish removes the filter again.
        menu->installEventFilter(this);
        if (ownPalette)
            setColors(menu,
                      {{QPalette::Text, Palette::inkColor()},
                       {QPalette::WindowText, Palette::inkColor()},
                       {QPalette::ButtonText, Palette::inkColor()}});
        if (ownFont)
            menu->setFont(KelvraFonts::system(KitMetrics::menuFontSize));
        StandardEditMenu::localize(menu);
    } else if (qobject_cast<QDialog *>(widget)) {
        // Makes Qt request PE_Widget for the dialog, which is where drawPrimitive paints its
        // ground.
        widget->setAttribute(Qt::WA_StyledBackground);
        if (ownPalette)
            setColors(widget,
                      {{QPalette::Window, Palette::surfaceWhite()},
                       {QPalette::WindowText, Palette::inkColor()},
                       {QPalette::Text, Palette::inkColor()},
                       {QPalette::ButtonText, Palette::inkColor()}});
        if (ownFont)
            widget->setFont(KelvraFonts::system(KitMetrics::dialogFontSize));
    } else if (qobject_cast<QScrollArea *>(widget) && widget->focusPolicy() == Qt::StrongFocus) {
        // A scroll area is no stop of its own for Tab, which would show nothing there: the
        // controls in it are, and the keys that scroll reach it from them, or once it is clicked.
        widget->setFocusPolicy(Qt::ClickFocus);
    } else if (qobject_cast<QCheckBox *>(widget)) {
        if (ownPalette)
            setColors(widget, {{QPalette::WindowText, Palette::inkColor()}});
    } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
        if (ownFont && !button->isFlat())
            button->setFont(KelvraFonts::system(KitMetrics::dialogFontSize, QFont::Medium));
        // Only buttons lying directly in a button box are renamed, and among those only the ones
        // standardButtonKey has a word for.
        if (auto *box = qobject_cast<QDialogButtonBox *>(button->parentWidget())) {
            if (const char *key = standardButtonKey(box->standardButton(button)))
                button->setText(kitText(key));
        }
    } else if (qobject_cast<QLabel *>(widget)
               && qobject_cast<QMessageBox *>(widget->parentWidget())) {
        // Qt names the parts of its message box.
        if (widget->objectName() == QLatin1String("qt_msgbox_label")) {
            widget->setFont(KelvraFonts::system(KitMetrics::messageTitleFontSize, QFont::DemiBold));
        } else if (widget->objectName() == QLatin1String("qt_msgbox_informativelabel")) {
            widget->setFont(KelvraFonts::system(KitMetrics::dialogFontSize));
            setColors(widget, {{QPalette::WindowText, Palette::mutedInkColor()}});
        }
    }
}

// The mask depends on the menu's size, so it is fitted when the menu appears and again whenever it
// is resized. The event is only observed and goes on to the base class.
bool KelvraStyle::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::Show || event->type() == QEvent::Resize)
        && qobject_cast<QMenu *>(watched))
        WindowCompositing::fitRoundedMask(static_cast<QWidget *>(watched),
                                          KitMetrics::popoverRadius);
    return QProxyStyle::eventFilter(watched, event);
}

// Takes back the attributes, the filter and the mask. Palettes, fonts, focus policies and button
// texts set by polish stay on the widget.
void KelvraStyle::unpolish(QWidget *widget)
{
    if (qobject_cast<QMenu *>(widget)) {
        widget->setAttribute(Qt::WA_TranslucentBackground, false);
        widget->removeEventFilter(this);
        widget->clearMask();
    } else if (qobject_cast<QDialog *>(widget))
        widget->setAttribute(Qt::WA_StyledBackground, false);
    QProxyStyle::unpolish(widget);
}
