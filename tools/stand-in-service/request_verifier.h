#pragma once

#include "support/test_http_server.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <chrono>
#include <optional>

namespace standin {

// Checks the signing headers of one POST the way the server does, from what
// arrived on the wire and the shared key alone: version "2", the key id
// (first 32 hex digits of the key's SHA-256), the body's SHA-256, a
// timestamp within five minutes, a nonce never seen before, an install id
// of 16 to 128 URL-safe characters, and the HMAC-SHA256 over version, path,
// method, timestamp, nonce, body digest, install id and key id.
class RequestVerifier {
public:
    explicit RequestVerifier(QByteArray key);

    // None when the request is genuine, else why not.
    std::optional<QString> verify(const quorvinel::test::TestHttpRequest& request,
                                  std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

    static constexpr std::chrono::seconds kMaxClockSkew{300};

    static QByteArray sha256Hex(const QByteArray& data);
    static QByteArray hmacSha256Hex(const QByteArray& key, const QByteArray& data);

private:
    QByteArray key_;
    QByteArray keyId_;
    QSet<QByteArray> seenNonces_;
};

}  // namespace standin
