// Rounded pictures drawn through OpenGL, as a person sees them: outside the
// corner's radius the ground shows, not the picture (an item's clip cuts
// only its bounding box; the rounded mask cuts the corners).

#include "support/fake_clock.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "title_test_images.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

namespace quorvinel {
namespace {

using test::findItem;
using test::spinUntil;

const QColor kGround(0, 255, 0);

bool nearly(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 24;
}

// A window of `size` on the ground colour, shown and exposed.
bool showOnGround(QQuickWindow& window, QSize size) {
    window.setColor(kGround);
    window.resize(size);
    window.show();
    return spinUntil([&] { return window.isExposed(); });
}

TEST(RoundedPictures, TheScreenshotTilesCornersShowTheGround) {
    test::QmlTestLoader loader;
    loader.engine().addImportPath(QStringLiteral("qrc:/"));
    QQuickWindow window;
    ASSERT_TRUE(showOnGround(window, QSize(200, 120)));
    auto* tile = qobject_cast<QQuickItem*>(loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/ScreenshotThumbnail.qml")),
                                                       {{"imageUrl", test::titleTestImageUrl(QStringLiteral("/shot.png"))}}));
    ASSERT_TRUE(tile) << loader.warnings().join('\n').toStdString();
    tile->setParentItem(window.contentItem());
    tile->setPosition(QPointF(20, 20));
    tile->setSize(QSizeF(120, 68));
    QQuickItem* picture = findItem(tile, QStringLiteral("title-image-tile-picture"));
    ASSERT_TRUE(picture);
    ASSERT_TRUE(spinUntil([&] { return picture->property("ready").toBool(); }, std::chrono::seconds(10)));
    QQuickItem* clip = findItem(tile, QStringLiteral("title-image-tile-clip"));
    ASSERT_TRUE(clip);
    EXPECT_DOUBLE_EQ(clip->property("radius").toDouble(), 9);
    ASSERT_TRUE(clip->property("masked").toBool()) << "drawn through OpenGL, the mask applies";
    QImage shot;
    // The picture drawn in the middle, once it has come.
    ASSERT_TRUE(spinUntil([&] {
        shot = window.grabWindow();
        return !shot.isNull() && !nearly(shot.pixelColor(80, 54), kGround);
    }, std::chrono::seconds(10)));
    const double dpr = shot.devicePixelRatio();
    const auto at = [&](double x, double y) { return shot.pixelColor(QPointF(x * dpr, y * dpr).toPoint()); };
    // Each corner's outermost pixel lies well outside a radius of 9.
    for (const QPointF corner : {QPointF(21, 21), QPointF(138, 21), QPointF(21, 86), QPointF(138, 86)})
        EXPECT_TRUE(nearly(at(corner.x(), corner.y()), kGround))
            << corner.x() << "," << corner.y() << " shows " << at(corner.x(), corner.y()).name().toStdString();
    // Inside the radius the picture reaches the edge.
    EXPECT_FALSE(nearly(at(80, 21), kGround));
    EXPECT_FALSE(nearly(at(21, 54), kGround));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// The continue-watching entry's poster box keeps its rounded corners also
// when it shows the placeholder: for an entry without a poster address and
// for a poster that fails to load.
TEST(RoundedPictures, TheContinueWatchingPlaceholderHasRoundCorners) {
    struct Case {
        const char* what;
        QString posterUrl;
    };
    const Case cases[] = {
        {"no poster address", QString()},
        {"a poster that fails", test::titleTestImageUrl(QStringLiteral("/missing-poster.png"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::QmlTestLoader loader;
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        QQuickWindow window;
        ASSERT_TRUE(showOnGround(window, QSize(400, 140)));
        const QVariantMap entry{{"animeId", 7}, {"title", QStringLiteral("Ветер над равниной")},
                                {"posterUrl", c.posterUrl}, {"historyEpisodeLabel", QStringLiteral("Серия 3")}};
        auto* tile = qobject_cast<QQuickItem*>(
            loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Home/ContinueWatchingEntryTile.qml")),
                        {{"entry", entry}}));
        ASSERT_TRUE(tile) << loader.warnings().join('\n').toStdString();
        tile->setParentItem(window.contentItem());
        tile->setPosition(QPointF(20, 20));
        tile->setWidth(340);
        // The poster box spans 30..80 across and 30..100 down in the window.
        const auto placeholderShown = [&] {
            for (QQuickItem* item : tile->findChildren<QQuickItem*>()) {
                if (item->objectName() == u"continueWatchingPosterPlaceholder" && item->isVisible() &&
                    item->width() > 0)
                    return true;
            }
            return false;
        };
        ASSERT_TRUE(spinUntil(placeholderShown, std::chrono::seconds(10)));
        QImage shot;
        const auto at = [&](double x, double y) {
            return shot.pixelColor(QPointF(x * shot.devicePixelRatio(), y * shot.devicePixelRatio()).toPoint());
        };
        ASSERT_TRUE(spinUntil([&] {
            shot = window.grabWindow();
            return !shot.isNull() && !nearly(at(25, 65), kGround);
        }, std::chrono::seconds(10)));
        const QColor card = at(25, 65);
        const QColor placeholder = at(32, 65);
        ASSERT_FALSE(nearly(card, placeholder)) << "the placeholder stands out of the card";
        // Each corner's outermost pixel lies well outside a radius of 12: the card shows there.
        for (const QPointF corner : {QPointF(31, 31), QPointF(78, 31), QPointF(31, 98), QPointF(78, 98)})
            EXPECT_TRUE(nearly(at(corner.x(), corner.y()), card))
                << corner.x() << "," << corner.y() << " shows " << at(corner.x(), corner.y()).name().toStdString();
        // Inside the radius the placeholder reaches the edge.
        EXPECT_TRUE(nearly(at(55, 31), placeholder));
        // The failing poster's 404 is the one warning expected.
        QStringList unexpected;
        for (const QString& w : loader.warnings())
            if (!(w.contains(QLatin1String("missing-poster.png")) && w.contains(QLatin1String("404")))) unexpected << w;
        EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join('\n').toStdString();
    }
}

// The title's tournament pictures are rounded boxes wider or taller than
// square: a round picture stretched over one drew an ellipse, so the
// picture fell short of its box's edges beside the corners.
TEST(RoundedPictures, TheTournamentPicturesFillTheirRoundedBoxes) {
    struct Case {
        const char* file;
        QVariantMap properties;
        const char* picture;
        double radius;
    };
    const QString image = test::titleTestImageUrl(QStringLiteral("/rival.png"));
    // Every tone red, so only the picture draws blue.
    const QVariantMap tones{{"accentStart", "#FF0000"}, {"accentMiddle", "#FF0000"}, {"accentEnd", "#FF0000"},
                            {"border", "#FF0000"},      {"text", "#FF0000"},       {"finishedAccent", "#FF0000"}};
    const Case cases[] = {
        {"AnimeTournamentDefeatedRow.qml",
         {{"model", QVariantMap{{"key", "row"}, {"image", image}, {"letter", "К"}, {"label", QStringLiteral("Клинок рассвета")},
                                {"round", QStringLiteral("Раунд 1")}, {"votes", "41 : 17 • 70.7%"}}},
          {"tones", tones},
          {"width", 400}},
         "anime-tournament-defeated-picture", 10},
        {"AnimeTournamentPosterTile.qml",
         {{"item", QVariantMap{{"key", "tile"}, {"image", image}, {"letter", "К"}, {"hint", QStringLiteral("Клинок рассвета")}}},
          {"tones", tones}},
         "anime-tournament-poster-picture", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        test::QmlTestLoader loader;
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        QQuickWindow window;
        ASSERT_TRUE(showOnGround(window, QSize(460, 160)));
        auto* view = qobject_cast<QQuickItem*>(
            loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/") + QLatin1String(c.file)), c.properties));
        ASSERT_TRUE(view) << loader.warnings().join('\n').toStdString();
        view->setParentItem(window.contentItem());
        view->setPosition(QPointF(20, 20));
        QQuickItem* picture = findItem(view, QLatin1String(c.picture));
        ASSERT_TRUE(picture);
        EXPECT_DOUBLE_EQ(picture->property("radius").toDouble(), c.radius);
        const QRectF box = picture->mapRectToScene(QRectF(0, 0, picture->width(), picture->height()));
        ASSERT_GT(qAbs(box.width() - box.height()), 8) << "the box is not square";
        QImage shot;
        const auto at = [&](double x, double y) {
            return shot.pixelColor(QPointF((box.x() + x) * shot.devicePixelRatio(), (box.y() + y) * shot.devicePixelRatio()).toPoint());
        };
        const auto drawn = [](const QColor& color) { return color.blue() > 90; };
        ASSERT_TRUE(spinUntil([&] {
            shot = window.grabWindow();
            // (Above the loading ring in the middle.)
            return !shot.isNull() && drawn(at(box.width() / 2, box.height() / 5));
        }, std::chrono::seconds(10)));
        // Along the top edge, just past each corner's radius, the picture
        // reaches the edge (an inscribed ellipse would leave it bare there).
        for (const QPointF point : {QPointF(c.radius + 2, 2), QPointF(box.width() - c.radius - 3, 2)})
            EXPECT_TRUE(drawn(at(point.x(), point.y())))
                << point.x() << "," << point.y() << " shows " << at(point.x(), point.y()).name().toStdString();
        // The corners themselves lie outside the radius.
        EXPECT_FALSE(drawn(at(0.5, 0.5))) << at(0.5, 0.5).name().toStdString();
        EXPECT_FALSE(drawn(at(box.width() - 0.5, 0.5))) << at(box.width() - 0.5, 0.5).name().toStdString();
        EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
    }
}

}  // namespace
}  // namespace quorvinel
