// The road a newcomer walks, against the stand-in service on loopback with
// the app's real views, libmpv players and downloads: the home grid with its
// posters, a title's description and episode list, episode 1 playing in the
// internal player (its colour on the picture, a seek, the next-episode
// countdown into episode 2), the voice-over player's page playing its clip,
// the episode downloaded with its progress, and with the service stopped the
// download playing to its end with nothing downloaded lost. Each step writes
// road-NN-*.png into $QUORVINEL_SHOT_DIR. Waits are on events with deadlines
// that QUORVINEL_TEST_WAIT_SCALE stretches. Under an X display of its own
// (the video view tests' main, with the web engine): the players' video
// output needs OpenGL.
#include "core/app_language.h"
#include "core/boot/app_lifecycle.h"
#include "core/downloads/offline_download_store.h"
#include "core/downloads/registry_write_chain.h"
#include "core/net/connectivity_monitor.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "player/downloads/episode_download_service.h"
#include "player/hls/mpv_windows_hls_player.h"
#include "player/kodik/screen/kodik_player_screen_push.h"
#include "player/mpv/mpv_player.h"
#include "player/sources/voice_player_args.h"
#include "player/supervision/playback_supervisor.h"
#include "shell/home/catalog_screen_state.h"
#include "shell/title/anime_details_page_state.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/anime_watch_tab_state.h"
#include "player_stand_in.h"
#include "stand_in_client_test.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QJsonObject>
#include <QPointer>
#include <QMap>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <chrono>
#include <memory>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using player::EpisodeVideoController;
using player::Micros;
using test::runTask;
using test::spinUntil;

using test::patience;

// The episodes' colours as the demo media draws them (episode 1 red, 2 green).
struct Rgb {
    int r, g, b;
};
constexpr Rgb kEpisodeColours[] = {{0xC0, 0x30, 0x30}, {0x30, 0xA0, 0x40}, {0x30, 0x50, 0xC0}, {0xC0, 0x80, 0x20}};

bool near(QRgb pixel, Rgb want) {
    return std::abs(qRed(pixel) - want.r) < 40 && std::abs(qGreen(pixel) - want.g) < 40 &&
           std::abs(qBlue(pixel) - want.b) < 40;
}

// The files below `folder` with their sizes.
QMap<QString, qint64> filesUnder(const QString& folder) {
    QMap<QString, qint64> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, QFileInfo(path).size());
    }
    return files;
}

// Every file of `before` is still there with its size (playback may add its own).
::testing::AssertionResult keptAll(const QMap<QString, qint64>& before, const QMap<QString, qint64>& now) {
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (!now.contains(it.key())) return ::testing::AssertionFailure() << "lost " << it.key().toStdString();
        if (now.value(it.key()) != it.value()) {
            return ::testing::AssertionFailure() << "changed " << it.key().toStdString();
        }
    }
    return ::testing::AssertionSuccess();
}

class RoadStandInTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        StandInClientTest::SetUp();
        ASSERT_TRUE(voicePlayer.listen());
        service.setPlayerPort(voicePlayer.port());
        env.set("QUORVINEL_KODIK_HOST_FRAGMENTS", "kodik-standin.localhost");
        // The player's mirror routing moves links onto the player mirrors: all three are the service.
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
        window.resize(QSize(1280, 860));
        window.show();
    }
    void TearDown() override {
        closeTab();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(spinUntil([this] { return !backend || backend->liveRenderContexts() == 0; }, patience(10s)));
        runTask(whenRegistryWritesIdle());
        home.reset();
        watch::AnimeWatchTabHooks::resetForTesting();
        setAppLanguageSource({});
        StandInClientTest::TearDown();
    }

    QQuickItem* item(const QString& name) const { return test::findItem(window.contentItem(), name); }
    // QML warnings; the voice-over page's own console line about its frame's
    // attributes is the web engine's, not a view's.
    QString warnings() const {
        QStringList found;
        for (const QString& warning : loader.warnings()) {
            if (!warning.contains(QLatin1String("Allow attribute will take precedence over 'allowfullscreen'"))) {
                found << warning;
            }
        }
        return found.join(QLatin1Char('\n'));
    }

    // The window's picture at the centre-left of the player's video (the
    // drawn number and clock sit elsewhere).
    QRgb videoPixel() {
        QQuickItem* video = item(QStringLiteral("watch-player-video"));
        if (!video) return 0;
        const QPointF at = video->mapToScene(QPointF(video->width() * 0.12, video->height() * 0.2));
        const QImage shot = window.grabWindow();
        const qreal ratio = shot.width() / qreal(window.width());
        return shot.pixel(QPoint(int(at.x() * ratio), int(at.y() * ratio)));
    }
    // The video's lower-right corner, where the drawn clock runs.
    QImage clockRegion() {
        QQuickItem* video = item(QStringLiteral("watch-player-video"));
        if (!video) return {};
        const QRectF box = video->mapRectToScene(QRectF(video->width() * 0.7, video->height() * 0.8,
                                                        video->width() * 0.3, video->height() * 0.2));
        const QImage shot = window.grabWindow();
        const qreal ratio = shot.width() / qreal(window.width());
        return shot.copy(QRect(int(box.x() * ratio), int(box.y() * ratio), int(box.width() * ratio),
                               int(box.height() * ratio)));
    }

    // The tab's controller plays and the picture shows `episode`'s colour.
    ::testing::AssertionResult plays(int episode) {
        const bool playing = spinUntil(
            [&] {
                const std::shared_ptr<EpisodeVideoController>& c = tab->fields().controller;
                return c && c->value().isPlaying && c->value().position > 1s && !tab->fields().isPlayerLoading;
            },
            patience(60s));
        if (!playing) {
            return ::testing::AssertionFailure()
                   << "not playing; error " << tab->fields().playerError.value_or(QString()).toStdString();
        }
        const Rgb want = kEpisodeColours[episode - 1];
        QRgb seen = 0;
        if (!spinUntil([&] { return near(seen = videoPixel(), want); }, patience(20s))) {
            return ::testing::AssertionFailure() << "episode " << episode << ": picture " << std::hex << seen;
        }
        return ::testing::AssertionSuccess();
    }

    void closeTab() {
        if (!tab) return;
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
        route.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    standin::PlayerStandIn voicePlayer;
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> home;
    std::unique_ptr<QQuickItem> route;
    watch::AnimeWatchTabState* tab = nullptr;
    mpv::MpvBackend* backend = nullptr;
};

TEST_F(RoadStandInTest, FromTheHomeGridToAnEpisodePlayedOfflineWithTheServiceGone) {
    // 1. Home: the grid's titles with their drawn posters.
    QQmlComponent homeComponent(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Home/CatalogScreen.qml")));
    home.reset(qobject_cast<QQuickItem*>(homeComponent.create()));
    ASSERT_TRUE(home) << homeComponent.errorString().toStdString();
    home->setParentItem(window.contentItem());
    home->setSize(QSizeF(window.size()));
    auto* catalog = home->findChild<home::CatalogScreenState*>(QStringLiteral("catalogScreenState"));
    ASSERT_TRUE(catalog);
    ASSERT_TRUE(spinUntil([&] { return catalog->loadGeneration() > 0 && !catalog->isLoading(); }, patience(30s)));
    ASSERT_FALSE(catalog->shownItems().isEmpty()) << catalog->errorText().value_or(QString()).toStdString();
    const auto postersShown = [&] {
        int ready = 0;
        QList<QQuickItem*> items{window.contentItem()};
        while (!items.isEmpty()) {
            QQuickItem* at = items.takeLast();
            items << at->childItems();
            const QString source = at->property("source").toString();
            // AppImage: the poster's address as given, and its picture decoded.
            if (at->isVisible() && source.contains(QLatin1String("/uploads/fotos/title-")) &&
                at->property("ready").toBool()) {
                ++ready;
            }
        }
        return ready;
    };
    ASSERT_TRUE(spinUntil([&] { return postersShown() >= 4; }, patience(30s))) << postersShown() << " posters";
    test::saveViewShot(window, QStringLiteral("road-01-home"));
    // The first series on the grid (the first title may be a film: one episode, no next one).
    std::optional<AnimeDetails> firstSeries;
    for (const AnimeDetails& shown : catalog->shownItems()) {
        if (!firstSeries && shown.episodes().size() >= 2) firstSeries = shown;
    }
    ASSERT_TRUE(firstSeries);
    const AnimeDetails first = *firstSeries;
    home.reset();

    // 2. The title page's "Инфо": the description from the title lookup (the
    // catalogue's record has one too; the page shows it either way).
    QQmlComponent routeComponent(&loader.engine(),
                                 QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/AnimeTitleRoute.qml")));
    route.reset(qobject_cast<QQuickItem*>(routeComponent.createWithInitialProperties(
        {{QStringLiteral("anime"), QVariant::fromValue(first)}, {QStringLiteral("initialTab"), 0}})));
    ASSERT_TRUE(route) << routeComponent.errorString().toStdString();
    route->setParentItem(window.contentItem());
    route->setSize(QSizeF(window.size()));
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("animeDetailsPage")) != nullptr; }));
    auto* page = item(QStringLiteral("animeDetailsPage"))
                     ->findChild<AnimeDetailsPageState*>(QStringLiteral("animeDetailsPageState"));
    ASSERT_TRUE(page);
    ASSERT_TRUE(spinUntil(
        [&] {
            QQuickItem* description = item(QStringLiteral("animeInfoDescription"));
            return description && description->isVisible() &&
                   description->property("text").toString().size() > 60;
        },
        patience(30s)))
        << "the lookup's description is not shown: \""
        << (item(QStringLiteral("animeInfoDescription"))
                ? item(QStringLiteral("animeInfoDescription"))->property("text").toString().toStdString()
                : std::string("no description item"))
        << "\"";
    ASSERT_TRUE(spinUntil(
        [&] {
            QQuickItem* poster = item(QStringLiteral("animeInfoPoster"));
            return poster && poster->property("ready").toBool();
        },
        patience(20s)))
        << "the title's poster is not shown";
    test::saveViewShot(window, QStringLiteral("road-02-title-info"));

    // 3. "Серии": the fixture's episodes, every link on the service itself.
    page->showEpisodesTab();
    // The watch tab's view carries its state as "tabState".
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
    ASSERT_TRUE(spinUntil([&] { return tab->episodeCount() > 0; }, patience(20s)));
    const int episodes = tab->episodeCount();
    EXPECT_EQ(episodes, first.id() == 1002 ? 2 : 2 + int(first.id() % 3)) << first.id();
    for (const AnimeEpisodeLink& episode : tab->anime().episodes()) {
        EXPECT_TRUE(episode.link.startsWith(service.baseUrl() + "/media/")) << episode.link.toStdString();
    }
    ASSERT_TRUE(tab->hasVoicePlayerLink());
    EXPECT_TRUE(tab->kodikUrl().contains(QStringLiteral(":%1/").arg(voicePlayer.port())));
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("episode-row-0")) != nullptr; }, patience(10s)));
    test::saveViewShot(window, QStringLiteral("road-03-episodes"));

    // 4. Episode 1 in the internal player: its colour, a moving picture, a seek.
    ASSERT_TRUE(tab->isInternalPlayerChosen());
    tab->onEpisodeTappedInList(0);
    ASSERT_TRUE(plays(1));
    const QImage before = clockRegion();
    ASSERT_TRUE(spinUntil([&] { return clockRegion() != before; }, patience(10s))) << "the picture stands still";
    test::saveViewShot(window, QStringLiteral("road-04-episode-1-playing"));
    const std::shared_ptr<EpisodeVideoController> firstController = tab->fields().controller;
    runTask(firstController->seekTo(Micros(15s)), patience(20s));
    ASSERT_TRUE(spinUntil([&] { return firstController->value().position >= Micros(15s); }, patience(20s)));

    // 5. Its end starts the next-episode countdown, which opens episode 2.
    ASSERT_TRUE(spinUntil([&] { return tab->supervisor().nextEpisodeCountdown().has_value(); }, patience(30s)))
        << "no countdown at the end of episode 1";
    EXPECT_EQ(tab->supervisor().nextEpisodeCountdown()->toIndex, 1);
    ASSERT_TRUE(spinUntil([&] { return tab->currentEpisodeIndex() == 1; }, patience(20s)));
    ASSERT_TRUE(plays(2));
    test::saveViewShot(window, QStringLiteral("road-05-episode-2-after-countdown"));

    // 6. The voice-over player: the title's link opens the stand-in player's
    // page, whose clip plays; closing it comes back to the tab.
    QQmlComponent stackComponent(&loader.engine());
    // The app's navigator always holds a screen below the pushed one.
    stackComponent.setData("import QtQuick\nimport QtQuick.Controls\nStackView { initialItem: Item {} }", QUrl());
    std::unique_ptr<QQuickItem> stack(qobject_cast<QQuickItem*>(stackComponent.create()));
    ASSERT_TRUE(stack) << stackComponent.errorString().toStdString();
    stack->setParentItem(window.contentItem());
    stack->setSize(QSizeF(window.size()));
    stack->setZ(10);
    player::setVoicePlayerLauncher([navigator = QPointer<QQuickItem>(stack.get())](player::VoicePlayerArgs args) {
        return pushKodikPlayerScreen(std::move(args), navigator.data());
    });
    QString internalOption, voiceOption;
    for (const QString& option : tab->playerOptions()) {
        tab->setChosenPlayer(option);
        (tab->isVoicePlayerChosen() ? voiceOption : internalOption) = option;
    }
    ASSERT_FALSE(voiceOption.isEmpty());
    tab->setChosenPlayer(voiceOption);
    tab->onVoiceOverChoice(QVariantMap{{QStringLiteral("episode"), 1}});
    const auto clipPlaysFor = [&](int seconds) {
        for (const QJsonValue& posted : voicePlayer.posted()) {
            const QJsonObject message = posted.toObject();
            if (message.value("key").toString() == "kodik_player_time_update" &&
                message.value("value").toInt() >= seconds) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(spinUntil([&] { return clipPlaysFor(2); }, patience(60s)))
        << voicePlayer.pageRequests().size() << " page requests, notes " << voicePlayer.notes().join(',').toStdString();
    EXPECT_FALSE(tab->fields().controller && tab->fields().controller->value().isPlaying)
        << "the internal player stays paused";
    test::saveViewShot(window, QStringLiteral("road-06-voice-over-playing"));
    // The screen's close button asks; the navigator takes it off.
    auto* screen = stack->property("currentItem").value<QQuickItem*>();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(QMetaObject::invokeMethod(screen, "closeRequested"));
    ASSERT_TRUE(spinUntil([&] { return stack->property("depth").toInt() == 1; }, patience(10s)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    player::setVoicePlayerLauncher({});
    stack.reset();
    tab->setChosenPlayer(internalOption);

    // 7. Episode 1 downloads, its progress rising to the end.
    QList<double> progress;
    const DownloadedEpisodeEntry entry = runTask(
        EpisodeDownloadService::downloadEpisode(tab->anime(), std::make_shared<DownloadCancelToken>(), 0,
                                                [&progress](double fraction) { progress << fraction; }, QStringLiteral("360")),
        patience(60s));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
    ASSERT_TRUE(QFileInfo::exists(entry.localPath)) << entry.localPath.toStdString();
    const QString episodeFolder = QFileInfo(entry.localPath).absolutePath();
    const QMap<QString, qint64> downloaded = filesUnder(episodeFolder);
    EXPECT_GE(downloaded.size(), 5) << "the playlist and its segments";
    test::saveViewShot(window, QStringLiteral("road-07-downloaded"));

    // The service goes away; nothing downloaded goes with it.
    service.stop();
    const int mediaBefore = service.mediaGets().size();
    EXPECT_TRUE(keptAll(downloaded, filesUnder(episodeFolder)));

    // 8. Episode 1 again: watched to its end before, it opens from the download
    // on its end view without playing; play watches it again from its start,
    // to its end, nothing asked of the service.
    tab->onEpisodeTappedInList(0);
    ASSERT_TRUE(spinUntil([&] { return tab->fields().offlineEpisodeIndices.contains(0); }, patience(20s)));
    ASSERT_TRUE(spinUntil([&] { return tab->fields().controller && !tab->fields().isPlayerLoading; }, patience(20s)));
    EXPECT_TRUE(tab->fields().episodeEnded);
    EXPECT_FALSE(tab->fields().controller->value().isPlaying);
    EXPECT_FALSE(tab->supervisor().nextEpisodeCountdown()) << "its end was handled when it ended";
    tab->_togglePlayPause();
    ASSERT_TRUE(plays(1));
    EXPECT_FALSE(tab->fields().episodeEnded);
    test::saveViewShot(window, QStringLiteral("road-08-offline-playing"));
    const std::shared_ptr<EpisodeVideoController> offline = tab->fields().controller;
    runTask(offline->seekTo(Micros(16s)), patience(20s));
    ASSERT_TRUE(spinUntil([&] { return offline->value().isCompleted || tab->fields().completionHandled; },
                          patience(40s)))
        << "offline playback did not reach its end at " << offline->value().position.count() << " µs";
    EXPECT_EQ(service.mediaGets().size(), mediaBefore);
    EXPECT_TRUE(keptAll(downloaded, filesUnder(episodeFolder)));
    const QList<DownloadedEpisodeEntry> registry = runTask(OfflineDownloadStore::loadDownloadedEpisodes());
    ASSERT_EQ(registry.size(), 1);
    EXPECT_EQ(registry.front().localPath, entry.localPath);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

}  // namespace
}  // namespace quorvinel
