#pragma once

#include "player/hls/scripted_hls_player.h"
#include "player/hls/windows_hls_video_controller.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include <chrono>

namespace quorvinel::test {

// A controller over a ScriptedHlsPlayer, on a fake clock. Time moves in
// 10 ms steps with the event loop run in between, so queued work (the
// resync) runs as it would between frames.
class ScriptedControllerTest : public ::testing::Test {
protected:
    using Controller = player::hls::WindowsHlsVideoController;
    using Micros = std::chrono::microseconds;

    static void settle() {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }
    void advance(std::chrono::milliseconds total) {
        settle();
        for (std::chrono::milliseconds done{0}; done < total; done += std::chrono::milliseconds(10)) {
            clock.advance(std::chrono::milliseconds(10));
            settle();
        }
    }
    // Moves time until the task ends (at most `limit`) and gives its outcome.
    template <class T>
    decltype(auto) runOnClock(Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
        settle();
        for (std::chrono::milliseconds done{0}; !task.isReady() && done < limit; done += std::chrono::milliseconds(10)) {
            clock.advance(std::chrono::milliseconds(10));
            settle();
        }
        if (!task.isReady()) throw std::runtime_error("task did not finish on the clock");
        if constexpr (std::is_void_v<T>) {
            task.result();
        } else {
            return T(task.result());
        }
    }
    // The milliseconds of clock time until the task ends.
    template <class T>
    qint64 clockTimeOf(Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
        const auto start = clock.steadyNow();
        try {
            runOnClock(std::move(task), limit);
        } catch (...) {
        }
        return std::chrono::duration_cast<std::chrono::milliseconds>(clock.steadyNow() - start).count();
    }
    template <class T>
    QString errorOf(Task<T> task) {
        try {
            runOnClock(std::move(task));
        } catch (const AppException& e) {
            return e.textForm();
        }
        return QStringLiteral("<no failure>");
    }

    Task<std::shared_ptr<Controller>> startOpen(std::optional<Micros> start = std::nullopt,
                                                QHash<QString, QString> headers = {},
                                                Controller::OnDispose onDispose = {}) {
        Controller::OpenOptions options;
        const std::shared_ptr<ScriptedHlsPlayer> p = player;
        options.createPlayer = [p] { return p; };
        options.created = [this](const std::shared_ptr<Controller>& c) { created = c; };
        return Controller::open(std::move(headers), start, uri,
                                std::move(onDispose), options);
    }
    // A controller opened and ready, paused at `start`.
    void openReady(std::optional<Micros> start = std::nullopt, QHash<QString, QString> headers = {}) {
        controller = runOnClock(startOpen(start, std::move(headers)));
        ASSERT_TRUE(controller);
    }

    void TearDown() override {
        if (controller) runOnClock(controller->dispose());
        controller.reset();
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    FakeClock clock;
    QString uri = QStringLiteral("scripted://host/episode.m3u8");
    std::shared_ptr<ScriptedHlsPlayer> player = std::make_shared<ScriptedHlsPlayer>();
    std::shared_ptr<Controller> controller;
    std::shared_ptr<Controller> created;
};

}  // namespace quorvinel::test
