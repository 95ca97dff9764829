// The frame views over a window: the tournament card's arrangements and
// keys, the selected tournament's header, the rail with its filters and
// list states.

#include "fake_tournament_api.h"

#include "games/tournaments/screen/tournament_card.h"
#include "games/tournaments/screen/tournaments_screen_state.h"

#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/ui/quick_test_window.h"
#include "support/rounded_clip.h"
#include "support/fresh_services.h"
#include "support/temp_app_data.h"
#include "support/mouse_clicks.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

Tournament listedTournament(qint64 id, const char* status, const char* title = "Лучшее аниме 2026 года") {
    Tournament t;
    t.id = id;
    t.status = QString::fromUtf8(status);
    t.title = QString::fromUtf8(title);
    t.entriesCount = 12;
    t.currentRound = 2;
    t.roundsTotal = 5;
    t.participantsCount = 57;
    t.votesCount = 312;
    t.leader = TournamentEntryRef{3000, 1001, QStringLiteral("Ветер над равниной"), QStringLiteral("assets/../x")};
    return t;
}

TournamentDetails detailsOf(qint64 id, const char* title) {
    TournamentDetails d;
    d.tournament = listedTournament(id, "active", title);
    return d;
}

class TournamentFrameViewsTest : public ::testing::Test {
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
    static QQuickItem* find(QQuickItem* root, const QString& name) { return test::findItem(root, name); }
    static QQuickItem* await(test::UiTestWindow& ui, const QString& name) {
        QQuickItem* item = nullptr;
        test::spinUntil([&] { return (item = test::findItem(ui.window.contentItem(), name)) && item->isVisible(); });
        return item;
    }
    // The window's "card" showing the active tournament 9001.
    static QQuickItem* showActiveCard(test::UiTestWindow& ui) {
        QQuickItem* card = find(ui.root.get(), "card");
        card->setProperty("card", tournamentCardModel(listedTournament(9001, "active"), QStringLiteral("ru")));
        QCoreApplication::processEvents();
        return card;
    }
    // Whether a shown item (a tooltip's label among them) reads `text`.
    static bool shownText(QQuickItem* root, const QString& text) {
        if (!root || !root->isVisible()) return false;
        if (root->property("text").toString() == text) return true;
        const QList<QQuickItem*> children = root->childItems();
        return std::any_of(children.cbegin(), children.cend(), [&](QQuickItem* c) { return shownText(c, text); });
    }
    static void expectNoWarnings(test::UiTestWindow& ui) {
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<test::FakeTournamentApi> api = std::make_shared<test::FakeTournamentApi>();
};

TEST_F(TournamentFrameViewsTest, TournamentCardArrangementsKeysAndTap) {
    test::UiTestWindow ui(QSize(1100, 900), R"(
import QtQuick
import Quorvinel.Games.Tournaments
Column {
    property int opened: 0
    TournamentCard { objectName: "card"; width: 1000; selected: true; onOpen: parent.opened += 1 }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* card = showActiveCard(ui);
    EXPECT_EQ(card->property("kind").toString(), "wide");
    EXPECT_EQ(card->height(), 194);
    for (const char* key : {"tournament-card-divider-9001", "tournament-card-actions-surface-9001", "tournament-card-info-9001",
                            "tournament-card-trophy-9001", "tournament-card-status-9001", "tournament-card-footer-9001",
                            "tournament-card-top1-9001", "tournament-card-poster-fade-9001",
                            "tournament-card-winner-badge-9001", "tournament-card-participants-9001",
                            "tournament-card-votes-9001", "tournament-card-action-9001", "tournament-card-selected-9001"}) {
        QQuickItem* item = find(card, QString::fromUtf8(key));
        ASSERT_TRUE(item) << key;
        EXPECT_TRUE(item->isVisible()) << key;
    }
    EXPECT_EQ(find(card, "tournament-card-actions-surface-9001")->width(), 168);
    // The leader "assets/../x" shows the placeholder.
    EXPECT_TRUE(find(card, "tournament-card-poster-placeholder")->isVisible());
    EXPECT_FALSE(find(card, "tournament-card-leader-asset")->isVisible());
    EXPECT_EQ(find(card, "tournament-card-winner-badge-text")->property("text").toString(), "ЛИДЕР СЕЙЧАС");
    test::saveViewShot(ui.window, QStringLiteral("tournament-card-wide"));

    struct Width {
        double width;
        const char* kind;
    };
    for (const Width& w : {Width{719, "medium"}, Width{430, "medium"}, Width{429, "compact"}}) {
        card->setWidth(w.width);
        QCoreApplication::processEvents();
        EXPECT_EQ(card->property("kind").toString(), w.kind) << w.width;
        ASSERT_TRUE(find(card, "tournament-card-divider-9001")) << w.width;
        EXPECT_TRUE(find(card, "tournament-card-action-9001")->isVisible()) << w.width;
        EXPECT_FALSE(find(card, "tournament-card-actions-surface-9001")) << "wide only";
    }
    card->setWidth(720);
    card->setProperty("textScale", 1.31);
    QCoreApplication::processEvents();
    EXPECT_EQ(card->property("kind").toString(), "compact");
    // Hover lights an unselected card; the selected one stays lit.
    card->setProperty("selected", false);
    card->setProperty("hovered", false);
    EXPECT_FALSE(card->property("highlighted").toBool());
    card->setProperty("hovered", true);
    EXPECT_TRUE(card->property("highlighted").toBool());
    // The glow spreads around the card, which clips its content to its
    // rounded frame (not to its bounds) and draws its border over it.
    EXPECT_FALSE(card->clip());
    QQuickItem* glow = find(card, "tournament-card-glow-9001");
    ASSERT_TRUE(glow);
    EXPECT_LT(glow->z(), 0);
    EXPECT_GT(glow->property("glowRadius").toDouble(), 0);
    QQuickItem* content = find(card, "tournament-card-clip-9001");
    QQuickItem* border = find(card, "tournament-card-border-9001");
    ASSERT_TRUE(content && border);
    EXPECT_EQ(content->property("radius").toDouble(), card->property("radius").toDouble());
    EXPECT_GT(card->childItems().indexOf(border), card->childItems().indexOf(content));
    expectNoWarnings(ui);
}

// The tiles of a compact or medium card share the card's own width (12 in
// from each side): two rows half and half with the main action across, or
// one row 1 : 1 : 2.
TEST_F(TournamentFrameViewsTest, TournamentCardTilesSpanTheCard) {
    test::UiTestWindow ui(QSize(900, 900), R"(
import QtQuick
import Quorvinel.Games.Tournaments
Column { TournamentCard { objectName: "card"; width: 344 } })");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* card = showActiveCard(ui);
    struct Case {
        double width;
        const char* kind;
        bool twoRows;  // else one row
    };
    for (const Case& c : {Case{344, "compact", true}, Case{408, "compact", true}, Case{430, "medium", false},
                          Case{600, "medium", false}, Case{719, "medium", false}}) {
        SCOPED_TRACE(c.width);
        card->setWidth(c.width);
        QCoreApplication::processEvents();
        ASSERT_EQ(card->property("kind").toString(), c.kind);
        ASSERT_TRUE(test::spinUntil([&] { return !QQuickTest::qIsPolishScheduled(&ui.window); }));
        const auto box = [&](const char* key) {
            QQuickItem* tile = find(card, QString::fromUtf8(key) + QStringLiteral("9001"));
            return tile ? tile->mapRectToItem(card, QRectF(0, 0, tile->width(), tile->height())) : QRectF();
        };
        const QRectF people = box("tournament-card-participants-"), votes = box("tournament-card-votes-"),
                     action = box("tournament-card-action-");
        const double inner = c.width - 24;
        // The layout puts tiles on whole pixels.
        const auto near = [](double a, double b) { return std::abs(a - b) <= 1; };
        EXPECT_PRED2(near, people.left(), 12);
        EXPECT_PRED2(near, people.width(), votes.width());
        EXPECT_PRED2(near, votes.left(), people.right() + 8);
        if (c.twoRows) {
            EXPECT_PRED2(near, votes.right(), 12 + inner);
            EXPECT_PRED2(near, action.left(), 12);
            EXPECT_PRED2(near, action.width(), inner);
            EXPECT_GT(action.top(), votes.bottom());
        } else {
            EXPECT_PRED2(near, action.left(), votes.right() + 8);
            EXPECT_PRED2(near, action.right(), 12 + inner);
            EXPECT_PRED2(near, action.width(), 2 * people.width());
            EXPECT_DOUBLE_EQ(action.top(), votes.top());
        }
    }
    expectNoWarnings(ui);
}

// The pointer over a tile is still over the card, which stays lit; a press
// on the card's own ground shows the ink inside its corners, one on a tile
// does not, and either opens the tournament once.
TEST_F(TournamentFrameViewsTest, TournamentCardHoverInkAndOneOpenPerPress) {
    test::UiTestWindow ui(QSize(600, 700), R"(
import QtQuick
import Quorvinel.Games.Tournaments
Item {
    property int opened: 0
    TournamentCard { objectName: "card"; x: 20; y: 20; width: 376; onOpen: parent.opened += 1 }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* card = showActiveCard(ui);
    QQuickItem* info = find(card, "tournament-card-info-9001");
    QQuickItem* votes = find(card, "tournament-card-votes-9001");
    ASSERT_TRUE(info && votes);
    const std::optional<QPointF> onInfo = test::settledCentre(ui.window, info);
    const std::optional<QPointF> onTile = test::settledCentre(ui.window, votes);
    ASSERT_TRUE(onInfo && onTile);

    QTest::mouseMove(&ui.window, QPoint(5, 5));
    EXPECT_FALSE(card->property("highlighted").toBool());
    QTest::mouseMove(&ui.window, onInfo->toPoint());
    EXPECT_TRUE(card->property("highlighted").toBool());
    QTest::mouseMove(&ui.window, onTile->toPoint());
    EXPECT_TRUE(card->property("highlighted").toBool()) << "the pointer is still over the card";
    QTest::mouseMove(&ui.window, QPoint(5, 5));
    EXPECT_FALSE(card->property("highlighted").toBool());

    QQuickItem* ink = find(card, "tournament-card-ink-9001");
    ASSERT_TRUE(ink);
    struct Press {
        const char* where;
        QPointF at;
        bool ink;
    };
    int opened = 0;
    for (const Press& p : {Press{"ground", *onInfo, true}, Press{"tile", *onTile, false}}) {
        SCOPED_TRACE(p.where);
        QTest::mousePress(&ui.window, Qt::LeftButton, {}, p.at.toPoint());
        QCoreApplication::processEvents();
        EXPECT_EQ(ink->isVisible(), p.ink);
        QTest::mouseRelease(&ui.window, Qt::LeftButton, {}, p.at.toPoint());
        QCoreApplication::processEvents();
        EXPECT_EQ(ui.root->property("opened").toInt(), ++opened);
        EXPECT_FALSE(ink->isVisible());
        QTest::mouseMove(&ui.window, QPoint(5, 5));
    }
    expectNoWarnings(ui);
}

// The card takes the platform text scale from the page's layout scope.
TEST_F(TournamentFrameViewsTest, TournamentCardFollowsTheAppTextScale) {
    test::UiTestWindow ui(QSize(1100, 900), R"(
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments
AppLayoutScope {
    anchors.fill: parent
    fontScale: 1.31
    TournamentCard { objectName: "card"; width: 800 }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* card = showActiveCard(ui);
    EXPECT_EQ(card->property("kind").toString(), "compact");
    ui.root->setProperty("fontScale", 1.3);
    QCoreApplication::processEvents();
    EXPECT_EQ(card->property("kind").toString(), "wide");
    // The action tiles let their text grow to 1.5 and no further.
    const auto tilePixels = [&] {
        QQuickItem* value = find(card, "tournament-card-tile-value");
        return value ? value->property("font").value<QFont>().pixelSize() : -1;
    };
    EXPECT_EQ(tilePixels(), 17);
    ui.root->setProperty("fontScale", 2.0);
    QCoreApplication::processEvents();
    EXPECT_EQ(tilePixels(), 20);
    expectNoWarnings(ui);
}

TEST_F(TournamentFrameViewsTest, TournamentRailFiltersAndSelectedHeader) {
    UserAccount admin;
    admin.id = 7;
    admin.name = QStringLiteral("admin");
    admin.userHash = QStringLiteral("hash-7");
    admin.groupId = 1;
    ASSERT_TRUE(test::runTask(UserSession::instance().save(admin)));
    test::UiTestWindow ui(QSize(1280, 820), R"(
import QtQuick
import Quorvinel.Games.Tournaments
TournamentsScreen { anchors.fill: parent })");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    auto* state = ui.root->property("state").value<TournamentsScreenState*>();
    ASSERT_TRUE(state);
    // List-page mode: header and filters only, no create action, no list.
    QQuickItem* rail = await(ui, "tournament-right-rail");
    ASSERT_TRUE(rail);
    EXPECT_EQ(rail->width(), 376);
    EXPECT_FALSE(find(rail, "tournament-rail-list")->isVisible());
    EXPECT_FALSE(find(rail, "tournament-rail-create-action")->isVisible());
    QQuickItem* active = find(rail, "tournament-filter-status-active");
    EXPECT_TRUE(find(active, "selected")->isVisible());
    EXPECT_FALSE(find(active, "empty")->isVisible());
    EXPECT_EQ(find(find(rail, "tournament-filter-year-current"), "tournament-filter-label")->property("text").toString(),
              QString::number(QDate::currentDate().year()));
    ASSERT_TRUE(test::spinUntil([&] { return api->lists.waiting(); }));
    api->lists.answer(TournamentListPage{{listedTournament(9001, "active"), listedTournament(9002, "finished", "   ")}, {}, 0});
    // The landing page first; its featured card opens the tournament.
    ASSERT_TRUE(await(ui, "tournament-landing-page"));
    EXPECT_FALSE(api->details.waiting());
    state->openTournament(9001);
    ASSERT_TRUE(test::spinUntil([&] { return api->details.waiting(); }));
    api->details.answer(detailsOf(9001, "   "));
    ASSERT_TRUE(test::spinUntil([&] { return state->hasDetails(); }));

    // A tournament open: the list with its cards and the create action.
    QQuickItem* card = await(ui, "tournament-card-9002");
    ASSERT_TRUE(card);
    EXPECT_TRUE(find(rail, "tournament-rail-create-action")->isVisible());
    QQuickItem* header = await(ui, "tournament-selected-header");
    ASSERT_TRUE(header);
    EXPECT_GE(header->height(), 76);
    EXPECT_EQ(find(header, "tournament-header-title")->property("text").toString(), "Турнир") << "blank title";
    EXPECT_EQ(find(header, "tournament-header-round")->property("text").toString(),
              "Раунд 2 • навигация через кнопку «Список»");
    QQuickItem* refresh = find(header, "tournament-header-refresh");
    EXPECT_TRUE(refresh->property("hasAction").toBool());
    test::saveViewShot(ui.window, QStringLiteral("tournament-rail-admin"));
    state->reloadSelected();
    EXPECT_TRUE(state->isLoading());
    EXPECT_TRUE(refresh->isVisible()) << "disabled, not hidden";
    EXPECT_FALSE(refresh->property("hasAction").toBool());
    EXPECT_FALSE(find(refresh, "tournament-header-icon-button-tap")->property("enabled").toBool());
    // Disabled, it still says what it does.
    {
        const auto centre = test::settledCentre(ui.window, refresh);
        ASSERT_TRUE(centre);
        QTest::mouseMove(&ui.window, centre->toPoint());
        EXPECT_TRUE(test::spinUntil([&] { return shownText(ui.window.contentItem(), QStringLiteral("Обновить")); }));
        QTest::mouseMove(&ui.window, QPoint(4, ui.window.height() - 4));
    }
    api->details.answer(detailsOf(9001, "Лучшее аниме 2026 года "));
    ASSERT_TRUE(test::spinUntil([&] { return !state->isLoading(); }));
    EXPECT_EQ(find(header, "tournament-header-title")->property("text").toString(), "Лучшее аниме 2026 года ")
        << "a title that is not blank is shown as stored";

    // "Режиссёры" closes the tournament and hides the status group.
    state->_selectParticipantType(QStringLiteral("director"));
    EXPECT_FALSE(state->hasSelection());
    QQuickItem* statusGroup = find(rail, "tournament-filter-status-group");
    EXPECT_FALSE(statusGroup->isVisible());
    EXPECT_EQ(find(rail, "tournament-rail-title")->property("text").toString(), "Режиссёрские итоги");

    // Collapsed: 56 wide with the open button.
    state->setRightRailExpanded(false);
    ASSERT_TRUE(test::spinUntil([&] { return rail->width() == 56; }));
    EXPECT_TRUE(find(rail, "tournament-right-rail-collapsed")->isVisible());
    ui.window.resize(1440, 820);
    state->setRightRailExpanded(true);
    ASSERT_TRUE(test::spinUntil([&] { return rail->width() == 408; }));
    expectNoWarnings(ui);
}

TEST_F(TournamentFrameViewsTest, TournamentRailListStates) {
    // Tall enough that the rail leaves much more than the ring's height.
    test::UiTestWindow ui(QSize(1280, 1100), R"(
import QtQuick
import Quorvinel.Games.Tournaments
TournamentsScreen { anchors.fill: parent; initialTournamentId: 9001 })");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    auto* state = ui.root->property("state").value<TournamentsScreenState*>();
    ASSERT_TRUE(test::spinUntil([&] { return api->details.waiting(); }));
    api->details.answer(detailsOf(9001, "Турнир дня"));
    ASSERT_TRUE(test::spinUntil([&] { return api->lists.waiting(); }));
    QQuickItem* rail = await(ui, "tournament-right-rail");
    // Waiting: the ring is centred in the height the filters leave.
    {
        QQuickItem* ring = await(ui, "tournament-rail-loading");
        ASSERT_TRUE(ring);
        QQuickItem* listTop = find(rail, "tournament-rail-list");
        ASSERT_TRUE(test::spinUntil([&] {
            const double top = listTop->mapToItem(rail, QPointF(0, 0)).y();
            const double centre = ring->mapToItem(rail, QPointF(ring->width() / 2, ring->height() / 2)).y();
            return std::abs(centre - (top + rail->height() - 16) / 2) < 2;
        })) << "centred below the filters";
    }
    // The failure's text form loses its first "Exception: " only.
    api->lists.fail(QStringLiteral("сервер недоступен"));
    QQuickItem* failed = await(ui, "tournament-rail-failed");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->property("text").toString(), "сервер недоступен");
    // The retry button wears the refresh glyph beside its label.
    QQuickItem* retry = find(failed, "tournament-empty-action");
    ASSERT_TRUE(retry);
    auto* retryLabel = retry->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(retryLabel);
    EXPECT_EQ(retryLabel->property("glyphName").toString(), "refresh");
    EXPECT_TRUE(retryLabel->property("iconShown").toBool());
    state->reloadListSelecting(false);
    api->lists.answer(TournamentListPage{});
    QQuickItem* empty = await(ui, "tournament-rail-empty");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->property("text").toString(), "Когда администратор создаст турнир, он появится здесь.");
    EXPECT_EQ(empty->property("actionText").toString(), "") << "no create action for a user";

    // Pull to refresh: the arc rests below the top until the new list has
    // come, then goes.
    QQuickItem* arc = find(rail, "tournament-rail-pull-arc");
    ASSERT_TRUE(arc);
    EXPECT_FALSE(arc->isVisible());
    state->refreshRail();
    ASSERT_TRUE(test::spinUntil([&] { return api->lists.waiting(); }));
    EXPECT_TRUE(state->property("railRefreshing").toBool());
    EXPECT_TRUE(arc->isVisible());
    EXPECT_GT(arc->y(), 0) << "resting below the rail's top";
    api->lists.answer(TournamentListPage{{listedTournament(9001, "active")}, {}, 0});
    ASSERT_TRUE(test::spinUntil([&] { return !state->property("railRefreshing").toBool(); }));
    EXPECT_FALSE(arc->isVisible());
    expectNoWarnings(ui);
}

// Narrow windows: the header's compact form and its list button follow the
// window's width, even where the screen is narrower than the window.
TEST_F(TournamentFrameViewsTest, NarrowHeaderFollowsTheWindowWidth) {
    struct Case {
        int windowWidth;
        bool compact;
    };
    for (const Case c : {Case{820, false}, Case{690, true}}) {
        SCOPED_TRACE(c.windowWidth);
        test::UiTestWindow ui(QSize(c.windowWidth, 820), R"(
import QtQuick
import Quorvinel.Games.Tournaments
Item {
    anchors.fill: parent
    TournamentsScreen { width: parent.width - 160; height: parent.height; initialTournamentId: 9001 }
})");
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        ASSERT_TRUE(test::spinUntil([&] { return api->details.waiting(); }));
        api->details.answer(detailsOf(9001, "Турнир дня"));
        QQuickItem* header = await(ui, "tournament-selected-header");
        ASSERT_TRUE(header);
        EXPECT_EQ(header->property("compact").toBool(), c.compact);
        EXPECT_EQ(find(header, "tournament-header-list")->isVisible(), !c.compact);
        EXPECT_EQ(find(header, "tournament-header-round")->isVisible(), !c.compact);
        while (api->lists.waiting()) api->lists.answer(TournamentListPage{});
        expectNoWarnings(ui);
    }
}

// The featured card's leader sits in a circle: its picture lies in a clip as
// round as the circle, since an item's `clip` cuts square.
TEST_F(TournamentFrameViewsTest, TheLeaderAvatarsPictureIsClippedRound) {
    test::UiTestWindow ui(QSize(300, 300), R"(
import QtQuick
import Quorvinel.Games.Tournaments
TournamentLeaderAvatar { objectName: "avatar"; side: 72; model: ({"pictureKind": "network", "picture": "https://img.invalid/a.jpg"}) })");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* avatar = find(ui.root.get(), "avatar");
    QQuickItem* picture = find(ui.root.get(), "tournament-leader-avatar-picture");
    ASSERT_TRUE(avatar && picture);
    double clipRadius = 0;
    for (QQuickItem* at = picture; at && at != avatar; at = at->parentItem())
        if (at->objectName() == u"roundedClipContent" && at->parentItem())
            clipRadius = at->parentItem()->property("radius").toDouble();
    EXPECT_GE(clipRadius, picture->width() / 2 - 0.5);
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST_F(TournamentFrameViewsTest, DirectorViewsShowTheirRecords) {
    test::UiTestWindow ui(QSize(1280, 1400), R"(
import QtQuick
import Quorvinel.Games.Tournaments
Column {
    width: 900
    spacing: 8
    property string chosenMode
    property int chosenYear: -1
    Row {
        spacing: 8
        DirectorRankCard { objectName: "first"; width: 280; place: 1; row: ({"name": "Мамору Хосода", "animeCount": 4, "bestCount": 0, "worstCount": 0, "bestRank": 0, "totalVotes": 120}) }
        DirectorRankCard { objectName: "fourth"; width: 280; place: 4; row: ({"name": "Макото Синкай", "animeCount": 3, "bestCount": 2, "worstCount": 1, "bestRank": 2, "totalVotes": 80, "cover": "assets/../x"}) }
    }
    DirectorTournamentResultRow { objectName: "result"; width: 800; tappable: true; result: ({"title": "Ветер", "mode": "worst", "place": 0, "score": 0, "draws": 0, "wins": 2, "losses": 1, "votes": 12, "yearsLabel": "2026"}) }
    DirectorTournamentResultRow { objectName: "compactResult"; width: 500; compact: true; result: ({"title": "Лес", "mode": "best", "place": 3, "score": 7, "draws": 1}) }
    DirectorModeToggle { objectName: "toggle"; width: 400; mode: "best"; bestCount: 5; worstCount: 0; onSwitched: m => parent.chosenMode = m }
    DirectorModeToggle { objectName: "narrowToggle"; width: 150; mode: "worst"; bestCount: 12; worstCount: 3 }
    DirectorKindChip { label: "Режиссёры"; icon: "theater_comedy"; selected: true }
    DirectorYearFilter { objectName: "years"; year: 2025; years: [2026, 2025, 2024]; onYearChosen: y => parent.chosenYear = y }
    DirectorLoadMoreButton { objectName: "more"; label: "Показать ещё режиссёров"; loading: true }
    DirectorMessagePanel { objectName: "message"; width: 400; title: "Пусто"; message: "—"; actionLabel: "Повторить" }
    DirectorErrorBanner { width: 400; message: "Не удалось" }
    DirectorRankingPlaceholder { width: 900 }
    DirectorResultsPlaceholder { width: 900 }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* first = find(ui.root.get(), "first");
    EXPECT_EQ(first->height(), 232);
    ASSERT_TRUE(find(first, "director-rank-1"));
    EXPECT_EQ(find(first, "director-rank-1")->property("border").value<QObject*>()->property("color").value<QColor>(),
              QColor(0xFFFFC857));
    EXPECT_TRUE(find(first, "director-rank-anime")->isVisible());
    EXPECT_FALSE(find(first, "director-rank-best")->isVisible());
    EXPECT_FALSE(find(first, "director-rank-worst")->isVisible());
    EXPECT_FALSE(find(first, "director-rank-best-place")->isVisible());
    QQuickItem* fourth = find(ui.root.get(), "fourth");
    EXPECT_TRUE(find(fourth, "director-rank-best")->isVisible());
    EXPECT_EQ(find(fourth, "director-rank-best-place")->property("text").toString(), "лучшее место #2");
    // The cover strip and its fade reach the card's right corners: they lie in
    // a clip as round as the card, since the card's own `clip` cuts square.
    using test::roundClipRadius;
    const double cardRadius = fourth->property("radius").toDouble();
    ASSERT_GT(cardRadius, 0);
    for (const char* layer : {"director-rank-cover", "director-rank-cover-fade"}) {
        QQuickItem* item = find(fourth, QString::fromLatin1(layer));
        ASSERT_TRUE(item) << layer;
        EXPECT_TRUE(item->isVisible()) << layer;
        EXPECT_GE(roundClipRadius(item, fourth), cardRadius - 1) << layer;
    }

    QQuickItem* result = find(ui.root.get(), "result");
    EXPECT_GE(result->height(), 158);
    EXPECT_EQ(find(result, "director-result-place")->property("text").toString(), "—");
    EXPECT_FALSE(find(result, "director-result-score")->isVisible());
    EXPECT_FALSE(find(result, "director-result-draws")->isVisible());
    EXPECT_EQ(find(result, "director-result-mode")->property("text").toString(), "Худшее");
    EXPECT_TRUE(find(result, "director-result-placeholder")->isVisible()) << "no image";
    QQuickItem* compact = find(ui.root.get(), "compactResult");
    EXPECT_GE(compact->height(), 138);
    EXPECT_EQ(find(compact, "director-result-place")->property("text").toString(), "#3");
    EXPECT_TRUE(find(compact, "director-result-score")->isVisible());

    QQuickItem* toggle = find(ui.root.get(), "toggle");
    QQuickItem* best = find(toggle, "director-mode-best");
    QQuickItem* worst = find(toggle, "director-mode-worst");
    EXPECT_TRUE(best->property("selected").toBool());
    EXPECT_TRUE(find(best, "director-mode-count")->isVisible());
    EXPECT_FALSE(find(worst, "director-mode-count")->isVisible()) << "count 0: no pill";
    // Too narrow for its label: the label ends in an ellipsis inside the segment.
    for (const char* side : {"director-mode-best", "director-mode-worst"}) {
        QQuickItem* segment = find(find(ui.root.get(), "narrowToggle"), QString::fromLatin1(side));
        QQuickItem* label = find(segment, "director-mode-label");
        ASSERT_TRUE(label) << side;
        EXPECT_TRUE(label->property("truncated").toBool()) << side;
        EXPECT_LE(label->mapToItem(segment, QPointF(label->width(), 0)).x(), segment->width()) << side;
    }
    EXPECT_FALSE(find(best, "director-mode-label")->property("truncated").toBool()) << "room enough at 400";
    QMetaObject::invokeMethod(worst, "tapped");
    EXPECT_EQ(ui.root->property("chosenMode").toString(), "worst");

    QQuickItem* years = find(ui.root.get(), "years");
    EXPECT_EQ(find(years, "director-year-face")->property("text").toString(), "2025");
    EXPECT_EQ(years->property("selectedIndex").toInt(), 2) << "the menu opens on the selected year";
    QMetaObject::invokeMethod(years, "choose", Q_ARG(QVariant, 0));
    EXPECT_EQ(ui.root->property("chosenYear").toInt(), 0) << "all years is none";
    QMetaObject::invokeMethod(years, "choose", Q_ARG(QVariant, 2024));
    EXPECT_EQ(ui.root->property("chosenYear").toInt(), 2024);
    // Its menu: "Все годы" and each year, 48 high.
    QMetaObject::invokeMethod(years, "openMenu");
    auto* menu = years->property("menu").value<QObject*>();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(test::spinUntil([&] { return menu->property("opened").toBool(); }));
    for (const char* item : {"director-year-item-0", "director-year-item-2026", "director-year-item-2024"}) {
        QQuickItem* row = test::findItem(menu->property("contentItem").value<QQuickItem*>(), QLatin1String(item));
        ASSERT_TRUE(row) << item;
        EXPECT_EQ(row->height(), 48) << item;
    }
    QMetaObject::invokeMethod(menu, "close");

    QQuickItem* more = find(ui.root.get(), "more");
    EXPECT_EQ(find(more, "director-load-more-text")->property("text").toString(), "Загрузка…");
    EXPECT_FALSE(find(more, "director-load-more-tap")->property("enabled").toBool());
    EXPECT_FALSE(find(find(ui.root.get(), "message"), "director-message-action")->isVisible()) << "a label without an action";
    EXPECT_GE(find(ui.root.get(), "message")->height(), 230);
    test::saveViewShot(ui.window, QStringLiteral("director-rank-cards"));
    expectNoWarnings(ui);
}

}  // namespace
}  // namespace quorvinel
