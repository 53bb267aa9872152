/*
 * Stacks a warning hint, a secondary button and a primary button, and passes the buttons' clicks
 * on as its own signals. The owner drives it through the setters. Hint and secondary button start
 * hidden and take no room in the layout until shown, so the primary button can stand alone.
 */
#include "MacActionBar.h"

#include "KelvraFonts.h"
#include "MacFormActionButton.h"
#include "Palette.h"
#include "PlainTextButton.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int primaryHeight = 52;
constexpr int secondaryHeight = 44;

} // namespace

MacActionBar::MacActionBar(const QString &secondaryTitle, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("actionBarHint"));
    // Characters that look like markup in a hint are shown as they are.
    m_hint->setTextFormat(Qt::PlainText);
    m_hint->setWordWrap(true);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setFont(KelvraFonts::system(12, QFont::DemiBold));
    QPalette palette = m_hint->palette();
    palette.setColor(QPalette::WindowText, Palette::dangerRed());
    m_hint->setPalette(palette);
    m_hint->hide();
    layout->addWidget(m_hint);

    m_secondary = new PlainTextButton(secondaryTitle, this);
    m_secondary->setTextColor(Palette::inkColor());
    m_secondary->setTextFont(KelvraFonts::system(15, QFont::Medium));
    m_secondary->setMinimumHeight(secondaryHeight);
    m_secondary->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_secondary->hide();
    layout->addWidget(m_secondary);
    connect(m_secondary, &QAbstractButton::clicked, this, &MacActionBar::secondaryClicked);

    // Starts without a title; setPrimary supplies it.
    m_primary = new MacFormActionButton(QString(), true, false, primaryHeight, this);
    m_primary->setFont(KelvraFonts::system(17, QFont::DemiBold));
    layout->addWidget(m_primary);
    connect(m_primary, &QAbstractButton::clicked, this, &MacActionBar::primaryClicked);
}

ProgressSpinner *MacActionBar::spinner() const
{
    return m_primary->spinner();
}

void MacActionBar::setHint(const std::optional<QString> &hint)
{
    const QString text = hint.value_or(QString());
    if (m_hint->text() != text)
        m_hint->setText(text);
    // Visibility follows whether there is a value, not its text: nullopt hides the label, while an
    // empty string shows it blank.
    m_hint->setVisible(hint.has_value());
}

void MacActionBar::setSecondary(bool shown, bool enabled)
{
    m_secondary->setVisible(shown);
    m_secondary->setEnabled(enabled);
}

void MacActionBar::setPrimary(const QString &title, bool enabled, bool busy)
{
    if (m_primary->text() != title) {
        m_primary->setText(title);
        // The accessible name changes together with the title, so a screen reader announces the
        // current action.
        m_primary->setAccessibleName(title);
    }
    m_primary->setEnabled(enabled);
    m_primary->setBusy(busy);
}
