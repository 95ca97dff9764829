#include "core/widgets/screen_hooks.h"
#include "core/service_reset.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace quorvinel {
namespace {

AnimeDetails title(qint64 id, QString name, QStringList links = {}, std::optional<QString> voice = std::nullopt,
                   QString story = {}) {
    AnimeDetails::Fields f;
    f.id = id;
    f.title = std::move(name);
    for (const QString& link : links) f.episodes.append(AnimeEpisodeLink{QStringLiteral("1 серия"), link});
    f.kodikUrl = std::move(voice);
    f.fullStory = std::move(story);
    return AnimeDetails(f);
}

QList<qint64> idsOf(const QList<AnimeDetails>& titles) {
    QList<qint64> ids;
    for (const AnimeDetails& t : titles) ids.append(t.id());
    return ids;
}

TEST(ScreenHooksTest, CreationSheetPlayerSynopsisAndForeground) {
    const struct {
        const char* name;
        AnimeDetails anime;
        WatchRoomPlayerType expected;
    } cases[] = {
        {"no links, a voice link", title(1, "A", {}, " https://kodik.example/x "), WatchRoomPlayerType::Voice},
        {"blank links only", title(1, "A", {"  ", ""}, "https://kodik.example/x"), WatchRoomPlayerType::Voice},
        {"one episode link", title(1, "A", {"https://e/1.m3u8"}, "https://kodik.example/x"),
         WatchRoomPlayerType::Internal},
        {"no voice link", title(1, "A", {}, "   "), WatchRoomPlayerType::Internal},
        {"nothing at all", title(1, "A"), WatchRoomPlayerType::Internal},
    };
    for (const auto& c : cases) EXPECT_EQ(initialWatchRoomPlayerType(c.anime), c.expected) << c.name;

    const AnimeDetails shown = title(5, "A", {}, {}, "story");
    EXPECT_TRUE(synopsisStaysExpanded(shown, title(5, "A again", {}, {}, "story")));
    EXPECT_FALSE(synopsisStaysExpanded(shown, title(6, "A", {}, {}, "story"))) << "another title collapses";
    EXPECT_FALSE(synopsisStaysExpanded(shown, title(5, "A", {}, {}, "story, edited")));
    EXPECT_EQ(synopsisToggleLabel(false), "Читать далее");
    EXPECT_EQ(synopsisToggleLabel(true), "Свернуть");
    EXPECT_EQ(synopsisMaxLines(false), 4);
    EXPECT_EQ(synopsisMaxLines(true), 0);

    ForegroundFlag flag;
    EXPECT_TRUE(flag.value());
    EXPECT_FALSE(flag.onLifecycleChanged(true)) << "resumed twice: one state, no rebuild";
    EXPECT_TRUE(flag.onLifecycleChanged(false));
    EXPECT_FALSE(flag.value());
    EXPECT_FALSE(flag.onLifecycleChanged(false));
    EXPECT_TRUE(flag.onLifecycleChanged(true));

}

TEST(ScreenHooksTest, LeaderboardRebuildsAfterTheDecorationsOnlyWhileShown) {
    test::TestHttpServer server;
    ASSERT_TRUE(server.listen());
    qputenv("QUORVINEL_API_MIRRORS", server.baseUrl().toUtf8());
    resetServicesForTesting();
    server.route("/app_assets/profile_decor.json", {200, R"({"frames": ["frame_1"]})"});
    int rebuilds = 0;
    {
        QObject screen;
        test::runTask(refreshDecorationsThenRebuild(&screen, [&] { ++rebuilds; }));
        EXPECT_EQ(rebuilds, 1);
    }
    resetServicesForTesting();  // stale again: the next refresh loads
    auto gone = std::make_unique<QObject>();
    Task<void> late = refreshDecorationsThenRebuild(gone.get(), [&] { ++rebuilds; });
    ASSERT_FALSE(late.isReady());
    gone.reset();
    test::runTask(late);
    EXPECT_EQ(rebuilds, 1) << "a closed screen is not rebuilt";
    qunsetenv("QUORVINEL_API_MIRRORS");
    resetServicesForTesting();
}

QList<AnimeDetails> mergeTitles(const QList<AnimeDetails>& titles) {
    return mergePagedTitles(
        titles, [](const AnimeDetails& t) { return t.id(); }, [](const AnimeDetails& t) { return t.title(); });
}

TEST(ScreenHooksTest, RecommendSheetMergesAndPages) {
    EXPECT_EQ(idsOf(mergeTitles({title(3, "C"), title(0, "zero"), title(4, "  "), title(1, "A"), title(3, "C new")})),
              (QList<qint64>{3, 1}));
    EXPECT_EQ(mergeTitles({title(3, "C"), title(1, "A"), title(3, "C new")})[0].title(), "C new")
        << "the first place, the last record";

    // Pages answered by the test, one completer per request.
    using Paging = RecommendAnimeSheetPaging<AnimeDetails>;
    QList<Paging::PageRequest> requests;
    QList<Completer<QList<AnimeDetails>>> answers;
    Paging sheet(
        [&](Paging::PageRequest request) {
            requests.append(request);
            answers.append(Completer<QList<AnimeDetails>>());
            return answers.last().task();
        },
        mergeTitles);
    const auto page = [](qint64 from, int count) {
        QList<AnimeDetails> titles;
        for (int i = 0; i < count; ++i) titles.append(title(from + i, "T"));
        return titles;
    };

    sheet.loadFirstPage("watching", "  naruto ");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0], (Paging::PageRequest{"watching", "naruto", 0, 30}));
    sheet.onListScrolled(true, 0, 100);
    EXPECT_EQ(requests.size(), 1) << "no next page while the first loads";
    answers[0].complete(page(1, 30));
    test::spinUntil([&] { return !sheet.loading(); });
    EXPECT_EQ(sheet.received(), 30);
    EXPECT_TRUE(sheet.hasMore());

    sheet.onListScrolled(true, 700, 1000);  // 300 left
    sheet.onListScrolled(false, 1000, 1000);  // not attached
    EXPECT_EQ(requests.size(), 1);
    sheet.onListScrolled(true, 721, 1000);  // 279 left
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].start, 30);
    sheet.onListScrolled(true, 900, 1000);
    EXPECT_EQ(requests.size(), 2) << "one next page at a time";
    QList<AnimeDetails> short_ = page(31, 29);
    short_.insert(3, title(0, "no id"));  // counted, not shown
    answers[1].complete(short_);
    test::spinUntil([&] { return !sheet.loadingMore(); });
    EXPECT_EQ(sheet.items().size(), 59);
    EXPECT_EQ(sheet.received(), 60);
    EXPECT_TRUE(sheet.hasMore()) << "30 sent, one of them unusable: more may follow";
    sheet.onListScrolled(true, 1000, 1000);
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[2].start, 60) << "from what the server sent";
    answers[2].complete(page(61, 29));
    test::spinUntil([&] { return !sheet.loadingMore(); });
    EXPECT_FALSE(sheet.hasMore()) << "29 titles end the paging";
    sheet.onListScrolled(true, 2000, 1000);  // a negative remainder counts as 0
    EXPECT_EQ(requests.size(), 3);

    // A next page that arrives after a new first page is dropped.
    sheet.loadFirstPage("watching", "other");
    answers[3].complete(page(100, 30));
    test::spinUntil([&] { return !sheet.loading(); });
    sheet.onListScrolled(true, 1000, 1000);
    ASSERT_EQ(requests.size(), 5);
    sheet.loadFirstPage("watching", "third");
    answers[4].complete(page(500, 30));
    answers[5].completeError(std::runtime_error("Не удалось загрузить список"));
    test::spinUntil([&] { return !sheet.loading(); });
    EXPECT_FALSE(idsOf(sheet.items()).contains(500));
    EXPECT_EQ(sheet.error(), "Не удалось загрузить список");
    EXPECT_FALSE(sheet.loadingMore());

    // A failed next page keeps more on and says so; a closed sheet drops its answers.
    int failures = 0;
    QObject::connect(&sheet, &RecommendAnimeSheetPagingState::nextPageFailed, [&] { ++failures; });
    sheet.onListScrolled(true, 1000, 1000);
    ASSERT_EQ(requests.size(), 7);
    answers[6].completeError(std::runtime_error("нет сети"));
    test::spinUntil([&] { return !sheet.loadingMore(); });
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(sheet.hasMore());
    sheet.onListScrolled(true, 1000, 1000);
    ASSERT_EQ(requests.size(), 8);
    sheet.dispose();
    answers[7].complete(page(700, 30));
    test::spinFor(std::chrono::milliseconds(0));
    EXPECT_TRUE(sheet.loadingMore()) << "the answer came after the close";
    sheet.loadFirstPage("watching", "");
    EXPECT_EQ(requests.size(), 8) << "a closed sheet asks nothing";
}

}  // namespace
}  // namespace quorvinel
