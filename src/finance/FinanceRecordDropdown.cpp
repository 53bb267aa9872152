/*
 * Shows a titled button and, on demand, builds a popover with a search field over a choice menu.
 * The full option list and the selected id live in the row, so they outlast each popover and fill
 * the next one. Typing narrows what the menu is given, never the stored list. A pick goes out as a
 * signal and closes the popover; the button's text and the selection change just through the
 * setters.
 */
#include "FinanceRecordDropdown.h"

#include "FilmStudyFilter.h"
#include "KelvraAnchoredPopover.h"
#include "KelvraFonts.h"
#include "KelvraMultiChoiceMenu.h"
#include "KitLocale.h"
#include "KitText.h"
#include "MenuFieldLabel.h"
#include "Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

FinanceRecordDropdown::FinanceRecordDropdown(const QString &titleKey, int minHeight,
                                             KelvraTextRole valueRole, QWidget *parent)
    : QWidget(parent)
    , m_title(kitFieldTitle(titleKey))
{
    setMinimumHeight(minHeight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto *title = new QLabel(m_title, this);
    title->setFont(KelvraFonts::system(13, QFont::Medium));
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, Palette::withOpacity(Palette::inkColor(), 0.46));
    title->setPalette(palette);
    layout->addWidget(title, 1);
    m_button = new MenuFieldLabel(QString(), valueRole, true, false, this);
    // The plain words, not looked up: 选择 and the title.
    m_button->setAccessibleName(QStringLiteral("选择") + m_title);
    layout->addWidget(m_button);
    connect(m_button, &QAbstractButton::clicked, this, &FinanceRecordDropdown::toggle);
}

void FinanceRecordDropdown::setValue(const QString &value)
{
    m_button->setValue(value);
}

// Kept even while closed, because the next opening marks its menu from it. The button's text is
// separate and needs setValue().
void FinanceRecordDropdown::setSelected(const QString &id)
{
    m_selected = id;
    if (m_menu)
        m_menu->setSelected({id});
}

void FinanceRecordDropdown::setOptions(const QList<KelvraChoiceItem> &options)
{
    // An equal list returns early, so a host may pass its options on every update without the open
    // menu being refilled.
    if (m_options == options)
        return;
    m_options = options;
    refilter();
}

QList<KelvraChoiceItem>
FinanceRecordDropdown::filteredOptions(const QList<KelvraChoiceItem> &options, const QString &query)
{
    const QString trimmed = query.trimmed();
    QList<KelvraChoiceItem> kept;
    for (const KelvraChoiceItem &item : options) {
        // The empty-id item skips the title test, so it stays on offer when no title matches. A
        // query of spaces trims to nothing and keeps the whole list.
        if (item.id.isEmpty() || trimmed.isEmpty()
            || localizedStandardContains(item.title, trimmed))
            kept << item;
    }
    return kept;
}

// Does nothing without a menu: options set while closed are just stored, and toggle() calls this
// once its menu is built.
void FinanceRecordDropdown::refilter()
{
    if (m_menu)
        m_menu->setOptions(filteredOptions(m_options, m_search ? m_search->text() : QString()));
}

void FinanceRecordDropdown::toggle()
{
    // An open popover makes this call a close; the rest of the cleanup is in the closed handler
    // below.
    if (m_popover) {
        m_popover->hide();
        return;
    }
    auto *content = new QWidget;
    content->setFixedWidth(240);
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, Palette::panelColor());
    content->setPalette(palette);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_search = new QLineEdit(content);
    m_search->setObjectName(QStringLiteral("financeRecordDropdownSearch"));
    // The plain word, not looked up: 搜索 and the title.
    m_search->setPlaceholderText(QStringLiteral("搜索") + m_title);
    m_search->setFont(KelvraFonts::system(13, QFont::Medium));
    m_search->setFrame(false);
    m_search->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_search->setTextMargins(12, 12, 12, 12);
    column->addWidget(m_search);
    m_menu = new KelvraMultiChoiceMenu(KitLocale::current(), content);
    m_menu->setObjectName(QStringLiteral("financeRecordDropdownMenu"));
    m_menu->setSelected({m_selected});
    column->addWidget(m_menu);
    connect(m_search, &QLineEdit::textChanged, this, &FinanceRecordDropdown::refilter);
    connect(m_menu, &KelvraMultiChoiceMenu::picked, this, &FinanceRecordDropdown::choose);
    // No text has changed yet, so the signal has not fired; this call gives the new menu its first
    // options.
    refilter();
    m_popover = new KelvraAnchoredPopover(content, this);
    m_popover->setObjectName(QStringLiteral("financeRecordDropdownPopover"));
    connect(m_popover, &KelvraAnchoredPopover::closed, this, [this] {
        m_button->setOpen(false);
        // The pointer is cleared here because deleteLater() deletes only later, and until then
        // isOpen() would still say true and toggle() would hide instead of opening.
        if (m_popover) {
            m_popover->deleteLater();
            m_popover = nullptr;
        }
    });
    m_button->setOpen(true);
    m_popover->popup(this, KelvraAnchoredPopover::ArrowEdge::Top);
    m_search->setFocus();
}

void FinanceRecordDropdown::choose(const QString &id)
{
    // The pick is not stored here: the listener has to call setSelected() and setValue(). The
    // popover is checked after the signal, as a listener may already have closed it.
    emit picked(id);
    if (m_popover)
        m_popover->hide();
}
