#include "core/app_language.h"
#include "core/net/connectivity_probe.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/secure_store.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "shell/title/anime_details_page_state.h"
#include "support/fake_clock.h"
#include "support/fresh_services.h"
#include "support/mouse_clicks.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"
#include "title_test_images.h"

#include "core/ui/quick_test_window.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdlib>
#include <memory>

namespace quorvinel {
namespace {

using test::findItem;
using test::runTask;
using test::spinUntil;

Json standInFixture(const QString& name) {
    QFile file(QStringLiteral(QUORVINEL_STAND_IN_FIXTURES "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return Json::parse(file.readAll().toStdString());
}

// The stand-in's complete title (9105) with its pictures on the loopback picture server.
AnimeDetails ratedTitle() {
    const Json posts = standInFixture(QStringLiteral("title_posts/title_info.json"))["posts"];
    AnimeDetails::Fields f = AnimeDetails::fromSitePost(posts["9105"]).fields();
    f.poster = test::titleTestImageUrl(QStringLiteral("/poster.png"));
    f.screenshots.clear();
    f.characters.clear();
    return AnimeDetails(f);
}

// The demo account's rating of 9105 as the stand-in answers it.
Json ratedState() {
    const Json fixture = standInFixture(QStringLiteral("getAnimeMultiRatingState.json"));
    for (const Json& c : fixture["cases"]) {
        if (c["when"].value("user_id", "") == "1") return c["reply"]["result"];
    }
    return Json::object();
}

class TitleActionsViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        AppReachability::instance().publish(AppReachabilityStatus::Online);
        AnimeDetailsPageServices& s = AnimeDetailsPageServices::instance();
        s.retainConnectivity = [] {};
        s.releaseConnectivity = [] {};
        s.checkConnectivity = [] { return Task<bool>::fromValue(true); };
        s.loadCategoryNames = [] { return Task<QHash<qint64, QString>>::fromValue(QHash<qint64, QString>()); };
        s.recordView = [](qint64) {};
        s.fetchAnime = [](qint64) { return Task<std::optional<AnimeDetails>>::fromValue(std::nullopt); };
        s.fetchListStatus = [](qint64, qint64) { return Task<int>::fromValue(3); };
        s.setListStatus = [this](int code, qint64, qint64) {
            sent << code;
            return Task<void>::ready();
        };
        s.fetchRatingState = [](qint64, qint64) { return Task<Json>::fromValue(ratedState()); };
        s.rateArea = [this](QString area, qint64, int score, qint64) {
            scored << QStringLiteral("%1 %2").arg(area).arg(score);
            return Task<Json>::fromValue(ratedState());
        };
        s.checkReleaseSubscription = [](qint64, qint64) {
            return Task<Json>::fromValue(Json{{"allow_release_subscribe", "1"}, {"subscribed", 1},
                                              {"last_episode_label", "3 серия"}});
        };
        s.showToast = [this](QQuickItem*, QString text) { toasts << text; };
        followAppLanguage(loader.engine());
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        UserAccount demo;
        demo.id = 1;
        demo.name = QStringLiteral("demo");
        demo.userHash = QStringLiteral("stand-in-session-1");
        demo.groupId = 1;
        ASSERT_TRUE(runTask(UserSession::instance().save(demo)));
    }
    void TearDown() override {
        route.reset();
        test::settleTitlePictureCache(clock);
        AnimeDetailsPageServices::resetForTesting();
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }
    void open(QSize size) {
        AppSettings::instance().setUiMode(AppUiMode::Desktop);
        window.resize(size);
        window.show();
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/AnimeTitleRoute.qml")));
        route.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{QStringLiteral("anime"), QVariant::fromValue(ratedTitle())}})));
        ASSERT_TRUE(route) << component.errorString().toStdString();
        route->setParentItem(window.contentItem());
        route->setSize(QSizeF(size));
        ASSERT_TRUE(spinUntil([&] { return item("animeDetailsPage") != nullptr; }));
        state = item("animeDetailsPage")->findChild<AnimeDetailsPageState*>(QStringLiteral("animeDetailsPageState"));
        ASSERT_TRUE(state);
        ASSERT_TRUE(spinUntil([&] { return state->hasRatingState() && !state->listStatusBusy(); }));
    }
    QQuickItem* item(const QString& name) { return findItem(window.contentItem(), name); }
    bool shown(const QString& name) {
        QQuickItem* found = item(name);
        return found && found->isVisible();
    }
    QString warnings() const { return loader.warnings().join(QLatin1Char('\n')); }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    test::FakeClock clock;
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> route;
    AnimeDetailsPageState* state = nullptr;
    QList<int> sent;
    QStringList scored, toasts;
};

TEST_F(TitleActionsViewTest, RatingSheetShowsTheScalesAndTops) {
    AppThemeController::instance().setDark(true);
    open(QSize(1280, 820));
    EXPECT_EQ(item("ratingChipText")->property("text").toString(), "8.1");
    EXPECT_FALSE(shown("title-rating-sheet"));
    QMetaObject::invokeMethod(item("anime-details-appbar-rating"), "clicked");
    ASSERT_TRUE(spinUntil([&] { return shown("title-rating-sheet"); }));
    EXPECT_TRUE(shown("title-top-positions"));
    EXPECT_TRUE(shown("title-top-positions-list"));  // four tops scroll
    EXPECT_TRUE(shown("title-rating-scales"));
    EXPECT_FALSE(shown("title-rating-empty"));
    EXPECT_EQ(item("title-rating-own-score-video")->property("text").toString(), "Ваша оценка: 8/10");
    EXPECT_TRUE(item("title-rating-own-score-story")->property("text").toString().startsWith("Оценка с сайта"));
    EXPECT_TRUE(item("title-rating-cell-video-8")->property("selected").toBool());
    EXPECT_FALSE(item("title-rating-cell-video-3")->property("canPick").toBool());
    EXPECT_TRUE(item("title-rating-cell-story-3")->property("canPick").toBool());
    test::spinFor(std::chrono::milliseconds(300));
    test::saveViewShot(window, QStringLiteral("title-rating-sheet"));

    // A picked cell reaches the page's score.
    QMetaObject::invokeMethod(item("title-rating-cell-story-9"), "picked", Q_ARG(int, 9));
    ASSERT_TRUE(spinUntil([&] { return !scored.isEmpty(); }));
    EXPECT_EQ(scored, QStringList({"story 9"}));
    QMetaObject::invokeMethod(item("title-rating-sheet-close"), "clicked");
    EXPECT_FALSE(shown("title-rating-sheet"));
    AppThemeController::instance().setDark(false);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// Over an app backdrop the rating sheet's panel lets it show through and
// casts a shadow; elsewhere it takes the theme's sheet surface and none.
TEST_F(TitleActionsViewTest, RatingSheetPanelOverAndAwayFromABackdrop) {
    struct Case {
        bool dark;
        bool backdrop;
        double fillAlpha;
        double shadow;
    };
    const Case cases[] = {{true, true, 0.92, 0.36}, {false, true, 0.94, 0.16}, {true, false, 1, 0}, {false, false, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dark " << c.dark << " backdrop " << c.backdrop);
        AppThemeController::instance().setDark(c.dark);
        test::UiTestWindow ui(QSize(600, 700), QByteArray(R"(
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title
Item {
    readonly property color surface: AppColors.dialog
    anchors.fill: parent
    TitleRatingSheet { objectName: "sheet"; overBackdrop: )") + (c.backdrop ? "true" : "false") + R"( }
})");
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        QQuickItem* sheet = findItem(ui.window.contentItem(), QStringLiteral("sheet"));
        ASSERT_TRUE(sheet);
        QMetaObject::invokeMethod(sheet, "open");
        const auto* panel = sheet->property("panelItem").value<QQuickItem*>();
        ASSERT_TRUE(panel);
        const QColor fill = panel->property("color").value<QColor>();
        EXPECT_NEAR(fill.alphaF(), c.fillAlpha, 0.01);
        if (!c.backdrop) {
            EXPECT_EQ(fill, ui.root->property("surface").value<QColor>());
            EXPECT_NE(fill, QColor(c.dark ? "#0F1D34" : "#F8FBFF")) << "the theme's sheet surface, not the palette";
        }
        QQuickItem* shadow = findItem(sheet, QStringLiteral("titleSheetShadow"));
        ASSERT_TRUE(shadow);
        EXPECT_EQ(shadow->isVisible(), c.shadow > 0);
        EXPECT_NEAR(shadow->property("shadowOpacity").toDouble(), c.shadow, 0.001);
        if (c.shadow > 0) {
            EXPECT_EQ(shadow->property("blurRadius").toDouble(), 28);
            EXPECT_EQ(shadow->property("offsetY").toDouble(), 14);
        }
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
    AppThemeController::instance().setDark(false);
}

// The comments sheet of a phone held sideways: over an app backdrop its
// barrier is black at 58 % (dark) or 40 % (light) and the card casts two
// shadows; elsewhere the app's own sheet barrier and no shadow.
TEST_F(TitleActionsViewTest, CommentsSheetBarrierAndShadowsFollowTheBackdrop) {
    struct Case {
        bool dark;
        bool backdrop;
        double barrier;
    };
    const Case cases[] = {{true, true, 0.58}, {false, true, 0.40}, {true, false, 0.5}, {false, false, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dark " << c.dark << " backdrop " << c.backdrop);
        AppThemeController::instance().setDark(c.dark);
        test::UiTestWindow ui(QSize(900, 420), QByteArray(R"(
import QtQuick
import Quorvinel.Shell.Title
Item {
    anchors.fill: parent
    TitleCommentsFullSheet { objectName: "sheet"; backdrop: )") + (c.backdrop ? "true" : "false") + R"( }
})");
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        QObject* sheet = ui.root->findChild<QObject*>(QStringLiteral("sheet"));
        ASSERT_TRUE(sheet);
        QMetaObject::invokeMethod(sheet, "open");
        ASSERT_TRUE(spinUntil([&] { return sheet->property("opened").toBool(); }));
        QQuickItem* barrier = findItem(ui.window.contentItem(), QStringLiteral("anime-details-comments-sheet-barrier"));
        ASSERT_TRUE(barrier);
        const QColor dim = barrier->property("color").value<QColor>();
        EXPECT_EQ(dim.rgb() & 0xFFFFFF, 0u);
        EXPECT_NEAR(dim.alphaF(), c.barrier, 0.01);
        for (const char* name : {"anime-details-comments-sheet-shadow-far", "anime-details-comments-sheet-shadow-near"}) {
            QQuickItem* shadow = findItem(ui.window.contentItem(), QString::fromLatin1(name));
            ASSERT_TRUE(shadow) << name;
            EXPECT_EQ(shadow->isVisible(), c.backdrop) << name;
        }
        test::spinFor(std::chrono::milliseconds(300));
        test::saveViewShot(ui.window, QStringLiteral("title-comments-sheet-%1-%2")
                                          .arg(c.dark ? QStringLiteral("dark") : QStringLiteral("light"))
                                          .arg(c.backdrop ? QStringLiteral("backdrop") : QStringLiteral("plain")));
        QMetaObject::invokeMethod(sheet, "close");
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
    AppThemeController::instance().setDark(false);
}

TEST_F(TitleActionsViewTest, ListStatusAndWatchOrderSheets) {
    open(QSize(1280, 820));
    EXPECT_TRUE(item("my-list-selected-status"));
    EXPECT_EQ(item("my-list-status-title")->property("text").toString(), "Отложено");
    EXPECT_TRUE(shown("anime-details-release-subscription"));
    EXPECT_TRUE(shown("anime-details-admin-menu"));
    EXPECT_EQ(state->releaseLabel(), "Подписка включена • 3 серия");

    state->openListStatusSheet();
    ASSERT_TRUE(spinUntil([&] { return shown("anime-list-status-sheet"); }));
    ASSERT_TRUE(spinUntil([&] { return item("anime-list-status-option-0") != nullptr; }));
    QMetaObject::invokeMethod(item("anime-list-status-option-0"), "clicked");
    ASSERT_TRUE(spinUntil([&] { return state->listStatus() == 0; }));
    EXPECT_FALSE(shown("anime-list-status-sheet"));
    EXPECT_EQ(sent, QList<int>({0}));
    EXPECT_EQ(toasts.last(), "Аниме удалено из вашего списка");
    ASSERT_TRUE(spinUntil([&] { return shown("my-list-add-cta"); }));

    state->openWatchOrderSheet();
    ASSERT_TRUE(spinUntil([&] { return shown("anime-watch-order-sheet"); }));
    ASSERT_TRUE(spinUntil([&] { return item("anime-watch-order-row-1") != nullptr; }));
    EXPECT_FALSE(shown("anime-watch-order-empty"));
    EXPECT_TRUE(item("anime-watch-order-row-0")->property("current").toBool());
    EXPECT_TRUE(item("anime-watch-order-row-1")->property("tappable").toBool());
    test::saveViewShot(window, QStringLiteral("title-watch-order-sheet"));
    QMetaObject::invokeMethod(item("anime-watch-order-close"), "clicked");
    EXPECT_FALSE(shown("anime-watch-order-sheet"));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The admin menu is made when first asked for, and kept for the next time.
TEST_F(TitleActionsViewTest, TheAdminMenuIsMadeWhenFirstOpened) {
    open(QSize(1280, 820));
    const auto menus = [&] {
        return item("animeDetailsPage")->findChildren<QObject*>(QStringLiteral("anime-details-admin-menu-popup"));
    };
    const auto topRoute = [&] {
        QVariant top;
        QMetaObject::invokeMethod(item("animeDetailsPage"), "isTopRoute", Q_RETURN_ARG(QVariant, top));
        return top.toBool();
    };
    EXPECT_TRUE(topRoute());
    EXPECT_TRUE(menus().isEmpty());
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        QMetaObject::invokeMethod(item("anime-details-admin-menu"), "clicked");
        ASSERT_EQ(menus().size(), 1);
        ASSERT_TRUE(spinUntil([&] { return menus()[0]->property("opened").toBool() && shown("test_push"); }));
        EXPECT_FALSE(topRoute()) << "the open menu lies over the page";
        // Under the button, ending where it ends: whole inside the window.
        const auto scene = [](const QQuickItem* at) { return at->mapRectToScene(QRectF(0, 0, at->width(), at->height())); };
        const QRectF menu = scene(menus()[0]->property("contentItem").value<QQuickItem*>()->parentItem());
        const QRectF button = scene(item("anime-details-admin-menu"));
        EXPECT_NEAR(menu.right(), button.right(), 1);
        EXPECT_NEAR(menu.top(), button.bottom(), 1);
        EXPECT_GE(menu.left(), 0);
        QMetaObject::invokeMethod(menus()[0], "close");
        ASSERT_TRUE(spinUntil([&] { return !menus()[0]->property("visible").toBool(); }));
        EXPECT_TRUE(topRoute());
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(TitleActionsViewTest, TheListStatusIconBoxShadesCornerToCorner) {
    test::UiTestWindow ui(QSize(220, 80), R"(
import QtQuick
import Quorvinel.Shell.Title
Rectangle {
    anchors.fill: parent
    color: "black"
    ListStatusActionButton { x: 10; y: 10; width: 200; height: 60; label: "Смотрю"; statusCode: 6; inList: true }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* box = test::findItem(ui.window.contentItem(), QStringLiteral("mobile-anime-main-list-icon-box"));
    ASSERT_TRUE(box);
    ASSERT_TRUE(test::spinUntil([&] { return box->width() == 37 && box->isVisible(); }));
    const auto colourAt = [&](const QImage& image, QPointF point) {
        return image.pixelColor(box->mapToScene(point).toPoint());
    };
    QImage image;
    ASSERT_TRUE(test::spinUntil([&] {
        image = ui.window.grabWindow();
        return colourAt(image, {18, 23}) != QColor(Qt::black);
    }));
    // Across the top the colour changes, and so it does down the middle.
    EXPECT_NE(colourAt(image, {18, 3}), colourAt(image, {18, 43})) << "the shade runs top to bottom too";
    EXPECT_NE(colourAt(image, {3, 23}), colourAt(image, {34, 23})) << "and left to right";
}

// While a change is sent the button holds a 19 px ring in the status colour,
// and the small tiles keep their icon and label in the middle of the tile.
TEST_F(TitleActionsViewTest, BusyRingAndTileContentFollowTheirStyle) {
    test::UiTestWindow ui(QSize(220, 160), R"(
import QtQuick
import Quorvinel.Shell.Title
Rectangle {
    anchors.fill: parent
    color: "black"
    ListStatusActionButton { x: 10; y: 10; width: 200; height: 60; label: "Просмотрено"; statusCode: 1; inList: true; busy: true }
    TitleActionTile { objectName: "tile"; x: 10; y: 80; width: 80; height: 70; label: "Отзыв"; iconName: "rate_review" }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* ring = test::findItem(ui.window.contentItem(), QStringLiteral("mobile-anime-main-list-busy"));
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->size(), QSizeF(19, 19));
    const QRect box = ring->mapRectToScene(QRectF(0, 0, 19, 19)).toAlignedRect();
    const QColor style(0x44C78A);
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 60;
    };
    ASSERT_TRUE(test::spinUntil([&] {
        const QImage image = ui.window.grabWindow();
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                if (near(image.pixelColor(x, y), style)) return true;
            }
        }
        return false;
    })) << "the ring is drawn in the status colour";

    QQuickItem* tile = test::findItem(ui.window.contentItem(), QStringLiteral("tile"));
    QQuickItem* content = test::findItem(tile, QStringLiteral("title-action-tile-content"));
    ASSERT_TRUE(content);
    const QRectF placed = content->mapRectToItem(tile, QRectF(0, 0, content->width(), content->height()));
    EXPECT_NEAR(placed.center().y(), tile->height() / 2, 1.0);
}

// The statistics' best and worst comments: 34 px tabs, a 2.4 px #8EC5FF
// underline 6 px under the chosen label, and a tap fades the other list in
// over the first fading out.
TEST_F(TitleActionsViewTest, TheCommentsSwitchUnderlinesAndFadesBetweenItsLists) {
    test::UiTestWindow ui(QSize(420, 300), R"(
import QtQuick
import Quorvinel.Shell.Title
Rectangle {
    anchors.fill: parent
    color: "#07121F"
    StatsCommentsSwitcher { objectName: "switcher"; width: 400; best: []; worst: [] }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* content = ui.window.contentItem();
    QQuickItem* tab0 = findItem(content, QStringLiteral("anime-stats-comments-tab-0"));
    QQuickItem* tab1 = findItem(content, QStringLiteral("anime-stats-comments-tab-1"));
    ASSERT_TRUE(tab0 && tab1);
    EXPECT_EQ(tab0->height(), 34);
    const auto part = [](QQuickItem* tab, const char* name) { return findItem(tab, QString::fromLatin1(name)); };
    QQuickItem* line0 = part(tab0, "anime-stats-comments-tab-underline");
    QQuickItem* label0 = part(tab0, "anime-stats-comments-tab-label");
    ASSERT_TRUE(line0 && label0);
    EXPECT_DOUBLE_EQ(line0->height(), 2.4);
    EXPECT_DOUBLE_EQ(line0->y(), label0->y() + label0->height() + 6);
    EXPECT_EQ(line0->width(), 54);
    EXPECT_EQ(label0->property("font").value<QFont>().weight(), 900);
    QQuickItem* best = findItem(content, QStringLiteral("anime-stats-comments-best"));
    QQuickItem* worst = findItem(content, QStringLiteral("anime-stats-comments-worst"));
    ASSERT_TRUE(best && worst);
    EXPECT_EQ(worst->opacity(), 0);

    test::click(ui.window, tab1);
    EXPECT_GT(best->opacity(), 0) << "the first list fades out, it does not vanish";
    ASSERT_TRUE(spinUntil([&] { return worst->opacity() == 1 && best->opacity() == 0 && !best->isVisible(); }));
    ASSERT_TRUE(spinUntil([&] { return part(tab1, "anime-stats-comments-tab-underline")->width() == 54 && line0->width() == 0; }));
    EXPECT_EQ(label0->property("font").value<QFont>().weight(), 800);
    QQuickItem* empty = findItem(content, QStringLiteral("anime-stats-comments-empty"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->property("text").toString(), "Пока нет комментариев с минусовым рейтингом.");
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A theme or genre pill tells its whole label on hover, also without an action.
TEST_F(TitleActionsViewTest, ATaxonomyPillShowsItsLabelOnHover) {
    test::UiTestWindow ui(QSize(320, 200), R"(
import QtQuick
import Quorvinel.Shell.Title
Item {
    anchors.fill: parent
    AnimeTaxonomyChip { objectName: "pill"; x: 20; y: 20; chipData: ({"label": "Повседневность и очень длинное имя жанра"}) }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* pill = findItem(ui.window.contentItem(), QStringLiteral("pill"));
    ASSERT_TRUE(pill);
    const QPointF at = pill->mapToScene(QPointF(pill->width() / 2, pill->height() / 2));
    QMouseEvent move(QEvent::MouseMove, at, at, ui.window.mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
    QGuiApplication::sendEvent(&ui.window, &move);
    // The pill's own label and, once hovered, the tip's (the tip lies in the window's overlay).
    const auto tipShown = [&] {
        return test::shownTexts(ui.window.contentItem()).count(QStringLiteral("Повседневность и очень длинное имя жанра")) >= 2;
    };
    EXPECT_TRUE(spinUntil(tipShown));
}

// The release and metadata panel shades from corner to corner, not only
// from top to bottom.
TEST_F(TitleActionsViewTest, TheReleasePanelShadesCornerToCorner) {
    test::UiTestWindow ui(QSize(440, 440), R"(
import QtQuick
import Quorvinel.Shell.Title
Rectangle {
    anchors.fill: parent
    color: "black"
    TitleReleaseMetaPanel { objectName: "panel"; x: 20; y: 20; width: 400; height: 400 }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* panel = findItem(ui.window.contentItem(), QStringLiteral("panel"));
    ASSERT_TRUE(panel);
    const auto colourAt = [&](const QImage& image, QPointF point) {
        return image.pixelColor(panel->mapToScene(point).toPoint());
    };
    QImage image;
    ASSERT_TRUE(spinUntil([&] {
        image = ui.window.grabWindow();
        return colourAt(image, {200, 200}) != QColor(Qt::black);
    }));
    EXPECT_NE(colourAt(image, {30, 200}), colourAt(image, {370, 200})) << "the shade runs left to right";
    EXPECT_NE(colourAt(image, {200, 30}), colourAt(image, {200, 370})) << "and top to bottom";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(TitleActionsViewTest, ActionBarViews) {
    struct Case {
        int code;
        bool inList;
    };
    for (const Case c : {Case{6, true}, Case{0, false}}) {
        QObject* made = loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/ListStatusActionButton.qml")),
                                    {{QStringLiteral("label"), QStringLiteral("Смотрю")},
                                     {QStringLiteral("secondaryLine"), QStringLiteral("В списках")},
                                     {QStringLiteral("statusCode"), c.code},
                                     {QStringLiteral("inList"), c.inList}});
        ASSERT_TRUE(made) << warnings().toStdString();
        auto* button = qobject_cast<QQuickItem*>(made);
        EXPECT_EQ(button->objectName(), "mobile-anime-main-list-action");
        EXPECT_EQ(button->property("styleColor").value<QColor>().name(), "#4a90ff");
        EXPECT_EQ(button->property("style").toMap().value("icon").toString(),
                  c.code == 6 ? "play_circle_filled" : "add");
    }
    QObject* busy = loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/ListStatusActionButton.qml")),
                                {{QStringLiteral("busy"), true}});
    ASSERT_TRUE(busy);
    EXPECT_TRUE(findItem(qobject_cast<QQuickItem*>(busy), "mobile-anime-main-list-busy")->isVisible());

    QObject* blank = loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/TitleActionTile.qml")),
                                 {{QStringLiteral("label"), QStringLiteral("Оценить")},
                                  {QStringLiteral("iconName"), QStringLiteral("star_border")},
                                  {QStringLiteral("value"), QStringLiteral("   ")}});
    ASSERT_TRUE(blank) << warnings().toStdString();
    EXPECT_FALSE(blank->property("hasValue").toBool());
    EXPECT_FALSE(findItem(qobject_cast<QQuickItem*>(blank), "mobile-anime-rating-value"));
    QObject* rated = loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/TitleActionTile.qml")),
                                 {{QStringLiteral("label"), QStringLiteral("Оценить")},
                                  {QStringLiteral("iconName"), QStringLiteral("star_border")},
                                  {QStringLiteral("value"), QStringLiteral("8.1")}});
    ASSERT_TRUE(rated);
    EXPECT_TRUE(findItem(qobject_cast<QQuickItem*>(rated), "mobile-anime-rating-value"));

    // The add prompt's supporting line needs 236 px and a text scale up to 1.2.
    struct Width {
        double width, scale;
        bool shows;
    };
    for (const Width w : {Width{230, 1, false}, Width{236, 1.3, false}, Width{236, 1.2, true}}) {
        QObject* prompt = loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/ListStatusAddPrompt.qml")),
                                      {{QStringLiteral("textScale"), w.scale}});
        ASSERT_TRUE(prompt);
        qobject_cast<QQuickItem*>(prompt)->setWidth(w.width);
        EXPECT_EQ(prompt->property("showsSupportingText").toBool(), w.shows) << w.width << " " << w.scale;
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

}  // namespace
}  // namespace quorvinel
