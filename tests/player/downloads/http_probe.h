#pragma once

#include "support/run_task.h"

#include <QByteArray>

#include <chrono>
#include <future>
#include <map>
#include <optional>
#include <string>

namespace quorvinel::test {

struct ProbeResponse {
    int status = 0;
    std::map<std::string, std::string> headers;  // names in lower case
    QByteArray body;
    bool has(const std::string& name) const { return headers.count(name) != 0; }
    std::string header(const std::string& name) const {
        const auto found = headers.find(name);
        return found == headers.end() ? std::string() : found->second;
    }
};

// A blocking HTTP/1.1 client on plain sockets, for worker threads only: the
// server under test runs on the main thread's event loop. Every read gives up
// after 10 s, so a broken server fails a test instead of hanging it.
class HttpProbe {
public:
    explicit HttpProbe(quint16 port);
    ~HttpProbe();
    HttpProbe(const HttpProbe&) = delete;
    HttpProbe& operator=(const HttpProbe&) = delete;

    bool isConnected() const { return fd_ >= 0; }
    bool send(const QByteArray& bytes);
    // One response; `head` for the answer to a HEAD request (no body read).
    std::optional<ProbeResponse> read(bool head = false);
    // Up to `max` raw bytes; empty at the end or on error.
    QByteArray readSome(size_t max);
    // Reads and drops bytes until the server closes; the bytes dropped, or -1
    // when the connection stayed open past the read timeout.
    qint64 readUntilClosed();
    void close();

    // Sends one GET and reads its answer.
    std::optional<ProbeResponse> get(const QByteArray& target, const QByteArray& extraHeaders = {});

private:
    bool fill();

    int fd_ = -1;
    std::string buffer_;
};

// True when a TCP connection to the port is refused.
bool portRefuses(quint16 port);

// Runs `work` on a new thread while the main thread's event loop turns, and
// gives back its result.
template <class Work>
auto offThread(Work work) {
    auto future = std::async(std::launch::async, std::move(work));
    spinUntil([&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
              std::chrono::seconds(60));
    return future.get();
}

}  // namespace quorvinel::test
