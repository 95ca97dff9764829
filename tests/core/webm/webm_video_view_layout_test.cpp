#include "core/images/image_scene.h"
#include "core/media_cache/preview_sources.h"
#include "core/service_reset.h"
#include "core/webm/webm_video_view_host.h"
#include "core/webm/windows_webm_controllers.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QImage>

namespace quorvinel {
namespace {

using test::Scene;
using test::spinUntil;

class QuietController : public WebmPageController {
public:
    Task<void> initialize() override { co_return; }
    Task<void> setBackgroundColor(QColor) override { co_return; }
    Task<void> loadPage(WebmPageRequest) override { co_return; }
    Task<void> runScript(QString) override { co_return; }
    void dispose() override {}
};

// Each view's behaviour comes from the name of the item around it: no
// runtime, an environment that never answers, or a page that loads.
class NamedBackend : public WebmPageBackend {
public:
    explicit NamedBackend(QString mode) : mode_(std::move(mode)) {}
    std::optional<QString> runtimeVersion() override {
        if (mode_ == u"failing") return std::nullopt;
        return QStringLiteral("120.0");
    }
    Task<void> ensureEnvironment() override {
        if (mode_ == u"waiting") return never_.task();
        return Task<void>::ready();
    }
    std::shared_ptr<WebmPageController> createController() override { return std::make_shared<QuietController>(); }

private:
    QString mode_;
    Completer<void> never_;
};

const QByteArray kViews = R"(
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Webm
Rectangle {
    anchors.fill: parent
    color: AppColors.pageBackground
    Row {
        x: 10; y: 10
        spacing: 10
        Item { objectName: "failing"; width: 120; height: 80
            WindowsWebmVideoView { objectName: "failingView"; anchors.fill: parent; source: "https://cdn.example/a.webm" } }
        Item { objectName: "waiting"; width: 120; height: 80
            WindowsWebmVideoView { objectName: "waitingView"; anchors.fill: parent; source: "https://cdn.example/b.webm" } }
        Item { objectName: "loading"; width: 120; height: 80
            WindowsWebmVideoView { objectName: "loadingView"; anchors.fill: parent; source: "https://cdn.example/c.webm" } }
    }
})";

class WebmVideoViewLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        resetServicesForTesting();
        preview_sources_testing::reset();
        preview_sources_testing::setCachedFileFetcher([](QString, QString) -> Task<QString> { co_return QString(); });
        installWebmPageBackendFactory([](QQuickItem* surface) {
            QQuickItem* view = surface ? surface->parentItem() : nullptr;
            QQuickItem* box = view ? view->parentItem() : nullptr;
            return std::make_shared<NamedBackend>(box ? box->objectName() : QString());
        });
    }
    void TearDown() override {
        installWebmPageBackendFactory({});
        spinUntil([] { return windowsWebmControllerQueue().isIdle(); });
        preview_sources_testing::reset();
        resetServicesForTesting();
    }
    static QQuickItem* part(QQuickItem* view, const char* name) {
        return view ? view->findChild<QQuickItem*>(QLatin1String(name)) : nullptr;
    }
    // Pixels in `box` of the picture that differ from the page's colour.
    static int marked(const QImage& image, QRect box, QColor background) {
        int count = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                        std::abs(c.blue() - background.blue()) > 60)
                    ++count;
            }
        }
        return count;
    }
};

TEST_F(WebmVideoViewLayout, ErrorWaitingAndLoadingAtTheViewsSize) {
    Scene scene(kViews, QSize(420, 100));
    QQuickItem* failing = scene.item("failingView");
    QQuickItem* waiting = scene.item("waitingView");
    QQuickItem* loading = scene.item("loadingView");
    ASSERT_TRUE(failing && waiting && loading) << scene.warnings().toStdString();
    auto* loadingHost = loading->property("viewState").value<WebmVideoViewHost*>();
    ASSERT_TRUE(loadingHost);
    ASSERT_TRUE(spinUntil([&] { return failing->property("failed").toBool() && loadingHost->hasController(); }));

    // Failed: the broken picture fills the view, no ring.
    QQuickItem* error = part(failing, "windowsWebmVideoViewError");
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->size(), QSizeF(120, 80));
    EXPECT_FALSE(part(failing, "windowsWebmVideoViewProgress")->isVisible());
    EXPECT_FALSE(part(failing, "windowsWebmVideoViewSurface")->isVisible());
    EXPECT_EQ(failing->property("errorString").toString(), "Microsoft Edge WebView2 Runtime is not installed");

    // No page yet: only the ring, 18 x 18 in the middle.
    QQuickItem* ring = part(waiting, "windowsWebmVideoViewProgress");
    ASSERT_TRUE(ring);
    EXPECT_TRUE(ring->isVisible());
    EXPECT_EQ(ring->size(), QSizeF(18, 18));
    EXPECT_EQ(ring->position(), QPointF(51, 31));
    EXPECT_FALSE(part(waiting, "windowsWebmVideoViewSurface")->isVisible());
    EXPECT_FALSE(part(waiting, "windowsWebmVideoViewError")->property("active").toBool());

    // A page not ready yet: the clipped surface with the ring over it.
    QQuickItem* surface = part(loading, "windowsWebmVideoViewSurface");
    ASSERT_TRUE(surface);
    EXPECT_TRUE(surface->isVisible());
    EXPECT_TRUE(surface->clip());
    EXPECT_FALSE(surface->smooth());
    EXPECT_EQ(surface->size(), QSizeF(120, 80));
    EXPECT_TRUE(part(loading, "windowsWebmVideoViewProgress")->isVisible());

    const QImage shot = scene.window.grabWindow();
    const QColor background = shot.pixelColor(5, 5);
    // The waiting view's ring (at 140 + 51, 10 + 31) is drawn; around it the page shows.
    EXPECT_GT(marked(shot, QRect(191, 41, 18, 18), background), 20);
    EXPECT_EQ(marked(shot, QRect(145, 15, 30, 20), background), 0);
    test::saveViewShot(scene.window, QStringLiteral("webm-view-states"));

    emit loadingHost->viewState()->controller()->pageMessage(QStringLiteral("{\"type\":\"playing\"}"));
    EXPECT_TRUE(loading->property("ready").toBool());
    EXPECT_FALSE(part(loading, "windowsWebmVideoViewProgress")->isVisible());
    EXPECT_TRUE(surface->isVisible());
    EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().toStdString();
}

// A clip that should not play loads nothing, so it shows no ring either: off
// the window (a prize further down a page) or where animations are off. The
// ring is there while a page is made for a clip that should play, and goes
// when the clip is ready or leaves the screen again.
TEST_F(WebmVideoViewLayout, OnlyAClipThatShouldPlayShowsItsRing) {
    Scene scene(R"(
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Webm
Item {
    anchors.fill: parent
    Item { objectName: "below"; y: 2000; width: 120; height: 80
        WindowsWebmVideoView { objectName: "belowView"; anchors.fill: parent; source: "https://cdn.example/a.webm" } }
    Item { objectName: "muted"; x: 140; width: 120; height: 80; TickerScope.active: false
        WindowsWebmVideoView { objectName: "mutedView"; anchors.fill: parent; source: "https://cdn.example/b.webm" } }
    Item { objectName: "shown"; x: 280; width: 120; height: 80
        WindowsWebmVideoView { objectName: "shownView"; anchors.fill: parent; source: "https://cdn.example/c.webm" } }
})", QSize(420, 100));
    QQuickItem* below = scene.item("belowView");
    QQuickItem* muted = scene.item("mutedView");
    QQuickItem* shown = scene.item("shownView");
    ASSERT_TRUE(below && muted && shown) << scene.warnings().toStdString();
    const auto host = [](QQuickItem* view) { return view->property("viewState").value<WebmVideoViewHost*>(); };
    const auto ring = [](QQuickItem* view) { return part(view, "windowsWebmVideoViewProgress")->isVisible(); };
    ASSERT_TRUE(spinUntil([&] { return host(shown)->hasController(); }));
    scene.runVisibilityChecks();

    const struct {
        const char* name;
        QQuickItem* view;
        bool ring;
    } cases[] = {
        {"off the window", below, false},
        {"animations off", muted, false},
        {"on screen, page not ready", shown, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ring(c.view), c.ring) << c.name;
        EXPECT_EQ(host(c.view)->hasController(), c.ring) << c.name;
        EXPECT_FALSE(c.view->property("failed").toBool()) << c.name;
    }

    // Scrolled into the window it loads with its ring, ready it drops it.
    scene.item("below")->setY(10);
    scene.runVisibilityChecks();
    ASSERT_TRUE(spinUntil([&] { return host(below)->hasController(); }));
    EXPECT_TRUE(ring(below));
    emit host(below)->viewState()->controller()->pageMessage(QStringLiteral("{\"type\":\"playing\"}"));
    EXPECT_FALSE(ring(below));
    // Scrolled out again: no page, no ring.
    scene.item("below")->setY(2000);
    scene.runVisibilityChecks();
    EXPECT_FALSE(host(below)->hasController());
    EXPECT_FALSE(ring(below));
    EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().toStdString();
}

// A Loader hands the view its source just after completion: the empty
// source in between is never shown as a failure.
TEST_F(WebmVideoViewLayout, ASourceGivenOnLoadNeverFlashesTheError) {
    Scene scene(R"(
import QtQuick
import Quorvinel.Core.Webm
Item {
    anchors.fill: parent
    property int failures: 0
    Item { objectName: "waiting"; width: 120; height: 80
        Loader {
            anchors.fill: parent
            sourceComponent: WindowsWebmVideoView { objectName: "view"; playRegardlessOfVisibility: true; onFailedChanged: if (failed) parent.parent.parent.failures++ }
            onLoaded: (item as WindowsWebmVideoView).source = "https://cdn.example/late.webm"
        }
    }
})");
    QQuickItem* view = scene.item("view");
    ASSERT_TRUE(view) << scene.warnings().toStdString();
    auto* host = view->property("viewState").value<WebmVideoViewHost*>();
    ASSERT_TRUE(host);
    ASSERT_TRUE(spinUntil([&] { return host->viewState()->generation() > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(scene.root->property("failures").toInt(), 0);
    EXPECT_FALSE(view->property("failed").toBool());
    EXPECT_EQ(host->viewState()->settings().source, "https://cdn.example/late.webm");
}

}  // namespace
}  // namespace quorvinel
