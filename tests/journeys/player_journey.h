#pragma once
// The player's steps a journey takes: an episode of a title started from its
// "Серии" tab, the ad break before it closed by its own button, and the
// player's controls read and waited on.
#include "journey.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <functional>
#include <optional>

namespace quorvinel::journey {

class PlayerJourney : public Journey {
protected:
    // "мм:сс" (or "чч:мм:сс") as seconds; -1 when it is not a time.
    static int secondsOf(const QString& text) {
        static const QRegularExpression time(QStringLiteral("^(?:(\\d+):)?(\\d{1,2}):(\\d{2})$"));
        const auto m = time.match(text.trimmed());
        if (!m.hasMatch()) return -1;
        return m.captured(1).toInt() * 3600 + m.captured(2).toInt() * 60 + m.captured(3).toInt();
    }

    // The player's controls as they show: the position and whether it plays.
    struct PlayerLook {
        int position = -1;
        bool playing = false;
        bool paused = false;
    };
    static std::optional<PlayerLook> playerLook(const Screen& s) {
        const auto position = s.named(QStringLiteral("watch-overlay-position"));
        const auto button = s.named(QStringLiteral("watch-overlay-play"));
        if (!position || !button || secondsOf(position->text) < 0) return std::nullopt;
        PlayerLook look{secondsOf(position->text)};
        for (const ScreenItem& item : s.items) {
            if (!button->rect.contains(item.centre())) continue;
            if (item.text == QStringLiteral("pause")) look.playing = true;
            if (item.text == QStringLiteral("play_arrow")) look.paused = true;
        }
        if (look.playing == look.paused) return std::nullopt;
        return look;
    }

    // Waits until the player's controls show what `until` wants. The pointer
    // moves over the picture now and then, as a person's hand does, so the
    // controls that hide while it plays show again.
    std::optional<PlayerLook> waitPlayer(const QString& step, const std::function<bool(const PlayerLook&)>& until,
                                         std::chrono::milliseconds timeout = 20s) {
        std::optional<PlayerLook> seen;
        int looks = 0;
        const auto shown = waitScreen(step, [&](const Screen& s) {
            const auto video = s.named(QStringLiteral("watch-player-video"));
            if (video && looks++ % 4 == 0) moveTo(video->centre() + QPoint(looks % 8 == 1 ? -24 : 24, 0));
            seen = playerLook(s);
            return seen && until(*seen);
        }, timeout);
        if (!shown) return std::nullopt;
        return seen;
    }

    // Paused, and the position held over looks a second and a half apart.
    std::optional<PlayerLook> waitPaused(const QString& step) {
        std::optional<int> held;
        QElapsedTimer since;
        return waitPlayer(step, [&](const PlayerLook& p) {
            if (!p.paused) return false;
            if (held != p.position) {
                held = p.position;
                since.start();
            }
            return since.elapsed() >= 1500;
        });
    }

    // The ad break before an episode, closed by its own button once its
    // countdown has run out. True once the player shows in its place.
    static std::optional<ScreenItem> adClose(const Screen& s) {
        for (const char* name : {"adCloseButton", "nativePromoAdClose", "gamePromoAdClose"}) {
            if (auto close = s.named(QString::fromLatin1(name))) return close;
        }
        return std::nullopt;
    }
    // `required` off: the ad service may also let the episode start at once.
    bool closeAdBreak(const QString& stepPrefix, bool required = true) {
        int looks = 0;
        const auto shown = waitScreen(stepPrefix + QStringLiteral(" ad break"), [&](const Screen& s) {
            if (adClose(s)) return true;
            if (required) return false;
            const auto video = s.named(QStringLiteral("watch-player-video"));
            if (video && looks++ % 4 == 0) moveTo(video->centre() + QPoint(looks % 8 == 1 ? -24 : 24, 0));
            const auto player = playerLook(s);
            return player && player->playing;
        }, 40s);
        if (!shown) return false;
        if (!adClose(*shown)) return true;
        // Once the countdown has run out its text holds no number of seconds.
        const auto closable = waitScreen(stepPrefix + QStringLiteral(" ad break may be closed"), [&](const Screen& s) {
            const auto text = s.named(QStringLiteral("adCountdownText"));
            static const QRegularExpression digit(QStringLiteral("\\d"));
            return adClose(s) && text && !text->text.isEmpty() && !text->text.contains(digit);
        }, 40s);
        if (!closable || !click(*adClose(*closable))) return false;
        return waitScreen(stepPrefix + QStringLiteral(" ad break closed, the player shows"), [&](const Screen& s) {
                   return !adClose(s) && s.showsNamed(QStringLiteral("watch-player-video"));
               }, 30s)
            .has_value();
    }

    // The title's "Серии" tab, its first episode clicked, the ad break closed;
    // the position once it plays.
    std::optional<PlayerLook> playFirstEpisode(const QString& stepPrefix) {
        const auto tab = waitStill(stepPrefix + QStringLiteral(" episodes tab"),
                                   QStringLiteral("anime-details-tab-episodes"));
        if (!tab || !click(*tab)) return std::nullopt;
        const auto episode = waitStill(stepPrefix + QStringLiteral(" episode list"), QStringLiteral("episode-title-0"));
        if (!episode || !click(*episode)) return std::nullopt;
        if (!closeAdBreak(stepPrefix)) return std::nullopt;
        return waitPlayer(stepPrefix + QStringLiteral(" episode plays"), [](const PlayerLook& p) { return p.playing; },
                          30s);
    }

};

}  // namespace quorvinel::journey
