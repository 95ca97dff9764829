#include "shell/home/continue_watching_block.h"

#include "core/async/clock.h"
#include "core/progress/kodik_watch_progress_store.h"
#include "core/recent/clear_watch_progress.h"
#include "core/recent/recently_viewed_store.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "core/voiceover/kodik_catalog_request.h"
#include "core/voiceover/kodik_links.h"
#include "core/voiceover/voice_progress_labels.h"
#include "player/sources/voice_player_args.h"
#include "shell/home/catalog_screen_hooks.h"
#include "shell/home/continue_card_rules.h"

#include <QDateTime>
#include <QHash>
#include <QMetaObject>

namespace quorvinel::home {
namespace {

std::optional<ContinueWatchingServices>& continueWatchingOverride() {
    static std::optional<ContinueWatchingServices> services;
    return services;
}

QList<RecentlyViewedEntry> listOf(const std::vector<RecentlyViewedEntry>& entries) {
    return QList<RecentlyViewedEntry>(entries.begin(), entries.end());
}

QList<KodikWatchProgress> listOf(const std::vector<KodikWatchProgress>& entries) {
    return QList<KodikWatchProgress>(entries.begin(), entries.end());
}

bool needsCompletion(const KodikWatchProgress& entry) {
    return entry.screenshotUrl.trimmed().isEmpty() && entry.animeId >= 1 && entry.episode && *entry.episode > 0;
}

QString playerLinkOf(const KodikWatchProgress& entry) {
    const QString source = entry.sourceKodikUrl.trimmed();
    return source.isEmpty() ? entry.iframeUrl.trimmed() : source;
}

QString ownEpisodeTitle(const KodikWatchProgress& entry) {
    const QString own = entry.episodeTitle.trimmed();
    return own.isEmpty() ? episodeNumberLabel(entry) : own;
}

const QString kClearTitle = QStringLiteral("Очистить прогресс?");
const QString kClearText = QStringLiteral(
    "Будет очищен весь прогресс этого аниме: запомненное время, серии, отметки просмотра и запись «Продолжить "
    "просмотр». Действие нельзя отменить.");
const QString kVoicePlayerFailed = QStringLiteral("Не удалось открыть плеер озвучек");
const QString kInfoTitle = QStringLiteral("Продолжить просмотр");
const QString kInfoText = QStringLiteral(
    "Здесь показываются последние просмотренные тайтлы: отдельно основной внутренний плеер и серии из плеера "
    "озвучек Kodik, чтобы можно было быстро продолжить с нужного места.");

}  // namespace

// --- services ---------------------------------------------------------------

ContinueWatchingServices ContinueWatchingServices::defaults() {
    ContinueWatchingServices services;
    services.enabled = [] { return AppSettings::instance().showRecentlyViewedOnHome(); };
    services.loadRecent = [](int limit) { return RecentlyViewedStore::instance().loadEntries(limit); };
    services.loadVoiceOver = [](int limit) { return KodikWatchProgressStore::instance().loadEntries(limit); };
    services.fetchCatalog = [](qint64 animeId, qint64 userId, QString link, qint64 hint) {
        return fetchKodikCatalog(animeId, userId, std::move(link), hint);
    };
    services.userId = [] { return UserSession::instance().currentUserId(); };
    services.partnerUid = [] { return kodikPartnerId(); };
    services.openVoicePlayer = [](KodikPlayerScreenArguments arguments) {
        return player::launchVoicePlayer(std::move(arguments));
    };
    services.clearWatchProgressForAnime = [](qint64 animeId, qint64 episodeCount) -> Task<void> {
        const auto clear = CatalogScreenHooks::instance().clearWatchProgressForAnime;
        if (clear) {
            co_await clear(animeId, episodeCount);
        } else {
            co_await quorvinel::clearWatchProgressForAnime(animeId, episodeCount);
        }
    };
    services.clearVoiceOverTitle = [](qint64 animeId) {
        return KodikWatchProgressStore::instance().clearTitleProgress(animeId);
    };
    services.forgetEpisodeProgress = [](qint64 animeId, qint64 episode, std::optional<qint64> season) {
        return KodikWatchProgressStore::instance().forgetEpisodeProgress(animeId, episode, season);
    };
    return services;
}

ContinueWatchingServices ContinueWatchingServices::current() {
    if (!continueWatchingOverride()) return defaults();
    ContinueWatchingServices services = *continueWatchingOverride();
    const ContinueWatchingServices real = defaults();
    if (!services.enabled) services.enabled = real.enabled;
    if (!services.loadRecent) services.loadRecent = real.loadRecent;
    if (!services.loadVoiceOver) services.loadVoiceOver = real.loadVoiceOver;
    if (!services.fetchCatalog) services.fetchCatalog = real.fetchCatalog;
    if (!services.userId) services.userId = real.userId;
    if (!services.partnerUid) services.partnerUid = real.partnerUid;
    if (!services.openVoicePlayer) services.openVoicePlayer = real.openVoicePlayer;
    if (!services.clearWatchProgressForAnime) services.clearWatchProgressForAnime = real.clearWatchProgressForAnime;
    if (!services.clearVoiceOverTitle) services.clearVoiceOverTitle = real.clearVoiceOverTitle;
    if (!services.forgetEpisodeProgress) services.forgetEpisodeProgress = real.forgetEpisodeProgress;
    return services;
}

void ContinueWatchingServices::setForTesting(std::optional<ContinueWatchingServices> services) {
    continueWatchingOverride() = std::move(services);
}

// --- the block ----------------------------------------------------------------

ContinueWatchingBlock::ContinueWatchingBlock(ContinueWatchingHost host, QObject* parent)
    : QObject(parent), host_(std::move(host)), services_(ContinueWatchingServices::current()) {
    TitleOpenerHooks hooks;
    hooks.isShown = [this] { return shown(); };
    hooks.rememberCurrentSearch = host_.rememberCurrentSearch;
    hooks.loadContinueWatching = [this] { return reloadAfterAction(false); };
    hooks.loadedItem = host_.loadedItem;
    hooks.repaint = [this] { repaint(); };
    hooks.showToast = [this](QString text) { toast(text); };
    hooks.openFailedText = host_.openFailedText;
    opener_ = new ContinueWatchingOpener(std::move(hooks), this);
}

void ContinueWatchingBlock::repaint() {
    recentValue_.reset();
    voiceOverValue_.reset();
    emit changed();
    if (host_.repaint) host_.repaint();
}

Task<void> ContinueWatchingBlock::reloadAfterAction(bool queued) {
    if (host_.reloadLists) {
        const auto reload = host_.reloadLists;
        co_await reload(queued, queued);
    } else {
        co_await loadContinueWatching();
    }
}

void ContinueWatchingBlock::toast(const QString& text) {
    if (shown()) showTextToast(host_.view ? host_.view() : nullptr, text);
}

QVariantList ContinueWatchingBlock::recentEntriesValue() const {
    if (recentValue_) return *recentValue_;
    ++recentBuilt_;
    const QDateTime now = clock::localNow();
    QVariantList out;
    for (const RecentlyViewedEntry& entry : recent_) out << recentCardValue(entry, recentBusy(entry.postId), now);
    recentValue_ = out;
    return out;
}

QVariantList ContinueWatchingBlock::voiceOverEntriesValue() const {
    if (voiceOverValue_) return *voiceOverValue_;
    QVariantList out;
    for (int i = 0; i < voiceOver_.size(); ++i) out << kodikCardValue(voiceOver_[i], voiceOverBusy(i));
    voiceOverValue_ = out;
    return out;
}

void ContinueWatchingBlock::setSource(int source) {
    const int value = source == 1 ? 1 : 0;
    if (value == source_) return;
    source_ = value;
    repaint();
}

void ContinueWatchingBlock::selectList(int source) {
    const int value = source == 1 ? 1 : 0;
    if (value == source_) return;
    source_ = value;
    const int count = int(value == 1 ? voiceOver_.size() : recent_.size());
    int& index = value == 1 ? voiceOverIndex_ : recentIndex_;
    index = count < 2 ? 0 : std::clamp(index, 0, count - 1);
    repaint();
    emit carouselJumpRequested(value, index);
}

void ContinueWatchingBlock::stepPage(int source, int step) {
    const int count = int(source == 1 ? voiceOver_.size() : recent_.size());
    if (count < 2) return;
    int& index = source == 1 ? voiceOverIndex_ : recentIndex_;
    int target = index + step;
    if (target < 0) target = count - 1;
    if (target >= count) target = 0;
    index = target;
    repaint();
    emit carouselStepRequested(source == 1 ? 1 : 0, target);
}

QString ContinueWatchingBlock::countLabel(int source, int count) const {
    return source == 1 ? voiceOverEpisodeCountLabel(count) : titleCountLabel(count);
}

QVariantMap ContinueWatchingBlock::blockSizes(double availableWidth, bool densePhone, bool landscape) const {
    const ContinueWatchingBlockSizes sizes = continueWatchingBlockSizes(availableWidth, densePhone, landscape);
    return QVariantMap{{QStringLiteral("compact"), sizes.compact},
                       {QStringLiteral("sideInset"), sizes.sideInset},
                       {QStringLiteral("cardWidth"), sizes.cardWidth},
                       {QStringLiteral("pageHeight"), sizes.pageHeight}};
}

void ContinueWatchingBlock::setRecentIndex(int index) {
    if (index == recentIndex_ || index < 0) return;
    recentIndex_ = index;
    repaint();
}

void ContinueWatchingBlock::setVoiceOverIndex(int index) {
    if (index == voiceOverIndex_ || index < 0) return;
    voiceOverIndex_ = index;
    repaint();
}

bool ContinueWatchingBlock::recentBusy(qint64 animeId) const {
    return opener_->openingRecentId() == animeId || clearingRecentId_ == animeId;
}

bool ContinueWatchingBlock::voiceOverBusy(int index) const {
    if (index < 0 || index >= voiceOver_.size()) return false;
    const QString slot = kodikProgressSlotHash(voiceOver_[index]);
    return openingVoiceOverSlot_ == slot || clearingVoiceOverSlot_ == slot;
}

qint64 ContinueWatchingBlock::episodeCountOf(const RecentlyViewedEntry& entry) const {
    if (const std::optional<AnimeDetails> cached = entry.cachedAnime()) return cached->episodes().size();
    if (host_.loadedItem) {
        if (const std::optional<AnimeDetails> loaded = host_.loadedItem(entry.postId)) return loaded->episodes().size();
    }
    return 0;
}

Task<void> ContinueWatchingBlock::loadContinueWatching() {
    if (!services_.enabled() || loading_) co_return;
    QPointer<ContinueWatchingBlock> self(this);
    loading_ = true;
    repaint();
    std::exception_ptr failure;
    try {
        const auto loadRecent = services_.loadRecent;
        const auto loadVoiceOver = services_.loadVoiceOver;
        Task<std::vector<RecentlyViewedEntry>> recentTask = loadRecent(kLimit);
        Task<std::vector<KodikWatchProgress>> voiceTask = loadVoiceOver(kLimit);
        const std::vector<RecentlyViewedEntry> recent = co_await recentTask;
        const std::vector<KodikWatchProgress> voice = co_await voiceTask;
        if (!self || !self->shown()) co_return;
        if (!services_.enabled()) {
            switchedOff();
            co_return;
        }
        recent_ = listOf(recent);
        voiceOver_ = listOf(voice);
        if (source_ == 1 && voiceOver_.isEmpty() && !recent_.isEmpty()) source_ = 0;
        if (source_ == 0 && recent_.isEmpty() && !voiceOver_.isEmpty()) source_ = 1;
        if (recentIndex_ >= recent_.size()) recentIndex_ = 0;
        if (voiceOverIndex_ >= voiceOver_.size()) voiceOverIndex_ = 0;
        repaint();
        (void)enrichVoiceOverEntries(voiceOver_);
        // The carousels take their pages again once the row is rebuilt.
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (!self || !self->shown()) return;
                if (!self->recent_.isEmpty()) {
                    emit self->carouselJumpRequested(0, std::clamp(self->recentIndex_, 0, int(self->recent_.size()) - 1));
                }
                if (!self->voiceOver_.isEmpty()) {
                    emit self->carouselJumpRequested(
                        1, std::clamp(self->voiceOverIndex_, 0, int(self->voiceOver_.size()) - 1));
                }
            },
            Qt::QueuedConnection);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (self->shown()) {
        self->loading_ = false;
        self->repaint();
    }
    if (failure) std::rethrow_exception(failure);
}

void ContinueWatchingBlock::switchedOff() {
    recent_.clear();
    voiceOver_.clear();
    loading_ = false;
    recentIndex_ = 0;
    voiceOverIndex_ = 0;
    source_ = 0;
    repaint();
}

Task<void> ContinueWatchingBlock::enrichVoiceOverEntries(QList<KodikWatchProgress> entries) {
    if (!shown() || std::none_of(entries.begin(), entries.end(), needsCompletion)) co_return;
    QPointer<ContinueWatchingBlock> self(this);
    const quint64 gen = ++enrichGeneration_;
    QHash<qint64, std::optional<KodikCatalog>> catalogs;
    QList<KodikWatchProgress> processed;
    for (const KodikWatchProgress& entry : entries) {
        if (!self || !self->shown() || gen != self->enrichGeneration_) co_return;
        if (!needsCompletion(entry)) {
            processed << entry;
            continue;
        }
        if (!catalogs.contains(entry.animeId)) {
            std::optional<KodikCatalog> catalog;
            try {
                const auto fetch = services_.fetchCatalog;
                catalog = co_await fetch(entry.animeId, services_.userId(), playerLinkOf(entry), *entry.episode);
            } catch (...) {
                catalog.reset();  // the stored links stay
            }
            if (!self || !self->shown() || gen != self->enrichGeneration_) co_return;
            catalogs.insert(entry.animeId, catalog);
        }
        const std::optional<KodikCatalog>& catalog = catalogs[entry.animeId];
        if (!catalog || catalog->isEmpty()) {
            processed << entry;
            continue;
        }
        const KodikTranslation* translation = catalog->translationFor(entry);
        const QString screenshot = catalogEpisodeScreenshotAnyTranslation(*catalog, entry, translation);
        const QString episodeTitle = catalogEpisodeTitle(translation, entry);
        if (screenshot.isEmpty() && episodeTitle.trimmed() == ownEpisodeTitle(entry)) {
            processed << entry;
            continue;
        }
        KodikWatchProgress completed = entry;
        if (!episodeTitle.trimmed().isEmpty()) completed.episodeTitle = episodeTitle.trimmed();
        if (!screenshot.isEmpty()) completed.screenshotUrl = screenshot;
        processed << completed;
    }
    if (!self || !self->shown() || gen != self->enrichGeneration_) co_return;
    QHash<QString, KodikWatchProgress> bySlot;
    for (const KodikWatchProgress& entry : std::as_const(processed)) bySlot.insert(kodikProgressSlotHash(entry), entry);
    bool replaced = false;
    QList<KodikWatchProgress> next = voiceOver_;
    for (KodikWatchProgress& current : next) {
        const auto it = bySlot.constFind(kodikProgressSlotHash(current));
        if (it == bySlot.constEnd()) continue;
        if (it->screenshotUrl.trimmed() != current.screenshotUrl.trimmed() ||
            it->episodeTitle.trimmed() != current.episodeTitle.trimmed()) {
            current = *it;
            replaced = true;
        }
    }
    if (!replaced) co_return;
    voiceOver_ = next;
    repaint();
}

Task<void> ContinueWatchingBlock::openTitle(AnimeDetails title, OpenTitleOptions options) {
    co_await opener_->openTitle(std::move(title), std::move(options));
}

Task<void> ContinueWatchingBlock::openContinueWatchingEntry(RecentlyViewedEntry entry) {
    co_await opener_->openContinueWatchingEntry(std::move(entry));
}

Task<void> ContinueWatchingBlock::clearRecentProgress(RecentlyViewedEntry entry) {
    if (!shown() || entry.postId < 1) co_return;
    // One question at a time; a second tap while it is open changes nothing.
    if (pendingConfirm_ || clearingRecentId_) co_return;
    QPointer<ContinueWatchingBlock> self(this);
    pendingConfirm_.emplace();
    Task<bool> answer = pendingConfirm_->task();
    emit clearConfirmRequested(translateText(kClearTitle), translateText(kClearText), translateText(QStringLiteral("Отмена")),
                               translateText(QStringLiteral("Очистить")));
    const bool confirmed = co_await answer;
    if (!self || !confirmed || !self->shown()) co_return;
    const qint64 id = entry.postId;
    clearingRecentId_ = id;
    repaint();
    std::exception_ptr failure;
    try {
        const auto clear = services_.clearWatchProgressForAnime;
        co_await clear(id, episodeCountOf(entry));
        if (self && self->shown()) {
            if (self->host_.titleCleared) self->host_.titleCleared(id);
            self->recent_.removeIf([id](const RecentlyViewedEntry& e) { return e.postId == id; });
            if (self->recentIndex_ >= self->recent_.size()) self->recentIndex_ = std::max(0, int(self->recent_.size()) - 1);
            if (self->source_ == 0 && self->recent_.isEmpty() && !self->voiceOver_.isEmpty()) self->source_ = 1;
            self->repaint();
            self->toast(QStringLiteral("Прогресс аниме очищен"));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (self->shown()) {
        self->clearingRecentId_.reset();
        self->repaint();
    }
    if (failure) std::rethrow_exception(failure);
}

void ContinueWatchingBlock::answerClearConfirm(bool confirmed) {
    if (!pendingConfirm_) return;
    Completer<bool> pending = *pendingConfirm_;
    pendingConfirm_.reset();
    pending.complete(confirmed);
}

Task<void> ContinueWatchingBlock::clearVoiceOverProgress(KodikWatchProgress entry) {
    if (!shown() || entry.animeId < 1) co_return;
    const QString slot = kodikProgressSlotHash(entry);
    if (clearingVoiceOverSlot_ == slot) co_return;
    QPointer<ContinueWatchingBlock> self(this);
    clearingVoiceOverSlot_ = slot;
    repaint();
    std::exception_ptr failure;
    try {
        if (!entry.episode || *entry.episode < 1) {
            // The whole title's voice-over progress: an entry without an
            // episode is the title's only slot.
            const auto clear = services_.clearVoiceOverTitle;
            co_await clear(entry.animeId);
        } else {
            const auto forget = services_.forgetEpisodeProgress;
            co_await forget(entry.animeId, *entry.episode, entry.season);
        }
        if (self) co_await self->reloadAfterAction(true);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (self->shown() && self->clearingVoiceOverSlot_ == slot) {
        self->clearingVoiceOverSlot_.reset();
        self->repaint();
    }
    if (failure) std::rethrow_exception(failure);
}

Task<void> ContinueWatchingBlock::openVoiceOverEntry(KodikWatchProgress entry) {
    const QString slot = kodikProgressSlotHash(entry);
    if (openingVoiceOverSlot_ == slot) co_return;
    QPointer<ContinueWatchingBlock> self(this);
    openingVoiceOverSlot_ = slot;
    repaint();

    const QString playerLink = playerLinkOf(entry);
    QString address = entry.iframeUrl.trimmed();
    QString chosen = playerLink;
    std::optional<KodikTranslation> translation;
    QString episodeTitle = entry.episodeTitle.trimmed().isEmpty() ? episodeNumberLabel(entry) : entry.episodeTitle;
    QString screenshot = entry.screenshotUrl.trimmed();
    try {
        const auto fetch = services_.fetchCatalog;
        const KodikCatalog catalog =
            co_await fetch(entry.animeId, services_.userId(), playerLink, entry.episode.value_or(0));
        if (!self) co_return;
        const KodikTranslation* found = catalog.translationFor(entry);
        if (found) translation = *found;
        episodeTitle = catalogEpisodeTitle(found, entry);
        screenshot = catalogEpisodeScreenshot(found, entry);
        const QString base = catalog.playerLink.trimmed().isEmpty() ? playerLink : catalog.playerLink.trimmed();
        if (found && entry.episode && *entry.episode > 0) {
            const KodikSeason* season = found->seasonNumbered(entry.season.value_or(1));
            const KodikEpisode* item = season ? season->episodeContaining(*entry.episode) : nullptr;
            const QStringList candidates = voiceOverLinkCandidates(item, found, base, playerLink);
            chosen = firstUsableUrl(candidates);
            const QString partner = catalog.uid.trimmed().isEmpty() ? services_.partnerUid() : catalog.uid.trimmed();
            const QString built =
                buildKodikPlayerUrl(candidates, *entry.episode, entry.season.value_or(1), found->id, partner);
            if (!built.isEmpty()) address = built;
        }
    } catch (...) {
        // The stored links stay.
    }
    if (!self) co_return;
    try {
        // Only a web address reaches the player page.
        const QString safe = firstWebAddress({address});
        const QString opened = safe.isEmpty() ? QString() : withKodikPartnerUid(safe, services_.partnerUid());
        if (opened.trimmed().isEmpty()) {
            toast(kVoicePlayerFailed);
        } else if (shown()) {
            KodikPlayerScreenArguments arguments;
            arguments.playerUrl = opened;
            arguments.title = entry.title.trimmed().isEmpty() ? translateText(QStringLiteral("Плеер озвучек"))
                                                              : entry.title.trimmed();
            arguments.animeId = entry.animeId;
            arguments.startFromBeginning = false;
            if (entry.positionSeconds >= kResumeMinSeconds && !entry.isCompleted()) {
                arguments.startPositionSeconds = entry.positionSeconds;
            }
            arguments.episode = entry.episode;
            arguments.season = entry.season;
            arguments.translationId = entry.translationId;
            arguments.translationTitle = entry.translationTitle;
            arguments.storageSnapshot = entry.windowsStorageSnapshot;
            arguments.lockTranslation = true;
            arguments.translation = translation;
            arguments.episodeTitle = episodeTitle;
            arguments.screenshotUrl = screenshot;
            arguments.posterUrl = entry.posterUrl;
            arguments.sourceLink = chosen.isEmpty() ? playerLink : chosen;
            const auto open = services_.openVoicePlayer;
            co_await open(std::move(arguments));
            if (self) co_await self->reloadAfterAction(false);
        }
    } catch (...) {
        if (self) self->toast(kVoicePlayerFailed);
    }
    if (!self) co_return;
    if (self->shown() && self->openingVoiceOverSlot_ == slot) {
        self->openingVoiceOverSlot_.reset();
        self->repaint();
    }
}

void ContinueWatchingBlock::showContinueWatchingInfo() {
    emit infoRequested(translateText(kInfoTitle), translateText(kInfoText), translateText(QStringLiteral("Понятно")));
}

Task<void> ContinueWatchingBlock::openContinueWatchingSheet() {
    if (!shown() || (isEmpty() && !loading_) || pendingSheet_) co_return;
    int source = source_;
    if (source == 1 && voiceOver_.isEmpty() && !recent_.isEmpty()) source = 0;
    if (source == 0 && recent_.isEmpty() && !voiceOver_.isEmpty()) source = 1;
    pendingSheet_.emplace();
    Task<void> closed = pendingSheet_->task();
    emit sheetRequested(recentEntriesValue(), voiceOverEntriesValue(), source);
    co_await closed;
}

void ContinueWatchingBlock::sheetClosed() {
    if (!pendingSheet_) return;
    Completer<void> pending = *pendingSheet_;
    pendingSheet_.reset();
    pending.complete();
}

// --- the views' calls ---------------------------------------------------------

void ContinueWatchingBlock::openRecent(qint64 animeId) {
    for (const RecentlyViewedEntry& entry : std::as_const(recent_)) {
        if (entry.postId != animeId) continue;
        launch([self = QPointer(this), entry]() -> Task<void> {
            if (self) co_await self->openContinueWatchingEntry(entry);
        });
        return;
    }
}

void ContinueWatchingBlock::clearRecent(qint64 animeId) {
    for (const RecentlyViewedEntry& entry : std::as_const(recent_)) {
        if (entry.postId != animeId) continue;
        launch([self = QPointer(this), entry]() -> Task<void> {
            if (self) co_await self->clearRecentProgress(entry);
        });
        return;
    }
}

void ContinueWatchingBlock::openVoiceOver(const QString& slot) {
    for (const KodikWatchProgress& entry : std::as_const(voiceOver_)) {
        if (kodikProgressSlotHash(entry) != slot) continue;
        launch([self = QPointer(this), entry]() -> Task<void> {
            if (self) co_await self->openVoiceOverEntry(entry);
        });
        return;
    }
}

void ContinueWatchingBlock::clearVoiceOver(const QString& slot) {
    for (const KodikWatchProgress& entry : std::as_const(voiceOver_)) {
        if (kodikProgressSlotHash(entry) != slot) continue;
        launch([self = QPointer(this), entry]() -> Task<void> {
            if (self) co_await self->clearVoiceOverProgress(entry);
        });
        return;
    }
}

void ContinueWatchingBlock::openSheet() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->openContinueWatchingSheet();
    });
}

}  // namespace quorvinel::home

#include "moc_continue_watching_block.cpp"
