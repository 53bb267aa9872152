#pragma once

#include <QObject>

// The program's single-instance service on the session bus: the first process owns the name;
// a later start asks it to show its window and ends.
class SingleInstanceService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.kelvra.Kelvra")
public:
    static const QString serviceName; // "com.kelvra.Kelvra"
    static const QString objectPath; // "/com/kelvra/Kelvra"

    explicit SingleInstanceService(QObject *parent = nullptr);

    // Registers the name and the object; false when another process holds the name (or there
    // is no session bus, reported by `busAvailable`).
    bool claim(bool *busAvailable = nullptr);
    // Gives the name and the object up, so that a program started now can claim them.
    void release();
    // Asks the process that holds the name to show its window; true when it answered.
    static bool activateRunningInstance();

public slots:
    Q_SCRIPTABLE void Activate();

signals:
    void activationRequested();
};
