#include "player/sources/voice_player_args.h"

#include "core/errors.h"
#include "core/progress/kodik_watch_progress_store.h"
#include "core/progress/scoped_store_test_base.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using quorvinel::KodikEpisode;
using quorvinel::KodikSeason;
using quorvinel::KodikTranslation;
using quorvinel::KodikWatchProgress;
using quorvinel::KodikWatchProgressStore;
using quorvinel::Task;
using quorvinel::player::buildVoicePlayerArgs;
using quorvinel::player::consumeVoicePlayerResetMark;
using quorvinel::player::firstEpisodeScreenshot;
using quorvinel::player::launchVoicePlayer;
using quorvinel::player::prepareVoicePlayerArgs;
using quorvinel::player::setVoicePlayerLauncher;
using quorvinel::player::VoicePlayerArgs;
using quorvinel::player::VoicePlayerPresence;
using quorvinel::player::VoicePlayerRequest;
using quorvinel::player::voicePlayerLinkOf;
using quorvinel::player::voicePlayerResetKey;
using quorvinel::test::runTask;

namespace {

KodikTranslation translationWithEpisodes() {
    KodikEpisode first;
    first.number = 1;
    first.lastNumber = 2;
    first.screenshots = {QStringLiteral("  "), QStringLiteral(" https://img/1.jpg "), QStringLiteral("https://img/2.jpg")};
    KodikEpisode third;
    third.number = 3;
    KodikSeason season;
    season.number = 2;
    season.episodes = {first, third};
    KodikTranslation translation;
    translation.id = QStringLiteral("610");
    translation.title = QStringLiteral("Студия");
    translation.seasons = {season};
    return translation;
}

KodikWatchProgress storedAt(qint64 seconds) {
    KodikWatchProgress progress;
    progress.animeId = 42;
    progress.iframeUrl = QStringLiteral(" https://kodik.example/stored ");
    progress.positionSeconds = seconds;
    progress.episode = 7;
    progress.season = 1;
    progress.translationId = 99;
    progress.translationTitle = QStringLiteral("Сохранённая");
    progress.windowsStorageSnapshot = QStringLiteral("{\"a\":1}");
    return progress;
}

VoicePlayerRequest baseRequest() {
    VoicePlayerRequest request;
    request.animeId = 42;
    request.title = QStringLiteral("Тайтл");
    request.posterUrl = QStringLiteral("https://img/poster.jpg");
    request.kodikUrl = QStringLiteral(" //kodik.example/title ");
    return request;
}

}  // namespace

TEST(VoicePlayerArgsTest, LinkFallbacks) {
    VoicePlayerRequest request = baseRequest();
    EXPECT_EQ(buildVoicePlayerArgs(request, false).playerUrl, QStringLiteral("//kodik.example/title"));
    request.resumeEntry = storedAt(2);
    EXPECT_EQ(buildVoicePlayerArgs(request, false).playerUrl, QStringLiteral("//kodik.example/title"))
        << "an entry short of 3 s is not resumed from";
    request.storedEntry = storedAt(60);
    EXPECT_EQ(buildVoicePlayerArgs(request, false).playerUrl, QStringLiteral("//kodik.example/title"))
        << "the stored entry gives no link";
    request.resumeEntry = storedAt(60);
    EXPECT_EQ(buildVoicePlayerArgs(request, false).playerUrl, QStringLiteral("https://kodik.example/stored"));
    request.playerUrl = QStringLiteral("https://kodik.example/chosen");
    EXPECT_EQ(buildVoicePlayerArgs(request, false).playerUrl, QStringLiteral("https://kodik.example/chosen"));

    EXPECT_EQ(buildVoicePlayerArgs(request, false).sourceLink, QStringLiteral("//kodik.example/title"));
    request.sourceLink = QStringLiteral("https://kodik.example/source");
    EXPECT_EQ(buildVoicePlayerArgs(request, false).sourceLink, QStringLiteral("https://kodik.example/source"));

    // Before any progress is read only the selection's and the title's links count.
    VoicePlayerRequest bare = baseRequest();
    bare.resumeEntry = storedAt(60);
    EXPECT_EQ(voicePlayerLinkOf(bare), QStringLiteral("//kodik.example/title"));
    bare.kodikUrl = QStringLiteral("  ");
    EXPECT_TRUE(voicePlayerLinkOf(bare).isEmpty());
    bare.playerUrl = QStringLiteral(" https://kodik.example/chosen ");
    EXPECT_EQ(voicePlayerLinkOf(bare), QStringLiteral("https://kodik.example/chosen"));
}

TEST(VoicePlayerArgsTest, StartPositionOnlyFromThreeSecondsAndNeverOnAReset) {
    struct Case {
        qint64 stored;
        bool startOver;
        bool reset;
        bool fromBeginning;
        qint64 start;
    };
    const Case cases[] = {
        {2, false, false, false, 0},
        {3, false, false, false, 3},
        {125, false, false, false, 125},
        {125, true, false, true, 0},
        {125, false, true, true, 0},
    };
    for (const Case& c : cases) {
        VoicePlayerRequest request = baseRequest();
        request.resumeEntry = storedAt(c.stored);
        request.startOver = c.startOver;
        const VoicePlayerArgs args = buildVoicePlayerArgs(request, c.reset);
        EXPECT_EQ(args.startFromBeginning, c.fromBeginning) << c.stored;
        EXPECT_EQ(args.startPositionSeconds, c.start) << c.stored;
    }
}

TEST(VoicePlayerArgsTest, PageStorageComesFromTheStoredEntryElseTheResumeEntry) {
    const QString stored = QStringLiteral("{\"stored\":1}");
    const QString resumed = QStringLiteral("{\"a\":1}");
    struct Case {
        const char* name;
        bool hasStored;
        std::optional<qint64> resumeAt;
        bool startOver;
        QString snapshot;
    };
    const Case cases[] = {
        {"stored, no resume", true, std::nullopt, false, stored},
        {"stored wins over the resume entry", true, 300, false, stored},
        {"stored, starting over", true, 300, true, stored},
        {"resume entry alone", false, 300, false, resumed},
        {"resume entry alone, starting over", false, 300, true, resumed},
        {"resume entry short of 3 s", false, 2, false, QString()},
        {"nothing stored", false, std::nullopt, false, QString()},
    };
    for (const Case& c : cases) {
        VoicePlayerRequest request = baseRequest();
        if (c.hasStored) {
            request.storedEntry = storedAt(1);
            request.storedEntry->windowsStorageSnapshot = stored;
        }
        if (c.resumeAt) request.resumeEntry = storedAt(*c.resumeAt);
        request.startOver = c.startOver;
        EXPECT_EQ(buildVoicePlayerArgs(request, false).storageSnapshot, c.snapshot) << c.name;
    }
}

TEST(VoicePlayerArgsTest, TheChosenVoiceOverAndEpisodeWinOverTheResumeEntry) {
    VoicePlayerRequest request = baseRequest();
    request.resumeEntry = storedAt(60);
    VoicePlayerArgs args = buildVoicePlayerArgs(request, false);
    EXPECT_FALSE(args.episode) << "the episode is the selection's";
    EXPECT_FALSE(args.season);
    EXPECT_EQ(args.translationId, 99);
    EXPECT_EQ(args.translationTitle, QStringLiteral("Сохранённая"));
    EXPECT_TRUE(args.episodeTitle.isEmpty());
    EXPECT_TRUE(args.lockTranslation) << "the page keeps the chosen voice-over";

    request.resumeEntry = storedAt(2);
    args = buildVoicePlayerArgs(request, false);
    EXPECT_FALSE(args.translationId) << "an entry short of 3 s gives no voice-over";
    EXPECT_TRUE(args.translationTitle.isEmpty());

    request.resumeEntry = storedAt(60);
    request.translation = translationWithEpisodes();
    request.season = 2;
    request.episode = 2;
    args = buildVoicePlayerArgs(request, false);
    EXPECT_EQ(args.episode, 2);
    EXPECT_EQ(args.season, 2);
    EXPECT_EQ(args.translationId, 610);
    EXPECT_EQ(args.translationTitle, QStringLiteral("Студия"));
    ASSERT_TRUE(args.translation);
    EXPECT_TRUE(args.lockTranslation);
    EXPECT_EQ(args.episodeTitle, request.translation->seasons[0].episodes[0].label());
    EXPECT_EQ(args.screenshotUrl, QStringLiteral("https://img/1.jpg"));
    EXPECT_EQ(args.title, QStringLiteral("Тайтл"));
    EXPECT_EQ(args.animeId, 42);
    EXPECT_EQ(args.posterUrl, QStringLiteral("https://img/poster.jpg"));

    request.episode = 3;
    args = buildVoicePlayerArgs(request, false);
    EXPECT_TRUE(args.screenshotUrl.isEmpty());
    EXPECT_EQ(firstEpisodeScreenshot(nullptr), QString());
}

class VoicePlayerResetMarkTest : public quorvinel::test::ScopedStoreTestBase<KodikWatchProgressStore> {};

TEST_F(VoicePlayerResetMarkTest, TheMarkIsConsumedOnceAndClearsTheStoredProgress) {
    KodikWatchProgressStore::ProgressUpdate update;
    update.animeId = 42;
    update.positionSeconds = 300;
    update.durationSeconds = 1400;
    update.episode = 4;
    update.iframeUrl = QStringLiteral("https://kodik.example/e4");
    update.storageSnapshot = QStringLiteral("{\"kodik\":\"e4\"}");
    runTask(store().saveProgress(update));
    const std::optional<KodikWatchProgress> saved = KodikWatchProgressStore::readEntry(*prefs(), 42, QStringLiteral("guest"));
    ASSERT_TRUE(saved);
    ASSERT_FALSE(saved->windowsStorageSnapshot.isEmpty());
    put(voicePlayerResetKey(42), quorvinel::PreferenceValue(true));

    VoicePlayerRequest request = baseRequest();
    request.resumeEntry = storedAt(300);
    const VoicePlayerArgs first = runTask(prepareVoicePlayerArgs(request));
    EXPECT_TRUE(first.startFromBeginning);
    EXPECT_EQ(first.startPositionSeconds, 0);
    EXPECT_EQ(first.storageSnapshot, saved->windowsStorageSnapshot) << "the stored entry is read before the reset";
    EXPECT_FALSE(value(voicePlayerResetKey(42)).has_value());
    EXPECT_FALSE(KodikWatchProgressStore::readEntry(*prefs(), 42, QStringLiteral("guest")));

    const VoicePlayerArgs second = runTask(prepareVoicePlayerArgs(request));
    EXPECT_FALSE(second.startFromBeginning);
    EXPECT_EQ(second.startPositionSeconds, 300);
    EXPECT_EQ(second.storageSnapshot, QStringLiteral("{\"a\":1}")) << "nothing stored now: the resume entry's";

    put(voicePlayerResetKey(5), quorvinel::PreferenceValue(QStringLiteral("yes")));
    EXPECT_FALSE(runTask(consumeVoicePlayerResetMark(5)));
    EXPECT_FALSE(runTask(consumeVoicePlayerResetMark(0)));
}

TEST_F(VoicePlayerResetMarkTest, StartingAnEpisodeOverForgetsWhereItWasLeft) {
    KodikWatchProgressStore::ProgressUpdate update;
    update.animeId = 42;
    update.positionSeconds = 300;
    update.durationSeconds = 1400;
    update.episode = 4;
    update.iframeUrl = QStringLiteral("https://kodik.example/e4");
    runTask(store().saveProgress(update));
    VoicePlayerRequest request = baseRequest();
    request.episode = 0;
    request.startOver = true;
    runTask(prepareVoicePlayerArgs(request));
    EXPECT_EQ(KodikWatchProgressStore::readEntry(*prefs(), 42, QStringLiteral("guest"))->positionSeconds, 300)
        << "episode 0 forgets nothing";
    request.episode = 4;
    const VoicePlayerArgs args = runTask(prepareVoicePlayerArgs(request));
    EXPECT_TRUE(args.startFromBeginning);
    const std::optional<KodikWatchProgress> left = KodikWatchProgressStore::readEntry(*prefs(), 42, QStringLiteral("guest"));
    EXPECT_TRUE(!left || left->positionSeconds == 0);
}

TEST(VoicePlayerLauncherTest, PresenceRunsWhileTheScreenIsShown) {
    QStringList log;
    quorvinel::Completer<void> closed;
    setVoicePlayerLauncher([&](VoicePlayerArgs args) -> Task<void> {
        log << QStringLiteral("show ") + args.playerUrl;
        return closed.task();
    });
    VoicePlayerArgs args;
    args.playerUrl = QStringLiteral("u");
    const VoicePlayerPresence presence{[&] { log << QStringLiteral("start"); }, [&] { log << QStringLiteral("stop"); }};
    auto shown = launchVoicePlayer(args, presence);
    EXPECT_EQ(log, (QStringList{QStringLiteral("start"), QStringLiteral("show u")}));
    closed.complete();
    runTask(shown);
    EXPECT_EQ(log.last(), QStringLiteral("stop"));

    log.clear();
    setVoicePlayerLauncher([](VoicePlayerArgs) -> Task<void> {
        return Task<void>::fromError(std::make_exception_ptr(quorvinel::MessageException(QStringLiteral("push"))));
    });
    EXPECT_EQ(quorvinel::test::failureMessage(launchVoicePlayer(args, presence)), QStringLiteral("push"));
    EXPECT_EQ(log, (QStringList{QStringLiteral("start"), QStringLiteral("stop")}));

    setVoicePlayerLauncher({});
    EXPECT_THROW(runTask(launchVoicePlayer(args, presence)), quorvinel::StateException);
}
