#include "core/apiclient/api_exception.h"
#include "core/profile/pinned_favorite_entry.h"
#include "core/profile/profile_api.h"
#include "core/profile/profile_favorites.h"
#include "core/profile/profile_json_readers.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

namespace quorvinel {
namespace {

Json map(const char* text) { return parseJson(QByteArray(text)); }

TEST(ProfileFlexibleReadersTest, TheFirstPresentKeyDecides) {
    struct Row {
        const char* json;
        std::optional<qint64> integer;
        bool flag;  // readFlexibleBool, fallback false
        const char* text;
    };
    const Row rows[] = {
        {R"({"a":12.9})", 12, true, "12.9"},
        {R"({"a":"12.9"})", std::nullopt, false, "12.9"},
        {R"({"a":" 25 "})", 25, false, "25"},
        {R"({"a":-3})", -3, true, "-3"},
        {R"({"a":2})", 2, true, "2"},
        {R"({"a":"2"})", 2, false, "2"},
        {R"({"a":"Selected "})", std::nullopt, true, "Selected"},
        {R"({"a":"ENABLED"})", std::nullopt, true, "ENABLED"},
        {R"({"a":"no"})", std::nullopt, false, "no"},
        {R"({"a":true})", std::nullopt, true, "true"},
        {R"({"a":null,"b":"7"})", 7, false, "7"},           // a null passes on
        {R"({"a":[1],"b":"7"})", std::nullopt, false, "[1]"},  // a list decides
        {R"({"a":0})", 0, false, "0"},
        {R"({})", std::nullopt, false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        const Json m = map(row.json);
        EXPECT_EQ(readFlexibleIntOrNull(m, {"a", "b"}), row.integer);
        EXPECT_EQ(readFlexibleInt(m, {"a", "b"}, 99), row.integer.value_or(99));
        EXPECT_EQ(readFlexibleBool(m, {"a", "b"}), row.flag);
        EXPECT_EQ(readFlexibleText(m, {"a", "b"}), QString::fromUtf8(row.text));
    }
    EXPECT_TRUE(readFlexibleBool(map("{}"), {"a"}, true));
    EXPECT_EQ(asJsonMap(map(R"([1])")), Json::object());
    EXPECT_EQ(parseProfileFavoritesActiveTab(Json(" Character ")), ProfileFavoritesActiveTab::Characters);
    EXPECT_EQ(parseProfileFavoritesActiveTab(Json()), ProfileFavoritesActiveTab::Anime);
}

TEST(ProfileFavoritesReplyTest, FailureMessagesAndPayloads) {
    struct Row {
        const char* reply;
        const char* message;  // nullptr: succeeds
    };
    const Row rows[] = {
        {R"({"status":"OK"})", nullptr},
        {R"({"status":" Success "})", nullptr},
        {R"({"result":{"code":"limit_reached","message":"Лимит"}})", "limit_reached: Лимит"},
        {R"({"status":"error","result":{"code":"x","message":"x"}})", "x"},
        {R"({"status":"error","message":"outer","result":{"code":"c","error":"inner"}})", "c: outer"},
        {R"({"status":"error","result":{"error":"inner"}})", "inner"},
        {R"({"status":"error","result":"plain text"})", "plain text"},
        {R"({"status":"error"})", "fallback"},
        {R"({})", "fallback"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        try {
            ensureFavoritesReplySucceeded(map(row.reply), "fallback", "getUserProfileFavorites");
            EXPECT_EQ(row.message, nullptr);
        } catch (const ApiException& e) {
            ASSERT_NE(row.message, nullptr) << e.message().toStdString();
            EXPECT_EQ(e.message(), QString::fromUtf8(row.message));
            EXPECT_EQ(e.method(), "getUserProfileFavorites");
        }
    }
    const Json unwrapped = unwrapFavoritesPayload(map(R"({"user_id":3,"favorites":{"active_tab":"characters"}})"));
    EXPECT_EQ(unwrapped, map(R"({"user_id":3,"favorites":{"active_tab":"characters"},"active_tab":"characters"})"));
    EXPECT_EQ(unwrapFavoritesPayload(map(R"({"state":5,"user_id":3})")), map(R"({"state":5,"user_id":3})"));
    EXPECT_EQ(unwrapFavoritesPayload(Json("x")), Json::object());
}

TEST(ProfileFavoritesRecordsTest, ReadsTheCollection) {
    const Json payload = normalizeFavoritesImages(map(R"({
        "user_id":"4", "favorites_tab":"Characters", "visible":"0", "reason":"Только друзьям",
        "anime_items":[
            {"news_id":"1001","name":" Title ","image":"/uploads/fotos/title-1001.png","sort":"2","can_remove":"no"},
            {"post_id":1002,"title":""},
            {"post_id":0,"title":"no id"},
            "not a map"],
        "characters":[
            {"post":{"post_id":1003,"title":"Anime","poster":"p.png"},"character":{"name":"Kira","index":1},"image":""},
            {"post_id":1003,"character_name":"Keyed","character_key":"k-1"},
            {"post_id":1003,"character_name":"Nothing"},
            {"post_id":1004,"character_name":"Nested","character_index":0,"character":{"avatar_url":"a.webp"}}],
        "limits":{"anime":7}, "counts":{"characters":"3"}, "owner":1
    })"));
    const ProfileFavorites f = ProfileFavorites::fromJson(payload);
    EXPECT_EQ(f.userId, 4);
    EXPECT_EQ(f.activeTab, ProfileFavoritesActiveTab::Characters);
    EXPECT_FALSE(f.canView);
    EXPECT_EQ(f.reason, "Только друзьям");
    EXPECT_TRUE(f.isOwner);
    ASSERT_EQ(f.anime.size(), 1);
    EXPECT_EQ(f.anime[0].postId, 1001);
    EXPECT_EQ(f.anime[0].title, "Title");
    EXPECT_TRUE(f.anime[0].posterUrl.endsWith("/uploads/fotos/title-1001.png")) << f.anime[0].posterUrl.toStdString();
    EXPECT_TRUE(f.anime[0].posterUrl.startsWith("http"));
    EXPECT_EQ(f.anime[0].position, 2);
    EXPECT_FALSE(f.anime[0].canRemove);
    ASSERT_EQ(f.characters.size(), 3) << "the one without index, key and id is dropped";
    EXPECT_EQ(f.characters[0].characterIndex, 1);
    EXPECT_EQ(f.characters[0].postId, 1003);
    EXPECT_EQ(f.characters[0].animeTitle, "Anime");
    EXPECT_EQ(f.characters[0].animePosterUrl, "p.png");
    EXPECT_EQ(f.characters[1].characterIndex, -1);
    EXPECT_EQ(f.characters[1].identityKey(), "k-1");
    EXPECT_TRUE(f.characters[2].characterImage.endsWith("/uploads/fotos/a.webp"));
    EXPECT_EQ(f.characters[0].identityKey(), "1003:1");
    EXPECT_EQ(f.limits, (ProfileFavoritesLimits{7, 4, 0, 3})) << "the list under \"characters\" gives the fallback";

    EXPECT_EQ(ProfileFavoritesLimits::fromJson(map(R"({"anime":[],"anime_limit":7})")).animeLimit, 5);
    EXPECT_EQ(ProfileFavoritesLimits::fromJson(map(R"({"anime":"7"})")).animeLimit, 7);
}

TEST(ProfileFavoritesRecordsTest, ReadsTheToggleSelection) {
    struct Row {
        const char* payload;
        std::vector<qint64> indices;
        std::vector<QString> keys;
        bool hasSelection;
    };
    const Row rows[] = {
        {R"({"characters":[{"character_index":2}]})", {2}, {}, true},
        {R"({"items":[{"character_index":2}]})", {}, {}, true},
        {R"({"items":[{"character_index":"3","selected":"yes","character_id":"15"}]})", {3}, {"15"}, true},
        {R"({"character_indices":[1,"2",-1,1,null,"x",2.7]})", {1, 2}, {}, true},
        {R"({"selected_keys":["15"," key-a ",{"id":"key-b"},""]})", {}, {"key-a", "key-b"}, true},
        {R"({"favorite":true})", {}, {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.payload);
        const FavoriteCharacterToggleResult r = FavoriteCharacterToggleResult::fromJson(map(row.payload));
        EXPECT_EQ(r.selectedIndices.items, row.indices);
        EXPECT_EQ(r.selectedKeys.items, row.keys);
        EXPECT_EQ(r.hasSelection, row.hasSelection);
    }
    const auto r = FavoriteCharacterToggleResult::fromJson(
        map(R"({"is_favorite":"1","entity_key":"e","selected_count":"2","characters_limit":4})"));
    EXPECT_TRUE(r.favorite);
    EXPECT_EQ(r.characterKey, "e");
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.limit, 4);
}

TEST(PinnedFavoriteEntryTest, ReadsCardsOfEveryShape) {
    const PinnedFavoriteEntry a = PinnedFavoriteEntry::fromJson(normalizePostCardJson(
        map(R"({"id":"12","name":"  ","ep_total":"abc","ep_watched":"3","list_type_label":" Смотрю "})")));
    EXPECT_EQ(a.postId, 12);
    EXPECT_EQ(a.title, "Без названия");
    EXPECT_EQ(a.epTotal, 0);
    EXPECT_EQ(a.epWatched, 3);
    EXPECT_EQ(a.listTypeLabel, "Смотрю");
    EXPECT_TRUE(a.needsPoster());

    const PinnedFavoriteEntry b = PinnedFavoriteEntry::fromJson(
        normalizePostCardJson(map(R"({"post_id":5,"title":"T","xfields":"poster|/uploads/p.png||x|y"})")));
    EXPECT_TRUE(b.posterUrl.endsWith("/uploads/p.png"));
    EXPECT_FALSE(b.needsPoster());
    EXPECT_EQ(b.epTotal, std::nullopt);
    EXPECT_EQ(b.withPoster("x").posterUrl, "x");
    EXPECT_EQ(b.withPoster("x").title, "T");

    const PinnedFavoriteEntry empty = PinnedFavoriteEntry::fromJson(normalizePostCardJson(Json::object()));
    EXPECT_EQ(empty.postId, 0);
    EXPECT_FALSE(empty.needsPoster());
}

TEST(PinnedFavoriteEntryTest, PosterLinks) {
    EXPECT_EQ(normalizePosterLink("@//cdn.example.org/p.png"), "https://cdn.example.org/p.png");
    EXPECT_EQ(normalizePosterLink("MAILTO:a@b.org"), "");
    EXPECT_EQ(normalizePosterLink("someone@example.org"), "");
    EXPECT_EQ(normalizePosterLink("https://cdn.example.org/p.png"), "https://cdn.example.org/p.png");
    EXPECT_EQ(normalizePosterLink("  "), "");
    EXPECT_TRUE(normalizePosterLink("/uploads/p.png").endsWith("/uploads/p.png"));
    EXPECT_TRUE(normalizePosterLink("uploads/p.png").endsWith("/uploads/p.png"));
    EXPECT_TRUE(normalizePosterLink("uploads/p.png").startsWith("http"));
}

TEST(FavoritesCompletionRulesTest, MatchesTitleCharacters) {
    const QStringList names = {"Kira Yamato", "Lacus", "lacus", "Athrun"};
    const QStringList images = {"https://site.org/uploads/Kira.png", "", "/img/l2.png", "athrun.webp"};
    const auto match = [&](const char* name, const char* image, qint64 index) {
        return matchTitleCharacterIndex(
            name, image, index, int(names.size()), [&](int i) { return names[i]; }, [&](int i) { return images[i]; });
    };
    EXPECT_EQ(match("  KIRA   yamato", "", 9), 0) << "out of range: the one name match";
    EXPECT_EQ(match("Lacus", "", -1), std::nullopt) << "two characters of that name";
    EXPECT_EQ(match("Lacus", "", 2), 2) << "the wanted index matches";
    EXPECT_EQ(match("", "/uploads/kira.png?v=2", -1), 0) << "same path on another address";
    EXPECT_EQ(match("", "kira.png", -1), 0) << "one ends with the other";
    EXPECT_EQ(match("Athrun", "b.png", 3), std::nullopt);
    EXPECT_EQ(match("", "", 0), std::nullopt);

    EXPECT_EQ(normalizeImagePath(" HTTPS://Site.org//uploads\\\\A.PNG?x=1#f "), "/uploads/a.png");
    EXPECT_EQ(normalizeImagePath("/uploads/a.png"), "/uploads/a.png");
    EXPECT_EQ(normalizeImagePath(""), "");
    EXPECT_EQ(normalizeCharacterName(" Kira \t Yamato "), "kira yamato");
}

}  // namespace
}  // namespace quorvinel
