// The playlist actions of OfflineDownloadStore.

#include "core/downloads/offline_download_store.h"

#include "core/async/clock.h"
#include "core/downloads/registry_write_chain.h"

#include <QRegularExpression>

namespace quorvinel {
namespace {

QString playlistTitleOf(const QString& name) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QString title = name.trimmed().replace(spaces, QStringLiteral(" "));
    if (title.size() > OfflineDownloadStore::kPlaylistTitleLimit) {
        title = title.left(OfflineDownloadStore::kPlaylistTitleLimit).trimmed();
    }
    return title;
}

}  // namespace

Task<OfflinePlaylist> OfflineDownloadStore::createPlaylist(QString name) {
    return serializeRegistryWrite<OfflinePlaylist>([name]() -> Task<OfflinePlaylist> {
        QList<OfflinePlaylist> playlists = co_await readPlaylists();
        const qint64 now = clock::nowMs();
        OfflinePlaylist playlist;
        playlist.id = QStringLiteral("offline_%1_%2").arg(now).arg(playlists.size() + 1);
        playlist.title = playlistTitleOf(name);
        playlist.createdAtMs = now;
        playlist.updatedAtMs = now;
        playlists.append(playlist);
        co_await savePlaylists(playlists);
        co_return playlist;
    });
}

Task<void> OfflineDownloadStore::addTitleToPlaylist(qint64 animeId, QString playlistId) {
    const QString id = playlistId.trimmed();
    if (id.isEmpty() || animeId < 1) co_return;
    if (!co_await hasDownloadedEpisodes(animeId)) co_return;
    co_await serializeRegistryWrite<void>([animeId, id]() -> Task<void> {
        QList<OfflinePlaylist> playlists = co_await readPlaylists();
        bool changed = false;
        for (OfflinePlaylist& playlist : playlists) {
            if (playlist.id != id || playlist.animeIds.contains(animeId)) continue;
            playlist.animeIds.append(animeId);
            playlist.updatedAtMs = clock::nowMs();
            changed = true;
        }
        if (changed) co_await savePlaylists(playlists);
    });
}

Task<void> OfflineDownloadStore::removeTitleFromPlaylist(qint64 animeId, QString playlistId) {
    const QString id = playlistId.trimmed();
    if (id.isEmpty() || animeId < 1) co_return;
    co_await serializeRegistryWrite<void>([animeId, id]() -> Task<void> {
        QList<OfflinePlaylist> playlists = co_await readPlaylists();
        bool changed = false;
        for (OfflinePlaylist& playlist : playlists) {
            if (playlist.id != id || !playlist.animeIds.contains(animeId)) continue;
            playlist.animeIds.removeAll(animeId);
            playlist.updatedAtMs = clock::nowMs();
            changed = true;
        }
        if (changed) co_await savePlaylists(playlists);
    });
}

Task<void> OfflineDownloadStore::deletePlaylist(QString playlistId) {
    const QString id = playlistId.trimmed();
    if (id.isEmpty()) co_return;
    co_await serializeRegistryWrite<void>([id]() -> Task<void> {
        const QList<OfflinePlaylist> playlists = co_await readPlaylists();
        QList<OfflinePlaylist> kept;
        for (const OfflinePlaylist& playlist : playlists) {
            if (playlist.id != id) kept.append(playlist);
        }
        if (kept.size() != playlists.size()) co_await savePlaylists(kept);
    });
}

}  // namespace quorvinel
