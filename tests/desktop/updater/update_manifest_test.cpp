// The signed update manifest: canonical text, byte texts, verification,
// the release record, the envelope search and the version rules.

#include "desktop/updater/manifest_signing.h"
#include "desktop/updater/update_manifest.h"

#include <gtest/gtest.h>

#include <sodium.h>

namespace quorvinel {
namespace {

using namespace update_rules;

// A key pair made for the test run; envelopes are signed with its secret.
struct TestSigner {
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    TestSigner() {
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(publicKey, secretKey);
    }
    QString publicKeyText() const {
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(publicKey), 32).toBase64());
    }
    QByteArray sign(const QByteArray& message) const {
        unsigned char signature[crypto_sign_BYTES];
        crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(message.constData()),
                             quint64(message.size()), secretKey);
        return QByteArray(reinterpret_cast<const char*>(signature), crypto_sign_BYTES);
    }
    Json envelope(const Json& payload) const {
        const QByteArray signature = sign(canonicalManifestJson(payload).toUtf8());
        return Json{{"payload", payload}, {"signature", signature.toBase64().toStdString()}};
    }
};

const char* kSha = "a3f1c0d2e4b5968778695a4b3c2d1e0f0a1b2c3d4e5f60718293a4b5c6d7e8f9";

Json release(qint64 code, const char* name = "1.2.0") {
    return Json{{"version", name},
                {"versionCode", code},
                {"windows", {{"url", "https://dl.invalid/QuorvinelSetup.exe"}, {"sha256", kSha}}}};
}

TEST(CanonicalManifestJsonTest, GoldenTexts) {
    const struct {
        const char* source;
        const char* canonical;
    } rows[] = {
        {R"({"b": 1, "a": [true, false, null]})", R"({"a":[true,false,null],"b":1})"},
        {R"({"é": 1, "z": 2, "Z": 3, "aa": 4, "a": 5})", R"({"Z":3,"a":5,"aa":4,"z":2,"é":1})"},
        {R"({"k": "q\"b\\s/\u00e9\u0001\b\t\n\f\r"})", "{\"k\":\"q\\\"b\\\\s/\xc3\xa9\\u0001\\b\\t\\n\\f\\r\"}"},
        {R"([1.0, 0.5, 100, -3, 1e21, 1e-7, 1.5e-7, 123.456, 1e20, 0.000001, 2.50])",
         "[1.0,0.5,100,-3,1e+21,1e-7,1.5e-7,123.456,100000000000000000000.0,0.000001,2.5]"},
        {R"({"n": {"y": [], "x": {}}})", R"({"n":{"x":{},"y":[]}})"},
        // UTF-16 order: the surrogate pair (D83D DE00) comes before U+FFFF.
        {R"({"\uffff": 1, "\ud83d\ude00": "😀"})", "{\"\xf0\x9f\x98\x80\":\"\xf0\x9f\x98\x80\",\"\xef\xbf\xbf\":1}"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(canonicalManifestJson(Json::parse(row.source)).toStdString(), row.canonical) << row.source;
    }
}

TEST(VerifySignedManifestTest, ByteTexts) {
    const QByteArray bytes = QByteArray::fromHex("fbff00017f");
    EXPECT_EQ(decodeByteText(QString::fromLatin1(bytes.toBase64())), bytes);
    EXPECT_EQ(decodeByteText(QStringLiteral(" -_8AAX8 ")), bytes) << "URL-safe, unpadded";
    EXPECT_EQ(decodeByteText(QStringLiteral("+/8A AX8=")), bytes) << "whitespace inside";
    EXPECT_EQ(decodeByteText(QStringLiteral("zz:fb:ff:00:01:7f")), bytes) << "not base64: hexadecimal";
    EXPECT_FALSE(decodeByteText(QStringLiteral("   ")));
    EXPECT_FALSE(decodeByteText(QStringLiteral("zzz:fbf")));
    const QString hex128 = QString::fromLatin1(QByteArray(64, '\x5a').toHex());
    EXPECT_FALSE(decodeByteText(hex128, 64)) << "128 hex digits are base64 of the wrong length";
    EXPECT_EQ(decodeByteText(hex128)->size(), 96);
}

TEST(VerifySignedManifestTest, Rfc8032VectorOne) {
    ASSERT_GE(sodium_init(), 0);
    const QByteArray key = QByteArray::fromHex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
    const QByteArray signature = QByteArray::fromHex(
        "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe2"
        "4655141438e7a100b");
    EXPECT_EQ(crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()), nullptr, 0,
                                          reinterpret_cast<const unsigned char*>(key.constData())),
              0);
}

TEST(VerifySignedManifestTest, OnlyTheSignedCanonicalTextVerifies) {
    const TestSigner signer;
    const Json payload = release(14);
    Json envelope = signer.envelope(payload);
    ASSERT_TRUE(verifySignedManifest(envelope, signer.publicKeyText()));

    // Keys in another order and whitespace: the same canonical text.
    const Json reordered = Json::parse(R"({ "windows" : {"sha256": ")" + std::string(kSha) +
                                       R"(", "url":"https://dl.invalid/QuorvinelSetup.exe"},
                                          "versionCode": 14, "version": "1.2.0" })");
    EXPECT_TRUE(verifySignedManifest(Json{{"payload", reordered}, {"signature", envelope["signature"]}},
                                     signer.publicKeyText()));

    const auto tampered = [&](auto change) {
        Json copy = envelope;
        change(copy);
        return !verifySignedManifest(copy, signer.publicKeyText());
    };
    EXPECT_TRUE(tampered([](Json& e) { e["payload"]["versionCode"] = 15; }));
    EXPECT_TRUE(tampered([](Json& e) { e["payload"]["extra"] = 1; }));
    EXPECT_TRUE(tampered([](Json& e) { e["payload"]["windows"]["sha256"] = std::string(64, '0'); }));
    EXPECT_TRUE(tampered([](Json& e) {
        e["payload"]["Version"] = e["payload"]["version"];
        e["payload"].erase("version");
    }));
    EXPECT_TRUE(tampered([](Json& e) { e["algorithm"] = "rsa"; }));
    EXPECT_TRUE(tampered([](Json& e) { e["signature"] = ""; })) << "an empty signature is no envelope";
    EXPECT_TRUE(tampered([](Json& e) { e["payload"] = e["payload"].dump(); })) << "a payload given as text";
    EXPECT_FALSE(tampered([](Json& e) { e["algorithm"] = "EdDSA"; }));
    EXPECT_FALSE(tampered([](Json& e) { e["unsigned_note"] = "x"; })) << "other envelope keys are not signed";

    // The signature's other forms.
    const QByteArray raw = QByteArray::fromBase64(QByteArray::fromStdString(envelope["signature"].get<std::string>()));
    Json urlSafe = envelope;
    urlSafe["signature"] = raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals).toStdString();
    EXPECT_TRUE(verifySignedManifest(urlSafe, signer.publicKeyText()));
    Json hex = envelope;
    hex["signature"] = raw.toHex().toStdString();
    EXPECT_FALSE(verifySignedManifest(hex, signer.publicKeyText()));
    Json second = envelope;
    second.erase("signature");
    second["manifest_signature"] = envelope["signature"];
    EXPECT_TRUE(verifySignedManifest(second, signer.publicKeyText()));

    // Another key, an undecodable key, a bare description.
    const TestSigner other;
    EXPECT_FALSE(verifySignedManifest(envelope, other.publicKeyText()));
    EXPECT_FALSE(verifySignedManifest(envelope, QStringLiteral("c2hvcnQ=")));
    EXPECT_FALSE(verifySignedManifest(payload, signer.publicKeyText()));
    EXPECT_FALSE(verifySignedManifest(envelope)) << "the program's placeholder key signs nothing here";
}

TEST(VerifySignedManifestTest, AlgorithmNames) {
    EXPECT_EQ(manifestSignatureAlgorithm(Json::object()), "ed25519");
    EXPECT_EQ(manifestSignatureAlgorithm(Json{{"alg", " EdDSA "}}), "ed25519");
    EXPECT_EQ(manifestSignatureAlgorithm(Json{{"algorithm", nullptr}, {"alg", "RS256"}}), "rs256");
    EXPECT_EQ(manifestSignatureAlgorithm(Json{{"algorithm", "Ed25519"}, {"alg", "x"}}), "ed25519");
}

TEST(ReleaseManifestEntryTest, FieldsAndFallbacks) {
    const auto read = [](const char* json) { return ReleaseManifestEntry::fromJson(Json::parse(json)); };
    EXPECT_EQ(read(R"({"versionName": "2.0.1"})").versionName, "2.0.1");
    EXPECT_EQ(read(R"({"versionName": "2.0.1"})").versionCode, 0);
    EXPECT_EQ(read(R"({"versionCode": 21})").versionName, "21");
    EXPECT_EQ(read(R"({"build": "1.1.3"})").versionCode, 1);
    EXPECT_EQ(read(R"({"code": 13.0})").versionCode, 13);
    EXPECT_EQ(read(R"({"version": " null ", "name": "Весна"})").versionName, "Весна");
    for (const char* force : {R"({"force": 1})", R"({"force": "1"})", R"({"force": true})"}) {
        EXPECT_TRUE(read(force).force) << force;
    }
    EXPECT_FALSE(read(R"({"force": "true"})").force);
    EXPECT_EQ(read(R"({"changes": "• Быстрее старт\r\n• Новый плеер · Тёмная тема\n\n▪ Исправления"})").changes,
              (QStringList{"Быстрее старт", "Новый плеер", "Тёмная тема", "Исправления"}));
    EXPECT_EQ(read(R"({"changeLog": [" a ", "", 3]})").changes, (QStringList{"a", "3"}));
    EXPECT_EQ(read(R"({"windows": {"downloadUrl": "https://a.invalid/1.exe", "mirrors": ["https://b.invalid/2.exe"]}})")
                  .windowsInstallerUrls,
              QStringList{"https://a.invalid/1.exe"});
    EXPECT_EQ(read(R"({"installerUrl": " https://a.invalid/1.exe ", "setup_urls": ["https://a.invalid/1.exe",
                  "https://c.invalid/3.exe"], "exe": {"x": {"url": "https://d.invalid/4.exe"}}})")
                  .windowsInstallerUrls,
              (QStringList{"https://a.invalid/1.exe", "https://c.invalid/3.exe"}))
        << "plural keys first; an entry under a key without the five words is not entered";
    const std::string sha63(63, 'a');
    const std::string sha65(65, 'b');
    const ReleaseManifestEntry hashes = read(
        (R"({"windowsSha256": ")" + sha63 + R"(", "exeSha256": ")" + sha65 + R"(", "installer": {"hash": " )" +
         QString::fromLatin1(kSha).toUpper().insert(32, u' ').toStdString() + R"( "}, "sha256": ")" + std::string(64, 'c') + R"("})")
            .c_str());
    EXPECT_EQ(hashes.windowsSha256, kSha) << "63 and 65 digits are skipped; a top-level sha256 is no candidate";
    EXPECT_TRUE(read(R"({"sha256": "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc"})").windowsSha256.isEmpty());
}

TEST(UpdateManifestTest, EnvelopesAreFoundUpToDepthFour) {
    const Json envelope{{"payload", {{"version", "1"}}}, {"signature", "c2ln"}};
    const Json shallow{{"data", Json::array({Json{{"release", envelope}}})}};
    const Json deep{{"data", Json::array({Json{{"release", Json::array({envelope})}}})}};
    const auto envelopes = [](const Json& document) {
        int count = 0;
        for (const Json& found : collectManifests(document)) count += isSignedManifestEnvelope(found) ? 1 : 0;
        return count;
    };
    EXPECT_EQ(envelopes(shallow), 1);
    EXPECT_EQ(envelopes(deep), 0) << "at depth 4";
    EXPECT_EQ(collectManifests(Json{{"windows_update", envelope}, {"windows", envelope}}).size(), 2)
        << "the root and one envelope, met twice";
    EXPECT_EQ(collectManifests(Json{{"payload", {{"inner", envelope}}}, {"signature", "x"}}).size(), 1)
        << "an envelope is not entered";
}

TEST(UpdateManifestTest, VersionRules) {
    EXPECT_EQ(versionNumbers(QStringLiteral("v1.10-beta2.3")), (QList<qint64>{1, 10, 2, 3}));
    EXPECT_TRUE(versionNumbers(QStringLiteral("beta")).isEmpty());
    EXPECT_EQ(versionNumbers(QStringLiteral("1.99999999999999999999")), (QList<qint64>{1, 0}));
    EXPECT_FALSE(compareVersionNames(QStringLiteral("1.2"), QStringLiteral("1.2.0")));
    EXPECT_TRUE(compareVersionNames(QStringLiteral("1.2"), QStringLiteral("1.2.1")));
    EXPECT_FALSE(compareVersionNames(QStringLiteral("beta"), QStringLiteral("1.2.1")));

    const InstalledVersion installed = InstalledVersion::fromProductVersion(QStringLiteral("1.1.3+13"));
    EXPECT_EQ(installed.versionName, "1.1.3");
    EXPECT_EQ(installed.buildNumber, "13");
    const auto entry = [](qint64 code, const char* name) {
        ReleaseManifestEntry e;
        e.versionCode = code;
        e.versionName = QString::fromUtf8(name);
        return e;
    };
    EXPECT_FALSE(isNewerThanInstalled(entry(13, "9.9"), installed));
    EXPECT_TRUE(isNewerThanInstalled(entry(14, "0.1"), installed));
    EXPECT_TRUE(isNewerThanInstalled(entry(0, "1.1.10"), installed));
    EXPECT_FALSE(isNewerThanInstalled(entry(0, "1.1.3"), installed));
    EXPECT_GT(compareReleases(entry(20, "1.0"), entry(19, "9.0")), 0);
    EXPECT_GT(compareReleases(entry(0, "2.0"), entry(19, "1.9")), 0);
    EXPECT_EQ(compareReleases(entry(0, "1.0"), entry(0, "1.0.0")), 0);

    ReleaseManifestEntry usable = ReleaseManifestEntry::fromJson(release(14));
    EXPECT_TRUE(isUsableRelease(usable));
    usable.windowsSha256.clear();
    EXPECT_FALSE(isUsableRelease(usable));
    EXPECT_FALSE(isUsableRelease(ReleaseManifestEntry::fromJson(Json{{"version", "1.2"}, {"android", "x.apk"}})));

    const UpdateCheckResult result{installed, ReleaseManifestEntry::fromJson(release(14))};
    EXPECT_TRUE(result.hasNewerRelease());
    EXPECT_FALSE((UpdateCheckResult{installed, std::nullopt}).hasNewerRelease());
}

TEST(UpdateManifestTest, TheNewestVerifiedUsableReleaseWins) {
    const TestSigner signer;
    Json unsignedNewer = release(99);
    const Json document{{"data", Json::array({signer.envelope(release(14)), signer.envelope(release(16)),
                                              unsignedNewer, signer.envelope(Json{{"version", "5.0"}})})}};
    const auto newest = newestVerifiedRelease(document, signer.publicKeyText());
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->versionCode, 16) << "an unsigned description is ignored, however new";
    EXPECT_FALSE(newestVerifiedRelease(document, TestSigner().publicKeyText()));
}

TEST(VerifySignedManifestTest, TheSigningKeyRoundTripsThroughItsTextForms) {
    const ManifestSigningKey key = ManifestSigningKey::generate();
    const Json payload{{"version", "2.0.0"}, {"versionCode", 20}, {"ratio", 0.5}, {"notes", "Ёж \"в\" тумане"}};
    const Json envelope = signManifestPayload(payload, key);
    ASSERT_TRUE(verifySignedManifest(envelope, key.publicKeyBase64()));
    EXPECT_FALSE(verifySignedManifest(envelope, ManifestSigningKey::generate().publicKeyBase64()));

    const auto fromSeed = ManifestSigningKey::fromText(key.seedBase64());
    ASSERT_TRUE(fromSeed);
    EXPECT_EQ(fromSeed->publicKey, key.publicKey);
    const auto fromSecretHex = ManifestSigningKey::fromText(QString::fromLatin1(key.secretKey.toHex()));
    ASSERT_TRUE(fromSecretHex);
    EXPECT_EQ(fromSecretHex->secretKey, key.secretKey);
    QByteArray mismatched = key.secretKey;
    mismatched[40] = char(mismatched[40] ^ 1);
    EXPECT_FALSE(ManifestSigningKey::fromText(QString::fromLatin1(mismatched.toBase64())))
        << "a secret key whose public half does not match its seed";
    EXPECT_FALSE(ManifestSigningKey::fromText(""));
    EXPECT_FALSE(ManifestSigningKey::fromText("c2hvcnQ="));
}

}  // namespace
}  // namespace quorvinel
