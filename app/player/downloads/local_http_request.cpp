#include "player/downloads/local_http_request.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace quorvinel {

namespace {

bool isTchar(unsigned char c) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    switch (c) {
    case '!': case '#': case '$': case '%': case '&': case '\'': case '*': case '+':
    case '-': case '.': case '^': case '_': case '`': case '|': case '~':
        return true;
    default:
        return false;
    }
}

bool isToken(std::string_view text) {
    if (text.empty()) return false;
    for (unsigned char c : text) {
        if (!isTchar(c)) return false;
    }
    return true;
}

unsigned char lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string_view trimOws(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// True when the comma-separated list holds `token`, without regard to case.
bool listHasToken(std::string_view list, std::string_view token) {
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view item = trimOws(list.substr(0, comma));
        if (equalsIgnoringCase(item, token)) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

qsizetype skipEmptyLines(std::string_view buffer) {
    qsizetype pos = 0;
    const auto size = qsizetype(buffer.size());
    for (;;) {
        if (pos < size && buffer[pos] == '\n') {
            ++pos;
        } else if (pos + 1 < size && buffer[pos] == '\r' && buffer[pos + 1] == '\n') {
            pos += 2;
        } else {
            return pos;
        }
    }
}

LocalHttpParseResult failure(int status) {
    LocalHttpParseResult result;
    result.kind = LocalHttpParseResult::Kind::error;
    result.errorStatus = status;
    return result;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

qsizetype findLocalHttpHeadEnd(std::string_view buffer, qsizetype from) {
    const auto size = qsizetype(buffer.size());
    qsizetype pos = std::max(from, skipEmptyLines(buffer));
    while (pos < size) {
        const void* found = std::memchr(buffer.data() + pos, '\n', size_t(size - pos));
        if (!found) return -1;
        const qsizetype lf = static_cast<const char*>(found) - buffer.data();
        if (lf + 1 < size && buffer[lf + 1] == '\n') return lf + 2;
        if (lf + 2 < size && buffer[lf + 1] == '\r' && buffer[lf + 2] == '\n') return lf + 3;
        if (lf + 1 >= size || (lf + 2 >= size && buffer[lf + 1] == '\r')) return -1;
        pos = lf + 1;
    }
    return -1;
}

LocalHttpParseResult parseLocalHttpRequest(std::string_view buffer) {
    const qsizetype end = findLocalHttpHeadEnd(buffer);
    if (end < 0) {
        // Leading empty lines count too, so an endless stream of them cannot
        // grow the buffer.
        return qsizetype(buffer.size()) >= kLocalHttpMaxHead ? failure(431) : LocalHttpParseResult{};
    }
    if (end > kLocalHttpMaxHead) return failure(431);

    std::string_view head = buffer.substr(0, size_t(end));
    head.remove_prefix(size_t(skipEmptyLines(head)));

    auto nextLine = [&head]() {
        const size_t lf = head.find('\n');
        std::string_view line = head.substr(0, lf);
        head.remove_prefix(lf == std::string_view::npos ? head.size() : lf + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
    };

    LocalHttpParseResult result;
    LocalHttpRequest& request = result.request;

    const std::string_view requestLine = nextLine();
    const size_t firstSpace = requestLine.find(' ');
    if (firstSpace == std::string_view::npos) return failure(400);
    const size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    if (secondSpace == std::string_view::npos) return failure(400);
    const std::string_view method = requestLine.substr(0, firstSpace);
    const std::string_view target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const std::string_view version = requestLine.substr(secondSpace + 1);
    if (!isToken(method) || target.empty()) return failure(400);
    for (unsigned char c : target) {
        if (c <= 0x20 || c == 0x7f) return failure(400);
    }
    if (version.size() != 8 || version.substr(0, 5) != "HTTP/" || version[6] != '.' ||
        version[5] < '0' || version[5] > '9' || version[7] < '0' || version[7] > '9') {
        return failure(400);
    }
    if (version[5] != '1' || (version[7] != '0' && version[7] != '1')) return failure(505);
    request.method = QByteArray(method.data(), qsizetype(method.size()));
    request.target = QByteArray(target.data(), qsizetype(target.size()));
    request.versionMinor = version[7] - '0';

    int rangeCount = 0;
    bool connectionClose = false;
    bool connectionKeepAlive = false;
    for (;;) {
        const std::string_view line = nextLine();
        if (line.empty()) break;
        if (line.front() == ' ' || line.front() == '\t') return failure(400);  // obsolete line folding
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) return failure(400);
        const std::string_view name = line.substr(0, colon);
        if (!isToken(name)) return failure(400);
        const std::string_view value = trimOws(line.substr(colon + 1));
        for (unsigned char c : value) {
            if ((c < 0x20 && c != '\t') || c == 0x7f) return failure(400);
        }
        if (equalsIgnoringCase(name, "range")) {
            if (++rangeCount == 1) request.range = QByteArray(value.data(), qsizetype(value.size()));
        } else if (equalsIgnoringCase(name, "connection")) {
            connectionClose = connectionClose || listHasToken(value, "close");
            connectionKeepAlive = connectionKeepAlive || listHasToken(value, "keep-alive");
        } else if (equalsIgnoringCase(name, "content-length")) {
            if (value.empty()) return failure(400);
            for (unsigned char c : value) {
                if (c < '0' || c > '9') return failure(400);
            }
            if (value.find_first_not_of('0') != std::string_view::npos) request.hasBody = true;
        } else if (equalsIgnoringCase(name, "transfer-encoding")) {
            request.hasBody = true;
        }
    }
    // Several Range fields cannot be told apart; the request is served whole.
    if (rangeCount > 1) request.range.reset();
    request.keepAlive = request.versionMinor >= 1 ? !connectionClose : (connectionKeepAlive && !connectionClose);

    result.kind = LocalHttpParseResult::Kind::request;
    result.consumed = end;
    return result;
}

LocalHttpTarget splitLocalHttpTarget(QByteArrayView target) {
    LocalHttpTarget result;
    if (target.isEmpty() || target.front() != '/') {
        result.errorStatus = 400;  // absolute-form, authority-form and "*" are not ours
        return result;
    }
    qsizetype pathEnd = target.size();
    for (qsizetype i = 0; i < target.size(); ++i) {
        if (target[i] == '?' || target[i] == '#') {
            pathEnd = i;
            break;
        }
    }
    const QByteArrayView path = target.first(pathEnd);
    if (path.size() == 1) return result;

    qsizetype start = 1;
    for (;;) {
        qsizetype slash = path.indexOf('/', start);
        if (slash < 0) slash = path.size();
        const QByteArrayView raw = path.sliced(start, slash - start);
        QByteArray decoded;
        decoded.reserve(raw.size());
        bool ascii = true;
        for (qsizetype i = 0; i < raw.size(); ++i) {
            char c = raw[i];
            if (c == '%') {
                const int high = i + 1 < raw.size() ? hexValue(raw[i + 1]) : -1;
                const int low = i + 2 < raw.size() ? hexValue(raw[i + 2]) : -1;
                if (high < 0 || low < 0) {
                    result.errorStatus = 400;
                    result.segments.clear();
                    return result;
                }
                c = char(high * 16 + low);
                i += 2;
            }
            if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
            decoded.append(c);
        }
        if (ascii) {
            result.segments.append(QString::fromLatin1(decoded));
        } else {
            QStringDecoder decoder(QStringDecoder::Utf8);
            QString text = decoder(decoded);
            if (decoder.hasError()) {
                result.errorStatus = 400;  // overlong forms such as "%c0%ae" land here
                result.segments.clear();
                return result;
            }
            result.segments.append(std::move(text));
        }
        if (slash == path.size()) break;
        start = slash + 1;
    }
    return result;
}

}  // namespace quorvinel
