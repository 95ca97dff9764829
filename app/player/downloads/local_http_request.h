#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>
#include <string_view>

namespace quorvinel {

// The longest request head the local server reads; a longer one gets 431.
inline constexpr qsizetype kLocalHttpMaxHead = 16 * 1024;

// One request head as the local server reads it. Bodies are never read: a
// request that declares one is answered and its connection closed.
struct LocalHttpRequest {
    QByteArray method;
    QByteArray target;               // the raw request target, escapes untouched
    int versionMinor = 1;            // HTTP/1.<minor>
    std::optional<QByteArray> range; // the Range value when exactly one was sent
    bool keepAlive = true;
    bool hasBody = false;            // Content-Length above 0 or any Transfer-Encoding
};

struct LocalHttpParseResult {
    enum class Kind { incomplete, request, error };
    Kind kind = Kind::incomplete;
    LocalHttpRequest request;
    qsizetype consumed = 0;  // length of the head, for a request
    int errorStatus = 0;     // 400, 431 or 505, for an error
};

// Where the head at the start of `buffer` ends (just past its empty line),
// searching from `from`; -1 when it has not fully arrived. Lines end in LF
// with an optional CR before it.
qsizetype findLocalHttpHeadEnd(std::string_view buffer, qsizetype from = 0);

// Reads the request head at the start of `buffer`. Empty lines before the
// request line are skipped, as RFC 9112 allows.
LocalHttpParseResult parseLocalHttpRequest(std::string_view buffer);

struct LocalHttpTarget {
    int errorStatus = 0;  // 400 for a target that is not a path or holds a bad escape
    QStringList segments; // decoded, split on the raw "/" first
};

// Splits an origin-form target ("/a/b?q") on "/" before decoding each segment,
// so an encoded "%2F" stays inside its segment. The query is dropped. "/"
// alone has no segments; a trailing "/" gives a last empty segment.
LocalHttpTarget splitLocalHttpTarget(QByteArrayView target);

}  // namespace quorvinel
