#include "TaskDetailSheetParts.h"

#include "KelvraFonts.h"
#include "Localizer.h"
#include "Palette.h"

#include <QLabel>

namespace TaskDetailSheetParts {

QString text(const char *key)
{
    return Localizer::text(QString::fromUtf8(key));
}

QLabel *hintLabel(QWidget *parent, const QString &objectName)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(KelvraFonts::system(12, QFont::DemiBold));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::dangerRed());
    label->setPalette(palette);
    label->hide();
    return label;
}

void showHint(QLabel *label, const std::optional<QString> &hint)
{
    label->setVisible(hint.has_value());
    // Keys and the service's own texts alike go through the lookup; a text without an entry
    // shows as it came.
    if (hint && label->text() != Localizer::text(*hint))
        label->setText(Localizer::text(*hint));
}

} // namespace TaskDetailSheetParts
