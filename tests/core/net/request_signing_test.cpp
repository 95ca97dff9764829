#include "core/net/app_install_id.h"
#include "core/session/in_memory_secure_store.h"
#include "core/net/request_signing.h"
#include "net_test_support.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QMessageAuthenticationCode>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

using namespace std::chrono_literals;

namespace quorvinel {
namespace {

using test::FakeClock;
using test::runTask;
using test::ScopedEnv;
using test::TempAppData;

TEST(RequestSigning, HmacSha256MatchesRfc4231) {
    struct Vector {
        QByteArray key;
        QByteArray data;
        const char* mac;
    };
    QByteArray key4;
    for (char b = 0x01; b <= 0x19; ++b) key4 += b;
    const Vector vectors[] = {
        {QByteArray(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {QByteArray(20, '\xaa'), QByteArray(50, '\xdd'),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {key4, QByteArray(50, '\xcd'), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {QByteArray(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {QByteArray(131, '\xaa'),
         "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be "
         "hashed before being used by the HMAC algorithm.",
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
    };
    for (const Vector& v : vectors) EXPECT_EQ(hmacSha256Hex(v.key, v.data), v.mac);
    EXPECT_EQ(requestSignature("Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

// Expected values computed outside the code with
//   printf '%s' "$KEY" | openssl dgst -sha256              (key id: first 32)
//   printf '%s' '{}' | openssl dgst -sha256                (body digest)
//   printf '2\n<path>\nPOST\n<ts>\n<nonce>\n<body>\n<install>\n<kid>' | openssl dgst -sha256 -hmac "$KEY"
TEST(RequestSigning, CanonicalTextAndSignatureMatchAnOpensslFixture) {
    struct Fixture {
        const char* key;
        const char* path;
        const char* timestamp;
        const char* nonce;
        const char* body;
        const char* installId;
        const char* keyId;
        const char* bodyDigest;
        const char* signature;
    };
    const Fixture fixtures[] = {
        {"quorvinel-test-key:5b1e", "/engine/apiController.php", "1709640000", "AAECAwQFBgcICQoLDA0ODxAR", "{}",
         "Qk9PVF9JTlNUQUxMX0lEX0ZJWFRVUkVfMQ", "40ff74fa6ac5594c4d45bd32ff194ded",
         "44136fa355b3678a1146ad16f7e8649e94fb4fc21fe77e8310c060f61caaff8a",
         "0974ebb4cc75e152785ef878b2692d029894f9c3fd7f74f8efd360880167ef3a"},
        // A key outside ASCII is used as its UTF-8 bytes.
        {"ключ-подписи", "/rest", "1700000001", "ZZZZZZZZZZZZZZZZZZZZZZZZ", R"({"method":"getAnimeStats","id":"1"})",
         "abcdefghijklmnop_-0123456789ABCD", "3974411b0909f800e569b1463395f17d",
         "5efc5e3d66198f3a2e32c6398aa4c9bf5cc3140d86d8336de7be96996a6076b0",
         "1ee2b497eb32be0223fd448eded4c3e42b95334f626b39fd2643ead61a77c0aa"},
    };
    for (const Fixture& f : fixtures) {
        ScopedEnv env("QUORVINEL_SIGNING_KEY", f.key);
        resetSigningKeyForTesting();
        EXPECT_EQ(signingKeyId(), f.keyId);
        const QString text = canonicalRequestText(f.path, f.timestamp, f.nonce, f.bodyDigest, f.installId, f.keyId);
        EXPECT_EQ(text.split('\n').size(), 8);
        EXPECT_EQ(QCryptographicHash::hash(QByteArray(f.body), QCryptographicHash::Sha256).toHex(), f.bodyDigest);
        EXPECT_EQ(requestSignature(QString::fromUtf8(f.key), text), f.signature);
    }
    resetSigningKeyForTesting();
}

TEST(RequestSigning, KeyComesFromTheBuildAndIsRequired) {
    {
        ScopedEnv env("QUORVINEL_SIGNING_KEY", "  spaced-key \t");
        resetSigningKeyForTesting();
        EXPECT_EQ(requireSigningKey(), "spaced-key");
    }
    {
        ScopedEnv env("QUORVINEL_SIGNING_KEY", " \t ");
        resetSigningKeyForTesting();
        try {
            requireSigningKey();
            ADD_FAILURE() << "no failure";
        } catch (const PreconditionError& e) {
            EXPECT_TRUE(e.message().startsWith("APP_API_HASH is not configured.")) << e.what();
            EXPECT_TRUE(e.message().contains("QUORVINEL_SIGNING_KEY"));
        }
    }
    resetSigningKeyForTesting();
}

TEST(RequestSigning, PathsNoncesAndInstallIds) {
    const std::pair<const char*, const char*> paths[] = {
        {"https://a.test/engine/apiController.php", "/engine/apiController.php"},
        {"https://a.test", "/"},
        {"https://a.test/rest?x=1", "/rest"},
        {"https://a.test/a%20b", "/a%20b"},
    };
    for (const auto& [url, path] : paths) EXPECT_EQ(canonicalRequestPath(QUrl(url)), path) << url;

    const QRegularExpression base64Url("^[A-Za-z0-9_-]+$");
    QSet<QString> nonces;
    for (int i = 0; i < 50; ++i) {
        const QString nonce = newRequestNonce();
        EXPECT_EQ(nonce.size(), 24);
        EXPECT_TRUE(base64Url.match(nonce).hasMatch()) << nonce.toStdString();
        nonces << nonce;
    }
    EXPECT_EQ(nonces.size(), 50);
    const QString id = newInstallId();
    EXPECT_EQ(id.size(), 32);
    EXPECT_TRUE(isValidInstallId(id));

    const std::pair<const char*, bool> ids[] = {
        {"abcdefghijklmnop", true},          {"  abcdefghijklmnop  ", true}, {"abcdefghijklmno", false},
        {"abcdefghijklmnop+", false},        {"abcdefghijklmnop/", false},   {"abcdefghijklmnop=", false},
        {"", false},
    };
    for (const auto& [text, valid] : ids) EXPECT_EQ(isValidInstallId(text), valid) << text;
    EXPECT_TRUE(isValidInstallId(QString(128, 'a')));
    EXPECT_FALSE(isValidInstallId(QString(129, 'a')));
}

class InstallIdTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppInstallId::instance().resetForTesting();
        SecureStore::setInstanceForTesting(keyring);
    }
    void TearDown() override {
        AppInstallId::instance().resetForTesting();
        SecureStore::setInstanceForTesting(nullptr);
    }

    void store(const QByteArray& text) {
        appData.appDataPath();
        QFile file(AppInstallId::storagePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    static QByteArray stored() {
        QFile file(AppInstallId::storagePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
};

TEST_F(InstallIdTest, ConcurrentFirstCallsShareOneNewIdThatOutlivesTheProcess) {
    ASSERT_TRUE(QFileInfo(appData.appDataPath()).isDir());
    Task<QString> first = AppInstallId::instance().get();
    Task<QString> second = AppInstallId::instance().get();
    const QString id = runTask(first);
    EXPECT_EQ(runTask(second), id);
    EXPECT_EQ(id.size(), 32);
    EXPECT_EQ(keyring->values.value("app_install_id"), id);
    EXPECT_EQ(stored(), id.toUtf8());

    // A new process reads the same id back.
    AppInstallId::instance().resetForTesting();
    EXPECT_EQ(runTask(AppInstallId::instance().get()), id);
}

TEST_F(InstallIdTest, StoredIdIsUsedTrimmedAndAnInvalidOneIsReplaced) {
    store("  Qk9PVF9JTlNUQUxMX0lEX0ZJWFRVUkVfMQ \n");
    EXPECT_EQ(runTask(AppInstallId::instance().get()), "Qk9PVF9JTlNUQUxMX0lEX0ZJWFRVUkVfMQ");

    for (const QByteArray& bad : {QByteArray("short-id"), QByteArray("abcdefghijklmnop+q/r="), QByteArray()}) {
        AppInstallId::instance().resetForTesting();
        store(bad);
        const QString id = runTask(AppInstallId::instance().get());
        EXPECT_TRUE(isValidInstallId(id));
        EXPECT_NE(id.toUtf8(), bad);
        EXPECT_EQ(stored(), id.toUtf8());
    }
}

TEST_F(InstallIdTest, SecureStorageWinsAndTheFileCarriesTheIdWhereNoKeyringAnswers) {
    keyring->values.insert("app_install_id", " Qk9PVF9JTlNUQUxMX0lEX0ZJWFRVUkVfMg ");
    store("Qk9PVF9JTlNUQUxMX0lEX0ZJWFRVUkVfMQ");
    EXPECT_EQ(runTask(AppInstallId::instance().get()), "Qk9PVF9JTlNUQUxMX0lEX0ZJWFRVUkVfMg");
    EXPECT_EQ(stored(), "Qk9PVF9JTlNUQUxMX0lEX0ZJWFRVUkVfMg") << "the file keeps a copy";

    // Later the keyring is locked: the same id comes from the file.
    keyring->failure = QStringLiteral("The keyring is locked");
    AppInstallId::instance().resetForTesting();
    EXPECT_EQ(runTask(AppInstallId::instance().get()), "Qk9PVF9JTlNUQUxMX0lEX0ZJWFRVUkVfMg");

    // No keyring and no file yet: a new id lives in the file.
    QFile::remove(AppInstallId::storagePath());
    AppInstallId::instance().resetForTesting();
    const QString id = runTask(AppInstallId::instance().get());
    EXPECT_TRUE(isValidInstallId(id));
    EXPECT_EQ(stored(), id.toUtf8());
}

TEST_F(InstallIdTest, NowhereToKeepTheIdFailsTheCallAndTheNextCallTriesAgain) {
    keyring->failure = QStringLiteral("No keyring");
    // A folder where the file should be: nothing can be written there.
    QDir().mkpath(AppInstallId::storagePath());
    EXPECT_THROW(runTask(AppInstallId::instance().get()), StateException);
    QDir(AppInstallId::storagePath()).removeRecursively();
    EXPECT_TRUE(isValidInstallId(runTask(AppInstallId::instance().get())));

    // With a working keyring a blocked file is no failure.
    AppInstallId::instance().resetForTesting();
    keyring->failure.reset();
    QFile::remove(AppInstallId::storagePath());
    QDir().mkpath(AppInstallId::storagePath());
    EXPECT_TRUE(isValidInstallId(runTask(AppInstallId::instance().get())));
    QDir(AppInstallId::storagePath()).removeRecursively();
}

TEST_F(InstallIdTest, SignedHeadersCarryTheRequestsCanonicalSignature) {
    FakeClock clock;
    clock.setNow(std::chrono::system_clock::time_point(1709640000s + 750ms));
    ScopedEnv env("QUORVINEL_SIGNING_KEY", "quorvinel-test-key:5b1e");
    resetSigningKeyForTesting();
    store("Qk9PVF9JTlNUQUxMX0lEX0ZJWFRVUkVfMQ");

    const QUrl url("http://127.0.0.1:9/engine/apiController.php");
    const HttpHeaders headers = runTask(signRequestHeaders(QStringLiteral("{}"), url));
    const QList<QByteArray> names{"X-App-Auth-Version",     "X-App-Auth-Kid",       "X-App-Auth-Timestamp",
                                  "X-App-Auth-Nonce",       "X-App-Auth-Body-Sha256", "X-App-Auth-Signature",
                                  "X-App-Install-Id"};
    ASSERT_EQ(headers.size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i) EXPECT_EQ(headers[i].first, names[i]);
    EXPECT_EQ(headers[0].second, "2");
    EXPECT_EQ(headers[1].second, "40ff74fa6ac5594c4d45bd32ff194ded");
    EXPECT_EQ(headers[2].second, "1709640000");
    EXPECT_EQ(headers[3].second.size(), 24);
    EXPECT_EQ(headers[4].second, "44136fa355b3678a1146ad16f7e8649e94fb4fc21fe77e8310c060f61caaff8a");
    EXPECT_EQ(headers[6].second, "Qk9PVF9JTlNUQUxMX0lEX0ZJWFRVUkVfMQ");
    // The signature covers exactly these lines, under the key.
    const QByteArray canonical = "2\n/engine/apiController.php\nPOST\n1709640000\n" + headers[3].second + '\n' +
                                 headers[4].second + "\nQk9PVF9JTlNUQUxMX0lEX0ZJWFRVUkVfMQ\n" + headers[1].second;
    EXPECT_EQ(headers[5].second,
              QMessageAuthenticationCode::hash(canonical, "quorvinel-test-key:5b1e", QCryptographicHash::Sha256).toHex());

    // Two requests in the same second carry different nonces.
    const HttpHeaders again = runTask(signRequestHeaders(QStringLiteral("{}"), url));
    EXPECT_EQ(again[2].second, headers[2].second);
    EXPECT_NE(again[3].second, headers[3].second);
    EXPECT_NE(again[5].second, headers[5].second);
    resetSigningKeyForTesting();
}

}  // namespace
}  // namespace quorvinel
