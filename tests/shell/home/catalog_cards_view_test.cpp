// The catalog's card views loaded offscreen in both themes: the card in its
// grid and list forms, the description card, the tile, the category card,
// the filter pieces and the layout glyph; the episode badge's width from a
// real font and the texts the views choose.

#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/secure_store.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "core/texts/translate.h"
#include "core/ui/app_colors.h"
#include "shell/home/catalog_card_rules.h"
#include "support/fresh_services.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"
#include "../title/title_test_images.h"
#include "support/key_presses.h"

#include <QGuiApplication>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QTest>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace quorvinel::home {
namespace {

using test::findItem;
using test::spinUntil;

int visibleNamed(QQuickItem* root, const QString& name) {
    int count = root->objectName() == name && root->isVisible() ? 1 : 0;
    for (QQuickItem* child : root->childItems()) count += visibleNamed(child, name);
    return count;
}

AnimeDetails sample(qint64 id, const char* code, const char* episode) {
    AnimeDetails::Fields f;
    f.id = id;
    f.title = QStringLiteral("Ветер над равниной %1").arg(id);
    f.fullStory = QStringLiteral("<p>Юная героиня находит карту.</p><p>Дорога ведёт на край света.</p>");
    f.genre = QStringLiteral("Приключения, Драма");
    f.year = QStringLiteral("2019");
    f.type = QStringLiteral("TV");
    if (code) f.badgeCode = QString::fromLatin1(code);
    if (episode) f.currentEpisodeLabel = QString::fromUtf8(episode);
    f.views = 15300;
    f.comments = 42;
    f.rating = 8;
    f.categories = {AnimeCategory{17, QStringLiteral("Сериалы")}};
    return AnimeDetails(f);
}

class CatalogCardsViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        test::runTask(AppSettings::instance().load());
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        window.resize(900, 700);
        window.show();
    }
    void TearDown() override {
        roots.clear();
        AppThemeController::instance().setDark(false);
        setAppLanguageSource({});
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }
    // One view from QML text, put in the window.
    QQuickItem* make(const QByteArray& qml, QSizeF size = {}) {
        QQmlComponent component(&loader.engine());
        component.setData("import QtQuick\nimport Quorvinel.Shell.Home\n" + qml, QUrl(QStringLiteral("inline.qml")));
        auto* item = qobject_cast<QQuickItem*>(component.create());
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (!item) return nullptr;
        item->setParentItem(window.contentItem());
        if (!size.isEmpty()) item->setSize(size);
        roots.emplace_back(item);
        return item;
    }
    QQuickItem* makeWithAnime(const QByteArray& qml, const AnimeDetails& anime, QSizeF size = {}) {
        QQuickItem* item = make(qml, size);
        if (item) item->setProperty("anime", QVariant::fromValue(anime));
        return item;
    }
    QString warnings() const { return loader.warnings().join(QLatin1Char('\n')); }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::vector<std::unique_ptr<QQuickItem>> roots;
};

TEST_F(CatalogCardsViewTest, CardsBadgesAndTilesInBothThemes) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppThemeController::instance().setDark(dark);
        window.setColor(AppColors::palette().pageBackground);

        // A film with an episode label: the kind badge in the grid; the list
        // shows neither badge but the "Добавлена" chip.
        QQuickItem* film = makeWithAnime("AnimeCard { grid: true; columns: 3; cellWidth: 200 }",
                                         sample(1, "movie", "12 серия"), {200, 360});
        ASSERT_TRUE(film);
        EXPECT_TRUE(findItem(film, "titleKindBadge")->isVisible());
        EXPECT_EQ(visibleNamed(film, "episodeLabelBadge"), 0);
        EXPECT_TRUE(findItem(film, "animeGridCardPoster"));
        EXPECT_EQ(findItem(film, "animeGridCardTitle")->property("maximumLineCount").toInt(), 2);
        QQuickItem* listRow = makeWithAnime("AnimeCard { grid: false; columns: 1 }", sample(2, "movie", "12 серия"),
                                            {600, 140});
        listRow->setY(380);
        EXPECT_EQ(visibleNamed(listRow, "episodeAddedChip"), 1) << "a landscape window: the compact chip";
        EXPECT_EQ(visibleNamed(listRow, "titleKindBadge") + visibleNamed(listRow, "episodeLabelBadge"), 0);
        {
            // The type and the compact chip share one run, centred on each other.
            QQuickItem* kinds = findItem(listRow, "animeCardKindsRow");
            ASSERT_TRUE(kinds && kinds->isVisible());
            EXPECT_EQ(kinds->property("rowSpacing").toDouble(), 4);
            EXPECT_EQ(kinds->property("columnSpacing").toDouble(), 6);
            QQuickItem* type = findItem(kinds, "animeCardKindsType");
            QQuickItem* chip = findItem(kinds, "episodeAddedChip");
            ASSERT_TRUE(type && chip);
            ASSERT_TRUE(spinUntil([&] { return chip->x() > type->x(); })) << "on one run";
            EXPECT_NEAR(type->y() + type->height() / 2, chip->y() + chip->height() / 2, 0.5);
        }
        // A pre-screening shows its episode label badge.
        QQuickItem* preview = makeWithAnime("AnimeCard { grid: true; columns: 3; cellWidth: 164 }",
                                            sample(3, "predpokaz", "3 серия"), {164, 320});
        preview->setX(220);
        QQuickItem* episode = findItem(preview, "episodeLabelBadge");
        ASSERT_TRUE(episode && episode->isVisible());
        EXPECT_EQ(findItem(preview, "animeGridCardTitle")->property("maximumLineCount").toInt(), 1) << "narrow";
        EXPECT_FALSE(findItem(preview, "animeCardType")->isVisible());

        // The badge is as wide as the C++ rule says in the badge's own font.
        QQuickItem* text = findItem(episode, "episodeLabelBadgeText");
        const QFont font = text->property("font").value<QFont>();
        const bool small = episode->property("small").toBool();
        EXPECT_DOUBLE_EQ(episode->width(), episodeLabelBadgeWidth(QStringLiteral("3 серия"), small,
                                                                  episode->property("maximumWidth").toDouble(), font));
        EXPECT_GT(episode->width(), 60);
        {
            // The badges' fractional text sizes are kept, not rounded to whole pixels.
            const double dpi = window.screen()->logicalDotsPerInch();
            const auto logicalSize = [&](QQuickItem* label) {
                return label->property("font").value<QFont>().pointSizeF() * dpi / 72;
            };
            QQuickItem* kind = findItem(film, "titleKindBadge");
            const struct {
                QQuickItem* label;
                bool small;
                double regularSize, smallSize;
            } sizes[] = {{text, small, 9.8, 7.6},
                         {findItem(kind, "titleKindBadgeLabel"), kind->property("small").toBool(), 10.6, 8.9}};
            for (const auto& c : sizes) {
                ASSERT_TRUE(c.label);
                EXPECT_NEAR(logicalSize(c.label), c.small ? c.smallSize : c.regularSize, 0.01)
                    << c.label->objectName().toStdString();
            }
        }

        QQuickItem* description = makeWithAnime("AnimeDescriptionCard {}", sample(4, "ongoing", "5 серия"), {860, 260});
        description->setY(380);
        description->setX(400);
        int chips = 0;
        for (QQuickItem* child : findItem(description, "animeDescriptionCardChips")->childItems())
            if (child->objectName() == "animeDescriptionInfoChip") ++chips;
        EXPECT_EQ(chips, 3) << "year, type and the episode";
        EXPECT_EQ(findItem(description, "animeDescriptionCardExcerpt")->property("text").toString(),
                  QStringLiteral("Юная героиня находит карту. Дорога ведёт на край света."));

        QQuickItem* tile = makeWithAnime("CatalogAnimeTile { }", sample(5, "ongoing", "7 серия"), {300, 450});
        tile->setX(600);
        EXPECT_EQ(findItem(tile, "tileInfoPillText")->property("text").toString(), QStringLiteral("7 серия"));
        EXPECT_EQ(findItem(tile, "catalogAnimeTileTitle")->property("font").value<QFont>().pixelSize(), 17)
            << "300 px is narrow";
        EXPECT_EQ(findItem(tile, "catalogAnimeTileMeta")->property("text").toString(),
                  QStringLiteral("2019 • TV • Приключения, Драма"));

        test::spinFor(std::chrono::milliseconds(100));
        test::saveViewShot(window, dark ? QStringLiteral("catalog-cards-dark") : QStringLiteral("catalog-cards-light"));
        roots.clear();
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// Tab reaches the cards one after the other, each with a mark in both
// themes; Enter and Space open the card as a tap does.
// Under an app backdrop a grid card stands on a translucent panel with a
// soft shadow: just under the panel the page is darker than beside it.
TEST_F(CatalogCardsViewTest, GridCardsOnABackdropStandOnAShadow) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppThemeController::instance().setDark(dark);
        window.setColor(AppColors::palette().pageBackground);
        QQuickItem* scope = make(R"(
import Quorvinel.Core.Ui
AppBackdropScope {
    property alias anime: card.anime
    AnimeCard { id: card; objectName: "card"; grid: true; columns: 3; cellWidth: 200; width: 200 }
}
)",
                                 {400, 500});
        ASSERT_TRUE(scope);
        scope->setProperty("anime", QVariant::fromValue(sample(1, "movie", "12 серия")));
        QQuickItem* card = findItem(scope, "card");
        ASSERT_TRUE(card);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(spinUntil([&] { return card->height() > 300 && test::softShadowsReady(window.contentItem()); }));
        const QImage shot = window.grabWindow();
        const QPoint under = card->mapToScene(QPointF(card->width() / 2, card->height() + 3)).toPoint();
        const QPoint aside = card->mapToScene(QPointF(card->width() + 60, card->height() + 3)).toPoint();
        EXPECT_LT(qGray(shot.pixel(under)), qGray(shot.pixel(aside)));
        // The poster is rounded at its top only: its rounded clip reaches one
        // radius past the box, which cuts the bottom corners off.
        QQuickItem* box = findItem(card, "animeCardPosterBox");
        QQuickItem* posterClip = findItem(card, "animeCardPosterClip");
        ASSERT_TRUE(box && posterClip);
        const double radius = posterClip->property("radius").toDouble();
        EXPECT_GE(radius, 10);
        EXPECT_TRUE(box->clip());
        EXPECT_DOUBLE_EQ(posterClip->height(), box->height() + radius);
        roots.clear();
    }
    // Without a backdrop all four corners are rounded.
    QQuickItem* plain = makeWithAnime("AnimeCard { grid: true; columns: 3; cellWidth: 200; width: 200 }",
                                      sample(1, "movie", "12 серия"), {200, 360});
    ASSERT_TRUE(plain);
    QQuickItem* plainClip = findItem(plain, "animeCardPosterClip");
    ASSERT_TRUE(plainClip);
    EXPECT_GE(plainClip->property("radius").toDouble(), 10);
    EXPECT_DOUBLE_EQ(plainClip->height(), findItem(plain, "animeCardPosterBox")->height());
    QQuickItem* row = makeWithAnime("AnimeCard { grid: false; columns: 1 }", sample(2, "movie", "12 серия"), {600, 140});
    ASSERT_TRUE(row);
    QQuickItem* rowPoster = findItem(row, "animeListCardPoster");
    ASSERT_TRUE(rowPoster);
    EXPECT_GE(rowPoster->property("radius").toDouble(), 10);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A grid card makes only the poster badge it shows, the kind's before the
// episode's, and none in the list form: each badge is a tenth of a card's
// objects. A card given another title makes the badge that one shows.
TEST_F(CatalogCardsViewTest, AGridCardMakesOnlyTheBadgeItShows) {
    struct Case {
        const char* name;
        const char* code;
        const char* episode;
        bool grid;
        bool kindMade;
        bool episodeMade;
    };
    const Case cases[] = {
        {"a film with an episode label", "movie", "12 серия", true, true, false},
        {"an episode label alone", nullptr, "3 серия", true, false, true},
        {"neither", nullptr, nullptr, true, false, false},
        {"a blank episode label", nullptr, "  ", true, false, false},
        {"a list row", "movie", "12 серия", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QQuickItem* card = makeWithAnime(QByteArray("AnimeCard { columns: 3; cellWidth: 200; grid: ") +
                                             (c.grid ? "true" : "false") + " }",
                                         sample(1, c.code, c.episode), {200, 360});
        ASSERT_TRUE(card);
        QQuickItem* kind = findItem(card, "titleKindBadge");
        QQuickItem* episode = findItem(card, "episodeLabelBadge");
        EXPECT_EQ(kind != nullptr, c.kindMade);
        EXPECT_EQ(episode != nullptr, c.episodeMade);
        if (kind) EXPECT_TRUE(kind->isVisible());
        if (episode) EXPECT_TRUE(episode->isVisible());
    }

    QQuickItem* card = makeWithAnime("AnimeCard { columns: 3; cellWidth: 200; grid: true }",
                                     sample(2, "movie", "12 серия"), {200, 360});
    ASSERT_TRUE(card);
    card->setProperty("anime", QVariant::fromValue(sample(3, nullptr, "4 серия")));
    QQuickItem* episode = findItem(card, "episodeLabelBadge");
    ASSERT_TRUE(episode);
    EXPECT_TRUE(episode->isVisible());
    QQuickItem* poster = findItem(card, "animeCardPosterBox");
    const QRectF placed = episode->mapRectToItem(poster, QRectF(0, 0, episode->width(), episode->height()));
    EXPECT_DOUBLE_EQ(placed.bottom(), poster->height() - 8) << "at the poster's foot";
    EXPECT_DOUBLE_EQ(placed.left(), 8);
    ASSERT_TRUE(spinUntil([&] { return findItem(card, "titleKindBadge") == nullptr; })) << "the film's badge goes";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The visible items named by an icon name and drawn at a size.
int visibleGlyphs(QQuickItem* root, const QString& name, double size) {
    int count = root->isVisible() && root->property("name").toString() == name &&
                        std::abs(root->property("size").toDouble() - size) < 0.01
                    ? 1
                    : 0;
    for (QQuickItem* child : root->childItems()) count += visibleGlyphs(child, name, size);
    return count;
}

// A picture that fails to load ends in each view's own glyph at its own
// size, never the image view's small default; the tile's box stays plain
// while its picture loads.
TEST_F(CatalogCardsViewTest, PicturesThatFailOrLoadShowTheViewsOwnLook) {
    const QString missing = test::titleTestImageUrl(QStringLiteral("/missing-poster.png"));
    // Accepts and never answers: the picture stays loading.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const QString hanging = QStringLiteral("http://127.0.0.1:%1/poster.png").arg(silent.serverPort());
    const auto withPoster = [](const QString& url) {
        AnimeDetails::Fields f = sample(1, nullptr, nullptr).fields();
        f.poster = url;
        return AnimeDetails(f);
    };
    struct Case {
        const char* name;
        const char* qml;
        QSizeF size;
        const char* glyph;
        double glyphSize;
    };
    const Case cases[] = {
        {"grid card", "AnimeCard { grid: true; columns: 3; cellWidth: 200 }", {200, 360}, "image_not_supported", 40},
        {"list row", "AnimeCard { grid: false; columns: 1 }", {600, 140}, "image_not_supported", 40},
        {"description card", "AnimeDescriptionCard {}", {860, 300}, "image_not_supported", 44},
        {"tile", "CatalogAnimeTile {}", {320, 480}, "broken_image", 36},
        {"narrow tile", "CatalogAnimeTile {}", {240, 360}, "broken_image", 28},
    };
    for (const bool dark : {false, true}) {
        AppThemeController::instance().setDark(dark);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (dark ? " dark" : " light"));
            QQuickItem* view = makeWithAnime(c.qml, withPoster(missing), c.size);
            ASSERT_TRUE(view);
            EXPECT_TRUE(spinUntil([&] { return visibleGlyphs(view, QString::fromLatin1(c.glyph), c.glyphSize) == 1; }))
                << "the view's own glyph";
            EXPECT_EQ(visibleNamed(view, "appImageError"), 0) << "not the image view's default";
            roots.clear();
        }
        QQuickItem* tile = makeWithAnime("CatalogAnimeTile {}", withPoster(hanging), {320, 480});
        ASSERT_TRUE(tile);
        ASSERT_TRUE(spinUntil([&] { return silent.hasPendingConnections() || silent.waitForNewConnection(0); }))
            << "the picture is asked for";
        EXPECT_EQ(visibleNamed(tile, "appImageLoading"), 0) << "no progress ring on the tile";
        roots.clear();
    }
    // The missing poster answers 404 on purpose; its image warning is expected.
    QStringList others;
    for (const QString& w : loader.warnings())
        if (!(w.contains(QLatin1String("missing-poster.png")) && w.contains(QLatin1String("404")))) others << w;
    EXPECT_TRUE(others.isEmpty()) << others.join(QLatin1Char('\n')).toStdString();
}

// Every layer the tile draws over its whole picture is cut to the picture's
// rounded corners, by its own radius or a rounded clip: an item's `clip`
// cuts only its bounding box, so a square gradient would stand out of the
// corners.
TEST_F(CatalogCardsViewTest, TileLayersKeepThePicturesRoundedCorners) {
    for (const bool narrow : {false, true}) {
        SCOPED_TRACE(narrow ? "narrow" : "wide");
        QQuickItem* tile = makeWithAnime("CatalogAnimeTile {}", sample(1, "ongoing", "7 серия"),
                                         narrow ? QSizeF(240, 360) : QSizeF(320, 480));
        ASSERT_TRUE(tile);
        const double padding = tile->property("padding").toDouble();
        const double radius = tile->property("innerRadius").toDouble();
        const QSizeF picture(tile->width() - 2 * padding, tile->height() - 2 * padding);
        int layers = 0;
        std::function<void(QQuickItem*, bool)> walk = [&](QQuickItem* item, bool inRoundedClip) {
            inRoundedClip = inRoundedClip || item->objectName() == "roundedClipContent";
            const bool rectangle = QByteArray(item->metaObject()->className()).startsWith("QQuickRectangle");
            if (rectangle && item->isVisible() && std::abs(item->width() - picture.width()) < 0.5 &&
                std::abs(item->height() - picture.height()) < 0.5) {
                ++layers;
                EXPECT_TRUE(inRoundedClip || item->property("radius").toDouble() >= radius - 0.01)
                    << "a square layer over the picture: " << item->objectName().toStdString();
            }
            for (QQuickItem* child : item->childItems()) walk(child, inRoundedClip);
        };
        walk(tile, false);
        EXPECT_GE(layers, 2) << "the picture's box and the gradient";
        roots.clear();
    }
}

// The sort chip answers the pointer with the ink in both themes, and the
// chip strip centres chips of any height on its middle.
TEST_F(CatalogCardsViewTest, SortChipInkAndCentredStripChips) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppThemeController::instance().setDark(dark);
        window.setColor(AppColors::palette().pageBackground);
        QQuickItem* chip = make("SortDirectionChip { label: \"По убыванию\"; tapAction: function() {} }", {180, 48});
        ASSERT_TRUE(chip);
        chip->setPosition({20, 20});
        // A spot of the chip away from its glyph and label.
        const QPoint spot(24, 44);
        QTest::mouseMove(&window, QPoint(700, 600));
        test::spinFor(std::chrono::milliseconds(50));
        const QColor rest = window.grabWindow().pixelColor(spot);
        QTest::mouseMove(&window, QPoint(110, 44));
        EXPECT_TRUE(spinUntil([&] { return window.grabWindow().pixelColor(spot) != rest; })) << "the ink on hover";
        QTest::mouseMove(&window, QPoint(700, 600));
        roots.clear();
    }

    QQuickItem* strip = make(R"qml(
FilterChipStrip {
    width: 300
    Rectangle { implicitWidth: 60; implicitHeight: 30; color: "red" }
    Rectangle { implicitWidth: 60; implicitHeight: 50; color: "blue" }
})qml");
    ASSERT_TRUE(strip);
    QQuickItem* content = strip->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(content && content->childItems().size() == 1);
    QQuickItem* row = content->childItems().front();
    ASSERT_EQ(row->childItems().size(), 2);
    for (QQuickItem* chip : row->childItems()) {
        ASSERT_TRUE(spinUntil([&] { return chip->height() > 0; }));
        const QPointF middle = chip->mapToItem(strip, QPointF(0, chip->height() / 2));
        EXPECT_DOUBLE_EQ(middle.y(), 33) << chip->height();
    }
    EXPECT_DOUBLE_EQ(row->childItems().at(1)->x() - row->childItems().at(0)->x(), 70) << "10 apart";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The grid card's texts keep the fractional sizes the home's cell heights
// are computed from, and the compact "Добавлена" chip its 11.5 px.
TEST_F(CatalogCardsViewTest, GridCardTextsKeepTheirFractionalSizes) {
    const double dpi = window.screen()->logicalDotsPerInch();
    const auto logicalSize = [&](QQuickItem* label) {
        const QFont font = label->property("font").value<QFont>();
        return font.pointSizeF() > 0 ? font.pointSizeF() * dpi / 72 : double(font.pixelSize());
    };
    struct Case {
        int columns;
        double cellWidth;
        double title, genre, type;  // type 0: no type line
    };
    const Case cases[] = {
        {6, 90, 11.8, 9.8, 0},    // dense and very narrow
        {6, 120, 12.6, 10.3, 0},  // dense
        {3, 150, 12.8, 9.9, 0},   // narrow
        {3, 200, 14, 10.6, 10.5}, // the theme's sizes
        {2, 200, 13.2, 10.2, 10.5},
        {2, 240, 14, 10.6, 10.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " columns, " << c.cellWidth << " px");
        QQuickItem* card = makeWithAnime(QByteArray("AnimeCard { grid: true; columns: ") + QByteArray::number(c.columns) +
                                             "; cellWidth: " + QByteArray::number(c.cellWidth) + " }",
                                         sample(1, nullptr, nullptr), {c.cellWidth, c.cellWidth * 2});
        ASSERT_TRUE(card);
        ASSERT_FALSE(card->property("compact").toBool()) << "a 900 px window";
        EXPECT_NEAR(logicalSize(findItem(card, "animeGridCardTitle")), c.title, 0.01);
        EXPECT_NEAR(logicalSize(findItem(card, "animeCardGenre")), c.genre, 0.01);
        QQuickItem* type = findItem(card, "animeCardType");
        EXPECT_EQ(type->isVisible(), c.type > 0);
        if (c.type > 0) EXPECT_NEAR(logicalSize(type), c.type, 0.01);
        roots.clear();
    }
    QQuickItem* chip = make("EpisodeAddedChip { label: \"5 серия\"; compact: true }");
    ASSERT_TRUE(chip);
    EXPECT_NEAR(logicalSize(findItem(chip, "episodeAddedChipText")), 11.5, 0.01);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The episode badge's light fill is the surface, opaque on a plain page and
// at 90 % over an app backdrop; the dark fill is the same dark glass on both.
TEST_F(CatalogCardsViewTest, EpisodeBadgeFillFollowsTheBackdrop) {
    struct Case {
        bool dark, backdrop;
        double alpha;
    };
    const Case cases[] = {{false, false, 1.0}, {false, true, 0.9}, {true, false, 0.8}, {true, true, 0.8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.dark ? "dark" : "light") << (c.backdrop ? " on a backdrop" : ""));
        AppThemeController::instance().setDark(c.dark);
        QQuickItem* root = make(c.backdrop ? "import Quorvinel.Core.Ui\nAppBackdropScope { EpisodeLabelBadge { label: \"3 серия\" } }"
                                           : "Item { EpisodeLabelBadge { label: \"3 серия\" } }",
                                {200, 60});
        ASSERT_TRUE(root);
        QQuickItem* fill = findItem(root, "episodeLabelBadgeFill");
        ASSERT_TRUE(fill);
        const QColor color = fill->property("color").value<QColor>();
        EXPECT_NEAR(color.alphaF(), c.alpha, 0.01);
        if (!c.dark) {
            const QColor surface = AppColors::palette().surface;
            EXPECT_EQ(color.rgb(), surface.rgb()) << "the theme's surface";
        }
        roots.clear();
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A card makes the list row only as a list row: the home grid's cards would
// otherwise each build a second, hidden card. A card that changes its form
// makes the row then and takes its height.
TEST_F(CatalogCardsViewTest, OnlyAListRowMakesItsRow) {
    struct Case {
        const char* name;
        bool grid;
        bool rowMade;
    };
    for (const Case& c : {Case{"grid card", true, false}, Case{"list row", false, true}}) {
        SCOPED_TRACE(c.name);
        QQuickItem* card = makeWithAnime(QByteArray("AnimeCard { columns: 1; width: 600; grid: ") +
                                             (c.grid ? "true" : "false") + " }",
                                         sample(1, "movie", "12 серия"));
        ASSERT_TRUE(card);
        EXPECT_EQ(findItem(card, "animeListCardTitle") != nullptr, c.rowMade);
        EXPECT_EQ(findItem(card, "animeListCardPoster") != nullptr, c.rowMade);
        EXPECT_EQ(findItem(card, "animeCardStatRow") != nullptr, c.rowMade);
        if (c.grid) continue;
        QQuickItem* title = findItem(card, "animeListCardTitle");
        EXPECT_TRUE(title->isVisible());
        EXPECT_GT(card->implicitHeight(), title->y() + title->height()) << "the row's height holds its texts";
    }
    QQuickItem* card = makeWithAnime("AnimeCard { columns: 1; width: 600; grid: true }", sample(3, "movie", "12 серия"));
    ASSERT_TRUE(card);
    const double gridHeight = card->implicitHeight();
    card->setProperty("grid", false);
    QQuickItem* title = findItem(card, "animeListCardTitle");
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->isVisible());
    EXPECT_GT(card->implicitHeight(), 0);
    EXPECT_LT(card->implicitHeight(), gridHeight) << "a row is lower than a poster card";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(CatalogCardsViewTest, CardsTakeTabWithAMarkAndOpenByEnterOrSpace) {
    QQuickItem* first = makeWithAnime("AnimeCard { grid: true; columns: 3; cellWidth: 200; property int taps: 0;"
                                      " onTapped: taps++ }",
                                      sample(1, "movie", "12 серия"), {200, 360});
    QQuickItem* second = makeWithAnime("AnimeCard { grid: false; columns: 1; property int taps: 0;"
                                       " onTapped: taps++ }",
                                       sample(2, nullptr, nullptr), {600, 140});
    // The category list's row: its ink answers focus as it answers hover.
    QQuickItem* third = makeWithAnime("CategoryAnimeCard { property int taps: 0; tapAction: function() { taps++ } }",
                                      sample(3, nullptr, nullptr), {600, 110});
    ASSERT_TRUE(first && second && third);
    first->setPosition({20, 20});
    second->setPosition({240, 20});
    third->setPosition({240, 200});
    ASSERT_TRUE(spinUntil([&] { return window.isExposed(); }));
    const auto key = [&](Qt::Key which) { test::pressKey(window, which); };
    const auto around = [](QQuickItem* item) {
        return item->mapRectToScene(QRectF(-4, -4, item->width() + 8, item->height() + 8)).toAlignedRect();
    };
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppThemeController::instance().setDark(dark);
        window.setColor(AppColors::palette().pageBackground);
        if (QQuickItem* focused = window.activeFocusItem()) focused->setFocus(false);
        ASSERT_FALSE(first->hasActiveFocus() || second->hasActiveFocus() || third->hasActiveFocus());
        const QImage rest = window.grabWindow();
        first->forceActiveFocus(Qt::TabFocusReason);
        EXPECT_NE(window.grabWindow().copy(around(first)), rest.copy(around(first))) << "no mark on the card";
        key(Qt::Key_Tab);
        ASSERT_TRUE(second->hasActiveFocus()) << "Tab does not reach the next card";
        EXPECT_NE(window.grabWindow().copy(around(second)), rest.copy(around(second))) << "no mark on the row";
        key(Qt::Key_Return);
        key(Qt::Key_Space);
        EXPECT_EQ(second->property("taps").toInt(), dark ? 4 : 2);
        EXPECT_EQ(first->property("taps").toInt(), 0);
        key(Qt::Key_Tab);
        ASSERT_TRUE(third->hasActiveFocus()) << "Tab does not reach the category row";
        QQuickItem* ink = findItem(third, "categoryAnimeCardInk");
        ASSERT_TRUE(ink);
        EXPECT_TRUE(spinUntil([&] { return ink->isVisible() && ink->opacity() == 1; })) << "no mark on the category row";
        key(Qt::Key_Return);
        key(Qt::Key_Space);
        EXPECT_EQ(third->property("taps").toInt(), dark ? 4 : 2);
        EXPECT_EQ(second->property("taps").toInt(), dark ? 4 : 2);
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The category card's radius and gaps by variant, its resting and hovered
// look in both themes, and the curve its hover changes run on.
TEST_F(CatalogCardsViewTest, CategoryCardVariantsAndHoverLook) {
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
               std::abs(a.blue() - b.blue()) <= 2 && std::abs(a.alpha() - b.alpha()) <= 2;
    };
    const auto at = [](QColor c, double alpha) {
        c.setAlphaF(float(alpha));
        return c;
    };
    struct Look { double border, shadow, blur; };
    struct Case { bool dark, compact; double radius, posterGap, ratingGap; Look rest, hover; };
    for (const Case& c : {Case{true, false, 15, 13, 12, {0.34, 0.18, 10}, {0.62, 0.3, 18}},
                         Case{true, true, 13, 10, 6, {0.34, 0.18, 10}, {0.62, 0.3, 18}},
                         Case{false, false, 15, 13, 12, {0.64, 0.055, 10}, {0.38, 0.12, 18}},
                         Case{false, true, 13, 10, 6, {0.64, 0.055, 10}, {0.38, 0.12, 18}}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.dark ? "dark" : "light", c.compact ? "compact" : "normal").toStdString());
        AppThemeController::instance().setDark(c.dark);
        const AppThemePalette palette = AppColors::palette();
        const QColor accent = c.dark ? QColor(139, 92, 246) : palette.primary;
        QQuickItem* card = makeWithAnime(c.compact ? "CategoryAnimeCard { compact: true }" : "CategoryAnimeCard { }",
                                         sample(7, nullptr, nullptr), {420, 110});
        ASSERT_TRUE(card);
        QQuickItem* surface = findItem(card, "categoryAnimeCardSurface");
        QQuickItem* shadow = findItem(card, "categoryAnimeCardShadow");
        ASSERT_TRUE(surface && shadow);
        EXPECT_EQ(surface->property("radius").toDouble(), c.radius);
        EXPECT_EQ(shadow->property("cornerRadius").toDouble(), c.radius);
        EXPECT_EQ(shadow->property("offsetY").toDouble(), 5);
        EXPECT_EQ(shadow->property("color").value<QColor>().rgb(), QColor(Qt::black).rgb());
        QQuickItem* poster = findItem(card, "category-anime-poster-7");
        QQuickItem* info = findItem(card, "categoryAnimeInfo");
        QQuickItem* rating = findItem(card, "category-anime-rating");
        ASSERT_TRUE(poster && info && rating);
        ASSERT_TRUE(spinUntil([&] { return info->x() > 0 && rating->x() > info->x(); })) << "the row laid out";
        EXPECT_NEAR(info->x() - (poster->x() + poster->width()), c.posterGap, 0.5);
        EXPECT_NEAR(rating->x() - (info->x() + info->width()), c.ratingGap, 0.5);

        const auto looks = [&](const Look& look, const QColor& border) {
            return near(surface->property("border").value<QObject*>()->property("color").value<QColor>(), border) &&
                   std::abs(shadow->property("shadowOpacity").toDouble() - look.shadow) < 1e-6 &&
                   shadow->property("blurRadius").toDouble() == look.blur;
        };
        EXPECT_TRUE(spinUntil([&] { return looks(c.rest, at(palette.outlineVariant, c.rest.border)); }));
        const QPointF middle = card->mapToScene(QPointF(card->width() / 2, card->height() / 2));
        QTest::mouseMove(&window, middle.toPoint());
        EXPECT_TRUE(spinUntil([&] { return looks(c.hover, at(accent, c.hover.border)); }));
        QTest::mouseMove(&window, QPoint(880, 680));
        EXPECT_TRUE(spinUntil([&] { return looks(c.rest, at(palette.outlineVariant, c.rest.border)); }));

        // Every change of the look eases out on the cubic (0, 0, 0.58, 1) over 150 ms.
        int animations = 0;
        for (QObject* o : card->findChildren<QObject*>()) {
            if (!o->inherits("QQuickPropertyAnimation")) continue;
            ++animations;
            EXPECT_EQ(o->property("duration").toInt(), 150);
            const QEasingCurve curve = o->property("easing").value<QEasingCurve>();
            EXPECT_EQ(curve.type(), QEasingCurve::BezierSpline);
            EXPECT_EQ(curve.toCubicSpline(), (QList<QPointF>{{0, 0}, {0.58, 1}, {1, 1}}));
        }
        EXPECT_EQ(animations, 5);
        roots.clear();
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The poster's rim lies over the picture and over the placeholder, where it
// can be seen, and the title keeps its fractional size.
TEST_F(CatalogCardsViewTest, CategoryPosterRimShowsOverItsPictureAndTitleSizes) {
    // Whether b is painted after a (both in one tree, equal z).
    const auto paintedAfter = [](QQuickItem* a, QQuickItem* b) {
        QList<QQuickItem*> upA;
        for (QQuickItem* at = a; at; at = at->parentItem()) upA.prepend(at);
        QList<QQuickItem*> upB;
        for (QQuickItem* at = b; at; at = at->parentItem()) upB.prepend(at);
        qsizetype common = 0;
        while (common < upA.size() && common < upB.size() && upA[common] == upB[common]) ++common;
        if (common == upA.size() || common == upB.size()) return false;  // one holds the other
        const QList<QQuickItem*> siblings = upA[common - 1]->childItems();
        return siblings.indexOf(upB[common]) > siblings.indexOf(upA[common]);
    };
    struct Case { bool dark, compact; const char* poster; double titlePixels; };
    for (const Case& c : {Case{false, false, "", 15}, Case{false, true, "", 13.5},
                         Case{true, false, "", 15}, Case{true, true, "", 13.5},
                         Case{false, false, "/poster.png", 15}, Case{true, true, "/poster.png", 13.5}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2 '%3'")
                         .arg(c.dark ? "dark" : "light", c.compact ? "compact" : "normal", c.poster)
                         .toStdString());
        AppThemeController::instance().setDark(c.dark);
        const AppThemePalette palette = AppColors::palette();
        window.setColor(palette.pageBackground);
        AnimeDetails::Fields f = sample(7, nullptr, nullptr).fields();
        const bool picture = *c.poster != 0;
        f.poster = picture ? test::titleTestImageUrl(QString::fromLatin1(c.poster)) : QString();
        QQuickItem* card = makeWithAnime(c.compact ? "CategoryAnimeCard { compact: true }" : "CategoryAnimeCard { }",
                                         AnimeDetails(f), {420, 110});
        ASSERT_TRUE(card);
        QQuickItem* poster = findItem(card, "category-anime-poster-7");
        ASSERT_TRUE(poster);
        QColor rimColour = palette.outline;
        rimColour.setAlphaF(0.52f);
        QQuickItem* rim = nullptr;
        for (QQuickItem* item : poster->findChildren<QQuickItem*>()) {
            QObject* border = item->property("border").value<QObject*>();
            if (border && border->property("width").toDouble() == 1 &&
                border->property("color").value<QColor>().rgba() == rimColour.rgba()) {
                rim = item;
            }
        }
        ASSERT_TRUE(rim) << "a 1 px rim in the outline colour at 52 %";
        EXPECT_EQ(rim->property("radius").toDouble(), 10);
        EXPECT_EQ(rim->size(), poster->size());
        // What the rim must lie over: the picture, or the placeholder of a blank URL.
        QQuickItem* image = findItem(poster, "categoryAnimePosterImage");
        ASSERT_TRUE(image);
        EXPECT_TRUE(paintedAfter(image, rim)) << "the picture covers the rim";
        QQuickItem* placeholder = nullptr;
        const auto shownPlaceholder = [&] {
            for (QQuickItem* item : poster->findChildren<QQuickItem*>()) {
                if (item->objectName() == u"categoryAnimePosterPlaceholder" && item->isVisible() &&
                    item->width() > 0) {
                    return item;
                }
            }
            return static_cast<QQuickItem*>(nullptr);
        };
        if (picture) {
            ASSERT_TRUE(spinUntil([&] { return image->property("ready").toBool(); })) << "the picture loads";
        } else {
            ASSERT_TRUE(spinUntil([&] { return (placeholder = shownPlaceholder()) != nullptr; }));
            EXPECT_TRUE(paintedAfter(placeholder, rim)) << "the placeholder covers the rim";
        }

        // Drawn: taking the rim's colour away changes what the poster shows.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QRect area = poster->mapRectToScene(QRectF(0, 0, poster->width(), poster->height())).toAlignedRect();
        const QImage withRim = window.grabWindow().copy(area);
        rim->property("border").value<QObject*>()->setProperty("color", QColor(Qt::transparent));
        EXPECT_NE(window.grabWindow().copy(area), withRim) << "the rim is not seen";

        QQuickItem* title = findItem(card, "categoryAnimeTitle");
        ASSERT_TRUE(title);
        const QFont font = title->property("font").value<QFont>();
        const double dpi = window.screen() ? window.screen()->logicalDotsPerInchY() : 96;
        EXPECT_NEAR(font.pointSizeF() * dpi / 72, c.titlePixels, 0.01);
        roots.clear();
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(CatalogCardsViewTest, CategoryCardFilterPiecesAndGlyphsInBothThemes) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppThemeController::instance().setDark(dark);
        window.setColor(AppColors::palette().pageBackground);

        AnimeDetails::Fields f = sample(7, nullptr, nullptr).fields();
        f.genre.reset();
        f.poster = QStringLiteral("  ");
        f.rating = std::numeric_limits<double>::quiet_NaN();
        f.categories = {AnimeCategory{1, "2019"}, AnimeCategory{2, "Сериалы"}, AnimeCategory{3, "Драма"}};
        QQuickItem* card = makeWithAnime("CategoryAnimeCard { }", AnimeDetails(f), {420, 90});
        ASSERT_TRUE(card);
        EXPECT_EQ(card->objectName(), "category-anime-card-7");
        EXPECT_TRUE(findItem(card, "category-anime-poster-7"));
        EXPECT_TRUE(findItem(card, "categoryAnimePosterPlaceholder")) << "a blank URL: the placeholder";
        EXPECT_FALSE(findItem(card, "categoryAnimePosterImage")->isVisible());
        EXPECT_TRUE(findItem(card, "category-anime-year-7")->isVisible());
        EXPECT_EQ(findItem(card, "category-anime-genres-7")->property("text").toString(),
                  QStringLiteral("Сериалы, Драма"));
        EXPECT_EQ(findItem(card, "categoryAnimeRatingText")->property("text").toString(), QStringLiteral("—"));
        EXPECT_TRUE(findItem(card, "category-anime-rating"));

        QQuickItem* panel = make(R"qml(
Column {
    spacing: 8
    width: 420
    property string order: "DESC"
    FilterRailPickerTile { width: 420; title: "Категории (исключить)"; summary: ""; compact: false }
    FilterSheetPickerTile { width: 420; title: "Темы"; summary: "Меха, Школа"; compact: true }
    Row {
        spacing: 8
        SortDirectionChip { objectName: "desc"; label: "По убыванию"; selected: parent.parent.order === "DESC" }
        SortDirectionChip { objectName: "asc"; label: "По возрастанию"; selected: parent.parent.order === "ASC" }
    }
    FilterSectionCard {
        width: 420
        title: "Жанры"
        FilterChipStrip {
            width: 380
            FilterChoiceChip { label: "Драма"; selected: true }
            FilterChoiceChip { label: "Комедия" }
        }
    }
    InlineLoadErrorCard {
        width: 420
        title: "Не удалось загрузить Топ-100"
        message: "Нет соединения"
        retryAction: function() {}
    }
    Row {
        spacing: 6
        AnimeLayoutModeGlyph { objectName: "glyphGrid4"; mode: "grid4"; size: 12; color: "white"; width: implicitWidth; height: implicitHeight }
        AnimeLayoutModeGlyph { mode: "description"; size: 16; color: "white"; width: implicitWidth; height: implicitHeight }
        AnimeStatsTabIcon { width: 22; height: 22 }
    }
})qml");
        ASSERT_TRUE(panel);
        panel->setX(440);
        const auto glyphOf = [&](const char* chip) {
            return findItem(findItem(panel, chip), "sortDirectionChipGlyph")->property("name").toString();
        };
        EXPECT_EQ(glyphOf("desc"), "check");
        EXPECT_EQ(glyphOf("asc"), "swap_vert");
        panel->setProperty("order", "other");
        EXPECT_EQ(glyphOf("desc"), "swap_vert") << "any other order: neither";
        EXPECT_EQ(glyphOf("asc"), "swap_vert");
        QQuickItem* rail = findItem(panel, "filterRailPickerTile");
        EXPECT_DOUBLE_EQ(rail->height(), 62 + 16) << "an empty summary keeps the height";
        EXPECT_EQ(findItem(findItem(panel, "filterSheetPickerTile"), "filterPickerTileTitle")
                      ->property("maximumLineCount").toInt(), 1);
        EXPECT_DOUBLE_EQ(findItem(panel, "filterChipStrip")->height(), 66);
        EXPECT_TRUE(findItem(panel, "inlineLoadErrorRetry")->isVisible());
        QQuickItem* glyph = findItem(panel, "glyphGrid4");
        EXPECT_EQ(QSizeF(glyph->implicitWidth(), glyph->implicitHeight()), QSizeF(20, 15));

        test::spinFor(std::chrono::milliseconds(100));
        test::saveViewShot(window, dark ? QStringLiteral("catalog-filter-pieces-dark")
                                        : QStringLiteral("catalog-filter-pieces-light"));
        roots.clear();
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

}  // namespace
}  // namespace quorvinel::home
