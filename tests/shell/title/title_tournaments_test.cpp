#include "core/api/api_failure_texts.h"
#include "core/apiclient/api_exception.h"
#include "core/apiclient/apiclient_test_support.h"
#include "core/errors.h"
#include "core/net/connectivity_probe.h"
#include "core/ui/desktop_navigation_controller.h"
#include "shell/title/anime_details_page_state.h"
#include "shell/title/anime_tournaments_carousel.h"
#include "shell/title/favorite_characters_state.h"
#include "shell/title/title_tournament_cards.h"
#include "support/fake_clock.h"
#include "support/fresh_services.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickItem>

#include <deque>
#include <memory>

using namespace std::chrono_literals;

namespace quorvinel {
namespace {

using test::jsonReply;
using test::runTask;
using test::spinUntil;

Json parsed(const char* text) { return Json::parse(text); }

template <class T>
QString failureOf(Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("no failure");
}

// --- Records ---------------------------------------------------------------

TEST(TitleTournamentCardsRecords, EveryKeyAlternativeAndDefault) {
    struct Row {
        const char* json;
        std::function<QString(const TitleTournamentCard&)> read;
        const char* expected;
    };
    const auto n = [](qint64 v) { return QString::number(v); };
    const Row rows[] = {
        {R"({"tournament_id": 4, "id": 9})", [&](auto& c) { return n(c.tournamentId); }, "4"},
        {R"({"tournament_id": null, "id": "9"})", [&](auto& c) { return n(c.tournamentId); }, "9"},
        {R"({"news_id": 12})", [&](auto& c) { return n(c.sourcePostId); }, "12"},
        {R"({"title": "  "})", [](auto& c) { return c.tournamentTitle; }, "Турнир"},
        {R"({"post_title": "Ветер"})", [](auto& c) { return c.entryTitle; }, "Ветер"},
        {R"({"poster": "/p.png"})", [](auto& c) { return c.entryImage; }, "/p.png"},
        {R"({"status": ""})", [](auto& c) { return c.status; }, "active"},
        {R"({"tournament_status": "paused"})", [](auto& c) { return c.status; }, "paused"},
        {R"({})", [](auto& c) { return c.mode; }, "best"},
        {R"({"modeLabel": " Лучшее "})", [](auto& c) { return c.modeLabel; }, "Лучшее"},
        {R"({"custom_mode_label_uk": "Найкраще"})", [](auto& c) { return c.modeLabelUk; }, "Найкраще"},
        {R"({"round_no": "3"})", [&](auto& c) { return n(c.currentRound); }, "3"},
        {R"({"current_round_ends_at": 1770699600})", [&](auto& c) { return n(c.roundEndsAt); }, "1770699600"},
        {R"({"place": "2"})", [&](auto& c) { return n(c.place); }, "2"},
        {R"({"opponents_defeated": 5})", [&](auto& c) { return n(c.defeatedCount); }, "5"},
        {R"({"total_votes_for": " 48 "})", [&](auto& c) { return n(c.votesFor); }, "48"},
        {R"({"voted_users_count": 7})", [&](auto& c) { return n(c.votersCount); }, "7"},
        {R"({"entriesCount": 12})", [&](auto& c) { return n(c.entriesCount); }, "12"},
        {R"({"candidates_count": 8, "entriesCount": 12})", [&](auto& c) { return n(c.entriesCount); }, "8"},
        {R"({"defeated": [{"round_no": 1}, 5, "x"]})", [&](auto& c) { return n(c.defeatedOpponents.size()); }, "1"},
        {R"({"previewEntries": {"id": 1}})", [&](auto& c) { return n(c.previewEntries.size()); }, "0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        EXPECT_EQ(row.read(TitleTournamentCard::fromJson(parsed(row.json))), QString::fromUtf8(row.expected));
    }
}

TEST(TitleTournamentCardsRecords, PayloadListsHonoursAndServerTime) {
    const TitleTournamentCards record = parseTitleTournamentCards(parsed(R"({
        "items": null,
        "tournaments": [{"id": 1}, "skip", {"id": 2}],
        "results": [{"id": 3}],
        "honors": [
            {"tournament_id": 5, "entity_key": "mira", "name": "Мира", "place": 2, "votes": 9},
            {"tournament_id": 5, "entity_key": "MIRA", "name": "Мира", "place": 3},
            {"tournament_id": 6, "name": "Змей", "place": 31},
            {"tournament_id": 6, "name": "Змей", "place": 30},
            {"tournament_id": 7, "name": "<b> </b>", "place": 1}],
        "server_time": "1770681540"})"));
    ASSERT_EQ(record.cards.size(), 2);
    EXPECT_EQ(record.cards[1].tournamentId, 2);
    // The one filter of the badge and the grid: the better place of a repeat,
    // place 30 kept, 31 and a name empty as text dropped.
    ASSERT_EQ(record.honours.size(), 2);
    EXPECT_EQ(record.honours[0].place, 2);
    EXPECT_EQ(record.honours[1].place, 30);
    EXPECT_EQ(record.honours, characterHonoursForDisplay(record.honours));
    EXPECT_EQ(record.serverTime, 1770681540);
    EXPECT_EQ(parseTitleTournamentCards(Json::object()), TitleTournamentCards{});
}

class TournamentCardsFetchTest : public test::ApiClientTestBase {};

TEST_F(TournamentCardsFetchTest, OnlySuccessAndItsPayload) {
    // Title 0: nothing is sent.
    EXPECT_TRUE(runTask(fetchAnimeTournamentCards(0)).cards.isEmpty());
    EXPECT_EQ(mirrors.count(0), 0);

    mirrors.script(0, {jsonReply(R"({"status":"success","result":[1],"data":{"items":[{"id":8}]}})")});
    const TitleTournamentCards cards = runTask(fetchAnimeTournamentCards(1001));
    ASSERT_EQ(cards.cards.size(), 1);
    EXPECT_EQ(cards.cards[0].tournamentId, 8);
    const Json sent = bodyOf(mirrors.last(0));
    EXPECT_EQ(sent["method"], "getAnimePostTournamentCards");
    EXPECT_EQ(sent["post_id"], "1001");

    struct Row {
        const char* reply;
        const char* failure;
    };
    const Row rows[] = {
        {R"({"status":"ok","result":{"items":[]}})", "no message"},
        {R"({"status":"error","message":"Турнир закрыт"})", "Турнир закрыт"},
        {R"({"result":{"items":[]}})", "Не удалось получить турнирную статистику аниме"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        mirrors.script(0, {jsonReply(row.reply)});
        const QString failure = failureOf(fetchAnimeTournamentCards(1001));
        if (QByteArray(row.failure) == "no message") EXPECT_NE(failure, "no failure");
        else EXPECT_TRUE(failure.contains(QString::fromUtf8(row.failure))) << failure.toStdString();
    }
}

TEST(FavoriteCharactersRecords, StateFromJson) {
    struct Row {
        const char* json;
        QList<qint64> indexes;
        QStringList keys;
        qint64 limit;
        int slotCount;
    };
    const Row rows[] = {
        // Listed under "characters" without flags: every listed one is a favourite.
        {R"({"characters": [{"index": 0}, {"character_index": "2", "character_key": "k2"}], "limit": 3})", {0, 2},
         {"k2"}, 3, 2},
        // With "items" beside them, only flagged ones count.
        {R"({"items": [{"index": 0, "selected": "yes"}, {"index": 1}], "characters": [{"index": 4}]})", {0}, {}, 0, 2},
        // Keys only: numbers in the key list are indexes, not keys.
        {R"({"selected_keys": ["mira", 3, " ", {"character_id": "p-2"}], "limits": {"limit": 5}, "limit": 1})", {},
         {"mira", "p-2"}, 5, 0},
        {R"({"selected_indices": [1, "2", -1, "x", 1], "candidates": "no list"})", {1, 2}, {}, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        const FavoriteCharactersState state = FavoriteCharactersState::fromJson(parsed(row.json));
        EXPECT_EQ(state.selectedIndexes, QSet<qint64>(row.indexes.begin(), row.indexes.end()));
        EXPECT_EQ(state.selectedKeys, QSet<QString>(row.keys.begin(), row.keys.end()));
        EXPECT_EQ(state.limit, row.limit);
        EXPECT_EQ(state.characterSlots.size(), row.slotCount);
    }
    const FavoriteCharacterSlot slot = FavoriteCharacterSlot::fromJson(parsed(
        R"({"sourceIndex": "3", "personId": " p ", "entityKey": "k", "title": "Мира", "avatarUrl": "/a.png",
            "postId": "7", "isFavorite": 1, "is_locked": "on", "tierLabel": " Знаток "})"));
    EXPECT_EQ(slot.characterIndex, 3);
    EXPECT_EQ(slot.characterId, "p");
    EXPECT_EQ(slot.characterKey, "k");
    EXPECT_EQ(slot.title, "Мира");
    EXPECT_EQ(slot.characterImage, "/a.png");
    EXPECT_EQ(slot.sourcePostId, 7);
    EXPECT_TRUE(slot.selected);
    EXPECT_TRUE(slot.locked);
    EXPECT_EQ(slot.requiredLevelLabel, "Знаток");
    EXPECT_EQ(FavoriteCharacterSlot::fromJson(Json::object()).characterIndex, -1);
    EXPECT_EQ(favoriteSlotKey(FavoriteCharacterSlot::fromJson(parsed(R"({"post_id": 7, "index": 2})"))), "7:2");
}

TEST(FavoriteCharactersRecords, SlotMatching) {
    const QList<AnimeCharacter> cast = {{QStringLiteral("Мира"), QStringLiteral("https://s.invalid/up/mira.png?x=1")},
                                        {QStringLiteral("Змей"), std::nullopt},
                                        {QStringLiteral("Змей"), QStringLiteral("/up/zmei.png")}};
    struct Row {
        const char* slot;
        std::optional<int> index;
    };
    const Row rows[] = {
        {R"({"name": "  МИРА ", "index": 5})", 0},
        {R"({"image": "\\up\\\\mira.png#top"})", 0},
        {R"({"name": "Змей", "index": 2})", 2},
        // Two characters match and the slot's own index is neither: no match.
        {R"({"name": "Змей", "index": 0})", std::nullopt},
        {R"({"name": "Змей", "image": "/up/zmei.png"})", 2},
        {R"({"name": "Никто"})", std::nullopt},
        {R"({"index": 1})", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.slot);
        EXPECT_EQ(matchFavoriteSlotToCharacter(FavoriteCharacterSlot::fromJson(parsed(row.slot)), cast), row.index);
    }
    // A character listed twice is selected when either slot is.
    const FavoriteCharactersState state = FavoriteCharactersState::fromJson(parsed(R"({"items": [
        {"index": 0, "name": "Мира", "locked": 1},
        {"index": 0, "name": "Мира", "selected": 1},
        {"index": 2, "name": "Змей", "locked": 1, "selected": 1}]})"));
    EXPECT_EQ(selectedCharacterIndexes(state, cast), (QSet<int>{0, 2}));
    // Index 0 is among the selected, so its locked slot counts as selected too.
    EXPECT_EQ(lockedSelectedCharacterIndexes(state, cast), (QSet<int>{0, 2}));
    // A selected slot stays over a later unselected locked one of the same character.
    const FavoriteCharactersState twice = FavoriteCharactersState::fromJson(parsed(R"({"items": [
        {"index": 5, "name": "Мира", "selected": 1},
        {"index": 0, "name": "Мира", "locked": 1}]})"));
    EXPECT_EQ(selectedCharacterIndexes(twice, cast), QSet<int>{0});
    EXPECT_TRUE(lockedSelectedCharacterIndexes(twice, cast).isEmpty());
}

TEST(FavoriteCharactersRecords, SignInFailureByCodeNotByAnyText) {
    struct Row {
        std::exception_ptr failure;
        bool signIn;
    };
    const Row rows[] = {
        {std::make_exception_ptr(ApiException(QStringLiteral("x"), 401)), true},
        {std::make_exception_ptr(HttpStatusException(QStringLiteral("x"), 401)), true},
        {std::make_exception_ptr(MessageException(UserSession::kSessionExpiredMessage)), true},
        {std::make_exception_ptr(ApiException(QStringLiteral("401: hash expired"))), true},
        {std::make_exception_ptr(ApiException(QStringLiteral("401"))), true},
        {std::make_exception_ptr(MessageException(QStringLiteral("User hash not valid"))), true},
        {std::make_exception_ptr(MessageException(QStringLiteral("Unauthorized"))), true},
        // A "401" that is no code: a title's name, a quoted id.
        {std::make_exception_ptr(MessageException(QStringLiteral("Персонаж из «401» не найден"))), false},
        {std::make_exception_ptr(ApiException(QStringLiteral("character 14015 not found"))), false},
        {std::make_exception_ptr(ApiException(QStringLiteral("x"), 500)), false},
        {nullptr, false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(isFavoritesSignInFailure(rows[i].failure), rows[i].signIn);
    }
}

// --- The page ---------------------------------------------------------------

AnimeDetails castTitle(qint64 id) {
    AnimeDetails::Fields f;
    f.id = id;
    f.title = QStringLiteral("Ветер над равниной");
    f.fullStory = QStringLiteral("Описание");
    f.episodes = {{"1 серия", "https://cdn.example.invalid/1.mp4"}};
    f.characters = {{QStringLiteral("Мира"), std::nullopt}, {QStringLiteral("Змей"), std::nullopt},
                    {QStringLiteral("Картограф"), std::nullopt}};
    return AnimeDetails(f);
}

FavoriteCharactersState serverState(qint64 postId, QSet<qint64> selected, bool lockSecond = false, qint64 limit = 4) {
    FavoriteCharactersState state = FavoriteCharactersState::emptyFor(postId);
    int i = 0;
    for (const char* name : {"Мира", "Змей", "Картограф"}) {
        FavoriteCharacterSlot slot;
        slot.characterIndex = i;
        slot.characterName = QString::fromUtf8(name);
        slot.characterKey = QStringLiteral("k%1").arg(i);
        slot.locked = lockSecond && i == 1;
        if (slot.locked) slot.requiredLevelLabel = QStringLiteral(" Знаток ");
        state.characterSlots << slot;
        ++i;
    }
    state.selectedIndexes = selected;
    state.limit = limit;
    return state;
}

// Every load of the page held by a completer, in order.
class TitleFavouritesPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        AppReachability::instance().resetForTesting();
        DesktopNavigationController::instance().resetForTesting();
        AnimeDetailsPageServices& s = AnimeDetailsPageServices::instance();
        s.retainConnectivity = [] {};
        s.releaseConnectivity = [] {};
        s.checkConnectivity = [this] {
            ++checks;
            return Task<bool>::fromValue(true);
        };
        s.lastProbeResult = [] { return std::optional<bool>(); };
        s.loadCategoryNames = [] { return Task<QHash<qint64, QString>>::fromValue(QHash<qint64, QString>()); };
        s.recordView = [](qint64) {};
        s.fetchAnime = [](qint64) { return Task<std::optional<AnimeDetails>>::fromValue(std::nullopt); };
        s.fetchListStatus = [](qint64, qint64) { return Task<int>::fromValue(0); };
        s.fetchRatingState = [](qint64, qint64) { return Task<Json>::fromValue(Json::object()); };
        s.checkReleaseSubscription = [](qint64, qint64) { return Task<Json>::fromValue(Json::object()); };
        s.loadTournamentCards = [this](qint64 id) {
            cardRequests << id;
            cards.emplace_back();
            return cards.back().task();
        };
        s.fetchFavoriteCharacters = [this](qint64 postId, qint64 userId) {
            favoriteLoads << QStringLiteral("%1 %2").arg(postId).arg(userId);
            loads.emplace_back();
            return loads.back().task();
        };
        s.toggleFavoriteCharacter = [this](FavoriteCharacterToggleRequest r) {
            sent << QStringLiteral("%1:%2:%3:%4:%5").arg(r.postId).arg(r.characterIndex).arg(r.desiredFavorite)
                        .arg(r.characterKey, r.characterName);
            toggles.emplace_back();
            return toggles.back().task();
        };
        s.openTournament = [this](QQuickItem*, qint64 id, int round, qint64 entry, qint64 post) {
            opened << QStringLiteral("%1 %2 %3 %4").arg(id).arg(round).arg(entry).arg(post);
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
    void signIn(qint64 id) {
        UserAccount account;
        account.id = id;
        account.name = QStringLiteral("Аня");
        account.userHash = QStringLiteral("hash");
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    AnimeDetailsPageState& open(const AnimeDetails& title = castTitle(1001)) {
        page = std::make_unique<AnimeDetailsPageState>();
        page->setAnime(title);
        page->start();
        return *page;
    }
    // Opens signed in, with the first load answered.
    AnimeDetailsPageState& openLoaded(FavoriteCharactersState state) {
        signIn(5);
        AnimeDetailsPageState& p = open();
        EXPECT_EQ(loads.size(), 1u);
        loads.back().complete(state);
        EXPECT_TRUE(spinUntil([&] { return p.favoritesLoaded(); }));
        return p;
    }
    bool toggleResult(Task<bool>& task) {
        EXPECT_TRUE(spinUntil([&] { return task.isReady(); }));
        return runTask(task);
    }

    test::FakeClock clock;
    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    std::unique_ptr<AnimeDetailsPageState> page;
    std::deque<Completer<TitleTournamentCards>> cards;
    std::deque<Completer<FavoriteCharactersState>> loads;
    std::deque<Completer<FavoriteCharacterToggleResult>> toggles;
    QList<qint64> cardRequests;
    QStringList favoriteLoads, sent, opened, toasts;
    int checks = 0;
};

TEST_F(TitleFavouritesPageTest, CardsOneRequestPerTitleDroppedByTickReachabilityAndReload) {
    AnimeDetailsPageState& p = open();
    EXPECT_EQ(cardRequests, QList<qint64>{1001});
    // Builds reuse the cached request.
    for (int i = 0; i < 3; ++i) p.setSelectedTab(i % 2);
    static_cast<void>(p.tournamentCardsFor(p.currentAnime()));
    EXPECT_EQ(cardRequests.size(), 1);
    EXPECT_EQ(p.tournamentCardsLoad(), "pending");

    TitleTournamentCards record = parseTitleTournamentCards(parsed(R"({
        "items": [{"tournament_id": 9001, "status": "active", "entry_id": 3000},
                  {"tournament_id": 9002, "status": "finished", "rank_pos": 1, "current_round": 4, "entry_id": 3020}],
        "character_honors": [{"tournament_id": 9101, "entity_key": "mira", "character_name": "Мира", "rank_pos": 1}],
        "server_time": 1770681540})"));
    cards.back().complete(record);
    ASSERT_TRUE(spinUntil([&] { return p.tournamentCardsLoad() == "cards"; }));
    EXPECT_TRUE(p.showTournamentSection());
    ASSERT_EQ(p.characterHonours().size(), 1);
    const SharedTournamentCards shared = p.loadedTournamentCards();

    clock.advance(60s);  // the tick drops the cache; the next build asks again
    EXPECT_EQ(cardRequests.size(), 2);
    // Meanwhile the panel keeps the record it has.
    EXPECT_EQ(p.loadedTournamentCards(), shared);
    AppReachability::instance().publish(AppReachabilityStatus::Offline);
    EXPECT_EQ(cardRequests.size(), 2);  // offline: none
    EXPECT_FALSE(p.showTournamentSection());
    EXPECT_TRUE(p.characterHonours().isEmpty());
    AppReachability::instance().publish(AppReachabilityStatus::Online);
    EXPECT_EQ(cardRequests.size(), 3);
    runTask(p.reloadAll());
    EXPECT_EQ(cardRequests.size(), 4);
    // A failure shows nothing until a later success.
    cards.back().completeError(MessageException(QStringLiteral("нет")));
    ASSERT_TRUE(spinUntil([&] { return p.tournamentCardsLoad() == "empty"; }));
    EXPECT_FALSE(p.showTournamentSection());

    // Opening: a running card on round 0 with its entry and this title; a finished one on its round.
    p.openTournamentCardOf(record.cards[0]);
    p.openTournamentCardOf(record.cards[1]);
    p.openHonourTournamentOf(record.honours[0]);
    TitleTournamentCard noId;
    p.openTournamentCardOf(noId);
    EXPECT_EQ(opened, (QStringList{"9001 0 3000 1001", "9002 4 0 0", "9101 0 0 0"}));
}

TEST_F(TitleFavouritesPageTest, SharedLoadAndAccountChangeDropsTheStaleReply) {
    signIn(5);
    AnimeDetailsPageState& p = open();
    EXPECT_EQ(favoriteLoads, QStringList{"1001 5"});
    // The reload chain and a second caller share the running load.
    Task<void> shared = p.loadFavorites();
    EXPECT_EQ(favoriteLoads.size(), 1);
    EXPECT_TRUE(p.favoritesLoadPending());

    // Another account signs in before the reply: its own load starts, the old reply is dropped.
    signIn(6);
    ASSERT_EQ(favoriteLoads.size(), 2);
    EXPECT_EQ(favoriteLoads[1], "1001 6");
    loads.front().complete(serverState(1001, {0}));
    ASSERT_TRUE(spinUntil([&] { return shared.isReady(); }));
    EXPECT_FALSE(p.favoritesLoaded());
    EXPECT_TRUE(p.favoriteCharacterIndexes().isEmpty());
    loads.back().complete(serverState(1001, {2}));
    ASSERT_TRUE(spinUntil([&] { return p.favoritesLoaded(); }));
    EXPECT_EQ(p.favoriteCharacterIndexes(), QSet<int>{2});

    // A server without the method: unavailable until a later success.
    Task<void> again = p.loadFavorites(true);
    loads.back().completeError(ApiException(QStringLiteral("API Method not valid")));
    ASSERT_TRUE(spinUntil([&] { return again.isReady(); }));
    EXPECT_TRUE(p.favoritesUnavailable());
    EXPECT_FALSE(p.favoritesLoaded());
    EXPECT_EQ(p.favoriteCharacterIndexes(), QSet<int>{2});  // the state it had stays

    // Signing out empties the state.
    runTask(UserSession::instance().logout());
    EXPECT_FALSE(p.favoriteCharactersState().has_value());
    EXPECT_FALSE(p.favoritesUnavailable());
}

TEST_F(TitleFavouritesPageTest, ToggleGuardsBeforeAnyRequest) {
    // Signed out: the toast (and the sheet, which needs a view); nothing is sent.
    AnimeDetailsPageState& p = open();
    EXPECT_FALSE(runTask(p.toggleFavoriteCharacter(0)));
    EXPECT_EQ(toasts, QStringList{"Войдите в профиль, чтобы добавлять любимых персонажей."});
    // Out of range.
    EXPECT_FALSE(runTask(p.toggleFavoriteCharacter(3)));
    EXPECT_FALSE(runTask(p.toggleFavoriteCharacter(-1)));
    EXPECT_TRUE(sent.isEmpty());

    // Offline page.
    signIn(5);
    page = std::make_unique<AnimeDetailsPageState>();
    page->setAnime(castTitle(1001));
    page->setOfflineMode(true);
    page->start();
    EXPECT_FALSE(runTask(page->toggleFavoriteCharacter(0)));
    EXPECT_EQ(toasts.last(), "Избранное персонажей недоступно без соединения с сервером.");
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(TitleFavouritesPageTest, ToggleLoadsFirstThenSendsAndReloads) {
    signIn(5);
    AnimeDetailsPageState& p = open();
    loads.back().completeError(MessageException(QStringLiteral("сбой")));
    ASSERT_TRUE(spinUntil([&] { return !p.favoritesLoadPending(); }));
    EXPECT_FALSE(p.favoritesLoaded());

    // Not loaded: the toggle loads first (busy meanwhile); a failed load ends it with its text.
    Task<bool> first = p.toggleFavoriteCharacter(0);
    EXPECT_EQ(p.favoriteTogglesInFlight(), QSet<int>{0});
    loads.back().completeError(MessageException(QStringLiteral("сбой")));
    EXPECT_FALSE(toggleResult(first));
    EXPECT_EQ(toasts.last(), "Не удалось проверить коллекцию героев. Повторите попытку чуть позже.");
    EXPECT_TRUE(p.favoriteTogglesInFlight().isEmpty());
    EXPECT_TRUE(sent.isEmpty());

    // Loaded on the way: the answer merges (keys only), then a forced reload decides.
    Task<bool> second = p.toggleFavoriteCharacter(2);
    loads.back().complete(serverState(1001, {}, true));
    ASSERT_TRUE(spinUntil([&] { return sent.size() == 1; }));
    EXPECT_EQ(sent[0], "1001:2:1:k2:Картограф");
    // A second tap of the same character while it runs changes nothing.
    EXPECT_FALSE(runTask(p.toggleFavoriteCharacter(2)));
    EXPECT_EQ(sent.size(), 1);
    FavoriteCharacterToggleResult answer;
    answer.favorite = true;
    answer.hasSelection = true;
    answer.selectedKeys.insert(QStringLiteral("k2"));
    answer.limit = 6;
    const int loadsBefore = int(favoriteLoads.size());
    toggles.back().complete(answer);
    ASSERT_TRUE(spinUntil([&] { return int(favoriteLoads.size()) == loadsBefore + 1; }));
    EXPECT_EQ(p.favoriteCharacterIndexes(), QSet<int>{2});  // merged before the reload
    EXPECT_EQ(p.favoriteCharactersState()->limit, 6);
    loads.back().complete(serverState(1001, {2}, true));
    EXPECT_TRUE(toggleResult(second));
    EXPECT_TRUE(p.favoriteTogglesInFlight().isEmpty());

    // A locked slot: adding shows the level and sends nothing…
    EXPECT_FALSE(runTask(p.toggleFavoriteCharacter(1)));
    EXPECT_EQ(toasts.last(), "Этот слот доступен с уровнем «Знаток».");
    EXPECT_EQ(sent.size(), 1);
    // …removing a locked favourite is never blocked; a bare answer takes the index out.
    Task<void> reload = p.loadFavorites(true);
    loads.back().complete(serverState(1001, {1, 2}, true));
    ASSERT_TRUE(spinUntil([&] { return reload.isReady(); }));
    EXPECT_EQ(p.lockedSelectedCharacterIndexes(), QSet<int>{1});
    Task<bool> removal = p.toggleFavoriteCharacter(1);
    EXPECT_EQ(sent.last(), "1001:1:0:k1:Змей");
    const size_t before = loads.size();
    toggles.back().complete(FavoriteCharacterToggleResult{});
    ASSERT_TRUE(spinUntil([&] { return loads.size() == before + 1; }));
    EXPECT_EQ(p.favoriteCharacterIndexes(), QSet<int>{2});
    loads.back().complete(serverState(1001, {2}, true));
    EXPECT_FALSE(toggleResult(removal));
}

TEST_F(TitleFavouritesPageTest, ToggleFailureTextsInOrder) {
    struct Row {
        std::exception_ptr failure;
        qint64 limit;
        const char* toast;
        bool reloads;
        bool signIn;
    };
    const Row rows[] = {
        {std::make_exception_ptr(ApiException(QStringLiteral("limit_reached: unknown method"))), 4,
         "Избранное персонажей появится после обновления сервера.", false, false},
        {std::make_exception_ptr(ApiException(QStringLiteral("limit_reached: 401"))), 5,
         "Можно выбрать не больше 5 любимых персонажей.", false, false},
        // A sign-in code with an earlier test's words: that test's toast alone.
        {std::make_exception_ptr(ApiException(QStringLiteral("401: limit_reached"))), 5,
         "Можно выбрать не больше 5 любимых персонажей.", false, false},
        {std::make_exception_ptr(ApiException(QStringLiteral("401: stale_character"))), 4,
         "Список персонажей изменился. Обновляем данные — попробуйте ещё раз.", true, false},
        {std::make_exception_ptr(ApiException(QStringLiteral("Превышен лимит"))), 0,
         "Достигнут лимит любимых персонажей.", false, false},
        {std::make_exception_ptr(ApiException(QStringLiteral("character_not_found_or_ambiguous"))), 4,
         "Список персонажей изменился. Обновляем данные — попробуйте ещё раз.", true, false},
        {std::make_exception_ptr(ApiException(QStringLiteral("401: stale_session"))), 4,
         "Нужно заново войти в аккаунт, чтобы продолжить.", false, true},
        // Not a code: the generic text, and no sign-in.
        {std::make_exception_ptr(ApiException(QStringLiteral("Персонаж «401» занят"))), 4, nullptr, false, false},
    };
    // A shown page, whose sign-in sheet closes at once.
    QQuickItem view;
    for (const Row& row : rows) {
        SCOPED_TRACE(toasts.size());
        page.reset();
        loads.clear();
        toggles.clear();
        AnimeDetailsPageState& p = openLoaded(serverState(1001, {}, false, row.limit));
        p.setProperty("view", QVariant::fromValue(&view));
        int sheets = 0;
        QObject::connect(&p, &AnimeDetailsPageState::favoritesSignInRequested, &p, [&] {
            ++sheets;
            p.signInSheetClosed();
        });
        const int before = int(favoriteLoads.size());
        Task<bool> toggle = p.toggleFavoriteCharacter(0);
        ASSERT_EQ(toggles.size(), 1u);
        toggles.back().completeError(row.failure);
        EXPECT_FALSE(toggleResult(toggle));
        const QString expected = row.toast ? QString::fromUtf8(row.toast)
                                           : apiErrorMessage(row.failure, QStringLiteral("изменить избранного персонажа"));
        EXPECT_EQ(toasts.last(), expected);
        EXPECT_EQ(int(favoriteLoads.size()) > before, row.reloads);
        EXPECT_EQ(sheets, row.signIn ? 1 : 0);
        EXPECT_TRUE(p.favoriteTogglesInFlight().isEmpty());
        runTask(UserSession::instance().logout());
    }
}

TEST_F(TitleFavouritesPageTest, SignOutDuringAToggleDropsItsAnswer) {
    AnimeDetailsPageState& p = openLoaded(serverState(1001, {}));
    Task<bool> toggle = p.toggleFavoriteCharacter(0);
    ASSERT_EQ(toggles.size(), 1u);
    runTask(UserSession::instance().logout());
    EXPECT_TRUE(p.favoriteTogglesInFlight().isEmpty());
    FavoriteCharacterToggleResult answer;
    answer.favorite = true;
    const int before = int(favoriteLoads.size());
    toggles.back().complete(answer);
    EXPECT_FALSE(toggleResult(toggle));
    // The other account's answer is not merged, and no reload is sent for it.
    EXPECT_FALSE(p.favoriteCharactersState().has_value());
    EXPECT_EQ(int(favoriteLoads.size()), before);
}

// --- The carousel -----------------------------------------------------------

SharedTournamentCards recordOf(const char* json) {
    return std::make_shared<const TitleTournamentCards>(parseTitleTournamentCards(parsed(json)));
}

TEST(TitleTournamentsCarousel, VisibleOrderAndHeader) {
    const TitleTournamentCards record = *recordOf(R"({"items": [
        {"id": 5, "status": "finished", "place": 2},
        {"id": 4, "status": "finished", "place": 11},
        {"id": 3, "status": "paused"},
        {"id": 0, "status": "active"},
        {"id": 5, "status": "active"},
        {"id": 6, "status": "finished", "place": 1},
        {"id": 7, "status": "draft"},
        {"id": 2, "status": ""}]})");
    QList<qint64> ids;
    for (const TitleTournamentCard& card : visibleTournamentCards(record)) ids << card.tournamentId;
    // Running first in order (a blank status reads active), then finished 1 … 10; each id once.
    EXPECT_EQ(ids, (QList<qint64>{3, 5, 2, 6}));
    EXPECT_EQ(tournamentPanelTitle(record.cards[0]), "Итоги турнира");
    EXPECT_EQ(tournamentPanelTitle(record.cards[5]), "Победитель турнира");
    EXPECT_EQ(tournamentPanelTitle(record.cards[4]), "Активный турнир");
    EXPECT_EQ(tournamentPanelTitle(record.cards[2]), "Турнир на паузе");
    EXPECT_EQ(tournamentPanelTitle(record.cards[6]), "Турнир");
    EXPECT_TRUE(visibleTournamentCards(*recordOf(R"({"items": [{"id": 1, "status": "finished", "place": 12}]})")).isEmpty());
}

TEST(TitleTournamentsCarousel, SelectionFollowsTheCardAcrossReplacements) {
    test::FakeClock clock;
    AnimeTournamentsCarouselState carousel;
    carousel.setCards(recordOf(R"({"items": [{"id": 1, "status": "paused"}, {"id": 2, "status": "paused"},
                                            {"id": 3, "status": "paused"}]})"));
    carousel.selectPage(5);  // clamped to the last
    EXPECT_EQ(carousel.selectedIndex(), 2);
    EXPECT_EQ(carousel.selectedCardId(), 3);
    // The same tournament moved to the front: the selection follows it.
    carousel.setCards(recordOf(R"({"items": [{"id": 3, "status": "paused"}, {"id": 1, "status": "paused"}]})"));
    EXPECT_EQ(carousel.selectedIndex(), 0);
    // Gone: the old index, clamped.
    carousel.selectPage(1);
    carousel.setCards(recordOf(R"({"items": [{"id": 9, "status": "paused"}]})"));
    EXPECT_EQ(carousel.selectedIndex(), 0);
    EXPECT_EQ(carousel.selectedCardId(), 9);
    // The very same record again changes nothing.
    const SharedTournamentCards same = recordOf(R"({"items": [{"id": 9, "status": "paused"}]})");
    carousel.setCards(same);
    const int rebuilds = carousel.rebuildCount();
    carousel.setCards(same);
    EXPECT_EQ(carousel.rebuildCount(), rebuilds);
    carousel.setCards(nullptr);
    EXPECT_EQ(carousel.selectedIndex(), 0);
    EXPECT_EQ(carousel.selectedCardId(), 0);
    carousel.togglePanel();
    EXPECT_FALSE(carousel.panelOpen());
}

TEST(TitleTournamentsCarousel, ServerClockAndTicker) {
    test::FakeClock clock;
    AnimeTournamentsCarouselState carousel;
    // Server time from the first card that has one; the round ends 3 s later.
    carousel.setCards(recordOf(R"({"items": [
        {"id": 1, "status": "finished", "place": 1},
        {"id": 2, "status": "active", "server_time": 1770681540, "current_round_ends_at": 1770681543}]})"));
    EXPECT_EQ(carousel.serverNowSeconds(), 1770681540);
    EXPECT_TRUE(carousel.tickerActive());
    // The wall clock set back a minute moves nothing.
    clock.setNow(clock::now() - 60s);
    EXPECT_EQ(carousel.serverNowSeconds(), 1770681540);
    const int rebuilds = carousel.rebuildCount();
    clock.advance(1s);
    EXPECT_EQ(carousel.serverNowSeconds(), 1770681541);
    EXPECT_EQ(carousel.rebuildCount(), rebuilds + 1);
    clock.advance(2s);  // the round has ended: one more rebuild, then the ticker stops
    EXPECT_FALSE(carousel.tickerActive());
    const int last = carousel.rebuildCount();
    clock.advance(5s);
    EXPECT_EQ(carousel.rebuildCount(), last);

    // Only paused and finished cards: no ticker. Server time 0 everywhere: the local clock.
    carousel.setCards(recordOf(R"({"items": [{"id": 3, "status": "paused", "current_round_ends_at": 9999999999}]})"));
    EXPECT_FALSE(carousel.tickerActive());
    EXPECT_EQ(carousel.serverNowSeconds(), clock::nowMs() / 1000);
    // A hidden panel's ticks rebuild nothing. Being hidden or shown is no
    // change of the cards: the view's visibility, which follows them, is
    // what sets it.
    int changes = 0;
    QObject::connect(&carousel, &AnimeTournamentsCarouselState::changed, [&] { ++changes; });
    carousel.setProperty("shown", false);
    EXPECT_EQ(changes, 0);
    carousel.setCards(recordOf(R"({"server_time": 100, "items": [{"id": 4, "status": "active", "round_ends_at": 200}]})"));
    EXPECT_TRUE(carousel.tickerActive());
    const int hidden = carousel.rebuildCount();
    clock.advance(3s);
    EXPECT_EQ(carousel.rebuildCount(), hidden);
    // The card's dial reads the panel's server clock: 200 − (100 + 3).
    EXPECT_EQ(carousel.cardView(4).value("dial").toMap().value("value").toString(), "01:37");
    EXPECT_TRUE(carousel.cardView(5).isEmpty()) << "not a shown card";
    // Shown again after the skipped ticks: one rebuild, on the next turn of
    // the loop rather than inside the view's own update.
    changes = 0;
    carousel.setProperty("shown", true);
    EXPECT_EQ(changes, 0);
    ASSERT_TRUE(spinUntil([&] { return carousel.rebuildCount() == hidden + 1; }));
    EXPECT_EQ(changes, 1);
    // Hidden and shown again with no tick between: nothing to catch up.
    carousel.setProperty("shown", false);
    carousel.setProperty("shown", true);
    QCoreApplication::processEvents();
    EXPECT_EQ(carousel.rebuildCount(), hidden + 1);
}

}  // namespace
}  // namespace quorvinel
