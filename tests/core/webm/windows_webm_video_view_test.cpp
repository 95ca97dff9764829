#include "core/webm/windows_webm_video_view_state.h"

#include "core/boot/app_lifecycle.h"
#include "core/images/image_scene.h"
#include "core/media_cache/preview_sources.h"
#include "core/service_reset.h"
#include "core/ui/ticker_scope.h"
#include "core/webm/windows_webm_controllers.h"
#include "support/fake_clock.h"
#include "support/screen_state_probe.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <limits>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::Scene;
using test::spinUntil;

// A web view controller that records what it is asked; scripts can be held
// until released, or never answer, as a page that is gone.
class FakeController : public WebmPageController {
public:
    FakeController(QString name, std::shared_ptr<QStringList> log) : name_(std::move(name)), log_(log) {}

    Task<void> initialize() override {
        *log_ << name_ + " init";
        co_return;
    }
    Task<void> setBackgroundColor(QColor color) override {
        colors << color;
        if (failTransparent && color.alpha() == 0) throw MessageException(QStringLiteral("no transparency"));
        co_return;
    }
    Task<void> loadPage(WebmPageRequest request) override {
        requests << request;
        co_return;
    }
    Task<void> runScript(QString script) override {
        scripts << script;
        if (script.contains("pause()")) *log_ << name_ + " pause";
        if (neverAnswer) co_await never_.task();
        co_return;
    }
    void dispose() override {
        ++disposed;
        *log_ << name_ + " dispose";
    }

    bool failTransparent = false;
    bool neverAnswer = false;
    QList<QColor> colors;
    QList<WebmPageRequest> requests;
    QStringList scripts;
    int disposed = 0;

private:
    QString name_;
    std::shared_ptr<QStringList> log_;
    Completer<void> never_;
};

class FakeBackend : public WebmPageBackend {
public:
    std::optional<QString> runtimeVersion() override { return runtime; }
    Task<void> ensureEnvironment() override { co_return; }
    std::shared_ptr<WebmPageController> createController() override {
        auto controller = std::make_shared<FakeController>(QStringLiteral("c%1").arg(controllers.size() + 1), logShared);
        controller->neverAnswer = scriptsNeverAnswer;
        controller->failTransparent = failTransparent;
        controllers << controller;
        return controller;
    }

    std::optional<QString> runtime = QStringLiteral("120.0");
    bool scriptsNeverAnswer = false;
    bool failTransparent = false;
    QList<std::shared_ptr<FakeController>> controllers;
    // Controllers outlive the backend while their disposal runs.
    std::shared_ptr<QStringList> logShared = std::make_shared<QStringList>();
    QStringList& log = *logShared;
};

const QByteArray kWebmScene = R"(
import QtQuick
Item {
    anchors.fill: parent
    Item { objectName: "clip"; width: 100; height: 100 }
    Item { objectName: "other"; x: 150; width: 100; height: 100 }
})";

WebmViewSettings clipSettings(const QString& source = QStringLiteral(" https://cdn.example/clip.webm ")) {
    WebmViewSettings settings;
    settings.source = source;
    settings.muted = false;
    settings.autoplay = true;
    return settings;
}

class WindowsWebmVideoViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        // No cached copies: remote clips load as they are.
        preview_sources_testing::reset();
        preview_sources_testing::setCachedFileFetcher([](QString, QString) -> Task<QString> { co_return QString(); });
    }
    void TearDown() override {
        views.clear();
        spinUntil([] { return windowsWebmControllerQueue().isIdle(); });
        preview_sources_testing::reset();
        resetServicesForTesting();
    }

    WindowsWebmVideoViewState& makeView(WebmViewSettings settings = clipSettings(), const char* item = "clip") {
        views.push_back(std::make_unique<WindowsWebmVideoViewState>(scene.item(item), backend, std::move(settings)));
        views.back()->start();
        return *views.back();
    }
    FakeController* controllerOf(const WindowsWebmVideoViewState& view) {
        return static_cast<FakeController*>(view.controller().get());
    }
    bool waitForPage(const WindowsWebmVideoViewState& view) {
        return spinUntil([&] { return view.hasController() && !controllerOf(view)->requests.isEmpty(); });
    }

    test::FakeClock clock;
    Scene scene{kWebmScene};
    std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
    std::vector<std::unique_ptr<WindowsWebmVideoViewState>> views;
};

TEST(WindowsWebmVideoViewRulesTest, WebmSources) {
    const struct {
        const char* value;
        bool webm;
    } cases[] = {
        {"https://cdn.example/clip.webm", true},
        {"https://cdn.example/clip.WEBM?v=2", true},
        {"https://cdn.example/clip.webm#t=1", true},
        {"C:/clips/frame.webm", true},
        {"clip.webm", true},
        {".webm", true},
        {"webm", false},
        {"https://cdn.example/clip.mp4", false},
        {"https://cdn.example/clip.mp4?as=.webm", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isWebmSource(QString::fromUtf8(c.value)), c.webm) << c.value;
}

TEST(WindowsWebmVideoViewRulesTest, ObjectPositions) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double x, y;
        const char* position;
    } cases[] = {
        {0, 0, "50.00% 50.00%"},     {-1, -1, "0.00% 0.00%"},     {-1, 1, "0.00% 100.00%"},
        {1, 1, "100.00% 100.00%"},   {2, -3, "100.00% 0.00%"},    {0.333, 0, "66.65% 50.00%"},
        {nan, 0.5, "50.00% 75.00%"}, {0, nan, "50.00% 50.00%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowsWebmVideoViewState::objectPosition(c.x, c.y), c.position) << c.x << "," << c.y;
    }
}

TEST_F(WindowsWebmVideoViewTest, PlayAndAutoplayRules) {
    enum Input { OnScreen, OffScreen, Minimised, TickersOff };
    const struct {
        const char* name;
        Input input;
        bool ignoreVisibility, autoplay, muted;
        bool shouldPlay, effectiveAutoplay, pageMuted;
    } cases[] = {
        {"on screen", OnScreen, false, true, false, true, true, false},
        {"off screen", OffScreen, false, true, false, false, false, true},
        {"off screen, regardless of visibility", OffScreen, true, true, false, true, true, false},
        {"minimised, regardless of visibility", Minimised, true, true, false, true, false, true},
        {"tickers off, regardless of visibility", TickersOff, true, true, false, true, false, true},
        {"minimised", Minimised, false, true, false, false, false, true},
        {"no autoplay", OnScreen, false, false, false, true, false, true},
        {"muted", OnScreen, false, true, true, true, true, true},
    };
    for (const auto& c : cases) {
        QQuickItem* item = scene.item("clip");
        item->setY(c.input == OffScreen ? 2000 : 0);
        TickerScope::of(item)->setActive(c.input != TickersOff);
        AppLifecycle::instance().setState(c.input == Minimised ? AppLifecycleState::Hidden
                                                               : AppLifecycleState::Resumed);
        WebmViewSettings settings = clipSettings();
        settings.playRegardlessOfVisibility = c.ignoreVisibility;
        settings.autoplay = c.autoplay;
        settings.muted = c.muted;
        WindowsWebmVideoViewState& view = makeView(settings);
        EXPECT_EQ(view.shouldPlay(), c.shouldPlay) << c.name;
        EXPECT_EQ(view.effectiveAutoplay(), c.effectiveAutoplay) << c.name;
        EXPECT_EQ(view.pageMuted(), c.pageMuted) << c.name;
        EXPECT_EQ(view.pageRequest().autoplay, c.effectiveAutoplay) << c.name;
        views.clear();
    }
    AppLifecycle::instance().setState(AppLifecycleState::Resumed);
}

TEST_F(WindowsWebmVideoViewTest, LoadsThroughTheQueueAndIsReady900MsAfterNavigation) {
    WindowsWebmVideoViewState& view = makeView();
    ASSERT_TRUE(waitForPage(view));
    FakeController* controller = controllerOf(view);
    EXPECT_EQ(backend->log, QStringList{"c1 init"});
    EXPECT_EQ(controller->colors, QList<QColor>{QColor(Qt::transparent)});
    const WebmPageRequest request = controller->requests.value(0);
    EXPECT_EQ(request.source, "https://cdn.example/clip.webm");
    EXPECT_EQ(request.objectPosition, "50.00% 50.00%");
    EXPECT_TRUE(request.autoplay);
    EXPECT_FALSE(request.muted);
    EXPECT_FALSE(view.ready());

    emit controller->navigationCompleted();
    clock.advance(899ms);
    EXPECT_FALSE(view.ready());
    clock.advance(1ms);
    EXPECT_TRUE(view.ready());
}

TEST_F(WindowsWebmVideoViewTest, FallsBackToReadySixSecondsAfterLoadingUnlessAnErrorCame) {
    WindowsWebmVideoViewState& quiet = makeView();
    WindowsWebmVideoViewState& failing = makeView(clipSettings(), "other");
    ASSERT_TRUE(waitForPage(quiet));
    ASSERT_TRUE(waitForPage(failing));
    emit controllerOf(failing)->loadError(QStringLiteral("ConnectionAborted"));
    EXPECT_EQ(failing.error(), "ConnectionAborted");
    clock.advance(5999ms);
    EXPECT_FALSE(quiet.ready());
    clock.advance(1ms);
    EXPECT_TRUE(quiet.ready());
    EXPECT_FALSE(failing.ready());
}

TEST_F(WindowsWebmVideoViewTest, PageMessages) {
    const struct {
        const char* text;
        bool ready;
        const char* error;
        bool pushesState;
    } cases[] = {
        {R"({"type":"ready"})", true, "", false},
        {R"({"type":"loadeddata","details":""})", true, "", false},
        {"canplay", true, "", false},
        {"playing", true, "", false},
        {R"({"type":"ready_timeout"})", true, "", false},
        {R"({"type":"playing_muted"})", true, "", true},
        {R"({"type":"media_error","details":""})", false, "webm_media_error", false},
        {R"({"type":"media_error","details":"code=4 message=bad"})", false, "code=4 message=bad", false},
        {R"({"details":"ready"})", false, "", false},
        {"not json", false, "", false},
        {"", false, "", false},
    };
    for (const auto& c : cases) {
        WindowsWebmVideoViewState& view = makeView();
        ASSERT_TRUE(waitForPage(view)) << c.text;
        FakeController* controller = controllerOf(view);
        const qsizetype scriptsBefore = controller->scripts.size();
        emit controller->pageMessage(QString::fromUtf8(c.text));
        EXPECT_EQ(view.ready(), c.ready) << c.text;
        EXPECT_EQ(view.error(), c.error) << c.text;
        const bool pushed = controller->scripts.size() > scriptsBefore &&
                            controller->scripts.last().startsWith("window.__quorvinelSetVideoState");
        EXPECT_EQ(pushed, c.pushesState) << c.text;
        views.clear();
    }
}

TEST_F(WindowsWebmVideoViewTest, CallbacksOfAnOlderLoadAreDropped) {
    WindowsWebmVideoViewState& view = makeView();
    ASSERT_TRUE(waitForPage(view));
    const quint64 first = view.generation();
    FakeController* old = controllerOf(view);
    WebmViewSettings next = clipSettings(QStringLiteral("https://cdn.example/next.webm"));
    view.setSettings(next);
    ASSERT_TRUE(spinUntil([&] { return view.hasController() && controllerOf(view) != old; }));
    ASSERT_TRUE(waitForPage(view));
    EXPECT_EQ(old->disposed, 1);
    view.onLoadError(QStringLiteral("late"), first);
    view.handlePageMessage(QStringLiteral("ready"), first);
    emit old->pageMessage(QStringLiteral("ready"));
    EXPECT_TRUE(view.error().isEmpty());
    EXPECT_FALSE(view.ready());
    view.onLoadError(QString(), view.generation());
    EXPECT_EQ(view.error(), "windows_webm_error");
}

TEST_F(WindowsWebmVideoViewTest, RefusesOtherSourcesAndAMissingRuntime) {
    WindowsWebmVideoViewState& mp4 = makeView(clipSettings(QStringLiteral("https://cdn.example/clip.mp4")));
    ASSERT_TRUE(spinUntil([&] { return !mp4.error().isEmpty(); }));
    EXPECT_EQ(mp4.error(), "unsupported_windows_webm_url");
    EXPECT_TRUE(backend->controllers.isEmpty()) << "no web view for it";

    backend->runtime.reset();
    WindowsWebmVideoViewState& clip = makeView(clipSettings(), "other");
    ASSERT_TRUE(spinUntil([&] { return !clip.error().isEmpty(); }));
    EXPECT_EQ(clip.error(), "Microsoft Edge WebView2 Runtime is not installed");
    EXPECT_FALSE(clip.hasController());
    EXPECT_TRUE(backend->controllers.isEmpty());
}

TEST_F(WindowsWebmVideoViewTest, ATransparentBackgroundThatFailsFallsBackToBlack) {
    backend->failTransparent = true;
    WindowsWebmVideoViewState& view = makeView();
    ASSERT_TRUE(waitForPage(view));
    EXPECT_EQ(controllerOf(view)->colors, (QList<QColor>{QColor(Qt::transparent), QColor(Qt::black)}));
    EXPECT_TRUE(view.error().isEmpty());
}

TEST_F(WindowsWebmVideoViewTest, AutoplaySwitchesOnWhenTheTickersComeBack) {
    TickerScope::of(scene.item("clip"))->setActive(false);
    WebmViewSettings settings = clipSettings();
    settings.playRegardlessOfVisibility = true;
    WindowsWebmVideoViewState& view = makeView(settings);
    ASSERT_TRUE(waitForPage(view));
    EXPECT_FALSE(controllerOf(view)->requests.value(0).autoplay);
    EXPECT_TRUE(controllerOf(view)->requests.value(0).muted);
    TickerScope::of(scene.item("clip"))->setActive(true);
    ASSERT_TRUE(spinUntil([&] { return !controllerOf(view)->scripts.isEmpty(); }));
    EXPECT_EQ(controllerOf(view)->scripts.last(),
              R"(window.__quorvinelSetVideoState && window.__quorvinelSetVideoState({"muted":false,"volume":1.0,"autoplay":true,"looping":true});)");
}

TEST_F(WindowsWebmVideoViewTest, ScrollingOffScreenDropsTheControllerAndBackLoadsAgain) {
    WindowsWebmVideoViewState& view = makeView();
    ASSERT_TRUE(waitForPage(view));
    FakeController* first = controllerOf(view);
    scene.item("clip")->setY(2000);
    scene.runVisibilityChecks();
    EXPECT_FALSE(view.hasController());
    ASSERT_TRUE(spinUntil([&] { return first->disposed == 1; }));
    scene.item("clip")->setY(0);
    scene.runVisibilityChecks();
    ASSERT_TRUE(waitForPage(view));
    EXPECT_NE(controllerOf(view), first);
    EXPECT_EQ(backend->log, (QStringList{"c1 init", "c1 pause", "c1 dispose", "c2 init"}));
}

// A failed load stays failed: coming back on screen, or playing always,
// starts no new load until the source changes.
TEST_F(WindowsWebmVideoViewTest, AFailedLoadIsNotRetriedByTheOnScreenCheck) {
    for (const bool always : {false, true}) {
        SCOPED_TRACE(always);
        backend->runtime.reset();
        WebmViewSettings settings = clipSettings();
        settings.playRegardlessOfVisibility = always;
        WindowsWebmVideoViewState& view = makeView(settings);
        ASSERT_TRUE(spinUntil([&] { return !view.error().isEmpty(); }));
        backend->runtime = QStringLiteral("120.0");
        scene.item("clip")->setY(2000);
        scene.runVisibilityChecks();
        scene.item("clip")->setY(0);
        scene.runVisibilityChecks();
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        ASSERT_TRUE(spinUntil([] { return windowsWebmControllerQueue().isIdle(); }));
        EXPECT_FALSE(view.hasController());
        EXPECT_TRUE(backend->controllers.isEmpty());
        settings.source = QStringLiteral("https://cdn.example/other.webm");
        view.setSettings(settings);
        ASSERT_TRUE(waitForPage(view)) << "a new source loads";
        views.clear();
        spinUntil([] { return windowsWebmControllerQueue().isIdle(); });
        backend->controllers.clear();
    }
}

// The on-screen check while the view is out of its window, and once it is
// back: out of the window a run changes nothing (the page stays); a view
// that plays always and started before it was in a window, so its first load
// made no page, gets its page from the next run once it is in one.
TEST_F(WindowsWebmVideoViewTest, TheOnScreenCheckWaitsForTheWindowAndThenStartsAnAlwaysPlayingView) {
    const struct {
        const char* name;
        bool always;
        bool outBeforeStart;
    } cases[] = {
        {"plays when on screen, taken out after its page came", false, false},
        {"plays always, taken out after its page came", true, false},
        {"plays always, started out of its window", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QQuickItem* item = scene.item("clip");
        QQuickItem* parent = item->parentItem();
        WebmViewSettings settings = clipSettings();
        settings.playRegardlessOfVisibility = c.always;
        if (c.outBeforeStart) item->setParentItem(nullptr);
        WindowsWebmVideoViewState& view = makeView(settings);
        if (c.outBeforeStart) {
            for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
            ASSERT_TRUE(spinUntil([] { return windowsWebmControllerQueue().isIdle(); }));
            EXPECT_FALSE(view.hasController()) << "no page out of a window";
            EXPECT_TRUE(view.error().isEmpty());
        } else {
            ASSERT_TRUE(waitForPage(view));
            item->setParentItem(nullptr);
            scene.runVisibilityChecks();
            EXPECT_TRUE(view.hasController()) << "a run out of the window changes nothing";
        }
        item->setParentItem(parent);
        scene.runVisibilityChecks();
        EXPECT_TRUE(waitForPage(view)) << "back in the window it plays";
        EXPECT_EQ(backend->controllers.size(), 1) << "one page all along";
        views.clear();
        spinUntil([] { return windowsWebmControllerQueue().isIdle(); });
        backend->controllers.clear();
    }
}

TEST_F(WindowsWebmVideoViewTest, ControllersAreDisposedOneAfterAnotherAndOnceEach) {
    WindowsWebmVideoViewState& a = makeView();
    WindowsWebmVideoViewState& b = makeView(clipSettings(), "other");
    ASSERT_TRUE(waitForPage(a));
    ASSERT_TRUE(waitForPage(b));
    std::shared_ptr<WebmPageController> first = a.controller();
    a.dispose();
    b.dispose();
    Task<void> again = WindowsWebmControllerDisposals::instance().dispose(first);
    ASSERT_TRUE(spinUntil([&] { return windowsWebmControllerQueue().isIdle(); }));
    EXPECT_TRUE(again.isReady());
    EXPECT_EQ(backend->log,
              (QStringList{"c1 init", "c2 init", "c1 pause", "c1 dispose", "c2 pause", "c2 dispose"}));
    EXPECT_EQ(backend->controllers[0]->disposed, 1);
    EXPECT_EQ(backend->controllers[1]->disposed, 1);
    EXPECT_EQ(WindowsWebmControllerDisposals::instance().size(), 2);
    backend->controllers.clear();
    first.reset();
    EXPECT_EQ(WindowsWebmControllerDisposals::instance().size(), 0) << "the map holds no controller alive";
}

TEST_F(WindowsWebmVideoViewTest, APageThatNeverAnswersDoesNotStopTheQueue) {
    backend->scriptsNeverAnswer = true;
    WindowsWebmVideoViewState& gone = makeView();
    ASSERT_TRUE(waitForPage(gone));
    gone.dispose();
    backend->scriptsNeverAnswer = false;
    WindowsWebmVideoViewState& next = makeView(clipSettings(), "other");
    ASSERT_TRUE(spinUntil([&] { return backend->log.contains("c1 pause"); }));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(next.hasController()) << "its creation waits behind the disposal";
    clock.advance(kWebmPauseScriptWait - 1ms);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(backend->controllers[0]->disposed, 0);
    clock.advance(1ms);
    ASSERT_TRUE(waitForPage(next));
    EXPECT_EQ(backend->controllers[0]->disposed, 1);
    EXPECT_EQ(backend->log, (QStringList{"c1 init", "c1 pause", "c1 dispose", "c2 init"}));
}


TEST_F(WindowsWebmVideoViewTest, AClipOnDiskLoadsItsPageFileAndARemoteOneThePageText) {
    QTemporaryDir dir;
    const QString clip = QDir(dir.path()).filePath("head.webm");
    QFile file(clip);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("webm bytes");
    file.close();
    WindowsWebmVideoViewState& local = makeView(clipSettings(QUrl::fromLocalFile(clip).toString()));
    WindowsWebmVideoViewState& remote = makeView(clipSettings(), "other");
    ASSERT_TRUE(waitForPage(local));
    ASSERT_TRUE(waitForPage(remote));
    const WebmPageRequest onDisk = controllerOf(local)->requests.value(0);
    EXPECT_TRUE(onDisk.pageFile.toLocalFile().startsWith(clip + ".quorvinel_"));
    EXPECT_TRUE(QFileInfo(onDisk.pageFile.toLocalFile()).isFile());
    EXPECT_TRUE(onDisk.pageText.isEmpty());
    const WebmPageRequest text = controllerOf(remote)->requests.value(0);
    EXPECT_TRUE(text.pageFile.isEmpty());
    EXPECT_TRUE(text.pageText.contains("\"src\":\"https://cdn.example/clip.webm\""));
    EXPECT_EQ(text.pageBase, QUrl("https://cdn.example/clip.webm"));
}

TEST_F(WindowsWebmVideoViewTest, TwoSourceChangesDuringALoadGiveOneMoreLoadOfTheLast) {
    // The first resolution waits; the source changes twice meanwhile.
    auto held = std::make_shared<Completer<QString>>();
    auto resolutions = std::make_shared<QStringList>();
    preview_sources_testing::setCachedFileFetcher([held, resolutions](QString address, QString) -> Task<QString> {
        *resolutions << address;
        if (resolutions->size() == 1) co_return co_await held->task();
        co_return QString();
    });
    WindowsWebmVideoViewState& view = makeView();
    ASSERT_TRUE(spinUntil([&] { return resolutions->size() == 1; }));
    WebmViewSettings next = view.settings();
    next.source = QStringLiteral("https://cdn.example/second.webm");
    view.setSettings(next);
    next.source = QStringLiteral("https://cdn.example/third.webm");
    view.setSettings(next);
    held->complete(QString());
    ASSERT_TRUE(spinUntil([&] { return view.hasController() && !controllerOf(view)->requests.isEmpty(); }));
    ASSERT_TRUE(spinUntil([] { return windowsWebmControllerQueue().isIdle(); }));
    EXPECT_EQ(backend->controllers.size(), 1);
    EXPECT_EQ(controllerOf(view)->requests.value(0).source, "https://cdn.example/third.webm");
    EXPECT_EQ(*resolutions, (QStringList{"https://cdn.example/clip.webm", "https://cdn.example/third.webm"}));
}

// The clip view's state as its view makes it: no page, no load and no
// visibility check before its start, at load generation 0.
using CoreWebmScreenStateConstruction = WindowsWebmVideoViewTest;

TEST_F(CoreWebmScreenStateConstruction, Webm) {
    test::ScreenStateProbe probe;
    probe.checkAll({
        {"WindowsWebmVideoView",
         [this](test::ScreenStateProbe&) -> QObject* {
             return new WindowsWebmVideoViewState(scene.item("clip"), backend, clipSettings());
         },
         {},
         {},
         {},
         [](QObject* object) {
             auto* state = static_cast<WindowsWebmVideoViewState*>(object);
             EXPECT_EQ(state->generation(), 0u);
             EXPECT_FALSE(state->ready());
             EXPECT_FALSE(state->hasController());
             EXPECT_TRUE(state->error().isEmpty());
         }},
    });
    EXPECT_TRUE(backend->controllers.isEmpty()) << "no page was made";
}

}  // namespace
}  // namespace quorvinel
