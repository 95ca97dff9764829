// The offline library end to end: an episode downloaded by
// tools/offline_downloads from the stand-in, then with the service stopped
// the home screen turns to its offline library, lists the title, and its
// card plays the download in the internal player (libmpv) without asking the
// service for anything. Writes offline-library.png and offline-playing.png
// into $QUORVINEL_SHOT_DIR. Under an X display of its own (the video view
// tests' main).
#include "core/app_language.h"
#include "core/boot/app_lifecycle.h"
#include "core/downloads/offline_download_store.h"
#include "core/downloads/registry_write_chain.h"
#include "core/net/connectivity_monitor.h"
#include "core/net/connectivity_probe.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "player/hls/mpv_windows_hls_player.h"
#include "player/mpv/mpv_player.h"
#include "player/supervision/playback_supervisor.h"
#include "shell/home/catalog_screen_hooks.h"
#include "shell/home/catalog_screen_state.h"
#include "shell/title/title_opener.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/anime_watch_tab_state.h"
#include "stand_in_client_test.h"
#include "support/mouse_clicks.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using player::EpisodeVideoController;
using test::patience;
using test::runTask;
using test::spinUntil;

class OfflineLibraryEndToEndTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        StandInClientTest::SetUp();
        const QByteArray base = service.baseUrl().toUtf8();
        env.set("QUORVINEL_PLAYER_MIRRORS", base + ',' + base + ',' + base);
        watch::AnimeWatchTabHooks::resetForTesting();
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        ConnectivityMonitor::instance().onLifecycleChanged(AppLifecycleState::Hidden);
        runTask(AppSettings::instance().load());
        AppSettings::instance().setUiMode(AppUiMode::Desktop);
        followAppLanguage(loader.engine());
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        backend = &player::hls::loadMpvBackend();
        window.resize(QSize(1280, 900));
        window.show();
    }
    void TearDown() override {
        if (tab) {
            const std::shared_ptr<EpisodeVideoController> controller = tab->fields().controller;
            tab->mutableFields().isClosing = true;
            tab->supervisor().stopAll();
            if (controller) {
                try {
                    runTask(controller->dispose(), 10s);
                } catch (const std::exception& e) {
                    ADD_FAILURE() << "dispose: " << e.what();
                }
            }
            EXPECT_TRUE(spinUntil([this] { return backend->liveHandles() == 0; }, patience(15s)));
            tab = nullptr;
        }
        stack.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(spinUntil([this] { return !backend || backend->liveRenderContexts() == 0; }, patience(10s)));
        runTask(whenRegistryWritesIdle());
        home::CatalogScreenHooks::resetForTesting();
        watch::AnimeWatchTabHooks::resetForTesting();
        setAppLanguageSource({});
        StandInClientTest::TearDown();
    }
    QQuickItem* item(const QString& name) const { return test::findItem(window.contentItem(), name); }

    // The first series of the home section, as the service lists it.
    std::optional<AnimeDetails> firstSeries() {
        home::CatalogScreenState online;
        online.start();
        if (!spinUntil([&] { return online.loadGeneration() > 0 && !online.isLoading(); }, patience(30s))) return {};
        for (const AnimeDetails& shown : online.shownItems()) {
            if (shown.episodes().size() >= 2) return shown;
        }
        return std::nullopt;
    }

    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> stack;
    watch::AnimeWatchTabState* tab = nullptr;
    mpv::MpvBackend* backend = nullptr;
};

TEST_F(OfflineLibraryEndToEndTest, ADownloadedEpisodeIsListedAndPlaysFromItsCardWithTheServiceStopped) {
    // The tool keeps its store under the client's own names.
    const QString appName = QCoreApplication::applicationName();
    const QString orgName = QCoreApplication::organizationName();
    const auto restoreNames = qScopeGuard([&] {
        QCoreApplication::setApplicationName(appName);
        QCoreApplication::setOrganizationName(orgName);
    });
    QCoreApplication::setApplicationName(QStringLiteral("Quorvinel"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvinel"));
    PreferencesStore::resetInstanceForTesting();
    const std::optional<AnimeDetails> title = firstSeries();
    ASSERT_TRUE(title);

    // The tool downloads episode 1 into this test's application data.
    const QString titleFile = appData.root() + "/title.json";
    {
        QFile file(titleFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(title->toMap().dump()));
    }
    runTask(runTask(PreferencesStore::instance())->flush());
    QProcess tool;
    tool.start(QStringLiteral(QUORVINEL_OFFLINE_DOWNLOADS_TOOL), {"download", titleFile, "0", "--quality", "360"});
    // The service answers on this thread: wait with the event loop running.
    ASSERT_TRUE(spinUntil([&] { return tool.state() == QProcess::NotRunning; }, patience(90s)));
    // A crash says so: its code alone reads as the signal's number.
    ASSERT_EQ(tool.exitStatus(), QProcess::NormalExit)
        << "the tool crashed (signal " << tool.exitCode() << ")\n--- its output:\n"
        << tool.readAllStandardOutput().toStdString() << "--- its errors:\n" << tool.readAllStandardError().toStdString();
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardOutput().toStdString() << tool.readAllStandardError().toStdString();
    // The store is read again from what the tool wrote.
    PreferencesStore::resetInstanceForTesting();
    OfflineDownloadStore::resetForTesting();
    ASSERT_EQ(runTask(OfflineDownloadStore::loadDownloadedEpisodes()).size(), 1);

    // The service goes; the home screen finds it unreachable.
    service.stop();
    const int mediaBefore = service.mediaGets().size();
    ConnectivityProbe::instance().resetForTesting();
    AppReachability::instance().resetForTesting();
    ConnectivityMonitor::instance().onLifecycleChanged(AppLifecycleState::Resumed);

    QQmlComponent component(&loader.engine());
    component.setData("import QtQuick\nimport QtQuick.Controls\nimport Quorvinel.Shell.Home\n"
                      "StackView { initialItem: CatalogScreen {} }",
                      QUrl());
    stack.reset(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(stack) << component.errorString().toStdString();
    stack->setParentItem(window.contentItem());
    stack->setSize(QSizeF(window.size()));
    home::CatalogScreenHooks::instance().openTitle = [navigator = QPointer<QQuickItem>(stack.get())](
                                                         QQuickItem*, home::CatalogTitleRoute route) {
        return pushAnimeTitleRoute(std::move(route), navigator.data());
    };
    auto* catalog = stack->findChild<home::CatalogScreenState*>(QStringLiteral("catalogScreenState"));
    ASSERT_TRUE(catalog);
    const QString card = QStringLiteral("downloaded-title-watch-%1").arg(title->id());
    ASSERT_TRUE(spinUntil([&] { return catalog->isOffline() && item(card) && item(card)->isVisible(); }, patience(30s)))
        << "offline " << catalog->isOffline() << ", " << catalog->downloadedGroups().size() << " titles";
    EXPECT_TRUE(item("offline-mode-card")->isVisible());
    // Its poster, cached by the download, shows from disk.
    const auto posterShown = [&] {
        QQuickItem* thumbnail = test::findItem(item(QStringLiteral("downloaded-title-card-%1").arg(title->id())),
                                               QStringLiteral("poster-thumbnail"));
        if (!thumbnail) return false;
        for (QQuickItem* image : thumbnail->findChildren<QQuickItem*>()) {
            if (image->property("resolvedSource").isValid() && image->property("ready").toBool()) return true;
        }
        return false;
    };
    EXPECT_TRUE(spinUntil(posterShown, patience(20s))) << "the card shows its placeholder, not the poster";
    test::saveViewShot(window, QStringLiteral("offline-library"));

    // Its card plays the download.
    test::click(window, item(card));
    const auto watchTab = [&]() -> watch::AnimeWatchTabState* {
        QList<QQuickItem*> items{window.contentItem()};
        while (!items.isEmpty()) {
            QQuickItem* at = items.takeLast();
            items << at->childItems();
            if (auto* state = at->property("tabState").value<watch::AnimeWatchTabState*>()) return state;
        }
        return nullptr;
    };
    ASSERT_TRUE(spinUntil([&] { return (tab = watchTab()) != nullptr; }, patience(20s)));
    ASSERT_TRUE(spinUntil([&] { return tab->fields().offlineEpisodeIndices.contains(0); }, patience(20s)));
    ASSERT_TRUE(spinUntil(
        [&] {
            const std::shared_ptr<EpisodeVideoController>& c = tab->fields().controller;
            return c && c->value().isPlaying && c->value().position > 1s && !tab->fields().isPlayerLoading;
        },
        patience(60s)))
        << "not playing; error " << tab->fields().playerError.value_or(QString()).toStdString();
    EXPECT_EQ(tab->currentEpisodeIndex(), 0);
    // A downloaded stream reaches the HLS controller through the local server.
    EXPECT_TRUE(tab->fields().controller->isHlsStream());
    test::saveViewShot(window, QStringLiteral("offline-playing"));
    EXPECT_EQ(service.mediaGets().size(), mediaBefore) << "nothing asked of the stopped service";
}

}  // namespace
}  // namespace quorvinel
