// The tournaments list page: the list load's states and the featured
// tournament's notification state, the landing page's pure rules, its
// clock and ticker, the smaller cards, and the director rankings.

#include "fake_tournament_api.h"
#include "tournament_fixtures.h"

#include "games/tournaments/screen/director_rankings_state.h"
#include "games/tournaments/screen/tournament_landing.h"
#include "games/tournaments/screen/tournaments_screen_state.h"

#include "core/errors.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/user_session.h"
#include "core/ui/quick_test_window.h"
#include "support/rounded_clip.h"
#include "support/fake_clock.h"
#include "support/fresh_services.h"
#include "support/mouse_clicks.h"
#include "support/pending_calls.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QQmlProperty>
#include <QCoreApplication>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

void spinEvents() {
    for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
}

Tournament tournament(qint64 id, const char* status, qint64 roundEnd = 0) {
    Tournament t;
    t.id = id;
    t.title = QStringLiteral("Турнир %1").arg(id);
    t.status = QString::fromUtf8(status);
    t.roundEndsAt = roundEnd;
    t.currentRound = 1;
    t.roundsTotal = 4;
    return t;
}

TournamentListPage pageOf(QList<Tournament> list, qint64 serverTime = 1000) {
    TournamentListPage p;
    p.tournaments = std::move(list);
    p.serverTime = serverTime;
    return p;
}

QList<qint64> ids(const QVariantList& cards) {
    QList<qint64> out;
    for (const QVariant& c : cards) out << c.toMap().value("id").toLongLong();
    return out;
}

// --- pure rules ---

TEST(PickFeaturedTournament, FirstActiveElseFirstAndAnEmptyListIsTheCallersError) {
    EXPECT_EQ(pickFeaturedTournament({tournament(1, "finished"), tournament(2, "paused"), tournament(3, "active")}).id, 3);
    EXPECT_EQ(pickFeaturedTournament({tournament(1, "finished"), tournament(2, "draft")}).id, 1);
    EXPECT_EQ(pickFeaturedTournament({tournament(1, "Active"), tournament(2, "finished")}).id, 1) << "exact comparison";
    EXPECT_THROW(pickFeaturedTournament({}), StateException);
}

TEST(TournamentLanding, RoundEndAndStatusTextTable) {
    Tournament derived = tournament(1, "active");
    derived.startedAt = 1000;
    derived.roundDurationSec = 600;
    derived.currentRound = 2;
    EXPECT_EQ(tournamentLandingRoundEnd(derived), 2200);
    derived.roundEndsAt = 5000;
    EXPECT_EQ(tournamentLandingRoundEnd(derived), 5000) << "a known end wins";
    derived.roundEndsAt = 0;
    derived.currentRound = 0;
    EXPECT_EQ(tournamentLandingRoundEnd(derived), 0);

    struct Case {
        const char* status;
        qint64 rest;  // round end − now; INT64_MIN: no end
        const char* text;
    };
    const qint64 none = std::numeric_limits<qint64>::min();
    const Case cases[] = {
        {"finished", 3600, "Завершён"},     {"active", none, "Раунд идёт"},      {"paused", none, "Не начат"},
        {"draft", none, "Не начат"},        {"active", 0, "Завершается"},        {"active", -50, "Завершается"},
        {"active", 59, "1м"},               {"active", 1, "1м"},                 {"active", 3599, "59м"},
        {"active", 3600, "1ч 00м"},         {"active", 3 * 3600 + 7 * 60, "3ч 07м"},
        {"active", 86400 + 5 * 3600, "1д 05ч"}, {"paused", 2 * 86400 + 30, "2д 00ч"},
    };
    const qint64 now = 1'000'000;
    for (const Case& c : cases) {
        const Tournament t = tournament(1, c.status, c.rest == none ? 0 : now + c.rest);
        EXPECT_EQ(tournamentLandingStatusText(t, now), QString::fromUtf8(c.text)) << c.status << " " << c.rest;
    }
}

TEST(TournamentLanding, YearOptionsAndPlacementTables) {
    Tournament a = tournament(1, "active");
    a.yearFrom = 2019;
    a.yearTo = 2021;
    Tournament b = tournament(2, "finished");
    b.yearTo = 2026;
    EXPECT_EQ(tournamentLandingYearOptions({}, std::nullopt, 2026), (QList<qint64>{2027, 2026, 2025}));
    EXPECT_EQ(tournamentLandingYearOptions({a, b}, 2010, 2026),
              (QList<qint64>{2027, 2026, 2025, 2021, 2019, 2010}));

    struct Case {
        double w;
        int shown;
        bool all;
        TournamentSecondaryPlacement want;
    };
    const Case cases[] = {
        {920, 3, false, {true, 0, 19}},         {919, 3, false, {false, (919 - 42) / 2.0, 14}},
        {1400, 3, true, {true, (1400 - 62) / 3.0, 19}}, {1400, 4, true, {false, (1400 - 62) / 3.0, 14}},
        {2000, 2, true, {true, 500, 19}},       {920, 5, true, {false, 286, 14}},
        {600, 3, false, {false, 279, 14}},      {599, 3, false, {false, 571, 14}},
        {10, 1, false, {false, 0, 14}},
    };
    for (const Case& c : cases) EXPECT_EQ(tournamentSecondaryPlacement(c.w, c.shown, c.all), c.want) << c.w;
}

TEST(TournamentSecondaryCard, ModelTextsAndTheNotificationButton) {
    Tournament t = tournament(5, "active");
    t.title = QStringLiteral("  ");
    t.entityType = QStringLiteral("person");
    t.participantsCount = 1234567;
    t.currentRound = 2;
    t.roundsTotal = 5;
    QVariantMap m = tournamentSecondaryCardModel(t, false, false);
    EXPECT_EQ(m.value("title").toString(), "Турнир");
    EXPECT_EQ(m.value("kindLabel").toString(), "Персонажи");
    EXPECT_EQ(m.value("participants").toString(), "1 234 567 участников");
    EXPECT_EQ(m.value("round").toString(), "Раунд 2/5");
    EXPECT_TRUE(m.value("canToggle").toBool());
    EXPECT_EQ(m.value("toggleLabel").toString(), "Уведомлять о новых раундах");
    t.currentRound = 0;
    m = tournamentSecondaryCardModel(t, true, true);
    EXPECT_EQ(m.value("round").toString(), "Ожидает старта");
    EXPECT_FALSE(m.value("canToggle").toBool()) << "busy";
    EXPECT_EQ(m.value("toggleLabel").toString(), "Отключить уведомления о новых раундах");
    for (const char* status : {"finished", "draft"})
        EXPECT_FALSE(tournamentSecondaryCardModel(tournament(1, status), false, false).value("canToggle").toBool())
            << status;
    EXPECT_TRUE(tournamentSecondaryCardModel(tournament(1, "paused"), false, false).value("canToggle").toBool());
}

// --- the page's state over a fake clock ---

TEST(TournamentLanding, ClockAnchorsOnANewServerTimeAndTicksOnlyWhileARoundRuns) {
    test::FakeClock clock;
    clock.setNow(std::chrono::system_clock::time_point(std::chrono::seconds(5000)));
    TournamentLandingPageState landing;
    int changes = 0;
    int ticks = 0;
    QObject::connect(&landing, &TournamentLandingPageState::changed, [&] { ++changes; });
    QObject::connect(&landing, &TournamentLandingPageState::statusTextChanged, [&] { ++ticks; });

    landing.setInputs(pageOf({tournament(1, "active", 1000 + 3 * 3600 + 30), tournament(2, "finished")}, 1000),
                      std::nullopt, {}, {});
    EXPECT_EQ(landing._serverNow(), 1000);
    EXPECT_EQ(landing.statusText(), "3ч 00м");
    EXPECT_TRUE(landing.tickerRunning());
    changes = 0;
    ticks = 0;
    clock.advance(61s);
    // A running tick moves the status text alone; the cards are not rebuilt.
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(landing._serverNow(), 1061);
    EXPECT_EQ(landing.statusText(), "2ч 59м");
    // The same server time again keeps the clock; a new one anchors it.
    landing.setInputs(pageOf({tournament(1, "active", 1000 + 3 * 3600 + 30)}, 1000), std::nullopt, {}, {});
    EXPECT_EQ(landing._serverNow(), 1061);
    landing.setInputs(pageOf({tournament(1, "active", 1000 + 3 * 3600 + 30)}, 2000), std::nullopt, {}, {});
    EXPECT_EQ(landing._serverNow(), 2000);

    // Past the end nothing runs any more: the next tick stops the ticker.
    landing.setInputs(pageOf({tournament(1, "active", 2030)}, 2000), std::nullopt, {}, {});
    EXPECT_TRUE(landing.tickerRunning());
    changes = 0;
    ticks = 0;
    clock.advance(60s);
    EXPECT_EQ(ticks, 1) << "one status text per tick";
    EXPECT_EQ(changes, 1) << "the ticker's stop";
    EXPECT_FALSE(landing.tickerRunning());
    EXPECT_EQ(landing.statusText(), "Завершается");

    // Every tournament finished or without an end: no ticker at all.
    landing.setInputs(pageOf({tournament(1, "finished", 99999), tournament(2, "active")}, 3000), std::nullopt, {}, {});
    EXPECT_FALSE(landing.tickerRunning());
    landing.setInputs(pageOf({tournament(1, "paused", 99999)}, 3000), std::nullopt, {}, {});
    EXPECT_FALSE(landing.tickerRunning()) << "a paused round does not run";
}

TEST(TournamentLanding, ServerTimeZeroRunsOnTheLocalClock) {
    test::FakeClock clock;
    clock.setNow(std::chrono::system_clock::time_point(std::chrono::seconds(7000)));
    TournamentLandingPageState landing;
    landing.setInputs(pageOf({tournament(1, "active", 7000 + 59)}, 0), std::nullopt, {}, {});
    EXPECT_EQ(landing._serverNow(), 7000);
    EXPECT_EQ(landing.statusText(), "1м");
}

TEST(TournamentLanding, OthersInServerOrderFoldedToThreeAndTheFoldSurvivesNewInputs) {
    test::FakeClock clock;
    TournamentLandingPageState landing;
    const auto list = [](int others) {
        QList<Tournament> l{tournament(1, "finished"), tournament(2, "active")};
        for (int i = 1; i < others; ++i) l << tournament(10 + i, i % 2 ? "paused" : "finished");
        return l;
    };
    landing.setInputs(pageOf(list(3)), std::nullopt, {11}, {12});
    EXPECT_EQ(landing.featured().value("id").toLongLong(), 2);
    EXPECT_EQ(landing.othersTitle(), "Другие активные турниры");
    EXPECT_EQ(ids(landing.others()), (QList<qint64>{1, 11, 12}));
    EXPECT_EQ(landing.otherCount(), 3);
    EXPECT_TRUE(landing.others()[1].toMap().value("subscribed").toBool());
    EXPECT_TRUE(landing.others()[2].toMap().value("busy").toBool());

    landing.setInputs(pageOf(list(4)), std::nullopt, {}, {});
    EXPECT_EQ(ids(landing.others()), (QList<qint64>{1, 11, 12})) << "folded to three";
    EXPECT_EQ(landing.otherCount(), 4);
    landing.setShowAllOthers(true);
    EXPECT_EQ(ids(landing.others()), (QList<qint64>{1, 11, 12, 13}));
    landing.setInputs(pageOf(list(4), 4000), std::nullopt, {}, {});
    EXPECT_TRUE(landing.showAllOthers()) << "survives a new list";

    landing.setInputs(pageOf({tournament(1, "finished"), tournament(2, "draft")}), std::nullopt, {}, {});
    EXPECT_EQ(landing.featured().value("id").toLongLong(), 1);
    EXPECT_EQ(landing.othersTitle(), "Другие турниры");

    // An empty list: no featured model, no throw.
    landing.setInputs(pageOf({}), std::nullopt, {}, {});
    EXPECT_TRUE(landing.empty());
    EXPECT_TRUE(landing.featured().isEmpty());
    EXPECT_EQ(landing.otherCount(), 0);
    EXPECT_EQ(landing._yearOptions().size(), 3);
}

// --- the screen's list states and the featured subscription ---

class TournamentListStates : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        TournamentApi::setForTesting(api);
    }
    void TearDown() override {
        state.reset();
        spinEvents();
        TournamentApi::setForTesting(nullptr);
        resetServicesForTesting();
    }
    void signIn(qint64 id) {
        UserAccount a;
        a.id = id;
        a.name = QStringLiteral("user%1").arg(id);
        a.userHash = QStringLiteral("hash-%1").arg(id);
        a.groupId = 4;
        ASSERT_TRUE(test::runTask(UserSession::instance().save(a)));
        spinEvents();
    }
    void startScreen() {
        state = std::make_unique<TournamentsScreenState>();
        state->start();
        spinEvents();
        ASSERT_TRUE(api->lists.waiting());
    }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<test::FakeTournamentApi> api = std::make_shared<test::FakeTournamentApi>();
    std::unique_ptr<TournamentsScreenState> state;
};

TEST_F(TournamentListStates, WaitingFailedAndLoadedInOrderAndOnlyTheFirstExceptionPrefixGoes) {
    startScreen();
    EXPECT_EQ(state->listState(), "loading");
    api->lists.failWith(std::make_exception_ptr(MessageException(QStringLiteral("Exception: нет связи"))));
    spinEvents();
    EXPECT_EQ(state->listState(), "failed");
    EXPECT_EQ(state->listErrorText(), "Exception: нет связи");
    state->reloadList();
    EXPECT_EQ(state->listState(), "loading") << "waiting again without data";
    api->lists.answer(pageOf({}));
    spinEvents();
    EXPECT_EQ(state->listState(), "ready") << "an empty list is the landing's own empty view";
    EXPECT_EQ(state->listCount(), 0);
}

TEST_F(TournamentListStates, TheFeaturedSubscriptionLoadsOnceAndOnlyWhenItQualifies) {
    startScreen();
    api->lists.answer(pageOf({tournament(1, "finished"), tournament(2, "draft"), tournament(3, "active")}));
    spinEvents();
    EXPECT_FALSE(state->_featuredSubscriptionDue()) << "nobody signed in";
    state->loadFeaturedSubscription();
    EXPECT_EQ(api->subscriptionLoads.calls, 0);

    signIn(7);
    spinEvents();
    while (api->lists.waiting()) api->lists.answer(pageOf({tournament(1, "finished"), tournament(2, "draft"), tournament(3, "active")}));
    spinEvents();
    ASSERT_TRUE(state->_featuredSubscriptionDue());
    state->loadFeaturedSubscription();
    state->loadFeaturedSubscription();
    ASSERT_EQ(api->subscriptionLoads.calls, 1) << "in flight: not asked twice";
    EXPECT_EQ(api->subscriptionLoads.args[0], (QVariantList{7, 3})) << "the first active one";
    api->subscriptionLoads.fail(QStringLiteral("нет"));
    spinEvents();
    state->loadFeaturedSubscription();
    EXPECT_EQ(api->subscriptionLoads.calls, 1) << "a failed load counts as loaded";

    // Finished and draft tournaments only: nothing to load.
    state->reloadList();
    api->lists.answer(pageOf({tournament(8, "finished"), tournament(9, "draft")}));
    spinEvents();
    EXPECT_FALSE(state->_featuredSubscriptionDue());
}

// --- the list page and the landing over a window ---

class TournamentLandingView : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        TournamentApi::setForTesting(api);
        test::useSoftwareRendering();
        qputenv("QUORVINEL_ANIMATIONS", "0");
    }
    void TearDown() override {
        qunsetenv("QUORVINEL_ANIMATIONS");
        TournamentApi::setForTesting(nullptr);
        resetServicesForTesting();
    }
    static QQuickItem* visibleItem(QQuickItem* root, const QString& name) {
        if (!root || !root->isVisible()) return nullptr;
        if (root->objectName() == name) return root;
        for (QQuickItem* child : root->childItems())
            if (QQuickItem* found = visibleItem(child, name)) return found;
        return nullptr;
    }
    // The stand-in's "Активные": 9001 featured and four others.
    static TournamentListPage landingList() {
        TournamentListPage page = test::standInTournamentList();
        page.tournaments.removeIf([](const Tournament& t) { return t.status != u"active"; });
        const Json more = test::tournamentFixture("tournaments/landing");
        for (const Json& t : more["tournaments"]) {
            Tournament parsed = Tournament::fromJson(t);
            if (parsed.leader) parsed.leader->image.clear();
            if (parsed.status == u"active" || parsed.status == u"paused") page.tournaments.append(parsed);
        }
        return page;
    }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<test::FakeTournamentApi> api = std::make_shared<test::FakeTournamentApi>();
};

TEST_F(TournamentLandingView, ListStatesThenTheLandingWithItsSectionsAndWidths) {
    test::UiTestWindow ui(QSize(1280, 820), R"(
import QtQuick
import Quorvinel.Games.Tournaments
TournamentsScreen { anchors.fill: parent })");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* content = ui.window.contentItem();
    ASSERT_TRUE(test::spinUntil([&] { return api->lists.waiting(); }));
    EXPECT_TRUE(visibleItem(content, "tournament-list-loading"));
    api->lists.fail(QStringLiteral("Exception: сервер недоступен"));
    ASSERT_TRUE(test::spinUntil([&] { return visibleItem(content, "tournament-list-failed"); }));
    // The failure's error icon and a retry button with its refresh icon; an
    // administrator's create button on the empty list carries a plus.
    QQuickItem* failed = visibleItem(content, "tournament-list-failed");
    EXPECT_EQ(failed->property("icon").toString(), "error_outline");
    EXPECT_EQ(QQmlProperty::read(visibleItem(failed, "tournament-empty-action"), QStringLiteral("icon.name")).toString(), "refresh");
    EXPECT_EQ(test::findItem(content, "tournament-list-empty")->property("actionIcon").toString(), "add");
    test::click(ui.window, visibleItem(content, "tournament-empty-action"));
    ASSERT_TRUE(test::spinUntil([&] { return api->lists.waiting(); }));
    api->lists.answer(landingList());
    ASSERT_TRUE(test::spinUntil([&] { return visibleItem(content, "tournament-landing-page"); }));
    ASSERT_TRUE(test::spinUntil([&] { return visibleItem(content, "tournament-secondary-9005"); }));
    EXPECT_TRUE(visibleItem(content, "tournament-featured-9001"));
    EXPECT_TRUE(visibleItem(content, "tournament-show-all"));
    EXPECT_FALSE(visibleItem(content, "tournament-secondary-9006")) << "folded to three";
    EXPECT_FALSE(visibleItem(content, "tournament-landing-filters")) << "the side panel carries them at 1280";
    test::saveViewShot(ui.window, QStringLiteral("tournament-landing"));

    (void)ui.window.grabWindow();
    test::click(ui.window, visibleItem(content, "tournament-show-all"));
    ASSERT_TRUE(test::spinUntil([&] { return visibleItem(content, "tournament-secondary-9006"); }));
    // Unfolded, four cards leave the row for the flow of fixed widths.
    const double unfolded = visibleItem(content, "tournament-secondary-9003")->width();
    EXPECT_EQ(unfolded, visibleItem(content, "tournament-secondary-9006")->width());
    EXPECT_GE(unfolded, 250);

    // Narrow: the filters inside the page; the secondary cards' narrow form.
    ui.window.resize(700, 820);
    ASSERT_TRUE(test::spinUntil([&] { return visibleItem(content, "tournament-landing-filters"); }));
    for (const char* key : {"tournament-filter-status-active", "tournament-filter-entity-person", "tournament-filter-year"})
        EXPECT_TRUE(visibleItem(content, QString::fromUtf8(key))) << key;
    test::saveViewShot(ui.window, QStringLiteral("tournament-landing-narrow"));
    auto* state = ui.root->property("state").value<TournamentsScreenState*>();
    ASSERT_TRUE(state);
    ASSERT_TRUE(test::spinUntil([&] { return visibleItem(content, "tournament-filter-entity-person")->x() > 0; }));
    test::click(ui.window, visibleItem(content, "tournament-filter-entity-person"));
    ASSERT_TRUE(test::spinUntil([&] { return api->lists.waiting(); }));
    EXPECT_EQ(state->entityTypeFilter(), "person");
    api->lists.answer(landingList());
    spinEvents();
    test::click(ui.window, visibleItem(content, "tournament-filter-entity-person"));
    EXPECT_EQ(state->entityTypeFilter(), "") << "a second tap clears the kind";
    while (api->lists.waiting()) api->lists.answer(pageOf({}));
    ASSERT_TRUE(test::spinUntil([&] { return visibleItem(content, "tournament-landing-empty"); }));
    EXPECT_TRUE(visibleItem(content, "tournament-landing-empty-scroll"));
    EXPECT_TRUE(visibleItem(content, "tournament-landing-title"));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST_F(TournamentLandingView, SecondaryCardAsksOnceAndHidesItsExtrasBelow360) {
    test::UiTestWindow ui(QSize(700, 200), R"(
import QtQuick
import Quorvinel.Games.Tournaments
Item {
    width: 700; height: 200
    property int asked: 0
    property int toggled: 0
    property int opened: 0
    property alias card: secondary
    TournamentSecondaryCard {
        id: secondary
        x: 10; y: 10; width: 360
        palette: TournamentViews.landingPalette(true)
        onEnsureSubscription: parent.asked += 1
        onToggle: parent.toggled += 1
        onOpen: parent.opened += 1
    }
})");
    ASSERT_TRUE(ui.root);
    auto* card = qobject_cast<QQuickItem*>(ui.root->property("card").value<QObject*>());
    ASSERT_TRUE(card);
    Tournament t = tournament(41, "active");
    card->setProperty("model", tournamentSecondaryCardModel(t, false, false));
    ASSERT_TRUE(ui.show());
    ASSERT_TRUE(test::spinUntil([&] { return ui.root->property("asked").toInt() == 1; }));
    EXPECT_EQ(card->height(), 142);
    struct Width {
        int width;
        bool extras;
    };
    for (const Width w : {Width{360, true}, Width{359, false}}) {
        card->setWidth(w.width);
        spinEvents();
        EXPECT_EQ(bool(visibleItem(card, "tournament-secondary-kind-41")), w.extras) << w.width;
        EXPECT_EQ(bool(visibleItem(card, "tournament-secondary-arrow-41")), w.extras) << w.width;
    }
    // Only the notification button keeps its press; anywhere else, the arrow
    // box too, opens the tournament.
    card->setWidth(400);
    spinEvents();
    struct Press {
        const char* at;
        int toggled;
        int opened;
    };
    for (const Press p : {Press{"tournament-secondary-notification-41", 1, 0},
                          Press{"tournament-secondary-artwork-41", 1, 1},
                          Press{"tournament-secondary-arrow-41", 1, 2}}) {
        SCOPED_TRACE(p.at);
        test::click(ui.window, visibleItem(card, QString::fromLatin1(p.at)));
        EXPECT_EQ(ui.root->property("toggled").toInt(), p.toggled);
        EXPECT_EQ(ui.root->property("opened").toInt(), p.opened);
    }
    // The leader's picture lies in a clip as round as its box: `clip` cuts square.
    QQuickItem* artwork = visibleItem(card, "tournament-secondary-artwork-41");
    QQuickItem* picture = test::findItem(card, QStringLiteral("tournament-secondary-picture"));
    ASSERT_TRUE(artwork && picture);
    ASSERT_GT(artwork->property("radius").toDouble(), 0);
    EXPECT_DOUBLE_EQ(test::roundClipRadius(picture, card), artwork->property("radius").toDouble());

    card->setProperty("model", tournamentSecondaryCardModel(t, false, true));
    spinEvents();
    EXPECT_TRUE(visibleItem(card, "tournament-secondary-busy-41"));
    test::click(ui.window, visibleItem(card, "tournament-secondary-notification-41"));
    EXPECT_EQ(ui.root->property("toggled").toInt(), 1) << "busy";
    spinEvents();
    EXPECT_EQ(ui.root->property("asked").toInt(), 1) << "the same tournament is not asked again";
    card->setProperty("model", tournamentSecondaryCardModel(tournament(42, "paused"), false, false));
    ASSERT_TRUE(test::spinUntil([&] { return ui.root->property("asked").toInt() == 2; }));

    // Hovered, a glow shows around the card, outside its border; at rest none.
    QQuickItem* glow = test::findItem(card, QStringLiteral("tournament-secondary-glow"));
    ASSERT_TRUE(glow);
    EXPECT_FALSE(glow->isVisible());
    card->setProperty("hovered", true);
    ASSERT_TRUE(test::spinUntil([&] { return glow->opacity() == 1; }));
    EXPECT_TRUE(glow->isVisible());
    EXPECT_GT(glow->property("glowRadius").toDouble(), 0) << "drawn beyond the card's edge";
    card->setProperty("hovered", false);
    EXPECT_TRUE(test::spinUntil([&] { return !glow->isVisible(); }));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// --- director rankings ---

DirectorRatingRow director(const char* key, qint64 best = 1) {
    DirectorRatingRow r;
    r.directorKey = QString::fromUtf8(key);
    r.name = QStringLiteral("Режиссёр %1").arg(r.directorKey);
    r.bestCount = best;
    r.worstCount = 1;
    r.animeCount = 2;
    return r;
}

DirectorTournamentResult result(qint64 tournamentId, qint64 post) {
    DirectorTournamentResult r;
    r.tournamentId = tournamentId;
    r.sourcePostId = post;
    r.title = QStringLiteral("Аниме %1").arg(post);
    return r;
}

class DirectorRankings : public ::testing::Test {
protected:
    void SetUp() override {
        rankings.setLoaders(
            [this](qint64 limit, qint64 offset, std::optional<qint64> year) {
                return directors.next({limit, offset, year ? QVariant(*year) : QVariant()});
            },
            [this](QString key, QString mode, std::optional<qint64> year, qint64 offset, qint64 limit) {
                return results.next({key, mode, year ? QVariant(*year) : QVariant(), offset, limit});
            });
        rankings.onYearChanged = [this](std::optional<qint64> y) { hostYears.append(y.value_or(0)); };
    }
    static DirectorRatingPage catalogPage(QList<DirectorRatingRow> rows, bool more, qint64 next) {
        DirectorRatingPage p;
        p.rows = std::move(rows);
        p.hasMore = more;
        p.nextOffset = next;
        return p;
    }
    void openWithCatalog() {
        rankings.start();
        directors.answer(catalogPage({director("a"), director("b", 0)}, false, 2));
        spinEvents();
    }

    test::PendingCalls<DirectorRatingPage> directors;
    test::PendingCalls<DirectorRatingDetails> results;
    QList<qint64> hostYears;
    DirectorRankingsScreenState rankings;
};

TEST_F(DirectorRankings, CatalogPagesDedupeByKeyAndKeepRowsWhileReloading) {
    rankings.setHostYear(2025);
    rankings.start();
    ASSERT_EQ(directors.args.size(), 1);
    EXPECT_EQ(directors.args[0], (QVariantList{18, 0, 2025}));
    DirectorRatingRow blank = director("  ");
    directors.answer(catalogPage({director("a"), blank, director("b")}, true, 18));
    spinEvents();
    ASSERT_EQ(rankings.catalog().rows.size(), 2) << "a blank key never appears";
    rankings.loadDirectors(false);
    rankings.loadDirectors(false);
    ASSERT_EQ(directors.args.size(), 2) << "one more-load at a time";
    EXPECT_EQ(directors.args[1], (QVariantList{12, 18, 2025}));
    directors.answer(catalogPage({director("b"), director("c")}, true, 30));
    spinEvents();
    EXPECT_EQ(rankings.catalog().rows.size(), 3) << "b is listed once";
    // A failed more-load keeps has-more; a reset keeps the rows on screen.
    rankings.loadDirectors(false);
    directors.fail(QStringLiteral("Exception: Не удалось получить рейтинг режиссёров"));
    spinEvents();
    EXPECT_TRUE(rankings.catalog().hasMore);
    EXPECT_EQ(rankings.catalogForQml().value("errorText").toString(), "Не удалось получить рейтинг режиссёров");
    rankings.loadDirectors(true);
    EXPECT_EQ(rankings.catalog().rows.size(), 3);
    EXPECT_TRUE(rankings.catalog().loading);
    EXPECT_FALSE(rankings.catalog().error.has_value());
}

TEST_F(DirectorRankings, StaleRepliesAreDroppedWhateverTheirOrder) {
    openWithCatalog();
    rankings.loadDirectors(true);  // generation 2
    rankings._setYear(2024);       // generation 3, another year
    EXPECT_EQ(hostYears, (QList<qint64>{2024}));
    ASSERT_EQ(directors.pending.size(), 2u);
    directors.answer(catalogPage({director("old")}, false, 0));
    spinEvents();
    EXPECT_EQ(rankings.catalog().rows.size(), 2) << "the late reply for the old year changes nothing";
    directors.answer(catalogPage({director("new")}, false, 0));
    spinEvents();
    ASSERT_EQ(rankings.catalog().rows.size(), 1);
    EXPECT_EQ(rankings.catalog().rows[0].directorKey, "new");

    // The year handed back by the host reloads nothing.
    rankings.setHostYear(2024);
    EXPECT_FALSE(directors.waiting());
    rankings.setHostYear(2023);
    EXPECT_TRUE(directors.waiting()) << "another host year reloads";
    EXPECT_EQ(rankings.year(), 2023);
}

TEST_F(DirectorRankings, OpeningADirectorModesPagingAndClosing) {
    openWithCatalog();
    rankings.openDirector(QStringLiteral("b"));
    EXPECT_EQ(rankings.mode(), "worst") << "no best placements";
    ASSERT_EQ(results.args.size(), 1);
    EXPECT_EQ(results.args[0], (QVariantList{QStringLiteral("b"), QStringLiteral("worst"), QVariant(), 0, 5}));
    DirectorRatingDetails d;
    d.items = {result(1, 10), result(1, 11), result(2, 10)};
    d.hasMore = true;
    d.nextOffset = 5;
    d.bestCount = 0;
    d.worstCount = 7;
    d.availableYears = {2026};
    results.answer(d);
    spinEvents();
    EXPECT_EQ(rankings._tabCount(QStringLiteral("worst")), 7);
    rankings.loadResults(false);
    EXPECT_EQ(results.args[1], (QVariantList{QStringLiteral("b"), QStringLiteral("worst"), QVariant(), 5, 2}));
    DirectorRatingDetails more;
    more.items = {result(1, 11), result(3, 12)};
    results.answer(more);
    spinEvents();
    EXPECT_EQ(rankings.results().items.size(), 4) << "the repeated pair is not added";

    // Switching mode reloads; a reply for the old mode is dropped.
    rankings._switchMode(QStringLiteral("best"));
    rankings._switchMode(QStringLiteral("best"));
    ASSERT_EQ(results.pending.size(), 1u);
    EXPECT_EQ(results.args.last()[1], "best");
    rankings._closeDirector();
    results.answer(d);
    spinEvents();
    EXPECT_FALSE(rankings.directorOpen());
    EXPECT_TRUE(rankings.results().items.isEmpty()) << "closing drops the reply on its way";
    EXPECT_FALSE(directors.waiting()) << "the catalog is not reloaded";

    // A year change with a director open reloads both.
    rankings.openDirector(QStringLiteral("a"));
    results.answer(d);
    rankings._setYear(2026);
    EXPECT_TRUE(directors.waiting());
    EXPECT_TRUE(results.waiting());
    EXPECT_EQ(rankings._yearOptions(), (QList<qint64>{2026}));
}

// The page asks the screen's own server, with the page's limit, offset and
// year, even when another server has been installed since.
TEST_F(TournamentListStates, TheDirectorPageLoadsThroughTheScreen) {
    state = std::make_unique<TournamentsScreenState>();
    const auto installedLater = std::make_shared<test::FakeTournamentApi>();
    TournamentApi::setForTesting(installedLater);
    DirectorRankingsScreenState page;
    state->handDirectorLoaders(&page);
    page.setHostYear(2025);
    page.start();
    spinEvents();
    EXPECT_EQ(api->directorRatingCalls, (QList<QVariantList>{{2025, 0, 18}}));
    page._openDirector(director("d-7"));
    spinEvents();
    EXPECT_EQ(api->directorResultCalls, (QList<QVariantList>{{QStringLiteral("d-7"), QStringLiteral("best"), 2025, 0, 5}}));
    EXPECT_TRUE(installedLater->directorRatingCalls.isEmpty());
    EXPECT_TRUE(installedLater->directorResultCalls.isEmpty());
}

TEST(DirectorRankingsTexts, ErrorIndexMessageAndColumns) {
    EXPECT_EQ(directorRankingsErrorText(QStringLiteral("Exception: a Exception: b ")), "a b");
    EXPECT_EQ(directorRankingsErrorText(QStringLiteral(" Exception: ")), "Попробуйте ещё раз.");
    EXPECT_EQ(directorRankingsIndexMessage(DirectorDiagnostics({{QStringLiteral("indexed_rows"), 120}}), QStringLiteral("ready")),
              "Сервер не смог подготовить каталог. Обновите серверный модуль и повторите запрос. Код: ready (в индексе: 120).");
    EXPECT_EQ(directorRankingsIndexMessage(DirectorDiagnostics({{QStringLiteral("top10_entries"), 3},
                                                                {QStringLiteral("eligible_tournaments"), 0},
                                                                {QStringLiteral("indexed_rows"), -1}}),
                                           QStringLiteral("  ")),
              "Сервер не смог подготовить каталог. Обновите серверный модуль и повторите запрос. Код: unknown "
              "(турниров: 0, мест в топ-10: 3).");
    struct Col {
        double w;
        int columns;
    };
    for (const Col c : {Col{1160, 3}, Col{1159, 2}, Col{720, 2}, Col{719, 1}, Col{0, 1}})
        EXPECT_EQ(directorRankingsColumns(c.w), c.columns) << c.w;
}

TEST_F(TournamentLandingView, DirectorRankingsCatalogThenADirector) {
    test::UiTestWindow ui(QSize(1280, 820), R"(
import QtQuick
import Quorvinel.Games.Tournaments
Item {
    width: 1280; height: 820
    property alias page: rankingsPage
    TournamentsScreenState { id: hostState }
    DirectorRankingsScreen { id: rankingsPage; anchors.fill: parent; host: hostState; showEntitySwitch: true }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    auto* page = qobject_cast<QQuickItem*>(ui.root->property("page").value<QObject*>());
    ASSERT_TRUE(page);
    auto* rankings = page->property("rankings").value<DirectorRankingsScreenState*>();
    ASSERT_TRUE(rankings);
    const DirectorRatingPage catalog = DirectorRatingPage::fromJson(test::tournamentFixture("getAnimeTournamentDirectors"));
    DirectorRatingDetails details = DirectorRatingDetails::fromJson(test::tournamentFixture("getAnimeTournamentDirector"));
    QList<QVariantList> resultCalls;
    rankings->setLoaders(
        [catalog](qint64, qint64, std::optional<qint64>) {
            DirectorRatingPage p = catalog;
            for (DirectorRatingRow& r : p.rows) r.cover.clear();
            return Task<DirectorRatingPage>::fromValue(p);
        },
        [&resultCalls, details](QString key, QString mode, std::optional<qint64>, qint64 offset, qint64 limit) mutable {
            resultCalls.append({key, mode, offset, limit});
            for (DirectorTournamentResult& r : details.items) r.image.clear();
            return Task<DirectorRatingDetails>::fromValue(details);
        });
    QQuickItem* content = ui.window.contentItem();
    ASSERT_TRUE(test::spinUntil([&] { return visibleItem(content, "director-card-d-11"); }));
    // The grid has laid the cards out side by side before a click.
    ASSERT_TRUE(test::spinUntil([&] {
        QQuickItem* second = visibleItem(content, "director-card-d-12");
        return second && second->x() > visibleItem(content, "director-card-d-11")->x();
    }));
    EXPECT_TRUE(visibleItem(content, "director-catalog-scroll"));
    EXPECT_TRUE(visibleItem(content, "director-year-filter"));
    test::saveViewShot(ui.window, QStringLiteral("director-rankings"));
    test::click(ui.window, visibleItem(content, "director-card-d-11"));
    ASSERT_TRUE(test::spinUntil([&] { return visibleItem(content, "director-anime-9002-1001"); }));
    EXPECT_TRUE(visibleItem(content, "director-results-scroll"));
    ASSERT_FALSE(resultCalls.isEmpty());
    EXPECT_EQ(resultCalls.last().value(0).toString(), "d-11");
    EXPECT_EQ(resultCalls.last().value(1).toString(), "best");
    EXPECT_EQ(resultCalls.last().value(3).toInt(), 5);
    test::saveViewShot(ui.window, QStringLiteral("director-results"));
    // Positioners lay out when a frame is made: make one before a click.
    (void)ui.window.grabWindow();
    test::click(ui.window, visibleItem(content, "director-results-back"));
    ASSERT_TRUE(test::spinUntil([&] { return !rankings->directorOpen(); }));
    ASSERT_TRUE(test::spinUntil([&] { return visibleItem(content, "director-card-d-12"); }));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
