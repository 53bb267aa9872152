/*
 * Configures a frameless line edit once in the constructor; the two size hints then keep layouts
 * from making it too low.
 */
#include "KelvraLineField.h"

#include "LanguageFollower.h"

#include "FieldColors.h"
#include "KelvraFonts.h"
#include "KitText.h"
#include "LineFieldStart.h"
#include "OneLineText.h"
#include "Palette.h"

namespace {

constexpr int lineHeight = 28;
constexpr int verticalPadding = 8;

} // namespace

KelvraLineField::KelvraLineField(const QString &placeholderKey, const QString &accessibilityNameKey,
                                 QWidget *parent)
    : QLineEdit(parent)
{
    // The keys are captured by copy, because the callback can outlive the constructor's arguments.
    LanguageFollower::follow(this, [this, placeholderKey, accessibilityNameKey] {
        setPlaceholderText(kitText(placeholderKey));
        setAccessibleName(kitText(accessibilityNameKey));
    });
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setFont(KelvraFonts::system(15));
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setAutoFillBackground(false);
    FieldColors::apply(this, Palette::inkColor());
    setTextMargins(0, verticalPadding, 0, verticalPadding);
    // With a fixed vertical policy, the layout takes the height straight from sizeHint().
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(0);
    LineFieldStart::keep(this);
    OneLineText::apply(this);
}

QSize KelvraLineField::sizeHint() const
{
    const QSize base = QLineEdit::sizeHint();
    // The floor is 28 + 2 × 8 = 44: a base height of 30 gives 44, one of 50 stays 50.
    return {base.width(), qMax(base.height(), lineHeight + 2 * verticalPadding)};
}

QSize KelvraLineField::minimumSizeHint() const
{
    // Zero width lets a narrow layout squeeze the field.
    return {0, lineHeight + 2 * verticalPadding};
}
