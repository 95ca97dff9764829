#include "request_verifier.h"

#include <sodium.h>

#include <QRegularExpression>

#include <cstdlib>

namespace standin {
namespace {

QByteArray toHex(const unsigned char* bytes, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size)).toHex();
}

bool equalInConstantTime(const QByteArray& a, const QByteArray& b) {
    return a.size() == b.size() && sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

}  // namespace

RequestVerifier::RequestVerifier(QByteArray key) : key_(std::move(key)) {
    if (sodium_init() < 0) std::abort();
    keyId_ = sha256Hex(key_).left(32);
}

QByteArray RequestVerifier::sha256Hex(const QByteArray& data) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(data.constData()), quint64(data.size()));
    return toHex(digest, sizeof digest);
}

QByteArray RequestVerifier::hmacSha256Hex(const QByteArray& key, const QByteArray& data) {
    crypto_auth_hmacsha256_state state;
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.constData()), size_t(key.size()));
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(data.constData()), quint64(data.size()));
    crypto_auth_hmacsha256_final(&state, mac);
    return toHex(mac, sizeof mac);
}

std::optional<QString> RequestVerifier::verify(const quorvinel::test::TestHttpRequest& request,
                                               std::chrono::system_clock::time_point now) {
    const auto header = [&](const char* name) { return request.headers.value(QByteArray(name).toLower()); };
    if (request.method != "POST") return QStringLiteral("only POST is signed");
    if (header("X-App-Auth-Version") != "2") return QStringLiteral("unknown signature version");
    if (!equalInConstantTime(header("X-App-Auth-Kid"), keyId_)) return QStringLiteral("unknown key id");

    const QByteArray digest = sha256Hex(request.body);
    if (!equalInConstantTime(header("X-App-Auth-Body-Sha256"), digest)) return QStringLiteral("body digest mismatch");

    bool ok = false;
    const qint64 timestamp = header("X-App-Auth-Timestamp").toLongLong(&ok);
    const qint64 nowSeconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    if (!ok || std::llabs(nowSeconds - timestamp) > kMaxClockSkew.count()) return QStringLiteral("stale timestamp");

    const QByteArray nonce = header("X-App-Auth-Nonce");
    if (nonce.size() < 16) return QStringLiteral("missing nonce");

    static const QRegularExpression installIdForm(QStringLiteral("^[A-Za-z0-9_-]{16,128}$"));
    const QByteArray installId = header("X-App-Install-Id");
    if (!installIdForm.match(QString::fromLatin1(installId)).hasMatch()) return QStringLiteral("bad install id");

    const QByteArray canonical = "2\n" + request.path + "\nPOST\n" + header("X-App-Auth-Timestamp") + '\n' + nonce +
                                 '\n' + digest + '\n' + installId + '\n' + keyId_;
    if (!equalInConstantTime(header("X-App-Auth-Signature"), hmacSha256Hex(key_, canonical))) {
        return QStringLiteral("signature mismatch");
    }
    // Only a genuine request uses its nonce up.
    if (seenNonces_.contains(nonce)) return QStringLiteral("nonce replayed");
    seenNonces_.insert(nonce);
    return std::nullopt;
}

}  // namespace standin
