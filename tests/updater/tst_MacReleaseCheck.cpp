/*
 * Checks release verification through QtTest tables: the signed envelope, the release record, the
 * download file rules, version and build parsing, public key text and the Debian version lookup.
 * Functions ending in _data fill a table, and the slot of the same name then runs once per row.
 * Envelope and record rows are signed and verified with the one signer held by the test object, so
 * a row fails only for what it changes. In those tables an empty expected failure means that
 * verification succeeded. The file, version and Debian tables call their own functions directly,
 * without a signature.
 */
#include "MacReleaseCheck.h"
#include "SystemRequirement.h"
#include "UpdateFeedSigner.h"
#include "UpdateSignatureKey.h"
#include "UpdateTexts.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The reference for the file rules: a download URL must match this feed's scheme, host, port and
// directory, so the URLs in goodRelease() point into the same place.
const QUrl feedUrl(QStringLiteral("https://updates.example.com/updates/linux/latest.json"));
// Has the shape of a SHA-256 in lower-case hex, 64 characters. Nothing is hashed in these tests,
// so only the form matters.
const QString digest = QString(64, QLatin1Char('a'));

// The baseline that passes every rule; table rows change one field of it. The digits "42" occur
// only in the build, which the row that edits a signed payload relies on.
QJsonObject goodRelease()
{
    return QJsonObject {{"version", "1.2.3"},
                        {"build", 42},
                        {"url", "https://updates.example.com/updates/linux/kelvra-1.2.3.zip"},
                        {"sha256", digest},
                        {"bytes", 1024},
                        {"notes", "修复了一些问题"},
                        {"minimumSystemVersion", "12"}};
}

// Turns a verdict into one comparable text: the error's description, or an empty string for a
// verified release. That lets a single QCOMPARE cover both good and bad rows.
QString failureOf(const MacReleaseCheck::Verdict &verdict)
{
    if (const auto *error = std::get_if<MacUpdateError>(&verdict))
        return error->description();
    return QString();
}

} // namespace

class tst_MacReleaseCheck : public QObject
{
    Q_OBJECT

private slots:
    void verifiesSignedRelease();
    void envelopeRules_data();
    void envelopeRules();
    void releaseRecordRules_data();
    void releaseRecordRules();
    void fileRules_data();
    void fileRules();
    void versions_data();
    void versions();
    void runningBuild_data();
    void runningBuild();
    void publicKeyText_data();
    void publicKeyText();
    void debianVersion_data();
    void debianVersion();

private:
    // One signer for the whole run, because the _data functions sign with it and the test bodies
    // later take its public key. A signer made anew for each function would not match the
    // signatures already stored in the tables.
    UpdateFeedSigner m_signer;
};

// Follows one complete release from signing to the parsed fields, including the optional disk
// image, so a rejected row elsewhere can be blamed on its own change.
void tst_MacReleaseCheck::verifiesSignedRelease()
{
    const auto key = UpdateSignatureKey::fromRaw(m_signer.publicKey());
    // Returns from the test when no key was made, so the dereferences below have a value.
    QVERIFY(key);
    QJsonObject release = goodRelease();
    release.insert("diskImage",
                   QJsonObject {{"url", "https://updates.example.com/updates/linux/kelvra.dmg"},
                                {"sha256", digest},
                                {"bytes", 2048}});
    // A signed field the checker doesn't know must not fail the release, which leaves room for
    // feeds to gain fields.
    release.insert("extra", "ignored");
    const auto verdict = MacReleaseCheck::verifyRelease(m_signer.envelope(release), *key, feedUrl);
    const auto *verified = std::get_if<MacAppRelease>(&verdict);
    // Prints the failure text when verification failed, and leaves the test before the null
    // pointer is used.
    QVERIFY2(verified, qPrintable(failureOf(verdict)));
    QCOMPARE(verified->version, "1.2.3");
    QCOMPARE(verified->build, 42);
    QCOMPARE(verified->bytes, 1024);
    QCOMPARE(verified->notes, "修复了一些问题");
    QVERIFY(verified->diskImage);
    QCOMPARE(verified->diskImage->bytes, 2048);

    // Integers keep every bit of 64 bits; a double would round this one.
    release = goodRelease();
    // This is 2^53 + 1, the first whole number a double can't hold: it would come back as
    // 9007199254740992.
    release.insert("build", qint64(9007199254740993));
    const auto large = MacReleaseCheck::verifyRelease(m_signer.envelope(release), *key, feedUrl);
    QVERIFY(std::holds_alternative<MacAppRelease>(large));
    QCOMPARE(std::get<MacAppRelease>(large).build, qint64(9007199254740993));
}

void tst_MacReleaseCheck::envelopeRules_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("failure"); // empty: verified

    // The payload bytes are kept because the signature covers exactly these. Formatting the same
    // JSON differently would need a new signature.
    const QByteArray payload = QJsonDocument(goodRelease()).toJson(QJsonDocument::Compact);
    const QByteArray good = m_signer.envelope(payload);
    const QByteArray payload64 = payload.toBase64();
    const QByteArray signature64 = m_signer.sign(payload).toBase64();
    // Assembles the envelope by hand so payload and signature can be spoiled separately. The texts
    // are inserted without JSON escaping, so whatever a row passes in must already be valid inside
    // a JSON string.
    auto envelope = [](const QByteArray &payloadText, const QByteArray &signatureText) {
        return "{\"payload\":\"" + payloadText + "\",\"signature\":\"" + signatureText + "\"}";
    };

    // Spaces after the closing brace are legal JSON, so these two rows differ only in size. 65536
    // bytes still verify, and one byte more is refused for its size.
    QTest::newRow("65536 bytes") << good + QByteArray(65536 - good.size(), ' ') << QString();
    QTest::newRow("65537 bytes") << good + QByteArray(65537 - good.size(), ' ')
                                 << UpdateTexts::feedTooLarge();
    QTest::newRow("not JSON") << QByteArray("<html>") << UpdateTexts::checkFailed();
    QTest::newRow("array") << QByteArray("[]") << UpdateTexts::checkFailed();
    QTest::newRow("payload missing")
        << QByteArray("{\"signature\":\"" + signature64 + "\"}") << UpdateTexts::checkFailed();
    QTest::newRow("payload a number")
        << QByteArray("{\"payload\":1,\"signature\":\"" + signature64 + "\"}")
        << UpdateTexts::checkFailed();
    // A lenient base64 decoder skips the exclamation marks and gets back the signed payload, and
    // the signature would then match. The row therefore proves that decoding is strict.
    QTest::newRow("payload not base64")
        << envelope("!!!!" + payload64, signature64) << UpdateTexts::feedSignatureInvalid();
    // Base64 has padding only when the payload length isn't a multiple of 3. Without any, removing
    // "=" changes nothing and the envelope must verify, so the expectation follows the actual
    // text.
    QTest::newRow("payload without padding")
        << envelope(QByteArray(payload64).replace("=", ""), signature64)
        << (payload64.endsWith('=') ? UpdateTexts::feedSignatureInvalid() : QString());
    // The doubled backslash puts the JSON escape \n into the envelope. The parser turns it into a
    // real line break inside the signature text, which must be refused rather than skipped.
    QTest::newRow("signature with a line break")
        << envelope(payload64, signature64.left(40) + "\\n" + signature64.mid(40))
        << UpdateTexts::feedSignatureInvalid();
    // The signature may happen to contain neither "+" nor "/". The replacement then leaves it as
    // it was and it must verify, so here too the expected result is worked out from the text.
    QTest::newRow("signature url-safe alphabet")
        << envelope(payload64, QByteArray(signature64).replace('+', '-').replace('/', '_') + "")
        << (signature64.contains('+') || signature64.contains('/')
                ? UpdateTexts::feedSignatureInvalid()
                : QString());
    // The signature has to cover the decoded payload bytes. One made over their base64 form is
    // refused, even though it comes from the right key.
    QTest::newRow("signature over the base64 text")
        << envelope(payload64, m_signer.sign(payload64).toBase64())
        << UpdateTexts::feedSignatureInvalid();
    QTest::newRow("signature of another key")
        << envelope(payload64, UpdateFeedSigner().sign(payload).toBase64())
        << UpdateTexts::feedSignatureInvalid();
    // 63 bytes are exactly 21 base64 groups, so the text is well formed without padding and only
    // the decoded length is wrong.
    QTest::newRow("signature cut short")
        << envelope(payload64, m_signer.sign(payload).left(63).toBase64())
        << UpdateTexts::feedSignatureInvalid();
    // Build 42 becomes 43 and the payload is still a valid record in valid base64. Nothing but the
    // signature check can catch it.
    QTest::newRow("payload changed after signing")
        << envelope(QByteArray(payload).replace("42", "43").toBase64(), signature64)
        << UpdateTexts::feedSignatureInvalid();
}

void tst_MacReleaseCheck::envelopeRules()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, failure);
    const auto key = UpdateSignatureKey::fromRaw(m_signer.publicKey());
    QCOMPARE(failureOf(MacReleaseCheck::verifyRelease(body, *key, feedUrl)), failure);
}

void tst_MacReleaseCheck::releaseRecordRules_data()
{
    QTest::addColumn<QJsonObject>("release");
    QTest::addColumn<QString>("failure");

    // Copies the good release and changes one field. An undefined value removes the field, while
    // QJsonValue::Null keeps it with a null value; the two "notes" rows need that difference.
    auto with = [](const QString &key, const QJsonValue &value) {
        QJsonObject release = goodRelease();
        if (value.isUndefined())
            release.remove(key);
        else
            release.insert(key, value);
        return release;
    };
    const QString invalidVersion = UpdateTexts::releaseVersionInvalid();
    const QString invalidFile = UpdateTexts::releaseFileInvalid();
    // Expected when a field is missing or has the wrong type. A field of the right type with an
    // unacceptable value gives one of the two more specific texts instead.
    const QString undecodable = UpdateTexts::checkFailed();

    QTest::newRow("build 0") << with("build", 0) << invalidVersion;
    QTest::newRow("build negative") << with("build", -1) << invalidVersion;
    QTest::newRow("build as a string") << with("build", "42") << undecodable;
    QTest::newRow("build fractional") << with("build", 4.5) << undecodable;
    // The largest qint64 is about 9.22e18, so 1e19 doesn't fit. It must fail to decode rather than
    // be clamped or wrapped.
    QTest::newRow("build beyond 64 bits") << with("build", 1e19) << undecodable;
    QTest::newRow("bytes as a string") << with("bytes", "1024") << undecodable;
    QTest::newRow("notes missing") << with("notes", QJsonValue::Undefined) << undecodable;
    QTest::newRow("notes null") << with("notes", QJsonValue::Null) << undecodable;
    QTest::newRow("version a number") << with("version", 1) << undecodable;
    QTest::newRow("version four parts") << with("version", "1.2.3.4") << invalidVersion;
    QTest::newRow("minimum system version text")
        << with("minimumSystemVersion", "bookworm") << invalidVersion;
    QTest::newRow("bytes 0") << with("bytes", 0) << invalidFile;
    // A null disk image counts as none and the release verifies, unlike null notes above, which
    // fail.
    QTest::newRow("disk image null") << with("diskImage", QJsonValue::Null) << QString();
    QTest::newRow("disk image a string") << with("diskImage", "x.dmg") << undecodable;
    QTest::newRow("disk image named .zip")
        << with("diskImage",
                QJsonObject {{"url", "https://updates.example.com/updates/linux/kelvra.zip"},
                             {"sha256", digest},
                             {"bytes", 10}})
        << invalidFile;
    // The disk image is optional only as a whole: once present, an incomplete one fails the entire
    // release.
    QTest::newRow("disk image bytes missing")
        << with("diskImage",
                QJsonObject {{"url", "https://updates.example.com/updates/linux/kelvra.dmg"},
                             {"sha256", digest}})
        << undecodable;
}

void tst_MacReleaseCheck::releaseRecordRules()
{
    QFETCH(QJsonObject, release);
    QFETCH(QString, failure);
    const auto key = UpdateSignatureKey::fromRaw(m_signer.publicKey());
    // The changed record is signed afresh for each row, so the signature holds and the failure can
    // come only from the record rules.
    QCOMPARE(failureOf(MacReleaseCheck::verifyRelease(m_signer.envelope(release), *key, feedUrl)),
             failure);
}

void tst_MacReleaseCheck::fileRules_data()
{
    QTest::addColumn<QUrl>("feed");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("sha256");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<bool>("valid");

    const QString name = "https://updates.example.com/updates/linux/kelvra.zip";
    QTest::newRow("good") << feedUrl << name << digest << qint64(1024) << true;
    QTest::newRow("bytes 0") << feedUrl << name << digest << qint64(0) << false;
    QTest::newRow("bytes 1") << feedUrl << name << digest << qint64(1) << true;
    // The upper limit is inclusive: 314572800 is 300 * 1024 * 1024, and the next row goes one byte
    // over.
    QTest::newRow("bytes 314572800") << feedUrl << name << digest << qint64(314572800) << true;
    QTest::newRow("bytes 314572801") << feedUrl << name << digest << qint64(314572801) << false;
    QTest::newRow("upper-case hash") << feedUrl << name << digest.toUpper() << qint64(1) << false;
    QTest::newRow("short hash") << feedUrl << name << digest.left(63) << qint64(1) << false;
    // In a regular expression "$" also matches before a final line break, so a pattern that ends
    // in it would let this hash through.
    QTest::newRow("hash and line break") << feedUrl << name << digest + "\n" << qint64(1) << false;
    QTest::newRow("http") << feedUrl << "http://updates.example.com/updates/linux/kelvra.zip"
                          << digest << qint64(1) << false;
    QTest::newRow("another host") << feedUrl << "https://evil.example.com/updates/linux/kelvra.zip"
                                  << digest << qint64(1) << false;
    QTest::newRow("another port") << feedUrl
                                  << "https://updates.example.com:8443/updates/linux/kelvra.zip"
                                  << digest << qint64(1) << false;
    // 443 is the default port for https, yet the URL is refused because the feed doesn't spell it
    // out. Ports are compared as written, so -1 in QUrl terms is not equal to 443.
    QTest::newRow("explicit port, feed without")
        << feedUrl << "https://updates.example.com:443/updates/linux/kelvra.zip" << digest
        << qint64(1) << false;
    // Uses a feed with a port of its own to show that a port is fine when both URLs name the same
    // one.
    QTest::newRow("same explicit port")
        << QUrl("https://127.0.0.1:8443/updates/linux/latest.json")
        << "https://127.0.0.1:8443/updates/linux/kelvra.zip" << digest << qint64(1) << true;
    QTest::newRow("query") << feedUrl << name + "?v=2" << digest << qint64(1) << false;
    QTest::newRow("fragment") << feedUrl << name + "#x" << digest << qint64(1) << false;
    QTest::newRow("user") << feedUrl << "https://me@updates.example.com/updates/linux/kelvra.zip"
                          << digest << qint64(1) << false;
    // The file must lie directly in the feed's directory; being somewhere below it isn't enough.
    QTest::newRow("subdirectory") << feedUrl
                                  << "https://updates.example.com/updates/linux/old/kelvra.zip"
                                  << digest << qint64(1) << false;
    QTest::newRow("parent directory")
        << feedUrl << "https://updates.example.com/updates/linux/../kelvra.zip" << digest
        << qint64(1) << false;
    QTest::newRow("other directory")
        << feedUrl << "https://updates.example.com/updates/macos/kelvra.zip" << digest << qint64(1)
        << false;
    QTest::newRow("upper-case extension")
        << feedUrl << "https://updates.example.com/updates/linux/kelvra.ZIP" << digest << qint64(1)
        << false;
    // Refused because fileRules() asks for "zip". The caller chooses the extension, so a disk
    // image needs a check with its own.
    QTest::newRow("disk image extension")
        << feedUrl << "https://updates.example.com/updates/linux/kelvra.dmg" << digest << qint64(1)
        << false;
    // A relative URL isn't resolved against the feed; the record has to carry the full address.
    QTest::newRow("relative") << feedUrl << "/updates/linux/kelvra.zip" << digest << qint64(1)
                              << false;
}

void tst_MacReleaseCheck::fileRules()
{
    QFETCH(QUrl, feed);
    QFETCH(QString, url);
    QFETCH(QString, sha256);
    QFETCH(qint64, bytes);
    QFETCH(bool, valid);
    // Strict mode makes QUrl reject malformed text instead of repairing it. The result is an
    // optional failure, so no value means that the file is acceptable.
    const auto failure = MacReleaseCheck::validateUpdateFile(
        feed, QStringLiteral("zip"), MacUpdateFile {QUrl(url, QUrl::StrictMode), sha256, bytes});
    QCOMPARE(!failure.has_value(), valid);
    if (failure)
        QCOMPARE(failure->description(), UpdateTexts::releaseFileInvalid());
}

void tst_MacReleaseCheck::versions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("major");
    QTest::addColumn<qint64>("minor");
    QTest::addColumn<qint64>("patch");

    // Missing parts count as zero, so "12" equals 12.0.0. In the invalid rows the three numbers
    // are only fillers.
    QTest::newRow("one part") << "12" << true << qint64(12) << qint64(0) << qint64(0);
    QTest::newRow("two parts") << "1.2" << true << qint64(1) << qint64(2) << qint64(0);
    QTest::newRow("three parts") << "1.2.3" << true << qint64(1) << qint64(2) << qint64(3);
    QTest::newRow("leading zeros") << "01.002.0" << true << qint64(1) << qint64(2) << qint64(0);
    // The largest qint64 is accepted, and one more in the next row makes the whole text invalid
    // instead of overflowing.
    QTest::newRow("largest part") << "9223372036854775807" << true << qint64(9223372036854775807)
                                  << qint64(0) << qint64(0);
    QTest::newRow("part beyond 64 bits")
        << "9223372036854775808" << false << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("four parts") << "1.2.3.4" << false << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("letter prefix") << "v1.2" << false << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("trailing dot") << "1.2." << false << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("line break") << "1.2\n" << false << qint64(0) << qint64(0) << qint64(0);
    // QChar::isDigit() accepts full-width digits too, so this row holds the parser to ASCII.
    QTest::newRow("full-width digits") << "１.２" << false << qint64(0) << qint64(0) << qint64(0);
}

void tst_MacReleaseCheck::versions()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const auto version = MacReleaseCheck::parseVersion(text);
    QCOMPARE(version.has_value(), valid);
    // The numbers are compared only when a version was parsed, which is why invalid rows can leave
    // them at zero.
    if (version) {
        QFETCH(qint64, major);
        QFETCH(qint64, minor);
        QFETCH(qint64, patch);
        QCOMPARE(version->major, major);
        QCOMPARE(version->minor, minor);
        QCOMPARE(version->patch, patch);
    }
}

void tst_MacReleaseCheck::runningBuild_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("build");
    QTest::newRow("number") << "17" << qint64(17);
    QTest::newRow("plus sign") << "+17" << qint64(17);
    QTest::newRow("minus sign") << "-3" << qint64(-3);
    // Text that isn't a 64-bit number gives build 0. Releases must have a build of at least 1, so
    // 0 ranks below any release that verifies.
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("text") << "dev" << qint64(0);
    QTest::newRow("beyond 64 bits") << "99999999999999999999" << qint64(0);
}

void tst_MacReleaseCheck::runningBuild()
{
    QFETCH(QString, text);
    QFETCH(qint64, build);
    QCOMPARE(MacReleaseCheck::buildNumber(text), build);
}

void tst_MacReleaseCheck::publicKeyText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    const QString good = m_signer.publicKeyBase64();
    // 32 key bytes make 44 base64 characters, the last of them "=".
    QTest::newRow("44 characters") << good << true;
    QTest::newRow("without padding") << good.left(43) << false;
    // 33 bytes and 31 bytes also encode to 44 characters, so these two rows show that checking the
    // text length alone wouldn't do.
    QTest::newRow("33 bytes") << QString::fromLatin1(QByteArray(33, 'k').toBase64()) << false;
    QTest::newRow("31 bytes") << QString::fromLatin1(QByteArray(31, 'k').toBase64()) << false;
    // The blank replaces a character, so the length stays 44. A decoder that skips blanks would
    // come up short instead of reporting bad text.
    QTest::newRow("blank inside") << good.left(10) + " " + good.mid(11) << false;
}

void tst_MacReleaseCheck::publicKeyText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(UpdateSignatureKey::fromBase64(text).has_value(), valid);
}

void tst_MacReleaseCheck::debianVersion_data()
{
    QTest::addColumn<QByteArray>("versionFile");
    QTest::addColumn<QByteArray>("osRelease");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<bool>("meets");

    const QByteArray debian12 = "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n"
                                "VERSION_ID=\"12\"\n";
    QTest::newRow("version file, newer") << QByteArray("12.8\n") << QByteArray() << "12" << true;
    QTest::newRow("version file, older") << QByteArray("11.9\n") << QByteArray() << "12" << false;
    // Point releases count: 12.4 is below 12.5 although the major versions agree.
    QTest::newRow("point release") << QByteArray("12.4\n") << QByteArray() << "12.5" << false;
    // "trixie/sid" holds no number, so the version comes from VERSION_ID in os-release, here 12.
    QTest::newRow("testing falls back to os-release")
        << QByteArray("trixie/sid\n") << debian12 << "12" << true;
    // 24.04 would pass as a number above 12, but it belongs to a system whose ID isn't debian and
    // must be ignored.
    QTest::newRow("os-release of another system")
        << QByteArray() << QByteArray("ID=ubuntu\nVERSION_ID=\"24.04\"\n") << "12" << false;
    // An unknown version meets no minimum, not even 1.
    QTest::newRow("nothing readable") << QByteArray() << QByteArray() << "1" << false;
}

void tst_MacReleaseCheck::debianVersion()
{
    QFETCH(QByteArray, versionFile);
    QFETCH(QByteArray, osRelease);
    QFETCH(QString, minimum);
    QFETCH(bool, meets);
    QTemporaryDir dir;
    SystemRequirement::Sources sources {dir.filePath("debian_version"), dir.filePath("os-release")};
    auto write = [](const QString &path, const QByteArray &bytes) {
        // Empty content means the file isn't created, so these rows exercise a missing file rather
        // than an empty one.
        if (bytes.isEmpty())
            return;
        // The file is closed when the lambda returns, so the bytes are on disk before the version
        // is read.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(sources.debianVersionFile, versionFile);
    write(sources.osReleaseFile, osRelease);
    QCOMPARE(SystemRequirement::meets(SystemRequirement::debianVersion(sources), minimum), meets);
}

// Needs no display, since only a QCoreApplication is created. The moc output is included below
// because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(tst_MacReleaseCheck)
#include "tst_MacReleaseCheck.moc"
