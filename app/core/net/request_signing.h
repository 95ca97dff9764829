#pragma once

// Every POST to the server API carries headers by which the server knows a
// genuine build and the installation it runs in: an HMAC-SHA256 over a
// canonical text of the request, keyed with the build's signing key, the
// key's id, the time, a one-time nonce, the body's digest and the install id.
// The key is never logged.

#include "core/api/http_exchange.h"
#include "core/async/task.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace quorvinel {

// The seven headers, in order: "X-App-Auth-Version", "X-App-Auth-Kid",
// "X-App-Auth-Timestamp", "X-App-Auth-Nonce", "X-App-Auth-Body-Sha256",
// "X-App-Auth-Signature", "X-App-Install-Id". Fails with PreconditionError
// when the build has no key, and with the install id's failure.
Task<HttpHeaders> signRequestHeaders(QString body, QUrl url);

// The signing key: the build's pieces joined, else the whole build-time
// value trimmed; cached for the process. PreconditionError when neither is set.
QString requireSigningKey();
// First 32 characters of the lower-case hex SHA-256 of the key; once per process.
QString signingKeyId();

// 18 random bytes in base64url without padding (24 characters).
QString newRequestNonce();
// 24 random bytes in base64url without padding (32 characters).
QString newInstallId();
// Trimmed, not empty, and only [A-Za-z0-9_-], 16 to 128 characters.
bool isValidInstallId(const QString& text);
// The URL's path trimmed; "/" when empty, with a leading "/" always.
QString canonicalRequestPath(const QUrl& url);

// The text the signature covers: version, path, method, timestamp, nonce,
// body digest, install id and key id, one per line, no final line feed.
QString canonicalRequestText(const QString& path, const QString& timestamp, const QString& nonce,
                             const QString& bodyDigest, const QString& installId, const QString& keyId);
// Lower-case hex HMAC-SHA256 (RFC 2104) of `data` keyed with `key`.
QString hmacSha256Hex(const QByteArray& key, const QByteArray& data);
// hmacSha256Hex over the UTF-8 bytes of the key and the text.
QString requestSignature(const QString& key, const QString& text);

// Forgets the cached key and key id, so a test can change the key.
void resetSigningKeyForTesting();

}  // namespace quorvinel
