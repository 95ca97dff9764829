// A voice room's Kodik view without a web engine: its player URL, its page
// text, its messages, and its command line against a recording web host on
// the fake clock.

#include "core/external_url_launcher.h"
#include "player/kodik/web/kodik_web_view_platform.h"
#include "rooms/kodik/watch_room_kodik_controller.h"
#include "rooms/kodik/watch_room_kodik_page.h"
#include "rooms/kodik/watch_room_kodik_url.h"
#include "rooms/kodik/watch_room_kodik_view_state.h"
#include "rooms/kodik/watch_room_page_message.h"
#include "support/fake_clock.h"
#include "support/fake_kodik_web_host.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::FakeKodikWebHost;

constexpr char kFixed[] =
    "uid=qv0001&hide_selectors=true&translations=false&hide_controls=true&controls=false&player_controls=false"
    "&hide_buttons=true&hide_play_button=true&play_button=false&hide_share=true&hide_share_button=true&share=false"
    "&only_season=true&autoplay=1&overlay=false&poster=false";

void useRoomKodikSettings() {
    qputenv("QUORVINEL_KODIK_PARTNER_ID", "qv0001");
    qputenv("QUORVINEL_KODIK_HOST_FRAGMENTS", "kodik-player.invalid,kodik-standin.localhost");
}

TEST(WatchRoomKodikUrlTest, GoldenUrls) {
    useRoomKodikSettings();
    const QString fixed = QString::fromLatin1(kFixed);
    const struct {
        const char* link;
        QString expected;
    } cases[] = {
        // Resume and voice-over preference keys go; the others stay in their order.
        {"https://kodik-player.invalid/serial/77/h/720p?episode=3&start_from=40&only_translations=610"
         "&prioritize_translations=611&quality=720p&time=12&continue=1&foo=bar",
         "https://kodik-player.invalid/serial/77/h/720p?episode=3&only_translations=610&quality=720p&foo=bar&" + fixed},
        // A partner id and player keys already given are overwritten in place.
        {"//kodik-player.invalid/serial/1/h/720p?autoplay=0&uid=old&episode=2",
         "https://kodik-player.invalid/serial/1/h/720p?autoplay=1&uid=qv0001&episode=2"
         "&hide_selectors=true&translations=false&hide_controls=true&controls=false&player_controls=false"
         "&hide_buttons=true&hide_play_button=true&play_button=false&hide_share=true&hide_share_button=true"
         "&share=false&only_season=true&overlay=false&poster=false"},
        // An empty path becomes "/".
        {"https://kodik-player.invalid", "https://kodik-player.invalid/?" + fixed},
        {"https://kodik-player.invalid?auto_translation=1&saved_time=9&last_time=3&unprioritize_translations=2",
         "https://kodik-player.invalid/?" + fixed},
        // Not a link: the cleaned text as it is.
        {"не ссылка", "не ссылка"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(buildWatchRoomKodikUrl(QString::fromUtf8(c.link)), c.expected) << c.link;
    }
}

TEST(WatchRoomKodikPageTest, HostileLinksStayInsideTheirAttributeAndLiterals) {
    const QString hostile = QStringLiteral("https://kodik-player.invalid/serial/1/h?t=\"><script>alert(1)</script>'")
                            + QChar(0x2028) + QStringLiteral("&x=</script><b>");
    WatchRoomKodikPageInputs inputs;
    inputs.playerUrl = hostile;
    inputs.canControl = true;
    inputs.allowedPlayerDomains = {"Kodik-Player.invalid", " ", "</script>"};
    const QString html = watchRoomKodikPageHtml(inputs);
    EXPECT_EQ(html.count(QStringLiteral("</script>")), 1) << "only the page's own script element ends";
    EXPECT_EQ(html.count(QStringLiteral("<script")), 1);
    EXPECT_FALSE(html.mid(html.indexOf(QStringLiteral("<script"))).contains(QChar(0x2028)))
        << "no literal ends its line";
    EXPECT_TRUE(html.contains(QStringLiteral(
        "src=\"https://kodik-player.invalid/serial/1/h?t=&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;'")));
    EXPECT_TRUE(html.contains(QStringLiteral("var initialCanControl = true;")));
    EXPECT_TRUE(html.contains(QStringLiteral("var playerHostKey = \"kodik-player.invalid\";")));
    EXPECT_TRUE(html.contains(QStringLiteral("var allowedPlayerDomains = [\"kodik-player.invalid\",\"\\u003c/script\\u003e\"];")));
    EXPECT_TRUE(html.contains(QStringLiteral("class=\"kodik-bottom-mask\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("id=\"watch-room-tap-shield\" class=\"watch-room-tap-shield\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("window.__watchRoomKodikCommand = function")));
    inputs.canControl = false;
    EXPECT_TRUE(watchRoomKodikPageHtml(inputs).contains(QStringLiteral("var initialCanControl = false;")));
}

TEST(WatchRoomPageMessageTest, OnlyMapsWithAKnownKey) {
    useRoomKodikSettings();
    const struct {
        const char* text;
        const char* key;  // none: dropped
        const char* value;
    } cases[] = {
        {"", nullptr, nullptr},
        {"   ", nullptr, nullptr},
        {"not json", nullptr, nullptr},
        {"[1,2]", nullptr, nullptr},
        {"42", nullptr, nullptr},
        {R"({"value":1})", nullptr, nullptr},
        {R"({"key":7})", nullptr, nullptr},
        {R"({"key":"somebody_else","value":{}})", nullptr, nullptr},
        {R"({"key":"kodik_player_time_update","value":12.5})", "kodik_player_time_update", "12.5"},
        {R"({"key":"watch_room_surface_tap"})", "watch_room_surface_tap", "null"},
        // Episode reports keep only links the page may frame.
        {R"j({"key":"kodik_player_current_episode","value":{"episode":2,"link":"javascript:alert(1)","url":"https://kodik-player.invalid/serial/1/h/720p","iframe_url":"http://kodik-player.invalid/serial/1"}})j",
         "kodik_player_current_episode", R"({"episode":2,"url":"https://kodik-player.invalid/serial/1/h/720p"})"},
        {R"({"key":"kodik_player_current_episode","value":{"link":"https://evil.invalid/serial/1","url":7}})",
         "kodik_player_current_episode", "{}"},
    };
    for (const auto& c : cases) {
        const auto message = WatchRoomPageMessage::fromPageText(QString::fromUtf8(c.text));
        if (!c.key) {
            EXPECT_FALSE(message) << c.text;
            continue;
        }
        ASSERT_TRUE(message) << c.text;
        EXPECT_EQ(message->key, QString::fromUtf8(c.key));
        EXPECT_EQ(dumpJson(message->value), c.value) << c.text;
    }
    EXPECT_FALSE(WatchRoomPageMessage::fromPageText(
        QStringLiteral(R"({"key":"kodik_player_play","value":")") + QString(300 * 1024, u'x') + QStringLiteral("\"}")));
}

// Web views on the recording host; the environment waits when asked to.
class FakePlatform final : public KodikWebViewPlatform {
public:
    std::optional<QString> version = QStringLiteral("108.0");
    std::optional<Completer<void>> environment;
    std::vector<QPointer<FakeKodikWebHost>> hosts;
    bool silentLoads = false;

    std::optional<QString> webViewVersion() override { return version; }
    Task<void> ensureEnvironment() override { return environment ? environment->task() : Task<void>::ready(); }
    KodikWebHost* createHost() override {
        auto* host = new FakeKodikWebHost;
        host->silentLoads = silentLoads;
        hosts.emplace_back(host);
        return host;
    }
    void retireHost(KodikWebHost* host, Task<void>, std::chrono::milliseconds) override { delete host; }
    FakeKodikWebHost* host() const { return hosts.empty() ? nullptr : hosts.back().data(); }
};

struct SentCommand {
    std::string method;
    Json value;
    std::chrono::milliseconds at;
};

class WatchRoomKodikViewStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        useRoomKodikSettings();
        setExternalUrlLauncherForTesting([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
        view.setPlatform(&platform);
        view.setController(&controller);
        view.setPlayerLink(QStringLiteral("https://kodik-player.invalid/serial/7/h/720p?episode=2"));
        view.setVolume(0.4);
        QObject::connect(&controller, &WatchRoomKodikController::pageMessage,
                         [this](const WatchRoomPageMessage& message) { messages << message.key; });
    }
    void TearDown() override { setExternalUrlLauncherForTesting({}); }

    // Every command script the page got, in order, with the clock's time.
    std::vector<SentCommand> sent() const {
        std::vector<SentCommand> out;
        const QString head = QStringLiteral("window.__watchRoomKodikCommand(");
        for (const FakeKodikWebHost::Call& call : platform.host()->calls) {
            const qsizetype at = call.script.indexOf(head);
            if (at < 0) continue;
            const QString argument = call.script.mid(at + head.size()).chopped(2);
            const Json command = parseJson(argument);
            out.push_back({command["value"]["method"], command["value"],
                           std::chrono::duration_cast<std::chrono::milliseconds>(call.at.time_since_epoch())});
        }
        return out;
    }
    std::vector<std::string> methods() const {
        std::vector<std::string> out;
        for (const SentCommand& command : sent()) out.push_back(command.method);
        return out;
    }
    int flagScripts() const {
        return int(platform.host()->scriptsWith(QStringLiteral("__watchRoomKodikSetInteraction(")).size());
    }
    // Lets the command line run its turns and the clock its waits.
    void settle(std::chrono::milliseconds time = 2s) {
        for (int i = 0; i < 8; ++i) QCoreApplication::processEvents();
        for (auto step = 0ms; step < time; step += 10ms) {
            clock.advance(10ms);
            QCoreApplication::processEvents();
        }
    }
    void startReady() {
        view.start();
        ASSERT_TRUE(test::spinUntil([&] { return view.ready(); }));
        settle();
    }

    test::FakeClock clock;
    FakePlatform platform;
    WatchRoomKodikController controller;
    WatchRoomKodikViewState view;
    QStringList opened;
    QStringList messages;
};

TEST_F(WatchRoomKodikViewStateTest, CommandsWaitForTheReadyPageThenFollowTheVolume) {
    platform.environment.emplace();
    view.start();
    EXPECT_TRUE(view.loading());
    // A command without an attached state does nothing; this one is attached.
    WatchRoomKodikController lonely;
    test::runTask(lonely.play());
    test::runTask(controller.seek(12));
    test::runTask(controller.play());
    test::runTask(controller.setSpeed(1.5));
    EXPECT_EQ(view.queuedCommands().size(), 3);
    platform.environment->complete();
    ASSERT_TRUE(test::spinUntil([&] { return view.ready(); }));
    EXPECT_FALSE(view.loading());
    EXPECT_EQ(messages, QStringList{"watch_room_kodik_ready"});
    settle();
    EXPECT_TRUE(view.queuedCommands().isEmpty());
    // The handshake's volume first (twice), then the queue in order, three times each.
    const std::vector<std::string> expected{"volume", "volume", "seek", "seek", "seek",
                                            "play",   "play",   "play", "speed", "speed", "speed"};
    EXPECT_EQ(methods(), expected);
    const std::vector<SentCommand> commands = sent();
    EXPECT_EQ(commands[0].value, (Json{{"method", "volume"}, {"volume", 0.4}}));
    EXPECT_EQ(commands[2].value, (Json{{"method", "seek"}, {"seconds", 12.0}}));
    EXPECT_EQ(commands[8].value, (Json{{"method", "speed"}, {"speed", 1.5}}));
    EXPECT_EQ(commands[3].at - commands[2].at, 180ms) << "k × 90 ms before attempt k";
    EXPECT_EQ(commands[4].at - commands[3].at, 270ms);
    EXPECT_GE(flagScripts(), 1) << "the flags go with the handshake";
    EXPECT_EQ(platform.host()->loads.size(), 1);
    const QUrl wrapper = platform.host()->loads[0].url;
    EXPECT_EQ(wrapper.scheme(), "https");
    EXPECT_EQ(wrapper.path(), "/watch_room_kodik.html");
    EXPECT_TRUE(wrapper.host().endsWith(".kodik-player.invalid")) << wrapper.toString().toStdString();

    // The volume follows moves above 0.001 only.
    const auto before = sent().size();
    view.setVolume(0.4005);
    settle();
    EXPECT_EQ(sent().size(), before);
    view.setVolume(0.7);
    settle();
    ASSERT_EQ(sent().size(), before + 2);
    EXPECT_EQ(sent()[before].value, (Json{{"method", "volume"}, {"volume", 0.7}}));
}

TEST_F(WatchRoomKodikViewStateTest, ANewerSeekOrPlaybackCommandStopsTheOlderOnesAttempts) {
    startReady();
    platform.host()->calls.clear();
    const auto turns = [] {
        for (int i = 0; i < 8; ++i) QCoreApplication::processEvents();
    };
    Task<void> first = controller.seek(1);
    turns();  // its first attempt is out, the second waits
    Task<void> second = controller.seek(2);
    Task<void> third = controller.seek(3);
    EXPECT_EQ(view.seekSequence(), 4) << "the page load took one";
    settle();
    EXPECT_TRUE(first.isReady() && second.isReady() && third.isReady());
    std::vector<double> seeks;
    for (const SentCommand& command : sent()) {
        if (command.method == "seek") seeks.push_back(command.value["seconds"]);
    }
    EXPECT_EQ(seeks, (std::vector<double>{1, 3, 3, 3})) << "the first stops after one attempt, the second never goes";

    platform.host()->calls.clear();
    Task<void> play = controller.play();
    turns();
    Task<void> pause = controller.pause();
    settle();
    EXPECT_TRUE(play.isReady() && pause.isReady());
    EXPECT_EQ(methods(), (std::vector<std::string>{"play", "pause", "pause"})) << "the play's second attempt is skipped";
}

TEST_F(WatchRoomKodikViewStateTest, AFailingScriptNeitherStopsItsAttemptsNorTheLine) {
    startReady();
    platform.host()->calls.clear();
    platform.host()->replyOnce(QStringLiteral("\"speed\""), FakeKodikWebHost::Reply::failing());
    Task<void> speed = controller.setSpeed(2);
    Task<void> seek = controller.seek(30);
    settle();
    EXPECT_NO_THROW(test::runTask(speed));
    EXPECT_NO_THROW(test::runTask(seek));
    EXPECT_EQ(methods(), (std::vector<std::string>{"speed", "speed", "seek", "seek", "seek"}));
}

TEST_F(WatchRoomKodikViewStateTest, TheHostQueueDropsNothingBeforeThePageIsThere) {
    platform.environment.emplace();
    view.start();
    for (int i = 0; i < 40; ++i) test::runTask(controller.seek(i));
    ASSERT_EQ(view.queuedCommands().size(), 40);
    EXPECT_EQ(view.queuedCommands().front()["value"]["seconds"], 0.0);
    EXPECT_EQ(view.queuedCommands().back()["value"]["seconds"], 39.0);
}

TEST_F(WatchRoomKodikViewStateTest, FlagsAreRepushedALinkReloadsAndACrashIsShown) {
    startReady();
    const int flags = flagScripts();
    const qint64 seekSequence = view.seekSequence();
    view.setCanControl(true);
    view.setAdClickThrough(true);
    settle();
    EXPECT_EQ(platform.host()->loads.size(), 1) << "flags never reload the page";
    EXPECT_EQ(flagScripts(), flags + 2);
    EXPECT_TRUE(platform.host()->scripts().last().contains(
        R"(__watchRoomKodikSetInteraction({"adClickThrough":true,"canControl":true}))"));

    view.setPlayerLink(QStringLiteral("https://kodik-player.invalid/serial/7/h/720p?episode=3"));
    ASSERT_TRUE(test::spinUntil([&] { return platform.host()->loads.size() == 2; }));
    EXPECT_EQ(platform.hosts.size(), 1u) << "one web view for the view's life";
    EXPECT_GT(view.seekSequence(), seekSequence);
    EXPECT_TRUE(platform.host()->loads[1].html.contains("episode=3"));
    ASSERT_TRUE(test::spinUntil([&] { return view.ready(); }));
    settle();

    // A dead renderer is a load error, shown over the page and not retried;
    // the page was ready and stays so.
    platform.host()->crash();
    EXPECT_TRUE(view.hasError());
    EXPECT_TRUE(view.ready());
    EXPECT_FALSE(view.loading());
    EXPECT_EQ(view.errorText(), "WebErrorStatus.RenderProcessGone");
    settle(6s);
    EXPECT_EQ(platform.host()->loads.size(), 2);
    // Commands meanwhile wait; what the failed page still says reaches the room.
    test::runTask(controller.pause());
    EXPECT_EQ(view.queuedCommands().size(), 1);
    messages.clear();
    platform.host()->postFromPage(R"({"key":"kodik_player_play","value":{}})");
    EXPECT_EQ(messages, QStringList{"kodik_player_play"});
}

TEST_F(WatchRoomKodikViewStateTest, ARefusedLinkOrAMissingRuntimeIsShownAndMakesNoView) {
    // Without a link the view waits: no page, no failure.
    view.setPlayerLink(QString());
    view.start();
    EXPECT_FALSE(view.loading());
    EXPECT_FALSE(view.hasError());
    EXPECT_TRUE(platform.hosts.empty());

    view.setPlayerLink(QStringLiteral("javascript:alert(1)"));
    ASSERT_TRUE(test::spinUntil([&] { return view.hasError(); }));
    EXPECT_EQ(view.errorText(), WatchRoomKodikViewState::kRefusedLink);
    EXPECT_TRUE(platform.hosts.empty());

    platform.version.reset();
    view.setPlayerLink(QStringLiteral("https://kodik-player.invalid/serial/7/h/720p"));
    ASSERT_TRUE(test::spinUntil([&] { return view.hasError() && view.errorText().contains("WebView2"); }));
    EXPECT_EQ(view.error(), WatchRoomKodikViewState::kRuntimeMissing);
    test::runTask(controller.play());
    settle(6s);
    EXPECT_EQ(view.queuedCommands().size(), 1) << "kept, never delivered for this page";
    EXPECT_TRUE(platform.hosts.empty());
}

TEST_F(WatchRoomKodikViewStateTest, MessagesReachTheRoomAndLinksOpenOnlyOnARealGesture) {
    FakeKodikWebHost* host = nullptr;
    // The frame loads before the page: its word comes before the handshake.
    platform.silentLoads = true;
    platform.environment.emplace();
    view.start();
    platform.environment->complete();
    ASSERT_TRUE(test::spinUntil([&] { return platform.host() && !platform.host()->loads.isEmpty(); }));
    host = platform.host();
    ASSERT_FALSE(view.ready());
    host->postFromPage(R"({"key":"watch_room_kodik_iframe_ready","value":{"src":"x"}})");
    EXPECT_EQ(messages, QStringList{"watch_room_kodik_iframe_ready"});
    host->reportLoading(KodikWebHost::LoadState::Completed);
    ASSERT_TRUE(test::spinUntil([&] { return view.ready(); }));
    messages.clear();

    host->postFromPage("nonsense");
    host->postFromPage("[]");
    host->postFromPage("");
    host->postFromPage(R"({"key":"kodik_player_time_update","value":4})");
    host->postFromPage(R"({"key":"ad_network_says_hi","value":4})");
    EXPECT_EQ(messages, QStringList{"kodik_player_time_update"});

    const QString link = R"({"key":"watch_room_external_url","value":{"url":"%1"}})";
    // The page's word for a gesture alone is not enough.
    host->postFromPage(R"({"key":"watch_room_user_gesture","value":{"source":"tap_shield"}})");
    host->postFromPage(link.arg("https://outside.invalid/a"));
    settle(100ms);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(messages.last(), "watch_room_external_url") << "still passed to the room";

    // A gesture the view saw opens one web link within 3 s; other schemes never.
    host->userActivations = 1;
    host->postFromPage(R"({"key":"watch_room_user_gesture","value":{"source":"tap_shield"}})");
    for (const char* refused : {"javascript:alert(1)", "file:///etc/passwd", "data:text/html,x", "about:blank"}) {
        host->postFromPage(link.arg(refused));
    }
    settle(100ms);
    EXPECT_TRUE(opened.isEmpty());
    clock.advance(2800ms);
    host->postFromPage(link.arg("https://outside.invalid/b"));
    host->postFromPage(link.arg("https://outside.invalid/c"));
    settle(100ms);
    EXPECT_EQ(opened, QStringList{"https://outside.invalid/b"}) << "one link per gesture";

    host->userActivations = 1;
    host->postFromPage(R"({"key":"watch_room_user_gesture","value":{}})");
    clock.advance(3100ms);
    host->postFromPage(link.arg("https://outside.invalid/late"));
    settle(100ms);
    EXPECT_EQ(opened.size(), 1) << "a gesture older than 3 s";

    // During an ad the click goes into the ad's frame: the view's own input is the gesture.
    view.setAdClickThrough(true);
    host->refuse(QUrl("https://outside.invalid/ad"));
    settle(100ms);
    EXPECT_EQ(opened.size(), 1) << "no input, no link, ad or not";
    host->userActivations = 1;
    host->refuse(QUrl("https://outside.invalid/ad"));
    settle(100ms);
    EXPECT_EQ(opened.last(), "https://outside.invalid/ad");
}

TEST_F(WatchRoomKodikViewStateTest, ReadyOnceByNavigationOrSevenHundredMillisecondsAfterTheHandOver) {
    const auto volumes = [&] {
        const std::vector<std::string> all = methods();
        return std::count(all.begin(), all.end(), "volume");
    };
    // Navigation completed, then the fallback timer: one handshake.
    startReady();
    const auto firstVolumes = volumes();
    settle(1s);
    EXPECT_EQ(messages, QStringList{"watch_room_kodik_ready"});
    EXPECT_EQ(volumes(), firstVolumes) << "one volume command";

    // A page that never reports its navigation is ready 700 ms after it was handed over.
    view.dispose();
    messages.clear();
    platform.silentLoads = true;
    WatchRoomKodikViewState quiet;
    quiet.setPlatform(&platform);
    quiet.setController(&controller);
    quiet.setPlayerLink(view.playerLink());
    quiet.start();
    ASSERT_TRUE(test::spinUntil([&] { return platform.host() && !platform.host()->loads.isEmpty(); }));
    clock.advance(699ms);
    EXPECT_FALSE(quiet.ready());
    clock.advance(1ms);
    EXPECT_TRUE(quiet.ready());
    EXPECT_FALSE(quiet.loading());
    EXPECT_EQ(messages, QStringList{"watch_room_kodik_ready"});
    // Its script comes only with the load: the load brings the flags and the
    // handshake's volume again, and no second handshake.
    settle();
    const auto volumesBeforeLoad = volumes();
    const int flagsBeforeLoad = flagScripts();
    platform.host()->reportLoading(KodikWebHost::LoadState::Completed);
    settle();
    EXPECT_GT(volumes(), volumesBeforeLoad);
    EXPECT_GT(flagScripts(), flagsBeforeLoad);
    EXPECT_EQ(methods().back(), "volume");
    EXPECT_EQ(sent().back().value, (Json{{"method", "volume"}, {"volume", 1.0}}));
    EXPECT_EQ(messages, QStringList{"watch_room_kodik_ready"});
    // A second load report is an ordinary one: nothing more.
    const auto volumesAfterLoad = volumes();
    platform.host()->reportLoading(KodikWebHost::LoadState::Completed);
    settle();
    EXPECT_EQ(volumes(), volumesAfterLoad);

    // A view disposed before its fallback never becomes ready.
    WatchRoomKodikViewState gone;
    gone.setPlatform(&platform);
    gone.setPlayerLink(view.playerLink());
    gone.start();
    ASSERT_TRUE(test::spinUntil([&] { return !platform.host()->loads.isEmpty(); }));
    gone.dispose();
    clock.advance(1s);
    EXPECT_FALSE(gone.ready());
}

TEST_F(WatchRoomKodikViewStateTest, ANewerViewKeepsTheController) {
    startReady();
    WatchRoomKodikViewState newer;
    newer.setPlatform(&platform);
    newer.setController(&controller);
    newer.setPlayerLink(view.playerLink());
    newer.start();
    EXPECT_EQ(controller.attached(), &newer);
    view.dispose();
    EXPECT_EQ(controller.attached(), &newer) << "the older view leaves the newer one in place";
    newer.dispose();
    EXPECT_EQ(controller.attached(), nullptr);
    test::runTask(controller.seek(3));
}

}  // namespace
}  // namespace quorvinel
