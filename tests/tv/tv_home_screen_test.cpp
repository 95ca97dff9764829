#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "core/texts/app_translator.h"
#include "core/texts/translate.h"
#include "core/ui/app_colors.h"
#include "support/fake_clock.h"
#include "support/mouse_clicks.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "tv/home/tv_home_screen_state.h"
#include "shell/home/speech_recognizer.h"
#include "core/ui/quick_test_window.h"
#include "support/qml_test_loader.h"
#include "support/view_shot.h"
#include "tv_view_fixture.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>

namespace quorvinel::tv {
namespace {

using namespace std::chrono_literals;

// Every item named `name` under `root`, depth first.
QList<QQuickItem*> itemsNamed(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> out;
    if (!root) return out;
    if (root->objectName() == name) out << root;
    for (QQuickItem* child : root->childItems()) out << itemsNamed(child, name);
    return out;
}

bool spinUntilFocus(test::UiTestWindow& ui, const char* name);

QList<AnimeDetails> someTitles(int count, int firstId) {
    QList<AnimeDetails> out;
    for (int i = 0; i < count; ++i) {
        AnimeDetails::Fields f;
        f.id = firstId + i;
        f.title = QStringLiteral("Тайтл %1").arg(firstId + i);
        AnimeEpisodeLink episode;
        episode.title = QStringLiteral("1 серия");
        episode.link = QStringLiteral("https://video.invalid/%1/1.m3u8").arg(firstId + i);
        f.episodes = {episode, episode};
        out << AnimeDetails(f);
    }
    return out;
}

// Every load waits for the test; calls are kept by what they asked for.
class TvHomeScreenTest : public ::testing::Test {
protected:
    struct PageCall {
        Json request;
        Completer<QList<AnimeDetails>> reply;
    };
    void SetUp() override {
        resetServicesForTesting();
        TvHomeServices s;
        s.loadCatalogPage = [this](AnimeCatalogQuery query) -> Task<QList<AnimeDetails>> {
            pages.push_back({animeCatalogPageRequest(query), {}});
            const Task<QList<AnimeDetails>> task = pages.back().reply.task();
            co_return co_await task;
        };
        s.loadRecentlyViewed = [this](int limit) -> Task<std::vector<RecentlyViewedEntry>> {
            events << QStringLiteral("recent %1").arg(limit);
            recent.emplace_back();
            const Task<std::vector<RecentlyViewedEntry>> task = recent.back().task();
            co_return co_await task;
        };
        s.loadCategoryNames = [this]() -> Task<QHash<qint64, QString>> {
            events << "names";
            co_return QHash<qint64, QString>{{17, "Сериалы"}};
        };
        s.fetchAnime = [this](qint64 id) -> Task<std::optional<AnimeDetails>> {
            events << QStringLiteral("fetch %1").arg(id);
            if (id == 404) throw std::runtime_error("not found");
            co_return someTitles(1, int(id)).first();
        };
        s.resumePosition = [](AnimeDetails, RecentlyViewedEntry entry) -> Task<std::optional<qint64>> {
            co_return entry.positionSeconds >= 1 ? std::optional<qint64>(entry.positionSeconds) : std::nullopt;
        };
        s.openTitle = [this](QPointer<QQuickItem>, TitleRouteArgs route) -> Task<void> {
            routes.push_back(route);
            co_return;
        };
        s.openTopHundred = [this](QPointer<QQuickItem>, QString title, int type, QString data) -> Task<void> {
            events << QStringLiteral("top page %1 %2 %3").arg(title).arg(type).arg(data);
            co_return;
        };
        TvHomeServices::setForTesting(s);
        state = std::make_unique<TvHomeScreenState>();
        state->setFocusHandlerForTesting([this](const QString& name, double) {
            focus << name;
            return true;
        });
        state->setShown(true);
    }
    void TearDown() override {
        state.reset();
        TvHomeServices::setForTesting(std::nullopt);
    }
    // The page call that asked for `category` (and `sort`), or null.
    PageCall* call(const char* category, const char* sort = "date") {
        for (PageCall& c : pages) {
            if (c.request["category"] == category && c.request["sort"] == sort && c.request["limit"] == 10) return &c;
        }
        return nullptr;
    }
    // The home view shown in a window, once it has asked for the history
    // (which waits for the test); null (a failure recorded) when it does not show.
    std::unique_ptr<test::UiTestWindow> showHomeView() {
        test::useSoftwareRendering();
        auto ui = std::make_unique<test::UiTestWindow>(QSize(1920, 1080), R"(import QtQuick
import Quorvinel.Tv
TvHomeScreen { anchors.fill: parent })");
        if (!ui->root || !ui->show()) return nullptr;
        ui->window.requestActivate();
        if (!test::spinUntil([&] { return !recent.empty(); })) {
            ADD_FAILURE() << "the view never asked for the history";
            return nullptr;
        }
        return ui;
    }
    void startAndLoadRows() {
        state->start();
        recent.back().complete({});
        clock.advance(280ms);
    }

    test::TempAppData appData;
    test::FakeClock clock;
    std::deque<PageCall> pages;
    std::deque<Completer<std::vector<RecentlyViewedEntry>>> recent;
    QStringList events;
    QStringList focus;
    std::vector<TitleRouteArgs> routes;
    std::unique_ptr<TvHomeScreenState> state;
};

TEST_F(TvHomeScreenTest, TheRowsStartAfter280MsSideBySideAndCarouselsPublishTogether) {
    state->start();
    EXPECT_EQ(events, QStringList{"recent 10"}) << "the history at once";
    EXPECT_TRUE(pages.empty()) << "home mode asks no catalog page";
    clock.advance(279ms);
    EXPECT_TRUE(pages.empty());
    clock.advance(1ms);
    // All six calls are out while none has answered: none waits for another.
    ASSERT_EQ(pages.size(), 5u);
    ASSERT_TRUE(call("4", "news_read"));
    EXPECT_EQ(call("4", "news_read")->request["exclude_category_ids"], Json::parse("[277]"));
    for (const char* category : {"17", "9", "10", "84"}) EXPECT_TRUE(call(category)) << category;
    EXPECT_TRUE(events.contains("names"));
    EXPECT_TRUE(state->carouselsLoading());

    // A slow Top-100 does not hold the carousels back; they publish at once, together.
    call("17")->reply.complete(someTitles(5, 1100));
    call("9")->reply.complete(someTitles(3, 1200));
    call("10")->reply.completeError(std::make_exception_ptr(std::runtime_error("SocketException: reset")));
    EXPECT_TRUE(state->carouselItems().empty()) << "nothing shows before the last one ends";
    call("84")->reply.complete({});
    EXPECT_FALSE(state->carouselsLoading());
    EXPECT_EQ(state->carouselItems().at(TvHomeCarouselKind::Series).size(), 5);
    EXPECT_TRUE(state->carouselItems().at(TvHomeCarouselKind::Ova).isEmpty());
    ASSERT_EQ(state->carouselErrors().count(TvHomeCarouselKind::Ova), 1u);
    EXPECT_FALSE(state->carouselErrors().at(TvHomeCarouselKind::Ova).contains("SocketException"));
    EXPECT_TRUE(state->topLoading());
    call("4", "news_read")->reply.complete(someTitles(10, 1300));
    EXPECT_EQ(state->topItems().size(), 10);

    // A failed reload keeps a kind's titles and stores its error.
    pages.clear();
    (void)state->loadCarousels();
    (void)state->loadCarousels();
    EXPECT_EQ(pages.size(), 4u) << "a second load while one runs is ignored";
    call("17")->reply.completeError(std::make_exception_ptr(std::runtime_error("timeout")));
    call("9")->reply.complete(someTitles(1, 1400));
    call("10")->reply.complete(someTitles(2, 1500));
    call("84")->reply.complete({});
    EXPECT_EQ(state->carouselItems().at(TvHomeCarouselKind::Series).size(), 5) << "the old titles stay";
    EXPECT_EQ(state->carouselErrors().count(TvHomeCarouselKind::Series), 1u);
    EXPECT_EQ(state->carouselItems().at(TvHomeCarouselKind::Movies).size(), 1);
}

TEST_F(TvHomeScreenTest, RefreshWaitsForAllFiveThenRethrows) {
    startAndLoadRows();
    for (PageCall& c : pages) c.reply.complete(someTitles(2, 1000));
    pages.clear();
    events.clear();

    Task<void> refresh = state->refreshAll(QStringLiteral("tvHomeRefresh"));
    EXPECT_TRUE(state->refreshing());
    (void)state->refreshAll();  // a second press starts nothing
    EXPECT_EQ(pages.size(), 5u) << "the Top-100 and the four carousels (home mode asks no catalog page)";
    EXPECT_EQ(events.count("recent 10"), 1);
    recent.back().completeError(std::make_exception_ptr(std::runtime_error("store unreadable")));
    EXPECT_FALSE(refresh.isReady()) << "a failure waits for the others";
    for (size_t i = 0; i + 1 < pages.size(); ++i) pages[i].reply.complete(someTitles(1, 2000));
    EXPECT_FALSE(refresh.isReady());
    pages.back().reply.complete({});
    ASSERT_TRUE(refresh.isReady());
    EXPECT_FALSE(state->refreshing());
    EXPECT_THROW(test::runTask(refresh), std::runtime_error);
    clock.advance(0ms);
    EXPECT_EQ(focus.last(), "tvHomeRefresh") << "focus returns to the refresh button";
}

TEST_F(TvHomeScreenTest, AClosedScreenTakesNoAnswers) {
    startAndLoadRows();
    state->dispose();
    for (PageCall& c : pages) c.reply.complete(someTitles(3, 1000));
    EXPECT_TRUE(state->topItems().isEmpty());
    EXPECT_TRUE(state->carouselItems().empty());
    state.reset();  // the screen goes while nothing is pending
    SUCCEED();
}

TEST_F(TvHomeScreenTest, FocusAcrossCarouselsTheTopRowAndTheScrollTopButton) {
    startAndLoadRows();
    call("17")->reply.complete(someTitles(6, 1100));
    call("9")->reply.complete(someTitles(3, 1200));
    call("10")->reply.complete({});
    call("84")->reply.complete(someTitles(2, 1300));
    call("4", "news_read")->reply.complete(someTitles(10, 1400));
    focus.clear();

    const struct {
        const char* kind;
        int index;
        int key;
        bool handled;
        const char* to;
    } rows[] = {
        {"series", 4, Qt::Key_Down, true, "tvHomeCarouselmovies2"},     // clamped to the movies
        {"movies", 2, Qt::Key_Down, true, "tvHomeCarouselannouncements1"},  // the empty ova skipped
        {"announcements", 0, Qt::Key_Down, true, "tvHomeTopPreview0"},
        {"series", 5, Qt::Key_Right, true, "tvHomeCarouselseriesOpenAll"},
        {"series", 2, Qt::Key_Right, false, nullptr},
        {"movies", 1, Qt::Key_Up, true, "tvHomeCarouselmoviesOpenAll"},
        {"movies", 1, Qt::Key_Left, false, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.kind << row.index << " key " << row.key);
        focus.clear();
        EXPECT_EQ(state->onCarouselItemKey(row.kind, row.index, row.key), row.handled);
        EXPECT_EQ(focus, row.to ? QStringList{row.to} : QStringList{});
    }

    focus.clear();
    state->focusTopItem(25);
    EXPECT_EQ(focus, QStringList{"tvHomeTopPreview9"}) << "25 on ten focuses the tenth";
    EXPECT_TRUE(state->onTopItemKey(9, Qt::Key_Right));
    clock.advance(0ms);
    EXPECT_EQ(focus.last(), "tvHomeScrollTop") << "right on the last one shows and focuses the button";
    EXPECT_TRUE(state->scrolledPastTop());

    // From the button back to where the rows were left.
    state->setScrollTopFocused(true);
    focus.clear();
    EXPECT_TRUE(state->onKey(Qt::Key_Up, -1));
    EXPECT_EQ(focus, QStringList{"tvHomeTopPreview9"});
    focus.clear();
    EXPECT_TRUE(state->onKey(Qt::Key_Right, -1));
    EXPECT_TRUE(focus.isEmpty()) << "right on the button does nothing";

    // The buttons row in home mode goes down into the first carousel with titles.
    state->setScrollTopFocused(false);
    focus.clear();
    EXPECT_TRUE(state->onRowKey("tvHomeCatalog", Qt::Key_Down));
    EXPECT_EQ(focus, QStringList{"tvHomeCarouselseries0"});

    events.clear();
    test::runTask(state->openTopHundred());
    EXPECT_EQ(events, QStringList{"top page Топ-100 Quorvinel 0 4"});
    clock.advance(0ms);
    EXPECT_EQ(focus.last(), "tvHomeTopHundred");
}

// The scroll-to-top button scrolls first and hands the search bar its focus
// only once the 320 ms scroll has ended, then once more 120 ms later.
TEST_F(TvHomeScreenTest, TheScrollTopButtonFocusesTheSearchBarAfterItsScroll) {
    startAndLoadRows();
    QList<int> scrolls;
    QObject::connect(state.get(), &TvHomeScreenState::scrollToTopRequested, [&](int ms) { scrolls << ms; });
    focus.clear();
    state->scrollToTop();
    EXPECT_EQ(scrolls, QList<int>{320});
    clock.advance(319ms);
    EXPECT_TRUE(focus.isEmpty()) << "nothing is focused while the list still moves";
    clock.advance(1ms);
    EXPECT_EQ(focus, QStringList{"tvHomeSearch"});
    clock.advance(120ms);
    EXPECT_EQ(focus, (QStringList{"tvHomeSearch", "tvHomeSearch"}));

    // A screen that closed during the scroll asks for nothing.
    focus.clear();
    state->scrollToTop();
    state->dispose();
    clock.advance(500ms);
    EXPECT_TRUE(focus.isEmpty());
}

TEST_F(TvHomeScreenTest, TheHistoryRowStepsConsumesSidewaysKeysAndReopensTitles) {
    state->start();
    RecentlyViewedEntry cached{1001, "Ветер", "", 2, "", 0, 425, 1, someTitles(1, 1001).first().toMap()};
    RecentlyViewedEntry uncached{1002, "Клинок", "", 0, "", 0, 0, std::nullopt, std::nullopt};
    RecentlyViewedEntry broken{0, "Без id", "", 0, "", 0, 0, std::nullopt, std::nullopt};
    recent.back().complete({cached, uncached, broken});
    ASSERT_EQ(state->history().size(), 3u);
    EXPECT_TRUE(state->showsHistoryRow());

    EXPECT_TRUE(state->onHistoryKey(Qt::Key_Left)) << "left on the first card is consumed";
    EXPECT_EQ(state->historyIndex(), 0);
    EXPECT_TRUE(state->onHistoryKey(Qt::Key_Right));
    EXPECT_TRUE(state->onHistoryKey(Qt::Key_Right));
    EXPECT_TRUE(state->onHistoryKey(Qt::Key_Right)) << "right on the last card is consumed too";
    EXPECT_EQ(state->historyIndex(), 2);
    state->moveHistory(-10);
    EXPECT_EQ(state->historyIndex(), 0) << "clamped";

    // A card whose post id is below 1 cannot be pressed.
    state->moveHistory(2);
    state->openHistoryCard();
    clock.advance(0ms);
    EXPECT_TRUE(routes.empty());

    // The cached record opens on the episodes tab at its position.
    Task<void> open = state->openHistoryEntry(cached);
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(routes[0].anime.id(), 1001);
    EXPECT_EQ(routes[0].initialTab, 1);
    EXPECT_EQ(routes[0].startPositionSeconds, 425);
    EXPECT_TRUE(routes[0].startWatching);
    EXPECT_FALSE(routes[0].playDownloaded || routes[0].fromTitleCache || routes[0].offlineMode);
    ASSERT_EQ(recent.size(), 2u) << "the row reloads once the page closes";
    recent.back().complete({cached});
    ASSERT_TRUE(open.isReady());
    clock.advance(0ms);
    EXPECT_EQ(focus.last(), "tvHomeRecentCarousel");
    EXPECT_EQ(state->historyIndex(), 0) << "the index is clamped to the shorter list";

    // Without a cached record the title is looked up; a failed lookup opens nothing.
    Task<void> lookedUp = state->openHistoryEntry(uncached);
    EXPECT_TRUE(events.contains("fetch 1002"));
    ASSERT_EQ(routes.size(), 2u);
    EXPECT_FALSE(routes[1].startPositionSeconds) << "no position below 1 s";
    recent.back().complete({});
    ASSERT_TRUE(lookedUp.isReady());
    RecentlyViewedEntry missing = uncached;
    missing.postId = 404;
    test::runTask(state->openHistoryEntry(missing));
    EXPECT_EQ(routes.size(), 2u);
}

// The side cards lie partly under the large card: a click on the large card
// opens its title and leaves the row where it is, a click on the strip of a
// side card that shows beside it steps the row and opens nothing.
TEST_F(TvHomeScreenTest, AClickOnTheHistoryRowActsOnlyOnTheCardItLandsOn) {
    const auto view = showHomeView();
    ASSERT_TRUE(view);
    test::UiTestWindow& ui = *view;
    const std::vector<RecentlyViewedEntry> entries{
        {1101, "Первый", "", 1, "", 0, 300, std::nullopt, std::nullopt},
        {1102, "Второй", "", 1, "", 0, 300, std::nullopt, std::nullopt},
        {1103, "Третий", "", 1, "", 0, 300, std::nullopt, std::nullopt}};
    recent.back().complete(entries);
    auto* homeState = ui.root->property("homeState").value<TvHomeScreenState*>();
    ASSERT_TRUE(homeState);
    ASSERT_EQ(homeState->history().size(), 3u);
    for (const bool dark : {true, false}) {
        AppThemeController::instance().setDark(dark);
        test::nextFrame(ui.window);
        test::saveViewShot(ui.window, dark ? QStringLiteral("tv-history-row") : QStringLiteral("tv-history-row-light"));
    }

    const struct {
        const char* name;
        const char* item;
        bool fromRight;  // the point's distance is from the item's right edge
        double inset;
        size_t routesAfter;
        int indexAfter;
    } cases[] = {
        {"the right side card beside the large card", "tvHistorySideCardRight", true, 12, 0, 1},
        {"the large card over the right side card", "tvHomeRecentCarousel", true, 30, 1, 1},
        {"the large card over the left side card", "tvHomeRecentCarousel", false, 30, 2, 1},
        {"the left side card beside the large card", "tvHistorySideCardLeft", false, 12, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QQuickItem* item = test::findItem(ui.window.contentItem(), QString::fromLatin1(c.item));
        ASSERT_TRUE(item && item->isVisible());
        const QPointF local(c.fromRight ? item->width() - c.inset : c.inset, item->height() / 2);
        ASSERT_TRUE(test::click(ui.window, item, local));
        if (c.routesAfter > 0) {
            ASSERT_TRUE(test::spinUntil([&] { return routes.size() == c.routesAfter; }));
            if (!recent.empty() && !recent.back().isCompleted()) recent.back().complete(entries);
        }
        test::nextFrame(ui.window);
        EXPECT_EQ(routes.size(), c.routesAfter);
        EXPECT_EQ(homeState->historyIndex(), c.indexAfter);
    }
}

// The large card taking focus brings its section into sight once the frame
// that shows the focus is drawn, not in the middle of the focus change.
TEST_F(TvHomeScreenTest, TheFocusedHistoryCardScrollsItsSectionAfterTheFrame) {
    const auto view = showHomeView();
    ASSERT_TRUE(view);
    test::UiTestWindow& ui = *view;
    recent.back().complete({{1201, "Первый", "", 1, "", 0, 300, std::nullopt, std::nullopt}});
    auto* homeState = ui.root->property("homeState").value<TvHomeScreenState*>();
    ASSERT_TRUE(homeState);
    QQuickItem* card = nullptr;
    ASSERT_TRUE(test::spinUntil([&] {
        card = test::findItem(ui.window.contentItem(), QStringLiteral("tvHomeRecentCarousel"));
        return card && card->isVisible();
    }));
    QSignalSpy scrolls(homeState, &TvHomeScreenState::ensureVisibleRequested);
    card->forceActiveFocus();
    ASSERT_TRUE(card->hasActiveFocus());
    EXPECT_EQ(scrolls.count(), 0) << "not before the frame";
    clock.advance(0ms);
    ASSERT_TRUE(test::spinUntil([&] { return scrolls.count() >= 1; }));
    EXPECT_EQ(scrolls.first().at(0).toString(), "tvHomeHistorySection");
    EXPECT_DOUBLE_EQ(scrolls.first().at(1).toDouble(), 0.05);
    EXPECT_EQ(scrolls.first().at(2).toInt(), 220);
}

// Down on the search field with no history card goes to "Каталог", in
// whichever section the row has chosen.
TEST_F(TvHomeScreenTest, DownFromTheSearchFieldWithoutHistoryGoesToCatalog) {
    const auto view = showHomeView();
    ASSERT_TRUE(view);
    test::UiTestWindow& ui = *view;
    recent.back().complete({});
    auto* homeState = ui.root->property("homeState").value<TvHomeScreenState*>();
    ASSERT_TRUE(homeState);
    const struct {
        const char* name;
        bool china;
    } cases[] = {{"catalog section", false}, {"china section", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.china) homeState->selectSectionFrom(homeState->chinaSectionValue(), QStringLiteral("tvHomeChina"));
        ASSERT_EQ(homeState->section() == TvAnimeHomeSection::China, c.china);
        QQuickItem* bar = test::findItem(ui.window.contentItem(), QStringLiteral("tvHomeSearch"));
        ASSERT_TRUE(bar);
        bar->forceActiveFocus();
        ASSERT_TRUE(spinUntilFocus(ui, "tvHomeSearch"));
        QTest::keyClick(&ui.window, Qt::Key_Down);
        EXPECT_TRUE(spinUntilFocus(ui, "tvHomeCatalog"));
    }
}

TEST_F(TvHomeScreenTest, AnOpenedTitleReloadsTheHistoryThenFocusesTheSearchBar) {
    startAndLoadRows();
    Task<void> open = state->openTitle(someTitles(1, 1700).first());
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(routes[0].initialTab, 0) << "its first tab";
    EXPECT_FALSE(routes[0].initialEpisodeIndex || routes[0].startPositionSeconds);
    EXPECT_FALSE(routes[0].startWatching || routes[0].playDownloaded || routes[0].fromTitleCache ||
                 routes[0].offlineMode);
    ASSERT_EQ(recent.size(), 2u) << "the history reloads after the page closed";
    focus.clear();
    recent.back().complete({});
    ASSERT_TRUE(open.isReady());
    clock.advance(0ms);
    EXPECT_EQ(focus, QStringList{"tvHomeSearch"}) << "the search bar, not the tile that opened it";
}

TEST_F(TvHomeScreenTest, SearchTrimsClearsAndTheRowFollowsItsSetting) {
    startAndLoadRows();
    Task<void> search = state->applySearchQuery(QStringLiteral("  Наруто  "));
    EXPECT_EQ(state->query(), "Наруто");
    EXPECT_EQ(state->statusText(), "Идёт поиск…");
    EXPECT_EQ(state->statusHeading(), "Подбираем тайтлы по запросу «Наруто».");
    ASSERT_FALSE(state->isHomeMode());
    PageCall& first = pages.back();
    EXPECT_EQ(first.request["query"], "Наруто");
    EXPECT_EQ(first.request["limit"], 24);
    first.reply.complete(someTitles(24, 5000));
    test::runTask(search);
    EXPECT_TRUE(state->catalogHasMore());
    EXPECT_EQ(state->statusText(), "");
    clock.advance(0ms);
    EXPECT_EQ(focus.last(), "tvHomeSearch");

    // Clearing returns to home mode without a request and without the overlay.
    const size_t before = pages.size();
    test::runTask(state->clearSearch());
    EXPECT_TRUE(state->isHomeMode());
    EXPECT_EQ(pages.size(), before);
    EXPECT_EQ(state->statusText(), "");
    EXPECT_TRUE(state->catalogArea().items().isEmpty());

    AppSettings::instance().setShowRecentlyViewedOnHome(false);
    EXPECT_FALSE(state->showsHistoryRow());
    AppSettings::instance().setShowRecentlyViewedOnHome(true);
    state->setShowRecentlyViewed(false);
    EXPECT_FALSE(state->showsHistoryRow());
}

// The history card's and the carousel card's pictures stand on a plain
// surface box while they load and show the broken-image icon, scaled for TV,
// when they cannot be read.
TEST_F(TvHomeScreenTest, TvCardPicturesShowABrokenImageIconWhenTheyCannotBeRead) {
    test::useSoftwareRendering();
    const struct {
        const char* name;
        const char* qml;
        double minIcon, maxIcon;
    } cases[] = {
        {"history card", "TvPosterPicture { width: 400; height: 300; source: \"file:///nonexistent/quorvinel-card.png\" }",
         28, 42},
        {"carousel card",
         "TvCarouselCard { width: 468; height: 224; anime: ({ title: \"Т\", poster: \" file:///nonexistent/quorvinel-card.png \" }) }",
         24, 36},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::UiTestWindow ui(QSize(1920, 1080), QByteArray("import QtQuick\nimport Quorvinel.Tv\n") + c.qml);
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        QQuickItem* icon = nullptr;
        ASSERT_TRUE(test::spinUntil([&] {
            icon = test::findItem(ui.window.contentItem(), QStringLiteral("tvPictureBrokenIcon"));
            return icon && icon->isVisible();
        }));
        EXPECT_FALSE(test::findItem(ui.window.contentItem(), QStringLiteral("appImageError"))) << "not the small default icon";
        const double size = icon->property("size").toDouble();
        EXPECT_GE(size, c.minIcon);
        EXPECT_LE(size, c.maxIcon);
        for (const QString& warning : ui.loader.warnings())  // only the failed read itself
            EXPECT_TRUE(warning.contains("quorvinel-card.png")) << warning.toStdString();
    }
}

// The wide card's chips stay inside the card: a long play-chip text wraps to
// two lines and ends in an ellipsis, a short one keeps its own width.
TEST_F(TvHomeScreenTest, CarouselCardChipsShrinkToTheCard) {
    test::useSoftwareRendering();
    const QString longLabel = QStringLiteral("Серия 1154 из 1200, озвучка студии с очень длинным названием и ещё одним");
    const struct {
        const char* name;
        QString badge;
        const char* rating;
        bool truncated;
    } cases[] = {
        {"short badge and a rating", QStringLiteral("OVA"), "8.5", false},
        {"long badge and a rating", longLabel, "8.5", true},
        {"long badge alone", longLabel, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::UiTestWindow ui(QSize(1920, 1080), R"(import QtQuick
import Quorvinel.Tv
TvCarouselCard { width: 468; height: 224; anime: ({ title: "Т" }) })");
        ASSERT_TRUE(ui.root);
        ui.root->setProperty("badge", c.badge);
        ui.root->setProperty("ratingText", QString::fromLatin1(c.rating));
        ASSERT_TRUE(ui.show());
        ASSERT_TRUE(test::nextFrame(ui.window));
        QList<QQuickItem*> chips = itemsNamed(ui.window.contentItem(), QStringLiteral("tvCarouselChip"));
        chips.removeIf([](QQuickItem* chip) { return !chip->isVisible(); });
        ASSERT_EQ(chips.size(), QString::fromLatin1(c.rating).isEmpty() ? 1 : 2);
        for (QQuickItem* chip : chips) {
            const QRectF box = chip->mapRectToItem(ui.root.get(), QRectF(0, 0, chip->width(), chip->height()));
            EXPECT_LE(box.right(), ui.root->width()) << "inside the card";
            EXPECT_GE(box.top(), 0);
        }
        QQuickItem* text = test::findItem(chips.first(), QStringLiteral("tvCarouselChipText"));
        ASSERT_TRUE(text);
        EXPECT_LE(text->property("lineCount").toInt(), 2);
        EXPECT_EQ(text->property("truncated").toBool(), c.truncated);
        if (c.truncated && QString::fromLatin1(c.rating).isEmpty()) continue;
        for (const bool dark : {true, false}) {
            AppThemeController::instance().setDark(dark);
            test::nextFrame(ui.window);
            test::saveViewShot(ui.window, QStringLiteral("tv-carousel-card-%1%2")
                                              .arg(c.truncated ? "long" : "short", dark ? "" : "-light"));
        }
    }
}

// The voice button says "Голос" in the sense of a voice, not of a vote.
TEST_F(TvHomeScreenTest, TheVoiceButtonSaysVoiceInEachLanguage) {
    test::useSoftwareRendering();
    AppTranslator translator;
    QCoreApplication::installTranslator(&translator);
    const std::pair<const char*, const char*> rows[] = {{"ru", "Голос"}, {"uk", "Голос"}, {"en", "Voice"}};
    for (const auto& [language, label] : rows) {
        SCOPED_TRACE(language);
        setAppLanguageSource([language] { return QString::fromLatin1(language); });
        test::UiTestWindow ui(QSize(1920, 1080), R"(import QtQuick
import Quorvinel.Tv
TvHomeScreen { anchors.fill: parent })");
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        QQuickItem* text = test::findItem(ui.window.contentItem(), QStringLiteral("tvHomeVoiceLabel"));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->property("text").toString(), QString::fromUtf8(label));
    }
    setAppLanguageSource({});
    QCoreApplication::removeTranslator(&translator);
}

// The header's "Сбросить" is a text button in its pressable panel: no ground
// of its own at rest, its label in the accent, in either theme.
TEST_F(TvHomeScreenTest, TheClearSearchButtonIsATextButton) {
    test::useSoftwareRendering();
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppThemeController::instance().setAutoByTime(false);
        AppThemeController::instance().setDark(dark);
        test::UiTestWindow ui(QSize(1920, 1080), R"(import QtQuick
import Quorvinel.Tv
TvHomeScreen { anchors.fill: parent })");
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        auto* home = ui.root->property("homeState").value<TvHomeScreenState*>();
        ASSERT_TRUE(home);
        Task<void> search = home->applySearchQuery(QStringLiteral("Наруто"));
        QQuickItem* button = test::findItem(ui.window.contentItem(), QStringLiteral("tvHomeClearSearch"));
        QQuickItem* label = test::findItem(ui.window.contentItem(), QStringLiteral("tvHomeClearSearchLabel"));
        ASSERT_TRUE(button && label);
        ASSERT_TRUE(test::spinUntil([&] { return button->isVisible() && button->width() > 0; }));
        ui.window.contentItem()->forceActiveFocus();
        const QImage shot = ui.window.grabWindow();
        const qreal ratio = shot.devicePixelRatio();
        const QPointF inside = button->mapToScene(QPointF(6, button->height() / 2));
        const QPointF above = button->mapToScene(QPointF(6, -3));
        const QColor in = shot.pixelColor((inside * ratio).toPoint());
        const QColor out = shot.pixelColor((above * ratio).toPoint());
        EXPECT_LE(qAbs(in.red() - out.red()) + qAbs(in.green() - out.green()) + qAbs(in.blue() - out.blue()), 12)
            << "a ground " << in.name().toStdString() << " on " << out.name().toStdString();
            EXPECT_EQ(label->property("color").value<QColor>().name(), AppColors().primaryText().name());
        test::saveViewShot(ui.window, QStringLiteral("tv-home-clear-search-") + (dark ? "dark" : "light"));
        for (PageCall& call : pages) if (!call.reply.isCompleted()) call.reply.complete({});
    }
}

bool spinUntilFocus(test::UiTestWindow& ui, const char* name) {
    return test::spinUntil([&] {
        QQuickItem* item = ui.window.activeFocusItem();
        return item && item->objectName() == QLatin1String(name);
    });
}

// A recogniser the test drives: it keeps the handlers and counts the calls.
class FakeRecognizer : public home::SpeechRecognizer {
public:
    bool permission = true;
    bool initializes = true;
    bool localesFail = false;
    QStringList offered{"en_US", "uk_UA"};
    QString listenedLocale;
    int listens = 0;
    int pauseSeconds = 0;
    int totalSeconds = 0;
    int initializations = 0;
    int stops = 0;
    ErrorHandler onError;
    StatusHandler onStatus;
    ResultHandler onResult;

    bool hasPermission() override { return permission; }
    bool initialize(ErrorHandler error, StatusHandler status) override {
        ++initializations;
        onError = std::move(error);
        onStatus = std::move(status);
        return initializes;
    }
    QStringList locales() override {
        if (localesFail) throw std::runtime_error("no locales");
        return offered;
    }
    void listen(const QString& locale, int, ResultHandler result) override {
        ++listens;
        listenedLocale = locale;
        onResult = std::move(result);
    }
    void listenWithin(const QString& locale, int pause, int total, ResultHandler result) override {
        pauseSeconds = pause;
        totalSeconds = total;
        listen(locale, pause, std::move(result));
    }
    void stop() override { ++stops; }
};

class TvHomeVoiceTest : public TvHomeScreenTest {
protected:
    void SetUp() override {
        TvHomeScreenTest::SetUp();
        recognizer = std::make_shared<FakeRecognizer>();
        home::SpeechRecognizer::setInstanceForTesting(recognizer);
    }
    void TearDown() override {
        TvHomeScreenTest::TearDown();
        home::SpeechRecognizer::setInstanceForTesting(nullptr);
    }
    // Services with the two prompts answered by the test.
    void useDialogs() {
        TvHomeServices s = TvHomeServices::current();
        s.askMicrophoneAccess = [this](QPointer<QQuickItem>) -> Task<bool> {
            ++asked;
            co_return grant;
        };
        s.openSearchDialog = [this](QPointer<QQuickItem>, QString query) -> Task<std::optional<QString>> {
            dialogQueries << query;
            co_return dialogAnswer;
        };
        TvHomeServices::setForTesting(s);
        state = std::make_unique<TvHomeScreenState>();
        state->setFocusHandlerForTesting([this](const QString& name, double) {
            focus << name;
            return true;
        });
        state->setShown(true);
        startAndLoadRows();
    }
    int searches() const {
        int n = 0;
        for (const PageCall& c : pages) n += c.request.contains("query") && c.request["limit"] == 24 ? 1 : 0;
        return n;
    }
    std::shared_ptr<FakeRecognizer> recognizer;
    int asked = 0;
    bool grant = true;
    std::optional<QString> dialogAnswer;
    QStringList dialogQueries;
};

TEST_F(TvHomeVoiceTest, LocalesPermissionAndAFailingStart) {
    useDialogs();
    struct Case {
        QStringList offered;
        bool fails;
        std::optional<QString> picked;
    };
    const Case cases[] = {
        {{"en_US", "uk_UA"}, false, "uk_UA"},
        {{"de_DE", "en_US", "ru_RU"}, false, "ru_RU"},
        {{"de_DE"}, false, "de_DE"},
        {{}, false, std::nullopt},
        {{"ru_RU"}, true, std::nullopt},
    };
    for (const Case& c : cases) {
        recognizer->offered = c.offered;
        recognizer->localesFail = c.fails;
        EXPECT_EQ(state->pickVoiceLocale(), c.picked) << c.offered.join(',').toStdString();
    }
    recognizer->localesFail = false;

    // Declined: nothing else happens.
    recognizer->permission = false;
    grant = false;
    test::runTask(state->toggleVoice());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(recognizer->initializations, 0);
    EXPECT_FALSE(state->listening());

    // Granted, but the recogniser cannot start: the toast, not listening.
    grant = true;
    recognizer->initializes = false;
    QSignalSpy notices(state.get(), &TvHomeScreenState::voiceNotice);
    test::runTask(state->toggleVoice());
    EXPECT_EQ(asked, 2) << "asked on every start";
    EXPECT_FALSE(state->listening());
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.at(0).at(0).toString(),
              "Не удалось получить доступ к микрофону. Разрешите его в настройках устройства.");

    // Started: the preferred locale is the one listened in.
    recognizer->initializes = true;
    recognizer->offered = {"en_US", "uk_UA"};
    test::runTask(state->toggleVoice());
    EXPECT_TRUE(state->listening());
    EXPECT_EQ(recognizer->listenedLocale, "uk_UA");
    EXPECT_EQ(recognizer->pauseSeconds, 4) << "a pause without speech ends listening";
    EXPECT_EQ(recognizer->totalSeconds, 30);
    recognizer->onError("network");
    EXPECT_FALSE(state->listening());
    EXPECT_EQ(notices.last().at(0).toString(), "Голосовой поиск недоступен: network");
    clock.advance(0ms);
    EXPECT_EQ(focus.last(), "tvHomeVoice");
}

TEST_F(TvHomeVoiceTest, PartialWordsShowAtOnceAndAreAppliedOnceWhenListeningEnds) {
    useDialogs();
    enum class End { Button, Done, NotListening, Error };
    for (End end : {End::Button, End::Done, End::NotListening, End::Error}) {
        const int before = searches();
        test::runTask(state->toggleVoice());
        ASSERT_TRUE(state->listening());
        const QString words = QStringLiteral("ван пис %1").arg(int(end));
        recognizer->onResult("  ", false);  // empty words change nothing
        recognizer->onResult(words, false);
        EXPECT_EQ(state->barText(), words) << "the bar shows partial words at once";
        EXPECT_EQ(searches(), before) << "no reload before the end";
        switch (end) {
        case End::Button: test::runTask(state->toggleVoice()); break;
        case End::Done: recognizer->onStatus("DONE"); break;
        case End::NotListening: recognizer->onStatus("notListening"); break;
        case End::Error: recognizer->onError("x"); break;
        }
        EXPECT_FALSE(state->listening());
        EXPECT_EQ(state->query(), words);
        EXPECT_EQ(searches(), before + 1);
        recognizer->onStatus("done");  // a late status applies nothing again
        recognizer->onResult("late", false);
        EXPECT_EQ(searches(), before + 1);
        EXPECT_EQ(state->barText(), words);
        pages.back().reply.complete({});
    }

    // Ended with nothing heard: nothing changes.
    const QString query = state->query();
    const int before = searches();
    test::runTask(state->toggleVoice());
    recognizer->onStatus("done");
    EXPECT_EQ(state->query(), query);
    EXPECT_EQ(searches(), before);
}

TEST_F(TvHomeVoiceTest, AFinalResultReloadsOnceAndFocusesTheVoiceButton) {
    useDialogs();
    test::runTask(state->toggleVoice());
    recognizer->onResult("нару", false);
    recognizer->onResult(" Наруто ", true);
    EXPECT_FALSE(state->listening());
    EXPECT_EQ(state->query(), "Наруто");
    EXPECT_EQ(searches(), 1);
    EXPECT_EQ(pages.back().request["query"], "Наруто");
    recognizer->onStatus("done");
    EXPECT_EQ(searches(), 1);
    pages.back().reply.complete({});
    clock.advance(0ms);
    EXPECT_EQ(focus.last(), "tvHomeVoice");
}

TEST_F(TvHomeVoiceTest, SearchDialogAppliesOnlyAChangedTrimmedText) {
    useDialogs();
    struct Case {
        std::optional<QString> answer;
        const char* query;   // applied afterwards
        const char* status;  // of the reload; none: no reload
    };
    const Case cases[] = {
        {std::nullopt, "", nullptr},              // Escape, Back or "Назад"
        {"  Ван Пис  ", "Ван Пис", "Идёт поиск…"},
        {"Ван Пис ", "Ван Пис", nullptr},         // the same text
        {"", "", ""},  // cleared: back to home mode, which loads no grid
    };
    for (const Case& c : cases) {
        dialogAnswer = c.answer;
        const QString before = state->query();
        const int calls = searches();
        focus.clear();
        Task<void> dialog = state->openSearchDialog();
        EXPECT_EQ(dialogQueries.last(), before);
        EXPECT_EQ(state->query(), c.query);
        EXPECT_EQ(focus.value(0), "tvHomeSearch") << "the bar first, before any reload";
        if (c.status) {
            EXPECT_EQ(state->statusText(), c.status);
            EXPECT_EQ(state->isHomeMode(), QString(c.query).isEmpty());
            if (searches() > calls) pages.back().reply.complete({});
        } else {
            EXPECT_EQ(searches(), calls);
        }
        test::runTask(dialog);
        clock.advance(120ms);
        EXPECT_EQ(focus.last(), "tvHomeSearch");
    }
}

using TvSearchDialogViewTest = TvViewFixture<::testing::Test>;

TEST_F(TvSearchDialogViewTest, ArrowsMoveBetweenTheFieldAndTheButtonsAndEscapeAnswersNothing) {
    test::UiTestWindow ui(QSize(1920, 1080), R"(import QtQuick
import Quorvinel.Tv
Item {
    anchors.fill: parent
    property var answers: []
    TvSearchDialog {
        id: dialog
        objectName: "dialog"
        query: "Наруто"
        onDone: (result) => answers.push(result === undefined ? "none" : result)
    }
    function show() { dialog.open(); }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    ui.window.requestActivate();
    QMetaObject::invokeMethod(ui.root.get(), "show");
    ASSERT_TRUE(spinUntilFocus(ui, "tvSearchField"));
    QTest::keyClick(&ui.window, Qt::Key_Down);
    EXPECT_EQ(focused(ui), "tvSearchApply");
    QTest::keyClick(&ui.window, Qt::Key_Right);
    EXPECT_EQ(focused(ui), "tvSearchClear");
    QTest::keyClick(&ui.window, Qt::Key_Down);
    EXPECT_EQ(focused(ui), "tvSearchClear") << "down on a button does not jump back";
    QTest::keyClick(&ui.window, Qt::Key_Up);
    EXPECT_EQ(focused(ui), "tvSearchField");
    for (const bool dark : {false, true}) {
        AppThemeController::instance().setDark(dark);
        test::nextFrame(ui.window);
        test::saveViewShot(ui.window, dark ? QStringLiteral("tv-search-dialog-dark") : QStringLiteral("tv-search-dialog"));
    }
    QTest::keyClick(&ui.window, Qt::Key_Escape);
    QTest::keyClick(&ui.window, Qt::Key_Escape);
    ASSERT_TRUE(test::spinUntil([&] { return ui.root->property("answers").toList().size() == 1; }));
    EXPECT_EQ(ui.root->property("answers").toList(), QVariantList{"none"}) << "one answer, nothing in it";

    // Opened again: "Найти" answers the trimmed text.
    ui.root->findChild<QObject*>("dialog")->setProperty("answered", false);
    ui.root->findChild<QObject*>("dialog")->setProperty("query", "  Ван Пис ");
    QMetaObject::invokeMethod(ui.root.get(), "show");
    ASSERT_TRUE(spinUntilFocus(ui, "tvSearchField"));
    QTest::keyClick(&ui.window, Qt::Key_Down);
    QTest::keyClick(&ui.window, Qt::Key_Return);
    ASSERT_TRUE(test::spinUntil([&] { return ui.root->property("answers").toList().size() == 2; }));
    EXPECT_EQ(ui.root->property("answers").toList().last(), "Ван Пис");
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST_F(TvSearchDialogViewTest, MicrophonePromptAnswersTrueOnlyForContinue) {
    test::UiTestWindow ui(QSize(1920, 1080), R"(import QtQuick
import Quorvinel.Tv
Item {
    id: root
    anchors.fill: parent
    property var answers: []
    Component {
        id: prompt
        TvMicrophoneAccessDialog { onDone: (result) => answers.push(result) }
    }
    function show() { prompt.createObject(root).open(); }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    ui.window.requestActivate();
    QMetaObject::invokeMethod(ui.root.get(), "show");
    ASSERT_TRUE(spinUntilFocus(ui, "tvMicrophoneContinue"));
    for (const bool dark : {false, true}) {
        AppThemeController::instance().setDark(dark);
        test::nextFrame(ui.window);
        test::saveViewShot(ui.window, dark ? QStringLiteral("tv-microphone-prompt-dark") : QStringLiteral("tv-microphone-prompt"));
    }
    QTest::keyClick(&ui.window, Qt::Key_Left);
    EXPECT_EQ(focused(ui), "tvMicrophoneCancel");
    QTest::keyClick(&ui.window, Qt::Key_Escape);
    ASSERT_TRUE(test::spinUntil([&] { return ui.root->property("answers").toList().size() == 1; }));
    QMetaObject::invokeMethod(ui.root.get(), "show");
    ASSERT_TRUE(spinUntilFocus(ui, "tvMicrophoneContinue"));
    QTest::keyClick(&ui.window, Qt::Key_Return);
    ASSERT_TRUE(test::spinUntil([&] { return ui.root->property("answers").toList().size() == 2; }));
    EXPECT_EQ(ui.root->property("answers").toList(), (QVariantList{false, true}));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel::tv
