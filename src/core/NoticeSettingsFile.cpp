#include "NoticeSettingsFile.h"

#include <QCoreApplication>
#include <QSettings>

namespace {

// Beside the program's settings, named after them.
QSettings noticeSettings()
{
    return QSettings(QSettings::defaultFormat(), QSettings::UserScope,
                     QCoreApplication::organizationName(),
                     QCoreApplication::applicationName() + QStringLiteral("-notices"));
}

QVariant valueIn(const QSettings &notices, const QSettings &program, const QString &key)
{
    const QVariant value = notices.value(key);
    return value.isValid() ? value : program.value(key);
}

} // namespace

QString NoticeSettingsFile::fileName()
{
    return noticeSettings().fileName();
}

QVariant NoticeSettingsFile::value(const QString &key)
{
    return valueIn(noticeSettings(), QSettings(), key);
}

QHash<QString, QVariant> NoticeSettingsFile::values(const QStringList &keys)
{
    const QSettings notices = noticeSettings();
    const QSettings program;
    QHash<QString, QVariant> stored;
    for (const QString &key : keys)
        stored.insert(key, valueIn(notices, program, key));
    return stored;
}

void NoticeSettingsFile::write(const QVariantMap &values)
{
    {
        QSettings notices = noticeSettings();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            notices.setValue(it.key(), it.value());
    }
    // Written here first: a key moved out of the program's settings is never lost between the
    // two files, whatever ends the program.
    QSettings program;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (program.contains(it.key()))
            program.remove(it.key());
    }
}
