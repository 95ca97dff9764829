// What the voice-over player screen lays out at a size: the episode
// navigator and its label, the player's place beside the side panel, and
// the compact (picture-in-picture) window.

#include "player/kodik/screen/kodik_player_screen_state.h"

#include "core/texts/translate.h"
#include "core/ui/narrow_portrait_screen.h"
#include "desktop/desktop_window_service.h"
#include "player/kodik/screen/kodik_player_controls.h"

#include <QJSValue>

#include <algorithm>
#include <cmath>

namespace quorvinel {

void KodikPlayerScreenState::setViewportSize(double width, double height) {
    viewportWidth_ = width;
    viewportHeight_ = height;
}

bool KodikPlayerScreenState::compactMode() const { return DesktopWindowService::instance().isCompactPlayerMode(); }

std::optional<qint64> KodikPlayerScreenState::knownEpisodeNumber(std::optional<qint64> episode) const {
    for (const std::optional<qint64> candidate : {episode, episode_, arguments_.episode}) {
        if (candidate.value_or(0) > 0) return candidate;
    }
    return std::nullopt;
}

bool KodikPlayerScreenState::hasEpisodeNavigation() const {
    return !playlist_.isEmpty() || knownEpisodeNumber().has_value();
}

bool KodikPlayerScreenState::canStepEpisode(int step) const {
    if (step == 0) return false;
    if (!playlist_.isEmpty()) return canStepInPlaylist(step);
    const std::optional<qint64> n = knownEpisodeNumber();
    return n && (step > 0 || *n + step > 0);
}

QString KodikPlayerScreenState::episodeLabel() const {
    std::optional<qint64> n = episode_ ? episode_ : arguments_.episode;
    if (n.value_or(0) < 1) {
        if (const std::optional<int> i = currentPlaylistIndex(std::nullopt, std::nullopt)) {
            n = playlist_[*i].episode.number;
        }
    }
    if (n.value_or(0) < 1) return translateText(QStringLiteral("Серия"));
    return translateTextWith(QStringLiteral("{episode} серия"), {{"episode", *n}});
}

double KodikPlayerScreenState::playerLeftInset(double width, double leftInset, bool panelVisible) const {
    if (isTv_ || !panelVisible || !windowFullScreen_ || compactMode() || !std::isfinite(width) || width < 980) {
        return 0;
    }
    const double left = std::isfinite(leftInset) ? std::max(0.0, leftInset) : 0.0;
    return std::clamp(left + 10 + episodePanelWidth(width) + 18, 0.0, 0.42 * width);
}

bool KodikPlayerScreenState::showsNavigator(double width, double height, double top, double bottom) const {
    // Nothing to step through: no navigator, in the compact window too.
    if (!hasEpisodeNavigation()) return false;
    if (compactMode()) return true;
    if (isTv_) return false;
    const bool shortViewport = isShortPlayerViewport(bottom, top, height, width);
    if (!shortViewport && width > height) return !hasSidePanel(width, height, top, bottom);
    return true;
}

bool KodikPlayerScreenState::shortViewport(double width, double height, double top, double bottom) const {
    return !isTv_ && isShortPlayerViewport(bottom, top, height, width);
}

bool KodikPlayerScreenState::narrowPortrait(double width, double height) {
    return isNarrowPortraitScreen(width, height);
}

double KodikPlayerScreenState::backButtonWidth(bool iconOnly, bool tv, bool desktop, bool tablet) {
    if (tv) return 142;
    if (iconOnly) return desktop ? 38 : tablet ? 37 : 36;
    return desktop ? 120 : tablet ? 116 : 108;
}

void KodikPlayerScreenState::pressCompactMode() {
    applyOverlayMode();
    launch([self = QPointer<KodikPlayerScreenState>(this)]() -> Task<void> {
        DesktopWindowService& window = DesktopWindowService::instance();
        if (window.isCompactPlayerMode()) {
            co_await window.exitCompactPlayerMode();
        } else {
            co_await window.enterCompactPlayerMode();
        }
        if (self && self->mounted()) emit self->changed();
    });
}

void KodikPlayerScreenState::setPopRoute(const QJSValue& route) {
    if (!route.isCallable()) {
        popRoute_ = nullptr;
        return;
    }
    popRoute_ = [route]() mutable {
        const QJSValue popped = route.call();
        return !popped.isError() && popped.toBool();
    };
}

}  // namespace quorvinel
