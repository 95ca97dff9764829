#include "core/images/image_scene.h"
#include "core/json.h"
#include "core/media_cache/preview_sources.h"
#include "core/service_reset.h"
#include "core/webm/windows_webm_controllers.h"
#include "core/webm/windows_webm_video_view_state.h"
#include "desktop/desktop_webm_page_backend.h"
#include "desktop/desktop_webview_warmup_service.h"
#include "support/fake_clock.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::spinUntil;

// A 2 s VP9 clip made by ffmpeg once and kept beside the test program (a
// test's temporary folders go with it).
QString vp9Clip() {
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/webm-fixture");
    const QString path = dir + QStringLiteral("/clip.webm");
    if (QFileInfo(path).size() > 0) return path;
    QDir().mkpath(dir);
    const QString part = path + QStringLiteral(".%1.part.webm").arg(QCoreApplication::applicationPid());
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-nostdin", "-y", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc2=size=160x90:rate=15:duration=2",
                  "-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-b:v", "100k", "-an", part});
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0) {
        ADD_FAILURE() << "ffmpeg: " << ffmpeg.readAll().toStdString();
        return {};
    }
    // Parallel runs each make one; the first rename wins, the rest are dropped.
    if (!QFile::rename(part, path)) QFile::remove(part);
    return path;
}

const QByteArray kScene = R"(
import QtQuick
Item {
    anchors.fill: parent
    Item { objectName: "clip"; width: 160; height: 90 }
})";

// The probe's answer comes back as a page event of its own type.
QString probeScript(const QString& expression) {
    return QStringLiteral("document.dispatchEvent(new CustomEvent('quorvinel-webm-event', {detail: JSON.stringify("
                          "{type: 'probe', details: String(%1)})}));")
        .arg(expression);
}

class WebmVideoViewEngine : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        preview_sources_testing::reset();
        preview_sources_testing::setCachedFileFetcher([](QString, QString) -> Task<QString> { co_return QString(); });
        DesktopWebViewWarmupService::instance().resetWarmUpForTesting();
    }
    void TearDown() override {
        view.reset();
        spinUntil([] { return windowsWebmControllerQueue().isIdle(); }, 30s);
        preview_sources_testing::reset();
        resetServicesForTesting();
    }
    WindowsWebmVideoViewState& makeView(const QString& source, bool autoplay = true) {
        WebmViewSettings settings;
        settings.source = source;
        settings.autoplay = autoplay;
        settings.muted = true;
        settings.volume = 0.8;
        view = std::make_unique<WindowsWebmVideoViewState>(
            scene.item("clip"), std::make_shared<DesktopWebmPageBackend>(scene.item("clip")), settings);
        QObject::connect(view.get(), &WindowsWebmVideoViewState::changed, [this] {
            if (!view->hasController() || watched_ == view->controller().get()) return;
            watched_ = view->controller().get();
            ++controllers;
            QObject::connect(watched_, &WebmPageController::pageMessage, [this](const QString& text) { messages << text; });
            QObject::connect(watched_, &WebmPageController::navigationCompleted, [this] { ++navigations; });
        });
        view->start();
        return *view;
    }
    // The last probe's answer, after running `expression` in the page.
    QString probe(const QString& expression) {
        messages.clear();
        launch([controller = view->controller(), script = probeScript(expression)]() -> Task<void> {
            co_await controller->runScript(script);
        });
        if (!spinUntil([&] { return !probes().isEmpty(); }, 30s)) return QStringLiteral("<no answer>");
        return probes().constLast();
    }
    QStringList probes() const {
        QStringList out;
        for (const QString& text : messages) {
            const Json message = Json::parse(text.toStdString(), nullptr, false);
            if (message.is_object() && message.value("type", "") == "probe")
                out << QString::fromStdString(message.value("details", ""));
        }
        return out;
    }

    test::TempAppData appData;
    test::FakeClock clock;  // only the page's own events make it ready
    test::Scene scene{kScene};
    std::unique_ptr<WindowsWebmVideoViewState> view;
    WebmPageController* watched_ = nullptr;
    int controllers = 0;
    int navigations = 0;
    QStringList messages;
};

TEST_F(WebmVideoViewEngine, PlaysTheClipToReadyAndTakesAVolumeWithoutReloading) {
    const QString clip = vp9Clip();
    ASSERT_FALSE(clip.isEmpty());
    WindowsWebmVideoViewState& state = makeView(QUrl::fromLocalFile(clip).toString());
    ASSERT_TRUE(spinUntil([&] { return state.ready() || !state.error().isEmpty(); }, 60s));
    EXPECT_TRUE(state.error().isEmpty()) << state.error().toStdString();
    EXPECT_TRUE(state.ready());
    EXPECT_FALSE(QDir(QFileInfo(clip).path()).entryList({"clip.webm.quorvinel_*.html"}).isEmpty());
    ASSERT_TRUE(spinUntil([&] { return navigations == 1; }, 30s));
    EXPECT_EQ(probe("document.querySelectorAll('video').length"), "1");
    EXPECT_EQ(probe("document.querySelector('video').muted"), "true");

    WebmViewSettings quieter = state.settings();
    quieter.volume = 0.25;
    state.setSettings(quieter);
    ASSERT_TRUE(spinUntil([&] { return probe("document.querySelector('video').volume") == "0.25"; }, 30s));
    EXPECT_EQ(controllers, 1);
    EXPECT_EQ(navigations, 1) << "the page took the volume without loading again";
}

TEST_F(WebmVideoViewEngine, AHostileSourceStaysInert) {
    WindowsWebmVideoViewState& state = makeView(
        QStringLiteral("file:///nowhere/a</script><script>window.pwned=1</script><!--\u2028.webm"), false);
    ASSERT_TRUE(spinUntil([&] { return navigations == 1; }, 60s));
    EXPECT_EQ(probe("typeof window.pwned"), "undefined");
    EXPECT_EQ(probe("typeof window.__quorvinelSetVideoState"), "function") << "the page's script ran to its end";
    EXPECT_TRUE(probe("document.querySelector('video').src").startsWith("file:///nowhere/a"));
    (void)state;
}

TEST_F(WebmVideoViewEngine, ScrolledOutItLetsGoOfItsPageAndBackItLoadsAgain) {
    const QString clip = vp9Clip();
    ASSERT_FALSE(clip.isEmpty());
    WindowsWebmVideoViewState& state = makeView(QUrl::fromLocalFile(clip).toString());
    ASSERT_TRUE(spinUntil([&] { return state.ready(); }, 60s))
        << state.error().toStdString() << " " << controllers << " " << state.hasController() << " "
        << messages.join(",").toStdString() << navigations;
    QQuickItem* surface = scene.item("clip");
    ASSERT_EQ(surface->childItems().size(), 1) << "one web view inside the view";
    surface->setY(3000);
    scene.runVisibilityChecks();
    EXPECT_FALSE(state.hasController());
    ASSERT_TRUE(spinUntil([&] { return surface->childItems().isEmpty(); }, 30s)) << "the web view is gone";
    surface->setY(0);
    scene.runVisibilityChecks();
    ASSERT_TRUE(spinUntil([&] { return state.ready(); }, 60s))
        << state.error().toStdString() << " " << controllers << " " << state.hasController() << " "
        << messages.join(",").toStdString();
    EXPECT_EQ(controllers, 2);
    EXPECT_EQ(surface->childItems().size(), 1);
}

}  // namespace
}  // namespace quorvinel
