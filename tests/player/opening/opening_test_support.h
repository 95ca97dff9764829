#pragma once

// Scripted players for the opener tests: a platform player whose opening the
// test ends, and the failure text of a task.

#include "core/async/task.h"
#include "core/errors.h"
#include "player/platform/platform_video_player.h"
#include "support/run_task.h"

#include <QString>

#include <chrono>
#include <memory>

namespace quorvinel::test {

// The failure's own text (the message of an app failure, else what()).
template <class T>
QString failureText(Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const MessageException& e) {
        return e.message();
    } catch (const TimeoutException& e) {
        return e.message();
    } catch (const StateException& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("no failure");
}

class ScriptedPlatformPlayer final : public player::PlatformVideoPlayer {
public:
    player::PlayerValue value() const override {
        player::PlayerValue v;
        v.isInitialized = opened;
        v.duration = std::chrono::seconds(1440);
        return v;
    }
    Task<void> initialize() override { return opening.task(); }
    Task<void> play() override { co_return; }
    Task<void> pause() override { co_return; }
    Task<void> seekTo(std::chrono::microseconds) override { co_return; }
    Task<void> setVolume(double) override { co_return; }
    Task<void> setPlaybackSpeed(double) override { co_return; }
    Task<void> setLooping(bool) override { co_return; }
    Task<void> dispose() override {
        ++*disposals;
        co_return;
    }

    void succeed() {
        opened = true;
        opening.complete();
    }

    // Shared, so a test reads them after the opener released the player.
    Completer<void> opening;
    std::shared_ptr<int> disposals = std::make_shared<int>(0);
    bool opened = false;
};

}  // namespace quorvinel::test
