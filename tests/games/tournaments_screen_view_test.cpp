// The tournaments screen's views over a window: the frame with a loaded
// tournament, the layout breakpoints and the entry posters.

#include "fake_tournament_api.h"
#include "tournament_fixtures.h"

#include "games/tournaments/screen/tournament_views.h"
#include "games/tournaments/screen/tournaments_screen_state.h"

#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "core/ui/floating_nav_bar_metrics.h"
#include "core/ui/quick_test_window.h"
#include "core/session/in_memory_secure_store.h"
#include "support/fresh_services.h"
#include "support/look_check.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>


namespace quorvinel {
namespace {

class TournamentViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        TournamentApi::setForTesting(api);
        test::useSoftwareRendering();
    }
    void TearDown() override {
        TournamentApi::setForTesting(nullptr);
        resetServicesForTesting();
    }
    // The screen opening tournament 9001: shown, its state found and its
    // details asked for.
    static constexpr const char* kScreenAt9001 = R"(
import QtQuick
import Quorvinel.Games.Tournaments
TournamentsScreen { anchors.fill: parent; initialTournamentId: 9001 })";
    TournamentsScreenState* showScreenAt9001(test::UiTestWindow& ui) {
        if (!ui.root || !ui.show()) return nullptr;
        auto* state = ui.root->property("state").value<TournamentsScreenState*>();
        if (state && !test::spinUntil([&] { return api->details.waiting(); })) return nullptr;
        return state;
    }
    static QQuickItem* find(test::UiTestWindow& ui, const QString& name) {
        QQuickItem* item = nullptr;
        test::spinUntil([&] { return (item = test::findItem(ui.window.contentItem(), name)) != nullptr; });
        return item;
    }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<test::FakeTournamentApi> api = std::make_shared<test::FakeTournamentApi>();
};

TEST_F(TournamentViewsTest, FrameOfALoadedTournamentAndItsBreakpoints) {
    test::UiTestWindow ui(QSize(1280, 820), kScreenAt9001);
    TournamentsScreenState* state = showScreenAt9001(ui);
    ASSERT_TRUE(state);
    QQuickItem* loading = find(ui, QStringLiteral("tournament-detail-loading"));
    ASSERT_TRUE(loading);
    EXPECT_TRUE(loading->isVisible());
    api->details.answer(test::standInTournamentDetails("9001"));
    api->lists.answer(test::standInTournamentList());
    QQuickItem* scroll = find(ui, QStringLiteral("tournament-detail-scroll"));
    ASSERT_TRUE(scroll);
    ASSERT_TRUE(test::spinUntil([&] { return scroll->isVisible(); }));
    for (const char* name : {"tournament-detail-header", "tournament-vote-panel", "tournament-round-matches",
                             "tournament-comments-panel", "tournament-selected-header", "tournament-card-9002"}) {
        QQuickItem* item = find(ui, QString::fromUtf8(name));
        ASSERT_TRUE(item) << name;
        EXPECT_TRUE(item->isVisible()) << name;
    }
    EXPECT_FALSE(find(ui, QStringLiteral("tournament-final-standings"))->isVisible());
    // Pulled down past the top, an arc follows the pull and, let go, the list
    // reloads the tournament.
    QQuickItem* pullArc = find(ui, QStringLiteral("tournament-detail-pull-arc"));
    ASSERT_TRUE(pullArc);
    EXPECT_FALSE(pullArc->isVisible());
    const int loads = api->details.calls;
    scroll->setProperty("contentY", -60);
    EXPECT_TRUE(pullArc->isVisible());
    EXPECT_GT(pullArc->y(), 0);
    QMetaObject::invokeMethod(scroll, "dragEnded");
    ASSERT_EQ(api->details.calls, loads + 1);
    api->details.answer(test::standInTournamentDetails("9001"));
    ASSERT_TRUE(test::spinUntil([&] { return api->lists.waiting(); }));
    api->lists.answer(test::standInTournamentList());
    scroll->setProperty("contentY", 0);
    ASSERT_TRUE(test::spinUntil([&] { return scroll->isVisible(); }));
    // Every section card lies on its soft shadow, drawn below the card.
    QQuickItem* cardShadow =
        test::findItem(find(ui, QStringLiteral("tournament-round-matches")), QStringLiteral("tournament-section-shadow"));
    ASSERT_TRUE(cardShadow);
    EXPECT_TRUE(cardShadow->isVisible());
    EXPECT_LT(cardShadow->z(), 0);
    EXPECT_EQ(cardShadow->size(), cardShadow->parentItem()->size());
    QQuickItem* headerShadow = test::findItem(find(ui, QStringLiteral("tournament-detail-header")),
                                              QStringLiteral("tournament-detail-header-shadow"));
    ASSERT_TRUE(headerShadow);
    EXPECT_LT(headerShadow->z(), 0);
    QQuickItem* rail = find(ui, QStringLiteral("tournament-right-rail"));
    ASSERT_TRUE(rail);
    EXPECT_TRUE(rail->isVisible());
    EXPECT_EQ(rail->width(), 376);
    // The rail casts its shadow to the left, over the main area.
    QQuickItem* railShadow = find(ui, QStringLiteral("tournament-right-rail-shadow"));
    ASSERT_TRUE(railShadow);
    EXPECT_TRUE(railShadow->isVisible());
    EXPECT_EQ(railShadow->x() + railShadow->width(), rail->x());
    QQuickItem* title = find(ui, QStringLiteral("tournament-header-title"));
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Лучшее аниме 2026 года"));
    test::saveViewShot(ui.window, QStringLiteral("tournaments-screen-frame"));

    struct Width {
        int width;
        bool rail;
        double railWidth;
    };
    for (const Width& w : {Width{1179, false, 376}, Width{1180, true, 376}, Width{1439, true, 376}, Width{1440, true, 408}}) {
        ui.window.resize(w.width, 820);
        ASSERT_TRUE(test::spinUntil([&] { return ui.root->width() == w.width; }));
        EXPECT_EQ(rail->isVisible(), w.rail) << w.width;
        EXPECT_EQ(railShadow->isVisible(), w.rail) << w.width;
        if (w.rail) EXPECT_EQ(rail->width(), w.railWidth) << w.width;
        QQuickItem* main = find(ui, QStringLiteral("tournament-main-area"));
        EXPECT_EQ(main->width(), w.width - (w.rail ? w.railWidth : 0)) << w.width;
    }
    // Back closes the tournament: "Выберите турнир" is not shown, the list is.
    state->_goBack();
    QQuickItem* list = find(ui, QStringLiteral("tournament-list-page"));
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// Embedded in the root on a phone, the open tournament's list ends above the
// floating navigation bar; elsewhere 32 below its last section.
TEST_F(TournamentViewsTest, TheDetailListKeepsClearOfTheFloatingNavBar) {
    for (const bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "phone" : "desktop");
        AppSettings::instance().setUiMode(phone ? AppUiMode::Mobile : AppUiMode::Auto);
        test::UiTestWindow ui(QSize(390, 844), R"(
import QtQuick
import Quorvinel.Games.Tournaments
TournamentsScreen { anchors.fill: parent; initialTournamentId: 9001; embeddedInRoot: true })");
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        ASSERT_TRUE(test::spinUntil([&] { return api->details.waiting(); }));
        api->details.answer(test::standInTournamentDetails("9001"));
        QQuickItem* scroll = find(ui, QStringLiteral("tournament-detail-scroll"));
        ASSERT_TRUE(scroll);
        ASSERT_TRUE(test::spinUntil([&] { return scroll->isVisible(); }));
        const FloatingNavBarMetrics bar = floatingNavBarMetricsOf(scroll);
        EXPECT_EQ(bar.visible, phone);
        const double bottom = scroll->parentItem()->property("inset").toMap().value("bottom").toDouble();
        EXPECT_DOUBLE_EQ(bottom, phone ? bar.contentBottomPadding + 18 : 32);
        if (phone) EXPECT_GT(bottom, 60);
        while (api->lists.waiting()) api->lists.answer(test::standInTournamentList());
    }
}

// The landing page and the director rankings leave room for the phone's
// floating navigation bar only as the root's tab; pushed over the root, or
// without the bar, their own space below the content stays.
TEST_F(TournamentViewsTest, TheLandingAndTheDirectorPagesKeepClearOfTheBarOnlyAsTheRootTab) {
    struct Case {
        bool phone;
        bool embedded;
    };
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(std::string(c.phone ? "phone" : "desktop") + (c.embedded ? ", the root's tab" : ", pushed"));
        AppSettings::instance().setUiMode(c.phone ? AppUiMode::Mobile : AppUiMode::Auto);
        test::UiTestWindow ui(QSize(390, 844), QByteArray(R"(
import QtQuick
import Quorvinel.Games.Tournaments
TournamentsScreen { anchors.fill: parent; embeddedInRoot: )") + (c.embedded ? "true" : "false") + " }");
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        auto* state = ui.root->property("state").value<TournamentsScreenState*>();
        ASSERT_TRUE(state);
        ASSERT_TRUE(test::spinUntil([&] { return api->lists.waiting(); }));
        api->lists.answer(test::standInTournamentList());
        QQuickItem* landing = find(ui, QStringLiteral("tournament-landing-page"));
        ASSERT_TRUE(landing);
        ASSERT_TRUE(test::spinUntil([&] { return landing->isVisible(); }));
        const FloatingNavBarMetrics bar = floatingNavBarMetricsOf(landing);
        EXPECT_EQ(bar.visible, c.phone);
        const bool clear = c.phone && c.embedded;
        EXPECT_DOUBLE_EQ(landing->property("bottomSpace").toDouble(), clear ? bar.contentBottomPadding + 18 : 28);

        state->_selectParticipantType(QStringLiteral("director"));
        QQuickItem* directors = find(ui, QStringLiteral("director-rankings-page"));
        ASSERT_TRUE(directors);
        ASSERT_TRUE(test::spinUntil([&] { return directors->isVisible(); }));
        EXPECT_DOUBLE_EQ(directors->property("bottomSpace").toDouble(), clear ? bar.contentBottomPadding + 18 : 32);
        QQuickItem* scroll = find(ui, QStringLiteral("director-catalog-scroll"));
        QQuickItem* content = find(ui, QStringLiteral("tournament-director-content"));
        ASSERT_TRUE(scroll && content);
        EXPECT_GE(scroll->property("contentHeight").toDouble(),
                  content->y() + content->height() + (clear ? bar.contentBottomPadding + 18 : 32));
        while (api->lists.waiting()) api->lists.answer(test::standInTournamentList());
    }
}

// The vote page of an open round: its lightning badge reads on its accents in
// both themes, and its duel sides are arranged by the window's width, not the
// page's.
TEST_F(TournamentViewsTest, TheVotePageReadsInBothThemesAndArrangesItsSidesByTheWindow) {
    test::UiTestWindow ui(QSize(1280, 820), kScreenAt9001);
    TournamentsScreenState* state = showScreenAt9001(ui);
    ASSERT_TRUE(state);
    api->details.answer(test::standInTournamentDetails("9001"));
    while (api->lists.waiting()) api->lists.answer(test::standInTournamentList());
    ASSERT_TRUE(test::spinUntil([&] { return state->hasDetails() && !state->isLoading(); }));
    ASSERT_EQ(state->votePage().value(QStringLiteral("kind")).toString(), QStringLiteral("open"));
    QQuickItem* page = find(ui, QStringLiteral("tournament-vote-page"));
    QQuickItem* badge = find(ui, QStringLiteral("tournament-vote-badge-icon"));
    ASSERT_TRUE(page && badge);
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const TournamentPalette palette = TournamentPalette::of(dark);
        page->setProperty("palette", palette.toVariantMap());
        QCoreApplication::processEvents();
        const QColor ink = badge->property("color").value<QColor>();
        for (const QColor& ground : {palette.leftAccent, palette.rightAccent})
            EXPECT_GE(test::contrastRatio(ink, ground), 3.0) << ink.name().toStdString() << " on " << ground.name().toStdString();
    }
    QQuickItem* switcher = find(ui, QStringLiteral("tournament-vote-switcher"));
    ASSERT_TRUE(switcher && !switcher->childItems().isEmpty());
    QQuickItem* card = switcher->childItems().last();
    EXPECT_LT(page->width(), ui.window.width());
    EXPECT_EQ(card->property("screenWidth").toDouble(), ui.window.width());
    ui.window.resize(720, 820);
    ASSERT_TRUE(test::spinUntil([&] { return card->property("screenWidth").toDouble() == 720; }));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST_F(TournamentViewsTest, EmptyDetailPanelSectionCardAndPosters) {
    test::UiTestWindow ui(QSize(640, 480), R"(
import QtQuick
import Quorvinel.Games.Tournaments
Column {
    width: 600
    TournamentEntryPoster { objectName: "plain"; width: 62; height: 86; entryTitle: "ветер" }
    TournamentEntrySquarePoster { objectName: "square"; size: 40; entryTitle: "" }
    TournamentSectionCard { objectName: "card"; width: 600; title: "Комментарии" }
    TournamentEmptyStatePanel { objectName: "empty"; width: 600; height: 200; title: "Выберите турнир"; text: "t" }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* plain = find(ui, QStringLiteral("plain"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->property("decodeSize").toSize(), QSize(124, 172));
    EXPECT_EQ(test::findItem(plain, QStringLiteral("tournament-entry-poster-initials"))->property("text").toString(),
              QStringLiteral("ВЕ"));
    // The picture view is handed twice the box (no picture here: not shown).
    QQuickItem* image = test::findItem(plain, QStringLiteral("tournament-entry-poster-image"));
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->isVisible());
    EXPECT_EQ(image->property("decodeWidth").toInt(), 124);
    EXPECT_EQ(image->property("decodeHeight").toInt(), 172);
    QQuickItem* square = find(ui, QStringLiteral("square"));
    EXPECT_EQ(test::findItem(square, QStringLiteral("tournament-entry-poster-initials"))->property("text").toString(),
              QStringLiteral("?"));
    // An empty subtitle is not shown.
    QQuickItem* card = find(ui, QStringLiteral("card"));
    EXPECT_FALSE(test::findItem(card, QStringLiteral("tournament-section-subtitle"))->isVisible());
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
