/*
 * Localises a failure's message, then fills in its arguments.
 */
#include "ErrorText.h"

#include "AppLanguage.h"
#include "Localizer.h"

#include <QLocale>

QString errorText(const QString &message, const QStringList &arguments)
{
    return errorText(message, currentAppLocale(), arguments);
}

QString errorText(const QString &message, const QLocale &locale, const QStringList &arguments)
{
    if (message.isEmpty())
        return message;
    QString text = Localizer::text(message, locale);
    // Each arg() call fills the lowest-numbered placeholder left, so the arguments follow
    // placeholder order.
    for (const QString &argument : arguments)
        text = text.arg(argument);
    return text;
}
