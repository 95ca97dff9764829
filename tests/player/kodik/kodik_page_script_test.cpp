#include "kodik_page_script_fixture.h"

using namespace kodik_page_test;

namespace {

// --- loading an episode ---

using KodikPageScriptLoadEpisode = KodikPageScriptTest;

TEST_F(KodikPageScriptLoadEpisode, RejectsEpisodesBelowOne) {
    open(inputs());
    page.advance(8s);
    commands();
    const QJsonObject before = state();
    for (const char* payload : {"{episode: 0}", "{episode: -3}", "{episode: 'x'}", "null", "[]", "{}"}) {
        EXPECT_FALSE(page.run(QStringLiteral("window.__kodikLoadEpisode(%1)").arg(payload)).toBool()) << payload;
    }
    page.advance(5s);
    EXPECT_EQ(commands(), QStringList{});
    EXPECT_EQ(frameSrc(), playerUrl());
    QJsonObject after = state();
    after.remove("updatedAt");
    QJsonObject expected = before;
    expected.remove("updatedAt");
    EXPECT_EQ(after, expected);
}

TEST_F(KodikPageScriptLoadEpisode, RepointsTheFrameWithTheEpisodeQuery) {
    struct Case {
        const char* name;
        const char* payload;
        const char* inputs;  // extra query of the first URL
        bool lockTranslation;
        // expected query items, "-key" for absent ones
        QStringList query;
    };
    const Case cases[] = {
        {"seconds 2 is no position", "{episode: 3, season: 2, seconds: 2}", "&start_from=40&only_season=true", false,
         {"episode=3", "season=2", "only_episode=true", "translations=false", "hide_selectors=true",
          "hide_resume_button=true", "-start_from", "-only_season", "-prioritize_translations"}},
        {"preferred voice-over", "{episode: 4, seconds: 61.6, translationId: 610.2}", "", false,
         {"episode=4", "start_from=62", "prioritize_translations=610", "unprioritize_translations=0",
          "-only_translations", "-season"}},
        {"locked voice-over", "{episode: 5, startFrom: 30, translationId: 611, lockTranslation: 'TRUE'}",
         "&prioritize_translations=5&unprioritize_translations=0", false,
         {"episode=5", "start_from=30", "only_translations=611", "-prioritize_translations",
          "-unprioritize_translations"}},
        {"page without the fallback", "{episode: 6, translationId: 611}", "", true,
         {"episode=6", "-prioritize_translations", "-only_translations"}},
        {"an outside exact URL is not taken", "{episode: 7, url: 'javascript:alert(1)//'}", "", false,
         {"episode=7", "uid=qv0001"}},
        {"a file URL is not taken", "{episode: 8, url: 'file:///etc/passwd'}", "", false, {"episode=8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KodikPlayerPageInputs made = inputs(c.inputs);
        made.disableTranslationUrlFallback = !c.lockTranslation;
        open(made);
        EXPECT_TRUE(page.run(QStringLiteral("window.__kodikLoadEpisode(%1)").arg(c.payload)).toBool());
        ASSERT_TRUE(waitForFrameLoads(2));
        const QUrl src(frameSrc());
        EXPECT_EQ(src.host(), "player.kodik-standin.localhost");
        EXPECT_EQ(src.path(), "/serial/1/h/720p");
        const QUrlQuery query(src.query());
        for (const QString& item : c.query) {
            if (item.startsWith('-')) {
                EXPECT_FALSE(query.hasQueryItem(item.mid(1))) << item.toStdString();
            } else {
                EXPECT_EQ(query.queryItemValue(item.section('=', 0, 0)), item.section('=', 1)) << item.toStdString();
            }
        }
        EXPECT_EQ(state()["iframeUrl"].toString(), src.toString());
        page.scriptErrors.clear();
        page.consoleMessages.clear();
        commands();
    }
}

TEST_F(KodikPageScriptLoadEpisode, BurstsAndSeeksOnTime) {
    open(inputs());
    page.advance(8s);  // the first load's own start
    commands();
    ASSERT_TRUE(page.run("window.__kodikLoadEpisode({episode: 2, seconds: 90})").toBool());
    EXPECT_EQ(QUrlQuery(QUrl(frameSrc()).query()).queryItemValue("start_from"), "90");
    const QJsonObject now = state();
    EXPECT_EQ(now["episode"].toInt(), 2);
    EXPECT_EQ(now["time"].toInt(), 90);
    EXPECT_EQ(now["duration"].toInt(), 0);
    EXPECT_TRUE(now["playing"].toBool());
    ASSERT_TRUE(waitForFrameLoads(2));
    // Virtual time stands still while the frame loads: the bursts are still
    // ahead. The frame load's own start comes at 760 ms.
    page.advance(519ms);
    EXPECT_EQ(countOf(commands(), "play"), 0);
    page.advance(1ms);
    EXPECT_EQ(countOf(commands(), "play"), 1);
    page.advance(979ms);  // 1,499
    EXPECT_EQ(countOf(commands(), "seek:90"), 0);
    page.advance(1ms);
    EXPECT_EQ(commands().mid(0, 2), (QStringList{"seek:90", "play"}));
    page.advance(1699ms);  // 3,199
    EXPECT_EQ(countOf(commands(), "seek:90"), 0);
    page.advance(1ms);
    EXPECT_EQ(commands().mid(0, 2), (QStringList{"seek:90", "play"}));
    page.advance(10s);
    EXPECT_EQ(countOf(commands(), "seek:90"), 0);
}

TEST_F(KodikPageScriptLoadEpisode, ForcedReloads) {
    open(inputs("&episode=1&only_episode=true&translations=false&hide_selectors=true&hide_resume_button=true"));
    page.advance(8s);
    commands();
    const qsizetype requestsBefore = frameRequests().size();
    // The same URL unforced changes nothing.
    EXPECT_FALSE(page.run("window.__kodikLoadEpisode({episode: 1})").toBool());
    EXPECT_TRUE(page.run("window.__kodikLoadEpisode({episode: 1, forceReload: 'true'})").toBool());
    EXPECT_EQ(frameSrc(), "about:blank");
    ASSERT_TRUE(waitForFrameLoads(2));
    page.advance(79ms);
    EXPECT_EQ(frameSrc(), "about:blank");
    page.advance(1ms);
    EXPECT_TRUE(QUrlQuery(QUrl(frameSrc()).query()).hasQueryItem("_qv_reload"));
    ASSERT_TRUE(waitForFrameLoads(3));
    ASSERT_EQ(frameRequests().size(), requestsBefore + 1);
    EXPECT_TRUE(frameRequests().last().hasQueryItem("_qv_reload"));

    // With a position the URL still carries none; only the seeks place it.
    page.advance(8s);
    commands();
    EXPECT_TRUE(page.run("window.__kodikLoadEpisode({episode: 1, seconds: 90, forceReload: true})").toBool());
    ASSERT_TRUE(waitForFrameLoads(4));
    const QUrlQuery query(QUrl(frameSrc()).query());
    EXPECT_TRUE(query.hasQueryItem("_qv_reload"));
    EXPECT_FALSE(query.hasQueryItem("start_from"));
    EXPECT_FALSE(frameRequests().last().hasQueryItem("start_from"));
    page.advance(1500ms);
    EXPECT_EQ(countOf(commands(), "seek:90"), 1);
    page.advance(1700ms);
    EXPECT_EQ(countOf(commands(), "seek:90"), 1);
    page.advance(10s);
    EXPECT_EQ(countOf(commands(), "seek:90"), 0);
}

// --- quality ---

using KodikPageScriptQuality = KodikPageScriptTest;

TEST_F(KodikPageScriptQuality, LabelsAndStart) {
    struct Case {
        const char* payload;
        const char* quality;  // nullptr: removed
        const char* startFrom;
    };
    const Case cases[] = {
        {"{quality: ' 480p ', seconds: 75.4}", "480p", "75"},
        {"{quality: 'Авто'}", nullptr, "75"},  // the current time
        {"{quality: '720p', seconds: 'NaN'}", "720p", nullptr},
        {"{quality: 'AUTO', seconds: 80}", nullptr, "80"},
        {"{quality: 'auto', startFrom: 2}", nullptr, nullptr},
        {"{quality: '', seconds: -5}", nullptr, nullptr},
    };
    open(inputs("&quality=1080p&episode=3"));
    int loads = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        // Always a different URL next, at the current time.
        page.run("window.__kodikSetQuality({quality: 'x'})");
        ASSERT_TRUE(waitForFrameLoads(++loads));
        ASSERT_TRUE(page.run(QStringLiteral("window.__kodikSetQuality(%1)").arg(c.payload)).toBool());
        ASSERT_TRUE(waitForFrameLoads(++loads));
        const QUrlQuery query(QUrl(frameSrc()).query());
        if (c.quality) EXPECT_EQ(query.queryItemValue("quality"), c.quality);
        else EXPECT_FALSE(query.hasQueryItem("quality"));
        if (c.startFrom) EXPECT_EQ(query.queryItemValue("start_from"), c.startFrom);
        else EXPECT_FALSE(query.hasQueryItem("start_from"));
        EXPECT_EQ(query.queryItemValue("episode"), "3");
    }
}

TEST_F(KodikPageScriptQuality, SeeksIgnoreTheHoldAndPlaysWaitForIt) {
    KodikPlayerPageInputs made = inputs();
    made.windowsNeedsAutoplayHold = true;
    made.windowsNeedsResumeSeek = true;
    open(made);
    page.advance(1s);
    commands();
    ASSERT_TRUE(page.run("window.__kodikSetQuality({quality: '480p', seconds: 100})").toBool());
    ASSERT_TRUE(waitForFrameLoads(2));
    page.advance(2s);
    const QStringList early = commands();
    EXPECT_EQ(countOf(early, "seek:100"), 2);
    EXPECT_EQ(countOf(early, "play"), 0);
    page.advance(20s);  // the reload re-armed 24 s from its load
    EXPECT_EQ(countOf(commands(), "play"), 0);
    page.advance(5s);
    EXPECT_GT(countOf(commands(), "play"), 0);
}

// --- commands ---

using KodikPageScriptCommands = KodikPageScriptTest;

TEST_F(KodikPageScriptCommands, Table) {
    struct Case {
        const char* call;
        bool result;
        QStringList posted;
    };
    const Case cases[] = {
        {"window.__kodikApiCommand('seek_relative', {seconds: 30})", true, {"seek:1419"}},
        {"window.__kodikApiCommand('seek_relative', {seconds: -5000})", true, {"seek:0"}},
        {"window.__kodikApiCommand('seek_relative', {seconds: 'NaN'})", true, {"seek:1400"}},
        {"window.__kodikApiCommand('volume', {volume: 0.001})", true, {"volume:0", "mute"}},
        {"window.__kodikApiCommand('volume', {volume: 0.5})", true, {"unmute", "volume:0.5"}},
        {"window.__kodikApiCommand('volume', {volume: 'loud'})", true, {"unmute", "volume:1"}},
        {"window.__kodikApiCommand('volume', {volume: 7})", true, {"unmute", "volume:1"}},
        {"window.__kodikApiCommand('speed', {speed: 1.5})", true, {"speed"}},
        {"window.__kodikApiCommand('', {})", false, {}},
        {"window.__kodikApiCommand(null)", false, {}},
    };
    open(inputs());
    page.advance(8s);
    post("{key: 'kodik_player_duration_update', value: 1420}");
    post("{key: 'kodik_player_time_update', value: 1400}");
    commands();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        if (QString(c.call).contains("seek_relative")) {
            post("{key: 'kodik_player_time_update', value: 1400}");
        }
        EXPECT_EQ(page.run(c.call).toBool(), c.result);
        EXPECT_EQ(commands(), c.posted);
    }
    EXPECT_EQ(state()["volume"].toDouble(), 1.0);
    EXPECT_FALSE(state()["muted"].toBool());
}

TEST_F(KodikPageScriptCommands, TogglePlayFollowsTheState) {
    open(inputs());
    page.advance(8s);
    commands();
    post("{key: 'kodik_player_play', value: {}}");
    EXPECT_TRUE(page.run("window.__kodikApiCommand('toggle_play', {})").toBool());
    EXPECT_FALSE(state()["playing"].toBool());
    EXPECT_TRUE(page.run("window.__kodikApiCommand('toggle_play', {})").toBool());
    EXPECT_TRUE(state()["playing"].toBool());
    EXPECT_EQ(commands(), (QStringList{"pause", "play"}));
}

TEST_F(KodikPageScriptCommands, AUserPauseKeepsTheNextLoadFromPlaying) {
    open(inputs());
    page.advance(8s);
    commands();
    EXPECT_TRUE(page.run("window.__kodikApiCommand('pause', {})").toBool());
    EXPECT_EQ(commands(), QStringList{"pause"});
    // The frame reloads by itself (a quality change keeps the pause).
    ASSERT_TRUE(page.run("window.__kodikSetQuality({quality: '480p'})").toBool());
    ASSERT_TRUE(waitForFrameLoads(2));
    page.advance(10s);
    EXPECT_EQ(countOf(commands(), "play"), 0);
    page.advance(10s);  // past 15 s the load's own bursts would play again
    page.run("window.__kodikStartPlayback()");
    page.advance(1s);
    EXPECT_GT(countOf(commands(), "play"), 0);
}

TEST_F(KodikPageScriptCommands, StopNeverMutes) {
    KodikPlayerPageInputs made = inputs();
    made.windowsNeedsAutoplayHold = true;
    open(made);
    page.advance(1s);
    commands();
    EXPECT_TRUE(page.run("window.__kodikStopPlayback(false)").toBool());
    EXPECT_EQ(commands(), (QStringList{"pause", "pause"}));
    EXPECT_EQ(frameSrc(), playerUrl());
    // The hold's pauses and its start are gone, and nothing mutes.
    page.advance(30s);
    const QStringList after = commands();
    EXPECT_EQ(countOf(after, "mute"), 0);
    EXPECT_EQ(countOf(after, "play"), 0);
    EXPECT_EQ(countOf(after, "pause"), 0);
    EXPECT_TRUE(page.run("window.__kodikStopPlayback(true)").toBool());
    EXPECT_FALSE(page.run("document.getElementById('kodik').hasAttribute('src')").toBool());
}

// "beforeunload" comes when a navigation of the top document is only asked
// (a nested frame's top.location, which the host then refuses): the player
// stays and plays on. A page that really goes empties it.
TEST_F(KodikPageScriptCommands, AnAskedNavigationKeepsThePlayerAPageThatGoesEmptiesIt) {
    open(inputs());
    page.advance(1s);
    commands();
    page.run("window.dispatchEvent(new Event('beforeunload')); true");
    page.advance(1s);
    EXPECT_EQ(frameSrc(), playerUrl());
    EXPECT_EQ(countOf(commands(), "pause"), 0);
    page.run("window.dispatchEvent(new Event('pagehide')); true");
    EXPECT_FALSE(page.run("document.getElementById('kodik').hasAttribute('src')").toBool());
}

TEST_F(KodikPageScriptCommands, RemoteKeyReachesTheFrame) {
    open(inputs());
    page.advance(8s);
    EXPECT_TRUE(page.run("window.__kodikTvRemoteKey({key: 'ArrowLeft', keyCode: 37})").toBool());
    const QList<FrameMessage> messages = frameMessages();
    ASSERT_GE(messages.size(), 2);
    const QJsonObject keyMessage = messages[messages.size() - 2].data.toObject();
    EXPECT_EQ(keyMessage["key"].toString(), "kodik_player_key");
    EXPECT_EQ(keyMessage["value"].toObject()["key"].toString(), "ArrowLeft");
    const QJsonObject keydown = messages.last().data.toObject();
    EXPECT_EQ(keydown["type"].toString(), "keydown");
    EXPECT_EQ(keydown["code"].toString(), "ArrowLeft");
    EXPECT_EQ(keydown["keyCode"].toInt(), 37);
}

// --- the hold ---

using KodikPageScriptHold = KodikPageScriptTest;

TEST_F(KodikPageScriptHold, StartOfPlaybackByInputs) {
    struct Case {
        const char* name;
        bool fallback, hold, resumeSeek;
        int firstPlayAfterMs;  // -1: none within 40 s
    };
    const Case cases[] = {
        {"no hold", true, false, false, 760},
        {"voice-over hold", true, true, false, 11900},
        {"resume hold", true, true, true, -1},
        {"no fallback, no hold", false, true, false, 11900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KodikPlayerPageInputs made = inputs();
        made.disableTranslationUrlFallback = c.fallback;
        made.windowsNeedsAutoplayHold = c.hold;
        made.windowsNeedsResumeSeek = c.resumeSeek;
        page.consoleMessages.clear();
        open(made);
        commands();
        if (c.firstPlayAfterMs < 0) {
            page.advance(40s);
            const QStringList all = commands();
            EXPECT_EQ(countOf(all, "play"), 0);
            EXPECT_GE(countOf(all, "pause"), 16);
        } else {
            page.advance(std::chrono::milliseconds(c.firstPlayAfterMs - 1));
            EXPECT_EQ(countOf(commands(), "play"), 0);
            page.advance(1ms);
            EXPECT_EQ(countOf(commands(), "play"), 1);
        }
        page.scriptErrors.clear();
    }
}

TEST_F(KodikPageScriptHold, RestoreResultsCutTheHold) {
    struct Case {
        const char* state;
        int pauses;   // the short hold's pauses
        int playAt;   // first play after the message, ms
    };
    const Case cases[] = {
        {"matched", 4, 940},            // 0, 160, 420, 820
        {"cancelled_by_user", 3, 760},  // 0, 160, 420
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        KodikPlayerPageInputs made = inputs();
        made.windowsNeedsAutoplayHold = true;
        page.consoleMessages.clear();
        open(made);
        page.advance(1s);
        commands();
        post(QStringLiteral("{key: 'quorvinel_kodik_translation_restore', value: {state: '%1', id: 611.4, title: 'B'}}")
                 .arg(c.state));
        page.advance(std::chrono::milliseconds(c.playAt - 1));
        const QStringList held = commands();
        EXPECT_EQ(countOf(held, "pause"), c.pauses);
        EXPECT_EQ(countOf(held, "play"), 0);
        page.advance(1ms);
        EXPECT_EQ(countOf(commands(), "play"), 1);
        page.advance(30s);
        EXPECT_EQ(countOf(commands(), "pause"), 0);  // the long hold's pauses were cancelled
        if (QString(c.state) == "matched") {
            EXPECT_EQ(state()["translationId"].toInt(), 611);
            EXPECT_EQ(state()["translationTitle"].toString(), "B");
        }
        page.scriptErrors.clear();
    }
}

TEST_F(KodikPageScriptHold, TheSixtyFifthPauseForgetsTheOldest) {
    KodikPlayerPageInputs made = inputs();
    made.windowsNeedsAutoplayHold = true;
    made.windowsNeedsResumeSeek = true;
    open(made);  // 16 pauses at start, 16 at the load
    page.advance(1s);
    commands();
    // Three more loads: 80 handles, of which the first 16 (the start's) fall out.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(page.run(QStringLiteral("window.__kodikSetQuality({quality: '%1p'})").arg(360 + i)).toBool());
        ASSERT_TRUE(waitForFrameLoads(2 + i));
    }
    ASSERT_TRUE(page.run("window.__kodikApiCommand('play', {})").toBool());
    page.advance(30s);
    const QStringList after = commands();
    ASSERT_FALSE(after.isEmpty());
    EXPECT_EQ(after.first(), "play");
    // The start's points after 1 s: 1,400 .. 23,800.
    EXPECT_EQ(countOf(after, "pause"), 12);
}

// --- the listener ---

using KodikPageScriptListener = KodikPageScriptTest;

TEST_F(KodikPageScriptListener, StateAndRelay) {
    struct Case {
        const char* message;
        const char* field;
        QJsonValue expected;
        const char* relayed;  // relayed value, nullptr: not relayed
    };
    const Case cases[] = {
        {"{key: 'kodik_player_duration_update', value: 1420.4}", "duration", 1420, "1420.4"},
        {"{key: 'kodik_player_time_update', value: {time: 100.6}}", "time", 101, R"({"time":100.6})"},
        {"{key: 'kodik_player_time_update', value: 'NaN'}", "time", 101, R"("NaN")"},
        {"{key: 'kodik_player_time_update', value: null}", "time", 101, "{}"},
        {"{key: 'kodik_player_seek', value: ''}", "time", 101, R"("")"},
        {"JSON.stringify({key: 'kodik_player_time', value: '120'})", "time", 120, R"("120")"},
        {"{key: 'kodik_player_seek', value: -4}", "time", 0, "-4"},
        {"{key: 'kodik_player_play'}", "playing", true, "{}"},
        {"{key: 'kodik_player_pause', value: null}", "playing", false, "{}"},
        {"{key: 'kodik_player_volume_change', value: {volume: '0.0005', muted: false}}", "muted", true,
         R"({"volume":"0.0005","muted":false})"},
        {"{key: 'kodik_player_volume_change', value: {volume: 0.6, muted: 'TRUE'}}", "lastNonZeroVolume", 0.6,
         R"({"volume":0.6,"muted":"TRUE"})"},
        {"{key: 'kodik_player_current_episode', value: {episode: 4, season: 2, translation: {id: 610.2, title: 'A'}, "
         "link: 'https://player.kodik-standin.localhost/seria/4'}}",
         "translationId", 610, nullptr},
        {"{key: 'kodik_player_current_episode', value: {episode: 0, season: 'x'}}", "episode", 4, nullptr},
        {"{key: 'kodik_player_current_episode', value: [1, 2]}", "episode", 4, "[1,2]"},
        {"{key: 'kodik_player_video_ended', value: {}}", "time", 1420, "{}"},
        {"{key: 'kodik_player_custom', value: {a: 1}}", "ended", true, R"({"a":1})"},
        {"{key: 'quorvinel_kodik_storage_snapshot', value: {version: 1}}", "storageSnapshot", R"({"version":1})",
         nullptr},
        {"{key: 'quorvinel_kodik_storage_snapshot', value: 'text'}", "storageSnapshot", "text", nullptr},
        {"'not json {'", "time", 1420, nullptr},
        {"null", "time", 1420, nullptr},
        {"[{key: 'kodik_player_time', value: 5}]", "time", 1420, nullptr},
        {"JSON.stringify({key: 'kodik_player_time', value: 5, pad: new Array(300 * 1024).join('x')})", "time", 1420,
         nullptr},
        {"{key: 'quorvinel_kodik_hotkey', value: {action: 'seek_forward', value: 10}}", "hotkeySequence", 1,
         nullptr},
    };
    open(inputs());
    page.advance(8s);
    const qsizetype recordedBefore = page.recorded().size();
    qsizetype seen = recordedBefore;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        post(c.message);
        const QJsonObject now = state();
        EXPECT_EQ(now[c.field], c.expected);
        const QList<QJsonObject> all = recordedMessages();
        QJsonArray relayed;
        for (qsizetype i = seen; i < all.size(); ++i) {
            if (all[i]["key"].toString().startsWith("kodik_player_")) relayed.append(all[i]["value"]);
        }
        seen = all.size();
        if (c.relayed) {
            EXPECT_EQ(relayed, QJsonDocument::fromJson(QByteArray("[") + c.relayed + "]").array());
        } else if (!QString(c.message).contains("current_episode")) {
            EXPECT_TRUE(relayed.isEmpty());
        }
    }
    const QJsonObject now = state();
    EXPECT_EQ(now["episode"].toInt(), 4);
    EXPECT_EQ(now["season"].toInt(), 2);
    EXPECT_TRUE(now["ended"].toBool());
    // The hotkey reached the app as the page's own message only.
    const QList<QJsonObject> all = recordedMessages();
    const QJsonObject hotkey = all.last();
    EXPECT_EQ(hotkey["key"].toString(), "quorvinel_kodik_hotkey");
    EXPECT_EQ(hotkey["value"].toObject()["sequence"].toInt(), 1);
    EXPECT_EQ(hotkey["value"].toObject()["action"].toString(), "seek_forward");
    EXPECT_EQ(hotkey["value"].toObject()["originEpisode"].toInt(), 4);
}

// --- hostile and same-origin frames ---

using KodikPageScriptFrames = KodikPageScriptTest;

TEST_F(KodikPageScriptFrames, AHostileNestedFrameIsIgnored) {
    player.setSwitch("hostile");
    open(inputs());
    ASSERT_TRUE(spinUntil([&] { return player.notes().contains("hostile_done"); }, 20s));
    for (int i = 0; i < 5; ++i) page.run("0");
    page.advance(2s);
    const QString text = page.run("window.__kodikGetProgressState()").toString();
    QJsonObject progress = QJsonDocument::fromJson(text.toUtf8()).object();
    ASSERT_FALSE(progress.isEmpty()) << text.toStdString();
    // The page's own address carries the stand-in's port, which may hold
    // "999" of its own: it is held to the page's address instead.
    const QString frame = progress.take(QStringLiteral("iframeUrl")).toString();
    EXPECT_TRUE(frame.startsWith(QStringLiteral("http://player.kodik-standin.localhost:"))) << frame.toStdString();
    EXPECT_FALSE(frame.contains(QStringLiteral("alert"))) << frame.toStdString();
    EXPECT_FALSE(QJsonDocument(progress).toJson(QJsonDocument::Compact).contains("999")) << text.toStdString();
    const QJsonObject now = state();
    EXPECT_EQ(now["hotkeySequence"].toInt(), 0);
    EXPECT_FALSE(now["playing"].toBool());
    EXPECT_EQ(now["storageSnapshot"].toString(), "");
    EXPECT_EQ(page.recorded(), QStringList{});
    EXPECT_EQ(page.url().host(), kScriptWrapperUrl.host());
    // Cross-origin frame: the style, hook and ad steps simply answer false.
    EXPECT_EQ(page.run("document.getElementById('kodik').contentDocument === null").toBool(), true);
}

TEST_F(KodikPageScriptFrames, SameOriginFrameGetsTheHiderHooksAndAdEvents) {
    const QUrl base(QStringLiteral("http://player.kodik-standin.localhost:%1/kodik_player.html").arg(player.port()));
    open(inputs(), base);
    page.advance(30s);  // the start's install and detection rounds are over
    const QString doc = "document.getElementById('kodik').contentDocument";
    EXPECT_TRUE(page.run(doc + ".getElementById('quorvinel-tv-kodik-native-controls-hider') !== null").toBool());
    EXPECT_TRUE(page.run(doc + ".getElementById('quorvinel-tv-kodik-native-controls-hider').textContent"
                               ".indexOf('.jw-controls') >= 0")
                    .toBool());
    // Ad mode: a skip button with its text.
    page.run(doc + ".body.insertAdjacentHTML('beforeend', '<button id=\"skipper\" style=\"width:200px;height:40px\">"
                   "Пропустить рекламу</button>')");
    page.run("0");
    page.advance(1300ms);
    EXPECT_TRUE(page.run(doc + ".getElementById('quorvinel-tv-kodik-native-controls-hider').disabled").toBool());
    page.run(doc + ".getElementById('skipper').setAttribute('title', 'skip ad')");
    page.run("0");
    page.advance(1300ms);
    page.run(doc + ".getElementById('skipper').remove()");
    page.run("0");
    page.advance(1300ms);
    QStringList ads;
    for (const QJsonObject& m : recordedMessages()) {
        const QString key = m["key"].toString();
        if (key.startsWith("kodik_player_ad_")) ads << key + "/" + m["value"].toObject()["source"].toString();
    }
    EXPECT_EQ(ads, (QStringList{"kodik_player_ad_start/ad_skip_button", "kodik_player_ad_start/ad_skip_button_heartbeat",
                                "kodik_player_ad_end/iframe_dom"}));
    EXPECT_FALSE(page.run(doc + ".getElementById('quorvinel-tv-kodik-native-controls-hider').disabled").toBool());

    // Links: window.open of an outside URL gives no window; a click on an
    // outside link is kept in and reported.
    const QString win = "document.getElementById('kodik').contentWindow";
    EXPECT_TRUE(page.run(win + ".open('file:///etc/passwd') === null").toBool());
    page.run(doc + ".body.insertAdjacentHTML('beforeend', '<a id=\"out\" target=\"_blank\" "
                   "href=\"https://outside.invalid/page\">out</a>')");
    EXPECT_FALSE(page.run(doc + ".getElementById('out').dispatchEvent(new MouseEvent('click', "
                                "{bubbles: true, cancelable: true}))")
                     .toBool());
    QStringList urls;
    for (const QJsonObject& m : recordedMessages()) {
        if (m["key"].toString() == "quorvinel_kodik_external_url") urls << m["value"].toObject()["url"].toString();
    }
    EXPECT_EQ(urls, QStringList{"https://outside.invalid/page"});
    // Within 5.2 s of that gesture an outside open is reported too.
    EXPECT_TRUE(page.run(win + ".open('https://outside.invalid/popup') === null").toBool());
    EXPECT_EQ(recordedMessages().last()["value"].toObject()["url"].toString(), "https://outside.invalid/popup");
}

}  // namespace
