#pragma once

#include <QString>
#include <QVariant>

// Settings a member's action changes (a switch, a choice), written beside the GUI thread. Qt's
// settings object holds its file's lock while it writes it and syncs it to disk, and the file
// is shared with the writes made on the workers: a write on the GUI thread would hold the window
// for as long as the disk takes. Writes land in the order they were made; until one has landed,
// value() reads it back on any thread. What waits when the program quits is written then.
class SettingsWrites
{
public:
    static void setValue(const QString &key, const QVariant &value);
    static void remove(const QString &key);
    // The value last set or removed through this, else the file's.
    static QVariant value(const QString &key, const QVariant &fallback = QVariant());
    // Every write made so far has landed when this returns.
    static void flush();
};
