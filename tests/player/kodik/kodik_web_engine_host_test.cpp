#include "kodik_test_support.h"

#include "desktop/desktop_webview_warmup_service.h"
#include "player/kodik/web/engine/kodik_web_engine_host.h"
#include "support/kodik_page_harness.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <QDir>
#include <QDirIterator>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using quorvinel::KodikWebEngineHost;
using quorvinel::KodikWebHost;
using quorvinel::test::runTask;
using quorvinel::test::spinUntil;

// The voice-over player's web view on the real web engine, in the app's
// profile: the channel, its token and limits, scripts and loads.
namespace {

class KodikWebEngineHostTest : public ::testing::Test {
protected:
    // The one profile is made once per process: its folder too.
    static void SetUpTestSuite() {
        static quorvinel::test::TempAppData data;
        (void)data;
        quorvinel::test::useSoftwareRendering();
    }
    void SetUp() override {
        quorvinel::test::useTestKodikSettings();
        runTask(quorvinel::DesktopWebViewWarmupService::instance().ensureEnvironment(), 30s);
        window.resize(640, 360);
        surface = new QQuickItem(window.contentItem());
        surface->setSize(QSizeF(640, 360));
        host = std::make_unique<KodikWebEngineHost>(&engine, quorvinel::DesktopWebViewWarmupService::instance().profile());
        ASSERT_NE(host->view(), nullptr);
        host->attachSurface(surface);
        QObject::connect(host.get(), &KodikWebHost::message, [this](const QString& text) { received << text; });
        window.show();
    }
    void TearDown() override {
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void load(const QString& body) {
        const QString html = "<!DOCTYPE html><html><body style='background:#000'>" + body + "</body></html>";
        runTask(host->loadHtml(html, quorvinel::test::kKodikWrapperUrl), 30s);
    }
    QString run(const QString& script) {
        const std::optional<QVariant> value = runTask(host->runScript(script, 10s), 15s);
        return value ? value->toString() : QStringLiteral("<none>");
    }

    QQmlEngine engine;
    QQuickWindow window;
    QQuickItem* surface = nullptr;
    std::unique_ptr<KodikWebEngineHost> host;
    QStringList received;
};

TEST_F(KodikWebEngineHostTest, PageMessagesComeThroughTheChannelWithTheirPagesToken) {
    // Sent before the channel is up: queued, then delivered in order.
    load("<script>window.QuorvinelKodik.postMessage('first'); window.QuorvinelKodik.postMessage('second');</script>");
    ASSERT_TRUE(spinUntil([&] { return received.size() >= 2; }, 20s))
        << received.join(",").toStdString() << " "
        << run("[typeof window.QuorvinelKodik, typeof window.qt, typeof window.QWebChannel].join()").toStdString();
    EXPECT_EQ(received, (QStringList{"first", "second"}));
    // The page cannot replace the entry.
    EXPECT_EQ(run("window.QuorvinelKodik = null; typeof window.QuorvinelKodik.postMessage"), "\"function\"");

    // Too long, or signed with another token: dropped.
    run("window.QuorvinelKodik.postMessage('x'.repeat(256 * 1024 + 1)); true");
    host->receive("wrong", "forged");
    run("window.QuorvinelKodik.postMessage('third'); true");
    ASSERT_TRUE(spinUntil([&] { return received.contains("third"); }, 10s));
    EXPECT_EQ(received, (QStringList{"first", "second", "third"}));
    EXPECT_GE(host->droppedMessages(), 2);
}

TEST_F(KodikWebEngineHostTest, ScriptsGiveJsonTextOrFail) {
    load("");
    EXPECT_EQ(run("JSON.stringify({a: 1})"), "\"{\\\"a\\\":1}\"");
    EXPECT_EQ(run("1 + 2;"), "3");
    EXPECT_EQ(run("undefined"), "null");
    EXPECT_THROW(runTask(host->runScript("throw new Error('boom')", 10s), 15s), quorvinel::KodikScriptException);
}

TEST_F(KodikWebEngineHostTest, ThePageGetsTheWrapperOriginAndNavigationsAwayAreRefused) {
    QList<QUrl> outside;
    QObject::connect(host.get(), &KodikWebHost::outsideUrl, [&](const QUrl& url) { outside << url; });
    load("");
    EXPECT_EQ(run("location.origin"), "\"https://kodik-wrapper.kodik-standin.localhost\"");
    run("location.href = 'https://outside.invalid/top'; true");
    ASSERT_TRUE(spinUntil([&] { return !outside.isEmpty(); }, 10s));
    EXPECT_EQ(outside.first(), QUrl("https://outside.invalid/top"));
    EXPECT_EQ(run("location.origin"), "\"https://kodik-wrapper.kodik-standin.localhost\"");
    // No input event on the view: nothing may open.
    EXPECT_FALSE(host->takeUserActivation());
}

// A refused navigation of the top document is no load of the host's: it
// neither starts nor ends one. A load that finishes on a page the host
// never asked (a navigation the engine let through) is a failed load.
TEST_F(KodikWebEngineHostTest, OnlyTheHostsOwnLoadsCountAndAForeignPageIsAFailure) {
    QList<KodikWebHost::LoadState> states;
    QList<QUrl> outside;
    QObject::connect(host.get(), &KodikWebHost::loading,
                     [&](KodikWebHost::LoadState state, const QString&) { states << state; });
    QObject::connect(host.get(), &KodikWebHost::outsideUrl, [&](const QUrl& url) { outside << url; });
    load("");
    ASSERT_FALSE(states.isEmpty());
    EXPECT_EQ(states.last(), KodikWebHost::LoadState::Completed);
    states.clear();

    run("location.href = 'https://outside.invalid/top'; true");
    ASSERT_TRUE(spinUntil([&] { return !outside.isEmpty(); }, 10s));
    spinUntil([] { return false; }, 500ms);
    EXPECT_TRUE(states.isEmpty()) << int(states.value(0));
    // The next load of the host's is awaited to its own end.
    load("<p>second</p>");
    EXPECT_EQ(run("document.body.textContent"), "\"second\"");
    ASSERT_FALSE(states.isEmpty());
    EXPECT_EQ(states.last(), KodikWebHost::LoadState::Completed);
    EXPECT_FALSE(states.contains(KodikWebHost::LoadState::Failed));
    states.clear();

    // What the view reports when the top document lands on another page.
    host->viewLoadingChanged(0, QUrl("https://outside.invalid/forced"), 0);
    host->viewLoadingChanged(2, QUrl("https://outside.invalid/forced"), 0);
    EXPECT_EQ(states, QList<KodikWebHost::LoadState>{KodikWebHost::LoadState::Failed});
}

TEST_F(KodikWebEngineHostTest, TheProfileIsOnDisk) {
    load("<script>localStorage.setItem('quorvinel_probe', 'kept');</script>");
    EXPECT_EQ(run("localStorage.getItem('quorvinel_probe')"), "\"kept\"");
    host.reset();
    const QString folder = quorvinel::DesktopWebViewWarmupService::instance().userDataFolder();
    ASSERT_TRUE(spinUntil([&] {
        QDirIterator it(folder, {"*"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            if (it.next().contains("Local Storage")) return true;
        }
        return false;
    }, 20s)) << folder.toStdString();
}

}  // namespace

#include "player/kodik/screen/kodik_player_screen_state.h"
#include "support/qml_test_loader.h"

namespace {

// The screen's view loads; a player link outside the allow-list shows the
// load error with its retry control, and no web view is made.
TEST(KodikPlayerScreenView, LoadsAndShowsTheLoadErrorForARefusedLink) {
    quorvinel::test::useTestKodikSettings();
    quorvinel::test::QmlTestLoader loader;
    loader.engine().addImportPath(QStringLiteral("qrc:/"));
    QObject* root = loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Player/Kodik/KodikPlayerScreen.qml")),
                                {{"arguments", QVariantMap{{"playerUrl", "https://evil.example/serial/1"}}},
                                 {"width", 1280},
                                 {"height", 720}});
    ASSERT_NE(root, nullptr) << loader.warnings().join('\n').toStdString();
    auto* state = root->property("screenState").value<quorvinel::KodikPlayerScreenState*>();
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->pageFailed());
    EXPECT_FALSE(state->hasWebView());
    auto* item = qobject_cast<QQuickItem*>(root);
    QQuickItem* error = quorvinel::test::findItem(item, "kodikPlayerLoadError");
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->isVisible());
    EXPECT_NE(quorvinel::test::findItem(item, "kodikPlayerRetry"), nullptr);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

}  // namespace
