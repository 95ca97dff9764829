#include "core/values/json_value_readers.h"
#include "core/voiceover/kodik_catalog.h"
#include "core/voiceover/kodik_json_readers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

Json parse(const char* text) { return Json::parse(text); }

TEST(KodikCatalogReaders, ReadKodikIntTable) {
    struct Case {
        Json value;
        qint64 fallback;
        qint64 expected;
    };
    const Case cases[] = {
        {Json(7), 0, 7},
        {Json(2.5), 0, 3},
        {Json(2.4), 0, 2},
        {Json(-2.5), 0, -3},
        {Json("-3"), 0, -3},
        {Json(" 42 "), 0, 42},
        {Json("12abc"), 0, 12},
        {Json("12 серий"), 0, 12},
        {Json("1-3"), 0, 1},
        {Json("нет"), 9, 9},
        {Json(), 4, 4},
        {Json(true), 5, 5},
        {parse("[8]"), 0, 8},
        {Json(std::numeric_limits<double>::quiet_NaN()), 6, 6},
        {Json(1e300), 6, 6},
        {Json(-1e300), 6, 6},
        {Json(std::numeric_limits<double>::infinity()), 6, 6},
        {Json(std::uint64_t(18446744073709551615ULL)), 6, 6},
        {Json("99999999999999999999"), 6, 6},
        {Json("x99999999999999999999"), 6, 6},
        {Json(std::int64_t(9007199254740993LL)), 0, 9007199254740993LL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readKodikInt(c.value, c.fallback), c.expected) << c.value.dump();
    }
}

TEST(KodikCatalogReaders, ToIntOrNullTable) {
    EXPECT_EQ(toIntOrNull(Json(2.5)), 3);
    EXPECT_EQ(toIntOrNull(Json(2.4)), 2);
    EXPECT_EQ(toIntOrNull(Json(-2.5)), -3);
    EXPECT_EQ(toIntOrNull(Json(" 17 ")), 17);
    EXPECT_EQ(toIntOrNull(Json(11)), 11);
    EXPECT_EQ(toIntOrNull(Json("12abc")), std::nullopt);
    EXPECT_EQ(toIntOrNull(Json(true)), std::nullopt);
    EXPECT_EQ(toIntOrNull(Json()), std::nullopt);
    EXPECT_EQ(toIntOrNull(Json(std::numeric_limits<double>::quiet_NaN())), std::nullopt);
    EXPECT_EQ(toIntOrNull(Json(1e300)), std::nullopt);
    EXPECT_EQ(toIntOrNull(Json("99999999999999999999")), std::nullopt);
}

TEST(KodikCatalogReaders, ReadKodikBoolTable) {
    EXPECT_TRUE(readKodikBool(Json("yes")));
    EXPECT_TRUE(readKodikBool(Json(" TRUE ")));
    EXPECT_TRUE(readKodikBool(Json("1")));
    EXPECT_TRUE(readKodikBool(Json(1)));
    EXPECT_TRUE(readKodikBool(Json(2)));
    EXPECT_TRUE(readKodikBool(Json(0.5)));
    EXPECT_TRUE(readKodikBool(Json(true)));
    EXPECT_FALSE(readKodikBool(Json("on")));
    EXPECT_FALSE(readKodikBool(Json("2")));
    EXPECT_FALSE(readKodikBool(Json("no")));
    EXPECT_FALSE(readKodikBool(Json(0)));
    EXPECT_FALSE(readKodikBool(Json()));
    EXPECT_FALSE(readKodikBool(parse("[1]")));
}

TEST(KodikCatalogReaders, StringListsAndNumberRuns) {
    EXPECT_EQ(readKodikStringList(parse(R"([" 720 ", 1080, "720", "", null])")), QStringList({"720", "1080"}));
    EXPECT_EQ(readKodikStringList(parse(R"(["a","b","c"])"), 2), QStringList({"a", "b"}));
    EXPECT_TRUE(readKodikStringList(Json("720")).isEmpty());
    EXPECT_EQ(positiveNumbersIn(Json("Серии 0-3, 12")), QList<qint64>({3, 12}));
    EXPECT_EQ(positiveNumbersIn(Json(7)), QList<qint64>({7}));
    EXPECT_TRUE(positiveNumbersIn(Json()).isEmpty());
    EXPECT_EQ(positiveNumbersIn(Json("1 99999999999999999999 2")), QList<qint64>({1, 2}));
}

TEST(KodikCatalogEpisode, EndsAndLabelsTable) {
    struct Case {
        const char* json;
        qint64 number;
        qint64 lastNumber;
        const char* rangeLabel;
    };
    const Case cases[] = {
        {R"({"episode": "12", "episode_end": 14})", 12, 14, "12-14"},
        {R"({"episode": 5, "episode_end": 3})", 5, 5, "5"},
        {R"({"episode": 5, "episode_end": 3, "to_episode": 8})", 5, 8, "5-8"},
        {R"({"episode": 1, "title": "Серии 1-3"})", 1, 3, "1-3"},
        {R"({"episode": 2, "title": "Серия 5"})", 2, 2, "2"},
        {R"({"episode": "1-3"})", 1, 3, "1-3"},
        {R"({"episode": 1, "episode_end": 20000})", 1, 10000, "1-10000"},
        {R"({"number": 0})", 1, 1, "1"},
        {R"({"episode": 20000})", 10000, 10000, "10000"},
        {R"({"episode": 3, "label": "Спецвыпуск"})", 3, 3, "Спецвыпуск"},
        {R"({"episode": null, "number": 4})", 4, 4, "4"},
    };
    for (const Case& c : cases) {
        const KodikEpisode episode = KodikEpisode::fromJson(parse(c.json));
        EXPECT_EQ(episode.number, c.number) << c.json;
        EXPECT_EQ(episode.lastNumber, c.lastNumber) << c.json;
        EXPECT_EQ(episode.rangeLabel(), QString::fromUtf8(c.rangeLabel)) << c.json;
    }
    const KodikEpisode full = KodikEpisode::fromJson(parse(
        R"({"episode": 2, "name": "Имя", "url": "https://a.example/l", "iframe_url": "https://a.example/p",
            "screenshots": ["1","2","3","4","5","6"]})"));
    EXPECT_EQ(full.title, "Имя");
    EXPECT_EQ(full.label(), "Имя");
    EXPECT_EQ(full.link, "https://a.example/l");
    EXPECT_EQ(full.playerUrl, "https://a.example/p");
    EXPECT_EQ(full.screenshots.size(), 5);
}

TEST(KodikCatalogEpisode, ClientBuiltEntriesCoverTheirOwnNumber) {
    KodikEpisode made;
    made.number = 5;
    made.lastNumber = 0;
    EXPECT_EQ(made.rangeLabel(), "5");
    EXPECT_EQ(made.label(), "5 серия");
    EXPECT_TRUE(made.containsNumber(5));
    EXPECT_FALSE(made.containsNumber(0));
    EXPECT_FALSE(made.containsNumber(6));
    const KodikEpisode range = KodikEpisode::fromJson(parse(R"({"episode": 12, "episode_end": 14})"));
    EXPECT_TRUE(range.containsNumber(13));
    EXPECT_FALSE(range.containsNumber(15));
}

TEST(KodikCatalogSeason, MapsOfSeasonsAndEpisodes) {
    const KodikTranslation translation = KodikTranslation::fromJson(parse(R"({
        "id": 610, "type": "voice",
        "seasons": {
            "2": {"episodes": {"7": "https://p.example/7", "3": {"player_url": "https://p.example/3"},
                               "1": {"episode": 9}}},
            "1": {"season": 4, "title": "Четвёртый"},
            "x": "not a map",
            "0": {}
        }})"));
    ASSERT_EQ(translation.seasons.size(), 3);
    EXPECT_EQ(translation.seasons[0].number, 1);  // "0" clamps to 1
    EXPECT_EQ(translation.seasons[1].number, 2);
    EXPECT_EQ(translation.seasons[2].number, 4);  // its own "season" key stays
    EXPECT_EQ(translation.seasons[2].title, "Четвёртый");
    const KodikSeason& second = translation.seasons[1];
    ASSERT_EQ(second.episodes.size(), 3);
    EXPECT_EQ(second.episodes[0].number, 3);
    EXPECT_EQ(second.episodes[1].number, 7);
    EXPECT_EQ(second.episodes[1].playerUrl, "https://p.example/7");
    EXPECT_EQ(second.episodes[2].number, 9);
    EXPECT_EQ(second.episodeCount, 3);
    EXPECT_EQ(translation.seasonNumbered(2), &translation.seasons[1]);
    EXPECT_EQ(translation.seasonNumbered(3), nullptr);
    EXPECT_EQ(second.episodeContaining(7), &second.episodes[1]);
    EXPECT_EQ(KodikSeason::fromJson(parse(R"({"season": 5000, "episode_count": "24"})")).number, 1000);
    EXPECT_EQ(KodikSeason::fromJson(parse(R"({"season": 5000, "episode_count": "24"})")).episodeCount, 24);
}

TEST(KodikCatalogTranslation, FieldsQualitiesAndTitles) {
    const KodikTranslation t = KodikTranslation::fromJson(parse(R"({
        "translation_id": 610, "title": "", "translation_type": null, "type": "subtitles",
        "quality": "480", "qualities": [" 720 ", 1080, "720", "", null, "480"],
        "episodes_count": 20000, "last_season": 0, "is_default": "yes", "api_link": "https://a.example/x",
        "link": "https://b.example/y"})"));
    EXPECT_EQ(t.id, "610");
    EXPECT_EQ(t.title, "");  // a present empty text is kept
    EXPECT_EQ(t.type, "subtitles");
    EXPECT_EQ(t.qualities, QStringList({"480", "720", "1080"}));
    EXPECT_EQ(t.episodeCount, 10000);
    EXPECT_EQ(t.lastSeason, 1);
    EXPECT_TRUE(t.isDefault);
    EXPECT_EQ(t.numericId(), 610);
    EXPECT_EQ(t.apiOrBaseLink(), "https://a.example/x");
    EXPECT_EQ(t.playerUrl, "");
    EXPECT_TRUE(t.isSubtitleType());
    EXPECT_EQ(t.displayTitle(), "Субтитры #610");

    KodikTranslation bare;
    EXPECT_EQ(bare.type, "voice");
    EXPECT_EQ(bare.displayTitle(), "Kodik");
    bare.id = "611";
    EXPECT_EQ(bare.displayTitle(), "Озвучка #611");
    bare.type = "SUBtitles";
    bare.id.clear();
    EXPECT_EQ(bare.displayTitle(), "Субтитры");
    EXPECT_EQ(KodikTranslation::fromJson(parse(R"({"id": "abc"})")).numericId(), std::nullopt);
    EXPECT_EQ(KodikTranslation::fromJson(parse(R"({"id": "0"})")).numericId(), std::nullopt);
    EXPECT_EQ(KodikTranslation::fromJson(parse(R"({})")).type, "voice");
    EXPECT_EQ(KodikTranslation::fromJson(parse(R"({"type": ""})")).type, "");
    EXPECT_FALSE(KodikTranslation::fromJson(parse(R"({"is_default": "on"})")).isDefault);
    EXPECT_TRUE(KodikTranslation::fromJson(parse(R"({"is_default": null, "is_current": 2})")).isDefault);
}

TEST(KodikCatalogRecord, TranslationsItemsAndDrops) {
    const KodikCatalog fromItems = KodikCatalog::fromJson(parse(R"({
        "anime_id": "42", "kodik_url": " https://k.example/serial/1 ", "uid": "abc123", "has_kodik_token": 1,
        "items": [{"id": 1, "player_url": "https://k.example/1"}, {"id": 2}, {"id": 3, "seasons": [{"season": 1}]},
                  "text", 5, null],
        "qualities": ["720", "720"], "generated_at": 1700000000.4})"));
    EXPECT_EQ(fromItems.postId, 42);
    EXPECT_EQ(fromItems.playerLink, "https://k.example/serial/1");
    EXPECT_EQ(fromItems.uid, "abc123");
    EXPECT_TRUE(fromItems.hasKodikToken);
    ASSERT_EQ(fromItems.translations.size(), 2);
    EXPECT_EQ(fromItems.translations[0].id, "1");
    EXPECT_EQ(fromItems.translations[1].id, "3");
    EXPECT_EQ(fromItems.qualities, QStringList({"720"}));
    EXPECT_EQ(fromItems.generatedAt, 1700000000);

    // "translations" wins over "items", even when it is not a list.
    EXPECT_TRUE(KodikCatalog::fromJson(parse(R"({"translations": "x", "items": [{"player_url": "p"}]})")).isEmpty());
    EXPECT_FALSE(KodikCatalog::fromJson(parse(R"({"translations": null, "items": [{"player_url": "p"}]})")).isEmpty());
    EXPECT_TRUE(KodikCatalog::fromJson(Json::object()).isEmpty());
    EXPECT_TRUE(KodikCatalog::fromJson(Json("not a map")).isEmpty());
}

KodikWatchProgress progressAt(std::optional<qint64> episode, std::optional<qint64> season = std::nullopt) {
    KodikWatchProgress progress;
    progress.episode = episode;
    progress.season = season;
    return progress;
}

TEST(KodikCatalogLookups, TranslationForAProgressRecord) {
    const KodikCatalog catalog = KodikCatalog::fromJson(parse(R"({"translations": [
        {"id": "610", "title": "Студия А", "player_url": "p"},
        {"id": "611", "title": "Студия Б", "player_url": "p", "is_default": true},
        {"id": "x", "title": "", "type": "subtitles", "player_url": "p"}]})"));
    KodikWatchProgress progress;
    EXPECT_EQ(catalog.translationFor(progress), &catalog.translations[1]);
    progress.translationId = 610;
    EXPECT_EQ(catalog.translationFor(progress), &catalog.translations[0]);
    progress.translationId = 999;
    progress.translationTitle = "  субтитры #X ";
    EXPECT_EQ(catalog.translationFor(progress), &catalog.translations[2]);
    EXPECT_EQ(KodikCatalog().translationFor(progress), nullptr);
}

TEST(KodikCatalogLookups, EpisodeLabelsAndScreenshots) {
    EXPECT_EQ(episodeNumberLabel(progressAt(std::nullopt)), "Фильм");
    EXPECT_EQ(episodeNumberLabel(progressAt(0)), "Фильм");
    EXPECT_EQ(episodeNumberLabel(progressAt(3)), "3 серия");
    KodikWatchProgress titled = progressAt(3);
    titled.episodeTitle = " Финал ";
    EXPECT_EQ(episodeDisplayLabel(titled), "Финал");

    const KodikCatalog catalog = KodikCatalog::fromJson(parse(R"({"translations": [
        {"id": 1, "seasons": [{"season": 1, "episodes": [{"episode": 1, "episode_end": 3}]}]},
        {"id": 2, "seasons": [{"season": 2, "episodes": [{"episode": 2, "title": "Вторая", "screenshots": [" ", "s2.jpg"]}]}]}
    ]})"));
    const KodikTranslation* first = &catalog.translations[0];
    const KodikTranslation* second = &catalog.translations[1];
    EXPECT_EQ(catalogEpisodeTitle(first, progressAt(2)), "1-3 серия");
    EXPECT_EQ(catalogEpisodeTitle(first, progressAt(7)), "7 серия");
    EXPECT_EQ(catalogEpisodeTitle(nullptr, progressAt(std::nullopt)), "Фильм");
    EXPECT_EQ(catalogEpisodeTitle(second, progressAt(2, 2)), "Вторая");

    KodikWatchProgress stored = progressAt(2, 2);
    stored.screenshotUrl = " own.jpg ";
    EXPECT_EQ(catalogEpisodeScreenshot(second, stored), "s2.jpg");
    EXPECT_EQ(catalogEpisodeScreenshot(first, stored), "own.jpg");
    stored.screenshotUrl.clear();
    EXPECT_EQ(catalogEpisodeScreenshotAnyTranslation(catalog, stored, first), "s2.jpg");
    EXPECT_EQ(catalogEpisodeScreenshotAnyTranslation(catalog, progressAt(std::nullopt), first), "");

    EXPECT_TRUE(isAutoQualityLabel(" Auto "));
    EXPECT_TRUE(isAutoQualityLabel("АВТО"));
    EXPECT_TRUE(isAutoQualityLabel(""));
    EXPECT_FALSE(isAutoQualityLabel("720"));
}

TEST(KodikCatalogLookups, VoiceOverLinkCandidatesInOrderAndNormalised) {
    KodikEpisode episode;
    episode.playerUrl = QStringLiteral("//kodik-player.invalid/seria/5/h/720p");
    episode.link = QStringLiteral("javascript:alert(1)");
    KodikTranslation translation;
    translation.apiBaseLink = QStringLiteral("https://kodik-player.invalid/api");
    translation.baseLink = QStringLiteral("[video=https://kodik-player.invalid/base]");
    translation.playerUrl = QStringLiteral("https://kodik-player.invalid/player");
    const QStringList candidates =
        voiceOverLinkCandidates(&episode, &translation, QStringLiteral("https://kodik-player.invalid/catalog"),
                                QStringLiteral("https://kodik-player.invalid/own"));
    const QStringList expected{QStringLiteral("https://kodik-player.invalid/seria/5/h/720p"),
                               QStringLiteral("javascript:alert(1)"),
                               QStringLiteral("https://kodik-player.invalid/api"),
                               QStringLiteral("https://kodik-player.invalid/base"),
                               QStringLiteral("https://kodik-player.invalid/player"),
                               QStringLiteral("https://kodik-player.invalid/catalog"),
                               QStringLiteral("https://kodik-player.invalid/own")};
    EXPECT_EQ(candidates, expected);
    // Without an episode or translation their places stay, empty.
    const QStringList bare = voiceOverLinkCandidates(nullptr, nullptr, {}, QStringLiteral("https://x.invalid/own"));
    ASSERT_EQ(bare.size(), 7);
    EXPECT_TRUE(bare[0].isEmpty() && bare[4].isEmpty());
    EXPECT_EQ(bare[6], QStringLiteral("https://x.invalid/own"));
}

}  // namespace
}  // namespace quorvinel
