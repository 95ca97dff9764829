// Taps, double taps and keys over the internal player, the countdown's
// moves, the header downloads' notes and the episode report, on a fake
// controller and the fake clock; the report also through the API client on
// loopback mirrors.

#include "apiclient_test_support.h"
#include "core/downloads/episode_download_queue.h"
#include "core/prefs/preferences_store.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/secure_store.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "player/supervision/playback_supervisor.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/anime_watch_tab_state.h"
#include "shell/watch/watch_test_titles.h"
#include "support/fake_clock.h"
#include "support/fake_video_controller.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>


namespace quorvinel::watch {
namespace {

using namespace std::chrono_literals;
using player::Micros;
using test::FakeVideoController;
using test::runTask;
using Op = FakeVideoController::Op;

player::PlayerValue inputPlayingAt(Micros position, Micros duration = std::chrono::minutes(24)) {
    player::PlayerValue value = FakeVideoController::readyValue(duration);
    value.position = position;
    value.isPlaying = true;
    return value;
}

// Episodes "N серия" with the given links (blank: none).
AnimeDetails titleWithLinks(const QStringList& links) {
    AnimeDetails::Fields f;
    f.id = 9201;
    f.title = QStringLiteral("Сад на крыше");
    for (int n = 1; n <= links.size(); ++n) f.episodes.append({QStringLiteral("%1 серия").arg(n), links[n - 1]});
    return AnimeDetails(f);
}

class PlayerInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        PreferencesStore::resetInstanceForTesting();
        SecureStore::setInstanceForTesting(keyring);
        UserSession::resetForTesting(keyring);
        AnimeWatchTabHooks::resetForTesting();
        tab = std::make_unique<AnimeWatchTabState>();
        tab->setAnime(test_titles::plainTitle(5));
        tab->_applyEpisodeSelection(tab->anime().episodes()[2], 2, std::nullopt);
    }
    void TearDown() override {
        tab.reset();
        AnimeWatchTabHooks::resetForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
        setAppLanguageSource({});
    }
    void install(const player::PlayerValue& value) {
        controller->publishNow(value);
        tab->mutableFields().controller = controller;
    }
    // Lets the 64 ms seek schedule run and the worker land.
    std::vector<qint64> seeksAfterSchedule() {
        clock.advance(64ms);
        EXPECT_TRUE(test::spinUntil([&] { return controller->count(Op::SeekTo) > 0; }));
        std::vector<qint64> out;
        for (const auto& c : controller->commandsOf(Op::SeekTo)) out.push_back(c.argument.toLongLong());
        return out;
    }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    test::FakeClock clock;
    std::shared_ptr<FakeVideoController> controller = std::make_shared<FakeVideoController>();
    std::unique_ptr<AnimeWatchTabState> tab;
};

TEST_F(PlayerInputTest, ATapShowsHiddenControlsAndATapOnShownOnesHidesThem) {
    install(inputPlayingAt(100s));
    tab->mutableFields().controlsVisible = false;
    // Down reveals them; the tap itself (once no second follows) keeps them.
    tab->_onPlayerTapDown();
    EXPECT_TRUE(tab->controlsVisible());
    EXPECT_TRUE(tab->tapShowedControls());
    tab->_onPlayerTapUp();
    EXPECT_TRUE(tab->isSingleTapPending());
    clock.advance(AnimeWatchTabState::kDoubleTapTimeout);
    EXPECT_TRUE(tab->controlsVisible());
    EXPECT_FALSE(tab->tapShowedControls());
    EXPECT_TRUE(tab->isControlsHideArmed());
    // A tap on shown controls hides them and stops their auto-hide.
    tab->_onPlayerTapDown();
    tab->_onPlayerTapUp();
    clock.advance(AnimeWatchTabState::kDoubleTapTimeout);
    EXPECT_FALSE(tab->controlsVisible());
    EXPECT_FALSE(tab->isControlsHideArmed());
}

TEST_F(PlayerInputTest, ADoubleTapSeeksByHalvesWithTheMiddleForwardAndLeavesTheControlsAlone) {
    struct Row {
        double x;
        qint64 target;
    };
    for (const Row row : {Row{400, 110'000'000}, Row{399.9, 90'000'000}, Row{799, 110'000'000}}) {
        SCOPED_TRACE(row.x);
        controller->clearCommands();
        install(inputPlayingAt(100s));
        tab->mutableFields().controlsVisible = false;
        tab->_onPlayerTapDown();
        tab->_onPlayerTapUp();
        tab->_onPlayerTapDown();
        tab->_onPlayerDoubleTapDown(row.x, 800);
        EXPECT_FALSE(tab->isSingleTapPending());
        EXPECT_FALSE(tab->tapShowedControls());
        EXPECT_EQ(seeksAfterSchedule(), std::vector<qint64>{row.target});
        clock.advance(1s);
        EXPECT_TRUE(tab->controlsVisible()) << "as the first tap set them";
    }
}

TEST_F(PlayerInputTest, KeysActOnlyWithAnInitialisedInternalPlayerAndRepeatOnlyWhereTheyMay) {
    // Before a controller, and with the voice-over player, keys go on.
    EXPECT_FALSE(tab->_handlePlayerKey(Qt::Key_Space, 0, false, false));
    install(inputPlayingAt(100s));
    tab->setPlayerChoice(PlayerChoice::Voice);
    EXPECT_FALSE(tab->_handlePlayerKey(Qt::Key_Space, 0, false, false));
    tab->setPlayerChoice(PlayerChoice::Internal);
    EXPECT_FALSE(tab->_handlePlayerKey(Qt::Key_Q, 0, false, false)) << "not a shortcut";
    test::spinFor(5ms);
    controller->clearCommands();
    install(inputPlayingAt(100s));

    // A held Space toggles once: its repeats are handled without acting.
    EXPECT_TRUE(tab->_handlePlayerKey(Qt::Key_Space, 0, false, false));
    ASSERT_TRUE(test::spinUntil([&] { return controller->count(Op::Pause) == 1; }));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(tab->_handlePlayerKey(Qt::Key_Space, 0, true, false));
    test::spinFor(5ms);
    EXPECT_EQ(controller->count(Op::Pause) + controller->count(Op::Play), 1);

    // A held → adds 10 s per repeat; Control+→ held switches one episode only.
    controller->clearCommands();
    install(inputPlayingAt(100s));
    tab->_handlePlayerKey(Qt::Key_Right, 0, false, false);
    tab->_handlePlayerKey(Qt::Key_Right, 0, true, false);
    tab->_handlePlayerKey(Qt::Key_Right, 0, true, false);
    EXPECT_EQ(tab->seekBadgeText(), "+30");
    EXPECT_EQ(seeksAfterSchedule(), std::vector<qint64>{130'000'000});
    QList<int> opened;
    AnimeWatchTabHooks::instance().runEpisodeSwitch = [&](AnimeWatchTabState&, int index, std::optional<int>,
                                                          bool) -> Task<void> {
        opened << index;
        co_return;
    };
    tab->_handlePlayerKey(Qt::Key_Right, Qt::ControlModifier, false, false);
    EXPECT_TRUE(tab->_handlePlayerKey(Qt::Key_Right, Qt::ControlModifier, true, false));
    ASSERT_TRUE(test::spinUntil([&] { return !tab->episodeTransitionRunning(); }));
    EXPECT_EQ(opened, QList<int>{3});

    // ↑ and digits.
    tab->_handlePlayerKey(Qt::Key_Down, 0, false, false);
    EXPECT_NEAR(tab->fields().volume, 0.95, 1e-9);
    clock.advance(1s);
    controller = std::make_shared<FakeVideoController>();
    tab->mutableFields().isPlayerLoading = false;
    install(inputPlayingAt(100s));
    tab->_handlePlayerKey(Qt::Key_5, Qt::KeypadModifier, false, false);
    clock.advance(1ms);
    ASSERT_TRUE(test::spinUntil([&] { return controller->count(Op::SeekTo) == 1; }));
    EXPECT_EQ(controller->commandsOf(Op::SeekTo).front().argument.toLongLong(), 12 * 60'000'000LL);

    // "/" inline hands the focus to the search field; on the page it is ignored.
    int focus = 0;
    QObject::connect(tab.get(), &AnimeWatchTabState::episodeSearchFocusRequested, [&] { ++focus; });
    EXPECT_TRUE(tab->_handlePlayerKey(Qt::Key_Slash, 0, false, false));
    EXPECT_FALSE(tab->_handlePlayerKey(Qt::Key_Slash, 0, false, true));
    EXPECT_EQ(focus, 1);
}

TEST_F(PlayerInputTest, TheCountdownMovesOnceWhetherTheRingEndsOrNextIsTapped) {
    install(inputPlayingAt(23min));
    QList<int> switched;
    std::optional<Completer<void>> gate;
    AnimeWatchTabHooks::instance().runEpisodeSwitch = [&](AnimeWatchTabState&, int index, std::optional<int>,
                                                          bool) -> Task<void> {
        switched << index;
        if (gate) co_await gate->task();
    };
    // A tap on "Следующая" as the ring ends: one move.
    gate.emplace();
    tab->supervisor().startNextEpisodeCountdown(2, 3);
    clock.advance(4990ms);
    tab->advanceToCountdownTarget();
    EXPECT_TRUE(tab->advancingToNextEpisode());
    clock.advance(1s);
    tab->advanceToCountdownTarget();
    tab->restartFromCountdown();
    gate->complete();
    ASSERT_TRUE(test::spinUntil([&] { return !tab->advancingToNextEpisode(); }));
    EXPECT_EQ(switched, QList<int>{3});

    // The ring's own end moves on; a late tap finds no countdown.
    switched.clear();
    gate.reset();
    tab->supervisor().startNextEpisodeCountdown(2, 3);
    clock.advance(5s);
    ASSERT_TRUE(test::spinUntil([&] { return !switched.isEmpty() && !tab->advancingToNextEpisode(); }));
    tab->advanceToCountdownTarget();
    EXPECT_EQ(switched, QList<int>{3});

    // A failing switch clears the flag too; the previous-episode tile goes to from - 1.
    switched.clear();
    AnimeWatchTabHooks::instance().runEpisodeSwitch = [&](AnimeWatchTabState&, int index, std::optional<int>,
                                                          bool) -> Task<void> {
        switched << index;
        throw MessageException(QStringLiteral("no source"));
        co_return;
    };
    tab->supervisor().startNextEpisodeCountdown(2, 3);
    tab->playPreviousFromCountdown();
    ASSERT_TRUE(test::spinUntil([&] { return !tab->advancingToNextEpisode(); }));
    EXPECT_EQ(switched, QList<int>{1});
    EXPECT_FALSE(tab->supervisor().nextEpisodeCountdown());
    tab->supervisor().startNextEpisodeCountdown(2, 3);
    EXPECT_TRUE(tab->supervisor().nextEpisodeCountdown()) << "the flag no longer blocks a new countdown";
}

// A seek while the next episode counts down stops the countdown: the person
// watches on from where they went, and the next episode (with its ad break)
// never starts under them. Both seek roads, by a step and to a point.
TEST_F(PlayerInputTest, ASeekDuringTheNextEpisodeCountdownStopsIt) {
    QList<int> switched;
    AnimeWatchTabHooks::instance().runEpisodeSwitch = [&](AnimeWatchTabState&, int index, std::optional<int>,
                                                          bool) -> Task<void> {
        switched << index;
        co_return;
    };
    for (const bool byStep : {true, false}) {
        SCOPED_TRACE(byStep ? "a step back" : "a seek to a point");
        install(inputPlayingAt(23min));
        tab->supervisor().startNextEpisodeCountdown(2, 3);
        ASSERT_TRUE(tab->supervisor().nextEpisodeCountdown());
        clock.advance(2s);
        if (byStep) tab->_seekBy(-10);
        else tab->_seekToMs(60'000);
        EXPECT_FALSE(tab->supervisor().nextEpisodeCountdown());
        clock.advance(5s);
        test::spinFor(20ms);
        EXPECT_TRUE(switched.isEmpty()) << "the next episode started after the seek";
        EXPECT_FALSE(tab->fields().completionHandled) << "the episode's next end is handled again";
    }
}

TEST_F(PlayerInputTest, HeaderDownloadsAnswerWithTheirNotes) {
    QStringList notes;
    QObject::connect(tab.get(), &AnimeWatchTabState::toastShown, [&](const QString& text) { notes << text; });
    // A title whose entries all lack links has nothing to download.
    tab->setAnime(titleWithLinks({"  ", "", " "}));
    runTask(tab->_downloadAllEpisodes());
    runTask(tab->_downloadLatestEpisode());
    EXPECT_EQ(notes, (QStringList{"Серии для скачивания пока недоступны",
                                  "Последняя серия пока недоступна для скачивания"}));

    // Links on 0..2 only: the latest is 2; newest first puts it first.
    notes.clear();
    tab->setAnime(titleWithLinks({"https://video.example.invalid/1", "https://video.example.invalid/2",
                                  "https://video.example.invalid/3", "", " "}));
    EXPECT_EQ(tab->_downloadableEpisodeIndices(), (QList<int>{0, 1, 2}));
    EXPECT_EQ(tab->_latestDownloadableEpisode(), 2);
    tab->toggleEpisodeOrder();
    EXPECT_EQ(tab->_downloadableEpisodeIndices(), (QList<int>{2, 1, 0}));
    tab->mutableFields().downloadedIndices = {0, 1, 2};
    runTask(tab->_downloadAllEpisodes());
    runTask(tab->_downloadLatestEpisode());
    tab->mutableFields().downloadedIndices = {0, 1};
    EXPECT_EQ(tab->_pendingDownloadIndices(), QList<int>{2});
    EXPECT_EQ(notes, (QStringList{"Все серии уже скачаны", "Последняя серия уже скачана"}));
}

// ---------------------------------------------------------------- the report

class EpisodeReportTest : public test::ApiClientTestBase {
protected:
    void SetUp() override {
        test::ApiClientTestBase::SetUp();
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        AnimeWatchTabHooks::resetForTesting();
        tab = std::make_unique<AnimeWatchTabState>();
        tab->setAnime(test_titles::plainTitle(5));
        QObject::connect(tab.get(), &AnimeWatchTabState::toastShown, [this](const QString& text) { notes << text; });
        // The view's dialog: answers what the test says.
        QObject::connect(tab.get(), &AnimeWatchTabState::episodeReportRequested, [this](const QString& reason, int index) {
            asked << QStringLiteral("%1 %2").arg(reason).arg(index);
            tab->answerEpisodeReport(answer);
        });
    }
    void TearDown() override {
        tab.reset();
        AnimeWatchTabHooks::resetForTesting();
        setAppLanguageSource({});
        test::ApiClientTestBase::TearDown();
    }
    void signIn() {
        UserAccount account;
        account.id = 7;
        account.name = QStringLiteral("Аня");
        account.userHash = QStringLiteral("hash-7");
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    QList<Json> reports() {
        QList<Json> out;
        for (const auto& server : mirrors.servers) {
            if (!server) continue;
            for (const auto& request : server->requests()) {
                const Json body = bodyOf(request);
                if (body.is_object() && body.value("method", Json()) == "reportAnimeEpisode") out << body;
            }
        }
        return out;
    }

    std::unique_ptr<AnimeWatchTabState> tab;
    QStringList notes;
    QStringList asked;
    QVariant answer;
};

TEST_F(EpisodeReportTest, AGuestIsAskedToSignInAndNothingIsSent) {
    bool signInOpened = false;
    AnimeWatchTabHooks::instance().openSignInSheet = [&](AnimeWatchTabState&, std::function<void()>) {
        signInOpened = true;
    };
    runTask(tab->_reportEpisode());
    EXPECT_EQ(notes, QStringList{"Авторизуйтесь, чтобы отправить жалобу"});
    EXPECT_TRUE(signInOpened);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(EpisodeReportTest, TheReportIsSentAsMappedAndOnlySuccessCountsAsSent) {
    signIn();
    for (int i = 0; i < 4; ++i) {
        mirrors.script(i, {test::jsonReply(R"({"status":"ok"})"), test::jsonReply(R"({"status":"success"})"),
                           test::jsonReply(R"({"status":"error","message":"Слишком часто"})")});
    }
    tab->_applyEpisodeSelection(tab->anime().episodes()[3], 3, std::nullopt);
    // A blank text is left out; "ok" is no success.
    answer = QVariantMap{{"reason", " wrong_dub "}, {"episodeIndex", 1}, {"message", "   "}};
    runTask(tab->_reportEpisode());
    // Closed without a result: nothing is sent.
    answer = QVariant();
    runTask(tab->_reportEpisode());
    answer = QVariantMap{{"reason", "other"}, {"episodeIndex", 4}, {"message", " звук не тот "}};
    runTask(tab->_reportEpisode());
    answer = QVariantMap{{"reason", "other"}, {"episodeIndex", 0}, {"message", ""}};
    runTask(tab->_reportEpisode());

    EXPECT_EQ(asked, (QStringList{"episode_not_working 3", "episode_not_working 3", "episode_not_working 3",
                                  "episode_not_working 3"}));
    const QList<Json> sent = reports();
    ASSERT_EQ(sent.size(), 3);
    Json first = sent[0];
    EXPECT_EQ(first, (Json{{"method", "reportAnimeEpisode"},
                           {"user_id", "7"},
                           {"user_hash", "hash-7"},
                           {"post_id", QString::number(tab->animeId()).toStdString()},
                           {"episode_index", "1"},
                           {"episode_title", tab->episodeLabelWithTitle(1).trimmed().toStdString()},
                           {"reason", "wrong_dub"}}))
        << first.dump();
    EXPECT_EQ(sent[1].value("message", Json()), "звук не тот");
    EXPECT_EQ(notes, (QStringList{"Не удалось отправить жалобу", "Жалоба отправлена модераторам",
                                  "Слишком часто"}));
}

}  // namespace
}  // namespace quorvinel::watch
