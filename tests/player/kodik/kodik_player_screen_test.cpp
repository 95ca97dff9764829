#include "kodik_test_support.h"

#include "core/boot/app_lifecycle.h"
#include "core/external_url_launcher.h"
#include "core/media/landscape_lock_registry.h"
#include "core/media/media_fullscreen_registry.h"
#include "core/progress/progress_test_support.h"
#include "core/settings/app_settings.h"
#include "player/kodik/screen/kodik_player_screen_push.h"
#include "player/kodik/screen/kodik_player_screen_state.h"
#include "player/kodik/web/kodik_web_rules.h"
#include "support/fake_kodik_web_host.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cmath>
#include <memory>

using namespace std::chrono_literals;
using quorvinel::AppLifecycle;
using quorvinel::AppLifecycleState;
using quorvinel::KodikNavigationKind;
using quorvinel::KodikPlayerScreenArguments;
using quorvinel::KodikPlayerScreenState;
using quorvinel::KodikWatchProgress;
using quorvinel::KodikWebHost;
using quorvinel::KodikWebViewPlatform;
using quorvinel::MediaFullscreenRegistry;
using quorvinel::Task;
using quorvinel::test::FakeKodikWebHost;
using quorvinel::test::testTranslation;

namespace {

// Web views made on fakes; each new host is kept for the test.
class FakePlatform final : public KodikWebViewPlatform {
public:
    std::optional<QString> version = QStringLiteral("108.0");
    std::vector<QPointer<FakeKodikWebHost>> hosts;
    int retired = 0;
    int environments = 0;

    std::optional<QString> webViewVersion() override { return version; }
    Task<void> ensureEnvironment() override {
        ++environments;
        co_return;
    }
    KodikWebHost* createHost() override {
        auto* host = new FakeKodikWebHost;
        hosts.emplace_back(host);
        return host;
    }
    void retireHost(KodikWebHost* host, Task<void> lastWork, std::chrono::milliseconds grace) override {
        ++retired;
        KodikWebViewPlatform::retireHost(host, std::move(lastWork), grace);
    }
    FakeKodikWebHost* last() const { return hosts.empty() ? nullptr : hosts.back().data(); }
};

// The screen with its later parts' seams recorded.
class KodikTestScreen : public KodikPlayerScreenState {
public:
    using KodikPlayerScreenState::KodikPlayerScreenState;
    int saves = 0;
    int forcedSaves = 0;
    int polls = 0;
    int flushes = 0;
    QStringList messages;
    QList<KodikWatchProgress> entries;

protected:
    Task<void> saveProgressNow(bool force) override {
        ++saves;
        if (force) ++forcedSaves;
        co_return;
    }
    void startTimePolling() override { ++polls; }
    Task<void> flushProgress() override {
        ++flushes;
        return KodikPlayerScreenState::flushProgress();
    }
    void onPageMessage(const QString& text) override {
        messages << text;
        KodikPlayerScreenState::onPageMessage(text);
    }
    Task<QList<KodikWatchProgress>> loadTitleProgressEntries(qint64 animeId) override {
        if (fromStore) co_return co_await KodikPlayerScreenState::loadTitleProgressEntries(animeId);
        co_return entries;
    }

public:
    std::chrono::milliseconds backgroundAnswerDelay{0};
    // Reads the title's progress from the store as the app does.
    bool fromStore = false;

protected:
    Task<bool> mayPlayInBackground() override {
        if (backgroundAnswerDelay.count() > 0) co_await quorvinel::clock::delay(backgroundAnswerDelay);
        co_return false;
    }
};

KodikPlayerScreenArguments lockedScreenArguments() {
    KodikPlayerScreenArguments arguments;
    arguments.playerUrl = "https://kodik-player.invalid/serial/77/hash/720p?uid=abc";
    arguments.animeId = 50;
    arguments.lockTranslation = true;
    arguments.translation = testTranslation();
    arguments.translationId = 610;
    arguments.episode = 3;
    arguments.season = 1;
    return arguments;
}

class KodikPlayerScreenTest : public quorvinel::test::ProgressStoreTest {
protected:
    void SetUp() override {
        ProgressStoreTest::SetUp();
        quorvinel::test::useTestKodikSettings();
        qputenv("QUORVINEL_KODIK_WRAPPER_LABEL", "kodik-wrapper");
        AppLifecycle::instance().resetForTesting();
        quorvinel::LandscapeLockRegistry::instance().resetForTesting();
        quorvinel::setExternalUrlLauncherForTesting([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
    }
    void TearDown() override {
        screen.reset();
        clock.advance(5s);
        QCoreApplication::processEvents();
        quorvinel::setExternalUrlLauncherForTesting({});
        AppSettings().setForceLandscapeVoicePlayer(false);
        ProgressStoreTest::TearDown();
    }
    static quorvinel::AppSettings& AppSettings() { return quorvinel::AppSettings::instance(); }

    KodikTestScreen& open(KodikPlayerScreenArguments arguments = lockedScreenArguments()) {
        screen = std::make_unique<KodikTestScreen>(std::move(arguments));
        screen->setPlatform(&platform);
        screen->mount(false);
        clock.advance(0ms);
        return *screen;
    }
    // Opens the screen and lets its page load.
    FakeKodikWebHost& ready() {
        open();
        FakeKodikWebHost* host = platform.last();
        EXPECT_NE(host, nullptr);
        host->reportLoading(KodikWebHost::LoadState::Completed);
        clock.advance(0ms);
        return *host;
    }

    FakePlatform platform;
    std::unique_ptr<KodikTestScreen> screen;
    QStringList opened;
};

// ---- pure rules -------------------------------------------------------------

TEST(KodikWebHostRules, WrapperHostFromAllowedHostsOnly) {
    quorvinel::test::useTestKodikSettings();
    qputenv("QUORVINEL_KODIK_WRAPPER_LABEL", "kodik-wrapper");
    const struct {
        const char* url;
        const char* host;
    } cases[] = {
        {"https://www.a.kodik-player.invalid/serial/1", "kodik-wrapper.kodik-player.invalid"},
        {"http://player.kodik-standin.localhost:8766/serial/1", "kodik-wrapper.kodik-standin.localhost"},
        {"https://bad_label.kodik-player.invalid/x", "kodik-wrapper.kodik-player.invalid"},
        {"", "kodik-wrapper.kodik-player.invalid"},                            // no host
        {"https://127.0.0.1/serial/1", "kodik-wrapper.kodik-player.invalid"},   // an address
        {"https://evil.example/serial/1", "kodik-wrapper.kodik-player.invalid"},  // not the service
        {"https://kodik-player.invalid.evil.example/", "kodik-wrapper.kodik-player.invalid"},
    };
    for (const auto& c : cases) EXPECT_EQ(quorvinel::kodikWrapperHostName(c.url), c.host) << c.url;
}

TEST(KodikWebHostRules, ZoomScale) {
    const struct {
        double w, h, expected;
    } cases[] = {{1920, 1080, 1.0}, {1080, 1080, 16.0 / 9.0}, {2560, 1080, 2560.0 / 1080 / (16.0 / 9.0)},
                 {0, 1080, 1.0},    {INFINITY, 1080, 1.0},   {1280, -1, 1.0}, {NAN, NAN, 1.0}};
    for (const auto& c : cases) EXPECT_NEAR(quorvinel::kodikZoomScale(c.w, c.h), c.expected, 1e-9) << c.w << "x" << c.h;
    EXPECT_NEAR(quorvinel::kodikZoomScale(2560, 1080), 1.333, 1e-3);
}

TEST(KodikWebHostRules, ErrorNames) {
    EXPECT_EQ(quorvinel::kodikWebErrorStatusName(-105), "HostNameNotResolved");
    for (const int code : {0, -2, -3, -106, -324}) EXPECT_EQ(quorvinel::kodikWebErrorStatusName(code), "Unknown");
}

TEST(KodikWebHostRules, FrameNavigation) {
    quorvinel::test::useTestKodikSettings();
    using K = KodikNavigationKind;
    const quorvinel::KodikOwnLoad own{QUrl("https://kodik-wrapper.kodik-player.invalid/kodik_player.html?v=1"), true};
    const struct {
        const char* url;
        K kind;
        bool allowed;
    } cases[] = {
        {"http://player.kodik-standin.localhost:9/serial/2", K::Link, true},  // ports ignored
        {"https://a.kodik-player.invalid/seria/2", K::Form, true},
        {"https://outside.invalid/ad", K::Link, false},
        {"file:///etc/passwd", K::Link, false},
        {"about:blank", K::Link, true},
        {"https://outside.invalid/ad", K::Redirect, true},  // the frame's own loads
        {"http://127.0.0.1:9/hostile", K::Other, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quorvinel::kodikNavigationAllowed(QUrl(c.url), c.kind, false, own), c.allowed) << c.url;
    }
}

// The top document goes only where the host itself loads it, whoever asks
// and however: by type of navigation and by origin.
TEST(KodikWebHostRules, MainFrameNavigation) {
    quorvinel::test::useTestKodikSettings();
    using K = KodikNavigationKind;
    using Own = quorvinel::KodikOwnLoad;
    const char* wrapper = "https://kodik-wrapper.kodik-player.invalid/kodik_player.html?v=1";
    const Own html{QUrl(wrapper), true};
    const Own navigated{QUrl(wrapper), false};
    const Own blank{QUrl(), true};
    const struct {
        const char* url;
        K kind;
        Own own;
        bool allowed;
    } cases[] = {
        // The host's own loads and their reloads.
        {"data:text/html;charset=UTF-8,x", K::Typed, html, true},
        {"data:text/html;charset=UTF-8,x", K::Reload, html, true},
        {"data:text/html;charset=UTF-8,x", K::Typed, blank, true},
        {wrapper, K::Typed, navigated, true},
        {"https://kodik-wrapper.kodik-player.invalid/kodik_player.html?v=1#top", K::Reload, navigated, true},
        // The same origin, asked by the page or a frame: location, a link or a form aimed at _top.
        {wrapper, K::Link, html, false},
        {wrapper, K::Link, navigated, false},
        {wrapper, K::Form, navigated, false},
        {wrapper, K::Other, navigated, false},
        {wrapper, K::BackForward, navigated, false},
        {"https://kodik-wrapper.kodik-player.invalid/other.html", K::Typed, navigated, false},
        {"https://kodik-wrapper.kodik-player.invalid/kodik_player.html?v=2", K::Reload, navigated, false},
        // Typed only from the host: an address it did not ask is refused too.
        {"data:text/html;charset=UTF-8,x", K::Typed, navigated, false},
        // Other origins, whatever the kind.
        {"https://outside.invalid/top", K::Link, html, false},
        {"https://outside.invalid/top", K::Other, html, false},
        {"https://outside.invalid/top", K::Redirect, html, false},
        {"https://outside.invalid/submit?q=1", K::Form, html, false},
        {"https://outside.invalid/top", K::Typed, html, false},
        {"https://outside.invalid/top", K::Reload, navigated, false},
        {"http://player.kodik-standin.localhost:9/serial/2", K::Link, html, false},
        {"http://kodik-wrapper.kodik-player.invalid/kodik_player.html?v=1", K::Typed, navigated, false},
        {"javascript:alert(1)", K::Link, html, false},
        {"file:///etc/passwd", K::Typed, html, false},
        {"about:blank", K::Link, blank, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quorvinel::kodikNavigationAllowed(QUrl(c.url), c.kind, true, c.own), c.allowed)
            << c.url << " kind " << int(c.kind) << " own " << c.own.url.toString().toStdString() << " html " << c.own.html;
    }
}

TEST(KodikWebHostRules, OwnPage) {
    const QUrl wrapper("https://kodik-wrapper.kodik-player.invalid/kodik_player.html?v=1");
    EXPECT_TRUE(quorvinel::kodikIsOwnPage(wrapper, {wrapper, true}));
    EXPECT_TRUE(quorvinel::kodikIsOwnPage(QUrl("data:text/html,x"), {wrapper, true}));
    EXPECT_TRUE(quorvinel::kodikIsOwnPage(wrapper, {wrapper, false}));
    EXPECT_TRUE(quorvinel::kodikIsOwnPage(QUrl("about:blank"), {QUrl(), true}));
    EXPECT_FALSE(quorvinel::kodikIsOwnPage(QUrl("https://outside.invalid/top"), {wrapper, true}));
    EXPECT_FALSE(quorvinel::kodikIsOwnPage(QUrl("about:blank"), {wrapper, false}));
    EXPECT_FALSE(quorvinel::kodikIsOwnPage(QUrl("data:text/html,x"), {wrapper, false}));
    EXPECT_FALSE(quorvinel::kodikIsOwnPage(QUrl("https://kodik-wrapper.kodik-player.invalid/kodik_player.html?v=2"),
                                           {wrapper, false}));
    EXPECT_FALSE(quorvinel::kodikIsOwnPage(QUrl(), {QUrl(), false}));
}

TEST(KodikWebHostRules, ExternalNavigation) {
    quorvinel::test::useTestKodikSettings();
    const QString player = "https://kodik-player.invalid/serial/77/hash/720p?uid=abc";
    const struct {
        const char* url;
        bool external;
    } cases[] = {
        {"about:blank", false},
        {"data:text/html,x", false},
        {"javascript:alert(1)", false},
        {"intent://x", true},
        {"https://kodik-player.invalid/serial/77/hash/720p?uid=abc#t", false},
        {"https://www.kodik-player.invalid/seria/2/x", false},
        {"https://kodik-player.invalid/help", true},
        {"https://outside.invalid/", true},
    };
    for (const auto& c : cases) EXPECT_EQ(quorvinel::kodikIsExternalNavigation(QUrl(c.url), player), c.external) << c.url;
}

// ---- start and the host's steps --------------------------------------------

TEST_F(KodikPlayerScreenTest, PreparationLoadsThePageUnderTheWrapperAddress) {
    open();
    FakeKodikWebHost* host = platform.last();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(platform.environments, 1);
    ASSERT_EQ(host->loads.size(), 1);
    const QUrl url = host->loads[0].url;
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_EQ(url.host(), "kodik-wrapper.kodik-player.invalid");
    EXPECT_EQ(url.path(), "/kodik_player.html");
    EXPECT_TRUE(url.query().startsWith("v="));
    EXPECT_TRUE(host->loads[0].html.contains("<iframe id=\"kodik\""));
    // The wrapper file holds the page.
    QFile file(QDir(KodikPlayerScreenState::wrapperFolder()).filePath("kodik_player.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), host->loads[0].html);
    // The bridge for the player's frames only, on the service's domains.
    ASSERT_EQ(host->frameScripts.size(), 1);
    EXPECT_TRUE(host->frameScripts[0].script.contains("__quorvinelKodikStorageBridgeInstalled"));
    EXPECT_TRUE(host->frameScripts[0].domains.contains("kodik-standin.localhost"));
    EXPECT_TRUE(screen->restoreKey().startsWith("voice_restore_50_"));
    EXPECT_EQ(host->surfaces.size(), 1);
    EXPECT_TRUE(screen->hasWebView());
    // The fake's load completes at once: ready, then the poll after the resume.
    EXPECT_TRUE(screen->pageReady());
    EXPECT_EQ(screen->polls, 1);
    EXPECT_FALSE(host->scriptsWith("__kodikApplyInitialResume").isEmpty());
}

TEST_F(KodikPlayerScreenTest, FailuresShowTheLoadError) {
    // No web engine: the runtime text as a state failure.
    platform.version.reset();
    open();
    EXPECT_TRUE(screen->pageFailed());
    EXPECT_TRUE(screen->pageError().startsWith("Bad state: Microsoft Edge WebView2 Runtime"));
    EXPECT_EQ(platform.hosts.size(), 0u);

    // A load error, with its name; the retry prepares a new view.
    platform.version = "108.0";
    screen->retry();
    clock.advance(0ms);
    ASSERT_EQ(platform.hosts.size(), 1u);
    EXPECT_FALSE(screen->pageFailed());
    platform.last()->reportLoading(KodikWebHost::LoadState::Failed, "HostNameNotResolved");
    EXPECT_TRUE(screen->pageFailed());
    EXPECT_EQ(screen->pageError(), "WebErrorStatus.HostNameNotResolved");
    screen->retry();
    clock.advance(0ms);
    ASSERT_EQ(platform.hosts.size(), 2u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(platform.hosts[0].isNull());  // the old view went
    EXPECT_FALSE(screen->pageFailed());
    // A stale view's report changes nothing.
    EXPECT_TRUE(screen->hasWebView());
}

TEST_F(KodikPlayerScreenTest, APlayerUrlOutsideTheAllowListIsALoadError) {
    KodikPlayerScreenArguments arguments = lockedScreenArguments();
    arguments.playerUrl = "https://evil.example/serial/1";
    arguments.translation.reset();
    open(arguments);
    EXPECT_TRUE(screen->pageFailed());
    EXPECT_EQ(platform.hosts.size(), 0u);
}

TEST_F(KodikPlayerScreenTest, LeavingMidPreparationDisposesTheNewView) {
    // The environment never comes: the screen goes meanwhile.
    struct SlowPlatform final : KodikWebViewPlatform {
        quorvinel::Completer<void> environment;
        int made = 0;
        std::optional<QString> webViewVersion() override { return QStringLiteral("1"); }
        Task<void> ensureEnvironment() override { return environment.task(); }
        KodikWebHost* createHost() override {
            ++made;
            return new FakeKodikWebHost;
        }
    } slow;
    screen = std::make_unique<KodikTestScreen>(lockedScreenArguments());
    screen->setPlatform(&slow);
    screen->mount(false);
    screen->dispose();
    slow.environment.complete();
    clock.advance(0ms);
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen->hasWebView());
    screen.reset();
    clock.advance(1s);
}

TEST_F(KodikPlayerScreenTest, MessagesOfTheShownPageOnly) {
    FakeKodikWebHost& first = ready();
    first.postFromPage(R"({"key":"kodik_player_play","value":{}})");
    EXPECT_EQ(screen->messages.size(), 1);
    QPointer<FakeKodikWebHost> old(&first);
    screen->retry();
    clock.advance(0ms);
    if (old) old->postFromPage(R"({"key":"late","value":{}})");
    EXPECT_EQ(screen->messages.size(), 1);
    platform.last()->postFromPage(R"({"key":"kodik_player_pause","value":{}})");
    EXPECT_EQ(screen->messages.size(), 2);
}

// ---- overlay and its hide timer -----------------------------------------------

TEST_F(KodikPlayerScreenTest, HideTimer) {
    ready();
    EXPECT_TRUE(screen->controlsVisible());
    clock.advance(4999ms);
    EXPECT_TRUE(screen->controlsVisible());
    clock.advance(1ms);
    EXPECT_FALSE(screen->controlsVisible());

    // Each hold keeps them while it lasts.
    const std::vector<const char*> holds = {"closeButtonFocused", "overlayControlFocused", "pointerOverEpisodePanel",
                                            "seekDragging"};
    for (const char* hold : holds) {
        screen->applyOverlayMode();
        EXPECT_TRUE(screen->controlsVisible());
        screen->setProperty(hold, true);
        clock.advance(30s);
        EXPECT_TRUE(screen->controlsVisible()) << hold;
        screen->setProperty(hold, false);
        clock.advance(5s);
        EXPECT_FALSE(screen->controlsVisible()) << hold;
    }

    // Never while the page has failed.
    screen->applyOverlayMode();
    screen->showLoadError("x");
    clock.advance(30s);
    EXPECT_TRUE(screen->controlsVisible());
}

TEST_F(KodikPlayerScreenTest, IframeFocusModeHidesAtOnceAndArmsNothing) {
    FakeKodikWebHost& host = ready();
    screen->setIframeFocusMode(true);
    EXPECT_FALSE(screen->controlsVisible());
    EXPECT_FALSE(screen->closeButtonFocusable());
    EXPECT_FALSE(screen->timers().hide.isActive());
    EXPECT_FALSE(host.scriptsWith("__kodikFocusIframe").isEmpty());
    screen->setIframeFocusMode(false);
    EXPECT_TRUE(screen->controlsVisible());
    EXPECT_TRUE(screen->timers().hide.isActive());
}

TEST_F(KodikPlayerScreenTest, NoHideTimerBeforeTheStart) {
    screen = std::make_unique<KodikTestScreen>(lockedScreenArguments());
    screen->armOverlayHideTimer();
    EXPECT_FALSE(screen->timers().hide.isActive());
}

// ---- relayout ---------------------------------------------------------------------

TEST_F(KodikPlayerScreenTest, StagedRelayoutNudgesTheSameView) {
    FakeKodikWebHost& host = ready();
    const int before = screen->layoutRevision();
    screen->scheduleStagedRelayout();
    screen->scheduleStagedRelayout();  // the first run's steps drop out
    clock.advance(600ms);
    EXPECT_EQ(screen->layoutRevision() - before, 4);
    EXPECT_EQ(host.nudges, 4);
    EXPECT_EQ(host.scriptsWith("dispatchEvent(new Event(\"resize\"))").size(), 4);
    EXPECT_EQ(platform.hosts.size(), 1u);  // never a new view
    EXPECT_EQ(host.loads.size(), 1);

    screen->windowMetricsChanged();
    EXPECT_TRUE(screen->resizeDim());
    clock.advance(219ms);
    EXPECT_TRUE(screen->resizeDim());
    clock.advance(1ms);
    EXPECT_FALSE(screen->resizeDim());
}

// ---- app lifecycle ---------------------------------------------------------------

TEST_F(KodikPlayerScreenTest, BackgroundPausesThePageAndResumingDoesNothing) {
    FakeKodikWebHost& host = ready();
    const auto stops = [&] { return host.scriptsWith("__kodikStopPlayback").size(); };
    for (const AppLifecycleState state :
         {AppLifecycleState::Inactive, AppLifecycleState::Hidden, AppLifecycleState::Paused}) {
        const qsizetype before = stops();
        AppLifecycle::instance().setState(state);
        clock.advance(1s);
        EXPECT_EQ(stops(), before + 1) << int(state);
        AppLifecycle::instance().setState(AppLifecycleState::Resumed);
        clock.advance(1s);
    }
    const qsizetype after = stops();
    const int polls = screen->polls;
    AppLifecycle::instance().setState(AppLifecycleState::Resumed);
    clock.advance(1s);
    EXPECT_EQ(stops(), after);
    EXPECT_EQ(screen->polls, polls);
    EXPECT_GE(screen->flushes, 3);  // each background flushes
}

TEST_F(KodikPlayerScreenTest, ALaterLifecycleChangeStopsAnEarlierOne) {
    FakeKodikWebHost& host = ready();
    screen->backgroundAnswerDelay = 10ms;
    // Hidden and straight back: the hidden run sees the new generation.
    AppLifecycle::instance().setState(AppLifecycleState::Hidden);
    AppLifecycle::instance().setState(AppLifecycleState::Resumed);
    clock.advance(1s);
    EXPECT_TRUE(host.scriptsWith("__kodikStopPlayback").isEmpty());
}

TEST_F(KodikPlayerScreenTest, DetachingFlushesAndStopsWithoutAskingAboutBackground) {
    FakeKodikWebHost& host = ready();
    // Background play would keep a hidden page running; a detached one always stops.
    screen->backgroundAnswerDelay = 10s;
    const int flushes = screen->flushes;
    AppLifecycle::instance().setState(AppLifecycleState::Detached);
    clock.advance(0ms);
    EXPECT_EQ(host.scriptsWith("__kodikStopPlayback").size(), 1);
    EXPECT_TRUE(host.scriptsWith("__kodikStopPlayback")[0].contains("(false)"));
    EXPECT_EQ(screen->flushes, flushes + 1);
    clock.advance(1s);
    EXPECT_EQ(host.scriptsWith("__kodikStopPlayback").size(), 1);
}

TEST_F(KodikPlayerScreenTest, ResumingOnTvPollsAndFocusesClose) {
    open();
    screen->setTv(true);
    QStringList focused;
    QObject::connect(screen.get(), &KodikPlayerScreenState::focusRequested,
                     [&](const QString& label) { focused << label; });
    AppLifecycle::instance().setState(AppLifecycleState::Hidden);
    clock.advance(1s);
    const int polls = screen->polls;
    AppLifecycle::instance().setState(AppLifecycleState::Resumed);
    clock.advance(1s);
    EXPECT_EQ(screen->polls, polls + 1);
    EXPECT_TRUE(focused.contains("kodikPlayerClose"));
}

// ---- disposal ----------------------------------------------------------------------

TEST_F(KodikPlayerScreenTest, DisposalStopsTheRetiredPageAndGivesEverythingBack) {
    AppSettings().setForceLandscapeVoicePlayer(true);
    ready();
    QPointer<FakeKodikWebHost> host = platform.last();
    host->reply("__kodikStopPlayback", FakeKodikWebHost::Reply::never());
    EXPECT_TRUE(MediaFullscreenRegistry::instance().isActive());
    EXPECT_TRUE(screen->holdsLandscapeScope());
    EXPECT_EQ(quorvinel::LandscapeLockRegistry::instance().heldCount(), 1);

    screen.reset();  // the state goes at once
    EXPECT_FALSE(MediaFullscreenRegistry::instance().isActive());
    EXPECT_EQ(quorvinel::LandscapeLockRegistry::instance().heldCount(), 0);
    EXPECT_EQ(platform.retired, 1);
    // The retired view still runs the stop script, then goes within 0.9 s.
    ASSERT_TRUE(host);
    EXPECT_EQ(host->scriptsWith("__kodikStopPlayback").size(), 1);
    EXPECT_TRUE(host->scriptsWith("__kodikStopPlayback")[0].contains("(true)"));
    clock.advance(899ms);
    QCoreApplication::processEvents();
    EXPECT_TRUE(host);
    clock.advance(1ms);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(host);
}

TEST_F(KodikPlayerScreenTest, DisposalSavesOnceForcedAndBlanksThePage) {
    ready();
    QPointer<FakeKodikWebHost> host = platform.last();
    KodikTestScreen* raw = screen.get();
    raw->dispose();
    EXPECT_EQ(raw->forcedSaves, 1);
    EXPECT_TRUE(raw->tornDown());
    raw->dispose();
    EXPECT_EQ(raw->forcedSaves, 1);
    clock.advance(0ms);
    ASSERT_TRUE(host);
    // Paused, then the black page.
    ASSERT_GE(host->loads.size(), 2);
    EXPECT_TRUE(host->loads.last().html.contains("background:#000"));
    clock.advance(1s);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(host);
}

// ---- the outside-link policy -------------------------------------------------------

TEST_F(KodikPlayerScreenTest, OutsideLinksOpenOnlyForARealInputEvent) {
    FakeKodikWebHost& host = ready();
    // Without an input event nothing opens, whatever the page says.
    host.refuse(QUrl("https://outside.invalid/a"));
    clock.advance(0ms);
    EXPECT_TRUE(opened.isEmpty());

    // One input event: one open; the second refusal of the same event opens nothing.
    host.userActivations = 1;
    host.refuse(QUrl("https://outside.invalid/b"));
    host.refuse(QUrl("https://outside.invalid/c"));
    clock.advance(0ms);
    EXPECT_EQ(opened, QStringList{"https://outside.invalid/b"});

    // Only http and https leave the app.
    const char* refused[] = {"file:///etc/passwd", "javascript:alert(1)", "intent://x", "data:text/html,x"};
    for (const char* url : refused) {
        host.userActivations = 1;
        host.refuse(QUrl(url));
        clock.advance(0ms);
    }
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(KodikPlayerScreenTest, OneOutsideOpenAtATime) {
    ready();
    quorvinel::Completer<void> slow;
    int calls = 0;
    quorvinel::setExternalUrlLauncherForTesting([&](const QUrl&) {
        ++calls;
        return true;
    });
    FakeKodikWebHost* host = platform.last();
    host->userActivations = 5;
    Task<void> first = screen->openExternalUrl("https://outside.invalid/1");
    EXPECT_TRUE(first.isReady());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(screen->openingExternalUrl());
}

// ---- the start marks and loads ---------------------------------------------------

TEST_F(KodikPlayerScreenTest, StoredPositionOnlyWhenAllowed) {
    KodikWatchProgress stored;
    stored.animeId = 50;
    stored.episode = 3;
    stored.season = 1;
    stored.positionSeconds = 300;
    stored.durationSeconds = 1400;
    const struct {
        bool fromBeginning;
        qint64 position;
        qint64 expected;
    } cases[] = {{false, 300, 300}, {true, 300, 0}, {false, 2, 0}};
    for (const auto& c : cases) {
        KodikPlayerScreenArguments arguments = lockedScreenArguments();
        arguments.startFromBeginning = c.fromBeginning;
        screen = std::make_unique<KodikTestScreen>(arguments);
        stored.positionSeconds = c.position;
        screen->entries = {stored};
        screen->setPlatform(&platform);
        screen->mount(false);
        clock.advance(0ms);
        EXPECT_EQ(screen->positionSeconds(), c.expected) << c.fromBeginning << " " << c.position;
        EXPECT_EQ(screen->titleProgress().size(), 1);
        screen.reset();
        clock.advance(2s);
        // Closing saved the position: the next case starts from an empty store.
        quorvinel::test::runTask(progress().clearTitleProgress(50));
    }
}

// The stored progress of every episode comes in, not only the title's
// leading one: the start episode's own position is found under a newer one.
TEST_F(KodikPlayerScreenTest, TheStartEpisodeFindsItsOwnStoredPosition) {
    for (const auto& [episode, position] : {std::pair{3, 300}, std::pair{5, 600}}) {
        quorvinel::KodikWatchProgressStore::ProgressUpdate update;
        update.animeId = 50;
        update.episode = episode;
        update.season = 1;
        update.positionSeconds = position;
        update.durationSeconds = 1400;
        update.translationId = 610;
        quorvinel::test::runTask(progress().saveProgress(update));
        clock.advance(2s);
    }
    KodikPlayerScreenArguments arguments = lockedScreenArguments();
    arguments.startFromBeginning = false;
    screen = std::make_unique<KodikTestScreen>(arguments);
    screen->fromStore = true;
    screen->setPlatform(&platform);
    screen->mount(false);
    ASSERT_TRUE(quorvinel::test::spinUntil([&] {
        clock.advance(0ms);
        return screen->titleProgress().size() == 2;
    }, 5s));
    EXPECT_EQ(screen->positionSeconds(), 300);
}

}  // namespace

#include "player/kodik/screen/kodik_player_test_switch.h"
#include "support/fake_clock.h"
#include "support/qml_test_loader.h"

#include <QQuickItem>
#include <QTemporaryDir>

namespace {

TEST(KodikPlayerTestSwitch, Parses) {
    const struct {
        const char* argument;
        std::optional<std::tuple<int, int, QString>> expected;
    } cases[] = {
        {"--quorvinel-test-open-voice-player=4,30,http://player.kodik-standin.localhost:8766/serial/1?a=1,b",
         std::tuple{4, 30, QString("http://player.kodik-standin.localhost:8766/serial/1?a=1,b")}},
        {"--quorvinel-test-open-voice-player=4,3,http://x", std::nullopt},
        {"--quorvinel-test-open-voice-player=4,30,", std::nullopt},
        {"--quorvinel-test-open-voice-player=a,30,http://x", std::nullopt},
        {"--quorvinel-test-open-title=4,30,http://x", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto parsed = quorvinel::parseKodikTestOpenSwitch({"Quorvinel", c.argument});
        ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.argument;
        if (!parsed) continue;
        EXPECT_EQ(parsed->openSeconds, std::get<0>(*c.expected));
        EXPECT_EQ(parsed->closeSeconds, std::get<1>(*c.expected));
        EXPECT_EQ(parsed->url, std::get<2>(*c.expected));
    }
}

// The push at OPEN and the pop at CLOSE reach the navigator, and the pop never
// empties it.
TEST(KodikPlayerTestSwitch, PushesAtOpenAndPopsAtClose) {
    quorvinel::test::FakeClock clock;
    quorvinel::test::QmlTestLoader qml;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("Navigator.qml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("import QtQuick\n"
               "Item {\n"
               "    property int depth: 1\n"
               "    property var pushed: []\n"
               "    function push(url, properties) { pushed.push(url + '|' + properties.arguments.playerUrl); depth++ }\n"
               "    function pop() { depth-- }\n"
               "}\n");
    file.close();
    auto* navigator = qobject_cast<QQuickItem*>(qml.load(QUrl::fromLocalFile(file.fileName())));
    ASSERT_TRUE(navigator);
    const auto depth = [&] { return navigator->property("depth").toInt(); };

    quorvinel::scheduleKodikTestOpen({2, 5, "http://player.invalid/serial/1"}, [&] { return navigator; });
    clock.advance(1999ms);
    EXPECT_EQ(depth(), 1);
    clock.advance(1ms);
    EXPECT_EQ(depth(), 2);
    EXPECT_EQ(navigator->property("pushed").toStringList(),
              QStringList{"qrc:/Quorvinel/Player/Kodik/KodikPlayerScreen.qml|http://player.invalid/serial/1"});
    clock.advance(3s);
    EXPECT_EQ(depth(), 1);

    // Someone closed the screen already: the pop leaves the root page alone.
    quorvinel::scheduleKodikTestOpen({0, 1, "http://player.invalid/serial/1"}, [&] { return navigator; });
    clock.advance(0ms);
    navigator->setProperty("depth", 1);
    clock.advance(1s);
    EXPECT_EQ(depth(), 1);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();
}

}  // namespace

// ---- a catalogue handed in after mount --------------------------------------

namespace {

QVariantMap wholeArguments(std::optional<quorvinel::KodikTranslation> translation) {
    KodikPlayerScreenArguments arguments = lockedScreenArguments();
    arguments.translation = std::move(translation);
    return {{QLatin1String(quorvinel::kKodikScreenArgumentsKey), QVariant::fromValue(arguments)}};
}

}  // namespace

using KodikCatalogChange = KodikPlayerScreenTest;

TEST_F(KodikCatalogChange, ANewCatalogueRebuildsThePlaylistAndItsLookups) {
    KodikTestScreen& state = open();
    ASSERT_EQ(state.playlistEpisodes().size(), 4);
    ASSERT_TRUE(state.playlistEntryFor(9, 1).has_value());

    quorvinel::KodikTranslation other = testTranslation();
    other.seasons = {quorvinel::test::season(1, {quorvinel::test::entry(1), quorvinel::test::entry(2, 3)})};
    int changes = 0;
    QObject::connect(&state, &KodikPlayerScreenState::changed, [&changes] { ++changes; });
    state.configure(wholeArguments(other));

    EXPECT_EQ(state.arguments().translation, other);
    ASSERT_EQ(state.playlistEpisodes().size(), 2);
    EXPECT_EQ(state.playlistEpisodes().back().episode.number, 2);
    EXPECT_FALSE(state.playlistEntryFor(9, 1).has_value()) << "a lookup still answers from the old catalogue";
    EXPECT_TRUE(state.playlistEntryFor(3, 1).has_value());
    EXPECT_GE(changes, 1);

    // None at all: no playlist is left.
    state.configure(wholeArguments(std::nullopt));
    EXPECT_FALSE(state.hasPlaylist());
    EXPECT_TRUE(state.playlistEpisodes().isEmpty());
}

TEST_F(KodikCatalogChange, TheSameCatalogueChangesNothing) {
    KodikTestScreen& state = open();
    const QList<quorvinel::KodikPlaylistItem> before = state.playlistEpisodes();
    const auto episode = state.episode();
    int changes = 0;
    QObject::connect(&state, &KodikPlayerScreenState::changed, [&changes] { ++changes; });
    QVariantMap same = wholeArguments(testTranslation());
    state.configure(same);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(state.playlistEpisodes(), before);
    EXPECT_EQ(state.episode(), episode);
}
