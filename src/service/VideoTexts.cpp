/*
 * Turns loosely written fields of a published video into a display text and a yes or no.
 */
#include "VideoTexts.h"

#include "JsonReading.h"

#include <QJsonValue>

QString videoStatusText(const std::optional<QString> &status)
{
    const QString text = trimmedText(status.value_or(QString()));
    if (text.isEmpty() || text == QStringLiteral("正常"))
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "已发布"));
    return text;
}

bool jsonGiftFlag(const QJsonValue &value)
{
    // Tests that a flag was found, not its value: a found false is returned at once.
    if (const auto flag = jsonFlag(value))
        return *flag;
    if (value.isString()) {
        static const QStringList yes
            = {QStringLiteral("是"), QStringLiteral("true"), QStringLiteral("1"),
               QStringLiteral("赠送"), QStringLiteral("是赠送")};
        // Case counts here: "TRUE" does not match.
        return yes.contains(trimmedText(value.toString()));
    }
    return false;
}
