// The page's messages: player events, gestures, hotkeys, advertisements and
// links that lead outside. Every message is untrusted JSON text; a failure
// while handling one is swallowed and leaves what was already changed.

#include "core/voiceover/kodik_json_readers.h"
#include "player/kodik/screen/kodik_page_values.h"
#include "player/kodik/screen/kodik_player_screen_state.h"
#include "player/kodik/web/kodik_web_rules.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

using kodik_page::boundedReport;
using kodik_page::memberOf;
using kodik_page::numberOf;
using kodik_page::textOf;
using kodik_page::trueOf;

using namespace std::chrono_literals;

constexpr qint64 kMaxMessageSeconds = 86'400;

const QString kTimeUpdate = QStringLiteral("kodik_player_time_update");
const QString kTime = QStringLiteral("kodik_player_time");

}  // namespace

void KodikPlayerScreenState::onPageMessage(const QString& text) {
    ++pageMessages_;
    emit pageMessage(text);
    try {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty() || trimmed.size() > kMaxPageMessageLength) return;
        const Json message = parseJson(trimmed);
        if (!message.is_object()) return;
        const QString key = textOf(memberOf(message, "key")).value_or(QString());
        const Json& value = memberOf(message, "value");

        if (key == u"kodik_player_ad_start" || key == u"kodik_player_ad_end") {
            onAdState(key == u"kodik_player_ad_start");
        } else if (key == u"quorvinel_kodik_user_gesture") {
            lastPageGestureAt_ = clock::steadyNow();
            applyOverlayMode();
        } else if (key == u"quorvinel_kodik_hotkey") {
            onPageHotkeyMessage(value);
        } else if (key.startsWith(u"kodik_player_")) {
            onPlayerEvent(key, value);
        } else if (key == u"quorvinel_kodik_external_url") {
            const QString url = textOf(memberOf(value, "url")).value_or(QString()).trimmed();
            const QUrl uri(url, QUrl::StrictMode);
            if (url.isEmpty() || !uri.isValid() || !pageReady_) return;
            const bool recentGesture = lastPageGestureAt_ && clock::steadyNow() - *lastPageGestureAt_ <= kOutsideActivation;
            if (!recentGesture && !kodikIsExternalNavigation(uri, initialPlayerUrl())) return;
            launch([self = QPointer<KodikPlayerScreenState>(this), url]() -> Task<void> {
                if (self) co_await self->openExternalUrl(url);
            });
        }
    } catch (...) {
        // The page's word only: nothing to report.
    }
}

void KodikPlayerScreenState::rebuildThrottled(const std::function<void()>& handler, bool force,
                                              std::chrono::milliseconds minInterval) {
    if (!mounted()) {
        handler();
        return;
    }
    const TimePoint now = clock::steadyNow();
    if (force || !lastEventRebuildAt_ || now - *lastEventRebuildAt_ >= minInterval) {
        handler();
        lastEventRebuildAt_ = now;
        emit changed();
        return;
    }
    handler();
}

std::optional<qint64> KodikPlayerScreenState::reportedSeconds(const Json& value) {
    const Json* source = &value;
    if (value.is_object()) {
        source = &memberOf(value, "value");
        for (const char* key : {"time", "seconds"}) {
            if (!memberOf(value, key).is_null()) {
                source = &memberOf(value, key);
                break;
            }
        }
    }
    const std::optional<qint64> seconds = toIntOrNull(*source);
    if (!seconds) return std::nullopt;
    return std::clamp<qint64>(*seconds, 0, kMaxMessageSeconds);
}

void KodikPlayerScreenState::applyReportedTime(qint64 seconds, bool impliesPlaying) {
    const bool ended = durationSeconds_ >= 30 && seconds >= 1 && seconds >= durationSeconds_ - 4;
    const bool playing = inferPlaying(ended, seconds, impliesPlaying || playing_);
    positionSeconds_ = seconds;
    ended_ = ended;
    playing_ = playing;
    if (!playing || ended) playIntent_ = false;
    noteReportedTime(seconds);
}

void KodikPlayerScreenState::onPlayerEvent(const QString& key, const Json& value) {
    if (pageFailed_) return;
    lastPageEventAt_ = clock::steadyNow();
    const bool timeKey = key == kTimeUpdate || key == kTime;
    bool autoNext = false;
    bool scroll = false;

    const auto handler = [&] {
        if (timeKey || key == u"kodik_player_seek") {
            const std::optional<qint64> seconds = reportedSeconds(value);
            if (!seconds) return;
            applyReportedTime(*seconds, timeKey);
            autoNext = ended_;
        } else if (key == u"kodik_player_duration_update") {
            const std::optional<qint64> seconds = reportedSeconds(value);
            if (!seconds || *seconds == durationSeconds_) return;
            durationSeconds_ = *seconds;
            if (*seconds >= 30 && positionSeconds_ > 0 && positionSeconds_ >= *seconds - 4) {
                ended_ = true;
                playing_ = false;
                autoNext = true;
            }
        } else if (key == u"kodik_player_current_episode") {
            if (!value.is_object()) return;
            std::optional<qint64> episode = boundedReport(memberOf(value, "episode"), kMaxReportedEpisode);
            if (episode.value_or(0) < 1) episode = episode_;
            std::optional<qint64> season = boundedReport(memberOf(value, "season"), kMaxReportedSeason);
            if (season.value_or(0) < 1) season = season_;
            if (consumePendingEpisodeSwitch(episode, positionSeconds_, season)) return;
            bool moved = false;
            if (episode.value_or(0) >= 1 && episode != episode_) {
                const bool known = episode_.has_value();
                episode_ = episode;
                ended_ = false;
                if (known) positionSeconds_ = 0;
                moved = true;
            }
            if (season.value_or(0) > 0 && season != season_) {
                season_ = season;
                moved = true;
            }
            const Json& translation = memberOf(value, "translation");
            std::optional<qint64> id = toIntOrNull(memberOf(translation, "id"));
            if (!id) id = translationId_;
            QString title = textOf(memberOf(translation, "title")).value_or(QString()).trimmed();
            if (title.isEmpty()) title = translationTitle_;
            if (arguments_.lockTranslation) applyLockedTranslation(id, title);
            translationId_ = id;
            translationTitle_ = title;
            if (moved) {
                endedKey_.clear();
                scroll = true;
            }
        } else if (key == u"kodik_player_play" || key == u"kodik_player_video_started") {
            if (!playing_ || ended_) {
                playing_ = true;
                ended_ = false;
            }
        } else if (key == u"kodik_player_pause") {
            if (playing_) {
                playing_ = false;
                playIntent_ = false;
            }
            if (durationSeconds_ >= 30 && positionSeconds_ > 0 && positionSeconds_ >= durationSeconds_ - 4) {
                ended_ = true;
                autoNext = true;
            }
        } else if (key == u"kodik_player_video_ended") {
            ended_ = true;
            playing_ = false;
            if (durationSeconds_ > 0) positionSeconds_ = durationSeconds_;
            autoNext = true;
        } else if (key == u"kodik_player_volume_change") {
            if (!value.is_object()) return;
            const bool muted = trueOf(memberOf(value, "muted"));
            const std::optional<double> reported = numberOf(memberOf(value, "volume"));
            double next = 0;
            if (muted && isWithinUnmuteWindow()) {
                next = effectiveVolume();
                launch([self = QPointer<KodikPlayerScreenState>(this)]() -> Task<void> {
                    if (self) co_await self->ensurePageAudio(2);
                });
            } else if (!muted) {
                next = reported && std::isfinite(*reported) ? std::clamp(*reported, 0.0, 1.0) : volume_;
            }
            if (std::abs(next - volume_) > 0.001) {
                volume_ = next;
                if (next > 0.001) lastAudibleVolume_ = next;
            }
        } else if (key == u"kodik_player_speed_change") {
            const std::optional<double> speed = numberOf(memberOf(value, "speed"));
            if (!speed || !std::isfinite(*speed)) return;
            const double rate = std::clamp(*speed, 0.25, 2.0);
            if (std::abs(rate - playbackRate_) > 0.001) playbackRate_ = rate;
        }
    };
    rebuildThrottled(handler, !timeKey, kEventRebuildInterval);
    if (scroll) scrollPlaylistToCurrent();
    if (autoNext) onEpisodeEnded(episode_, season_);
}

void KodikPlayerScreenState::onPageHotkeyMessage(const Json& value) {
    if (!value.is_object()) return;
    if (const std::optional<qint64> sequence = toIntOrNull(memberOf(value, "sequence")); sequence && *sequence > 0) {
        if (*sequence > kMaxHotkeySequence || *sequence <= lastPageHotkeySequence_) return;
        lastPageHotkeySequence_ = *sequence;
    }
    const QString action = textOf(memberOf(value, "action")).value_or(QString()).trimmed();
    if (action.isEmpty()) return;
    onPageHotkey(action, memberOf(value, "value"), toIntOrNull(memberOf(value, "originEpisode")),
                 toIntOrNull(memberOf(value, "originSeason")));
}

void KodikPlayerScreenState::onAdState(bool started) {
    if (!mounted()) return;
    timers_.adEnd.stop();
    if (!started) {
        timers_.adTimeout.stop();
        timers_.adEnd.start(kAdEndDelay, [this] {
            if (!mounted()) return;
            adStartedAt_.reset();
            if (iframeFocusMode_) {
                iframeFocusMode_ = false;
                emit changed();
            }
            closeButtonFocusable_ = true;
            armOverlayHideTimer();
        });
        return;
    }
    // Heartbeats repeat the start: they neither restart the ad nor move its time-out.
    if (!iframeFocusMode_ || !adStartedAt_) {
        adStartedAt_ = clock::steadyNow();
        timers_.adTimeout.start(kAdTimeout, [this] { onAdTimeout(); });
    }
    timers_.hide.stop();
    closeButtonFocusable_ = false;
    if (closeButtonFocused_) emit focusRequested(QStringLiteral("kodikPlayerSurface"));
    if (!iframeFocusMode_ || controlsVisible_ || pointerOverEpisodePanel_) {
        iframeFocusMode_ = true;
        controlsVisible_ = false;
        pointerOverEpisodePanel_ = false;
        emit changed();
    }
    launch([self = QPointer<KodikPlayerScreenState>(this)]() -> Task<void> {
        if (self) co_await self->focusPlayerFrame();
    });
}

void KodikPlayerScreenState::onAdTimeout() {
    if (!mounted() || !iframeFocusMode_) return;
    adStartedAt_.reset();
    closeButtonFocusable_ = true;
    iframeFocusMode_ = false;
    controlsVisible_ = true;
    emit changed();
    armOverlayHideTimer();
    if (isTv_) emit focusRequested(QStringLiteral("kodikPlayerClose"));
}

}  // namespace quorvinel
