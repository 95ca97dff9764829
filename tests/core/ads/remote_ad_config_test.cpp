#include "core/ads/remote_ad_config.h"
#include "core/net/server_mirrors.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using Type = RemoteAdVariantType;

Json parseAdConfig(const char* text) { return Json::parse(text); }

TEST(RemoteAdConfigTest, KeySpellingsAndLooseValues) {
    struct Case { const char* json; const char* field; QString expected; };
    const auto item = [](const char* json) { return RemoteAdItem::fromJson(parseAdConfig(json), 0); };
    EXPECT_EQ(item(R"({"action_url":"https://x.test/a"})").link, "https://x.test/a");
    EXPECT_EQ(item(R"({"buttonUrl":"https://x.test/b","url":"https://x.test/c"})").link, "https://x.test/b") << "first key wins";
    EXPECT_EQ(item(R"({"buttonUrl":null,"url":"https://x.test/c"})").link, "https://x.test/c") << "null counts as missing";
    EXPECT_TRUE(item(R"({"auth_only":"YES","title":"t"})").requiresAuth);
    EXPECT_TRUE(item(R"({"guestOnly":1,"title":"t"})").guestsOnly);
    EXPECT_FALSE(item(R"({"guests_only":"off","title":"t"})").guestsOnly);
    EXPECT_EQ(item(R"({"cardType":" GAME_card ","title":"t"})").kind, "game_card");
    EXPECT_EQ(item(R"({"kind":"game","title":"t"})").buttonText, "Играть");
    EXPECT_EQ(item(R"({"kind":"news","title":"t"})").buttonText, "Открыть");
    EXPECT_EQ(item(R"({"cta_text":" Go ","title":"t"})").buttonText, "Go");

    struct Flag { Json value; bool fallback; bool expected; };
    const Flag flags[] = {{true, false, true}, {0, true, false}, {2.5, false, true}, {"On", false, true},
                          {"no", true, false}, {nullptr, true, true}, {Json::array(), true, false}};
    for (const Flag& f : flags) EXPECT_EQ(readRemoteAdFlag(f.value, f.fallback), f.expected) << f.value.dump();
}

TEST(RemoteAdConfigTest, SkipDelayAndItemMaximaAreLimited) {
    struct Case { const char* json; int config; int variant; };
    const Case cases[] = {
        {R"({"enabled":true,"skip":"12","ads":[{"url":"https://x.test"}]})", 12, 12},
        {R"({"enabled":true,"skip":90,"ads":[{"url":"https://x.test"}]})", 60, 60},
        {R"({"enabled":true,"skip":-5,"ads":[{"url":"https://x.test"}]})", 0, 0},
        {R"({"enabled":true,"skip":"x","ads":[{"url":"https://x.test"}]})", 8, 8},
        {R"({"enabled":true,"ads":[{"url":"https://x.test","skip_delay":"x"}]})", 8, 8},
        {R"({"enabled":true,"skip":3,"ads":[{"url":"https://x.test","skipDelaySeconds":5.7}]})", 3, 5},
    };
    for (const Case& c : cases) {
        const RemoteAdConfig config = RemoteAdConfig::fromJson(parseAdConfig(c.json), std::nullopt);
        EXPECT_EQ(config.skipDelaySeconds, c.config) << c.json;
        ASSERT_EQ(config.variants.size(), 1) << c.json;
        EXPECT_EQ(config.variants[0].skipDelaySeconds, c.variant) << c.json;
    }
    const RemoteAdVariant variant =
        RemoteAdVariant::fromJson(parseAdConfig(R"({"portraitMaxItems":0,"wideMaxItems":"9","maxItemsLandscape":4})"), 8, std::nullopt, 2);
    EXPECT_EQ(variant.portraitMaxItems, 1);
    EXPECT_EQ(variant.landscapeMaxItems, 4);
    EXPECT_EQ(variant.wideMaxItems, 6);
    EXPECT_EQ(variant.id, "variant_2");
    EXPECT_TRUE(variant.preferChrome);
}

TEST(RemoteAdConfigTest, VariantTypes) {
    struct Case { const char* json; std::optional<Type> defaultType; Type expected; };
    const char* items = R"("items":[{"title":"card"}])";
    const std::string withItemsWebUrl = std::string(R"({"webUrl":"https://x.test",)") + items + "}";
    const std::string withItemsUrl = std::string(R"({"url":"https://x.test",)") + items + "}";
    const std::string untypedItems = std::string("{") + items + "}";
    const Case cases[] = {
        {R"({"type":"Game_Promo"})", std::nullopt, Type::GameTeaser},
        {R"({"mode":"native"})", std::nullopt, Type::NativeTeaser},
        {R"({"variant_type":"html"})", Type::TvNative, Type::Webview},
        {R"({"type":"native_tv"})", std::nullopt, Type::TvNative},
        {withItemsWebUrl.c_str(), std::nullopt, Type::NativeTeaser},
        {withItemsUrl.c_str(), std::nullopt, Type::Webview},
        {untypedItems.c_str(), Type::TvNative, Type::TvNative},
        {R"({"type":"carousel"})", std::nullopt, Type::Webview},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemoteAdVariant::fromJson(parseAdConfig(c.json), 8, c.defaultType, 0).type, c.expected) << c.json;
}

TEST(RemoteAdConfigTest, OnlyHttpLinksLeaveTheConfiguration) {
    const QString base = ServerMirrors::instance().normalizeSiteUrl(QStringLiteral("/x")).chopped(2);
    struct Case { Json value; QString expected; };
    const Case cases[] = {
        {"", ""},
        {"  https://promo.example.test/a?b=1 ", "https://promo.example.test/a?b=1"},
        {"/uploads/ad.png", base + "/uploads/ad.png"},
        {"app://open/profile", ""},
        {"data:image/png;base64,AAAA", ""},
        {"javascript:alert(1)", ""},
        {"JavaScript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"about:blank", ""},
        {"http://[broken", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(normalizeRemoteAdLink(c.value), c.expected) << c.value.dump();
}

TEST(RemoteAdConfigTest, WhatMayBeShown) {
    const Json file = parseAdConfig(R"({
        "enabled": "1",
        "rotation": "RANDOM",
        "ads": [
            {"id": "web", "url": "https://x.test/page"},
            "not an object",
            {"id": "cards", "type": "native", "items": [
                {"badge": "only a badge"},
                {"action": "open_wheel"},
                {"title": "guests", "guests_only": true},
                {"title": "members", "requiresAuth": true},
                7
            ]},
            {"id": "off", "enabled": false, "url": "https://x.test/off"},
            {"id": "empty web", "type": "web"}
        ]})");
    const RemoteAdConfig config = RemoteAdConfig::fromJson(file, std::nullopt);
    EXPECT_TRUE(config.enabled);
    EXPECT_TRUE(config.randomRotation);
    ASSERT_EQ(config.variants.size(), 4) << "non-object elements are skipped, the rest kept";
    EXPECT_EQ(config.variants[1].index, 2);
    const RemoteAdVariant& cards = config.variants[1];
    ASSERT_EQ(cards.items.size(), 3) << "an item with only a badge is dropped";
    EXPECT_EQ(cards.items[0].index, 1);

    struct Row { bool signedIn; QStringList visibleTitles; QStringList active; };
    const Row rows[] = {
        {false, {"", "guests"}, {"web", "cards"}},
        {true, {"", "members"}, {"web", "cards"}},
    };
    for (const Row& row : rows) {
        QStringList titles, active;
        for (const RemoteAdItem& item : cards.visibleItemsFor(row.signedIn)) titles << item.title;
        for (const RemoteAdVariant& variant : config.activeVariantsFor(row.signedIn)) active << variant.id;
        EXPECT_EQ(titles, row.visibleTitles) << row.signedIn;
        EXPECT_EQ(active, row.active) << row.signedIn;
    }

    // A file without "enabled" (or its spellings) shows nothing.
    const RemoteAdConfig disabled = RemoteAdConfig::fromJson(parseAdConfig(R"({"ads":[{"url":"https://x.test"}]})"), std::nullopt);
    EXPECT_TRUE(disabled.activeVariantsFor(false).isEmpty());
    // A guests-only card alone: the variant stops being showable once signed in.
    const RemoteAdVariant guests =
        RemoteAdVariant::fromJson(parseAdConfig(R"({"type":"teaser","items":[{"title":"g","guestOnly":"true"}]})"), 8, std::nullopt, 0);
    EXPECT_TRUE(guests.isShowableFor(false));
    EXPECT_FALSE(guests.isShowableFor(true));
}

TEST(RemoteAdConfigTest, AFileWithoutAListIsOneVariant) {
    const RemoteAdConfig single =
        RemoteAdConfig::fromJson(parseAdConfig(R"({"enabled":true,"url":"https://x.test/page","title":"Ad"})"), std::nullopt);
    ASSERT_EQ(single.variants.size(), 1);
    EXPECT_EQ(single.variants[0].id, "variant_0");
    EXPECT_EQ(single.variants[0].type, Type::Webview);
    // Kept only when showable; a TV file's untyped variant needs a visible card.
    EXPECT_TRUE(RemoteAdConfig::fromJson(parseAdConfig(R"({"enabled":true,"url":"https://x.test"})"), Type::TvNative).variants.isEmpty());
    struct Bad { Json value; };
    for (const Json& bad : {Json::array({1, 2}), Json(""), Json(nullptr), parseAdConfig(R"({"ads":"x","enabled":true})")}) {
        EXPECT_TRUE(RemoteAdConfig::fromJson(bad, std::nullopt).activeVariantsFor(false).isEmpty()) << bad.dump();
    }
}

TEST(RemoteAdConfigTest, ConfigurationFilesPerPlacement) {
    using enums::RemoteAdPlacement;
    const QString b = QStringLiteral("https://base.test");
    EXPECT_EQ(remoteAdConfigUrls(RemoteAdPlacement::Desktop, b),
              QStringList({b + "/bannerap-desktop.json", b + "/bannerap-decktop.json"}));
    EXPECT_EQ(remoteAdConfigUrls(RemoteAdPlacement::Mobile, b), QStringList({b + "/bannerap-mobile.json", b + "/bannerap.json"}));
    EXPECT_EQ(remoteAdConfigUrls(RemoteAdPlacement::Tv, b), QStringList({b + "/bannerap-tv.json"}));
}

}  // namespace
}  // namespace quorvinel
