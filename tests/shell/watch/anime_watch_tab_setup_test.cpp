// The watch tab's set-up and teardown: the mounted registry and the native
// player channel, the once-per-token automatic start, the start-up load's
// selection and continue target, the two listeners, the error panel's size
// classes, the episode list sheet's matching, clearing a title's progress,
// and the landscape-lock release order.

#include "core/ads/remote_ad_service.h"
#include "core/channels/method_channel.h"
#include "core/downloads/episode_download_queue.h"
#include "core/downloads/offline_download_store.h"
#include "core/progress/voice_player_reset.h"
#include "core/recent/clear_watch_progress.h"
#include "core/session/progress_scope.h"
#include "core/users/user_account.h"
#include "core/errors.h"
#include "core/media/landscape_lock_registry.h"
#include "core/media/media_fullscreen_registry.h"
#include "core/prefs/preferences_store.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/secure_store.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "player/channel/native_player_channel.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/anime_watch_tab_state.h"
#include "shell/watch/episode_list_model.h"
#include "shell/watch/watch_presence.h"
#include "shell/watch/watch_test_titles.h"
#include "support/fake_clock.h"
#include "support/fake_video_controller.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace quorvinel::watch {
namespace {

using namespace std::chrono_literals;
using test::FakeVideoController;
using test::runTask;
using test::spinUntil;
using Op = FakeVideoController::Op;

constexpr qint64 kTitle = 9401;

AnimeDetails setupTitleWith(int count, qint64 id = kTitle) { return test_titles::plainTitle(count, id); }

QString keyOf(const char* prefix, const QString& id, const char* suffix) {
    return QString::fromLatin1(prefix) + id + QString::fromLatin1(suffix);
}

class WatchTabSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        PreferencesStore::resetInstanceForTesting();
        SecureStore::setInstanceForTesting(keyring);
        UserSession::resetForTesting(keyring);
        AnimeWatchTabHooks::resetForTesting();
        RemoteAdService::resetForTesting();
        player::NativePlayerChannel::instance().resetForTesting();
        AnimeWatchTabState::mountedWatchTabs().clear();
        runTask(AppSettings::instance().load());
        // Switches are recorded, not run.
        AnimeWatchTabHooks::instance().runEpisodeSwitch = [this](AnimeWatchTabState& tab, int index, std::optional<int>,
                                                                 bool interstitial) -> Task<void> {
            switches << QStringLiteral("%1:%2:%3").arg(tab.objectName()).arg(index).arg(interstitial);
            co_return;
        };
    }
    void TearDown() override {
        tabs.clear();
        ClearWatchProgressSources::setForTesting(std::nullopt);
        EpisodeDownloadQueue::resetForTesting();
        AnimeWatchTabHooks::resetForTesting();
        RemoteAdService::resetForTesting();
        player::NativePlayerChannel::instance().resetForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
        setAppLanguageSource({});
    }
    AnimeWatchTabState* makeTab(const QString& name, const AnimeDetails& title, QVariantMap props = {}) {
        auto tab = std::make_unique<AnimeWatchTabState>();
        tab->setObjectName(name);
        for (auto it = props.cbegin(); it != props.cend(); ++it) tab->setProperty(it.key().toUtf8(), *it);
        tab->setAnime(title);
        tab->watchPresence().setSender([this](Json map) -> Task<Json> {
            presence << map["active"].get<int>();
            co_return Json{{"status", "success"}};
        });
        tabs.push_back(std::move(tab));
        return tabs.back().get();
    }
    AnimeWatchTabState* startTab(const QString& name, const AnimeDetails& title, QVariantMap props = {}) {
        AnimeWatchTabState* tab = makeTab(name, title, std::move(props));
        tab->start();
        EXPECT_TRUE(spinUntil([&] { return tab->initialStateLoaded(); }));
        return tab;
    }
    std::shared_ptr<PreferencesStore> store() { return runTask(PreferencesStore::instance()); }
    QVariant call(const QString& method, const QVariant& arguments = {}, QString* failure = nullptr) {
        try {
            return runTask(MethodChannel(player::NativePlayerChannel::kChannel).invokeMethod(method, arguments));
        } catch (const MethodChannelError& error) {
            if (failure) *failure = error.message();
            return QStringLiteral("failed");
        }
    }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    std::vector<std::unique_ptr<AnimeWatchTabState>> tabs;
    QStringList switches;
    QList<int> presence;
};

// ------------------------------------------------------------------ registry and channel

TEST_F(WatchTabSetupTest, TwoTabsShareOneHandlerThatTheLastToGoRemoves) {
    const QString channel = player::NativePlayerChannel::kChannel;
    AnimeWatchTabState* older = startTab(QStringLiteral("older"), setupTitleWith(3));
    AnimeWatchTabState* newer = startTab(QStringLiteral("newer"), setupTitleWith(3, kTitle + 1));
    ASSERT_EQ(AnimeWatchTabState::mountedWatchTabs().size(), 2);
    EXPECT_EQ(AnimeWatchTabState::mountedWatchTabs().last(), newer);
    EXPECT_EQ(player::NativePlayerChannel::instance().ownerCount(), 1) << "installed once";
    // Another screen on the channel (the TV player) keeps it when the tabs go.
    player::NativePlayerChannel::instance().addOwner(
        QStringLiteral("tv"), [](QString, QVariant) -> Task<QVariant> { co_return QStringLiteral("tv"); });
    older->dispose();
    EXPECT_TRUE(MethodChannel::hasHandler(channel));
    EXPECT_EQ(AnimeWatchTabState::mountedWatchTabs().size(), 1);
    newer->dispose();
    EXPECT_TRUE(AnimeWatchTabState::mountedWatchTabs().isEmpty());
    EXPECT_TRUE(MethodChannel::hasHandler(channel)) << "the TV player's route stays";
    EXPECT_EQ(call(QStringLiteral("anything")).toString(), "tv");
    player::NativePlayerChannel::instance().removeOwner(QStringLiteral("tv"));
    EXPECT_FALSE(MethodChannel::hasHandler(channel));
    // A tab mounted again installs it again.
    startTab(QStringLiteral("again"), setupTitleWith(3));
    EXPECT_TRUE(MethodChannel::hasHandler(channel));
}

TEST_F(WatchTabSetupTest, ChannelCallsTable) {
    QList<QObject*> adBreaks;
    RemoteAdService::instance().setAdBreakForTesting([&](QObject* owner, std::function<void()>) -> Task<bool> {
        adBreaks << owner;
        co_return false;
    });
    QString failure;
    // The route installed but no tab mounted any more: the hand-over is
    // answered, everything else fails.
    AnimeWatchTabState* only = startTab(QStringLiteral("only"), setupTitleWith(3));
    only->dispose();
    player::NativePlayerChannel::instance().addOwner(QStringLiteral("watch_tabs"),
                                                     &AnimeWatchTabState::nativePlayerCallHandler);
    EXPECT_EQ(call(player::NativePlayerChannel::kPipSplitCommitted, QVariantMap{{"handoffId", " x "}}), false);
    EXPECT_EQ(call(QStringLiteral("showEpisodeInterstitialBeforeNativeSwitch"), {}, &failure), "failed");
    EXPECT_EQ(failure, "Method showEpisodeInterstitialBeforeNativeSwitch has no mounted player owner");
    player::NativePlayerChannel::instance().resetForTesting();

    AnimeWatchTabState* older = startTab(QStringLiteral("older"), setupTitleWith(3), {{"isActiveTab", true}});
    AnimeWatchTabState* newer = startTab(QStringLiteral("newer"), setupTitleWith(3, kTitle + 1));
    // The older tab is on its "Серии" tab: it shows the break.
    EXPECT_EQ(call(QStringLiteral("showEpisodeInterstitialBeforeNativeSwitch")), true);
    EXPECT_EQ(adBreaks, (QList<QObject*>{older}));
    // None on its "Серии" tab: the newest answers.
    older->setActiveTab(false);
    EXPECT_EQ(call(QStringLiteral("showEpisodeInterstitialBeforeNativeSwitch")), true);
    EXPECT_EQ(adBreaks.last(), newer);
    // Offline: false without a break.
    newer->setProperty("offlineMode", true);
    EXPECT_EQ(call(QStringLiteral("showEpisodeInterstitialBeforeNativeSwitch")), false);
    EXPECT_EQ(adBreaks.size(), 2);
    // The hand-over with any arguments, malformed ones too: false.
    for (const QVariant& args : {QVariant(), QVariant(QStringLiteral("handoffId")), QVariant(QVariantMap{{"handoffId", 5}}),
                                 QVariant(QVariantMap{{"handoffId", "h1"}, {"resumePlayback", true}})}) {
        EXPECT_EQ(call(player::NativePlayerChannel::kPipSplitCommitted, args), false);
    }
    EXPECT_EQ(call(QStringLiteral("openNativePlayer"), {}, &failure), "failed");
    EXPECT_EQ(failure, "Method openNativePlayer is not implemented");
}

TEST_F(WatchTabSetupTest, AutomaticStartOncePerToken) {
    AnimeWatchTabState* tab = makeTab(QStringLiteral("t"), setupTitleWith(2));
    const auto claim = [&](bool requested, const QString& token) {
        tab->setProperty("autoStartRequested", requested);
        tab->setProperty("autoStartRequestId", token);
        return tab->_claimAutoStart();
    };
    EXPECT_FALSE(claim(false, QString()));
    EXPECT_TRUE(claim(true, QStringLiteral("  ")));
    EXPECT_TRUE(claim(true, QString())) << "no token: every time";
    EXPECT_TRUE(claim(true, QStringLiteral("page-1")));
    EXPECT_FALSE(claim(true, QStringLiteral(" page-1 ")));
    for (int i = 0; i < AnimeWatchTabState::kClaimedAutoStartTokenLimit - 1; ++i) {
        EXPECT_TRUE(claim(true, QStringLiteral("other-%1").arg(i)));
    }
    EXPECT_FALSE(claim(true, QStringLiteral("page-1"))) << "64 remembered";
    EXPECT_TRUE(claim(true, QStringLiteral("one-more")));
    EXPECT_TRUE(claim(true, QStringLiteral("page-1"))) << "the oldest was dropped";
}

// ------------------------------------------------------------------ start-up load

TEST_F(WatchTabSetupTest, StartUpSelectionTable) {
    struct Row {
        const char* name;
        int episodes;
        QVariant initial;
        std::optional<int> storedLast;
        std::optional<int> storedContinue;
        bool active;
        QString token;
        int selected;  // -1: none
        QString started;
        std::optional<int> continueIndex;
    };
    const QString token = QStringLiteral("tok-%1").arg(QDateTime::currentMSecsSinceEpoch());
    const Row rows[] = {
        {"first by default", 12, QVariant(), std::nullopt, std::nullopt, false, {}, 0, {}, std::nullopt},
        {"initial inside", 12, 3, 5, 4, false, {}, 3, {}, 4},
        {"initial beyond, stored inside", 12, 40, 5, 12, false, {}, 5, {}, std::nullopt},
        {"auto start on the active tab", 12, 2, std::nullopt, std::nullopt, true, token, 2, "t:2:1", std::nullopt},
        {"the same token again", 12, 2, std::nullopt, std::nullopt, true, token, 2, {}, std::nullopt},
        {"not the active tab", 12, 2, std::nullopt, std::nullopt, false, {}, 2, {}, std::nullopt},
        {"empty list", 0, 0, 1, 1, true, {}, -1, {}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        tabs.clear();
        switches.clear();
        AnimeWatchTabState probe;
        probe.setAnime(setupTitleWith(1));
        const QString lastKey = probe._lastEpisodeKey(kTitle);
        const QString continueKey = probe._continueEpisodeKey(kTitle);
        runTask(store()->remove(lastKey));
        runTask(store()->remove(continueKey));
        if (row.storedLast) runTask(store()->setInt(lastKey, *row.storedLast));
        if (row.storedContinue) runTask(store()->setInt(continueKey, *row.storedContinue));
        AnimeWatchTabState* tab =
            startTab(QStringLiteral("t"), setupTitleWith(row.episodes),
                     {{"initialEpisodeIndex", row.initial},
                      {"isActiveTab", row.active},
                      {"autoStartRequested", row.active},
                      {"autoStartRequestId", row.token}});
        EXPECT_EQ(tab->currentEpisodeIndex(), row.selected);
        EXPECT_EQ(tab->fields().continueEpisodeIndex, row.continueIndex);
        ASSERT_TRUE(spinUntil([&] { return row.started.isEmpty() || !switches.isEmpty(); }));
        test::spinFor(5ms);
        EXPECT_EQ(switches.join(u','), row.started);
        EXPECT_EQ(tab->autoStartRan(), !row.started.isEmpty());
    }
}

// The title page rebuilds its episodes tab once the record arrives (play at
// once turns on with it). A player picked on the tab it replaces is the
// rebuilt tab's player, also where a title opened from the title cache
// would start in the internal player; another opening starts as before.
TEST_F(WatchTabSetupTest, APlayerPickedBeforeTheTabIsRebuiltStays) {
    AnimeWatchTabState::rememberedPlayerChoices().clear();
    AnimeDetails::Fields f = titleWith(3).fields();
    f.kodikUrl = QStringLiteral("https://kodik.example.invalid/serial/%1").arg(kTitle);
    const AnimeDetails title(f);
    const QString token = QStringLiteral("legacy-details:%1:1:-1:%2").arg(kTitle).arg(QDateTime::currentMSecsSinceEpoch());
    const QVariantMap hydrating{{"isActiveTab", true},          {"initialEpisodeIndex", 1},
                                {"autoStartInternal", true},     {"autoStartRequested", false},
                                {"autoStartRequestId", token}};
    AnimeWatchTabState* first = startTab(QStringLiteral("hydrating"), title, hydrating);
    ASSERT_TRUE(first->isInternalPlayerChosen());
    first->onPlayerPicked(QStringLiteral("Озвучка"));
    ASSERT_TRUE(spinUntil([&] { return first->isVoicePlayerChosen(); }));

    tabs.clear();  // the key changed
    QVariantMap ready = hydrating;
    ready.insert(QStringLiteral("autoStartRequested"), true);
    AnimeWatchTabState* rebuilt = startTab(QStringLiteral("ready"), title, ready);
    EXPECT_EQ(rebuilt->chosenPlayer(), "Озвучка");
    test::spinFor(5ms);
    EXPECT_TRUE(switches.isEmpty()) << "the internal player does not start";

    tabs.clear();
    QVariantMap reopened = ready;
    reopened.insert(QStringLiteral("autoStartRequestId"), token + QStringLiteral("-again"));
    AnimeWatchTabState* again = startTab(QStringLiteral("again"), title, reopened);
    EXPECT_EQ(again->chosenPlayer(), "Внутренний");
    ASSERT_TRUE(spinUntil([&] { return !switches.isEmpty(); }));
    EXPECT_EQ(switches, QStringList({"again:1:1"}));
    AnimeWatchTabState::rememberedPlayerChoices().clear();
}

TEST_F(WatchTabSetupTest, LeavingTheTabSavesAndPausesOnlyTheInternalPlayer) {
    for (const bool voice : {false, true}) {
        SCOPED_TRACE(voice ? "voice-over" : "internal");
        tabs.clear();
        AnimeDetails::Fields f = setupTitleWith(3).fields();
        f.kodikUrl = QStringLiteral("https://kodik.example.invalid/serial/1");
        AnimeWatchTabState* tab = startTab(QStringLiteral("t"), AnimeDetails(f), {{"isActiveTab", true}});
        auto controller = std::make_shared<FakeVideoController>();
        player::PlayerValue value = FakeVideoController::readyValue(24min);
        value.position = 95s;
        value.isPlaying = true;
        controller->publishNow(value);
        tab->mutableFields().controller = controller;
        if (voice) tab->setChosenPlayer(QStringLiteral("voice"));
        const int pauses = controller->count(Op::Pause);
        runTask(store()->remove(tab->_lastPositionKey(kTitle, 0)));
        tab->setActiveTab(false);
        ASSERT_TRUE(spinUntil([&] { return voice || controller->count(Op::Pause) > pauses; }));
        test::spinFor(5ms);
        EXPECT_EQ(store()->getInt(tab->_lastPositionKey(kTitle, 0)).has_value(), !voice);
        if (!voice) EXPECT_EQ(store()->getInt(tab->_lastPositionKey(kTitle, 0)), 95);
        // The voice-over route does not pause the player it already paused.
        if (voice) EXPECT_EQ(controller->count(Op::Pause), pauses);
    }
}

TEST_F(WatchTabSetupTest, LegacyMigrationIsAskedOnlyOnlineForASignedInUser) {
    QList<qint64> asked;
    enum class Answer { Started, Refused, Failing } answer = Answer::Started;
    AnimeWatchTabHooks::instance().scheduleLegacyProgressMigration = [&](qint64 userId) -> Task<bool> {
        asked << userId;
        if (answer == Answer::Failing) throw StateException(QStringLiteral("sync unavailable"));
        co_return answer == Answer::Started;
    };
    startTab(QStringLiteral("guest"), setupTitleWith(3));
    EXPECT_TRUE(asked.isEmpty()) << "a guest has nothing to migrate";
    UserAccount account;
    account.id = 2;
    account.name = QStringLiteral("newnick");
    account.userHash = QStringLiteral("hash");
    ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    for (const Answer each : {Answer::Started, Answer::Refused, Answer::Failing}) {
        answer = each;
        AnimeWatchTabState* tab = startTab(QStringLiteral("user"), setupTitleWith(3));
        EXPECT_EQ(tab->currentEpisodeIndex(), 0) << "the load goes on whatever the answer";
    }
    EXPECT_EQ(asked, (QList<qint64>{2, 2, 2}));
    startTab(QStringLiteral("offline"), setupTitleWith(3), {{"offlineMode", true}});
    EXPECT_EQ(asked.size(), 3) << "not offline";
}

// ------------------------------------------------------------------ listeners

TEST_F(WatchTabSetupTest, ListScrolledAwayTable) {
    AnimeWatchTabState* tab = makeTab(QStringLiteral("t"), setupTitleWith(12));
    const auto at = [](int index, double leading, double trailing) {
        return QVariant(QVariantMap{{"index", index}, {"leading", leading}, {"trailing", trailing}});
    };
    struct Row {
        QVariantList positions;
        bool away;
    };
    const Row rows[] = {
        {{at(1, -0.2, 0.1), at(2, 0.1, 0.4)}, false},
        {{at(1, -0.4, 0.05), at(2, 0.05, 0.3)}, true},
        {{at(0, -1.2, -0.9), at(2, -0.1, 0.2)}, true},  // item 0 is above the top
        {{at(0, 0.0, 0.2)}, false},
        {{at(3, -1, -0.5)}, false},  // nothing visible: unchanged
        {{}, false},
    };
    for (const Row& row : rows) {
        tab->_onEpisodeListPositions(row.positions);
        EXPECT_EQ(tab->listScrolledAway(), row.away) << row.positions.size();
    }
}

TEST_F(WatchTabSetupTest, DownloadedRefreshIsOneReloadAfterTheLastNotice) {
    test::FakeClock clock;
    AnimeWatchTabState* tab = makeTab(QStringLiteral("t"), setupTitleWith(4));
    tab->_scheduleDownloadedRefresh();
    clock.advance(100ms);
    tab->_scheduleDownloadedRefresh();
    EXPECT_TRUE(tab->isDownloadedRefreshPending());
    clock.advance(20ms);
    EXPECT_FALSE(tab->isDownloadedRefreshPending()) << "coalesced: 120 ms after the first";
    // A queue notice without a completed new episode schedules nothing.
    tab->_onDownloadQueueChanged();
    EXPECT_FALSE(tab->isDownloadedRefreshPending());
}

// ------------------------------------------------------------------ panels and sheet

TEST(WatchOpenErrorPanel, SizeClassTable) {
    AnimeWatchTabState tab;
    struct Row {
        double w, h;
        const char* size;
        int card;
    };
    const Row rows[] = {
        {329, 400, "tiny", 320},  {330, 249, "small", 420}, {330, 400, "small", 420},
        {379, 400, "small", 420}, {380, 250, "normal", 420}, {800, 189, "tiny", 320},
        {qQNaN(), 400, "tiny", 320}, {-1, -1, "tiny", 320},
    };
    for (const Row& row : rows) {
        const QVariantMap m = tab.openErrorPanelMetrics(row.w, row.h);
        EXPECT_EQ(m.value("size").toString(), row.size) << row.w << "x" << row.h;
        EXPECT_EQ(m.value("cardWidth").toInt(), row.card);
    }
}

TEST(EpisodeListSheetMatching, QueriesTable) {
    AnimeDetails::Fields f;
    f.id = 5;
    f.episodes = {{QStringLiteral("1-2 серия"), QStringLiteral("a")},
                  {QStringLiteral("3 серия"), QStringLiteral("b")},
                  {QStringLiteral("Дорога &amp; Дом"), QStringLiteral("c")},
                  {QStringLiteral("15 серия"), QStringLiteral("d")}};
    EpisodeListModel model{AnimeDetails(f)};
    model.setNewestFirst(true);
    struct Row {
        QString query;
        QList<int> indices;
    };
    const Row rows[] = {
        {QStringLiteral("   "), {0, 1, 2, 3}},
        {QStringLiteral("1"), {0, 3}},
        {QStringLiteral("2"), {0, 1}},  // the range, and the second place in the list
        {QStringLiteral("1-2"), {0}},
        {QStringLiteral("2 серия"), {0, 1}},
        {QStringLiteral("ДОРОГА"), {2}},
        {QStringLiteral("& дом"), {2}},
        {QStringLiteral("5"), {3}},
        {QStringLiteral("zzz"), {}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(model.filteredEpisodeIndices(row.query), row.indices) << row.query.toStdString();
    }
    // Two labels covering one number: the first index wins.
    AnimeDetails::Fields twice;
    twice.episodes = {{QStringLiteral("1 серия"), QStringLiteral("a")}, {QStringLiteral("1 серия"), QStringLiteral("b")}};
    EXPECT_EQ(EpisodeListModel(AnimeDetails(twice)).indexByNumber().value(1), 0);
}

TEST(EpisodeListSheetMatching, SearchKeyMemoIsBounded) {
    const AnimeEpisodeLink entry{QStringLiteral("1 серия"), QStringLiteral("a")};
    EXPECT_EQ(episodeSearchKeys(entry, 0), (QStringList{"1"}));
    for (int i = 0; i <= kEpisodeSearchKeyMemoLimit + 5; ++i) (void)episodeSearchKeys(entry, i);
    EXPECT_EQ(episodeSearchKeyMemoSize(), kEpisodeSearchKeyMemoLimit);
}

// ------------------------------------------------------------------ clear and teardown

TEST_F(WatchTabSetupTest, ClearingAskesFirstAndDropsTheRunningLoad) {
    int dialogs = 0;
    AnimeWatchTabHooks::instance().showNoticeDialog = [&](AnimeWatchTabState&,
                                                          AnimeWatchTabHooks::NoticeDialog dialog) -> Task<int> {
        ++dialogs;
        EXPECT_EQ(dialog.title, "Очистить прогресс?");
        co_return dialogs == 1 ? 0 : 1;  // cancelled, then confirmed
    };
    AnimeWatchTabState* noId = startTab(QStringLiteral("zero"), setupTitleWith(3, 0));
    runTask(noId->_confirmClearProgress());
    EXPECT_EQ(dialogs, 0) << "no dialog for title id 0";

    AnimeWatchTabState* tab = startTab(QStringLiteral("t"), setupTitleWith(3));
    auto controller = std::make_shared<FakeVideoController>();
    controller->publishNow(FakeVideoController::readyValue(24min));
    tab->mutableFields().controller = controller;
    runTask(store()->setInt(tab->_lastPositionKey(kTitle, 1), 300));
    runTask(store()->setInt(tab->_continueEpisodeKey(kTitle), 1));
    runTask(tab->_confirmClearProgress());
    EXPECT_TRUE(store()->getInt(tab->_lastPositionKey(kTitle, 1)).has_value()) << "cancelled: nothing cleared";
    const int generation = tab->fields().loadGeneration;
    runTask(tab->_confirmClearProgress());
    EXPECT_EQ(dialogs, 2);
    EXPECT_GT(tab->fields().loadGeneration, generation) << "a running load drops its result";
    EXPECT_FALSE(store()->getInt(tab->_lastPositionKey(kTitle, 1)).has_value());
    EXPECT_FALSE(store()->getInt(tab->_continueEpisodeKey(kTitle)).has_value());
    EXPECT_EQ(tab->fields().controller, nullptr);
    EXPECT_EQ(tab->currentEpisodeIndex(), -1);
    EXPECT_FALSE(tab->fields().continueEpisodeIndex.has_value());
    EXPECT_TRUE(tab->fields().progressCleared) << "no writes until an episode is chosen";
    ASSERT_TRUE(spinUntil([&] { return controller->count(Op::Dispose) == 1; }));
    // Nothing is written afterwards.
    runTask(tab->_writeProgress(10min, true, true));
    EXPECT_FALSE(store()->getInt(tab->_lastPositionKey(kTitle, 0)).has_value());
}

// The clear from the online tab reaches what this tab never reads: the
// offline mode's keys and downloaded episodes' positions, the guest copy of
// the signed-in user, and the voice-over player's start-afresh flag. A
// download of the title running meanwhile goes on.
TEST_F(WatchTabSetupTest, ClearingFromTheOnlineTabReachesEveryScopeModeAndTheVoiceOverPlayer) {
    ASSERT_TRUE(runTask(UserSession::instance().save(
        UserAccount::fromJson(Json::parse(R"({"user_id": 5, "name": "n", "hash": "h"})")))));
    AnimeWatchTabHooks::instance().showNoticeDialog = [](AnimeWatchTabState&, AnimeWatchTabHooks::NoticeDialog) -> Task<int> {
        co_return 1;
    };
    const QString id = QString::number(kTitle);
    const QStringList cleared{keyOf("last_position_scope_u5_", id, "_1"), keyOf("last_episode_scope_u5_", id, "_continue"),
                              keyOf("last_position_scope_guest_", id, "_1"), keyOf("episode_completed_scope_guest_", id, "_0"),
                              keyOf("offline_last_position_", id, "_1"), keyOf("offline_last_episode_", id, "")};
    for (const QString& key : cleared) ASSERT_TRUE(runTask(store()->setInt(key, 1)));
    const QString otherTitle = keyOf("last_position_scope_u5_", QString::number(kTitle + 1), "_1");
    ASSERT_TRUE(runTask(store()->setInt(otherTitle, 300)));
    ASSERT_TRUE(runTask(store()->setInt(QString::fromLatin1(kGuestProjectionOwnerKey), 5)));
    // Episode 2 downloaded and watched offline; episode 1 still downloading.
    DownloadedEpisodeEntry downloaded;
    downloaded.animeId = kTitle;
    downloaded.animeTitle = QStringLiteral("Title");
    downloaded.episodeIndex = 2;
    downloaded.localPath = QStringLiteral("%1/anime_%2/episode_2/video.mp4")
                               .arg(OfflineDownloadStore::downloadCacheFolderPath())
                               .arg(kTitle);
    downloaded.bytes = 5;
    downloaded.downloadSchemaVersion = kCurrentDownloadSchemaVersion;
    QDir().mkpath(QFileInfo(downloaded.localPath).path());
    {
        QFile file(downloaded.localPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("video");
    }
    runTask(OfflineDownloadStore::saveDownloadedEpisodes({downloaded}));
    OfflineEpisodeProgress watchedOffline;
    watchedOffline.animeId = kTitle;
    watchedOffline.episodeIndex = 2;
    watchedOffline.positionSeconds = 400;
    watchedOffline.updatedAtMs = 1;
    runTask(OfflineDownloadStore::saveOfflineProgress({watchedOffline}));
    Completer<DownloadedEpisodeEntry> download;
    EpisodeDownloadQueue::instance().setJobRunnerForTesting(
        [&download](AnimeDetails, DownloadCancelTokenPtr, int, EpisodeDownloadQueue::ProgressCallback, QString)
            -> Task<DownloadedEpisodeEntry> { co_return co_await download.task(); });
    Task<DownloadedEpisodeEntry> downloading = EpisodeDownloadQueue::instance().enqueue(setupTitleWith(3), 1, QString());
    ASSERT_TRUE(spinUntil([] { return EpisodeDownloadQueue::instance().isActive(kTitle, 1); }));

    AnimeWatchTabState* tab = startTab(QStringLiteral("t"), setupTitleWith(3));
    QStringList toasts;
    QObject::connect(tab, &AnimeWatchTabState::toastShown, [&toasts](const QString& text) { toasts << text; });
    runTask(tab->_confirmClearProgress());

    for (const QString& key : cleared) EXPECT_FALSE(store()->containsKey(key)) << key.toStdString();
    EXPECT_TRUE(store()->containsKey(otherTitle)) << "another title keeps its progress";
    EXPECT_TRUE(runTask(OfflineDownloadStore::readOfflineProgress()).isEmpty()) << "the downloaded episode's position";
    EXPECT_EQ(store()->getBool(voicePlayerResetKey(kTitle)), true) << "the voice-over player starts afresh";
    EXPECT_EQ(toasts, QStringList{"Прогресс аниме очищен"});
    EXPECT_TRUE(EpisodeDownloadQueue::instance().isActive(kTitle, 1)) << "the running download goes on";
    EXPECT_EQ(runTask(OfflineDownloadStore::downloadedEpisodeIndexes(kTitle)), QSet<qint64>{2}) << "downloads stay";
    download.completeError(StateException(QStringLiteral("stopped by the test")));
    EXPECT_THROW(runTask(downloading), std::exception);
}

// A clear that fails says why and leaves the card, the player and the
// progress writes as they were.
TEST_F(WatchTabSetupTest, AClearThatFailsSaysSoAndChangesNothingOnTheCard) {
    AnimeWatchTabHooks::instance().showNoticeDialog = [](AnimeWatchTabState&, AnimeWatchTabHooks::NoticeDialog) -> Task<int> {
        co_return 1;
    };
    ClearWatchProgressSources sources = ClearWatchProgressSources::defaults();
    sources.clearRecentTitle = [](qint64) -> Task<void> {
        throw StateException(QStringLiteral("the recently viewed list could not be stored"));
        co_return;
    };
    ClearWatchProgressSources::setForTesting(sources);
    AnimeWatchTabState* tab = makeTab(QStringLiteral("t"), setupTitleWith(3));
    runTask(store()->setInt(tab->_lastPositionKey(kTitle, 1), 300));
    runTask(store()->setInt(tab->_continueEpisodeKey(kTitle), 1));
    tab->start();
    ASSERT_TRUE(spinUntil([&] { return tab->initialStateLoaded(); }));
    ASSERT_EQ(tab->fields().continueEpisodeIndex, 1);
    auto controller = std::make_shared<FakeVideoController>();
    controller->publishNow(FakeVideoController::readyValue(24min));
    tab->mutableFields().controller = controller;
    QStringList toasts;
    QObject::connect(tab, &AnimeWatchTabState::toastShown, [&toasts](const QString& text) { toasts << text; });

    // The person is told in the interface's language, never in the store's
    // own wording.
    struct Language {
        const char* code;
        const char* text;
    };
    for (const Language& language : {Language{"ru", "Не удалось выполнить действие. Попробуйте ещё раз."},
                                     Language{"en", "Couldn't complete the action. Please try again."}}) {
        setAppLanguageSource([code = language.code] { return QString::fromLatin1(code); });
        toasts.clear();
        runTask(tab->_confirmClearProgress());
        ASSERT_EQ(toasts.size(), 1) << language.code;
        EXPECT_EQ(toasts[0], QString::fromUtf8(language.text));
    }
    setAppLanguageSource([] { return QStringLiteral("ru"); });
    EXPECT_EQ(tab->fields().continueEpisodeIndex, 1) << "the card still offers to continue";
    EXPECT_EQ(tab->fields().controller, controller);
    EXPECT_FALSE(tab->fields().progressCleared) << "progress is written again";
    EXPECT_EQ(controller->count(Op::Dispose), 0);
}

TEST_F(WatchTabSetupTest, TeardownReleasesEverythingAndSavesLast) {
    AnimeWatchTabState* tab = startTab(QStringLiteral("t"), setupTitleWith(3), {{"isActiveTab", true}});
    auto controller = std::make_shared<FakeVideoController>();
    player::PlayerValue value = FakeVideoController::readyValue(24min);
    value.position = 70s;
    value.isPlaying = true;
    controller->publishNow(value);
    tab->_applyEpisodeSelection(tab->anime().episodes()[1], 1, 2);
    tab->mutableFields().controller = controller;
    tab->_startWatchPresence(true);
    tab->_acquireMediaFullscreen();
    tab->_startSleepTimer(10);
    const QString positionKey = tab->_lastPositionKey(kTitle, 1);
    runTask(store()->remove(positionKey));
    int leftCompact = 0;
    AnimeWatchTabHooks::instance().leaveCompactPlayerMode = [&](AnimeWatchTabState&) { ++leftCompact; };
    presence.clear();

    tabs.clear();  // destroys the state: dispose runs from the destructor
    EXPECT_FALSE(MediaFullscreenRegistry::instance().isActive());
    EXPECT_EQ(leftCompact, 1);
    EXPECT_FALSE(MethodChannel::hasHandler(player::NativePlayerChannel::kChannel));
    // The steps that outlive the tab: the save, the last presence report, the disposal.
    ASSERT_TRUE(spinUntil([&] { return store()->getInt(positionKey) == 70 && controller->count(Op::Dispose) == 1; }));
    ASSERT_TRUE(spinUntil([&] { return !presence.isEmpty(); }));
    EXPECT_EQ(presence.last(), 0);
}

// What the teardown cancels it also forgets: the countdown into the next
// episode and the volume and speed still waiting for their workers.
TEST_F(WatchTabSetupTest, TeardownForgetsTheCountdownAndThePendingVolumeAndSpeed) {
    AnimeWatchTabState* tab = startTab(QStringLiteral("t"), setupTitleWith(3), {{"isActiveTab", true}});
    auto controller = std::make_shared<FakeVideoController>();
    controller->publishNow(FakeVideoController::readyValue(24min));
    tab->_applyEpisodeSelection(tab->anime().episodes()[1], 1, 2);
    tab->mutableFields().controller = controller;
    tab->supervisor().startNextEpisodeCountdown(1, 2);
    ASSERT_TRUE(tab->supervisor().nextEpisodeCountdown());
    tab->pacer().queueVolumeApply(controller, 0.4);
    tab->pacer().queueRateApply(controller, 1.5);
    ASSERT_TRUE(tab->pacer().pendingVolume() && tab->pacer().pendingRate());

    tab->dispose();
    EXPECT_FALSE(tab->supervisor().nextEpisodeCountdown());
    EXPECT_FALSE(tab->pacer().pendingVolume());
    EXPECT_FALSE(tab->pacer().pendingRate());
}

TEST(LandscapeLockRelease, OrderTable) {
    using R = LandscapeLockRegistry;
    QStringList calls;
    R::instance().resetForTesting([&](R::Ui ui, R::Orientation orientation) -> Task<void> {
        calls << QStringLiteral("%1/%2").arg(ui == R::Ui::ImmersiveSticky ? "immersive"
                                             : ui == R::Ui::EdgeToEdge   ? "edge"
                                                                         : "keep",
                                             orientation == R::Orientation::LandscapeLeft ? "left" : "all");
        co_return;
    });
    const R::Scope room = R::instance().acquire(QStringLiteral("watch_room"));
    runTask(R::instance().reapply(room));
    calls.clear();
    // Released and, before its task runs, another scope acquired: the lock stays.
    Task<void> released = R::instance().release(room);
    const R::Scope voice = R::instance().acquire(QStringLiteral("kodik_voice_player"));
    runTask(released);
    test::spinFor(5ms);
    // The release keeps landscape-left without touching the system UI mode;
    // the new scope's lock follows.
    EXPECT_EQ(calls, (QStringList{"keep/left", "immersive/left"}));
    // Twice: the second does nothing.
    calls.clear();
    runTask(R::instance().release(voice));
    runTask(R::instance().release(voice));
    EXPECT_EQ(calls, (QStringList{"edge/all"}));
    R::instance().resetForTesting();
}

}  // namespace
}  // namespace quorvinel::watch
