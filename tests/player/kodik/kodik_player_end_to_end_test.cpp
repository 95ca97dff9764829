#include "kodik_test_support.h"

#include "core/external_url_launcher.h"
#include "core/progress/kodik_watch_progress_store.h"
#include "player/kodik/screen/kodik_player_screen_push.h"
#include "desktop/desktop_webview_warmup_service.h"
#include "desktop/desktop_window_service.h"
#include "desktop/quick_window_manager.h"
#include "player/kodik/screen/kodik_player_screen_state.h"
#include "player/kodik/web/engine/kodik_web_engine_host.h"
#include "fixture_replies.h"
#include "player_stand_in.h"
#include "core/settings/app_settings.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/qml_test_loader.h"
#include "support/view_shot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QtWebEngineQuick/QQuickWebEngineProfile>

#include <gtest/gtest.h>

#include <algorithm>

#include <signal.h>
#include <unistd.h>

using namespace std::chrono_literals;
using quorvinel::KodikPlayerScreenState;
using quorvinel::KodikWebEngineHost;
using quorvinel::test::runTask;
using quorvinel::test::spinUntil;

// The real screen against the stand-in voice-over player, offscreen at 1280 × 720.
namespace {

const QString kWrapperOrigin = "https://kodik-wrapper.kodik-standin.localhost";

// This process's renderers: the live children of the web engine's zygotes
// below this process. A renderer rewrites its title in the room its
// arguments and environment leave, so whether its command line still reads
// as the zygote's depends on that room; only its parent's is read. One that
// has exited waits as a zombie until its zygote reaps it, later on a slow
// machine: it no longer counts.
int ownRenderers() {
    const qint64 self = getpid();
    auto parentOf = [](qint64 pid) -> qint64 {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly)) return 0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("PPid:")) return line.mid(5).trimmed().toLongLong();
        }
        return 0;
    };
    auto isLive = [](qint64 pid) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly)) return false;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("State:")) return !line.mid(6).trimmed().startsWith('Z') && !line.mid(6).trimmed().startsWith('X');
        }
        return false;
    };
    auto isZygote = [](qint64 pid) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        return cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains("--type=zygote");
    };
    int count = 0;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok) continue;
        const qint64 parent = parentOf(pid);
        if (!isZygote(parent) || !isLive(pid)) continue;
        for (qint64 up = parentOf(parent), steps = 0; up > 1 && steps < 8; up = parentOf(up), ++steps) {
            if (up == self) {
                ++count;
                break;
            }
        }
    }
    return count;
}

// The renderers left once an earlier test's pages are gone: a closed page's
// renderer exits a moment after its view, later on a busy machine, and one
// still exiting when a test counts would hide the test's own.
int settledRenderers() {
    spinUntil([] { return ownRenderers() == 0; }, std::chrono::seconds(20));
    return ownRenderers();
}

QJsonObject parsed(const std::optional<QString>& text) {
    return QJsonDocument::fromJson(text.value_or("{}").toUtf8()).object();
}

// How many of the clip's colour bars (magenta, blue, yellow, green, red,
// cyan) show along the row at `y` of the picture, each at least 12 pixels.
int colourBarsOn(const QImage& picture, int y) {
    const QColor bars[] = {Qt::magenta, Qt::blue, Qt::yellow, Qt::green, Qt::red, Qt::cyan};
    int counts[6] = {};
    for (int x = 0; x < picture.width(); ++x) {
        const QColor pixel = picture.pixelColor(x, y);
        for (int i = 0; i < 6; ++i) {
            const int distance = std::abs(pixel.red() - bars[i].red()) + std::abs(pixel.green() - bars[i].green()) +
                                 std::abs(pixel.blue() - bars[i].blue());
            if (distance < 120) ++counts[i];
        }
    }
    return int(std::count_if(std::begin(counts), std::end(counts), [](int n) { return n >= 12; }));
}

class KodikPlayerEndToEndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static quorvinel::test::TempAppData data;
        (void)data;
        quorvinel::test::useSoftwareRendering();
    }
    void SetUp() override {
        quorvinel::test::useTestKodikSettings();
        qputenv("QUORVINEL_KODIK_WRAPPER_LABEL", "kodik-wrapper");
        quorvinel::setExternalUrlLauncherForTesting([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
    }
    void TearDown() override {
        close();
        quorvinel::setExternalUrlLauncherForTesting({});
    }

    // Without a start position the clip plays from its start, with no seek.
    void openScreen(std::optional<int> startPositionSeconds = 40) {
        QVariantMap arguments{
            {"playerUrl", player.playerUrl("/serial/1/demo/720p?uid=qv0001&episode=3&season=1&only_translations=610")},
            {"animeId", 0},
            {"lockTranslation", true},
            {"translationId", 610},
            {"episode", 3},
            {"season", 1}};
        if (startPositionSeconds) arguments.insert("startPositionSeconds", *startPositionSeconds);
        openWith(arguments);
    }
    void openWith(const QVariantMap& arguments) {
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        view->setInitialProperties({{"arguments", arguments}});
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(1280, 720);
        view->setSource(QUrl(QStringLiteral("qrc:/Quorvinel/Player/Kodik/KodikPlayerScreen.qml")));
        ASSERT_NE(view->rootObject(), nullptr) << view->errors().size();
        view->show();
        state = view->rootObject()->property("screenState").value<KodikPlayerScreenState*>();
        ASSERT_NE(state, nullptr);
    }
    // The screen goes first and its retired view finishes (at most 0.9 s),
    // then the engine: a view must not outlive the engine it was made in.
    void close() {
        if (state) {
            QPointer<quorvinel::KodikWebHost> retired = state->webHost();
            QMetaObject::invokeMethod(state, "dispose");
            spinUntil([&] { return retired.isNull(); }, 3s);
        }
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A press and a release at `point`, delivered as the window system would.
    void click(QPointF point) {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, point, view->mapToGlobal(point), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view.get(), &event);
        }
    }
    // The window's picture, also written as <name>.png to $QUORVINEL_SHOT_DIR when set.
    QImage shot(const QString& name) {
        const QString path = quorvinel::test::saveViewShot(*view, name);
        return path.isEmpty() ? view->grabWindow() : QImage(path);
    }
    bool noteSince(qsizetype from, const QString& prefix) const {
        const QStringList notes = player.notes().mid(from);
        return std::any_of(notes.begin(), notes.end(), [&](const QString& note) { return note.startsWith(prefix); });
    }
    KodikWebEngineHost* host() const { return state ? qobject_cast<KodikWebEngineHost*>(state->webHost()) : nullptr; }
    QJsonObject progress() { return parsed(runTask(state->readPageProgressState(), 10s)); }
    bool waitForTime(int above, std::chrono::milliseconds timeout = 60s) {
        return spinUntil([&] { return progress()["time"].toInt() > above; }, timeout);
    }
    // The player commands the stand-in's pages received since message `from`.
    QList<QJsonObject> commandsSince(qsizetype from) const {
        QList<QJsonObject> out;
        const QList<standin::PlayerMessage>& all = player.messages();
        for (qsizetype i = from; i < all.size(); ++i) {
            const QJsonObject data = all[i].data.toObject();
            if (all[i].origin == kWrapperOrigin && data["key"].toString() == "kodik_player_api") {
                out << data["value"].toObject();
            }
        }
        return out;
    }
    QStringList commands() const {
        QStringList out;
        for (const standin::PlayerMessage& message : player.messages()) {
            const QJsonObject data = message.data.toObject();
            if (message.origin == kWrapperOrigin && data["key"].toString() == "kodik_player_api") {
                out << data["value"].toObject()["method"].toString();
            }
        }
        return out;
    }

    standin::PlayerStandIn player;
    std::unique_ptr<QQuickView> view;
    QPointer<KodikPlayerScreenState> state;
    QStringList opened;
    QStringList messages;
};

TEST_F(KodikPlayerEndToEndTest, PlaysSwitchesRecoversAndFreesItsRenderer) {
    ASSERT_TRUE(player.listen());
    const int before = settledRenderers();
    openScreen();
    QObject::connect(state, &KodikPlayerScreenState::pageMessage, [&](const QString& text) { messages << text; });
    ASSERT_TRUE(spinUntil([&] { return state->pageReady(); }, 60s)) << state->pageError().toStdString();
    ASSERT_TRUE(spinUntil([&] { return player.notes().contains("ready"); }, 60s));

    // The stand-in saw the parameters; the frame's parent is the wrapper's origin.
    ASSERT_FALSE(player.pageRequests().isEmpty());
    const QUrlQuery query = player.pageRequests().first().query;
    EXPECT_EQ(query.queryItemValue("episode"), "3");
    EXPECT_EQ(query.queryItemValue("season"), "1");
    EXPECT_EQ(query.queryItemValue("only_translations"), "610");
    // Its events reach the screen through the channel.
    ASSERT_TRUE(spinUntil([&] { return !messages.isEmpty(); }, 30s));
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                            [](const QString& m) { return m.contains("kodik_player_"); }));

    // Playing past the resume position, episode 3 of voice-over 610.
    ASSERT_TRUE(waitForTime(40)) << QJsonDocument(progress()).toJson().toStdString() << player.notes().join("\n").toStdString();
    const int first = progress()["time"].toInt();
    ASSERT_TRUE(waitForTime(first, 30s));
    const QJsonObject now = progress();
    EXPECT_EQ(now["episode"].toInt(), 3);
    EXPECT_EQ(now["translationId"].toInt(), 610);
    EXPECT_TRUE(now["playing"].toBool());
    ASSERT_TRUE(spinUntil([&] { return commands().contains("unmute") && commands().contains("volume"); }, 20s))
        << commands().join(",").toStdString();
    const int during = ownRenderers();
    EXPECT_GE(during, 1);
    quorvinel::test::saveViewShot(*view, "kodik-player-playing");
    const int shotTime = progress()["time"].toInt();
    ASSERT_TRUE(waitForTime(shotTime + 1, 30s));
    quorvinel::test::saveViewShot(*view, "kodik-player-playing-later");

    // An episode load re-points the frame and seeks.
    quorvinel::KodikPlaylistItem item;
    item.season = 1;
    item.episode.number = 4;
    const std::optional<bool> loaded = runTask(state->loadEpisodeInPage(item, 4, 30), 10s);
    EXPECT_TRUE(loaded.value_or(false));
    ASSERT_TRUE(spinUntil([&] { return player.pageRequests().size() >= 2; }, 30s));
    EXPECT_EQ(player.pageRequests().last().query.queryItemValue("episode"), "4");
    EXPECT_EQ(player.pageRequests().last().query.queryItemValue("start_from"), "30");
    EXPECT_TRUE(spinUntil([&] { return progress()["episode"].toInt() == 4; }, 30s));

    // A killed renderer is a load error; the retry plays again.
    ASSERT_NE(host(), nullptr);
    const qint64 pid = host()->renderProcessPid();
    ASSERT_GT(pid, 0);
    ::kill(pid_t(pid), SIGKILL);
    ASSERT_TRUE(spinUntil([&] { return state->pageFailed(); }, 30s));
    EXPECT_TRUE(state->pageError().startsWith("WebErrorStatus."));
    spinUntil([] { return false; }, 300ms);  // a frame of the error view for the picture
    quorvinel::test::saveViewShot(*view, "kodik-player-load-error");
    QMetaObject::invokeMethod(state, "retry");
    ASSERT_TRUE(spinUntil([&] { return state->pageReady() && !state->pageFailed(); }, 60s));
    ASSERT_TRUE(waitForTime(5));

    // Closing frees the renderer; the profile kept the player's storage.
    close();
    const bool freed = spinUntil([&] { return ownRenderers() == before; }, 3s);
    const int after = ownRenderers();
    EXPECT_TRUE(freed) << after;
    EXPECT_EQ(before, 0);
    if (const QByteArray dir = qgetenv("QUORVINEL_SHOT_DIR"); !dir.isEmpty()) {
        QFile file(QDir(QString::fromUtf8(dir)).filePath("kodik-renderers.txt"));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QStringLiteral("before %1\nduring %2\nafter %3\n").arg(before).arg(during).arg(after).toUtf8());
        }
    }
    // The profile is made once per process: its folder is the one of the
    // first test that made it, which may be another suite's.
    const QString folder = quorvinel::DesktopWebViewWarmupService::instance().profile()->persistentStoragePath();
    EXPECT_TRUE(spinUntil([&] {
        QDirIterator it(folder, {"*"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.contains("Local Storage")) continue;
            QFile data(path);
            if (data.open(QIODevice::ReadOnly) && data.readAll().contains("standin_player_seen")) return true;
        }
        return false;
    }, 20s)) << folder.toStdString();
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(KodikPlayerEndToEndTest, TheHostileFrameReachesNothing) {
    player.setSwitch("hostile");
    ASSERT_TRUE(player.listen());
    openScreen();
    QObject::connect(state, &KodikPlayerScreenState::pageMessage, [&](const QString& text) { messages << text; });
    ASSERT_TRUE(spinUntil([&] { return state->pageReady(); }, 60s));
    ASSERT_TRUE(spinUntil([&] { return player.notes().contains("hostile_done"); }, 60s));
    spinUntil([] { return false; }, 500ms);  // what was sent has arrived
    // The stand-in's own port, in the page's links, may hold "999" itself.
    const QString ownPort = QStringLiteral(":%1").arg(player.port());
    for (const QString& text : messages) EXPECT_FALSE(QString(text).remove(ownPort).contains("999")) << text.toStdString();
    // Its forged player events, ad starts and hotkeys moved none of the screen's marks.
    EXPECT_EQ(state->episode(), 3);
    EXPECT_EQ(state->season(), 1);
    EXPECT_EQ(state->translationId(), 610);
    EXPECT_LT(state->positionSeconds(), 999);
    EXPECT_NE(state->durationSeconds(), 999);
    EXPECT_FALSE(state->iframeFocusMode());
    EXPECT_FALSE(state->adStartedAt());
    EXPECT_LT(state->lastPageHotkeySequence(), 1000);
    // The bridge only in the player's frame; neither frame has the app's channel.
    EXPECT_TRUE(player.notes().contains("globals:undefined,undefined,bridge")) << player.notes().join(" | ").toStdString();
    EXPECT_TRUE(player.notes().contains("hostile_globals:undefined,undefined,no-bridge"))
        << player.notes().join(" | ").toStdString();
    // Its opens and navigations without a click open nothing; the wrapper stays.
    EXPECT_TRUE(opened.isEmpty()) << opened.join(",").toStdString();
    const std::optional<QVariant> origin = runTask(host()->runScript("location.origin", 10s), 15s);
    ASSERT_TRUE(origin);
    EXPECT_EQ(origin->toString(), "\"" + kWrapperOrigin + "\"");

    // A click in it opens at most one link.
    const int notes = int(player.notes().size());
    click(QPointF(1170, 96));
    spinUntil([&] {
        for (const QString& note : player.notes().mid(notes)) {
            if (note.startsWith("hostile_click")) return true;
        }
        return false;
    }, 10s);
    spinUntil([] { return false; }, 500ms);
    EXPECT_LE(opened.size(), 1) << opened.join(",").toStdString();
    for (const QString& url : opened) EXPECT_TRUE(url.startsWith("https://")) << url.toStdString();
    const std::optional<QVariant> stillThere = runTask(host()->runScript("location.origin", 10s), 15s);
    ASSERT_TRUE(stillThere);
    EXPECT_EQ(stillThere->toString(), "\"" + kWrapperOrigin + "\"");
}

TEST_F(KodikPlayerEndToEndTest, AClickedOutsideLinkOpensOnceAFileLinkNever) {
    ASSERT_TRUE(player.listen());
    openScreen();
    ASSERT_TRUE(spinUntil([&] { return state->pageReady(); }, 60s));
    ASSERT_TRUE(spinUntil([&] { return player.notes().contains("ready"); }, 60s));
    // The player's top bar: "О сервисе" (https, a new window), then "Файл"
    // (file:); the bridge has hidden the share button before them.
    // The player may take input a moment after it reports itself ready: each
    // try is its own input event, which may open one link at most.
    // The link's word reaches the screen through the page's message chain:
    // each try waits long enough for it on a busy machine.
    bool opens = false;
    for (int attempt = 0; attempt < 10 && !opens; ++attempt) {
        click(QPointF(265, 18));
        opens = spinUntil([&] { return !opened.isEmpty(); }, 3s);
    }
    ASSERT_TRUE(opens);
    click(QPointF(329, 18));
    spinUntil([] { return false; }, 3s);
    EXPECT_EQ(opened, QStringList{"https://outside.invalid/about"});
}

// An ad frame of another origin inside the player: real clicks on its
// banner (three windows and top.location.href), its link and its form aimed
// at _top. The wrapper stays, the clip plays on in the picture, and each
// click opens one outside address at most.
TEST_F(KodikPlayerEndToEndTest, AClickIntoAnAdFrameLeavesThePlayerInPlace) {
    player.setSwitch("adframe");
    ASSERT_TRUE(player.listen());
    // From the clip's start: a first seek now and then stalls a busy machine's media pipeline.
    openScreen(std::nullopt);
    QObject::connect(state, &KodikPlayerScreenState::pageMessage, [&](const QString& text) { messages << text; });
    ASSERT_TRUE(spinUntil([&] { return state->pageReady(); }, 60s)) << state->pageError().toStdString();
    ASSERT_TRUE(spinUntil([&] { return player.notes().contains("ready") && player.notes().contains("ad_frame_loaded"); },
                          60s)) << player.notes().join(" | ").toStdString();
    ASSERT_TRUE(waitForTime(2)) << QJsonDocument(progress()).toJson().toStdString();
    const QUrl wrapperUrl = host()->view()->property("url").toUrl();
    ASSERT_EQ(wrapperUrl.host(), QUrl(kWrapperOrigin).host()) << wrapperUrl.toString().toStdString();
    const QString wrapperHref = "\"" + wrapperUrl.toString() + "\"";
    const qint64 renderer = host()->renderProcessPid();
    // A row across the clip's colour bars, below the ad frame and the player's top bar.
    const int barRow = 400;
    ASSERT_GE(colourBarsOn(shot("kodik-ad-frame-before"), barRow), 4);

    // Each click is tried until the frame reports it: the first may come
    // before the frame takes input. One that never reached it opens nothing.
    auto clickUntil = [&](QPointF point, const QString& note) {
        const qsizetype from = player.notes().size();
        for (int attempt = 0; attempt < 5 && !noteSince(from, note); ++attempt) {
            click(point);
            spinUntil([&] { return noteSince(from, note); }, 3s);
        }
        return noteSince(from, note);
    };
    auto stillInPlace = [&](const QString& shotName) {
        // The wrapper's own document, still answering the bridge.
        EXPECT_FALSE(state->pageFailed()) << state->pageError().toStdString();
        EXPECT_EQ(host()->view()->property("url").toUrl(), wrapperUrl);
        const std::optional<QVariant> href = runTask(host()->runScript("location.href", 10s), 15s);
        ASSERT_TRUE(href);
        EXPECT_EQ(href->toString(), wrapperHref);
        EXPECT_EQ(host()->renderProcessPid(), renderer);
        // The player frame answers a command and plays on, episode 3 of voice-over 610.
        const qsizetype received = player.messages().size();
        runTask(state->sendPageCommand("get_time"), 5s);
        EXPECT_TRUE(spinUntil([&] { return player.messages().size() > received; }, 10s));
        const int time = progress()["time"].toInt();
        EXPECT_TRUE(waitForTime(time, 20s));
        const QJsonObject now = progress();
        EXPECT_LT(now["time"].toInt(), 90);
        EXPECT_EQ(now["episode"].toInt(), 3);
        EXPECT_EQ(now["translationId"].toInt(), 610);
        EXPECT_GE(colourBarsOn(shot(shotName), barRow), 4);
    };

    // The banner: forged messages, three windows and top.location.href on one click.
    ASSERT_TRUE(clickUntil(QPointF(158, 86), "ad_click_banner")) << player.notes().join(" | ").toStdString();
    // The page went blank a few seconds after such a click.
    spinUntil([] { return false; }, 4s);
    stillInPlace("kodik-ad-frame-after-banner");
    ASSERT_EQ(opened.size(), 1) << opened.join(",").toStdString();
    EXPECT_TRUE(opened.first().startsWith("https://outside.invalid/ad-")) << opened.first().toStdString();

    // The link and the form aimed at _top: one outside address each, the page stays.
    ASSERT_TRUE(clickUntil(QPointF(83, 146), "ad_click_link"));
    spinUntil([] { return false; }, 2s);
    EXPECT_EQ(opened.size(), 2) << opened.join(",").toStdString();
    ASSERT_TRUE(clickUntil(QPointF(233, 146), "ad_submit_form"));
    spinUntil([] { return false; }, 2s);
    stillInPlace("kodik-ad-frame-after-link-and-form");
    EXPECT_EQ(opened.size(), 3) << opened.join(",").toStdString();
    for (const QString& url : opened) {
        EXPECT_TRUE(url.startsWith("https://outside.invalid/ad-")) << url.toStdString();
    }
    // Its forged player and bridge messages (all marked with the number 999,
    // which a reported time such as 6.899977 only holds among other digits)
    // reached nothing.
    const QRegularExpression forgedMark(QStringLiteral("(?<![0-9.])999(?![0-9.])"));
    for (const QString& text : messages) EXPECT_FALSE(text.contains(forgedMark)) << text.toStdString();
}

// Voice-over 610 of title 1001 with six episodes: a switch to episode 3, the
// end of it moving on to 4, three steps of +10 s sent as one seek, and the
// progress read back when the screen opens again.
TEST_F(KodikPlayerEndToEndTest, SwitchesMovesOnSeeksOnceAndKeepsProgress) {
    ASSERT_TRUE(player.listen());
    quorvinel::KodikTranslation translation;
    translation.id = "610";
    translation.title = "Studio";
    translation.baseLink = player.playerUrl("/serial/1/demo/720p?uid=qv0001");
    quorvinel::KodikSeason season;
    season.number = 1;
    for (int n = 1; n <= 6; ++n) {
        quorvinel::KodikEpisode episode;
        episode.number = n;
        season.episodes << episode;
    }
    translation.seasons = {season};
    const auto openTitle = [&](bool fromBeginning, qint64 episode) {
        quorvinel::KodikPlayerScreenArguments arguments;
        arguments.playerUrl = player.playerUrl(
            QStringLiteral("/serial/1/demo/720p?uid=qv0001&episode=%1&season=1&only_translations=610").arg(episode));
        arguments.title = "Demo title";
        arguments.animeId = 1001;
        arguments.startFromBeginning = fromBeginning;
        arguments.episode = episode;
        arguments.season = 1;
        arguments.translationId = 610;
        arguments.lockTranslation = true;
        arguments.translation = translation;
        openWith({{quorvinel::kKodikScreenArgumentsKey, QVariant::fromValue(arguments)}});
    };
    runTask(quorvinel::KodikWatchProgressStore::instance().clearTitleProgress(1001), 10s);
    openTitle(true, 2);
    ASSERT_TRUE(spinUntil([&] { return state->pageReady(); }, 60s)) << state->pageError().toStdString();
    ASSERT_TRUE(spinUntil([&] { return player.notes().contains("ready"); }, 60s));
    ASSERT_TRUE(waitForTime(1));

    // To episode 3 from the playlist.
    quorvinel::KodikPlaylistItem third;
    third.season = 1;
    third.episode.number = 3;
    quorvinel::launch([&] { return state->playPlaylistEpisode(third); });
    ASSERT_TRUE(spinUntil([&] { return !state->switching(); }, 30s));
    ASSERT_TRUE(spinUntil([&] { return player.pageRequests().last().query.queryItemValue("episode") == "3"; }, 30s));
    ASSERT_TRUE(spinUntil([&] { return progress()["episode"].toInt() == 3 && progress()["time"].toInt() >= 1; }, 60s))
        << QJsonDocument(progress()).toJson().toStdString();
    EXPECT_EQ(state->episode(), 3);
    spinUntil([] { return false; }, 300ms);  // a frame of the new episode for the picture
    quorvinel::test::saveViewShot(*view, "kodik-switched-episode");

    // Its end moves on to episode 4 by itself.
    player.control({{"type", "end"}});
    ASSERT_TRUE(spinUntil([&] { return player.pageRequests().last().query.queryItemValue("episode") == "4"; }, 30s))
        << player.notes().join(" | ").toStdString();
    ASSERT_TRUE(spinUntil([&] { return state->episode() == 4 && !state->switching(); }, 30s));
    ASSERT_TRUE(spinUntil([&] { return progress()["episode"].toInt() == 4 && progress()["time"].toInt() >= 3; }, 60s));
    ASSERT_TRUE(spinUntil([&] { return state->positionSeconds() >= 3; }, 30s));

    // Three steps of +10 s: one seek to where they lead, then play again.
    const qsizetype before = player.messages().size();
    for (int press = 0; press < 3; ++press) state->seekBy(10);
    const std::optional<qint64> target = state->pendingSeekTarget();
    ASSERT_TRUE(target);
    EXPECT_EQ(state->seekBadgeText(), "+30");
    // The play that counts is the one after the seek: a late autoplay of the
    // new episode may land in between on a loaded machine.
    ASSERT_TRUE(spinUntil([&] {
        bool sought = false;
        for (const QJsonObject& command : commandsSince(before)) {
            if (command["method"] == "seek") sought = true;
            if (sought && command["method"] == "play") return true;
        }
        return false;
    }, 20s));
    QList<qint64> seeks;
    for (const QJsonObject& command : commandsSince(before)) {
        if (command["method"] == "seek") seeks << command["seconds"].toInteger();
    }
    EXPECT_EQ(seeks, QList<qint64>{*target});
    ASSERT_TRUE(spinUntil([&] { return progress()["time"].toInt() >= *target; }, 30s));

    // Closing saves; the store holds episode 4 past the seek.
    ASSERT_TRUE(spinUntil([&] { return state->positionSeconds() >= *target; }, 30s));
    const qint64 reached = state->positionSeconds();
    close();
    std::optional<quorvinel::KodikWatchProgress> saved;
    ASSERT_TRUE(spinUntil([&] {
        saved.reset();
        for (const quorvinel::KodikWatchProgress& entry :
             runTask(quorvinel::KodikWatchProgressStore::instance().loadEntries(0), 5s)) {
            if (entry.animeId == 1001) saved = entry;
        }
        return saved && saved->episode == 4 && saved->positionSeconds >= reached;
    }, 10s));
    EXPECT_EQ(saved->translationId, 610);
    EXPECT_EQ(saved->season, 1);

    // Opened again for episode 4, it starts where it stopped.
    openTitle(false, 4);
    ASSERT_TRUE(spinUntil([&] { return !state->titleProgress().isEmpty(); }, 30s));
    EXPECT_GE(state->positionSeconds(), reached);
    EXPECT_EQ(state->titleProgress().first().episode, 4);
    ASSERT_TRUE(spinUntil([&] { return state->pageReady(); }, 60s));
    ASSERT_TRUE(spinUntil([&] { return player.pageRequests().last().query.queryItemValue("episode") == "4"; }, 30s));
}

}  // namespace

namespace {

// Reopening a title: the stand-in forgets the voice-over and the position it
// is asked for and starts on its first voice-over at 0:00; the frame bridge
// picks the saved voice-over in the player's selector and the page seeks
// back before it lets the player play.
TEST_F(KodikPlayerEndToEndTest, ReopeningRestoresTheVoiceOverAndThePosition) {
    player.setSwitch("reset");
    ASSERT_TRUE(player.listen());
    openWith({{"playerUrl", player.playerUrl("/serial/1/demo/720p?uid=qv0001&episode=1&season=1")},
              {"animeId", 0},
              {"lockTranslation", false},
              {"translationId", 611},
              {"translationTitle", "Субтитры Стенд"},
              {"episode", 1},
              {"season", 1},
              {"startPositionSeconds", 40}});
    ASSERT_TRUE(spinUntil([&] { return state->pageReady(); }, 60s)) << state->pageError().toStdString();
    ASSERT_TRUE(spinUntil([&] { return player.notes().contains("voice:611"); }, 60s))
        << player.notes().join(" | ").toStdString();
    EXPECT_TRUE(noteSince(0, "voices:610,611 current:610"));
    ASSERT_TRUE(spinUntil([&] {
        const QJsonObject now = progress();
        return now["translationId"].toInt() == 611 && now["time"].toInt() >= 40 && now["playing"].toBool() &&
               !now["restorePending"].toBool();
    }, 90s)) << QJsonDocument(progress()).toJson().toStdString() << player.notes().join(" | ").toStdString();
    // The seek went out before the first play. The page reports its state
    // before the frame has passed the play on, so wait for it to arrive.
    qsizetype firstSeek = -1;
    qsizetype firstPlay = -1;
    const auto findFirsts = [&] {
        const QList<QJsonObject> sent = commandsSince(0);
        firstSeek = firstPlay = -1;
        for (qsizetype i = 0; i < sent.size(); ++i) {
            const QString method = sent[i]["method"].toString();
            if (method == "seek" && firstSeek < 0) firstSeek = i;
            if (method == "play" && firstPlay < 0) firstPlay = i;
        }
        return firstPlay >= 0;
    };
    EXPECT_TRUE(spinUntil(findFirsts, 30s)) << commands().join(",").toStdString();
    EXPECT_GE(firstSeek, 0) << commands().join(",").toStdString() << " | " << player.notes().join(" | ").toStdString();
    EXPECT_LT(firstSeek, firstPlay);
    const int time = progress()["time"].toInt();
    ASSERT_TRUE(waitForTime(time, 30s));
    shot("kodik-restored");
}

}  // namespace

// The controls, the episode panel and the pickers over the playing page, on
// the stand-in catalog's twelve-entry voice-over (6-8 one entry).
namespace {

quorvinel::KodikTranslation standInTranslation() {
    const standin::FixtureReplies fixtures{QStringLiteral(QUORVINEL_STAND_IN_FIXTURES)};
    quorvinel::Json request = quorvinel::Json::object();
    request["method"] = "getKodikCatalog";
    request["post_id"] = "9010";
    const quorvinel::Json reply = fixtures.replyFor(request);
    const quorvinel::KodikCatalog catalog = quorvinel::KodikCatalog::fromJson(reply["result"]);
    for (const quorvinel::KodikTranslation& translation : catalog.translations) {
        if (!translation.isSubtitleType()) return translation;
    }
    return {};
}

}  // namespace

TEST_F(KodikPlayerEndToEndTest, ControlsPanelAndPickersOverThePage) {
    ASSERT_TRUE(player.listen());
    const quorvinel::KodikTranslation translation = standInTranslation();
    ASSERT_EQ(quorvinel::kodikPlaylistOf(translation).size(), 12);
    const auto open = [&](QSize size) {
        quorvinel::KodikPlayerScreenArguments arguments;
        arguments.playerUrl =
            player.playerUrl("/serial/1/demo/720p?uid=qv0001&episode=5&season=1&only_translations=610");
        arguments.translation = translation;
        arguments.translationId = 610;
        arguments.lockTranslation = true;
        arguments.episode = 5;
        arguments.season = 1;
        openWith({{quorvinel::kKodikScreenArgumentsKey, QVariant::fromValue(arguments)}});
        view->resize(size);
    };
    // The overlay wakes, then a few frames for its fade.
    const auto wake = [&] {
        QMetaObject::invokeMethod(state, "applyOverlayMode");
        spinUntil([] { return false; }, 400ms);
    };

    open(QSize(1280, 720));
    ASSERT_TRUE(spinUntil([&] { return state->pageReady(); }, 60s)) << state->pageError().toStdString();
    ASSERT_TRUE(waitForTime(2));
    QQuickItem* root = view->rootObject();
    ASSERT_TRUE(quorvinel::test::findItem(root, "kodik-player-quality-control"));
    // A click on the page, the pointer resting, wakes the hidden controls:
    // the page takes the press, the screen sees its release all the same.
    const QPoint onPage(900, 300);
    QTest::mouseMove(view.get(), onPage);
    ASSERT_TRUE(spinUntil([&] { return !state->controlsVisible(); }, 20s)) << "the controls hide by themselves";
    click(onPage);
    EXPECT_TRUE(state->controlsVisible());
    EXPECT_TRUE(quorvinel::test::findItem(root, "kodikPlayerBarTools")->isVisible());
    ASSERT_TRUE(spinUntil([&] { return quorvinel::test::findItem(root, "kodikPlaylistEpisode_1:6") != nullptr; }, 20s));
    EXPECT_EQ(quorvinel::test::findItem(root, "kodikEpisodePanelCount")->property("text").toString(), "5 / 12");
    wake();
    shot("kodik-episode-panel");

    QMetaObject::invokeMethod(state, "toggleEpisodeList");
    wake();
    shot("kodik-controls-desktop");

    QMetaObject::invokeMethod(state, "pressQuality");
    ASSERT_EQ(state->sheet(), "quality");
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem* sheet = quorvinel::test::findItem(root, "kodikPlayerQualitySheet");
        return sheet && sheet->isVisible() && sheet->height() > 0;
    }, 10s)) << "the sheet is made and shown, not only its scrim";
    EXPECT_TRUE(quorvinel::test::findItem(root, "kodikQualityChip_480p"));
    wake();
    shot("kodik-quality-sheet");
    QMetaObject::invokeMethod(state, "closeSheet", Q_ARG(QVariant, QVariant(QStringLiteral("480p"))));
    ASSERT_TRUE(spinUntil([&] { return state->currentQualityLabel() == "480p"; }, 10s));
    close();

    quorvinel::AppSettings::instance().setUiMode(quorvinel::ui::AppUiMode::Tv);
    open(QSize(1920, 1080));
    ASSERT_TRUE(spinUntil([&] { return state->pageReady(); }, 60s)) << state->pageError().toStdString();
    ASSERT_TRUE(state->isTv());
    ASSERT_TRUE(waitForTime(2));
    root = view->rootObject();
    ASSERT_TRUE(quorvinel::test::findItem(root, "kodikTvPlayPause"));
    wake();
    // The top bar holds picture in picture on TV too, at the TV's size.
    QQuickItem* compactButton = quorvinel::test::findItem(root, "kodikPlayerCompactMode");
    ASSERT_TRUE(compactButton);
    EXPECT_TRUE(compactButton->isVisible());
    EXPECT_EQ(compactButton->width(), 48);
    shot("kodik-tv-panel");
    close();
    quorvinel::AppSettings::instance().setUiMode(quorvinel::ui::AppUiMode::Auto);
}

namespace kodik_end_to_end_keys {

// The view's window, claiming full screen without leaving its size.
class FullScreenClaim final : public quorvinel::QuickWindowManager {
public:
    using QuickWindowManager::QuickWindowManager;
    bool isFullScreen() const override { return full; }
    void setFullScreen(bool on) override { full = on; }
    bool full = false;
};

}  // namespace kodik_end_to_end_keys

TEST_F(KodikPlayerEndToEndTest, KeysActOnceAndTheLayoutFollowsTheWindow) {
    ASSERT_TRUE(player.listen());
    quorvinel::KodikPlayerScreenArguments arguments;
    arguments.playerUrl = player.playerUrl("/serial/1/demo/720p?uid=qv0001&episode=5&season=1&only_translations=610");
    arguments.translation = standInTranslation();
    arguments.translationId = 610;
    arguments.lockTranslation = true;
    arguments.episode = 5;
    arguments.season = 1;
    openWith({{quorvinel::kKodikScreenArgumentsKey, QVariant::fromValue(arguments)}});
    view->resize(1280, 800);
    kodik_end_to_end_keys::FullScreenClaim window(view.get());
    quorvinel::DesktopWindowService::instance().setWindowManager(&window);
    const auto restoreWindow = qScopeGuard([] { quorvinel::DesktopWindowService::instance().setWindowManager(nullptr); });
    ASSERT_TRUE(spinUntil([&] { return state->pageReady(); }, 60s)) << state->pageError().toStdString();
    ASSERT_TRUE(waitForTime(2));
    QQuickItem* root = view->rootObject();
    const auto item = [&](const char* name) { return quorvinel::test::findItem(root, name); };
    const auto wake = [&] {
        QMetaObject::invokeMethod(state, "applyOverlayMode");
        spinUntil([] { return false; }, 400ms);
    };
    // The video plays, so the first toggle is a pause. The page's start-up
    // burst of plays can still be arriving, late on a busy machine; those
    // before the first pause are no toggles.
    const auto toggles = [&](qsizetype from) {
        qsizetype count = 0;
        for (const QJsonObject& command : commandsSince(from)) {
            const QString method = command["method"].toString();
            if (method == "pause" || (count > 0 && method == "play")) ++count;
        }
        return count;
    };

    // Space on the screen toggles; the page's frame seeing the same press
    // (its own key report within 1.4 s) adds nothing. The frame holds the
    // keyboard, so a key sent to the window is the frame's.
    ASSERT_TRUE(host() && host()->view());
    host()->view()->forceActiveFocus();
    runTask(state->focusPlayerFrame(), 10s);
    spinUntil([] { return false; }, 500ms);
    const qsizetype before = player.messages().size();
    QElapsedTimer sincePress;
    sincePress.start();
    QMetaObject::invokeMethod(state, "handleKey", Q_ARG(int, Qt::Key_Space), Q_ARG(QString, " "), Q_ARG(bool, false),
                              Q_ARG(QString, QString()));
    QTest::keyClick(view.get(), Qt::Key_Space);
    EXPECT_EQ(state->nativeHotkey().action, "toggle_play");
    ASSERT_TRUE(spinUntil([&] { return state->lastPageHotkeySequence() > 0; }, 10s));
    const auto reportedAfter = std::chrono::milliseconds(sincePress.elapsed());
    ASSERT_TRUE(spinUntil([&] { return toggles(before) >= 1; }, 10s));
    const qint64 echoed = state->lastPageHotkeySequence();
    spinUntil([] { return false; }, 600ms);
    // A busy machine can deliver the frame's report after the echo window;
    // then it is a press of its own, as the rule says.
    constexpr auto echoWindow = KodikPlayerScreenState::kToggleEchoWindow;
    if (reportedAfter < echoWindow - 300ms) EXPECT_EQ(toggles(before), 1);
    else if (reportedAfter > echoWindow + 300ms) EXPECT_EQ(toggles(before), 2) << "a late report toggles again";
    // Later the frame's report is a press of its own.
    spinUntil([] { return false; }, 1500ms);
    QTest::keyClick(view.get(), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return state->lastPageHotkeySequence() > echoed; }, 10s));
    EXPECT_TRUE(spinUntil([&] { return toggles(before) >= 2; }, 10s));
    root->forceActiveFocus();

    // 1280 x 800: the list toggle with the steps beside it while the list is closed.
    QMetaObject::invokeMethod(state, "toggleEpisodeList");
    wake();
    EXPECT_TRUE(item("kodikPlayerTopPrevious")->isVisible());
    EXPECT_FALSE(item("kodikPlayerNavigator")->isVisible());
    EXPECT_EQ(item("kodikPlayerClose")->width(), 120);
    shot("kodik-layout-1280x800");

    // 900 x 900: no side panel; the navigator at the top left.
    view->resize(900, 900);
    wake();
    EXPECT_TRUE(item("kodikPlayerNavigator")->isVisible());
    EXPECT_FALSE(item("kodikPlayerTopPrevious")->isVisible());
    EXPECT_EQ(item("kodikPlayerEpisodeChipText")->property("text").toString(), "5 серия");
    shot("kodik-layout-900x900");

    // Full screen at 1920 with the list open: the video lies right of the panel.
    view->resize(1920, 1080);
    QMetaObject::invokeMethod(state, "toggleEpisodeList");
    QMetaObject::invokeMethod(state, "pressFullScreen");
    ASSERT_TRUE(spinUntil([&] { return state->windowFullScreen(); }, 5s));
    wake();
    EXPECT_EQ(item("kodikPlayerSurfaceBox")->x(), 418);
    shot("kodik-fullscreen-panel");
    QMetaObject::invokeMethod(state, "pressFullScreen");
    ASSERT_TRUE(spinUntil([&] { return !state->windowFullScreen(); }, 5s));

    // Picture in picture: only the restore button; leaving the screen ends it.
    QMetaObject::invokeMethod(state, "pressCompactMode");
    ASSERT_TRUE(spinUntil([&] { return state->compactMode() && view->width() == 460; }, 10s));
    wake();
    EXPECT_TRUE(item("kodikPlayerCompactMode")->isVisible());
    EXPECT_FALSE(item("kodikPlayerClose")->isVisible());
    EXPECT_TRUE(item("kodikPlayerDragStrip")->isVisible());
    shot("kodik-compact");
    close();
    EXPECT_TRUE(spinUntil([&] { return !quorvinel::DesktopWindowService::instance().isCompactPlayerMode(); }, 10s));
}

// On the navigator the popped screen outlives its close: the item stays
// through the exit transition and until every transition has ended (here
// one that lasts a minute, as a busy machine stretches them). Its page and
// renderer go at the pop, for a page that plays and for one that never
// loads, whose pending request goes with it.
TEST_F(KodikPlayerEndToEndTest, APoppedScreenFreesItsViewAndRendererBeforeTheNavigatorDropsIt) {
    ASSERT_TRUE(player.listen());
    view = std::make_unique<QQuickView>();
    view->engine()->addImportPath(QStringLiteral("qrc:/"));
    view->resize(1280, 720);
    QQmlComponent navigatorComponent(view->engine());
    navigatorComponent.setData(R"(import QtQuick
import QtQuick.Controls
StackView {
    initialItem: Item {}
    popExit: Transition { PauseAnimation { duration: 60000 } }
    function open(args) {
        return push("qrc:/Quorvinel/Player/Kodik/KodikPlayerScreen.qml", {"arguments": args})
    }
    function close() { pop() }
})", QUrl());
    std::unique_ptr<QQuickItem> navigator(qobject_cast<QQuickItem*>(navigatorComponent.create()));
    ASSERT_TRUE(navigator) << navigatorComponent.errorString().toStdString();
    navigator->setParentItem(view->contentItem());
    navigator->setSize(QSizeF(1280, 720));
    view->show();
    const int before = settledRenderers();

    struct Case {
        const char* name;
        bool hang;
    };
    const Case cases[] = {{"plays", false}, {"plays again", false}, {"never loads", true}, {"never loads again", true}};
    std::vector<QPointer<QObject>> popped;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player.setSwitch("hang", c.hang);
        const qsizetype requests = player.pageRequests().size();
        const QVariantMap arguments{{"playerUrl", player.playerUrl()}, {"animeId", 0}};
        QVariant made;
        QMetaObject::invokeMethod(navigator.get(), "open", Q_RETURN_ARG(QVariant, made), Q_ARG(QVariant, arguments));
        QPointer<QObject> screen = made.value<QObject*>();
        ASSERT_TRUE(screen);
        state = screen->property("screenState").value<KodikPlayerScreenState*>();
        ASSERT_TRUE(state);
        ASSERT_TRUE(spinUntil([&] { return player.pageRequests().size() > requests; }, 60s));
        if (c.hang) {
            EXPECT_EQ(player.heldRequests(), 1);
        } else {
            ASSERT_TRUE(spinUntil([&] { return state->pageReady(); }, 60s)) << state->pageError().toStdString();
        }
        ASSERT_GT(ownRenderers(), before);
        QPointer<KodikWebEngineHost> shown = host();
        ASSERT_TRUE(shown && shown->view());
        QPointer<QQuickItem> webView = shown->view();

        QMetaObject::invokeMethod(navigator.get(), "close");
        EXPECT_TRUE(spinUntil([&] { return shown.isNull() && webView.isNull() && ownRenderers() == before; }, 10s))
            << ownRenderers() << " renderers";
        EXPECT_TRUE(spinUntil([&] { return player.heldRequests() == 0; }, 10s));
        popped.push_back(screen);
        state = nullptr;
    }
    // The navigator still holds every popped screen: what went, went at the pop.
    EXPECT_EQ(std::count_if(popped.begin(), popped.end(), [](const QPointer<QObject>& s) { return !s.isNull(); }),
              std::ssize(cases));
    navigator.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
