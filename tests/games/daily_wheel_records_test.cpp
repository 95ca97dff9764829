#include "games/wheel/daily_wheel_api.h"
#include "games/wheel/daily_wheel_state.h"
#include "games/wheel/daily_wheel_values.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

namespace quorvinel {
namespace {

Json parse(const char* text) { return Json::parse(text); }

TEST(DailyWheelReaders, IntegersDecimalsAndFlags) {
    struct IntCase {
        const char* json;
        qint64 expected;
    };
    const IntCase ints[] = {
        {R"(4)", 4},
        {R"(" 4 ")", 4},
        {R"("-12")", -12},
        {R"("+5")", 5},  // an optional sign, as a decimal integer allows
        {R"(4.0)", 0},   // the number's text form is "4.0"
        {R"(3.0)", 0},
        {R"("4.5")", 0},
        {R"("1e3")", 0},
        {R"("0x10")", 0},
        {R"("４")", 0},  // full-width digit
        {R"("99999999999999999999")", 0},
        {R"("9223372036854775807")", 9223372036854775807LL},
        {R"("-9223372036854775808")", std::numeric_limits<qint64>::min()},
        {R"("")", 0},
        {R"("abc")", 0},
        {R"(true)", 0},
        {R"(null)", 0},
    };
    for (const IntCase& c : ints) EXPECT_EQ(wheel::readInteger(parse(c.json)), c.expected) << c.json;

    struct DecimalCase {
        const char* json;
        double expected;
    };
    const DecimalCase decimals[] = {
        {R"("12,5")", 12.5}, {R"("0,75")", 0.75}, {R"(" 3.25 ")", 3.25}, {R"(7)", 7.0},     {R"(1.5)", 1.5},
        {R"("abc")", 0},     {R"("nan")", 0},     {R"("inf")", 0},       {R"("1e999")", 0}, {R"(null)", 0},
    };
    for (const DecimalCase& c : decimals) EXPECT_DOUBLE_EQ(wheel::readDecimal(parse(c.json)), c.expected) << c.json;

    struct FlagCase {
        const char* json;
        bool flag3;
        bool flag4;
    };
    const FlagCase flags[] = {
        {R"("1")", true, true},  {R"(1)", true, true},     {R"("TRUE")", true, true}, {R"(" yes ")", true, true},
        {R"("on")", false, true}, {R"("ON")", false, true}, {R"("0")", false, false},  {R"(true)", true, true},
        {R"(null)", false, false}, {R"("y")", false, false},
    };
    for (const FlagCase& c : flags) {
        EXPECT_EQ(wheel::readFlag3(parse(c.json)), c.flag3) << c.json;
        EXPECT_EQ(wheel::readFlag4(parse(c.json)), c.flag4) << c.json;
    }
}

TEST(DailyWheelState, EmptyResultTakesEveryDefault) {
    const DailyWheelState s = DailyWheelState::fromJson(Json::object());
    EXPECT_EQ(s.remainingSpins, 0);
    EXPECT_EQ(s.baseMaxSpins, 0);
    EXPECT_EQ(s.historyLimit, 10);
    EXPECT_EQ(s.historyFilter, "all");
    EXPECT_EQ(s.adSkipDelaySeconds, 10);
    EXPECT_EQ(s.levelInfo.spinLevelNeed, 50);
    EXPECT_EQ(s.levelInfo.theme, "starter");
    EXPECT_FALSE(s.win.has_value());
    EXPECT_TRUE(s.wins.isEmpty() && s.carousel.isEmpty() && s.totals.isEmpty() && s.bonuses.isEmpty());
    EXPECT_EQ(DailyWheelState::fromJson(Json::array()), s) << "no map reads as the empty one";
}

TEST(DailyWheelState, KeyRulesAliasesAndDefaults) {
    struct Case {
        const char* json;
        std::function<void(const DailyWheelState&)> check;
    };
    const Case cases[] = {
        {R"({"max_spins":3})", [](const auto& s) { EXPECT_EQ(s.baseMaxSpins, 3); }},
        {R"({"max_spins":3,"base_max_spins":0})", [](const auto& s) { EXPECT_EQ(s.baseMaxSpins, 3); }},
        {R"({"max_spins":3,"base_max_spins":-1})", [](const auto& s) { EXPECT_EQ(s.baseMaxSpins, -1); }},
        {R"({"remainingSpins":" 4 "})", [](const auto& s) { EXPECT_EQ(s.remainingSpins, 4); }},
        {R"({"remaining_spins":4.0})", [](const auto& s) { EXPECT_EQ(s.remainingSpins, 0); }},
        {R"({"remaining_spins":"4.5"})", [](const auto& s) { EXPECT_EQ(s.remainingSpins, 0); }},
        // The first key that is not null wins, even when it reads empty.
        {R"({"day_key":null,"dayKey":"20500"})", [](const auto& s) { EXPECT_EQ(s.dayKey, 20500); }},
        {R"({"day_key":"","dayKey":"20500"})", [](const auto& s) { EXPECT_EQ(s.dayKey, 0); }},
        {R"({"history_filter":"  "})", [](const auto& s) { EXPECT_EQ(s.historyFilter, "all"); }},
        {R"({"historyFilter":"valuable"})", [](const auto& s) { EXPECT_EQ(s.historyFilter, "valuable"); }},
        {R"({"history_has_more":"on"})", [](const auto& s) { EXPECT_FALSE(s.historyHasMore); }},
        {R"({"history_has_more":"yes"})", [](const auto& s) { EXPECT_TRUE(s.historyHasMore); }},
        {R"({"history_limit":0})", [](const auto& s) { EXPECT_EQ(s.historyLimit, 10); }},
        {R"({"reward_ad":{"skip_delay_seconds":0}})", [](const auto& s) { EXPECT_EQ(s.adSkipDelaySeconds, 10); }},
        {R"({"rewardAd":{"skipDelaySeconds":-5}})", [](const auto& s) { EXPECT_EQ(s.adSkipDelaySeconds, 10); }},
        {R"({"ad_config":{"skip_delay_seconds":"7","raw_url":" https://ad.invalid/x "}})",
         [](const auto& s) {
             EXPECT_EQ(s.adSkipDelaySeconds, 7);
             EXPECT_EQ(s.rewardAdUrl, "https://ad.invalid/x");
         }},
        // The first ad block present wins even when it is no map.
        {R"({"reward_ad":"x","adConfig":{"url":"u"}})", [](const auto& s) { EXPECT_EQ(s.rewardAdUrl, ""); }},
        {R"({"wheel_progress":{"luck_bonus_percent":"12,5","spin_level_need":0,"theme":""}})",
         [](const auto& s) {
             EXPECT_DOUBLE_EQ(s.levelInfo.luckBonusPercent, 12.5);
             EXPECT_EQ(s.levelInfo.spinLevelNeed, 50);
             EXPECT_EQ(s.levelInfo.theme, "starter");
         }},
        {R"({"carousel":[7,{"type":"xp","value":10},"x"]})", [](const auto& s) { EXPECT_EQ(s.carousel.size(), 1); }},
        {R"({"totals":{"xp":"120","spins":"many"}})",
         [](const auto& s) {
             ASSERT_EQ(s.totals.size(), 2);
             EXPECT_EQ(s.total("xp"), 120);
             EXPECT_EQ(s.total("spins"), 0);
             EXPECT_EQ(s.totals[0].first, "xp") << "the server's order";
         }},
        {R"({"totals":[1,2]})", [](const auto& s) { EXPECT_TRUE(s.totals.isEmpty()); }},
        {R"({"win":{"type":"xp","value":50}})",
         [](const auto& s) {
             ASSERT_TRUE(s.win.has_value());
             EXPECT_EQ(s.win->title, "+50 XP");
             ASSERT_EQ(s.wins.size(), 1);
             EXPECT_EQ(s.wins[0], *s.win);
         }},
        {R"({"win_prizes":[{"type":"xp","value":5},{"type":"bonus_spins","value":2}]})",
         [](const auto& s) {
             ASSERT_TRUE(s.win.has_value());
             EXPECT_EQ(s.win->value, 5);
             EXPECT_EQ(s.wins.size(), 2);
         }},
        {R"({"win":{"type":"xp","value":1},"wins":[{"type":"xp","value":2},{"type":"xp","value":3}]})",
         [](const auto& s) {
             EXPECT_EQ(s.win->value, 1);
             EXPECT_EQ(s.wins.size(), 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        c.check(DailyWheelState::fromJson(parse(c.json)));
    }
}

TEST(DailyWheelState, BlocksTasksUpgradesAndBonuses) {
    const DailyWheelState s = DailyWheelState::fromJson(parse(R"({
      "wheelProgress":{"level":"3","rewards":[{"claimed":"on","subtitle":"Крутите"},5]},
      "upgradeProgress":{"xpCards":[{"type":"xp","key":"xp_small"}],"decor_cards":[{"type":"profile_frame","max_stars":0}]},
      "bonuses":[{"key":"b","value":"2","requiresAd":"on","reward_ad_url":"https://ad.invalid","skip_delay_seconds":0},
                 {"title":"  ","spins":1,"adSkipDelaySeconds":"4"}]
    })"));
    EXPECT_EQ(s.levelInfo.level, 3);
    ASSERT_EQ(s.levelInfo.rewards.size(), 1);
    EXPECT_TRUE(s.levelInfo.rewards[0].claimed);
    EXPECT_EQ(s.levelInfo.rewards[0].title, "Задание");
    EXPECT_EQ(s.levelInfo.rewards[0].description, "Крутите");
    ASSERT_EQ(s.levelInfo.xpCards.size(), 1);
    EXPECT_EQ(s.levelInfo.xpCards[0].title, "XP_SMALL");
    ASSERT_EQ(s.levelInfo.decorCards.size(), 1);
    EXPECT_EQ(s.levelInfo.decorCards[0].title, "Прокачка");
    EXPECT_EQ(s.levelInfo.decorCards[0].maxStars, 5);
    ASSERT_EQ(s.bonuses.size(), 2);
    EXPECT_EQ(s.bonuses[0].spins, 2);
    EXPECT_TRUE(s.bonuses[0].requiresAd);
    EXPECT_EQ(s.bonuses[0].adUrl, "https://ad.invalid");
    EXPECT_EQ(s.bonuses[0].adSkipDelaySeconds, 10);
    EXPECT_EQ(s.bonuses[1].title, "Бонус");
    EXPECT_EQ(s.bonuses[1].adSkipDelaySeconds, 4);
}

TEST(DailyWheelPrize, TitlesAssetsAndNumbers) {
    struct Case {
        const char* json;
        const char* title;
    };
    const Case titles[] = {
        {R"({"type":"bonus_spins"})", "+1 прокрутка"},
        {R"({"type":"bonus_spins","value":3})", "+3 прокрутка"},
        {R"({"type":"xp","value":"250"})", "+250 XP"},
        {R"({"type":"xp","value":0})", "+10 XP"},
        {R"({"type":"profile_frame","title":"  "})", "Рамка профиля"},
        {R"({"type":"profile_header"})", "Шапка профиля"},
        {R"({"type":"profile_avatar"})", "Анимированная аватарка"},
        {R"({"type":"profile_background"})", "Фон профиля"},
        {R"({"type":"sticker","key":"st_1"})", "st_1"},
        {R"({})", "Приз"},
        {R"({"type":"xp","title":" Свой "})", "Свой"},
    };
    for (const Case& c : titles) EXPECT_EQ(DailyWheelPrize::fromJson(parse(c.json)).title, c.title) << c.json;

    const DailyWheelPrize empty = DailyWheelPrize::fromJson(Json::object());
    EXPECT_EQ(empty.rarity, "common");
    EXPECT_EQ(empty.maxStars, 5);

    const DailyWheelPrize p = DailyWheelPrize::fromJson(parse(R"({
      "light_asset":"", "asset_light":null, "lightPath":"l.webp", "light":"late.webp",
      "dark":"d.webp", "chance_percent":"0,75", "stars":"3.0", "applied":{"a":1}, "expiresAt":"17"})"));
    EXPECT_EQ(p.lightAsset, "l.webp") << "an empty variant does not end the search";
    EXPECT_EQ(p.darkAsset, "d.webp");
    EXPECT_DOUBLE_EQ(p.chancePercent, 0.75);
    EXPECT_EQ(p.stars, 0);
    EXPECT_EQ(p.applied, parse(R"({"a":1})"));
    EXPECT_EQ(p.expiresAt, 17);
    EXPECT_EQ(DailyWheelPrize::fromJson(parse(R"({"applied":[1]})")).applied, Json::object());
}

TEST(DailyWheelWinner, NestedUserAndPrize) {
    const DailyWheelWinner nameless = DailyWheelWinner::fromJson(
        parse(R"({"user":{"name":"","id":7},"user_name":"Ника","type":"xp","value":30,"created_at":99})"));
    EXPECT_EQ(nameless.userName, "Пользователь") << "the first present name is used even when empty";
    EXPECT_EQ(nameless.userId, 7);
    EXPECT_EQ(nameless.prize.title, "+30 XP") << "no prize map: the entry's own keys";
    EXPECT_EQ(nameless.createdAt, 99);

    const DailyWheelWinner named = DailyWheelWinner::fromJson(
        parse(R"({"user_id":"3","user_name":"Ника","user":"x","prize":{"type":"profile_frame","key":"f"},
                  "avatar":"a.png"})"));
    EXPECT_EQ(named.userName, "Ника");
    EXPECT_EQ(named.userId, 3);
    EXPECT_EQ(named.avatar, "a.png");
    EXPECT_EQ(named.prize.key, "f");

    const DailyWheelWinner decorated = DailyWheelWinner::fromJson(
        parse(R"({"user":{"photo":"p.png","profile_frame_key":"fr","profileAvatarKey":"av","can_use_profile_decor":"on"}})"));
    EXPECT_EQ(decorated.avatar, "p.png");
    EXPECT_EQ(decorated.profileFrameKey, "fr");
    EXPECT_EQ(decorated.profileAvatarKey, "av");
    EXPECT_TRUE(decorated.decorActive);

    const DailyWheelSpinRecord record =
        DailyWheelSpinRecord::fromJson(parse(R"({"type":"xp","value":30,"created_at":"1700000000"})"));
    EXPECT_EQ(record.prize.value, 30);
    EXPECT_EQ(record.createdAt, 1700000000);
    EXPECT_EQ(record.expiresAt, 0);
}

TEST(DailyWheelReplies, HistoryTopWinsAndGrants) {
    Json nine = Json::array();
    for (int i = 0; i < 9; ++i) nine.push_back(Json{{"type", "xp"}, {"value", i}});
    EXPECT_FALSE(DailyWheelApi::historyFromResult(nine).hasMore);
    Json nineAndNumber = nine;
    nineAndNumber.push_back(5);
    EXPECT_EQ(DailyWheelApi::historyFromResult(nineAndNumber).items.size(), 9);
    EXPECT_FALSE(DailyWheelApi::historyFromResult(nineAndNumber).hasMore);
    Json ten = nine;
    ten.push_back(Json::object());
    EXPECT_TRUE(DailyWheelApi::historyFromResult(ten).hasMore);
    EXPECT_TRUE(DailyWheelApi::historyFromResult(parse(R"({"history":[{}],"has_more":"on"})")).hasMore);
    EXPECT_EQ(DailyWheelApi::historyFromResult(parse(R"("x")")), DailyWheelHistoryPage::empty());

    EXPECT_EQ(DailyWheelApi::topWinsFromResult(parse(R"({"topWins":[{},1,{}]})")).size(), 2);
    EXPECT_EQ(DailyWheelApi::topWinsFromResult(parse(R"({"items":[{}]})")).size(), 1);
    EXPECT_EQ(DailyWheelApi::topWinsFromResult(parse(R"([{},{}])")).size(), 2);
    EXPECT_TRUE(DailyWheelApi::topWinsFromResult(parse(R"("x")")).isEmpty());

    const DailyWheelDecorGrantKeys grants = DailyWheelApi::decorGrantsFromResult(parse(R"({"items":[
        {"type":"profile_frame","key":"f1"}, {"grant_type":"profile_frame","prize_key":" f2 "},
        {"type":"sticker","key":"s1"}, {"type":"profile_header","key":""}, 7]})"));
    ASSERT_EQ(grants.size(), 2) << "kinds without keys are dropped";
    EXPECT_EQ(grants[0].first, "profile_frame");
    EXPECT_EQ(grants[0].second, (QSet<QString>{"f1", "f2"}));
    EXPECT_EQ(grants[1].first, "sticker");
    EXPECT_TRUE(DailyWheelApi::decorGrantsFromResult(parse(R"({"grants":"none"})")).isEmpty());
    EXPECT_EQ(DailyWheelApi::decorGrantsFromResult(parse(R"([{"type":"profile_avatar","key":"a"}])")).size(), 1);

    for (const auto& [asked, sent] : std::initializer_list<std::pair<int, int>>{
             {1, 1}, {2, 2}, {5, 5}, {10, 10}, {0, 1}, {3, 1}, {20, 1}, {-2, 1}}) {
        EXPECT_EQ(DailyWheelApi::spinCountSent(asked), sent) << asked;
    }
}

}  // namespace
}  // namespace quorvinel
