// The shared screen rules as the screens that own them apply them: the room
// creation sheet's first player, the phone synopsis card's folding, the
// leaderboard's decoration rebuild and the recommendation sheet's paging.
// Each row drives the real screen and holds it to the rule's own answer.

#include "games/achievements/achievements_top_screen_state.h"
#include "messages/starts/recommend_anime_sheet_state.h"
#include "rooms/lobby/watch_room_create_sheet_state.h"

#include "core/json.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/widgets/screen_hooks.h"
#include "support/fresh_services.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include <functional>

namespace quorvinel {
namespace {

using test::spinUntil;

AnimeDetails titleWith(qint64 id, const Json& episodes, const char* voice, const char* story = "история") {
    return AnimeDetails::fromJson(Json{{"id", id}, {"title", "Тайтл"}, {"kodik_url", voice}, {"episodes", episodes},
                                       {"full_story", story}});
}

QQuickItem* findNamed(QQuickItem* root, const QString& name) {
    if (!root) return nullptr;
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findNamed(child, name)) return found;
    return nullptr;
}

class ScreenHooksInScreensTest : public ::testing::Test {
protected:
    void SetUp() override { test::resetServicesWithKeyring(std::make_shared<InMemorySecureStore>()); }
    void TearDown() override {
        AchievementsTopHooks::resetForTesting();
        qunsetenv("QUORVINEL_API_MIRRORS");
        resetServicesForTesting();
    }

public:
    // The creation sheet starts on the player the rule picks for the title.
    void creationSheetChoice() {
        const Json oneLink = Json::array({Json{{"title", "1 серия"}, {"link", "https://cdn.test/e1.mp4"}}});
        const Json blankLink = Json::array({Json{{"title", "1 серия"}, {"link", "  "}}});
        for (const AnimeDetails& title :
             {titleWith(1, Json::array(), "https://kodik.test/1"), titleWith(2, blankLink, " https://kodik.test/2 "),
              titleWith(3, oneLink, "https://kodik.test/3"), titleWith(4, Json::array(), "")}) {
            WatchRoomCreateSheetState sheet;
            sheet.setTitle(title);
            sheet.setUserId(2);
            WatchRoomCreateSheetState::Services services;
            services.readFriends = [](int, qint64, int) { return Task<PagedResult<FriendEntry>>::fromValue({}); };
            sheet.setServices(std::move(services));
            EXPECT_EQ(sheet.playerType(), WatchRoomPlayerType::Internal) << "internal until the start";
            sheet.start();
            EXPECT_EQ(sheet.playerType(), initialWatchRoomPlayerType(title)) << "title " << title.id();
        }
    }

    // The open synopsis folds exactly when the rule says it does not stay.
    void synopsisCollapse() {
        test::QmlTestLoader loader;
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        QQuickWindow window;
        window.resize(400, 600);
        const AnimeDetails shown = titleWith(31, Json::array(), "");
        for (const AnimeDetails& next : {titleWith(31, Json::array(), "https://kodik.test/31"),
                                         titleWith(32, Json::array(), ""),
                                         titleWith(31, Json::array(), "", "другая история")}) {
            auto* card = qobject_cast<QQuickItem*>(loader.load(
                QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/MobileSynopsisCard.qml")),
                {{"text", QStringLiteral("Очень длинное описание. ").repeated(40)}, {"anime", QVariant::fromValue(shown)}}));
            ASSERT_TRUE(card) << loader.warnings().join('\n').toStdString();
            card->setParentItem(window.contentItem());
            card->setWidth(360);
            QQuickItem* toggle = nullptr;
            ASSERT_TRUE(spinUntil([&] {
                toggle = findNamed(card, QStringLiteral("mobile-anime-synopsis-toggle"));
                return toggle && toggle->isVisible();
            }));
            QMetaObject::invokeMethod(toggle, "clicked");
            ASSERT_TRUE(card->property("_expanded").toBool());
            card->setProperty("anime", QVariant::fromValue(next));
            EXPECT_EQ(card->property("_expanded").toBool(), synopsisStaysExpanded(shown, next)) << "title " << next.id();
        }
    }

    // The leaderboard refreshes the decorations without force and rebuilds
    // while its first page is still on its way.
    void leaderboardRebuild() {
        test::TestHttpServer server;
        ASSERT_TRUE(server.listen());
        qputenv("QUORVINEL_API_MIRRORS", server.baseUrl().toUtf8());
        resetServicesForTesting();
        server.route("/app_assets/profile_decor.json", {200, R"({"frames": ["frame_1"]})"});
        Completer<AchievementTopPage> never;
        AchievementsTopHooks::instance().load = [&](qint64) { return never.task(); };
        AchievementsTopScreenState first;
        first.start();
        ASSERT_TRUE(spinUntil([&] { return first.decorRevision() == 1; }));
        EXPECT_TRUE(first.loading()) << "rebuilt before the first page";
        AchievementsTopScreenState second;
        second.start();
        ASSERT_TRUE(spinUntil([&] { return second.decorRevision() == 1; }));
        EXPECT_EQ(server.requestCount("/app_assets/profile_decor.json"), 1) << "a fresh catalogue is not asked again";
    }

    // The recommendation sheet asks from the server's count, 280 from the
    // end, one page at a time, and drops a page of an older generation.
    void sheetPaging() {
        QList<RecommendAnimePageRequest> requests;
        QList<Completer<QList<AnimeRecommendationItem>>> answers;
        RecommendAnimeSheetState sheet({nullptr,
                                        [&](RecommendAnimePageRequest request) {
                                            requests << request;
                                            answers << Completer<QList<AnimeRecommendationItem>>();
                                            return answers.last().task();
                                        }},
                                       false);
        const auto page = [](qint64 from, int count) {
            QList<AnimeRecommendationItem> items;
            for (int i = 0; i < count; ++i) {
                AnimeRecommendationItem item;
                item.postId = from + i;
                item.title = QStringLiteral("Тайтл");
                items << item;
            }
            return items;
        };
        sheet.onStart();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].limit, RecommendAnimeSheetPagingState::kPageSize);
        QList<AnimeRecommendationItem> first = page(1, 30);
        first[4].postId = 0;
        answers[0].complete(first);
        ASSERT_TRUE(spinUntil([&] { return !sheet.loading(); }));
        sheet.onListScrolled(1000 - RecommendAnimeSheetPagingState::kNearEnd, 1000);
        EXPECT_EQ(requests.size(), 1) << "280 left";
        sheet.onListScrolled(1000 - RecommendAnimeSheetPagingState::kNearEnd + 1, 1000);
        sheet.onListScrolled(1000, 1000);
        ASSERT_EQ(requests.size(), 2) << "one next page at a time";
        EXPECT_EQ(requests[1].start, 30);
        sheet.onSearchChanged(QStringLiteral("x"));
        sheet.clearSearch();  // a new first page
        answers[1].complete(page(100, 30));
        answers[2].complete(page(200, 2));
        ASSERT_TRUE(spinUntil([&] { return !sheet.loading(); }));
        EXPECT_EQ(sheet.items().size(), 2) << "the older next page is dropped";
    }
};

TEST_F(ScreenHooksInScreensTest, EachScreenFollowsItsRule) {
    const struct {
        const char* screen;
        void (ScreenHooksInScreensTest::*check)();
    } rows[] = {
        {"watch-room creation sheet: the first player", &ScreenHooksInScreensTest::creationSheetChoice},
        {"phone synopsis card: folding on another title", &ScreenHooksInScreensTest::synopsisCollapse},
        {"leaderboard: decorations, then a rebuild", &ScreenHooksInScreensTest::leaderboardRebuild},
        {"recommendation sheet: paging", &ScreenHooksInScreensTest::sheetPaging},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.screen);
        (this->*row.check)();
    }
}

}  // namespace
}  // namespace quorvinel
