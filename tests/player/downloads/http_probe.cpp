#include "player/downloads/http_probe.h"

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quorvinel::test {

HttpProbe::HttpProbe(quint16 port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    const timeval timeout{10, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) close();
}

HttpProbe::~HttpProbe() { close(); }

void HttpProbe::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool HttpProbe::send(const QByteArray& bytes) {
    qsizetype sent = 0;
    while (fd_ >= 0 && sent < bytes.size()) {
        const ssize_t n = ::send(fd_, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += n;
    }
    return fd_ >= 0;
}

bool HttpProbe::fill() {
    if (fd_ < 0) return false;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        buffer_.append(chunk, size_t(n));
        return true;
    }
}

std::optional<ProbeResponse> HttpProbe::read(bool head) {
    size_t end;
    while ((end = buffer_.find("\r\n\r\n")) == std::string::npos) {
        if (!fill()) return std::nullopt;
    }
    ProbeResponse response;
    const std::string text = buffer_.substr(0, end);
    buffer_.erase(0, end + 4);
    size_t lineEnd = text.find("\r\n");
    const std::string statusLine = text.substr(0, lineEnd);
    if (statusLine.rfind("HTTP/1.1 ", 0) != 0 || statusLine.size() < 12) return std::nullopt;
    response.status = std::stoi(statusLine.substr(9, 3));
    while (lineEnd != std::string::npos) {
        const size_t start = lineEnd + 2;
        lineEnd = text.find("\r\n", start);
        const std::string line = text.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        const size_t colon = line.find(':');
        if (colon == std::string::npos) return std::nullopt;
        std::string name = line.substr(0, colon);
        for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        std::string value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        if (response.headers.count(name)) return std::nullopt;  // no field is sent twice
        response.headers[name] = value;
    }
    if (head) return response;
    const size_t length = response.has("content-length") ? std::stoull(response.header("content-length")) : 0;
    while (buffer_.size() < length) {
        if (!fill()) return std::nullopt;
    }
    response.body = QByteArray(buffer_.data(), qsizetype(length));
    buffer_.erase(0, length);
    return response;
}

QByteArray HttpProbe::readSome(size_t max) {
    if (buffer_.empty() && !fill()) return {};
    const size_t take = std::min(max, buffer_.size());
    QByteArray bytes(buffer_.data(), qsizetype(take));
    buffer_.erase(0, take);
    return bytes;
}

qint64 HttpProbe::readUntilClosed() {
    qint64 dropped = qint64(buffer_.size());
    buffer_.clear();
    if (fd_ < 0) return dropped;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n > 0) {
            dropped += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || errno == ECONNRESET) return dropped;
        return -1;
    }
}

std::optional<ProbeResponse> HttpProbe::get(const QByteArray& target, const QByteArray& extraHeaders) {
    if (!send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders + "\r\n")) return std::nullopt;
    return read();
}

bool portRefuses(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool refused = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
                         errno == ECONNREFUSED;
    ::close(fd);
    return refused;
}

}  // namespace quorvinel::test
