#pragma once

#include <QString>

// Why the feed check failed: a rejection with its own text, or a document that was not the
// expected JSON (shown as the generic check failure).
class MacUpdateError
{
public:
    static MacUpdateError message(const QString &key) { return MacUpdateError(key); }
    static MacUpdateError undecodable() { return MacUpdateError(QString()); }

    bool isUndecodable() const { return m_key.isEmpty(); }
    // The text shown to the user, as a key not yet looked up.
    QString description() const;

    bool operator==(const MacUpdateError &) const = default;

private:
    explicit MacUpdateError(QString key)
        : m_key(std::move(key))
    { }

    QString m_key;
};
