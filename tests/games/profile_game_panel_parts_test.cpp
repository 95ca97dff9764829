// The profile game summary (readings, request, cache), the panel palette
// and the prize card pieces.

#include "games/ranks/game_panel_palette.h"
#include "games/ranks/game_panel_views.h"
#include "games/ranks/prize_card_elements.h"
#include "games/ranks/profile_game_summary.h"

#include "core/apiclient/apiclient_test_support.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/errors.h"
#include "core/ui/quick_test_window.h"
#include "core/users/user_account.h"
#include "support/fake_clock.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QQuickItemGrabResult>

#include <cmath>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::jsonReply;
using test::runTask;

Json JP(const char* text) { return parseJson(QByteArray(text)); }

TEST(ProfileGameSummaryReading, AliasesAndFieldRules) {
    const ProfileGameSummary s = ProfileGameSummary::fromJson(JP(R"({
        "wheel_level": null, "level": "4",
        "total_spins": " 42 ", "prizes_won": 3.0, "valuable_prizes": "2.5", "bonus_spins_balance": "x",
        "streak_days": null, "visit_streak_days": 7, "streakDays": 9,
        "xp_total": "", "xpTotal": 100,
        "spin_progress": -3, "spin_level_need": 0, "luck_bonus_percent": "12,5",
        "recent_prizes": [1, "текст", {"id": 5}]})"));
    EXPECT_EQ(s.level, 4) << "null falls through to the next alias";
    EXPECT_EQ(s.totalSpins, 42);
    EXPECT_EQ(s.prizesWon, 0) << "a real number reads as 0";
    EXPECT_EQ(s.valuablePrizes, 0);
    EXPECT_EQ(s.bonusSpinsBalance, 0);
    EXPECT_EQ(s.streakDays, 7);
    EXPECT_EQ(s.xpTotal, 0) << "an empty text is present and wins";
    EXPECT_EQ(s.spinProgress, -3);
    EXPECT_EQ(s.spinLevelNeed, 50);
    EXPECT_DOUBLE_EQ(s.luckBonusPercent, 12.5);
    EXPECT_EQ(s.lastSpinMultiplier, 0);
    ASSERT_EQ(s.recentPrizes.size(), 1);
    EXPECT_EQ(s.recentPrizes[0].id, 5);

    struct Need {
        const char* json;
        qint64 need;
    } needs[] = {{R"({"spin_level_need":-4})", 50}, {R"({})", 50}, {R"({"spinLevelNeed":"70"})", 70}};
    for (const Need& n : needs) EXPECT_EQ(ProfileGameSummary::fromJson(JP(n.json)).spinLevelNeed, n.need) << n.json;
    EXPECT_DOUBLE_EQ(ProfileGameSummary::fromJson(JP(R"({"luck_bonus_percent":"много"})")).luckBonusPercent, 0);
    EXPECT_EQ(ProfileGameSummary::fromJson(JP(R"({"recent_prizes":{"id":1}})")).recentPrizes.size(), 0);
    EXPECT_EQ(ProfileGameSummary::empty(), ProfileGameSummary::fromJson(JP("{}")));

    const ProfileGamePrize p = ProfileGamePrize::fromJson(JP(R"({
        "id": "12", "type": null, "prize_type": "frame", "key": "", "prize_key": "ignored",
        "prize_value": "3", "title": "   ", "subtitle": " ★ 3 ",
        "asset": "  ", "path": "assets/profile_frames/f.webp", "file": "later",
        "light_asset": "", "assetLight": "light.webp", "dark": "dark.webp",
        "stars": "2", "max_stars": 0, "chancePercent": "4,25"})"));
    EXPECT_EQ(p.id, 12);
    EXPECT_EQ(p.type, "frame");
    EXPECT_EQ(p.key, "") << "a present empty key stops the search";
    EXPECT_EQ(p.value, 3);
    EXPECT_EQ(p.title, "Приз");
    EXPECT_EQ(p.subtitle, "★ 3");
    EXPECT_EQ(p.rarity, "common");
    EXPECT_EQ(p.asset, "assets/profile_frames/f.webp") << "empty asset texts do not stop the search";
    EXPECT_EQ(p.lightAsset, "light.webp");
    EXPECT_EQ(p.darkAsset, "dark.webp");
    EXPECT_EQ(p.stars, 2);
    EXPECT_EQ(p.maxStars, 5);
    EXPECT_DOUBLE_EQ(p.chancePercent, 4.25);
}

TEST(ProfileGameSummaryReply, RequestKeysStatusAndResult) {
    EXPECT_EQ(profile_game_requests::summaryRequest(7, 0, {}).dump(),
              R"({"method":"getUserProfileGameSummary","target_user_id":"7"})");
    EXPECT_EQ(profile_game_requests::summaryRequest(7, 1, QStringLiteral("h")).dump(),
              R"({"method":"getUserProfileGameSummary","target_user_id":"7","user_id":"1","user_hash":"h"})");
    EXPECT_EQ(profile_game_requests::summaryRequest(7, 1, {}).dump(),
              R"({"method":"getUserProfileGameSummary","target_user_id":"7"})")
        << "no hash: neither account key";

    EXPECT_EQ(profile_game_requests::summaryOfReply(JP(R"({"status":"success","result":[{"level":3}]})")),
              ProfileGameSummary::empty());
    EXPECT_EQ(profile_game_requests::summaryOfReply(JP(R"({"status":"success","result":{"level":3}})")).level, 3);
    const auto failure = [](const char* reply) {
        try {
            profile_game_requests::summaryOfReply(JP(reply));
        } catch (const MessageException& e) {
            return e.message();
        }
        return QStringLiteral("no failure");
    };
    EXPECT_EQ(failure(R"({"status":"ok","result":{}})"), "Не удалось получить игровую статистику профиля");
    EXPECT_EQ(failure(R"({"status":"ok","message":"Скрыто"})"), "Скрыто");
    EXPECT_EQ(failure(R"({"status":"error","message":null})"), "Не удалось получить игровую статистику профиля");
}

class ProfileGameSummaryCacheTest : public test::ApiClientTestBase {
protected:
    void SetUp() override {
        test::ApiClientTestBase::SetUp();
        ProfileGameSummaryCache::resetForTesting();
    }
    void TearDown() override {
        ProfileGameSummaryCache::resetForTesting();
        test::ApiClientTestBase::TearDown();
    }
    static QByteArray summaryReply(int level) {
        return QStringLiteral(R"({"status":"success","result":{"wheel_level":%1}})").arg(level).toUtf8();
    }
    void signIn() {
        UserAccount account;
        account.id = 1;
        account.name = QStringLiteral("demo");
        account.userHash = QStringLiteral("hash-1");
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
};

TEST_F(ProfileGameSummaryCacheTest, FreshForUnder300sSharedInFlightAndStaleAfterInvalidate) {
    test::FakeClock clock{QDateTime(QDate(2026, 3, 5), QTime(9, 0))};
    signIn();
    test::TestHttpReply slow = jsonReply(summaryReply(3));
    slow.delayMs = 200;
    mirrors.script(0, {slow, jsonReply(summaryReply(4)), jsonReply(summaryReply(5)), jsonReply(summaryReply(6))});

    Task<ProfileGameSummary> first = ProfileGameSummaryCache::load(5);
    Task<ProfileGameSummary> second = ProfileGameSummaryCache::load(5);
    Task<ProfileGameSummary> forced = ProfileGameSummaryCache::load(5, true);
    EXPECT_EQ(runTask(first).level, 3);
    EXPECT_EQ(runTask(second).level, 3);
    EXPECT_EQ(runTask(forced).level, 3) << "a forced load joins the one in flight";
    EXPECT_EQ(mirrors.count(0), 1);
    const Json body = bodyOf(mirrors.last(0));
    EXPECT_EQ(body.value("target_user_id", ""), "5");
    EXPECT_EQ(body.value("user_id", ""), "1");
    EXPECT_EQ(body.value("user_hash", ""), "hash-1");

    clock.advance(299s);
    EXPECT_EQ(runTask(ProfileGameSummaryCache::load(5)).level, 3);
    EXPECT_EQ(mirrors.count(0), 1) << "299 s: still fresh";
    clock.advance(1s);
    EXPECT_EQ(runTask(ProfileGameSummaryCache::load(5)).level, 4) << "300 s: asks again";
    EXPECT_EQ(mirrors.count(0), 2);

    ProfileGameSummaryCache::invalidate(5);
    EXPECT_EQ(ProfileGameSummaryCache::peek(5).value_or(ProfileGameSummary{}).level, 4) << "peek keeps the value";
    EXPECT_FALSE(ProfileGameSummaryCache::isFresh(5));
    EXPECT_EQ(runTask(ProfileGameSummaryCache::load(5)).level, 5);
    EXPECT_EQ(runTask(ProfileGameSummaryCache::load(5, true)).level, 6) << "forced: past a fresh value";
    EXPECT_EQ(mirrors.count(0), 4);
    EXPECT_FALSE(ProfileGameSummaryCache::peek(6));
    EXPECT_EQ(runTask(ProfileGameSummaryCache::load(0)), ProfileGameSummary::empty());
    EXPECT_EQ(mirrors.count(0), 4) << "no request for an id below 1";
}

TEST_F(ProfileGameSummaryCacheTest, AFailureAnswersTheValueCachedWhenTheLoadBegan) {
    test::FakeClock clock;
    mirrors.script(0, {jsonReply(summaryReply(2)), jsonReply(R"({"status":"error","message":"Недоступно"})"),
                       jsonReply(summaryReply(8))});
    EXPECT_EQ(runTask(ProfileGameSummaryCache::load(9)).level, 2);
    EXPECT_EQ(bodyOf(mirrors.last(0)).contains("user_id"), false) << "a guest sends no account";
    clock.advance(301s);
    EXPECT_EQ(runTask(ProfileGameSummaryCache::load(9)).level, 2) << "the failure answers the cached value";
    EXPECT_EQ(mirrors.count(0), 2);
    EXPECT_FALSE(ProfileGameSummaryCache::isFresh(9)) << "not re-stamped";
    EXPECT_EQ(runTask(ProfileGameSummaryCache::load(9)).level, 8) << "so the next load asks the server";
    EXPECT_EQ(mirrors.count(0), 3);

    mirrors.script(0, {jsonReply(R"({"status":"error","message":"Недоступно"})")});
    Task<ProfileGameSummary> failing = ProfileGameSummaryCache::load(10);
    EXPECT_TRUE(test::spinUntil([&] { return failing.isReady(); }));
    ASSERT_TRUE(failing.hasError());
    try {
        failing.result();
    } catch (const std::exception& e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf("Недоступно"), -1) << e.what();
    }
    EXPECT_FALSE(ProfileGameSummaryCache::peek(10));
}

ProfileGamePrize prize(const char* json) { return ProfileGamePrize::fromJson(JP(json)); }

TEST(PrizeCardElements, RarityStarsChanceAndKinds) {
    struct Rarity {
        const char* rarity;
        const char* label;
        const char* dark;
        const char* light;
    } rarities[] = {
        {"mythic", "МИФИЧЕСКИЙ", "#ffa927", "#745a9f"},  {"legendary", "ЛЕГЕНДАРНЫЙ", "#ffa927", "#4d5fa8"},
        {"Epic", "ЭПИЧЕСКИЙ", "#c770ff", "#655cad"},     {" rare ", "РЕДКИЙ", "#aeb9c8", "#607489"},
        {"uncommon", "НЕОБЫЧНЫЙ", "#7effb2", "#307a72"}, {"", "ОБЫЧНЫЙ", "#aeb9c8", "#607489"},
        {"shiny", "SHINY", "#aeb9c8", "#607489"},
    };
    for (const Rarity& r : rarities) {
        EXPECT_EQ(prizeRarityLabel(QString::fromUtf8(r.rarity)), QString::fromUtf8(r.label)) << r.rarity;
        EXPECT_EQ(prizeRarityColor(QString::fromUtf8(r.rarity), true).name(), r.dark) << r.rarity;
        EXPECT_EQ(prizeRarityColor(QString::fromUtf8(r.rarity), false).name(), r.light) << r.rarity;
    }

    struct Card {
        const char* json;
        int count;
        int filled;
        const char* chance;
    } cards[] = {
        {R"({"stars":0,"chance_percent":0,"subtitle":"10% шанс, ★ 3","max_stars":8})", 5, 3, "10% успеха"},
        {R"({"stars":9,"max_stars":8})", 5, 5, ""},
        {R"({"stars":0,"subtitle":"без звёзд"})", 5, 0, ""},
        {R"({"stars":2,"max_stars":3,"subtitle":"12,5 %"})", 3, 2, "12.5% успеха"},
        {R"({"chance_percent":-4,"subtitle":"шанс 12%"})", 5, 0, ""},
        {R"({"chance_percent":12.34})", 5, 0, "12.3% успеха"},
        {R"({"chance_percent":7.96})", 5, 0, "8% успеха"},
        // A chance never reads as none.
        {R"({"chance_percent":0.04})", 5, 0, "0.04% успеха"},
        {R"({"chance_percent":0.0049})", 5, 0, "0.005% успеха"},
        {R"({"chance_percent":0.05})", 5, 0, "0.1% успеха"},
        {R"({"chance_percent":1e-9})", 5, 0, "0.000001% успеха"},
    };
    for (const Card& c : cards) {
        const ProfileGamePrize p = prize(c.json);
        EXPECT_EQ(prizeStars(p).count, c.count) << c.json;
        EXPECT_EQ(prizeStars(p).filled, c.filled) << c.json;
        EXPECT_EQ(prizeChanceText(p), QString::fromUtf8(c.chance)) << c.json;
    }

    struct Kind {
        const char* type;
        const char* kind;
    } kinds[] = {{"header", "profile_header"},       {" Profile_Frame ", "profile_frame"},
                 {"photo", "profile_avatar"},        {"bg", "profile_background"},
                 {"profile_bg", "profile_background"}, {"xp", ""}};
    for (const Kind& k : kinds) EXPECT_EQ(prizeDecorKind(QString::fromUtf8(k.type)), k.kind) << k.type;

    EXPECT_EQ(prizeFallbackIcon("bonus_spins", ""), "casino");
    EXPECT_EQ(prizeFallbackIcon("", QString::fromUtf8("Крутка")), "casino");
    EXPECT_EQ(prizeFallbackIcon("level_up", ""), "trending_up");
    EXPECT_EQ(prizeFallbackIcon("coins", ""), "card_giftcard");
    EXPECT_EQ(prizeFallbackIcon("frame", "level"), "auto_fix_high");
}

TEST(PrizeCardElements, DecorationArtAndTheContentToShow) {
    ProfileDecorCatalog::resetForTesting();
    EXPECT_EQ(prizeDecorArtPath(prize(R"({"type":"xp","asset":"a.webp"})"), true), "");
    EXPECT_EQ(prizeDecorArtPath(prize(R"({"type":"frame","asset":"a.webp","light":"l.webp","dark":"d.webp"})"), false),
              "l.webp");
    EXPECT_EQ(prizeDecorArtPath(prize(R"({"type":"frame","asset":"a.webp","light":"l.webp"})"), true), "a.webp");
    EXPECT_EQ(prizeDecorArtPath(prize(R"({"type":"frame","light":"l.webp"})"), true), "l.webp");
    EXPECT_EQ(prizeDecorArtPath(prize(R"({"type":"header","key":"header_14"})"), true),
              "assets/profile_headers/header_14pp.webm");
    EXPECT_EQ(prizeDecorArtPath(prize(R"({"type":"background","key":"standard"})"), false),
              "assets/default_backgrounds/gintama_light_2560x1440.webp");
    EXPECT_FALSE(prizeDecorArtPath(prize(R"({"type":"frame","key":"frame_sakura"})"), true).isEmpty());
    EXPECT_EQ(prizeDecorArtPath(prize(R"({"type":"frame","key":"none"})"), true), "");

    using K = PrizeArtContent::Kind;
    struct Case {
        const char* json;
        K kind;
        const char* source;
    } cases[] = {
        {R"({"type":"bonus_spins","value":3})", K::AssetIcon, "assets/daily_carousel/prize_icons/spin_scroll_triple.webp"},
        {R"({"type":"xp","value":1000,"asset":"x.webp"})", K::AssetIcon,
         "assets/daily_carousel/prize_icons/xp_potion_jackpot.webp"},
        {R"({"type":"avatar","key":"avatar_cat"})", K::DecorArt, "assets/avatar_users/avatar_cat.webp"},
        {R"({"type":"frame","key":"none"})", K::FallbackIcon, "auto_fix_high"},
        {R"({"type":"coins","asset":"assets/misc/coin.webp"})", K::StillAsset, "assets/misc/coin.webp"},
        {R"({"type":"coins","asset":"https://x.invalid/c.png?v=1"})", K::StillRemote, "https://x.invalid/c.png?v=1"},
        {R"({"type":"coins","asset":"https://x.invalid/c.MKV"})", K::FallbackIcon, "card_giftcard"},
    };
    for (const Case& c : cases) {
        const PrizeArtContent content = prizeArtContent(prize(c.json), true);
        EXPECT_EQ(int(content.kind), int(c.kind)) << c.json;
        EXPECT_EQ(content.source, QString::fromUtf8(c.source)) << c.json;
    }

    struct Inset {
        double size;
        double inset;
    } insets[] = {{48, 4}, {44, 4}, {43.9, 3}, {0, 3}, {std::nan(""), 3}, {-5, 3}, {INFINITY, 3}};
    for (const Inset& i : insets) EXPECT_EQ(prizeArtInset(i.size), i.inset) << i.size;
}

TEST(ProfileGamePanelPaletteTest, TwoConstantVariants) {
    const ProfileGamePanelPalette& dark = profileGamePanelPaletteFor(true);
    const ProfileGamePanelPalette& light = profileGamePanelPaletteFor(false);
    EXPECT_EQ(&dark, &profileGamePanelPaletteFor(true)) << "picked, not computed";
    EXPECT_TRUE(dark.isDark);
    EXPECT_FALSE(light.isDark);
    EXPECT_EQ(dark.textPrimary.name(), "#ffffff");
    EXPECT_EQ(light.textPrimary.name(), "#1f2937");
    EXPECT_NEAR(dark.tileFill.alphaF(), 0.055, 0.004);
    EXPECT_EQ(light.tileBorder.name(), "#cbd6e0");
    EXPECT_NEAR(dark.chipFill.alphaF(), 0.86, 0.004);
    EXPECT_EQ(dark.levelCardGradient.size(), 2);
    EXPECT_EQ(light.recentPanelGradient.size(), 3);
    EXPECT_EQ(dark.accentGradient, (ColorList{QColor("#35C9FF"), QColor("#8D55FF")}));
    EXPECT_EQ(light.accent.name(), "#2a6ead");
    EXPECT_EQ(light.gold.name(), "#5365b1");
    EXPECT_DOUBLE_EQ(dark.cardTintHigh, 0.26);
    EXPECT_DOUBLE_EQ(light.cardTintLow, 0.07);
    EXPECT_TRUE(dark.cardShadows.isEmpty());
    ASSERT_EQ(light.cardShadows.size(), 1);
    EXPECT_EQ(light.cardShadows[0].offset, QPointF(0, 5));
    EXPECT_EQ(light.cardShadows[0].blur, 12);
    for (const ProfileGamePanelPalette* p : {&dark, &light}) {
        EXPECT_EQ(p->panelGradient.size(), 3);
        EXPECT_EQ(p->sceneGradient.size(), 3);
        EXPECT_EQ(p->sheetGradient.size(), 3);
        EXPECT_EQ(p->luckCardGradient.size(), 2);
    }
}

QImage grab(QQuickWindow& window) {
    EXPECT_TRUE(test::spinUntil([&] { return window.isExposed(); }));
    return window.grabWindow();
}

TEST(PrizeCardViews, ArtRimFillsAndStarsInBothThemes) {
    test::useSoftwareRendering();
    test::UiTestWindow ui(QSize(260, 140), R"(
import QtQuick
import Quorvinel.Games.Ranks
Rectangle {
    anchors.fill: parent
    property bool dark: true
    color: "black"
    readonly property var epic: ProfileGamePanelViews.prize({"id": 7, "type": "coins", "rarity": "epic",
                                                              "stars": 2, "max_stars": 4})
    readonly property color tint: ProfileGamePanelViews.rarityColor("epic", dark)
    PrizeArtView { x: 20; y: 20; size: 100; prize: parent.epic; tint: parent.tint; dark: parent.dark }
    PrizeArtView { objectName: "small"; x: 140; y: 20; size: 40; prize: ProfileGamePanelViews.prize({"id": 8});
                   tint: parent.tint; dark: parent.dark }
    PrizeStarsRow { x: 140; y: 80; width: 100; prize: parent.epic; tint: parent.tint; dark: parent.dark }
    PrizeStarsRow { objectName: "noStars"; x: 140; y: 100; width: 100;
                    prize: ProfileGamePanelViews.prize({"id": 9}); dark: parent.dark }
    PrizeRarityPill { objectName: "pill"; x: 20; y: 125; rarity: "epic"; dark: parent.dark }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    const auto find = [&](const char* name) { return test::findItem(ui.window.contentItem(), QString::fromUtf8(name)); };
    ASSERT_TRUE(find("profile-game-prize-art-7"));
    ASSERT_TRUE(find("profile-game-prize-stars-7"));
    EXPECT_FALSE(find("profile-game-prize-stars-9")) << "no filled star: no row";
    EXPECT_EQ(find("noStars")->height(), 12);
    auto* content = find("profile-game-prize-art-7")->findChild<QQuickItem*>("prizeArtContent");
    ASSERT_TRUE(content);
    EXPECT_EQ(content->width(), 92) << "inset 4";
    auto* smallContent = find("small")->findChild<QQuickItem*>("prizeArtContent");
    EXPECT_EQ(smallContent->width(), 34) << "inset 3 below 44";
    EXPECT_EQ(find("pill")->findChild<QQuickItem*>("prizeRarityLabel")->property("text").toString(), "ЭПИЧЕСКИЙ");

    const QColor epicDark("#C770FF");
    QImage image = grab(ui.window);
    const QColor rim = image.pixelColor(70, 20);  // the circle's top edge
    EXPECT_GT(rim.red(), 40);
    EXPECT_GT(rim.blue(), rim.green()) << "the rim is the epic violet";
    auto* circle = find("profile-game-prize-art-7");
    EXPECT_NEAR(circle->property("color").value<QColor>().alphaF(), 0.12, 0.005);
    EXPECT_NEAR(circle->property("border").value<QObject*>()->property("color").value<QColor>().alphaF(), 0.32, 0.005);
    // The fill and the rarity glow under it tint the inside violet over black.
    const QColor fill = image.pixelColor(70, 45);
    EXPECT_GT(fill.red(), 15);
    EXPECT_LT(fill.red(), 80);
    EXPECT_GT(fill.blue(), fill.green() + 10);
    EXPECT_GT(rim.red(), fill.red()) << "the rim is stronger than the fill";
    test::saveViewShot(ui.window, QStringLiteral("prize-card-elements-dark"));

    ui.root->setProperty("dark", false);
    ui.root->setProperty("color", QColor(Qt::white));
    ASSERT_TRUE(test::spinUntil([&] {
        return grab(ui.window).pixelColor(70, 45).red() > 200;
    }));
    image = grab(ui.window);
    EXPECT_NEAR(circle->property("color").value<QColor>().alphaF(), 0.07, 0.005);
    EXPECT_NEAR(circle->property("border").value<QObject*>()->property("color").value<QColor>().alphaF(), 0.24, 0.005);
    const QColor lightFill = image.pixelColor(70, 45);
    EXPECT_GT(lightFill.red(), 215);
    EXPECT_LT(lightFill.red(), 252) << "tinted, not white";
    EXPECT_GT(lightFill.blue(), lightFill.green());
    test::saveViewShot(ui.window, QStringLiteral("prize-card-elements-light"));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST(PrizeCardViews, PaletteReachesQml) {
    test::UiTestWindow ui(QSize(100, 100), R"(
import QtQuick
import Quorvinel.Games.Ranks
Rectangle {
    anchors.fill: parent
    readonly property var dark: ProfileGamePanelViews.palette(true)
    readonly property var light: ProfileGamePanelViews.palette(false)
    color: light.tileBorder
    readonly property color firstAccent: dark.accentGradient[0]
    readonly property int lightShadows: light.cardShadows.length
})");
    ASSERT_TRUE(ui.root);
    EXPECT_EQ(ui.root->property("color").value<QColor>().name(), "#cbd6e0");
    EXPECT_EQ(ui.root->property("firstAccent").value<QColor>().name(), "#35c9ff");
    EXPECT_EQ(ui.root->property("lightShadows").toInt(), 1);
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
