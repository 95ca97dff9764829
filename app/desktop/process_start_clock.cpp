#include "desktop/process_start_clock.h"

#if defined(_WIN32)
#include <windows.h>
#elif defined(__linux__)
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#endif

namespace quorvinel {
namespace {

using std::chrono::microseconds;

// Fallback where the system does not say: the time since this code was
// loaded, which starts after the dynamic loader's work.
const std::chrono::steady_clock::time_point kLoaded = std::chrono::steady_clock::now();

microseconds sinceLoaded() {
    return std::chrono::duration_cast<microseconds>(std::chrono::steady_clock::now() - kLoaded);
}

#if defined(__linux__)
// Field 22 of /proc/self/stat: the start in clock ticks after boot, on the
// boot-time clock. The command name (field 2) may hold spaces and
// parentheses, so fields are counted from its last ')'.
bool startTicks(unsigned long long& ticks) {
    std::FILE* file = std::fopen("/proc/self/stat", "re");
    if (!file) return false;
    char buffer[1024];
    const size_t size = std::fread(buffer, 1, sizeof(buffer) - 1, file);
    std::fclose(file);
    buffer[size] = '\0';
    const char* cursor = std::strrchr(buffer, ')');
    if (!cursor) return false;
    ++cursor;
    // After ')' come field 3 (state) ... field 22 (starttime).
    for (int field = 3; field < 22; ++field) {
        while (*cursor == ' ') ++cursor;
        while (*cursor && *cursor != ' ') ++cursor;
        if (!*cursor) return false;
    }
    char* end = nullptr;
    ticks = std::strtoull(cursor, &end, 10);
    return end != cursor;
}
#endif

}  // namespace

microseconds timeSinceProcessStart() {
#if defined(_WIN32)
    FILETIME creation, exitTime, kernel, user, now;
    if (!GetProcessTimes(GetCurrentProcess(), &creation, &exitTime, &kernel, &user)) return sinceLoaded();
    GetSystemTimePreciseAsFileTime(&now);
    const auto value = [](const FILETIME& time) {
        return (static_cast<long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    return microseconds((value(now) - value(creation)) / 10);  // 100 ns units
#elif defined(__linux__)
    unsigned long long ticks = 0;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (ticksPerSecond <= 0 || !startTicks(ticks) || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return sinceLoaded();
    const long long nowMicros = static_cast<long long>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1'000;
    const long long startMicros = static_cast<long long>(ticks) * 1'000'000 / ticksPerSecond;
    return microseconds(nowMicros - startMicros);
#else
    return sinceLoaded();
#endif
}

}  // namespace quorvinel
