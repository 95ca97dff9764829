#include "games/wheel/screen/daily_wheel_screen_state.h"

#include "games/wheel/daily_wheel_sound.h"
#include "games/wheel/daily_wheel_view_rules.h"
#include "games/wheel/daily_wheel_view_utils.h"

#include "core/boot/app_lifecycle.h"
#include "core/channels/method_channel.h"
#include "core/motion_policy.h"
#include "core/settings/app_settings.h"
#include "core/net/connectivity_probe.h"
#include "core/texts/translate.h"
#include "core/ui/quick_test_window.h"
#include "support/look_check.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJSValue>
#include <QPointer>
#include <QQmlProperty>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>

#include "support/qt_printers.h"
#include "support/mouse_clicks.h"

namespace quorvinel {
namespace {

QQuickItem* find(test::UiTestWindow& ui, const QString& name) { return test::findItem(ui.window.contentItem(), name); }

QString textOf(test::UiTestWindow& ui, const QString& name) {
    QQuickItem* item = find(ui, name);
    return item ? item->property("text").toString() : QStringLiteral("(missing %1)").arg(name);
}

QByteArray view(const QByteArray& body) { return "import QtQuick\nimport Quorvinel.Games.Wheel\n" + body; }

// The page header's breakpoints and keys, by the width it gets.
TEST(DailyWheelViews, PageHeaderBreakpointsAndKeys) {
    test::useSoftwareRendering();
    struct Case {
        int width;
        int levelPixels;
        bool progressText;
    };
    for (const Case c : {Case{179, 10, true}, Case{180, 12, true}, Case{169, 10, false}, Case{170, 10, true}, Case{400, 12, true}}) {
        test::UiTestWindow ui(QSize(420, 120), view(R"(DailyWheelPageHeader {
    width: )" + QByteArray::number(c.width) + R"(
    levelInfo: ({ level: 4, spinProgress: 12, spinLevelNeed: 50, progress: 0.24, theme: "epic" })
    remainingSpins: 999999999
    backAction: function() {}
})"));
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        for (const char* key : {"daily-wheel-page-back", "daily-wheel-page-back-surface", "daily-wheel-page-back-glow",
                                "daily-wheel-page-level", "daily-wheel-page-progress", "daily-wheel-page-spins"})
            EXPECT_TRUE(find(ui, QString::fromLatin1(key))) << key;
        QQuickItem* level = find(ui, QStringLiteral("daily-wheel-page-level-text"));
        ASSERT_TRUE(level);
        EXPECT_EQ(level->property("text").toString(), QStringLiteral("LV.4"));
        EXPECT_EQ(level->property("font").value<QFont>().pixelSize(), c.levelPixels) << c.width;
        EXPECT_EQ(find(ui, QStringLiteral("daily-wheel-page-progress-text"))->isVisible(), c.progressText) << c.width;
        EXPECT_EQ(textOf(ui, QStringLiteral("daily-wheel-page-progress-text")), QStringLiteral("12 / 50 XP"));
        QQuickItem* spins = find(ui, QStringLiteral("daily-wheel-page-spins"));
        EXPECT_LE(spins->width(), c.width < 180 ? 58 : 82) << c.width;
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
}

TEST(DailyWheelViews, HeaderTextScaleStopsAt1_2) {
    struct Case {
        double scale, limited;
    };
    for (const Case c : {Case{1, 1}, Case{1.1, 1.1}, Case{1.2, 1.2}, Case{3, 1.2}, Case{0.85, 0.85}, Case{0, 1},
                         Case{-2, 1}, Case{std::nan(""), 1}, Case{INFINITY, 1}})
        EXPECT_DOUBLE_EQ(dailyWheelHeaderTextScale(c.scale), c.limited) << c.scale;

    test::useSoftwareRendering();
    test::UiTestWindow ui(QSize(420, 200), view(R"(Column {
    DailyWheelPageHeader {
        width: 400
        fontScale: 3
        levelInfo: ({ level: 4, spinProgress: 12, spinLevelNeed: 50, progress: 0.24 })
        remainingSpins: 3
    }
    DailyWheelHeaderAction { objectName: "tile"; icon: "refresh"; label: "RESET"; fontScale: 3; animationsAllowed: false }
})"));
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    const auto pixels = [&](QQuickItem* item) { return item->property("font").value<QFont>().pixelSize(); };
    EXPECT_EQ(pixels(find(ui, QStringLiteral("daily-wheel-page-level-text"))), 14) << "12 × 1.2";
    EXPECT_EQ(pixels(find(ui, QStringLiteral("daily-wheel-page-spins-text"))), 14);
    EXPECT_EQ(find(ui, QStringLiteral("tile"))->property("textScale").toDouble(), 1.2);
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST(DailyWheelViews, HeaderActionFadesWithoutAnActionUnlessBusy) {
    test::useSoftwareRendering();
    test::UiTestWindow ui(QSize(200, 200), view(R"(Column {
    property int taps: 0
    DailyWheelHeaderAction { objectName: "idle"; icon: "refresh"; label: "RESET"; animationsAllowed: false }
    DailyWheelHeaderAction { objectName: "busy"; icon: "refresh"; label: "RESET"; busy: true; animationsAllowed: false; accent: "#FF3366" }
    DailyWheelHeaderAction { objectName: "live"; icon: "refresh"; label: "RESET"; animationsAllowed: false; tapAction: function() { parent.taps += 1; } }
})"));
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    EXPECT_DOUBLE_EQ(find(ui, QStringLiteral("idle"))->opacity(), 0.48);
    EXPECT_DOUBLE_EQ(find(ui, QStringLiteral("busy"))->opacity(), 1.0);
    EXPECT_FALSE(find(ui, QStringLiteral("busy"))->isEnabled());
    QQuickItem* ring = test::findItem(find(ui, QStringLiteral("busy")), QStringLiteral("daily-wheel-action-busy"));
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->property("color").value<QColor>(), QColor(0xFF3366)) << "the busy ring turns in the tile's accent";
    EXPECT_DOUBLE_EQ(find(ui, QStringLiteral("live"))->opacity(), 1.0);
    EXPECT_TRUE(find(ui, QStringLiteral("live"))->isEnabled());
    QQuickItem* glow = test::findItem(find(ui, QStringLiteral("live")), QStringLiteral("daily-wheel-action-glow"));
    ASSERT_TRUE(glow) << "the tile glows in its accent";
    EXPECT_TRUE(glow->isVisible());
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// A recent win's live age ticks while the win is younger than a day and
// stops for good once it is a day old. The age is read from the test's clock:
// on the wall clock, a view that took over a second to load (a loaded
// machine) met a win already a day old.
TEST(DailyWheelViews, AWinsLiveAgeStopsTickingOnceADayOld) {
    test::FakeClock fake;
    const qint64 aDayLessASecond = clock::localNow().toSecsSinceEpoch() - 86'399;
    const QByteArray chip = R"(DailyWheelWinnerChip {
    objectName: "chip"; width: 200; liveAge: true
    win: ({ userName: "Аня", place: 0, prizeLabel: "+1 прокрутка", prize: { rarity: "rare" }, createdAt: CREATED })
})";
    test::UiTestWindow ui(QSize(220, 60), view(QByteArray(chip).replace("CREATED", QByteArray::number(aDayLessASecond))));
    ASSERT_TRUE(ui.root);
    QObject* timer = ui.root->findChild<QObject*>(QStringLiteral("daily-wheel-chip-age-timer"));
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->property("running").toBool()) << "a win of under a day ticks";
    fake.advance(std::chrono::seconds(1));
    EXPECT_TRUE(test::spinUntil([&] { return !timer->property("running").toBool(); }))
        << "still ticking a day on";
    EXPECT_EQ(ui.root->property("shownAge").toString(), translateKeyedText(QStringLiteral("recently")).toLower());
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// A chip handed another win, also after its label has ticked, shows that
// win's age and schedules for it; the same time again changes nothing.
TEST(DailyWheelViews, AWinsLiveAgeFollowsANewWin) {
    test::FakeClock fake;
    const qint64 now = clock::localNow().toSecsSinceEpoch();
    const QByteArray chip = R"(DailyWheelWinnerChip {
    objectName: "chip"; width: 200; liveAge: true
    win: ({ userName: "Аня", place: 0, prizeLabel: "+1 прокрутка", prize: { rarity: "rare" }, createdAt: CREATED })
})";
    test::UiTestWindow ui(QSize(220, 60), view(QByteArray(chip).replace("CREATED", QByteArray::number(now - 30))));
    ASSERT_TRUE(ui.root);
    QObject* timer = ui.root->findChild<QObject*>(QStringLiteral("daily-wheel-chip-age-timer"));
    ASSERT_TRUE(timer);
    const auto shown = [&] { return ui.root->property("shownAge").toString(); };
    EXPECT_EQ(shown(), QStringLiteral("сейчас"));
    EXPECT_EQ(timer->property("interval").toInt(), 30'000);
    // The timer's moment: its own firing, on the fake clock.
    fake.advance(std::chrono::seconds(30));
    QMetaObject::invokeMethod(timer, "triggered");
    ASSERT_EQ(shown(), QStringLiteral("1 мин"));
    EXPECT_EQ(timer->property("interval").toInt(), 60'000);
    struct Case {
        qint64 ago;
        const char* text;
        bool ticks;
    };
    for (const Case c : {Case{2 * 3600 + 10, "2 ч", true}, Case{3 * 86400, nullptr, false}, Case{125, "2 мин", true}}) {
        SCOPED_TRACE(c.ago);
        const qint64 at = clock::localNow().toSecsSinceEpoch() - c.ago;
        QVariantMap win = ui.root->property("win").toMap();
        win[QStringLiteral("createdAt")] = double(at);
        ui.root->setProperty("win", win);
        EXPECT_EQ(shown(), c.text ? QString::fromUtf8(c.text) : translateKeyedText(QStringLiteral("recently")).toLower());
        EXPECT_EQ(timer->property("running").toBool(), c.ticks);
        if (c.ticks) EXPECT_EQ(timer->property("interval").toInt(), (60 - int(c.ago % 60)) * 1000);
    }
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The newest win's card is made once per win: the list handed down anew
// with the same newest win keeps the card (it does not slide in again), even
// when that win's record changed; a new newest win gets a new card whose
// entrance starts from nothing.
TEST(DailyWheelViews, RecentCardEntersOncePerNewestWin) {
    test::useSoftwareRendering();
    test::UiTestWindow ui(QSize(400, 200), view(R"(Item {
    DailyWheelRecentPane {
        objectName: "pane"
        width: 300
        height: 78
        recentWins: [{ id: 7, userName: "Аня", prize: { title: "+10 XP", rarity: "rare" } }]
    }
})"));
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* pane = find(ui, QStringLiteral("pane"));
    QPointer<QQuickItem> card = find(ui, QStringLiteral("daily-wheel-recent-win-7"));
    ASSERT_TRUE(pane && card);
    const auto settle = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
    const auto win = [](int id, const char* user, const char* title, const char* rarity) {
        return QVariantMap{{QStringLiteral("id"), id},
                           {QStringLiteral("userName"), QString::fromUtf8(user)},
                           {QStringLiteral("prize"), QVariantMap{{QStringLiteral("title"), QString::fromUtf8(title)},
                                                                 {QStringLiteral("rarity"), QString::fromLatin1(rarity)}}}};
    };
    const struct {
        const char* name;
        QVariantList wins;
    } sameNewest[] = {
        {"the same list again", {win(7, "Аня", "+10 XP", "rare")}},
        {"more wins behind it", {win(7, "Аня", "+10 XP", "rare"), win(3, "Ира", "Рамка", "epic")}},
        {"the same win, its record changed", {win(7, "Аня К.", "+10 XP", "rare")}},
    };
    for (const auto& c : sameNewest) {
        SCOPED_TRACE(c.name);
        QQmlProperty::write(pane, QStringLiteral("recentWins"), c.wins);
        settle();
        EXPECT_TRUE(card) << "the card of the same win stays";
        EXPECT_EQ(find(ui, QStringLiteral("daily-wheel-recent-win-7")), card.data());
        EXPECT_EQ(card->property("win").toMap().value(QStringLiteral("userName")).toString(),
                  c.wins.first().toMap().value(QStringLiteral("userName")).toString())
            << "showing the win's latest record";
    }
    QQmlProperty::write(pane, QStringLiteral("recentWins"), QVariantList{win(9, "Оля", "+5 XP", "common")});
    QQuickItem* next = find(ui, QStringLiteral("daily-wheel-recent-win-9"));
    ASSERT_TRUE(next);
    EXPECT_LT(next->property("entrance").toDouble(), 1) << "a new newest win slides in";
    settle();
    EXPECT_FALSE(card) << "the old win's card is gone";
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The default content's letter circle takes the prize's rarity, whatever
// the app theme: the card stands on the dark stage.
TEST(DailyWheelViews, RecentContentLetterCircleTakesTheRarity) {
    test::useSoftwareRendering();
    for (const char* rarity : {"rare", "epic", "legendary", "common"}) {
        SCOPED_TRACE(rarity);
        test::UiTestWindow ui(QSize(300, 100), view(QByteArray(R"(Item {
    DailyWheelRecentWinContent {
        width: 240
        height: 40
        win: ({ id: 4, userName: "Аня", prize: { title: "+10 XP", rarity: ")") + rarity + R"(" } })
    }
})"));
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        QQuickItem* avatar = nullptr;
        for (QQuickItem* item : ui.root->findChildren<QQuickItem*>())
            if (item->metaObject()->indexOfProperty("letterColor") >= 0) avatar = item;
        ASSERT_TRUE(avatar);
        const QRgb accent = dailyWheelOrbitRarityColor(QString::fromLatin1(rarity)).rgb();
        EXPECT_EQ(avatar->property("fallbackColor").value<QColor>().rgb(), accent);
        const QColor letter = avatar->property("letterColor").value<QColor>();
        EXPECT_EQ(letter.hslHue(), QColor(accent).hslHue()) << "a light tint of the accent";
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
}

// The default content's prize badge is the stage's picture: it moves only
// for the highlighted win, where the stage allows motion and nothing spins,
// and keeps its 17 px.
TEST(DailyWheelViews, RecentContentBadgeTakesTheStagesPictureRules) {
    test::useSoftwareRendering();
    const struct {
        bool highlighted;
        bool spinning;
        bool motionAllowed;
        bool moves;
    } cases[] = {{true, false, true, true}, {false, false, true, false}, {true, true, true, false}, {true, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "highlighted " << c.highlighted << ", spinning " << c.spinning
                                        << ", motion " << c.motionAllowed);
        const QByteArray rules = QByteArray("({ spinning: ") + (c.spinning ? "true" : "false") +
                                 ", motionAllowed: " + (c.motionAllowed ? "true" : "false") + " })";
        test::UiTestWindow ui(QSize(300, 100), view(R"(Item {
    DailyWheelRecentWinContent {
        width: 240
        height: 40
        highlighted: )" + QByteArray(c.highlighted ? "true" : "false") + R"(
        prizeBadgeBuilder: )" + rules + R"(
        win: ({ id: 4, userName: "Аня", prize: { title: "Рамка", type: "profile_frame", rarity: "epic" } })
    }
})"));
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        QQuickItem* badge = find(ui, QStringLiteral("daily-wheel-recent-prize-badge"));
        ASSERT_TRUE(badge);
        EXPECT_EQ(badge->property("animate").toBool(), c.moves);
        EXPECT_DOUBLE_EQ(badge->width(), 17);
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
}

// The embers stand only on a low-resource stage whose ambient loop runs, in
// a layer of their own that other code finds by its key.
TEST(DailyWheelViews, HeroineEmbersInTheirOwnLayer) {
    test::useSoftwareRendering();
    const struct {
        bool lowResource;
        bool running;
        bool shown;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "low-resource " << c.lowResource << ", running " << c.running);
        const QByteArray flags = QByteArray("lowResource: ") + (c.lowResource ? "true" : "false") +
                                 "; ambientRunning: " + (c.running ? "true" : "false");
        test::UiTestWindow ui(QSize(300, 400), view(R"(Item {
    anchors.fill: parent
    DailyWheelSceneState { id: sceneState }
    DailyWheelHeroineView { anchors.fill: parent; scene: sceneState; compact: true; )" + flags + R"( }
})"));
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        QQuickItem* boundary = find(ui, QStringLiteral("daily-wheel-mobile-heroine-embers-boundary"));
        QQuickItem* embers = find(ui, QStringLiteral("daily-wheel-mobile-heroine-embers"));
        ASSERT_TRUE(boundary && embers);
        EXPECT_EQ(embers->parentItem(), boundary);
        EXPECT_EQ(embers->isVisible(), c.shown);
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
}

// Cards and rows with their texts; a legendary top-win row has a gold edge.
TEST(DailyWheelViews, RowsAndCardsShowTheirRecords) {
    test::useSoftwareRendering();
    test::UiTestWindow ui(QSize(420, 1400), view(R"(Column {
    width: 400
    spacing: 8
    DailyWheelTopWinRow {
        objectName: "top-win"
        width: 400
        place: 3
        win: ({ userName: "Мика", meta: "выбил эксклюзивную рамку", prize: { type: "profile_frame", rarity: "legendary" } })
    }
    DailyWheelWinnerChip { objectName: "chip"; width: 200; compact: true; win: ({ userName: "Аня", place: 0, prizeLabel: "+1 прокрутка", prize: { rarity: "rare" } }) }
    DailyWheelHistoryRow { objectName: "history"; width: 400; record: ({ type: "xp", value: 25, title: "+25 XP", meta: "" }) }
    DailyWheelBonusRow { objectName: "bonus-busy"; width: 400; busy: true; bonus: ({ type: "ad", key: "ad", title: "Реклама", spins: 1, claimable: true, requiresAd: true, target: 0 }) }
    DailyWheelBonusRow { objectName: "bonus-claimed"; width: 400; bonus: ({ type: "streak", key: "s", title: "Серия", spins: 2, claimed: true, claimable: false, target: 3, fraction: 1 }) }
    DailyWheelUpgradeCard { width: 400; upgrade: ({ type: "xp", headline: "+1000 XP", stars: "★★★☆☆", payout: "Сейчас выпадает: +10 XP", nextStar: "", accentRarity: "legendary", fraction: 0.5 }) }
    DailyWheelTaskCard { objectName: "task"; width: 400; task: ({ title: "30 прокруток", description: "", levels: 1, progress: 3, target: 0, claimed: false, fraction: 0 }) }
    DailyWheelFeaturedTaskCard { objectName: "featured"; width: 400; task: ({ title: "Месяц", levels: 1, claimed: true, progress: 2, target: 30, fraction: 0.06 }) }
    DailyWheelLevelPanel { width: 400; levelInfo: ({ level: 3, baseLevel: 2, bonusLevels: 1, spinProgress: 4, spinLevelNeed: -5, progress: 0, luck: "0%", jackpot: "2.5%", theme: "cosmic" }) }
    DailyWheelStreakBanner { width: 400; text: "Текущая серия входов: 21 день. Пропуск дня сбрасывает серию." }
    DailyWheelEmptyNote { width: 400; text: "Задания уровня пока не найдены." }
    DailyWheelWarningBanner { width: 400; text: "Сеть недоступна" }
    DailyWheelTotalsRow { objectName: "totals"; width: 619; totals: [1, 2, 3, 4] }
    DailyWheelTotalsRow { objectName: "totals-wide"; width: 620; totals: [1, 2, 3, 4] }
    DailyWheelStatTile { tileWidth: NaN; label: "Всего XP"; value: "0"; icon: "bolt" }
    DailyWheelLoadErrorView { objectName: "load-error"; width: 400; height: 300 }
    DailyWheelRecentWinCard { objectName: "recent-own"; width: 200; height: 56; highlighted: true; motionReduced: true; win: ({ id: 3, userName: "Аня", prize: { title: "+5 XP" } }) }
    DailyWheelRecentWinCard { objectName: "recent-other"; width: 200; height: 56; motionReduced: true; win: ({ id: 4, userName: "Мика", prize: { title: "+5 XP" } }) }
})"));
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    EXPECT_EQ(textOf(ui, QStringLiteral("daily-wheel-top-win-place")), QStringLiteral("#3"));
    EXPECT_EQ(textOf(ui, QStringLiteral("daily-wheel-chip-place-text")), QStringLiteral("01"));
    EXPECT_TRUE(find(ui, QStringLiteral("chip"))->property("narrow").toBool());
    EXPECT_TRUE(find(ui, QStringLiteral("daily-wheel-bonus-spinner"))->isVisible());
    EXPECT_EQ(textOf(ui, QStringLiteral("daily-wheel-bonus-claim-ad")), QString::fromUtf8("Смотреть"));
    EXPECT_FALSE(find(ui, QStringLiteral("daily-wheel-bonus-claim-s"))->isEnabled());
    EXPECT_EQ(test::findItem(find(ui, QStringLiteral("bonus-claimed")), QStringLiteral("daily-wheel-bonus-status"))
                  ->property("text").toString(), QString::fromUtf8("Получено"));
    EXPECT_FALSE(test::findItem(find(ui, QStringLiteral("bonus-busy")), QStringLiteral("daily-wheel-bonus-bar"))->isVisible());
    EXPECT_FALSE(find(ui, QStringLiteral("daily-wheel-task-description"))->isVisible());
    EXPECT_EQ(textOf(ui, QStringLiteral("daily-wheel-featured-task-status")), QString::fromUtf8("Получено"));
    EXPECT_EQ(textOf(ui, QStringLiteral("daily-wheel-level-next")), QString::fromUtf8("До следующего уровня по прокруткам: 4/-5"));
    EXPECT_EQ(find(ui, QStringLiteral("totals"))->property("perRow").toInt(), 2);
    EXPECT_EQ(find(ui, QStringLiteral("totals-wide"))->property("perRow").toInt(), 4);
    EXPECT_EQ(textOf(ui, QStringLiteral("daily-wheel-load-error-text")), QString::fromUtf8("Попробуй ещё раз."));

    // The user's own recent win glows gold; another's does not.
    for (const auto& [name, glows] : {std::pair{"recent-own", true}, std::pair{"recent-other", false}}) {
        QQuickItem* glow = test::findItem(find(ui, QString::fromLatin1(name)), QStringLiteral("daily-wheel-recent-card-glow"));
        ASSERT_TRUE(glow) << name;
        EXPECT_EQ(glow->isVisible(), glows) << name;
    }

    // The legendary row's border, probed at its left edge halfway down.
    QQuickItem* row = find(ui, QStringLiteral("top-win"));
    const QImage shot = ui.window.grabWindow();
    ASSERT_FALSE(shot.isNull());
    const QPointF edge = row->mapToScene(QPointF(1.5, row->height() / 2));
    const QColor pixel = shot.pixelColor(int(edge.x() * shot.devicePixelRatio()), int(edge.y() * shot.devicePixelRatio()));
    EXPECT_NEAR(pixel.red(), 0xFF, 24) << pixel.name().toStdString();
    EXPECT_NEAR(pixel.green(), 0x98, 40) << pixel.name().toStdString();
    EXPECT_LT(pixel.blue(), 80) << pixel.name().toStdString();
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

template <class T>
struct PendingLoads {
    std::deque<Completer<T>> calls;
    Task<T> next() {
        calls.emplace_back();
        return calls.back().task();
    }
};

DailyWheelState richWheel() {
    DailyWheelState s;
    s.remainingSpins = 0;
    s.visitStreakDays = 21;
    s.nextResetAt = 1767225600;
    DailyWheelPrize xp;
    xp.type = QStringLiteral("xp");
    xp.value = 50;
    xp.title = QStringLiteral("+50 XP");
    xp.rarity = QStringLiteral("rare");
    s.carousel = {xp, xp, xp, xp};
    DailyWheelBonus daily;
    daily.key = QStringLiteral("daily_visit");
    daily.title = QString::fromUtf8("Ежедневный визит");
    daily.spins = 1;
    daily.claimable = true;
    DailyWheelBonus ad = daily;
    ad.key = QStringLiteral("reward_ad");
    ad.type = QStringLiteral("ad");
    ad.title = QString::fromUtf8("Бонус за рекламу");
    ad.requiresAd = true;
    DailyWheelBonus streak = daily;
    streak.key = QStringLiteral("streak_3");
    streak.type = QStringLiteral("streak");
    streak.title = QString::fromUtf8("Серия 3 дня");
    streak.claimable = false;
    streak.progress = 2;
    streak.target = 3;
    s.bonuses = {daily, ad, streak};
    s.totals = {{QStringLiteral("xp"), 320}, {QStringLiteral("spins"), 9}};
    s.levelInfo.level = 3;
    s.levelInfo.theme = QStringLiteral("legendary");
    DailyWheelWinner win;
    win.id = 77;
    win.userId = 2;
    win.userName = QStringLiteral("Mika");
    win.prize = xp;
    win.createdAt = 1767200000;
    s.topWins = {win};
    return s;
}

// The page over scripted loads, still sound and an empty history and top
// wins until the returned guard goes; `spin` answers the spins when given.
[[nodiscard]] auto scriptPage(PendingLoads<DailyWheelState>& loads,
                              std::function<Task<DailyWheelState>(int)> spin = nullptr) {
    DailyWheelScreenBackend backend;
    backend.getDailyWheel = [&loads] { return loads.next(); };
    backend.getHistory = [](QString, qint64) { return Task<DailyWheelHistoryPage>::fromValue(DailyWheelHistoryPage{}); };
    backend.getTopWins = [](QString) { return Task<QList<DailyWheelWinner>>::fromValue(QList<DailyWheelWinner>{}); };
    backend.spin = std::move(spin);
    DailyWheelScreenState::setBackendForTesting(backend);
    MethodChannel::setHandler(DailyWheelSound::kChannel, [](const QString&, const QVariant&) -> Task<QVariant> { co_return QVariant(); });
    AppLifecycle::instance().resetForTesting();
    return qScopeGuard([] {
        MethodChannel::removeHandler(DailyWheelSound::kChannel);
        DailyWheelScreenState::setBackendForTesting(std::nullopt);
    });
}

// The whole page on a wide window: the side panel with its bonuses.
// The side panel's width and the RESET tile's fade animate only while the
// wheel's animations are allowed: the switch on and the platform not asking
// for reduced motion.
TEST(DailyWheelViews, SidePanelAndResetTileHoldStillUnderThePlatformsReducedMotion) {
    test::useSoftwareRendering();
    test::FakeClock clock;
    PendingLoads<DailyWheelState> loads;
    DailyWheelScreenBackend backend;
    backend.getDailyWheel = [&] { return loads.next(); };
    backend.getHistory = [](QString, qint64) { return Task<DailyWheelHistoryPage>::fromValue(DailyWheelHistoryPage{}); };
    backend.getTopWins = [](QString) { return Task<QList<DailyWheelWinner>>::fromValue(QList<DailyWheelWinner>{}); };
    DailyWheelScreenState::setBackendForTesting(backend);
    MethodChannel::setHandler(DailyWheelSound::kChannel, [](const QString&, const QVariant&) -> Task<QVariant> { co_return QVariant(); });
    AppLifecycle::instance().resetForTesting();
    struct Case {
        bool platformAnimations;
        bool allowed;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.platformAnimations);
        MotionPolicy::instance().setDesktopAnimationsForTesting(c.platformAnimations);
        test::UiTestWindow ui(QSize(1280, 900), view("DailyWheelScreen { anchors.fill: parent }"));
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        auto* wheel = ui.root->property("state").value<DailyWheelScreenState*>();
        ASSERT_TRUE(wheel);
        loads.calls.back().complete(richWheel());
        ASSERT_TRUE(test::spinUntil([&] { return wheel->hasWheelState(); }));
        EXPECT_TRUE(wheel->animationsEnabled()) << "the user's switch stays on";
        EXPECT_EQ(wheel->animationsAllowed(), c.allowed);
        QQuickItem* panel = find(ui, QStringLiteral("daily-wheel-side-panel"));
        QQuickItem* reset = find(ui, QStringLiteral("daily-wheel-page-refresh"));
        ASSERT_TRUE(panel && reset);
        EXPECT_EQ(panel->property("animationsAllowed").toBool(), c.allowed);
        EXPECT_EQ(reset->property("animationsAllowed").toBool(), c.allowed);
        EXPECT_EQ(find(ui, QStringLiteral("daily-wheel-page-header"))->property("feedback").toBool(), c.allowed)
            << "presses on the top bar draw a tint only while motion is allowed";
        wheel->setSidePanelExpanded(true);
        if (!c.allowed) EXPECT_EQ(panel->width(), 372) << "opens at once";
        else EXPECT_LT(panel->width(), 372) << "opens over 210 ms";
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
    MotionPolicy::instance().setDesktopAnimationsForTesting(std::nullopt);
    DailyWheelScreenState::setBackendForTesting(std::nullopt);
}

// A pull down past the top reloads the wheel once, when it is let go: a drag
// held on past the end of that load starts no other.
TEST(DailyWheelViews, APullPastTheTopLoadsOnceOnRelease) {
    test::useSoftwareRendering();
    test::FakeClock clock;
    PendingLoads<DailyWheelState> loads;
    const auto page = scriptPage(loads);
    const struct {
        const char* what;
        AppUiMode mode;
        QSize size;
        const char* scrollKey;
        double pull;
        size_t loadsOnRelease;
    } cases[] = {
        {"a short pull on a phone", AppUiMode::Mobile, {400, 800}, "daily-wheel-page-scroll-narrow", 40, 0},
        {"a long pull on a phone", AppUiMode::Mobile, {400, 800}, "daily-wheel-page-scroll-narrow", 320, 1},
        {"a long pull on a desktop", AppUiMode::Desktop, {1280, 900}, "daily-wheel-page-scroll", 320, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppSettings::instance().setUiMode(c.mode);
        const auto restore = qScopeGuard([] { AppSettings::instance().setUiMode(AppUiMode::Auto); });
        test::UiTestWindow ui(c.size, view("DailyWheelScreen { anchors.fill: parent }"));
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        auto* wheel = ui.root->property("state").value<DailyWheelScreenState*>();
        ASSERT_TRUE(wheel);
        loads.calls.back().complete(richWheel());
        loads.calls.clear();
        ASSERT_TRUE(test::spinUntil([&] { return wheel->hasWheelState(); }));
        QQuickItem* scroll = find(ui, QString::fromLatin1(c.scrollKey));
        ASSERT_TRUE(scroll && scroll->isVisible());
        const QPointF from = scroll->mapToScene(QPointF(scroll->width() / 2, 120));
        size_t duringDrag = 0;
        // Stamped events: the view takes a drag only from moves with times.
        QTest::mousePress(&ui.window, Qt::LeftButton, {}, from.toPoint());
        for (int i = 1; i <= 24; ++i) {
            QTest::mouseMove(&ui.window, (from + QPointF(0, c.pull) * (double(i) / 24)).toPoint(), 16);
            // Any load the drag started ends at once, while the drag goes on.
            while (!loads.calls.empty()) {
                ++duringDrag;
                loads.calls.front().complete(richWheel());
                loads.calls.pop_front();
                QCoreApplication::processEvents();
            }
        }
        EXPECT_EQ(duringDrag, 0u) << "nothing loads while the pull is held";
        QTest::mouseRelease(&ui.window, Qt::LeftButton, {}, (from + QPointF(0, c.pull)).toPoint(), 16);
        EXPECT_EQ(loads.calls.size(), c.loadsOnRelease);
        while (!loads.calls.empty()) {
            loads.calls.front().complete(richWheel());
            loads.calls.pop_front();
        }
        ASSERT_TRUE(test::spinUntil([&] { return !scroll->property("moving").toBool(); }));
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
}

// On a phone the decoration won shows in the stage's showcase; its preview
// moves only while the wheel allows motion (the switch on, the platform not
// asking for less).
TEST(DailyWheelViews, TheWonDecorationsPreviewMovesOnlyWhileMotionIsAllowed) {
    test::useSoftwareRendering();
    test::FakeClock clock;
    PendingLoads<DailyWheelState> loads;
    DailyWheelPrize frame;
    frame.type = QStringLiteral("profile_frame");
    frame.key = QStringLiteral("frame_test");
    frame.title = QString::fromUtf8("Рамка");
    frame.rarity = QStringLiteral("epic");
    DailyWheelState landed = richWheel();
    landed.wins = {frame};
    const auto page = scriptPage(loads, [&](int) { return Task<DailyWheelState>::fromValue(landed); });
    AppSettings::instance().setUiMode(AppUiMode::Mobile);
    // The platform's reduced motion lands the spin at once.
    MotionPolicy::instance().setDesktopAnimationsForTesting(false);
    const auto restore = qScopeGuard([] {
        AppSettings::instance().setUiMode(AppUiMode::Auto);
        MotionPolicy::instance().setDesktopAnimationsForTesting(std::nullopt);
    });
    test::UiTestWindow ui(QSize(400, 800), view("DailyWheelScreen { anchors.fill: parent }"));
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    auto* wheel = ui.root->property("state").value<DailyWheelScreenState*>();
    ASSERT_TRUE(wheel);
    DailyWheelState before = richWheel();
    before.remainingSpins = 2;
    loads.calls.back().complete(before);
    ASSERT_TRUE(test::spinUntil([&] { return wheel->hasWheelState(); }));
    // The stage's operations are given only while they may act.
    QQuickItem* stage = test::findItem(find(ui, QStringLiteral("daily-wheel-page-scroll-narrow")), QStringLiteral("daily-wheel-stage"));
    ASSERT_TRUE(stage);
    const auto given = [&](const char* operation) { return stage->property(operation).value<QJSValue>().isCallable(); };
    EXPECT_TRUE(given("countSelectedAction")) << "two counts offered";
    EXPECT_FALSE(given("dismissReactionAction")) << "no reaction yet";
    EXPECT_EQ(stage->property("offeredCounts").toList(), (QVariantList{1, 2}));
    wheel->pressSpinAction();
    ASSERT_TRUE(test::spinUntil([&] { return wheel->reactionFeaturesDecoration(); }));
    EXPECT_FALSE(given("countSelectedAction")) << "a reaction is shown";
    EXPECT_TRUE(given("dismissReactionAction"));
    QQuickItem* holder = nullptr;
    ASSERT_TRUE(test::spinUntil([&] {
        // The phone's column; the desktop's stands hidden beside it.
        holder = test::findItem(find(ui, QStringLiteral("daily-wheel-page-scroll-narrow")),
                                QStringLiteral("daily-wheel-profile-decor-showcase-visual"));
        return holder && !holder->childItems().isEmpty();
    }));
    QQuickItem* preview = holder->childItems().front();
    const struct {
        const char* name;
        bool platformAnimations;
        bool switchOn;
    } cases[] = {
        {"the platform asks for less", false, true},
        {"motion allowed", true, true},
        {"the wheel's switch off", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MotionPolicy::instance().setDesktopAnimationsForTesting(c.platformAnimations);
        wheel->setAnimationsEnabled(c.switchOn);
        ASSERT_EQ(wheel->animationsAllowed(), c.platformAnimations && c.switchOn);
        EXPECT_FALSE(wheel->stagePaused());
        EXPECT_EQ(preview->property("animate").toBool(), wheel->animationsAllowed());
    }
    wheel->setAnimationsEnabled(true);
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// While the wheel holds its motion a press draws no tint; otherwise it does.
TEST(DailyWheelViews, PressesDrawNoTintWhileMotionIsHeld) {
    test::useSoftwareRendering();
    struct Case {
        const char* qml;  // with %1 for the held flag
        const char* pressed;
        const char* tint;
    };
    const QList<Case> cases = {
        {"DailyWheelBackButton { feedback: !%1 }", "daily-wheel-page-back", "daily-wheel-page-back-tint"},
        {"DailyWheelRecentPane { width: 300; height: 78; motionReduced: %1; "
         "recentWins: [{ id: 7, userName: \"Аня\", prize: { title: \"+10 XP\", rarity: \"rare\" } }] }",
         "daily-wheel-recent-all", "daily-wheel-recent-all-tint"},
        {"DailyWheelRecentWinCard { width: 240; height: 60; motionReduced: %1; "
         "win: ({ id: 7, userName: \"Аня\", prize: { title: \"+10 XP\", rarity: \"rare\" } }) }",
         "daily-wheel-recent-win-7", "daily-wheel-recent-card-tint"},
        {"DailyWheelAllWinsChip { count: 3; motionReduced: %1 }", "dailyWheelReactionAll", "daily-wheel-reaction-all-face"},
    };
    const auto strength = [](QQuickItem* tint) {
        return tint->opacity() * tint->property("color").value<QColor>().alphaF();
    };
    for (const Case& c : cases) {
        for (const bool held : {false, true}) {
            const QByteArray body = QString::fromUtf8(c.qml).arg(held ? QStringLiteral("true") : QStringLiteral("false")).toUtf8();
            SCOPED_TRACE(body.toStdString());
            test::UiTestWindow ui(QSize(400, 200), view("Item {\n" + body + "\n}"));
            ASSERT_TRUE(ui.root);
            ASSERT_TRUE(ui.show());
            QQuickItem* target = find(ui, QString::fromLatin1(c.pressed));
            QQuickItem* tint = find(ui, QString::fromLatin1(c.tint));
            ASSERT_TRUE(target && tint);
            const double rest = strength(tint);
            const std::optional<QPointF> pressAt = test::settledCentre(ui.window, target);
            ASSERT_TRUE(pressAt);
            const QPoint at = pressAt->toPoint();
            QTest::mousePress(&ui.window, Qt::LeftButton, Qt::NoModifier, at);
            const double pressed = strength(tint);
            QTest::mouseRelease(&ui.window, Qt::LeftButton, Qt::NoModifier, at);
            if (held) EXPECT_DOUBLE_EQ(pressed, rest);
            else EXPECT_GT(pressed, rest);
            EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
        }
    }
}

// A section menu opened from a chip at the window's right edge opens under
// the chip and stays inside the window.
TEST(DailyWheelViews, SectionMenuStaysInTheWindow) {
    test::useSoftwareRendering();
    test::UiTestWindow ui(QSize(400, 400), view(R"(Item {
    anchors.fill: parent
    DailyWheelMenuChip {
        objectName: "chip"
        anchors.right: parent.right
        anchors.rightMargin: 10
        y: 20
        entries: [{ label: "Все", icon: "dashboard" }, { label: "Оформление", icon: "style" }]
    }
})"));
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* chip = find(ui, QStringLiteral("chip"));
    ASSERT_TRUE(chip);
    ASSERT_TRUE(test::clickStamped(ui.window, chip));
    QQuickItem* entry = nullptr;
    ASSERT_TRUE(test::spinUntil([&] { return (entry = find(ui, QStringLiteral("daily-wheel-menu-entry-1"))) && entry->isVisible(); }));
    const QRectF box = entry->mapRectToScene(QRectF(0, 0, entry->width(), entry->height()));
    EXPECT_GE(box.left(), 0);
    EXPECT_LE(box.right(), 400);
    EXPECT_GE(box.top(), chip->mapToScene(QPointF(0, chip->height())).y()) << "under the chip";
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The section menu by keys alone: Tab reaches the chip and marks it, Enter
// opens the menu on the chosen entry, the arrows move, Enter picks, and the
// keys come back to the chip.
TEST(DailyWheelViews, SectionMenuByKeyboard) {
    test::useSoftwareRendering();
    test::UiTestWindow ui(QSize(400, 400), view(R"(Item {
    id: root
    anchors.fill: parent
    property int picked: -1
    DailyWheelMenuChip {
        objectName: "chip"
        x: 20
        y: 20
        current: 0
        entries: [{ label: "Все", icon: "dashboard" }, { label: "XP", icon: "bolt" }, { label: "Оформление", icon: "style" }]
        onPicked: function(index) { root.picked = index; }
    }
})"));
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* chip = find(ui, QStringLiteral("chip"));
    ASSERT_TRUE(chip);
    EXPECT_TRUE(chip->activeFocusOnTab());
    chip->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(chip->hasActiveFocus());
    QQuickItem* ring = find(ui, QStringLiteral("daily-wheel-menu-chip-focus"));
    ASSERT_TRUE(ring);
    EXPECT_TRUE(ring->isVisible()) << "the keyboard's mark";

    QTest::keyClick(&ui.window, Qt::Key_Return);
    QQuickItem* first = nullptr;
    ASSERT_TRUE(test::spinUntil([&] { return (first = find(ui, QStringLiteral("daily-wheel-menu-entry-0"))) && first->isVisible(); }));
    ASSERT_TRUE(test::spinUntil([&] { return first->hasActiveFocus(); })) << "the chosen entry takes the keys";
    QTest::keyClick(&ui.window, Qt::Key_Down);
    QTest::keyClick(&ui.window, Qt::Key_Down);
    QTest::keyClick(&ui.window, Qt::Key_Down);  // stays on the last
    QTest::keyClick(&ui.window, Qt::Key_Up);
    QQuickItem* second = find(ui, QStringLiteral("daily-wheel-menu-entry-1"));
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->hasActiveFocus());
    QTest::keyClick(&ui.window, Qt::Key_Return);
    EXPECT_EQ(ui.root->property("picked").toInt(), 1);
    ASSERT_TRUE(test::spinUntil([&] { return !second->isVisible(); })) << "picking closes the menu";
    ASSERT_TRUE(test::spinUntil([&] { return chip->hasActiveFocus(); })) << "the keys are back on the chip";

    // Space opens it too; Escape closes it without a pick.
    ui.root->setProperty("picked", -1);
    QTest::keyClick(&ui.window, Qt::Key_Space);
    ASSERT_TRUE(test::spinUntil([&] { return first->isVisible(); }));
    QTest::keyClick(&ui.window, Qt::Key_Escape);
    ASSERT_TRUE(test::spinUntil([&] { return !first->isVisible(); }));
    EXPECT_EQ(ui.root->property("picked").toInt(), -1);
    ASSERT_TRUE(test::spinUntil([&] { return chip->hasActiveFocus(); }));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The app's own controls on the page, its menus and the sheet over it draw
// no hover or press tint while the wheel holds its motion, and do otherwise.
TEST(DailyWheelViews, AppControlsDrawNoHoverOrPressTintWhileMotionIsHeld) {
    test::useSoftwareRendering();
    test::FakeClock clock;
    PendingLoads<DailyWheelState> loads;
    PendingLoads<DailyWheelHistoryPage> pages;
    DailyWheelScreenBackend backend;
    backend.getDailyWheel = [&] { return loads.next(); };
    backend.getHistory = [&](QString, qint64) { return pages.next(); };
    backend.getTopWins = [](QString) { return Task<QList<DailyWheelWinner>>::fromValue(QList<DailyWheelWinner>{}); };
    DailyWheelScreenState::setBackendForTesting(backend);
    MethodChannel::setHandler(DailyWheelSound::kChannel, [](const QString&, const QVariant&) -> Task<QVariant> { co_return QVariant(); });
    AppLifecycle::instance().resetForTesting();
    const auto background = [](QQuickItem* control) {
        auto* ground = control->property("background").value<QQuickItem*>();
        return ground ? ground->property("color").value<QColor>().rgba() : 0u;
    };
    // In order; the side panel opens after the rail's button.
    struct Control {
        const char* key;
        const char* menuOwner;  // the item whose menu is opened first; none for the page's own
        int section;            // the side section shown; -1 keeps it
    };
    const Control controls[] = {
        {"daily-wheel-side-open", nullptr, -1},
        {"daily-wheel-multiplier-item-2", "daily-wheel-multiplier-surface", -1},
        {"daily-wheel-side-close", nullptr, 1},
        {"daily-wheel-history-more", nullptr, 1},
        {"daily-wheel-menu-entry-1", "daily-wheel-section-menu", 1},
        {"daily-wheel-bonus-claim-daily_visit", nullptr, 4},
    };
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "moving");
        MotionPolicy::instance().setDesktopAnimationsForTesting(!held);
        test::UiTestWindow ui(QSize(1280, 900), view("DailyWheelScreen { anchors.fill: parent }"));
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        auto* wheel = ui.root->property("state").value<DailyWheelScreenState*>();
        ASSERT_TRUE(wheel);
        DailyWheelState state = richWheel();
        state.remainingSpins = 5;
        loads.calls.back().complete(state);
        ASSERT_TRUE(test::spinUntil([&] { return wheel->hasWheelState(); }));
        ASSERT_EQ(wheel->animationsAllowed(), !held);
        DailyWheelHistoryPage page;
        for (int i = 0; i < 10; ++i) {
            DailyWheelSpinRecord record;
            record.prize.type = QStringLiteral("xp");
            record.prize.value = 10 + i;
            record.prize.title = QStringLiteral("+%1 XP").arg(10 + i);
            record.createdAt = 1767200000 + i;
            page.items.append(record);
        }
        page.hasMore = true;
        for (const Control& c : controls) {
            SCOPED_TRACE(c.key);
            if (c.section >= 0) {
                wheel->setSidePanelExpanded(true);
                wheel->selectHistorySection(c.section);
                // Completing twice changes nothing.
                for (const auto& call : pages.calls) call.complete(page);
                QQuickItem* panel = find(ui, QStringLiteral("daily-wheel-side-panel"));
                ASSERT_TRUE(test::spinUntil([&] { return panel->width() == 372; })) << "open";
            }
            QQuickItem* root = ui.window.contentItem();
            QObject* popup = nullptr;
            if (c.menuOwner) {
                QQuickItem* owner = find(ui, QString::fromLatin1(c.menuOwner));
                ASSERT_TRUE(owner);
                for (QObject* child : owner->findChildren<QObject*>())
                    if (child->inherits("QQuickPopup")) popup = child;
                ASSERT_TRUE(popup);
                QMetaObject::invokeMethod(popup, "open");
                ASSERT_TRUE(test::spinUntil([&] { return popup->property("opened").toBool(); }));
                root = popup->property("contentItem").value<QQuickItem*>();
            }
            QQuickItem* control = test::findItem(root, QString::fromLatin1(c.key));
            ASSERT_TRUE(control);
            ASSERT_TRUE(test::spinUntil([&] { return control->isVisible() && control->width() > 0; }));
            // Hover as on a desktop (the headless platform asks for no hover effects).
            control->setProperty("hoverEnabled", true);
            // Drawn once, so a menu's list has placed its rows; then scrolled
            // into view where a scroll view holds it.
            ui.window.grabWindow();
            for (QQuickItem* at = control->parentItem(); at; at = at->parentItem()) {
                if (!at->inherits("QQuickFlickable")) continue;
                auto* content = at->property("contentItem").value<QQuickItem*>();
                const double top = control->mapToItem(content, QPointF(0, 0)).y();
                const double most = std::max(0.0, at->property("contentHeight").toDouble() - at->height());
                at->setProperty("contentY", std::clamp(top - at->height() / 2, 0.0, most));
                ui.window.grabWindow();
                break;
            }
            const QRgb rest = background(control);
            const std::optional<QPointF> hoverAt = test::settledCentre(ui.window, control);
            ASSERT_TRUE(hoverAt);
            const QPoint at = hoverAt->toPoint();
            QMouseEvent move(QEvent::MouseMove, at, ui.window.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QGuiApplication::sendEvent(&ui.window, &move);
            ASSERT_TRUE(test::spinUntil([&] { return control->property("hovered").toBool(); }))
                << c.key;
            const QRgb hovered = background(control);
            QTest::mousePress(&ui.window, Qt::LeftButton, Qt::NoModifier, at);
            const QRgb pressed = background(control);
            // Released away from it, so it does nothing.
            const QPoint away(640, 4);
            QTest::mouseMove(&ui.window, away);
            QTest::mouseRelease(&ui.window, Qt::LeftButton, Qt::NoModifier, away);
            if (held) {
                EXPECT_EQ(hovered, rest) << "hover";
                EXPECT_EQ(pressed, rest) << "press";
            } else {
                EXPECT_NE(hovered, rest) << "hover";
                EXPECT_NE(pressed, hovered) << "press";
            }
            if (popup) {
                QMetaObject::invokeMethod(popup, "close");
                ASSERT_TRUE(test::spinUntil([&] { return !popup->property("visible").toBool(); }));
            }
        }
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
    MotionPolicy::instance().setDesktopAnimationsForTesting(std::nullopt);
    MethodChannel::removeHandler(DailyWheelSound::kChannel);
    DailyWheelScreenState::setBackendForTesting(std::nullopt);
}

// Every text of the stage asks for the stage's display face (the winners'
// avatars keep theirs); where that face is not installed it draws in the app
// font, never in the system's pick for an unknown family.
TEST(DailyWheelViews, StageTextsTakeTheDisplayFaceOrTheAppFont) {
    test::useSoftwareRendering();
    test::FakeClock clock;
    PendingLoads<DailyWheelState> loads;
    DailyWheelScreenBackend backend;
    backend.getDailyWheel = [&] { return loads.next(); };
    backend.getHistory = [](QString, qint64) { return Task<DailyWheelHistoryPage>::fromValue(DailyWheelHistoryPage{}); };
    backend.getTopWins = [](QString) { return Task<QList<DailyWheelWinner>>::fromValue(QList<DailyWheelWinner>{}); };
    DailyWheelScreenState::setBackendForTesting(backend);
    MethodChannel::setHandler(DailyWheelSound::kChannel, [](const QString&, const QVariant&) -> Task<QVariant> { co_return QVariant(); });
    AppLifecycle::instance().resetForTesting();
    test::UiTestWindow ui(QSize(1280, 900), view("DailyWheelScreen { anchors.fill: parent }"));
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    auto* wheel = ui.root->property("state").value<DailyWheelScreenState*>();
    ASSERT_TRUE(wheel);
    loads.calls.back().complete(richWheel());
    ASSERT_TRUE(test::spinUntil([&] { return wheel->hasWheelState(); }));
    QQuickItem* stage = find(ui, QStringLiteral("daily-wheel-stage"));
    ASSERT_TRUE(stage);
    const bool faceInstalled = QFontDatabase::families().contains(QStringLiteral("ArcaneHUD"));
    const QString appFamily = QGuiApplication::font().family();
    int texts = 0;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        // The shared avatar keeps its own face for a winner's initial.
        if (item->objectName() == u"userAvatarLetterCircle") return;
        if (item->inherits("QQuickText")) {
            const QFont font = item->property("font").value<QFont>();
            if (font.family() != QStringLiteral("Material Icons")) {
                ++texts;
                EXPECT_EQ(font.family(), QStringLiteral("ArcaneHUD")) << item->property("text").toString().toStdString();
                if (!faceInstalled)
                    EXPECT_EQ(QFontInfo(font).family(), appFamily) << item->property("text").toString().toStdString();
            }
        }
        for (QQuickItem* child : item->childItems()) walk(child);
    };
    walk(stage);
    EXPECT_GE(texts, 6) << "the dock's, the orbit's and the recent wins' texts";
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    MethodChannel::removeHandler(DailyWheelSound::kChannel);
    DailyWheelScreenState::setBackendForTesting(std::nullopt);
}

// A new decoration enters (from transparent to whole) once the ambient loop
// runs, whichever of the two changes first, and always ends fully shown.
TEST(DailyWheelViews, DecorShowcaseEntersOnceTheLoopRunsAndEndsShown) {
    test::useSoftwareRendering();
    struct Step {
        const char* property;
        QVariant value;
    };
    const struct Case {
        const char* name;
        QList<Step> steps;
        bool enters;
    } cases[] = {
        {"identity first", {{"identity", QStringLiteral("r1:profile_frame:gold")}, {"ambientRunning", true}}, true},
        {"loop first", {{"ambientRunning", true}, {"identity", QStringLiteral("r1:profile_frame:gold")}}, true},
        {"loop stops", {{"ambientRunning", true}, {"ambientRunning", false}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::UiTestWindow ui(QSize(200, 200), view(R"(DailyWheelDecorShowcase {
    width: 120
    height: 120
    visual: Component { Rectangle { width: 60; height: 60; color: "gold" } }
})"));
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        QQuickItem* entrance = find(ui, QStringLiteral("daily-wheel-profile-decor-showcase-entrance"));
        ASSERT_TRUE(entrance);
        EXPECT_DOUBLE_EQ(entrance->opacity(), 1) << "still: shown at once";
        bool entered = false;
        for (const Step& step : c.steps) {
            ui.root->setProperty(step.property, step.value);
            entered = entered || entrance->opacity() < 0.5;
        }
        if (c.enters) EXPECT_TRUE(entered) << "the entrance starts from transparent";
        EXPECT_TRUE(test::spinUntil([&] { return entrance->opacity() >= 1; })) << "ends fully shown";
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
}

// The glow behind the heroine is soft: strongest in its middle, fading
// towards its rim (the picture and the aura put aside to see it alone).
TEST(DailyWheelViews, HeroineGlowFadesFromItsMiddle) {
    test::useSoftwareRendering();
    test::UiTestWindow ui(QSize(400, 600), view(R"(Rectangle {
    anchors.fill: parent
    color: "black"
    DailyWheelSceneState { id: sceneState }
    DailyWheelHeroineView { anchors.fill: parent; scene: sceneState; multiplier: 10 }
})"));
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* glow = find(ui, QStringLiteral("daily-wheel-heroine-glow"));
    QQuickItem* figure = find(ui, QStringLiteral("daily-wheel-heroine-10"));
    ASSERT_TRUE(glow && figure);
    for (const char* key : {"daily-wheel-heroine-aura-back", "daily-wheel-heroine-aura-front"}) find(ui, QString::fromLatin1(key))->setVisible(false);
    figure->parentItem()->setVisible(false);
    const QImage shot = ui.window.grabWindow();
    ASSERT_FALSE(shot.isNull());
    // Along the glow's middle row, from its centre outwards.
    const QPointF centre = glow->mapToScene(QPointF(glow->width() / 2, glow->width() / 2));
    const auto strength = [&](double fraction) {
        const QPointF at = centre + QPointF(fraction * glow->width() / 2, 0);
        const QColor pixel = shot.pixelColor(int(at.x() * shot.devicePixelRatio()), int(at.y() * shot.devicePixelRatio()));
        return pixel.red() + pixel.green() + pixel.blue();
    };
    EXPECT_GT(strength(0), 0) << "it glows";
    EXPECT_GT(strength(0), strength(0.5) + 8);
    EXPECT_GT(strength(0.5), strength(0.95));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// A decoration preview's ground is lit from its middle: a round gradient
// from the rarity's colour to the dark, not a fade from top to bottom.
TEST(DailyWheelViews, DecorPreviewGroundIsLitFromItsMiddle) {
    test::useSoftwareRendering();
    test::UiTestWindow ui(QSize(340, 240), view(R"(Rectangle {
    anchors.fill: parent
    color: "black"
    DailyWheelDecorPreview {
        x: 20
        y: 20
        width: 300
        height: 200
        prize: ({ type: "profile_header", rarity: "legendary", key: "" })
    }
})"));
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* ground = find(ui, QStringLiteral("daily-wheel-decor-preview-ground"));
    ASSERT_TRUE(ground);
    const QImage shot = ui.window.grabWindow();
    ASSERT_FALSE(shot.isNull());
    const auto redAt = [&](QPointF local) {
        const QPointF at = ground->mapToScene(local);
        return shot.pixelColor(int(at.x() * shot.devicePixelRatio()), int(at.y() * shot.devicePixelRatio())).red();
    };
    const double w = ground->width(), h = ground->height();
    // Beside the kind icon in the middle, and just under the top edge.
    const int nearMiddle = redAt(QPointF(w / 2 - 40, h / 2));
    const int underTop = redAt(QPointF(w / 2, 5));
    const int corner = redAt(QPointF(8, h - 8));
    EXPECT_GT(nearMiddle, underTop + 10);
    EXPECT_GE(underTop, corner);
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// A won prize's row is one accessibility node: its label tells place,
// title, rarity and chance, and nothing inside it is a node of its own.
TEST(DailyWheelViews, PrizeChanceRowIsOneAccessibleNode) {
    test::useSoftwareRendering();
    QAccessible::setActive(true);
    const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
    for (const int width : {420, 300}) {
        SCOPED_TRACE(width);
        test::UiTestWindow ui(QSize(460, 200), view(R"(Item {
    anchors.fill: parent
    DailyWheelPrizeChanceCard {
        objectName: "row"
        width: )" + QByteArray::number(width) + R"(
        index: 0
        total: 3
        prize: ({ type: "xp", title: "+50 XP", rarity: "rare", stars: 2, chancePercent: 12.5 })
    }
})"));
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        QQuickItem* row = find(ui, QStringLiteral("row"));
        ASSERT_TRUE(row);
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(row);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->text(QAccessible::Name), QString::fromUtf8("1 из 3. +50 XP. РЕДКИЙ. Шанс 12,5%"));
        EXPECT_EQ(node->childCount(), 0);
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
}

// A history section: a progress indicator while its first page loads, then
// its rows and, below them, the centred button for ten more that turns into
// a disabled "Загружаем..." with a ring while they load.
TEST(DailyWheelViews, HistorySectionLoadsItsPagesInView) {
    test::useSoftwareRendering();
    test::FakeClock clock;
    PendingLoads<DailyWheelState> loads;
    PendingLoads<DailyWheelHistoryPage> pages;
    DailyWheelScreenBackend backend;
    backend.getDailyWheel = [&] { return loads.next(); };
    backend.getHistory = [&](QString, qint64) { return pages.next(); };
    backend.getTopWins = [](QString) { return Task<QList<DailyWheelWinner>>::fromValue(QList<DailyWheelWinner>{}); };
    DailyWheelScreenState::setBackendForTesting(backend);
    MethodChannel::setHandler(DailyWheelSound::kChannel, [](const QString&, const QVariant&) -> Task<QVariant> { co_return QVariant(); });
    AppLifecycle::instance().resetForTesting();
    test::UiTestWindow ui(QSize(1280, 900), view("DailyWheelScreen { anchors.fill: parent }"));
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    auto* wheel = ui.root->property("state").value<DailyWheelScreenState*>();
    ASSERT_TRUE(wheel);
    loads.calls.back().complete(richWheel());
    ASSERT_TRUE(test::spinUntil([&] { return wheel->hasWheelState(); }));
    QQuickItem* panel = find(ui, QStringLiteral("daily-wheel-side-panel"));
    ASSERT_TRUE(panel);
    QQmlProperty::write(panel, QStringLiteral("animationsAllowed"), false);
    wheel->setSidePanelExpanded(true);
    wheel->selectHistorySection(1);
    ASSERT_EQ(pages.calls.size(), 1u);
    const auto inPanel = [&](const char* key) { return test::findItem(panel, QString::fromLatin1(key)); };
    QQuickItem* progress = inPanel("daily-wheel-history-progress");
    QQuickItem* more = inPanel("daily-wheel-history-more");
    ASSERT_TRUE(progress && more);
    ASSERT_TRUE(test::spinUntil([&] { return progress->isVisible(); }));
    EXPECT_FALSE(inPanel("daily-wheel-history-empty")->isVisible()) << "no empty note while the page loads";

    DailyWheelHistoryPage page;
    for (int i = 0; i < 10; ++i) {
        DailyWheelSpinRecord record;
        record.prize.type = QStringLiteral("xp");
        record.prize.value = 10 + i;
        record.prize.title = QStringLiteral("+%1 XP").arg(10 + i);
        record.createdAt = 1767200000 + i;
        page.items.append(record);
    }
    page.hasMore = true;
    pages.calls.back().complete(page);
    ASSERT_TRUE(test::spinUntil([&] { return more->isVisible(); }));
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(more->property("text").toString(), QString::fromUtf8("Показать ещё 10"));
    EXPECT_TRUE(more->isEnabled());
    QQuickItem* row = more->parentItem();
    EXPECT_NEAR(more->x() + more->width() / 2, row->width() / 2, 0.5) << "centred";
    QQuickItem* busy = test::findItem(more, QStringLiteral("daily-wheel-history-more-busy"));
    ASSERT_TRUE(busy);
    EXPECT_FALSE(busy->isVisible());

    QMetaObject::invokeMethod(more, "clicked");
    ASSERT_EQ(pages.calls.size(), 2u);
    EXPECT_EQ(more->property("text").toString(), QString::fromUtf8("Загружаем..."));
    EXPECT_FALSE(more->isEnabled());
    EXPECT_TRUE(busy->isVisible());
    EXPECT_FALSE(progress->isVisible()) << "the rows stay while more load";
    pages.calls.back().complete(DailyWheelHistoryPage{});
    ASSERT_TRUE(test::spinUntil([&] { return !more->isVisible(); })) << "no more pages";
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    MethodChannel::removeHandler(DailyWheelSound::kChannel);
    DailyWheelScreenState::setBackendForTesting(std::nullopt);
}

TEST(DailyWheelViews, PageWithTheSidePanelAndBonuses) {
    test::useSoftwareRendering();
    test::FakeClock clock;
    PendingLoads<DailyWheelState> loads;
    DailyWheelScreenBackend backend;
    backend.getDailyWheel = [&] { return loads.next(); };
    backend.getHistory = [](QString, qint64) { return Task<DailyWheelHistoryPage>::fromValue(DailyWheelHistoryPage{}); };
    backend.spin = [](int) { return Task<DailyWheelState>::fromError(std::make_exception_ptr(std::runtime_error("no"))); };
    backend.getTopWins = [](QString) { return Task<QList<DailyWheelWinner>>::fromValue(QList<DailyWheelWinner>{}); };
    DailyWheelScreenState::setBackendForTesting(backend);
    MethodChannel::setHandler(DailyWheelSound::kChannel, [](const QString&, const QVariant&) -> Task<QVariant> { co_return QVariant(); });
    AppLifecycle::instance().resetForTesting();
    {
        test::UiTestWindow ui(QSize(1280, 900), view("DailyWheelScreen { anchors.fill: parent }"));
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        auto* wheel = ui.root->property("state").value<DailyWheelScreenState*>();
        ASSERT_TRUE(wheel);
        ASSERT_EQ(loads.calls.size(), 1u);
        loads.calls.front().complete(richWheel());
        test::spinUntil([&] { return find(ui, QStringLiteral("daily-wheel-side-panel")) != nullptr; });
        QQuickItem* panel = find(ui, QStringLiteral("daily-wheel-side-panel"));
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->width(), 56);
        // Animations off: the panel opens at once.
        QQmlProperty::write(panel, QStringLiteral("animationsAllowed"), false);
        wheel->setSidePanelExpanded(true);
        EXPECT_TRUE(panel->property("expanded").toBool());
        EXPECT_FALSE(panel->property("animationsAllowed").toBool());
        EXPECT_EQ(panel->width(), 372);
        EXPECT_EQ(wheel->spinActionLabel(), QString::fromUtf8("ЗАБРАТЬ БОНУСЫ • 2"));
        QQuickItem* action = find(ui, QStringLiteral("daily-wheel-action"));
        ASSERT_TRUE(test::spinUntil([&] { return action->isEnabled(); }));
        QMetaObject::invokeMethod(action, "clicked");
        EXPECT_EQ(wheel->historySection(), 4);
        QQuickItem* bonuses = test::findItem(panel, QStringLiteral("daily-wheel-bonuses"));
        ASSERT_TRUE(bonuses);
        test::spinUntil([&] { return bonuses->isVisible() && bonuses->height() > 0; });
        EXPECT_TRUE(bonuses->isVisible());
        EXPECT_EQ(textOf(ui, QStringLiteral("daily-wheel-streak-text")),
                  QString::fromUtf8("Текущая серия входов: 21 день. Пропуск дня сбрасывает серию."));
        EXPECT_EQ(textOf(ui, QStringLiteral("daily-wheel-section-label")), QString::fromUtf8("Бонус • 2"));
        for (const char* key : {"daily-wheel-page-refresh", "daily-wheel-page-level", "daily-wheel-page-spins",
                                "daily-wheel-page-progress", "daily-wheel-recent-win-77", "daily-wheel-bonus-reward_ad"})
            EXPECT_TRUE(find(ui, QString::fromLatin1(key))) << key;
        test::saveViewShot(ui.window, QStringLiteral("daily-wheel-side-panel"));

        // Upgrades: the level panel and the empty lists' notes.
        wheel->selectHistorySection(3);

        test::spinUntil([&] { return find(ui, QStringLiteral("daily-wheel-level-panel")) && find(ui, QStringLiteral("daily-wheel-level-panel"))->isVisible(); });
        EXPECT_TRUE(find(ui, QStringLiteral("daily-wheel-upgrades-tasks-empty"))->isVisible());
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
    {
        // A tablet wider than 960 px: the stage, the pinned header and the
        // sections stand 960 px wide in the middle.
        AppSettings::instance().setUiMode(AppUiMode::Tablet);
        const auto restore = qScopeGuard([] { AppSettings::instance().setUiMode(AppUiMode::Auto); });
        test::UiTestWindow ui(QSize(1200, 900), view("DailyWheelScreen { anchors.fill: parent }"));
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        auto* wheel = ui.root->property("state").value<DailyWheelScreenState*>();
        loads.calls.back().complete(richWheel());
        ASSERT_TRUE(test::spinUntil([&] { return wheel->hasWheelState(); }));
        QQuickItem* column = find(ui, QStringLiteral("daily-wheel-page-scroll-narrow"));
        ASSERT_TRUE(column && column->isVisible());
        for (const char* key : {"daily-wheel-stage", "daily-wheel-pinned-header", "daily-wheel-sections-narrow"}) {
            QQuickItem* item = test::findItem(column, QString::fromLatin1(key));
            ASSERT_TRUE(item) << key;
            const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            EXPECT_NEAR(box.width(), 960, 0.5) << key;
            EXPECT_NEAR(box.center().x(), 600, 0.5) << key;
        }
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
    {
        // A phone: the sections follow the stage under the pinned header.
        AppSettings::instance().setUiMode(AppUiMode::Mobile);
        const auto restore = qScopeGuard([] { AppSettings::instance().setUiMode(AppUiMode::Auto); });
        test::UiTestWindow ui(QSize(400, 800), view("DailyWheelScreen { anchors.fill: parent }"));
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        auto* wheel = ui.root->property("state").value<DailyWheelScreenState*>();
        loads.calls.back().complete(richWheel());
        test::spinUntil([&] { return wheel->hasWheelState(); });
        QQuickItem* stage = find(ui, QStringLiteral("daily-wheel-stage"));
        ASSERT_TRUE(stage);
        EXPECT_NEAR(stage->height(), 680, 0.5);
        wheel->goToBonuses();
        QQuickItem* pinned = find(ui, QStringLiteral("daily-wheel-pinned-header"));
        ASSERT_TRUE(pinned);
        test::spinUntil([&] { return pinned->height() < 92.5; });
        EXPECT_NEAR(pinned->height(), 92, 1);
        test::saveViewShot(ui.window, QStringLiteral("daily-wheel-bonuses"));
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
    MethodChannel::removeHandler(DailyWheelSound::kChannel);
    DailyWheelScreenState::setBackendForTesting(std::nullopt);
}

// A busy bonus row's spinner stands on the button's primary colour, as its
// label does, so it is drawn in the label's ink, with a 2 px stroke.
TEST(DailyWheelViews, BusyBonusSpinnerTakesTheButtonsInk) {
    test::useSoftwareRendering();
    test::UiTestWindow ui(QSize(420, 160), view(R"(DailyWheelBonusRow {
    width: 400
    busy: true
    bonus: ({ type: "daily", key: "daily", title: "Ежедневный визит", spins: 1, claimable: true, target: 0 })
})"));
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* spinner = find(ui, QStringLiteral("daily-wheel-bonus-spinner"));
    ASSERT_TRUE(spinner);
    ASSERT_TRUE(spinner->isVisible());
    QQuickItem* button = find(ui, QStringLiteral("daily-wheel-bonus-claim-daily"));
    ASSERT_TRUE(button);
    const QColor ground = button->property("background").value<QQuickItem*>()->property("color").value<QColor>();
    const QColor ink = spinner->property("color").value<QColor>();
    EXPECT_GE(test::contrastRatio(ink, ground), 3.0) << ink.name().toStdString() << " on " << ground.name().toStdString();
    EXPECT_DOUBLE_EQ(spinner->property("strokeWidth").toDouble(), 2);
    test::saveViewShot(ui.window, QStringLiteral("daily-wheel-bonus-row-busy"));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// A top-win row's winner decorations move exactly where decorations may:
// the wheel's animations switch on and the platform not asking for reduced
// motion (this window is a desktop one).
TEST(DailyWheelViews, TopWinRowMovesTheWinnersDecorationsOnlyWhereDecorationsMay) {
    test::useSoftwareRendering();
    const bool switchBefore = AppSettings::instance().dailyWheelAnimationsEnabled();
    const struct {
        const char* name;
        bool platformAnimations, wheelSwitch, moves;
    } cases[] = {
        {"animations allowed", true, true, true},
        {"platform reduces motion", false, true, false},
        {"wheel animations off", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MotionPolicy::instance().setDesktopAnimationsForTesting(c.platformAnimations);
        AppSettings::instance().setDailyWheelAnimationsEnabled(c.wheelSwitch);
        test::UiTestWindow ui(QSize(420, 120), view(R"(DailyWheelTopWinRow {
    width: 400
    win: ({ userName: "Мика", framePath: "assets/profile_frames/wheel_frame_3.webp", meta: "выбил эксклюзивную рамку",
            prize: { type: "profile_frame", rarity: "epic" } })
})"));
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        QQuickItem* avatar = find(ui, QStringLiteral("daily-wheel-top-win-avatar"));
        ASSERT_TRUE(avatar);
        EXPECT_EQ(avatar->property("animate").toBool(), c.moves);
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
    MotionPolicy::instance().setDesktopAnimationsForTesting(std::nullopt);
    AppSettings::instance().setDailyWheelAnimationsEnabled(switchBefore);
}

}  // namespace
}  // namespace quorvinel
