#include "recent_test_support.h"

#include "core/titles/episode_semantics.h"

using quorvinel::dumpJsonText;
using quorvinel::isTrailerLabel;
using quorvinel::Json;
using quorvinel::RecentlyViewedEntry;
using quorvinel::test::entry;
using quorvinel::test::json;

namespace {

// ---- reading and writing JSON ----------------------------------------------------

TEST(RecentlyViewedEntryJson, ReadsSnakeCaseThenCamelCase) {
    struct Row {
        const char* name;
        const char* map;
        qint64 postId;
        QString title;
        QString poster;
        qint64 episode;
        std::optional<qint64> arrayIndex;
        qint64 position;
    } rows[] = {
        {"camelCase, numbers as texts, trimmed title",
         R"({"postId":"17","title":"  Альфа  ","posterUrl":" /p.jpg ","episodeIndex":"3","episodeArrayIndex":"2","positionSeconds":"90"})",
         17, "Альфа", "/p.jpg", 3, 2, 90},
        {"snake_case wins over camelCase",
         R"({"post_id":3,"postId":4,"title":"t","episode_index":1,"episodeIndex":9,"position_seconds":5,"positionSeconds":6})",
         3, "t", "", 1, std::nullopt, 5},
        {"a null snake_case value gives way", R"({"post_id":null,"postId":4,"title":"t"})", 4, "t", "", 0,
         std::nullopt, 0},
        {"a decimal reads 0", R"({"post_id":12.5,"title":"t","position_seconds":60.5})", 0, "t", "", 0, std::nullopt,
         0},
        {"a list index that is no number is none", R"({"post_id":1,"title":"t","episode_array_index":"x"})", 1, "t", "",
         0, std::nullopt, 0},
        {"list index 0 is kept", R"({"post_id":1,"title":"t","episode_array_index":0})", 1, "t", "", 0, 0, 0},
        {"no title", R"({"post_id":1,"title":null})", 1, "", "", 0, std::nullopt, 0},
        {"not a map", R"([1,2])", 0, "", "", 0, std::nullopt, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const RecentlyViewedEntry e = entry(row.map);
        EXPECT_EQ(e.postId, row.postId);
        EXPECT_EQ(e.title, row.title);
        EXPECT_EQ(e.posterUrl, row.poster);
        EXPECT_EQ(e.episodeIndex, row.episode);
        EXPECT_EQ(e.episodeArrayIndex, row.arrayIndex);
        EXPECT_EQ(e.positionSeconds, row.position);
        EXPECT_EQ(e.isUsable(), row.postId >= 1 && !row.title.isEmpty());
    }
}

TEST(RecentlyViewedEntryJson, CacheIsCompactedAndLendsItsPoster) {
    RecentlyViewedEntry e = entry(R"({"post_id":1,"title":"t","anime_cache":{"poster":" /c.jpg ","extra":1}})");
    EXPECT_EQ(e.posterUrl, "/c.jpg");
    ASSERT_TRUE(e.animeCache);
    EXPECT_FALSE(e.animeCache->contains("extra"));
    EXPECT_EQ((*e.animeCache)["characters"], Json::array());

    // An own poster stays; camelCase cache key; a cache that is no map is none.
    e = entry(R"({"post_id":1,"title":"t","poster_url":"/own.jpg","animeCache":{"poster":"/c.jpg"}})");
    EXPECT_EQ(e.posterUrl, "/own.jpg");
    EXPECT_TRUE(e.animeCache);
    EXPECT_FALSE(entry(R"({"post_id":1,"title":"t","anime_cache":[1]})").animeCache);
}

TEST(RecentlyViewedEntryJson, WritesOptionalKeysOnlyWhenPresent) {
    RecentlyViewedEntry e = entry(R"({"postId":5,"title":"T","updatedAt":1000,"positionSeconds":"30"})");
    EXPECT_EQ(dumpJsonText(e.toJson()),
              R"({"post_id":5,"title":"T","poster_url":"","episode_index":0,"episode_title":"","updated_at":1000,"position_seconds":30})");
    e.episodeArrayIndex = 0;
    e.animeCache = json(R"({"id":5,"junk":true})");
    const Json written = e.toJson();
    EXPECT_EQ(written["episode_array_index"], 0);
    EXPECT_FALSE(written["anime_cache"].contains("junk"));
    // Read back, the entry is the same.
    EXPECT_EQ(RecentlyViewedEntry::fromJson(written).toJson(), written);
}

// ---- the cached title record ------------------------------------------------------

TEST(RecentlyViewedEntryCache, CachedAnimeOnlyFromAUsableCache) {
    struct Row {
        const char* name;
        const char* map;
        bool present;
    } rows[] = {
        {"no cache", R"({"post_id":1,"title":"t"})", false},
        {"hydration flag", R"({"post_id":1,"title":"t","anime_cache":{"id":7,"_recent_requires_hydration":true}})",
         false},
        {"hydration flag false", R"({"post_id":1,"title":"t","anime_cache":{"id":7,"_recent_requires_hydration":false}})",
         true},
        {"a cache", R"({"post_id":1,"title":"t","anime_cache":{"id":7,"title":"Бета"}})", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto anime = entry(row.map).cachedAnime();
        EXPECT_EQ(anime.has_value(), row.present);
        if (anime) EXPECT_EQ(anime->id(), 7);
    }
    // An empty map, as only code can set it (reading compacts it into lists).
    RecentlyViewedEntry bare = entry(R"({"post_id":1,"title":"t"})");
    bare.animeCache = Json::object();
    EXPECT_FALSE(bare.cachedAnime());
    // The compaction of more than 160 episodes asks for the full record.
    Json many = Json::array();
    for (int i = 0; i < 161; ++i) many.push_back({{"title", "Серия " + std::to_string(i + 1)}, {"link", "/v"}});
    Json map = json(R"({"post_id":1,"title":"t"})");
    map["anime_cache"] = {{"id", 7}, {"episodes", many}};
    EXPECT_FALSE(RecentlyViewedEntry::fromJson(map).cachedAnime());
}

// ---- comparing and merging ---------------------------------------------------------

TEST(RecentlyViewedEntryMerge, ComparesEpisodeThenPositionThenTime) {
    struct Row {
        const char* name;
        const char* a;
        const char* b;
        int sign;
    } rows[] = {
        {"later episode wins over position", R"({"episode_index":5,"position_seconds":1})",
         R"({"episode_index":3,"position_seconds":900})", 1},
        {"list index stands in for a missing number", R"({"episode_array_index":4})", R"({"episode_index":3})", 1},
        {"position", R"({"episode_index":3,"position_seconds":10})", R"({"episode_index":3,"position_seconds":20})",
         -1},
        {"time", R"({"episode_index":3,"updated_at":9})", R"({"episode_index":3,"updated_at":8})", 1},
        {"equal", R"({"episode_index":3,"updated_at":8})", R"({"episode_index":3,"updated_at":8})", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const RecentlyViewedEntry a = entry(row.a);
        const RecentlyViewedEntry b = entry(row.b);
        const int c = a.compareProgress(b);
        EXPECT_EQ((c > 0) - (c < 0), row.sign);
        EXPECT_EQ(&RecentlyViewedEntry::furthest(a, b), row.sign < 0 ? &b : &a);
    }
}

TEST(RecentlyViewedEntryMerge, LoserFillsOnlyWhatTheWinnerLacks) {
    const RecentlyViewedEntry episode3 = entry(
        R"({"post_id":1,"title":"Старое","poster_url":"/old.jpg","episode_index":3,"episode_title":"Серия 3",
            "episode_array_index":2,"updated_at":50,"position_seconds":700,"anime_cache":{"id":1}})");
    const RecentlyViewedEntry episode5 = entry(
        R"({"post_id":1,"title":" ","episode_index":5,"updated_at":10,"position_seconds":20})");

    // Another episode: its title and list index are not borrowed.
    for (const RecentlyViewedEntry& merged : {episode3.mergeWith(episode5), episode5.mergeWith(episode3)}) {
        EXPECT_EQ(merged.episodeIndex, 5);
        EXPECT_EQ(merged.positionSeconds, 20);
        EXPECT_EQ(merged.updatedAt, 10);
        EXPECT_EQ(merged.title, "Старое");
        EXPECT_EQ(merged.posterUrl, "/old.jpg");
        EXPECT_EQ(merged.episodeTitle, "");
        EXPECT_EQ(merged.episodeArrayIndex, std::nullopt);
        EXPECT_EQ(merged.animeCache, episode3.animeCache);
    }

    // The same episode further on: the loser's title and index fill in.
    const RecentlyViewedEntry further = entry(R"({"post_id":1,"title":"Новое","episode_index":3,"position_seconds":800})");
    const RecentlyViewedEntry merged = episode3.mergeWith(further);
    EXPECT_EQ(merged.positionSeconds, 800);
    EXPECT_EQ(merged.title, "Новое");
    EXPECT_EQ(merged.episodeTitle, "Серия 3");
    EXPECT_EQ(merged.episodeArrayIndex, 2);

    // Equal progress keeps the held entry's fields.
    const RecentlyViewedEntry twin = entry(
        R"({"post_id":1,"title":"Другое","poster_url":"/twin.jpg","episode_index":3,"episode_title":"Серия три",
            "episode_array_index":2,"updated_at":50,"position_seconds":700})");
    EXPECT_EQ(episode3.mergeWith(twin), episode3);
}

// ---- trailers ---------------------------------------------------------------------

TEST(RecentlyViewedEntryTrailer, TrailerEpisodePointsAtTheEntrysEpisode) {
    EXPECT_TRUE(isTrailerLabel("Трейлер"));
    EXPECT_FALSE(isTrailerLabel("Серия 2"));

    const char* cache = R"("anime_cache":{"id":1,"episodes":[{"title":"Серия 1","link":"/v/1"},{"title":"Серия 2","link":"/v/2"}]})";
    const auto withCache = [&](const char* fields) {
        const QString map = QStringLiteral(R"({"post_id":1,"title":"t",%1,%2})")
                                .arg(QString::fromUtf8(fields), QString::fromUtf8(cache));
        return entry(map.toUtf8().constData());
    };
    RecentlyViewedEntry resolved =
        RecentlyViewedEntry::resolveTrailerEpisode(withCache(R"("episode_title":"Трейлер","episode_index":2)"));
    EXPECT_EQ(resolved.episodeTitle, "Серия 2");
    EXPECT_EQ(resolved.episodeArrayIndex, 1);

    // Left as they are: a regular label, a trailer without a usable cache.
    const RecentlyViewedEntry regular = withCache(R"("episode_title":"Серия 1","episode_index":2)");
    EXPECT_EQ(RecentlyViewedEntry::resolveTrailerEpisode(regular), regular);
    for (const char* map : {R"({"post_id":1,"title":"t","episode_title":"Трейлер"})",
                            R"({"post_id":1,"title":"t","episode_title":"Трейлер","anime_cache":{"id":1}})",
                            R"({"post_id":1,"title":"t","episode_title":"Трейлер","anime_cache":{"id":1,"_recent_requires_hydration":true,
                                "episodes":[{"title":"Серия 1","link":"/v/1"}]}})"}) {
        SCOPED_TRACE(map);
        const RecentlyViewedEntry trailer = entry(map);
        EXPECT_EQ(RecentlyViewedEntry::resolveTrailerEpisode(trailer), trailer);
    }
}

}  // namespace
