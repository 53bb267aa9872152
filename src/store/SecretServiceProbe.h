#pragma once

class QDBusConnection;

// Whether a freedesktop Secret Service can answer on a bus, asked of the bus daemon alone so that
// a missing keychain is known at once instead of after a keychain job's time-out.
class SecretServiceProbe
{
public:
    enum class Answer {
        NoBus, // no connection to the bus
        Absent, // nobody owns the name and the bus cannot start an owner
        Running, // the name has an owner
        Activatable, // the bus starts an owner on the first call
    };

    static constexpr const char *serviceName = "org.freedesktop.secrets";
    // Each question to the bus daemon waits at most this long; a daemon that does not answer
    // counts as no bus.
    static constexpr int busTimeoutMilliseconds = 250;

    static Answer look(const QDBusConnection &bus);
    static bool mayAnswer(Answer answer)
    {
        return answer == Answer::Running || answer == Answer::Activatable;
    }
};
