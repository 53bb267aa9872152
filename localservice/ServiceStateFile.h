#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class QLockFile;
class ServiceState;

// Keeps a ServiceState in "state.json" of a data folder, so that sessions and writes outlive
// a restart of the local service. The folder is locked while it is open, so two services never
// write over each other's state. Saves replace the file whole (QSaveFile) and are readable by
// the user only: the state holds the sessions' tokens and the accounts' passwords.
//
// A file that cannot be read, or is of another shape, is set aside under a new name and the
// state is left as it was (the sample organisation).
class ServiceStateFile : public QObject
{
    Q_OBJECT

public:
    static constexpr int saveDelayMs = 200;

    enum class Start { Load, Reset };

    struct Opening
    {
        enum class Kind {
            Fresh, // no saved state (or reset): the state is left as it was
            Loaded,
            SetAside, // the saved state could not be read; it is now at setAsidePath
            Unusable, // the folder cannot be used; nothing is loaded or saved
        };
        Kind kind = Kind::Fresh;
        QString reason; // for SetAside and Unusable
        QString setAsidePath;
    };

    ServiceStateFile(ServiceState &state, const QString &folder, QObject *parent = nullptr);
    ~ServiceStateFile() override; // saves what is not saved yet

    Opening open(Start start = Start::Load);
    bool isOpen() const { return m_lock != nullptr; }
    QString filePath() const;

    // Saves after saveDelayMs, so a burst of writes is saved once.
    void scheduleSave();
    // Saves now when the state differs from the file; false with lastError() when it failed.
    bool save();
    QString lastError() const { return m_lastError; }

signals:
    void saveFailed(const QString &reason);

private:
    Opening setAside(const QString &reason);

    ServiceState &m_state;
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QTimer m_saveTimer;
    QByteArray m_saved; // what the file holds
    QString m_lastError;
};
