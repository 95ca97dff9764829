// The achievements leaderboard: its request, its reply readings, the rules of
// the screen, the screen's loads and its view.

#include "games/achievements/achievements_api.h"
#include "games/achievements/achievements_top_rules.h"
#include "games/achievements/achievements_top_screen_state.h"

#include "core/errors.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/ui/quick_test_window.h"
#include "support/mouse_clicks.h"
#include "support/fresh_services.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cmath>

namespace quorvinel {
namespace {

using achievements_requests::pageOfReply;
using achievements_requests::topUsers;
using test::runTask;

Json topJ(const char* text) { return Json::parse(text); }

TEST(AchievementsTopRequest, LimitsScopeFocusAndTheUserKeys) {
    struct Case {
        qint64 limit, focus;
        bool all;
        qint64 account;
        const char* hash;
        const char* expected;
    } cases[] = {
        {50, 7, false, 0, "", R"({"method":"getAchievementTopUsers","scope":"top50","limit":"50","focus_user_id":"7"})"},
        {200, 7, false, 3, " h3 ",
         R"({"method":"getAchievementTopUsers","scope":"top50","limit":"50","focus_user_id":"3","user_id":"3","user_hash":"h3"})"},
        {0, 0, true, 0, "", R"({"method":"getAchievementTopUsers","scope":"all","limit":"500"})"},
        {-4, 0, true, 2, "  ",
         R"({"method":"getAchievementTopUsers","scope":"all","limit":"500","focus_user_id":"2","user_id":"2"})"},
        {120, -1, true, 0, "x", R"({"method":"getAchievementTopUsers","scope":"all","limit":"120"})"},
    };
    for (const Case& c : cases) {
        const auto request = topUsers(c.limit, c.focus, c.all, c.account, QString::fromUtf8(c.hash));
        EXPECT_EQ(request.map.dump(), std::string(c.expected)) << c.limit << " " << c.all;
    }
}

TEST(AchievementsTopReply, PayloadsAndRowReadings) {
    // "result", else "message", else the whole reply.
    EXPECT_EQ(pageOfReply(topJ(R"({"status":"success","result":{"items":[{"user_id":1}],"total":9}})"), "top50", 50).total, 9);
    EXPECT_EQ(pageOfReply(topJ(R"({"status":"success","result":null,"message":{"users":[{"id":4}]}})"), "top50", 50)
                  .items.value(0).userId,
              4);
    EXPECT_EQ(pageOfReply(topJ(R"({"status":"success","list":[{"uid":5},{"uid":6}]})"), "top50", 50).items.size(), 2);
    // A list payload: its maps, total their number.
    const AchievementTopPage list =
        pageOfReply(topJ(R"({"status":"success","result":[{"user_id":1,"foto":"a.jpg"}, 3, {"user_id":2}]})"), "top50", 50);
    EXPECT_EQ(list.total, 2);
    EXPECT_EQ(list.items.size(), 2);
    EXPECT_TRUE(list.items[0].avatarUrl.endsWith(QStringLiteral("/uploads/fotos/a.jpg"))) << list.items[0].avatarUrl.toStdString();
    // "items" that is not a list gives no rows; a text total falls back to the count.
    const AchievementTopPage text = pageOfReply(topJ(R"({"status":"success","result":{"items":"x","total":"many"}})"), "top50", 50);
    EXPECT_TRUE(text.items.isEmpty());
    EXPECT_EQ(text.total, 0);
    EXPECT_EQ(pageOfReply(topJ(R"({"status":"success","result":"text"})"), "top50", 50), AchievementTopPage{});
    const AchievementTopPage focused =
        pageOfReply(topJ(R"({"status":"success","result":{"items":[],"me":{"user_id":1,"position":57,"photo":"//x/p.png"}}})"),
                    "top50", 50);
    ASSERT_TRUE(focused.focusedUser);
    EXPECT_EQ(focused.focusedUser->position, 57);
    EXPECT_EQ(focused.focusedUser->avatarUrl, "https://x/p.png");

    const auto row = [](const char* json) { return AchievementTopUser::fromJson(topJ(json)); };
    const AchievementTopUser map = row(R"({"rank":{"id":4,"name":" Знаток "},"place":3,"user_rank":{"id":9}})");
    ASSERT_TRUE(map.currentRank);
    EXPECT_EQ(map.currentRank->id, 4);
    EXPECT_EQ(map.position, 3);
    EXPECT_EQ(map.rankTitle(), "Знаток");
    const AchievementTopUser number = row(R"({"rank":8,"user_rank":{"id":9},"points":12.5,"value":3})");
    EXPECT_FALSE(number.currentRank) << "a number under rank is the position, not a rank";
    EXPECT_EQ(number.position, 8);
    EXPECT_EQ(number.points, 13) << "12.5 points round half away from zero";
    EXPECT_EQ(row(R"({"points":120.0})").points, 120);
    EXPECT_EQ(row(R"({"name":"   "})").name, "Без имени");
    EXPECT_DOUBLE_EQ(row(R"({"progress_percent":"12,5"})").progressPercent, 12.5);
    EXPECT_EQ(row(R"({"can_use_profile_decor":" On "})").decorationsAllowed, true);
    EXPECT_EQ(row(R"({"profile_decor_active":0})").decorationsAllowed, false);
    EXPECT_EQ(row(R"({"profile_frame_key":"NULL"})").profileFrameKey, "");

    struct Title {
        const char* json;
        const char* title;
        const char* level;
    } titles[] = {{R"({})", "Новичок", "—"},
                  {R"({"current_rank":{"id":0,"level":0}})", "Новичок", "—"},
                  {R"({"current_rank":{"id":6}})", "Уровень 6", "6"},
                  {R"({"current_rank":{"id":6,"level":2,"name":"Мастер"}})", "Мастер", "2"}};
    for (const Title& t : titles) {
        EXPECT_EQ(row(t.json).rankTitle(), QString::fromUtf8(t.title)) << t.json;
        EXPECT_EQ(row(t.json).levelText(), QString::fromUtf8(t.level)) << t.json;
    }
}

TEST(AchievementsTopRules, GroupingProgressAndTheOwnRow) {
    const std::pair<qint64, const char*> groups[] = {{0, "0"},       {999, "999"},         {1000, "1 000"},
                                                     {12345, "12 345"}, {1234567, "1 234 567"}, {-1234, "-1 234"}};
    for (const auto& [value, text] : groups) EXPECT_EQ(formatPointsGrouped(value), QString::fromUtf8(text)) << value;

    EXPECT_DOUBLE_EQ(progressFraction(12.5), 0.125);
    EXPECT_EQ(progressFraction(NAN), 0);
    EXPECT_EQ(progressFraction(INFINITY), 0);
    EXPECT_EQ(progressFraction(250), 1);
    EXPECT_EQ(progressPercentShown(NAN), 0);
    EXPECT_EQ(progressPercentShown(-3), 0);
    EXPECT_EQ(progressPercentShown(99.6), 100);
    EXPECT_EQ(progressLabel(AchievementTopUser::fromJson(topJ(R"({})"))), "Максимальный уровень");
    EXPECT_EQ(progressLabel(AchievementTopUser::fromJson(topJ(R"({"next_rank":{"name":"X"},"points_to_next":1500})"))),
              "До следующего: 1 500");

    AchievementTopPage page;
    for (int i = 1; i <= 50; ++i) {
        AchievementTopUser u;
        u.userId = 100 + i;
        u.position = i;
        page.items << u;
    }
    AchievementTopUser me;
    me.userId = 1;
    me.position = 57;
    page.focusedUser = me;
    EXPECT_TRUE(appendsOwnRow(page, achievementsOwnEntry(page, 1)));
    EXPECT_EQ(achievementsOwnEntry(page, 112)->position, 12) << "a listed viewer is found in place";
    EXPECT_FALSE(appendsOwnRow(page, achievementsOwnEntry(page, 112)));
    EXPECT_FALSE(achievementsOwnEntry(page, 0)) << "no viewer, no own entry";
    page.focusedUser->position = 0;
    EXPECT_FALSE(appendsOwnRow(page, achievementsOwnEntry(page, 1))) << "position 0 is never appended";
    EXPECT_TRUE(hasPodium(page));
    page.items.resize(3);
    EXPECT_TRUE(hasPodium(page)) << "exactly three rows stand on the podium";
    page.items.resize(2);
    EXPECT_FALSE(hasPodium(page));

    // A guest is nobody's viewer; the request still focuses on the shown profile.
    EXPECT_EQ(achievementsViewerId(0), 0);
    EXPECT_EQ(achievementsFocusId(0, 77), 77);
    EXPECT_EQ(achievementsFocusId(5, 77), 5);

    AchievementTopUser framed = AchievementTopUser::fromJson(
        topJ(R"({"profile_frame_key":"None","rank_frame_key":"rank_gold","rank_frame_ym":202612})"));
    EXPECT_EQ(achievementsFramePath(framed, 202612), "") << "\"none\" means no frame at all";
    framed.profileFrameKey.clear();
    EXPECT_EQ(achievementsFramePath(framed, 202612), "assets/profile_frames/rank_gold.webp");
    EXPECT_EQ(achievementsFramePath(framed, 202611), "");
    framed.profileAvatarKey = QStringLiteral("avatar_cat");
    EXPECT_EQ(achievementsAvatarDecorPath(framed), "") << "decorations not allowed";
    framed.decorationsAllowed = true;
    EXPECT_EQ(achievementsAvatarDecorPath(framed), "assets/avatar_users/avatar_cat.webp");
}

// A row's name is shown in the app language like every other text of the
// row, so a nameless row does not stay "Без имени" in English.
TEST(AchievementsTopRules, TheRowsNameFollowsTheAppLanguage) {
    struct Case {
        const char* language;
        const char* json;
        const char* name;
    } cases[] = {
        {"ru", R"({})", "Без имени"},
        {"uk", R"({"name":"  "})", "Без імені"},
        {"en", R"({})", "Unnamed"},
        {"en", R"({"name":"Борис"})", "Борис"},
    };
    for (const Case& c : cases) {
        const QString language = QString::fromLatin1(c.language);
        setAppLanguageSource([language] { return language; });
        const QVariantMap row = achievementsRowForQml(AchievementTopUser::fromJson(topJ(c.json)), 0, 202701);
        EXPECT_EQ(row.value("name").toString(), QString::fromUtf8(c.name)) << c.language << " " << c.json;
    }
    setAppLanguageSource({});
}

// A page of 50 rows with the viewer (user 1) 57th, as the stand-in answers.
AchievementTopPage sixtyRowPage() {
    Json items = Json::array();
    for (int i = 1; i <= 50; ++i) {
        items.push_back({{"user_id", 100 + i},
                         {"name", i == 2 ? "<b>Борис</b>" : "Игрок " + std::to_string(i)},
                         {"position", i},
                         {"points", 14000 - 55 * i},
                         {"achievements_count", 40 - i / 3},
                         {"current_rank", {{"id", 7}, {"name", "Легенда"}}},
                         {"next_rank", i == 1 ? Json() : Json{{"id", 8}, {"name", "Сёгун"}}},
                         {"points_to_next", 55 * i},
                         {"progress_percent", 100 - i}});
    }
    Json me{{"user_id", 1}, {"name", "demo"}, {"position", 57}, {"points", 10800}, {"achievements_count", 21}};
    return AchievementTopPage::fromJson(Json{{"items", items}, {"total", 500}, {"focused_user", me}});
}

class AchievementsTopScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        AchievementsTopHooks::resetForTesting();
        auto& hooks = AchievementsTopHooks::instance();
        hooks.refreshDecorations = []() -> Task<void> { co_return; };
        hooks.load = [this](qint64 focus) -> Task<AchievementTopPage> {
            focuses << focus;
            Completer<AchievementTopPage> reply;
            replies << reply;
            co_return co_await reply.task();
        };
        hooks.openPublicProfile = [this](qint64 id) { opened << id; };
        test::useSoftwareRendering();
    }
    void TearDown() override {
        AchievementsTopHooks::resetForTesting();
        resetServicesForTesting();
    }
    void signIn(qint64 id) {
        UserAccount account;
        account.id = id;
        account.name = QStringLiteral("demo");
        account.userHash = QStringLiteral("stand-in-session-1");
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }

    // User 1's board in a window of `size`, its first load answered with
    // `page`; none when it did not show or load.
    std::unique_ptr<test::UiTestWindow> boardShowing(QSize size, AchievementTopPage page) {
        signIn(1);
        auto ui = std::make_unique<test::UiTestWindow>(size, R"(
import QtQuick
import Quorvinel.Games.Achievements
AchievementsTopScreen { anchors.fill: parent; userId: 1 })");
        if (!ui->root || !ui->show() || !test::spinUntil([&] { return replies.size() == 1; })) return nullptr;
        replies[0].complete(std::move(page));
        return ui;
    }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    QList<qint64> focuses;
    QList<Completer<AchievementTopPage>> replies;
    QList<qint64> opened;
};

TEST_F(AchievementsTopScreenTest, LoadsOnceAtATimeAndKeepsRowsOnAFailedRefresh) {
    signIn(1);
    AchievementsTopScreenState state;
    state.setUserId(77);
    state.load();
    state.load();  // two quick pulls start one request
    ASSERT_EQ(replies.size(), 1);
    EXPECT_EQ(focuses.value(0), 1) << "the signed-in user is the focus";
    EXPECT_TRUE(state.loading());
    replies[0].complete(sixtyRowPage());
    ASSERT_TRUE(test::spinUntil([&] { return !state.loading(); }));
    EXPECT_EQ(state.podium().size(), 3);
    EXPECT_EQ(state.podium()[0].toMap()["position"].toInt(), 2) << "second, first, third";
    EXPECT_TRUE(state.podium()[1].toMap()["champion"].toBool());
    EXPECT_EQ(state.rows().size(), 47);
    EXPECT_EQ(state.ownRow().toMap()["position"].toInt(), 57);
    EXPECT_EQ(state.ownPlaceLabel(), "Ваше место: #57");
    EXPECT_EQ(state.totalLabel(), "Всего: 500");
    EXPECT_EQ(state.rows()[0].toMap()["name"].toString(), "Игрок 4");

    state.load();
    ASSERT_EQ(replies.size(), 2);
    replies[1].completeError(MessageException(QStringLiteral("Сервер устал")));
    ASSERT_TRUE(test::spinUntil([&] { return !state.loading(); }));
    EXPECT_EQ(state.rowCount(), 50) << "the previous page stays";

    state.openRow(0);
    state.openRow(-5);
    state.openRow(104);
    EXPECT_EQ(opened, QList<qint64>{104});
}

TEST_F(AchievementsTopScreenTest, AGuestIsNeverMarkedAsTheViewedUser) {
    AchievementsTopScreenState state;
    state.setUserId(112);  // the viewed profile is 12th
    state.load();
    ASSERT_EQ(focuses.value(0), 112) << "a guest focuses on the shown profile";
    replies[0].complete(sixtyRowPage());
    ASSERT_TRUE(test::spinUntil([&] { return !state.loading(); }));
    EXPECT_EQ(state.ownPlaceLabel(), "");
    EXPECT_FALSE(state.ownRow().isValid());
    for (const QVariant& row : state.rows()) EXPECT_FALSE(row.toMap()["own"].toBool());

    AchievementsTopScreenState failing;
    failing.load();
    replies[1].completeError(MessageException(QStringLiteral("Сервер устал")));
    ASSERT_TRUE(test::spinUntil([&] { return !failing.loading(); }));
    EXPECT_EQ(failing.errorText(), "Сервер устал");
    EXPECT_EQ(failing.rowCount(), 0);
}

TEST_F(AchievementsTopScreenTest, TheViewShowsHeaderPodiumRowsAndTheOwnRow) {
    signIn(1);
    test::UiTestWindow ui(QSize(900, 1400), R"(
import QtQuick
import Quorvinel.Games.Achievements
AchievementsTopScreen { anchors.fill: parent; userId: 1 })");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    ASSERT_TRUE(test::spinUntil([&] { return replies.size() == 1; })) << "the first load follows the first frame";
    replies[0].complete(sixtyRowPage());
    const auto find = [&](const char* name) { return test::findItem(ui.window.contentItem(), QString::fromUtf8(name)); };
    ASSERT_TRUE(test::spinUntil([&] { return find("achievement-leader-57") != nullptr; }));
    for (const char* name : {"achievement-hero-title", "achievement-hero-icon", "achievement-podium-1",
                             "achievement-podium-2", "achievement-podium-3", "achievement-leader-4",
                             "achievement-avatar-4", "achievement-points-4", "achievement-count-4"}) {
        ASSERT_TRUE(find(name)) << name;
        EXPECT_TRUE(find(name)->isVisible()) << name;
    }
    EXPECT_EQ(find("achievement-hero-title")->property("text").toString(), "Лучшие 50 пользователей");
    EXPECT_EQ(find("achievement-points-4")->property("text").toString(), "13 780");
    EXPECT_EQ(find("achievementTotalChip")->property("text").toString(), "Всего: 500");
    EXPECT_FALSE(find("achievement-leader-1")) << "the first three stand on the podium only";
    // The podium stands second, first, third.
    EXPECT_LT(find("achievement-podium-2")->mapToScene({0, 0}).x(), find("achievement-podium-1")->mapToScene({0, 0}).x());
    EXPECT_LT(find("achievement-podium-1")->mapToScene({0, 0}).x(), find("achievement-podium-3")->mapToScene({0, 0}).x());
    // First place's trophy is filled, the second's and third's outlined.
    for (const auto& [podium, filled] : {std::pair{"achievement-podium-1", true}, std::pair{"achievement-podium-2", false},
                                         std::pair{"achievement-podium-3", false}}) {
        QQuickItem* medal = test::findItem(find(podium), QStringLiteral("achievement-podium-medal"));
        ASSERT_TRUE(medal) << podium;
        EXPECT_TRUE(medal->isVisible()) << podium;
        EXPECT_EQ(medal->property("filled").toBool(), filled) << podium;
    }
    test::saveViewShot(ui.window, QStringLiteral("achievements-top"));

    // A narrow window stacks the podium and narrows the rows.
    ui.window.resize(300, 1400);
    ASSERT_TRUE(test::spinUntil([&] { return ui.root->width() == 300; }));
    ASSERT_TRUE(test::spinUntil([&] { return find("achievement-podium-1") != nullptr; }));
    EXPECT_LT(find("achievement-podium-1")->mapToScene({0, 0}).y(), find("achievement-podium-2")->mapToScene({0, 0}).y());
    EXPECT_TRUE(find("achievement-count-5")->isVisible());
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST_F(AchievementsTopScreenTest, WithoutRowsTheErrorPanelOrTheEmptyCard) {
    test::UiTestWindow ui(QSize(600, 900), R"(
import QtQuick
import Quorvinel.Games.Achievements
AchievementsTopScreen { anchors.fill: parent; userId: 0 })");
    ASSERT_TRUE(ui.show());
    ASSERT_TRUE(test::spinUntil([&] { return replies.size() == 1; }));
    const auto find = [&](const char* name) { return test::findItem(ui.window.contentItem(), QString::fromUtf8(name)); };
    EXPECT_TRUE(find("achievementsTopLoading")->isVisible());
    replies[0].completeError(MessageException(QStringLiteral("Нет связи с рейтингом")));
    ASSERT_TRUE(test::spinUntil([&] { return find("achievementsTopError")->isVisible(); }));
    EXPECT_FALSE(find("achievementsTopEmpty")->isVisible());
    auto* state = ui.root->property("topState").value<AchievementsTopScreenState*>();
    ASSERT_TRUE(state);
    state->load();
    ASSERT_EQ(replies.size(), 2);
    replies[1].complete(AchievementTopPage{});
    ASSERT_TRUE(test::spinUntil([&] { return find("achievementsTopEmpty")->isVisible(); }));
    EXPECT_FALSE(find("achievementsTopError")->isVisible());
    QQuickItem* trophy = find("achievementsTopEmptyTrophy");
    ASSERT_TRUE(trophy) << "the empty card carries a trophy";
    EXPECT_TRUE(trophy->isVisible());
    EXPECT_FALSE(trophy->property("filled").toBool()) << "an outlined trophy";
    test::saveViewShot(ui.window, QStringLiteral("achievements-top-empty"));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The list follows a drag past its top: a short pull only shows the arc, a
// release pulled far enough loads the board again.
TEST_F(AchievementsTopScreenTest, APullPastTheTopLoadsAgain) {
    const auto board = boardShowing(QSize(600, 900), sixtyRowPage());
    ASSERT_TRUE(board);
    test::UiTestWindow& ui = *board;
    const auto find = [&](const char* name) { return test::findItem(ui.window.contentItem(), QString::fromUtf8(name)); };
    ASSERT_TRUE(test::spinUntil([&] { return find("achievement-leader-4") != nullptr; }));
    QQuickItem* list = find("achievementsTopList");
    QQuickItem* arc = find("achievementsTopPullArc");
    ASSERT_TRUE(list && arc);
    EXPECT_FALSE(arc->isVisible()) << "at rest";
    const auto atRest = [&] {
        return test::spinUntil([&] { return list->property("contentY").toDouble() == list->property("originY").toDouble(); });
    };

    struct Pull {
        double distance;
        qsizetype loads;
    } pulls[] = {{40, 1}, {220, 2}};
    for (const Pull& pull : pulls) {
        SCOPED_TRACE(pull.distance);
        const QPointF from = list->mapToScene(QPointF(list->width() / 2, 20));
        const QPointF to = from + QPointF(0, pull.distance);
        const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, at, ui.window.mapToGlobal(at), button, buttons, {});
            QGuiApplication::sendEvent(&ui.window, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= 20; ++i)
            send(QEvent::MouseMove, from + (to - from) * (i / 20.0), Qt::NoButton, Qt::LeftButton);
        if (pull.loads > 1) {
            EXPECT_TRUE(arc->isVisible()) << "pulled " << arc->property("pull").toDouble();
            test::saveViewShot(ui.window, QStringLiteral("achievements-top-pull"));
        }
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        ASSERT_TRUE(atRest());
        ASSERT_EQ(replies.size(), pull.loads);
    }
    replies[1].complete(sixtyRowPage());
    ASSERT_TRUE(test::spinUntil([&] { return !ui.root->property("topState").value<AchievementsTopScreenState*>()->loading(); }));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// A narrow row sets its level chip and points at its right edge, and a medal
// keeps the medal's colour on the viewer's own row.
TEST_F(AchievementsTopScreenTest, NarrowRowsAndTheViewersMedal) {
    const auto board = boardShowing(QSize(300, 900), AchievementTopPage::fromJson(topJ(R"({"items":[
        {"user_id":1,"name":"demo","position":1,"points":14000,"current_rank":{"id":8,"level":8}},
        {"user_id":7,"name":"Борис","position":2,"points":13000,"current_rank":{"id":8,"level":8}}]})")));
    ASSERT_TRUE(board);
    test::UiTestWindow& ui = *board;
    const auto find = [&](const char* name) { return test::findItem(ui.window.contentItem(), QString::fromUtf8(name)); };
    ASSERT_TRUE(test::spinUntil([&] { return find("achievement-leader-2") != nullptr; }));
    for (const char* position : {"1", "2"}) {
        SCOPED_TRACE(position);
        QQuickItem* card = find((std::string("achievement-leader-") + position).c_str());
        QQuickItem* points = test::findItem(card, QStringLiteral("achievement-points-") + position);
        ASSERT_TRUE(card && points);
        EXPECT_TRUE(points->isVisible());
        const double cardRight = card->mapToScene(QPointF(card->width(), 0)).x();
        const double pointsRight = points->mapToScene(QPointF(points->width(), 0)).x();
        EXPECT_NEAR(pointsRight, cardRight - 12, 1) << "the points stand at the right";
    }
    const struct {
        const char* row;
        QColor medal;
    } medals[] = {{"achievement-leader-1", QColor("#FFC107")}, {"achievement-leader-2", QColor("#B0BEC5")}};
    for (const auto& m : medals) {
        SCOPED_TRACE(m.row);
        QQuickItem* card = find(m.row);
        ASSERT_TRUE(card);
        QQuickItem* medal = test::findItem(card, QStringLiteral("achievement-leader-medal"));
        QQuickItem* place = test::findItem(card, QStringLiteral("achievement-leader-place"));
        ASSERT_TRUE(medal && place);
        EXPECT_EQ(medal->property("color").value<QColor>(), m.medal);
        EXPECT_EQ(place->property("color").value<QColor>(), m.medal);
    }
    EXPECT_TRUE(find("achievement-leader-1")->property("own").toBool());
    test::saveViewShot(ui.window, QStringLiteral("achievements-top-narrow"));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// A click on a podium card or a row opens that user's profile; rows and
// podium cards are Tab stops that Enter opens the same way.
TEST_F(AchievementsTopScreenTest, ClicksAndKeysOpenTheRows) {
    const auto board = boardShowing(QSize(900, 1400), sixtyRowPage());
    ASSERT_TRUE(board);
    test::UiTestWindow& ui = *board;
    ui.window.requestActivate();
    ASSERT_TRUE(test::spinUntil([&] { return test::findItem(ui.window.contentItem(), "achievement-leader-4") != nullptr; }));
    for (const auto& [name, userId] : {std::pair{"achievement-podium-2", 102}, std::pair{"achievement-leader-5", 105}}) {
        SCOPED_TRACE(name);
        opened.clear();
        ASSERT_TRUE(test::click(ui.window, test::findItem(ui.window.contentItem(), QString::fromLatin1(name))));
        EXPECT_EQ(opened, QList<qint64>{userId});
    }
    opened.clear();
    const auto focusedName = [&] {
        QQuickItem* focused = ui.window.activeFocusItem();
        return focused ? focused->objectName() : QString();
    };
    QStringList reached;
    for (int i = 0; i < 12 && !reached.contains(QStringLiteral("achievement-leader-4")); ++i) {
        QTest::keyClick(&ui.window, Qt::Key_Tab);
        if (focusedName().startsWith(QStringLiteral("achievement-"))) reached << focusedName();
    }
    EXPECT_EQ(reached.mid(0, 4), (QStringList{QStringLiteral("achievement-podium-2"), QStringLiteral("achievement-podium-1"),
                                               QStringLiteral("achievement-podium-3"), QStringLiteral("achievement-leader-4")}));
    ASSERT_EQ(focusedName(), QStringLiteral("achievement-leader-4"));
    QTest::keyClick(&ui.window, Qt::Key_Return);
    EXPECT_EQ(opened, QList<qint64>{104});
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
