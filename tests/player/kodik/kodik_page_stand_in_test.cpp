#include "kodik_test_support.h"

#include "player/kodik/page/kodik_player_page.h"
#include "player_stand_in.h"
#include "support/kodik_page_harness.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QWebEngineSettings>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using quorvinel::KodikPlayerPageInputs;
using quorvinel::kodikPlayerPageHtml;
using quorvinel::test::KodikPageHarness;
using quorvinel::test::spinUntil;

// The player page against the stand-in voice-over player: a real <video>
// that plays and posts its events, commands answered by it, and its hostile
// nested frame.
namespace {

const QUrl kStandInWrapperUrl = quorvinel::test::kKodikWrapperUrl;
const QString kWrapperOrigin = "https://kodik-wrapper.kodik-standin.localhost";

QJsonObject parsed(const QVariant& text) { return QJsonDocument::fromJson(text.toString().toUtf8()).object(); }

class KodikPageStandInTest : public ::testing::Test {
protected:
    void SetUp() override {
        quorvinel::test::useTestKodikSettings();
        ASSERT_TRUE(player.listen());
        page.settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
        page.installVirtualClock();
        page.installRecorder();
    }

    void TearDown() override {
        EXPECT_TRUE(page.scriptErrors.isEmpty()) << page.scriptErrors.join('\n').toStdString();
    }

    KodikPlayerPageInputs inputs(const QString& pathAndQuery = "/serial/1/demo/720p?uid=qv0001") const {
        KodikPlayerPageInputs made;
        made.playerUrl = player.playerUrl(pathAndQuery);
        made.initialVolume = 0.35;
        return made;
    }

    // Loads the page and waits until the player in its frame listens to the
    // service's control stream.
    void open(const KodikPlayerPageInputs& made, const QUrl& base = kStandInWrapperUrl) {
        ASSERT_TRUE(page.loadPage(kodikPlayerPageHtml(made), base));
        ASSERT_TRUE(waitForNote("ready"));
    }

    bool waitForNote(const QString& note) {
        return spinUntil([&] { return player.notes().contains(note); }, 30s);
    }

    QJsonObject state() { return parsed(page.run("window.__kodikGetProgressState()")); }

    bool waitForState(const std::function<bool(const QJsonObject&)>& test) {
        return spinUntil([&] { return test(state()); }, 30s);
    }

    // The player commands the stand-in received from the page, as "method".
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

    QStringList recordedKeys() {
        QStringList keys;
        for (const QString& text : page.recorded()) keys << QJsonDocument::fromJson(text.toUtf8()).object()["key"].toString();
        return keys;
    }

    std::string postedText() const {
        QJsonArray all;
        for (const QJsonValue& posted : player.posted()) all.append(posted);
        return QJsonDocument(all).toJson(QJsonDocument::Compact).right(300).toStdString() + "\n" + player.notes().join(" | ").toStdString() +
               "\nclip: " + player.clipRanges().join(" ").toStdString();
    }

    standin::PlayerStandIn player;
    KodikPageHarness page;
};

TEST_F(KodikPageStandInTest, ThePlayersEventsAndAnswersReachTheState) {
    open(inputs());
    // The player reports its episode, voice-over and length by itself.
    ASSERT_TRUE(waitForState([](const QJsonObject& s) { return s["duration"].toInt() == 90 && s["translationId"].toInt() == 610; }))
        << QJsonDocument(state()).toJson().toStdString();
    EXPECT_EQ(state()["episode"].toInt(), 1);
    EXPECT_EQ(state()["translationTitle"].toString(), "Студия Стенд");
    EXPECT_TRUE(recordedKeys().contains("kodik_player_current_episode"));

    // A position asked for comes back as the player's answer.
    ASSERT_TRUE(page.run("window.__kodikApiCommand('seek', {seconds: 40})").toBool());
    ASSERT_TRUE(page.run("window.__kodikApiCommand('get_time', {})").toBool());
    ASSERT_TRUE(waitForState([](const QJsonObject& s) { return s["time"].toInt() >= 40; }));
    ASSERT_TRUE(spinUntil([&] { return commands().contains("get_time"); }, 10s));
    EXPECT_EQ(commands().mid(commands().indexOf("seek"), 2), (QStringList{"seek", "get_time"}));

    // Driven from the service: a voice-over switch, a custom event, the end.
    player.control(QJsonObject{{"type", "translation"}, {"id", 611}});
    ASSERT_TRUE(waitForState([](const QJsonObject& s) { return s["translationId"].toInt() == 611; }));
    player.control(QJsonObject{{"type", "text"}, {"on", true}});
    player.control(QJsonObject{{"type", "emit"}, {"key", "kodik_player_custom"}, {"value", QJsonObject{{"n", 7}}}});
    ASSERT_TRUE(spinUntil([&] { return recordedKeys().contains("kodik_player_custom"); }, 30s));
    player.control(QJsonObject{{"type", "end"}});
    ASSERT_TRUE(waitForState([](const QJsonObject& s) { return s["ended"].toBool() && !s["playing"].toBool(); }));
    EXPECT_EQ(state()["time"].toInt(), 90);
}

TEST_F(KodikPageStandInTest, AnEpisodeLoadReachesThePlayersQuery) {
    open(inputs());
    ASSERT_TRUE(page.run("window.__kodikLoadEpisode({episode: 3, season: 1, seconds: 40, translationId: 611, "
                         "lockTranslation: true})")
                    .toBool());
    ASSERT_TRUE(spinUntil([&] { return player.pageRequests().size() >= 2; }, 30s));
    const QUrlQuery query = player.pageRequests().last().query;
    EXPECT_EQ(query.queryItemValue("episode"), "3");
    EXPECT_EQ(query.queryItemValue("season"), "1");
    EXPECT_EQ(query.queryItemValue("only_translations"), "611");
    EXPECT_EQ(query.queryItemValue("start_from"), "40");
    EXPECT_EQ(query.queryItemValue("uid"), "qv0001");
    // The player honours them: only voice-over 611, in episode 3 (its start
    // position is checked on a first load, see ThePlayerFollowsItsQuery).
    ASSERT_TRUE(waitForState([](const QJsonObject& s) {
        return s["episode"].toInt() == 3 && s["translationId"].toInt() == 611 && s["duration"].toInt() == 90;
    }));
    EXPECT_TRUE(waitForNote("voices:611 current:611 episode:1/3 quality:720p"));
}

TEST_F(KodikPageStandInTest, ThePlayerFollowsItsQuery) {
    struct Case {
        const char* query;
        const char* note;  // the voice-overs listed, the one shown, where, which quality
        int translationId;
    };
    const Case cases[] = {
        {"", "voices:610,611 current:610 episode:1/1 quality:720p", 610},
        {"&only_translations=611", "voices:611 current:611 episode:1/1 quality:720p", 611},
        {"&prioritize_translations=611&unprioritize_translations=0", "voices:610,611 current:611 episode:1/1 quality:720p",
         611},
        {"&only_translations=999", "voices:610,611 current:610 episode:1/1 quality:720p", 610},
        {"&episode=4&season=2&quality=480p", "voices:610,611 current:610 episode:2/4 quality:480p", 610},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        player.clearLogs();
        open(inputs(QStringLiteral("/serial/1/demo/720p?uid=qv0001") + c.query));
        EXPECT_TRUE(waitForNote(c.note)) << player.notes().join(" | ").toStdString();
        EXPECT_TRUE(waitForState([&](const QJsonObject& s) { return s["translationId"].toInt() == c.translationId; }));
        page.scriptErrors.clear();
    }
    // A start position is where the player begins.
    player.clearLogs();
    open(inputs("/serial/1/demo/720p?uid=qv0001&start_from=33"));
    EXPECT_TRUE(waitForState([](const QJsonObject& s) { return s["time"].toInt() >= 33; }));
}

TEST_F(KodikPageStandInTest, TheHostileFrameReachesNothing) {
    player.setSwitch("quiet");
    player.setSwitch("hostile");
    open(inputs());
    ASSERT_TRUE(waitForNote("hostile_done"));
    // It ran its load round and its click round.
    ASSERT_TRUE(spinUntil([&] { return !player.notes().filter("hostile_load:").isEmpty(); }, 30s));
    ASSERT_TRUE(spinUntil([&] { return !player.notes().filter("hostile_click_click:").isEmpty(); }, 30s))
        << player.notes().join(',').toStdString();
    // Its last message reached the player frame; the page's copies went out
    // at the same time.
    const QString hostileOrigin = QStringLiteral("http://127.0.0.1:%1").arg(player.port());
    ASSERT_TRUE(spinUntil(
        [&] {
            int big = 0;
            for (const standin::PlayerMessage& message : player.messages()) {
                if (message.origin == hostileOrigin && message.data.toObject()["pad"].toString().size() > 256 * 1024) ++big;
            }
            return big >= 2;  // after the load and after the click
        },
        30s));
    for (int i = 0; i < 10; ++i) page.run("0");
    page.advance(3s);

    // The hostile frame's values all carry 999; the player's address may
    // too (its port is picked at random), so it is left out of the search.
    QString text = page.run("window.__kodikGetProgressState()").toString();
    text.remove(inputs().playerUrl);
    EXPECT_FALSE(text.contains("999")) << text.toStdString();
    const QJsonObject now = state();
    EXPECT_EQ(now["hotkeySequence"].toInt(), 0);
    // The real player plays by itself and answers the page's time requests
    // even when quiet: on a slow machine its own clock may move far enough to
    // mark the page as playing. Nothing else may.
    bool realPlayerMoved = false;
    for (const QJsonValue& posted : player.posted()) {
        const QJsonObject message = posted.toObject();
        if (message["key"].toString() == "kodik_player_time" && message["value"].toObject()["time"].toDouble() >= 1) {
            realPlayerMoved = true;
        }
    }
    if (!realPlayerMoved) EXPECT_FALSE(now["playing"].toBool());
    EXPECT_FALSE(now["muted"].toBool());
    EXPECT_EQ(now["storageSnapshot"].toString(), "");
    EXPECT_EQ(now["iframeUrl"].toString(), inputs().playerUrl);
    EXPECT_EQ(page.recorded(), QStringList{});
    EXPECT_EQ(page.url().host(), kStandInWrapperUrl.host());
    EXPECT_EQ(player.pageRequests().size(), 1);
    // The page posted nothing back to it either (no restore state, no reply).
    for (const standin::PlayerMessage& message : player.messages()) {
        EXPECT_NE(message.data.toObject()["key"].toString(), "quorvinel_kodik_restore_state")
            << message.origin.toStdString();
    }
}

TEST_F(KodikPageStandInTest, OnTheSameOriginTheHiderAndAdEventsWork) {
    const QUrl base(QStringLiteral("http://player.kodik-standin.localhost:%1/kodik_player.html").arg(player.port()));
    player.setSwitch("quiet");
    open(inputs(), base);
    page.advance(30s);  // the start's install and detection rounds are over
    const QString doc = "document.getElementById('kodik').contentDocument";
    const QString hider = doc + ".getElementById('quorvinel-tv-kodik-native-controls-hider')";
    ASSERT_TRUE(page.run(hider + " !== null").toBool());
    // The player's own controls are hidden, its voice-over list is not.
    EXPECT_EQ(page.run("getComputedStyle(" + doc + ".querySelector('.jw-controls')).display").toString(), "none");
    EXPECT_EQ(page.run("getComputedStyle(" + doc + ".getElementById('play_button')).display").toString(), "none");
    EXPECT_NE(page.run("getComputedStyle(" + doc + ".getElementById('translations')).display").toString(), "none");

    player.control(QJsonObject{{"type", "ads"}, {"on", true}});
    ASSERT_TRUE(waitForNote("control:ads"));
    page.run("0");
    page.advance(1300ms);
    EXPECT_TRUE(page.run(hider + ".disabled").toBool());
    // The ad's countdown changes the frame: each change is detected again.
    const auto heartbeats = [&] { return page.recorded().filter("_heartbeat").size(); };
    ASSERT_TRUE(spinUntil(
        [&] {
            page.advance(1300ms);
            return heartbeats() >= 2;
        },
        30s));
    player.clearLogs();
    player.control(QJsonObject{{"type", "ads"}, {"on", false}});
    ASSERT_TRUE(waitForNote("control:ads"));
    page.run("0");
    page.advance(1300ms);
    EXPECT_FALSE(page.run(hider + ".disabled").toBool());

    QStringList ads;
    for (const QString& text : page.recorded()) {
        const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
        const QString key = message["key"].toString();
        if (!key.startsWith("kodik_player_ad_")) continue;
        const QString source = message["value"].toObject()["source"].toString();
        if (ads.isEmpty() || ads.last() != key + "/" + source) ads << key + "/" + source;
    }
    EXPECT_EQ(ads, (QStringList{"kodik_player_ad_start/ad_skip_button", "kodik_player_ad_start/ad_skip_button_heartbeat",
                                "kodik_player_ad_end/iframe_dom"}));
}

// Real time, in a window: the clip plays and the page's time follows it.
const char kViewQml[] = R"QML(
import QtQuick
import QtQuick.Window
import QtWebEngine

Window {
    id: window
    width: 1280
    height: 720
    visible: true
    color: "black"
    property string recorderSource
    property var result
    property int results: 0
    function evaluate(script) {
        view.runJavaScript(script, function (value) { window.result = value; window.results++; });
    }
    function show(html, base) { view.loadHtml(html, base); }
    WebEngineView {
        id: view
        anchors.fill: parent
        settings.playbackRequiresUserGesture: false
        Component.onCompleted: {
            var recorder = WebEngine.script();
            recorder.name = "quorvinel-recorder";
            recorder.sourceCode = window.recorderSource;
            recorder.injectionPoint = WebEngineScript.DocumentCreation;
            recorder.worldId = WebEngineScript.MainWorld;
            recorder.runsOnSubFrames = false;
            view.userScripts.insert(recorder);
        }
    }
}
)QML";

class KodikPageStandInRealTime : public ::testing::Test {
protected:
    void SetUp() override {
        quorvinel::test::useTestKodikSettings();
        quorvinel::test::useSoftwareRendering();
        ASSERT_TRUE(player.listen());
        engine.setInitialProperties({{"recorderSource", KodikPageHarness::recorderScript()}});
        engine.loadData(kViewQml);
        ASSERT_EQ(engine.rootObjects().size(), 1);
        window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        ASSERT_NE(window, nullptr);
    }

    QVariant run(const QString& script) {
        const int before = window->property("results").toInt();
        QMetaObject::invokeMethod(window, "evaluate", Q_ARG(QVariant, script));
        if (!spinUntil([&] { return window->property("results").toInt() > before; }, 10s)) return {};
        return window->property("result");
    }

    standin::PlayerStandIn player;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
};

TEST_F(KodikPageStandInRealTime, TheClipPlaysAndTheTimeAdvances) {
    KodikPlayerPageInputs made;
    made.playerUrl = player.playerUrl("/serial/1/demo/720p?uid=qv0001&episode=2");
    made.initialVolume = 0.35;
    QMetaObject::invokeMethod(window, "show", Q_ARG(QVariant, kodikPlayerPageHtml(made)), Q_ARG(QVariant, kStandInWrapperUrl));
    ASSERT_TRUE(spinUntil([&] { return player.notes().contains("ready"); }, 60s));

    int firstTime = -1;
    ASSERT_TRUE(spinUntil(
        [&] {
            const int time = parsed(run("window.__kodikGetProgressState ? window.__kodikGetProgressState() : '{}'"))["time"].toInt();
            if (time > 0 && firstTime < 0) firstTime = time;
            return firstTime > 0 && time >= firstTime + 2;
        },
        90s))
        << "the time did not advance from " << firstTime;
    const QJsonObject now = parsed(run("window.__kodikGetProgressState()"));
    EXPECT_TRUE(now["playing"].toBool());
    EXPECT_EQ(now["episode"].toInt(), 2);
    EXPECT_EQ(now["duration"].toInt(), 90);
    EXPECT_TRUE(run("window.__qvRecorded.some(function (t) { return t.indexOf('kodik_player_time_update') >= 0; })").toBool());
    // The clip came in byte ranges, as a player's media requests do.
    EXPECT_FALSE(player.clipRanges().isEmpty());

    // The picture holds the video: the test bars are far from black.
    const QImage picture = window->grabWindow();
    ASSERT_EQ(picture.size(), QSize(1280, 720) * window->devicePixelRatio());
    int lit = 0;
    for (int x = 100; x < 1180; x += 20) lit += qGray(picture.pixel(x * window->devicePixelRatio(), 360)) > 60 ? 1 : 0;
    EXPECT_GT(lit, 10);
    quorvinel::test::saveViewShot(*window, "kodik-page-stand-in");
}

}  // namespace
