#pragma once

#include <QString>

#include <QByteArray>
#include <exception>

// A record decoded by field name did not match its declared form: a required key was missing
// or held a value of another JSON kind. Operations pass it on unchanged.
class RecordDecodingError : public std::exception
{
public:
    enum class Reason { MissingKey, WrongType };

    RecordDecodingError(Reason reason, QString key);

    Reason reason() const { return m_reason; }
    // Where decoding stopped, e.g. "items[2].version"; empty for the value itself.
    QString key() const { return m_key; }
    // What the user is told, as a key not yet looked up; errorDescription() is its text.
    QString userMessage() const;
    QString errorDescription() const;
    const char *what() const noexcept override;

    // The same failure one level further in, e.g. under "items[2]".
    RecordDecodingError under(const QString &prefix) const;

private:
    Reason m_reason;
    QString m_key;
    QByteArray m_what;
};
