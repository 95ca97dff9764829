#include "shell/watch/anime_watch_tab_state.h"

#include "core/async/async.h"

#include "player/sources/media_source_resolution.h"

#include "core/async/clock.h"
#include "core/async/task.h"
#include "core/boot/app_lifecycle.h"
#include "core/downloads/episode_download_queue.h"
#include "core/prefs/preferences_store.h"
#include "core/ui/form_factor_context.h"
#include "player/sources/player_failure_text.h"
#include "player/sources/source_cache.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/player_command_pacer.h"
#include "shell/watch/watch_presence.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace quorvinel::watch {

using namespace std::chrono_literals;

namespace {

std::optional<int> optionalInt(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    bool ok = false;
    const int n = value.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

}  // namespace

AnimeWatchTabState::AnimeWatchTabState(QObject* parent)
    : QObject(parent),
      sourceCache_(std::make_unique<player::PlayerSourceCache>(std::make_shared<player::MediaSourceResolution>())) {
    // No source noter: a neighbour's preparation must not become the playing
    // episode's source; the playing load notes its own (noteStartSources).
    installEpisodeLoading();
    installPlaybackSteps();
}

AnimeWatchTabState::~AnimeWatchTabState() { dispose(); }

void AnimeWatchTabState::setAnime(const AnimeDetails& anime) {
    if (anime == model_.anime() && anime.id() == model_.anime().id()) return;
    reindex(anime);
    _keepPlayerChoiceOffered();
    emit changed();
}

void AnimeWatchTabState::setAnimeValue(const QVariant& value) {
    setAnime(value.canConvert<AnimeDetails>() ? value.value<AnimeDetails>() : AnimeDetails());
}

void AnimeWatchTabState::reindex(AnimeDetails anime) {
    const bool newestFirst = model_.newestFirst();
    const std::optional<AnimeEpisodeLink> current = f_.currentEpisode;
    model_ = EpisodeListModel(std::move(anime));
    model_.setNewestFirst(newestFirst);
    if (current && model_.episodeIndexOf(current) < 0) f_.currentEpisode.reset();
}

void AnimeWatchTabState::setInitialEpisodeIndex(std::optional<int> index) {
    if (initialEpisodeIndex_ == index) return;
    initialEpisodeIndex_ = index;
    emit changed();
}

QVariant AnimeWatchTabState::initialEpisodeIndexValue() const {
    return initialEpisodeIndex_ ? QVariant(*initialEpisodeIndex_) : QVariant::fromValue(nullptr);
}

void AnimeWatchTabState::setInitialEpisodeIndexValue(const QVariant& value) { setInitialEpisodeIndex(optionalInt(value)); }

QVariant AnimeWatchTabState::startPositionSecondsValue() const {
    return startPositionSeconds_ ? QVariant(*startPositionSeconds_) : QVariant::fromValue(nullptr);
}

void AnimeWatchTabState::setStartPositionSecondsValue(const QVariant& value) {
    std::optional<qint64> seconds;
    if (value.isValid() && !value.isNull()) {
        bool ok = false;
        const qint64 n = value.toLongLong(&ok);
        if (ok) seconds = n;
    }
    if (seconds == startPositionSeconds_) return;
    startPositionSeconds_ = seconds;
    emit changed();
}

void AnimeWatchTabState::setActiveTab(bool active) {
    if (active == isActiveTab_) return;
    const bool left = isActiveTab_ && !active;
    isActiveTab_ = active;
    emit changed();
    if (!left || !started_) return;
    QPointer<AnimeWatchTabState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->_onTabDeactivated();
    });
}

void AnimeWatchTabState::setView(QQuickItem* view) {
    if (view_ == view) return;
    if (view_) disconnect(view_, nullptr, this, nullptr);
    view_ = view;
    // The screen size comes from the window: lay out again once there is one.
    if (view_) {
        connect(view_, &QQuickItem::windowChanged, this, [this] {
            if (view_) updateLayout(view_->width(), view_->height());
        });
    }
    emit changed();
}

bool AnimeWatchTabState::hasCategory6() const {
    for (const AnimeCategory& category : anime().categories()) {
        if (category.id == 6) return true;
    }
    return false;
}

QStringList AnimeWatchTabState::playerOptions() const {
    return player::playerChoiceLabels();
}

QString AnimeWatchTabState::chosenPlayer() const { return playerChoiceLabel(playerChoice_); }

void AnimeWatchTabState::setChosenPlayer(const QString& player) {
    if (player == player::voicePlayerLabel() || player == u"voice") setPlayerChoice(PlayerChoice::Voice);
    else if (player == player::internalPlayerLabel() || player == u"internal") setPlayerChoice(PlayerChoice::Internal);
}

void AnimeWatchTabState::setPlayerChoice(PlayerChoice choice) {
    // Asking for the voice-over player on a title it cannot serve: the
    // player area says why.
    const bool unavailable = choice == PlayerChoice::Voice && !hasVoicePlayerLink();
    if (choice == playerChoice_ && !unavailable) return;
    playerChoice_ = choice;
    if (unavailable) f_.playerError = player::voicePlayerUnavailableText();
    emit changed();
    // The internal player waits where it was for a switch back.
    if (choice == PlayerChoice::Voice) launch([this] { return _pauseInternalPlayer(); });
}

bool AnimeWatchTabState::isVoicePlayerChosen() const { return playerChoice_ == PlayerChoice::Voice; }

bool AnimeWatchTabState::isInternalPlayerChosen() const { return playerChoice_ == PlayerChoice::Internal; }

void AnimeWatchTabState::buildLayout(const WatchTabLayoutInput& input) {
    const WatchTabLayoutChoice choice = chooseWatchTabLayout(input);
    bool dirty = choice.layout != layout_ || input.screenSize != screenSize_;
    layout_ = choice.layout;
    screenSize_ = input.screenSize;
    const bool compact = isCompactPhonePortrait(input.screenSize);
    dirty = dirty || compact != compactPhonePortrait_;
    compactPhonePortrait_ = compact;
    // The orientation tracker: one revision per change, not per build.
    if (f_.lastScreenLandscape != choice.screenLandscape || f_.lastPhoneLandscape != choice.phoneLandscape) {
        f_.lastScreenLandscape = choice.screenLandscape;
        f_.lastPhoneLandscape = choice.phoneLandscape;
        ++f_.listRevision;
        f_.showScrollToTop = false;
        dirty = true;
        scheduleInitialScroll(70);
    }
    if (dirty) emit changed();
}

void AnimeWatchTabState::updateLayout(double boxWidth, double boxHeight) {
    // Nothing to lay out until the view has a window and a size.
    if (boxWidth <= 0 || boxHeight <= 0 || (view_ && !view_->window())) return;
    WatchTabLayoutInput input;
    input.box = QSizeF(boxWidth, boxHeight);
    if (view_) {
        const FormFactorContext context = FormFactorContext::of(view_);
        input.formFactor = context.effectiveFormFactor();
        input.screenSize = view_->window() ? QSizeF(view_->window()->size()) : context.mediaSize();
        if (context.layoutScope()) input.scopeSize = context.layoutScope()->scaledSize;
    } else {
        input.screenSize = input.box;
    }
    buildLayout(input);
}

void AnimeWatchTabState::setShowScrollToTop(bool show) {
    if (show == f_.showScrollToTop) return;
    f_.showScrollToTop = show;
    emit changed();
}

QVariantList AnimeWatchTabState::visibleOrderValue() const {
    QVariantList list;
    for (int index : visibleEpisodeOrder()) list.append(index);
    return list;
}

QString AnimeWatchTabState::listKey() const {
    return episodeListKey(newestFirst(), screenLandscape(), f_.listRevision, int(visibleEpisodeOrder().size()));
}

int AnimeWatchTabState::initialListPosition() const {
    return EpisodeListModel::initialEpisodeListIndex(currentEpisodeIndex(), visibleEpisodeOrder());
}

int AnimeWatchTabState::visiblePositionOf(int index) const { return int(visibleEpisodeOrder().indexOf(index)); }

QVariant AnimeWatchTabState::currentEpisodeNumberValue() const {
    return f_.currentEpisodeNumber ? QVariant(*f_.currentEpisodeNumber) : QVariant::fromValue(nullptr);
}

int AnimeWatchTabState::watchedEpisodeCount() const {
    const int total = totalEpisodeCount();
    if (total < 1) return 0;
    int position = -1;
    if (f_.resumeEpisodeIndex) position = *f_.resumeEpisodeIndex;
    else if (f_.lastEpisodeIndex) position = *f_.lastEpisodeIndex;
    else if (!f_.progressCleared && initialEpisodeIndex_) position = *initialEpisodeIndex_;
    return anime().watchedEpisodeCountUpTo(position);
}

QUrl AnimeWatchTabState::voiceOverPanelSource() const {
    return AnimeWatchTabHooks::instance().voiceOverCatalogPanelSource;
}

QString AnimeWatchTabState::rowTitle(int index) const {
    const QString title = model_.entryTitle(index);
    if (!title.isEmpty()) return title;
    return model_.episodeLabelWithTitle(index);
}

bool AnimeWatchTabState::isEpisodeQueued(int index) const {
    return EpisodeDownloadQueue::instance().isQueuedFor(animeId(), index);
}

bool AnimeWatchTabState::isEpisodeWaitingForDownload(int index) const {
    return EpisodeDownloadQueue::instance().isWaitingFor(animeId(), index);
}

void AnimeWatchTabState::onEpisodeSearchChanged(const QString& text) {
    const QString q = text.trimmed();
    if (q == f_.searchQuery) return;
    f_.searchQuery = q;
    ++f_.listRevision;
    f_.showScrollToTop = false;
    emit changed();
    if (q.isEmpty()) return;
    afterNextFrame([this, q] {
        if (q != f_.searchQuery) return;
        if (const std::optional<int> match = model_.bestEpisodeSearchMatch(q)) emit scrollToEpisodeRequested(*match, true);
    });
}

void AnimeWatchTabState::clearEpisodeSearch() {
    emit clearSearchFieldRequested();
    if (f_.searchQuery.isEmpty()) return;
    f_.searchQuery.clear();
    ++f_.listRevision;
    f_.showScrollToTop = false;
    emit changed();
}

int AnimeWatchTabState::bestEpisodeSearchMatch(const QString& query) const {
    return model_.bestEpisodeSearchMatch(query).value_or(-1);
}

void AnimeWatchTabState::toggleEpisodeOrder() {
    const bool value = !model_.newestFirst();
    model_.setNewestFirst(value);
    emit changed();
    saveEpisodeOrder(value);
    if (currentEpisodeIndex() >= 0) {
        afterNextFrame([this] {
            if (const int index = currentEpisodeIndex(); index >= 0) emit scrollToEpisodeRequested(index, true);
        });
    }
}

void AnimeWatchTabState::onEpisodesHeaderAction(const QString& action) {
    AnimeWatchTabHooks& hooks = AnimeWatchTabHooks::instance();
    QPointer<AnimeWatchTabState> self(this);
    if (action == u"downloadAll") {
        if (hooks.downloadAllEpisodes) hooks.downloadAllEpisodes(*this);
        else launch([self]() -> Task<void> {
            if (self) co_await async::ignoringFailure(self->_downloadAllEpisodes());
        });
    } else if (action == u"downloadLast") {
        if (hooks.downloadLatestEpisode) hooks.downloadLatestEpisode(*this);
        else launch([self]() -> Task<void> {
            if (self) co_await async::ignoringFailure(self->_downloadLatestEpisode());
        });
    } else if (action == u"report") {
        if (hooks.reportEpisode) hooks.reportEpisode(*this);
        else launch([self]() -> Task<void> {
            if (self) co_await async::ignoringFailure(self->_reportEpisode());
        });
    } else if (action == u"sort") {
        toggleEpisodeOrder();
    } else if (action == u"playerSettings") {
        _openPlayerSettings(2);
    }
}

void AnimeWatchTabState::onEpisodeTappedInList(int index) {
    if (!model_.isIndex(index)) return;
    const std::optional<int> number = model_.episodeNumberAt(index);
    _applyListLandscapeSetting();
    // The row shows as current at once; the switch selects it again in turn.
    f_.currentEpisode = model_.anime().episodes()[index];
    f_.currentEpisodeNumber = number;
    f_.episodeEnded = false;
    f_.episodeSelected = true;
    emit changed();
    if (const auto& open = AnimeWatchTabHooks::instance().openEpisode) {
        open(*this, index, number, !offlineMode_);
        return;
    }
    QPointer<AnimeWatchTabState> self(this);
    launch([self, index, number, interstitial = !offlineMode_]() -> Task<void> {
        if (self) co_await self->_switchToEpisode(index, interstitial, number);
    });
}

void AnimeWatchTabState::onVoiceOverChoice(const QVariant& choice) {
    if (const auto& open = AnimeWatchTabHooks::instance().openVoiceOverChoice) {
        open(*this, choice);
        return;
    }
    QPointer<AnimeWatchTabState> self(this);
    launch([self, selection = voiceSelectionFrom(choice)]() -> Task<void> {
        if (!self) co_return;
        try {
            co_await self->openVoiceOverPlayer(selection);
        } catch (const std::exception& failure) {
            qWarning("Voice-over player failed: %s", failure.what());
        }
    });
}

void AnimeWatchTabState::bumpPlayerViewRevision() {
    ++f_.playerViewRevision;
    emit changed();
}

void AnimeWatchTabState::start() {
    if (started_) return;
    started_ = true;
    // Listening begins with the tab, not with its construction.
    connect(&EpisodeDownloadQueue::instance(), &EpisodeDownloadQueue::changed, this,
            &AnimeWatchTabState::_onDownloadQueueChanged);
    connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this, &AnimeWatchTabState::_onAppLifecycleChanged);
    // The presence token is made once, when the tab starts.
    watchPresence();
    _registerMounted();
    QPointer<AnimeWatchTabState> self(this);
    launch([self]() -> Task<void> {
        if (!self) co_return;
        try {
            co_await self->_loadInitialState();
        } catch (const std::exception& failure) {
            qWarning("Watch tab start-up load failed: %s", failure.what());
        }
        if (!self) co_return;
        self->initialStateLoaded_ = true;
        emit self->changed();
    });
}

void AnimeWatchTabState::saveEpisodeOrder(bool value) {
    // Not awaited: the list has already changed; a failed write only logs.
    QPointer<AnimeWatchTabState> self(this);
    launch([self, value]() -> Task<void> {
        if (!self) co_return;
        try {
            co_await self->_storeNewestFirst(value);
        } catch (const std::exception& failure) {
            qWarning("Episode order write failed: %s", failure.what());
        }
    });
}

void AnimeWatchTabState::scheduleInitialScroll(int delayMs) {
    if (f_.initialScrollScheduled || model_.size() == 0 || currentEpisodeIndex() < 0) return;
    f_.initialScrollScheduled = true;
    afterNextFrame([this, delayMs] {
        clock::singleShot(std::chrono::milliseconds(delayMs), this, [this] {
            f_.initialScrollScheduled = false;
            if (const int index = currentEpisodeIndex(); index >= 0) emit scrollToEpisodeRequested(index, true);
        });
    });
}

void AnimeWatchTabState::callAfterNextFrame(const QJSValue& callback) {
    if (!callback.isCallable()) return;
    afterNextFrame([callback]() mutable { callback.call(); });
}

void AnimeWatchTabState::afterNextFrame(std::function<void()> fn) {
    QPointer<AnimeWatchTabState> self(this);
    auto once = std::make_shared<std::function<void()>>(std::move(fn));
    // Not for a disposed tab: its view may be gone while it lives on.
    auto run = [self, once] {
        if (!self || self->disposed_ || !*once) return;
        const std::function<void()> call = std::move(*once);
        *once = nullptr;
        call();
    };
    QQuickWindow* window = view_ ? view_->window() : nullptr;
    if (window && window->isExposed()) {
        connect(window, &QQuickWindow::frameSwapped, this, run, Qt::SingleShotConnection);
        window->update();
        return;
    }
    clock::singleShot(0ms, this, run);
}

}  // namespace quorvinel::watch

#include "moc_anime_watch_tab_state.cpp"
