// The room page's script in a real web engine on a virtual clock. The real
// player frame is of another origin and out of the script's reach, so the
// frame here is a same-origin stand-in that records what reaches it.

#include "rooms/kodik/watch_room_kodik_page.h"
#include "support/kodik_page_harness.h"
#include "support/run_task.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using quorvinel::test::KodikPageHarness;

const QUrl kRoomWrapperUrl(QStringLiteral("https://kodik-wrapper.kodik-standin.localhost/watch_room_kodik.html"));

// Records every message it gets; talks to its parent when told.
const char kStandInFrame[] = R"HTML(<!DOCTYPE html><html><body>
<button class="vjs-big-play-button" id="big">Play</button>
<button id="share" title="Поделиться">Поделиться</button>
<div id="ad" class="jw-ad-container" style="display:none;width:200px;height:100px">Реклама</div>
<script>
window.got = [];
addEventListener("message", function (e) { got.push(e.data); });
window.say = function (message) { parent.postMessage(message, "*"); };
// A frame of another origin inside the player, speaking in its words.
window.foreign = function (message) {
  var f = document.createElement("iframe");
  f.src = "data:text/html," + encodeURIComponent("<script>parent.parent.postMessage(" + JSON.stringify(message) + ", '*')<\/script>");
  document.body.appendChild(f);
};
</script></body></html>)HTML";

class WatchRoomKodikPageScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        page.installVirtualClock();
        page.installRecorder();
        quorvinel::WatchRoomKodikPageInputs inputs;
        inputs.playerUrl = QStringLiteral("https://kodik-player.invalid/serial/1/h/720p?episode=2");
        inputs.allowedPlayerDomains = {QStringLiteral("kodik-player.invalid")};
        QString html = quorvinel::watchRoomKodikPageHtml(inputs);
        // The frame starts empty (its first load is over before the script
        // listens); the test gives it its stand-in when it wants the load.
        html.replace(QRegularExpression(QStringLiteral("<iframe id=\"kodik\" src=\"[^\"]*\"")),
                     QStringLiteral("<iframe id=\"kodik\""));
        ASSERT_TRUE(page.loadPage(html, kRoomWrapperUrl));
    }
    void TearDown() override {
        EXPECT_TRUE(page.scriptErrors.isEmpty()) << page.scriptErrors.join('\n').toStdString();
    }

    void loadFrame() {
        const QString literal =
            QString::fromUtf8(QJsonDocument(QJsonArray{QString::fromUtf8(kStandInFrame)}).toJson(QJsonDocument::Compact));
        page.run("document.getElementById('kodik').srcdoc = " + literal.mid(1, literal.size() - 2) + ";");
        ASSERT_TRUE(quorvinel::test::spinUntil([&] { return !keysPosted("watch_room_kodik_iframe_ready").isEmpty(); }, 20s));
    }
    bool command(const QString& json) {
        return page.run("window.__watchRoomKodikCommand(" + json + ")").toBool();
    }
    // The methods the frame received, in order.
    QStringList frameMethods() {
        const QVariant got = page.run("JSON.stringify(document.getElementById('kodik').contentWindow.got || [])");
        QStringList out;
        for (const QJsonValue& item : QJsonDocument::fromJson(got.toString().toUtf8()).array()) {
            const QJsonObject value = item.toObject()["value"].toObject();
            QString method = value["method"].toString();
            if (value.contains("volume")) method += ":" + QString::number(value["volume"].toDouble());
            if (value.contains("seconds")) method += ":" + QString::number(value["seconds"].toDouble());
            out << method;
        }
        return out;
    }
    QList<QJsonObject> keysPosted(const QString& key) {
        QList<QJsonObject> out;
        for (const QString& text : page.recorded()) {
            const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
            if (message["key"].toString() == key) out << message;
        }
        return out;
    }
    QStringList allKeys() {
        QStringList out;
        for (const QString& text : page.recorded()) out << QJsonDocument::fromJson(text.toUtf8()).object()["key"].toString();
        return out;
    }
    void frameSays(const QString& json) { page.run("document.getElementById('kodik').contentWindow.say(" + json + ")"); }

    KodikPageHarness page;
};

TEST_F(WatchRoomKodikPageScriptTest, CommandsWaitForTheFrameTwelveAtMostThenPlayRepeatsUntilAPause) {
    for (int i = 1; i <= 13; ++i) {
        ASSERT_TRUE(command(QStringLiteral(R"({"key":"kodik_player_api","value":{"method":"seek","seconds":%1}})").arg(i)));
    }
    EXPECT_TRUE(frameMethods().isEmpty());
    loadFrame();
    const QJsonObject ready = keysPosted("watch_room_kodik_iframe_ready").first()["value"].toObject();
    EXPECT_TRUE(ready.contains("at"));
    QStringList expected;
    for (int i = 2; i <= 13; ++i) expected << QStringLiteral("seek:%1").arg(i);
    ASSERT_TRUE(quorvinel::test::spinUntil([&] { return frameMethods().size() >= 12; }));
    EXPECT_EQ(frameMethods(), expected) << "the 13th pushed the first out";

    // "play" goes now and again at 220, 650, 1,300 and 2,300 ms; seeks never repeat.
    page.run("document.getElementById('kodik').contentWindow.got = []");
    command(R"({"key":"kodik_player_api","value":{"method":"play"}})");
    command(R"({"key":"kodik_player_api","value":{"method":"seek","seconds":40}})");
    page.advance(219ms);
    ASSERT_TRUE(quorvinel::test::spinUntil([&] { return frameMethods().size() == 2; }));
    page.advance(1ms);
    ASSERT_TRUE(quorvinel::test::spinUntil([&] { return frameMethods().size() == 3; }));
    page.advance(3s);
    ASSERT_TRUE(quorvinel::test::spinUntil([&] { return frameMethods().size() == 6; }));
    EXPECT_EQ(frameMethods(), (QStringList{"play", "seek:40", "play", "play", "play", "play"}));

    // A pause, a newer play or the player's own word stops the repeats.
    page.run("document.getElementById('kodik').contentWindow.got = []");
    command(R"({"key":"kodik_player_api","value":{"method":"play"}})");
    page.advance(300ms);
    command(R"({"key":"kodik_player_api","value":{"method":"pause"}})");
    page.advance(3s);
    command(R"({"key":"kodik_player_api","value":{"method":"play"}})");
    frameSays(R"({"key":"kodik_player_time_update","value":1.2})");
    ASSERT_TRUE(quorvinel::test::spinUntil([&] { return !keysPosted("kodik_player_time_update").isEmpty(); }));
    page.advance(3s);
    QCoreApplication::processEvents();
    EXPECT_EQ(frameMethods(), (QStringList{"play", "play", "pause", "play"}));
}

TEST_F(WatchRoomKodikPageScriptTest, VolumeMutesAtZeroAndTheFlagsReachTheBody) {
    loadFrame();
    page.run("document.getElementById('kodik').contentWindow.got = []");
    command(R"({"key":"kodik_player_api","value":{"method":"volume","volume":0}})");
    command(R"({"key":"kodik_player_api","value":{"method":"set_volume","volume":0.5}})");
    command(R"({"key":"kodik_player_api","value":{"method":"volume","volume":"x"}})");
    ASSERT_TRUE(quorvinel::test::spinUntil([&] { return frameMethods().size() >= 6; }));
    EXPECT_EQ(frameMethods(), (QStringList{"volume:0", "mute", "unmute", "volume:0.5", "unmute", "volume:1"}));

    const QString classes = "document.body.className";
    EXPECT_TRUE(page.run(classes).toString().contains("watch-room-no-control"));
    EXPECT_TRUE(page.run("window.__watchRoomKodikSetInteraction({canControl: true, adClickThrough: true})").toBool());
    EXPECT_EQ(page.run(classes).toString(), "watch-room-ad-click-through");
    page.run("window.__watchRoomKodikSetInteraction({})");
    EXPECT_EQ(page.run(classes).toString(), "") << "canControl kept, click-through off";
    // The player's chrome in a reachable frame is hidden, its share button too.
    page.advance(600ms);
    EXPECT_EQ(page.run("getComputedStyle(document.getElementById('kodik').contentDocument.getElementById('big')).display")
                  .toString(),
              "none");
    EXPECT_EQ(page.run("document.getElementById('kodik').contentDocument.getElementById('share').style.display")
                  .toString(),
              "none");
}

TEST_F(WatchRoomKodikPageScriptTest, OnlyTheWrapperAndPlayerOriginsAreRelayedAndLinksNeedAGestureOrAnAd) {
    loadFrame();
    frameSays(R"({"event":"kodik_player_pause","time":3})");
    frameSays(R"("{\"key\":\"kodik_player_play\",\"value\":{}}")");
    frameSays(R"({"key":"watch_room_external_url","value":{"url":"https://outside.invalid/forged"}})");
    page.run(R"(document.getElementById('kodik').contentWindow.foreign({key: "kodik_player_current_episode", value: {episode: 999}}))");
    ASSERT_TRUE(quorvinel::test::spinUntil([&] { return !keysPosted("kodik_player_play").isEmpty(); }));
    quorvinel::test::spinUntil([] { return false; }, 500ms);  // what the foreign frame sent has arrived
    EXPECT_EQ(keysPosted("kodik_player_pause").first()["value"].toObject()["time"].toInt(), 3)
        << "a keyless object takes its event name, whole";
    EXPECT_TRUE(keysPosted("kodik_player_current_episode").isEmpty()) << "a foreign origin is ignored";
    EXPECT_TRUE(keysPosted("watch_room_external_url").isEmpty()) << "no frame speaks for the page";

    // window.open in the frame: an outside link opens nothing in the frame and
    // reaches the host only under a gesture or an ad's click-through.
    const QString open = "String(document.getElementById('kodik').contentWindow.open('%1'))";
    EXPECT_EQ(page.run(open.arg("https://outside.invalid/a")).toString(), "null");
    EXPECT_TRUE(keysPosted("watch_room_external_url").isEmpty());
    page.run("window.__watchRoomKodikSetInteraction({adClickThrough: true})");
    EXPECT_EQ(page.run(open.arg("file:///etc/passwd")).toString(), "null");
    EXPECT_EQ(page.run(open.arg("https://kodik-player.invalid/share/9")).toString(), "null");
    const QList<QJsonObject> links = keysPosted("watch_room_external_url");
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links[0]["value"].toObject()["url"].toString(), "file:///etc/passwd");
    EXPECT_EQ(links[1]["value"].toObject()["url"].toString(), "https://kodik-player.invalid/share/9");
    // Scripted clicks are no gestures.
    page.run("document.getElementById('watch-room-tap-shield').click(); document.body.click();");
    EXPECT_TRUE(keysPosted("watch_room_user_gesture").isEmpty());
    EXPECT_FALSE(allKeys().contains("watch_room_surface_tap"));
}

TEST_F(WatchRoomKodikPageScriptTest, AnAdInTheFrameTurnsClickThroughOnAndReportsItsEnd) {
    loadFrame();
    const QString ad = "document.getElementById('kodik').contentDocument.getElementById('ad').style.display";
    page.run(ad + " = 'block'");
    page.advance(500ms);
    ASSERT_TRUE(quorvinel::test::spinUntil([&] { return !keysPosted("kodik_player_ad_start").isEmpty(); }));
    EXPECT_EQ(keysPosted("kodik_player_ad_start").first()["value"].toObject()["source"].toString(), "iframe_dom");
    EXPECT_EQ(page.run("document.body.className").toString(), "watch-room-no-control watch-room-ad-click-through");
    page.advance(500ms);
    ASSERT_TRUE(quorvinel::test::spinUntil([&] { return keysPosted("kodik_player_ad_start").size() >= 2; }));
    EXPECT_TRUE(keysPosted("kodik_player_ad_start").last()["value"].toObject()["heartbeat"].toBool());
    frameSays(R"({"key":"kodik_player_video_started","value":{}})");
    ASSERT_TRUE(quorvinel::test::spinUntil([&] { return !keysPosted("kodik_player_ad_end").isEmpty(); }));
    EXPECT_EQ(keysPosted("kodik_player_ad_end").first()["value"].toObject()["source"].toString(), "player_video_started");
}

}  // namespace
