#include "PlainInputFieldStyle.h"

#include "KelvraFonts.h"
#include "Palette.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

void styleField(QWidget *field, const std::optional<QColor> &color)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, color.value_or(Palette::mutedInkColor()));
    palette.setColor(QPalette::Base, Qt::transparent);
    field->setPalette(palette);
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    field->setFont(KelvraFonts::system(13));
}

} // namespace

void PlainInputFieldStyle::apply(QLineEdit *field, const std::optional<QColor> &color)
{
    field->setFrame(false);
    field->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    styleField(field, color);
}

void PlainInputFieldStyle::apply(QPlainTextEdit *field, const std::optional<QColor> &color)
{
    field->setFrameShape(QFrame::NoFrame);
    field->document()->setDocumentMargin(0);
    styleField(field, color);
}
