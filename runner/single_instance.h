#pragma once

// One running instance per user session on Linux, before any Qt object: an
// flock on a lock file (freed by the kernel when the holder dies, so a
// killed instance leaves no stale lock) and, for the hand-over, a local
// socket the first instance listens on.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace quorvinel::runner {

struct SingleInstancePaths {
    std::string folder;
    std::string lockPath;
    std::string socketPath;
};

// Where the lock and the socket live: $XDG_RUNTIME_DIR when it is an
// absolute folder of the user's own that nobody else may write, else a
// folder of the user's own (mode 0700) under /tmp. A socket path longer than
// an AF_UNIX address takes (107 bytes) moves both to that folder. None when
// no usable folder exists.
std::optional<SingleInstancePaths> singleInstancePaths(const char* runtimeDir, uid_t uid,
                                                       const std::string& fallbackRoot = "/tmp");

class SingleInstanceLock {
public:
    enum class Claim { First, Running, Unavailable };

    SingleInstanceLock() = default;
    ~SingleInstanceLock() { release(); }
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // First: this process holds the lock now. Running: another one holds it.
    // Unavailable: no lock file could be opened (the start goes on alone).
    Claim claim(const std::string& lockPath);
    bool held() const { return fd_ >= 0; }
    void release();

private:
    int fd_ = -1;
};

// Connects to the running instance's socket and sends the show message;
// `tries` attempts, `interval` apart (also after the last miss). True when
// the message was sent.
bool sendShowExistingInstance(const std::string& socketPath, int tries = 20,
                              std::chrono::milliseconds interval = std::chrono::milliseconds(50));

// True when an instance listens on `socketPath`: one try, no message sent.
bool showRequestsAnswered(const std::string& socketPath);

// Whether this start listens for show requests: every start but one with
// the parallel switch. Such an instance would share the one socket path with
// the instance it runs beside, and each would take the other's away, so it
// is never a hand-over target (a later plain start reaches the lock holder).
bool servesShowRequests(const std::vector<std::string>& arguments);

// The single-instance step of the start. Returns an exit code when this
// start ends here (0: handed over to, or left with, the running instance);
// none to go on, holding `lock` when it could be taken. A start that took
// the lock, or could not open it, still looks once for an instance that
// listens without it (one whose lock file could not be opened) and hands
// over to it. `paths` receives the locations when there are any.
std::optional<int> claimSingleInstance(const std::vector<std::string>& arguments, SingleInstanceLock& lock,
                                       std::optional<SingleInstancePaths>& paths);

}  // namespace quorvinel::runner
