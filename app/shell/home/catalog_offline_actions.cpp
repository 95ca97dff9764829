// The offline library's actions of the home screen: opening a downloaded
// title, deleting downloads after a question, the reload after a delete,
// the progress lookups and the playlists.

#include "shell/home/catalog_screen_state.h"

#include "core/api/api_failure_texts.h"
#include "core/errors.h"
#include "core/downloads/byte_size_text.h"
#include "core/downloads/offline_download_store.h"
#include "core/downloads/offline_title_record.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"

#include <QVariantMap>

namespace quorvinel::home {
namespace {

QString downloadedEpisodeLabel(const DownloadedEpisodeEntry& entry) {
    const QString title = entry.episodeTitle.trimmed();
    if (!title.isEmpty()) return title;
    return translateKeyedText(QStringLiteral("episode_short")) + u' ' + QString::number(entry.episodeIndex + 1);
}

int lastOfflinePage(qsizetype groups) {
    return groups <= 0 ? 0 : int((groups - 1) / CatalogScreenState::kOfflinePageSize);
}

}  // namespace

void CatalogScreenState::offlineToast(const QString& text) {
    if (!isShown()) return;
    emit offlineNoticeShown(text);
    showTextToast(view_, text);
}

void CatalogScreenState::clampOfflinePageIndex() {
    offlinePageIndex_ = std::min(offlinePageIndex_, lastOfflinePage(downloadedGroups_.size()));
}

void CatalogScreenState::setDownloadFolderExpanded(qint64 animeId, bool expanded) {
    if (expanded) {
        expandedDownloadFolders_.insert(animeId);
    } else {
        expandedDownloadFolders_.remove(animeId);
    }
}

// ---- questions of the views ----

Task<bool> CatalogScreenState::_confirmOfflineDeletion(QString message, QString title) {
    if (pendingDeletionAnswer_) pendingDeletionAnswer_->complete(false);
    pendingDeletionAnswer_.emplace();
    Task<bool> answer = pendingDeletionAnswer_->task();
    emit offlineDeletionConfirmRequested(title, message);
    try {
        co_return co_await answer;
    } catch (...) {
        co_return false;  // the screen went with the question
    }
}

void CatalogScreenState::answerOfflineDeletion(bool confirmed) {
    if (!pendingDeletionAnswer_) return;
    const Completer<bool> answer = *pendingDeletionAnswer_;
    pendingDeletionAnswer_.reset();
    answer.complete(confirmed);
}

void CatalogScreenState::answerNewPlaylist(const QVariant& name) {
    if (!pendingPlaylistName_) return;
    const Completer<QString> answer = *pendingPlaylistName_;
    pendingPlaylistName_.reset();
    answer.complete(name.isValid() && !name.isNull() ? name.toString() : QString());
}

// ---- deletes ----

Task<bool> CatalogScreenState::_runOfflineDelete(std::function<Task<void>()> remove, QString doneText,
                                                 QString action) {
    QPointer<CatalogScreenState> self(this);
    std::exception_ptr failure;
    try {
        co_await remove();
        if (!self) co_return true;
        co_await reloadOfflineLibraryAfterDelete();
        if (!self) co_return true;
        offlineToast(doneText);
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return false;
    // Some files stayed on disk while the registry already lost them: the
    // library changed, yet the delete is not reported as done.
    if (failureIs<DownloadFilesLeftException>(failure)) {
        try {
            co_await reloadOfflineLibraryAfterDelete();
        } catch (...) {
        }
        if (!self) co_return false;
    }
    offlineToast(apiErrorMessage(failure, action));
    co_return false;
}

Task<bool> CatalogScreenState::confirmDeleteDownloadedEpisode(DownloadedEpisodeEntry entry) {
    QPointer<CatalogScreenState> self(this);
    const QString label = downloadedEpisodeLabel(entry);
    const bool yes = co_await _confirmOfflineDeletion(
        translateText(QStringLiteral(
            "Серия будет удалена с устройства. При необходимости её можно будет скачать заново.")),
        translateText(QStringLiteral("Удалить серию")));
    if (!self || !yes) co_return false;
    co_return co_await _runOfflineDelete(
        [entry] { return OfflineDownloadStore::deleteDownloadedEpisode(entry.animeId, entry.episodeIndex); },
        translateTextWith(QStringLiteral("Удалена: {title}"), {{QStringLiteral("title"), label}}),
        QStringLiteral("удалить скачанную серию"));
}

Task<bool> CatalogScreenState::confirmDeleteDownloadedTitle(DownloadedAnimeGroup group) {
    QPointer<CatalogScreenState> self(this);
    const bool yes = co_await _confirmOfflineDeletion(
        translateTextWith(QStringLiteral("Будут удалены все скачанные серии этого аниме: «{title}»."),
                          {{QStringLiteral("title"), group.title}}),
        translateText(QStringLiteral("Удалить аниме")));
    if (!self || !yes) co_return false;
    const qint64 id = group.animeId;
    co_return co_await _runOfflineDelete(
        [self, id]() -> Task<void> {
            co_await OfflineDownloadStore::deleteDownloadedTitle(id);
            if (self && self->isShown()) {
                self->expandedDownloadFolders_.remove(id);
                self->repaint();
            }
        },
        QStringLiteral("Скачанные серии аниме удалены"), QStringLiteral("удалить скачанные серии"));
}

void CatalogScreenState::deleteDownloadedEpisodeFromView(qint64 animeId, qint64 episodeIndex) {
    for (const DownloadedAnimeGroup& group : std::as_const(downloadedGroups_)) {
        if (group.animeId != animeId) continue;
        for (const DownloadedEpisodeEntry& entry : group.episodes) {
            if (entry.episodeIndex != episodeIndex) continue;
            launch([self = QPointer(this), entry]() -> Task<void> {
                if (!self) co_return;
                const bool deleted = co_await self->confirmDeleteDownloadedEpisode(entry);
                if (self) emit self->offlineDeleteFinished(deleted);
            });
            return;
        }
    }
}

void CatalogScreenState::deleteDownloadedTitleFromView(qint64 animeId) {
    for (const DownloadedAnimeGroup& group : std::as_const(downloadedGroups_)) {
        if (group.animeId != animeId) continue;
        launch([self = QPointer(this), group]() -> Task<void> {
            if (!self) co_return;
            const bool deleted = co_await self->confirmDeleteDownloadedTitle(group);
            if (self) emit self->offlineDeleteFinished(deleted);
        });
        return;
    }
}

Task<QList<DownloadedAnimeGroup>> CatalogScreenState::reloadOfflineLibraryAfterDelete() {
    QPointer<CatalogScreenState> self(this);
    const auto load = std::make_shared<decltype(services_.loadOfflineLibrary)>(services_.loadOfflineLibrary);
    const OfflineLibrarySnapshot library = co_await (*load)();
    if (!self || !isShown()) co_return library.groups;
    downloadedGroups_ = library.groups;
    offlineProgress_ = library.progress;
    offlinePlaylists_ = library.playlists;
    deviceStorage_ = library.storage;
    offlineTotalBytes_ = totalDownloadedBytes(library.groups);
    clampOfflinePageIndex();
    QSet<qint64> kept;
    for (const DownloadedAnimeGroup& group : library.groups) {
        if (expandedDownloadFolders_.contains(group.animeId)) kept.insert(group.animeId);
    }
    expandedDownloadFolders_ = kept;
    repaint();
    co_return library.groups;
}

// ---- opening ----

std::optional<OfflineEpisodeProgress> CatalogScreenState::latestOfflineProgressOf(
    const DownloadedAnimeGroup& group) const {
    if (group.episodes.isEmpty()) return std::nullopt;
    QSet<qint64> indexes;
    for (const DownloadedEpisodeEntry& entry : group.episodes) indexes.insert(entry.episodeIndex);
    std::optional<OfflineEpisodeProgress> best;
    for (const OfflineEpisodeProgress& p : offlineProgress_) {
        if (p.animeId != group.animeId || !indexes.contains(p.episodeIndex)) continue;
        if (!best || p.updatedAtMs > best->updatedAtMs) best = p;
    }
    return best;
}

std::optional<OfflineEpisodeProgress> CatalogScreenState::offlineProgressFor(qint64 animeId,
                                                                             qint64 episodeIndex) const {
    std::optional<OfflineEpisodeProgress> best;
    for (const OfflineEpisodeProgress& p : offlineProgress_) {
        if (p.animeId != animeId || p.episodeIndex != episodeIndex) continue;
        if (!best || p.updatedAtMs > best->updatedAtMs) best = p;
    }
    return best;
}

Task<void> CatalogScreenState::openDownloadedTitle(DownloadedAnimeGroup group, std::optional<int> episodeIndex,
                                                   std::optional<qint64> startSeconds) {
    if (group.episodes.isEmpty()) co_return;
    QPointer<CatalogScreenState> self(this);
    if (!episodeIndex) {
        if (const auto latest = latestOfflineProgressOf(group)) {
            episodeIndex = int(latest->episodeIndex);
        } else {
            qint64 lowest = group.episodes.first().episodeIndex;
            for (const DownloadedEpisodeEntry& entry : group.episodes) lowest = std::min(lowest, entry.episodeIndex);
            episodeIndex = int(lowest);
        }
    }
    if (!startSeconds) {
        if (const auto progress = offlineProgressFor(group.animeId, *episodeIndex)) {
            startSeconds = progress->positionSeconds;
        }
    }
    AnimeDetails record = co_await buildOfflineTitleRecord(group);
    if (!self) co_return;
    const auto open = CatalogScreenHooks::instance().openTitle;
    if (open) {
        CatalogTitleRoute route;
        route.anime = std::move(record);
        route.initialTab = 1;
        route.initialEpisodeIndex = episodeIndex;
        route.startPositionSeconds = startSeconds;
        // A key of its own for this opening, offline playback, lite mode.
        route.startWatching = true;
        route.playDownloaded = true;
        route.fromTitleCache = false;
        route.offlineMode = true;
        co_await open(view_, std::move(route));
    }
    if (!self || !isShown() || !isOffline_) co_return;
    co_await loadOfflineLibrary();
}

void CatalogScreenState::openDownloadedTitleFromView(qint64 animeId, int episodeIndex) {
    for (const DownloadedAnimeGroup& group : std::as_const(downloadedGroups_)) {
        if (group.animeId != animeId) continue;
        const std::optional<int> episode = episodeIndex >= 0 ? std::optional(episodeIndex) : std::nullopt;
        launch([self = QPointer(this), group, episode]() -> Task<void> {
            if (self) co_await self->openDownloadedTitle(group, episode);
        });
        return;
    }
}

// ---- playlists ----

Task<void> CatalogScreenState::createOfflinePlaylist(std::optional<DownloadedAnimeGroup> title) {
    QPointer<CatalogScreenState> self(this);
    if (pendingPlaylistName_) pendingPlaylistName_->complete(QString());
    pendingPlaylistName_.emplace();
    Task<QString> answer = pendingPlaylistName_->task();
    emit newPlaylistRequested();
    QString name;
    try {
        name = (co_await answer).trimmed();
    } catch (...) {
        co_return;  // the screen went with the dialog
    }
    if (!self || name.isEmpty()) co_return;
    try {
        const OfflinePlaylist playlist = co_await OfflineDownloadStore::createPlaylist(name);
        if (title) co_await OfflineDownloadStore::addTitleToPlaylist(title->animeId, playlist.id);
        if (!self) co_return;
        co_await loadOfflineLibrary();
        if (!self) co_return;
        offlineToast(QStringLiteral("Плейлист создан"));
    } catch (...) {
        if (self) offlineToast(apiErrorMessage(std::current_exception(), QStringLiteral("создать плейлист")));
    }
}

void CatalogScreenState::createOfflinePlaylistFromView(qint64 animeId) {
    std::optional<DownloadedAnimeGroup> title;
    for (const DownloadedAnimeGroup& group : std::as_const(downloadedGroups_)) {
        if (group.animeId == animeId) title = group;
    }
    launch([self = QPointer(this), title]() -> Task<void> {
        if (self) co_await self->createOfflinePlaylist(title);
    });
}

Task<void> CatalogScreenState::_removeTitleFromOfflinePlaylist(qint64 animeId, QString playlistId) {
    QPointer<CatalogScreenState> self(this);
    co_await OfflineDownloadStore::removeTitleFromPlaylist(animeId, playlistId);
    if (!self) co_return;
    if (isShown()) emit offlinePlaylistSheetCloseRequested();
    co_await loadOfflineLibrary();
    if (self) offlineToast(QStringLiteral("Убрано из плейлиста"));
}

Task<void> CatalogScreenState::_deleteOfflinePlaylist(QString playlistId) {
    QPointer<CatalogScreenState> self(this);
    co_await OfflineDownloadStore::deletePlaylist(playlistId);
    if (!self) co_return;
    if (isShown()) emit offlinePlaylistSheetCloseRequested();
    co_await loadOfflineLibrary();
    if (self) offlineToast(QStringLiteral("Плейлист удален"));
}

// The taps: a failure the actions leave to their caller is the zone's,
// which logs it, and the user hears of it.
void CatalogScreenState::removeTitleFromOfflinePlaylistFromView(qint64 animeId, const QString& playlistId) {
    launch([self = QPointer(this), animeId, playlistId]() -> Task<void> {
        if (!self) co_return;
        try {
            co_await self->_removeTitleFromOfflinePlaylist(animeId, playlistId);
        } catch (...) {
            if (self) self->offlineToast(apiErrorMessage(std::current_exception(), QStringLiteral("изменить плейлист")));
            throw;
        }
    });
}

void CatalogScreenState::deleteOfflinePlaylistFromView(const QString& playlistId) {
    launch([self = QPointer(this), playlistId]() -> Task<void> {
        if (!self) co_return;
        try {
            co_await self->_deleteOfflinePlaylist(playlistId);
        } catch (...) {
            if (self) self->offlineToast(apiErrorMessage(std::current_exception(), QStringLiteral("изменить плейлист")));
            throw;
        }
    });
}

QList<DownloadedAnimeGroup> CatalogScreenState::_playlistGroups(const OfflinePlaylist& playlist) const {
    QList<DownloadedAnimeGroup> groups;
    for (qint64 id : playlist.animeIds) {
        for (const DownloadedAnimeGroup& group : downloadedGroups_) {
            if (group.animeId == id) groups.append(group);
        }
    }
    return groups;
}

QVariantList CatalogScreenState::playlistGroupsValue(const QString& playlistId) const {
    QVariantList rows;
    for (const OfflinePlaylist& playlist : offlinePlaylists_) {
        if (playlist.id != playlistId) continue;
        for (const DownloadedAnimeGroup& group : _playlistGroups(playlist)) {
            rows << QVariantMap{{QStringLiteral("animeId"), group.animeId},
                                {QStringLiteral("title"), group.title},
                                {QStringLiteral("poster"), group.posterUrl},
                                {QStringLiteral("episodesText"),
                                 QString::number(group.episodes.size()) + u' ' +
                                     translateKeyedText(QStringLiteral("downloaded_episodes_count"))}};
        }
    }
    return rows;
}

QVariantList CatalogScreenState::offlinePlaylistTilesValue() const {
    QVariantList tiles;
    for (const OfflinePlaylist& playlist : offlinePlaylists_) {
        const QList<DownloadedAnimeGroup> groups = _playlistGroups(playlist);
        qsizetype episodes = 0;
        for (const DownloadedAnimeGroup& group : groups) episodes += group.episodes.size();
        tiles << QVariantMap{
            {QStringLiteral("id"), playlist.id},
            {QStringLiteral("title"), playlist.title},
            {QStringLiteral("subtitle"),
             translateTextWith(QStringLiteral("{titles} тайтлов • {episodes} серий скачано"),
                               {{QStringLiteral("titles"), int(groups.size())},
                                {QStringLiteral("episodes"), int(episodes)}})},
        };
    }
    return tiles;
}

QString CatalogScreenState::downloadsManageSubtitle() const {
    if (downloadedGroups_.isEmpty()) {
        return translateText(QStringLiteral("Здесь появятся только тайтлы, где скачана хотя бы одна серия."));
    }
    return QString::number(downloadedGroups_.size()) + u' ' +
           translateKeyedText(QStringLiteral("downloaded_anime_count")) + QStringLiteral(" · ") +
           formatByteSize(offlineTotalBytes_);
}

QVariantList CatalogScreenState::downloadsManageFoldersValue() const {
    return manageFoldersOf(sortedOfflineGroups());
}

QVariantList CatalogScreenState::manageFoldersOf(const QList<DownloadedAnimeGroup>& groups) const {
    QVariantList folders;
    for (const DownloadedAnimeGroup& group : groups) {
        QList<DownloadedEpisodeEntry> episodes = group.episodes;
        std::stable_sort(episodes.begin(), episodes.end(),
                         [](const auto& a, const auto& b) { return a.episodeIndex < b.episodeIndex; });
        QVariantList rows;
        for (const DownloadedEpisodeEntry& entry : episodes) {
            rows << QVariantMap{{QStringLiteral("episodeIndex"), entry.episodeIndex},
                                {QStringLiteral("number"), entry.episodeIndex + 1},
                                {QStringLiteral("title"), downloadedEpisodeLabel(entry)},
                                {QStringLiteral("size"), formatByteSize(entry.bytes)}};
        }
        folders << QVariantMap{
            {QStringLiteral("animeId"), group.animeId},
            {QStringLiteral("title"), group.title},
            {QStringLiteral("poster"), group.posterUrl},
            {QStringLiteral("expanded"), expandedDownloadFolders_.contains(group.animeId)},
            {QStringLiteral("subtitle"), QString::number(group.episodes.size()) + u' ' +
                                             translateKeyedText(QStringLiteral("downloaded_episodes_count")) +
                                             QStringLiteral(" · ") + formatByteSize(group.totalBytes())},
            {QStringLiteral("episodes"), rows},
        };
    }
    return folders;
}

}  // namespace quorvinel::home
