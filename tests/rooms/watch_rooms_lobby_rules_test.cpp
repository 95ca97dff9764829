// The lobby's layout and list rules as tables.

#include "rooms/lobby/watch_rooms_lobby_rules.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorvinel {
namespace {

constexpr double kLobbyNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(WatchRoomsLobbyRulesTest, PageSizesByScopeAndLoadKind) {
    struct Case {
        WatchRoomsScope scope;
        bool reset;
        int shown;
        int expected;
    };
    const Case cases[] = {
        {WatchRoomsScope::Public, true, 12, 5},   {WatchRoomsScope::Public, false, 12, 12},
        {WatchRoomsScope::Public, false, 3, 5},   {WatchRoomsScope::Public, false, 0, 5},
        {WatchRoomsScope::Post, true, 0, 40},     {WatchRoomsScope::Post, false, 60, 40},
        {WatchRoomsScope::Mine, true, 0, 40},     {WatchRoomsScope::Mine, false, 7, 40},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(watchRoomsPageSize(c.scope, c.reset, c.shown), c.expected)
            << int(c.scope) << " reset " << c.reset << " shown " << c.shown;
    }
    EXPECT_EQ(watchRoomsScopeText(WatchRoomsScope::Post), "post");
    EXPECT_EQ(watchRoomsScopeText(WatchRoomsScope::Mine), "mine");
    EXPECT_EQ(watchRoomsScopeText(WatchRoomsScope::Public), "public");
}

TEST(WatchRoomsLobbyRulesTest, NextPageTriggersWithin520OfTheEnd) {
    struct Case {
        double maxExtent, offset;
        bool expected;
    };
    const Case cases[] = {
        {1000, 479, false}, {1000, 480, true}, {1000, 1000, true}, {100, 400, true},  // overscrolled
        {0, 0, true},       {kLobbyNaN, 0, false},  {kInf, 10, false},  {1000, kLobbyNaN, false},
    };
    for (const Case& c : cases) EXPECT_EQ(watchRoomsNearListEnd(c.maxExtent, c.offset), c.expected) << c.maxExtent << " " << c.offset;
}

TEST(WatchRoomsLobbyRulesTest, TileClassByWidthAndPixelRatio) {
    struct Case {
        double width, ratio;
        WatchRoomTileClass expected;
    };
    const Case cases[] = {
        {0, 1, WatchRoomTileClass::Narrow},        {kLobbyNaN, 1, WatchRoomTileClass::Narrow},
        {-20, 3, WatchRoomTileClass::Narrow},      {329.9, 1, WatchRoomTileClass::Narrow},
        {330, 1, WatchRoomTileClass::Compact},     {369, 1, WatchRoomTileClass::Compact},
        {370, 1, WatchRoomTileClass::Dense},       {400, 1, WatchRoomTileClass::Dense},
        {400, 3, WatchRoomTileClass::Compact},     {400, 2.55, WatchRoomTileClass::Compact},
        {400, 2.5, WatchRoomTileClass::Dense},     {449, 1, WatchRoomTileClass::Dense},
        {450, 1, WatchRoomTileClass::Regular},     {480, 3, WatchRoomTileClass::Dense},
        {520, 3, WatchRoomTileClass::Regular},     {kInf, 1, WatchRoomTileClass::Narrow},
        {500, kLobbyNaN, WatchRoomTileClass::Regular},
    };
    for (const Case& c : cases) EXPECT_EQ(watchRoomTileClass(c.width, c.ratio), c.expected) << c.width << " @" << c.ratio;
    // The classes nest.
    const WatchRoomTileMetrics narrow = watchRoomTileMetrics(300, 1);
    EXPECT_TRUE(narrow.narrow && narrow.compact && narrow.dense);
    const WatchRoomTileMetrics compact = watchRoomTileMetrics(350, 1);
    EXPECT_TRUE(!compact.narrow && compact.compact && compact.dense);
    const WatchRoomTileMetrics regular = watchRoomTileMetrics(600, 1);
    EXPECT_TRUE(!regular.narrow && !regular.compact && !regular.dense);
    EXPECT_EQ(regular.posterWidth, 78);
    EXPECT_EQ(regular.titleFontSize, 16);
    EXPECT_EQ(narrow.playerChipWidth, 86);
    EXPECT_EQ(compact.playerChipWidth, 104);
    EXPECT_EQ(regular.playerChipWidth, 130);
}

TEST(WatchRoomsLobbyRulesTest, BottomRowShrinksTheButtonThenTheMembers) {
    struct Case {
        double width;
        double button, members, episode;
    };
    const Case cases[] = {
        // Room to spare: nothing shrinks, the episode column takes the rest.
        {600, 108, 88, 600 - 78 - 14 - 108 - 88 - 18},
        {250, 80, 58, 34},   // the button gives 2
        {230, 72, 50, 30},   // both at their floors, the episode column below its least width
        {100, 72, 50, 0},    // nothing left for the episode
        {0, 72, 50, 0},
        {kLobbyNaN, 72, 50, 0},
    };
    for (const Case& c : cases) {
        const WatchRoomTileMetrics m = watchRoomTileMetrics(c.width, 1);
        EXPECT_DOUBLE_EQ(m.fittedButtonWidth, c.button) << c.width;
        EXPECT_DOUBLE_EQ(m.fittedMembersWidth, c.members) << c.width;
        EXPECT_DOUBLE_EQ(m.fittedEpisodeWidth, c.episode) << c.width;
    }
}

TEST(WatchRoomsLobbyRulesTest, ColumnsAndCardClassesByWidth) {
    struct Case {
        double width;
        int columns;
        bool compact, tiny;
    };
    const Case cases[] = {
        {979.5, 1, false, false}, {980, 2, false, false}, {1400, 2, false, false}, {469, 1, true, false},
        {470, 1, false, false},   {379, 1, true, true},   {380, 1, true, false},   {0, 1, true, true},
        {kLobbyNaN, 1, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(watchRoomsColumnCount(c.width), c.columns) << c.width;
        EXPECT_EQ(watchTogetherCardCompact(c.width), c.compact) << c.width;
        EXPECT_EQ(watchTogetherCardTiny(c.width), c.tiny) << c.width;
    }
}

TEST(WatchRoomsLobbyRulesTest, SideMarginsByLayoutAndWidth) {
    struct Case {
        bool wideLayout, phone;
        double width, margin;
    };
    const Case cases[] = {
        {true, false, 320, 28},  {false, true, 1200, 10}, {false, false, 900, 28},
        {false, false, 899, 10}, {false, false, kLobbyNaN, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(watchRoomsSideMargin(c.wideLayout, c.phone, c.width), c.margin) << c.wideLayout << c.phone << c.width;
}

TEST(WatchRoomsLobbyRulesTest, WhatATileShowsOfItsRoom) {
    const WatchRoom bare = WatchRoom::fromJson(Json::parse(R"({"room_id":"r1","members_count":2})"));
    const QVariantMap shown = watchRoomTileValues(bare);
    EXPECT_EQ(shown["title"].toString(), "Комната") << "no title, no anime title";
    EXPECT_EQ(shown["episodeLine"].toString(), "1 серия");
    EXPECT_EQ(shown["membersLine"].toString(), "2/20");
    EXPECT_EQ(shown["creator"].toString(), "Создатель");
    EXPECT_EQ(shown["poster"].toString(), "");
    EXPECT_EQ(shown["quality"].toString(), "Авто");
    EXPECT_FALSE(shown["voice"].toBool());
    EXPECT_TRUE(shown["autoNext"].toBool());

    const WatchRoom voice = WatchRoom::fromJson(Json::parse(
        R"({"room_id":"r2","anime_title":" Ветер ","player_type":"kodik","visibility":"invite","episode_index":4,
            "quality_label":"AUTO","voice_translation_title":" Студия ","auto_next_enabled":0,"creator_name":"newnick"})"));
    const QVariantMap v = watchRoomTileValues(voice);
    EXPECT_EQ(v["title"].toString(), "Ветер");
    EXPECT_EQ(v["episodeLine"].toString(), "5 серия");
    EXPECT_EQ(v["quality"].toString(), "Авто");
    EXPECT_EQ(v["voiceOver"].toString(), "Студия");
    EXPECT_TRUE(v["voice"].toBool());
    EXPECT_TRUE(v["privateRoom"].toBool());
    EXPECT_FALSE(v["autoNext"].toBool());
    EXPECT_EQ(v["creator"].toString(), "newnick");

    // A voice-over title on an internal room shows no chip; a label keeps its text.
    const WatchRoom internal = WatchRoom::fromJson(
        Json::parse(R"({"room_id":"r3","title":"Вечер","voice_translation_title":"Студия","quality_label":" 720p "})"));
    EXPECT_EQ(watchRoomTileValues(internal)["voiceOver"].toString(), "");
    EXPECT_EQ(watchRoomTileValues(internal)["quality"].toString(), "720p");
}

TEST(WatchRoomsLobbyRulesTest, ATitleHasAPlayerWithAnEpisodeLinkOrAKodikLink) {
    const auto title = [](const char* json) { return AnimeDetails::fromJson(Json::parse(json)); };
    EXPECT_FALSE(titleHasRoomPlayer(title(R"({"id":1})")));
    EXPECT_FALSE(titleHasRoomPlayer(title(R"({"id":1,"kodik_url":"  "})")));
    EXPECT_TRUE(titleHasRoomPlayer(title(R"({"id":1,"kodik_url":"https://kodik.test/k"})")));
}

}  // namespace
}  // namespace quorvinel
