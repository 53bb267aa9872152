/*
 * Generates throwaway keys with OpenSSL and hands them over in Qt types. UpdateFeedSigner keeps
 * one Ed25519 key for its lifetime, signs payloads with it and wraps payload and signature in a
 * JSON envelope. LoopbackCertificate builds and signs an X.509 certificate, then passes it and its
 * key to Qt as PEM through memory buffers.
 */
#pragma once

// Makes, at run time, what the update host's publisher holds: an Ed25519 key pair that signs the
// feed, and a self-signed TLS certificate for 127.0.0.1. Nothing private is kept in the tree.

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslCertificate>
#include <QSslKey>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

class UpdateFeedSigner
{
public:
    // Each signer has its own key, so an envelope verifies only against the public key of the
    // signer that made it.
    UpdateFeedSigner()
        : m_key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), EVP_PKEY_free)
    { }

    // A raw Ed25519 public key is 32 bytes. `length` tells OpenSSL the room available and receives
    // the size written.
    QByteArray publicKey() const
    {
        QByteArray raw(32, '\0');
        size_t length = size_t(raw.size());
        EVP_PKEY_get_raw_public_key(m_key.get(), reinterpret_cast<unsigned char *>(raw.data()),
                                    &length);
        return raw;
    }
    QString publicKeyBase64() const { return QString::fromLatin1(publicKey().toBase64()); }

    QByteArray sign(const QByteArray &message) const
    {
        std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX *)> context(EVP_MD_CTX_new(),
                                                                    EVP_MD_CTX_free);
        // No digest is named because Ed25519 hashes internally. It also has no update steps, so
        // the whole message goes through a single EVP_DigestSign call, giving 64 bytes.
        EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, m_key.get());
        QByteArray signature(64, '\0');
        size_t length = size_t(signature.size());
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char *>(signature.data()), &length,
                       reinterpret_cast<const unsigned char *>(message.constData()),
                       size_t(message.size()));
        return signature;
    }

    // The envelope around `payload`, signed over its bytes.
    QByteArray envelope(const QByteArray &payload) const
    {
        // Base64 carries the exact signed bytes through JSON. A verifier has to check the decoded
        // payload, not the base64 text or a JSON object serialised again.
        return QJsonDocument(
                   QJsonObject {{"payload", QString::fromLatin1(payload.toBase64())},
                                {"signature", QString::fromLatin1(sign(payload).toBase64())}})
            .toJson(QJsonDocument::Compact);
    }
    // The release is serialised once, and those same bytes are both signed and embedded.
    QByteArray envelope(const QJsonObject &release) const
    {
        return envelope(QJsonDocument(release).toJson(QJsonDocument::Compact));
    }

private:
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY *)> m_key;
};

// A self-signed certificate for 127.0.0.1 and its private key, valid for a day.
struct LoopbackCertificate
{
    QSslCertificate certificate;
    QSslKey key;

    static LoopbackCertificate make()
    {
        EVP_PKEY *key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
        X509 *x509 = X509_new();
        // The field counts from zero, so 2 means version 3, which extensions require.
        X509_set_version(x509, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
        // Starts an hour in the past, so a slightly slow clock still finds the certificate valid.
        X509_gmtime_adj(X509_getm_notBefore(x509), -3600);
        X509_gmtime_adj(X509_getm_notAfter(x509), 86400);
        X509_set_pubkey(x509, key);
        X509_NAME *name = X509_get_subject_name(x509);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char *>("127.0.0.1"), -1, -1, 0);
        // Copies the subject, so the name entry has to be added first. `name` belongs to the
        // certificate and is not freed here.
        X509_set_issuer_name(x509, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, x509, x509, nullptr, nullptr, 0);
        for (const char *extension : {"IP:127.0.0.1", "critical,CA:TRUE"}) {
            // The first letter picks the type: "IP:…" becomes the subject alternative name, where
            // TLS clients look for an address, and "critical,…" the basic constraints.
            const int nid = extension[0] == 'I' ? NID_subject_alt_name : NID_basic_constraints;
            X509_EXTENSION *made = X509V3_EXT_conf_nid(nullptr, &context, nid, extension);
            X509_add_ext(x509, made, -1);
            // X509_add_ext stored a copy, so this one is still ours to free.
            X509_EXTENSION_free(made);
        }
        // The signature covers the fields and extensions above, so signing comes last.
        X509_sign(x509, key, EVP_sha256());

        LoopbackCertificate result;
        BIO *certificateOut = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(certificateOut, x509);
        result.certificate = QSslCertificate(readAll(certificateOut), QSsl::Pem);
        BIO *keyOut = BIO_new(BIO_s_mem());
        // Without a cipher the PEM is unencrypted, and QSslKey can read it with no passphrase.
        PEM_write_bio_PrivateKey(keyOut, key, nullptr, nullptr, 0, nullptr, nullptr);
        result.key = QSslKey(readAll(keyOut), QSsl::Ec, QSsl::Pem);
        BIO_free(certificateOut);
        BIO_free(keyOut);
        X509_free(x509);
        EVP_PKEY_free(key);
        return result;
    }

private:
    static QByteArray readAll(BIO *bio)
    {
        char *data = nullptr;
        // `data` points into the BIO's own buffer. The returned QByteArray copies it, so the
        // result stays valid after BIO_free.
        const long length = BIO_get_mem_data(bio, &data);
        return QByteArray(data, length);
    }
};
