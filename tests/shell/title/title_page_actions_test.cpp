#include "core/errors.h"
#include "core/net/connectivity_probe.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/secure_store.h"
#include "core/session/user_session.h"
#include "core/ui/desktop_navigation_controller.h"
#include "shell/title/anime_details_page_state.h"
#include "support/fake_clock.h"
#include "support/fresh_services.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

using namespace std::chrono_literals;

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

AnimeDetails actionTitle(qint64 id, QList<qint64> categories = {}) {
    AnimeDetails::Fields f;
    f.id = id;
    f.title = QStringLiteral("Ветер над равниной");
    f.fullStory = QStringLiteral("Описание");
    f.episodes = {{"1 серия", "https://cdn.example.invalid/1.mp4"}};
    // No screenshots: the page refreshes the record in the background.
    f.views = 10;
    f.comments = 4;
    f.currentEpisodeLabel = QStringLiteral("3 серия");
    for (qint64 c : categories) f.categories << AnimeCategory{c, QString()};
    FranchiseEntry self;
    self.postId = id;
    self.title = f.title;
    self.url = QStringLiteral("/%1-veter.html").arg(id);
    FranchiseEntry film;
    film.postId = 9106;
    film.title = QStringLiteral("Город ветров");
    film.url = QStringLiteral("/9106-gorod.html");
    FranchiseEntry plain;
    plain.title = QStringLiteral("Спешл");
    f.chronology = {self, film, plain};
    return AnimeDetails(f);
}

Json actionJson(const char* text) { return Json::parse(text); }

// The page with every server call held open by a completer, logged by name.
class TitlePageActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        AppReachability::instance().resetForTesting();
        DesktopNavigationController::instance().resetForTesting();
        AnimeDetailsPageServices& s = AnimeDetailsPageServices::instance();
        s.retainConnectivity = [] {};
        s.releaseConnectivity = [] {};
        s.checkConnectivity = [] { return Task<bool>::fromValue(true); };
        s.lastProbeResult = [] { return std::optional<bool>(); };
        s.loadCategoryNames = [] { return Task<QHash<qint64, QString>>::fromValue(QHash<qint64, QString>()); };
        s.recordView = [](qint64) {};
        s.fetchAnime = [this](qint64 id) {
            log << QStringLiteral("fetch %1").arg(id);
            lookup = Completer<std::optional<AnimeDetails>>();
            return lookup.task();
        };
        s.fetchListStatus = [this](qint64 postId, qint64) {
            log << QStringLiteral("list %1").arg(postId);
            listRead = Completer<int>();
            return listRead.task();
        };
        s.setListStatus = [this](int code, qint64 postId, qint64 userId) {
            log << QStringLiteral("set %1 %2 %3").arg(code).arg(postId).arg(userId);
            listWrite = Completer<void>();
            return listWrite.task();
        };
        s.fetchRatingState = [this](qint64 postId, qint64 userId) {
            log << QStringLiteral("rating %1 %2").arg(postId).arg(userId);
            ratingRead = Completer<Json>();
            return ratingRead.task();
        };
        s.rateArea = [this](QString area, qint64 postId, int score, qint64) {
            log << QStringLiteral("rate %1 %2 %3").arg(area).arg(postId).arg(score);
            ratingWrite = Completer<Json>();
            return ratingWrite.task();
        };
        s.checkReleaseSubscription = [this](qint64 postId, qint64) {
            log << QStringLiteral("check %1").arg(postId);
            releaseRead = Completer<Json>();
            return releaseRead.task();
        };
        s.setReleaseSubscription = [this](bool enabled, qint64, qint64) {
            log << QStringLiteral("subscribe %1").arg(enabled);
            releaseWrite = Completer<Json>();
            return releaseWrite.task();
        };
        s.sendTestReleasePush = [this](QString label, qint64 postId, qint64) {
            log << QStringLiteral("push %1 %2").arg(label).arg(postId);
            return Task<void>::ready();
        };
        s.loadTournamentCards = [](qint64) { return Task<TitleTournamentCards>::fromValue(TitleTournamentCards{}); };
        s.fetchFavoriteCharacters = [](qint64 postId, qint64) {
            return Task<FavoriteCharactersState>::fromValue(FavoriteCharactersState::emptyFor(postId));
        };
        s.showToast = [this](QQuickItem*, QString text) { toasts << text; };
        s.showProgress = [this](QQuickItem*) {
            ++progressOpen;
            return std::function<void()>([this] { --progressOpen; });
        };
        s.openTitlePage = [this](QQuickItem*, AnimeDetails title) { opened << title.id(); };
        s.openTopList = [this](QQuickItem*, AnimeTopPosition top) { tops << top.title; };
    }
    void TearDown() override {
        state.reset();
        AnimeDetailsPageServices::resetForTesting();
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }
    void signIn(qint64 id) {
        UserAccount account;
        account.id = id;
        account.name = QStringLiteral("Аня");
        account.userHash = QStringLiteral("hash");
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    AnimeDetailsPageState& open(const AnimeDetails& title) {
        state = std::make_unique<AnimeDetailsPageState>();
        state->setAnime(title);
        state->start();
        return *state;
    }
    bool logged(const QString& entry) const { return log.contains(entry); }

    test::FakeClock clock;
    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    std::unique_ptr<AnimeDetailsPageState> state;
    QStringList log, toasts, tops;
    QList<qint64> opened;
    int progressOpen = 0;
    Completer<std::optional<AnimeDetails>> lookup;
    Completer<int> listRead;
    Completer<void> listWrite;
    Completer<Json> ratingRead, ratingWrite, releaseRead, releaseWrite;
};

TEST_F(TitlePageActionsTest, ListStatusChangesOnlyAfterTheServer) {
    // Signed out: the sheet does not open, a pick is refused.
    {
        AnimeDetailsPageState& page = open(actionTitle(12));
        int sheet = 0;
        QObject::connect(&page, &AnimeDetailsPageState::listStatusSheetRequested, [&] { ++sheet; });
        page.openListStatusSheet();
        runTask(page.applyListStatus(6));
        EXPECT_EQ(sheet, 0);
        EXPECT_EQ(toasts, QStringList({"Сначала войдите в профиле", "Войдите в профиль, чтобы использовать списки"}));
    }
    signIn(5);
    toasts.clear();
    AnimeDetailsPageState& page = open(actionTitle(12));
    // A pick while the status still loads is dropped.
    page.chooseListStatus(6);
    EXPECT_FALSE(log.join(',').contains("set"));
    listRead.complete(3);
    ASSERT_TRUE(spinUntil([&] { return !page.listStatusBusy(); }));
    EXPECT_EQ(page.listStatusSheetRowsValue().size(), 7);

    // The refreshed record's id is not the one sent.
    lookup.complete(actionTitle(99));
    ASSERT_TRUE(spinUntil([&] { return page.currentAnime().id() == 99; }));
    page.chooseListStatus(0);
    ASSERT_TRUE(spinUntil([&] { return logged("set 0 12 5"); }));
    page.chooseListStatus(4);  // a second pick while the first is sent
    EXPECT_EQ(page.listStatus(), 3);
    EXPECT_TRUE(page.listStatusBusy());
    listWrite.complete();
    ASSERT_TRUE(spinUntil([&] { return !page.listStatusBusy(); }));
    EXPECT_EQ(page.listStatus(), 0);
    EXPECT_EQ(log.filter("set ").size(), 1);
    EXPECT_EQ(toasts, QStringList({"Аниме удалено из вашего списка"}));

    // A failure keeps the old status and says what failed.
    page.chooseListStatus(6);
    ASSERT_TRUE(spinUntil([&] { return logged("set 6 12 5"); }));
    listWrite.completeError(std::make_exception_ptr(MessageException("Нет прав")));
    ASSERT_TRUE(spinUntil([&] { return !page.listStatusBusy(); }));
    EXPECT_EQ(page.listStatus(), 0);
    ASSERT_EQ(toasts.size(), 2);
    // The failure's own words, or the failed action named.
    EXPECT_TRUE(toasts[1].contains("Нет прав") || toasts[1].contains("обновить список")) << toasts[1].toStdString();
}

TEST_F(TitlePageActionsTest, RefreshDuringAStatusChangeReadsNothing) {
    signIn(5);
    AnimeDetailsPageState& page = open(actionTitle(12));
    listRead.complete(3);
    lookup.complete(actionTitle(12));
    ASSERT_TRUE(spinUntil([&] { return !page.listStatusBusy() && !page.refreshInFlight(); }));
    page.chooseListStatus(6);
    ASSERT_TRUE(spinUntil([&] { return logged("set 6 12 5"); }));
    log.clear();
    Task<void> reload = page.reloadAll();
    lookup.complete(std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return logged("rating 12 5"); }));
    ratingRead.complete(actionJson("{}"));
    ASSERT_TRUE(spinUntil([&] { return reload.isReady(); }));
    EXPECT_FALSE(log.join(',').contains("list 12"));
    EXPECT_TRUE(page.listStatusBusy());  // still the change's
    listWrite.complete();
    ASSERT_TRUE(spinUntil([&] { return !page.listStatusBusy(); }));
    EXPECT_EQ(page.listStatus(), 6);
    EXPECT_EQ(toasts.last(), "Статус обновлён: Смотрю");
}

TEST_F(TitlePageActionsTest, RatingLoadsScoresAndKeepsTheScoreOverAnOlderLoad) {
    AnimeDetailsPageState& guestPage = open(actionTitle(12));
    EXPECT_TRUE(logged("rating 12 0"));
    runTask(guestPage.rateArea("video", 7));
    EXPECT_EQ(toasts.last(), "Войдите в профиль, чтобы ставить оценки.");
    // A failed first load leaves the empty state, shown without a word.
    ratingRead.completeError(std::make_exception_ptr(MessageException("нет")));
    ASSERT_TRUE(spinUntil([&] { return !guestPage.ratingLoading(); }));
    EXPECT_EQ(guestPage.ratingState(), std::optional<TitleRatingState>(TitleRatingState::empty()));
    EXPECT_EQ(toasts.size(), 1);

    signIn(5);
    log.clear();
    toasts.clear();
    AnimeDetailsPageState& page = open(actionTitle(12));
    int sheet = 0;
    QObject::connect(&page, &AnimeDetailsPageState::ratingSheetRequested, [&] { ++sheet; });
    // Opening while the first load runs waits for nothing more.
    runTask(page.openRatingSheetNow());
    EXPECT_EQ(sheet, 1);
    EXPECT_EQ(log.filter("rating ").size(), 1);
    ratingRead.complete(actionJson(R"({"can_rate": 1, "total_rate": 7, "total_votes": 2,
        "areas": {"video": {"rate": 7, "votes": 2}, "sound": {"rate": 6, "votes": 1}},
        "voted_areas": ["video"], "user_scores": {"video": "7"}})"));
    ASSERT_TRUE(spinUntil([&] { return page.hasRatingState(); }));
    EXPECT_EQ(page.ratingText(), "7.0");

    // Already rated: refused with the score, nothing sent.
    runTask(page.rateArea("video", 9));
    EXPECT_EQ(toasts.last(), "Вы уже оценили этот пункт на 7/10");
    EXPECT_TRUE(log.filter("rate ").isEmpty());

    // A reload starts, the score lands first, then the reload's older answer.
    Task<void> reload = page.loadRatingState();
    Completer<Json> olderLoad = ratingRead;
    Task<void> score = page.rateArea("sound", 8);
    EXPECT_TRUE(page.ratingSubmitting());
    ratingWrite.complete(actionJson(R"({"can_rate": 1, "total_rate": 7.3, "total_votes": 3, "rating_backfilled": "1",
        "areas": {"video": {"rate": 7, "votes": 2}, "sound": {"rate": 7, "votes": 2}},
        "voted_areas": ["video", "sound"], "user_scores": {"video": 7, "sound": 8}})"));
    runTask(score);
    EXPECT_EQ(toasts.last(), "Ваша оценка дописана. Общий рейтинг не изменился.");
    olderLoad.complete(actionJson(R"({"can_rate": 1, "total_votes": 2, "areas": {"sound": {"rate": 6, "votes": 1}}})"));
    runTask(reload);
    EXPECT_FALSE(page.ratingLoading());
    EXPECT_EQ(page.ratingState()->userScores.value("sound"), 8);
    EXPECT_EQ(page.localAreaScores().value("sound"), 8);

    // A failed score keeps state and scores; a plain success says so.
    Task<void> failed = page.rateArea("story", 5);
    ratingWrite.completeError(std::make_exception_ptr(MessageException("Сервер занят")));
    runTask(failed);
    EXPECT_FALSE(page.localAreaScores().contains("story"));
    EXPECT_EQ(page.ratingState()->totalVotes, 3);
    Task<void> saved = page.rateArea("story", 5);
    ratingWrite.complete(actionJson(R"({"total_votes": 4})"));
    runTask(saved);
    EXPECT_EQ(toasts.last(), "Оценка сохранена.");
}

TEST_F(TitlePageActionsTest, TopPositionsOpenOnlyWithTheirList) {
    AnimeDetailsPageState& page = open(actionTitle(12));
    AnimeTopPosition top = AnimeTopPosition::fromJson(actionJson(R"({"title": "Онгоинги", "position": 1, "list_data": "x"})"));
    page.openTopPositionEntry(top);
    EXPECT_EQ(toasts.last(), "Не удалось открыть топ.");
    top.listType = 3;
    page.openTopPosition(top.toVariant());
    EXPECT_EQ(tops, QStringList({"Онгоинги"}));
}

TEST_F(TitlePageActionsTest, ReleaseSubscription) {
    // Not ongoing: no check, no bell action.
    signIn(5);
    AnimeDetailsPageState& plain = open(actionTitle(12, {4}));
    EXPECT_FALSE(log.join(',').contains("check"));
    plain.onReleaseSubscriptionTap();
    EXPECT_FALSE(log.join(',').contains("subscribe"));

    AnimeDetailsPageState& page = open(actionTitle(13, {4, 6}));
    ASSERT_TRUE(logged("check 13"));
    EXPECT_TRUE(page.releaseCheckInProgress());
    // A failed check is its own state; a tap checks again.
    releaseRead.completeError(std::make_exception_ptr(MessageException("нет сети")));
    ASSERT_TRUE(spinUntil([&] { return !page.releaseCheckInProgress(); }));
    EXPECT_TRUE(page.releaseCheckFailed());
    EXPECT_EQ(page.releaseLabel(), "Не удалось проверить подписку");
    page.onReleaseSubscriptionTap();
    ASSERT_TRUE(spinUntil([&] { return log.filter("check 13").size() == 2; }));
    EXPECT_TRUE(toasts.isEmpty());
    releaseRead.complete(actionJson(R"({"allow_release_subscribe": "1", "subscribed": "true", "last_episode_label": " 3 серия "})"));
    ASSERT_TRUE(spinUntil([&] { return !page.releaseCheckInProgress(); }));
    EXPECT_FALSE(page.releaseCheckFailed());
    EXPECT_TRUE(page.releaseSubscribeAllowed());
    EXPECT_FALSE(page.releaseSubscribed());  // "true" is no 1
    EXPECT_EQ(page.releaseLastEpisodeLabel(), "3 серия");

    // Two quick taps send one request; an empty label keeps the checked one.
    page.onReleaseSubscriptionTap();
    page.onReleaseSubscriptionTap();
    ASSERT_TRUE(spinUntil([&] { return logged("subscribe 1"); }));
    EXPECT_EQ(log.filter("subscribe").size(), 1);
    releaseWrite.complete(actionJson(R"({"subscribed": 1, "last_episode_label": ""})"));
    ASSERT_TRUE(spinUntil([&] { return !page.releaseBusy(); }));
    EXPECT_TRUE(page.releaseSubscribed());
    EXPECT_EQ(page.releaseLabel(), "Подписка включена • 3 серия");
    EXPECT_EQ(toasts.last(), "Подписка включена. При выходе новой серии придёт уведомление.");

    // Unsubscribing is allowed even when new subscriptions are not.
    Task<void> reload = page.loadReleaseSubscription();
    releaseRead.complete(actionJson(R"({"allow_release_subscribe": 0, "subscribed": "1"})"));
    runTask(reload);
    page.onReleaseSubscriptionTap();
    ASSERT_TRUE(spinUntil([&] { return logged("subscribe 0"); }));
    releaseWrite.completeError(std::make_exception_ptr(MessageException("Сервер занят")));
    ASSERT_TRUE(spinUntil([&] { return !page.releaseBusy(); }));
    EXPECT_TRUE(page.releaseSubscribed());  // the failure leaves it

    runTask(page.sendTestPushNow());
    EXPECT_TRUE(logged("push 3 серия 13"));
    EXPECT_EQ(toasts.last(), "Тестовый push новой серии отправлен");
}

TEST_F(TitlePageActionsTest, ReleaseTapsOfAGuestAndWithoutPermission) {
    AnimeDetailsPageState& page = open(actionTitle(13, {84}));
    EXPECT_FALSE(log.join(',').contains("check"));
    page.onReleaseSubscriptionTap();
    EXPECT_EQ(toasts.last(), "Войдите в профиль, чтобы включать уведомления о новых сериях.");
    signIn(5);
    Task<void> check = page.loadReleaseSubscription();
    releaseRead.complete(actionJson(R"({"allow_release_subscribe": "yes"})"));
    runTask(check);
    page.onReleaseSubscriptionTap();
    EXPECT_EQ(toasts.last(), "Подписка доступна только для новинок и анонсов.");
    EXPECT_FALSE(log.join(',').contains("subscribe"));
}

TEST_F(TitlePageActionsTest, ChronologyOpensAfterTheSheetClosed) {
    AnimeDetailsPageState& page = open(actionTitle(12));
    lookup.complete(std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return !page.refreshInFlight(); }));
    log.clear();
    const QVariantList rows = page.watchOrderRowsValue();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].toMap().value("status").toString(), "Текущий тайтл");
    EXPECT_EQ(rows[2].toMap().value("status").toString(), "Нет в базе");

    page.chooseWatchOrderRow(0);  // the current title
    page.chooseWatchOrderRow(2);  // not in the catalogue
    page.chooseWatchOrderRow(1);
    clock.advance(119ms);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(progressOpen, 0);
    clock.advance(1ms);
    ASSERT_TRUE(spinUntil([&] { return logged("fetch 9106"); }));
    EXPECT_EQ(progressOpen, 1);
    lookup.complete(actionTitle(9106));
    ASSERT_TRUE(spinUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QList<qint64>({9106}));
    EXPECT_EQ(progressOpen, 0);

    // A failure and an empty answer each say so; the dialog always goes.
    Task<void> failing = page.openChronologyEntry(page.currentAnime().chronology()[1]);
    lookup.completeError(std::make_exception_ptr(MessageException("нет сети")));
    runTask(failing);
    EXPECT_EQ(toasts.last(), "Не удалось открыть тайтл: нет сети");
    Task<void> empty = page.openChronologyEntry(page.currentAnime().chronology()[1]);
    lookup.complete(std::nullopt);
    runTask(empty);
    EXPECT_EQ(toasts.last(), "Не удалось открыть тайтл из хронологии.");
    EXPECT_EQ(progressOpen, 0);
    runTask(page.openChronologyEntry(page.currentAnime().chronology()[2]));
    EXPECT_EQ(toasts.last(), "Не удалось определить тайтл из хронологии.");

    // The page closes while the title loads: its dialog still goes, nothing opens.
    Task<void> orphan = page.openChronologyEntry(page.currentAnime().chronology()[1]);
    EXPECT_EQ(progressOpen, 1);
    state.reset();
    lookup.complete(actionTitle(9106));
    runTask(orphan);
    EXPECT_EQ(progressOpen, 0);
    EXPECT_EQ(opened.size(), 1);
}

}  // namespace
}  // namespace quorvinel
