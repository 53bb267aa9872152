#include "TaskDetailSheetParts.h"

#include "KelvraFeedback.h"
#include "KelvraFonts.h"
#include "Localizer.h"
#include "Palette.h"

#include <QLabel>

namespace TaskDetailSheetParts {

QString text(const char *key)
{
    return Localizer::text(QString::fromUtf8(key));
}

KelvraFeedback *hintLabel(QWidget *parent, const QString &objectName)
{
    auto *label = new KelvraFeedback(parent);
    label->setObjectName(objectName);
    label->setFont(KelvraFonts::system(12, QFont::DemiBold));
    label->setTextColor(Palette::dangerRed());
    label->hide();
    return label;
}

void showHint(KelvraFeedback *label, const std::optional<QString> &hint)
{
    label->setVisible(hint.has_value());
    // Keys and the service's own texts alike go through the lookup; a text without an entry
    // shows as it came.
    if (hint)
        label->setMessage(*hint);
}

} // namespace TaskDetailSheetParts
