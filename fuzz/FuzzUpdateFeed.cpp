// Feeds arbitrary bytes to the update feed's rules. The first byte picks the rule: the whole
// feed body as the host would serve it; a release record signed here, so that decoding and the
// release and file rules are reached past the signature; a file URL; a version text.

#include "MacReleaseCheck.h"
#include "UpdateSignatureKey.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <openssl/evp.h>

#include <cstddef>
#include <cstdint>

namespace {

const QUrl feedUrl(QStringLiteral("https://127.0.0.1:8443/updates/linux/latest.json"));

// A key pair of this process alone: the fuzzer signs what it feeds to the verifier.
struct Signer
{
    EVP_PKEY *key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");

    QByteArray publicKey() const
    {
        QByteArray raw(32, '\0');
        size_t length = 32;
        EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char *>(raw.data()), &length);
        return raw;
    }

    QByteArray sign(const QByteArray &message) const
    {
        EVP_MD_CTX *context = EVP_MD_CTX_new();
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key);
        QByteArray signature(64, '\0');
        size_t length = 64;
        EVP_DigestSign(context, reinterpret_cast<unsigned char *>(signature.data()), &length,
                       reinterpret_cast<const unsigned char *>(message.constData()),
                       size_t(message.size()));
        EVP_MD_CTX_free(context);
        return signature;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const Signer signer;
    static const auto key = UpdateSignatureKey::fromRaw(signer.publicKey());
    if (size < 1 || !key)
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    switch (data[0] % 4) {
    case 0:
        MacReleaseCheck::verifyRelease(input, *key, feedUrl);
        break;
    case 1: {
        const QJsonObject envelope {
            {"payload", QString::fromLatin1(input.toBase64())},
            {"signature", QString::fromLatin1(signer.sign(input).toBase64())}};
        MacReleaseCheck::verifyRelease(QJsonDocument(envelope).toJson(), *key, feedUrl);
        break;
    }
    case 2:
        MacReleaseCheck::validateUpdateFile(
            feedUrl, QStringLiteral("zip"),
            MacUpdateFile {QUrl(QString::fromUtf8(input), QUrl::StrictMode),
                           QString(64, QLatin1Char('0')), 1});
        break;
    default:
        MacReleaseCheck::parseVersion(QString::fromUtf8(input));
        MacReleaseCheck::buildNumber(QString::fromUtf8(input));
        break;
    }
    return 0;
}
