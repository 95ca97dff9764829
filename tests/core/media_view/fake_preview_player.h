#pragma once

// A preview player whose initialisation the test ends, recording what the
// views asked of it.

#include "core/async/task.h"
#include "core/media_view/preview_player.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

namespace quorvinel::test {

struct FakePreviewPlayerLog {
    std::vector<PreviewPlayerRequest> made;
    int alive = 0;     // made and not yet disposed
    int peakAlive = 0;
    int disposals = 0;
};

class FakePreviewPlayer final : public PreviewPlayer {
public:
    FakePreviewPlayer(std::shared_ptr<FakePreviewPlayerLog> log, PreviewPlayerRequest request)
        : log_(std::move(log)), request(std::move(request)) {
        ++log_->alive;
        log_->peakAlive = std::max(log_->peakAlive, log_->alive);
    }
    ~FakePreviewPlayer() override {
        if (!disposed) --log_->alive;
    }

    bool isInitialized() const override { return initialized; }
    Task<void> initialize() override { return opening.task(); }
    Task<void> play() override {
        calls << QStringLiteral("play");
        playing = true;
        co_return;
    }
    Task<void> pause() override {
        calls << QStringLiteral("pause");
        playing = false;
        co_return;
    }
    Task<void> seekToStart() override {
        calls << QStringLiteral("seek");
        co_return;
    }
    Task<void> setVolume(double v) override {
        volumes.push_back(v);
        co_return;
    }
    Task<void> setLooping(bool l) override {
        looping = l;
        co_return;
    }
    QObject* videoOutput() const override { return nullptr; }
    Task<void> dispose() override {
        if (!disposed) {
            disposed = true;
            --log_->alive;
            ++log_->disposals;
        }
        co_return;
    }

    void succeed() {
        initialized = true;
        opening.complete();
    }
    void fail(const QString& text) { opening.completeError(MessageException(text)); }

    std::shared_ptr<FakePreviewPlayerLog> log_;
    PreviewPlayerRequest request;
    Completer<void> opening;
    bool initialized = false;
    bool playing = false;
    bool looping = false;
    bool disposed = false;
    std::vector<double> volumes;
    QStringList calls;
};

// Installs a factory of fake players for the test's lifetime.
class FakePreviewPlayers {
public:
    FakePreviewPlayers() {
        installPreviewPlayerFactory([log = log, players = players](const PreviewPlayerRequest& request) {
            auto player = std::make_unique<FakePreviewPlayer>(log, request);
            players->push_back(player.get());
            log->made.push_back(request);
            return std::unique_ptr<PreviewPlayer>(std::move(player));
        });
    }
    ~FakePreviewPlayers() { installPreviewPlayerFactory({}); }

    FakePreviewPlayer* last() const { return players->empty() ? nullptr : players->back().data(); }
    FakePreviewPlayer* at(int i) const { return (*players)[size_t(i)].data(); }
    int made() const { return int(players->size()); }

    std::shared_ptr<FakePreviewPlayerLog> log = std::make_shared<FakePreviewPlayerLog>();
    std::shared_ptr<std::vector<QPointer<FakePreviewPlayer>>> players =
        std::make_shared<std::vector<QPointer<FakePreviewPlayer>>>();
};

}  // namespace quorvinel::test
