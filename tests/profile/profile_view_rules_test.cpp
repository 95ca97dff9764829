#include "core/users/user_account.h"
#include "core/users/user_profile.h"
#include "profile/views/profile_view_rules.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorvinel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ProfileViewRulesTest, CompactCounts) {
    const std::pair<qint64, const char*> rows[] = {
        {0, "0"},          {999, "999"},           {1000, "1.0k"},        {1500, "1.5k"},
        {999'999, "1000.0k"}, {1'000'000, "1.0m"}, {2'345'678, "2.3m"},  {-5, "-5"},
    };
    for (const auto& [n, text] : rows) EXPECT_EQ(formatCompactCount(n), QString(text)) << n;
}

TEST(ProfileViewRulesTest, VideoAndDefaultBackgroundPaths) {
    const std::pair<const char*, bool> videos[] = {
        {"", false},
        {"   ", false},
        {"https://cdn.example.invalid/bg/clip.MP4?token=1", true},
        {"clip.mp4.jpg", false},
        {"/data/bg/loop.webm", true},
        {"bg.m4v", true},
        {"bg.MOV", true},
        {" /data/bg/loop.webm ", true},
        {"\thttps://cdn.example.invalid/bg/clip.mp4?token=1\n", true},
        {"https://cdn.example.invalid/bg.png?x=.mp4", false},
    };
    for (const auto& [path, expected] : videos) EXPECT_EQ(isVideoFilePath(path), expected) << path;

    const std::pair<const char*, bool> defaults[] = {
        {"assets/default_backgrounds/gintama_dark_2560x1440.webp", true},
        {" assets/default_backgrounds/gintama_light_2560x1440.webp ", true},
        {"assets/default_backgrounds/other.png", true},
        {"assets/backgrounds/other.png", false},
        {"https://example.invalid/assets/default_backgrounds/a.png", false},
    };
    for (const auto& [path, expected] : defaults) EXPECT_EQ(isDefaultProfileBackground(path), expected) << path;
}

TEST(ProfileViewRulesTest, WidthTestsOfHeroActivityAndText) {
    EXPECT_TRUE(isNarrowHeroWidth(360));
    EXPECT_FALSE(isNarrowHeroWidth(360.5));
    EXPECT_FALSE(isNarrowHeroWidth(361));
    EXPECT_FALSE(isNarrowHeroWidth(kInf));
    EXPECT_FALSE(isNarrowHeroWidth(kNaN));

    struct Row {
        double width, dpr;
        bool tv, compact;
    };
    const Row compact[] = {{409, 1, false, true},  {420, 2.75, false, true}, {420, 2.5, false, false},
                           {470, 3, false, false}, {300, 3, true, false},    {kNaN, 3, false, false}};
    for (const Row& r : compact) EXPECT_EQ(isCompactPhoneLayout(r.width, r.dpr, r.tv), r.compact) << r.width;

    const Row stacked[] = {{449, 1, false, true},  {450, 1, false, false}, {500, 3.0, false, true},
                           {500, 2.0, false, false}, {519, 2.75, false, true}, {520, 3, false, false},
                           {300, 1, true, false},  {kNaN, 1, false, false}, {kInf, 3, false, false}};
    for (const Row& r : stacked) EXPECT_EQ(stacksActivityAndFavorites(r.width, r.dpr, r.tv), r.compact) << r.width;

    EXPECT_DOUBLE_EQ(denseScreenTextScale(360, 3.35), 0.92);
    EXPECT_DOUBLE_EQ(denseScreenTextScale(360, 3.0), 0.96);
    EXPECT_DOUBLE_EQ(denseScreenTextScale(430, 2.75), 0.96);
    EXPECT_DOUBLE_EQ(denseScreenTextScale(470, 2.45), 0.98);
    EXPECT_DOUBLE_EQ(denseScreenTextScale(471, 4), 1);
    EXPECT_DOUBLE_EQ(denseScreenTextScale(kNaN, 3), 1);
}

TEST(ProfileViewRulesTest, HeroHeightAndMarquee) {
    struct Base {
        double width;
        double dpr;
        double height;
    };
    for (const Base b : {Base{359, 1, 92}, Base{360, 1, 98}, Base{409, 1, 98}, Base{420, 2.75, 98},
                         Base{420, 2.5, 106}, Base{470, 3, 106}, Base{1200, 1, 106}})
        EXPECT_DOUBLE_EQ(profileHeroCardBaseHeight(b.width, b.dpr, false), b.height) << b.width << " " << b.dpr;
    EXPECT_DOUBLE_EQ(profileHeroCardHeight(98, true, 1), 98);
    EXPECT_DOUBLE_EQ(profileHeroCardHeight(80, true, 2), 30 * 2 + 6 + 20);
    EXPECT_DOUBLE_EQ(profileHeroCardHeight(92, true, 2), 92) << "never lowered";
    EXPECT_DOUBLE_EQ(profileHeroCardHeight(92, true, 3), 30 * 3 + 12 + 20);
    EXPECT_DOUBLE_EQ(profileHeroCardHeight(106, false, 3), 106) << "inline buttons need no extra height";
    EXPECT_DOUBLE_EQ(profileHeroCardHeight(kNaN, false, 0), 0);

    EXPECT_FALSE(marqueeCaptionOverflows(102, 100)) << "2 px wider still fits with an ellipsis";
    EXPECT_TRUE(marqueeCaptionOverflows(103, 100));
    EXPECT_FALSE(marqueeCaptionOverflows(kNaN, 100));
}

TEST(ProfileViewRulesTest, GroupTitles) {
    const std::pair<qint64, const char*> rows[] = {
        {0, "Прохожий"}, {5, "Прохожий"}, {-3, "Пользователь"}, {1, "Админ"},
        {25, "А+++ Знаток"}, {27, "S+ Властелин"}, {99, "Пользователь"}, {6, "Пользователь"},
    };
    for (const auto& [id, title] : rows) EXPECT_EQ(userGroupTitle(id, std::nullopt), QString::fromUtf8(title)) << id;
    EXPECT_EQ(QString("А+++ Знаток").at(0).unicode(), 0x0410) << "the Cyrillic А";
    ProfileViewRules rules;
    EXPECT_EQ(rules.groupTitle(QVariant()), QString("Прохожий")) << "a missing id counts as 0";
}

TEST(ProfileViewRulesTest, OnlineNow) {
    const QDateTime now(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    struct Row {
        const char* name;
        std::optional<bool> flag;
        std::optional<QDateTime> lastOnline;
        bool online;         // the own account
        bool profileOnline;  // another user's profile
    };
    // A time ahead of the device's clock: the account reads it offline,
    // another user's profile online.
    const Row rows[] = {
        {"9:59 ago", std::nullopt, now.addSecs(-599), true, true},
        {"10:00 ago", std::nullopt, now.addSecs(-600), false, false},
        {"a minute ahead", std::nullopt, now.addSecs(60), false, true},
        {"a day ahead", std::nullopt, now.addDays(1), false, true},
        {"just now", std::nullopt, now, true, true},
        {"never seen", std::nullopt, std::nullopt, false, false},
        {"explicit false wins", false, now.addSecs(-5), false, false},
        {"explicit false wins over ahead", false, now.addSecs(60), false, false},
        {"explicit true wins", true, std::nullopt, true, true},
    };
    for (const Row& r : rows) {
        UserAccount account;
        account.isOnline = r.flag;
        account.lastOnlineAt = r.lastOnline;
        EXPECT_EQ(account.isOnlineNow(now), r.online) << r.name;
        UserProfile profile;
        profile.isOnline = r.flag;
        profile.lastSeenAt = r.lastOnline;
        EXPECT_EQ(profile.isOnlineNow(now), r.profileOnline) << r.name << " (another user's profile)";
    }
}

TEST(ProfileHeaderRules, HeightsByFormFactorAndDecodeHeights) {
    struct Row {
        bool desktop, tablet, tv;
        double width, shortest, height;
    } rows[] = {
        {true, false, false, 300, 300, 232},   {true, false, false, 2400, 1200, 232},
        {false, false, false, 400, 400, 304},  {false, false, false, 300, 300, 248},
        {false, false, false, 500, 500, 320},  {false, true, false, 1000, 800, 360},
        {false, true, false, 600, 600, 270},   {false, false, true, 1000, 600, 360},
        {false, false, true, 400, 500, 304},  // a small TV counts as a phone
    };
    for (const Row& r : rows)
        EXPECT_DOUBLE_EQ(profileHeaderHeight(r.desktop, r.tablet, r.tv, r.width, r.shortest), r.height) << r.width;
    EXPECT_EQ(profileHeaderDecodeHeight(300, 6), 1440);
    EXPECT_EQ(profileHeaderDecodeHeight(300, 2), 600);
    EXPECT_EQ(profileHeaderDecodeHeight(0, 2), 1);
    EXPECT_EQ(profileHeaderDecodeHeight(std::numeric_limits<double>::quiet_NaN(), 2), 1);
}

TEST(ProfileHeaderRules, VideoUrls) {
    struct Row {
        const char* text;
        bool video;
    } rows[] = {
        {"https://cdn.invalid/h/clip.MP4?token=1", true}, {"header_25.webm", true}, {"header_3.webp", false},
        {"", false}, {"   ", false}, {"intro.mov?x=1", true}, {"a.m4v", true}, {"https://cdn.invalid/?f=a.mp4", false},
        {"assets/profile_headers/header_14pp.webm", true},
    };
    for (const Row& r : rows) EXPECT_EQ(isVideoUrl(QString::fromUtf8(r.text)), r.video) << r.text;
}

TEST(ProfileBackdropRules, DimOpacityClampsPerTheme) {
    EXPECT_DOUBLE_EQ(profileBackdropDimOpacity(0.24, true), 0.24);
    EXPECT_DOUBLE_EQ(profileBackdropDimOpacity(0.9, true), 0.55);
    EXPECT_DOUBLE_EQ(profileBackdropDimOpacity(-1, true), 0);
    EXPECT_DOUBLE_EQ(profileBackdropDimOpacity(0.24, false), 0.24 * 0.38);
    EXPECT_DOUBLE_EQ(profileBackdropDimOpacity(0.1, false), 0.05);
    EXPECT_DOUBLE_EQ(profileBackdropDimOpacity(1, false), 0.16);
}

}  // namespace
}  // namespace quorvinel
