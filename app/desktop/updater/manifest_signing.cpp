#include "desktop/updater/manifest_signing.h"

#include "desktop/updater/update_manifest.h"

#include <QRegularExpression>

#include <sodium.h>

#include <stdexcept>

namespace quorvinel {
namespace {

void requireSodium() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

ManifestSigningKey fromSeed(const QByteArray& seed) {
    requireSodium();
    ManifestSigningKey key;
    key.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    key.secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_seed_keypair(reinterpret_cast<unsigned char*>(key.publicKey.data()),
                             reinterpret_cast<unsigned char*>(key.secretKey.data()),
                             reinterpret_cast<const unsigned char*>(seed.constData()));
    return key;
}

}  // namespace

ManifestSigningKey ManifestSigningKey::generate() {
    requireSodium();
    QByteArray seed(crypto_sign_SEEDBYTES, '\0');
    randombytes_buf(seed.data(), size_t(seed.size()));
    ManifestSigningKey key = fromSeed(seed);
    sodium_memzero(seed.data(), size_t(seed.size()));
    return key;
}

std::optional<ManifestSigningKey> ManifestSigningKey::fromText(const QString& text) {
    const QString trimmed = text.trimmed();
    // Hexadecimal first: a key's 64 or 128 digits are also base64 of another length.
    static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-Fa-f]+$"));
    std::optional<QByteArray> bytes;
    if ((trimmed.size() == 64 || trimmed.size() == 128) && hexDigits.match(trimmed).hasMatch()) {
        bytes = QByteArray::fromHex(trimmed.toLatin1());
    } else if (auto seed = decodeByteText(trimmed, crypto_sign_SEEDBYTES)) {
        bytes = std::move(seed);
    } else {
        bytes = decodeByteText(trimmed, crypto_sign_SECRETKEYBYTES);
    }
    if (!bytes) return std::nullopt;
    if (bytes->size() == crypto_sign_SEEDBYTES) return fromSeed(*bytes);
    ManifestSigningKey key = fromSeed(bytes->left(crypto_sign_SEEDBYTES));
    // A full secret key must carry its own public half.
    if (key.secretKey != *bytes) return std::nullopt;
    return key;
}

Json signManifestPayload(const Json& payload, const ManifestSigningKey& key) {
    requireSodium();
    if (key.secretKey.size() != crypto_sign_SECRETKEYBYTES) throw std::invalid_argument("not a signing key");
    const QByteArray message = canonicalManifestJson(payload).toUtf8();
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(message.constData()), quint64(message.size()),
                         reinterpret_cast<const unsigned char*>(key.secretKey.constData()));
    return Json{{"algorithm", "Ed25519"}, {"payload", payload}, {"signature", signature.toBase64().toStdString()}};
}

}  // namespace quorvinel
