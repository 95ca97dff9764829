#include "core/api/download_cancellations.h"
#include "core/downloads/episode_download_queue.h"
#include "core/downloads/offline_download_store.h"
#include "core/errors.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/texts/translate.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/anime_watch_tab_state.h"
#include "shell/watch/episode_download_button.h"
#include "shell/watch/watch_test_titles.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QUrl>

namespace quorvinel::watch {
namespace {

using test::runTask;
using test_titles::plainTitle;

class EpisodeDownloadButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        resetServicesForTesting();
        PreferencesStore::resetInstanceForTesting();
        AnimeWatchTabHooks::resetForTesting();
        EpisodeDownloadQueue::resetForTesting();
        EpisodeDownloadQueue::instance().setJobRunnerForTesting(
            [this](AnimeDetails title, DownloadCancelTokenPtr token, int index, EpisodeDownloadQueue::ProgressCallback,
                   QString quality) {
                const QString key = downloadQueueKey(title.id(), index);
                qualities << quality;
                Completer<DownloadedEpisodeEntry> job;
                token->onCancel([job] { job.completeError(EpisodeDownloadCancelled()); });
                jobs.insert(key, job);
                return job.task();
            });
        tab.setAnime(plainTitle(4));
        button.setTabState(&tab);
        QObject::connect(&button, &EpisodeDownloadButton::confirmRequested,
                         [this](const QString& title, const QString& message) { asked << title + "|" + message; });
    }
    void TearDown() override {
        EpisodeDownloadQueue::resetForTesting();
        PreferencesStore::resetInstanceForTesting();
        setAppLanguageSource({});
    }
    // Records the episode in the registry, as the download service does.
    DownloadedEpisodeEntry recorded(int index) {
        DownloadedEpisodeEntry entry;
        entry.animeId = tab.animeId();
        entry.animeTitle = tab.anime().title();
        entry.episodeIndex = index;
        entry.localPath = appData.root() + QStringLiteral("/e%1.mp4").arg(index);
        entry.downloadSchemaVersion = kCurrentDownloadSchemaVersion;
        runTask(OfflineDownloadStore::saveDownloadedEpisodes({entry}));
        return entry;
    }

    test::TempAppData appData;
    test::FakeClock clock;
    AnimeWatchTabState tab;
    EpisodeDownloadButton button;
    QStringList asked;
    QStringList qualities;
    QMap<QString, Completer<DownloadedEpisodeEntry>> jobs;
};

// The header menu's two items on the queue: the latest episode, then every
// episode neither downloaded nor queued, each with the toast that says so.
TEST_F(EpisodeDownloadButtonTest, TheMenuItemsQueueTheLatestOrEveryPendingEpisode) {
    QStringList toasts;
    QObject::connect(&tab, &AnimeWatchTabState::toastShown, [&](const QString& text) { toasts << text; });
    recorded(0);
    tab.mutableFields().downloadedIndices.insert(0);

    Task<void> latest = tab._downloadLatestEpisode();
    ASSERT_TRUE(test::spinUntil([&] { return jobs.contains("9201_3"); }));
    EXPECT_EQ(toasts.value(0), "Последняя серия добавлена в очередь на скачивание");
    EXPECT_TRUE(EpisodeDownloadQueue::instance().isActive(9201, 3));
    runTask(tab._downloadLatestEpisode());
    EXPECT_EQ(toasts.value(1), "Последняя серия уже стоит в очереди на скачивание");
    EXPECT_EQ(jobs.size(), 1);

    runTask(tab._downloadAllEpisodes());
    ASSERT_TRUE(test::spinUntil([&] { return jobs.size() == 3; }));
    EXPECT_EQ(jobs.keys(), (QStringList{"9201_1", "9201_2", "9201_3"}));
    EXPECT_EQ(toasts.value(2), "Добавлено в очередь: 2. Одновременно скачивается до 5 серий.");
    EXPECT_EQ(qualities, (QStringList{"720", "720", "720"}));
    runTask(tab._downloadAllEpisodes());
    EXPECT_EQ(toasts.value(3), "Все серии уже скачаны или уже стоят в очереди");

    // The registry as the download service leaves it.
    QList<DownloadedEpisodeEntry> done;
    for (const int index : {0, 1, 2, 3}) done << recorded(index);
    runTask(OfflineDownloadStore::saveDownloadedEpisodes(done));
    for (const int index : {1, 2, 3}) jobs[QStringLiteral("9201_%1").arg(index)].complete(done[index]);
    runTask(latest);
    EXPECT_TRUE(toasts.contains("Серия сохранена для офлайн-просмотра"));
    ASSERT_TRUE(test::spinUntil([&] { return tab.isDownloaded(1) && tab.isDownloaded(2) && tab.isDownloaded(3); }));
    for (const int index : {0, 1, 2, 3}) {
        EXPECT_EQ(tab.fields().downloadedEpisodeFiles.value(index), QUrl::fromLocalFile(done[index].localPath).toString())
            << index;
    }
    runTask(tab._downloadAllEpisodes());
    runTask(tab._downloadLatestEpisode());
    EXPECT_EQ(toasts.mid(toasts.size() - 2), (QStringList{"Все серии уже скачаны", "Последняя серия уже скачана"}));
    EXPECT_EQ(jobs.size(), 3);
}

TEST_F(EpisodeDownloadButtonTest, AsksFirstAndQueuesOnlyOnConfirmation) {
    Task<void> refused = button.onEpisodeDownloadTap(1);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], "Скачать серию?|Вы уверены, что хотите скачать серию «2 серия»?");
    button.answerConfirm(false, true);  // the box counts only with a confirmation
    runTask(refused);
    EXPECT_TRUE(jobs.isEmpty());

    Task<void> confirmed = button.onEpisodeDownloadTap(1);
    ASSERT_EQ(asked.size(), 2);
    button.answerConfirm(true, false);
    ASSERT_TRUE(test::spinUntil([&] { return jobs.contains("9201_1"); }));
    EXPECT_EQ(qualities, QStringList{"720"});
    EXPECT_TRUE(EpisodeDownloadQueue::instance().isActive(9201, 1));

    jobs["9201_1"].complete(recorded(1));
    runTask(confirmed);
    EXPECT_TRUE(tab.isDownloaded(1));
    // A downloaded episode's button does nothing.
    runTask(button.onEpisodeDownloadTap(1));
    EXPECT_EQ(asked.size(), 2);
}

TEST_F(EpisodeDownloadButtonTest, NotAskingAgainIsRememberedAndATapCancelsARunningDownload) {
    Task<void> first = button.onEpisodeDownloadTap(0);
    button.answerConfirm(true, true);
    ASSERT_TRUE(test::spinUntil([&] { return jobs.contains("9201_0"); }));
    ASSERT_TRUE(test::spinUntil([&] {
        return runTask(PreferencesStore::instance())->getBool(EpisodeDownloadButton::kSkipConfirmKey) == true;
    }));

    // Running: the same button cancels; the tab stays without the episode.
    runTask(button.onEpisodeDownloadTap(0));
    runTask(first);
    EXPECT_FALSE(EpisodeDownloadQueue::instance().isActive(9201, 0));
    EXPECT_FALSE(tab.isDownloaded(0));

    // No question any more.
    Task<void> second = button.onEpisodeDownloadTap(2);
    EXPECT_EQ(asked.size(), 1);
    ASSERT_TRUE(test::spinUntil([&] { return jobs.contains("9201_2"); }));
    jobs["9201_2"].completeError(MessageException(QStringLiteral("Operation canceled")));
    runTask(second);
    EXPECT_FALSE(tab.isDownloaded(2));
}

}  // namespace
}  // namespace quorvinel::watch
