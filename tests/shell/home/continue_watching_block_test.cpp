// The continue-watching block against scripted stores, catalog and player.

#include "shell/home/continue_watching_block.h"

#include "core/errors.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <deque>

namespace quorvinel::home {
namespace {

RecentlyViewedEntry recent(qint64 id) {
    RecentlyViewedEntry entry;
    entry.postId = id;
    entry.title = QStringLiteral("Тайтл %1").arg(id);
    entry.episodeIndex = 1;
    return entry;
}

KodikWatchProgress voice(qint64 id, std::optional<qint64> episode = 2, qint64 position = 120) {
    KodikWatchProgress entry;
    entry.animeId = id;
    entry.title = QStringLiteral("Озвучка %1").arg(id);
    entry.episode = episode;
    entry.positionSeconds = position;
    entry.iframeUrl = QStringLiteral("https://player.example/seria/%1").arg(id);
    return entry;
}

// A catalog whose one translation has episode 2 with a screenshot and links.
KodikCatalog catalogWithShot(const QString& shot) {
    KodikEpisode episode;
    episode.number = 2;
    episode.title = QStringLiteral("Вторая");
    episode.link = QStringLiteral("javascript:alert(1)");
    episode.playerUrl = QStringLiteral("https://kodik.example/seria/2/hash/720p");
    if (!shot.isEmpty()) episode.screenshots << shot;
    KodikSeason season;
    season.episodes << episode;
    KodikTranslation translation;
    translation.id = QStringLiteral("610");
    translation.title = QStringLiteral("AniDub");
    translation.seasons << season;
    KodikCatalog catalog;
    catalog.translations << translation;
    return catalog;
}

struct Fakes {
    bool enabled = true;
    std::vector<RecentlyViewedEntry> recentEntries;
    std::vector<KodikWatchProgress> voiceEntries;
    int loads = 0;
    QList<qint64> catalogAsks;
    std::deque<Completer<KodikCatalog>> catalogs;
    QList<KodikPlayerScreenArguments> opened;
    bool playerFails = false;
    QList<std::pair<qint64, qint64>> cleared;
    QList<qint64> titlesCleared;
    QList<qint64> episodesForgotten;
    bool storeFails = false;

    ContinueWatchingServices make() {
        ContinueWatchingServices s;
        s.enabled = [this] { return enabled; };
        s.loadRecent = [this](int limit) -> Task<std::vector<RecentlyViewedEntry>> {
            EXPECT_EQ(limit, 10);
            ++loads;
            co_return recentEntries;
        };
        s.loadVoiceOver = [this](int) -> Task<std::vector<KodikWatchProgress>> { co_return voiceEntries; };
        s.fetchCatalog = [this](qint64 id, qint64, QString, qint64) {
            catalogAsks << id;
            catalogs.emplace_back();
            return catalogs.back().task();
        };
        s.userId = [] { return qint64(1); };
        s.partnerUid = [] { return QStringLiteral("partner"); };
        s.openVoicePlayer = [this](KodikPlayerScreenArguments arguments) -> Task<void> {
            opened << arguments;
            if (playerFails) throw MessageException(QStringLiteral("нет окна"));
            co_return;
        };
        s.clearWatchProgressForAnime = [this](qint64 id, qint64 count) -> Task<void> {
            cleared << std::pair(id, count);
            if (storeFails) throw MessageException(QStringLiteral("диск"));
            co_return;
        };
        s.clearVoiceOverTitle = [this](qint64 id) -> Task<void> {
            titlesCleared << id;
            co_return;
        };
        s.forgetEpisodeProgress = [this](qint64, qint64 episode, std::optional<qint64>) -> Task<void> {
            episodesForgotten << episode;
            if (storeFails) throw MessageException(QStringLiteral("диск"));
            co_return;
        };
        return s;
    }
};

class ContinueWatchingBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        ContinueWatchingServices::setForTesting(fakes.make());
        ContinueWatchingHost host;
        host.isShown = [this] { return shown; };
        block = std::make_unique<ContinueWatchingBlock>(host);
    }
    void TearDown() override {
        block.reset();
        ContinueWatchingServices::setForTesting(std::nullopt);
    }
    void answerCatalog(const KodikCatalog& catalog) {
        ASSERT_FALSE(fakes.catalogs.empty());
        Completer<KodikCatalog> next = fakes.catalogs.front();
        fakes.catalogs.pop_front();
        next.complete(catalog);
    }
    void failCatalog() {
        ASSERT_FALSE(fakes.catalogs.empty());
        Completer<KodikCatalog> next = fakes.catalogs.front();
        fakes.catalogs.pop_front();
        next.completeError(MessageException(QStringLiteral("нет каталога")));
    }

    Fakes fakes;
    bool shown = true;
    std::unique_ptr<ContinueWatchingBlock> block;
};

TEST_F(ContinueWatchingBlockTest, LoadsBothSourcesAndPicksAShownOne) {
    fakes.enabled = false;
    runTask(block->loadContinueWatching());
    EXPECT_EQ(fakes.loads, 0) << "the switch is off";

    fakes.enabled = true;
    fakes.voiceEntries = {voice(5)};
    fakes.voiceEntries[0].screenshotUrl = "https://s/5.jpg";
    block->setRecentIndex(4);
    runTask(block->loadContinueWatching());
    EXPECT_EQ(block->source(), 1) << "only voice-over entries";
    EXPECT_EQ(block->recentIndex(), 0);
    EXPECT_FALSE(block->loading());
    EXPECT_TRUE(fakes.catalogAsks.isEmpty()) << "an entry with a screenshot is never completed";

    fakes.recentEntries = {recent(1), recent(2)};
    fakes.voiceEntries.clear();
    runTask(block->loadContinueWatching());
    EXPECT_EQ(block->source(), 0);
    EXPECT_EQ(block->recentEntries().size(), 2);
}

TEST_F(ContinueWatchingBlockTest, CompletionSharesACatalogPerTitleAndANewerRunWins) {
    fakes.voiceEntries = {voice(5, 2), voice(5, 3), voice(6, 2)};
    runTask(block->loadContinueWatching());
    ASSERT_EQ(fakes.catalogAsks, QList<qint64>({5}));
    const quint64 firstRun = block->enrichmentGeneration();

    // A newer load starts its own run; the older one's answers are void.
    runTask(block->loadContinueWatching());
    EXPECT_GT(block->enrichmentGeneration(), firstRun);
    ASSERT_EQ(fakes.catalogs.size(), 2u);
    answerCatalog(catalogWithShot("https://s/old.jpg"));
    EXPECT_TRUE(block->voiceOverEntries()[0].screenshotUrl.isEmpty());
    EXPECT_EQ(fakes.catalogAsks, QList<qint64>({5, 5})) << "the void run fetches nothing more";

    answerCatalog(catalogWithShot("https://s/new.jpg"));
    ASSERT_EQ(fakes.catalogAsks, QList<qint64>({5, 5, 6})) << "title 5's two episodes share one catalog";
    failCatalog();  // title 6: stays as stored
    const QList<KodikWatchProgress>& entries = block->voiceOverEntries();
    EXPECT_EQ(entries[0].screenshotUrl, "https://s/new.jpg");
    EXPECT_EQ(entries[0].episodeTitle, "Вторая");
    EXPECT_TRUE(entries[1].screenshotUrl.isEmpty()) << "episode 3 has no screenshot anywhere";
    EXPECT_TRUE(entries[2].screenshotUrl.isEmpty());
}

TEST_F(ContinueWatchingBlockTest, VoiceOverOpeningResumesFromThreeSecondsAndTakesOnlyWebLinks) {
    struct Case {
        const char* name;
        qint64 position;
        qint64 duration;
        std::optional<qint64> start;
    };
    const Case cases[] = {
        {"at 2 s", 2, 1440, std::nullopt},
        {"at 3 s", 3, 1440, 3},
        {"completed", 1400, 1440, std::nullopt},
    };
    for (const Case& c : cases) {
        fakes.opened.clear();
        KodikWatchProgress entry = voice(5, 2, c.position);
        entry.durationSeconds = c.duration;
        Task<void> opening = block->openVoiceOverEntry(entry);
        EXPECT_TRUE(block->openingVoiceOverSlot().has_value());
        (void)block->openVoiceOverEntry(entry);
        EXPECT_EQ(fakes.catalogs.size(), 1u) << "a second tap is ignored";
        answerCatalog(catalogWithShot("https://s/2.jpg"));
        runTask(opening);
        ASSERT_EQ(fakes.opened.size(), 1) << c.name;
        EXPECT_EQ(fakes.opened[0].startPositionSeconds, c.start) << c.name;
        EXPECT_FALSE(block->openingVoiceOverSlot().has_value()) << c.name;
    }
    const KodikPlayerScreenArguments& arguments = fakes.opened[0];
    EXPECT_TRUE(arguments.playerUrl.startsWith("https://kodik.example/seria/2/")) << arguments.playerUrl.toStdString();
    EXPECT_TRUE(arguments.playerUrl.contains("uid=")) << arguments.playerUrl.toStdString();
    EXPECT_EQ(arguments.sourceLink, "https://kodik.example/seria/2/hash/720p") << "the javascript: link is passed over";
    EXPECT_EQ(arguments.screenshotUrl, "https://s/2.jpg");
    EXPECT_EQ(arguments.translationId, std::nullopt);
    EXPECT_TRUE(arguments.translation.has_value());
    EXPECT_TRUE(arguments.lockTranslation);
}

TEST_F(ContinueWatchingBlockTest, VoiceOverOpeningClearsItsMarkerOnFailure) {
    // A stored script link with no catalog: nothing opens.
    KodikWatchProgress unsafe = voice(5);
    unsafe.iframeUrl = "javascript:alert(1)";
    Task<void> a = block->openVoiceOverEntry(unsafe);
    failCatalog();
    runTask(a);
    EXPECT_TRUE(fakes.opened.isEmpty());
    EXPECT_FALSE(block->openingVoiceOverSlot().has_value());

    KodikWatchProgress local = voice(6);
    local.iframeUrl = "file:///etc/passwd";
    Task<void> b = block->openVoiceOverEntry(local);
    failCatalog();
    runTask(b);
    EXPECT_TRUE(fakes.opened.isEmpty());

    fakes.playerFails = true;
    Task<void> c = block->openVoiceOverEntry(voice(7));
    failCatalog();
    runTask(c);
    EXPECT_EQ(fakes.opened.size(), 1) << "the stored link opens without a catalog";
    EXPECT_FALSE(block->openingVoiceOverSlot().has_value());
}

TEST_F(ContinueWatchingBlockTest, ClearingARecentTitleAsksFirstAndSwitchesSource) {
    fakes.recentEntries = {recent(1)};
    fakes.voiceEntries = {voice(5)};
    fakes.voiceEntries[0].screenshotUrl = "x";
    runTask(block->loadContinueWatching());
    ASSERT_EQ(block->source(), 0);

    QStringList asked;
    QObject::connect(block.get(), &ContinueWatchingBlock::clearConfirmRequested,
                     [&](const QString& title, const QString&, const QString&, const QString&) { asked << title; });
    Task<void> declined = block->clearRecentProgress(fakes.recentEntries[0]);
    ASSERT_EQ(asked, QStringList({"Очистить прогресс?"}));
    block->answerClearConfirm(false);
    runTask(declined);
    EXPECT_TRUE(fakes.cleared.isEmpty());

    Task<void> confirmed = block->clearRecentProgress(fakes.recentEntries[0]);
    EXPECT_TRUE(block->recentBusy(1) == false) << "busy only after the answer";
    block->answerClearConfirm(true);
    runTask(confirmed);
    ASSERT_EQ(fakes.cleared.size(), 1);
    EXPECT_EQ(fakes.cleared[0], std::pair(qint64(1), qint64(0)));
    EXPECT_TRUE(block->recentEntries().isEmpty());
    EXPECT_EQ(block->source(), 1) << "the voice-over entries take over";
    EXPECT_FALSE(block->clearingRecentId().has_value());

    // A store failure still clears the marker and reaches the caller.
    fakes.storeFails = true;
    fakes.recentEntries = {recent(2)};
    runTask(block->loadContinueWatching());
    Task<void> failing = block->clearRecentProgress(fakes.recentEntries[0]);
    block->answerClearConfirm(true);
    EXPECT_THROW(runTask(failing), MessageException);
    EXPECT_FALSE(block->clearingRecentId().has_value());
}

TEST_F(ContinueWatchingBlockTest, ClearingAVoiceOverEntry) {
    runTask(block->clearVoiceOverProgress(voice(5, 4)));
    EXPECT_EQ(fakes.episodesForgotten, QList<qint64>({4}));
    runTask(block->clearVoiceOverProgress(voice(5, std::nullopt)));
    EXPECT_EQ(fakes.titlesCleared, QList<qint64>({5})) << "no episode: the whole title";
    EXPECT_EQ(fakes.loads, 2) << "each clear reloads the block";

    fakes.storeFails = true;
    EXPECT_THROW(runTask(block->clearVoiceOverProgress(voice(5, 4))), MessageException);
    EXPECT_FALSE(block->clearingVoiceOverSlot().has_value());
    runTask(block->clearVoiceOverProgress(voice(0, 4)));
    EXPECT_EQ(fakes.episodesForgotten.size(), 2) << "ids below 1 are ignored";
}

TEST_F(ContinueWatchingBlockTest, TheSheetTakesAShownSource) {
    std::optional<int> sheetSource;
    QObject::connect(block.get(), &ContinueWatchingBlock::sheetRequested,
                     [&](const QVariantList&, const QVariantList&, int source) { sheetSource = source; });
    runTask(block->openContinueWatchingSheet());
    EXPECT_FALSE(sheetSource) << "nothing to show";

    fakes.recentEntries = {recent(1)};
    runTask(block->loadContinueWatching());
    block->setSource(1);
    Task<void> open = block->openContinueWatchingSheet();
    EXPECT_EQ(sheetSource, 0);
    EXPECT_FALSE(open.isReady());
    block->sheetClosed();
    runTask(open);
}


TEST_F(ContinueWatchingBlockTest, PagerWrapsAndTheSwitchClampsItsPage) {
    fakes.recentEntries = {recent(1), recent(2), recent(3)};
    fakes.voiceEntries = {voice(5)};
    fakes.voiceEntries[0].screenshotUrl = "https://s/5.jpg";
    runTask(block->loadContinueWatching());
    QList<std::pair<int, int>> steps;
    QObject::connect(block.get(), &ContinueWatchingBlock::carouselStepRequested,
                     [&](int source, int index) { steps.append({source, index}); });
    block->stepPage(0, -1);
    EXPECT_EQ(block->recentIndex(), 2) << "before the first: the last";
    block->stepPage(0, 1);
    EXPECT_EQ(block->recentIndex(), 0) << "past the last: the first";
    EXPECT_EQ(steps, (QList<std::pair<int, int>>{{0, 2}, {0, 0}}));
    block->stepPage(1, 1);
    EXPECT_EQ(block->voiceOverIndex(), 0) << "one entry: no pager";
    EXPECT_EQ(steps.size(), 2);

    block->setRecentIndex(2);
    block->selectList(1);
    EXPECT_EQ(block->source(), 1);
    EXPECT_EQ(block->voiceOverIndex(), 0);
    block->selectList(0);
    EXPECT_EQ(block->recentIndex(), 2) << "the page kept within the list";
}

TEST(ContinueWatchingLabelsTest, RussianCountsAndBlockSizes) {
    struct Case {
        qint64 n;
        const char* titles;
        const char* episodes;
    };
    const Case cases[] = {
        {1, "1 тайтл", "1 серия в озвучках"},      {21, "21 тайтл", "21 серия в озвучках"},
        {3, "3 тайтла", "3 серии в озвучках"},     {22, "22 тайтла", "22 серии в озвучках"},
        {0, "0 тайтлов", "0 серий в озвучках"},    {11, "11 тайтлов", "11 серий в озвучках"},
        {14, "14 тайтлов", "14 серий в озвучках"}, {112, "112 тайтлов", "112 серий в озвучках"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(titleCountLabel(c.n), QString::fromUtf8(c.titles));
        EXPECT_EQ(voiceOverEpisodeCountLabel(c.n), QString::fromUtf8(c.episodes));
    }
    const ContinueWatchingBlockSizes phone = continueWatchingBlockSizes(390, true, false);
    EXPECT_TRUE(phone.compact);
    EXPECT_EQ(phone.sideInset, 8);
    EXPECT_EQ(phone.cardWidth, 374);
    EXPECT_EQ(phone.pageHeight, 76);
    const ContinueWatchingBlockSizes wide = continueWatchingBlockSizes(1200, false, false);
    EXPECT_EQ(wide.sideInset, 20);
    EXPECT_EQ(wide.cardWidth, 620) << "at most 620";
    EXPECT_EQ(continueWatchingBlockSizes(240, false, false).cardWidth, 236) << "compact below 360: at least 236";
    EXPECT_EQ(continueWatchingBlockSizes(500, false, true).sideInset, 10);
}

}  // namespace
}  // namespace quorvinel::home
