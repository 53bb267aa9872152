#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// Where the notice memory's keys are kept: a settings file of their own beside the program's.
// A large organisation's first-seen dates run to megabytes, and the program's own settings file
// is read as the program starts and written whole at each change of any setting (the session,
// a switch): with the dates in it, each such write wrote them all again. Keys and values are
// stored as they were. A key that an earlier version stored in the program's settings is read
// from there until this file holds it, and taken out of there when it is written here. Safe to
// use on any thread.
class NoticeSettingsFile
{
public:
    // The file, for tests that look into it or remove it.
    static QString fileName();
    // The stored value of `key` (invalid when neither file holds it).
    static QVariant value(const QString &key);
    static QHash<QString, QVariant> values(const QStringList &keys);
    // Stores each value under its key, here alone.
    static void write(const QVariantMap &values);
};
