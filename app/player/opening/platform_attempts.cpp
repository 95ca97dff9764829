#include "player/opening/platform_attempts.h"

#include "core/async/async.h"
#include "core/async/clock.h"
#include "core/texts/translate.h"
#include "player/platform/platform_video_controller.h"

namespace quorvinel::player {
namespace {

// Players are QObjects whose signals may still be queued: freed later.
void releasePlayer(std::unique_ptr<PlatformVideoPlayer> player) {
    if (player) player.release()->deleteLater();
}

Task<void> disposeAndRelease(std::unique_ptr<PlatformVideoPlayer> player) {
    if (!player) co_return;
    co_await async::ignoringFailure(player->dispose());
    releasePlayer(std::move(player));
}

}  // namespace

QString slowPlayerText() { return translateText(QStringLiteral("Плеер слишком долго загружает видео.")); }

std::shared_ptr<EpisodeVideoController> wrapPlatformPlayer(std::unique_ptr<PlatformVideoPlayer> player, bool hls) {
    return std::shared_ptr<EpisodeVideoController>(new PlatformVideoController(std::move(player), hls),
                                                   [](EpisodeVideoController* c) { c->deleteLater(); });
}

Task<std::shared_ptr<EpisodeVideoController>> openPlatformController(PlatformAttemptPlan plan,
                                                                      PlatformPlayerFactory makePlayer,
                                                                      OpenCheck check, std::exception_ptr earlier) {
    std::exception_ptr kept = std::move(earlier);
    const QString timeoutText = plan.timeoutText.isEmpty() ? slowPlayerText() : plan.timeoutText;
    for (int attempt = 1; attempt <= plan.attempts; ++attempt) {
        check();
        std::unique_ptr<PlatformVideoPlayer> platform;
        bool opened = false;
        try {
            platform = makePlayer();
            co_await clock::withTimeout(platform->initialize(), plan.initTimeout, timeoutText);
            opened = true;
        } catch (...) {
            kept = std::current_exception();
        }
        if (opened) {
            std::exception_ptr stale;
            try {
                check();
            } catch (...) {
                stale = std::current_exception();
            }
            if (stale) {
                co_await disposeAndRelease(std::move(platform));
                std::rethrow_exception(stale);
            }
            co_return wrapPlatformPlayer(std::move(platform), plan.hls);
        }
        co_await disposeAndRelease(std::move(platform));
        const std::size_t pause = std::size_t(attempt - 1);
        if (attempt < plan.attempts && pause < plan.pauses.size()) co_await clock::delay(plan.pauses[pause]);
        check();
    }
    if (kept) std::rethrow_exception(kept);
    throw MessageException(plan.noFailureText.isEmpty() ? slowPlayerText() : plan.noFailureText);
}

}  // namespace quorvinel::player
