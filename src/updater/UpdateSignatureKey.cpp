/*
 * Turns a raw Ed25519 public key, given as Base64 text or as bytes, into an object that checks
 * detached signatures through OpenSSL. Text is decoded and then passed to fromRaw, so the length
 * and load checks hold for both ways in. Only the bytes are kept; each verification builds its own
 * OpenSSL key and context and frees them on return.
 */
#include "UpdateSignatureKey.h"

#include "StrictBase64.h"

#include <openssl/evp.h>

#include <memory>

namespace {

struct KeyFree
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};

struct ContextFree
{
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};

constexpr qsizetype keyBytes = 32;
constexpr qsizetype signatureBytes = 64;

} // namespace

std::optional<UpdateSignatureKey> UpdateSignatureKey::fromBase64(const QString &text)
{
    // 32 bytes encode to 44 characters, 11 groups of 4 with one padding sign. The same length can
    // also hold 31 or 33 bytes, so fromRaw still counts the decoded ones.
    if (text.size() != 44)
        return std::nullopt;
    const std::optional<QByteArray> raw = StrictBase64::decode(text.toLatin1());
    if (!raw)
        return std::nullopt;
    return fromRaw(*raw);
}

std::optional<UpdateSignatureKey> UpdateSignatureKey::fromRaw(const QByteArray &bytes)
{
    if (bytes.size() != keyBytes)
        return std::nullopt;
    // A key OpenSSL cannot load is refused here rather than at each verification.
    const std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char *>(bytes.constData()),
        size_t(bytes.size())));
    if (!key)
        return std::nullopt;
    return UpdateSignatureKey(bytes);
}

bool UpdateSignatureKey::verifies(const QByteArray &message, const QByteArray &signature) const
{
    if (signature.size() != signatureBytes || m_raw.size() != keyBytes)
        return false;
    const std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char *>(m_raw.constData()),
        size_t(m_raw.size())));
    const std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    if (!key || !context)
        return false;
    // The digest stays null because Ed25519 hashes the message itself; naming one makes the call
    // fail.
    if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // A mismatch gives 0 and other failures may give a negative number, so only an exact 1 counts
    // as success.
    return EVP_DigestVerify(
               context.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
               size_t(signature.size()),
               reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()))
        == 1;
}
