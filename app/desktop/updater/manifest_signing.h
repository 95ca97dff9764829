#pragma once

// Making signed manifest envelopes (the signing tool and the stand-in use
// it; the program itself only verifies). A key is never built in: it comes
// from a file or the environment, or is made for one run.

#include "core/json.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorvinel {

struct ManifestSigningKey {
    QByteArray secretKey;  // 64 bytes (libsodium's seed and public key)
    QByteArray publicKey;  // 32 bytes

    static ManifestSigningKey generate();
    // A 32-byte seed or a 64-byte secret key as base64 or hexadecimal text.
    static std::optional<ManifestSigningKey> fromText(const QString& text);
    QString publicKeyBase64() const { return QString::fromLatin1(publicKey.toBase64()); }
    // The seed as base64: what a key file holds.
    QString seedBase64() const { return QString::fromLatin1(secretKey.left(32).toBase64()); }
};

// {"algorithm": "Ed25519", "payload": …, "signature": base64 of the
// detached signature over the payload's canonical text}.
Json signManifestPayload(const Json& payload, const ManifestSigningKey& key);

}  // namespace quorvinel
