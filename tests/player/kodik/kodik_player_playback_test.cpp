// The voice-over player screen following and driving its page: the page's
// messages, the progress poll, episode switches and the playback commands,
// on a fake web host and the fake clock, with the real progress store.

#include "kodik_test_support.h"

#include "core/boot/app_lifecycle.h"
#include "core/external_url_launcher.h"
#include "core/session/progress_scope.h"
#include "core/progress/progress_test_support.h"
#include "player/kodik/screen/kodik_player_screen_state.h"
#include "support/fake_kodik_web_host.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <memory>

using namespace std::chrono_literals;
using quorvinel::Json;
using quorvinel::KodikPlayerScreenArguments;
using quorvinel::KodikPlayerScreenState;
using quorvinel::KodikPlaylistItem;
using quorvinel::KodikWatchProgress;
using quorvinel::KodikWebHost;
using quorvinel::Task;
using quorvinel::test::FakeKodikWebHost;
using quorvinel::test::runTask;
using quorvinel::test::testTranslation;

namespace {

class PlaybackPlatform final : public quorvinel::KodikWebViewPlatform {
public:
    std::vector<QPointer<FakeKodikWebHost>> hosts;
    std::optional<QString> webViewVersion() override { return QStringLiteral("108.0"); }
    Task<void> ensureEnvironment() override { co_return; }
    KodikWebHost* createHost() override {
        auto* host = new FakeKodikWebHost;
        hosts.emplace_back(host);
        return host;
    }
};

// The real screen; only the page hotkeys the keys handle later are recorded.
class PlaybackScreen : public KodikPlayerScreenState {
public:
    using KodikPlayerScreenState::KodikPlayerScreenState;
    using KodikPlayerScreenState::flushProgress;
    struct Hotkey {
        QString action;
        std::optional<qint64> originEpisode;
    };
    QList<Hotkey> hotkeys;
    QList<KodikWatchProgress> entries;

    void setPageReadyForTest(bool ready) { pageReady_ = ready; }
    void setEpisodeListOpenForTest(bool open) { episodeListOpen_ = open; }
    void setTitleProgressForTest(QList<KodikWatchProgress> list) { titleProgress_ = std::move(list); }
    void setMarksForTest(qint64 position, qint64 duration) {
        positionSeconds_ = position;
        durationSeconds_ = duration;
    }
    void setPlayingForTest(bool playing, bool ended = false) {
        playing_ = playing;
        ended_ = ended;
    }

protected:
    void onPageHotkey(const QString& action, const Json&, std::optional<qint64> originEpisode,
                      std::optional<qint64>) override {
        hotkeys.append({action, originEpisode});
    }
    Task<QList<KodikWatchProgress>> loadTitleProgressEntries(qint64) override { co_return entries; }
};

KodikPlayerScreenArguments playbackArguments() {
    KodikPlayerScreenArguments arguments;
    arguments.playerUrl = "https://kodik-player.invalid/serial/77/hash/720p?uid=abc";
    arguments.title = "Demo";
    arguments.animeId = 50;
    arguments.lockTranslation = true;
    arguments.translation = testTranslation();
    arguments.translationId = 610;
    arguments.episode = 3;
    arguments.season = 1;
    return arguments;
}

KodikPlaylistItem itemOf(qint64 season, qint64 first, qint64 last = 0) {
    KodikPlaylistItem item;
    item.season = season;
    item.episode = quorvinel::test::entry(first, last);
    return item;
}

QString message(const char* key, const char* value) {
    return QStringLiteral(R"({"key":"%1","value":%2})").arg(QLatin1String(key), QString::fromUtf8(value));
}

KodikWatchProgress progressEntry(qint64 episode, qint64 position, qint64 duration, qint64 season = 1) {
    KodikWatchProgress entry;
    entry.animeId = 50;
    entry.episode = episode;
    entry.season = season;
    entry.positionSeconds = position;
    entry.durationSeconds = duration;
    entry.translationId = 610;
    entry.updatedAt = 1'700'000'000;
    return entry;
}

class KodikPlaybackTest : public quorvinel::test::ProgressStoreTest {
protected:
    void SetUp() override {
        ProgressStoreTest::SetUp();
        quorvinel::test::useTestKodikSettings();
        qputenv("QUORVINEL_KODIK_WRAPPER_LABEL", "kodik-wrapper");
        quorvinel::AppLifecycle::instance().resetForTesting();
    }
    void TearDown() override {
        screen.reset();
        clock.advance(5s);
        QCoreApplication::processEvents();
        ProgressStoreTest::TearDown();
    }

    // Opens the screen; its page loads at once. The start's pending switch
    // lasts 12 s: `settled` lets it pass first.
    FakeKodikWebHost& ready(KodikPlayerScreenArguments arguments = playbackArguments(), bool settled = true) {
        screen = std::make_unique<PlaybackScreen>(std::move(arguments));
        screen->setPlatform(&platform);
        screen->mount(false);
        clock.advance(0ms);
        host = platform.hosts.back();
        host->reply("__kodikLoadEpisode", FakeKodikWebHost::Reply::of(true));
        if (settled) clock.advance(13s);
        settle();
        host->calls.clear();
        return *host;
    }
    void settle() {
        clock.advance(0ms);
        QCoreApplication::processEvents();
        runTask(progress().whenIdle());
        clock.advance(0ms);
    }
    void post(const QString& text) {
        host->postFromPage(text);
        clock.advance(0ms);
    }
    // The page answers the progress state with `state`.
    void pageState(const char* state) {
        host->forgetReplies("__kodikGetProgressState");
        host->reply("__kodikGetProgressState", FakeKodikWebHost::Reply::of(QString::fromUtf8(state)));
    }
    void poll(bool query) {
        quorvinel::launch([this, query] { return screen->pollProgress(query); });
        clock.advance(100ms);
        settle();
    }
    // The player commands sent, as "name" or "name {json}", with their time
    // since `from` in ms.
    struct Sent {
        QString method;
        QJsonObject arguments;
        qint64 atMs = 0;
    };
    QList<Sent> commands(std::chrono::steady_clock::time_point from = {}) const {
        static const QRegularExpression pattern(QStringLiteral(R"re(__kodikApiCommand\("([a-z_]+)", (\{.*\})\);$)re"));
        QList<Sent> out;
        for (const FakeKodikWebHost::Call& call : host->calls) {
            const QRegularExpressionMatch match = pattern.match(call.script);
            if (!match.hasMatch()) continue;
            out.append({match.captured(1), QJsonDocument::fromJson(match.captured(2).toUtf8()).object(),
                        std::chrono::duration_cast<std::chrono::milliseconds>(call.at - from).count()});
        }
        return out;
    }
    QStringList methods() const {
        QStringList out;
        for (const Sent& sent : commands()) out << sent.method;
        return out;
    }
    std::optional<KodikWatchProgress> storedEntry() {
        return quorvinel::KodikWatchProgressStore::readEntry(*prefs(), 50, quorvinel::currentProgressScope());
    }

    PlaybackPlatform platform;
    std::unique_ptr<PlaybackScreen> screen;
    QPointer<FakeKodikWebHost> host;
};

// ---- page messages -----------------------------------------------------------------

TEST_F(KodikPlaybackTest, TimeAndEndMessages) {
    const struct {
        const char* name;
        std::vector<QString> before;
        QString message;
        qint64 position, duration;
        bool playing, ended;
    } cases[] = {
        {"time capped", {}, message("kodik_player_time_update", "90000"), 86400, 0, true, false},
        {"object seconds", {}, message("kodik_player_time", R"({"seconds":12})"), 12, 0, true, false},
        {"object value text", {}, message("kodik_player_time", R"({"value":"15"})"), 15, 0, true, false},
        {"time NaN", {}, message("kodik_player_time", R"("NaN")"), 0, 0, false, false},
        {"seek back implies nothing", {message("kodik_player_time", "50"), message("kodik_player_pause", "{}")},
         message("kodik_player_seek", "20"), 20, 0, false, false},
        {"near the end", {message("kodik_player_duration_update", "100")}, message("kodik_player_time", "97"), 97, 100,
         false, true},
        {"duration 29 never ends", {message("kodik_player_time", "28")}, message("kodik_player_duration_update", "29"),
         28, 29, true, false},
        {"duration 30 ends at 26", {message("kodik_player_time", "26")}, message("kodik_player_duration_update", "30"),
         26, 30, false, true},
        {"pause at 28 of 29", {message("kodik_player_duration_update", "29"), message("kodik_player_time", "28")},
         message("kodik_player_pause", "{}"), 28, 29, false, false},
        {"pause at 97 of 100", {message("kodik_player_duration_update", "100"), message("kodik_player_time", "90"),
                                message("kodik_player_time", "97")},
         message("kodik_player_pause", "{}"), 97, 100, false, true},
        {"ended", {message("kodik_player_duration_update", "100"), message("kodik_player_time", "40")},
         message("kodik_player_video_ended", "{}"), 100, 100, false, true},
        {"play after end", {message("kodik_player_video_ended", "{}")}, message("kodik_player_play", "{}"), 0, 0, true,
         false},
        // Dropped whole.
        {"empty", {}, "   ", 0, 0, false, false},
        {"not json", {}, "not json {", 0, 0, false, false},
        {"not an object", {}, "[1,2]", 0, 0, false, false},
        {"too long", {}, QStringLiteral(R"({"key":"kodik_player_time","value":30,"pad":"%1"})").arg(QString(300'000, u'x')),
         0, 0, false, false},
        {"key not a text", {}, R"({"key":5,"value":30})", 0, 0, false, false},
    };
    for (const auto& c : cases) {
        ready();
        for (const QString& text : c.before) post(text);
        post(c.message);
        EXPECT_EQ(screen->positionSeconds(), c.position) << c.name;
        EXPECT_EQ(screen->durationSeconds(), c.duration) << c.name;
        EXPECT_EQ(screen->playing(), c.playing) << c.name;
        EXPECT_EQ(screen->ended(), c.ended) << c.name;
        screen.reset();
        clock.advance(2s);
        runTask(progress().clearTitleProgress(50));
    }
}

TEST_F(KodikPlaybackTest, EventsAreIgnoredWhileThePageFailed) {
    FakeKodikWebHost& page = ready();
    page.crash();
    clock.advance(0ms);
    ASSERT_TRUE(screen->pageFailed());
    const auto eventAt = screen->lastPageEventAt();
    post(message("kodik_player_time", "40"));
    EXPECT_EQ(screen->positionSeconds(), 0);
    EXPECT_EQ(screen->lastPageEventAt(), eventAt);
}

TEST_F(KodikPlaybackTest, CurrentEpisodeMessages) {
    const struct {
        const char* name;
        const char* value;
        bool locked;
        std::optional<qint64> episode, season, translationId;
        const char* translationTitle;
        qint64 position;
    } cases[] = {
        {"episode 0 keeps the mark", R"({"episode":0,"season":1})", true, 3, 1, 610, "Studio", 40},
        {"a new episode starts at 0", R"({"episode":4,"season":1})", true, 4, 1, 610, "Studio", 0},
        {"locked voice-over stays", R"({"episode":3,"translation":{"id":999,"title":"Other"}})", true, 3, 1, 610,
         "Studio", 40},
        {"unlocked takes the page's", R"({"episode":3,"translation":{"id":999,"title":" Other "}})", false, 3, 1, 999,
         "Other", 40},
        {"a title that is no text", R"({"episode":3,"translation":{"id":611,"title":5}})", false, 3, 1, 611, "", 40},
        {"unbounded numbers", R"({"episode":2000000,"season":90000})", true, 10000, 1000, 610, "Studio", 0},
        {"not an object", R"("4")", true, 3, 1, 610, "", 40},
    };
    for (const auto& c : cases) {
        KodikPlayerScreenArguments arguments = playbackArguments();
        arguments.lockTranslation = c.locked;
        ready(arguments);
        post(message("kodik_player_time", "40"));
        post(message("kodik_player_current_episode", c.value));
        EXPECT_EQ(screen->episode(), c.episode) << c.name;
        EXPECT_EQ(screen->season(), c.season) << c.name;
        EXPECT_EQ(screen->translationId(), c.translationId) << c.name;
        EXPECT_EQ(screen->translationTitle(), c.translationTitle) << c.name;
        EXPECT_EQ(screen->positionSeconds(), c.position) << c.name;
        screen.reset();
        clock.advance(2s);
        runTask(progress().clearTitleProgress(50));
    }
}

TEST_F(KodikPlaybackTest, TimeMessagesRebuildAtMostEveryFiveSeconds) {
    ready();
    int rebuilds = 0;
    QObject::connect(screen.get(), &KodikPlayerScreenState::changed, [&] { ++rebuilds; });
    post(message("kodik_player_time", "10"));
    EXPECT_EQ(rebuilds, 1);
    clock.advance(4s);
    post(message("kodik_player_time", "14"));
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(screen->positionSeconds(), 14);  // the state follows every message
    post(message("kodik_player_pause", "{}"));
    EXPECT_EQ(rebuilds, 2);
    clock.advance(4s);
    post(message("kodik_player_time", "15"));
    EXPECT_EQ(rebuilds, 2);
    clock.advance(1s);
    post(message("kodik_player_time", "16"));
    EXPECT_EQ(rebuilds, 3);
}

TEST_F(KodikPlaybackTest, VolumeAndSpeedMessages) {
    ready();
    // Within 8 s of a switch a mute is the page's, not the viewer's: undone.
    screen->setMarksForTest(0, 0);
    runTask(screen->setVolume(0.6));
    quorvinel::launch([this] { return screen->playPlaylistEpisode(itemOf(1, 9, 12)); });
    clock.advance(3s);
    host->calls.clear();
    post(message("kodik_player_volume_change", R"({"muted":"TRUE","volume":0})"));
    clock.advance(1s);
    EXPECT_NEAR(screen->volume(), 0.6, 1e-9);
    EXPECT_TRUE(methods().contains("unmute")) << methods().join(",").toStdString();
    clock.advance(20s);
    post(message("kodik_player_volume_change", R"({"muted":true})"));
    EXPECT_EQ(screen->volume(), 0);
    EXPECT_NEAR(screen->lastAudibleVolume(), 0.6, 1e-9);
    post(message("kodik_player_volume_change", R"({"volume":"1.7"})"));
    EXPECT_EQ(screen->volume(), 1.0);

    const struct {
        const char* value;
        double rate;
    } speeds[] = {{R"({"speed":3})", 2.0}, {R"({"speed":"0.1"})", 0.25}, {R"({"speed":"fast"})", 0.25},
                  {R"({"speed":1.5})", 1.5}};
    for (const auto& c : speeds) {
        post(message("kodik_player_speed_change", c.value));
        EXPECT_EQ(screen->playbackRate(), c.rate) << c.value;
    }
}

TEST_F(KodikPlaybackTest, HotkeyMessagesInSequence) {
    ready();
    const struct {
        const char* value;
        bool handled;
    } cases[] = {
        {R"({"sequence":7,"action":"seek_forward","originEpisode":3})", true},
        {R"({"sequence":5,"action":"seek_back"})", false},  // older than 7
        {R"({"sequence":7,"action":"seek_back"})", false},  // a repeat
        {R"({"action":"toggle_play"})", true},              // no sequence: always
        {R"({"sequence":1099511627776,"action":"seek_forward"})", false},
        {R"({"sequence":8,"action":" next "})", true},      // the huge one blocked nothing
        {R"({"sequence":9,"action":"  "})", false},
        {R"("toggle_play")", false},
    };
    int handled = 0;
    for (const auto& c : cases) {
        post(message("quorvinel_kodik_hotkey", c.value));
        if (c.handled) ++handled;
        EXPECT_EQ(screen->hotkeys.size(), handled) << c.value;
    }
    EXPECT_EQ(screen->hotkeys[0].originEpisode, 3);
    EXPECT_EQ(screen->hotkeys.last().action, "next");
    EXPECT_EQ(screen->lastPageHotkeySequence(), 9);
}

TEST_F(KodikPlaybackTest, AdModeEndsOnTheEndMessageOrItsTimeOut) {
    ready();
    const auto at = [] { return quorvinel::clock::steadyNow(); };
    post(message("kodik_player_ad_start", R"({"source":"page","active":true})"));
    EXPECT_TRUE(screen->iframeFocusMode());
    EXPECT_FALSE(screen->controlsVisible());
    EXPECT_FALSE(screen->closeButtonFocusable());
    const auto started = screen->adStartedAt();
    ASSERT_TRUE(started);
    // A heartbeat 40 s in neither restarts the ad nor moves its time-out.
    clock.advance(40s);
    post(message("kodik_player_ad_start", R"({"heartbeat":true})"));
    EXPECT_EQ(screen->adStartedAt(), started);
    clock.advance(4900ms);
    EXPECT_TRUE(screen->iframeFocusMode());
    clock.advance(100ms);
    EXPECT_FALSE(screen->iframeFocusMode());
    EXPECT_TRUE(screen->controlsVisible());
    EXPECT_FALSE(screen->adStartedAt());
    (void)at;

    // The end message leaves the mode 1.2 s later; a start meanwhile keeps it.
    post(message("kodik_player_ad_start", "{}"));
    post(message("kodik_player_ad_end", "{}"));
    clock.advance(1100ms);
    EXPECT_TRUE(screen->iframeFocusMode());
    clock.advance(100ms);
    EXPECT_FALSE(screen->iframeFocusMode());
    EXPECT_TRUE(screen->closeButtonFocusable());
    post(message("kodik_player_ad_start", "{}"));
    post(message("kodik_player_ad_end", "{}"));
    clock.advance(600ms);
    post(message("kodik_player_ad_start", "{}"));
    clock.advance(2s);
    EXPECT_TRUE(screen->iframeFocusMode());
}

TEST_F(KodikPlaybackTest, ExternalLinksOnlyFromAReadyPage) {
    QStringList opened;
    quorvinel::setExternalUrlLauncherForTesting([&](const QUrl& url) {
        opened << url.toString();
        return true;
    });
    FakeKodikWebHost& page = ready();
    page.userActivations = 5;
    const QString link = message("quorvinel_kodik_external_url", R"({"url":" https://outside.invalid/a "})");
    screen->setPageReadyForTest(false);
    post(message("quorvinel_kodik_user_gesture", "{}"));
    post(link);
    settle();
    EXPECT_TRUE(opened.isEmpty());
    screen->setPageReadyForTest(true);
    post(link);
    settle();
    EXPECT_EQ(opened, QStringList{"https://outside.invalid/a"});
    // No recent gesture: only a link away from the player goes out.
    clock.advance(5s);
    post(message("quorvinel_kodik_external_url", R"({"url":"https://kodik-player.invalid/serial/77/hash/720p?uid=abc"})"));
    post(message("quorvinel_kodik_external_url", R"({"url":"not a uri ::"})"));
    post(message("quorvinel_kodik_external_url", R"("https://outside.invalid/b")"));
    settle();
    EXPECT_EQ(opened.size(), 1);
    quorvinel::setExternalUrlLauncherForTesting({});
}

// ---- progress ------------------------------------------------------------------------

TEST_F(KodikPlaybackTest, PollingEveryTwelveSecondsOnlySavesWhileThePageTalks) {
    FakeKodikWebHost& page = ready(playbackArguments(), false);
    EXPECT_TRUE(screen->pollTimerActive());
    page.calls.clear();
    clock.advance(100ms);
    EXPECT_EQ(page.scriptsWith("__kodikGetProgressState").size(), 1);  // the first poll, at once
    clock.advance(11900ms);
    EXPECT_EQ(page.scriptsWith("__kodikGetProgressState").size(), 1);
    clock.advance(100ms);
    settle();
    EXPECT_EQ(page.scriptsWith("__kodikGetProgressState").size(), 2);
    EXPECT_FALSE(methods().contains("get_time"));  // not without a query
    // An event within 15 s: the tick only saves the marks.
    post(message("kodik_player_time", "30"));
    page.calls.clear();
    clock.advance(12s);
    settle();
    EXPECT_TRUE(page.scriptsWith("__kodikGetProgressState").isEmpty());
    ASSERT_TRUE(storedEntry());
    EXPECT_EQ(storedEntry()->positionSeconds, 30);
    // A query asks the page for its time first, then reads the state 70 ms later.
    page.calls.clear();
    quorvinel::launch([this] { return screen->pollProgress(true); });
    clock.advance(69ms);
    EXPECT_EQ(methods(), QStringList{"get_time"});
    EXPECT_TRUE(page.scriptsWith("__kodikGetProgressState").isEmpty());
    clock.advance(1ms);
    EXPECT_EQ(page.scriptsWith("__kodikGetProgressState").size(), 1);
}

TEST_F(KodikPlaybackTest, ProgressReportsAndHolds) {
    const struct {
        const char* name;
        qint64 startPosition;
        std::chrono::milliseconds wait;
        const char* state;
        qint64 position;
        bool ended;
    } cases[] = {
        {"near zero under the resume hold", 600, 13s,
         R"({"time":2,"duration":1400,"episode":3,"season":1,"playing":true})", 600, false},
        {"past the hold", 600, 25s, R"({"time":2,"duration":1400,"episode":3,"season":1})", 2, false},
        {"a real time ends the hold", 600, 13s, R"({"time":4,"duration":1400,"episode":3,"season":1})", 4, false},
        {"under the pending switch", 600, 1s, R"({"time":1,"duration":1400,"episode":3,"season":1})", 600, false},
        {"29 s never ends", 0, 13s, R"({"time":28,"duration":29,"episode":3,"season":1})", 28, false},
        {"26 of 30 ends", 0, 13s, R"({"time":26,"duration":30,"episode":3,"season":1})", 26, true},
        {"25 of 30 does not", 0, 13s, R"({"time":25,"duration":30,"episode":3,"season":1})", 25, false},
        {"the page says ended", 0, 13s, R"({"time":5,"duration":29,"ended":"True","episode":3})", 5, true},
        {"another episode while switching", 600, 1s, R"({"time":50,"duration":1400,"episode":7,"season":1})", 600,
         false},
        {"time NaN", 0, 13s, R"({"time":"NaN","duration":1400,"episode":3})", 0, false},
    };
    for (const auto& c : cases) {
        KodikPlayerScreenArguments arguments = playbackArguments();
        arguments.startPositionSeconds = c.startPosition;
        ready(arguments, false);
        clock.advance(c.wait);
        pageState(c.state);
        poll(true);
        EXPECT_EQ(screen->positionSeconds(), c.position) << c.name;
        EXPECT_EQ(screen->ended(), c.ended) << c.name;
        EXPECT_EQ(screen->episode(), 3) << c.name;
        screen.reset();
        clock.advance(2s);
        runTask(progress().clearTitleProgress(50));
    }
}

TEST_F(KodikPlaybackTest, ReportsTheScreenDoesNotTake) {
    const struct {
        const char* name;
        const char* state;
        bool query;
    } cases[] = {
        {"restore pending", R"({"restorePending":"true","time":40,"episode":3})", false},
        {"a title that is no text", R"({"time":40,"episode":3,"translationTitle":7})", true},
        {"not an object", R"([40])", true},
        {"not json", R"(time 40)", true},
    };
    for (const auto& c : cases) {
        ready();
        pageState(c.state);
        const int before = changeEvents;
        poll(c.query);
        EXPECT_EQ(screen->positionSeconds(), 0) << c.name;
        EXPECT_EQ(changeEvents, before) << c.name;
        screen.reset();
        clock.advance(2s);
        runTask(progress().clearTitleProgress(50));
    }
}

TEST_F(KodikPlaybackTest, LockedVoiceOverKeepsItsPlaylist) {
    ready();
    // Episode 40 is no episode of voice-over 610: back to the current item, nothing saved.
    pageState(R"({"time":300,"duration":1400,"episode":40,"season":1,"translationId":611})");
    poll(true);
    EXPECT_EQ(screen->episode(), 1);  // the current item's first number
    EXPECT_EQ(screen->season(), 1);
    EXPECT_EQ(screen->positionSeconds(), 0);
    EXPECT_FALSE(storedEntry());
    // Another voice-over's report of an own episode keeps the locked one.
    pageState(R"({"time":300,"duration":1400,"episode":4,"season":1,"translationId":611,"translationTitle":"X"})");
    poll(true);
    EXPECT_EQ(screen->episode(), 4);
    EXPECT_EQ(screen->translationId(), 610);
    EXPECT_EQ(screen->translationTitle(), "Studio");
    ASSERT_TRUE(storedEntry());
    EXPECT_EQ(storedEntry()->translationId, 610);
    EXPECT_EQ(storedEntry()->positionSeconds, 300);
}

TEST_F(KodikPlaybackTest, SavesAreDedupedButAQuerySavesAgain) {
    ready();
    const char* state = R"({"time":120,"duration":1400,"episode":3,"season":1,"playing":true,"volume":0.8})";
    pageState(state);
    const int before = changeEvents;
    poll(false);
    const int once = changeEvents;
    EXPECT_GT(once, before);
    poll(false);
    EXPECT_EQ(changeEvents, once);
    poll(true);
    EXPECT_GT(changeEvents, once);
    EXPECT_EQ(screen->lastSaved().position, 120);
    EXPECT_EQ(screen->lastSaved().episode, 3);
    EXPECT_NEAR(screen->volume(), 0.8, 1e-9);
    // Nothing to save at all: no episode, no voice-over, no snapshot, under 3 s.
    KodikPlayerScreenArguments bare;
    bare.playerUrl = "https://kodik-player.invalid/serial/77/hash/720p";
    bare.animeId = 50;
    screen.reset();
    clock.advance(2s);
    runTask(progress().clearTitleProgress(50));
    ready(bare);
    pageState(R"({"time":1})");
    const int quiet = changeEvents;
    poll(true);
    EXPECT_EQ(changeEvents, quiet);
}

TEST_F(KodikPlaybackTest, MutedReportsWithinTheUnmuteWindow) {
    ready(playbackArguments(), false);
    host->calls.clear();
    pageState(R"({"time":10,"episode":3,"muted":true,"volume":0})");
    poll(true);
    EXPECT_EQ(screen->volume(), 1.0);
    clock.advance(1s);
    EXPECT_TRUE(methods().contains("unmute"));
    clock.advance(8s);
    poll(true);
    EXPECT_EQ(screen->volume(), 0);
}

TEST_F(KodikPlaybackTest, PlayingIsInferredWithinItsWindows) {
    ready();
    screen->setMarksForTest(20, 1400);
    const struct {
        std::chrono::milliseconds sinceReport;
        std::optional<std::chrono::milliseconds> sinceIntent;
        qint64 seconds;
        bool playing;
    } cases[] = {
        {4200ms, {}, 15, true},   // grew on a report 4.2 s ago
        {4300ms, {}, 15, false},  // too old
        {1000ms, {}, 10, false},  // did not grow
        {9000ms, 6500ms, 15, true},
        {9000ms, 6600ms, 15, false},
        {9000ms, {}, 21, true},  // beyond the position mark
        {9000ms, {}, 2, false},
    };
    for (const auto& c : cases) {
        screen->markPlayIntent(false);
        screen->noteReportedTime(10);
        if (c.sinceIntent) {
            clock.advance(c.sinceReport - *c.sinceIntent);
            screen->markPlayIntent(true);
            clock.advance(*c.sinceIntent);
        } else {
            clock.advance(c.sinceReport);
        }
        EXPECT_EQ(screen->inferPlaying(false, c.seconds, false), c.playing)
            << c.sinceReport.count() << " " << c.seconds;
        EXPECT_FALSE(screen->inferPlaying(true, c.seconds, true));
    }
}

TEST_F(KodikPlaybackTest, ShortEntriesKeepTheStoredPosition) {
    ready();
    KodikWatchProgress old = progressEntry(3, 900, 1400);
    old.screenshotUrl = "https://shots.invalid/3.jpg";
    screen->setTitleProgressForTest({progressEntry(5, 100, 1400), old});
    KodikWatchProgress brief = progressEntry(3, 2, 0);
    brief.updatedAt = 1'800'000'000;
    screen->mergeProgressEntry(brief);
    ASSERT_EQ(screen->titleProgress().size(), 2);
    const KodikWatchProgress& merged = screen->titleProgress().first();  // newest first
    EXPECT_EQ(merged.episode, 3);
    EXPECT_EQ(merged.positionSeconds, 900);
    EXPECT_EQ(merged.durationSeconds, 1400);
    EXPECT_EQ(merged.screenshotUrl, "https://shots.invalid/3.jpg");
    // A real position replaces; a new episode is added.
    screen->mergeProgressEntry(progressEntry(3, 950, 1400));
    screen->mergeProgressEntry(progressEntry(9, 40, 1400));
    EXPECT_EQ(screen->titleProgress().size(), 3);
    // The snapshot of a playlist item: the live marks, else its stored entry.
    screen->setMarksForTest(123, 1400);
    EXPECT_EQ(screen->progressSnapshot(itemOf(1, 1, 6))->positionSeconds, 123);
    EXPECT_EQ(screen->progressSnapshot(itemOf(1, 9, 12))->positionSeconds, 40);
    EXPECT_FALSE(screen->progressSnapshot(itemOf(2, 1)));
}

TEST_F(KodikPlaybackTest, FlushWaitsAtMostItsLimit) {
    FakeKodikWebHost& page = ready();
    page.reply("__kodikApiCommand", FakeKodikWebHost::Reply::never());
    page.reply("__kodikGetProgressState", FakeKodikWebHost::Reply::never());
    bool done = false;
    quorvinel::launch([this, &done]() -> Task<void> {
        co_await screen->flushProgress();
        done = true;
    });
    // A second flush meanwhile is the same one.
    Task<void> again = screen->flushProgress();
    // Its page calls give up after 850 ms each; the flush itself at 2.1 s.
    clock.advance(1700ms);
    EXPECT_FALSE(done);
    clock.advance(400ms);
    EXPECT_TRUE(done);
    EXPECT_TRUE(again.isReady());
    EXPECT_EQ(page.scriptsWith("get_time").size(), 1);
}

// ---- switching ---------------------------------------------------------------------

TEST_F(KodikPlaybackTest, PlaylistOrderAndPicks) {
    ready();
    QStringList keys;
    for (const KodikPlaylistItem& item : screen->playlistEpisodes()) keys << KodikPlayerScreenState::playlistItemKey(item);
    EXPECT_EQ(keys, (QStringList{"1:1", "1:9", "2:1", "2:2"}));
    EXPECT_EQ(screen->playlistEntryFor(10, 1), itemOf(1, 9, 12));
    EXPECT_EQ(screen->playlistEntryFor(1, 2), itemOf(2, 1));
    EXPECT_EQ(screen->playlistEntryFor(1, std::nullopt), itemOf(1, 1, 6));
    EXPECT_FALSE(screen->playlistEntryFor(7, 1));
    EXPECT_FALSE(screen->playlistEntryFor(0, 1));
    EXPECT_EQ(screen->currentPlaylistEntry(), itemOf(1, 1, 6));
}

TEST_F(KodikPlaybackTest, ThePendingSwitchShieldsTwelveSeconds) {
    ready(playbackArguments(), false);
    ASSERT_TRUE(screen->pendingSwitch());
    screen->setMarksForTest(600, 1400);
    EXPECT_TRUE(screen->consumePendingEpisodeSwitch(7, 50, 1));   // not the target
    EXPECT_TRUE(screen->consumePendingEpisodeSwitch(3, 50, 2));   // another season
    EXPECT_FALSE(screen->consumePendingEpisodeSwitch(0, 50, 1));  // no episode
    EXPECT_FALSE(screen->consumePendingEpisodeSwitch(3, 1, 1));   // the target at 1 s: kept
    EXPECT_TRUE(screen->pendingSwitch());
    EXPECT_FALSE(screen->consumePendingEpisodeSwitch(3, 3, std::nullopt));  // at 3 s: dropped
    EXPECT_FALSE(screen->pendingSwitch());
    screen->setPendingEpisodeSwitch(itemOf(1, 9, 12));
    clock.advance(11900ms);
    EXPECT_TRUE(screen->matchesPendingEpisodeSwitch(10, std::nullopt));
    clock.advance(200ms);
    EXPECT_FALSE(screen->matchesPendingEpisodeSwitch(10, std::nullopt));
    EXPECT_FALSE(screen->consumePendingEpisodeSwitch(7, 50, 1));
}

TEST_F(KodikPlaybackTest, SwitchTimelines) {
    const struct {
        const char* name;
        FakeKodikWebHost::Reply load;
        std::optional<KodikWatchProgress> progress;
        QStringList expected;  // "method@ms" or "method:seconds@ms"
    } cases[] = {
        {"loaded in place", FakeKodikWebHost::Reply::of(true), {}, {"seek:0@700", "play@700"}},
        {"no in-place load", FakeKodikWebHost::Reply::of(false), {},
         {"change_episode@700", "seek:0@1220", "play@1220"}},
        {"resumes with a second seek", FakeKodikWebHost::Reply::of(true), progressEntry(10, 300, 1400),
         {"seek:300@700", "play@700", "seek:300@1550", "play@1550"}},
        {"a completed target starts at 0", FakeKodikWebHost::Reply::of(true), progressEntry(10, 1390, 1400),
         {"seek:0@700", "play@700"}},
    };
    for (const auto& c : cases) {
        FakeKodikWebHost& page = ready();
        if (c.progress) screen->setTitleProgressForTest({*c.progress});
        page.replyOnce("__kodikLoadEpisode", c.load);
        const auto start = quorvinel::clock::steadyNow();
        quorvinel::launch([this] { return screen->playPlaylistEpisode(itemOf(1, 9, 12)); });
        EXPECT_TRUE(screen->switching()) << c.name;
        EXPECT_EQ(screen->episode(), c.progress ? 10 : 9) << c.name;
        clock.advance(3s);
        EXPECT_FALSE(screen->switching()) << c.name;
        QStringList sent;
        for (const Sent& s : commands(start)) {
            if (s.method == "unmute" || s.method == "volume" || s.method == "get_time") continue;
            const QString seconds = s.arguments.contains("seconds")
                                        ? u':' + QString::number(s.arguments["seconds"].toInteger())
                                        : QString();
            sent << s.method + seconds + u'@' + QString::number(s.atMs);
        }
        EXPECT_EQ(sent, c.expected) << c.name << ": " << sent.join(" ").toStdString();
        const QStringList loads = page.scriptsWith("__kodikLoadEpisode");
        ASSERT_EQ(loads.size(), 1) << c.name;
        EXPECT_TRUE(loads[0].contains(c.progress && c.progress->positionSeconds == 300 ? "\"seconds\":300"
                                                                                       : "\"seconds\":0"))
            << loads[0].toStdString();
        if (c.progress && c.progress->positionSeconds == 1390) {
            for (const KodikWatchProgress& entry : screen->titleProgress()) {
                EXPECT_NE(entry.positionSeconds, 1390) << c.name;  // forgotten
            }
        }
        screen.reset();
        clock.advance(20s);
        runTask(progress().clearTitleProgress(50));
    }
}

TEST_F(KodikPlaybackTest, SwitchChecksReloadAPageThatDidNotMove) {
    FakeKodikWebHost& page = ready();
    quorvinel::launch([this] { return screen->playPlaylistEpisode(itemOf(1, 9, 12)); });
    clock.advance(6900ms);
    EXPECT_EQ(page.scriptsWith("__kodikLoadEpisode").size(), 1);
    clock.advance(100ms);
    ASSERT_EQ(page.scriptsWith("__kodikLoadEpisode").size(), 2);
    EXPECT_TRUE(page.scriptsWith("__kodikLoadEpisode")[1].contains("\"forceReload\":true"));
    // The page moves: the 16 s check leaves it.
    post(message("kodik_player_current_episode", R"({"episode":9,"season":1})"));
    post(message("kodik_player_duration_update", "1400"));
    post(message("kodik_player_time", "5"));
    clock.advance(10s);
    EXPECT_EQ(page.scriptsWith("__kodikLoadEpisode").size(), 2);

    // A later switch silences the checks of an earlier one.
    quorvinel::launch([this] { return screen->playPlaylistEpisode(itemOf(2, 1)); });
    clock.advance(3s);
    quorvinel::launch([this] { return screen->playPlaylistEpisode(itemOf(2, 2)); });
    clock.advance(5s);
    const qsizetype loads = page.scriptsWith("__kodikLoadEpisode").size();
    clock.advance(1s);  // the first one's 7 s mark
    EXPECT_EQ(page.scriptsWith("__kodikLoadEpisode").size(), loads);
}

TEST_F(KodikPlaybackTest, PlayingTheCurrentItemOnlyWakesTheOverlay) {
    FakeKodikWebHost& page = ready();
    quorvinel::launch([this] { return screen->playPlaylistEpisode(itemOf(1, 1, 6)); });
    clock.advance(2s);
    EXPECT_TRUE(page.scriptsWith("__kodikLoadEpisode").isEmpty());
    EXPECT_TRUE(screen->controlsVisible());
}

TEST_F(KodikPlaybackTest, AutoNextAfterAnEndedEpisode) {
    FakeKodikWebHost& page = ready();
    post(message("kodik_player_duration_update", "1400"));
    post(message("kodik_player_video_ended", "{}"));
    EXPECT_EQ(screen->endedKey(), "1:3");
    clock.advance(640ms);
    EXPECT_TRUE(page.scriptsWith("__kodikLoadEpisode").isEmpty());
    // A repeated ended report arms no second timer.
    post(message("kodik_player_video_ended", "{}"));
    clock.advance(10ms);
    ASSERT_EQ(page.scriptsWith("__kodikLoadEpisode").size(), 1);
    EXPECT_TRUE(page.scriptsWith("__kodikLoadEpisode")[0].contains("\"episode\":9"));
    const auto start = quorvinel::clock::steadyNow();
    clock.advance(3s);
    EXPECT_EQ(screen->episode(), 9);
    QStringList sent;
    for (const Sent& s : commands(start)) {
        if (s.method == "seek" || s.method == "play") sent << s.method + u'@' + QString::number(s.atMs);
    }
    EXPECT_EQ(sent, QStringList{"play@820"});  // from auto-next no seek to 0

    // The last item ends: no timer, the key is kept.
    screen.reset();
    clock.advance(20s);
    KodikPlayerScreenArguments last = playbackArguments();
    last.episode = 2;
    last.season = 2;
    FakeKodikWebHost& lastPage = ready(last);
    post(message("kodik_player_video_ended", "{}"));
    EXPECT_EQ(screen->endedKey(), "2:2");
    clock.advance(2s);
    EXPECT_TRUE(lastPage.scriptsWith("__kodikLoadEpisode").isEmpty());
}

TEST_F(KodikPlaybackTest, AutoNextSwitchedOnAfterTheEnd) {
    FakeKodikWebHost& page = ready();
    runTask(screen->setPlaylistAutoNext(false));
    post(message("kodik_player_video_ended", "{}"));
    clock.advance(2s);
    EXPECT_TRUE(page.scriptsWith("__kodikLoadEpisode").isEmpty());
    runTask(screen->setPlaylistAutoNext(true));
    EXPECT_EQ(prefs()->getBool("kodik_playlist_auto_next_v1"), true);
    clock.advance(640ms);
    EXPECT_TRUE(page.scriptsWith("__kodikLoadEpisode").isEmpty());
    clock.advance(10ms);
    EXPECT_EQ(page.scriptsWith("__kodikLoadEpisode").size(), 1);
}

TEST_F(KodikPlaybackTest, PlaybackRateIsSentAgainAfterASwitch) {
    for (const double rate : {1.0, 1.25}) {
        ready();
        runTask(screen->setPlaybackRate(rate));
        host->calls.clear();
        const auto start = quorvinel::clock::steadyNow();
        screen->reapplyPlaybackRate();
        clock.advance(3s);
        QStringList sent;
        for (const Sent& s : commands(start)) {
            if (s.method == "speed") sent << QString::number(s.arguments["speed"].toDouble()) + u'@' + QString::number(s.atMs);
        }
        EXPECT_EQ(sent, rate == 1.0 ? QStringList{} : (QStringList{"1.25@850", "1.25@1900"})) << rate;
        screen.reset();
        clock.advance(2s);
    }
}

TEST_F(KodikPlaybackTest, SteppingThroughThePlaylist) {
    FakeKodikWebHost& page = ready();
    // From episode 4 (origin) one back is still the item 1-6: only the overlay.
    quorvinel::launch([this] { return screen->playAdjacentEpisode(1); });
    clock.advance(3s);
    EXPECT_EQ(screen->season(), 1);
    EXPECT_EQ(screen->episode(), 9);
    quorvinel::launch([this] { return screen->playAdjacentEpisode(1, 9, 1); });
    clock.advance(3s);
    EXPECT_EQ(screen->season(), 2);
    EXPECT_EQ(screen->episode(), 1);
    const qsizetype loads = page.scriptsWith("__kodikLoadEpisode").size();
    quorvinel::launch([this] { return screen->playAdjacentEpisode(5); });  // past the end
    clock.advance(3s);
    EXPECT_EQ(page.scriptsWith("__kodikLoadEpisode").size(), loads);

    // Without a playlist: numbers, "change_episode" of the season.
    screen.reset();
    clock.advance(20s);
    KodikPlayerScreenArguments plain = playbackArguments();
    plain.translation.reset();
    plain.lockTranslation = false;
    ready(plain);
    quorvinel::launch([this] { return screen->playAdjacentEpisode(-1); });
    clock.advance(1s);
    ASSERT_FALSE(commands().isEmpty());
    EXPECT_EQ(commands()[0].method, "change_episode");
    EXPECT_EQ(commands()[0].arguments["episode"].toInt(), 2);
    EXPECT_EQ(commands()[0].arguments["season"].toInt(), 1);
    EXPECT_TRUE(commands()[0].arguments["without_reload"].toBool());
    quorvinel::launch([this] { return screen->playAdjacentEpisode(-5); });
    clock.advance(1s);
    EXPECT_EQ(screen->episode(), 2);
}

// A list that is laid out after a while, then scrolls.
class FakeScrollView final : public quorvinel::KodikPlaylistScrollView {
public:
    bool ready = false;
    double max = 2000;
    double viewport = 400;
    double at = 0;
    QStringList steps;
    bool ensureRowVisible(const QString&, double, std::chrono::milliseconds) override { return false; }
    bool attached() const override { return ready; }
    double maxScrollExtent() const override { return max; }
    double viewportExtent() const override { return viewport; }
    double offset() const override { return at; }
    void jumpTo(double offset) override {
        at = offset;
        steps << "jump " + QString::number(offset);
    }
    void animateTo(double offset, std::chrono::milliseconds, std::function<void()> done) override {
        at = offset;
        steps << "animate " + QString::number(offset);
        done();
    }
};

TEST_F(KodikPlaybackTest, ScrollingTheListToTheCurrentItem) {
    const struct {
        int index;
        bool tv;
        double viewport, max, target;
    } cases[] = {
        {0, false, 400, 2000, 0},
        {10, false, 400, 2000, 10 * 71 - 336 * 0.38},
        {10, true, 400, 2000, 10 * 87 - 322 * 0.38},
        {100, false, 400, 2000, 2000},
        {100, false, 400, NAN, 100 * 71 - 336 * 0.38},
        {3, false, NAN, 2000, 3 * 71 + 64 * 0.38},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(quorvinel::kodikPlaylistScrollTarget(c.index, c.tv, c.viewport, c.max), c.target, 1e-9) << c.index;
    }
    ready();
    FakeScrollView view;
    screen->setPlaylistScrollView(&view);
    post(message("kodik_player_current_episode", R"({"episode":1,"season":2})"));
    clock.advance(200ms);
    EXPECT_TRUE(view.steps.isEmpty());  // not laid out yet: tried again
    view.ready = true;
    clock.advance(100ms);
    ASSERT_FALSE(view.steps.isEmpty());
    EXPECT_EQ(view.steps[0], "animate 14.32");  // row 2 at 0.38 of the viewport
    screen->setPlaylistScrollView(nullptr);
}

// The list is put at the current item at once when the screen opens; waking
// the controls scrolls it only while it is open.
TEST_F(KodikPlaybackTest, TheOpeningScrollJumpsAndAClosedListStaysPut) {
    FakeScrollView view;
    view.ready = true;
    view.at = 500;
    screen = std::make_unique<PlaybackScreen>(playbackArguments());
    screen->setPlatform(&platform);
    screen->setPlaylistScrollView(&view);
    screen->mount(false);
    screen->firstFrame();
    clock.advance(0ms);
    host = platform.hosts.back();
    settle();
    clock.advance(1s);
    ASSERT_FALSE(view.steps.isEmpty());
    for (const QString& step : view.steps) EXPECT_TRUE(step.startsWith(QLatin1String("jump"))) << step.toStdString();

    for (const bool open : {false, true}) {
        screen->setEpisodeListOpenForTest(open);
        clock.advance(6s);
        ASSERT_FALSE(screen->controlsVisible());
        view.at = 500;
        view.steps.clear();
        screen->applyOverlayMode();
        clock.advance(1s);
        EXPECT_EQ(!view.steps.isEmpty(), open) << view.steps.join(", ").toStdString();
    }
    screen->setPlaylistScrollView(nullptr);
}

// ---- commands ----------------------------------------------------------------------

TEST_F(KodikPlaybackTest, RelativeSeeksGatherIntoOne) {
    for (const bool tv : {false, true}) {
        ready();
        screen->setTv(tv);
        screen->setMarksForTest(40, 1400);
        screen->setPlayingForTest(true);
        const auto start = quorvinel::clock::steadyNow();
        QStringList badges;
        for (int press = 0; press < 3; ++press) {
            screen->seekBy(10);
            badges << screen->seekBadgeText();
            clock.advance(100ms);
        }
        EXPECT_EQ(badges, (QStringList{"+10", "+20", "+30"}));
        EXPECT_EQ(screen->positionSeconds(), 70);
        clock.advance(1s);
        QStringList sent;
        for (const Sent& s : commands(start)) {
            if (s.method == "get_time") continue;
            const QString seconds = s.arguments.contains("seconds")
                                        ? u':' + QString::number(s.arguments["seconds"].toInteger())
                                        : QString();
            sent << s.method + seconds + u'@' + QString::number(s.atMs);
        }
        const QStringList expected = tv ? QStringList{"seek:70@340", "play@470"}
                                        : QStringList{"pause@0", "seek:70@850", "play@980"};
        EXPECT_EQ(sent, expected) << tv << ": " << sent.join(" ").toStdString();
        EXPECT_TRUE(screen->seekBadgeText().isEmpty());
        screen.reset();
        clock.advance(2s);
    }
}

TEST_F(KodikPlaybackTest, SeekTargets) {
    const struct {
        qint64 position, duration, step, target;
    } cases[] = {{4, 100, -10, 0}, {95, 100, 10, 99}, {86'395, 0, 10, 86'400}, {50, 1, 30, 80}};
    ready();
    for (const auto& c : cases) {
        screen->cancelPendingRelativeSeek();
        screen->setMarksForTest(c.position, c.duration);
        screen->seekBy(c.step);
        EXPECT_EQ(screen->pendingSeekTarget(), c.target) << c.position << " " << c.step;
    }
    // A step of 0 does nothing at all.
    screen->cancelPendingRelativeSeek();
    int rebuilds = 0;
    QObject::connect(screen.get(), &KodikPlayerScreenState::changed, [&] { ++rebuilds; });
    screen->seekBy(0);
    EXPECT_EQ(rebuilds, 0);
    EXPECT_FALSE(screen->pendingSeekTarget());

    const struct {
        double percent;
        qint64 duration, target;
    } percents[] = {{150, 200, 199}, {50, 200, 100}, {-5, 200, 0}, {33.3, 7, 2}};
    for (const auto& c : percents) {
        screen->setMarksForTest(10, c.duration);
        runTask(screen->seekToPercent(c.percent));
        EXPECT_EQ(screen->positionSeconds(), c.target) << c.percent;
    }
    screen->setMarksForTest(10, 1);
    host->calls.clear();
    runTask(screen->seekToPercent(50));
    EXPECT_EQ(screen->positionSeconds(), 10);
    EXPECT_TRUE(commands().isEmpty());
    for (const auto& [duration, target] : std::vector<std::pair<qint64, qint64>>{{100, 97}, {0, 10}}) {
        screen->setMarksForTest(10, duration);
        runTask(screen->seekNearEnd());
        EXPECT_EQ(screen->positionSeconds(), target) << duration;
    }
}

TEST_F(KodikPlaybackTest, AnAbsoluteSeekCancelsAGathering) {
    ready();
    screen->setMarksForTest(40, 1400);
    screen->seekBy(10);
    clock.advance(100ms);
    quorvinel::launch([this] { return screen->seekTo(200); });
    clock.advance(2s);
    QStringList seeks;
    for (const Sent& s : commands()) {
        if (s.method == "seek") seeks << QString::number(s.arguments["seconds"].toInteger());
    }
    EXPECT_EQ(seeks, QStringList{"200"});
}

TEST_F(KodikPlaybackTest, TogglingPlay) {
    ready();
    const auto toggle = [this] {
        quorvinel::launch([this] { return screen->togglePlay(); });
        clock.advance(0ms);
    };
    // Twice within 6.5 s before the page said anything: play, then pause.
    toggle();
    EXPECT_TRUE(screen->playing());
    clock.advance(1s);
    toggle();
    EXPECT_FALSE(screen->playing());
    EXPECT_EQ(methods().count("toggle_play"), 2);
    // An ended video starts again.
    clock.advance(10s);
    screen->setPlayingForTest(false, true);
    toggle();
    EXPECT_TRUE(screen->playing());
    EXPECT_FALSE(screen->ended());
    // The page is asked for its time 180 ms later.
    host->calls.clear();
    quorvinel::launch([this] { return screen->togglePlay(); });
    clock.advance(179ms);
    EXPECT_FALSE(methods().contains("get_time"));
    clock.advance(1ms);
    EXPECT_TRUE(methods().contains("get_time"));
}

TEST_F(KodikPlaybackTest, VolumeSpeedAndMute) {
    ready();
    const struct {
        double volume, stored, lastAudible;
    } volumes[] = {{1.7, 1.0, 1.0}, {0.4, 0.4, 0.4}, {-0.2, 0.0, 0.4}};
    for (const auto& c : volumes) {
        host->calls.clear();
        runTask(screen->setVolume(c.volume));
        EXPECT_EQ(screen->volume(), c.stored) << c.volume;
        EXPECT_EQ(screen->lastAudibleVolume(), c.lastAudible) << c.volume;
        ASSERT_EQ(commands().size(), 1);
        EXPECT_EQ(commands()[0].arguments["volume"].toDouble(), c.stored);
    }
    EXPECT_FALSE(screen->unmuteWindowEnd());
    runTask(screen->toggleMute());
    EXPECT_EQ(screen->volume(), 0.4);
    runTask(screen->toggleMute());
    EXPECT_EQ(screen->volume(), 0.0);
    EXPECT_EQ(screen->lastAudibleVolume(), 0.4);

    for (const auto& [speed, stored] : std::vector<std::pair<double, double>>{{3, 2.0}, {0.1, 0.25}, {1.5, 1.5}}) {
        host->calls.clear();
        runTask(screen->setPlaybackRate(speed));
        EXPECT_EQ(screen->playbackRate(), stored);
        ASSERT_EQ(commands().size(), 1);
        EXPECT_EQ(commands()[0].arguments["speed"].toDouble(), stored);
    }
    // A dismissed sheet changes nothing.
    Task<void> sheet = screen->openSpeedSheet();
    EXPECT_EQ(screen->sheet(), "speed");
    screen->closeSheet(QVariant());
    runTask(sheet);
    EXPECT_EQ(screen->playbackRate(), 1.5);
}

TEST_F(KodikPlaybackTest, QualityCarriesTheReportedEpisodeAndHoldsThePosition) {
    FakeKodikWebHost& page = ready();
    post(message("kodik_player_current_episode", R"({"episode":5,"season":1})"));
    post(message("kodik_player_time", "300"));
    runTask(screen->setPlaybackRate(1.25));
    page.calls.clear();
    page.reply("__kodikSetQuality", FakeKodikWebHost::Reply::of(true, 5s));  // no time limit
    bool done = false;
    quorvinel::launch([this, &done]() -> Task<void> {
        co_await screen->applyQuality(" 480p ");
        done = true;
    });
    clock.advance(4s);
    EXPECT_FALSE(done);
    clock.advance(1s);
    EXPECT_TRUE(done);
    const QStringList scripts = page.scriptsWith("__kodikSetQuality(");
    ASSERT_EQ(scripts.size(), 1);
    EXPECT_TRUE(scripts[0].contains(R"({"quality":"480p","seconds":300,"episode":5,"season":1})"))
        << scripts[0].toStdString();
    EXPECT_EQ(screen->chosenQualityLabel(), "480p");
    ASSERT_TRUE(screen->positionHoldEnd());
    EXPECT_EQ(*screen->positionHoldEnd() - quorvinel::clock::steadyNow(), 12s);
    // The speed again, and the page's state read at 0.9 s and 2.2 s.
    page.calls.clear();
    clock.advance(16s);  // the page's last event is old: the polls read the state
    QStringList speeds;
    for (const Sent& s : commands()) {
        if (s.method == "speed") speeds << QString::number(s.arguments["speed"].toDouble());
    }
    EXPECT_EQ(speeds, (QStringList{"1.25", "1.25"}));
}

TEST_F(KodikPlaybackTest, QualityPollsAfterwards) {
    FakeKodikWebHost& page = ready();
    runTask(screen->applyQuality("720p"));
    page.calls.clear();
    const auto start = quorvinel::clock::steadyNow();
    clock.advance(3s);
    QList<qint64> reads;
    for (const FakeKodikWebHost::Call& call : page.calls) {
        if (call.script.contains("__kodikGetProgressState")) {
            reads << std::chrono::duration_cast<std::chrono::milliseconds>(call.at - start).count();
        }
    }
    EXPECT_EQ(reads, (QList<qint64>{970, 2270}));  // each poll reads 70 ms after it starts
}

}  // namespace
