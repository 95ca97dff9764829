#include "core/net/request_signing.h"

#include "core/async/clock.h"
#include "core/build_settings.h"
#include "core/errors.h"
#include "core/net/app_install_id.h"
#include "core/service_reset.h"
#include "core/values/ecma_regex.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <optional>

namespace quorvinel {
namespace {

const ServiceReset signingKeyReset([] { resetSigningKeyForTesting(); });

struct SigningKeyCache {
    std::optional<QString> key;
    std::optional<QString> keyId;
};

SigningKeyCache& keyCache() {
    static SigningKeyCache cache;
    return cache;
}

QString randomBase64Url(int byteCount) {
    QByteArray bytes(byteCount, Qt::Uninitialized);
    // The system generator reads the operating system's secure source.
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString sha256Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

}  // namespace

QString requireSigningKey() {
    SigningKeyCache& cache = keyCache();
    if (cache.key) return *cache.key;
    const QString joined = BuildSettings::signingKeyPieces().join(QString());
    if (!joined.isEmpty()) return *(cache.key = joined);
    const QString whole = trimmedText(BuildSettings::signingKey());
    if (!whole.isEmpty()) return *(cache.key = whole);
    throw PreconditionError(QStringLiteral(
        "APP_API_HASH is not configured. Pass the request-signing key when configuring the build with "
        "-DQUORVINEL_SIGNING_KEY=<key> (or in pieces with -DQUORVINEL_SIGNING_KEY_PIECES=<a;b;...>), or set "
        "QUORVINEL_SIGNING_KEY in the environment of a development run."));
}

QString signingKeyId() {
    SigningKeyCache& cache = keyCache();
    if (cache.keyId) return *cache.keyId;
    const QString id = sha256Hex(requireSigningKey().toUtf8()).left(32);
    return *(cache.keyId = id);
}

void resetSigningKeyForTesting() { keyCache() = {}; }

QString newRequestNonce() { return randomBase64Url(18); }

QString newInstallId() { return randomBase64Url(24); }

bool isValidInstallId(const QString& text) {
    static const QRegularExpression pattern = ecmaRegex(uR"(^[A-Za-z0-9_-]{16,128}$)");
    const QString trimmed = trimmedText(text);
    return !trimmed.isEmpty() && pattern.match(trimmed).hasMatch();
}

QString canonicalRequestPath(const QUrl& url) {
    QString path = trimmedText(url.path(QUrl::FullyEncoded));
    if (path.isEmpty()) return QStringLiteral("/");
    if (!path.startsWith(u'/')) path.prepend(u'/');
    return path;
}

QString canonicalRequestText(const QString& path, const QString& timestamp, const QString& nonce,
                             const QString& bodyDigest, const QString& installId, const QString& keyId) {
    return QStringList{QStringLiteral("2"), path, QStringLiteral("POST"), timestamp, nonce, bodyDigest, installId, keyId}
        .join(QLatin1Char('\n'));
}

QString hmacSha256Hex(const QByteArray& key, const QByteArray& data) {
    return QString::fromLatin1(QMessageAuthenticationCode::hash(data, key, QCryptographicHash::Sha256).toHex());
}

QString requestSignature(const QString& key, const QString& text) { return hmacSha256Hex(key.toUtf8(), text.toUtf8()); }

Task<HttpHeaders> signRequestHeaders(QString body, QUrl url) {
    const QString key = requireSigningKey();
    const QString keyId = signingKeyId();
    const QString installId = co_await AppInstallId::instance().get();
    const auto now = clock::now();
    const QString nonce = newRequestNonce();
    const QString bodyDigest = sha256Hex(body.toUtf8());
    const QString timestamp =
        QString::number(std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count());
    const QString signature =
        requestSignature(key, canonicalRequestText(canonicalRequestPath(url), timestamp, nonce, bodyDigest, installId, keyId));
    co_return HttpHeaders{
        {"X-App-Auth-Version", "2"},
        {"X-App-Auth-Kid", keyId.toLatin1()},
        {"X-App-Auth-Timestamp", timestamp.toLatin1()},
        {"X-App-Auth-Nonce", nonce.toLatin1()},
        {"X-App-Auth-Body-Sha256", bodyDigest.toLatin1()},
        {"X-App-Auth-Signature", signature.toLatin1()},
        {"X-App-Install-Id", installId.toLatin1()},
    };
}

}  // namespace quorvinel
