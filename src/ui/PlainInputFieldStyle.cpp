/*
 * Strips text fields down to bare text in a given colour. Each overload removes the frame its
 * widget type has and then calls the shared helper for colour, focus ring and font. The growing
 * and boxed variants start from the QPlainTextEdit overload and override parts of it, so their own
 * settings must come afterwards.
 */
#include "PlainInputFieldStyle.h"

#include "FieldColors.h"
#include "GrowingTextField.h"
#include "KelvraFonts.h"
#include "Palette.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

void colour(QWidget *field, const std::optional<QColor> &color)
{
    FieldColors::apply(field, color.value_or(Palette::mutedInkColor()));
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    field->setFont(KelvraFonts::system(13));
}

} // namespace

void PlainInputFieldStyle::apply(QLineEdit *field, const std::optional<QColor> &color)
{
    field->setFrame(false);
    field->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    colour(field, color);
}

void PlainInputFieldStyle::apply(QPlainTextEdit *field, const std::optional<QColor> &color)
{
    field->setFrameShape(QFrame::NoFrame);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // QTextDocument has a margin by default, which would set the text in from the field's edge.
    field->document()->setDocumentMargin(0);
    colour(field, color);
}

void PlainInputFieldStyle::apply(GrowingTextField *field, const std::optional<QColor> &color)
{
    // The cast selects the QPlainTextEdit overload; without it this function would call itself
    // endlessly.
    apply(static_cast<QPlainTextEdit *>(field), color);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void PlainInputFieldStyle::applyBoxed(QPlainTextEdit *field, double fontSize)
{
    apply(field, Palette::inkColor());
    // Replaces the size 13 that apply() has just set.
    field->setFont(KelvraFonts::system(fontSize));
    // One field of its own: a style sheet on it alone draws the rounded box.
    // Disabled, the box fades as its text does.
    const QColor ink = Palette::inkColor();
    // arg() replaces every occurrence of a marker, so one set of ink values serves both colours.
    // An ink of 10, 20, 30 with a fill of 0.045 gives rgba(10,20,30,0.045).
    const auto box = [&ink](double fill, double border) {
        return QStringLiteral("background: rgba(%1,%2,%3,%4); border: 1px solid rgba(%1,%2,%3,%5);")
            .arg(ink.red())
            .arg(ink.green())
            .arg(ink.blue())
            .arg(fill)
            .arg(border);
    };
    constexpr double fill = 0.045;
    constexpr double border = 0.1;
    // The disabled rule restates only background and border; radius and padding still come from
    // the first rule.
    field->setStyleSheet(QStringLiteral("QPlainTextEdit { %1 border-radius: 12px; padding: 14px; }"
                                        " QPlainTextEdit:disabled { %2 }")
                             .arg(box(fill, border),
                                  box(fill * FieldColors::disabledFillOpacity,
                                      border * FieldColors::disabledFillOpacity)));
}
