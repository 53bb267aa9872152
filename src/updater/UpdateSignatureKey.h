#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// An Ed25519 public key that verifies the feed's signature.
class UpdateSignatureKey
{
public:
    // From 44 characters of strict standard Base64 holding exactly 32 bytes; absent otherwise.
    static std::optional<UpdateSignatureKey> fromBase64(const QString &text);
    static std::optional<UpdateSignatureKey> fromRaw(const QByteArray &bytes);

    // True only for a 64-byte signature made by this key over exactly `message`.
    bool verifies(const QByteArray &message, const QByteArray &signature) const;

private:
    explicit UpdateSignatureKey(QByteArray raw)
        : m_raw(std::move(raw))
    { }

    QByteArray m_raw;
};
