#include "core/app_language.h"
#include "core/net/connectivity_probe.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/secure_store.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "core/errors.h"
#include "shell/title/anime_details_page_state.h"
#include "shell/title/anime_stats_screen_state.h"
#include "shell/title/title_tournament_cards.h"
#include "support/fake_clock.h"
#include "support/fresh_services.h"
#include "support/item_places.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/running_animations.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"
#include "title_test_images.h"
#include "support/key_presses.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <deque>
#include <memory>

namespace quorvinel {
namespace {

using test::findItem;
using test::spinFor;
using test::spinUntil;

// A post of the stand-in's information-tab fixtures, its pictures on the
// loopback picture server.
AnimeDetails fixtureTitle(const char* id) {
    QFile file(QStringLiteral(QUORVINEL_STAND_IN_FIXTURES "/title_posts/title_info.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const Json posts = Json::parse(file.readAll().toStdString())["posts"];
    AnimeDetails::Fields f = AnimeDetails::fromSitePost(posts[id]).fields();
    f.poster = test::titleTestImageUrl(QStringLiteral("/poster.png"));
    for (QString& shot : f.screenshots) {
        shot = test::titleTestImageUrl(shot.contains(QLatin1String("missing")) ? QStringLiteral("/missing.png")
                                                                             : QStringLiteral("/shot.png"));
    }
    for (AnimeCharacter& character : f.characters) character.imageUrl = test::titleTestImageUrl(QStringLiteral("/c.png"));
    return AnimeDetails(f);
}

// 2 days, 14:25:36 before the fixture's next episode (2031-01-01 00:00 UTC).
QDateTime beforeNextEpisode() {
    return QDateTime::fromSecsSinceEpoch(1924992000 - (2 * 86400 + 14 * 3600 + 25 * 60 + 36)).toLocalTime();
}

class AnimeInfoTabViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        AppReachability::instance().publish(AppReachabilityStatus::Online);
        AnimeDetailsPageServices& s = AnimeDetailsPageServices::instance();
        s.retainConnectivity = [] {};
        s.releaseConnectivity = [] {};
        s.checkConnectivity = [] { return Task<bool>::fromValue(true); };
        s.loadCategoryNames = [this] { return names.task(); };
        s.recordView = [](qint64) {};
        // The rating is not asked of any server here.
        s.fetchRatingState = [](qint64, qint64) { return Task<Json>::fromValue(Json::object()); };
        s.fetchAnime = [](qint64) { return Task<std::optional<AnimeDetails>>::fromValue(std::nullopt); };
        s.openCategory = [this](QQuickItem*, qint64 id, QString name) { opened << QStringLiteral("%1 %2").arg(id).arg(name); };
        followAppLanguage(loader.engine());
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override {
        route.reset();
        // The picture cache's delayed save runs on the test clock: let it run
        // while the clock lives.
        test::settleTitlePictureCache(clock);
        AnimeDetailsPageServices::resetForTesting();
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }

    void open(const AnimeDetails& title, QSize size) {
        AppSettings::instance().setUiMode(AppUiMode::Desktop);
        window.resize(size);
        window.show();
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/AnimeTitleRoute.qml")));
        route.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("anime"), QVariant::fromValue(title)}, {QStringLiteral("initialTab"), 0}})));
        ASSERT_TRUE(route) << component.errorString().toStdString();
        route->setParentItem(window.contentItem());
        route->setSize(QSizeF(size));
        ASSERT_TRUE(spinUntil([&] { return item("anime-details-tablet-info-scroll") != nullptr; }));
        state = item("animeDetailsPage")->findChild<AnimeDetailsPageState*>(QStringLiteral("animeDetailsPageState"));
        ASSERT_TRUE(state);
    }
    QQuickItem* item(const QString& name) { return findItem(window.contentItem(), name); }
    // The first item of that name that is on screen, with a size.
    QQuickItem* visibleItem(const QString& name, QQuickItem* from = nullptr) {
        QQuickItem* root = from ? from : window.contentItem();
        if (!root || !root->isVisible()) return nullptr;
        if (root->objectName() == name && root->width() > 0 && root->height() > 0) return root;
        for (QQuickItem* child : root->childItems())
            if (QQuickItem* found = visibleItem(name, child)) return found;
        return nullptr;
    }
    // Popups live on the window's overlay, a child of the content item.
    QQuickItem* findOverlay(const QString& name) { return item(name); }
    bool shown(const QString& name) {
        QQuickItem* found = item(name);
        return found && found->isVisible() && found->width() > 0 && found->height() > 0;
    }
    // The fixture's missing screenshot answers 404 on purpose; its image warning is expected.
    QString warnings() const {
        QStringList out;
        for (const QString& w : loader.warnings())
            if (!(w.contains(QLatin1String("missing.png")) && w.contains(QLatin1String("404")))) out << w;
        return out.join(QLatin1Char('\n'));
    }
    QStringList genreLabels() const {
        QStringList out;
        for (const TaxonomyChip& chip : state->taxonomy().genres) out << chip.label;
        return out;
    }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    test::FakeClock clock{beforeNextEpisode()};
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> route;
    AnimeDetailsPageState* state = nullptr;
    Completer<QHash<qint64, QString>> names;
    QStringList opened;
};

TEST_F(AnimeInfoTabViewTest, WideLayoutInBothThemes) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppThemeController::instance().setDark(dark);
        open(fixtureTitle("9105"), QSize(1280, 820));
        for (const char* key : {"anime-details-tablet-info-scroll", "anime-poster-view", "anime-list-status-card",
                                "anime-release-meta-panel", "anime-release-split-layout", "anime-release-countdown",
                                "anime-release-metadata-stack", "anime-meta-chip-year", "anime-meta-chip-type-2",
                                "anime-theme-carousel", "anime-genre-carousel", "anime-watch-order-button",
                                "anime-details-windows-left-people-section", "anime-description-block"}) {
            EXPECT_TRUE(shown(QString::fromLatin1(key))) << key;
        }
        // Four chips and a release ahead in 892 px: the countdown beside the stacked chips.
        EXPECT_FALSE(shown("anime-release-metadata-wrap"));
        EXPECT_FALSE(shown("anime-category-tabs"));
        EXPECT_DOUBLE_EQ(item("anime-poster-frame")->width(), 340);
        EXPECT_DOUBLE_EQ(item("anime-poster-frame")->height(), 510);
        EXPECT_DOUBLE_EQ(item("anime-poster-frame")->property("radius").toDouble(), 16);
        EXPECT_TRUE(findItem(item("anime-poster-frame"), QStringLiteral("roundedClipContent")))
            << "the poster is clipped to the frame's rounded corners";
        const QString cells = item("anime-release-countdown-cells")->childItems().size() >= 4
                                  ? QStringLiteral("ok") : QStringLiteral("missing");
        EXPECT_EQ(cells, "ok");
        EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
        route.reset();
    }
}

// The release panel makes only the countdown and the themes' and genres'
// form its layout shows, and the tournaments' panel only for a title with
// cards: made hidden, the other forms were half of the Инфо tab.
TEST_F(AnimeInfoTabViewTest, TheReleasePanelMakesOnlyWhatItsLayoutShows) {
    const struct {
        const char* title;
        const char* shows;
    } cases[] = {
        {"9105", "anime-release-split-layout"},
        {"9106", "anime-release-metadata-wrap"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        open(fixtureTitle(c.title), QSize(1280, 820));
        ASSERT_TRUE(shown(QString::fromLatin1(c.shows)));
        QQuickItem* panel = item("anime-release-meta-panel");
        ASSERT_TRUE(panel);
        // By type: a form made aside carried no key.
        test::visitObjectsBelow(panel, [&](QObject* at) {
            auto* made = qobject_cast<QQuickItem*>(at);
            const QString type = QString::fromLatin1(at->metaObject()->className());
            for (const char* form : {"AnimeReleaseCountdown_", "TaxonomyColumnsView_", "AnimeTaxonomyTabsCard_",
                                     "AnimeTaxonomySection_"}) {
                if (made && type.startsWith(QLatin1String(form)))
                    EXPECT_TRUE(made->isVisible()) << form << " made but hidden";
            }
        });
        EXPECT_FALSE(item("anime-tournament-panel")) << "a title without cards";
        route.reset();
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A page made hidden keeps the layout of its release panel: the taxonomy
// rows' titles and tab bars were as wide as the arrows' visibility left them,
// so they widened while hidden and narrowed again as the page showed.
TEST_F(AnimeInfoTabViewTest, AHiddenPageKeepsItsReleasePanelLayout) {
    open(fixtureTitle("9110"), QSize(1280, 820));
    names.complete({});
    ASSERT_TRUE(spinUntil([&] { return visibleItem("anime-theme-carousel-controls") != nullptr; }));
    spinFor(std::chrono::milliseconds(300));
    const test::ItemPlaces places(item("anime-release-meta-panel"));
    for (const bool visible : {false, true}) {
        SCOPED_TRACE(visible ? "shown again" : "hidden");
        route->setVisible(visible);
        EXPECT_EQ(places.moved(), QStringList());
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(AnimeInfoTabViewTest, CategoryNamesRelabelChipsOnce) {
    open(fixtureTitle("9105"), QSize(1280, 820));
    EXPECT_EQ(genreLabels(), (QStringList{"Категория 22", "Категория 24"}));
    const int builds = state->taxonomyBuildCount();
    EXPECT_EQ(state->taxonomy().metaChips.value(0).categoryId, std::nullopt);
    clock.advance(std::chrono::seconds(60));  // the page's tick rebuilds; the record is the same
    spinFor(std::chrono::milliseconds(20));
    EXPECT_EQ(state->taxonomyBuildCount(), builds);

    names.complete({{22, "Для детей"}, {24, "История"}, {340, "2024"}});
    ASSERT_TRUE(spinUntil([&] { return genreLabels() == QStringList{"Для детей", "История"}; }));
    EXPECT_EQ(state->taxonomyBuildCount(), builds + 1);
    EXPECT_EQ(state->taxonomy().metaChips.value(0).categoryId, std::optional<qint64>(340));
    // The views show the new names.
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem* pill = item("anime-genre-carousel-pill-0");
        return pill && pill->childItems().value(0) &&
               pill->childItems().value(0)->property("text").toString() == "Для детей";
    }));
    state->openCategory(340, QStringLiteral("2024"));
    EXPECT_EQ(opened, QStringList{"340 2024"});
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The chips that open a category are Tab stops with a mark; Enter or Space
// opens the category as a tap does.
TEST_F(AnimeInfoTabViewTest, CategoryChipsTakeTabWithAMarkAndOpenByEnterOrSpace) {
    open(fixtureTitle("9105"), QSize(1280, 820));
    names.complete({{22, "Для детей"}, {24, "История"}, {340, "2024"}});
    ASSERT_TRUE(spinUntil([&] { return genreLabels() == QStringList{"Для детей", "История"}; }));
    const auto key = [&](Qt::Key which) { test::pressKey(window, which); };
    QQuickItem* first = nullptr;
    QQuickItem* second = nullptr;
    QQuickItem* year = nullptr;
    // The rows make their chips when they are next laid out.
    ASSERT_TRUE(spinUntil([&] {
        first = visibleItem("anime-genre-carousel-pill-0");
        second = visibleItem("anime-genre-carousel-pill-1");
        year = visibleItem("anime-meta-chip-year");
        return first && second && year;
    }));
    ASSERT_TRUE(spinUntil([&] { return year->property("tappable").toBool(); }));
    for (QQuickItem* chip : {year, first}) {
        const QImage rest = window.grabWindow();
        chip->forceActiveFocus(Qt::TabFocusReason);
        const QRect around =
            chip->mapRectToScene(QRectF(-4, -4, chip->width() + 8, chip->height() + 8)).toAlignedRect();
        EXPECT_NE(window.grabWindow().copy(around), rest.copy(around)) << "no mark on " << chip->objectName().toStdString();
    }
    key(Qt::Key_Return);
    key(Qt::Key_Tab);
    ASSERT_TRUE(second->hasActiveFocus()) << "Tab does not go on to the next chip";
    key(Qt::Key_Space);
    year->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Enter);
    EXPECT_EQ(opened, (QStringList{"22 Для детей", "24 История", "340 2024"}));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(AnimeInfoTabViewTest, InlineCommentsComeWithTheScroll) {
    open(fixtureTitle("9105"), QSize(1280, 360));
    ASSERT_TRUE(spinUntil([&] { return item("anime-details-inline-comments") != nullptr; }));
    QQuickItem* scroll = item("anime-details-tablet-info-scroll");
    ASSERT_TRUE(spinUntil([&] { return scroll->property("contentHeight").toDouble() > 700; }));
    scroll->setProperty("contentY", scroll->property("contentHeight").toDouble() - scroll->height());
    clock.advance(std::chrono::milliseconds(220));
    ASSERT_TRUE(spinUntil([&] { return item("anime-details-inline-comments-content") != nullptr; }));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(AnimeInfoTabViewTest, AnimeInfoTabShot) {
    AppThemeController::instance().setDark(true);
    open(fixtureTitle("9105"), QSize(1280, 820));
    names.complete({{22, "Для детей"}, {24, "История"}, {340, "2024"}});
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem* poster = item("animeInfoPoster");
        return poster && poster->property("ready").toBool();
    }));
    spinFor(std::chrono::milliseconds(300));
    test::saveViewShot(window, QStringLiteral("title-info-wide"));

    // A film without a next episode: no countdown, the chips wrapped.
    route.reset();
    open(fixtureTitle("9106"), QSize(1280, 820));
    EXPECT_FALSE(shown("anime-release-countdown"));
    EXPECT_TRUE(shown("anime-release-metadata-wrap"));
    EXPECT_FALSE(shown("anime-release-split-layout"));
    // Each wrapped pill holds its icon and label, inside the wrap, beside the others.
    QQuickItem* wrapBox = item("anime-release-metadata-wrap");
    (void)window.grabWindow();  // the wrap places its pills when the window is drawn
    QList<QRectF> pills;
    for (QQuickItem* flow : wrapBox->childItems()) {
        for (QQuickItem* pill : flow->childItems()) {
            if (!pill->objectName().startsWith(QStringLiteral("anime-meta-chip-"))) continue;
            const QRectF box = pill->mapRectToItem(wrapBox, QRectF(0, 0, pill->width(), pill->height()));
            EXPECT_GT(pill->width(), 40) << pill->objectName().toStdString();
            EXPECT_GE(box.left(), 0) << pill->objectName().toStdString();
            EXPECT_LE(box.right(), wrapBox->width()) << pill->objectName().toStdString();
            for (const QRectF& other : std::as_const(pills)) EXPECT_FALSE(box.intersects(other));
            pills << box;
        }
    }
    EXPECT_GE(pills.size(), 2);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The complete title of the media views: the rows overflow, the people
// section shows its twelve characters, a screenshot opens the viewer.
// Off: the characters now show (the people section picks its tab once it has
// both lists), but inside the wide page title 9110's theme row is not shown
// as "anime-theme-section"; left for the taxonomy views.
TEST_F(AnimeInfoTabViewTest, TitleMediaShots) {
    AppThemeController::instance().setDark(true);
    open(fixtureTitle("9110"), QSize(1280, 820));
    // Twelve pictures in the fixture; the title's reader leaves out the one without a name.
    ASSERT_EQ(state->currentAnime().characters().size(), 11);
    // The reader keeps each picture once and not the poster: five and the missing one.
    ASSERT_EQ(state->currentAnime().screenshots().size(), 6);
    names.complete({});
    ASSERT_TRUE(spinUntil([&] {
        clock.advance(std::chrono::milliseconds(220));
        return item("anime-character-avatar-0") != nullptr;
    }));
    // Look for the rows on screen.
    ASSERT_TRUE(visibleItem("anime-theme-carousel"));
    EXPECT_TRUE(visibleItem("anime-theme-section"));
    ASSERT_TRUE(spinUntil([&] { return visibleItem("anime-theme-carousel-controls") != nullptr; }));
    // The encoded name reads as plain text.
    QQuickItem* section = item("anime-people-section");
    ASSERT_TRUE(section);
    spinFor(std::chrono::milliseconds(300));
    test::saveViewShot(window, QStringLiteral("title-media-wide"));

    QMetaObject::invokeMethod(section, "_openGallery", Q_ARG(QVariant, 5), Q_ARG(QVariant, false));
    ASSERT_TRUE(spinUntil([&] { return findOverlay("anime-gallery-viewer") != nullptr; }));
    QQuickItem* viewer = findOverlay("anime-gallery-viewer");
    ASSERT_TRUE(viewer);
    EXPECT_EQ(findItem(viewer, QStringLiteral("anime-gallery-counter"))->property("text").toString(), "6/6");
    QMetaObject::invokeMethod(viewer, "_showPrevious");
    ASSERT_TRUE(spinUntil([&] { return viewer->property("currentIndex").toInt() == 4; }));
    spinFor(std::chrono::milliseconds(400));
    test::saveViewShot(window, QStringLiteral("title-gallery-viewer"));
    QMetaObject::invokeMethod(viewer, "closeRequested");
    ASSERT_TRUE(spinUntil([&] { return findOverlay("anime-gallery-viewer") == nullptr; }));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The stand-in's tournament cards of a title, their pictures from the
// loopback picture server.
TitleTournamentCards standInTournamentCards() {
    QFile file(QStringLiteral(QUORVINEL_STAND_IN_FIXTURES "/getAnimePostTournamentCards.json"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const Json fixture = Json::parse(file.readAll().toStdString());
    TitleTournamentCards record = parseTitleTournamentCards(fixture["cases"][0]["reply"]["result"]);
    for (TitleTournamentCard& card : record.cards) {
        card.entryImage = test::titleTestImageUrl(QStringLiteral("/poster.png"));
        for (Json& preview : card.previewEntries) preview["image"] = test::titleTestImageUrl(QStringLiteral("/poster.png")).toStdString();
        for (Json& opponent : card.defeatedOpponents)
            if (opponent.contains("opponent_image")) opponent["opponent_image"] = test::titleTestImageUrl(QStringLiteral("/poster.png")).toStdString();
    }
    for (CharacterTournamentHonour& honour : record.honours) honour.characterImage = test::titleTestImageUrl(QStringLiteral("/c.png"));
    return record;
}

// The Инфо tab with the title's tournaments panel (the stand-in's cards) and
// the characters' honours under their strip.
TEST_F(AnimeInfoTabViewTest, TitleTournamentsShot) {
    AppThemeController::instance().setDark(true);
    const TitleTournamentCards record = standInTournamentCards();
    ASSERT_FALSE(record.cards.empty());
    AnimeDetailsPageServices::instance().loadTournamentCards = [record](qint64) {
        return Task<TitleTournamentCards>::fromValue(record);
    };
    QStringList tournaments;
    AnimeDetailsPageServices::instance().openTournament = [&](QQuickItem*, qint64 id, int round, qint64 entry,
                                                              qint64 post) {
        tournaments << QStringLiteral("%1 %2 %3 %4").arg(id).arg(round).arg(entry).arg(post);
    };
    open(fixtureTitle("9105"), QSize(1280, 820));
    names.complete({});
    ASSERT_TRUE(spinUntil([&] { return shown("anime-tournament-panel"); }));
    EXPECT_EQ(item("anime-tournament-panel-title")->property("text").toString(), "Активный турнир");
    EXPECT_TRUE(shown("anime-tournament-page-counter"));
    {
        // The position pill: the palette's secondary text in its first accent,
        // fainter on the light palette.
        QQuickItem* pill = item("anime-tournament-page-counter");
        const QVariantMap tones = pill->property("tones").toMap();
        const bool dark = tones.value("dark").toBool();
        const QColor fill = pill->property("color").value<QColor>();
        const QColor border = pill->property("border").value<QObject*>()->property("color").value<QColor>();
        EXPECT_NEAR(fill.alphaF(), dark ? 0.12 : 0.08, 0.005);
        EXPECT_NEAR(border.alphaF(), dark ? 0.26 : 0.20, 0.005);
        EXPECT_EQ(fill.rgb(), tones.value("accentStart").value<QColor>().rgb());
        EXPECT_EQ(pill->findChild<QQuickItem*>("tournamentPositionPillText")->property("color").value<QColor>(),
                  tones.value("secondaryText").value<QColor>());
        // The trophy: a corner-to-corner gradient and a glow of the middle accent at 35 %.
        QQuickItem* trophy = item("anime-tournament-trophy");
        ASSERT_TRUE(trophy);
        QQuickItem* gradient = trophy->findChild<QQuickItem*>("tournamentTrophyGradient");
        QQuickItem* glow = trophy->findChild<QQuickItem*>("tournamentTrophyGlow");
        ASSERT_TRUE(gradient && glow);
        EXPECT_EQ(gradient->property("end").toPointF(), QPointF(56, 56));
        const QColor glowColor = glow->property("color").value<QColor>();
        EXPECT_EQ(glowColor.rgb(), tones.value("accentMiddle").value<QColor>().rgb());
        EXPECT_NEAR(glowColor.alphaF(), 0.35, 0.005);
    }
    EXPECT_TRUE(shown("anime-tournament-pager"));
    ASSERT_TRUE(shown("anime-tournament-vote-9001"));
    EXPECT_TRUE(item("anime-tournament-vote-9001")->property("active").toBool());
    EXPECT_EQ(item("anime-tournament-dial-value-9001")->property("text").toString(), "5ч 01м")
        << "the round's end less the reply's server time";
    QObject* carousel = item("anime-details-tournament-section")->property("carouselState").value<QObject*>();
    ASSERT_TRUE(carousel);
    EXPECT_EQ(carousel->property("visibleCount").toInt(), 4);
    QMetaObject::invokeMethod(carousel, "selectPage", Q_ARG(int, 1));
    ASSERT_TRUE(spinUntil([&] { return shown("anime-tournament-card-9003"); }));
    EXPECT_EQ(item("anime-tournament-panel-title")->property("text").toString(), "Турнир на паузе");
    EXPECT_FALSE(item("anime-tournament-vote-9003")->property("active").toBool()) << "paused: no vote";
    QMetaObject::invokeMethod(carousel, "selectPage", Q_ARG(int, 0));
    QMetaObject::invokeMethod(item("anime-details-tournament-section"), "openCard",
                              Q_ARG(QVariant, carousel->property("selectedCard")));
    EXPECT_EQ(tournaments, QStringList{"9001 0 3000 9105"});
    {
        QQuickItem* scroll = item("anime-details-tablet-info-scroll");
        QQuickItem* content = scroll->property("contentItem").value<QQuickItem*>();
        ASSERT_TRUE(spinUntil([&] { return shown("anime-tournament-card-9001"); }));
        scroll->setProperty("contentY", std::max(0.0, item("anime-tournament-panel")->mapToItem(content, QPointF()).y() - 40));
        spinFor(std::chrono::milliseconds(300));
        test::saveViewShot(window, QStringLiteral("title-tournament-card"));
        scroll->setProperty("contentY", 0);
    }

    // The honours come with the people section once it is near the view.
    QQuickItem* scroll = item("anime-details-tablet-info-scroll");
    const bool honoursShown = spinUntil([&] {
        clock.advance(std::chrono::milliseconds(220));
        return shown("anime-people-character-honors");
    });
    EXPECT_EQ(state->characterHonours().size(), 29);
    const QPointF panelTop = item("anime-tournament-panel")->mapToItem(scroll->property("contentItem").value<QQuickItem*>(), QPointF());
    const QPointF gridTop = item("anime-people-character-honors")->mapToItem(scroll->property("contentItem").value<QQuickItem*>(), QPointF());
    // The panel's top and the honours' first rows in one view.
    scroll->setProperty("contentY", std::max(0.0, std::min(panelTop.y() - 100, gridTop.y() - 520)));
    spinFor(std::chrono::milliseconds(300));
    test::saveViewShot(window, QStringLiteral("title-tournaments"));
    EXPECT_TRUE(honoursShown);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The cards come after the tab shows (as from the network): the panel shows
// and hides with them, and its visibility, which the carousel is told, sets
// off no binding loop.
TEST_F(AnimeInfoTabViewTest, TournamentsArrivingLaterShowThePanelWithoutABindingLoop) {
    AppThemeController::instance().setDark(true);
    QFile file(QStringLiteral(QUORVINEL_STAND_IN_FIXTURES "/getAnimePostTournamentCards.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Json fixture = Json::parse(file.readAll().toStdString());
    const TitleTournamentCards record = parseTitleTournamentCards(fixture["cases"][0]["reply"]["result"]);
    std::deque<Completer<TitleTournamentCards>> loads;
    AnimeDetailsPageServices::instance().loadTournamentCards = [&loads](qint64) {
        loads.emplace_back();
        return loads.back().task();
    };
    open(fixtureTitle("9105"), QSize(1280, 820));
    names.complete({});
    ASSERT_TRUE(spinUntil([&] { return !loads.empty(); }));
    QQuickItem* section = item("anime-details-tournament-section");
    ASSERT_TRUE(section);
    EXPECT_FALSE(section->isVisible()) << "no cards yet";
    loads.front().complete(record);
    ASSERT_TRUE(spinUntil([&] { return shown("anime-tournament-panel"); }));
    QObject* carousel = section->property("carouselState").value<QObject*>();
    ASSERT_TRUE(carousel);
    EXPECT_TRUE(carousel->property("shown").toBool());
    EXPECT_EQ(carousel->property("visibleCount").toInt(), 4);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// Paging the tournaments cross-fades the cards: the one left fades out under
// the one chosen, which fades in.
TEST_F(AnimeInfoTabViewTest, PagingTheTournamentsCrossFadesTheCards) {
    const TitleTournamentCards record = standInTournamentCards();
    ASSERT_FALSE(record.cards.empty());
    AnimeDetailsPageServices::instance().loadTournamentCards = [record](qint64) {
        return Task<TitleTournamentCards>::fromValue(record);
    };
    open(fixtureTitle("9105"), QSize(1280, 820));
    names.complete({});
    ASSERT_TRUE(spinUntil([&] { return shown("anime-tournament-card-9001"); }));
    EXPECT_FALSE(shown("anime-tournament-card-leaving")) << "nothing fades at rest";
    QObject* carousel = item("anime-details-tournament-section")->property("carouselState").value<QObject*>();
    ASSERT_TRUE(carousel);
    QMetaObject::invokeMethod(carousel, "selectPage", Q_ARG(int, 1));
    QQuickItem* leaving = item("anime-tournament-card-leaving");
    QQuickItem* chosen = item("anime-tournament-card-9003");
    ASSERT_TRUE(leaving && chosen);
    EXPECT_TRUE(leaving->isVisible());
    EXPECT_EQ(leaving->property("card").toMap().value("tournamentId").toLongLong(), 9001);
    EXPECT_LT(chosen->opacity(), 1.0) << "the chosen card fades in";
    ASSERT_TRUE(spinUntil([&] { return !leaving->isVisible() && chosen->opacity() == 1.0; }));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

class InfoBlockViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        resetServicesForTesting();
        followAppLanguage(loader.engine());
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        window.resize(600, 400);
        window.show();
    }
    QQuickItem* load(const char* file, const QVariantMap& properties, double width) {
        auto* made = qobject_cast<QQuickItem*>(
            loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/%1").arg(QLatin1String(file))), properties));
        EXPECT_TRUE(made) << file;
        if (!made) return nullptr;
        made->setParentItem(window.contentItem());
        made->setWidth(width);
        return made;
    }
    QQuickItem* item(QQuickItem* root, const char* name) { return findItem(root, QString::fromLatin1(name)); }
    QString warnings() const { return loader.warnings().join(QLatin1Char('\n')); }

    test::FakeClock clock;
    test::QmlTestLoader loader;
    QQuickWindow window;
};

TEST_F(InfoBlockViewTest, DeferredBlockIsBuiltOnlyWhenScrolledNear) {
    QQmlComponent component(&loader.engine());
    component.setData(R"(
        import QtQuick
        import Quorvinel.Core.Ui
        Flickable {
            width: 600; height: 400
            contentHeight: 2000
            LazyRevealBuilder {
                objectName: "deferred"
                y: 1200; width: 600
                placeholderHeight: 140
                revealMargin: 320
                builder: Component { Item { objectName: "deferredContent"; implicitHeight: 300 } }
            }
        })", QUrl(QStringLiteral("qrc:/deferred_test.qml")));
    std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(view) << component.errorString().toStdString();
    view->setParentItem(window.contentItem());
    QQuickItem* box = item(view.get(), "deferred");
    spinFor(std::chrono::milliseconds(50));  // the first frame's check
    clock.advance(std::chrono::milliseconds(660));
    EXPECT_FALSE(item(view.get(), "deferredContent"));
    EXPECT_DOUBLE_EQ(box->height(), 140);

    view->setProperty("contentY", 450);  // 1200 - 450 = 750 ≤ 400 + 320? not yet
    clock.advance(std::chrono::milliseconds(220));
    EXPECT_FALSE(item(view.get(), "deferredContent"));
    view->setProperty("contentY", 500);  // 700 ≤ 720: near
    clock.advance(std::chrono::milliseconds(220));
    ASSERT_TRUE(item(view.get(), "deferredContent"));
    EXPECT_DOUBLE_EQ(box->height(), 300);
    view->setProperty("contentY", 0);  // once built, it stays
    clock.advance(std::chrono::milliseconds(440));
    EXPECT_TRUE(item(view.get(), "deferredContent"));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// Over the app's backdrop a block of the tab lies on a card with a soft
// shadow, 10 down and 6 in from its sides; away from it the block has neither.
TEST_F(InfoBlockViewTest, SectionCardCastsItsShadowOnlyOverTheBackdrop) {
    struct Case {
        bool dark;
        bool backdrop;
        double shadow;
    };
    const Case cases[] = {{true, true, 0.26}, {false, true, 0.10}, {true, false, 0}, {false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dark " << c.dark << " backdrop " << c.backdrop);
        AppThemeController::instance().setDark(c.dark);
        const QByteArray card = R"(TitleSectionCard { objectName: "card"; width: 300; Item { height: 80 } })";
        QQmlComponent component(&loader.engine());
        component.setData(QByteArray(R"(
            import QtQuick
            import Quorvinel.Core.Ui
            import Quorvinel.Shell.Title
            Item {
                width: 400; height: 300
                )") + (c.backdrop ? QByteArray(R"(AppBackdropScope { width: 400; height: 300; picture: "x.webp"; )") + card + "}"
                                  : card) + "}",
                          QUrl(QStringLiteral("qrc:/section_card_test.qml")));
        std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(view) << component.errorString().toStdString();
        view->setParentItem(window.contentItem());
        QQuickItem* framed = item(view.get(), "card");
        ASSERT_TRUE(framed);
        EXPECT_EQ(framed->property("framed").toBool(), c.backdrop);
        QQuickItem* shadow = item(framed, "title-section-card-backdrop-shadow");
        ASSERT_TRUE(shadow);
        EXPECT_EQ(shadow->isVisible(), c.shadow > 0);
        if (c.shadow > 0) {
            EXPECT_NEAR(shadow->property("shadowOpacity").toDouble(), c.shadow, 0.001);
            EXPECT_DOUBLE_EQ(shadow->property("blurRadius").toDouble(), 22);
            EXPECT_DOUBLE_EQ(shadow->property("offsetY").toDouble(), 10);
            // Spread −6: the shadow's shape is 6 smaller on every side.
            EXPECT_DOUBLE_EQ(shadow->x(), 6);
            EXPECT_DOUBLE_EQ(shadow->y(), 6);
            EXPECT_DOUBLE_EQ(shadow->width(), framed->width() - 12);
            EXPECT_DOUBLE_EQ(shadow->height(), framed->height() - 12);
            EXPECT_DOUBLE_EQ(shadow->property("cornerRadius").toDouble(), 22 - 6);
        }
        EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
    }
    AppThemeController::instance().setDark(false);
}

TEST_F(InfoBlockViewTest, GroupBadgeWithoutATitleTakesNoSpace) {
    QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Core/Ui/UserGroupBadge.qml")));
    for (const auto& [title, empty] : std::initializer_list<std::pair<QString, bool>>{
             {QStringLiteral("   "), true}, {QString(), true}, {QStringLiteral("Администраторы"), false},
             {QString(300, u'я'), false}}) {
        std::unique_ptr<QQuickItem> badge(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"groupTitle", title}})));
        ASSERT_TRUE(badge) << component.errorString().toStdString();
        badge->setParentItem(window.contentItem());
        EXPECT_EQ(badge->implicitWidth() == 0 && badge->implicitHeight() == 0, empty) << title.toStdString();
        EXPECT_LE(badge->implicitWidth(), 200);  // a long title is cut, on one line
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The caller's padding lies above and below the label, its horizontal
// padding before and after it; a badge laid out narrower than its title
// cuts the title inside the pill.
TEST_F(InfoBlockViewTest, GroupBadgeKeepsTheCallersPaddingAndWidth) {
    QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Core/Ui/UserGroupBadge.qml")));
    struct Case {
        QVariantMap properties;
        double across, above;
    };
    const Case cases[] = {
        {{}, 6, 3},
        {{{"padding", 5}}, 6, 5},
        {{{"padding", 3}, {"horizontalPadding", 7}}, 7, 3},
    };
    for (const Case& c : cases) {
        QVariantMap properties = c.properties;
        properties.insert("groupTitle", QStringLiteral("Администраторы"));
        std::unique_ptr<QQuickItem> badge(qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties)));
        ASSERT_TRUE(badge) << component.errorString().toStdString();
        badge->setParentItem(window.contentItem());
        QQuickItem* label = item(badge.get(), "user-group-badge-label");
        ASSERT_TRUE(label);
        EXPECT_DOUBLE_EQ(badge->implicitWidth(), label->implicitWidth() + 2 * c.across) << c.across;
        EXPECT_DOUBLE_EQ(badge->implicitHeight(), label->implicitHeight() + 2 * c.above) << c.above;
    }
    std::unique_ptr<QQuickItem> narrow(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{"groupTitle", QStringLiteral("Очень длинное название группы")}})));
    ASSERT_TRUE(narrow);
    narrow->setParentItem(window.contentItem());
    narrow->setWidth(80);
    QQuickItem* label = item(narrow.get(), "user-group-badge-label");
    ASSERT_TRUE(label);
    EXPECT_LE(label->width(), 80 - 2 * 6);
    EXPECT_TRUE(label->property("truncated").toBool());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(InfoBlockViewTest, DescriptionFoldsAfter160Units) {
    for (const auto& [text, toggle, empty] : std::initializer_list<std::tuple<QString, bool, bool>>{
             {QString(160, u'а'), false, false}, {QString(161, u'а'), true, false}, {QStringLiteral("   "), false, true}}) {
        QQuickItem* block = load("AnimeDescriptionBlock.qml", {{"text", text}}, 500);
        ASSERT_TRUE(block);
        EXPECT_EQ(item(block, "anime-description-toggle")->isVisible(), toggle) << text.size();
        EXPECT_EQ(item(block, "anime-description-empty")->isVisible(), empty) << text.size();
    }
    QQuickItem* longer = load("AnimeDescriptionBlock.qml", {{"text", QString(400, u'а').replace(7, 1, u' ')}}, 300);
    QQuickItem* body = item(longer, "animeInfoDescription");
    const double folded = body->height();
    QMetaObject::invokeMethod(item(longer, "anime-description-toggle"), "clicked");
    EXPECT_TRUE(longer->property("expanded").toBool());
    EXPECT_EQ(item(longer, "anime-description-toggle")->property("text").toString(), "Скрыть описание");
    EXPECT_GE(body->height(), folded);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The year and type pills share a line only when both fit; else the type
// goes under the year (never over it).
TEST_F(InfoBlockViewTest, MetadataPillsWrapWhenTheyDoNotFit) {
    struct Case {
        double width;
        bool oneLine;
    };
    for (const Case& c : {Case{320, true}, Case{110, false}}) {
        SCOPED_TRACE(c.width);
        QQuickItem* card = load("TitleMetadataCard.qml",
                                {{"metadata", QVariantMap{{"year", "2019"}, {"typeLabel", "ТВ-сериал"}, {"episodesText", ""},
                                                          {"durationText", ""}, {"film", false}}},
                                 {"yearAction", true}},
                                c.width);
        ASSERT_TRUE(card);
        QQuickItem* year = item(card, "mobile-anime-year-pill");
        QQuickItem* type = item(card, "mobile-anime-type-pill");
        QQuickItem* pair = item(card, "mobile-anime-metadata-pair");
        ASSERT_TRUE(year && type && pair);
        const QRectF y = year->mapRectToScene(QRectF(0, 0, year->width(), year->height()));
        const QRectF t = type->mapRectToScene(QRectF(0, 0, type->width(), type->height()));
        EXPECT_FALSE(y.intersects(t)) << "the pills never overlap";
        EXPECT_EQ(qFuzzyCompare(y.top(), t.top()), c.oneLine);
        if (c.oneLine) {
            EXPECT_NEAR(t.right(), pair->mapToScene(QPointF(pair->width(), 0)).x(), 0.01)
                << "space between: the type at the end";
        }
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(InfoBlockViewTest, LateCountdownCards) {
    const QDateTime past = clock::localNow().addDays(-3);
    QQuickItem* full = load("AnimeReleaseCountdown.qml", {{"target", past}, {"episodeLabel", "4 серия"}}, 400);
    ASSERT_TRUE(full);
    EXPECT_TRUE(full->property("late").toBool());
    EXPECT_TRUE(item(full, "episode-countdown-expired"));
    QQuickItem* compact = load("AnimeReleaseCountdown.qml",
                               {{"target", past}, {"episodeLabel", "4 серия"}, {"compactLateNotice", true}}, 200);
    QQuickItem* notice = item(compact, "episode-countdown-compact-expired");
    ASSERT_TRUE(notice);
    // The compact notice is centred in its card.
    EXPECT_NEAR(notice->mapToItem(compact, QPointF(notice->width() / 2, 0)).x(), 100, 0.5);
    compact->setVisible(false);

    // The card's gradient runs from the top-left corner to the bottom-right:
    // its left and right edges differ at the same height.
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppThemeController::instance().setDark(dark);
        full->setProperty("cornerRadius", 0);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QImage shot = window.grabWindow();
        const QPointF left = full->mapToScene(QPointF(4, full->height() / 2));
        const QPointF right = full->mapToScene(QPointF(full->width() - 4, full->height() / 2));
        const QColor a = shot.pixelColor(left.toPoint());
        const QColor b = shot.pixelColor(right.toPoint());
        EXPECT_NE(a.rgb(), b.rgb());
        EXPECT_GT(a.lightness(), b.lightness());  // darker towards the bottom-right
    }
    AppThemeController::instance().setDark(false);

    // One second left: the counting card, then the late one with no input but the clock.
    QQuickItem* soon = load("AnimeReleaseCountdown.qml", {{"target", clock::localNow().addSecs(1)}}, 120);
    EXPECT_FALSE(soon->property("late").toBool());
    EXPECT_TRUE(item(soon, "anime-release-countdown-cells"));
    clock.advance(std::chrono::seconds(1));
    EXPECT_TRUE(soon->property("late").toBool());
    ASSERT_TRUE(spinUntil([&] { return item(soon, "episode-countdown-expired") != nullptr; }));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

}  // namespace
}  // namespace quorvinel

namespace quorvinel {
namespace {

// The stand-in's statistics of the complete title.
AnimeStats fixtureStats() {
    QFile file(QStringLiteral(QUORVINEL_STAND_IN_FIXTURES "/getAnimeStats.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const Json fixture = Json::parse(file.readAll().toStdString());
    AnimeStats stats = animeStatsFromReply(fixture["cases"][0]["reply"]);
    for (WatchingNowEntry& entry : stats.watchingTop) {
        if (!entry.anime) continue;
        AnimeDetails::Fields f = entry.anime->fields();
        f.poster = test::titleTestImageUrl(QStringLiteral("/top.png"));
        entry.anime = AnimeDetails(f);
    }
    for (QList<AnimeStatsComment>* list : {&stats.bestComments, &stats.worstComments}) {
        for (AnimeStatsComment& comment : *list) {
            if (comment.avatarUrl) comment.avatarUrl = test::titleTestImageUrl(QStringLiteral("/avatar.png"));
        }
    }
    return stats;
}

class AnimeStatsScreenViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        AnimeStatsServices& s = AnimeStatsServices::instance();
        s.fetchStats = [this](qint64) {
            loads.emplace_back();
            return loads.back().task();
        };
        s.readBool = [](QString) { return Task<std::optional<bool>>::fromValue(std::nullopt); };
        s.storeBool = [](QString, bool) { return Task<bool>::fromValue(true); };
        followAppLanguage(loader.engine());
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override {
        screen.reset();
        test::settleTitlePictureCache(clock);
        AnimeStatsServices::resetForTesting();
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }
    void open(QSize size) {
        AppSettings::instance().setUiMode(AppUiMode::Desktop);
        window.resize(size);
        window.show();
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/AnimeStatsScreen.qml")));
        if (component.isError()) qWarning("%s", qPrintable(component.errorString()));
        screen.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{"animeId", 9105}, {"anime", QVariant::fromValue(fixtureTitle("9105"))}})));
        ASSERT_TRUE(screen) << component.errorString().toStdString();
        screen->setParentItem(window.contentItem());
        screen->setSize(QSizeF(size));
    }
    QQuickItem* item(const QString& name) { return findItem(window.contentItem(), name); }
    bool shown(const QString& name) {
        QQuickItem* found = item(name);
        return found && found->isVisible() && found->width() > 0 && found->height() > 0;
    }
    QString warnings() const { return loader.warnings().join(QLatin1Char('\n')); }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    test::FakeClock clock;
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> screen;
    std::deque<Completer<AnimeStats>> loads;
};

TEST_F(AnimeStatsScreenViewTest, LoadingErrorAndBothLayouts) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppThemeController::instance().setDark(dark);
        loads.clear();
        open(QSize(1000, 760));
        ASSERT_TRUE(screen);
        ASSERT_TRUE(spinUntil([&] { return shown("anime-stats-loading"); }));
        ASSERT_EQ(loads.size(), 1u);
        loads[0].completeError(MessageException(QStringLiteral("Сбой сервера")));
        ASSERT_TRUE(spinUntil([&] { return shown("anime-stats-error"); }));
        QMetaObject::invokeMethod(item("anime-stats-retry"), "clicked");
        ASSERT_EQ(loads.size(), 2u);
        loads[1].complete(fixtureStats());
        ASSERT_TRUE(spinUntil([&] { return shown("anime-stats-content"); }));
        // Narrow: the grid and the watching card, no rail.
        for (const char* key : {"anime-stats-metric-grid", "anime-stats-lists-card", "anime-stats-list-ring",
                                "anime-stats-watching-card", "anime-stats-top-row-20", "anime-stats-comments-switcher"}) {
            EXPECT_TRUE(spinUntil([&] { return shown(QString::fromLatin1(key)); })) << key;
        }
        EXPECT_FALSE(item("anime-stats-top-row-21"));  // a top of 35 shows 20
        EXPECT_FALSE(shown("anime-stats-watching-rail"));
        // Wide: the overview and the rail instead.
        window.resize(1280, 820);
        screen->setSize(QSizeF(1280, 820));
        ASSERT_TRUE(spinUntil([&] { return shown("anime-stats-watching-rail"); }));
        EXPECT_TRUE(shown("anime-stats-wide-overview"));
        EXPECT_FALSE(shown("anime-stats-watching-card"));
        EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
        screen.reset();
    }
}

// A pull past the top of the cards reloads (not silently): the content stays,
// the arc stays until that load ends; a short pull does nothing.
TEST_F(AnimeStatsScreenViewTest, APullReloadsAndItsArcStaysUntilTheLoadEnds) {
    open(QSize(1000, 760));
    ASSERT_TRUE(spinUntil([&] { return loads.size() == 1; }));
    loads[0].complete(fixtureStats());
    ASSERT_TRUE(spinUntil([&] { return shown("anime-stats-content"); }));
    QQuickItem* list = item("anime-stats-content");
    QQuickItem* arc = item("anime-stats-pull-arc");
    ASSERT_TRUE(arc);
    const auto pullTo = [&](double depth) {
        list->setProperty("contentY", -depth);
        QMetaObject::invokeMethod(list, "dragEnded");
        list->setProperty("contentY", 0);
    };
    pullTo(30);
    EXPECT_EQ(loads.size(), 1u);
    pullTo(80);
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_TRUE(screen->property("statsState").value<QObject*>()->property("loading").toBool());
    EXPECT_TRUE(arc->isVisible());
    EXPECT_TRUE(shown("anime-stats-content"));
    loads[1].complete(fixtureStats());
    ASSERT_TRUE(spinUntil([&] { return !arc->isVisible(); }));
    EXPECT_TRUE(shown("anime-stats-content"));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// Stats with nothing in the lists and no rated comments: each card shows its
// hint, centred and bold in the secondary colour; the traffic saver only
// halves the backdrop picture's decode width.
TEST_F(AnimeStatsScreenViewTest, EmptyListsShowTheirHintsAndTheSaverShrinksTheBackdrop) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppThemeController::instance().setDark(dark);
        AppSettings::instance().setTrafficSaverEnabled(false);
        loads.clear();
        open(QSize(1000, 760));
        ASSERT_TRUE(spinUntil([&] { return loads.size() == 1; }));
        AnimeStats stats = fixtureStats();
        stats.listEntries.clear();
        stats.bestComments.clear();
        stats.worstComments.clear();
        loads[0].complete(stats);
        ASSERT_TRUE(spinUntil([&] { return shown("anime-stats-lists-empty"); }));
        QQuickItem* lists = item("anime-stats-lists-empty");
        EXPECT_EQ(lists->property("text").toString(), "Пока никто не добавил тайтл в списки.");
        QQuickItem* label = findItem(lists, QStringLiteral("stats-empty-hint-text"));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->property("horizontalAlignment").toInt(), int(Qt::AlignHCenter));
        EXPECT_EQ(label->property("font").value<QFont>().weight(), QFont::Bold);
        EXPECT_DOUBLE_EQ(label->y(), 10);
        EXPECT_DOUBLE_EQ(lists->height(), label->height() + 20);
        const QColor main = dark ? QColor("#FFFFFF") : QColor("#11243A");
        const QColor secondary = label->property("color").value<QColor>();
        EXPECT_EQ(secondary.rgb(), main.rgb());
        EXPECT_LT(secondary.alphaF(), 1.0);
        EXPECT_FALSE(shown("anime-stats-list-ring"));
        ASSERT_TRUE(spinUntil([&] { return shown("anime-stats-comments-empty"); }));
        EXPECT_EQ(item("anime-stats-comments-empty")->property("text").toString(), "Пока нет оценённых комментариев.");
        EXPECT_DOUBLE_EQ(item("anime-stats-comments-empty")->y(), 22 - 8) << "22 px below the tabs with the spacing";
        if (dark) {
            ASSERT_TRUE(spinUntil([&] { return window.isExposed(); }));
            test::saveViewShot(window, QStringLiteral("title-stats-empty-hints"));
        }

        QQuickItem* picture = item("anime-stats-backdrop-image");
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->property("decodeWidth").toInt(), 2200);
        AppSettings::instance().setTrafficSaverEnabled(true);
        EXPECT_EQ(picture->property("decodeWidth").toInt(), 1100);
        EXPECT_TRUE(picture->isVisible());
        AppSettings::instance().setTrafficSaverEnabled(false);
        EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
        screen.reset();
    }
}

// The wide layout follows the window's width, not the tab's, which the
// shell's side rail narrows.
TEST_F(AnimeStatsScreenViewTest, TheWindowsWidthChoosesTheWideLayout) {
    struct Case {
        int window, tab;
        bool wide;
    };
    for (const Case& c : {Case{1119, 1119, false}, Case{1120, 1120, true}, Case{1200, 1100, true},
                          Case{1100, 1000, false}}) {
        SCOPED_TRACE(c.window);
        loads.clear();
        open(QSize(c.window, 800));
        screen->setWidth(c.tab);
        ASSERT_TRUE(spinUntil([&] { return loads.size() == 1; }));
        loads[0].complete(fixtureStats());
        ASSERT_TRUE(spinUntil([&] { return shown("anime-stats-content"); }));
        EXPECT_EQ(screen->property("wide").toBool(), c.wide);
        screen.reset();
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The expanded rail scrolls its top of twenty, rows 9 apart under the
// "Топ-20" panel; an empty top shows the rail's panel, the card's crossed-out
// eye and its centred hint.
TEST_F(AnimeStatsScreenViewTest, TheRailScrollsItsTopAndEmptyTopsSayNothingIsWatched) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppThemeController::instance().setDark(dark);
        loads.clear();
        open(QSize(1280, 720));
        ASSERT_TRUE(spinUntil([&] { return loads.size() == 1; }));
        loads[0].complete(fixtureStats());
        ASSERT_TRUE(spinUntil([&] {
            return shown("anime-stats-watching-rail") && shown("anime-stats-top-row-20") &&
                   !QQuickTest::qIsPolishScheduled(&window);
        }));
        QQuickItem* rail = item("anime-stats-watching-rail");
        QQuickItem* list = item("anime-stats-rail-list");
        ASSERT_TRUE(list) << "the rail's top does not scroll";
        QQuickItem* last = item("anime-stats-top-row-20");
        const auto bottomInRail = [&] { return rail->mapFromItem(last, QPointF(0, last->height())).y(); };
        EXPECT_GT(bottomInRail(), rail->height()) << "twenty rows outgrow this window";
        list->setProperty("contentY", list->property("contentHeight").toDouble() - list->height());
        EXPECT_LE(bottomInRail(), rail->height()) << "scrolled to its end, the last row shows";
        QQuickItem* first = item("anime-stats-top-row-1");
        QQuickItem* second = item("anime-stats-top-row-2");
        EXPECT_DOUBLE_EQ(second->y() - (first->y() + first->height()), 9);
        EXPECT_EQ(item("anime-stats-rail-top-label")->property("text").toString(), "Топ-20");
        test::saveViewShot(window, QStringLiteral("title-stats-rail-scrolled-") + (dark ? "dark" : "light"));
        screen.reset();

        AnimeStats empty = fixtureStats();
        empty.watchingTop.clear();
        loads.clear();
        open(QSize(1280, 720));
        ASSERT_TRUE(spinUntil([&] { return loads.size() == 1; }));
        loads[0].complete(empty);
        ASSERT_TRUE(spinUntil([&] { return shown("anime-stats-rail-empty"); }));
        EXPECT_EQ(item("anime-stats-rail-top-label")->property("text").toString(),
                  "Активных просмотров сейчас не видно.");
        window.resize(1000, 760);
        screen->setSize(QSizeF(1000, 760));
        ASSERT_TRUE(spinUntil([&] { return shown("anime-stats-watching-card"); }));
        EXPECT_TRUE(shown("anime-stats-watching-none-icon"));
        QQuickItem* card = item("anime-stats-watching-card");
        QQuickItem* eye = item("anime-stats-watching-none-icon");
        EXPECT_DOUBLE_EQ(card->mapFromItem(eye, QPointF(eye->width(), 0)).x(), card->width() - 14)
            << "the eye sits at the card's right edge";
        EXPECT_FALSE(shown("anime-stats-watching-top-label"));
        QQuickItem* hint = item("anime-stats-watching-empty");
        ASSERT_TRUE(hint);
        EXPECT_EQ(hint->property("horizontalAlignment").toInt(), int(Qt::AlignHCenter));
        EXPECT_DOUBLE_EQ(hint->width(), hint->parentItem()->width());
        test::saveViewShot(window, QStringLiteral("title-stats-empty-top-") + (dark ? "dark" : "light"));
        screen.reset();
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The loading row, the section cards and the favourites line stand on one
// still, blurred copy of the tab's backdrop: each holds a frost ground bound
// to it, filling the panel under its tints and showing the part of the copy
// behind it. The copy is taken again when the picture is drawn, the theme or
// the size changes, never for a scroll, which only moves the part shown.
TEST_F(AnimeStatsScreenViewTest, ThePanelsAreFrostedByOneStillBlurOfTheBackdrop) {
    AppThemeController::instance().setDark(true);
    open(QSize(1000, 760));
    ASSERT_TRUE(screen);
    QQuickItem* blur = item(QStringLiteral("anime-stats-panel-frost"));
    ASSERT_TRUE(blur) << "no blurred copy of the backdrop";
    EXPECT_EQ(blur->property("source").value<QQuickItem*>(), item(QStringLiteral("anime-stats-backdrop")));
    QQuickItem* copy = findItem(blur, QStringLiteral("stillBlurCopy"));
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->property("live").toBool()) << "the copy is still";
    // Each take of the copy, once after a burst of changes.
    QObject* retake = blur->findChild<QObject*>(QStringLiteral("stillBlurRetake"));
    ASSERT_TRUE(retake);
    QSignalSpy takes(retake, SIGNAL(triggered()));
    QSignalSpy frames(&window, &QQuickWindow::frameSwapped);

    const auto frostOf = [&](const char* name) -> QQuickItem* {
        QQuickItem* panel = item(QString::fromLatin1(name));
        if (!panel) return nullptr;
        for (QQuickItem* child : panel->childItems()) {
            if (child->objectName() == u"anime-stats-frost") return child;
        }
        return nullptr;
    };
    const auto expectFrosted = [&](const char* name) {
        SCOPED_TRACE(name);
        QQuickItem* panel = item(QString::fromLatin1(name));
        ASSERT_TRUE(panel);
        QQuickItem* frost = frostOf(name);
        ASSERT_TRUE(frost) << "a plain translucent fill, nothing behind it blurred";
        EXPECT_TRUE(frost->isVisible());
        EXPECT_LT(frost->z(), 0) << "drawn under the panel's fill and border";
        EXPECT_EQ(frost->size(), panel->size());
        EXPECT_DOUBLE_EQ(frost->property("radius").toDouble(), panel->property("radius").toDouble());
        EXPECT_EQ(frost->property("blur").value<QQuickItem*>(), blur);
        EXPECT_EQ(frost->property("source").value<QQuickItem*>(), blur->property("texture").value<QQuickItem*>());
        auto* origin = frost->property("origin").value<QQuickItem*>();
        ASSERT_TRUE(origin);
        EXPECT_EQ(origin, screen.get()) << "the walk to it stays inside the tab";
        const QRectF area = frost->property("area").toRectF();
        const QRectF place = frost->mapRectToItem(origin, QRectF(QPointF(), frost->size()));
        EXPECT_NEAR(area.x() * origin->width(), place.x(), 0.01);
        EXPECT_NEAR(area.y() * origin->height(), place.y(), 0.01);
        EXPECT_NEAR(area.width() * origin->width(), place.width(), 0.01);
        EXPECT_NEAR(area.height() * origin->height(), place.height(), 0.01);
    };
    const auto twoFrames = [&] {
        const qsizetype from = frames.size();
        screen->update();
        window.update();
        return spinUntil([&] { return frames.size() >= from + 2; });
    };

    ASSERT_TRUE(spinUntil([&] { return shown("anime-stats-loading"); }));
    expectFrosted("anime-stats-loading");
    ASSERT_EQ(loads.size(), 1u);
    loads[0].complete(fixtureStats());
    ASSERT_TRUE(spinUntil([&] { return shown("anime-stats-favorites") && !QQuickTest::qIsPolishScheduled(&window); }));
    for (const char* name : {"anime-stats-lists-card", "anime-stats-watching-card", "anime-stats-comments-card",
                             "anime-stats-favorites"}) {
        expectFrosted(name);
    }
    EXPECT_FALSE(frostOf("anime-stats-header")) << "the header is no frosted panel";

    // The picture drawn, the copy is taken again, once.
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem* picture = item(QStringLiteral("anime-stats-backdrop-image"));
        return picture && picture->property("ready").toBool() && takes.size() >= 1;
    }));
    ASSERT_TRUE(twoFrames());
    takes.clear();

    // A scroll moves each panel's part of the copy and takes none.
    QQuickItem* list = item(QStringLiteral("anime-stats-content"));
    QQuickItem* favourites = frostOf("anime-stats-favorites");
    const double before = favourites->property("area").toRectF().y();
    list->setProperty("contentY", 200);
    EXPECT_NEAR((before - favourites->property("area").toRectF().y()) * screen->height(), 200, 0.01);
    expectFrosted("anime-stats-favorites");
    ASSERT_TRUE(twoFrames());
    EXPECT_EQ(takes.size(), 0) << "a scroll blurred the backdrop again";

    // The theme and the size each take it again.
    AppThemeController::instance().setDark(false);
    EXPECT_TRUE(spinUntil([&] { return takes.size() >= 1; })) << "the light theme kept the dark copy";
    ASSERT_TRUE(twoFrames());
    takes.clear();
    window.resize(1280, 820);
    screen->setSize(QSizeF(1280, 820));
    ASSERT_TRUE(spinUntil([&] { return shown("anime-stats-wide-lists-card") && takes.size() >= 1; }));
    expectFrosted("anime-stats-wide-lists-card");
    expectFrosted("anime-stats-comments-card");
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(AnimeStatsScreenViewTest, AnimeStatsScreenShot) {
    AppThemeController::instance().setDark(true);
    open(QSize(1280, 820));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(spinUntil([&] { return loads.size() == 1; }));
    loads[0].complete(fixtureStats());
    ASSERT_TRUE(spinUntil([&] { return shown("anime-stats-watching-rail"); }));
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem* picture = item("anime-stats-backdrop-image");
        return picture && picture->property("ready").toBool();
    }));
    spinFor(std::chrono::milliseconds(300));
    test::saveViewShot(window, QStringLiteral("title-stats-wide"));

    auto* state = screen->findChild<AnimeStatsScreenState*>(QStringLiteral("animeStatsScreenState"));
    ASSERT_TRUE(state);
    state->setWatchingRailExpanded(false);
    ASSERT_TRUE(spinUntil([&] { return shown("anime-stats-rail-count"); }));
    EXPECT_EQ(item("anime-stats-rail-count")->childItems().value(0)->property("text").toString(), "20");
    // The turned label fills the rail's height below the pill.
    QQuickItem* rail = item("anime-stats-watching-rail");
    QQuickItem* label = item("anime-stats-rail-title");
    ASSERT_TRUE(spinUntil([&] { return !QQuickTest::qIsPolishScheduled(&window); }));
    EXPECT_DOUBLE_EQ(rail->mapFromItem(label, QPointF(0, label->height())).y(), rail->height() - 10);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

}  // namespace
}  // namespace quorvinel
