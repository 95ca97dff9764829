// The home screen's view: its keys, the body per state, and the section
// load error on a desktop window (shot "home-load-error.png").

#include "core/boot/app_lifecycle.h"
#include "core/downloads/episode_download_queue.h"
#include "core/net/connectivity_monitor.h"
#include "core/posts/user_feed_controls.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/user_session.h"
#include "core/users/user_account.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "core/ui/app_backdrop_scope.h"
#include "core/ui/app_colors.h"
#include "core/ui/app_toast.h"
#include "core/ui/floating_nav_bar_metrics.h"
#include "shell/home/anime_layout_mode_glyph.h"
#include "shell/home/id_picker_sheet_state.h"
#include "shell/home/catalog_screen_hooks.h"
#include "shell/home/catalog_screen_state.h"
#include "support/fresh_services.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"
#include "support/mouse_clicks.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>

namespace quorvinel::home {
namespace {

using test::findItem;
using test::runTask;
using test::spinUntil;

QList<AnimeDetails> numberedTitles(int from, int to) {
    QList<AnimeDetails> titles;
    for (int i = from; i <= to; ++i) {
        AnimeDetails::Fields fields;
        fields.id = i;
        fields.title = QStringLiteral("Тайтл номер %1").arg(i);
        titles << AnimeDetails(fields);
    }
    return titles;
}

// The section's cells named `name` under `root` in their order, and the
// card each one has made (null where none is).
struct SectionCells {
    std::vector<QQuickItem*> cells;
    std::vector<QQuickItem*> cards;
    int made() const { return int(std::count_if(cards.begin(), cards.end(), [](QQuickItem* c) { return c; })); }
};
void collectCells(QQuickItem* root, const QString& name, SectionCells& out) {
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name) {
            out.cells.push_back(child);
            QQuickItem* loader = child->childItems().value(0);
            out.cards.push_back(loader ? loader->property("item").value<QQuickItem*>() : nullptr);
        } else {
            collectCells(child, name, out);
        }
    }
}

// The nearest named item at or above `item`.
QString namedAncestor(const QQuickItem* item) {
    for (; item; item = item->parentItem()) {
        if (!item->objectName().isEmpty()) return item->objectName();
    }
    return {};
}

// Each layout of a section: its box and the name of its cells.
struct LayoutCase {
    const char* mode;
    const char* box;
    const char* cell;
};
constexpr LayoutCase kLayoutCases[] = {{"grid2", "homeSectionGrid", "homeTitleCell"},
                                       {"list", "homeSectionList", "homeTitleCell"},
                                       {"description", "homeSectionDescriptions", "homeDescriptionCell"}};

class CatalogScreenViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        ConnectivityMonitor::instance().onLifecycleChanged(AppLifecycleState::Hidden);
        runTask(AppSettings::instance().load());
        AppSettings::instance().setUiMode(AppUiMode::Desktop);
        CatalogScreenServices services;
        services.searchCatalog = [this](std::optional<QString>, int, int, CatalogSearchOptions) {
            pending.emplace_back();
            return pending.back().task();
        };
        services.searchGrouped = [](GroupedSearchOptions) {
            return Task<QList<CatalogSearchSection>>::fromValue({});
        };
        services.checkConnectivity = [this](bool) { return Task<bool>::fromValue(online); };
        services.loadCategoryNames = [] { return Task<QHash<qint64, QString>>::fromValue({}); };
        CatalogScreenServices::setForTesting(services);
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override {
        screen.reset();
        CatalogScreenServices::setForTesting(std::nullopt);
        setAppLanguageSource({});
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }

    // `under`: an item over the window's content the screen is put in.
    // `sizedAtCreation`: the screen is made at its size, as a root tab page
    // is, so its size never changes after it starts.
    void open(QSize size, QQuickItem* under = nullptr, bool sizedAtCreation = false) {
        window.resize(size);
        window.show();
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Home/CatalogScreen.qml")));
        screen.reset(qobject_cast<QQuickItem*>(
            sizedAtCreation ? component.createWithInitialProperties(
                                  {{QStringLiteral("width"), size.width()}, {QStringLiteral("height"), size.height()}})
                            : component.create()));
        ASSERT_TRUE(screen) << component.errorString().toStdString();
        screen->setParentItem(under ? under : window.contentItem());
        screen->setSize(QSizeF(size));
        state = screen->findChild<CatalogScreenState*>(QStringLiteral("catalogScreenState"));
        ASSERT_TRUE(state);
        ASSERT_TRUE(spinUntil([&] { return !pending.empty(); }));
    }
    QQuickItem* item(const char* name) { return findItem(window.contentItem(), QLatin1String(name)); }
    bool shown(const char* name) {
        QQuickItem* found = item(name);
        return found && found->isVisible();
    }
    QString warnings() const { return loader.warnings().join(QLatin1Char('\n')); }
    // Scrolls the titles 900 down as a person's drag reports itself; none
    // when they are not twice the view's height.
    QQuickItem* scrollDownByHand() {
        QQuickItem* scroll = item("homeContentScroll");
        if (!scroll || !spinUntil([&] { return scroll->property("contentHeight").toDouble() > 2 * scroll->height(); }))
            return nullptr;
        scroll->setProperty("contentY", 900);
        state->contentUserScroll(false);
        state->contentScrollStarted(true);
        state->contentScrolled(12, 912, scroll->height(), true);
        state->contentScrollEnded();
        state->contentUserScroll(true);
        return scroll;
    }
    SectionCells cells(const char* box, const char* name) {
        SectionCells out;
        if (QQuickItem* found = item(box)) collectCells(found, QLatin1String(name), out);
        return out;
    }
    // Scrolls the content to its end until the last cell has its card
    // (rows below grow as their cards are made).
    bool scrollToLastCard(const char* box, const char* name) {
        QQuickItem* scroll = item("homeContentScroll");
        return spinUntil([&] {
            scroll->setProperty("contentY", std::max(0.0, scroll->property("contentHeight").toDouble() - scroll->height()));
            const SectionCells now = cells(box, name);
            return !now.cards.empty() && now.cards.back() != nullptr;
        });
    }

    test::TempAppData appData;
    bool online = true;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    std::deque<Completer<QList<AnimeDetails>>> pending;
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> screen;
    CatalogScreenState* state = nullptr;
};

TEST_F(CatalogScreenViewTest, CatalogScreenShowsProgressTitlesAndTheEmbeddedTabs) {
    open(QSize(1280, 820));
    for (const char* key : {"home-header-panel", "home-content-body", "home-focused-mobile-search-dismiss-area",
                            "anime_home_user_feed"}) {
        EXPECT_TRUE(item(key)) << key;
    }
    EXPECT_TRUE(shown("homeSectionProgress"));
    EXPECT_TRUE(shown("anime-home-section-tab-home"));
    EXPECT_EQ(item("homeSectionTabStrip")->property("count").toInt(), 6) << "one chip per visible tab";
    EXPECT_FALSE(shown("home-focused-mobile-search-dismiss-area")) << "only for the phone's focused search";

    AnimeDetails::Fields fields;
    fields.id = 5;
    fields.title = QStringLiteral("Пять");
    pending.front().complete(QList<AnimeDetails>{AnimeDetails(fields)});
    ASSERT_TRUE(spinUntil([&] { return shown("homeContentScroll"); }));
    EXPECT_FALSE(shown("homeSectionProgress"));

    // The feed tab embeds its hook's view (none here) and asks for nothing.
    const size_t asked = pending.size();
    QQuickItem* feedChip = item("anime-home-section-tab-user_feed");
    ASSERT_TRUE(feedChip);
    state->selectSectionTabByKey(QStringLiteral("user_feed"));
    ASSERT_TRUE(spinUntil([&] { return shown("anime_home_user_feed"); }));
    EXPECT_FALSE(shown("homeContentScroll"));
    EXPECT_EQ(pending.size(), asked);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// Off the desktop the feed tab carries the friends' news strip above the
// feed in its compact form with its own outer padding (12, 6, 12, 8): a strip
// that has nothing to show takes no room at all.
// A stand-in for the friends' news strip (the social area's view): its
// parameters, and 100 high with stories plus its vertical padding.
class FakeFriendsStrip {
public:
    FakeFriendsStrip() {
        QFile file(dir_.filePath(QStringLiteral("Strip.qml")));
        if (!dir_.isValid() || !file.open(QIODevice::WriteOnly)) ADD_FAILURE() << "no strip file";
        file.write("import QtQuick\n"
                   "Item {\n"
                   "    objectName: \"fakeFriendsStrip\"\n"
                   "    property bool compact: false\n"
                   "    property real leftPadding: 0\n"
                   "    property real topPadding: 0\n"
                   "    property real rightPadding: 0\n"
                   "    property real bottomPadding: 0\n"
                   "    property bool stories: true\n"
                   "    implicitHeight: stories ? 100 + topPadding + bottomPadding : 0\n"
                   "}\n");
        file.close();
        before_ = CatalogScreenHooks::instance().friendsNewsStripSource;
        CatalogScreenHooks::instance().friendsNewsStripSource = QUrl::fromLocalFile(file.fileName());
    }
    ~FakeFriendsStrip() { CatalogScreenHooks::instance().friendsNewsStripSource = before_; }

private:
    QTemporaryDir dir_;
    QUrl before_;
};

void signInAs(qint64 id) {
    UserAccount account;
    account.id = id;
    account.name = QStringLiteral("user%1").arg(id);
    account.userHash = QStringLiteral("hash-%1").arg(id);
    ASSERT_TRUE(runTask(UserSession::instance().save(account)));
}

TEST_F(CatalogScreenViewTest, TheFeedTabPlacesTheCompactFriendsStripWithItsPadding) {
    FakeFriendsStrip fake;
    signInAs(7);
    AppSettings::instance().setUiMode(AppUiMode::Mobile);
    open(QSize(420, 800));
    pending.front().complete({});
    state->selectSectionTabByKey(QStringLiteral("user_feed"));
    QQuickItem* strip = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (strip = item("fakeFriendsStrip")) != nullptr; })) << warnings().toStdString();
    EXPECT_TRUE(strip->property("compact").toBool());
    const QList<double> padding{strip->property("leftPadding").toDouble(), strip->property("topPadding").toDouble(),
                                strip->property("rightPadding").toDouble(), strip->property("bottomPadding").toDouble()};
    EXPECT_EQ(padding, (QList<double>{12, 6, 12, 8}));
    QQuickItem* placed = item("homeFriendsNewsStrip");
    EXPECT_DOUBLE_EQ(placed->x(), 0);
    EXPECT_DOUBLE_EQ(placed->width(), item("home-header-panel")->width()) << "the padding is the strip's own";
    QQuickItem* collapsible = item("home-header-collapsible");
    const double continueHeight = item("home-continue-watching-section")->property("shown").toBool()
                                      ? item("home-continue-watching-section")->implicitHeight()
                                      : 0;
    EXPECT_TRUE(spinUntil([&] { return collapsible->property("fullHeight").toDouble() == continueHeight + 114; }));
    strip->setProperty("stories", false);
    EXPECT_TRUE(spinUntil([&] { return collapsible->property("fullHeight").toDouble() == continueHeight; }))
        << collapsible->property("fullHeight").toDouble();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The strip loads once, when it is made: the desktop side panel makes it
// only while someone is signed in, and anew for each sign-in, so a strip
// made for the guest at start never stands empty in a signed-in session.
TEST_F(CatalogScreenViewTest, TheSidePanelMakesTheFriendsStripForEachSignIn) {
    FakeFriendsStrip fake;
    open(QSize(1280, 820));
    pending.front().complete({});
    state->selectSectionTabByKey(QStringLiteral("user_feed"));
    ASSERT_TRUE(spinUntil([&] { return shown("usersFeedSidePanel"); }));
    test::spinFor(std::chrono::milliseconds(50));
    EXPECT_FALSE(item("fakeFriendsStrip")) << "none for the guest";
    signInAs(7);
    QPointer<QQuickItem> first;
    ASSERT_TRUE(spinUntil([&] { return (first = item("fakeFriendsStrip")) != nullptr; }));
    EXPECT_FALSE(first->property("compact").toBool()) << "the full form";
    runTask(UserSession::instance().logout());
    ASSERT_TRUE(spinUntil([&] { return item("fakeFriendsStrip") == nullptr; }));
    signInAs(8);
    QQuickItem* second = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (second = item("fakeFriendsStrip")) != nullptr; }));
    EXPECT_NE(second, first.data()) << "a new strip for the new sign-in";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A narrow desktop window is no dense phone: the continue-watching block
// and the top bar keep their full sizes there (the rules read the form
// factor and the pixel ratio, not the width alone). The filter rail,
// collapsed, leaves the column 504 of the 560.
TEST_F(CatalogScreenViewTest, ANarrowDesktopWindowIsNoPhoneForTheHeader) {
    open(QSize(560, 900));
    runTask(state->setFilterRailExpanded(false));
    QQuickItem* row = item("home-continue-watching-section");
    ASSERT_TRUE(row);
    ASSERT_TRUE(spinUntil([&] { return row->width() == 560 - 56; }));
    EXPECT_FALSE(row->property("dense").toBool());
    EXPECT_EQ(row->property("sizes").toMap().value(QStringLiteral("sideInset")).toDouble(), 16);
    // Nor is it a phone: the desktop bar keeps its wide sizes.
    const QVariantMap bar = item("homeTopBar")->property("sizes").toMap();
    EXPECT_EQ(bar.value(QStringLiteral("buttonSize")).toDouble(), 40);
    EXPECT_EQ(bar.value(QStringLiteral("searchBoxHeight")).toDouble(), 42);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The section bar is its size table's row: the chip strip at the table's
// bar height and the layout button side by side, centred, over the 1-wide
// border; the button's glyph gets the whole box it paints in every mode
// the window offers.
TEST_F(CatalogScreenViewTest, TheSectionBarKeepsItsTableHeightAndTheWholeGlyph) {
    struct Case {
        AppUiMode mode;
        QSize size;
        bool backdrop;  // the desktop bar then has no side padding
        double strip;   // the table's bar height
        double row;     // the taller of the strip and the layout button
    };
    const Case cases[] = {
        {AppUiMode::Desktop, QSize(1280, 820), false, 34, 48},
        {AppUiMode::Desktop, QSize(1280, 820), true, 34, 48},
        {AppUiMode::Desktop, QSize(700, 900), false, 34, 48},
        {AppUiMode::Mobile, QSize(420, 800), false, 36, 40},
        {AppUiMode::Mobile, QSize(800, 420), true, 28, 34},
    };
    AppBackdropScope backdrop;
    backdrop.setParentItem(window.contentItem());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << (c.backdrop ? " backdrop" : ""));
        screen.reset();
        pending.clear();
        AppSettings::instance().setUiMode(c.mode);
        backdrop.setSize(QSizeF(c.size));
        open(c.size, c.backdrop ? &backdrop : nullptr);
        ASSERT_EQ(state->tabBarLayout(0).value(QStringLiteral("backdrop")).toBool(), c.backdrop);
        QQuickItem* bar = item("homeSectionTabBar");
        QQuickItem* strip = item("homeSectionTabStrip");
        QQuickItem* button = item("homeLayoutButton");
        ASSERT_TRUE(bar && strip && button);
        ASSERT_TRUE(button->isVisible()) << "more than one layout is offered";
        EXPECT_EQ(bar->height(), c.row + 1);
        EXPECT_EQ(strip->height(), c.strip);
        EXPECT_EQ(item("anime-home-section-tab-home")->height(), c.strip);
        EXPECT_EQ(strip->y() + strip->height() / 2, c.row / 2);
        EXPECT_EQ(button->y() + button->height() / 2, c.row / 2);
        EXPECT_LE(strip->x() + strip->width(), button->x()) << "the chips end before the button";
        EXPECT_LE(button->x() + button->width(), bar->width() - 6);

        QQuickItem* glyph = item("homeLayoutButtonGlyph");
        ASSERT_TRUE(glyph);
        // The picker's miniature is drawn at 11 to 13 px.
        EXPECT_GE(glyph->property("size").toDouble(), 11);
        EXPECT_LE(glyph->property("size").toDouble(), 13);
        for (const QString& mode : state->allowedLayoutModes()) {
            state->selectLayoutMode(mode);
            ASSERT_TRUE(spinUntil([&] { return glyph->property("mode").toString() == mode; })) << mode.toStdString();
            const QSizeF painted = animeLayoutModeGlyphSize(mode, glyph->property("size").toDouble());
            EXPECT_GE(glyph->width(), painted.width()) << mode.toStdString();
            EXPECT_GE(glyph->height(), painted.height()) << mode.toStdString();
        }
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The top bar's downloads button: none while idle, after the settings
// button while a download runs, at the bar's button size.
TEST_F(CatalogScreenViewTest, TopBarShowsTheDownloadsButtonWhileDownloadsRun) {
    open(QSize(1280, 820));
    pending.front().complete({});
    EXPECT_FALSE(shown("home-downloads-button"));
    EpisodeDownloadQueue::resetForTesting();
    Completer<DownloadedEpisodeEntry> job;
    EpisodeDownloadQueue::instance().setJobRunnerForTesting(
        [&job](AnimeDetails, DownloadCancelTokenPtr, int, EpisodeDownloadQueue::ProgressCallback, QString) {
            return job.task();
        });
    AnimeDetails::Fields fields;
    fields.id = 1001;
    fields.title = QStringLiteral("Title");
    fields.episodes.append(AnimeEpisodeLink{QStringLiteral("1 серия"), "https://v"});
    EpisodeDownloadQueue::instance().enqueue(AnimeDetails(std::move(fields)), 0, {});
    ASSERT_TRUE(spinUntil([&] { return shown("home-downloads-button"); }));
    QQuickItem* button = item("home-downloads-button");
    EXPECT_DOUBLE_EQ(button->width(), 40);
    QQuickItem* settings = item("home-settings-button");
    // After the settings button, and the bar still inside the window.
    EXPECT_TRUE(spinUntil([&] {
        const double left = button->mapToScene(QPointF(0, 0)).x();
        return left >= settings->mapToScene(QPointF(settings->width(), 0)).x() && left + button->width() <= 1280
               && settings->mapToScene(QPointF(0, 0)).x() > 0;
    }));
    EXPECT_EQ(findItem(button, QStringLiteral("downloads-badge-text"))->property("text").toString(), u"1");
    test::saveViewShot(window, QStringLiteral("home-top-bar-downloads"));
    job.complete(DownloadedEpisodeEntry{});
    EXPECT_TRUE(spinUntil([&] { return !shown("home-downloads-button"); }));
    EpisodeDownloadQueue::resetForTesting();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The search box's menu pastes over the selection through the screen,
// which searches the new text.
TEST_F(CatalogScreenViewTest, SearchBoxMenuPastesOverTheSelection) {
    open(QSize(1280, 820));
    pending.front().complete({});
    QQuickItem* field = item("home-search-field");
    ASSERT_TRUE(field);
    QObject* menu = screen->findChild<QObject*>(QStringLiteral("home-search-context-menu"));
    ASSERT_TRUE(menu);
    QObject* paste = menu->findChild<QObject*>(QStringLiteral("home-search-paste"));
    ASSERT_TRUE(paste);
    EXPECT_EQ(paste->property("text").toString(), QStringLiteral("Вставить"));
    QGuiApplication::clipboard()->setText(QStringLiteral("ruto"));
    field->setProperty("text", QStringLiteral("nabc"));
    QMetaObject::invokeMethod(field, "select", Q_ARG(int, 1), Q_ARG(int, 4));
    QMetaObject::invokeMethod(paste, "triggered");
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("nruto"));
    EXPECT_EQ(field->property("cursorPosition").toInt(), 5);
    EXPECT_EQ(state->searchText(), QStringLiteral("nruto"));
    // Searching folds the header panel away; it takes no input meanwhile.
    QQuickItem* header = item("home-header-panel");
    EXPECT_FALSE(header->isEnabled());
    EXPECT_TRUE(spinUntil([&] { return !header->isVisible() && header->height() == 0; }));
    state->clearSearch();
    EXPECT_TRUE(spinUntil([&] { return header->isVisible() && header->height() > 40 && header->opacity() == 1; }));
    EXPECT_TRUE(header->isEnabled());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(CatalogScreenViewTest, FeedTabSidePanelFiltersRunsTheFeedsActionsAndCollapses) {
    open(QSize(1280, 820));
    pending.front().complete({});
    // The feed side of the shared controls, as the embedded feed binds it.
    std::vector<QStringList> handed;
    int refreshes = 0;
    int newPosts = 0;
    UserFeedControls* controls = state->feedFilter();
    controls->bind(false, FeedFilterSet{FriendFeedFilter::All},
                   {[&](const FeedFilterSet& set) { handed.push_back(feedFilterNames(set)); },
                    [&] { ++newPosts; }, [&] { ++refreshes; }});
    state->selectSectionTabByKey(QStringLiteral("user_feed"));
    ASSERT_TRUE(spinUntil([&] { return shown("usersFeedSidePanel"); }));
    EXPECT_FALSE(shown("catalogFilterRail")) << "the feed tab's panel takes the rail's place";
    QQuickItem* panel = item("usersFeedSidePanel");
    ASSERT_TRUE(spinUntil([&] { return panel->width() == 344; }));
    EXPECT_EQ(item("usersFeedPanelSummary")->property("text").toString(), QStringLiteral("Все посты пользователей"));

    QMetaObject::invokeMethod(item("usersFeedFilter-polls"), "clicked");
    QMetaObject::invokeMethod(item("usersFeedFilter-quizzes"), "clicked");
    ASSERT_EQ(handed.size(), 2u) << warnings().toStdString();
    EXPECT_EQ(handed.back(), (QStringList{"polls", "quizzes"}));
    ASSERT_TRUE(spinUntil([&] { return item("usersFeedFilter-quizzes")->property("highlighted").toBool(); }));
    EXPECT_FALSE(item("usersFeedFilter-all")->property("highlighted").toBool());
    EXPECT_EQ(item("usersFeedPanelSummary")->property("text").toString(), QStringLiteral("Фильтр: Опросы, Викторины"));

    // "Новый пост" waits for the feed to allow it; refresh always reaches it.
    QMetaObject::invokeMethod(item("usersFeedPanelNewPost"), "clicked");
    EXPECT_EQ(newPosts, 0);
    EXPECT_FALSE(item("usersFeedPanelNewPost")->property("enabled").toBool());
    controls->update(true);
    ASSERT_TRUE(spinUntil([&] { return item("usersFeedPanelNewPost")->property("enabled").toBool(); }));
    QMetaObject::invokeMethod(item("usersFeedPanelNewPost"), "clicked");
    QMetaObject::invokeMethod(item("usersFeedPanelRefresh"), "clicked");
    EXPECT_EQ(newPosts, 1);
    EXPECT_EQ(refreshes, 1);
    test::saveViewShot(window, QStringLiteral("feed-side-panel"));

    // Collapsed: the strip with its dot for the narrowed set; its button opens the panel again.
    QMetaObject::invokeMethod(item("usersFeedPanelCollapse"), "clicked");
    ASSERT_TRUE(spinUntil([&] { return panel->width() == 56; }));
    EXPECT_FALSE(state->sidePanelExpanded());
    EXPECT_TRUE(shown("homeCollapsedFeedLabel"));
    EXPECT_TRUE(shown("homeCollapsedFeedDot"));
    QMetaObject::invokeMethod(item("usersFeedFilter-all"), "clicked");
    ASSERT_TRUE(spinUntil([&] { return !shown("homeCollapsedFeedDot"); }));
    test::saveViewShot(window, QStringLiteral("home-feed-collapsed-strip"));
    QMetaObject::invokeMethod(item("homeCollapsedFeedOpen"), "clicked");
    ASSERT_TRUE(spinUntil([&] { return panel->width() == 344; }));
    EXPECT_TRUE(state->sidePanelExpanded());
    controls->unbind();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(CatalogScreenViewTest, CatalogScreenSectionLoadErrorShot) {
    open(QSize(1280, 820));
    pending.front().completeError(std::make_exception_ptr(MessageException(QStringLiteral("SocketException: reset"))));
    ASSERT_TRUE(spinUntil([&] { return shown("homeSectionLoadError"); }));
    QQuickItem* panel = item("homeSectionLoadError");
    EXPECT_EQ(findItem(panel, QStringLiteral("loadErrorTitle"))->property("text").toString(),
              QStringLiteral("Не удалось загрузить Главную"));
    EXPECT_TRUE(findItem(panel, QStringLiteral("networkTroubleshootingTips"))->isVisible());
    EXPECT_FALSE(findItem(panel, QStringLiteral("loadErrorDetails"))->isVisible()) << "the tips replace the details";
    QQuickItem* retry = findItem(panel, QStringLiteral("loadErrorRetry"));
    ASSERT_TRUE(retry && retry->isVisible());
    EXPECT_EQ(retry->property("text").toString(), QStringLiteral("Обновить"));
    EXPECT_TRUE(findItem(panel, QStringLiteral("loadErrorInstructions"))->isVisible());
    test::spinFor(std::chrono::milliseconds(300));  // the header's animations
    test::saveViewShot(window, QStringLiteral("home-load-error"));

    // "Обновить" loads the page again.
    const size_t asked = pending.size();
    QMetaObject::invokeMethod(retry, "clicked");
    ASSERT_TRUE(spinUntil([&] { return pending.size() == asked + 1; }));
    EXPECT_TRUE(shown("homeSectionProgress"));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(CatalogScreenViewTest, CatalogContentAreaGridShotAndLayouts) {
    AppSettings::instance().setHomeLayoutMode(QStringLiteral("grid2"));
    open(QSize(1280, 820));
    QList<AnimeDetails> titles;
    for (int i = 1; i <= 24; ++i) {
        AnimeDetails::Fields fields;
        fields.id = i;
        fields.title = QStringLiteral("Тайтл номер %1").arg(i);
        fields.year = QString::number(2000 + i);
        titles << AnimeDetails(fields);
    }
    pending.front().complete(titles);
    ASSERT_TRUE(spinUntil([&] { return shown("homeSectionGrid"); }));
    QQuickItem* grid = item("homeSectionGrid");
    EXPECT_EQ(grid->property("columns").toInt(), 6) << "grid2 stored, grid6 in effect on a wide desktop";
    EXPECT_EQ(AppSettings::instance().homeLayoutMode(), "grid2");
    // The expanded filter rail takes 344 at the right.
    EXPECT_NEAR(grid->property("tileWidth").toDouble(), (1280 - 344 - 36 - 35) / 6.0, 1e-6);
    EXPECT_TRUE(findItem(grid, QStringLiteral("animeGridCardTitle")));
    test::spinFor(std::chrono::milliseconds(300));
    test::saveViewShot(window, QStringLiteral("home-grid"));

    struct Case {
        const char* mode;
        const char* key;
    };
    for (const Case& c : {Case{"list", "homeSectionList"}, Case{"description", "homeSectionDescriptions"},
                          Case{"grid3", "homeSectionGrid"}}) {
        SCOPED_TRACE(c.mode);
        AppSettings::instance().setHomeLayoutMode(QString::fromLatin1(c.mode));
        ASSERT_TRUE(spinUntil([&] { return shown(c.key); }));
    }
    EXPECT_EQ(grid->property("columns").toInt(), 3);

    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// On the desktop the filter rail stands the screen's whole height at its
// right edge, and the column (top bar, header panel, body and the
// scroll-to-top button) fills the width left of it, expanded or collapsed:
// at 1280 wide the six-column grid keeps what the rail leaves.
TEST_F(CatalogScreenViewTest, TheDesktopRailStandsBesideTheWholeColumn) {
    AppSettings::instance().setHomeLayoutMode(QStringLiteral("grid2"));
    open(QSize(1280, 700));
    pending.front().complete(numberedTitles(1, 60));
    ASSERT_TRUE(spinUntil([&] { return cells("homeSectionGrid", "homeTitleCell").made() > 0; }));
    QQuickItem* rail = item("catalogFilterRail");
    QQuickItem* grid = item("homeSectionGrid");
    ASSERT_TRUE(rail && grid);
    for (const double railWidth : {344.0, 56.0}) {
        SCOPED_TRACE(railWidth);
        if (railWidth == 56) QMetaObject::invokeMethod(item("filterRailCollapse"), "clicked");
        ASSERT_TRUE(spinUntil([&] { return rail->width() == railWidth; }));
        const QRectF railBox = rail->mapRectToItem(screen.get(), QRectF(0, 0, rail->width(), rail->height()));
        EXPECT_EQ(railBox, QRectF(1280 - railWidth, 0, railWidth, 700));
        for (const char* part : {"home-search-chrome", "home-header-panel", "home-content-body"}) {
            SCOPED_TRACE(part);
            QQuickItem* at = item(part);
            ASSERT_TRUE(at);
            EXPECT_EQ(at->mapToItem(screen.get(), QPointF(0, 0)).x(), 0);
            EXPECT_EQ(at->width(), 1280 - railWidth);
        }
        EXPECT_EQ(grid->property("columns").toInt(), 6);
        EXPECT_NEAR(grid->property("tileWidth").toDouble(), (1280 - railWidth - 36 - 35) / 6.0, 1e-6);
    }

    QQuickItem* scroll = scrollDownByHand();
    ASSERT_TRUE(scroll);
    ASSERT_TRUE(spinUntil([&] { return shown("homeScrollToTop"); }));
    QQuickItem* toTop = item("homeScrollToTop");
    EXPECT_EQ(toTop->mapToItem(screen.get(), QPointF(toTop->width(), 0)).x(), 1280 - 56 - 16) << "16 left of the rail";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The open side rail stands beside the column only while the column keeps
// 600 of the home's width; a narrower home keeps the folded strip's 56 for
// it, so the search box, the tab bar and the cards keep their room, and the
// rail opens over the column for the moment (dimming it; a tap there folds
// it) without changing the stored choice. The feed tab's panel follows the
// same rule and the friends' news strip shows once at most, in the panel.
TEST_F(CatalogScreenViewTest, TheSideRailFoldsBeforeItCrushesTheColumn) {
    FakeFriendsStrip fake;
    signInAs(7);
    AppSettings::instance().setHomeLayoutMode(QStringLiteral("grid2"));
    open(QSize(760, 700), nullptr, true);
    pending.front().complete(numberedTitles(1, 30));
    ASSERT_TRUE(state->sidePanelExpanded());
    const auto strips = [&] {
        int n = 0;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
            for (QQuickItem* child : at->childItems()) {
                if (child->objectName() == QLatin1String("fakeFriendsStrip") && child->isVisible()) ++n;
                walk(child);
            }
        };
        walk(window.contentItem());
        return n;
    };
    const auto columnIs = [&](double width) {
        for (const char* part : {"home-search-chrome", "home-header-panel", "home-content-body"}) {
            if (item(part)->width() != width) return false;
        }
        return true;
    };
    struct Case {
        int width;
        bool docks;
    };
    for (const Case c : {Case{760, false}, Case{900, false}, Case{1000, true}, Case{1280, true}, Case{1600, true}}) {
        SCOPED_TRACE(c.width);
        window.resize(c.width, 700);
        screen->setSize(QSizeF(c.width, 700));
        state->selectSectionTabByKey(QStringLiteral("home"));
        const double reserved = c.docks ? 344 : 56;
        for (const char* rail : {"catalogFilterRail", "usersFeedSidePanel"}) {
            SCOPED_TRACE(rail);
            if (QLatin1String(rail) == QLatin1String("usersFeedSidePanel"))
                state->selectSectionTabByKey(QStringLiteral("user_feed"));
            QQuickItem* side = item(rail);
            ASSERT_TRUE(spinUntil([&] { return side && side->isVisible(); }));
            EXPECT_TRUE(spinUntil([&] { return side->width() == reserved; })) << side->width();
            EXPECT_TRUE(spinUntil([&] { return columnIs(c.width - reserved); }))
                << item("home-content-body")->width();
            EXPECT_EQ(side->mapToItem(screen.get(), QPointF(side->width(), 0)).x(), c.width) << "at the right edge";
            EXPECT_FALSE(shown("homeRailScrim"));
            const QVariantMap bar = item("home-header-panel")->property("barLayout").toMap();
            EXPECT_TRUE(bar.value(QStringLiteral("desktop")).toBool()) << "the header agrees with the rail";
            if (!c.docks) {
                const bool feed = QLatin1String(rail) == QLatin1String("usersFeedSidePanel");
                if (feed) EXPECT_EQ(strips(), 0) << "folded, the panel's strip is not made; the header has none";
                QMetaObject::invokeMethod(item(feed ? "homeCollapsedFeedOpen" : "filterRailExpand"), "clicked");
                EXPECT_TRUE(spinUntil([&] { return side->width() == 344; }));
                EXPECT_TRUE(columnIs(c.width - 56)) << "opened over the column, not beside it";
                EXPECT_TRUE(shown("homeRailScrim"));
                EXPECT_GT(side->z(), item("home-content-body")->z());
                if (feed) EXPECT_TRUE(spinUntil([&] { return strips() == 1; })) << strips();
                QQuickItem* scrim = item("homeRailScrim");
                EXPECT_TRUE(scrim && test::clickStamped(window, scrim, QPointF(40, 300)));
                EXPECT_TRUE(spinUntil([&] { return side->width() == 56; }));
                EXPECT_FALSE(shown("homeRailScrim"));
                EXPECT_TRUE(state->sidePanelExpanded()) << "the stored choice stays open";
                // Opened again, Escape folds it as it does a sheet.
                QMetaObject::invokeMethod(item(feed ? "homeCollapsedFeedOpen" : "filterRailExpand"), "clicked");
                EXPECT_TRUE(spinUntil([&] { return side->width() == 344; }));
                QTest::keyClick(&window, Qt::Key_Escape);
                EXPECT_TRUE(spinUntil([&] { return side->width() == 56; })) << "Escape folds the rail";
                EXPECT_FALSE(shown("homeRailScrim"));
            } else if (QLatin1String(rail) == QLatin1String("usersFeedSidePanel")) {
                EXPECT_TRUE(spinUntil([&] { return strips() == 1; })) << strips();
            }
        }
        test::saveViewShot(window, QStringLiteral("home-side-rail-%1").arg(c.width));
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A section makes the cards of the rows on screen and half a screen
// around them, not of all its titles; rows scrolled to make theirs and the
// earlier ones stay.
TEST_F(CatalogScreenViewTest, SectionCardsAreMadeOnlyNearTheVisibleRows) {
    AppSettings::instance().setHomeLayoutMode(QStringLiteral("grid2"));
    open(QSize(1280, 820));
    pending.front().complete(numberedTitles(1, 60));
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(c.mode);
        AppSettings::instance().setHomeLayoutMode(QString::fromLatin1(c.mode));
        QQuickItem* scroll = item("homeContentScroll");
        scroll->setProperty("contentY", 0);
        ASSERT_TRUE(spinUntil([&] { return shown(c.box) && cells(c.box, c.cell).cells.size() == 60; }));
        test::spinFor(std::chrono::milliseconds(50));  // the rows are placed
        const SectionCells first = cells(c.box, c.cell);
        const double viewHeight = scroll->height();
        int onScreen = 0, withinTwoScreens = 0;
        for (size_t i = 0; i < first.cells.size(); ++i) {
            const QRectF place = first.cells[i]->mapRectToItem(scroll, QRectF(QPointF(), first.cells[i]->size()));
            if (place.top() < 2 * viewHeight) ++withinTwoScreens;
            if (place.bottom() > 0 && place.top() < viewHeight) {
                ++onScreen;
                EXPECT_TRUE(first.cards[i]) << "cell " << i << " is on screen";
            }
        }
        EXPECT_GT(onScreen, 0);
        EXPECT_GE(first.made(), onScreen);
        EXPECT_LE(first.made(), withinTwoScreens) << "no card far below the screen";
        EXPECT_LT(first.made(), 60);

        ASSERT_TRUE(scrollToLastCard(c.box, c.cell));
        const SectionCells last = cells(c.box, c.cell);
        EXPECT_EQ(last.cards.front(), first.cards.front()) << "the first card is kept";
        EXPECT_LT(last.made(), 60) << "the rows jumped over made none";
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The next page adds rows below: the cards already made are kept, not made
// again.
TEST_F(CatalogScreenViewTest, TheNextPageKeepsTheCardsAlreadyMade) {
    AppSettings::instance().setHomeLayoutMode(QStringLiteral("grid2"));
    open(QSize(1280, 820));
    pending.front().complete(numberedTitles(1, CatalogScreenState::kPageSize));
    ASSERT_TRUE(spinUntil([&] { return cells("homeSectionGrid", "homeTitleCell").made() > 0; }));
    const QPointer<QQuickItem> firstCard = cells("homeSectionGrid", "homeTitleCell").cards.front();
    ASSERT_TRUE(firstCard);

    QQuickItem* scroll = item("homeContentScroll");
    ASSERT_TRUE(spinUntil([&] {
        scroll->setProperty("contentY", std::max(0.0, scroll->property("contentHeight").toDouble() - scroll->height()));
        return pending.size() == 2;
    })) << "the end asks for page 2";
    pending.back().complete(numberedTitles(CatalogScreenState::kPageSize + 1, 2 * CatalogScreenState::kPageSize));
    ASSERT_TRUE(spinUntil([&] { return cells("homeSectionGrid", "homeTitleCell").cells.size() == 40; }));
    EXPECT_TRUE(firstCard);
    EXPECT_EQ(cells("homeSectionGrid", "homeTitleCell").cards.front(), firstCard.data());
    ASSERT_TRUE(scrollToLastCard("homeSectionGrid", "homeTitleCell")) << "page 2's rows make their cards";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A section switch lets the old section's cards go a few per turn of the
// event loop behind the progress indicator (all at once stalled the
// interface thread), and the new section shows only its own titles, also
// when they arrive before the old cards are gone.
TEST_F(CatalogScreenViewTest, ASectionSwitchLetsTheOldCardsGoAFewPerTurn) {
    AppSettings::instance().setHomeLayoutMode(QStringLiteral("grid2"));
    open(QSize(1280, 820));
    pending.front().complete(numberedTitles(1, 20));
    ASSERT_TRUE(spinUntil([&] { return cells("homeSectionGrid", "homeTitleCell").made() == 20; }));
    struct Case {
        const char* key;
        // The new titles arrive after this many turns.
        int turns;
    };
    int next = 100;
    for (const Case& c : {Case{"china", 1}, Case{"home", 50}}) {
        SCOPED_TRACE(c.key);
        const size_t before = cells("homeSectionGrid", "homeTitleCell").cells.size();
        ASSERT_GT(before, size_t(CatalogTitleRows::kDropSlice));
        const size_t asked = pending.size();
        state->selectSectionTabByKey(QString::fromLatin1(c.key));
        EXPECT_EQ(cells("homeSectionGrid", "homeTitleCell").cells.size(), before) << "no cell goes in the switch";
        EXPECT_FALSE(shown("homeSectionGrid"));
        size_t left = before;
        for (int turn = 0; turn < c.turns; ++turn) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const size_t now = cells("homeSectionGrid", "homeTitleCell").cells.size();
            EXPECT_LE(left - now, size_t(CatalogTitleRows::kDropSlice)) << "turn " << turn;
            left = now;
        }
        ASSERT_TRUE(spinUntil([&] { return pending.size() > asked; }));
        const QList<AnimeDetails> titles = numberedTitles(next, next + 2);
        pending.back().complete(titles);
        ASSERT_TRUE(spinUntil([&] {
            const SectionCells now = cells("homeSectionGrid", "homeTitleCell");
            return shown("homeSectionGrid") && now.made() == 3;
        }));
        const SectionCells now = cells("homeSectionGrid", "homeTitleCell");
        ASSERT_EQ(now.cells.size(), 3u) << "no cell of the old section stays";
        for (size_t i = 0; i < now.cards.size(); ++i) {
            QQuickItem* title = findItem(now.cards[i], QStringLiteral("animeGridCardTitle"));
            ASSERT_TRUE(title);
            EXPECT_EQ(title->property("text").toString(), titles[int(i)].title());
        }
        // The next round leaves a section of 20 again.
        state->selectSectionTabByKey(QStringLiteral("announcements"));
        ASSERT_TRUE(spinUntil([&] { return pending.size() > asked + 1; }));
        pending.back().complete(numberedTitles(next + 10, next + 29));
        ASSERT_TRUE(spinUntil([&] { return cells("homeSectionGrid", "homeTitleCell").made() == 20; }));
        next += 100;
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A page over the home screen hides it; when the page closes, the section
// shows the cards it had, not an empty grid that builds itself again.
TEST_F(CatalogScreenViewTest, APageOverTheHomeScreenKeepsItsCards) {
    AppSettings::instance().setHomeLayoutMode(QStringLiteral("grid2"));
    open(QSize(1280, 820));
    pending.front().complete(numberedTitles(1, 20));
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(c.mode);
        AppSettings::instance().setHomeLayoutMode(QString::fromLatin1(c.mode));
        ASSERT_TRUE(spinUntil([&] { return shown(c.box) && cells(c.box, c.cell).made() > 0; }));
        const SectionCells before = cells(c.box, c.cell);
        std::vector<QPointer<QQuickItem>> made;
        for (QQuickItem* card : before.cards) {
            if (card) made.emplace_back(card);
        }
        ASSERT_TRUE(before.cards.front());
        screen->setVisible(false);
        test::spinFor(std::chrono::milliseconds(30));
        screen->setVisible(true);
        EXPECT_TRUE(std::all_of(made.begin(), made.end(), [](const QPointer<QQuickItem>& card) { return !card.isNull(); }))
            << "the cards made outlive the page";
        const SectionCells after = cells(c.box, c.cell);
        EXPECT_EQ(after.cells, before.cells);
        EXPECT_EQ(after.cards.front(), before.cards.front());
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A hidden home screen (another root tab shown, a page over it) keeps its
// layout: sizes read from the items' visibility went to nothing as every
// item read hidden, the body grew by the filter rail and the header, and
// all the cards laid themselves out again, once as the tab went and once as
// it came back.
TEST_F(CatalogScreenViewTest, AHiddenHomeScreenKeepsItsLayout) {
    AppSettings::instance().setHomeLayoutMode(QStringLiteral("grid2"));
    open(QSize(1280, 820));
    // Kinds and episode chips on some cards, a long kind that wraps its chip.
    QList<AnimeDetails> titles;
    for (int i = 1; i <= 20; ++i) {
        AnimeDetails::Fields fields;
        fields.id = i;
        fields.title = QStringLiteral("Тайтл номер %1").arg(i);
        if (i % 2)
            fields.type = i % 3 == 1 ? QStringLiteral("Полнометражный фильм в двух частях, показанный в кинотеатрах, по телевидению и в сети").repeated(2)
                                     : QStringLiteral("TV");
        if (i % 4 < 2) fields.currentEpisodeLabel = QStringLiteral("%1 серия").arg(i);
        titles << AnimeDetails(fields);
    }
    pending.front().complete(titles);
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(c.mode);
        AppSettings::instance().setHomeLayoutMode(QString::fromLatin1(c.mode));
        ASSERT_TRUE(spinUntil([&] { return shown(c.box) && cells(c.box, c.cell).made() > 0; }));
        struct Place {
            QPointer<QQuickItem> item;
            QRectF box;
            // A positioner's columns, which place its items at the next polish.
            int columns;
        };
        const auto placeOf = [](QQuickItem* at) {
            return Place{at, QRectF(at->position(), at->size()), at->property("columns").toInt()};
        };
        std::vector<Place> places;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
            places.push_back(placeOf(at));
            for (QQuickItem* child : at->childItems()) walk(child);
        };
        walk(screen.get());
        // What hiding or showing changes, it changes as it happens: no turn
        // of the loop between, so no animation or load moves on meanwhile.
        for (const bool visible : {false, true}) {
            SCOPED_TRACE(visible ? "shown again" : "hidden");
            screen->setVisible(visible);
            int moved = 0;
            for (const Place& was : places) {
                if (!was.item) continue;
                const Place now = placeOf(was.item);
                if (now.box == was.box && now.columns == was.columns) continue;
                if (++moved <= 5) {
                    ADD_FAILURE() << was.item->metaObject()->className() << " under " << namedAncestor(was.item).toStdString()
                                  << " went from " << was.box.width() << "x" << was.box.height() << "+" << was.box.x() << "+"
                                  << was.box.y() << " in " << was.columns << " columns to " << now.box.width() << "x"
                                  << now.box.height() << "+" << now.box.x() << "+" << now.box.y() << " in " << now.columns;
                }
            }
            EXPECT_EQ(moved, 0);
        }
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A scroll down the titles hides the top bar; the scroll-to-top button
// brings the content and the bar (its search and settings) back.
// The offline library is made the first time the screen goes offline, and
// kept, hidden, once it is back online.
TEST_F(CatalogScreenViewTest, TheOfflineLibraryIsMadeWhenFirstOfflineAndKept) {
    open(QSize(1280, 820));
    pending.front().complete(numberedTitles(1, 6));
    ASSERT_TRUE(spinUntil([&] { return shown("homeContentScroll"); }));
    EXPECT_FALSE(item("homeOfflineLibrary")) << "online, no offline library is made";

    online = false;
    runTask(state->recheckOfflineMode(true));
    ASSERT_TRUE(state->isOffline());
    ASSERT_TRUE(spinUntil([&] { return shown("homeOfflineLibrary"); }));
    QQuickItem* library = item("homeOfflineLibrary");
    EXPECT_GT(library->height(), 0);
    EXPECT_FALSE(shown("homeSectionGrid"));

    online = true;
    runTask(state->recheckOfflineMode(true));
    ASSERT_FALSE(state->isOffline());
    ASSERT_TRUE(spinUntil([&] { return !shown("homeOfflineLibrary"); }));
    EXPECT_EQ(item("homeOfflineLibrary"), library) << "kept while online";

    online = false;
    runTask(state->recheckOfflineMode(true));
    ASSERT_TRUE(spinUntil([&] { return shown("homeOfflineLibrary"); }));
    EXPECT_EQ(item("homeOfflineLibrary"), library) << "the same library shows again";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(CatalogScreenViewTest, ScrollToTopBringsTheHiddenTopBarBack) {
    AppSettings::instance().setHomeLayoutMode(QStringLiteral("grid2"));
    open(QSize(1280, 820));
    pending.front().complete(numberedTitles(1, 60));
    ASSERT_TRUE(spinUntil([&] { return cells("homeSectionGrid", "homeTitleCell").made() > 0; }));
    QQuickItem* scroll = scrollDownByHand();
    ASSERT_TRUE(scroll);
    ASSERT_FALSE(state->headerVisible());
    ASSERT_TRUE(spinUntil([&] { return shown("homeScrollToTop"); }));

    QQuickItem* toTop = item("homeScrollToTop");
    ASSERT_TRUE(test::clickStamped(window, toTop));
    EXPECT_TRUE(spinUntil([&] { return scroll->property("contentY").toDouble() == 0; }));
    EXPECT_TRUE(spinUntil([&] { return state->headerVisible(); })) << "at the top the bar shows again";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}


// The floating buttons keep clear of the phone's floating navigation bar:
// the scroll-to-top button at the bar's clearance, the tournament shortcut 4
// above it; with no bar, 16 from the bottom.
TEST_F(CatalogScreenViewTest, FloatingButtonsStandAboveTheFloatingNavigationBar) {
    struct Case {
        AppUiMode mode;
        QSize size;
    };
    for (const Case& c : {Case{AppUiMode::Mobile, QSize(420, 800)}, Case{AppUiMode::Desktop, QSize(1280, 820)}}) {
        SCOPED_TRACE(c.size.width());
        AppSettings::instance().setUiMode(c.mode);
        AppSettings::instance().setHomeLayoutMode(QStringLiteral("grid2"));
        pending.clear();
        open(c.size);
        pending.front().complete(numberedTitles(1, 60));
        ASSERT_TRUE(spinUntil([&] { return cells("homeSectionGrid", "homeTitleCell").made() > 0; }));
        const FloatingNavBarMetrics bar = floatingNavBarMetricsOf(screen.get());
        EXPECT_EQ(bar.visible, c.mode == AppUiMode::Mobile);
        const double clearance = bar.visible ? bar.overlayBottomPadding : 16.0;
        const auto gapBelow = [&](QQuickItem* at) {
            return c.size.height() - at->mapToItem(screen.get(), QPointF(0, at->height())).y();
        };
        if (c.mode == AppUiMode::Mobile) {
            QQuickItem* shortcut = item("mobile-root-tournament-shortcut");
            ASSERT_TRUE(shortcut);
            ASSERT_TRUE(spinUntil([&] { return shortcut->isVisible(); }));
            EXPECT_DOUBLE_EQ(gapBelow(shortcut), clearance + 4);
            EXPECT_GT(clearance, 16.0);
        }
        ASSERT_TRUE(scrollDownByHand());
        ASSERT_TRUE(spinUntil([&] { return shown("homeScrollToTop"); }));
        EXPECT_DOUBLE_EQ(gapBelow(item("homeScrollToTop")), clearance);
        EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
        screen.reset();
    }
}

// A pull down past the top reloads the section when the drag began at the
// top; a short pull, or a drag that came up from below, only scrolls.
TEST_F(CatalogScreenViewTest, APullFromTheTopReloadsTheSection) {
    AppSettings::instance().setHomeLayoutMode(QStringLiteral("grid2"));
    open(QSize(1280, 820));
    pending.front().complete(numberedTitles(1, 60));
    ASSERT_TRUE(spinUntil([&] { return cells("homeSectionGrid", "homeTitleCell").made() > 0; }));
    QQuickItem* scroll = item("homeContentScroll");
    ASSERT_TRUE(scroll);
    struct Case {
        const char* what;
        double startY;
        double pull;
        bool reloads;
    };
    const Case cases[] = {
        {"a short pull", 0, 30, false},
        {"a drag that came up from below", 300, 500, false},
        {"a pull from the top", 0, 260, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scroll->setProperty("contentY", c.startY);
        ASSERT_TRUE(spinUntil([&] { return !scroll->property("moving").toBool(); }));
        const size_t before = pending.size();
        const QPointF from = scroll->mapToScene(QPointF(scroll->width() / 2, 200));
        // Stamped events: the view takes a drag only from moves with times.
        QTest::mousePress(&window, Qt::LeftButton, {}, from.toPoint());
        for (int i = 1; i <= 16; ++i)
            QTest::mouseMove(&window, (from + QPointF(0, c.pull) * (double(i) / 16)).toPoint(), 16);
        EXPECT_EQ(shown("homePullArc"), c.reloads) << "the arc shows a pull that will reload";
        QTest::mouseRelease(&window, Qt::LeftButton, {}, (from + QPointF(0, c.pull)).toPoint(), 16);
        EXPECT_EQ(pending.size() > before, c.reloads);
        ASSERT_TRUE(spinUntil([&] { return !scroll->property("moving").toBool(); }));
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// Signing in while home is open swaps the guest's sign-in square away.
TEST_F(CatalogScreenViewTest, SigningInHidesTheSignInSquare) {
    open(QSize(1280, 820));
    ASSERT_TRUE(shown("home-sign-in-button"));
    UserAccount account;
    account.id = 7;
    account.name = QStringLiteral("Аня");
    account.userHash = QStringLiteral("hash-7");
    ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    EXPECT_TRUE(spinUntil([&] { return !shown("home-sign-in-button"); }));
    EXPECT_TRUE(shown("home-settings-button"));
    runTask(UserSession::instance().logout());
    EXPECT_TRUE(spinUntil([&] { return shown("home-sign-in-button"); })) << "signing out brings it back";
}

TEST_F(CatalogScreenViewTest, HomeSearchTopBarWithItsHistoryShot) {
    ASSERT_TRUE(runTask(runTask(PreferencesStore::instance())
                            ->setStringList(QStringLiteral("anime_search_history_v1"), {"ван пис", "лес", "море"})));
    open(QSize(1280, 820));
    for (const char* key : {"home-search-chrome", "home-search-field-slot", "home-search-field", "home-search-voice",
                            "home-theme-button", "home-settings-button", "home-sign-in-button"}) {
        EXPECT_TRUE(shown(key)) << key;
    }
    EXPECT_FALSE(shown("home-search-filter")) << "the desktop has the filter rail instead";
    EXPECT_EQ(item("home-search-field")->property("placeholderText").toString(), QStringLiteral("Здесь поиск, ня!"));
    EXPECT_FALSE(shown("home-search-history-panel"));
    ASSERT_TRUE(spinUntil([&] { return state->searchHistory().size() == 3; }));

    item("home-search-field")->forceActiveFocus();
    ASSERT_TRUE(spinUntil([&] { return shown("home-search-history-panel"); }));
    EXPECT_TRUE(shown("home-search-history-row2"));
    EXPECT_FALSE(shown("home-search-clear")) << "nothing to clear yet";
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem* chrome = item("home-search-chrome");
        return chrome->height() == findItem(chrome, QStringLiteral("homeTopBar"))->implicitHeight();
    }));
    test::saveViewShot(window, QStringLiteral("home-top-bar-search"));

    // Text hides the history and brings the clear action.
    state->onSearchTextChanged(QStringLiteral("ван"));
    ASSERT_TRUE(spinUntil([&] { return !shown("home-search-history-panel"); }));
    EXPECT_TRUE(shown("home-search-clear"));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A stored entry may carry blanks; picking it searches its trimmed text.
TEST_F(CatalogScreenViewTest, PickingAHistoryEntrySearchesItsTrimmedText) {
    ASSERT_TRUE(runTask(runTask(PreferencesStore::instance())
                            ->setStringList(QStringLiteral("anime_search_history_v1"), {" лес  "})));
    open(QSize(1280, 820));
    ASSERT_TRUE(spinUntil([&] { return state->searchHistory().size() == 1; }));
    runTask(state->rememberSearchQuery(QStringLiteral("море")));
    ASSERT_EQ(state->searchHistory(), (QStringList{"море", " лес  "}));
    item("home-search-field")->forceActiveFocus();
    ASSERT_TRUE(spinUntil([&] { return shown("home-search-history-row1"); }));
    ASSERT_TRUE(spinUntil([&] {  // the chrome has grown to hold the history
        QQuickItem* chrome = item("home-search-chrome");
        return chrome->height() == findItem(chrome, QStringLiteral("homeTopBar"))->implicitHeight();
    }));
    QQuickItem* row = item("home-search-history-row1");
    ASSERT_TRUE(test::clickStamped(window, row, QPointF(row->width() / 3, row->height() / 2)));
    ASSERT_TRUE(spinUntil([&] { return state->searchText() == QStringLiteral("лес"); }))
        << state->searchText().toStdString();
    QQuickItem* field = item("home-search-field");
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("лес"));
    EXPECT_EQ(field->property("cursorPosition").toInt(), 3) << "the caret at the end";
    EXPECT_EQ(state->lastSearchedQuery(), QStringLiteral("лес"));
    EXPECT_FALSE(field->hasActiveFocus()) << "the pick drops the search focus";
    EXPECT_FALSE(state->searchOverlayActive());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(CatalogScreenViewTest, FilterRailEditsCollapsesAndTheSheetOpensOffline) {
    open(QSize(1280, 820));
    pending.front().complete({});
    ASSERT_TRUE(spinUntil([&] { return shown("catalogFilterRail"); }));
    QQuickItem* rail = item("catalogFilterRail");
    ASSERT_TRUE(spinUntil([&] { return rail->width() == 344; }));
    EXPECT_EQ(item("filterRailStatus")->property("text").toString(), QStringLiteral("Подборка без ограничений"));
    EXPECT_EQ(findItem(item("filterGroupThemes"), QStringLiteral("filterPickerTileSummary"))->property("text").toString(),
              QStringLiteral("Не выбрано"));

    const size_t loads = pending.size();
    state->filterRail()->setOrder(QStringLiteral("ASC"));
    state->filterRail()->takePicked(QStringLiteral("genres"), {26, 23});
    ASSERT_TRUE(spinUntil([&] { return item("filterRailStatus")->property("text").toString() == "Активно: 2"; }));
    EXPECT_TRUE(item("filterOrderAsc")->property("selected").toBool());
    EXPECT_EQ(pending.size(), loads) << "the page waits for \"Применить\"";
    test::saveViewShot(window, QStringLiteral("home-filter-rail"));

    QMetaObject::invokeMethod(item("filterRailCollapse"), "clicked");
    ASSERT_TRUE(spinUntil([&] { return rail->width() == 56; }));
    EXPECT_TRUE(shown("filterRailDot"));
    EXPECT_FALSE(state->sidePanelExpanded());
    QMetaObject::invokeMethod(item("filterRailApply"), "clicked");
    ASSERT_TRUE(spinUntil([&] { return pending.size() == loads + 1; }));

    // Where the rail is not shown the screen asks for the sheet, on a copy.
    emit state->filterSheetRequested(600);
    QObject* sheet = screen->findChild<QObject*>(QStringLiteral("animeFilterSheet"));
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(spinUntil([&] { return sheet->property("opened").toBool(); }));
    auto* copy = qvariant_cast<AnimeFilterSheetState*>(sheet->property("sheetState"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->order(), "ASC");
    QQuickItem* ground = qvariant_cast<QQuickItem*>(sheet->property("background"));
    ASSERT_TRUE(ground);
    EXPECT_DOUBLE_EQ(ground->property("radius").toDouble(), 24) << "its top corners";
    copy->reset();
    test::spinFor(std::chrono::milliseconds(300));
    test::saveViewShot(window, QStringLiteral("home-filter-sheet"));
    QMetaObject::invokeMethod(sheet, "close");
    EXPECT_EQ(state->liveFilter().order, "ASC") << "closing hands nothing back";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(CatalogScreenViewTest, OptionPickerSortsSearchesAndRefusesASixthPick) {
    open(QSize(1280, 820));
    pending.front().complete({});
    // 9999 is not in the list: it stays picked and counts toward the five.
    state->filterRail()->takePicked(QStringLiteral("themes"), {328, 311, 312, 313, 9999});
    state->pickCategoryIds(QStringLiteral("themes"));
    QObject* sheet = screen->findChild<QObject*>(QStringLiteral("idPickerSheet"));
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(spinUntil([&] { return sheet->property("opened").toBool(); }));
    auto* picker = qvariant_cast<IdPickerSheetState*>(sheet->property("pickerState"));
    ASSERT_TRUE(picker);
    // The list takes half the window; the sheet is as tall as its content.
    EXPECT_DOUBLE_EQ(item("idPickerOptions")->height(), 410);
    EXPECT_LT(sheet->property("height").toDouble(), 820 * 0.8);
    const QVariantList rows = picker->shownOptions();
    ASSERT_EQ(rows.size(), 219);
    for (int i = 1; i < rows.size(); ++i) {
        ASSERT_LE(QString::compare(rows[i - 1].toMap()["name"].toString(), rows[i].toMap()["name"].toString()), 0);
    }
    QQuickItem* search = item("idPickerSearch");
    search->setProperty("text", QStringLiteral("  ВОЙНА "));
    ASSERT_TRUE(spinUntil([&] { return picker->shownOptions().size() == 3; })) << "2 мировая война, Антивойна, Война";
    EXPECT_TRUE(shown("idPickerSearchClear"));
    QQuickItem* sixth = nullptr;
    search->setProperty("text", QStringLiteral("чародеи"));
    ASSERT_TRUE(spinUntil([&] { return (sixth = item("id-picker-option-322")) != nullptr; }));
    hideAppToast();
    // The box comes first, the name after it, read from the left.
    QQuickItem* box = qvariant_cast<QQuickItem*>(sixth->property("indicator"));
    QQuickItem* name = qvariant_cast<QQuickItem*>(sixth->property("contentItem"));
    ASSERT_TRUE(box && name);
    EXPECT_LT(box->x() + box->width(), sixth->width() / 4);
    EXPECT_GE(name->x() + name->property("leftPadding").toDouble(), box->x() + box->width());
    EXPECT_EQ(name->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignLeft));
    QMetaObject::invokeMethod(sixth, "clicked");
    EXPECT_EQ(picker->selected().size(), 5);
    EXPECT_FALSE(sixth->property("checked").toBool());
    ASSERT_TRUE(currentAppToastDuration().has_value());
    EXPECT_EQ(*currentAppToastDuration(), std::chrono::seconds(4));
    test::saveViewShot(window, QStringLiteral("home-filter-option-picker"));

    QMetaObject::invokeMethod(item("idPickerApply"), "clicked");
    EXPECT_EQ(state->liveFilter().themeIds, (CatalogIdSet{328, 311, 312, 313, 9999}));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// "Сбросить" and "Очистить" are outlined, "Применить" beside them filled,
// in the rail, the filter sheet and the option picker.
TEST_F(CatalogScreenViewTest, FilterResetAndClearAreOutlinedBesideAFilledApply) {
    open(QSize(1280, 820));
    pending.front().complete({});
    const QColor outline = AppColors::palette().outline;
    const std::pair<const char*, const char*> rows[] = {{"filterRailReset", "filterRailApply"},
                                                        {"animeFilterSheetReset", "animeFilterSheetApply"},
                                                        {"idPickerClear", "idPickerApply"}};
    for (const auto& [outlinedName, filledName] : rows) {
        SCOPED_TRACE(outlinedName);
        auto* outlined = screen->findChild<QQuickItem*>(QLatin1String(outlinedName));
        auto* filled = screen->findChild<QQuickItem*>(QLatin1String(filledName));
        ASSERT_TRUE(outlined && filled);
        QObject* ground = qvariant_cast<QObject*>(outlined->property("background"));
        ASSERT_TRUE(ground);
        QObject* pen = qvariant_cast<QObject*>(ground->property("border"));
        ASSERT_TRUE(pen);
        EXPECT_DOUBLE_EQ(pen->property("width").toDouble(), 1);
        EXPECT_EQ(pen->property("color").value<QColor>(), outline);
        EXPECT_EQ(ground->property("color").value<QColor>().alpha(), 0) << "an outline, not a fill";
        QObject* filledGround = qvariant_cast<QObject*>(filled->property("background"));
        ASSERT_TRUE(filledGround);
        EXPECT_EQ(filledGround->property("color").value<QColor>(), AppColors::palette().primary);
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The sheet holds the years, the rating and the sort on a card of their
// own; the rail leaves the same controls loose.
TEST_F(CatalogScreenViewTest, TheSheetHoldsRangesAndSortOnACardTheRailLeavesThemLoose) {
    open(QSize(1280, 820));
    pending.front().complete({});
    QObject* sheet = screen->findChild<QObject*>(QStringLiteral("animeFilterSheet"));
    QQuickItem* rail = item("catalogFilterRail");
    ASSERT_TRUE(sheet && rail);
    const auto cardOf = [](QQuickItem* control) -> QQuickItem* {
        for (QQuickItem* at = control; at; at = at->parentItem())
            if (at->objectName() == QLatin1String("filterRangesCard")) return at;
        return nullptr;
    };
    const struct {
        const char* where;
        QObject* root;
        double border;
    } rows[] = {{"sheet", sheet, 1}, {"rail", rail, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.where);
        for (const char* name : {"filterYears", "filterRating", "filterSort", "filterOrderAsc"}) {
            SCOPED_TRACE(name);
            auto* control = row.root->findChild<QQuickItem*>(QLatin1String(name));
            ASSERT_TRUE(control);
            QQuickItem* card = cardOf(control);
            ASSERT_TRUE(card);
            QObject* pen = qvariant_cast<QObject*>(card->property("border"));
            EXPECT_DOUBLE_EQ(pen->property("width").toDouble(), row.border);
        }
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A grouped search row's cards are sized as 3-column grid cards of the
// row's card width: shorter than the row, which leaves room below them.
TEST_F(CatalogScreenViewTest, GroupedSearchCardsTakeTheGridCardsHeightNotTheRows) {
    CatalogScreenServices services = CatalogScreenServices::current();
    services.searchGrouped = [](GroupedSearchOptions) {
        CatalogSearchSection section;
        section.label = QStringLiteral("Онгоинги");
        section.items = numberedTitles(1, 4);
        return Task<QList<CatalogSearchSection>>::fromValue({section});
    };
    CatalogScreenServices::setForTesting(services);
    open(QSize(1280, 820));
    pending.front().complete({});
    state->submitSearch(QStringLiteral("тайтл"));
    QQuickItem* cards = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (cards = item("homeSearchSectionCards")) && cards->property("count").toInt() == 4; }));
    QMetaObject::invokeMethod(cards, "forceLayout");
    const QVariantMap layout = state->contentLayout(item("homeContentScroll")->width());
    const double cardWidth = layout.value("searchCardWidth").toDouble();
    const double cardHeight = layout.value("searchCardHeight").toDouble();
    ASSERT_GT(cardWidth, 0);
    EXPECT_LT(cardHeight, layout.value("searchRowHeight").toDouble());
    EXPECT_DOUBLE_EQ(cards->height(), layout.value("searchRowHeight").toDouble());
    QQuickItem* contentItem = cards->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(contentItem);
    int seen = 0;
    for (QQuickItem* card : contentItem->childItems()) {
        if (!card->isVisible() || card->width() != cardWidth) continue;
        ++seen;
        EXPECT_DOUBLE_EQ(card->height(), cardHeight);
    }
    EXPECT_GT(seen, 0);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A held slider handle shows its value: the end as stored, whole years or
// ratings with one decimal; let go, the label goes.
TEST_F(CatalogScreenViewTest, AHeldRangeHandleShowsItsStoredValue) {
    open(QSize(1280, 820));
    pending.front().complete({});
    ASSERT_TRUE(spinUntil([&] { return shown("catalogFilterRail") && item("catalogFilterRail")->width() == 344; }));
    state->filterRail()->setYears(1990.4, 2011.6);
    state->filterRail()->setRating(3.26, 8);
    const struct {
        const char* card;
        const char* first;
        const char* second;
    } rows[] = {{"filterYears", "1990", "2012"}, {"filterRating", "3.3", "8.0"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.card);
        QQuickItem* card = findItem(item("catalogFilterRail"), QLatin1String(row.card));
        ASSERT_TRUE(card);
        QQuickItem* slider = findItem(card, QStringLiteral("filterRangeSlider"));
        ASSERT_TRUE(slider);
        const std::pair<const char*, const char*> handles[] = {{"first", row.first}, {"second", row.second}};
        for (const auto& [node, value] : handles) {
            SCOPED_TRACE(node);
            QObject* handle = slider->property(node).value<QObject*>();
            ASSERT_TRUE(handle);
            QQuickItem* label = findItem(card, QStringLiteral("filterRange%1Label").arg(node == std::string("first") ? "First" : "Second"));
            ASSERT_TRUE(label);
            EXPECT_FALSE(label->isVisible());
            handle->setProperty("pressed", true);
            EXPECT_TRUE(label->isVisible());
            EXPECT_TRUE(test::shownTexts(label).contains(QLatin1String(value))) << test::shownTexts(label).join(',').toStdString();
            handle->setProperty("pressed", false);
            EXPECT_FALSE(label->isVisible());
        }
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

}  // namespace
}  // namespace quorvinel::home
