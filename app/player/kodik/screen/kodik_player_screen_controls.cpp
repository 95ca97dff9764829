// The screen's side of its controls, pickers and episode panel: the values
// the views show and the actions they call.

#include "core/texts/translate.h"
#include "core/ui/narrow_portrait_screen.h"
#include "desktop/desktop_window_service.h"
#include "player/kodik/screen/kodik_player_controls.h"
#include "player/kodik/screen/kodik_player_screen_state.h"
#include "player/kodik/screen/kodik_quick_playlist_list.h"

#include <QQuickItem>

#include <cmath>

namespace quorvinel {
namespace {

QVariantMap sliderMap(const KodikSeekSliderModel& model) {
    return {{"maximum", model.maximum},
            {"value", model.value},
            {"enabled", model.enabled},
            {"leftText", model.leftText},
            {"rightText", model.rightText}};
}

}  // namespace

QString KodikPlayerScreenState::normalizeQualityLabel(const QString& label) const {
    return normalizeKodikQualityLabel(label);
}

QString KodikPlayerScreenState::currentQualityLabel() const {
    if (!chosenQualityLabel_.trimmed().isEmpty()) return normalizeKodikQualityLabel(chosenQualityLabel_);
    return kodikQualityFromLink(arguments_.playerUrl);
}

QString KodikPlayerScreenState::playbackRateLabel() const { return kodikPlaybackRateLabel(playbackRate_); }
QString KodikPlayerScreenState::scaleModeLabel() const { return kodikScaleModeLabel(scaleMode_); }
QString KodikPlayerScreenState::scaleModeIcon() const { return kodikScaleModeIcon(scaleMode_); }

void KodikPlayerScreenState::cycleScaleMode() {
    if (!mounted()) return;
    setScaleMode((scaleMode_ + 1) % 3);
    applyOverlayMode();
}

QString KodikPlayerScreenState::currentEpisodeHeadline() const {
    const std::optional<KodikPlaylistItem> item = currentPlaylistEntry();
    const QString title = item ? item->episode.label().trimmed() : arguments_.episodeTitle.trimmed();
    return kodikEpisodeHeadline(effectiveEpisode(), title);
}

QString KodikPlayerScreenState::tvHeadline() const {
    if (hasPlaylist()) return currentEpisodeHeadline();
    const QString title = arguments_.episodeTitle.trimmed();
    return title.isEmpty() ? translateText(QStringLiteral("Текущая серия")) : title;
}

bool KodikPlayerScreenState::canStepInPlaylist(int step) const {
    if (playlist_.isEmpty() || step == 0) return false;
    const std::optional<int> index = currentPlaylistIndex(std::nullopt, std::nullopt);
    return index && *index + step >= 0 && *index + step < playlist_.size();
}

QVariantList KodikPlayerScreenState::tvFocusable() const {
    const std::array<bool, 8> flags = kodikTvControlFocusability(hasWebView(), pageFailed_, switching_,
                                                                 canStepInPlaylist(-1), canStepInPlaylist(1));
    QVariantList out;
    for (const bool flag : flags) out << flag;
    return out;
}

QVariantMap KodikPlayerScreenState::tvSlider() const {
    return sliderMap(kodikTvSeekSlider(positionSeconds_, durationSeconds_, seekDragValue_));
}

QVariantMap KodikPlayerScreenState::barSlider() const {
    return sliderMap(kodikBarSeekSlider(positionSeconds_, durationSeconds_, seekDragValue_));
}

int KodikPlayerScreenState::toolsPlacement(bool desktop, double width) const {
    return int(resolveKodikToolsPlacement(hasWebView(), desktop, isTv_, width));
}

QVariantMap KodikPlayerScreenState::bottomBarLayout(bool desktop, double width) const {
    const KodikBottomBarLayout layout = kodikBottomBarLayout(
        resolveKodikToolsPlacement(hasWebView(), desktop, isTv_, width), desktop, hasTranslation(), width);
    return {{"includesTools", layout.includesTools}, {"compactTools", layout.compactTools},
            {"showsSteps", layout.showsSteps},       {"volumePill", layout.volumePill},
            {"showsFullScreen", layout.showsFullScreen}, {"rowHeight", layout.rowHeight},
            {"playSize", layout.playSize},           {"timeWidth", layout.timeWidth}};
}

double KodikPlayerScreenState::episodePanelWidth(double width) { return kodikEpisodePanelWidth(width); }

bool KodikPlayerScreenState::canShowEpisodePanel(double width, double height) const {
    if (!hasPlaylist() || DesktopWindowService::instance().isCompactPlayerMode()) return false;
    return std::isfinite(width) && std::isfinite(height) && width >= 720 && width > 1.08 * height;
}

bool KodikPlayerScreenState::hasSidePanel(double width, double height, double top, double bottom) const {
    if (isTv_ || iframeFocusMode_ || isShortPlayerViewport(bottom, top, height, width)) return false;
    return canShowEpisodePanel(width, height);
}

void KodikPlayerScreenState::toggleEpisodeList() {
    episodeListOpen_ = !episodeListOpen_;
    if (mounted()) emit changed();
    applyOverlayMode();
    if (episodeListOpen_) scrollPlaylistToCurrent();
}

void KodikPlayerScreenState::hideEpisodeList() {
    episodeListOpen_ = false;
    if (mounted()) emit changed();
    armOverlayHideTimer();
}

void KodikPlayerScreenState::setSearchQuery(const QString& query) {
    if (query == searchQuery_) return;
    searchQuery_ = query;
    if (mounted()) emit changed();
    applyOverlayMode();
}

QList<int> KodikPlayerScreenState::filteredPlaylistIndexes() const {
    return kodikFilteredPlaylist(playlist_, searchQuery_);
}

QList<KodikPlaylistItem> KodikPlayerScreenState::filteredPlaylist() const {
    QList<KodikPlaylistItem> items;
    for (const int i : filteredPlaylistIndexes()) items << playlist_[i];
    return items;
}

QVariantMap KodikPlayerScreenState::episodeRow(int filteredIndex) const {
    const QList<int> indexes = filteredPlaylistIndexes();
    if (filteredIndex < 0 || filteredIndex >= indexes.size()) return {};
    const int index = indexes[filteredIndex];
    const KodikPlaylistItem& item = playlist_[index];
    const bool current = kodikIsCurrentItem(item, episode_, season_);
    const int seasons = arguments_.translation ? int(arguments_.translation->seasons.size()) : 0;
    const KodikEpisodeRowModel row = kodikEpisodeRow(item, seasons, progressSnapshot(item), current, playing_);
    return {{"index", index},
            {"key", playlistItemKey(item)},
            {"numberLabel", item.episode.rangeLabel()},
            {"thumbnail", item.episode.screenshots.value(0)},
            {"title", row.title},
            {"subtitle", row.subtitle},
            {"statusIcon", row.statusIcon},
            {"accentSubtitle", row.accentSubtitle},
            {"showsBar", row.showsBar},
            {"barValue", row.barValue},
            {"current", current}};
}

QString KodikPlayerScreenState::panelTitle() const {
    return arguments_.translation ? arguments_.translation->displayTitle() : QString();
}

bool KodikPlayerScreenState::panelSubtitles() const {
    return arguments_.translation && arguments_.translation->isSubtitleType();
}

QString KodikPlayerScreenState::episodeCountText() const {
    std::optional<int> current;
    for (int i = 0; i < playlist_.size(); ++i) {
        if (kodikIsCurrentItem(playlist_[i], episode_, season_)) {
            current = i;
            break;
        }
    }
    return kodikEpisodeCountText(current, int(playlist_.size()));
}

void KodikPlayerScreenState::pointerEnteredPanel() {
    if (pointerOverEpisodePanel_) return;
    pointerOverEpisodePanel_ = true;
    if (mounted()) emit changed();
    applyOverlayMode();
}

void KodikPlayerScreenState::pointerLeftPanel() {
    if (!pointerOverEpisodePanel_) return;
    pointerOverEpisodePanel_ = false;
    if (mounted()) emit changed();
    armOverlayHideTimer();
}

void KodikPlayerScreenState::setPlaylistList(QObject* list) {
    auto* item = qobject_cast<QQuickItem*>(list);
    playlistList_ = item ? std::make_unique<KodikQuickPlaylistList>(item) : nullptr;
    setPlaylistScrollView(playlistList_.get());
}

// ---- pickers --------------------------------------------------------------------------

QStringList KodikPlayerScreenState::qualityOptions() const { return kodikQualityOptions(currentQualityLabel()); }

bool KodikPlayerScreenState::sameQuality(const QString& a, const QString& b) {
    return normalizeKodikQualityLabel(a) == normalizeKodikQualityLabel(b);
}

QVariantList KodikPlayerScreenState::speedChoices() const {
    QVariantList out;
    for (const double speed : kodikSpeedChoices()) {
        out << QVariantMap{{"speed", speed},
                           {"label", kodikPlaybackRateLabel(speed)},
                           {"selected", kodikSpeedChipSelected(speed, playbackRate_)}};
    }
    return out;
}

Task<std::optional<QVariant>> KodikPlayerScreenState::openSheet(const QString& kind, const QString& quality) {
    // One picker at a time: a new one dismisses the last.
    if (sheetAnswer_) sheetAnswer_->complete(std::nullopt);
    sheetAnswer_.emplace();
    const Task<std::optional<QVariant>> answer = sheetAnswer_->task();
    sheet_ = kind;
    sheetQuality_ = quality;
    emit changed();
    return answer;
}

void KodikPlayerScreenState::closeSheet(const QVariant& value) {
    if (!sheetAnswer_) return;
    const Completer<std::optional<QVariant>> answer = *sheetAnswer_;
    sheetAnswer_.reset();
    sheet_.clear();
    if (!disposed_) emit changed();
    answer.complete(value.isValid() && !value.isNull() ? std::optional<QVariant>(value) : std::nullopt);
}

Task<std::optional<double>> KodikPlayerScreenState::chooseSpeed() {
    QPointer<KodikPlayerScreenState> self(this);
    if (!mounted()) co_return std::nullopt;
    const std::optional<QVariant> chosen = co_await openSheet(QStringLiteral("speed"), QString());
    if (!self || !chosen) co_return std::nullopt;
    bool ok = false;
    const double speed = chosen->toDouble(&ok);
    co_return ok && std::isfinite(speed) ? std::optional<double>(speed) : std::nullopt;
}

Task<std::optional<QString>> KodikPlayerScreenState::chooseQuality(QString current) {
    QPointer<KodikPlayerScreenState> self(this);
    if (!mounted()) co_return std::nullopt;
    const std::optional<QVariant> chosen =
        co_await openSheet(isTv_ ? QStringLiteral("tvQuality") : QStringLiteral("quality"), current);
    if (!self || !chosen) co_return std::nullopt;
    const QString label = chosen->toString();
    co_return label.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(label);
}

// ---- actions ----------------------------------------------------------------------------

void KodikPlayerScreenState::pressTogglePlay() { launch([this] { return togglePlay(); }); }
void KodikPlayerScreenState::pressSeekBy(int seconds) { seekBy(seconds); }

void KodikPlayerScreenState::pressStep(int step) {
    if (switching_ || (step != -1 && step != 1)) return;
    launch([this, step] { return playAdjacentEpisode(step); });
}

void KodikPlayerScreenState::pressQuality() {
    applyOverlayMode();
    launch([this] { return openQualitySheet(); });
}

void KodikPlayerScreenState::pressSpeed() {
    applyOverlayMode();
    launch([this] { return openSpeedSheet(); });
}

void KodikPlayerScreenState::pressScale() {
    applyOverlayMode();
    cycleScaleMode();
}

void KodikPlayerScreenState::pressMute() { launch([this] { return toggleMute(); }); }
void KodikPlayerScreenState::pressVolume(double volume) {
    launch([this, volume] { return setVolume(volume); });
}
void KodikPlayerScreenState::pressFullScreen() { launch([this] { return toggleFullScreen(); }); }
void KodikPlayerScreenState::pressFocusFrame() { launch([this] { return focusPlayerFrame(); }); }

void KodikPlayerScreenState::pressRow(int playlistIndex) {
    if (switching_ || playlistIndex < 0 || playlistIndex >= playlist_.size()) return;
    const KodikPlaylistItem item = playlist_[playlistIndex];
    launch([this, item] { return playPlaylistEpisode(item); });
}

void KodikPlayerScreenState::pressAutoNext() {
    const bool on = !autoNext_;
    launch([this, on] { return setPlaylistAutoNext(on); });
}

void KodikPlayerScreenState::seekDragStarted(double value) {
    applyOverlayMode();
    seekDragging_ = true;
    seekDragValue_ = std::isfinite(value) ? value : double(positionSeconds_);
    if (mounted()) emit changed();
}

void KodikPlayerScreenState::seekDragMoved(double value) {
    applyOverlayMode();
    if (std::isfinite(value)) seekDragValue_ = value;
    if (mounted()) emit changed();
}

void KodikPlayerScreenState::seekDragEnded(double value) {
    const qint64 target = kodikSeekDragTarget(std::isfinite(value) ? value : seekDragValue_.value_or(positionSeconds_));
    seekDragging_ = false;
    seekDragValue_.reset();
    positionSeconds_ = target;
    if (mounted()) emit changed();
    launch([this, target] { return seekTo(target); });
}

}  // namespace quorvinel
