#include "core/app_language.h"
#include "core/net/connectivity_probe.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/secure_store.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "core/ui/app_colors.h"
#include "shell/title/anime_details_page_state.h"
#include "shell/title/character_honours.h"
#include "support/fake_clock.h"
#include "support/fresh_services.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"
#include "support/mouse_clicks.h"
#include "title_test_images.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace quorvinel {
namespace title_info_phone_test {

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
    for (QString& shot : f.screenshots) shot = test::titleTestImageUrl(QStringLiteral("/shot.png"));
    for (AnimeCharacter& character : f.characters) character.imageUrl = test::titleTestImageUrl(QStringLiteral("/c.png"));
    return AnimeDetails(f);
}

// Before the fixtures' next episode (2031-01-01 00:00 UTC).
QDateTime beforeNextEpisode() { return QDateTime::fromSecsSinceEpoch(1924992000 - 3 * 86400).toLocalTime(); }

class TitlePhoneInfoViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        AppReachability::instance().publish(AppReachabilityStatus::Online);
        AnimeDetailsPageServices& s = AnimeDetailsPageServices::instance();
        s.retainConnectivity = [] {};
        s.releaseConnectivity = [] {};
        s.checkConnectivity = [] { return Task<bool>::fromValue(true); };
        s.loadCategoryNames = [] {
            return Task<QHash<qint64, QString>>::fromValue({{22, "Драма"}, {24, "История"}, {108, "Ёкаи"}});
        };
        s.recordView = [](qint64) {};
        s.fetchRatingState = [](qint64, qint64) { return Task<Json>::fromValue(Json::object()); };
        s.fetchAnime = [](qint64) { return Task<std::optional<AnimeDetails>>::fromValue(std::nullopt); };
        // Loaded and empty unless a case brings its own: never a request to
        // the network, whose refusal may come late on a busy machine.
        s.loadTournamentCards = [](qint64) { return Task<TitleTournamentCards>::fromValue(TitleTournamentCards{}); };
        s.openCategory = [this](QQuickItem*, qint64 id, QString name) { opened << QStringLiteral("%1 %2").arg(id).arg(name); };
        s.showToast = [this](QQuickItem*, QString text) { toasts << text; };
        followAppLanguage(loader.engine());
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override {
        route.reset();
        test::settleTitlePictureCache(clock);
        AnimeDetailsPageServices::resetForTesting();
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }

    void open(const AnimeDetails& title, QSize size, AppUiMode mode, const char* waitFor) {
        route.reset();
        AppSettings::instance().setUiMode(mode);
        window.resize(size);
        window.show();
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/AnimeTitleRoute.qml")));
        route.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("anime"), QVariant::fromValue(title)}, {QStringLiteral("initialTab"), 0}})));
        ASSERT_TRUE(route) << component.errorString().toStdString();
        route->setParentItem(window.contentItem());
        route->setSize(QSizeF(size));
        ASSERT_TRUE(spinUntil([&] { return shown(QString::fromLatin1(waitFor)); })) << waitFor;
        state = item("animeDetailsPage")->findChild<AnimeDetailsPageState*>(QStringLiteral("animeDetailsPageState"));
        ASSERT_TRUE(state);
    }
    QQuickItem* item(const QString& name) { return findItem(window.contentItem(), name); }
    bool shown(const QString& name) {
        QQuickItem* found = item(name);
        return found && found->isVisible() && found->width() > 0 && found->height() > 0;
    }
    QString text(const QString& name) {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QString();
    }
    QString warnings() const { return loader.warnings().join(QLatin1Char('\n')); }
    void waitForPoster() {
        ASSERT_TRUE(spinUntil([&] {
            QQuickItem* poster = item("animeInfoPoster");
            return poster && poster->property("ready").toBool();
        }));
    }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    test::FakeClock clock{beforeNextEpisode()};
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> route;
    AnimeDetailsPageState* state = nullptr;
    QStringList opened, toasts;
};

TEST_F(TitlePhoneInfoViewTest, PhonePortraitInBothThemes) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppThemeController::instance().setDark(dark);
        // A complete title with people: they take the header's top slot.
        open(fixtureTitle("9107"), QSize(420, 900), AppUiMode::Mobile, "anime-details-mobile-portrait-info");
        for (const char* key : {"anime-details-compact-info-scroll", "mobile-anime-details-header",
                                "mobile-anime-metadata-card", "mobile-anime-type-pill", "mobile-anime-actions",
                                "mobile-anime-main-list-action", "mobile-anime-rating-action",
                                "mobile-anime-review-action", "mobile-anime-metadata-watch-action",
                                "mobile-anime-metadata-watch-shadow",
                                "mobile-anime-watch-order-card", "anime-title-info-block",
                                "mobile-anime-taxonomy-columns"}) {
            EXPECT_TRUE(spinUntil([&] { return shown(QString::fromLatin1(key)); })) << key;
        }
        EXPECT_FALSE(shown("mobile-anime-countdown-card"));
        {
            // The people fill the header's top slot.
            QQuickItem* hero = test::findShownItem(window.contentItem(), QStringLiteral("modern-mobile-anime-hero-media-preview"));
            ASSERT_TRUE(hero);
            EXPECT_GT(hero->width(), 0);
            EXPECT_EQ(hero->width(), hero->parentItem()->width());
        }
        EXPECT_FALSE(shown("mobile-anime-hero-taxonomy-genres"));
        // The rows below the header keep the strips' blue genres, not the carousels' violet.
        const QColor rowColour = item("mobile-anime-taxonomy-columns")->property("genreColour").value<QColor>();
        EXPECT_EQ(rowColour.name(QColor::HexRgb), dark ? "#75b8ff" : "#315f9e");
        EXPECT_EQ(text("mobile-anime-watch-order-summary"), "3 сезона  ·  24 эпизода  ·  2019–2023");
        EXPECT_EQ(text("mobile-anime-rating-value"), "7.5");
        EXPECT_EQ(text("mobile-anime-metadata-watch-label"), "Смотреть");
        // The button's shadow comes from the cached shadow images, as the
        // others do: a shader blur cost its first frame up to a second, cold.
        EXPECT_EQ(test::shaderEffectsUnder(item("mobile-anime-metadata-watch-action")), 0);
        // The header is 420 less twice the padding (0.038 × 420) wide: 0.48 of that.
        EXPECT_NEAR(item("anime-poster-frame")->width(), 0.48 * (420 - 2 * 15.96), 0.01);
        EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
    }
}

TEST_F(TitlePhoneInfoViewTest, OngoingAndFilmHeaders) {
    // Ongoing: the countdown on top, the people below the header.
    open(fixtureTitle("9105"), QSize(420, 900), AppUiMode::Mobile, "anime-details-mobile-portrait-info");
    EXPECT_TRUE(shown("mobile-anime-countdown-card"));
    {
        // The phone's countdown card fills the header's top slot and centres
        // its column in whatever height the header gives it.
        QQuickItem* slot = item("mobile-anime-countdown-card");
        QQuickItem* countdown = findItem(slot, QStringLiteral("anime-release-countdown"));
        ASSERT_TRUE(countdown);
        EXPECT_GT(slot->width(), 0);
        EXPECT_EQ(countdown->width(), slot->width());
        EXPECT_TRUE(countdown->property("centered").toBool());
        countdown->setHeight(countdown->implicitHeight() + 60);
        QQuickItem* cells = findItem(countdown, QStringLiteral("anime-release-countdown-cells"));
        ASSERT_TRUE(cells);
        QQuickItem* column = cells->parentItem()->parentItem();
        const double top = column->mapToItem(countdown, QPointF(0, 0)).y();
        EXPECT_NEAR(top + column->height() / 2, countdown->height() / 2, 0.5);
        for (bool dark : {true, false}) {
            AppThemeController::instance().setDark(dark);
            QCoreApplication::processEvents();
            test::saveViewShot(window, QStringLiteral("title-phone-countdown-") + (dark ? "dark" : "light"));
        }
    }
    EXPECT_TRUE(shown("modern-mobile-anime-people-preview"));
    EXPECT_FALSE(shown("mobile-anime-hero-taxonomy-themes"));

    // A film without people: the strips stand in the header, the type as a row.
    open(fixtureTitle("9106"), QSize(420, 900), AppUiMode::Mobile, "anime-details-mobile-portrait-info");
    for (const char* key : {"mobile-anime-film-type-row", "mobile-anime-film-duration",
                            "mobile-anime-film-secondary-metadata", "mobile-anime-hero-taxonomy-genres",
                            "mobile-anime-hero-taxonomy-themes"}) {
        EXPECT_TRUE(spinUntil([&] { return shown(QString::fromLatin1(key)); })) << key;
    }
    EXPECT_FALSE(shown("mobile-anime-countdown-card"));
    EXPECT_FALSE(shown("mobile-anime-episodes-row"));
    // The film's year and duration share one line, centred on it.
    QQuickItem* year = test::findShownItem(window.contentItem(), QStringLiteral("mobile-anime-year-pill"));
    QQuickItem* duration = test::findShownItem(window.contentItem(), QStringLiteral("mobile-anime-film-duration"));
    ASSERT_TRUE(year && duration);
    EXPECT_NE(year->height(), duration->height());
    const QPointF yearCentre = year->mapToScene(QPointF(year->width() / 2, year->height() / 2));
    const QPointF durationCentre = duration->mapToScene(QPointF(0, duration->height() / 2));
    EXPECT_NEAR(yearCentre.y(), durationCentre.y(), 0.5);
    EXPECT_GT(durationCentre.x(), yearCentre.x());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A tapped section card answers with a ripple that ends after the release.
TEST_F(TitlePhoneInfoViewTest, TheWatchOrderCardRipplesUnderTheTap) {
    open(fixtureTitle("9107"), QSize(420, 900), AppUiMode::Mobile, "anime-details-mobile-portrait-info");
    ASSERT_TRUE(spinUntil([&] { return shown("mobile-anime-watch-order-card"); }));
    QQuickItem* card = item("mobile-anime-watch-order-card");
    QQuickItem* ripple = findItem(card, QStringLiteral("title-section-card-ripple"));
    ASSERT_TRUE(ripple);
    EXPECT_FALSE(ripple->isVisible()) << "nothing drawn at rest";
    QQuickItem* shadow = findItem(card, QStringLiteral("title-section-card-shadow"));
    ASSERT_TRUE(shadow);
    EXPECT_DOUBLE_EQ(shadow->property("glowRadius").toDouble(), 12) << "a blur of 12 off the backdrop";
    EXPECT_DOUBLE_EQ(shadow->y() - 6, 7) << "7 below the card, spread −6";
    const std::optional<QPointF> pressAt = test::settledPoint(window, card, QPointF(card->width() / 4, card->height() / 2));
    ASSERT_TRUE(pressAt);
    const QPoint at = pressAt->toPoint();
    QTest::mousePress(&window, Qt::LeftButton, {}, at);
    EXPECT_TRUE(ripple->isVisible());
    QTest::mouseRelease(&window, Qt::LeftButton, {}, at);
    ASSERT_TRUE(spinUntil([&] { return !ripple->isVisible(); }));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(TitlePhoneInfoViewTest, ReviewActionScrollsToTheComments) {
    // A short phone, so the comments lie below the fold.
    open(fixtureTitle("9107"), QSize(420, 640), AppUiMode::Mobile, "anime-details-mobile-portrait-info");
    QQuickItem* scroll = item("anime-details-compact-info-scroll");
    ASSERT_TRUE(spinUntil([&] { return scroll->property("contentHeight").toDouble() > scroll->height() + 150; }));
    QMetaObject::invokeMethod(item("mobile-anime-review-action"), "actionTriggered");
    QMetaObject::invokeMethod(item("mobile-anime-review-action"), "actionTriggered");
    EXPECT_EQ(state->commentRequestCount(), 1);
    EXPECT_TRUE(state->scrollingToComments());
    ASSERT_TRUE(spinUntil([&] { return !state->scrollingToComments(); }));
    EXPECT_GT(scroll->property("contentY").toDouble(), 100);  // the block near the top of the view
    EXPECT_EQ(state->commentRequestCount(), 1);
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(TitlePhoneInfoViewTest, CompactWindowAndLandscapePhone) {
    AppThemeController::instance().setDark(false);
    // 1100 wide: g = 631.2, roomy; the cards' load is done and empty, so the
    // list status moves into the information column.
    open(fixtureTitle("9107"), QSize(1100, 820), AppUiMode::Desktop, "anime-details-compact-info-scroll");
    EXPECT_TRUE(spinUntil([&] { return shown("anime-details-meta-list-status"); }));
    EXPECT_FALSE(shown("mobile-anime-details-header"));

    open(fixtureTitle("9105"), QSize(900, 420), AppUiMode::Mobile, "anime-details-phone-landscape-info");
    // A next episode: compact measures, padding 10, the poster 0.30 × W capped by 2/3 of its height.
    EXPECT_NEAR(item("anime-poster-frame")->width(), 2.0 / 3.0 * std::min(item("animeInfoTab")->height() - 20, 540.0),
                0.01);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// Every narrower layout shows the title's tournaments, and a narrow window
// that keeps the people beside the poster does show them there.
TEST_F(TitlePhoneInfoViewTest, TournamentsAndPeopleInEveryNarrowLayout) {
    QFile file(QStringLiteral(QUORVINEL_STAND_IN_FIXTURES "/getAnimePostTournamentCards.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TitleTournamentCards record =
        parseTitleTournamentCards(Json::parse(file.readAll().toStdString())["cases"][0]["reply"]["result"]);
    ASSERT_FALSE(record.cards.isEmpty());
    // The pictures from the loopback picture server.
    const std::string poster = test::titleTestImageUrl(QStringLiteral("/poster.png")).toStdString();
    for (TitleTournamentCard& card : record.cards) {
        card.entryImage = QString::fromStdString(poster);
        for (Json& preview : card.previewEntries) preview["image"] = poster;
        for (Json& opponent : card.defeatedOpponents)
            if (opponent.contains("opponent_image")) opponent["opponent_image"] = poster;
    }
    for (CharacterTournamentHonour& honour : record.honours)
        honour.characterImage = test::titleTestImageUrl(QStringLiteral("/c.png"));
    AnimeDetailsPageServices::instance().loadTournamentCards = [record](qint64) {
        return Task<TitleTournamentCards>::fromValue(record);
    };
    // Whether a drawn item of that name lies anywhere under `root`.
    const std::function<bool(QQuickItem*, const QString&)> anyShown = [&](QQuickItem* root, const QString& name) {
        if (!root || !root->isVisible()) return false;
        if (root->objectName() == name && root->width() > 0 && root->height() > 0) return true;
        const QList<QQuickItem*> children = root->childItems();
        return std::any_of(children.begin(), children.end(), [&](QQuickItem* i) { return anyShown(i, name); });
    };
    struct Case {
        const char* name;
        QSize size;
        AppUiMode mode;
        const char* layout;
        const char* people;  // where the people stand
    };
    const Case cases[] = {
        {"phone portrait", {420, 900}, AppUiMode::Mobile, "anime-details-mobile-portrait-info", nullptr},
        {"phone landscape", {900, 420}, AppUiMode::Mobile, "anime-details-phone-landscape-info", nullptr},
        {"roomy window", {1100, 820}, AppUiMode::Desktop, "anime-details-compact-info-scroll", nullptr},
        // w = 788, g = 463.2: not roomy, but room enough for the people beside the poster.
        {"narrow window", {820, 900}, AppUiMode::Desktop, "anime-details-compact-info-scroll",
         "anime-details-meta-people-section"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(fixtureTitle("9107"), c.size, c.mode, c.layout);
        EXPECT_TRUE(spinUntil([&] { return anyShown(window.contentItem(), QStringLiteral("anime-tournament-panel")); }));
        if (c.people) EXPECT_TRUE(spinUntil([&] { return shown(QString::fromLatin1(c.people)); })) << c.people;
        test::saveViewShot(window, QStringLiteral("title-tournaments-%1").arg(QString::fromLatin1(c.name)).replace(u' ', u'-'));
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(TitlePhoneInfoViewTest, CommentsSheetOnlyOnAPhoneHeldSideways) {
    // 9107 counts 0 comments: the bar's button says so without a number, the sheet with one.
    open(fixtureTitle("9107"), QSize(900, 420), AppUiMode::Mobile, "anime-details-phone-landscape-info");
    QQuickItem* button = item("anime-details-comments");
    ASSERT_TRUE(button && button->isVisible());
    EXPECT_EQ(button->property("tooltipText").toString(), "Комментарии");
    QMetaObject::invokeMethod(button, "clicked");
    QObject* sheet = item("animeDetailsPage")->findChild<QObject*>(QStringLiteral("anime-details-comments-sheet"));
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(spinUntil([&] { return sheet->property("opened").toBool(); }));
    EXPECT_EQ(sheet->property("title").toString(), "Комментарии (0)");
    QMetaObject::invokeMethod(sheet, "close");
    ASSERT_TRUE(spinUntil([&] { return !sheet->property("visible").toBool(); }));

    // Upright, the page has no sheet: the call opens nothing.
    open(fixtureTitle("9107"), QSize(420, 900), AppUiMode::Mobile, "anime-details-mobile-portrait-info");
    EXPECT_FALSE(state->openCommentsSheet(false, true));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(TitlePhoneInfoViewTest, SheetChipRunsAfterTheSheetClosed) {
    QQmlComponent component(&loader.engine());
    component.setData(R"(
        import QtQuick
        import Quorvinel.Shell.Title
        Item {
            width: 220; height: 600
            property var picked: []
            TaxonomyChipRow {
                objectName: "row"
                width: 200
                kind: "themes"
                title: "Темы"
                chips: [{"label": "Путешествия во времени", "categoryId": 120},
                        {"label": "Повседневность", "categoryId": 121},
                        {"label": "Школа", "categoryId": 122},
                        {"label": "Без категории", "categoryId": null}]
                onCategorySelected: (id, name) => parent.picked = parent.picked.concat([id + " " + name])
            }
        }
    )", QUrl(QStringLiteral("qrc:/test/SheetChipRow.qml")));
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(root) << component.errorString().toStdString();
    window.resize(220, 600);
    window.show();
    root->setParentItem(window.contentItem());
    QQuickItem* more = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (more = item("mobile-anime-taxonomy-more-themes")) && more->isVisible(); }));
    QMetaObject::invokeMethod(more, "activated");
    QObject* sheet = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        sheet = root->findChild<QObject*>(QStringLiteral("mobile-anime-taxonomy-sheet-popup-themes"));
        return sheet && sheet->property("opened").toBool();
    }));
    QQuickItem* content = sheet->property("contentItem").value<QQuickItem*>();
    QQuickItem* chip = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (chip = findItem(content, "mobile-anime-taxonomy-sheet-chip-themes-1")) != nullptr; }));
    EXPECT_TRUE(findItem(content, "mobile-anime-taxonomy-close-themes"));
    EXPECT_TRUE(findItem(content, "mobile-anime-taxonomy-sheet-themes"));
    QMetaObject::invokeMethod(chip, "activated");
    // Closed at once, the category not yet opened.
    EXPECT_FALSE(sheet->property("opened").toBool());
    EXPECT_TRUE(root->property("picked").toList().isEmpty());
    ASSERT_TRUE(spinUntil([&] { return !root->property("picked").toList().isEmpty(); }));
    EXPECT_EQ(root->property("picked").toStringList(), QStringList{"121 Повседневность"});
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
    root.reset();
}

TEST_F(TitlePhoneInfoViewTest, CharacterTileRowAndTile) {
    QQmlComponent component(&loader.engine());
    component.setData(R"(
        import QtQuick
        import Quorvinel.Shell.Title
        Column {
            width: 300
            property var toggled: []
            TitleCharacterTile {
                width: 300; height: 80
                index: 0
                characterId: 41
                character: ({"name": "Монки  Д. Луффи", "imageUrl": null})
                rowLayout: true
                hasTapAction: true
                onFavoriteToggled: id => parent.toggled = parent.toggled.concat([id])
            }
            TitleCharacterTile {
                width: 120; height: 200
                index: 1
                characterId: 42
                character: ({"name": "Наруто", "imageUrl": "  "})
                rowLayout: false
                favorite: true
            }
        }
    )", QUrl(QStringLiteral("qrc:/test/CharacterTiles.qml")));
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(root) << component.errorString().toStdString();
    window.resize(320, 400);
    window.show();
    root->setParentItem(window.contentItem());
    ASSERT_TRUE(spinUntil([&] { return item("modern-mobile-anime-character-avatar-1") != nullptr; }));
    EXPECT_EQ(text("modern-mobile-anime-character-name-0"), "Монки\nД. Луффи");
    EXPECT_EQ(text("modern-mobile-anime-character-name-1"), "Наруто");
    EXPECT_TRUE(shown("modern-mobile-anime-character-row-0"));
    EXPECT_TRUE(shown("modern-mobile-anime-character-chevron-0"));
    // The row's tap surface shows the hand, as every tappable of the page does.
    const QList<QQuickItem*> tapSurfaces = item("modern-mobile-anime-character-row-0")->childItems();
    const auto surface = std::find_if(tapSurfaces.begin(), tapSurfaces.end(), [](QQuickItem* it) {
        return it->inherits("QQuickMouseArea");
    });
    ASSERT_NE(surface, tapSurfaces.end());
    EXPECT_EQ((*surface)->cursor().shape(), Qt::PointingHandCursor);
    // 120 × 200: the smaller of 56.4 and 114.
    EXPECT_NEAR(item("modern-mobile-anime-character-avatar-1")->width(), 56.4, 1e-9);
    EXPECT_DOUBLE_EQ(item("modern-mobile-anime-character-avatar-0")->width(), 44);
    QMetaObject::invokeMethod(item("character-favorite-badge-41"), "activate");
    EXPECT_EQ(root->property("toggled").toList().value(0).toInt(), 41);
    EXPECT_TRUE(item("character-favorite-add-41"));
    EXPECT_TRUE(item("character-favorite-selected-42"));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
    root.reset();
}

// Two characters of one name: the all-characters grid hands every tile the
// title's list, so a tournament frame won by one of them lands on the one
// whose picture won, and the namesake stays unframed.
TEST_F(TitlePhoneInfoViewTest, SameNameCharactersKeepTheirOwnRankFrame) {
    QQmlComponent component(&loader.engine());
    component.setData(R"(
        import QtQuick
        import Quorvinel.Shell.Title
        CharactersSheet {
            width: 400
            screenHeight: 900
            entries: [
                {"name": "Сакура", "displayName": "Сакура", "imageUrl": "https://site.test/chars/sakura_a.jpg", "index": 0},
                {"name": "Сакура", "displayName": "Сакура", "imageUrl": "https://site.test/chars/sakura_b.jpg", "index": 1}
            ]
        }
    )", QUrl(QStringLiteral("qrc:/test/SameNameCharacters.qml")));
    CharacterTournamentHonour won;
    won.tournamentId = 7;
    won.tournamentTitle = QStringLiteral("Лучшая героиня");
    won.entryId = 77;
    won.entityKey = QStringLiteral("character:77");
    won.characterName = QStringLiteral("Сакура");
    won.characterImage = QStringLiteral("https://site.test/chars/sakura_b.jpg");
    won.place = 1;
    won.votesFor = 10;
    won.participants = 16;
    won.finishedAt = 1;
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{QStringLiteral("honours"), QVariantList{won.toVariant()}}})));
    ASSERT_TRUE(root) << component.errorString().toStdString();
    window.resize(420, 900);
    window.show();
    root->setParentItem(window.contentItem());
    const auto placeOf = [&](const char* cell) -> int {
        QQuickItem* found = item(QString::fromLatin1(cell));
        if (!found) return -1;
        QList<QQuickItem*> pending = found->childItems();
        while (!pending.isEmpty()) {
            QQuickItem* next = pending.takeFirst();
            if (QString::fromLatin1(next->metaObject()->className()).startsWith(u"TournamentRankAvatarFrame"))
                return next->property("place").toInt();
            pending << next->childItems();
        }
        return -1;
    };
    ASSERT_TRUE(spinUntil([&] { return placeOf("modern-mobile-anime-character-grid-item-1") >= 0; }));
    EXPECT_EQ(placeOf("modern-mobile-anime-character-grid-item-1"), 1) << "the winner by picture";
    EXPECT_EQ(placeOf("modern-mobile-anime-character-grid-item-0"), 0) << "the namesake";
    // The pictures never arrive here: the person icon holds the plate.
    EXPECT_TRUE(shown("characterAvatarPlaceholder")) << "the placeholder while a picture loads or fails";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
    root.reset();
}

// The phone's characters pager, the strip beside no screenshots and the
// all-characters grid all show one view of a character, TitleCharacterTile.
TEST_F(TitlePhoneInfoViewTest, OneCharacterTileInEveryPhoneBlock) {
    AppThemeController::instance().setDark(true);
    const AnimeDetails title = fixtureTitle("9110");
    open(title, QSize(420, 900), AppUiMode::Mobile, "anime-details-mobile-portrait-info");
    // The strip's and the pager's tile; the all-characters grid has its own.
    const auto tileOf = [&](const char* holder, const char* type = "TitleCharacterTile") -> QQuickItem* {
        QQuickItem* found = item(QString::fromLatin1(holder));
        if (!found) return nullptr;
        for (QQuickItem* child : found->childItems()) {
            if (QString::fromLatin1(child->metaObject()->className()).startsWith(QLatin1String(type))) return child;
        }
        return nullptr;
    };
    ASSERT_TRUE(spinUntil([&] { return shown("modern-mobile-anime-character-avatar-0"); }));
    QQuickItem* page = tileOf("modern-mobile-anime-character-page-0");
    ASSERT_TRUE(page) << "the pager pages hold the tile";
    EXPECT_TRUE(page->property("rowLayout").toBool());
    EXPECT_TRUE(shown("modern-mobile-anime-character-chevron-0"));
    spinFor(std::chrono::milliseconds(300));
    test::saveViewShot(window, QStringLiteral("title-phone-characters"));

    QQuickItem* preview = item("modern-mobile-anime-people-preview");
    ASSERT_TRUE(preview);
    QMetaObject::invokeMethod(preview, "openCharactersSheet", Q_ARG(QVariant, preview->property("characters")));
    ASSERT_TRUE(spinUntil([&] {
        return tileOf("modern-mobile-anime-character-grid-item-0", "CharacterGridTile") != nullptr;
    })) << "the all-characters grid holds its tile";
    // The sheet lies on the sheets' ground (the dialog colour away from a backdrop).
    QQuickItem* ground = test::findShownItem(window.contentItem(), QStringLiteral("sheetGroundFill"));
    ASSERT_TRUE(ground) << "the all-characters sheet stands on the sheets' ground";
    EXPECT_EQ(ground->property("color").value<QColor>(), AppColors::palette().dialog);

    // Without screenshots the characters stand alone in a strip of tiles.
    AnimeDetails::Fields f = title.fields();
    f.screenshots.clear();
    f.characters[0].imageUrl = std::nullopt;
    preview->setProperty("anime", QVariant::fromValue(AnimeDetails(f)));
    ASSERT_TRUE(spinUntil([&] { return tileOf("modern-mobile-anime-character-strip-item-0") != nullptr; }));
    QQuickItem* strip = tileOf("modern-mobile-anime-character-strip-item-0");
    EXPECT_FALSE(strip->property("rowLayout").toBool());
    EXPECT_EQ(strip->property("pictureUrl").toString(), QString()) << "no picture: the person placeholder";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(TitlePhoneInfoViewTest, TitleInfoShots) {
    AppThemeController::instance().setDark(true);
    open(fixtureTitle("9107"), QSize(420, 900), AppUiMode::Mobile, "anime-details-mobile-portrait-info");
    waitForPoster();
    spinFor(std::chrono::milliseconds(300));
    test::saveViewShot(window, QStringLiteral("title-info-phone"));

    open(fixtureTitle("9105"), QSize(1100, 820), AppUiMode::Desktop, "anime-details-compact-info-scroll");
    waitForPoster();
    spinFor(std::chrono::milliseconds(300));
    test::saveViewShot(window, QStringLiteral("title-info-compact"));

    // The phone header with its chip rows, and a film's header, in both themes.
    for (bool dark : {true, false}) {
        AppThemeController::instance().setDark(dark);
        const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
        open(fixtureTitle("9107"), QSize(420, 900), AppUiMode::Mobile, "anime-details-mobile-portrait-info");
        waitForPoster();
        spinFor(std::chrono::milliseconds(300));
        test::saveViewShot(window, QStringLiteral("title-info-phone-rows-") + theme);
        open(fixtureTitle("9106"), QSize(420, 900), AppUiMode::Mobile, "anime-details-mobile-portrait-info");
        waitForPoster();
        spinFor(std::chrono::milliseconds(300));
        test::saveViewShot(window, QStringLiteral("title-info-phone-film-") + theme);
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

}  // namespace title_info_phone_test
}  // namespace quorvinel
