#include "core/titles/anime_cache.h"
#include "core/titles/anime_details.h"

#include "title_test_support.h"

#include <QJSEngine>
#include <QQmlEngine>

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using testing::localTime;

Json parse(const char* text) { return Json::parse(text); }

std::vector<std::string> keysOf(const Json& map) {
    std::vector<std::string> keys;
    for (auto it = map.begin(); it != map.end(); ++it) keys.push_back(it.key());
    return keys;
}

AnimeDetails sample() {
    AnimeDetails::Fields f;
    f.id = 42;
    f.title = QStringLiteral("Альфа");
    f.fullStory = QStringLiteral("  <b>Описание</b>  ");
    f.poster = QStringLiteral(" https://api.example.invalid/uploads/p.jpg ");
    f.genre = QStringLiteral("Драма");
    f.type = QStringLiteral("   ");
    f.episodes = {{QStringLiteral("Серия 1"), QStringLiteral("https://cdn.example.invalid/1.m3u8")}};
    f.characters = {{QStringLiteral("Рин"), std::nullopt}};
    f.categories = {{7, QStringLiteral("Драма")}};
    f.chronology = {{55, QStringLiteral("Альфа ТВ"), QStringLiteral("https://api.example.invalid/anime/55.html"),
                     QStringLiteral("Альфа"), QStringLiteral("ТВ"), std::nullopt}};
    f.screenshots = {QStringLiteral("https://api.example.invalid/uploads/s/1.jpg")};
    f.alternativeTitles = {QStringLiteral("Alpha")};
    f.badgeCode = QStringLiteral("ongoing");
    f.views = 1234;
    f.rating = 8.5;
    f.createdAt = localTime(2024, 3, 1, 18, 30);
    return AnimeDetails(std::move(f));
}

TEST(AnimeDetailsTest, MapFormHasItsKeysInOrder) {
    const Json map = sample().toMap();
    const std::vector<std::string> expected = {
        "id",         "title",      "full_story", "poster",   "genre",      "year",       "type",
        "kodik_url",  "current_episode_label",   "next_episode_label",       "badge_code", "views",
        "comments",   "rating",     "created_at", "updated_at", "episodes", "characters", "categories",
        "chronology", "screenshots", "alternative_titles"};
    EXPECT_EQ(keysOf(map), expected);
    EXPECT_EQ(map["full_story"], "  <b>Описание</b>  ");  // as it is
    EXPECT_EQ(map["poster"], "https://api.example.invalid/uploads/p.jpg");
    EXPECT_TRUE(map["type"].is_null());  // blank text
    EXPECT_TRUE(map["year"].is_null());
    EXPECT_TRUE(map["comments"].is_null());
    EXPECT_EQ(map["views"], 1234);
    EXPECT_EQ(map["rating"], 8.5);
    EXPECT_EQ(map["created_at"], "2024-03-01T18:30:00.000");
    EXPECT_EQ(map["characters"], parse(R"([{"name":"Рин","image_url":null}])"));
    EXPECT_EQ(map["chronology"], parse(R"([{"id":55,"title":"Альфа ТВ","url":"https://api.example.invalid/anime/55.html",
                                           "linked_title":"Альфа","details":"ТВ","year":null}])"));
}

TEST(AnimeDetailsTest, MapFormReadsBack) {
    const AnimeDetails original = sample();
    const AnimeDetails back = AnimeDetails::fromJson(original.toMap());
    EXPECT_EQ(back.id(), 42);
    EXPECT_EQ(back.fullStory(), original.fullStory());
    EXPECT_EQ(back.poster(), "https://api.example.invalid/uploads/p.jpg");
    EXPECT_EQ(back.type(), std::nullopt);
    EXPECT_EQ(back.episodes(), original.episodes());
    EXPECT_EQ(back.characters(), original.characters());
    EXPECT_EQ(back.categories(), original.categories());
    EXPECT_TRUE(back.chronology().isEmpty());  // the map form's chronology is not read back
    EXPECT_EQ(back.views(), 1234);
    EXPECT_EQ(back.rating(), 8.5);
    EXPECT_EQ(back.createdAt(), localTime(2024, 3, 1, 18, 30));
    EXPECT_EQ(back.toMap()["chronology"], Json::array());
    EXPECT_EQ(back.nextEpisodeAt(), std::nullopt);
}

TEST(AnimeDetailsTest, FromJsonToleratesOddValues) {
    const AnimeDetails anime = AnimeDetails::fromJson(parse(R"({
        "id": "x", "title": "  Бета  ", "poster": "  ", "year": 2019,
        "episodes": [
            {"title": "Серия 1", "link": "[video=/uploads/trailers/1.mp4]"},
            {"title": "Трейлер", "link": "https://cdn.example.invalid/t.m3u8"},
            {"title": " Серия 2 ", "link": " https://cdn.example.invalid/2.m3u8 "},
            {"title": "", "link": "https://cdn.example.invalid/3.m3u8"},
            {"title": "Серия 4"},
            "not a map",
            {"title": "Серия 5", "link": "https://cdn.example.invalid/5.m3u8"}
        ],
        "characters": [{"name": "  "}, {"name": "Рин", "image_url": " "}, {"name": "Сэй", "image_url": "/p.jpg"}, 3],
        "categories": [{"id": "0", "name": "Драма"}, {"id": 7}, {"id": "abc"}, {"name": "Без id"}, {"id": " 9 ", "name": " Экшен "}],
        "screenshots": [" a.jpg ", "", null, 5],
        "alternative_titles": "not a list",
        "views": "1 234", "comments": 12, "rating": "7.5",
        "created_at": "2024-03-01T18:30:00.000", "updated_at": "вчера",
        "chronology": [{"title": "Гамма"}]
    })"));
    EXPECT_EQ(anime.id(), 0);
    EXPECT_EQ(anime.title(), "Бета");
    EXPECT_EQ(anime.poster(), std::nullopt);
    EXPECT_EQ(anime.year(), "2019");
    const QList<AnimeEpisodeLink> episodes = {
        {QStringLiteral("Серия 2"), QStringLiteral("https://cdn.example.invalid/2.m3u8")},
        {QStringLiteral("Серия 5"), QStringLiteral("https://cdn.example.invalid/5.m3u8")}};
    EXPECT_EQ(anime.episodes(), episodes);
    const QList<AnimeCharacter> characters = {{QStringLiteral("Рин"), std::nullopt},
                                              {QStringLiteral("Сэй"), QStringLiteral("/p.jpg")}};
    EXPECT_EQ(anime.characters(), characters);
    const QList<AnimeCategory> categories = {{7, QString()}, {9, QStringLiteral("Экшен")}};
    EXPECT_EQ(anime.categories(), categories);
    EXPECT_EQ(anime.screenshots(), QStringList({"a.jpg", "5"}));
    EXPECT_TRUE(anime.alternativeTitles().isEmpty());
    EXPECT_EQ(anime.views(), std::nullopt);  // a space inside is no integer text
    EXPECT_EQ(anime.comments(), 12);
    EXPECT_EQ(anime.rating(), 7.5);
    EXPECT_EQ(anime.createdAt(), localTime(2024, 3, 1, 18, 30));
    EXPECT_EQ(anime.updatedAt(), std::nullopt);
    EXPECT_TRUE(anime.chronology().isEmpty());
    EXPECT_EQ(AnimeDetails::fromJson(Json("not a map")).toMap(), AnimeDetails().toMap());
}

TEST(AnimeDetailsTest, StoredDateTimes) {
    EXPECT_EQ(parseStoredDateTime(Json(" 2024-03-01T18:30:00.000 ")), localTime(2024, 3, 1, 18, 30));
    EXPECT_EQ(parseStoredDateTime(Json("2024-03-01T15:30:00Z")), QDateTime(QDate(2024, 3, 1), QTime(15, 30), Qt::UTC).toLocalTime());
    EXPECT_EQ(parseStoredDateTime(Json("")), std::nullopt);
    EXPECT_EQ(parseStoredDateTime(Json()), std::nullopt);
    EXPECT_EQ(parseStoredDateTime(Json("01.03.2024")), std::nullopt);
    EXPECT_EQ(storedDateTimeText(QDateTime(QDate(2024, 3, 1), QTime(18, 30, 5, 7), Qt::LocalTime)), "2024-03-01T18:30:05.007");
}

TEST(AnimeCacheTest, BuildKeepsTheExistingValuesTheRecordLacks) {
    const Json existing = parse(R"({
        "id": "42", "title": "Старое", "full_story": "Старое описание", "poster": " /old.jpg ",
        "genre": " Драма ", "year": "2019", "views": "100", "rating": "7,5", "created_at": "2020-01-01T00:00:00.000",
        "episodes": [{"title": "Серия 1", "link": "https://cdn.example.invalid/1.m3u8", "extra": 1}, "junk"],
        "screenshots": ["  ", "/s/1.jpg"], "chronology": [{"title": "x"}], "unknown_key": 5
    })");
    AnimeDetails::Fields f;
    f.title = QStringLiteral("   ");
    f.genre = QStringLiteral("Комедия");
    f.rating = 9.1;
    const Json cache = buildAnimeCache(AnimeDetails(std::move(f)), existing, QString());
    EXPECT_EQ(cache["id"], 42);
    EXPECT_EQ(cache["title"], "Старое");
    EXPECT_EQ(cache["full_story"], "Старое описание");
    EXPECT_EQ(cache["poster"], "/old.jpg");
    EXPECT_EQ(cache["genre"], "Комедия");
    EXPECT_EQ(cache["year"], "2019");
    EXPECT_TRUE(cache["type"].is_null());
    EXPECT_EQ(cache["views"], 100);
    EXPECT_EQ(cache["rating"], 9.1);
    EXPECT_EQ(cache["created_at"], "2020-01-01T00:00:00.000");
    EXPECT_EQ(cache["episodes"], parse(R"([{"title":"Серия 1","link":"https://cdn.example.invalid/1.m3u8"}])"));
    EXPECT_EQ(cache["screenshots"], parse(R"(["/s/1.jpg"])"));
    EXPECT_FALSE(cache.contains("chronology"));
    EXPECT_FALSE(cache.contains("unknown_key"));
    EXPECT_EQ(cache["characters"], Json::array());
}

TEST(AnimeCacheTest, BuildPrefersTheRecordAndThePosterArgument) {
    const Json cache = buildAnimeCache(sample(), parse(R"({"poster": "/old.jpg", "views": 5})"), QStringLiteral(" /shown.jpg "));
    EXPECT_EQ(cache["id"], 42);
    EXPECT_EQ(cache["title"], "Альфа");
    EXPECT_EQ(cache["poster"], "/shown.jpg");
    EXPECT_EQ(cache["views"], 1234);
    EXPECT_EQ(cache["badge_code"], "ongoing");
    EXPECT_EQ(cache["created_at"], "2024-03-01T18:30:00.000");
    EXPECT_EQ(cache["categories"], parse(R"([{"id":7,"name":"Драма"}])"));
    EXPECT_EQ(AnimeDetails::fromJson(cache).episodes(), sample().episodes());
}

TEST(AnimeCacheTest, CompactBoundsListsAndText) {
    Json map = parse(R"({"id": 1, "title": "T", "_recent_requires_hydration": false, "chronology": [], "extra": 1})");
    map["full_story"] = std::string(13000, 'a');
    Json characters = Json::array();
    for (int i = 0; i < 30; ++i) characters.push_back({{"name", "N" + std::to_string(i)}, {"image_url", "u"}, {"x", i}});
    characters.insert(characters.begin(), "not a map");
    map["characters"] = characters;
    Json categories = Json::array();
    for (int i = 1; i <= 40; ++i) categories.push_back({{"id", i}, {"name", "C"}, {"slug", "c"}});
    map["categories"] = categories;
    Json shots = Json::array({" ", "s0"});
    for (int i = 1; i < 12; ++i) shots.push_back("s" + std::to_string(i));
    map["screenshots"] = shots;
    Json names = Json::array();
    for (int i = 0; i < 20; ++i) names.push_back(" n" + std::to_string(i) + " ");
    map["alternative_titles"] = names;
    map["episodes"] = Json::array({{{"title", "1"}, {"link", "l"}, {"quality", 720}}});

    const Json cache = compactAnimeCache(map);
    EXPECT_EQ(cache["full_story"].get<std::string>().size(), 12000u);
    EXPECT_FALSE(cache.contains("_recent_requires_hydration"));
    EXPECT_FALSE(cache.contains("chronology"));
    EXPECT_FALSE(cache.contains("extra"));
    // The first 24 elements, of which one is no map.
    ASSERT_EQ(cache["characters"].size(), 23u);
    EXPECT_EQ(cache["characters"][0], parse(R"({"name":"N0","image_url":"u"})"));
    EXPECT_EQ(cache["categories"].size(), 32u);
    EXPECT_EQ(cache["categories"][31], parse(R"({"id":32,"name":"C"})"));
    EXPECT_EQ(cache["screenshots"].size(), 8u);
    EXPECT_EQ(cache["screenshots"][0], "s0");
    EXPECT_EQ(cache["alternative_titles"].size(), 12u);
    EXPECT_EQ(cache["alternative_titles"][0], "n0");
    EXPECT_EQ(cache["episodes"], parse(R"([{"title":"1","link":"l"}])"));
    EXPECT_FALSE(cache.contains("episodes_count"));
}

TEST(AnimeCacheTest, LongEpisodeListsAskForTheFullRecord) {
    const auto episodes = [](int count, size_t titleLength) {
        Json list = Json::array();
        for (int i = 0; i < count; ++i) list.push_back({{"title", std::string(titleLength, 'e')}, {"link", "l"}});
        return list;
    };
    Json map = {{"id", 1}, {"episodes", episodes(160, 4)}};
    EXPECT_EQ(compactAnimeCache(map)["episodes"].size(), 160u);

    map["episodes"] = episodes(161, 4);
    Json cache = compactAnimeCache(map);
    EXPECT_FALSE(cache.contains("episodes"));
    EXPECT_EQ(cache["episodes_count"], 161);
    EXPECT_EQ(cache["_recent_requires_hydration"], true);

    // 150 episodes of 500 characters: more than 65,536 characters of JSON.
    map["episodes"] = episodes(150, 500);
    cache = compactAnimeCache(map);
    EXPECT_FALSE(cache.contains("episodes"));
    EXPECT_EQ(cache["episodes_count"], 150);
    EXPECT_EQ(cache["_recent_requires_hydration"], true);
    EXPECT_LE(dumpJsonText(cache).size(), 65536);

    // Cyrillic counts in characters, not bytes: 120 titles of 500 letters stay.
    Json cyrillic = Json::array();
    for (int i = 0; i < 120; ++i) cyrillic.push_back({{"title", QString(500, QChar(u'ж')).toStdString()}, {"link", "l"}});
    map["episodes"] = cyrillic;
    EXPECT_EQ(compactAnimeCache(map)["episodes"].size(), 120u);
}

TEST(AnimeCacheTest, CompactAlwaysWritesTheListsAndKeepsKeyOrder) {
    const Json cache = compactAnimeCache(parse(R"({"title": "T", "id": 1, "characters": "x", "full_story": 5,
        "episodes": [{"link": "l", "x": 1, "title": "t"}]})"));
    EXPECT_EQ(dumpJsonText(cache),
              R"({"id":1,"title":"T","full_story":"5","episodes":[{"link":"l","title":"t"}],"characters":[],)"
              R"("categories":[],"screenshots":[],"alternative_titles":[]})");
}

TEST(AnimeCacheTest, SizeCutKeepsACopiedCountWithoutAnEpisodeList) {
    // A map compacted before, read again: no episode list, but its count.
    Json map = {{"id", 1}, {"episodes_count", 200}, {"_recent_requires_hydration", true}};
    Json shots = Json::array();
    for (int i = 0; i < 8; ++i) shots.push_back(std::string(8300, 's'));
    map["screenshots"] = shots;
    Json cache = compactAnimeCache(map);
    EXPECT_EQ(cache["episodes_count"], 200);
    EXPECT_EQ(cache["_recent_requires_hydration"], true);

    // Without a count of its own the cut writes 0; a list's length wins over a copied count.
    map.erase("episodes_count");
    EXPECT_EQ(compactAnimeCache(map)["episodes_count"], 0);
    map["episodes_count"] = 200;
    map["episodes"] = Json::array({{{"title", "1"}, {"link", "l"}}});
    cache = compactAnimeCache(map);
    EXPECT_EQ(cache["episodes_count"], 1);
    EXPECT_FALSE(cache.contains("episodes"));
}

TEST(AnimeDetailsTest, QmlReadsTheRecordAsAGadget) {
    QQmlEngine engine;
    engine.globalObject().setProperty(QStringLiteral("anime"), engine.toScriptValue(sample()));
    const QJSValue result = engine.evaluate(QStringLiteral(
        "[anime.id, anime.title, anime.poster.trim(), anime.year === null, anime.episodes.length,"
        " anime.episodes[0].title, anime.characters[0].imageUrl === null, anime.categories[0].id,"
        " anime.chronology[0].postId, anime.screenshots.length, anime.rating, anime.episodeNumberTextCount].join('|')"));
    ASSERT_FALSE(result.isError()) << result.toString().toStdString();
    EXPECT_EQ(result.toString().toStdString(),
              "42|Альфа|https://api.example.invalid/uploads/p.jpg|true|1|Серия 1|true|7|55|1|8.5|1");
}

}  // namespace
}  // namespace quorvinel
