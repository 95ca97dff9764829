// Until the episode switch is built, a tapped episode with the internal
// player chosen plays there: from its download when the registry names one,
// else from its link. Registered at start, only where the slot is empty.
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/anime_watch_tab_state.h"

#include "core/async/task.h"
#include "core/downloads/offline_download_store.h"
#include "core/startup/start_routines.h"

#include <QFileInfo>
#include <QPointer>

namespace quorvinel::watch {
namespace {

Task<void> playTappedEpisodeInInternalPlayer(QPointer<AnimeWatchTabState> tab, int index) {
    if (!tab) co_return;
    const qint64 animeId = tab->animeId();
    QString localPath;
    try {
        const QList<DownloadedEpisodeEntry> entries = co_await OfflineDownloadStore::downloadedEntriesOfTitle(animeId);
        for (const DownloadedEpisodeEntry& entry : entries) {
            if (entry.episodeIndex == index && entry.isUsable() && QFileInfo::exists(entry.localPath)) {
                localPath = entry.localPath;
            }
        }
    } catch (const std::exception& failure) {
        qWarning("Downloaded episodes not read: %s", failure.what());
    }
    // Another tap or the tab's end came first.
    if (!tab || !tab->isMounted() || tab->currentEpisodeIndex() != index) co_return;
    if (!localPath.isEmpty()) {
        tab->mutableFields().offlineEpisodeIndices.insert(index);
        co_await tab->_openDownloadedEpisode(localPath);
        co_return;
    }
    if (tab->downloadsOnly()) co_return;
    co_await tab->_loadEpisodeSource(tab->anime().episodes()[index].link);
}

const StartRoutineRegistration tappedEpisodeStartRoutine{
    {QStringLiteral("AnimeWatchTab.openEpisode"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         AnimeWatchTabHooks& hooks = AnimeWatchTabHooks::instance();
         if (!hooks.openEpisode) hooks.openEpisode = openTappedEpisodeInInternalPlayer;
         co_return;
     }}};

}  // namespace

void openTappedEpisodeInInternalPlayer(AnimeWatchTabState& tab, int index, std::optional<int>, bool) {
    if (!tab.isInternalPlayerChosen() || index < 0 || index >= tab.anime().episodes().size()) return;
    // The end of an episode with a next one starts the next-episode countdown.
    WatchSupervisionHooks& handover = tab.supervisionHooks();
    if (!handover.handleEpisodeEnd) {
        handover.handleEpisodeEnd = [](AnimeWatchTabState& ended, const auto&, int) {
            const int from = ended.currentEpisodeIndex();
            if (from >= 0 && from + 1 < ended.anime().episodes().size() && !ended.downloadsOnly()) {
                ended.supervisor().startNextEpisodeCountdown(from, from + 1);
            }
        };
    }
    // The countdown's move names the next episode only: it becomes the current one.
    if (tab.currentEpisodeIndex() != index) {
        AnimeWatchTabFields& f = tab.mutableFields();
        f.currentEpisode = tab.anime().episodes()[index];
        f.currentEpisodeNumber = tab.model().episodeNumberAt(index);
        f.episodeEnded = false;
        f.episodeSelected = true;
        emit tab.changed();
    }
    QPointer<AnimeWatchTabState> self(&tab);
    launch([self, index]() -> Task<void> { co_await playTappedEpisodeInInternalPlayer(self, index); });
}

}  // namespace quorvinel::watch
