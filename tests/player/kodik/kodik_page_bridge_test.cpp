#include "kodik_test_support.h"

#include "core/progress/progress_test_support.h"
#include "player/kodik/kodik_resume_entry.h"
#include "player/kodik/screen/kodik_player_screen_state.h"
#include "support/fake_kodik_web_host.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

using namespace std::chrono_literals;
using quorvinel::Json;
using quorvinel::KodikPlayerScreenArguments;
using quorvinel::KodikPlayerScreenState;
using quorvinel::KodikPlaylistItem;
using quorvinel::KodikWatchProgress;
using quorvinel::KodikWatchProgressStore;
using quorvinel::KodikWebHost;
using quorvinel::parseJson;
using quorvinel::Task;
using quorvinel::test::entry;
using quorvinel::test::FakeKodikWebHost;
using quorvinel::test::runTask;
using quorvinel::test::testTranslation;

namespace {

using Reply = FakeKodikWebHost::Reply;
using Store = KodikWatchProgressStore;

// The screen state with its page preparation recorded and its flags at hand.
class TestScreen : public KodikPlayerScreenState {
public:
    using KodikPlayerScreenState::KodikPlayerScreenState;

    struct Prepared {
        QString html;
        QString playerUrl;
    };
    QList<Prepared> prepared;

    void setPageFailed(bool on) { pageFailed_ = on; }
    void setTornDown(bool on) { tornDown_ = on; }
    void setPlayIntent(bool on) { playIntent_ = on; }
    void setLastPageHotkeySequence(double sequence) { lastPageHotkeySequence_ = sequence; }
    void noteHotkey(QString action) { nativeHotkey_ = {std::move(action), "1", quorvinel::clock::steadyNow()}; }
    void setInitialResumeApplied(bool on) { initialResumeApplied_ = on; }
    void setLastAudibleVolume(double volume) { lastAudibleVolume_ = volume; }
    void setVolumeRaw(double volume) { volume_ = volume; }

protected:
    Task<void> prepareWindowsWebView(QString pageHtml, QString playerUrl) override {
        prepared.append({pageHtml, playerUrl});
        co_return;
    }
};

KodikPlayerScreenArguments lockedArguments() {
    KodikPlayerScreenArguments arguments;
    arguments.playerUrl = "https://kodik-player.invalid/serial/77/hash/720p?uid=abc";
    arguments.animeId = 50;
    arguments.lockTranslation = true;
    arguments.translation = testTranslation();
    arguments.translationId = 610;
    arguments.translationTitle = "Studio";
    arguments.episode = 3;
    arguments.season = 1;
    return arguments;
}

// The JSON argument list of the first call of `function` in `script`.
Json argumentsOf(const QString& script, const QString& function) {
    const QString call = function + "(";
    const qsizetype start = script.lastIndexOf(call);
    const qsizetype end = script.lastIndexOf(");");
    if (start < 0 || end < start) return nullptr;
    return parseJson("[" + script.mid(start + call.size(), end - start - call.size()) + "]");
}

class KodikPageBridgeTest : public quorvinel::test::ProgressStoreTest {
protected:
    void SetUp() override {
        ProgressStoreTest::SetUp();
        quorvinel::test::useTestKodikSettings();
        host = std::make_unique<FakeKodikWebHost>();
    }
    void TearDown() override {
        screen.reset();
        host.reset();
        QCoreApplication::processEvents();
        ProgressStoreTest::TearDown();
    }

    TestScreen& open(KodikPlayerScreenArguments arguments = lockedArguments(), bool withHost = true) {
        screen = std::make_unique<TestScreen>(std::move(arguments));
        if (withHost) screen->setWebHost(host.get());
        return *screen;
    }

    // Milliseconds since the test started of the app clock.
    qint64 msAt(std::chrono::steady_clock::time_point at) const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(at - started).count();
    }
    void advance(std::chrono::milliseconds step) { clock.advance(step); }

    const std::chrono::steady_clock::time_point started = quorvinel::clock::steadyNow();
    std::unique_ptr<FakeKodikWebHost> host;
    std::unique_ptr<TestScreen> screen;
};

// ---- the web host ----------------------------------------------------------

using KodikPageBridgeHost = KodikPageBridgeTest;

TEST_F(KodikPageBridgeHost, RepliesRaceTheTimeLimit) {
    struct Case {
        Reply reply;
        std::optional<std::chrono::milliseconds> limit;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {Reply::of(QString("x"), 849ms), 850ms, QString("\"x\"")},
        {Reply::of(QString("x"), 851ms), 850ms, std::nullopt},
        {Reply::of(true, 649ms), 650ms, QString("true")},
        {Reply::of(true, 651ms), 650ms, std::nullopt},
        {Reply::of(QString("x"), 30s), std::nullopt, QString("\"x\"")},  // no limit: it waits
        {Reply::never(), 850ms, std::nullopt},
    };
    for (const Case& c : cases) {
        host->reply("probe", c.reply);
        Task<std::optional<QVariant>> result = host->runScript("probe();", c.limit);
        advance(40s);
        ASSERT_TRUE(result.isReady());
        const std::optional<QVariant> value = result.result();
        EXPECT_EQ(value ? std::optional<QString>(value->toString()) : std::nullopt, c.expected);
        EXPECT_EQ(host->pendingScripts(), 0);
        advance(40s);  // a late answer changes nothing
        host = std::make_unique<FakeKodikWebHost>();
    }
}

TEST_F(KodikPageBridgeHost, ScriptErrorsFail) {
    host->reply("boom", Reply::failing("TypeError: x is undefined"));
    EXPECT_THROW(runTask(host->runScript("boom()", 850ms)), quorvinel::KodikScriptException);
}

TEST_F(KodikPageBridgeHost, CallsWithoutLimitEndWhenThePageGoes) {
    host->defaultReply = Reply::never();
    auto reload = host->runScript("a()", std::nullopt);
    auto navigation = host->runScript("b()", std::nullopt);
    runTask(host->loadHtml("<p>", QUrl()));
    EXPECT_EQ(reload.result(), std::nullopt);
    auto crashed = host->runScript("c()", std::nullopt);
    auto limited = host->runScript("d()", 850ms);
    host->crash();
    EXPECT_EQ(crashed.result(), std::nullopt);
    EXPECT_EQ(limited.result(), std::nullopt);
    EXPECT_EQ(navigation.result(), std::nullopt);
    auto disposed = host->runScript("e()", std::nullopt);
    host.reset();
    EXPECT_EQ(runTask(disposed), std::nullopt);
}

TEST_F(KodikPageBridgeHost, ResultsAsJsonText) {
    QVariantMap map;
    map["b"] = 1;
    map["a"] = QVariant();
    const std::pair<QVariant, const char*> cases[] = {
        {QVariant(), "null"},
        {QString("a\"b"), R"("a\"b")"},
        {true, "true"},
        {3.0, "3"},
        {0.5, "0.5"},
        {qint64(7), "7"},
        {QVariantList{1, "x"}, R"([1,"x"])"},
        {map, R"({"a":null,"b":1})"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(KodikWebHost::scriptResultText(value), text) << text;
}

// ---- reading script results --------------------------------------------------

using KodikPageBridgeUnwrap = KodikPageBridgeTest;

TEST_F(KodikPageBridgeUnwrap, Table) {
    QVariantMap map;
    map["a"] = 1;
    const std::pair<std::optional<QVariant>, std::optional<QString>> cases[] = {
        {std::nullopt, std::nullopt},
        {QVariant(), std::nullopt},
        {QString(""), std::nullopt},
        {QString("  null "), std::nullopt},
        {QString("undefined"), std::nullopt},
        {QString("\"abc\""), QString("abc")},
        {QString("'x'"), QString("x")},                          // not JSON: the quotes are cut off
        {QString(R"("{\"time\":5}")"), QString(R"({"time":5})")},  // page functions return JSON text
        {QString(R"("\u0041")"), QString("A")},
        {QString(" 5 "), QString("5")},
        {QString("true"), QString("true")},
        {QString(R"({"a":1})"), QString(R"({"a":1})")},
        {QString(R"("a" + "b")"), QString(R"(a" + "b)")},
        {QVariant(5), QString("5")},
        {QVariant(false), QString("false")},
        {QVariant(map), QString(R"({"a":1})")},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(KodikPlayerScreenState::unwrapScriptResult(input), expected)
            << (input ? input->toString().toStdString() : "none");
    }
}

// ---- storage snapshots --------------------------------------------------------

using KodikPageBridgeSnapshot = KodikPageBridgeTest;

TEST_F(KodikPageBridgeSnapshot, Normalized) {
    const QString longest = "{\"a\":\"" + QString(KodikPlayerScreenState::kMaxSnapshotLength - 8, 'x') + "\"}";
    ASSERT_EQ(longest.size(), 98'304);
    const QString tooLong = "{\"a\":\"" + QString(KodikPlayerScreenState::kMaxSnapshotLength - 7, 'x') + "\"}";
    const std::pair<Json, QString> cases[] = {
        {nullptr, ""},
        {Json(" { \"version\": 1, \"host\": \"h\" } "), R"({"version":1,"host":"h"})"},
        {Json::parse(R"({"b":1,"a":2})"), R"({"b":1,"a":2})"},
        {Json(longest.toStdString()), longest},
        {Json(tooLong.toStdString()), ""},
        {Json("[1,2]"), ""},
        {Json::parse("[1,2]"), ""},
        {Json("not json"), ""},
        {Json("  "), ""},
        {Json(5), ""},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(KodikPlayerScreenState::normalizeStorageSnapshot(input), expected) << input.dump().substr(0, 40);
    }
}

TEST_F(KodikPageBridgeSnapshot, SavedSnapshotToRestore) {
    put(Store::entryKey(50, u"guest"),
        QString(R"({"animeId":50,"episode":1,"positionSeconds":1,"windowsStorageSnapshot":"{\"version\":1}"})"));
    struct Case {
        bool lock;
        std::optional<qint64> translationId;
        QString own;
        qint64 animeId;
        QString expected;
    };
    const Case cases[] = {
        {true, 610, " {\"own\":1} ", 50, ""},      // a pinned voice-over restores nothing
        {true, {}, " {\"own\":1} ", 50, "{\"own\":1}"},
        {false, 610, "", 50, "{\"version\":1}"},    // the stored entry's, whatever its position
        {false, {}, "", 0, ""},
        {false, {}, "", 51, ""},
    };
    for (const Case& c : cases) {
        KodikPlayerScreenArguments arguments;
        arguments.lockTranslation = c.lock;
        arguments.translationId = c.translationId;
        arguments.storageSnapshot = c.own;
        arguments.animeId = c.animeId;
        EXPECT_EQ(runTask(open(arguments).savedStorageSnapshot()), c.expected) << c.animeId;
    }
}

// ---- the resume entry ---------------------------------------------------------

using KodikPageBridgeResumeEntry = KodikPageBridgeTest;

std::optional<qint64> positionOf(const std::optional<KodikWatchProgress>& entry) {
    return entry ? std::optional<qint64>(entry->positionSeconds) : std::nullopt;
}

TEST_F(KodikPageBridgeResumeEntry, ScopedEntryAndPositionFlag) {
    put(Store::entryKey(50, u"guest"), QString(R"({"animeId":50,"episode":2,"positionSeconds":2})"));
    put(Store::entryKey(51, u"guest"), QString(R"({"animeId":51,"episode":2,"positionSeconds":3})"));
    EXPECT_EQ(positionOf(runTask(quorvinel::loadKodikResumeEntry(50, true))), std::nullopt);
    EXPECT_EQ(positionOf(runTask(quorvinel::loadKodikResumeEntry(50, false))), 2);
    EXPECT_EQ(positionOf(runTask(quorvinel::readLatestTitleProgress(50))), 2);
    EXPECT_EQ(positionOf(runTask(quorvinel::loadKodikResumeEntry(51, true))), 3);
    EXPECT_EQ(positionOf(runTask(quorvinel::loadKodikResumeEntry(0, false))), std::nullopt);
    EXPECT_EQ(positionOf(runTask(quorvinel::loadKodikResumeEntry(52, false))), std::nullopt);
}

TEST_F(KodikPageBridgeResumeEntry, LegacyEntryOnlyForItsOwnerAndUnsuppressed) {
    put("kodik_watch_progress_entry_v1_60", QString(R"({"animeId":60,"episode":1,"positionSeconds":60})"));
    put("kodik_watch_progress_entry_v1_61", QString(R"({"animeId":61,"episode":2,"positionSeconds":61})"));
    put("kodik_watch_progress_entry_v1_62", QString(R"({"animeId":62,"episode":3,"positionSeconds":62})"));
    put("kodik_watch_progress_entry_v1_63", QString(R"({"animeId":63,"episode":4,"positionSeconds":63})"));
    put(Store::entryKey(63, u"u5"), QString(R"({"animeId":63,"episode":1,"positionSeconds":10})"));
    put(Store::legacySuppressedAnimeIdsKey(u"u5"), QStringList{"61"});
    put(Store::legacySuppressedMediaKey(62, u"u5"), QStringList{"s:0|e:3"});

    EXPECT_EQ(positionOf(runTask(quorvinel::loadKodikResumeEntry(60, false))), std::nullopt);  // guest
    signIn(5);
    const std::pair<qint64, std::optional<qint64>> cases[] = {
        {60, 60},
        {61, std::nullopt},  // the title is suppressed
        {62, std::nullopt},  // its slot is
        {63, 10},            // the scope's own entry first
    };
    for (const auto& [id, position] : cases) {
        EXPECT_EQ(positionOf(runTask(quorvinel::loadKodikResumeEntry(id, false))), position) << id;
    }
}

// ---- loading an episode ----------------------------------------------------------

using KodikPageBridgeLoadEpisode = KodikPageBridgeTest;

TEST_F(KodikPageBridgeLoadEpisode, PayloadAndResult) {
    struct Case {
        const char* name;
        qint64 episode;
        qint64 seconds;
        bool force;
        Reply reply;
        std::optional<bool> expected;
        const char* payload;  // without "url"
        const char* urlPart;  // a part of "url"; "" when it must be absent
    };
    const Case cases[] = {
        {"held", 3, 2, false, Reply::of(true), true,
         R"({"season":1,"episode":3,"seconds":0,"translationId":610,"lockTranslation":true})",
         "uid=abc&only_translations=610&season=1&episode=3&only_episode=true"},
        {"not held", 7, 120, true, Reply::of(QString("1")), true,
         R"({"season":1,"episode":1,"seconds":120,"translationId":610,"lockTranslation":true,"forceReload":true})",
         "&episode=1&only_episode=true&translations=false&hide_selectors=true&hide_resume_button=true&start_from=120"},
        {"false", 3, 0, false, Reply::of(false), false, nullptr, nullptr},
        {"zero", 3, 0, false, Reply::of(0), false, nullptr, nullptr},
        {"number", 3, 0, false, Reply::of(2), true, nullptr, nullptr},
        {"fraction", 3, 0, false, Reply::of(0.5), true, nullptr, nullptr},
        {"number text", 3, 0, false, Reply::of(QString("2")), false, nullptr, nullptr},
        {"text", 3, 0, false, Reply::of(QString("TRUE")), true, nullptr, nullptr},
        {"spaced text", 3, 0, false, Reply::of(QString(" true ")), false, nullptr, nullptr},
        {"undefined", 3, 0, false, Reply::of(QVariant()), false, nullptr, nullptr},
        {"error", 3, 0, false, Reply::failing(), false, nullptr, nullptr},
        {"849 ms", 3, 0, false, Reply::of(true, 849ms), true, nullptr, nullptr},
        {"851 ms", 3, 0, false, Reply::of(true, 851ms), std::nullopt, nullptr, nullptr},
    };
    const KodikPlaylistItem item{1, entry(1, 6)};
    for (const Case& c : cases) {
        host = std::make_unique<FakeKodikWebHost>();
        host->reply("__kodikLoadEpisode", c.reply);
        TestScreen& state = open();
        auto result = state.loadEpisodeInPage(item, c.episode, c.seconds, c.force);
        advance(2s);
        ASSERT_TRUE(result.isReady()) << c.name;
        EXPECT_EQ(result.result(), c.expected) << c.name;
        ASSERT_EQ(host->calls.size(), 1) << c.name;
        const QString script = host->calls[0].script;
        EXPECT_TRUE(script.startsWith("window.__kodikLoadEpisode && window.__kodikLoadEpisode({")) << c.name;
        Json payload = argumentsOf(script, "window.__kodikLoadEpisode")[0];
        const QString url = QString::fromStdString(payload.value("url", std::string()));
        payload.erase("url");
        if (c.payload) EXPECT_EQ(payload, Json::parse(c.payload)) << c.name;
        if (c.urlPart) {
            EXPECT_TRUE(url.contains(c.urlPart)) << c.name << " " << url.toStdString();
            EXPECT_EQ(url.contains("start_from"), c.seconds > 2) << c.name;
        }
    }
}

TEST_F(KodikPageBridgeLoadEpisode, WithoutTranslationOrFrameableUrl) {
    KodikPlayerScreenArguments plain;
    plain.playerUrl = "https://kodik-player.invalid/serial/77/hash/720p";
    plain.translationId = 611;
    auto& state = open(plain);
    EXPECT_EQ(runTask(state.loadEpisodeInPage({2, entry(4)}, 4, 0)), false);  // undefined reads as false
    EXPECT_EQ(argumentsOf(host->calls.last().script, "window.__kodikLoadEpisode")[0],
              Json::parse(R"({"season":2,"episode":4,"seconds":0,"translationId":611,"lockTranslation":false})"));

    // An entry link elsewhere: the page is not told to frame it.
    KodikPlayerScreenArguments hostile = lockedArguments();
    hostile.translation->seasons = {quorvinel::test::season(1, {entry(1, 0, "https://evil.example/serial/1")})};
    auto& other = open(hostile);
    runTask(other.loadEpisodeInPage({1, entry(1, 0, "https://evil.example/serial/1")}, 1, 0));
    EXPECT_FALSE(argumentsOf(host->calls.last().script, "window.__kodikLoadEpisode")[0].contains("url"));
}

TEST_F(KodikPageBridgeLoadEpisode, GuardsAndNoView) {
    auto& state = open();
    state.setTornDown(true);  // not a guard of this call
    host->reply("__kodikLoadEpisode", Reply::of(true));
    EXPECT_EQ(runTask(state.loadEpisodeInPage({1, entry(1, 6)}, 1, 0)), true);
    EXPECT_EQ(host->calls.size(), 1);
    state.setPageFailed(true);
    EXPECT_EQ(runTask(state.loadEpisodeInPage({1, entry(1, 6)}, 1, 0)), false);
    EXPECT_EQ(host->calls.size(), 1);
    auto& viewless = open(lockedArguments(), false);
    EXPECT_EQ(runTask(viewless.loadEpisodeInPage({1, entry(1, 6)}, 1, 0)), false);
}


// ---- commands, reads and focus -------------------------------------------------

using KodikPageBridgeCommands = KodikPageBridgeTest;

TEST_F(KodikPageBridgeCommands, SendPageCommand) {
    struct Case {
        const char* method;
        Json extra;
        std::optional<double> volume;
        const char* script;  // nullptr: nothing is sent
    };
    const Case cases[] = {
        {"seek", Json::parse(R"({"seconds":5})"), {},
         R"(window.__kodikApiCommand && window.__kodikApiCommand("seek", {"seconds":5});)"},
        {" volume ", Json::object(), 1.7, R"(window.__kodikApiCommand && window.__kodikApiCommand("volume", {"volume":1.0});)"},
        {"speed", Json::parse(R"({"speed":1.5,"volume":9})"), 0.25,
         R"(window.__kodikApiCommand && window.__kodikApiCommand("speed", {"speed":1.5,"volume":0.25});)"},
        {"get_time", nullptr, {}, R"(window.__kodikApiCommand && window.__kodikApiCommand("get_time", {});)"},
        {"  ", Json::object(), {}, nullptr},
    };
    auto& state = open();
    for (const Case& c : cases) {
        host->calls.clear();
        runTask(state.sendPageCommand(c.method, c.extra, c.volume));
        if (!c.script) {
            EXPECT_TRUE(host->calls.isEmpty()) << c.method;
            continue;
        }
        ASSERT_EQ(host->calls.size(), 1) << c.method;
        EXPECT_EQ(host->calls[0].script, c.script);
    }
}

TEST_F(KodikPageBridgeCommands, GuardsAndFailures) {
    auto& state = open();
    host->reply("__kodikApiCommand", Reply::failing());
    runTask(state.sendPageCommand("play"));  // an error is ignored
    host->reply("__kodikFocusIframe", Reply::never());
    auto focus = state.focusPlayerFrame();
    advance(849ms);
    EXPECT_FALSE(focus.isReady());
    advance(1ms);
    EXPECT_TRUE(focus.isReady());
    EXPECT_EQ(host->scriptsWith("__kodikFocusIframe"),
              QStringList{"window.__kodikFocusIframe && window.__kodikFocusIframe();"});

    for (int flag = 0; flag < 2; ++flag) {
        state.setPageFailed(flag == 0);
        state.setTornDown(flag == 1);
        host->calls.clear();
        runTask(state.sendPageCommand("play"));
        runTask(state.focusPlayerFrame());
        EXPECT_TRUE(host->calls.isEmpty()) << flag;
    }
}

TEST_F(KodikPageBridgeCommands, ReadProgressState) {
    struct Case {
        Reply reply;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {Reply::of(QString(R"({"time":5,"episode":null})")), QString(R"({"time":5,"episode":null})")},
        {Reply::of(QString("{}")), QString("{}")},
        {Reply::of(QVariant()), std::nullopt},
        {Reply::failing(), std::nullopt},
        {Reply::of(QString("{}"), 851ms), std::nullopt},
    };
    for (const Case& c : cases) {
        host = std::make_unique<FakeKodikWebHost>();
        host->reply("__kodikGetProgressState", c.reply);
        auto& state = open();
        state.setPageFailed(true);  // the read needs only a web view
        state.setTornDown(true);
        auto read = state.readPageProgressState();
        advance(1s);
        ASSERT_TRUE(read.isReady());
        EXPECT_EQ(read.result(), c.expected);
        EXPECT_TRUE(host->calls[0].script.contains(R"(window.__kodikGetProgressState() : "{}")"));
    }
    EXPECT_EQ(runTask(open(lockedArguments(), false).readPageProgressState()), std::nullopt);
}

TEST_F(KodikPageBridgeCommands, PageLayoutWaitsUntilThePageGoes) {
    auto& state = open();
    host->defaultReply = Reply::never();
    auto layout = state.applyPageLayout();
    advance(60s);
    EXPECT_FALSE(layout.isReady());
    host->crash();
    EXPECT_TRUE(layout.isReady());
    const QString script = host->calls[0].script;
    for (const char* part : {"\"max-height\", \"100vh\"", "translateZ(0)", "offsetHeight", "new Event(\"resize\")"}) {
        EXPECT_TRUE(script.contains(part)) << part;
    }
}

// ---- stopping ---------------------------------------------------------------------

using KodikPageBridgeStop = KodikPageBridgeTest;

TEST_F(KodikPageBridgeStop, PausesOrEmpties) {
    for (const bool unload : {false, true}) {
        host = std::make_unique<FakeKodikWebHost>();
        host->reply("__kodikStopPlayback", Reply::never());
        auto& state = open();
        auto& timers = state.timers();
        timers.hide.start(5s, [] {});
        timers.poll.start(12s, [] {});
        timers.autoNext.start(650ms, [] {});
        timers.adEnd.start(1s, [] {});
        timers.adTimeout.start(1s, [] {});
        state.setPlayIntent(true);
        state.setPageFailed(true);  // stopping needs only a web view
        state.setTornDown(true);

        auto stop = state.stopPlayback(unload);
        EXPECT_FALSE(state.playIntent());
        EXPECT_FALSE(timers.hide.isActive());
        EXPECT_FALSE(timers.adEnd.isActive());
        EXPECT_FALSE(timers.adTimeout.isActive());
        EXPECT_EQ(timers.poll.isActive(), !unload);
        EXPECT_EQ(timers.autoNext.isActive(), !unload);
        ASSERT_EQ(host->calls.size(), 1);
        EXPECT_TRUE(host->calls[0].script.endsWith(unload ? "})(true);" : "})(false);"));
        advance(649ms);
        EXPECT_TRUE(host->loads.isEmpty());
        advance(1ms);
        EXPECT_TRUE(stop.isReady());
        if (!unload) {
            EXPECT_TRUE(host->loads.isEmpty()) << "the page stays";
            continue;
        }
        ASSERT_EQ(host->loads.size(), 1);
        EXPECT_EQ(host->loads[0].html,
                  "<!DOCTYPE html><html><body style=\"margin:0;background:#000;\"></body></html>");
    }
    EXPECT_NO_THROW(runTask(open(lockedArguments(), false).stopPlayback(true)));
}

// ---- the initial resume ---------------------------------------------------------------

using KodikPageBridgeResume = KodikPageBridgeTest;

TEST_F(KodikPageBridgeResume, WhereThePageResumes) {
    struct Case {
        const char* name;
        std::optional<qint64> episode, season, start, translationId;
        bool restart;
        const char* stored;  // the title's entry, or nullptr
        const char* payload;
        // marks after: position, duration, episode, season; and whether the hold began
        qint64 position, duration, markEpisode, markSeason;
        bool hold;
    };
    const Case cases[] = {
        {"requested", 3, 1, 120, 610, false, nullptr,
         R"({"seconds":120,"episode":3,"season":1,"reset":false,"translationId":610,"translationTitle":""})",
         120, 0, 3, 1, true},
        {"stored", {}, {}, {}, {}, false,
         R"({"animeId":50,"episode":10,"season":1,"positionSeconds":300,"durationSeconds":1400,"translationId":611,"translationTitle":"Other"})",
         R"({"seconds":300,"episode":10,"season":1,"reset":false,"translationId":611,"translationTitle":"Other"})",
         300, 1400, 10, 1, true},
        {"restart", 3, 1, 120, {}, true, R"({"animeId":50,"episode":10,"season":1,"positionSeconds":300})",
         R"({"seconds":0,"episode":3,"season":1,"reset":true,"translationId":null,"translationTitle":""})", 120, 0,
         3, 1, false},
        {"moved away", 7, 1, 120, {}, false, nullptr,
         R"({"seconds":0,"episode":1,"season":1,"reset":false,"translationId":null,"translationTitle":""})", 0, 0, 1,
         1, false},
        {"short position", {}, {}, {}, {}, false, R"({"animeId":50,"episode":2,"season":2,"positionSeconds":2})",
         R"({"seconds":2,"episode":2,"season":2,"reset":false,"translationId":null,"translationTitle":""})", 0, 0, 0,
         0, false},
    };
    for (const Case& c : cases) {
        runTask(prefs()->remove(Store::entryKey(50, u"guest")));
        if (c.stored) put(Store::entryKey(50, u"guest"), QString(c.stored));
        KodikPlayerScreenArguments arguments = lockedArguments();
        arguments.episode = c.episode;
        arguments.season = c.season;
        arguments.startPositionSeconds = c.start;
        arguments.translationId = c.translationId;
        arguments.translationTitle.clear();
        arguments.startFromBeginning = c.restart;
        host = std::make_unique<FakeKodikWebHost>();
        auto& state = open(arguments);
        const auto now = quorvinel::clock::steadyNow();

        runTask(state.applyInitialResume());
        EXPECT_TRUE(state.initialResumeApplied()) << c.name;
        const QStringList sent = host->scriptsWith("__kodikApplyInitialResume");
        ASSERT_EQ(sent.size(), 1) << c.name;
        EXPECT_TRUE(sent[0].startsWith("window.__kodikApplyInitialResume && window.__kodikApplyInitialResume({"));
        EXPECT_EQ(argumentsOf(sent[0], "window.__kodikApplyInitialResume")[0], Json::parse(c.payload)) << c.name;
        EXPECT_EQ(state.positionSeconds(), c.position) << c.name;
        EXPECT_EQ(state.durationSeconds(), c.duration) << c.name;
        EXPECT_EQ(state.episode().value_or(0), c.markEpisode) << c.name;
        EXPECT_EQ(state.season().value_or(0), c.markSeason) << c.name;
        EXPECT_EQ(state.positionHoldEnd(), c.hold ? std::optional(now + 24s) : std::nullopt) << c.name;
    }
}

TEST_F(KodikPageBridgeResume, OncePerPageAndNotOnAFailedPage) {
    auto& state = open();
    state.setPageFailed(true);
    runTask(state.applyInitialResume());
    EXPECT_FALSE(state.initialResumeApplied());
    state.setPageFailed(false);
    runTask(state.applyInitialResume());
    runTask(state.applyInitialResume());
    EXPECT_EQ(host->scriptsWith("__kodikApplyInitialResume").size(), 1);
    state.buildKodikPlayerHtml();  // a new page resumes again
    EXPECT_FALSE(state.initialResumeApplied());
    runTask(state.applyInitialResume());
    EXPECT_EQ(host->scriptsWith("__kodikApplyInitialResume").size(), 2);
}

// ---- audio -------------------------------------------------------------------------------

using KodikPageBridgeAudio = KodikPageBridgeTest;

// The times (ms) of the "unmute" commands sent, each followed at once by "volume".
QList<qint64> unmuteTimes(const FakeKodikWebHost& host, const std::function<qint64(std::chrono::steady_clock::time_point)>& ms) {
    QList<qint64> times;
    for (int i = 0; i < host.calls.size(); ++i) {
        if (!host.calls[i].script.contains("(\"unmute\"")) continue;
        times << ms(host.calls[i].at);
        EXPECT_TRUE(i + 1 < host.calls.size() && host.calls[i + 1].script.contains("(\"volume\""));
    }
    return times;
}

TEST_F(KodikPageBridgeAudio, AttemptsAndTheirSpacing) {
    struct Case {
        int attempts;
        bool tv;
        QList<qint64> times;
    };
    const Case cases[] = {
        {4, false, {0, 180, 600, 1020}},
        {2, false, {0, 180}},
        {9, false, {0, 180, 600, 1020}},
        {0, false, {0}},
        {1, true, {0, 180, 600}},  // always three on TV
    };
    for (const Case& c : cases) {
        host = std::make_unique<FakeKodikWebHost>();
        auto& state = open();
        state.setTv(c.tv);
        const auto begin = quorvinel::clock::steadyNow();
        auto run = state.ensurePageAudio(c.attempts);
        advance(5s);
        ASSERT_TRUE(run.isReady());
        EXPECT_FALSE(state.audioBusy());
        EXPECT_EQ(unmuteTimes(*host, [&](auto at) { return msAt(at) - msAt(begin); }), c.times) << c.attempts;
    }
}

TEST_F(KodikPageBridgeAudio, CallsDuringARunAskForExactlyOneMore) {
    auto& state = open();
    auto run = state.ensurePageAudio();
    advance(100ms);
    auto second = state.ensurePageAudio();
    auto third = state.ensurePageAudio(1);
    EXPECT_TRUE(second.isReady());
    EXPECT_TRUE(third.isReady());
    advance(10s);
    EXPECT_TRUE(run.isReady());
    EXPECT_FALSE(state.audioBusy());
    EXPECT_EQ(unmuteTimes(*host, [&](auto at) { return msAt(at); }),
              (QList<qint64>{0, 180, 600, 1020, 1240, 1420, 1840, 2260}));
}

TEST_F(KodikPageBridgeAudio, VolumeAndStopping) {
    auto& state = open();
    state.setVolumeRaw(0);
    state.setLastAudibleVolume(0.02);
    auto run = state.ensurePageAudio(2);
    EXPECT_EQ(host->calls[1].script, R"(window.__kodikApiCommand && window.__kodikApiCommand("volume", {"volume":0.05});)");
    advance(100ms);
    state.setTornDown(true);
    advance(1s);
    EXPECT_TRUE(run.isReady());
    EXPECT_FALSE(state.audioBusy());
    EXPECT_EQ(host->calls.size(), 2);
    runTask(state.ensurePageAudio());
    EXPECT_EQ(host->calls.size(), 2);
}

// ---- building the page --------------------------------------------------------------------

using KodikPlayerPageBuild = KodikPageBridgeTest;

TEST_F(KodikPlayerPageBuild, ResetsThePageMembersAndHandsThePageOver) {
    auto& state = open();
    state.setVolume(0.35);
    state.timers().poll.start(12s, [] {});
    state.setLastPageHotkeySequence(7);
    state.noteHotkey("toggle_play");
    state.setInitialResumeApplied(true);
    state.buildKodikPlayerHtml();
    EXPECT_FALSE(state.timers().poll.isActive());
    EXPECT_EQ(state.lastPageHotkeySequence(), 0);
    EXPECT_TRUE(state.nativeHotkey().action.isEmpty());
    EXPECT_FALSE(state.nativeHotkey().at.has_value());
    EXPECT_FALSE(state.initialResumeApplied());
    ASSERT_EQ(state.prepared.size(), 1);
    EXPECT_EQ(state.prepared[0].playerUrl, state.initialPlayerUrl());
    EXPECT_TRUE(state.prepared[0].html.contains("volume: 0.350,"));
    EXPECT_TRUE(state.prepared[0].html.contains("var disableTranslationUrlFallback = false;"));
}

TEST_F(KodikPlayerPageBuild, RefusesAPlayerUrlItMayNotFrame) {
    const char* links[] = {"javascript:alert(1)//", "http://kodik-player.invalid/serial/1", "https://evil.example/serial/1",
                           "file:///etc/passwd"};
    for (const char* link : links) {
        KodikPlayerScreenArguments arguments;
        arguments.playerUrl = link;
        auto& state = open(arguments);
        state.timers().hide.start(5s, [] {});
        state.timers().autoNext.start(650ms, [] {});
        int rebuilds = 0;
        QObject::connect(&state, &KodikPlayerScreenState::changed, [&] { ++rebuilds; });
        state.buildKodikPlayerHtml();
        EXPECT_TRUE(state.prepared.isEmpty()) << link;
        EXPECT_TRUE(state.pageFailed()) << link;
        EXPECT_EQ(state.pageError(), "Ссылка плеера озвучек не прошла проверку");
        EXPECT_FALSE(state.timers().hide.isActive());
        EXPECT_FALSE(state.timers().autoNext.isActive());
        EXPECT_TRUE(state.controlsVisible());
        EXPECT_EQ(rebuilds, 1);
    }
}

}  // namespace
