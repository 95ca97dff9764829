#include "core/app_language.h"
#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "shell/title/anime_details_page_state.h"
#include "support/rounded_clip.h"
#include "support/fake_clock.h"
#include "support/test_http_server.h"
#include "support/mouse_clicks.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"
#include "title_test_images.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEasingCurve>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QScreen>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <tuple>

namespace quorvinel {
namespace title_media_view_test {

using test::findItem;
using test::spinFor;
using test::spinUntil;

// The first picture under `holder` (in a rounded clip or not): the item
// with the image view's property `marker`.
QQuickItem* pictureIn(QQuickItem* holder, const char* marker) {
    QList<QQuickItem*> todo = holder ? holder->childItems() : QList<QQuickItem*>();
    while (!todo.isEmpty()) {
        QQuickItem* at = todo.takeFirst();
        if (at->property(marker).isValid()) return at;
        todo << at->childItems();
    }
    return nullptr;
}

QVariantList chips(int count) {
    QVariantList out;
    for (int i = 0; i < count; ++i) {
        out << QVariantMap{{"label", QStringLiteral("Тема номер %1").arg(i + 1)},
                           {"categoryId", i % 2 ? QVariant() : QVariant(100.0 + i)}};
    }
    return out;
}

QVariantList galleryItems(int count, bool character) {
    QVariantList out;
    for (int i = 0; i < count; ++i) {
        out << QVariantMap{{"id", character ? i : -1},
                           {"imageUrl", test::titleTestImageUrl(QStringLiteral("/g%1.png").arg(i))},
                           {"caption", character ? QStringLiteral("Персонаж %1").arg(i) : QString()},
                           {"character", character}};
    }
    return out;
}

class TitleMediaViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        resetServicesForTesting();
        followAppLanguage(loader.engine());
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        window.resize(1280, 820);
        window.show();
    }
    void TearDown() override {
        test::settleTitlePictureCache(clock);
        AnimeDetailsPageServices::resetForTesting();
        resetServicesForTesting();
    }
    QQuickItem* load(const char* file, const QVariantMap& properties, QSizeF size) {
        auto* item = qobject_cast<QQuickItem*>(
            loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/%1").arg(QLatin1String(file))), properties));
        EXPECT_TRUE(item) << file << "\n" << warnings().toStdString();
        if (!item) return nullptr;
        item->setParentItem(window.contentItem());
        item->setWidth(size.width());
        if (size.height() > 0) item->setHeight(size.height());
        return item;
    }
    QQuickItem* item(QQuickItem* root, const QString& name) { return findItem(root, name); }
    // The fixture's missing picture answers 404 on purpose; its image warning is expected.
    QString warnings() const {
        QStringList out;
        for (const QString& w : loader.warnings())
            if (!(w.contains(QLatin1String("missing.png")) && w.contains(QLatin1String("404")))) out << w;
        return out.join(QLatin1Char('\n'));
    }
    static bool wheel(QQuickItem* target, QPoint angle) {
        const QPointF at(target->width() / 2, target->height() / 2);
        QWheelEvent event(at, target->mapToScene(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        event.setAccepted(false);
        QCoreApplication::sendEvent(target, &event);
        return event.isAccepted();
    }

    test::TempAppData appData;
    test::FakeClock clock;
    test::QmlTestLoader loader;
    QQuickWindow window;
};

TEST_F(TitleMediaViewTest, SectionArrowsAndWheelFollowTheRow) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppThemeController::instance().setDark(dark);
        QQuickItem* card = load("AnimeTaxonomySection.qml",
                                {{"keyPrefix", "anime-theme-carousel"}, {"title", "Темы"}, {"icon", "theater_comedy"},
                                 {"items", chips(14)}},
                                QSizeF(600, 0));
        ASSERT_TRUE(card);
        for (const char* key : {"anime-theme-carousel", "anime-theme-carousel-header", "anime-theme-carousel-controls",
                                "anime-theme-carousel-back", "anime-theme-carousel-forward"}) {
            EXPECT_TRUE(item(card, key)) << key;
        }
        QQuickItem* list = item(card, "anime-theme-carousel");
        ASSERT_TRUE(spinUntil([&] { return list->property("contentWidth").toDouble() > 700; }));
        QQuickItem* back = item(card, "anime-theme-carousel-back");
        QQuickItem* forward = item(card, "anime-theme-carousel-forward");
        EXPECT_TRUE(item(card, "anime-theme-carousel-controls")->isVisible());
        EXPECT_FALSE(back->isEnabled());
        EXPECT_TRUE(forward->isEnabled());
        // A chip with a category runs its action.
        QQuickItem* chip = item(card, "anime-theme-carousel-pill-0");
        ASSERT_TRUE(chip);
        EXPECT_TRUE(chip->property("tappable").toBool());

        // At the start a turn up is left to the page; a turn down moves the row.
        QQuickItem* wheelArea = item(card, "anime-theme-carousel-wheel");
        EXPECT_FALSE(wheel(wheelArea, QPoint(0, 120)));
        EXPECT_DOUBLE_EQ(list->property("contentX").toDouble(), 0);
        EXPECT_TRUE(wheel(wheelArea, QPoint(0, -120)));
        EXPECT_GT(list->property("contentX").toDouble(), 0);
        EXPECT_TRUE(back->isEnabled());

        // The end: forward is off, a further turn down goes to the page.
        // The list measures its delegates as they are made, so its end settles over a few moves.
        ASSERT_TRUE(spinUntil([&] {
            QMetaObject::invokeMethod(list, "positionViewAtEnd");
            return !forward->isEnabled();
        }));
        EXPECT_FALSE(wheel(wheelArea, QPoint(0, -120)));
        EXPECT_TRUE(wheel(wheelArea, QPoint(0, 120)));

        // One arrow step back: clamp(0.76 × 576, 120, 280).
        const double before = list->property("contentX").toDouble();
        QMetaObject::invokeMethod(back, "clicked");
        ASSERT_TRUE(spinUntil([&] { return std::abs(list->property("contentX").toDouble() - (before - 280)) < 0.5; }));

        // A row that fits shows no arrows.
        QQuickItem* small = load("AnimeTaxonomySection.qml", {{"keyPrefix", "anime-genre-carousel"}, {"items", chips(2)}},
                                 QSizeF(600, 0));
        spinFor(std::chrono::milliseconds(30));
        EXPECT_FALSE(item(small, "anime-genre-carousel-controls")->isVisible());
        EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
    }
}

// The chip row grows with the app's text scale wherever the release panel
// places it, and the header keeps 7 after the icon and 6 / 8 before the arrows.
TEST_F(TitleMediaViewTest, TaxonomyRowsFollowTheTextScaleAndHeaderGaps) {
    AppSettings::instance().setFontScale(1.5);
    for (double width : {1200.0, 500.0}) {
        SCOPED_TRACE(width);
        QQuickItem* panel = load("TitleReleaseMetaPanel.qml", {{"themes", chips(14)}, {"genres", chips(12)}},
                                 QSizeF(width, 0));
        ASSERT_TRUE(panel);
        QQuickItem* list = item(panel, "anime-theme-carousel");
        ASSERT_TRUE(list);
        EXPECT_DOUBLE_EQ(list->height(), 38 + 0.5 * 10);
        panel->setVisible(false);
    }
    AppSettings::instance().setFontScale(1);
    for (bool compact : {false, true}) {
        SCOPED_TRACE(compact ? "compact" : "regular");
        QQuickItem* card = load("AnimeTaxonomySection.qml",
                                {{"keyPrefix", "anime-theme-carousel"}, {"title", "Темы"}, {"items", chips(14)},
                                 {"compact", compact}},
                                QSizeF(600, 0));
        ASSERT_TRUE(card);
        QQuickItem* list = item(card, "anime-theme-carousel");
        ASSERT_TRUE(spinUntil([&] { return list->property("contentWidth").toDouble() > 700; }));
        QQuickItem* header = item(card, "anime-theme-carousel-header");
        QQuickItem* controls = item(card, "anime-theme-carousel-controls");
        ASSERT_TRUE(controls->isVisible());
        QQuickItem* title = nullptr;
        for (QQuickItem* child : header->childItems())
            if (child->property("text").toString() == QStringLiteral("Темы")) title = child;
        ASSERT_TRUE(title);
        // The header row places its children when it is next polished.
        ASSERT_TRUE(spinUntil([&] { return controls->x() + controls->width() == header->width(); }));
        EXPECT_DOUBLE_EQ(title->x(), (compact ? 25 : 28) + 7);
        EXPECT_DOUBLE_EQ(controls->x() - (title->x() + title->width()), compact ? 6 : 8);
        EXPECT_DOUBLE_EQ(controls->x() + controls->width(), header->width());
        card->setVisible(false);
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The icon-only tab after "Комнаты" is the 22 px bar chart.
TEST_F(TitleMediaViewTest, TheStatisticsTabShowsTheBarChart) {
    QQuickItem* bar = load("TitlePageTabBar.qml", {{"labels", QStringList{"Инфо", "Серии", "Комнаты", ""}}},
                           QSizeF(600, 48));
    ASSERT_TRUE(bar);
    QQuickItem* icon = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        icon = item(bar, "anime-stats-tab-icon");
        return icon && icon->isVisible();
    }));
    // The drawn glyph, not a font's, at 22 px in the tab bar's unselected colour.
    EXPECT_STREQ(icon->metaObject()->className(), "quorvinel::home::AnimeStatsTabIcon");
    EXPECT_EQ(icon->size(), QSizeF(22, 22));
    EXPECT_EQ(icon->property("color").value<QColor>(), bar->property("otherColor").value<QColor>());
    bar->setProperty("currentIndex", 3);
    EXPECT_TRUE(spinUntil([&] {
        return icon->property("color").value<QColor>() == bar->property("selectedColor").value<QColor>();
    })) << "selected: the selected colour";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A letter avatar's blue runs from the top-left corner to the bottom-right:
// its top and bottom differ at the same distance from the left edge.
TEST_F(TitleMediaViewTest, LetterAvatarsFadeDiagonally) {
    QQuickItem* avatar = load("LetterAvatar.qml", {{"name", "мира"}, {"size", 60}}, QSizeF(60, 60));
    ASSERT_TRUE(avatar);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage shot = window.grabWindow();
    const QColor top = shot.pixelColor(avatar->mapToScene(QPointF(8, 8)).toPoint());
    const QColor bottom = shot.pixelColor(avatar->mapToScene(QPointF(8, 52)).toPoint());
    const QColor right = shot.pixelColor(avatar->mapToScene(QPointF(52, 52)).toPoint());
    EXPECT_LT(top.lightness(), bottom.lightness());
    EXPECT_LT(bottom.lightness(), right.lightness());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A letter avatar's picture is cut to its rounded corners, not to its box.
TEST_F(TitleMediaViewTest, LetterAvatarPicturesAreCutRound) {
    QQuickItem* avatar = load("LetterAvatar.qml", {{"name", "мира"}, {"size", 60}, {"cornerRadius", 14},
                                                   {"pictureUrl", "/uploads/avatars/1.png"}}, QSizeF(60, 60));
    ASSERT_TRUE(avatar);
    QQuickItem* picture = item(avatar, "letter-avatar-picture");
    ASSERT_TRUE(picture);
    EXPECT_DOUBLE_EQ(test::roundClipRadius(picture, avatar), 14);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A ranked row whose poster fails to load shows the film placeholder and
// nothing drawn over it.
TEST_F(TitleMediaViewTest, ARankedRowsFailedPosterShowsOnlyThePlaceholder) {
    QQuickItem* row = load("StatsRankedAnimeRow.qml",
                           {{"place", 1},
                            {"entry", QVariantMap{{"title", "Тайтл"}, {"poster", test::titleTestImageUrl("/missing.png")}}},
                            {"countText", "3"}},
                           QSizeF(420, 0));
    ASSERT_TRUE(row);
    QQuickItem* poster = item(row, "anime-stats-top-row-poster");
    ASSERT_TRUE(spinUntil([&] { return item(row, "anime-stats-top-row-placeholder")->isVisible(); }));
    int glyphs = 0;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
        if (at->isVisible() && at->property("name").isValid() && at->property("size").isValid()) ++glyphs;
        for (QQuickItem* child : at->childItems()) walk(child);
    };
    walk(poster);
    EXPECT_EQ(glyphs, 1) << "the film glyph alone";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A ranked row of the live top: "#place", a 40 × 56 poster (the film glyph
// without a record's poster), the watcher pill and the chevron.
TEST_F(TitleMediaViewTest, RankedRowsShowPlacePosterAndCount) {
    QQuickItem* row = load("StatsRankedAnimeRow.qml",
                           {{"place", 3}, {"entry", QVariantMap{{"title", "Тайтл #42"}, {"poster", ""}}},
                            {"countText", "1.5K"}},
                           QSizeF(420, 0));
    ASSERT_TRUE(row);
    QQuickItem* place = item(row, "anime-stats-top-row-place");
    QQuickItem* poster = item(row, "anime-stats-top-row-poster");
    ASSERT_TRUE(place && poster);
    EXPECT_EQ(place->property("text").toString(), "#3");
    EXPECT_EQ(poster->size(), QSizeF(40, 56));
    EXPECT_DOUBLE_EQ(poster->property("radius").toDouble(), 12);
    EXPECT_TRUE(item(row, "anime-stats-top-row-placeholder")->isVisible());
    EXPECT_TRUE(item(row, "anime-stats-top-row-count"));
    EXPECT_DOUBLE_EQ(row->property("radius").toDouble(), 18);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// Each legend dot of the list chart glows in its colour: just beside the dot
// the page is tinted, farther out it is not.
TEST_F(TitleMediaViewTest, ListChartDotsGlow) {
    const QVariantList entries{QVariantMap{{"listType", 4.0}, {"label", ""}, {"count", 3.0}}};
    QQuickItem* chart = load("ListStatusDistributionChart.qml", {{"entries", entries}, {"total", 3.0}}, QSizeF(600, 0));
    ASSERT_TRUE(chart);
    QQuickItem* legend = item(chart, "anime-stats-list-legend-4");
    ASSERT_TRUE(legend);
    QQuickItem* dot = item(legend, "anime-stats-list-legend-dot");
    ASSERT_TRUE(dot);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(spinUntil([&] { return test::softShadowsReady(window.contentItem()); }));
    const QImage shot = window.grabWindow();
    const QPointF centre = dot->mapToScene(QPointF(dot->width() / 2, dot->height() / 2));
    const QColor near = shot.pixelColor((centre - QPointF(0, 6)).toPoint());
    const QColor far = shot.pixelColor((centre - QPointF(0, 16)).toPoint());
    EXPECT_NE(near.rgb(), far.rgb());
    EXPECT_LT(near.red(), far.red());  // #4C9BFF over the white window
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The chosen score's cell glows: a soft halo in the selection colour spreads
// past its edge, and an unchosen cell has none.
TEST_F(TitleMediaViewTest, TheChosenScoreCellGlows) {
    struct Case {
        bool selected;
        bool halo;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.selected ? "chosen" : "other");
        QQuickItem* cell = load("RatingScoreCell.qml", {{"score", 3}, {"filledCount", 2}, {"selected", c.selected}},
                                QSizeF(40, 0));
        ASSERT_TRUE(cell);
        cell->setPosition(QPointF(200, 200));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(spinUntil([&] { return test::softShadowsReady(window.contentItem()); }));
        const QImage shot = window.grabWindow();
        const QColor near = shot.pixelColor(cell->mapToScene(QPointF(cell->width() / 2, -6)).toPoint());
        const QColor far = shot.pixelColor(cell->mapToScene(QPointF(cell->width() / 2, -24)).toPoint());
        EXPECT_EQ(near.rgb() != far.rgb(), c.halo);
        cell->setVisible(false);
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The first item under `root` (itself included) whose property `name` reads `value`.
QQuickItem* withProperty(QQuickItem* root, const char* name, const QVariant& value) {
    if (root->property(name) == value) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = withProperty(child, name, value)) return found;
    return nullptr;
}

// The child of `root` that holds `item`.
int childIndexHolding(QQuickItem* root, QQuickItem* item) {
    while (item && item->parentItem() != root) item = item->parentItem();
    return item ? int(root->childItems().indexOf(item)) : -1;
}

// The comment's meta line keeps 10 px from the date to the likes; the
// author stack draws 30 px round avatars on soft shadows and its "+N" at
// 10.5 px.
TEST_F(TitleMediaViewTest, CommentRowsAndAuthorStackKeepTheirMeasures) {
    const QVariantMap comment{{"author", "Мира"},  {"text", "Отлично"}, {"rating", 5},
                              {"likes", 3},        {"dislikes", 1},     {"dateText", "12.03.2024"}};
    QQuickItem* row = load("StatsCommentRow.qml", {{"comment", comment}}, QSizeF(420, 0));
    ASSERT_TRUE(row);
    QQuickItem* date = withProperty(row, "text", QStringLiteral("12.03.2024"));
    QQuickItem* likes = withProperty(row, "name", QStringLiteral("thumb_up"));
    ASSERT_TRUE(date && likes);
    ASSERT_TRUE(spinUntil([&] { return likes->x() > 0; }));
    const double dateEnd = date->mapToItem(row, QPointF(date->property("contentWidth").toDouble(), 0)).x();
    EXPECT_NEAR(likes->mapToItem(row, QPointF(0, 0)).x() - dateEnd, 10, 0.01);

    QVariantList comments;
    for (int i = 0; i < 4; ++i) comments << QVariantMap{{"author", QStringLiteral("Автор %1").arg(i)}};
    // Four candidates: two avatars and "+2", 80 wide.
    QQuickItem* stack = load("CommentAuthorStack.qml", {{"comments", comments}}, QSizeF(80, 0));
    ASSERT_TRUE(stack);
    int avatars = 0;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
        if (at->property("pictureUrl").isValid() && at->property("cornerRadius").isValid()) {
            ++avatars;
            EXPECT_EQ(at->size(), QSizeF(30, 30)) << "the avatar itself is 30 px";
            bool shadowed = false;
            for (QQuickItem* sibling : at->parentItem()->childItems())
                shadowed = shadowed || QByteArray(sibling->metaObject()->className()).contains("SoftShadow");
            EXPECT_TRUE(shadowed) << "on a soft shadow";
        }
        for (QQuickItem* child : at->childItems()) walk(child);
    };
    walk(stack);
    EXPECT_EQ(avatars, 2);
    QQuickItem* more = withProperty(stack, "text", QStringLiteral("+2"));
    ASSERT_TRUE(more);
    const QFont font = more->property("font").value<QFont>();
    const double size = font.pointSizeF() > 0 ? font.pointSizeF() * window.screen()->logicalDotsPerInch() / 72
                                              : double(font.pixelSize());
    EXPECT_NEAR(size, 10.5, 0.01);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The list chart draws bottom to top: the ring, the connector lines, the
// total in the centre, then the legends.
TEST_F(TitleMediaViewTest, ListChartLayersRingConnectorsTotalLegends) {
    const QVariantList entries{QVariantMap{{"listType", 4.0}, {"label", ""}, {"count", 3.0}}};
    QQuickItem* chart = load("ListStatusDistributionChart.qml", {{"entries", entries}, {"total", 3.0}}, QSizeF(600, 0));
    ASSERT_TRUE(chart);
    int ring = -1, connectors = -1;
    for (int i = 0; i < chart->childItems().size(); ++i) {
        const QByteArray type = chart->childItems().at(i)->metaObject()->className();
        if (type.contains("ListStatusRingPainter")) ring = i;
        if (type.contains("ListStatusCalloutPainter")) connectors = i;
    }
    const int total = childIndexHolding(chart, withProperty(chart, "text", QStringLiteral("человек")));
    const int legend = childIndexHolding(chart, item(chart, "anime-stats-list-legend-4"));
    ASSERT_GE(ring, 0);
    EXPECT_LT(ring, connectors);
    EXPECT_LT(connectors, total);
    EXPECT_LT(total, legend);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A score cell's selection border comes in with an animation rather than
// at once, and settles at 1.8 px.
TEST_F(TitleMediaViewTest, AScoreCellsSelectionBorderAnimates) {
    QQuickItem* cell = load("RatingScoreCell.qml", {{"score", 3}, {"filledCount", 2}}, QSizeF(40, 0));
    ASSERT_TRUE(cell);
    QObject* border = cell->property("border").value<QObject*>();
    ASSERT_TRUE(border);
    EXPECT_DOUBLE_EQ(border->property("width").toDouble(), 0);
    cell->setProperty("selected", true);
    EXPECT_LT(border->property("width").toDouble(), 1.8) << "not at once";
    EXPECT_TRUE(spinUntil([&] { return std::abs(border->property("width").toDouble() - 1.8) < 1e-6; }));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(TitleMediaViewTest, TabsCardKeepsEachRowsOffset) {
    QQuickItem* card = load("AnimeTaxonomyTabsCard.qml", {{"themes", chips(14)}, {"genres", chips(12)}}, QSizeF(600, 0));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->objectName(), "anime-category-tabs");
    ASSERT_TRUE(item(card, "anime-category-tab-themes"));
    ASSERT_TRUE(item(card, "anime-theme-section"));
    QQuickItem* themes = item(card, "anime-theme-carousel");
    ASSERT_TRUE(spinUntil([&] { return themes->property("contentWidth").toDouble() > 700; }));
    themes->setProperty("contentX", 150);
    QMetaObject::invokeMethod(item(card, "anime-category-tab-genres"), "clicked");
    EXPECT_TRUE(card->property("_showGenres").toBool());
    ASSERT_TRUE(item(card, "anime-genre-section"));
    QQuickItem* genres = item(card, "anime-genre-carousel");
    ASSERT_TRUE(genres);
    EXPECT_DOUBLE_EQ(genres->property("contentX").toDouble(), 0);
    EXPECT_TRUE(item(card, "anime-genre-carousel-forward"));
    // The chosen tab's fill and border, settled, in both themes.
    for (bool dark : {true, false}) {
        AppThemeController::instance().setDark(dark);
        spinFor(std::chrono::milliseconds(300));
        test::saveViewShot(window, QStringLiteral("title-taxonomy-tabs-") + (dark ? "dark" : "light"));
    }
    QMetaObject::invokeMethod(item(card, "anime-category-tab-themes"), "clicked");
    EXPECT_DOUBLE_EQ(item(card, "anime-theme-carousel")->property("contentX").toDouble(), 150);
    // The phone layout never shows arrows.
    card->setProperty("phone", true);
    EXPECT_FALSE(item(card, "anime-theme-carousel-controls")->isVisible());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The title page hands its rows a new list on every change of its state; a
// row scrolled along keeps its place whether a value, a row at the end or
// one in between changed.
TEST_F(TitleMediaViewTest, RowsKeepTheirScrollPlaceWhenTheirListComesAnew) {
    const auto characters = [](int count, const QString& renamed) {
        QVariantList out;
        for (int i = 0; i < count; ++i) {
            out << QVariant::fromValue(AnimeCharacter{i == 1 && !renamed.isEmpty() ? renamed
                                                                                   : QStringLiteral("Герой %1").arg(i),
                                                      std::nullopt});
        }
        return out;
    };
    const auto shots = [](int count, int changed) {
        QVariantList out;
        for (int i = 0; i < count; ++i)
            out << test::titleTestImageUrl(QStringLiteral("/shot%1%2.png").arg(i).arg(i == changed ? "b" : ""));
        return out;
    };
    QVariantList renamedChip = chips(14);
    renamedChip[2] = QVariantMap{{"label", "Новая тема"}, {"categoryId", 300.0}};
    QVariantList droppedChip = chips(14);
    droppedChip.removeAt(1);
    struct Case {
        const char* name;
        const char* file;
        QVariantMap properties;
        const char* listProperty;
        QVariant next;
        const char* list;
    };
    const Case cases[] = {
        {"a chip renamed", "AnimeTaxonomySection.qml", {{"keyPrefix", "anime-theme-carousel"}, {"items", chips(14)}},
         "items", renamedChip, "anime-theme-carousel"},
        {"a chip added at the end", "AnimeTaxonomySection.qml",
         {{"keyPrefix", "anime-theme-carousel"}, {"items", chips(14)}}, "items", chips(16), "anime-theme-carousel"},
        {"a chip gone near the start", "AnimeTaxonomySection.qml",
         {{"keyPrefix", "anime-theme-carousel"}, {"items", chips(14)}}, "items", droppedChip, "anime-theme-carousel"},
        {"a character renamed", "AnimePeopleSection.qml", {{"characters", characters(14, {})}}, "characters",
         characters(14, QStringLiteral("Героиня")), "anime-character-strip"},
        {"a screenshot replaced", "AnimePeopleSection.qml", {{"screenshots", shots(12, -1)}}, "screenshots",
         shots(12, 0), "anime-screenshot-strip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QQuickItem* view = load(c.file, c.properties, QSizeF(420, 0));
        ASSERT_TRUE(view);
        QQuickItem* list = item(view, c.list);
        ASSERT_TRUE(list);
        ASSERT_TRUE(spinUntil([&] { return list->property("contentWidth").toDouble() > 1000; }));
        list->setProperty("contentX", 260);
        spinFor(std::chrono::milliseconds(20));
        view->setProperty(c.listProperty, c.next);
        QMetaObject::invokeMethod(list, "forceLayout");
        EXPECT_DOUBLE_EQ(list->property("contentX").toDouble(), 260);
        view->setVisible(false);
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(TitleMediaViewTest, PeopleSectionChoosesItsTab) {
    AnimeCharacter named{QStringLiteral("<b>Рин</b>"), test::titleTestImageUrl(QStringLiteral("/rin.png"))};
    AnimeCharacter bare{QStringLiteral("Ота"), std::nullopt};
    const QVariantList characters{QVariant::fromValue(named), QVariant::fromValue(bare)};
    const QStringList shots{test::titleTestImageUrl(QStringLiteral("/s1.png"))};

    QQuickItem* only = load("AnimePeopleSection.qml", {{"characters", characters}}, QSizeF(500, 0));
    ASSERT_TRUE(only);
    EXPECT_TRUE(item(only, "anime-people-header")->isVisible());
    EXPECT_FALSE(item(only, "anime-people-switch")->isVisible());
    ASSERT_TRUE(spinUntil([&] { return item(only, "anime-character-avatar-1") != nullptr; }));
    EXPECT_TRUE(item(only, "character-favorite-badge-0"));

    QQuickItem* both = load("AnimePeopleSection.qml", {{"characters", characters}, {"screenshots", shots}}, QSizeF(500, 0));
    EXPECT_FALSE(item(both, "anime-people-header")->isVisible());
    EXPECT_TRUE(item(both, "anime-people-switch")->isVisible());
    EXPECT_EQ(both->property("selectedTab").toInt(), 0);
    QMetaObject::invokeMethod(item(both, "anime-people-switch-1"), "clicked");
    EXPECT_EQ(both->property("selectedTab").toInt(), 1);
    // The screenshots go while their tab shows: back to the characters.
    both->setProperty("screenshots", QStringList());
    EXPECT_EQ(both->property("selectedTab").toInt(), 0);

    QQuickItem* shotsOnly = load("AnimePeopleSection.qml", {{"screenshots", shots}}, QSizeF(500, 0));
    EXPECT_EQ(shotsOnly->property("selectedTab").toInt(), 1);
    QQuickItem* none = load("AnimePeopleSection.qml", {}, QSizeF(500, 0));
    EXPECT_FALSE(none->isVisible());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The strips' pictures: the traffic saver decodes them narrow with low
// filtering, else at full size with medium; the switch lifts only the
// selected segment on its shadow.
TEST_F(TitleMediaViewTest, PeoplePicturesFollowTheSaverAndTheSwitchLiftsItsSegment) {
    const QVariantList characters{QVariant::fromValue(AnimeCharacter{
        QStringLiteral("Рин"), test::titleTestImageUrl(QStringLiteral("/rin.png"))})};
    const QStringList shots{test::titleTestImageUrl(QStringLiteral("/s1.png"))};
    const auto picture = [&](QQuickItem* holder) { return pictureIn(holder, "decodeWidth"); };
    struct Case {
        bool saver;
        int avatarWidth, shotWidth, quality;
    };
    for (const Case& c : {Case{true, 220, 420, 0}, Case{false, 0, 0, 1}}) {
        SCOPED_TRACE(c.saver ? "saver on" : "saver off");
        AppSettings::instance().setTrafficSaverEnabled(c.saver);
        QQuickItem* section =
            load("AnimePeopleSection.qml", {{"characters", characters}, {"screenshots", shots}}, QSizeF(500, 0));
        ASSERT_TRUE(section);
        ASSERT_TRUE(spinUntil([&] { return item(section, "anime-character-avatar-0") != nullptr; }));
        QQuickItem* avatar = picture(item(section, "anime-character-avatar-0"));
        ASSERT_TRUE(avatar);
        EXPECT_EQ(avatar->property("decodeWidth").toInt(), c.avatarWidth);
        EXPECT_EQ(avatar->property("filterQuality").toInt(), c.quality);
        ASSERT_TRUE(item(section, "anime-people-switch-shadow-0") && item(section, "anime-people-switch-shadow-1"));
        EXPECT_TRUE(item(section, "anime-people-switch-shadow-0")->isVisible());
        EXPECT_FALSE(item(section, "anime-people-switch-shadow-1")->isVisible());
        QMetaObject::invokeMethod(item(section, "anime-people-switch-1"), "clicked");
        ASSERT_TRUE(spinUntil([&] { return item(section, "anime-screenshot-0") != nullptr; }));
        QQuickItem* shot = picture(item(section, "anime-screenshot-0"));
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->property("decodeWidth").toInt(), c.shotWidth);
        EXPECT_EQ(shot->property("filterQuality").toInt(), c.quality);
        EXPECT_TRUE(spinUntil([&] { return item(section, "anime-people-switch-shadow-1")->isVisible() &&
                                           !item(section, "anime-people-switch-shadow-0")->isVisible(); }));
        section->setVisible(false);
    }
    AppSettings::instance().setTrafficSaverEnabled(false);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The first two screenshots are fetched into the media cache as soon as the
// block shows, the characters tab too, with the traffic saver on or off.
TEST_F(TitleMediaViewTest, PeopleWarmUpFetchesTheFirstScreenshotsWhateverTheSaver) {
    test::TestHttpServer server;
    ASSERT_TRUE(server.listen());
    const QByteArray picture = test::titleTestPicture();
    server.setHandler([picture](const test::TestHttpRequest&) { return test::TestHttpReply{200, picture, "image/png"}; });
    for (bool saver : {false, true}) {
        SCOPED_TRACE(saver ? "saver on" : "saver off");
        AppSettings::instance().setTrafficSaverEnabled(saver);
        const QString tag = saver ? QStringLiteral("on") : QStringLiteral("off");
        const QVariantList characters{QVariant::fromValue(AnimeCharacter{QStringLiteral("Рин"), std::nullopt})};
        const QStringList shots{server.baseUrl() + "/" + tag + "-1.png", server.baseUrl() + "/" + tag + "-2.png",
                                server.baseUrl() + "/" + tag + "-3.png"};
        QQuickItem* section =
            load("AnimePeopleSection.qml", {{"characters", characters}, {"screenshots", shots}}, QSizeF(500, 0));
        ASSERT_TRUE(section);
        EXPECT_EQ(section->property("selectedTab").toInt(), 0);
        const auto asked = [&](const QString& path) {
            return std::any_of(server.requests().begin(), server.requests().end(),
                               [&](const test::TestHttpRequest& r) { return r.path == path.toUtf8(); });
        };
        EXPECT_TRUE(spinUntil([&] { return asked("/" + tag + "-1.png") && asked("/" + tag + "-2.png"); }));
        EXPECT_FALSE(asked("/" + tag + "-3.png"));
        section->setVisible(false);
    }
    AppSettings::instance().setTrafficSaverEnabled(false);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(TitleMediaViewTest, GalleryViewerPagesAndClamps) {
    QQuickItem* viewer = load("AnimeGalleryViewer.qml",
                              {{"items", galleryItems(3, false)}, {"initialIndex", 7}, {"title", "Скриншоты"}},
                              QSizeF(1280, 820));
    ASSERT_TRUE(viewer);
    QQuickItem* counter = item(viewer, "anime-gallery-counter");
    EXPECT_EQ(viewer->property("currentIndex").toInt(), 2);
    EXPECT_EQ(counter->property("text").toString(), "3/3");
    EXPECT_FALSE(item(viewer, "anime-gallery-next")->isEnabled());
    // A page turn: the pages themselves move over 220 ms on the ease-out curve.
    QQuickItem* pages = item(viewer, "anime-gallery-pages");
    QObject* turn = viewer->findChild<QObject*>(QStringLiteral("anime-gallery-page-turn"));
    ASSERT_TRUE(pages && turn);
    QMetaObject::invokeMethod(viewer, "_showPrevious");
    EXPECT_TRUE(turn->property("running").toBool());
    EXPECT_EQ(turn->property("duration").toInt(), 220);
    EXPECT_NEAR(turn->property("easing").value<QEasingCurve>().valueForProgress(0.5), 0.6846, 0.002);
    ASSERT_TRUE(spinUntil([&] { return viewer->property("currentIndex").toInt() == 1; }));
    ASSERT_TRUE(spinUntil([&] { return !turn->property("running").toBool(); }));
    EXPECT_DOUBLE_EQ(pages->property("contentX").toDouble(), pages->width());
    EXPECT_EQ(pages->property("currentIndex").toInt(), 1);
    EXPECT_EQ(counter->property("text").toString(), "2/3");
    // Screenshots never carry the favourite toggle; no caption box without a caption.
    EXPECT_FALSE(item(viewer, "anime-gallery-caption")->isVisible());
    QQuickItem* page = item(viewer, "anime-gallery-page-1");
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->property("hasToggle").toBool());

    QQuickItem* single = load("AnimeGalleryViewer.qml", {{"items", galleryItems(1, true)}}, QSizeF(1280, 820));
    EXPECT_EQ(item(single, "anime-gallery-counter")->property("text").toString(), "1/1");
    EXPECT_FALSE(item(single, "anime-gallery-previous")->isVisible());
    EXPECT_FALSE(item(single, "anime-gallery-next")->isVisible());
    EXPECT_TRUE(item(single, "anime-gallery-page-0")->property("hasToggle").toBool());
    EXPECT_TRUE(item(single, "anime-gallery-caption")->isVisible());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A click on one of the viewer's controls is that control's alone; only a
// click on the ground beside the picture closes the viewer.
TEST_F(TitleMediaViewTest, GalleryControlsKeepTheirClicksAndTheGroundCloses) {
    QQuickItem* viewer = load("AnimeGalleryViewer.qml", {{"items", galleryItems(3, true)}, {"title", "Персонажи"}},
                              QSizeF(1280, 820));
    ASSERT_TRUE(viewer);
    QSignalSpy closes(viewer, SIGNAL(closeRequested()));
    struct Case {
        const char* control;
        int indexAfter;
    };
    for (const Case& c : {Case{"anime-gallery-next", 1}, Case{"anime-gallery-previous", 0},
                          Case{"character-favorite-badge-0", 0}}) {
        SCOPED_TRACE(c.control);
        ASSERT_TRUE(spinUntil([&] { return item(viewer, c.control) != nullptr; }));
        ASSERT_TRUE(test::click(window, item(viewer, c.control)));
        EXPECT_EQ(viewer->property("currentIndex").toInt(), c.indexAfter);
        EXPECT_EQ(closes.count(), 0) << "the control's click closed the viewer too";
    }
    // On the picture itself the viewer stays; beside it, it closes.
    ASSERT_TRUE(test::click(window, item(item(viewer, "anime-gallery-page-0"), "anime-gallery-card")));
    EXPECT_EQ(closes.count(), 0);
    test::clickAt(window, viewer->mapToScene(QPointF(120, 700)));
    EXPECT_EQ(closes.count(), 1);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(TitleMediaViewTest, ViewerCardBoundsFollowTheScreen) {
    for (const auto& [width, cardWidth] : std::initializer_list<std::pair<double, double>>{{1200, 1048}, {1199, 920}}) {
        QQuickItem* page = load("AnimeGalleryViewerPage.qml",
                                {{"item", QVariantMap{{"id", -1}, {"imageUrl", ""}, {"caption", ""}, {"character", false}}}},
                                QSizeF(width, 2000));
        EXPECT_DOUBLE_EQ(item(page, "anime-gallery-card")->width(), cardWidth) << width;
        EXPECT_TRUE(item(page, "anime-gallery-card-shadow")) << "the card casts its shadow";
        EXPECT_TRUE(item(page, "anime-gallery-placeholder")->isVisible()) << "no address: the placeholder";
    }
    // A picture that does not load shows the placeholder too; the saver
    // lowers the filter quality.
    const QVariantMap missing{{"id", 3},
                              {"imageUrl", test::titleTestImageUrl(QStringLiteral("/missing.png"))},
                              {"caption", ""},
                              {"character", true}};
    for (const bool saver : {false, true}) {
        AppSettings::instance().setTrafficSaverEnabled(saver);
        QQuickItem* page = load("AnimeGalleryViewerPage.qml", {{"item", missing}}, QSizeF(1280, 820));
        QQuickItem* picture = pictureIn(item(page, "anime-gallery-card"), "filterQuality");
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->property("filterQuality").toInt(), saver ? 0 : 1);
        EXPECT_EQ(picture->property("decodeWidth").toInt(), saver ? 900 : 0);
        EXPECT_TRUE(spinUntil([&] { return item(page, "anime-gallery-placeholder")->isVisible(); })) << saver;
    }
    AppSettings::instance().setTrafficSaverEnabled(false);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(TitleMediaViewTest, SheetAndScreenshotViewer) {
    QVariantList entries;
    for (int i = 0; i < 7; ++i) {
        entries << QVariantMap{{"name", QStringLiteral("Имя %1").arg(i)}, {"displayName", QStringLiteral("Имя %1").arg(i)},
                               {"imageUrl", ""}, {"index", i}};
    }
    QQuickItem* sheet = load("CharactersSheet.qml", {{"entries", entries}, {"screenHeight", 900}}, QSizeF(400, 0));
    ASSERT_TRUE(sheet);
    EXPECT_DOUBLE_EQ(sheet->height(), 640);
    EXPECT_EQ(sheet->property("columns").toInt(), 4);
    for (const char* key : {"modern-mobile-anime-characters-sheet-close", "modern-mobile-anime-characters-grid",
                            "modern-mobile-anime-character-grid-item-6"}) {
        EXPECT_TRUE(item(sheet, key)) << key;
    }
    EXPECT_FALSE(item(sheet, "modern-mobile-anime-character-honors")->isVisible());

    QStringList shots;
    for (int i = 0; i < 5; ++i) shots << test::titleTestImageUrl(QStringLiteral("/v%1.png").arg(i));
    shots[4] = test::titleTestImageUrl(QStringLiteral("/missing.png"));
    QQuickItem* viewer = load("ScreenshotViewer.qml", {{"entries", shots}, {"startIndex", 7}}, QSizeF(412, 860));
    ASSERT_TRUE(viewer);
    QQuickItem* counter = item(viewer, "modern-mobile-anime-screenshots-counter");
    EXPECT_EQ(counter->property("text").toString(), "5/5");
    EXPECT_TRUE(item(viewer, "modern-mobile-anime-screenshots-page-view"));
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem* failed = item(viewer, "modern-mobile-anime-screenshot-failed-4");
        return failed && failed->isVisible();
    }));
    // The list shrinks while open: the page stays within it.
    viewer->setProperty("entries", shots.mid(0, 2));
    EXPECT_EQ(counter->property("text").toString(), "2/2");
    ASSERT_TRUE(spinUntil([&] {
        return item(viewer, "modern-mobile-anime-screenshots-page-view")->property("currentIndex").toInt() == 1;
    }));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The list status card: its busy ring, shadow and diagonal fill take the
// status's tint (the accent outside the list), and follow a change of status.
TEST_F(TitleMediaViewTest, ListStatusCardTakesItsTint) {
    struct Case {
        int code;
        const char* tint;
    };
    for (const Case& c : {Case{3, "#FFB454"}, Case{1, "#44C989"}, Case{6, "#45C7F5"}, Case{0, "#4A90FF"}}) {
        SCOPED_TRACE(testing::Message() << "code " << c.code);
        const QColor tint(QString::fromLatin1(c.tint));
        QQuickItem* card = load("ListStatusCard.qml", {{"statusCode", c.code}, {"busy", true}}, QSizeF(320, 0));
        ASSERT_TRUE(card);
        QQuickItem* ring = item(card, "my-list-status-loading-ring");
        ASSERT_TRUE(ring);
        EXPECT_TRUE(ring->isVisible());
        EXPECT_EQ(ring->property("color").value<QColor>(), tint);
        QQuickItem* shadow = item(card, "my-list-status-card-shadow");
        ASSERT_TRUE(shadow);
        EXPECT_EQ(shadow->property("color").value<QColor>(), tint);
        QQuickItem* fill = item(card, "my-list-status-card-fill");
        ASSERT_TRUE(fill);
        EXPECT_EQ(fill->property("from").value<QColor>().rgb(), tint.rgb());
        EXPECT_EQ(fill->property("to").value<QColor>().rgb(), tint.rgb());
        EXPECT_GT(fill->property("from").value<QColor>().alphaF(), fill->property("to").value<QColor>().alphaF());
        // Another status: the fill ends in its tint.
        card->setProperty("busy", false);
        card->setProperty("statusCode", 2);
        ASSERT_TRUE(spinUntil([&] { return fill->property("from").value<QColor>().rgb() == QColor("#FF6B78").rgb(); }));
        EXPECT_EQ(shadow->property("color").value<QColor>(), QColor("#FF6B78"));
        card->setVisible(false);
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A tile of the all-characters grid gives its picture the cell's width (or
// the height its name leaves), the badge on that square's corner, 1 outside,
// and the name 6 under it; without a picture the person icon is 32.
TEST_F(TitleMediaViewTest, GridTilesFillTheirCells) {
    struct Case {
        double sheetWidth;
        double textScale;
        int columns;
    };
    for (const Case& c : {Case{320, 1, 3}, Case{400, 1, 4}, Case{700, 1, 6}, Case{400, 1.5, 4}}) {
        SCOPED_TRACE(testing::Message() << c.sheetWidth << " wide, scale " << c.textScale);
        QVariantList entries;
        for (int i = 0; i < 3; ++i) {
            entries << QVariantMap{{"name", QStringLiteral("Имя %1").arg(i)},
                                   {"displayName", QStringLiteral("Очень длинное имя персонажа номер %1").arg(i)},
                                   {"imageUrl", ""}, {"index", i}};
        }
        QQuickItem* sheet = load("CharactersSheet.qml", {{"entries", entries}, {"textScale", c.textScale}},
                                 QSizeF(c.sheetWidth, 0));
        ASSERT_TRUE(sheet);
        ASSERT_EQ(sheet->property("columns").toInt(), c.columns);
        QQuickItem* cell = item(sheet, "modern-mobile-anime-character-grid-item-1");
        ASSERT_TRUE(cell);
        QQuickItem* avatar = item(cell, "modern-mobile-anime-character-avatar-1");
        QQuickItem* name = item(cell, "modern-mobile-anime-character-name-1");
        QQuickItem* badge = item(cell, "character-favorite-badge-1");
        ASSERT_TRUE(avatar && name && badge);
        const auto box = [](QQuickItem* at) { return at->mapRectToScene(at->boundingRect()); };
        const QRectF cellBox = box(cell), avatarBox = box(avatar), nameBox = box(name), badgeBox = box(badge);
        const double side = std::min(cellBox.width(), cellBox.height() - 6 - name->implicitHeight());
        // The square: the avatar inside its frame's ring, centred in the cell.
        EXPECT_DOUBLE_EQ(avatarBox.width(), avatarBox.height());
        EXPECT_NEAR(avatarBox.width(), side - 2 * (side >= 68 ? 7 : 6), 0.01);
        EXPECT_NEAR(avatarBox.center().x(), cellBox.center().x(), 0.01);
        const double squareBottom = cellBox.top() + side;
        const double squareRight = cellBox.center().x() + side / 2;
        EXPECT_NEAR(nameBox.top(), squareBottom + 6, 0.01);
        EXPECT_LE(name->property("lineCount").toInt(), 2);
        EXPECT_NEAR(badgeBox.right(), squareRight + 1, 0.01);
        EXPECT_NEAR(badgeBox.bottom(), squareBottom + 1, 0.01);
        QQuickItem* placeholder = item(avatar, "characterAvatarPlaceholder");
        ASSERT_TRUE(placeholder);
        EXPECT_TRUE(placeholder->isVisible());
        EXPECT_DOUBLE_EQ(placeholder->property("size").toDouble(), 32);
        for (const bool dark : {true, false}) {
            AppThemeController::instance().setDark(dark);
            test::saveViewShot(window, QStringLiteral("title-characters-grid-%1-%2")
                                           .arg(int(c.sheetWidth))
                                           .arg(dark ? QStringLiteral("dark") : QStringLiteral("light")));
        }
        sheet->setVisible(false);
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(TitleMediaViewTest, PhonePreviewAndSynopsis) {
    AnimeDetails::Fields f;
    f.id = 31;
    for (int i = 0; i < 6; ++i) f.characters << AnimeCharacter{i == 3 ? QString() : QStringLiteral("Имя %1").arg(i), std::nullopt};
    for (int i = 0; i < 4; ++i) f.screenshots << test::titleTestImageUrl(QStringLiteral("/p%1.png").arg(i));
    QQuickItem* preview = load("MobileMediaPreview.qml",
                               {{"anime", QVariant::fromValue(AnimeDetails(f))}, {"screenWidth", 412}, {"textScale", 1.5}},
                               QSizeF(380, 0));
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->objectName(), "modern-mobile-anime-people-preview");
    EXPECT_DOUBLE_EQ(preview->implicitHeight(), 137);
    ASSERT_TRUE(spinUntil([&] { return item(preview, "modern-mobile-anime-characters-card") != nullptr; }));
    for (const char* key : {"modern-mobile-anime-media-row", "modern-mobile-anime-screenshots-card",
                            "modern-mobile-anime-characters-all-button", "modern-mobile-anime-character-page-view",
                            "modern-mobile-anime-character-dot-3"}) {
        EXPECT_TRUE(item(preview, key)) << key;
    }
    // 1 : 1 below 460: (380 − 8) / 2 = 186 − 16 of padding → capacity 3 of 4: two thumbnails and "+2".
    EXPECT_TRUE(item(preview, "modern-mobile-anime-screenshot-strip-capacity-3"));
    EXPECT_TRUE(item(preview, "modern-mobile-anime-screenshot-1"));
    EXPECT_FALSE(item(preview, "modern-mobile-anime-screenshot-2"));
    EXPECT_TRUE(item(preview, "modern-mobile-anime-screenshots-more")->isVisible());

    {
        // "Все персонажи" rises on a shadow cast upwards onto the page.
        QVariantList entries;
        for (int i = 0; i < 6; ++i)
            entries << QVariantMap{{"name", QStringLiteral("Имя %1").arg(i)},
                                   {"displayName", QStringLiteral("Имя %1").arg(i)}, {"imageUrl", ""}, {"index", i}};
        QMetaObject::invokeMethod(preview, "openCharactersSheet", Q_ARG(QVariant, entries));
        QQuickItem* sheet = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            sheet = item(window.contentItem(), "modern-mobile-anime-characters-sheet");
            return sheet && sheet->isVisible() && sheet->parentItem()->opacity() == 1;
        }));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(spinUntil([&] { return test::softShadowsReady(window.contentItem()); }));
        const QImage shot = window.grabWindow();
        const QPointF top = sheet->mapToScene(QPointF(sheet->width() / 2, 0));
        EXPECT_LT(qGray(shot.pixel(top.toPoint() - QPoint(0, 3))), qGray(shot.pixel(top.toPoint() - QPoint(0, 80))));
        QQuickItem* close = item(sheet, "modern-mobile-anime-characters-sheet-close");
        QMetaObject::invokeMethod(close, "clicked");
        ASSERT_TRUE(spinUntil([&] { return item(window.contentItem(), "modern-mobile-anime-characters-sheet") == nullptr; }));
    }

    // Same title, fewer characters: the page stays within them; another title starts over.
    preview->setProperty("currentPage", 3);
    f.characters = f.characters.mid(0, 2);
    preview->setProperty("anime", QVariant::fromValue(AnimeDetails(f)));
    EXPECT_EQ(preview->property("currentPage").toInt(), 1);
    f.id = 32;
    preview->setProperty("anime", QVariant::fromValue(AnimeDetails(f)));
    EXPECT_EQ(preview->property("currentPage").toInt(), 0);

    // Characters only: the standalone strip, 300 wide − 20 of padding → capacity 3 of 5.
    f.screenshots.clear();
    f.characters = QList<AnimeCharacter>(5, AnimeCharacter{QStringLiteral("Имя"), std::nullopt});
    QQuickItem* alone = load("MobileMediaPreview.qml", {{"anime", QVariant::fromValue(AnimeDetails(f))}}, QSizeF(320, 0));
    ASSERT_TRUE(spinUntil([&] { return item(alone, "modern-mobile-anime-characters-standalone-card") != nullptr; }));
    EXPECT_TRUE(item(alone, "modern-mobile-anime-character-strip-3"));
    EXPECT_TRUE(item(alone, "modern-mobile-anime-character-strip-item-1"));
    EXPECT_FALSE(item(alone, "modern-mobile-anime-character-strip-item-2"));

    const QString longText = QString(60, u'с').append(QStringLiteral(" слово")).repeated(12);
    for (const auto& [text, toggle] : std::initializer_list<std::pair<QString, bool>>{
             {QStringLiteral("Коротко."), false}, {longText, true}}) {
        QQuickItem* card = load("MobileSynopsisCard.qml", {{"text", text}}, QSizeF(360, 0));
        ASSERT_TRUE(spinUntil([&] { return item(card, "mobile-anime-synopsis-toggle")->isVisible() == toggle; }));
        if (!toggle) continue;
        QQuickItem* body = item(card, "mobile-anime-synopsis-text");
        const double folded = body->height();
        QMetaObject::invokeMethod(item(card, "mobile-anime-synopsis-toggle"), "clicked");
        EXPECT_TRUE(card->property("_expanded").toBool());
        EXPECT_GT(body->height(), folded);
        EXPECT_TRUE(item(card, "mobile-anime-synopsis-toggle")->isVisible());  // "Свернуть" stays
    }
    EXPECT_FALSE(load("MobileSynopsisCard.qml", {{"text", ""}}, QSizeF(360, 0))->isVisible());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The open synopsis folds again for another title or another description,
// and stays open when the same title comes back refreshed.
TEST_F(TitleMediaViewTest, TheSynopsisFoldsForAnotherTitleOnly) {
    const auto titleWith = [](qint64 id, const char* story) {
        AnimeDetails::Fields f;
        f.id = id;
        f.title = QStringLiteral("Тайтл");
        f.fullStory = QString::fromUtf8(story);
        return QVariant::fromValue(AnimeDetails(f));
    };
    const QString text = QStringLiteral("Очень длинное описание. ").repeated(40);
    struct Case {
        QVariant next;
        bool open;
        const char* why;
    };
    for (const Case& c : {Case{titleWith(31, "история"), true, "the same title refreshed"},
                          Case{titleWith(32, "история"), false, "another title"},
                          Case{titleWith(31, "другая история"), false, "another description"}}) {
        QQuickItem* card =
            load("MobileSynopsisCard.qml", {{"text", text}, {"anime", titleWith(31, "история")}}, QSizeF(360, 0));
        ASSERT_TRUE(card);
        ASSERT_TRUE(spinUntil([&] { return item(card, "mobile-anime-synopsis-toggle")->isVisible(); }));
        QMetaObject::invokeMethod(item(card, "mobile-anime-synopsis-toggle"), "clicked");
        ASSERT_TRUE(card->property("_expanded").toBool());
        card->setProperty("anime", c.next);
        EXPECT_EQ(card->property("_expanded").toBool(), c.open) << c.why;
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(TitleMediaViewTest, FavouriteBadgeStates) {
    struct Case {
        bool favorite, locked, busy, enabled;
        const char* label;
        const char* content;
    };
    for (const Case& c : std::initializer_list<Case>{
             {true, true, false, true, "Убрать персонажа из избранного", "character-favorite-selected-4"},
             {false, true, false, false, "Недоступно для текущего уровня", "character-favorite-add-4"},
             {false, false, false, true, "Добавить персонажа в избранное", "character-favorite-add-4"},
             {true, false, true, false, "Убрать персонажа из избранного", "character-favorite-busy-4"},
         }) {
        QQuickItem* badge = load("FavoriteCharacterBadge.qml",
                                 {{"characterId", 4}, {"favorite", c.favorite}, {"locked", c.locked}, {"busy", c.busy}},
                                 QSizeF(25, 25));
        ASSERT_TRUE(badge);
        EXPECT_EQ(badge->objectName(), "character-favorite-badge-4");
        EXPECT_EQ(badge->property("enabledBadge").toBool(), c.enabled) << c.label;
        EXPECT_EQ(badge->isEnabled(), c.enabled) << "announced enabled only with a tap";
        EXPECT_EQ(badge->property("rules").toMap().value("label").toString(), QString::fromUtf8(c.label));
        QQuickItem* content = item(badge, QString::fromLatin1(c.content));
        ASSERT_TRUE(content) << c.content;
        EXPECT_TRUE(content->isVisible()) << c.content;
    }
    // The busy ring: a 1.8 stroke, white on a favourite, else the accent blue.
    for (const bool favorite : {true, false}) {
        QQuickItem* badge = load("FavoriteCharacterBadge.qml",
                                 {{"characterId", 4}, {"favorite", favorite}, {"busy", true}}, QSizeF(25, 25));
        QQuickItem* ring = item(badge, "character-favorite-busy-4");
        ASSERT_TRUE(ring);
        EXPECT_DOUBLE_EQ(ring->property("strokeWidth").toDouble(), 1.8);
        EXPECT_EQ(ring->property("color").value<QColor>(), favorite ? QColor("#ffffff") : QColor("#4A90FF")) << favorite;
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A screenshot tile draws at medium quality from a 240 px decode; one that
// cannot load shows the broken-image sign.
TEST_F(TitleMediaViewTest, ScreenshotTileQualityAndFailure) {
    QQuickItem* tile = load("ScreenshotThumbnail.qml",
                            {{"imageUrl", test::titleTestImageUrl(QStringLiteral("/missing.png"))}}, QSizeF(120, 68));
    ASSERT_TRUE(tile);
    QQuickItem* picture = item(tile, "title-image-tile-picture");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->property("filterQuality").toInt(), 1);
    EXPECT_EQ(picture->property("decodeWidth").toInt(), 240);
    EXPECT_TRUE(spinUntil([&] { return item(tile, "title-image-tile-broken")->isVisible(); }));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(TitleMediaViewTest, HonoursGridColumnsAndTiles) {
    QVariantList honours;
    for (int i = 0; i < 3; ++i) {
        honours << QVariantMap{{"tournamentId", i == 2 ? 0.0 : 10.0 + i}, {"tournamentTitle", "Кубок"},
                               {"entryId", 5.0 + i}, {"name", QStringLiteral("Имя %1").arg(i)},
                               {"place", double(i + 1)}, {"votes", 3.0}, {"participants", 16.0},
                               {"votesText", "3 голоса"}, {"color", QColor("#F4C44E")}, {"openable", i != 2}};
    }
    for (const auto& [width, columns] : std::initializer_list<std::pair<double, int>>{{2000, 3}, {700, 2}, {300, 1}}) {
        QQuickItem* grid = load("CharacterHonoursGrid.qml", {{"honours", honours}, {"textScale", 1.0}}, QSizeF(width, 0));
        ASSERT_TRUE(grid);
        EXPECT_TRUE(item(grid, QStringLiteral("anime-character-tournament-honors-grid-columns-%1").arg(columns))) << width;
    }
    // Every row holds exactly the chosen columns, also where the tiles'
    // widths are fractions (3 columns of 323.3 at 987.9).
    honours << QVariantMap{{"tournamentId", 13.0}, {"tournamentTitle", "Кубок"}, {"entryId", 8.0}, {"name", "Имя 3"},
                           {"place", 4.0}, {"votes", 3.0}, {"participants", 16.0}, {"votesText", "3 голоса"},
                           {"color", QColor("#4A90FF")}, {"openable", true}};
    for (const double width : {987.9, 1001.0, 701.1, 1111.1, 1338.7, 1400.7}) {
        SCOPED_TRACE(width);
        QQuickItem* grid = load("CharacterHonoursGrid.qml", {{"honours", honours}, {"textScale", 1.0}}, QSizeF(width, 0));
        ASSERT_TRUE(grid);
        const int columns = grid->property("columns").toInt();
        const auto tileAt = [&](int i) {
            return item(grid, QStringLiteral("anime-character-tournament-honor-%1-%2-%3")
                                  .arg(i == 2 ? 0 : 10 + i).arg(5 + i).arg(i));
        };
        ASSERT_TRUE(tileAt(0));
        // The rows are laid out at the window's next polish.
        ASSERT_TRUE(spinUntil([&] { return !QQuickTest::qIsPolishScheduled(&window); }));
        const double gap = 9;
        const double tileWidth = (width - (columns - 1) * gap) / columns;
        for (int i = 0; i < 4; ++i) {
            QQuickItem* tile = tileAt(i);
            ASSERT_TRUE(tile) << i;
            EXPECT_DOUBLE_EQ(tile->y() > 0 ? 1 : 0, i >= columns ? 1 : 0) << "tile " << i << " of " << columns;
            EXPECT_NEAR(tile->x(), (i % columns) * (tileWidth + gap), 1e-6) << i;
            EXPECT_NEAR(tile->width(), tileWidth, 1e-6);
        }
        grid->setVisible(false);
    }
    QQuickItem* grid = load("CharacterHonoursGrid.qml", {{"honours", honours}}, QSizeF(700, 0));
    EXPECT_TRUE(item(grid, "anime-character-tournament-honor-10-5-0"));
    EXPECT_TRUE(item(grid, "anime-character-tournament-honor-votes-11-6"));
    EXPECT_TRUE(item(grid, "anime-character-tournament-honor-participants-0-7"));
    EXPECT_FALSE(load("CharacterHonoursGrid.qml", {}, QSizeF(700, 0))->isVisible());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A tile's look: a diagonal fill from the place colour to the surface (16 %
// and 76 % dark, 10 % and 94 % light), a glow under places 1 to 3 only,
// the medallion's diagonal fill; the header's 9 and 6, the compact
// divider 7 under the grid; the stat texts kept inside their column.
TEST_F(TitleMediaViewTest, HonourTilesLook) {
    const auto honour = [](double place, const char* color, const QString& votesText) {
        return QVariantMap{{"tournamentId", 20.0 + place}, {"tournamentTitle", "Кубок"}, {"entryId", place},
                           {"name", "Имя"}, {"place", place}, {"votes", 3.0}, {"participants", 16.0},
                           {"votesText", votesText}, {"color", QColor(color)}, {"openable", place != 4}};
    };
    const QString hugeVotes = QStringLiteral("123456789012345678901234567890 голосов");
    const QVariantList honours{honour(1, "#F4C44E", "3 голоса"), honour(4, "#4A90FF", hugeVotes)};
    struct Case {
        bool dark;
        double fromAlpha, toAlpha;
    };
    for (const Case& c : {Case{true, 0.16, 0.76}, Case{false, 0.10, 0.94}}) {
        SCOPED_TRACE(c.dark ? "dark" : "light");
        AppThemeController::instance().setDark(c.dark);
        QQuickItem* grid =
            load("CharacterHonoursGrid.qml", {{"honours", honours}, {"compact", true}, {"textScale", 1.0}}, QSizeF(300, 0));
        ASSERT_TRUE(grid);
        ASSERT_TRUE(spinUntil([&] { return !QQuickTest::qIsPolishScheduled(&window); }));
        QQuickItem* podium = item(grid, "anime-character-tournament-honor-21-1-0");
        QQuickItem* other = item(grid, "anime-character-tournament-honor-24-4-1");
        ASSERT_TRUE(podium && other);
        for (const auto& [tile, index, place] : {std::tuple{podium, 0, QColor("#F4C44E")},
                                                 std::tuple{other, 1, QColor("#4A90FF")}}) {
            QQuickItem* fill = item(tile, QStringLiteral("anime-character-tournament-honor-fill-%1").arg(index));
            ASSERT_TRUE(fill) << index;
            const QColor from = fill->property("from").value<QColor>();
            const QColor to = fill->property("to").value<QColor>();
            EXPECT_EQ(from.rgb(), place.rgb());
            EXPECT_NEAR(from.alphaF(), c.fromAlpha, 0.01);
            QQmlExpression surface(qmlContext(tile), tile, QStringLiteral("AppColors.surface"));
            EXPECT_EQ(to.rgb(), surface.evaluate().value<QColor>().rgb());
            EXPECT_NEAR(to.alphaF(), c.toAlpha, 0.01);
            EXPECT_DOUBLE_EQ(fill->property("radius").toDouble(), 14);
            QQuickItem* glow = item(tile, QStringLiteral("anime-character-tournament-honor-glow-%1").arg(index));
            ASSERT_TRUE(glow) << index;
            EXPECT_EQ(glow->isVisible(), index == 0) << "only places 1 to 3 glow";
            EXPECT_EQ(glow->property("color").value<QColor>().rgb(), place.rgb());
            EXPECT_DOUBLE_EQ(glow->property("blurRadius").toDouble(), 14);
            EXPECT_DOUBLE_EQ(glow->property("offsetY").toDouble(), 5);
            EXPECT_DOUBLE_EQ(glow->width(), tile->width() - 10);  // spread -5
            QQuickItem* medal = item(tile, "honourMedallionFill");
            ASSERT_TRUE(medal);
            EXPECT_EQ(medal->property("from").value<QColor>().rgb(), place.rgb());
            EXPECT_NEAR(medal->property("from").value<QColor>().alphaF(), index == 0 ? 0.34 : 0.22, 0.01);
            EXPECT_NEAR(medal->property("to").value<QColor>().alphaF(), 0.08, 0.01);
        }
        // A votes text wider than its column ends in an ellipsis inside it.
        QQuickItem* votes = item(other, "anime-character-tournament-honor-votes-24-4");
        ASSERT_TRUE(votes);
        const QRectF votesBox = votes->mapRectToItem(other, votes->childrenRect());
        EXPECT_LE(votesBox.right(), other->width() - 8 + 0.5);
        EXPECT_GE(votesBox.left(), 0);

        QQuickItem* title = item(grid, "anime-character-tournament-honors-title");
        QQuickItem* count = item(grid, "anime-character-tournament-honors-count");
        ASSERT_TRUE(title && count);
        EXPECT_DOUBLE_EQ(title->x(), 28 + 9);
        EXPECT_DOUBLE_EQ(count->x() - (title->x() + title->width()), 6);
        QQuickItem* rows = item(grid, "anime-character-tournament-honors-grid-columns-1");
        QQuickItem* divider = item(grid, "anime-character-tournament-honors-divider");
        ASSERT_TRUE(rows && divider);
        const QRectF rowsBox = rows->mapRectToItem(grid, QRectF(0, 0, rows->width(), rows->height()));
        EXPECT_DOUBLE_EQ(divider->mapToItem(grid, QPointF(0, 0)).y() - rowsBox.bottom(), 7);
        grid->setVisible(false);
    }
    AppThemeController::instance().setDark(true);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

}  // namespace title_media_view_test
}  // namespace quorvinel
