#include "core/app_language.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/secure_store.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "shell/title/anime_details_page_state.h"
#include "shell/title/tv_anime_details_page_state.h"
#include "support/fake_clock.h"
#include "support/fresh_services.h"
#include "support/item_places.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/screen_state_probe.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"
#include "title_test_images.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>
#include <QWheelEvent>

#include <memory>

namespace quorvinel {
namespace tv_title_page_view_tests {

using test::findItem;
using test::runTask;
using test::spinUntil;

Json standInFixture(const QString& name) {
    QFile file(QStringLiteral(QUORVINEL_STAND_IN_FIXTURES "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return Json::parse(file.readAll().toStdString());
}

// The stand-in's complete TV title with its pictures on the loopback picture server.
AnimeDetails standInTitle(const QString& shotPath = QStringLiteral("/shot.png")) {
    const Json posts = standInFixture(QStringLiteral("title_posts/tv_title_page.json"))["posts"];
    AnimeDetails::Fields f = AnimeDetails::fromSitePost(posts["9301"]).fields();
    f.poster = test::titleTestImageUrl(QStringLiteral("/poster.png"));
    for (QString& shot : f.screenshots) shot = test::titleTestImageUrl(shotPath);
    for (AnimeCharacter& c : f.characters) c.imageUrl = test::titleTestImageUrl(QStringLiteral("/person.png"));
    return AnimeDetails(f);
}

Json standInTops() {
    const Json fixture = standInFixture(QStringLiteral("getAnimeMultiRatingState.json"));
    for (const Json& c : fixture["cases"]) {
        if (c["when"].value("post_id", "") == "9301") return c["reply"]["result"];
    }
    return Json::object();
}

class TvAnimeDetailsPageViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        AnimeDetailsPageServices& s = AnimeDetailsPageServices::instance();
        s.recordView = [](qint64) {};
        s.fetchAnime = [this](qint64) { return Task<std::optional<AnimeDetails>>::fromValue(standInTitle(shotPath)); };
        s.fetchListStatus = [](qint64, qint64) { return Task<int>::fromValue(3); };
        s.fetchRatingState = [](qint64, qint64) { return Task<Json>::fromValue(standInTops()); };
        s.setListStatus = [this](int code, qint64, qint64) {
            sent << code;
            return Task<void>::ready();
        };
        s.openTvPlayer = [this](QQuickItem*, TvPlayerOpening) {
            ++playerOpens;
            playerShown = Completer<void>();
            return playerShown.task();
        };
        s.openTvTopList = [this](QQuickItem*, TvTopPosition top) {
            openedTops << top.title;
            return Task<void>::ready();
        };
        s.showToast = [this](QQuickItem*, QString text) { toasts << text; };
        followAppLanguage(loader.engine());
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        UserAccount demo;
        demo.id = 1;
        demo.name = QStringLiteral("demo");
        demo.userHash = QStringLiteral("stand-in-session-1");
        ASSERT_TRUE(runTask(UserSession::instance().save(demo)));
    }
    void TearDown() override {
        route.reset();
        test::settleTitlePictureCache(clock);
        AnimeDetailsPageServices::resetForTesting();
        AppSettings::instance().setUiMode(AppUiMode::Desktop);
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }
    void open() {
        AppSettings::instance().setUiMode(AppUiMode::Tv);
        const QSize size(1280, 720);
        window.resize(size);
        window.show();
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/AnimeTitleRoute.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        route.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{QStringLiteral("anime"), QVariant::fromValue(standInTitle(shotPath))}})));
        ASSERT_TRUE(route) << component.errorString().toStdString();
        route->setParentItem(window.contentItem());
        route->setSize(QSizeF(size));
        route->forceActiveFocus();
        ASSERT_TRUE(spinUntil([&] { return item("tvDetailsScope") != nullptr; }));
        state = item("tvDetailsScope")->property("pageState").value<TvAnimeDetailsPageState*>();
        ASSERT_TRUE(state);
        ASSERT_TRUE(spinUntil([&] { return !state->loadingTops() && !state->listStatusBusy(); }));
        ASSERT_TRUE(spinUntil([&] { return focused() == "tvDetailsWatch"; })) << focused().toStdString();
    }
    QQuickItem* item(const QString& name) { return findItem(window.contentItem(), name); }
    // The status sheet is a popup on the window's overlay: the page says whether it is open.
    bool sheetOpen() {
        QQuickItem* page = item("tvDetailsScope");
        return page && page->property("statusSheetOpen").toBool();
    }
    // The focus target holding the focus.
    QString focused() {
        for (QQuickItem* at = window.activeFocusItem(); at; at = at->parentItem()) {
            if (at->objectName().startsWith(QStringLiteral("tvDetails"))) return at->objectName();
        }
        return {};
    }
    void press(Qt::Key key) { QTest::keyClick(&window, key); }
    // Some moves land after the next frame: wait for them.
    bool focusReaches(const QString& node) { return spinUntil([&] { return focused() == node; }); }
    QString warnings() const { return loader.warnings().join(QLatin1Char('\n')); }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    test::FakeClock clock;
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> route;
    TvAnimeDetailsPageState* state = nullptr;
    QList<int> sent;
    int playerOpens = 0;
    Completer<void> playerShown;  // completes when the player closes
    QStringList toasts, openedTops;
    QString shotPath = QStringLiteral("/shot.png");
};

TEST_F(TvAnimeDetailsPageViewTest, ShowsTheTitleAndMovesWithTheRemote) {
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(item("tvDetailsTitle")->property("text").toString(), "Ветер над равниной");
    EXPECT_EQ(item("tvDetailsAlternativeTitles")->property("text").toString(), "Kaze no Heigen • Wind over the Plain");
    EXPECT_EQ(item("tvStatRating")->property("value").toString(), "8.6");
    EXPECT_EQ(item("tvDetailsListStatus")->property("text").toString(), "Отложено");
    for (const char* node : {"tvDetailsBack", "tvDetailsVoice", "tvDetailsMyList", "tvDetailsHeader",
                             "tvDetailsScreenshots", "tvDetailsDescription", "tvDetailsTopPosition5",
                             "tvDetailsScreenshot0"}) {
        EXPECT_TRUE(item(QString::fromLatin1(node))) << node;
    }
    ASSERT_TRUE(spinUntil([&] { return state->topPositionColumns() > 1; }));
    EXPECT_EQ(state->topPositionColumns(), state->topsColumnsFor(item("tvTopsPanel")->width() - 36, 6));
    test::spinFor(std::chrono::milliseconds(300));
    test::saveViewShot(window, QStringLiteral("tv-title-page"));

    // Down into the header and its tops grid, Up straight back to the row.
    // (Sideways moves follow the nearest centre in x, whatever the row: on
    // this layout Right on watch lands on the first screenshot below.)
    press(Qt::Key_Down);
    EXPECT_TRUE(focusReaches("tvDetailsHeader")) << focused().toStdString();
    press(Qt::Key_Down);
    EXPECT_TRUE(focusReaches("tvDetailsTopPosition0")) << focused().toStdString();
    press(Qt::Key_Down);
    EXPECT_TRUE(focusReaches("tvDetailsTopPosition2")) << focused().toStdString();
    press(Qt::Key_Up);  // from anywhere below: the horizontally nearest action
    EXPECT_TRUE(focusReaches("tvDetailsVoice")) << focused().toStdString();

    // Select on the watch button opens the player; focus comes back to it.
    press(Qt::Key_Up);  // on the row Up steps back along it
    ASSERT_TRUE(focusReaches("tvDetailsWatch")) << focused().toStdString();
    press(Qt::Key_Select);
    ASSERT_TRUE(spinUntil([&] { return playerOpens == 1; }));
    press(Qt::Key_Select);  // a second press while the player is open opens nothing
    QCoreApplication::processEvents();
    EXPECT_EQ(playerOpens, 1);
    playerShown.complete();
    ASSERT_TRUE(focusReaches("tvDetailsWatch"));

    // A top position opens its list.
    item("tvDetailsTopPosition0")->forceActiveFocus();
    press(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return !openedTops.isEmpty(); }));
    EXPECT_EQ(openedTops.first(), "Лучшие онгоинги сезона");
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A pushed page is made hidden and then shown: the page keeps its layout
// meanwhile. Its tops, description and characters were sized from their own
// visibility, so they went to nothing while hidden and laid the page out
// again in the step that showed it.
TEST_F(TvAnimeDetailsPageViewTest, AHiddenPageKeepsItsLayout) {
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(spinUntil([&] { return state->topPositionColumns() > 1; }));
    test::spinFor(std::chrono::milliseconds(300));
    const test::ItemPlaces places(route.get());
    // Hiding or showing changes what it changes as it happens: no turn of
    // the loop between, so no animation or load moves on meanwhile.
    for (const bool visible : {false, true}) {
        SCOPED_TRACE(visible ? "shown again" : "hidden");
        route->setVisible(visible);
        EXPECT_EQ(places.moved(), QStringList());
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A top list's title is a server text: it is shown in the app's language
// where the dictionaries know it, and as sent where they do not.
TEST_F(TvAnimeDetailsPageViewTest, TopPlacesShowTheirTitlesInTheAppsLanguage) {
    Json tops = standInTops();
    tops["top_positions"] = Json::parse(R"([{"title": "Комментарии", "position": 1, "list_type": 1, "list_data": "1"},
                                           {"title": "Топ приключений", "position": 5, "list_type": 1, "list_data": "22"}])");
    AnimeDetailsPageServices::instance().fetchRatingState = [tops](qint64, qint64) { return Task<Json>::fromValue(tops); };
    setAppLanguageSource([] { return QStringLiteral("en"); });
    const auto russianAgain = qScopeGuard([] { setAppLanguageSource({}); });
    ASSERT_NO_FATAL_FAILURE(open());
    struct Case {
        const char* tile;
        const char* title;
    };
    for (const Case& c : {Case{"tvTopTitle0", "Comments"}, Case{"tvTopTitle1", "Топ приключений"}}) {
        SCOPED_TRACE(c.tile);
        QQuickItem* title = item(QString::fromLatin1(c.tile));
        ASSERT_TRUE(title);
        EXPECT_EQ(title->property("text").toString(), QString::fromUtf8(c.title));
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The poster and screenshots sit in rounded clips, the characters in round pictures.
TEST_F(TvAnimeDetailsPageViewTest, PicturesTakeTheirRoundedShapes) {
    ASSERT_NO_FATAL_FAILURE(open());
    struct Clip {
        const char* holder;
        const char* clip;
        double radius;
    };
    for (const Clip& c : {Clip{"tvDetailsScreenshot0", "tvDetailsScreenshotClip0", 18},
                          Clip{"tvDetailsScope", "tvPosterClip", 24}}) {
        SCOPED_TRACE(c.clip);
        QQuickItem* holder = item(QString::fromLatin1(c.holder));
        ASSERT_TRUE(holder);
        QQuickItem* clip = findItem(holder, QString::fromLatin1(c.clip));
        ASSERT_TRUE(clip);
        EXPECT_DOUBLE_EQ(clip->property("radius").toDouble(), c.radius);
        EXPECT_TRUE(findItem(clip, QStringLiteral("roundedClipContent")));
    }
    ASSERT_TRUE(item("tvDetailsCharacters"));
    QQuickItem* avatar = findItem(item("tvDetailsCharacters"), QStringLiteral("tvDetailsCharacterAvatar"));
    ASSERT_TRUE(avatar);
    EXPECT_DOUBLE_EQ(avatar->width(), 96);
    EXPECT_TRUE(findItem(avatar, QStringLiteral("roundAppImageMask"))) << "a circle, not a square";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A screenshot the server no longer has shows the broken-image icon in its place.
TEST_F(TvAnimeDetailsPageViewTest, AScreenshotThatCannotBeReadShowsTheBrokenImageIcon) {
    shotPath = QStringLiteral("/missing-shot.png");
    ASSERT_NO_FATAL_FAILURE(open());
    QQuickItem* holder = item("tvDetailsScreenshot0");
    ASSERT_TRUE(holder);
    ASSERT_TRUE(spinUntil([&] { return findItem(holder, QStringLiteral("tvDetailsScreenshotError")) != nullptr; }))
        << warnings().toStdString();
    for (const QString& warning : loader.warnings())  // only the failed reads themselves
        EXPECT_TRUE(warning.contains("missing-shot.png")) << warning.toStdString();
}

// A screenshot opened from the remote zooms under the wheel with Ctrl held, and
// each showing starts fitted again.
TEST_F(TvAnimeDetailsPageViewTest, TheScreenshotViewerZoomsWithThePointer) {
    ASSERT_NO_FATAL_FAILURE(open());
    const auto openViewer = [&]() -> QQuickItem* {
        item("tvDetailsScreenshot0")->forceActiveFocus();
        press(Qt::Key_Select);
        if (!spinUntil([&] { return focused().isEmpty() && item("tvScreenshotViewerClose") &&
                                    item("tvScreenshotViewerClose")->hasActiveFocus(); }))
            return nullptr;
        QQuickItem* picture = item("tvScreenshotViewerPager")
                                  ? findItem(item("tvScreenshotViewerPager"), QStringLiteral("zoomPhotoPage-0"))
                                  : nullptr;
        if (!picture || !spinUntil([&] { return picture->property("ready").toBool(); })) return nullptr;
        return picture;
    };
    QQuickItem* picture = openViewer();
    ASSERT_TRUE(picture) << "no zoomable picture in the viewer";
    EXPECT_DOUBLE_EQ(picture->scale(), 1);
    const QPointF at(window.width() / 2.0, window.height() / 2.0);
    for (int notch = 0; notch < 3; ++notch) {
        QWheelEvent wheel(at, window.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&window, &wheel);
    }
    EXPECT_GT(picture->scale(), 1.4);
    test::saveViewShot(window, QStringLiteral("tv-title-screenshot-zoomed"));

    press(Qt::Key_Escape);
    ASSERT_TRUE(focusReaches("tvDetailsScreenshot0")) << focused().toStdString();
    picture = openViewer();
    ASSERT_TRUE(picture);
    EXPECT_DOUBLE_EQ(picture->scale(), 1);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(TvAnimeDetailsPageViewTest, StatusSheetOpensClosesAndRefocusesTheListCard) {
    ASSERT_NO_FATAL_FAILURE(open());
    item("tvDetailsMyList")->forceActiveFocus();
    press(Qt::Key_Select);
    ASSERT_TRUE(spinUntil([&] { return sheetOpen(); }));
    ASSERT_TRUE(spinUntil([&] { return focused() == "tvDetailsStatus3"; })) << focused().toStdString();
    EXPECT_TRUE(item("tvDetailsStatusRemove"));
    EXPECT_TRUE(item("tvListStatusCheck"));
    test::spinFor(std::chrono::milliseconds(300));
    test::saveViewShot(window, QStringLiteral("tv-title-status-sheet"));

    // Back closes it, nothing is sent and the list card has focus again.
    press(Qt::Key_Back);
    ASSERT_TRUE(spinUntil([&] { return !sheetOpen(); }));
    ASSERT_TRUE(spinUntil([&] { return focused() == "tvDetailsMyList"; })) << focused().toStdString();
    EXPECT_TRUE(sent.isEmpty());

    // Picking a row sends it.
    press(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return focused() == "tvDetailsStatus3"; }));
    press(Qt::Key_Down);
    EXPECT_TRUE(focusReaches("tvDetailsStatus4")) << focused().toStdString();
    press(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return sent == QList<int>({2}); }));
    ASSERT_TRUE(spinUntil([&] { return focused() == "tvDetailsMyList"; }));
    EXPECT_EQ(toasts.last(), "Статус обновлён: Брошено");
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The TV title page's state as its page makes it: nothing loads before the
// page shows, one column of tops until the layout counts them and no rating
// summary yet. The page's names are checked on a shown page (ShellTitleViewFocusLabels).
using ShellTitleViewScreenStateConstruction = TvAnimeDetailsPageViewTest;

TEST_F(ShellTitleViewScreenStateConstruction, Title) {
    AppSettings::instance().setUiMode(AppUiMode::Tv);
    test::ScreenStateProbe probe;
    probe.checkAll({
        {"TvAnimeDetailsPage", test::make<TvAnimeDetailsPageState>,
         {{"topPositionColumns", 1}, {"topPositions", QVariantList()}, {"listStatusBusy", false},
          {"refreshingDetails", false}}},
    });
}

// The TV title page starts on "tvDetailsWatch" inside its "tvDetailsScope",
// with fresh nodes of the same names each time it opens.
using ShellTitleViewFocusLabels = TvAnimeDetailsPageViewTest;

TEST_F(ShellTitleViewFocusLabels, TheTvTitlePageStartsOnWatchInsideItsScopeEachTimeItOpens) {
    for (int shown = 1; shown <= 2; ++shown) {
        SCOPED_TRACE(shown);
        open();  // waits for "tvDetailsWatch"
        ASSERT_FALSE(HasFatalFailure());
        QQuickItem* scope = item("tvDetailsScope");
        ASSERT_TRUE(scope);
        EXPECT_TRUE(scope->isAncestorOf(window.activeFocusItem()));
        for (const char* name : {"tvDetailsBack", "tvDetailsWatch", "tvDetailsVoice", "tvDetailsMyList", "tvDetailsHeader",
                                 "tvDetailsScreenshots", "tvDetailsDescription", "tvDetailsCharacters"}) {
            QQuickItem* node = findItem(scope, name);
            EXPECT_TRUE(node && scope->isAncestorOf(node)) << name;
        }
        route.reset();
        state = nullptr;
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

}  // namespace
}  // namespace quorvinel
