// The home screen's first page against the stand-in: titles arrive, the
// server's refusal of the app's signature and a reset connection end as the
// section's load error, and the reset re-checks the connection.

#include "core/boot/app_lifecycle.h"
#include "core/catalog/catalog_requests.h"
#include "core/api/api_failure_texts.h"
#include "core/errors.h"
#include "core/net/connectivity_monitor.h"
#include "core/net/connectivity_probe.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "core/ui/quick_test_window.h"
#include "core/ui/load_error_texts.h"
#include "shell/home/catalog_screen_state.h"
#include "shell/home/continue_watching_block.h"
#include "shell/home/top_list_screen_state.h"
#include "stand_in_client_test.h"

#include <QUrlQuery>

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

class HomeStandInTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        StandInClientTest::SetUp();
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        ConnectivityMonitor::instance().onLifecycleChanged(AppLifecycleState::Hidden);
        runTask(AppSettings::instance().load());
    }
    void TearDown() override {
        setAppLanguageSource({});
        StandInClientTest::TearDown();
    }
    // A started home screen state whose first page has finished.
    std::unique_ptr<home::CatalogScreenState> loadFirstPage() {
        auto state = std::make_unique<home::CatalogScreenState>();
        state->start();
        EXPECT_TRUE(spinUntil([&] { return state->loadGeneration() > 0; }));
        EXPECT_TRUE(spinUntil([&] { return !state->isLoading(); }, std::chrono::seconds(30)));
        return state;
    }
};

TEST_F(HomeStandInTest, TheFirstPageComesFromTheCatalog) {
    auto state = loadFirstPage();
    EXPECT_FALSE(state->hasError()) << state->errorText().value_or(QString()).toStdString();
    EXPECT_FALSE(state->shownItems().isEmpty());
    EXPECT_EQ(service.bodiesOf("searchAnimeCatalog").first().value("category", std::string()), "4");
    EXPECT_EQ(service.rejectedCount(), 0);
}

TEST_F(HomeStandInTest, TheSignatureRefusalBecomesTheSectionErrorWithItsFriendlyText) {
    service.setMethodSwitch("searchAnimeCatalog", "auth-rejected");
    auto state = loadFirstPage();
    ASSERT_TRUE(state->hasError());
    EXPECT_EQ(state->body(), home::CatalogScreenState::Body::LoadError);
    ASSERT_TRUE(state->errorText());
    const QString shown = friendlyLoadErrorText(state->errorText()).value_or(QString());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Сервер временно отклонил авторизацию приложения")))
        << state->errorText()->toStdString();
}

TEST_F(HomeStandInTest, AResetConnectionIsAConnectivityErrorAndTheSectionsError) {
    service.setMethodSwitch("searchAnimeCatalog", "reset");
    std::exception_ptr failure;
    try {
        runTask(searchAnimeCatalog(QStringLiteral("4"), 20, 1));
    } catch (...) {
        failure = std::current_exception();
    }
    ASSERT_TRUE(failure);
    EXPECT_TRUE(isConnectivityError(failure)) << errorTextForm(failure).toStdString();

    auto state = loadFirstPage();
    ASSERT_TRUE(state->hasError());
    EXPECT_FALSE(state->errorText().value_or(QString()).isEmpty());
    EXPECT_EQ(state->body(), home::CatalogScreenState::Body::LoadError);
}

// The end of the list reached again and again.
void scrollToTheEnd(home::CatalogScreenState& state, int times) {
    for (int i = 0; i < times; ++i) {
        state.contentOffsetChanged(1000, 1100);
        ASSERT_TRUE(spinUntil([&] { return !state.isLoadingMore(); }, std::chrono::seconds(30)));
    }
}

QList<long long> startsOf(const QList<standin::Json>& bodies) {
    QList<long long> starts;
    for (const standin::Json& body : bodies) starts << body.value("start", -1LL);
    return starts;
}

TEST_F(HomeStandInTest, ScrollingToTheEndAsksForPagesTwoAndThreeThenNothing) {
    AppSettings::instance().setMixChinaWithHome(true);  // 45 titles: pages of 20, 20 and 5
    auto state = loadFirstPage();
    ASSERT_EQ(state->shownItems().size(), 20);
    scrollToTheEnd(*state, 4);
    EXPECT_EQ(startsOf(service.bodiesOf("searchAnimeCatalog")), (QList<long long>{0, 20, 40}));
    EXPECT_EQ(state->shownItems().size(), 45);
    EXPECT_EQ(state->page(), 3);
    EXPECT_FALSE(state->hasMore());
}

TEST_F(HomeStandInTest, AServerIgnoringStartEndsPagingAfterOnePage) {
    service.setMethodSwitch("searchAnimeCatalog", "ignore-start");
    auto state = loadFirstPage();
    scrollToTheEnd(*state, 3);
    EXPECT_EQ(startsOf(service.bodiesOf("searchAnimeCatalog")), (QList<long long>{0, 20}));
    EXPECT_EQ(state->shownItems().size(), 20);
    EXPECT_FALSE(state->hasMore());

    // The quiet reload stops as soon as a page brings nothing new.
    runTask(state->reloadLoadedItems());
    EXPECT_EQ(startsOf(service.bodiesOf("searchAnimeCatalog")), (QList<long long>{0, 20, 0}));
}

TEST_F(HomeStandInTest, GroupedSectionsSharingATitleCountItOnce) {
    auto state = loadFirstPage();
    state->setSearchText(QStringLiteral("дракона"));
    runTask(state->loadSectionPage());
    ASSERT_EQ(state->contentBody(), home::ContentBody::GroupedResults);
    int total = 0;
    for (const CatalogSearchSection& section : state->nonEmptySearchSections()) total += section.items.size();
    EXPECT_LT(state->loadedItems().size(), total) << "a title in two sections";
    EXPECT_EQ(state->groupedSearchCount(),
              QStringLiteral("Найдено уникальных тайтлов: %1").arg(state->loadedItems().size()));
}

TEST_F(HomeStandInTest, TheServerGoingAwayShowsTheOfflineLibraryAndTheTitlesComeBack) {
    // The probe's own patience (it keeps a window in the background online
    // through lost probes) is its tests' business: here it is the server's state.
    home::CatalogScreenServices services;
    services.checkConnectivity = [this](bool) { return Task<bool>::fromValue(service.isListening()); };
    home::CatalogScreenServices::setForTesting(services);
    auto state = loadFirstPage();
    ASSERT_FALSE(state->shownItems().isEmpty());
    service.stop();
    AppReachability::instance().publish(AppReachabilityStatus::Offline);
    ASSERT_TRUE(spinUntil([&] { return state->isOffline(); }, std::chrono::seconds(30)));
    EXPECT_EQ(state->contentBody(), home::ContentBody::OfflineLibrary);
    EXPECT_EQ(state->body(), home::CatalogScreenState::Body::Offline);

    ASSERT_TRUE(service.resume());
    const int asked = service.bodiesOf("searchAnimeCatalog").size();
    AppReachability::instance().publish(AppReachabilityStatus::Online);
    ASSERT_TRUE(spinUntil([&] { return !state->isOffline(); }, std::chrono::seconds(30)));
    ASSERT_TRUE(spinUntil([&] { return service.bodiesOf("searchAnimeCatalog").size() > asked && !state->isLoading(); },
                          std::chrono::seconds(30)));
    EXPECT_FALSE(state->shownItems().isEmpty());
    EXPECT_EQ(state->contentBody(), home::ContentBody::Grid);
    state.reset();
    home::CatalogScreenServices::setForTesting(std::nullopt);
}

TEST_F(HomeStandInTest, TheTopListPagesItsOriginsAndReadsEveryPosterForm) {
    home::TopListScreenState state;
    state.setProperty("title", QStringLiteral("Топ"));
    state.setProperty("listData", QStringLiteral("rating"));
    state.start();
    ASSERT_TRUE(spinUntil([&] { return !state.loading(); }, std::chrono::seconds(30)));
    ASSERT_EQ(state.entries().size(), 30) << state.errorText().toStdString();
    EXPECT_TRUE(state.hasMore());
    for (int i : {1, 2}) {
        EXPECT_TRUE(state.entries()[i].posterUrl.endsWith(
            QStringLiteral("/uploads/fotos/title-%1.png").arg(state.entries()[i].animeId)))
            << state.entries()[i].posterUrl.toStdString();
    }
    (void)state.loadMore();
    ASSERT_TRUE(spinUntil([&] { return !state.loadingMore(); }, std::chrono::seconds(30)));
    EXPECT_EQ(state.entries().size(), 48);
    EXPECT_FALSE(state.hasMore()) << "\"0\" ends the list";

    state.selectOriginTab(1);
    ASSERT_TRUE(spinUntil([&] { return !state.loading(); }, std::chrono::seconds(30)));
    EXPECT_EQ(state.entries().size(), 12);
    EXPECT_EQ(service.bodiesOf("getAnimeTopList").last().value("origin_filter", std::string()), "non_japanese");
    EXPECT_EQ(service.rejectedCount(), 0);
}


// The demo account's voice-over entry as device sync brings it: title 1002,
// season 1, episode 3 at 0:45 of 1:30, with no player address of its own.
KodikWatchProgress syncedVoiceOverEntry() {
    KodikWatchProgress entry;
    entry.animeId = 1002;
    entry.title = QStringLiteral("Клинок рассвета");
    entry.season = 1;
    entry.episode = 3;
    entry.positionSeconds = 45;
    entry.durationSeconds = 90;
    return entry;
}

QString shownToastText() {
    QQuickItem* card = currentAppToastCard();
    QObject* message = card ? card->findChild<QObject*>(QStringLiteral("appToastMessage")) : nullptr;
    return message ? message->property("text").toString() : QString();
}

// The continue card's tap: the player address comes from the title's
// voice-over catalog; without one the player does not open and a notice says so.
TEST_F(HomeStandInTest, AVoiceOverEntryWithoutAPlayerAddressOpensFromTheCatalog) {
    test::UiTestWindow ui{QSize(800, 600)};
    ASSERT_TRUE(ui.show());
    struct Case {
        const char* name;
        bool catalogFails;
    };
    const Case cases[] = {
        {"the catalog answers", false},
        {"the catalog fails", true},
    };
    for (const Case& c : cases) {
        service.setMethodSwitch("getKodikCatalog", "error", c.catalogFails);
        QList<KodikPlayerScreenArguments> opened;
        home::ContinueWatchingServices fakes;
        fakes.openVoicePlayer = [&opened](KodikPlayerScreenArguments arguments) -> Task<void> {
            opened << arguments;
            co_return;
        };
        home::ContinueWatchingServices::setForTesting(fakes);
        home::ContinueWatchingHost host;
        host.isShown = [] { return true; };
        host.view = [&ui] { return ui.root.get(); };
        home::ContinueWatchingBlock block(host);
        hideAppToast();
        runTask(block.openVoiceOverEntry(syncedVoiceOverEntry()));
        home::ContinueWatchingServices::setForTesting(std::nullopt);

        EXPECT_FALSE(block.openingVoiceOverSlot().has_value()) << c.name;
        EXPECT_EQ(service.bodiesOf("getKodikCatalog").last().value("post_id", std::string()), "1002") << c.name;
        if (c.catalogFails) {
            EXPECT_TRUE(opened.isEmpty()) << c.name << ": nothing to open";
            EXPECT_EQ(shownToastText(), QStringLiteral("Не удалось открыть плеер озвучек")) << c.name;
            continue;
        }
        EXPECT_EQ(currentAppToastCard(), nullptr) << shownToastText().toStdString();
        ASSERT_EQ(opened.size(), 1) << c.name;
        const KodikPlayerScreenArguments& a = opened[0];
        const QUrl url(a.playerUrl);
        const QUrlQuery query(url);
        EXPECT_EQ(url.host(), "player.kodik-standin.localhost") << a.playerUrl.toStdString();
        EXPECT_EQ(url.path(), "/seria/3/t1002-1-3/720p") << a.playerUrl.toStdString();
        EXPECT_EQ(query.queryItemValue("season"), "1");
        EXPECT_EQ(query.queryItemValue("episode"), "3");
        EXPECT_EQ(query.queryItemValue("only_translations"), "610");
        EXPECT_EQ(a.episode, 3);
        EXPECT_EQ(a.season, 1);
        EXPECT_EQ(a.startPositionSeconds, 45);
        EXPECT_FALSE(a.startFromBeginning);
        ASSERT_TRUE(a.translation.has_value());
        EXPECT_EQ(a.translation->id, "610");
        EXPECT_EQ(a.episodeTitle, QStringLiteral("Серия 3"));
        EXPECT_TRUE(a.screenshotUrl.endsWith("/uploads/kodik/1002-1-3.jpg")) << a.screenshotUrl.toStdString();
        EXPECT_EQ(a.animeId, 1002);
    }
    hideAppToast();
    EXPECT_EQ(service.rejectedCount(), 0);
}

}  // namespace
}  // namespace quorvinel
