#pragma once

// CTest runs a whole suite in one process (tests/CMakeLists.txt), so the
// deadline CTest used to give each case is kept here, and a case that
// overruns or crashes names itself in the output before the process ends.
//
//   --case_timeout=S   seconds each case may run; the watch is off without it.

#include <gtest/gtest.h>

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace quorvinel::test {

namespace case_watch_detail {

// Read by the signal handler: written only between cases' starts and ends.
inline char runningCase[512] = {};

inline void writeAll(const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = ::write(STDERR_FILENO, text, left);
        if (written <= 0) return;
        text += written;
        left -= static_cast<size_t>(written);
    }
}

inline void onFatalSignal(int signal) {
    if (runningCase[0] != '\0') {
        char number[16];
        int at = sizeof number - 1;
        number[at] = '\0';
        int value = signal;
        do {
            number[--at] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0 && at > 0);
        writeAll("\n[  CRASHED ] ");
        writeAll(runningCase);
        writeAll(" (signal ");
        writeAll(number + at);
        writeAll(")\n");
    }
    // Where it happened, as module and offset: a crash seen once in a busy
    // run is otherwise gone without a trace.
    void* frames[64];
    const int depth = ::backtrace(frames, 64);
    writeAll("native stack:\n");
    ::backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    // SA_RESETHAND restored the default action: end as the signal would.
    ::raise(signal);
}

}  // namespace case_watch_detail

class CaseWatch : public ::testing::EmptyTestEventListener {
public:
    // Takes --case_timeout=S out of the arguments and watches every case.
    // The crash note is written whether or not a deadline is given.
    static void install(int& argc, char** argv) {
        int seconds = 0;
        int kept = 1;
        for (int i = 1; i < argc; ++i) {
            static constexpr char kFlag[] = "--case_timeout=";
            if (std::strncmp(argv[i], kFlag, sizeof kFlag - 1) == 0) {
                seconds = std::atoi(argv[i] + sizeof kFlag - 1);
                continue;
            }
            argv[kept++] = argv[i];
        }
        argc = kept;
        argv[argc] = nullptr;

        // The first call loads the unwinder, which a signal handler must not.
        void* warmUp[1];
        ::backtrace(warmUp, 1);
        struct sigaction action {};
        action.sa_handler = &case_watch_detail::onFatalSignal;
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) sigaction(signal, &action, nullptr);

        // Lives as long as the process: the programs end with _Exit, or
        // return from main with the watch's thread still waiting.
        ::testing::UnitTest::GetInstance()->listeners().Append(new CaseWatch(seconds));
    }

    void OnTestStart(const ::testing::TestInfo& info) override {
        const std::string name = std::string(info.test_suite_name()) + '.' + info.name();
        std::snprintf(case_watch_detail::runningCase, sizeof case_watch_detail::runningCase, "%s", name.c_str());
        if (!state_) return;
        std::lock_guard lock(state_->mutex);
        state_->name = name;
        state_->deadline = std::chrono::steady_clock::now() + std::chrono::seconds(state_->seconds);
        state_->running = true;
        state_->changed.notify_all();
    }

    void OnTestEnd(const ::testing::TestInfo&) override {
        case_watch_detail::runningCase[0] = '\0';
        if (!state_) return;
        std::lock_guard lock(state_->mutex);
        state_->running = false;
        state_->changed.notify_all();
    }

private:
    struct State {
        int seconds = 0;
        std::mutex mutex;
        std::condition_variable changed;
        bool running = false;
        std::string name;
        std::chrono::steady_clock::time_point deadline;
    };

    explicit CaseWatch(int seconds) {
        if (seconds <= 0) return;
        state_ = new State;  // never freed: the thread may outlive main
        state_->seconds = seconds;
        std::thread([state = state_] {
            std::unique_lock lock(state->mutex);
            for (;;) {
                if (!state->running) {
                    state->changed.wait(lock);
                    continue;
                }
                if (state->changed.wait_until(lock, state->deadline) != std::cv_status::timeout) continue;
                if (!state->running || std::chrono::steady_clock::now() < state->deadline) continue;
                std::fprintf(stderr, "\n[  TIMEOUT ] %s ran past its %d s\n", state->name.c_str(), state->seconds);
                std::fflush(stdout);
                std::fflush(stderr);
                std::_Exit(124);
            }
        }).detach();
    }

    State* state_ = nullptr;
};

}  // namespace quorvinel::test
