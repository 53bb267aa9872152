#pragma once

#include <QStringList>

class QLocale;

// The one rule from a failure to what the user reads. A failure travels as its message: the
// service's own text or a localisation key (the Simplified Chinese text), with the arguments of
// the key's placeholders where it has any. Text is made only where the message is shown: the
// entry of the interface language with the arguments filled in, or the message unchanged where
// it has no entry (a service's text).
QString errorText(const QString &message, const QStringList &arguments = {});
QString errorText(const QString &message, const QLocale &locale, const QStringList &arguments = {});
