#include "kodik_test_support.h"

#include "core/voiceover/kodik_links.h"
#include "player/kodik/page/kodik_frame_bridge.h"
#include "player/kodik/web/engine/kodik_web_engine_host.h"
#include "player_stand_in.h"
#include "support/kodik_page_harness.h"
#include "support/run_task.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using quorvinel::KodikFrameBridgeInputs;
using quorvinel::test::KodikPageHarness;
using quorvinel::test::spinUntil;

// The frame bridge in the stand-in player's frame, on the real web engine
// with the frame's clock in the test's hands. The top document is a plain
// frame holder that keeps every message it gets; the stand-in keeps its own
// events back.
namespace {

const QString kBridgeName = "quorvinel-test-bridge";

QJsonValue jsonOf(const QString& text) {
    return QJsonDocument::fromJson(("[" + text + "]").toUtf8()).array().first();
}

// The stand-in's video, wherever the player keeps it.
// A cookie jar in place of the frame's cookies, which a framed player on
// plain http does not get here; it keeps every assignment.
const char kCookieJar[] = R"JS((function () {
  if (window.top === window) return;
  var jar = {};
  window.__qvCookieWrites = [];
  Object.defineProperty(document, "cookie", {
    configurable: true,
    get: function () { return Object.keys(jar).map(function (k) { return k + "=" + jar[k]; }).join("; "); },
    set: function (text) {
      text = String(text);
      window.__qvCookieWrites.push(text);
      var first = text.split(";")[0];
      var at = first.indexOf("=");
      if (at > 0) jar[first.slice(0, at).trim()] = first.slice(at + 1).trim();
    }
  });
})();)JS";

const char kVideo[] =
    "(document.querySelector('video') || document.getElementById('video-host').shadowRoot.querySelector('video'))";

class KodikFrameBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        quorvinel::test::useTestKodikSettings();
        player.setSwitch("quiet");
        ASSERT_TRUE(player.listen());
        page.settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
        page.installVirtualClock();
        page.installFrameVirtualClock();
        page.installFrameDriver();
        page.installInbox();
        page.installFrameScript("quorvinel-test-cookie-jar", kCookieJar);
    }

    void TearDown() override {
        EXPECT_TRUE(page.scriptErrors.isEmpty()) << page.scriptErrors.join('\n').toStdString();
    }

    KodikFrameBridgeInputs bridge() {
        KodikFrameBridgeInputs inputs;
        inputs.hostFragments = quorvinel::kodikHostFragments();
        inputs.wrapperHostLabel = "kodik-wrapper";
        inputs.restoreKey = "voice_restore_" + QString::number(++opened_);
        return inputs;
    }

    // Loads a top document at `top` that frames the stand-in player with the
    // bridge, and waits until the player listens to the service.
    void open(const KodikFrameBridgeInputs& inputs, const QUrl& top = quorvinel::test::kKodikWrapperUrl) {
        for (const QWebEngineScript& old : page.scripts().find(kBridgeName)) page.scripts().remove(old);
        page.installFrameScript(kBridgeName, quorvinel::KodikWebEngineHost::frameScriptSource(
                                                 quorvinel::kodikFrameBridgeScript(inputs), inputs.hostFragments));
        player.clearLogs();
        const QString html = "<!DOCTYPE html><html><body style='margin:0'><iframe id='kodik' src='" +
                             player.playerUrl("/serial/1/h/720p?uid=qv0001").toHtmlEscaped() +
                             "' style='width:800px;height:450px;border:0'></iframe></body></html>";
        ASSERT_TRUE(page.loadPage(html, top));
        ASSERT_TRUE(spinUntil([&] { return player.notes().contains("ready"); }, 30s)) << player.notes().join(' ').toStdString();
        page.run("window.__qvInbox.length = 0");
    }

    // The values of the messages of `key` that reached the top document.
    QList<QJsonValue> received(const QString& key) {
        QList<QJsonValue> out;
        for (const QJsonValue& entry : QJsonDocument::fromJson(page.inbox().toUtf8()).array()) {
            const QJsonObject data = entry.toObject()["data"].toObject();
            if (data["key"].toString() == key) out << data["value"];
        }
        return out;
    }

    QStringList restoreStates() {
        QStringList states;
        for (const QJsonValue& value : received("quorvinel_kodik_translation_restore")) states << value["state"].toString();
        return states;
    }

    QJsonValue frame(const QString& script) { return jsonOf(page.runInFrame(script)); }

    void postToFrame(const QString& jsValue) {
        page.run("document.getElementById('kodik').contentWindow.postMessage(" + jsValue + ", '*')");
        page.runInFrame("0");  // after the message: the frame has taken it
    }

    standin::PlayerStandIn player;
    KodikPageHarness page;

private:
    int opened_ = 0;
};

// --- storage ---

TEST_F(KodikFrameBridgeTest, SavedStorageComesBackOnlyForThePlayersHosts) {
    const QString longKey(300, u'k');
    const QString bigValue(16385, u'v');
    struct Case {
        const char* name;
        QString snapshot;  // "@" stands for the case's key
        bool restored;
    };
    const Case cases[] = {
        {"no host", R"({"local": {"@": "1"}, "session": {"@": "2"}})", true},
        {"the same host with a port", R"({"host": "player.kodik-standin.localhost:9", "local": {"@": "1"}, "session": {"@": "2"}})", true},
        {"the same root domain", R"({"host": "cdn.kodik-standin.localhost", "local": {"@": "1"}, "session": {"@": "2"}})", true},
        {"another player domain", R"({"host": "a.kodik-player.invalid", "local": {"@": "1"}, "session": {"@": "2"}})", true},
        {"a foreign root domain", R"({"host": "evil.example", "local": {"@": "1"}, "session": {"@": "2"}})", false},
        {"a player name inside a foreign domain", R"({"host": "kodik-standin.localhost.attacker.example", "local": {"@": "1"}, "session": {"@": "2"}})", false},
        {"no object", R"(["@"])", false},
        {"no JSON", "{local: @}", false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString key = QStringLiteral("case_%1").arg(++index);
        KodikFrameBridgeInputs inputs = bridge();
        inputs.savedSnapshot = QString(c.snapshot).replace("@", key);
        open(inputs);
        EXPECT_EQ(frame("localStorage.getItem('" + key + "')"), c.restored ? QJsonValue("1") : QJsonValue());
        EXPECT_EQ(frame("sessionStorage.getItem('" + key + "')"), c.restored ? QJsonValue("2") : QJsonValue());
    }

    // Limits: 80 writes, keys of 1..256 characters, values up to 16,384,
    // cookie parts with a name and "=" below 4,096 characters.
    QJsonObject local;
    local.insert(longKey, "long key");
    local.insert("big", bigValue);
    local.insert("empty_value", "");
    local.insert("null_value", QJsonValue());
    for (int i = 0; i < 100; ++i) local.insert(QStringLiteral("many_%1").arg(i, 3, 10, QChar('0')), "x");
    KodikFrameBridgeInputs inputs = bridge();
    inputs.savedSnapshot = QJsonDocument(QJsonObject{
        {"local", local},
        {"cookie", "restored_a=1; no_value; =nameless; restored_b=2; restored_long=" + QString(4100, u'c')}}).toJson();
    open(inputs);
    const QJsonObject seen = frame("(function () { var out = {}; for (var i = 0; i < localStorage.length; i++) {"
                                   " var k = localStorage.key(i); out[k] = localStorage.getItem(k).length; } return out; })()")
                                 .toObject();
    int many = 0;
    for (auto it = seen.begin(); it != seen.end(); ++it) many += it.key().startsWith("many_") ? 1 : 0;
    EXPECT_FALSE(seen.contains(longKey));
    EXPECT_FALSE(seen.contains("big"));
    EXPECT_FALSE(seen.contains("null_value"));
    EXPECT_TRUE(seen.contains("empty_value"));
    // Keys come in the text's order: the empty value is the first write,
    // then 79 of the numbered ones.
    EXPECT_EQ(many, 79);
    const QJsonArray writes = frame("window.__qvCookieWrites").toArray();
    ASSERT_GE(writes.size(), 2);
    EXPECT_EQ(writes[0].toString(), "restored_a=1");
    EXPECT_EQ(writes[1].toString(), "restored_b=2");
    for (const QJsonValue& write : writes) {
        EXPECT_FALSE(write.toString().contains("restored_long") || write.toString().contains("nameless") ||
                     write.toString().contains("no_value"));
    }
}

TEST_F(KodikFrameBridgeTest, SnapshotsAreThrottledLimitedAndGoOnlyToTheWrapper) {
    struct Case {
        const char* name;
        QUrl top;
        bool receivesSnapshots;
    };
    const Case cases[] = {
        {"the wrapper page", quorvinel::test::kKodikWrapperUrl, true},
        {"another parent", QUrl("https://not-the-wrapper.localhost/holder.html"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(bridge(), c.top);
        page.advanceFrame(1000ms);
        // Whatever the parent is, the other relays reach it.
        EXPECT_FALSE(received("quorvinel_kodik_restore_state_request").isEmpty());
        EXPECT_EQ(received("quorvinel_kodik_storage_snapshot").size(), c.receivesSnapshots ? 1 : 0);

        // A burst of writes is one snapshot, 8 s after the last one.
        frame("(function () { for (var i = 0; i < 100; i++) localStorage.setItem('burst_' + i, 'v');"
              " localStorage.setItem('" + QString(300, u'k') + "', 'long');"
              " sessionStorage.setItem('__quorvinel_kodik_voice_restore_x_done', '1'); return true; })()");
        page.advanceFrame(5000ms);
        EXPECT_EQ(received("quorvinel_kodik_storage_snapshot").size(), c.receivesSnapshots ? 1 : 0);
        page.advanceFrame(3000ms);
        const QList<QJsonValue> snapshots = received("quorvinel_kodik_storage_snapshot");
        ASSERT_EQ(snapshots.size(), c.receivesSnapshots ? 2 : 0);
        if (!c.receivesSnapshots) continue;
        const QJsonObject last = snapshots.last().toObject();
        EXPECT_EQ(last["version"].toInt(), 1);
        EXPECT_EQ(last["host"].toString(), "player.kodik-standin.localhost");
        EXPECT_TRUE(last["href"].toString().startsWith(player.playerUrl("/serial/1/h/720p")));
        EXPECT_TRUE(last["cookie"].toString().contains("standin_cookie=1"));
        // The first 80 keys of the storage, less the long one.
        QStringList firstKeys;
        for (const QJsonValue& key : frame("(function () { var out = []; for (var i = 0; i < 80; i++) out.push(localStorage.key(i));"
                                           " return out; })()").toArray()) {
            if (key.toString().size() <= 256) firstKeys << key.toString();
        }
        EXPECT_GE(frame("localStorage.length").toInt(), 100);
        QStringList sentKeys = last["local"].toObject().keys();
        firstKeys.sort();
        sentKeys.sort();
        EXPECT_EQ(sentKeys, firstKeys);
        EXPECT_TRUE(last["session"].toObject().isEmpty()) << QJsonDocument(last["session"].toObject()).toJson().toStdString();
        EXPECT_FALSE(frame("Object.keys(localStorage).some(function (k) { return k.indexOf('__quorvinel') === 0; })").toBool());

        // A later write schedules the next one, 8 s after the last.
        frame("localStorage.setItem('later', '1'); true");
        page.advanceFrame(7000ms);
        EXPECT_EQ(received("quorvinel_kodik_storage_snapshot").size(), 2);
        page.advanceFrame(1000ms);
        ASSERT_EQ(received("quorvinel_kodik_storage_snapshot").size(), 3);
        EXPECT_EQ(received("quorvinel_kodik_storage_snapshot").last()["local"]["later"].toString(), "1");
        const QJsonArray inbox = QJsonDocument::fromJson(page.inbox().toUtf8()).array();
        for (const QJsonValue& entry : inbox) {
            EXPECT_EQ(entry["origin"].toString(), player.playerUrl("").section('/', 0, 2));
        }
    }
}

// --- keys ---

TEST_F(KodikFrameBridgeTest, KeysBecomeHostHotkeys) {
    open(bridge());
    frame("(function () { var field = document.createElement('input'); field.id = 'qv-field';"
          " document.body.appendChild(field); var edit = document.createElement('div'); edit.id = 'qv-edit';"
          " edit.contentEditable = 'true'; edit.innerHTML = '<b id=qv-inner>x</b>'; document.body.appendChild(edit);"
          " return true; })()");
    struct Case {
        const char* event;  // KeyboardEvent init
        const char* target;
        const char* action;  // nullptr: nothing sent
        QJsonValue value;
        bool repeat;
        bool reachesOthers;  // whether later capture listeners see the key
    };
    const Case cases[] = {
        {"{key: 'ArrowRight'}", "body", "seek_relative", 10, false, false},
        {"{key: 'ArrowRight', repeat: true}", "body", "seek_relative", 10, true, false},
        {"{key: 'ArrowDown', repeat: true}", "body", "volume_relative", -0.05, true, false},
        {"{key: 'k'}", "body", "toggle_play", QJsonValue(), false, false},
        {"{key: 'K', repeat: true}", "body", nullptr, {}, false, true},
        {"{key: ' ', code: 'Space'}", "body", "toggle_play", QJsonValue(), false, false},
        {"{key: 'Unidentified', code: 'Space'}", "body", "toggle_play", QJsonValue(), false, false},
        {"{key: '5'}", "body", "seek_percent", 50, false, false},
        {"{key: '0'}", "body", "seek_percent", 0, false, false},
        {"{key: '/'}", "body", "focus_search", QJsonValue(), false, false},
        {"{key: 'PageDown'}", "body", "next_episode", QJsonValue(), false, false},
        {"{key: 'Home'}", "body", "seek_absolute", 0, false, false},
        {"{key: 'x'}", "body", nullptr, {}, false, true},
        {"{key: 'k', ctrlKey: true}", "body", nullptr, {}, false, true},
        {"{key: 'f', altKey: true}", "body", nullptr, {}, false, true},
        {"{key: 'k'}", "#qv-field", nullptr, {}, false, true},
        {"{key: '5'}", "#qv-inner", nullptr, {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " on " + c.target);
        page.run("window.__qvInbox.length = 0");
        const QJsonObject result =
            frame(QStringLiteral("(function () { var seen = 0; var count = function () { seen++; };"
                                 " document.addEventListener('keydown', count, true);"
                                 " var target = document.querySelector('%1'); var init = %2;"
                                 " init.bubbles = true; init.cancelable = true;"
                                 " var event = new KeyboardEvent('keydown', init); target.dispatchEvent(event);"
                                 " document.removeEventListener('keydown', count, true);"
                                 " return { reached: seen > 0 }; })()")
                      .arg(c.target, c.event))
                .toObject();
        const QList<QJsonValue> hotkeys = received("quorvinel_kodik_hotkey");
        EXPECT_EQ(result["reached"].toBool(), c.reachesOthers);
        if (!c.action) {
            EXPECT_TRUE(hotkeys.isEmpty());
            continue;
        }
        ASSERT_EQ(hotkeys.size(), 1);
        EXPECT_EQ(hotkeys[0]["action"].toString(), c.action);
        if (c.value.isDouble()) EXPECT_DOUBLE_EQ(hotkeys[0]["value"].toDouble(), c.value.toDouble());
        else EXPECT_TRUE(hotkeys[0]["value"].isNull());
        EXPECT_EQ(hotkeys[0]["repeat"].toBool(), c.repeat);
    }
}

// --- manual seek ---

TEST_F(KodikFrameBridgeTest, ManualSeekPulsesForTheirClampedDuration) {
    open(bridge());
    page.advanceFrame(2000ms);
    frame(QStringLiteral("(function () { var v = %1; window.__qvSets = []; window.__qvPlays = 0;"
                         " Object.defineProperty(v, 'currentTime', { configurable: true, get: function () { return 10; },"
                         "   set: function (t) { window.__qvSets.push([window.__qvClock.now(), t]); } });"
                         " Object.defineProperty(v, 'duration', { configurable: true, get: function () { return 100; } });"
                         " Object.defineProperty(v, 'paused', { configurable: true, get: function () { return true; } });"
                         " v.play = function () { window.__qvPlays++; return Promise.resolve(); };"
                         " v.pause = function () {}; return true; })()")
              .arg(kVideo));
    struct Case {
        const char* payload;
        int lastPulseMs;  // after the first; -1: no pulse at all
        double target;
        bool plays;
    };
    const Case cases[] = {
        {"{seconds: 40, durationMs: 500}", 9240, 40, false},
        {"{seconds: 40, durationMs: 60000}", 15120, 40, false},
        {"{seconds: 40, durationMs: 1500}", 1680, 40, false},
        {"{seconds: 40}", 9240, 40, false},
        {"{seconds: 40, durationMs: 'soon'}", 9240, 40, false},
        {"{time: 30.6, durationMs: 1800, play: 'true'}", 2100, 31, true},
        {"{seconds: 150, durationMs: 1500}", 1680, 99, false},
        {"{seconds: 2, durationMs: 1500}", -1, 0, false},
        {"{seconds: 'x', durationMs: 1500}", -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        frame("window.__qvSets = []; window.__qvPlays = 0; true");
        postToFrame(QStringLiteral("{key: 'quorvinel_kodik_manual_seek', value: %1}").arg(c.payload));
        page.advanceFrame(20000ms);
        const QJsonArray sets = frame("window.__qvSets").toArray();
        if (c.lastPulseMs < 0) {
            EXPECT_TRUE(sets.isEmpty());
            continue;
        }
        ASSERT_FALSE(sets.isEmpty());
        const double first = sets.first()[0].toDouble();
        EXPECT_EQ(sets.last()[0].toDouble() - first, c.lastPulseMs);
        for (const QJsonValue& set : sets) EXPECT_EQ(set[1].toDouble(), c.target);
        EXPECT_EQ(frame("window.__qvPlays").toInt() > 0, c.plays);
    }

    // A seek asked by anyone but the holding window (here the frame itself,
    // as a nested ad frame would) moves nothing.
    frame("window.__qvSets = []; window.postMessage({key: 'quorvinel_kodik_manual_seek', value: {seconds: 40}}, '*');"
          " true");
    page.advanceFrame(20000ms);
    EXPECT_TRUE(frame("window.__qvSets").toArray().isEmpty());

    // A newer generation silences the older one.
    frame("window.__qvSets = []; true");
    postToFrame("{key: 'quorvinel_kodik_manual_seek', value: {seconds: 30, durationMs: 9000, generation: 5}}");
    page.advanceFrame(600ms);
    postToFrame("{key: 'quorvinel_kodik_manual_seek', value: {seconds: 60, durationMs: 1500, generation: 6}}");
    page.advanceFrame(20000ms);
    const QJsonArray sets = frame("window.__qvSets").toArray();
    ASSERT_FALSE(sets.isEmpty());
    EXPECT_EQ(sets.last()[1].toDouble(), 60);
    EXPECT_LT(sets.last()[0].toDouble() - sets.first()[0].toDouble(), 3000);
}

// --- telemetry ---

TEST_F(KodikFrameBridgeTest, TelemetryReadsTheVideoAndEndsItNearItsEnd) {
    struct Case {
        bool shadow;
        double time;
        double duration;
        bool paused;
        int reportedTime;
        const char* playState;
    };
    const Case cases[] = {
        {false, 1197.2, 1200, false, 1200, "kodik_player_video_ended"},
        {false, 1196.4, 1200, false, 1196, "kodik_player_play"},
        {false, 600, 1200, true, 600, "kodik_player_pause"},
        {false, 19, 20, false, 19, "kodik_player_play"},
        {true, 1197.2, 1200, false, 1200, "kodik_player_video_ended"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.shadow ? "shadow " : "") << c.time << " of " << c.duration);
        player.setSwitch("shadow", c.shadow);
        open(bridge());
        // The real clip is stopped first: its own events would report it.
        ASSERT_TRUE(spinUntil([&] { return frame(QString(kVideo) + ".readyState >= 1").toBool(); }, 30s));
        frame(QString(kVideo) + ".pause(); true");
        page.advanceFrame(1500ms);
        page.run("window.__qvInbox.length = 0");
        frame(QStringLiteral("(function () { var v = %1;"
                             " [['currentTime', %2], ['duration', %3], ['paused', %4], ['ended', false], ['volume', 0.5]]"
                             "   .forEach(function (p) { Object.defineProperty(v, p[0], { configurable: true,"
                             "     get: function () { return p[1]; }, set: function () {} }); });"
                             " v.dispatchEvent(new Event('durationchange')); return true; })()")
                  .arg(kVideo)
                  .arg(c.time)
                  .arg(c.duration)
                  .arg(c.paused ? "true" : "false"));
        const QList<QJsonValue> times = received("kodik_player_time_update");
        ASSERT_FALSE(times.isEmpty());
        EXPECT_EQ(times.last().toInt(), c.reportedTime);
        EXPECT_EQ(received("kodik_player_duration_update").last().toInt(), int(c.duration));
        EXPECT_FALSE(received(c.playState).isEmpty());
        EXPECT_EQ(received("kodik_player_volume_change").last()["volume"].toDouble(), 0.5);
    }
}

// --- the voice-over restore ---

TEST_F(KodikFrameBridgeTest, TheSavedVoiceOverIsPickedInThePlayersSelector) {
    struct Case {
        const char* name;
        const char* layout;  // stand-in switches, comma-separated, or ""
        std::optional<qint64> id;
        QString title;
        QStringList sent;    // states expected among those sent
        QString firstEnd;    // the first final state; empty: none at all
        bool switched;       // the player now has 611
    };
    const Case cases[] = {
        {"no target", "", std::nullopt, "", {}, "", false},
        {"a visible select", "", 611, "", {"native_select"}, "native_select_done", true},
        {"a hidden select by title only", "hiddenselect", std::nullopt, "  Субтитры Стенд  ", {"native_select"},
         "native_select_done", true},
        // The opener shows a title only: by id the click stays unconfirmed.
        {"a dropdown by id", "dropdown", 611, "", {"opened_selector"}, "clicked_target", true},
        {"a dropdown by title with a badge", "dropdown", std::nullopt, "Субтитры Стенд 12 серия", {"opened_selector"},
         "matched_selector", true},
        // A whole English episode word goes with its number, "episodes" too.
        {"a dropdown by title with an English badge inside", "dropdown", std::nullopt, "Субтитры 12 episodes Стенд",
         {"opened_selector"}, "matched_selector", true},
        {"nothing fits", "dropdown", 999, "Нет такой", {"opened_selector"}, "not_found", false},
        // The opener's hidden hint names the target: only the shown list item counts.
        {"a hidden hint inside the opener", "dropdown,hintedvoices", std::nullopt, "Субтитры Стенд", {"opened_selector"},
         "matched_selector", true},
    };
    const QStringList finals{"skipped_after_restore_or_manual", "cancelled_by_user", "matched_selector",
                             "native_select_done", "clicked_target_confirmed", "clicked_target", "not_found"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* layout : {"hiddenselect", "dropdown", "hintedvoices"}) {
            player.setSwitch(layout, QString(c.layout).split(u',').contains(QString(layout)));
        }
        KodikFrameBridgeInputs inputs = bridge();
        inputs.translationId = c.id;
        inputs.translationTitle = c.title;
        open(inputs);
        page.advanceFrame(15000ms);
        const QStringList states = restoreStates();
        for (const QString& state : c.sent) EXPECT_TRUE(states.contains(state)) << states.join(',').toStdString();
        QString firstEnd;
        for (const QString& state : states) {
            if (finals.contains(state)) {
                firstEnd = state;
                break;
            }
        }
        EXPECT_EQ(firstEnd, c.firstEnd) << states.join(',').toStdString();
        ASSERT_TRUE(spinUntil([&] { return player.notes().contains("voice:611") == c.switched; }, 10s));
        EXPECT_EQ(player.notes().contains("voice:611"), c.switched);
    }
}

TEST_F(KodikFrameBridgeTest, AFinishedOrStoppedRestoreIsSkipped) {
    // The page says the restore stopped: the loop never starts.
    KodikFrameBridgeInputs inputs = bridge();
    inputs.translationId = 611;
    open(inputs);
    postToFrame("{key: 'quorvinel_kodik_restore_state', value: {stopped: 'true', reason: 'user_gesture'}}");
    page.advanceFrame(3000ms);
    QList<QJsonValue> sent = received("quorvinel_kodik_translation_restore");
    ASSERT_FALSE(sent.isEmpty());
    for (const QJsonValue& value : sent) {
        EXPECT_EQ(value["state"].toString(), "skipped_after_restore_or_manual");
        EXPECT_EQ(value["reason"].toString(), "user_gesture");
    }
    EXPECT_FALSE(player.notes().contains("voice:611"));

    // A restore that finished leaves its flags: a reload of the frame under
    // the same key skips, and the flags are never part of a snapshot.
    inputs = bridge();
    inputs.translationId = 611;
    open(inputs);
    page.advanceFrame(3000ms);
    ASSERT_TRUE(restoreStates().contains("native_select_done"));
    player.clearLogs();
    page.run("document.getElementById('kodik').src += '&again=1'; true");
    ASSERT_TRUE(spinUntil([&] { return player.notes().contains("ready"); }, 30s));
    page.run("window.__qvInbox.length = 0");
    page.advanceFrame(9000ms);
    sent = received("quorvinel_kodik_translation_restore");
    ASSERT_FALSE(sent.isEmpty());
    for (const QJsonValue& value : sent) {
        EXPECT_EQ(value["state"].toString(), "skipped_after_restore_or_manual");
        EXPECT_EQ(value["reason"].toString(), "native_select");
    }
    for (const QJsonValue& snapshot : received("quorvinel_kodik_storage_snapshot")) {
        for (const QString& key : snapshot["session"].toObject().keys()) {
            EXPECT_FALSE(key.startsWith("__quorvinel_kodik_voice_restore_")) << key.toStdString();
        }
    }
}

// --- the share hider and foreign frames ---

TEST_F(KodikFrameBridgeTest, ShareControlsHideAndForeignFramesGetNoBridge) {
    player.setSwitch("hostile");
    open(bridge());
    // The hostile frame's clock stands too: its load is the last it says.
    ASSERT_TRUE(spinUntil([&] {
        for (const QString& note : player.notes()) {
            if (note.startsWith("hostile_globals:")) return true;
        }
        return false;
    }, 30s));
    EXPECT_EQ(frame("getComputedStyle(document.getElementById('share')).display").toString(), "none");
    EXPECT_NE(frame("getComputedStyle(document.getElementById('translations')).display").toString(), "none");
    EXPECT_TRUE(frame("window.__quorvinelKodikStorageBridgeInstalled === true").toBool());
    EXPECT_TRUE(player.notes().contains("hostile_globals:undefined,undefined,no-bridge"))
        << player.notes().join(' ').toStdString();
}

}  // namespace
