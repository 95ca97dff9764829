// The offline library page of the home screen: the title order, pages and
// search, the title sheets, continue watching, the storage card, clearing
// everything, the one-time notice about old downloads and the way back
// online.

#include "shell/home/catalog_screen_state.h"

#include "core/api/api_failure_texts.h"
#include "core/async/clock.h"
#include "core/downloads/byte_size_text.h"
#include "core/downloads/device_storage.h"
#include "core/downloads/offline_download_store.h"
#include "core/errors.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "shell/home/offline_library_rules.h"

#include <QVariantMap>

namespace quorvinel::home {
namespace {

QString episodesCountText(qsizetype count) {
    return QString::number(count) + u' ' + translateKeyedText(QStringLiteral("downloaded_episodes_count"));
}

QString episodeShort(qint64 index) {
    return translateKeyedText(QStringLiteral("episode_short")) + u' ' + QString::number(index + 1);
}

QVariantMap titleCard(const DownloadedAnimeGroup& group) {
    return {{QStringLiteral("animeId"), group.animeId},
            {QStringLiteral("title"), group.title},
            {QStringLiteral("poster"), group.posterUrl},
            {QStringLiteral("countText"), episodesCountText(group.episodes.size())}};
}

QList<DownloadedEpisodeEntry> inPlaybackOrder(QList<DownloadedEpisodeEntry> episodes) {
    std::stable_sort(episodes.begin(), episodes.end(),
                     [](const auto& a, const auto& b) { return a.episodeIndex < b.episodeIndex; });
    return episodes;
}

}  // namespace

// ---- order, pages and search ----

QList<DownloadedAnimeGroup> CatalogScreenState::sortedOfflineGroups() const {
    return home::sortedOfflineGroups(downloadedGroups_);
}

QList<DownloadedAnimeGroup> CatalogScreenState::filteredOfflineGroups() const {
    return filterOfflineGroups(sortedOfflineGroups(), offlineSearchQuery_);
}

int CatalogScreenState::libraryPageCount(const QList<DownloadedAnimeGroup>& titles) const {
    return home::libraryPageCount(titles.size());
}

int CatalogScreenState::currentLibraryPage(const QList<DownloadedAnimeGroup>& titles) const {
    return home::currentLibraryPage(titles.size(), offlinePageIndex_);
}

QList<QList<DownloadedAnimeGroup>> CatalogScreenState::splitLibraryPages(
    const QList<DownloadedAnimeGroup>& titles) const {
    return home::splitLibraryPages(titles);
}

QVariantList CatalogScreenState::offlineLibraryPagesValue() const {
    QVariantList pages;
    for (const QList<DownloadedAnimeGroup>& page : splitLibraryPages(filteredOfflineGroups())) {
        QVariantList cards;
        for (const DownloadedAnimeGroup& group : page) cards << titleCard(group);
        pages << QVariant(cards);
    }
    return pages;
}

void CatalogScreenState::setOfflinePageFromView(int page) {
    if (!isShown() || page == offlinePageIndex_) return;
    setOfflinePageIndex(page);
    repaint();
}

void CatalogScreenState::resetOfflinePager() {
    offlinePageIndex_ = 0;
    repaint();
    emit offlinePagerResetRequested();
}

void CatalogScreenState::openOfflineSearch() {
    if (!isShown()) return;
    if (!offlineSearchOpen_) {
        offlineSearchOpen_ = true;
        repaint();
    }
    // The view focuses the field once the bar it shows has been built.
    emit offlineSearchFocusRequested();
}

void CatalogScreenState::offlineSearchChanged(const QString& text) {
    const QString query = text.trimmed();
    if (query == offlineSearchQuery_) return;
    offlineSearchQuery_ = query;
    resetOfflinePager();
}

void CatalogScreenState::closeOfflineSearch(const QString& fieldText) {
    const bool wasOpen = offlineSearchOpen_ || !offlineSearchQuery_.isEmpty() || !fieldText.isEmpty();
    offlineSearchFocused_ = false;
    emit offlineSearchFieldCleared();
    if (!wasOpen || !isShown()) return;
    offlineSearchQuery_.clear();
    offlineSearchOpen_ = false;
    resetOfflinePager();
}

// ---- the title sheets ----

QVariantMap CatalogScreenState::offlineTitleDetails(qint64 animeId) const {
    const std::optional<DownloadedAnimeGroup> group = groupForAnime(animeId);
    if (!group) return {};
    const QList<DownloadedEpisodeEntry> episodes = inPlaybackOrder(group->episodes);
    const QString downloadedAt = translateKeyedText(QStringLiteral("downloaded_at")) + QStringLiteral(": ");
    QVariantList rows;
    for (const DownloadedEpisodeEntry& entry : episodes) {
        const QString title = entry.episodeTitle.trimmed();
        rows << QVariantMap{{QStringLiteral("episodeIndex"), entry.episodeIndex},
                            {QStringLiteral("number"), entry.episodeIndex + 1},
                            {QStringLiteral("chip"), episodeShort(entry.episodeIndex)},
                            {QStringLiteral("label"), title.isEmpty() ? episodeShort(entry.episodeIndex) : title},
                            {QStringLiteral("downloadedAt"), downloadedAt + formatDownloadedAgo(entry.downloadedAtMs)}};
    }
    return {{QStringLiteral("animeId"), group->animeId},
            {QStringLiteral("title"), group->title},
            {QStringLiteral("countText"), episodesCountText(episodes.size())},
            {QStringLiteral("downloadedAt"), downloadedAt + formatDownloadedAgo(latestDownloadMs(*group))},
            {QStringLiteral("episodes"), rows},
            {QStringLiteral("chips"), rows.mid(0, 10)},
            {QStringLiteral("hasMore"), episodes.size() > 10}};
}

QVariantList CatalogScreenState::addToPlaylistRows(qint64 animeId) const {
    QVariantList rows;
    for (const OfflinePlaylist& playlist : offlinePlaylists_) {
        const bool contained = playlist.animeIds.contains(animeId);
        rows << QVariantMap{{QStringLiteral("id"), playlist.id},
                            {QStringLiteral("title"), playlist.title},
                            {QStringLiteral("contained"), contained},
                            {QStringLiteral("subtitle"),
                             contained ? translateText(QStringLiteral("Уже добавлено"))
                                       : QString::number(playlist.animeIds.size()) + u' ' +
                                             translateText(QStringLiteral("тайтлов"))}};
    }
    return rows;
}

Task<void> CatalogScreenState::addTitleToOfflinePlaylist(qint64 animeId, QString playlistId) {
    QPointer<CatalogScreenState> self(this);
    co_await OfflineDownloadStore::addTitleToPlaylist(animeId, playlistId);
    if (!self) co_return;
    if (isShown()) emit addToPlaylistSheetCloseRequested();
    co_await loadOfflineLibrary();
    if (self) offlineToast(translateText(QStringLiteral("Добавлено в плейлист")));
}

void CatalogScreenState::addTitleToOfflinePlaylistFromView(qint64 animeId, const QString& playlistId) {
    // A failure is left to the zone's handler; the sheet stays open.
    launch([self = QPointer(this), animeId, playlistId]() -> Task<void> {
        if (self) co_await self->addTitleToOfflinePlaylist(animeId, playlistId);
    });
}

QVariantMap CatalogScreenState::offlineLibrarySnapshot() const {
    const QList<DownloadedAnimeGroup> titles = sortedOfflineGroups();
    return {{QStringLiteral("folders"), manageFoldersOf(titles)},
            {QStringLiteral("count"), int(titles.size())},
            {QStringLiteral("totalBytes"), offlineTotalBytes_},
            {QStringLiteral("line"), QString::number(titles.size()) + u' ' +
                                         translateKeyedText(QStringLiteral("downloaded_anime_count")) +
                                         QStringLiteral(" · ") + formatByteSize(offlineTotalBytes_)},
            {QStringLiteral("cacheLine"), translateKeyedText(QStringLiteral("offline_player_cache")) +
                                              QStringLiteral(": ") + formatByteSize(offlineTotalBytes_)},
            {QStringLiteral("subtitle"), downloadsManageSubtitle()}};
}

// ---- continue watching ----

QList<OfflineEpisodeProgress> CatalogScreenState::offlineContinueEntries(
    const QList<DownloadedAnimeGroup>& titles) const {
    return home::offlineContinueEntries(offlineProgress_, titles);
}

std::optional<DownloadedAnimeGroup> CatalogScreenState::groupForAnime(qint64 animeId) const {
    for (const DownloadedAnimeGroup& group : downloadedGroups_) {
        if (group.animeId == animeId) return group;
    }
    return std::nullopt;
}

QVariantList CatalogScreenState::offlineContinueCardsValue() const {
    QVariantList cards;
    for (const OfflineEpisodeProgress& entry : offlineContinueEntries(sortedOfflineGroups())) {
        if (cards.size() >= kOfflineContinueLimit) break;
        const std::optional<DownloadedAnimeGroup> group = groupForAnime(entry.animeId);
        if (!group) continue;
        const QString poster = entry.posterUrl.trimmed().isEmpty() ? group->posterUrl.trimmed()
                                                                   : entry.posterUrl.trimmed();
        const QString title = entry.animeTitle.trimmed().isEmpty() ? group->title : entry.animeTitle.trimmed();
        const QString episode = entry.episodeTitle.trimmed().isEmpty()
                                    ? translateTextWith(QStringLiteral("{number} серия"),
                                                        {{QStringLiteral("number"), entry.episodeIndex + 1}})
                                    : entry.episodeTitle.trimmed();
        cards << QVariantMap{
            {QStringLiteral("animeId"), entry.animeId},
            {QStringLiteral("episodeIndex"), entry.episodeIndex},
            {QStringLiteral("poster"), poster},
            {QStringLiteral("title"), title},
            {QStringLiteral("episode"), episode},
            {QStringLiteral("fraction"), offlineProgressFraction(entry)},
            {QStringLiteral("percent"), offlineProgressPercent(entry)},
            {QStringLiteral("time"), formatOfflinePosition(entry.positionSeconds) + QStringLiteral(" / ") +
                                         formatOfflinePosition(entry.durationSeconds)},
        };
    }
    return cards;
}

Task<void> CatalogScreenState::openOfflineProgressEntry(OfflineEpisodeProgress entry) {
    QPointer<CatalogScreenState> self(this);
    const std::optional<DownloadedAnimeGroup> group = groupForAnime(entry.animeId);
    if (!group) {
        offlineToast(translateText(QStringLiteral("Серия больше не найдена в оффлайн-библиотеке")));
        co_await loadOfflineLibrary();
        co_return;
    }
    co_await openDownloadedTitle(*group, int(entry.episodeIndex), entry.positionSeconds);
}

void CatalogScreenState::openOfflineContinueCard(qint64 animeId, qint64 episodeIndex) {
    for (const OfflineEpisodeProgress& entry : std::as_const(offlineProgress_)) {
        if (entry.animeId != animeId || entry.episodeIndex != episodeIndex) continue;
        launch([self = QPointer(this), entry]() -> Task<void> {
            if (self) co_await self->openOfflineProgressEntry(entry);
        });
        return;
    }
}

// ---- the storage card ----

QVariantMap CatalogScreenState::offlineStorageValue() const {
    const OfflineStorageFigures figures = offlineStorageFigures(deviceStorage_, offlineTotalBytes_);
    return {{QStringLiteral("usedOfTotal"),
             translateTextWith(QStringLiteral("{used} из {total}"),
                               {{QStringLiteral("used"), formatByteSize(figures.usedBytes)},
                                {QStringLiteral("total"), formatByteSize(figures.totalBytes)}})},
            {QStringLiteral("freeAndOffline"),
             translateTextWith(QStringLiteral("Свободно: {free}\nОффлайн: {offline}"),
                               {{QStringLiteral("free"), formatByteSize(figures.freeBytes)},
                                {QStringLiteral("offline"), formatByteSize(offlineTotalBytes_)}})},
            {QStringLiteral("fraction"), figures.fillFraction}};
}

// ---- housekeeping ----

Task<bool> CatalogScreenState::clearAllDownloads(bool confirm) {
    QPointer<CatalogScreenState> self(this);
    if (confirm) {
        if (pendingClearAnswer_) pendingClearAnswer_->complete(false);
        pendingClearAnswer_.emplace();
        Task<bool> answer = pendingClearAnswer_->task();
        emit clearAllDownloadsConfirmRequested();
        bool yes = false;
        try {
            yes = co_await answer;
        } catch (...) {
            co_return false;  // the screen went with the question
        }
        if (!self || !yes) co_return false;
    }
    std::exception_ptr failure;
    try {
        co_await OfflineDownloadStore::clearAllDownloads();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !isShown()) co_return !failure;
    if (failure) {
        // The keys go before the files, so a clear that stopped half-way
        // left the registry changed: show what it holds now.
        try {
            co_await reloadOfflineLibraryAfterDelete();
        } catch (...) {
        }
        if (self) offlineToast(apiErrorMessage(failure, QStringLiteral("очистить скачанные серии")));
        co_return false;
    }
    downloadedGroups_.clear();
    offlineProgress_.clear();
    offlinePlaylists_.clear();
    deviceStorage_.reset();
    offlineTotalBytes_ = 0;
    expandedDownloadFolders_.clear();
    resetOfflinePager();
    offlineToast(translateKeyedText(QStringLiteral("downloads_cleared")));
    co_return true;
}

void CatalogScreenState::clearAllDownloadsFromView() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (!self) co_return;
        const bool cleared = co_await self->clearAllDownloads(true);
        if (self) emit self->offlineClearFinished(cleared);
    });
}

void CatalogScreenState::answerClearAllDownloads(bool confirmed) {
    if (!pendingClearAnswer_) return;
    const Completer<bool> answer = *pendingClearAnswer_;
    pendingClearAnswer_.reset();
    answer.complete(confirmed);
}

Task<void> CatalogScreenState::_maybeShowLegacyDownloadsNotice() {
    if (legacyNoticeRunning_ || !isShown() || downloadedGroups_.isEmpty()) co_return;
    legacyNoticeRunning_ = true;
    QPointer<CatalogScreenState> self(this);
    std::exception_ptr failure;
    try {
        const bool required = co_await OfflineDownloadStore::legacyNoticeRequired();
        if (self && isShown() && required && !downloadedGroups_.isEmpty()) {
            co_await clock::delay(kLegacyNoticeDelay);
            if (self && isShown() && !downloadedGroups_.isEmpty()) {
                if (pendingLegacyAnswer_) pendingLegacyAnswer_->complete(false);
                pendingLegacyAnswer_.emplace();
                Task<bool> answer = pendingLegacyAnswer_->task();
                emit legacyDownloadsNoticeRequested();
                bool deleteAll = false;
                try {
                    deleteAll = co_await answer;
                } catch (...) {
                    deleteAll = false;  // the screen went with the dialog: dismissed
                }
                co_await OfflineDownloadStore::markLegacyNoticeShown();
                if (deleteAll && self) co_await clearAllDownloads(false);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) legacyNoticeRunning_ = false;
    if (failure) std::rethrow_exception(failure);
}

void CatalogScreenState::answerLegacyDownloadsNotice(bool deleteAll) {
    if (!pendingLegacyAnswer_) return;
    const Completer<bool> answer = *pendingLegacyAnswer_;
    pendingLegacyAnswer_.reset();
    answer.complete(deleteAll);
}

// ---- the way back online ----

Task<void> CatalogScreenState::returnOnline() {
    if (offlineNetworkCheckRunning_) co_return;
    QPointer<CatalogScreenState> self(this);
    dismissSearchFocus();
    offlineNetworkCheckRunning_ = true;
    repaint();
    const auto probe = std::make_shared<decltype(services_.probeNetwork)>(services_.probeNetwork);
    std::exception_ptr failure;
    try {
        bool reached = false;
        try {
            reached = co_await clock::withTimeout((*probe)(kReturnOnlineLimit), kReturnOnlineLimit,
                                                  QStringLiteral("network check"));
        } catch (const TimeoutException&) {
            reached = false;
        }
        if (!self || !isShown()) co_return;
        if (!reached) {
            lastOnlineStatus_ = OnlineStatus::No;
            isOffline_ = true;
            repaint();
            offlineToast(translateText(QStringLiteral("Сеть пока недоступна. Оффлайн режим оставлен включенным.")));
        } else {
            lastOnlineStatus_ = OnlineStatus::Yes;
            isOffline_ = false;
            headerVisible_ = true;
            hasError_ = false;
            errorText_.reset();
            headerTracker_.reset();
            repaint();
            offlineToast(translateText(QStringLiteral("Сеть найдена. Возвращаемся в онлайн.")));
            co_await refresh();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !isShown()) co_return;
    if (failure) offlineToast(apiErrorMessage(failure, QStringLiteral("проверить сеть")));
    offlineNetworkCheckRunning_ = false;
    repaint();
}

void CatalogScreenState::returnOnlineFromView() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->returnOnline();
    });
}

}  // namespace quorvinel::home
