#include "single_instance.h"

#include "win32/command_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quorvinel::runner {
namespace {

constexpr size_t kMaxSocketPath = sizeof(sockaddr_un::sun_path) - 1;  // 107

std::string lockName() { return std::string(kSingleInstanceName) + ".lock"; }
std::string socketName() { return std::string(kSingleInstanceName) + ".sock"; }

// A real folder (not a link) of this user that only the user may write.
bool isPrivateFolder(const std::string& path, uid_t uid) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == uid && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::optional<std::string> privateFallbackFolder(uid_t uid, const std::string& root) {
    const std::string folder = root + "/quorvinel-" + std::to_string(uid);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
    // Someone else's folder, a link or a folder others may write is refused.
    if (!isPrivateFolder(folder, uid)) return std::nullopt;
    return folder;
}

SingleInstancePaths pathsIn(const std::string& folder) {
    return {folder, folder + "/" + lockName(), folder + "/" + socketName()};
}

}  // namespace

std::optional<SingleInstancePaths> singleInstancePaths(const char* runtimeDir, uid_t uid, const std::string& fallbackRoot) {
    if (runtimeDir && runtimeDir[0] == '/' && isPrivateFolder(runtimeDir, uid)) {
        SingleInstancePaths paths = pathsIn(runtimeDir);
        if (paths.socketPath.size() <= kMaxSocketPath) return paths;
    }
    const std::optional<std::string> folder = privateFallbackFolder(uid, fallbackRoot);
    if (!folder) return std::nullopt;
    SingleInstancePaths paths = pathsIn(*folder);
    if (paths.socketPath.size() > kMaxSocketPath) return std::nullopt;
    return paths;
}

SingleInstanceLock::Claim SingleInstanceLock::claim(const std::string& lockPath) {
    release();
    // Close-on-exec: a program the app starts must not inherit the lock.
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return Claim::Unavailable;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        return Claim::First;
    }
    const int error = errno;
    close(fd);
    return error == EWOULDBLOCK ? Claim::Running : Claim::Unavailable;
}

void SingleInstanceLock::release() {
    if (fd_ < 0) return;
    flock(fd_, LOCK_UN);
    close(fd_);
    fd_ = -1;
}

namespace {

// A connected socket to the listener at `socketPath`, or -1.
int connectTo(const std::string& socketPath) {
    if (socketPath.empty() || socketPath.size() > kMaxSocketPath) return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.data(), socketPath.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) return fd;
    close(fd);
    return -1;
}

}  // namespace

bool sendShowExistingInstance(const std::string& socketPath, int tries, std::chrono::milliseconds interval) {
    if (socketPath.empty() || socketPath.size() > kMaxSocketPath) return false;
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (const int fd = connectTo(socketPath); fd >= 0) {
            const std::string_view message = kShowExistingInstanceMessage;
            size_t sent = 0;
            while (sent < message.size()) {
                const ssize_t n = send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                sent += size_t(n);
            }
            close(fd);
            if (sent == message.size()) return true;
        }
        // The first instance may hold the lock without listening yet.
        std::this_thread::sleep_for(interval);
    }
    return false;
}

bool showRequestsAnswered(const std::string& socketPath) {
    const int fd = connectTo(socketPath);
    if (fd < 0) return false;
    close(fd);
    return true;
}

bool servesShowRequests(const std::vector<std::string>& arguments) {
    return !HasSwitch(arguments, kParallelInstanceSwitch);
}

std::optional<int> claimSingleInstance(const std::vector<std::string>& arguments, SingleInstanceLock& lock,
                                       std::optional<SingleInstancePaths>& paths) {
    paths = singleInstancePaths(std::getenv("XDG_RUNTIME_DIR"), getuid());
    if (HasSwitch(arguments, kParallelInstanceSwitch)) return std::nullopt;
    if (!paths) return std::nullopt;  // no private folder: the start goes on alone
    const bool startHidden = HasStartHiddenSwitch(arguments);
    switch (lock.claim(paths->lockPath)) {
    case SingleInstanceLock::Claim::First:
    case SingleInstanceLock::Claim::Unavailable: {
        // One look, no waiting: a running instance without the lock still
        // takes over; a start-hidden one leaves it as it is.
        const bool running = startHidden ? showRequestsAnswered(paths->socketPath)
                                         : sendShowExistingInstance(paths->socketPath, 1, std::chrono::milliseconds(0));
        if (!running) return std::nullopt;
        lock.release();
        return 0;
    }
    case SingleInstanceLock::Claim::Running:
        // A start-hidden second start leaves the running instance as it is.
        // When no instance answers within the tries, nothing else can be
        // told: the socket is the only way to the running instance here.
        if (!startHidden) sendShowExistingInstance(paths->socketPath);
        return 0;
    }
    return std::nullopt;
}

}  // namespace quorvinel::runner
