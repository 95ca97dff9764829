#include "shell/watch/episode_download_button.h"

#include "core/downloads/episode_download_queue.h"
#include "core/downloads/offline_download_store.h"
#include "core/prefs/preferences_store.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "shell/watch/anime_watch_tab_state.h"

#include <QUrl>

namespace quorvinel::watch {

EpisodeDownloadButton::EpisodeDownloadButton(QObject* parent) : QObject(parent) {}

EpisodeDownloadButton::~EpisodeDownloadButton() {
    // A dialog still open answers no.
    if (pendingConfirm_) pendingConfirm_->complete(false);
}

void EpisodeDownloadButton::setTabState(AnimeWatchTabState* tab) {
    if (tab_ == tab) return;
    tab_ = tab;
    emit tabStateChanged();
}

void EpisodeDownloadButton::setView(QQuickItem* view) {
    if (view_ == view) return;
    view_ = view;
    emit viewChanged();
}

bool EpisodeDownloadButton::mounted() const { return tab_ && tab_->isMounted(); }

void EpisodeDownloadButton::toast(const QString& text) {
    if (mounted()) showTextToast(view_, text);
}

void EpisodeDownloadButton::tap(int episodeIndex) {
    // No failure leaves the tap: the zone's handler reports it.
    launch([this, episodeIndex]() { return onEpisodeDownloadTap(episodeIndex); });
}

void EpisodeDownloadButton::answerConfirm(bool confirmed, bool dontAskAgain) {
    if (!pendingConfirm_) return;
    const Completer<bool> answer = *pendingConfirm_;
    pendingConfirm_.reset();
    if (confirmed && dontAskAgain) {
        launch([]() -> Task<void> {
            const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
            co_await store->setBool(kSkipConfirmKey, true);
        });
    }
    answer.complete(confirmed);
}

Task<bool> EpisodeDownloadButton::confirmEpisodeDownload(QString episodeTitle) {
    if (pendingConfirm_) pendingConfirm_->complete(false);
    pendingConfirm_.emplace();
    Task<bool> answer = pendingConfirm_->task();
    emit confirmRequested(translateText(QStringLiteral("Скачать серию?")),
                          translateTextWith(QStringLiteral("Вы уверены, что хотите скачать серию «{title}»?"),
                                            {{QStringLiteral("title"), episodeTitle}}));
    co_return co_await answer;
}

Task<void> EpisodeDownloadButton::onEpisodeDownloadTap(int episodeIndex) {
    QPointer<EpisodeDownloadButton> self(this);
    if (!tab_) co_return;
    EpisodeDownloadQueue& queue = EpisodeDownloadQueue::instance();
    const AnimeDetails title = tab_->anime();
    if (queue.isActive(title.id(), episodeIndex)) {
        queue.cancel(title.id(), episodeIndex);
        co_return;
    }
    if (tab_->isDownloaded(episodeIndex)) co_return;
    if (episodeIndex < 0 || episodeIndex >= title.episodes().size()) co_return;
    const QString episodeTitle = title.episodes()[episodeIndex].title;

    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    if (!self) co_return;
    if (!store->getBool(kSkipConfirmKey).value_or(false)) {
        const bool confirmed = co_await confirmEpisodeDownload(episodeTitle);
        if (!self || !confirmed) co_return;
    }
    toast(translateTextWith(QStringLiteral("Скачивание серии началось: {title}"),
                            {{QStringLiteral("title"), episodeTitle}}));
    Task<DownloadedEpisodeEntry> result =
        queue.enqueue(title, episodeIndex, AppSettings::instance().downloadQuality());
    co_await awaitEpisodeDownload(result, true, true);
}

Task<void> EpisodeDownloadButton::awaitEpisodeDownload(Task<DownloadedEpisodeEntry> result, bool notifySuccess,
                                                       bool notifyFailure) {
    // The tab follows the job; a job whose tab is gone still ends.
    QPointer<AnimeWatchTabState> tab = tab_;
    if (!tab) {
        try {
            (void)co_await result;
        } catch (...) {
        }
        co_return;
    }
    co_await tab->_awaitEpisodeDownload(result, notifySuccess, notifyFailure);
}

// ---- The tab's downloaded set ----

namespace {

QString downloadedFileUrl(const DownloadedEpisodeEntry& entry) {
    return QUrl::fromLocalFile(entry.localPath).toString();
}

}  // namespace

void AnimeWatchTabState::_markEpisodeDownloaded(const DownloadedEpisodeEntry& entry) {
    const int index = int(entry.episodeIndex);
    const QString file = downloadedFileUrl(entry);
    if (f_.downloadedIndices.contains(index) && f_.downloadedEpisodeFiles.value(index) == file) return;
    f_.downloadedIndices.insert(index);
    f_.downloadedEpisodeFiles.insert(index, file);
    emit changed();
}

Task<void> AnimeWatchTabState::_reloadDownloadedEpisodes() {
    QPointer<AnimeWatchTabState> self(this);
    const QList<DownloadedEpisodeEntry> entries = co_await OfflineDownloadStore::downloadedEntriesOfTitle(animeId());
    if (!self || !isMounted()) co_return;
    QSet<int> indices;
    QHash<int, QString> files;
    // A later entry of the same episode replaces an earlier one.
    for (const DownloadedEpisodeEntry& entry : entries) {
        indices.insert(int(entry.episodeIndex));
        files.insert(int(entry.episodeIndex), downloadedFileUrl(entry));
    }
    if (indices == f_.downloadedIndices && files == f_.downloadedEpisodeFiles) co_return;
    f_.downloadedIndices = indices;
    f_.downloadedEpisodeFiles = files;
    emit changed();
}

void AnimeWatchTabState::_keepDownloadedInStep(int index, const std::optional<DownloadedEpisodeEntry>& found) {
    if (found) {
        f_.downloadedIndices.insert(index);
        f_.downloadedEpisodeFiles.insert(index, downloadedFileUrl(*found));
        return;
    }
    // A copy the open found missing or broken has left the registry: its row
    // no longer says downloaded, so its button can fetch it again.
    const bool had = f_.downloadedIndices.remove(index);
    f_.downloadedEpisodeFiles.remove(index);
    if (had && isMounted()) emit changed();
}

}  // namespace quorvinel::watch

#include "moc_episode_download_button.cpp"
