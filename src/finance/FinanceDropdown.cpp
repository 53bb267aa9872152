/*
 * Shows a title and a button with the current value, and opens a freshly built menu on each click.
 * A pick only emits the option's key; the shown value changes when the owner calls setValue.
 */
#include "FinanceDropdown.h"

#include "KelvraFonts.h"
#include "KitLocale.h"
#include "KitText.h"
#include "MenuFieldLabel.h"
#include "Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

FinanceDropdown::FinanceDropdown(const QString &titleKey, const QString &labelKey, int minHeight,
                                 KelvraTextRole valueRole, QWidget *parent)
    : QWidget(parent)
    , m_label(labelKey)
{
    setMinimumHeight(minHeight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_title = new QLabel(kitText(titleKey), this);
    m_title->setFont(KelvraFonts::system(13, QFont::Medium));
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, Palette::withOpacity(Palette::inkColor(), 0.46));
    m_title->setPalette(palette);
    layout->addWidget(m_title);
    layout->addSpacing(8);
    layout->addStretch(1);
    m_button = new MenuFieldLabel(QString(), valueRole, false, false, this);
    m_button->setObjectName(QStringLiteral("financeDropdownButton"));
    layout->addWidget(m_button);
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        QMenu *menu = buildMenu(this);
        // Each click builds a new menu, so a closed one must delete itself or they would pile up
        // under this widget.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        m_button->setOpen(true);
        // aboutToHide also comes when the menu is dismissed without a pick, so the button never
        // stays drawn as open.
        connect(menu, &QMenu::aboutToHide, this, [this] { m_button->setOpen(false); });
        menu->popup(m_button->mapToGlobal(QPoint(0, m_button->height())));
    });
}

QMenu *FinanceDropdown::buildMenu(QWidget *parent) const
{
    auto *menu = new QMenu(parent);
    for (const QString &option : m_options) {
        QAction *action = menu->addAction(kitText(option));
        action->setCheckable(true);
        // Keys are compared, not translated texts, so the check mark does not depend on the
        // language.
        action->setChecked(option == m_value);
        action->setData(option);
        // Emitting needs a non-const object, while building the menu is const; the option is
        // captured by value because m_options may be replaced while the menu is open.
        connect(
            action, &QAction::triggered, this,
            [self = const_cast<FinanceDropdown *>(this), option] { emit self->picked(option); });
    }
    return menu;
}

void FinanceDropdown::setValue(const QString &valueKey)
{
    // An equal value is skipped only once the button has text.
    if (m_value == valueKey && !m_button->text().isEmpty())
        return;
    m_value = valueKey;
    refreshLabel();
}

void FinanceDropdown::setOptions(const QStringList &optionKeys)
{
    // Neither the value nor an open menu is touched; the next menu uses the new list.
    m_options = optionKeys;
}

void FinanceDropdown::refreshLabel()
{
    const QString shown = kitText(m_value);
    m_button->setValue(shown);
    // Screen readers get the label before the value, since the button's own text is the value
    // alone.
    m_button->setAccessibleName(KitLocale::formatted(kitText(QT_TRANSLATE_NOOP("Kelvra", "%@，%@")),
                                                     {kitText(m_label), shown}));
}
