#pragma once

// A platform player whose opening the test ends, for the openers' tests.

#include "core/async/task.h"
#include "player/platform/platform_video_player.h"

#include <chrono>
#include <memory>

namespace quorvinel::test {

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
