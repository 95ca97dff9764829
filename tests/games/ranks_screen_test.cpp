// The ranks screen: reply readings, the scroll and countdown rules, the
// state's loads and profile fetches, and the view.

#include "games/ranks/ranks_api.h"
#include "games/ranks/ranks_screen_rules.h"
#include "games/ranks/ranks_screen_state.h"

#include "core/decorations/profile_decor_refresher.h"
#include "core/errors.h"
#include "core/service_reset.h"
#include "core/texts/app_translator.h"
#include "core/texts/translate.h"
#include "core/ui/quick_test_window.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include <functional>

#include <cmath>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

Json ranksJson(const char* text) { return parseJson(QByteArray(text)); }

TEST(RankingRowReading, KeyOrdersAndIntegerText) {
    struct Case {
        const char* row;
        qint64 userId;
        const char* name;
        qint64 value;
        qint64 place;
    } cases[] = {
        {R"({"user_id":7,"name":"Аня","value":120,"pos":1})", 7, "Аня", 120, 1},
        {R"({"uid":"8","login":"boris","points":120,"place":4})", 8, "boris", 120, 4},
        {R"({"id":" 42 ","username":"v","views":"15230","rank":3})", 42, "v", 15230, 3},
        {R"({"user_id":null,"id":9,"name":null,"login":"fallback","value":null,"rank_value":5,"pos":null,"position":2})",
         9, "fallback", 5, 2},
        {R"({"user_id":1,"value":12.5,"pos":3.0})", 1, "Без имени", 0, 0},
        {R"({"user_id":"1.0","name":"","value":"12,5","pos":"x"})", 0, "", 0, 0},
        {R"({"user_id":true,"name":5,"value":"-3"})", 0, "5", -3, 0},
    };
    for (const Case& c : cases) {
        const RankingRow row = RankingRow::fromJson(ranksJson(c.row));
        EXPECT_EQ(row.userId, c.userId) << c.row;
        EXPECT_EQ(row.name, QString::fromUtf8(c.name)) << c.row;
        EXPECT_EQ(row.value, c.value) << c.row;
        EXPECT_EQ(row.place, c.place) << c.row;
    }
    EXPECT_TRUE(RankingRow::fromJson(ranksJson(R"({"avatar":"/uploads/fotos/a.jpg"})")).avatar.endsWith("/uploads/fotos/a.jpg"));
    EXPECT_EQ(RankingRow::fromJson(ranksJson(R"({"avatar":null,"foto":""})")).avatar, "");
}

TEST(RanksReply, PayloadFormsAndFailures) {
    const QString fallback = QStringLiteral("Не удалось получить рейтинг за месяц");
    struct Case {
        const char* reply;
        int rows;
    } cases[] = {
        {R"({"status":"success","result":[{"user_id":1},{"user_id":2},3,"x"]})", 2},
        {R"({"status":"success","result":{"items":[{"user_id":1}],"list":[{},{}]}})", 1},
        {R"({"status":"success","result":{"items":null,"list":[{},{}]}})", 2},
        {R"({"status":"success","result":{"users":[{},{},{}]}})", 3},
        {R"({"status":"success","result":{"items":{"user_id":1},"list":[{}]}})", 0},
        {R"({"status":"success","result":{"total":3}})", 0},
        {R"({"status":"success","result":null,"message":[{"user_id":5}]})", 1},
        {R"({"status":"success","items":[{},{}]})", 2},
        {R"({"status":"success","result":"text"})", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ranks_requests::rowsOfReply(ranksJson(c.reply), fallback).size(), c.rows) << c.reply;

    const auto failure = [&](const char* reply) {
        try {
            ranks_requests::rowsOfReply(ranksJson(reply), fallback);
        } catch (const MessageException& e) {
            return e.message();
        }
        return QStringLiteral("no failure");
    };
    EXPECT_EQ(failure(R"({"status":"ok","result":[]})"), fallback);
    EXPECT_EQ(failure(R"({"result":[]})"), fallback);
    EXPECT_EQ(failure(R"({"status":"error","message":"Рейтинг закрыт"})"), "Рейтинг закрыт");
    EXPECT_EQ(failure(R"({"status":"Success","message":null})"), fallback);
}

TEST(RanksRules, OwnRowOffsetsCountdownAndMedals) {
    struct Offset {
        int index;
        double offset;
    } offsets[] = {{0, 0}, {1, 0}, {2, 36}, {3, 374}, {4, 452}, {10, 920}};
    for (const Offset& o : offsets) EXPECT_DOUBLE_EQ(ranksOwnRowOffset(o.index), o.offset) << o.index;

    struct Countdown {
        std::chrono::milliseconds duration;
        const char* text;
    } countdowns[] = {
        {72h + 5min + 9s, "3д 0ч 5м 9с"}, {2h, "2ч 0м 0с"}, {45s, "0м 45с"}, {999ms, "0с"},
        {0ms, "0с"},  {-5s, "0с"},           {24h, "1д 0ч 0м 0с"},
    };
    for (const Countdown& c : countdowns)
        EXPECT_EQ(formatResetCountdown(c.duration), QString::fromUtf8(c.text)) << c.text;

    test::FakeClock clock{QDateTime(QDate(2026, 12, 31), QTime(23, 0))};
    EXPECT_EQ(timeUntilMonthlyReset(), 1h) << "1 January of the next year";
    EXPECT_EQ(formatResetCountdown(timeUntilMonthlyReset()), "1ч 0м 0с");
    clock.setLocalTime(QDateTime(QDate(2026, 2, 27), QTime(12, 0, 30)));
    EXPECT_EQ(timeUntilMonthlyReset(), 36h - 30s);
    EXPECT_EQ(timeUntilMonthlyReset(QDateTime(QDate(2027, 1, 1), QTime(0, 0))), 31 * 24h);

    ASSERT_TRUE(rankMedalStyleFor(1));
    EXPECT_EQ(rankMedalStyleFor(1)->icon, QColor("#FFC107"));
    EXPECT_TRUE(rankMedalStyleFor(1)->filledIcon);
    EXPECT_NEAR(rankMedalStyleFor(1)->background.alphaF(), 0.75, 0.01);
    EXPECT_EQ(rankMedalStyleFor(2)->border.rgb(), QColor("#90A4AE").rgb());
    EXPECT_NEAR(rankMedalStyleFor(3)->shadow.alphaF(), 0.14, 0.01);
    EXPECT_FALSE(rankMedalStyleFor(3)->filledIcon);
    EXPECT_FALSE(rankMedalStyleFor(0));
    EXPECT_FALSE(rankMedalStyleFor(4));
}

TEST(RanksRules, CountdownUnitsFollowTheAppLanguage) {
    struct Case {
        const char* language;
        const char* text;
    } cases[] = {
        {"ru", "3д 0ч 5м 9с"},
        {"uk", "3д 0год 5хв 9с"},
        {"en", "3d 0h 5m 9s"},
    };
    for (const Case& c : cases) {
        const QString language = QString::fromLatin1(c.language);
        setAppLanguageSource([language] { return language; });
        EXPECT_EQ(formatResetCountdown(72h + 5min + 9s), QString::fromUtf8(c.text)) << c.language;
    }
    setAppLanguageSource({});
}

QList<RankingRow> rowsOf(int count, qint64 firstId = 101) {
    QList<RankingRow> rows;
    for (int i = 0; i < count; ++i)
        rows << RankingRow{firstId + i, QStringLiteral("Игрок %1").arg(i + 1), QString(), 1000 - 10 * i, i + 1};
    return rows;
}

class RanksScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        ProfileDecorRefresher::setForTesting(
            ProfileDecorRefresher{[] { return true; }, [] { return Task<void>::ready(); }});
        RanksScreenHooks::resetForTesting();
        auto& hooks = RanksScreenHooks::instance();
        hooks.getRanksMonth = [this]() -> Task<QList<RankingRow>> {
            Completer<QList<RankingRow>> reply;
            month << reply;
            co_return co_await reply.task();
        };
        hooks.getRanksAllTime = [this]() -> Task<QList<RankingRow>> {
            Completer<QList<RankingRow>> reply;
            allTime << reply;
            co_return co_await reply.task();
        };
        hooks.fetchUserProfile = [this](qint64 id) -> Task<UserProfile> {
            fetched << id;
            if (id % 2 == 0) throw MessageException(QStringLiteral("Пользователь не найден"));
            co_return UserProfile::fromJson(
                Json{{"user_id", id}, {"profile_frame", id == 101 ? "frame_sakura" : ""}, {"profile_avatar", "avatar_cat"},
                     {"can_use_profile_decor", id == 101 ? 1 : 0}});
        };
        hooks.showToast = [this](QString text) { toasts << text; };
        hooks.openPublicProfile = [this](qint64 id) { opened << id; };
        test::useSoftwareRendering();
    }
    void TearDown() override {
        RanksScreenHooks::resetForTesting();
        ProfileDecorRefresher::setForTesting(std::nullopt);
        resetServicesForTesting();
    }

    QList<Completer<QList<RankingRow>>> month;
    QList<Completer<QList<RankingRow>>> allTime;
    QList<qint64> fetched;
    QStringList toasts;
    QList<qint64> opened;
};

TEST_F(RanksScreenTest, LoadsTabsInTurnFetchesEachUserOnceAndScrollsToTheOwnRow) {
    RanksScreenState state;
    state.setUserId(104);
    QList<std::pair<int, double>> scrolls;
    QObject::connect(&state, &RanksScreenState::scrollRequested,
                     [&](int tab, double offset, int) { scrolls << std::pair(tab, offset); });
    state.onStart();
    state.afterFirstFrame();
    ASSERT_EQ(month.size(), 1);
    EXPECT_TRUE(state.loading(0));
    EXPECT_TRUE(allTime.isEmpty()) << "all time waits for the month";
    state.reloadTab(0);
    EXPECT_EQ(month.size(), 1) << "one load a tab";

    month[0].complete(rowsOf(6));
    ASSERT_TRUE(test::spinUntil([&] { return allTime.size() == 1; }));
    EXPECT_FALSE(state.loading(0));
    allTime[0].complete(rowsOf(3, 104));
    ASSERT_TRUE(test::spinUntil([&] { return state.repaintTimerActive(); }));
    EXPECT_EQ(fetched, (QList<qint64>{101, 102, 103, 104, 105, 106})) << "once a user, in list order";
    ASSERT_TRUE(test::spinUntil([&] { return state.knowsUser(106); }));
    EXPECT_EQ(scrolls, (QList<std::pair<int, double>>{{0, 374}})) << "index 3 of the month";
    EXPECT_EQ(state.frameKeyOf(101), "frame_sakura");
    EXPECT_EQ(state.decorationKeyOf(101), "avatar_cat");
    EXPECT_EQ(state.decorationKeyOf(103), std::nullopt) << "decorations not allowed";
    EXPECT_TRUE(state.knowsUser(102)) << "a failed fetch counts as known";
    EXPECT_EQ(state.frameKeyOf(102), std::nullopt);

    // Building the tabs and reloading them fetch nobody again.
    state.tabs();
    state.reloadTab(1);
    allTime[1].complete(rowsOf(3, 104));
    ASSERT_TRUE(test::spinUntil([&] { return !state.loading(1); }));
    EXPECT_EQ(fetched.size(), 6);

    state.setCurrentTab(1);
    EXPECT_EQ(scrolls.last(), (std::pair<int, double>(1, 0))) << "index 0 of all time";
    state.setUserId(999);
    state.scrollToOwnRow();
    EXPECT_EQ(scrolls.size(), 2) << "not listed: nothing moves";

    state.openProfile(0);
    state.openProfile(-3);
    state.openProfile(104);
    EXPECT_EQ(opened, QList<qint64>{104});
}

TEST_F(RanksScreenTest, AFailedLoadShowsThePanelOrAToastOverShownRows) {
    RanksScreenState state;
    state.onStart();
    state.afterFirstFrame();
    month[0].completeError(MessageException(QStringLiteral("Рейтинг закрыт")));
    ASSERT_TRUE(test::spinUntil([&] { return allTime.size() == 1; }));
    EXPECT_EQ(state.error(0).value_or(QString()), "Рейтинг закрыт");
    EXPECT_TRUE(toasts.isEmpty()) << "no rows: the error panel says it";
    QVariantMap tab = state.tabs()[0].toMap();
    EXPECT_TRUE(tab["hasError"].toBool());
    EXPECT_EQ(tab["rowCount"].toInt(), 0);

    allTime[0].complete(rowsOf(2));
    ASSERT_TRUE(test::spinUntil([&] { return !state.loading(1); }));
    tab = state.tabs()[1].toMap();
    EXPECT_TRUE(tab["podium"].toList().isEmpty()) << "two rows: no podium";
    ASSERT_EQ(tab["rows"].toList().size(), 2);
    EXPECT_TRUE(tab["rows"].toList()[0].toMap()["medal"].isValid()) << "places 1 to 3 keep their medals";

    state.reloadTab(1);
    allTime[1].completeError(MessageException(QStringLiteral("Сервер устал")));
    ASSERT_TRUE(test::spinUntil([&] { return !state.loading(1); }));
    EXPECT_EQ(toasts, QStringList{"Сервер устал"});
    EXPECT_EQ(state.rows(1).size(), 2) << "the rows stay";

    state.reloadTab(0);
    month[1].complete(rowsOf(3));
    ASSERT_TRUE(test::spinUntil([&] { return !state.loading(0); }));
    EXPECT_FALSE(state.error(0)) << "a new load clears the error";
    tab = state.tabs()[0].toMap();
    const QVariantList podium = tab["podium"].toList();
    ASSERT_EQ(podium.size(), 3);
    EXPECT_EQ(podium[0].toMap()["position"].toInt(), 2) << "second, first, third";
    EXPECT_EQ(podium[1].toMap()["positionText"].toString(), "1 место");
    EXPECT_TRUE(tab["rows"].toList().isEmpty()) << "three rows: the top-3 card";
}

TEST_F(RanksScreenTest, ClosingDuringTheLoadsChangesNothing) {
    auto* state = new RanksScreenState;
    state->onStart();
    state->afterFirstFrame();
    state->dispose();
    month[0].completeError(MessageException(QStringLiteral("Рейтинг закрыт")));
    QCoreApplication::processEvents();
    EXPECT_FALSE(state->error(0)) << "no state change";
    EXPECT_TRUE(state->loading(0));
    EXPECT_TRUE(allTime.isEmpty());
    EXPECT_FALSE(state->repaintTimerActive());
    delete state;

    auto* second = new RanksScreenState;
    second->onStart();
    second->afterFirstFrame();
    month[1].complete(rowsOf(5));
    ASSERT_TRUE(test::spinUntil([&] { return allTime.size() == 1; }));
    delete second;
    allTime[0].completeError(MessageException(QStringLiteral("поздно")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(RanksScreenTest, TheViewShowsTabsCountdownPodiumAndRows) {
    AppTranslator translator;
    QCoreApplication::installTranslator(&translator);
    test::FakeClock clock{QDateTime(QDate(2026, 12, 28), QTime(11, 0))};
    test::UiTestWindow ui(QSize(720, 1100), R"(
import QtQuick
import Quorvinel.Games.Ranks
RanksScreen { anchors.fill: parent; userId: 1 })");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    const auto find = [&](const char* name) { return test::findItem(ui.window.contentItem(), QString::fromUtf8(name)); };
    ASSERT_TRUE(test::spinUntil([&] { return month.size() == 1; })) << "the first load follows the first frame";
    ASSERT_TRUE(test::spinUntil([&] { return find("ranks-month-loading") && find("ranks-month-loading")->isVisible(); }));
    QList<RankingRow> rows = rowsOf(20, 201);
    rows[5].userId = 1;
    rows[5].name = QStringLiteral("demo");
    month[0].complete(rows);
    ASSERT_TRUE(test::spinUntil([&] { return allTime.size() == 1; }));
    allTime[0].complete(rowsOf(3, 110));
    ASSERT_TRUE(test::spinUntil([&] { return find("ranks-month-row-4") != nullptr; }));
    for (const char* name : {"ranksTabs", "ranksMonthTab", "ranksAllTimeTab", "ranksCountdown", "ranks-month-podium-1",
                             "ranks-month-podium-2", "ranks-month-podium-3", "ranks-month-row-0"}) {
        ASSERT_TRUE(find(name)) << name;
        EXPECT_TRUE(find(name)->isVisible()) << name;
    }
    EXPECT_EQ(find("ranksTitle")->property("text").toString(), "Рейтинги");
    EXPECT_EQ(find("ranksCountdownText")->property("text").toString(), "До обнуления итогов: 3д 13ч 0м 0с");
    EXPECT_EQ(find("ranks-month-podium-place-1")->property("text").toString(), "1 место");
    EXPECT_LT(find("ranks-month-podium-2")->mapToScene({0, 0}).x(), find("ranks-month-podium-1")->mapToScene({0, 0}).x());
    EXPECT_LT(find("ranks-month-podium-1")->mapToScene({0, 0}).x(), find("ranks-month-podium-3")->mapToScene({0, 0}).x());
    // Columns lay out before the next frame.
    EXPECT_TRUE(test::spinUntil([&] {
        return find("ranks-month-podium-1")->mapToScene({0, 0}).y() < find("ranks-month-podium-2")->mapToScene({0, 0}).y();
    })) << "the champion's card stands higher";
    EXPECT_EQ(find("ranks-month-podium-1")->mapToScene({0, find("ranks-month-podium-1")->height()}).y(),
              find("ranks-month-podium-3")->mapToScene({0, find("ranks-month-podium-3")->height()}).y())
        << "aligned at the bottom";
    EXPECT_TRUE(find("ranks-month-row-16"));
    EXPECT_FALSE(find("ranks-month-row-17")) << "seventeen rows under the podium";
    // The own row (sixth, the third under the podium) comes to rest 120
    // below the list's top, in sight whatever the podium's height.
    QQuickItem* monthList = find("ranksMonthList");
    QQuickItem* ownRow = find("ranks-month-row-2");
    ASSERT_TRUE(monthList && ownRow);
    EXPECT_TRUE(ownRow->property("row").toMap().value("own").toBool());
    EXPECT_TRUE(test::spinUntil([&] { return std::abs(ownRow->mapToItem(monthList, {0, 0}).y() - 120) < 0.5; }))
        << ownRow->mapToItem(monthList, {0, 0}).y() << " at " << monthList->property("contentY").toDouble();
    // Focus moving to a row below the view scrolls it into view.
    QQuickItem* lastRow = find("ranks-month-row-16");
    lastRow->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(test::spinUntil([&] {
        const double y = lastRow->mapToItem(monthList, {0, 0}).y();
        return y >= 0 && y + lastRow->height() <= monthList->height();
    })) << lastRow->mapToItem(monthList, {0, 0}).y();
    monthList->setProperty("contentY", 0);
    clock.advance(2s);
    EXPECT_EQ(find("ranksCountdownText")->property("text").toString(), "До обнуления итогов: 3д 12ч 59м 58с");
    test::saveViewShot(ui.window, QStringLiteral("ranks-screen"));

    auto* state = ui.root->property("ranksState").value<RanksScreenState*>();
    ASSERT_TRUE(state);
    state->setCurrentTab(1);
    auto* tabs = find("ranksTabs");
    tabs->setProperty("currentIndex", 1);
    ASSERT_TRUE(test::spinUntil([&] { return find("ranks-all-top3") && find("ranks-all-top3")->isVisible(); }));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    QCoreApplication::removeTranslator(&translator);
}

TEST_F(RanksScreenTest, RowsStayInPlaceThroughTicksAndRefreshesAndAPullShowsItsArc) {
    test::FakeClock clock{QDateTime(QDate(2026, 12, 28), QTime(11, 0))};
    test::UiTestWindow ui(QSize(600, 900), R"(
import QtQuick
import Quorvinel.Games.Ranks
RanksScreen { anchors.fill: parent; userId: 1 })");
    ASSERT_TRUE(ui.show());
    const auto find = [&](const char* name) { return test::findItem(ui.window.contentItem(), QString::fromUtf8(name)); };
    ASSERT_TRUE(test::spinUntil([&] { return month.size() == 1; }));
    month[0].complete(rowsOf(8));
    ASSERT_TRUE(test::spinUntil([&] { return allTime.size() == 1; }));
    allTime[0].complete(rowsOf(3));
    auto* state = ui.root->property("ranksState").value<RanksScreenState*>();
    ASSERT_TRUE(state);
    ASSERT_TRUE(test::spinUntil([&] { return state->repaintTimerActive() && find("ranks-month-row-2"); }));
    // Each step leaves the focused row in place: the countdown's tick, then
    // a refresh that brings the same number of rows.
    const std::function<void()> steps[] = {[&] { clock.advance(1s); },
                                           [&] {
                                               state->reloadTab(0);
                                               month[1].complete(rowsOf(8, 301));
                                               test::spinUntil([&] { return !state->loading(0); });
                                           }};
    const QString before = find("ranksCountdownText")->property("text").toString();
    QPointer<QQuickItem> row = find("ranks-month-row-2");
    row->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(row->hasActiveFocus());
    for (int step = 0; step < 2; ++step) {
        steps[step]();
        QCoreApplication::processEvents();
        ASSERT_TRUE(row) << "step " << step << ": the row was made anew";
        EXPECT_EQ(find("ranks-month-row-2"), row.data()) << step;
        EXPECT_TRUE(row->hasActiveFocus()) << step;
    }
    EXPECT_NE(find("ranksCountdownText")->property("text").toString(), before) << "the tick renews the countdown";
    EXPECT_EQ(row->property("row").toMap().value("userId").toLongLong(), 306) << "the refreshed rows are shown";

    // A pull shows its arc at the list's top.
    QQuickItem* list = find("ranksMonthList");
    QQuickItem* arc = find("ranks-month-pull-arc");
    ASSERT_TRUE(list && arc);
    EXPECT_FALSE(arc->isVisible());
    list->setProperty("contentY", -60);
    EXPECT_TRUE(arc->isVisible()) << "pulled 60 past the top";
    EXPECT_EQ(arc->parentItem(), list) << "the arc stays at the top while the content moves";
    list->setProperty("contentY", 0);
    EXPECT_FALSE(arc->isVisible());
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST_F(RanksScreenTest, TheViewShowsTheErrorPanelAndTheNoDataCard) {
    test::UiTestWindow ui(QSize(600, 900), R"(
import QtQuick
import Quorvinel.Games.Ranks
RanksScreen { anchors.fill: parent; userId: 1 })");
    ASSERT_TRUE(ui.show());
    const auto find = [&](const char* name) { return test::findItem(ui.window.contentItem(), QString::fromUtf8(name)); };
    ASSERT_TRUE(test::spinUntil([&] { return month.size() == 1; }));
    month[0].completeError(MessageException(QStringLiteral("Нет связи")));
    ASSERT_TRUE(test::spinUntil([&] { return allTime.size() == 1; }));
    allTime[0].complete({});
    ASSERT_TRUE(test::spinUntil([&] { return find("ranks-month-error") && find("ranks-month-error")->isVisible(); }));
    EXPECT_FALSE(find("ranks-month-empty")->isVisible());
    auto* state = ui.root->property("ranksState").value<RanksScreenState*>();
    ASSERT_TRUE(state);
    QMetaObject::invokeMethod(find("ranks-month-error"), "retried");
    ASSERT_TRUE(test::spinUntil([&] { return month.size() == 2; })) << "the panel retries";
    month[1].complete({});
    ASSERT_TRUE(test::spinUntil([&] { return find("ranks-month-empty")->isVisible(); }));
    EXPECT_FALSE(find("ranks-month-error")->isVisible());
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST_F(RanksScreenTest, MedalRowsShowTheTrophyAtFullStrengthOutlinedBelowFirst) {
    test::UiTestWindow ui(QSize(600, 900), R"(
import QtQuick
import Quorvinel.Games.Ranks
RanksScreen { anchors.fill: parent; userId: 1 })");
    ASSERT_TRUE(ui.show());
    const auto find = [&](const char* name) { return test::findItem(ui.window.contentItem(), QString::fromUtf8(name)); };
    ASSERT_TRUE(test::spinUntil([&] { return month.size() == 1; }));
    QList<RankingRow> rows = rowsOf(2);
    rows[0].place = 2;
    rows[1].place = 3;
    month[0].complete(rows);
    ASSERT_TRUE(test::spinUntil([&] { return allTime.size() == 1; }));
    allTime[0].complete(rowsOf(1));
    ASSERT_TRUE(test::spinUntil([&] { return find("ranks-month-row-1") != nullptr; }));
    struct Case {
        const char* row;
        bool outlined;
    } cases[] = {{"ranks-month-row-0", true}, {"ranks-month-row-1", true}, {"ranks-all-row-0", false}};
    for (const Case& c : cases) {
        QQuickItem* row = find(c.row);
        ASSERT_TRUE(row) << c.row;
        QQuickItem* outlined = test::findItem(row, QStringLiteral("rankTrophyOutlined"));
        QQuickItem* filled = test::findItem(row, QStringLiteral("rankTrophyFilled"));
        ASSERT_TRUE(outlined && filled) << c.row;
        EXPECT_EQ(outlined->parentItem()->property("filled").toBool(), !c.outlined) << c.row;
        if (row->isVisible()) EXPECT_EQ(outlined->isVisible(), c.outlined) << c.row;
        for (QQuickItem* item = outlined; item && item != row; item = item->parentItem())
            EXPECT_DOUBLE_EQ(item->opacity(), 1.0) << c.row << " " << item->metaObject()->className();
    }
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
