// The photo mosaic, the photo viewer and the post page's wide arrangement
// from their QML module: tiles by the number of distinct addresses, the
// viewer's start page, title and counter, and a wide landscape post whose
// text flows beside its pictures (a named shot), pictures from the stand-in.

#include "social/post/user_post_loader_screen_state.h"
#include "social/post/user_post_screen_state.h"
#include "support/mouse_clicks.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "core/ui/quick_test_window.h"
#include "support/view_shot.h"
#include "tools/stand_in_client_test.h"

#include <QQuickItem>
#include <QEasingCurve>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::findItem;
using test::spinUntil;

const QUrl kMosaic(QStringLiteral("qrc:/Quorvinel/Social/Post/PhotoMosaic.qml"));
const QUrl kViewer(QStringLiteral("qrc:/Quorvinel/Social/Post/PhotoViewerScreen.qml"));

// Two taps at one point, stamped so that a double tap is told from the
// taps before it.
void doubleTapAt(QQuickWindow& window, QPointF at) {
    for (int tap = 0; tap < 2; ++tap) {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent event(type, at, at, window.mapToGlobal(at), Qt::LeftButton, held, {});
            event.setTimestamp(test::nextEventStamp(20));
            QGuiApplication::sendEvent(&window, &event);
        }
    }
    test::nextEventStamp(5000);  // the next pair is a double tap of its own
}

class PhotoViewerViewTest : public test::StandInClientTest {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        test::StandInClientTest::SetUp();
        UserPostScreenServices::resetForTesting();
        UserPostScreenServices& s = UserPostScreenServices::instance();
        s.signedInUserId = [] { return qint64(0); };
        s.refreshDecorCatalog = [] { return Task<void>::ready(); };
    }
    void TearDown() override {
        UserPostScreenServices::resetForTesting();
        test::StandInClientTest::TearDown();
    }
};

TEST_F(PhotoViewerViewTest, TheMosaicTilesDistinctAddressesOnly) {
    test::QmlTestLoader loader;
    QStringList urls{QStringLiteral(" /uploads/fotos/title-1001.png"), QStringLiteral("/uploads/fotos/title-1001.png "),
                     QStringLiteral("   ")};
    for (int i = 2; i <= 8; ++i) urls << QStringLiteral("/uploads/fotos/title-100%1.png").arg(i);
    auto* mosaic = qobject_cast<QQuickItem*>(loader.load(kMosaic, {{QStringLiteral("photoUrls"), urls}, {QStringLiteral("itemId"), 4}}));
    ASSERT_NE(mosaic, nullptr) << loader.warnings().join('\n').toStdString();
    mosaic->setWidth(408);
    EXPECT_EQ(mosaic->property("photos").toStringList().size(), 5);
    EXPECT_NE(findItem(mosaic, QStringLiteral("photoMosaicTile-4")), nullptr);
    EXPECT_EQ(findItem(mosaic, QStringLiteral("photoMosaicTile-5")), nullptr);
    EXPECT_GT(mosaic->height(), 0);
    // Each tile: its picture inside corners of 18 over a soft shadow.
    QQuickItem* tile = findItem(mosaic, QStringLiteral("photoMosaicTile-0"));
    ASSERT_NE(findItem(tile, QStringLiteral("photoTileClip")), nullptr);
    EXPECT_EQ(findItem(tile, QStringLiteral("photoTileClip"))->property("radius").toDouble(), 18);
    ASSERT_NE(findItem(tile, QStringLiteral("photoTileShadow")), nullptr);
    EXPECT_GT(findItem(tile, QStringLiteral("photoTileShadow"))->property("blurRadius").toDouble(), 0);

    auto* blank = qobject_cast<QQuickItem*>(loader.load(kMosaic, {{QStringLiteral("photoUrls"), QStringList{QStringLiteral(" ")}}}));
    ASSERT_NE(blank, nullptr);
    blank->setWidth(408);
    EXPECT_EQ(blank->height(), 0);
    EXPECT_EQ(findItem(blank, QStringLiteral("photoMosaicTile-0")), nullptr);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// A tile is a button of its rounded shape: a click in a cut-off corner does
// nothing, and the keyboard reaches it by Tab and opens it with Enter or Space.
TEST_F(PhotoViewerViewTest, ATileIsARoundedButtonForTheMouseAndTheKeyboard) {
    test::UiTestWindow ui(QSize(300, 240), R"(
import QtQuick
import Quorvinel.Social.Post
Item {
    anchors.fill: parent
    property int taps: 0
    Item { objectName: "before"; focus: true; activeFocusOnTab: true; width: 10; height: 10 }
    PhotoTile {
        objectName: "tile"
        x: 40; y: 40; width: 200; height: 150
        source: "/uploads/fotos/title-1001.png"
        onClicked: parent.taps++
    }
})");
    ASSERT_TRUE(ui.root && ui.show());
    QQuickItem* tile = findItem(ui.root.get(), QStringLiteral("tile"));
    ASSERT_NE(tile, nullptr);
    const auto taps = [&ui] { return ui.root->property("taps").toInt(); };
    struct Press {
        QPointF at;
        int taps;
    } presses[] = {{{1, 1}, 0}, {{199, 149}, 0}, {{100, 75}, 1}, {{100, 2}, 2}, {{2, 75}, 3}};
    for (const Press& p : presses) {
        ASSERT_TRUE(test::clickStamped(ui.window, tile, p.at));
        EXPECT_EQ(taps(), p.taps) << p.at.x() << ", " << p.at.y();
    }
    findItem(ui.root.get(), QStringLiteral("before"))->forceActiveFocus();
    QTest::keyClick(&ui.window, Qt::Key_Tab);
    ASSERT_TRUE(tile->hasActiveFocus()) << "Tab reaches the tile";
    QTest::keyClick(&ui.window, Qt::Key_Return);
    EXPECT_EQ(taps(), 4);
    QTest::keyClick(&ui.window, Qt::Key_Space);
    EXPECT_EQ(taps(), 5);
    QQuickItem* loading = findItem(tile, QStringLiteral("photoTileLoading"));
    ASSERT_NE(loading, nullptr);
    EXPECT_DOUBLE_EQ(loading->property("strokeWidth").toDouble(), 2.2);
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST_F(PhotoViewerViewTest, TheViewerStartsOnTheClampedPhotoAndCounts) {
    test::QmlTestLoader loader;
    const QStringList three{QStringLiteral("/uploads/fotos/title-1001.png"), QStringLiteral("/uploads/fotos/missing.png"),
                            QStringLiteral("/uploads/fotos/title-1003.png")};
    auto* viewer = qobject_cast<QQuickItem*>(loader.load(kViewer, {{QStringLiteral("photos"), three},
                                                                   {QStringLiteral("initialIndex"), 7},
                                                                   {QStringLiteral("title"), QStringLiteral("  ")}}));
    ASSERT_NE(viewer, nullptr) << loader.warnings().join('\n').toStdString();
    viewer->setSize(QSizeF(800, 600));
    EXPECT_EQ(findItem(viewer, QStringLiteral("photoViewerCounter"))->property("text").toString(), "3 / 3");
    EXPECT_EQ(findItem(viewer, QStringLiteral("photoViewerTitle"))->property("text").toString(), "Фото");
    EXPECT_TRUE(findItem(viewer, QStringLiteral("photoViewerThumbnails"))->isVisible());
    QQuickItem* pager = findItem(viewer, QStringLiteral("photoViewerPager"));
    QQuickItem* shown = findItem(viewer, QStringLiteral("zoomPhotoPage-2"));
    ASSERT_NE(shown, nullptr);
    shown->setProperty("scale", 2.1);
    EXPECT_FALSE(pager->property("interactive").toBool()) << "a zoomed page pans instead of paging";
    pager->setProperty("currentIndex", 1);
    EXPECT_DOUBLE_EQ(shown->property("scale").toDouble(), 1) << "the page left is unzoomed";
    EXPECT_TRUE(pager->property("interactive").toBool());
    EXPECT_EQ(findItem(viewer, QStringLiteral("photoViewerCounter"))->property("text").toString(), "2 / 3")
        << "a picture that fails still pages";

    auto* one = qobject_cast<QQuickItem*>(loader.load(kViewer, {{QStringLiteral("photos"), three.mid(0, 1)},
                                                                {QStringLiteral("initialIndex"), 3},
                                                                {QStringLiteral("title"), QStringLiteral(" Альбом ")}}));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->property("currentIndex").toInt(), 0);
    EXPECT_FALSE(findItem(one, QStringLiteral("photoViewerCounter"))->isVisible());
    EXPECT_FALSE(findItem(one, QStringLiteral("photoViewerThumbnails"))->isVisible());
    EXPECT_EQ(findItem(one, QStringLiteral("photoViewerTitle"))->property("text").toString(), "Альбом");
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(PhotoViewerViewTest, AWideLandscapePostFlowsItsTextBesideThePictures) {
    UserPost post;
    post.id = 71;
    post.author.id = 3;
    post.author.name = QStringLiteral("Мика");
    post.title = QStringLiteral("Осенний марафон");
    QStringList words;
    for (int i = 0; i < 260; ++i) words << QStringLiteral("осень%1").arg(i % 7);
    post.text = words.join(u' ');
    for (int i = 1; i <= 3; ++i) {
        UserPostMedia media;
        media.url = QStringLiteral("/uploads/fotos/title-100%1.png").arg(i);
        post.media << media;
    }
    post.hashtags = {QStringLiteral("осень")};

    test::QmlTestLoader loader;
    QQuickWindow window;
    window.resize(1240, 860);
    window.show();
    auto* page = qobject_cast<QQuickItem*>(loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/UserPostScreen.qml")),
                                                       {{QStringLiteral("post"), QVariant::fromValue(post)}}));
    ASSERT_NE(page, nullptr) << loader.warnings().join('\n').toStdString();
    page->setParentItem(window.contentItem());
    page->setSize(QSizeF(1240, 860));
    ASSERT_TRUE(spinUntil([&] { return findItem(page, QStringLiteral("user-post-detail-layout-mediaBesideText")) != nullptr; }));
    QQuickItem* media = findItem(page, QStringLiteral("user-post-detail-media-column"));
    ASSERT_NE(media, nullptr);
    EXPECT_TRUE(media->isVisible());
    QQuickItem* beside = findItem(page, QStringLiteral("userPostTextBesideMedia"));
    ASSERT_NE(beside, nullptr);
    EXPECT_TRUE(beside->isVisible());
    EXPECT_GT(beside->mapToItem(page, QPointF(0, 0)).x(), media->mapToItem(page, QPointF(media->width(), 0)).x());
    QQuickItem* under = findItem(page, QStringLiteral("user-post-detail-under"));
    ASSERT_NE(under, nullptr);
    EXPECT_TRUE(under->isVisible()) << "the rest of the text goes on under the pictures";
    EXPECT_GE(under->y(), media->height());
    test::spinFor(std::chrono::milliseconds(300));
    test::saveViewShot(window, QStringLiteral("user-post-page-wide-flow"));

    // A notice's page frame hands the loader its inputs; a guest ends on the error page.
    auto* byId = qobject_cast<QQuickItem*>(loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/UserPostLoaderScreen.qml")),
                                                       {{QStringLiteral("postId"), 71},
                                                        {QStringLiteral("postTitle"), QStringLiteral("Осенний марафон")},
                                                        {QStringLiteral("dashboard"), true}}));
    ASSERT_NE(byId, nullptr) << loader.warnings().join('\n').toStdString();
    auto* loading = byId->property("loaderState").value<UserPostLoaderScreenState*>();
    ASSERT_TRUE(spinUntil([&] { return loading->phase() == QLatin1String("failed"); }));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// Only the current thumbnail carries the soft shadow; it moves with the
// current photo.
TEST_F(PhotoViewerViewTest, TheCurrentThumbnailCarriesTheShadow) {
    test::UiTestWindow ui({800, 600}, R"(
import QtQuick
import Quorvinel.Social.Post
PhotoViewerScreen {
    anchors.fill: parent
    photos: ["/uploads/fotos/title-1001.png", "/uploads/fotos/title-1003.png", "/uploads/fotos/title-1001.png?b"]
    initialIndex: 1
})");
    ASSERT_TRUE(ui.root && ui.show());
    const auto shadowOf = [&ui](int index) -> QQuickItem* {
        QQuickItem* thumb = findItem(ui.window.contentItem(), QStringLiteral("photoViewerThumb-%1").arg(index));
        return thumb ? findItem(thumb, QStringLiteral("photoViewerThumbShadow")) : nullptr;
    };
    const auto shadowed = [&](int current) {
        for (int i = 0; i < 3; ++i) {
            QQuickItem* shadow = shadowOf(i);
            if (!shadow || shadow->opacity() != (i == current ? 1 : 0) || shadow->isVisible() != (i == current))
                return false;
        }
        return true;
    };
    ASSERT_TRUE(spinUntil([&] { return shadowed(1); }));
    findItem(ui.window.contentItem(), QStringLiteral("photoViewerPager"))->setProperty("currentIndex", 2);
    ASSERT_TRUE(spinUntil([&] { return shadowed(2); }));
}

// A double tap zooms the shown photo 2.1 times about its view's top left
// corner. A thumbnail tap then still reaches the strip over the zoomed
// photo: it unzooms the photo and slides the pages over in 240 ms on the
// ease-out cubic curve; the counter follows the page reached.
TEST_F(PhotoViewerViewTest, AThumbnailTapOverAZoomedPhotoSlidesOnTheEaseOutCubic) {
    test::UiTestWindow ui({800, 600}, R"(
import QtQuick
import Quorvinel.Social.Post
PhotoViewerScreen {
    anchors.fill: parent
    photos: ["/uploads/fotos/title-1001.png", "/uploads/fotos/title-1003.png", "/uploads/fotos/title-1001.png?b",
             "/uploads/fotos/title-1003.png?c"]
})");
    ASSERT_TRUE(ui.root && ui.show());
    QQuickItem* content = ui.window.contentItem();
    QQuickItem* pager = findItem(content, QStringLiteral("photoViewerPager"));
    QQuickItem* first = findItem(content, QStringLiteral("zoomPhotoPage-0"));
    ASSERT_TRUE(pager && first);
    doubleTapAt(ui.window, QPointF(400, 300));
    ASSERT_DOUBLE_EQ(first->scale(), 2.1);
    const QPointF corner = first->mapToItem(first->parentItem(), QPointF(0, 0));
    EXPECT_NEAR(corner.x(), 0, 1e-6);
    EXPECT_NEAR(corner.y(), 0, 1e-6);
    // A zoomed photo pans with a drag; a double tap returns it to the
    // identity, a second one zooms it again.
    const double before = first->x();
    test::dragAt(ui.window, QPointF(400, 300), QPointF(300, 260));
    EXPECT_NE(first->x(), before) << "a drag pans the zoomed photo";
    for (const double scale : {1.0, 2.1}) {
        doubleTapAt(ui.window, QPointF(400, 300));
        EXPECT_DOUBLE_EQ(first->scale(), scale);
    }

    QQuickItem* thumb = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        thumb = findItem(content, QStringLiteral("photoViewerThumb-2"));
        return thumb && thumb->width() > 0 && thumb->isVisible();
    }));
    test::click(ui.window, thumb);
    EXPECT_DOUBLE_EQ(first->scale(), 1) << "the shown photo is unzoomed at the tap";

    auto* slide = pager->findChild<QObject*>(QStringLiteral("zoomPhotoSlide"));
    ASSERT_TRUE(slide);
    EXPECT_TRUE(slide->property("running").toBool());
    EXPECT_EQ(slide->property("duration").toInt(), 240);
    const QEasingCurve curve = slide->property("easing").value<QEasingCurve>();
    EXPECT_EQ(curve.type(), QEasingCurve::BezierSpline);
    const QList<QPointF> points = curve.toCubicSpline();
    ASSERT_EQ(points.size(), 3);
    EXPECT_NEAR(points[0].x(), 0.215, 1e-9);
    EXPECT_NEAR(points[0].y(), 0.61, 1e-9);
    EXPECT_NEAR(points[1].x(), 0.355, 1e-9);
    EXPECT_NEAR(points[1].y(), 1.0, 1e-9);
    EXPECT_DOUBLE_EQ(slide->property("to").toDouble(), pager->property("originX").toDouble() + 2 * pager->width());

    ASSERT_TRUE(spinUntil([&] { return !slide->property("running").toBool(); }));
    EXPECT_EQ(pager->property("currentIndex").toInt(), 2);
    EXPECT_EQ(findItem(content, QStringLiteral("photoViewerCounter"))->property("text").toString(), "3 / 4");

    // A tap on the shown photo's own thumbnail leaves the pages still.
    test::click(ui.window, thumb);
    EXPECT_FALSE(slide->property("running").toBool());
}

}  // namespace
}  // namespace quorvinel
