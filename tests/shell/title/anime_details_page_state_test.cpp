#include "core/lists/anime_list_status.h"
#include "core/net/connectivity_probe.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/secure_store.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/ui/desktop_navigation_controller.h"
#include "shell/title/anime_details_page_state.h"
#include "shell/title/title_media_qml.h"
#include "core/errors.h"
#include "support/fake_clock.h"
#include "support/fresh_services.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QSignalSpy>

#include <QCoreApplication>

#include <deque>
#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

AnimeDetails titleWith(qint64 id, bool complete, QList<qint64> categories = {}) {
    AnimeDetails::Fields f;
    f.id = id;
    f.title = QStringLiteral("Ветер над равниной (ТВ)");
    if (complete) {
        f.fullStory = QStringLiteral("Описание");
        f.episodes = {{"1 серия", "https://cdn.example.invalid/1.mp4"}};
        f.screenshots = {"https://img.example.invalid/1.jpg"};
        f.views = 10;
        f.comments = 4;
    }
    for (qint64 c : categories) f.categories << AnimeCategory{c, QString()};
    return AnimeDetails(f);
}

// Fakes of every service the page uses; each call is logged by name.
class AnimeDetailsPageStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        AppReachability::instance().resetForTesting();
        DesktopNavigationController::instance().resetForTesting();
        AnimeDetailsPageServices& s = AnimeDetailsPageServices::instance();
        s.retainConnectivity = [this] { log << "retain"; ++retained; };
        s.releaseConnectivity = [this] { log << "release"; --retained; };
        s.checkConnectivity = [this] {
            log << "checkNow";
            return check.task();
        };
        s.lastProbeResult = [this] { return probeResult; };
        s.loadCategoryNames = [this] {
            log << "categories";
            return Task<QHash<qint64, QString>>::fromValue(QHash<qint64, QString>());
        };
        s.recordView = [this](qint64 id) { log << QStringLiteral("view %1").arg(id); };
        s.fetchAnime = [this](qint64 id) {
            log << QStringLiteral("fetch %1").arg(id);
            lookup = Completer<std::optional<AnimeDetails>>();
            return lookup.task();
        };
        s.fetchListStatus = [this](qint64 postId, qint64 userId) {
            log << QStringLiteral("list %1 %2").arg(postId).arg(userId);
            listReply = Completer<int>();
            return listReply.task();
        };
        s.loadTournamentCards = [this](qint64) {
            ++cardLoads;
            return Task<TitleTournamentCards>::fromValue(TitleTournamentCards{});
        };
        s.fetchRatingState = [this](qint64, qint64) {
            log << "rating";
            return Task<Json>::fromValue(Json::object());
        };
        s.checkReleaseSubscription = [this](qint64, qint64) {
            log << "release check";
            return Task<Json>::fromValue(Json::object());
        };
        s.fetchFavoriteCharacters = [this](qint64 postId, qint64) {
            log << "favorites";
            return Task<FavoriteCharactersState>::fromValue(FavoriteCharactersState::emptyFor(postId));
        };
        s.writeClipboard = [this](QString text) {
            clipboard << text;
            return Task<void>::ready();
        };
        s.showToast = [this](QQuickItem*, QString text) { toasts << text; };
    }
    void TearDown() override {
        state.reset();
        AnimeDetailsPageServices::resetForTesting();
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }

    void signIn(qint64 id, std::optional<qint64> group = std::nullopt) {
        UserAccount account;
        account.id = id;
        account.name = QStringLiteral("Аня");
        account.userHash = QStringLiteral("hash");
        account.groupId = group;
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }

    AnimeDetailsPageState& open(const AnimeDetails& title, bool offline = false, bool startWatching = false) {
        state = std::make_unique<AnimeDetailsPageState>();
        state->setAnime(title);
        state->setOfflineMode(offline);
        state->setStartWatching(startWatching);
        state->start();
        return *state;
    }

    test::FakeClock clock;
    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    std::unique_ptr<AnimeDetailsPageState> state;
    QStringList log, clipboard, toasts;
    int retained = 0;
    int cardLoads = 0;
    std::optional<bool> probeResult;
    Completer<bool> check;
    Completer<std::optional<AnimeDetails>> lookup;
    Completer<int> listReply;
};

TEST_F(AnimeDetailsPageStateTest, StartRunsItsStepsInOrder) {
    signIn(5);
    // Ongoing, so the release subscription is checked too.
    AnimeDetailsPageState& page = open(titleWith(12, false, {6}));
    EXPECT_EQ(log, QStringList({"categories", "retain", "checkNow", "view 12", "fetch 12", "list 12 5", "rating",
                                "release check", "favorites"}));
    EXPECT_EQ(DesktopNavigationController::instance().screenRefreshHandlerCount(), 1);
    EXPECT_TRUE(page.watchingReachability());
    EXPECT_TRUE(page.rebuildTimerActive());
    EXPECT_TRUE(page.categoryNamesFuture().has_value());
    EXPECT_TRUE(page.materialViewRecorded());
    EXPECT_TRUE(page.hydrating());  // no episodes: a blocking refresh
    EXPECT_TRUE(page.listStatusBusy());
    EXPECT_EQ(cardLoads, 1);

    // The connection check answers with a rebuild.
    check.complete(true);
    ASSERT_TRUE(spinUntil([&] { return page.reachability() == std::optional<bool>(true); }));

    state.reset();
    EXPECT_EQ(retained, 0);
    EXPECT_EQ(DesktopNavigationController::instance().screenRefreshHandlerCount(), 0);
}

TEST_F(AnimeDetailsPageStateTest, OfflinePageSendsNothing) {
    signIn(5, 1);
    AnimeDetailsPageState& page = open(titleWith(12, false, {6}), true);
    EXPECT_EQ(log, QStringList());
    EXPECT_EQ(page.reachability(), std::optional<bool>(false));
    EXPECT_FALSE(page.watchingReachability());
    EXPECT_FALSE(page.rebuildTimerActive());
    EXPECT_FALSE(page.showActions());
    EXPECT_FALSE(page.showReleaseButton());
    EXPECT_FALSE(page.showAdminMenu());
    EXPECT_LE(page.tabCount(), 2);
    EXPECT_EQ(page.statsTabIndex(), -1);
    EXPECT_EQ(DesktopNavigationController::instance().screenRefreshHandlerCount(), 1);
    runTask(page.reloadAll());
    EXPECT_EQ(log, QStringList());
    clock.advance(61s);
    EXPECT_EQ(cardLoads, 0);
    state.reset();
    EXPECT_EQ(log, QStringList());  // no release without a retain
}

TEST_F(AnimeDetailsPageStateTest, TickAndReachability) {
    probeResult = false;
    AppReachability::instance().publish(AppReachabilityStatus::Offline);
    AnimeDetailsPageState& page = open(titleWith(12, true));
    // Stored before the first build, without a rebuild.
    EXPECT_EQ(page.reachability(), std::optional<bool>(false));
    EXPECT_EQ(page.rebuildCount(), 0);

    // Offline: no cards are asked for, and the tick does nothing.
    clock.advance(60s);
    EXPECT_EQ(page.rebuildCount(), 0);
    EXPECT_EQ(cardLoads, 0);

    AppReachability::instance().publish(AppReachabilityStatus::Online);
    EXPECT_EQ(page.reachability(), std::optional<bool>(true));
    EXPECT_EQ(page.rebuildCount(), 1);
    EXPECT_EQ(cardLoads, 1);

    clock.advance(60s);
    EXPECT_EQ(page.rebuildCount(), 2);
    EXPECT_EQ(cardLoads, 2);  // the tick dropped the cached request

    // Unknown uses the probe's last result; the same value changes nothing.
    probeResult = true;
    AppReachability::instance().publish(AppReachabilityStatus::Unknown);
    EXPECT_EQ(page.rebuildCount(), 2);
    AppReachability::instance().publish(AppReachabilityStatus::Offline);
    EXPECT_EQ(page.rebuildCount(), 3);
}

TEST_F(AnimeDetailsPageStateTest, BlockingRefreshRestartsTheWatchTab) {
    AnimeDetailsPageState& page = open(titleWith(12, false), false, true);
    EXPECT_TRUE(page.currentEpisodesTabKey().endsWith("::0::-1::-1::hydrating"));
    EXPECT_FALSE(page.playAtOnce());
    lookup.complete(titleWith(12, true));
    ASSERT_TRUE(spinUntil([&] { return !page.hydrating(); }));
    EXPECT_TRUE(page.currentEpisodesTabKey().endsWith("::1::-1::-1::ready"));
    EXPECT_EQ(page.watchTabAnime().episodes().size(), 1);
    EXPECT_EQ(page.currentAnime().views(), 10);
    EXPECT_FALSE(page.refreshInFlight());
    // Complete now: the reload chain reads it no more.
    log.clear();
    check.complete(true);
    runTask(page.reloadAll());
    EXPECT_FALSE(log.contains("fetch 12"));
}

TEST_F(AnimeDetailsPageStateTest, BackgroundRefreshKeepsTheWatchTabRecord) {
    AnimeDetails::Fields f = titleWith(12, true).fields();
    f.screenshots.clear();
    AnimeDetailsPageState& page = open(AnimeDetails(f));
    EXPECT_FALSE(page.hydrating());
    const QString key = page.currentEpisodesTabKey();
    AnimeDetails::Fields fresh = titleWith(12, true).fields();
    fresh.episodes << AnimeEpisodeLink{"2 серия", "https://cdn.example.invalid/2.mp4"};
    lookup.complete(AnimeDetails(fresh));
    ASSERT_TRUE(spinUntil([&] { return !page.refreshInFlight(); }));
    EXPECT_EQ(page.currentAnime().episodes().size(), 2);
    EXPECT_EQ(page.watchTabAnime().episodes().size(), 1);
    EXPECT_EQ(page.currentEpisodesTabKey(), key);
}

TEST_F(AnimeDetailsPageStateTest, ClosingMidRefreshDropsTheResult) {
    open(titleWith(12, false));
    state.reset();
    lookup.complete(titleWith(12, true));
    QCoreApplication::processEvents();
    EXPECT_EQ(retained, 0);
}

TEST_F(AnimeDetailsPageStateTest, FailedRefreshKeepsTheRecordAndClearsFlags) {
    AnimeDetailsPageState& page = open(titleWith(12, false));
    lookup.completeError(std::make_exception_ptr(MessageException("нет сети")));
    ASSERT_TRUE(spinUntil([&] { return !page.refreshInFlight(); }));
    EXPECT_FALSE(page.hydrating());
    EXPECT_FALSE(page.refreshedAnime());
}

TEST_F(AnimeDetailsPageStateTest, ListStatus) {
    // Signed out: nothing is sent, busy never turns on.
    {
        AnimeDetailsPageState& page = open(titleWith(12, true));
        EXPECT_FALSE(log.join(",").contains("list"));
        EXPECT_FALSE(page.listStatusBusy());
        EXPECT_EQ(page.listStatusLabel(), "Не в списке");
    }
    signIn(5);
    log.clear();
    AnimeDetailsPageState& page = open(titleWith(12, true));
    EXPECT_TRUE(page.listStatusBusy());
    listReply.complete(4);
    ASSERT_TRUE(spinUntil([&] { return !page.listStatusBusy(); }));
    EXPECT_EQ(page.listStatus(), 4);
    EXPECT_EQ(page.listStatusLabel(), "Запланировано");

    // A failure keeps the status, clears busy and reaches the caller.
    Task<void> again = page.loadListStatus();
    listReply.completeError(std::make_exception_ptr(MessageException("ошибка")));
    EXPECT_THROW(runTask(again), MessageException);
    EXPECT_EQ(page.listStatus(), 4);
    EXPECT_FALSE(page.listStatusBusy());
}

// A status set elsewhere while the page is open (the watch tab's "add to
// watched", a list screen) is shown at once; another title's is not, and a
// read begun before it cannot bring the old status back.
TEST_F(AnimeDetailsPageStateTest, AStatusSetElsewhereIsThePagesToo) {
    signIn(5);
    AnimeDetailsPageState& page = open(titleWith(12, true));
    listReply.complete(3);
    ASSERT_TRUE(spinUntil([&] { return !page.listStatusBusy(); }));
    ASSERT_EQ(page.listStatus(), 3);

    MyListRevision::instance().raiseFor(13, 1);
    EXPECT_EQ(page.listStatus(), 3);
    MyListRevision::instance().raiseFor(12, 1);
    EXPECT_EQ(page.listStatus(), 1);
    EXPECT_EQ(page.listStatusLabel(), "Просмотрено");

    Task<void> stale = page.loadListStatus();
    MyListRevision::instance().raiseFor(12, 4);
    EXPECT_FALSE(page.listStatusBusy());
    listReply.complete(3);
    runTask(std::move(stale));
    EXPECT_EQ(page.listStatus(), 4);
}

TEST_F(AnimeDetailsPageStateTest, LegacyKeyDiffersPerOpening) {
    const QString first = open(titleWith(12, true), false, true).legacyDetailsKey();
    const QString second = open(titleWith(12, true), false, true).legacyDetailsKey();
    EXPECT_TRUE(first.startsWith("legacy-details:12:-1:-1:"));
    EXPECT_NE(first, second);
    EXPECT_TRUE(open(titleWith(12, true)).legacyDetailsKey().isEmpty());
}

TEST_F(AnimeDetailsPageStateTest, TabsAndActions) {
    AppSettings::instance().setOfflineContentCacheEnabled(false);
    AppReachability::instance().publish(AppReachabilityStatus::Offline);
    AnimeDetails::Fields bare;
    bare.id = 3;
    AnimeDetailsPageState& page = open(AnimeDetails(bare));
    page.setInitialTab(2);
    EXPECT_FALSE(page.infoTabShown());
    EXPECT_EQ(page.selectedTab(), 0);  // Серии, not Комнаты
    page.showEpisodesTab();
    EXPECT_EQ(page.selectedTab(), 0);

    signIn(5, 1);
    AnimeDetailsPageState& ongoing = open(titleWith(12, true, {4, 84}));
    ongoing.setInitialTab(9);
    EXPECT_TRUE(ongoing.infoTabShown());
    EXPECT_EQ(ongoing.selectedTab(), 3);
    EXPECT_TRUE(ongoing.showReleaseButton());
    EXPECT_TRUE(ongoing.showAdminMenu());
    EXPECT_EQ(ongoing.commentsLabel(), "Комментарии (4)");
    ongoing.showEpisodesTab();
    EXPECT_EQ(ongoing.selectedTab(), 1);

    AnimeDetailsPageState& plain = open(titleWith(13, true, {4, 17}));
    EXPECT_FALSE(plain.showReleaseButton());
    EXPECT_FALSE(plain.showAdminMenu());
}

// Every build reads the tabs, their labels and indexes and the description
// again; the description is made anew only for another story or title.
TEST_F(AnimeDetailsPageStateTest, DescriptionIsMadeOncePerStoryAndTitle) {
    AppSettings::instance().setOfflineContentCacheEnabled(false);
    const QString story = QStringLiteral("<p>Ветер над равниной (ТВ): Девочка ищет ветер.</p>");
    struct Case {
        QString title, story;
        const char* shows;
        int made;
    };
    const Case cases[] = {
        {"Ветер над равниной (ТВ)", story, "2 tabs, info 1: Девочка ищет ветер.", 1},
        {"Ветер над равниной (ТВ)", story, "2 tabs, info 1: Девочка ищет ветер.", 1},
        {"Девочка", story, "2 tabs, info 1: Ветер над равниной (ТВ): Девочка ищет ветер.", 2},
        {"Девочка", "<p>Девочка</p>", "1 tabs, info 0: ", 3},
    };
    AnimeDetailsPageState& page = open(titleWith(12, false), true);
    const int opened = page.descriptionBuildCount();  // the opening record's own
    for (const Case& c : cases) {
        AnimeDetails::Fields f = titleWith(12, false).fields();
        f.title = c.title;
        f.fullStory = c.story;
        page.setAnime(AnimeDetails(f));
        for (int build = 0; build < 3; ++build) {
            static_cast<void>(page.tabLabels());
            static_cast<void>(page.selectedTab());
            static_cast<void>(page.episodesTabIndex());
            EXPECT_EQ(QStringLiteral("%1 tabs, info %2: %3")
                          .arg(page.tabCount())
                          .arg(int(page.infoTabShown()))
                          .arg(page.description()),
                      c.shows);
        }
        EXPECT_EQ(page.descriptionBuildCount() - opened, c.made) << c.title.toStdString() << " " << c.story.toStdString();
    }
}

// Each answer as the page opens tells the view's reads of the values it
// changed, and the reads of the record only when the record changed.
TEST_F(AnimeDetailsPageStateTest, AnswersTellOnlyThePartsTheyChange) {
    signIn(5);
    // Without screenshots the record is refreshed behind the page.
    AnimeDetails::Fields shown = titleWith(12, true).fields();
    shown.screenshots.clear();
    AnimeDetailsPageState& page = open(AnimeDetails(shown));
    const QMetaObject* meta = page.metaObject();
    const auto values = [&] {
        QHash<QString, QVariant> read;
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            read.insert(QString::fromLatin1(meta->property(i).name()), meta->property(i).read(&page));
        }
        return read;
    };
    AnimeDetails::Fields renamed = shown;
    renamed.title = QStringLiteral("Ветер над равниной: фильм");
    struct Case {
        const char* answer;
        std::function<void()> arrive;
        bool recordChanges;
    };
    const Case cases[] = {
        {"the list status", [&] { listReply.complete(4); }, false},
        {"the connection check", [&] { check.complete(true); }, false},
        {"the same record again", [&] { lookup.complete(AnimeDetails(shown)); }, false},
        {"the tab picked", [&] { page.setSelectedTab(1); }, false},
        {"a record renamed", [&] {
             static_cast<void>(page.refreshTitleRecord());
             lookup.complete(AnimeDetails(renamed));
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const QHash<QString, QVariant> before = values();
        QHash<QString, std::shared_ptr<QSignalSpy>> told;
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (property.hasNotifySignal())
                told.insert(QString::fromLatin1(property.name()),
                            std::make_shared<QSignalSpy>(&page, property.notifySignal()));
        }
        QSignalSpy builds(&page, &AnimeDetailsPageState::changed);
        c.arrive();
        ASSERT_TRUE(spinUntil([&] { return builds.count() > 0; }));
        QCoreApplication::processEvents();
        const QHash<QString, QVariant> after = values();
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            if (before.value(it.key()) != it.value() && told.contains(it.key()))
                EXPECT_GT(told.value(it.key())->count(), 0) << it.key().toStdString() << " changed untold";
        }
        EXPECT_EQ(told.value("currentAnime")->count() > 0, c.recordChanges);
        EXPECT_EQ(page.currentTitle(), c.recordChanges ? renamed.title : QStringLiteral("Ветер над равниной (ТВ)"));
    }
}

TEST_F(AnimeDetailsPageStateTest, CopyTitle) {
    AnimeDetailsPageState& page = open(titleWith(12, true));
    runTask(page.copyTitleNow());
    EXPECT_EQ(clipboard, QStringList({"Ветер над равниной"}));
    EXPECT_EQ(toasts, QStringList({"Скопировано: Ветер над равниной"}));
    AnimeDetails::Fields f = titleWith(13, true).fields();
    f.title = "(TV) x";
    runTask(open(AnimeDetails(f)).copyTitleNow());
    EXPECT_EQ(clipboard.size(), 1);
    EXPECT_EQ(toasts.size(), 1);
}

}  // namespace
}  // namespace quorvinel

namespace quorvinel {
namespace {

TEST_F(AnimeDetailsPageStateTest, ScrollToCommentsOneAtATime) {
    QQuickItem view;
    AnimeDetailsPageState& s = open(titleWith(5, true));
    s.setProperty("view", QVariant::fromValue(&view));
    int requests = 0;
    bool blockBuilt = true;
    QObject::connect(&s, &AnimeDetailsPageState::commentsScrollRequested, &s, [&] {
        ++requests;
        if (blockBuilt) s.commentsScrollStarted();
    });
    s.scrollToComments();
    s.scrollToComments();  // while the first scroll runs
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(s.commentRequestCount(), 1);
    EXPECT_TRUE(s.scrollingToComments());
    s.commentsScrollFinished();
    EXPECT_FALSE(s.scrollingToComments());

    // Without the block built there is no scroll to wait for; the request still rises.
    blockBuilt = false;
    s.scrollToComments();
    EXPECT_EQ(s.commentRequestCount(), 2);
    EXPECT_FALSE(s.scrollingToComments());
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(AnimeDetailsPageStateTest, ScrollToCommentsOfflineOrUnmounted) {
    QQuickItem view;
    AnimeDetailsPageState& offline = open(titleWith(5, true), /*offline=*/true);
    offline.setProperty("view", QVariant::fromValue(&view));
    offline.scrollToComments();
    EXPECT_EQ(toasts, QStringList{"Комментарии сейчас недоступны"});
    EXPECT_EQ(offline.commentRequestCount(), 0);
    EXPECT_FALSE(offline.scrollingToComments());

    // A page no longer shown clears the flag and asks for nothing.
    AnimeDetailsPageState& gone = open(titleWith(5, true));
    gone.scrollToComments();
    EXPECT_EQ(gone.commentRequestCount(), 0);
    EXPECT_FALSE(gone.scrollingToComments());
}

TEST_F(AnimeDetailsPageStateTest, CommentsSheetOpensOnlyOnAPhoneInLandscapeOnTop) {
    QQuickItem view;
    AnimeDetailsPageState& s = open(titleWith(5, true));
    s.setProperty("view", QVariant::fromValue(&view));
    int opened = 0;
    QObject::connect(&s, &AnimeDetailsPageState::commentsSheetRequested, &s, [&] { ++opened; });
    struct Case {
        bool landscape, top;
        bool opens;
    };
    for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        const int before = opened;
        EXPECT_EQ(s.openCommentsSheet(c.landscape, c.top), c.opens);
        EXPECT_EQ(opened - before, c.opens ? 1 : 0);
    }
    view.setVisible(false);
    EXPECT_FALSE(s.openCommentsSheet(true, true));
    // The sheet's header counts 0 too; the bar's label does not.
    EXPECT_EQ(s.commentsSheetTitle(), "Комментарии (4)");
    AnimeDetails::Fields f = titleWith(6, true).fields();
    f.comments = 0;
    AnimeDetailsPageState& none = open(AnimeDetails(f));
    EXPECT_EQ(none.commentsSheetTitle(), "Комментарии (0)");
    EXPECT_EQ(none.commentsLabel(), "Комментарии");
}

// The server's favourites of a title with two characters, neither chosen.
FavoriteCharactersState twoSlots(qint64 postId, QSet<qint64> selected = {}) {
    FavoriteCharactersState state = FavoriteCharactersState::emptyFor(postId);
    for (const char* name : {"Мира", "Змей"}) {
        FavoriteCharacterSlot slot;
        slot.characterIndex = state.characterSlots.size();
        slot.characterName = QString::fromUtf8(name);
        slot.characterKey = QStringLiteral("key-%1").arg(slot.characterIndex);
        state.characterSlots << slot;
    }
    state.selectedIndexes = selected;
    state.limit = 4;
    return state;
}

// A viewer's copies and the page's toggle: a double tap sends once, a failure
// ends in the page's toast and leaves nothing busy.
TEST_F(AnimeDetailsPageStateTest, FavouriteTogglesSendOnceAndEndTheirFailures) {
    signIn(5);
    AnimeDetails::Fields f = titleWith(14, true).fields();
    f.characters = {{QStringLiteral("Мира"), std::nullopt}, {QStringLiteral("Змей"), std::nullopt}};
    FavoriteCharactersState server = twoSlots(14);
    AnimeDetailsPageServices::instance().fetchFavoriteCharacters = [&](qint64, qint64) {
        return Task<FavoriteCharactersState>::fromValue(server);
    };
    std::deque<Completer<FavoriteCharacterToggleResult>> sends;
    QStringList sent;
    AnimeDetailsPageServices::instance().toggleFavoriteCharacter = [&](FavoriteCharacterToggleRequest r) {
        sent << QStringLiteral("%1 %2 %3 %4").arg(r.postId).arg(r.characterIndex).arg(r.desiredFavorite).arg(r.characterKey);
        sends.emplace_back();
        return sends.back().task();
    };
    AnimeDetailsPageState& page = open(AnimeDetails(f));
    ASSERT_TRUE(page.favoritesLoaded());
    CharacterFavoriteToggles viewer;
    viewer.setPageState(&page);
    viewer.begin({}, {});

    viewer.toggle(1);
    viewer.toggle(1);
    EXPECT_EQ(sent, QStringList{"14 1 1 key-1"});
    EXPECT_EQ(viewer.busyIds(), QVariantList{1});
    EXPECT_EQ(page.favoriteTogglesInFlightValue(), QVariantList{1});
    // The page's own badge finds the id in flight too.
    EXPECT_FALSE(runTask(page.toggleFavoriteCharacter(1)));
    EXPECT_EQ(sent.size(), 1);

    server = twoSlots(14, {1});
    FavoriteCharacterToggleResult added;
    added.favorite = true;
    sends.front().complete(added);
    ASSERT_TRUE(spinUntil([&] { return viewer.busyIds().isEmpty(); }));
    EXPECT_EQ(viewer.favoriteIds(), QVariantList{1});
    EXPECT_EQ(page.favoriteCharacterIndexesValue(), QVariantList{1});
    EXPECT_TRUE(page.favoriteTogglesInFlightValue().isEmpty());

    viewer.toggle(1);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1], "14 1 0 key-1");
    sends.back().completeError(MessageException(QStringLiteral("сервер недоступен")));
    ASSERT_TRUE(spinUntil([&] { return viewer.busyIds().isEmpty(); }));
    EXPECT_EQ(viewer.favoriteIds(), QVariantList{1});  // the state as it was
    EXPECT_EQ(page.favoriteCharacterIndexesValue(), QVariantList{1});
    EXPECT_TRUE(page.favoriteTogglesInFlightValue().isEmpty());
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts[0].contains("сервер недоступен")) << toasts[0].toStdString();

    // An index outside the list sends nothing.
    EXPECT_FALSE(runTask(page.toggleFavoriteCharacter(5)));
    EXPECT_EQ(sent.size(), 2);
}

// Closing the viewer mid-toggle leaves the page to finish alone.
TEST_F(AnimeDetailsPageStateTest, ClosedViewerDropsItsToggleResult) {
    signIn(5);
    AnimeDetails::Fields f = titleWith(15, true).fields();
    f.characters = {{QStringLiteral("Мира"), std::nullopt}};
    FavoriteCharactersState server = twoSlots(15);
    AnimeDetailsPageServices::instance().fetchFavoriteCharacters = [&](qint64, qint64) {
        return Task<FavoriteCharactersState>::fromValue(server);
    };
    Completer<FavoriteCharacterToggleResult> reply;
    AnimeDetailsPageServices::instance().toggleFavoriteCharacter = [&](FavoriteCharacterToggleRequest) {
        return reply.task();
    };
    AnimeDetailsPageState& page = open(AnimeDetails(f));
    auto viewer = std::make_unique<CharacterFavoriteToggles>();
    viewer->setPageState(&page);
    viewer->begin({}, {});
    viewer->toggle(0);
    viewer.reset();
    server = twoSlots(15, {0});
    FavoriteCharacterToggleResult added;
    added.favorite = true;
    reply.complete(added);
    ASSERT_TRUE(spinUntil([&] { return page.favoriteTogglesInFlightValue().isEmpty(); }));
    EXPECT_EQ(page.favoriteCharacterIndexesValue(), QVariantList{0});
}

}  // namespace
}  // namespace quorvinel
