#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/secure_store.h"
#include "core/session/user_session.h"
#include "shell/title/anime_details_page_state.h"
#include "shell/title/tv_anime_details_page_state.h"
#include "support/fresh_services.h"
#include "support/pending_calls.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <deque>
#include <memory>

namespace quorvinel {
namespace tv_anime_details_page_state_test_ns {

using test::runTask;
using test::spinUntil;

// Calls of a fake that completes nothing until the test says so.
struct VoidCalls {
    std::deque<Completer<void>> pending;
    Task<void> next(QVariantList) {
        pending.emplace_back();
        return pending.back().task();
    }
    bool waiting() const { return !pending.empty(); }
    Completer<void> take() {
        Completer<void> c = pending.front();
        pending.pop_front();
        return c;
    }
    void fail(const QString& message) { take().completeError(std::make_exception_ptr(MessageException(message))); }
};

AnimeDetails titleWith(qint64 id, bool complete, std::optional<QString> kodik = std::nullopt) {
    AnimeDetails::Fields f;
    f.id = id;
    f.title = QStringLiteral("Ветер над равниной");
    f.kodikUrl = std::move(kodik);
    if (complete) {
        f.fullStory = QStringLiteral("<p>Описание тайтла.</p>");
        f.episodes = {{"1 серия", "https://cdn.example.invalid/1.m3u8"}};
        f.screenshots = {"https://img.example.invalid/1.jpg"};
        f.views = 10;
        f.comments = 4;
    }
    return AnimeDetails(f);
}

class TvAnimeDetailsPageStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        AnimeDetailsPageServices& s = AnimeDetailsPageServices::instance();
        s.recordView = [this](qint64 id) { log << QStringLiteral("view %1").arg(id); };
        s.fetchAnime = [this](qint64 id) {
            log << QStringLiteral("fetch %1").arg(id);
            return lookups.next({id});
        };
        s.fetchRatingState = [this](qint64 id, qint64 user) {
            log << QStringLiteral("tops %1 %2").arg(id).arg(user);
            return tops.next({id});
        };
        s.fetchListStatus = [this](qint64 id, qint64 user) {
            log << QStringLiteral("list %1 %2").arg(id).arg(user);
            return lists.next({id});
        };
        s.setListStatus = [this](int code, qint64 id, qint64 user) {
            log << QStringLiteral("set %1 %2 %3").arg(code).arg(id).arg(user);
            return changes.next({code});
        };
        s.openTvPlayer = [this](QQuickItem*, TvPlayerOpening opening) {
            players << opening;
            return player.next({});
        };
        s.openTvVoiceScreen = [this](QQuickItem*, AnimeDetails title) {
            voiceTitles << title.id();
            return Task<void>::ready();
        };
        s.showToast = [this](QQuickItem*, QString text) { toasts << text; };
    }
    void TearDown() override {
        page.reset();
        AnimeDetailsPageServices::resetForTesting();
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }
    void signIn() {
        UserAccount demo;
        demo.id = 1;
        demo.name = QStringLiteral("demo");
        demo.userHash = QStringLiteral("stand-in-session-1");
        ASSERT_TRUE(runTask(UserSession::instance().save(demo)));
    }
    TvAnimeDetailsPageState& open(const AnimeDetails& anime) {
        page = std::make_unique<TvAnimeDetailsPageState>();
        page->setAnime(anime);
        return *page;
    }
    // Answers the refresh, the tops and the list status.
    void finishLoads(std::optional<AnimeDetails> refreshed = std::nullopt) {
        ASSERT_TRUE(lookups.waiting());
        lookups.answer(std::move(refreshed));
        ASSERT_TRUE(spinUntil([&] { return tops.waiting(); }));
        tops.answer(Json::object());
        if (lists.waiting()) lists.answer(0);
    }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    std::unique_ptr<TvAnimeDetailsPageState> page;
    QStringList log, toasts;
    test::PendingCalls<std::optional<AnimeDetails>> lookups;
    test::PendingCalls<Json> tops;
    test::PendingCalls<int> lists;
    VoidCalls changes, player;
    QList<TvPlayerOpening> players;
    QList<qint64> voiceTitles;
};

TEST_F(TvAnimeDetailsPageStateTest, LoadsUseTheOpeningIdAndShowTheRefreshedRecord) {
    signIn();
    TvAnimeDetailsPageState& s = open(titleWith(42, false));
    s.start();
    s.start();  // once
    EXPECT_EQ(log, QStringList({"view 42", "fetch 42"}));
    EXPECT_TRUE(s.refreshingDetails());
    EXPECT_FALSE(tops.waiting());  // the tops wait for the record

    AnimeDetails::Fields other = titleWith(99, true).fields();
    other.title = QStringLiteral("Обновлённый");
    lookups.answer(AnimeDetails(other));
    ASSERT_TRUE(spinUntil([&] { return tops.waiting() && lists.waiting(); }));
    EXPECT_EQ(s.title(), "Обновлённый");
    EXPECT_FALSE(s.refreshingDetails());
    EXPECT_TRUE(s.loadingTops());
    EXPECT_TRUE(s.listStatusBusy());
    EXPECT_EQ(log.mid(2), QStringList({"tops 42 1", "list 42 1"}));

    tops.answer(Json::parse(R"({"total_rate": "7.9", "top_positions": [
        {"title": "Топ", "position": 2, "list_type": 1, "list_data": "22"}]})"));
    lists.answer(3);
    ASSERT_TRUE(spinUntil([&] { return !s.loadingTops() && !s.listStatusBusy(); }));
    EXPECT_EQ(s.topPositionsValue().size(), 1);
    EXPECT_EQ(s.ratingText(), "7.9");
    EXPECT_EQ(s.listStatus(), 3);
    EXPECT_EQ(s.listStatusLabel(), "Отложено");
    EXPECT_TRUE(s.refreshErrorText().isEmpty());
}

TEST_F(TvAnimeDetailsPageStateTest, RefreshFailureIsShownOnlyForAnIncompleteRecord) {
    struct Case {
        bool complete;
        QString shown;
    };
    const Case cases[] = {{true, QString()}, {false, "Не удалось обновить карточку: сервер молчит"}};
    for (const Case& c : cases) {
        log.clear();
        TvAnimeDetailsPageState& s = open(titleWith(7, c.complete));
        s.start();
        lookups.fail(QStringLiteral("сервер молчит"));
        ASSERT_TRUE(spinUntil([&] { return tops.waiting(); }));
        EXPECT_EQ(s.refreshErrorText(), c.shown) << c.complete;
        EXPECT_FALSE(s.refreshingDetails());
        tops.fail(QStringLiteral("нет"));  // ignored: the tops stay empty
        ASSERT_TRUE(spinUntil([&] { return !s.loadingTops(); }));
        EXPECT_TRUE(s.topPositionsValue().isEmpty());
        EXPECT_EQ(log, QStringList({"view 7", "fetch 7", "tops 7 0"}));  // a guest reads no list status
    }
}

TEST_F(TvAnimeDetailsPageStateTest, ATitleWithoutAnIdIsNotReadAgainButItsTopsAndStatusAreAskedFor) {
    signIn();
    TvAnimeDetailsPageState& s = open(titleWith(0, false));
    s.start();
    s.afterFirstFrame();
    ASSERT_TRUE(spinUntil([&] { return tops.waiting() && lists.waiting(); }));
    EXPECT_EQ(log, (QStringList{"tops 0 1", "list 0 1"})) << "no view report and no record refresh";
    EXPECT_FALSE(s.materialViewRecorded());
    EXPECT_FALSE(s.refreshingDetails());
    tops.answer(Json::object());
    lists.answer(4);
    ASSERT_TRUE(spinUntil([&] { return !s.listStatusBusy() && !s.loadingTops(); }));
    EXPECT_EQ(s.listStatus(), 4);
    EXPECT_EQ(s.refreshErrorText(), QString()) << "nothing failed";
}

TEST_F(TvAnimeDetailsPageStateTest, OpensThePlayerAtOnceOnlyOnceAndAfterTheLoads) {
    TvAnimeDetailsPageState& s = open(titleWith(5, false));
    s.setStartWatching(true);
    s.setInitialEpisodeIndex(2);
    s.setStartPositionSeconds(30);
    QSignalSpy focus(&s, &TvAnimeDetailsPageState::focusRequested);
    s.start();
    s.afterFirstFrame();
    ASSERT_EQ(focus.count(), 1);
    EXPECT_EQ(focus.at(0).at(0).toString(), "tvDetailsWatch");
    EXPECT_TRUE(players.isEmpty());
    finishLoads(titleWith(5, true));
    ASSERT_TRUE(spinUntil([&] { return player.waiting(); }));
    ASSERT_EQ(players.size(), 1);
    EXPECT_EQ(players[0].episodeIndex, 2);
    EXPECT_EQ(players[0].startPositionSeconds, 30);
    EXPECT_FALSE(players[0].title.episodes().isEmpty());  // the refreshed record
    EXPECT_TRUE(s.autoOpenDone());

    player.take().complete();
    ASSERT_TRUE(spinUntil([&] { return focus.count() == 2; }));
    s.afterFirstFrame();  // returning never reopens
    EXPECT_EQ(players.size(), 1);

    // A press after the player closed opens it again, without resume.
    s.watch();
    ASSERT_TRUE(spinUntil([&] { return players.size() == 2; }));
    EXPECT_FALSE(players[1].episodeIndex.has_value());
    EXPECT_FALSE(players[1].startPositionSeconds.has_value());
    player.take().complete();
}

// The autofocused watch button pressed while the start loads run: one player,
// at the episode and position the route asked for, whichever comes first.
TEST_F(TvAnimeDetailsPageStateTest, APressDuringTheLoadsIsTheOpeningAtOnce) {
    struct Case {
        const char* name;
        bool pressBeforeFirstFrame;
        bool startWatching;
        int initialTab;
    };
    for (const Case& c : {Case{"press after the first frame", false, true, 0},
                          Case{"press before the first frame", true, true, 0},
                          Case{"episodes tab asked for", false, false, 1}}) {
        SCOPED_TRACE(c.name);
        players.clear();
        TvAnimeDetailsPageState& s = open(titleWith(5, false));
        s.setStartWatching(c.startWatching);
        s.setInitialTab(c.initialTab);
        s.setInitialEpisodeIndex(3);
        s.setStartPositionSeconds(90);
        s.start();
        if (c.pressBeforeFirstFrame) s.watch();
        s.afterFirstFrame();
        if (!c.pressBeforeFirstFrame) s.watch();
        EXPECT_TRUE(players.isEmpty());
        finishLoads(titleWith(5, true));
        ASSERT_TRUE(spinUntil([&] { return player.waiting(); }));
        ASSERT_EQ(players.size(), 1);
        EXPECT_EQ(players[0].episodeIndex, 3);
        EXPECT_EQ(players[0].startPositionSeconds, 90);
        EXPECT_TRUE(s.autoOpenDone());
        QSignalSpy back(&s, &TvAnimeDetailsPageState::scrollToTopRequested);
        player.take().complete();
        ASSERT_TRUE(spinUntil([&] { return back.count() == 1; }));
        EXPECT_EQ(players.size(), 1);
        EXPECT_FALSE(player.waiting());
    }
}

TEST_F(TvAnimeDetailsPageStateTest, ADoublePressOpensThePlayerOnce) {
    TvAnimeDetailsPageState& s = open(titleWith(5, true));
    s.start();
    finishLoads();
    ASSERT_TRUE(spinUntil([&] { return !s.loadingTops(); }));
    const QVariantMap first = s.onKeyEvent(Qt::Key_Select, false, {}, QStringLiteral("tvDetailsWatch"));
    const QVariantMap second = s.onKeyEvent(Qt::Key_Enter, false, {}, QStringLiteral("tvDetailsWatch"));
    EXPECT_TRUE(first.value("handled").toBool());
    EXPECT_TRUE(second.value("handled").toBool());
    ASSERT_TRUE(spinUntil([&] { return player.waiting(); }));
    EXPECT_EQ(players.size(), 1);
    player.take().complete();
}

TEST_F(TvAnimeDetailsPageStateTest, OfflineSendsNothingAndStillOpensAtOnce) {
    signIn();
    TvAnimeDetailsPageState& s = open(titleWith(5, true));
    s.setOfflineMode(true);
    s.setInitialTab(1);
    s.start();
    s.afterFirstFrame();
    ASSERT_TRUE(spinUntil([&] { return player.waiting(); }));
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
    EXPECT_EQ(s.listStatus(), 0);
    player.take().complete();
}

TEST_F(TvAnimeDetailsPageStateTest, VoicePlayerOnlyWithAPlayableLink) {
    struct Case {
        std::optional<QString> kodik;
        bool opens;
    };
    const Case cases[] = {{QStringLiteral("//kodik.example.invalid/serial/1"), true},
                          {QStringLiteral("HTTPS://"), false},
                          {std::nullopt, false}};
    for (const Case& c : cases) {
        voiceTitles.clear();
        toasts.clear();
        TvAnimeDetailsPageState& s = open(titleWith(8, true, c.kodik));
        s.setOfflineMode(true);
        s.start();
        QSignalSpy focus(&s, &TvAnimeDetailsPageState::focusRequested);
        runTask(s.openVoicePlayer());
        EXPECT_EQ(voiceTitles.size(), c.opens ? 1 : 0);
        EXPECT_EQ(toasts, c.opens ? QStringList() : QStringList({"Плеер озвучек недоступен для этого тайтла"}));
        ASSERT_EQ(focus.count(), 1);
        EXPECT_EQ(focus.at(0).at(0).toString(), "tvDetailsVoice");
    }
}

TEST_F(TvAnimeDetailsPageStateTest, ListStatusChanges) {
    signIn();
    TvAnimeDetailsPageState& s = open(titleWith(42, false));
    s.start();
    lookups.answer(titleWith(77, true));  // the change still names 42
    ASSERT_TRUE(spinUntil([&] { return lists.waiting(); }));
    lists.answer(0);
    tops.answer(Json::object());
    ASSERT_TRUE(spinUntil([&] { return !s.listStatusBusy(); }));
    log.clear();

    struct Case {
        int code;
        bool fails;
        int status;
        QString toast;
    };
    const Case cases[] = {{3, false, 3, "Статус обновлён: Отложено"},
                          {3, false, 3, "Статус обновлён: Отложено"},
                          {0, false, 0, "Аниме удалено из вашего списка"},
                          {6, true, 0, ""}};
    for (const Case& c : cases) {
        toasts.clear();
        s.chooseListStatus(c.code);
        ASSERT_TRUE(spinUntil([&] { return changes.waiting(); }));
        EXPECT_TRUE(s.listStatusBusy());
        if (c.fails) {
            changes.fail(QStringLiteral("Сервер недоступен"));
        } else {
            changes.take().complete();
        }
        ASSERT_TRUE(spinUntil([&] { return !s.listStatusBusy(); }));
        EXPECT_EQ(s.listStatus(), c.status);
        ASSERT_EQ(toasts.size(), 1);
        if (!c.toast.isEmpty()) EXPECT_EQ(toasts[0], c.toast);
        EXPECT_EQ(log.takeFirst(), QStringLiteral("set %1 42 1").arg(c.code));
    }
    EXPECT_FALSE(toasts[0].isEmpty());  // the failure's message
}

TEST_F(TvAnimeDetailsPageStateTest, AGuestIsAskedToSignIn) {
    TvAnimeDetailsPageState& s = open(titleWith(42, true));
    QSignalSpy sheet(&s, &TvAnimeDetailsPageState::listStatusSheetRequested);
    s.requestListStatusSheet();
    runTask(s.applyListStatus(3));
    EXPECT_EQ(sheet.count(), 0);
    EXPECT_EQ(toasts, QStringList({"Сначала войдите в профиль", "Сначала войдите в профиль"}));
    EXPECT_FALSE(changes.waiting());

    signIn();
    const QVariantMap answer = s.onKeyEvent(Qt::Key_Return, false, {}, QStringLiteral("tvDetailsMyList"));
    EXPECT_TRUE(answer.value("handled").toBool());
    EXPECT_EQ(sheet.count(), 1);
}

TEST_F(TvAnimeDetailsPageStateTest, KeysThatLeaveOrRepeat) {
    TvAnimeDetailsPageState& s = open(titleWith(42, true));
    for (int key : {Qt::Key_Escape, Qt::Key_Back}) {
        EXPECT_EQ(s.onKeyEvent(key, false, {}, QStringLiteral("tvDetailsHeader")).value("action").toString(), "back");
    }
    EXPECT_EQ(s.onKeyEvent(Qt::Key_Select, false, {}, QStringLiteral("tvDetailsBack")).value("action").toString(),
              "back");
    const QVariantMap held = s.onKeyEvent(Qt::Key_Down, true, {}, QStringLiteral("tvDetailsWatch"));
    EXPECT_FALSE(held.value("handled").toBool());
    const QVariantMap none = s.onKeyEvent(Qt::Key_Down, false, {}, QString());
    EXPECT_EQ(none.value("target").toString(), "tvDetailsWatch");
}

}  // namespace
}  // namespace quorvinel
