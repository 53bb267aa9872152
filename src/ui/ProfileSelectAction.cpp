/*
 * Turns a title key, a destructive flag and an optional tint into a coloured text button. Both
 * setters end in refreshColor(), the one place that chooses the colour.
 */
#include "ProfileSelectAction.h"

#include "KelvraFonts.h"
#include "KitText.h"
#include "LanguageFollower.h"
#include "Palette.h"

ProfileSelectAction::ProfileSelectAction(const QString &title, bool enabled, bool destructive,
                                         const std::optional<QColor> &tint, QWidget *parent)
    : PlainTextButton(kitText(title), parent)
    , m_destructive(destructive)
    , m_tint(tint)
{
    setTextFont(KelvraFonts::system(13, QFont::Medium));
    // The key is captured, not its translation, so each run looks the text up again.
    LanguageFollower::follow(this, [this, title] {
        setLabelText(kitText(title));
        setAccessibleName(kitText(title));
    });
    setEnabled(enabled);
    refreshColor();
}

void ProfileSelectAction::setDestructive(bool destructive)
{
    if (m_destructive == destructive)
        return;
    m_destructive = destructive;
    refreshColor();
}

void ProfileSelectAction::setTint(const std::optional<QColor> &tint)
{
    if (m_tint == tint)
        return;
    m_tint = tint;
    refreshColor();
}

void ProfileSelectAction::refreshColor()
{
    // The tint is kept while the destructive flag hides it, and shows again once the flag is
    // cleared.
    setTextColor(m_destructive ? Palette::dangerRed() : m_tint.value_or(Palette::inkColor()));
}
