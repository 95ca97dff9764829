// What the TV player's views read, the number search and the full-screen
// mode of the state.
#include "core/media/media_fullscreen_registry.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "tv/player/tv_built_in_player_screen_state.h"
#include "tv/player/tv_episode_labels.h"
#include "tv/player/tv_player_layout.h"

namespace quorvinel::tv {

QString TvBuiltInPlayerScreenState::subtitle() const { return tvEpisodeSubtitle(rail_, currentIndex_); }

QStringList TvBuiltInPlayerScreenState::episodeNumberLabels() const {
    QStringList labels;
    for (int i = 0; i < rail_.count(); ++i) labels << tvEpisodeNumberLabel(rail_, i);
    return labels;
}

QStringList TvBuiltInPlayerScreenState::episodeTitles() const {
    QStringList titles;
    for (int i = 0; i < rail_.count(); ++i) titles << tvEpisodeTitle(rail_, i);
    return titles;
}

QString TvBuiltInPlayerScreenState::episodeTitleAt(int railIndex) const { return tvEpisodeTitle(rail_, railIndex); }

QString TvBuiltInPlayerScreenState::qualityButtonLabel() const {
    if (selectedQuality_) return selectedQuality_->label;
    if (!qualities_.isEmpty()) return qualities_.first().label;
    return translateText(QStringLiteral("Авто"));
}

int TvBuiltInPlayerScreenState::selectedQualityIndex() const {
    if (!selectedQuality_) return -1;
    for (qsizetype i = 0; i < qualities_.size(); ++i) {
        if (qualities_[i].url == selectedQuality_->url) return int(i);
    }
    return -1;
}

double TvBuiltInPlayerScreenState::countdownStartedAtMs() const {
    if (!countdown_) return 0;
    return double(std::chrono::duration_cast<std::chrono::milliseconds>(countdown_->startedAt.time_since_epoch()).count());
}

void TvBuiltInPlayerScreenState::setFocusedIndex(int railIndex) {
    if (rail_.isEmpty()) return;
    const int clamped = rail_.clamp(railIndex);
    if (clamped == focusedIndex_) return;
    focusedIndex_ = clamped;
    emit changed();
}

std::optional<int> TvBuiltInPlayerScreenState::_findEpisodeBySearch(const QString& text) const {
    return findTvEpisodeBySearch(rail_, text);
}

void TvBuiltInPlayerScreenState::_onSearchChanged(const QString& text) {
    searchText_ = episodeNumberDigits(text);
    searchResultIndex_ = _findEpisodeBySearch(searchText_);
    if (searchResultIndex_) focusedIndex_ = *searchResultIndex_;
    if (mounted_) rebuild();
    if (searchResultIndex_) emit railScrollRequested(*searchResultIndex_);
    _showControls();
}

bool TvBuiltInPlayerScreenState::submitSearchResult() {
    if (searchResultIndex_) {
        focusedIndex_ = *searchResultIndex_;
        rebuild();
        playEpisode(*searchResultIndex_);
        return true;
    }
    if (!searchText_.isEmpty()) showToast(translateText(QStringLiteral("Серия не найдена.")));
    return false;
}

void TvBuiltInPlayerScreenState::_acquireFullscreenToken() {
    if (!fullscreenToken_) fullscreenToken_ = MediaFullscreenRegistry::instance().acquire();
}

void TvBuiltInPlayerScreenState::_releaseFullscreenToken() {
    if (!fullscreenToken_) return;
    MediaFullscreenRegistry::instance().release(*fullscreenToken_);
    fullscreenToken_.reset();
}

bool TvBuiltInPlayerScreenState::_toggleFullscreen() {
    if (!mounted_) return false;
    setFullscreen(!fullscreen_);
    return fullscreen_;
}

void TvBuiltInPlayerScreenState::leaveFullscreenByBack() {
    _releaseFullscreenToken();
    fullscreen_ = false;
    rebuild();
    _showControls();
}

int TvBuiltInPlayerScreenState::_currentPositionSeconds() const {
    if (controller_ && controller_->value().isInitialized) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(controller_->value().position).count();
        if (seconds > 0) return int(seconds);
    }
    if (initialStartSeconds_) return *initialStartSeconds_;
    return startPositionSeconds_.value_or(0);
}

void TvBuiltInPlayerScreenState::retry() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) (void)co_await self->_startEpisode(self->currentIndex_, true, self->_currentPositionSeconds());
    });
}

}  // namespace quorvinel::tv
