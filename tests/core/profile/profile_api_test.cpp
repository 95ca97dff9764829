#include "core/apiclient/api_exception.h"
#include "core/errors.h"
#include "core/apiclient/apiclient_test_support.h"
#include "core/auth/current_profile_refresher.h"
#include "core/catalog/anime_lookup.h"
#include "core/profile/keyed_request_cache.h"
#include "core/profile/profile_api.h"
#include "core/profile/user_profile_fetch.h"
#include "support/fake_clock.h"

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::jsonReply;
using test::kControllerPath;
using test::runTask;

// Request keys in the order they were sent.
QStringList keysOf(const Json& body) {
    QStringList keys;
    for (const auto& [key, _] : body.items()) keys << QString::fromStdString(key);
    return keys;
}

// The message of the ApiException a favourites request failed with.
template <class T>
QString apiFailure(Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const ApiException& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("no failure");
}

class ProfileApiTest : public test::ApiClientTestBase {
protected:
    void SetUp() override {
        ApiClientTestBase::SetUp();
        KeyedRequestCache::resetForTesting();
        ProfileApi::resetFavoriteTitlesForTesting();
    }
    void TearDown() override {
        setAnimeByIdLookup({});
        ProfileApi::resetFavoriteTitlesForTesting();
        ApiClientTestBase::TearDown();
    }
    void signIn(qint64 id = 5, const char* hash = "h5") {
        UserAccount account;
        account.id = id;
        account.name = "kira";
        account.userHash = QString::fromLatin1(hash);
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    void answer(const char* body) { mirrors.script(0, {jsonReply(body)}); }
    Json sent() const { return bodyOf(mirrors.last(0)); }
    int calls() const { return mirrors.count(0); }
};

TEST_F(ProfileApiTest, EverySetterSendsItsMethodAndFieldsInKeyOrder) {
    signIn();
    answer(R"({"status":"success"})");
    struct Row {
        std::function<Task<void>()> call;
        const char* method;
        QStringList fields;
        Json values;
    };
    const Row rows[] = {
        {[] { return ProfileApi::setUserProfileCity("Омск", 5); }, "setUserProfileCity", {"city"}, {"Омск"}},
        {[] { return ProfileApi::setUserProfileSignature("", 5); }, "setUserProfileSignature", {"signature"}, {""}},
        {[] { return ProfileApi::setUserProfileAbout("a\nb", 5); }, "setUserProfileAbout", {"about"}, {"a\nb"}},
        {[] { return ProfileApi::setUserProfileBgKey("none", 5); }, "setUserProfileBgKey", {"bg_key"}, {"none"}},
        {[] { return ProfileApi::setUserProfileAvatarKey("av_1", 5); }, "setUserProfileAvatarKey", {"avatar_key"},
         {"av_1"}},
        {[] { return ProfileApi::setUserProfileFrameKey("frame_2", 5); }, "setUserProfileFrameKey", {"frame_key"},
         {"frame_2"}},
        {[] { return ProfileApi::setUserProfileHeaderKey("header_x", 5); }, "setUserProfileHeaderKey",
         {"header_key"}, {"header_x"}},
        {[] { return ProfileApi::setUserProfileHeaderSoundMuted(true, 5); }, "setUserProfileHeaderSoundMuted",
         {"profile_header_sound_muted", "muted"}, {true, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.method);
        runTask(row.call());
        const Json body = sent();
        EXPECT_EQ(keysOf(body), QStringList({"method", "user_id", "user_hash"}) + row.fields);
        EXPECT_EQ(body["method"], row.method);
        EXPECT_EQ(body["user_id"], "5");
        EXPECT_EQ(body["user_hash"], "h5");
        for (qsizetype i = 0; i < row.fields.size(); ++i)
            EXPECT_EQ(body[row.fields[i].toStdString()], row.values[size_t(i)]);
    }
}

TEST_F(ProfileApiTest, StatusesOfTheWrites) {
    signIn();
    const std::pair<const char*, const char*> rows[] = {
        {R"({"result":1})", nullptr},
        {R"({"status":""})", nullptr},
        {R"({"status":"success"})", nullptr},
        // The transport lets these through; a write does not.
        {R"({"status":"ok"})", "Ошибка"},
        {R"({"status":"OK","message":"Сохранено не всё"})", "Сохранено не всё"},
        {R"({"status":"Success"})", "Ошибка"},
        {R"({"status":"error"})", "Ошибка"},
        {R"({"status":"error","message":"Слишком длинно"})", "Слишком длинно"},
    };
    for (const auto& [reply, failure] : rows) {
        SCOPED_TRACE(reply);
        answer(reply);
        Task<void> saving = ProfileApi::setUserProfileCity("Омск", 5);
        const QString text = test::failureText(saving);
        if (failure) {
            EXPECT_NE(text, "no failure");
            EXPECT_TRUE(text.contains(QString::fromUtf8(failure)));
        } else {
            EXPECT_EQ(text, "no failure");
        }
    }
}

// A failure reply that says nothing more than its status gets each method's
// own text, over either endpoint, not the request layer's.
TEST_F(ProfileApiTest, AnUnexplainedFailureGetsTheMethodsOwnText) {
    signIn();
    struct Row {
        const char* method;
        std::function<QString()> run;
        const char* text;
    };
    const Row rows[] = {
        {"setUserProfileCity", [] { return test::failureText(ProfileApi::setUserProfileCity("Омск", 5)); },
         "Ошибка"},
        {"getUserLoginHistory", [] { return test::failureText(ProfileApi::getUserLoginHistory(5, 5)); },
         "Не удалось получить историю смены логина"},
        {"changeUserLogin", [] { return test::failureText(ProfileApi::changeUserLogin("kira2", 5)); },
         "Не удалось изменить логин"},
        {"getUserProfileStats", [] { return test::failureText(ProfileApi::getUserProfileStats(5)); },
         "Не удалось получить статистику"},
        {"getPinnedFavoriteIds", [] { return test::failureText(fetchPinnedFavoriteIds(5)); },
         "Не удалось получить ids избранного"},
        {"setUserProfileVisibility",
         [] { return test::failureText(ProfileApi::setUserProfileVisibility("h5", 5, "friends")); }, "Ошибка"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.method);
        answer(R"({"status":"error"})");
        mirrors.script(0, {jsonReply(R"({"status":"error"})")}, test::kRestPath);
        EXPECT_EQ(row.run(), QString::fromUtf8(row.text));
    }
}

TEST_F(ProfileApiTest, ARenewedHashIsSavedOnlyForTheSignedInUser) {
    struct Row {
        const char* reply;
        const char* hash;
    };
    const Row rows[] = {
        {R"({"status":"success","session_token":" t1 ","user_hash":"ignored"})", "t1"},
        {R"({"status":"success","result":{"user_hash":"t2"}})", "t2"},
        {R"({"status":"success","session":{"user_hash":"t3"}})", "t3"},
        {R"({"status":"success","session":{"session_token":"t4","user_hash":"x"}})", "t4"},
        {R"({"status":"success","session":"t5"})", "t4"},  // no map: the hash stays
    };
    signIn();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        answer(row.reply);
        runTask(ProfileApi::setUserProfileCity("Омск", 5));
        EXPECT_EQ(UserSession::instance().current()->userHash, QString::fromLatin1(row.hash));
        EXPECT_EQ(UserSession::instance().rememberedUserHash(5), QString::fromLatin1(row.hash));
    }
    // A write for another user (its hash remembered) renews that user's hash only.
    UserSession::instance().rememberUserHash(8, "h8");
    answer(R"({"status":"success","session":{"user_hash":"n8"}})");
    const qint64 revision = UserSession::instance().revision();
    runTask(ProfileApi::setUserProfileAbout("x", 8));
    EXPECT_EQ(sent()["user_hash"], "h8");
    EXPECT_EQ(UserSession::instance().rememberedUserHash(8), "n8");
    EXPECT_EQ(UserSession::instance().current()->userHash, "t4");
    EXPECT_EQ(UserSession::instance().revision(), revision) << "the signed-in account is not saved";
}

// A profile load that began before a save carries the server's copy from
// before it: whichever answers first, the saved text stays, and saving again
// would not write the old one back.
TEST_F(ProfileApiTest, ALoadStartedBeforeASaveDoesNotBringTheOldTextBack) {
    test::FakeClock clock;
    CurrentProfileRefresher& refresher = CurrentProfileRefresher::instance();
    const auto profile = [](const char* about, int delayMs) {
        test::TestHttpReply reply = jsonReply(QByteArray(R"({"status":"success","result":{"user_id":5,"name":"kira",)") +
                                        R"("about":")" + about + R"(","xfields":"x"}})");
        reply.delayMs = delayMs;
        return reply;
    };
    const auto about = [] { return UserSession::instance().current()->about.value_or(QString()); };
    for (const bool loadAnswersFirst : {false, true}) {
        SCOPED_TRACE(loadAnswersFirst ? "the load answers first" : "the save answers first");
        refresher.resetForTesting();
        signIn();
        runTask(UserSession::instance().save(UserSession::instance().current()->copyWith({.about = "old"})));
        const int loadsBefore = mirrors.count(0, test::kRestPath);
        const int savesBefore = calls();
        mirrors.script(0, {profile("old", loadAnswersFirst ? 0 : 1500), profile("old", 0)}, test::kRestPath);
        test::TestHttpReply saved = jsonReply(R"({"status":"success"})");
        saved.delayMs = loadAnswersFirst ? 1500 : 0;
        mirrors.script(0, {saved});

        Task<bool> load = refresher.refresh(0ms, true);
        ASSERT_TRUE(test::spinUntil([&] { return mirrors.count(0, test::kRestPath) == loadsBefore + 1; }));
        Task<void> save = ProfileApi::setUserProfileAbout("new", 5);
        ASSERT_TRUE(test::spinUntil([&] { return calls() == savesBefore + 1; }));
        runTask(save);
        EXPECT_EQ(about(), "new") << "the saved text shows at once";
        runTask(load);
        EXPECT_EQ(about(), "new");
        // The screen's refresh after the save: a server copy that does not
        // carry the text yet does not undo it either.
        runTask(refresher.refresh(0ms, true));
        EXPECT_EQ(about(), "new");
        EXPECT_EQ(mirrors.count(0, test::kRestPath), loadsBefore + 2) << "a reload of its own, not the older one";
    }
    // The held text gives way to the server's copy once that has moved on.
    clock.advance(CurrentProfileRefresher::kSavedTextHold);
    mirrors.script(0, {profile("elsewhere", 0)}, test::kRestPath);
    runTask(refresher.refresh(0ms, true));
    EXPECT_EQ(about(), "elsewhere");
}

TEST_F(ProfileApiTest, AWriteWhoseBodyLeftIsNotSentToAnotherMirror) {
    signIn();
    mirrors.script(0, {test::dropped()});
    mirrors.script(1, {jsonReply(R"({"status":"success"})")});
    EXPECT_NE(test::failureText(ProfileApi::setUserProfileSignature("sig", 5)), "no failure");
    EXPECT_GE(mirrors.count(0), 1);
    EXPECT_EQ(mirrors.count(1), 0);
}

TEST_F(ProfileApiTest, TolerantReadersNeverFail) {
    const std::pair<const char*, int> rows[] = {
        {R"({"status":"success","result":[{"id":1},2,{"id":3}]})", 3},
        {R"({"status":"success","result":{"id":1}})", 0},
        {R"({"result":[{"id":1}]})", 0},
        {R"({"status":"error","message":"x"})", 0},
    };
    for (const auto& [reply, size] : rows) {
        SCOPED_TRACE(reply);
        answer(reply);
        EXPECT_EQ(runTask(ProfileApi::requestResultList(map(R"({"method":"getAchievementsCatalog"})"))).size(), size);
        EXPECT_EQ(runTask(ProfileApi::requestResultMap(map(R"({"method":"getRanksCatalog"})"))).has_value(),
                  QByteArray(reply).contains(R"("result":{)") && QByteArray(reply).contains("success"));
    }
    mirrors.script(0, {test::badGateway()});
    EXPECT_TRUE(runTask(ProfileApi::requestResultList(map(R"({"method":"getAchievementsCatalog"})"))).isEmpty());
}

TEST_F(ProfileApiTest, PinnedFavoritesNeedAnExactSuccess) {
    EXPECT_TRUE(runTask(ProfileApi::getUserPinnedFavorites(5, 0)).isEmpty());
    EXPECT_EQ(calls(), 0);

    answer(R"({"status":"success","result":[{"post_id":"12","title":"T","ep_total":"abc"},"x"]})");
    const QList<PinnedFavoriteEntry> anonymous = runTask(ProfileApi::getUserPinnedFavorites(40, 9));
    EXPECT_EQ(keysOf(sent()), QStringList({"method", "user_id", "limit"})) << "nobody signed in: anonymous";
    EXPECT_EQ(sent()["limit"], "15");
    ASSERT_EQ(anonymous.size(), 1);
    EXPECT_EQ(anonymous[0].postId, 12);
    EXPECT_EQ(anonymous[0].epTotal, 0);

    signIn();
    runTask(ProfileApi::getUserPinnedFavorites(0, 9));
    EXPECT_EQ(keysOf(sent()), QStringList({"method", "user_id", "limit", "viewer_user_id", "viewer_user_hash"}));
    EXPECT_EQ(sent()["limit"], "15");
    EXPECT_EQ(sent()["viewer_user_hash"], "h5");

    answer(R"({"status":"ok","result":[]})");
    EXPECT_EQ(test::failureMessage(ProfileApi::getUserPinnedFavorites(3, 9)), "Не удалось получить избранное");
    answer(R"({"status":"SUCCESS","message":"Нет","result":[]})");
    EXPECT_EQ(test::failureMessage(ProfileApi::getUserPinnedFavorites(3, 9)), "Нет");
}

TEST_F(ProfileApiTest, FavouritesRequestsCheckArgumentsBeforeTheHash) {
    // No session at all: argument errors still come first, without a request.
    EXPECT_TRUE(test::failureText(ProfileApi::toggleFavoriteCharacter("", "", -1, "", "K", true, 1001, 5))
                    .contains("Некорректный персонаж"));
    EXPECT_TRUE(test::failureText(ProfileApi::toggleFavoriteCharacter("", "", 0, "", "K", true, 0, 5))
                    .contains("Некорректный персонаж"));
    EXPECT_TRUE(test::failureText(ProfileApi::setProfileFavoritesActiveTab(ProfileFavoritesActiveTab::Anime, 0))
                    .contains("userId"));
    EXPECT_EQ(runTask(ProfileApi::getUserProfileFavorites(0)), ProfileFavorites::noProfile());
    EXPECT_FALSE(runTask(setPinnedFavorite(true, 0, 5)));
    EXPECT_EQ(calls(), 0);
    EXPECT_EQ(test::failureMessage(ProfileApi::toggleFavoriteCharacter("", "", 1, "", "K", true, 1001, 5)),
              UserSession::kSessionExpiredMessage);
}

TEST_F(ProfileApiTest, TogglesACharacterAndTheActiveTab) {
    signIn();
    answer(R"({"status":"success","result":{"favorites":{"favorite":1,"characters":[{"character_index":2}]}}})");
    const FavoriteCharacterToggleResult toggled =
        runTask(ProfileApi::toggleFavoriteCharacter(" ", " img.png ", 2, " key ", " Kira ", true, 1001, 5));
    EXPECT_EQ(keysOf(sent()), QStringList({"method", "user_id", "user_hash", "post_id", "character_index",
                                           "character_name", "character_image", "character_key", "desired_favorite"}));
    EXPECT_EQ(sent()["character_name"], "Kira");
    EXPECT_EQ(sent()["character_key"], "key");
    EXPECT_EQ(sent()["desired_favorite"], "1");
    EXPECT_TRUE(toggled.favorite);
    EXPECT_EQ(toggled.selectedIndices.items, std::vector<qint64>{2});

    answer(R"({"result":{"code":"limit_reached","message":"Не больше 4"}})");
    EXPECT_EQ(apiFailure(ProfileApi::toggleFavoriteCharacter("", "", 1, "", "K", false, 1001, 5)),
              "limit_reached: Не больше 4");

    answer(R"({"status":"ok","result":{"activeTab":"Characters"}})");
    EXPECT_EQ(runTask(ProfileApi::setProfileFavoritesActiveTab(ProfileFavoritesActiveTab::Anime, 5)),
              ProfileFavoritesActiveTab::Characters);
    EXPECT_EQ(sent()["active_tab"], "anime");
    answer(R"({"status":"success","result":true})");
    EXPECT_EQ(runTask(ProfileApi::setProfileFavoritesActiveTab(ProfileFavoritesActiveTab::Characters, 5)),
              ProfileFavoritesActiveTab::Characters)
        << "the sent tab when the reply names none";
}

TEST_F(ProfileApiTest, PinsATitle) {
    signIn();
    const std::pair<const char*, const char*> rows[] = {
        {R"({"status":"success","result":true})", "true"},
        {R"({"status":"success","result":{"pinned":"TRUE"}})", "true"},
        {R"({"status":"success","result":{"pinned":0}})", "false"},
        {R"({"status":"ok","message":"limit_reached"})", "limit_reached"},
        {R"({"status":"ok"})", "Не удалось изменить избранное"},
    };
    for (const auto& [reply, outcome] : rows) {
        SCOPED_TRACE(reply);
        answer(reply);
        Task<bool> pinning = setPinnedFavorite(true, 1001, 5);
        const QString text = test::failureText(pinning);
        if (text == "no failure") EXPECT_EQ(runTask(pinning) ? "true" : "false", std::string(outcome));
        else EXPECT_EQ(text, QString::fromUtf8(outcome));
        EXPECT_EQ(keysOf(sent()), QStringList({"method", "user_id", "user_hash", "post_id", "desired_pinned"}));
    }
}

// Title lookups the test answers by hand, counting how many run at once.
struct CountingLookup {
    QHash<qint64, Completer<std::optional<AnimeDetails>>> pending;
    QList<qint64> asked;
    int running = 0;
    int mostAtOnce = 0;

    AnimeByIdLookup install() {
        return [this](qint64 id) -> Task<std::optional<AnimeDetails>> {
            asked << id;
            mostAtOnce = std::max(mostAtOnce, ++running);
            pending.insert(id, {});
            return pending[id].task();
        };
    }
    void answer(qint64 id, std::optional<AnimeDetails> title) {
        --running;
        pending.take(id).complete(std::move(title));
    }
    void answerAll() {
        for (qint64 id : pending.keys()) answer(id, titleOf(id));
    }
    static AnimeDetails titleOf(qint64 id) {
        AnimeDetails::Fields f;
        f.id = id;
        f.title = QStringLiteral("Title %1").arg(id);
        f.poster = QStringLiteral(" https://site.org/p%1.png ").arg(id);
        f.fullStory = "long";
        f.characters = {{"Kira Yamato", QStringLiteral("https://site.org/c%1.png").arg(id)}, {"Lacus", std::nullopt}};
        return AnimeDetails(f);
    }
};

ProfileFavorites titlesWithoutPosters(int count, qint64 firstId = 2001) {
    ProfileFavorites f = ProfileFavorites::emptyOf(5);
    for (int i = 0; i < count; ++i) {
        FavoriteAnimeEntry entry;
        entry.postId = firstId + i;
        entry.title = "t";
        f.anime << entry;
    }
    return f;
}

TEST_F(ProfileApiTest, CompletionLooksUpAtMostTwelveTitlesInGroupsOfSix) {
    test::FakeClock clock;
    CountingLookup lookup;
    setAnimeByIdLookup(lookup.install());
    Task<ProfileFavorites> completing = ProfileApi::completeFavorites(titlesWithoutPosters(20));
    EXPECT_EQ(lookup.asked.size(), 6);
    lookup.answerAll();
    ASSERT_TRUE(test::spinUntil([&] { return lookup.asked.size() == 12; }));
    lookup.answerAll();
    const ProfileFavorites done = runTask(completing);
    EXPECT_EQ(lookup.mostAtOnce, 6);
    EXPECT_EQ(lookup.asked.size(), 12);
    EXPECT_EQ(done.anime[0].posterUrl, "https://site.org/p2001.png");
    EXPECT_EQ(done.anime[11].posterUrl, "https://site.org/p2012.png");
    EXPECT_EQ(done.anime[12].posterUrl, "") << "the rest waits for the next read";
    EXPECT_EQ(ProfileApi::favoriteTitleCacheSize(), 12);

    // The next read takes the cached twelve and looks up the remaining eight.
    completing = ProfileApi::completeFavorites(titlesWithoutPosters(20));
    EXPECT_EQ(lookup.asked.size(), 18);
    lookup.answerAll();
    ASSERT_TRUE(test::spinUntil([&] { return lookup.asked.size() == 20; }));
    lookup.answerAll();
    EXPECT_EQ(runTask(completing).anime[19].posterUrl, "https://site.org/p2020.png");
}

TEST_F(ProfileApiTest, MissesAndFailuresLiveFortyFiveSecondsAndFoundTitlesFifteenMinutes) {
    test::FakeClock clock;
    CountingLookup lookup;
    setAnimeByIdLookup(lookup.install());
    const auto complete = [&](ProfileFavorites f) {
        Task<ProfileFavorites> task = ProfileApi::completeFavorites(std::move(f));
        while (!lookup.pending.isEmpty()) {
            for (qint64 id : lookup.pending.keys()) lookup.answer(id, id == 3001 ? std::nullopt : std::optional(CountingLookup::titleOf(id)));
            test::spinUntil([&] { return task.isReady() || !lookup.pending.isEmpty(); });
        }
        return runTask(task);
    };
    ProfileFavorites f = titlesWithoutPosters(2, 3001);
    EXPECT_EQ(complete(f).anime[1].posterUrl, "https://site.org/p3002.png");
    EXPECT_EQ(lookup.asked, (QList<qint64>{3001, 3002}));
    clock.advance(44s);
    EXPECT_EQ(complete(f).anime[0].posterUrl, "");
    EXPECT_EQ(lookup.asked.size(), 2) << "the missing title is not asked again within 45 s";
    clock.advance(1s);
    complete(f);
    EXPECT_EQ(lookup.asked, (QList<qint64>{3001, 3002, 3001}));
    clock.advance(900s - 45s);
    complete(f);
    EXPECT_EQ(lookup.asked, (QList<qint64>{3001, 3002, 3001, 3001, 3002}));

    // A failed lookup fails its callers, and counts as a miss.
    setAnimeByIdLookup([](qint64) -> Task<std::optional<AnimeDetails>> { throw MessageException("down"); });
    EXPECT_EQ(test::failureMessage(ProfileApi::lookupFavoriteTitle(4001)), "down");
    EXPECT_EQ(runTask(ProfileApi::lookupFavoriteTitle(4001)), std::nullopt);
}

TEST_F(ProfileApiTest, TheTitleCacheKeepsSixtyFourNewestEntries) {
    test::FakeClock clock;
    int loads = 0;
    setAnimeByIdLookup([&](qint64 id) -> Task<std::optional<AnimeDetails>> {
        ++loads;
        return Task<std::optional<AnimeDetails>>::fromValue(CountingLookup::titleOf(id));
    });
    for (qint64 id = 1; id <= 65; ++id) runTask(ProfileApi::lookupFavoriteTitle(id));
    EXPECT_EQ(ProfileApi::favoriteTitleCacheSize(), 64);
    const std::optional<AnimeDetails> reduced = runTask(ProfileApi::lookupFavoriteTitle(2));
    EXPECT_EQ(loads, 65);
    ASSERT_TRUE(reduced);
    EXPECT_EQ(reduced->fields().fullStory, "") << "only id, title, poster and characters are kept";
    EXPECT_EQ(reduced->characters().size(), 2);
    runTask(ProfileApi::lookupFavoriteTitle(1));
    EXPECT_EQ(loads, 66) << "the earliest was dropped";
}

TEST_F(ProfileApiTest, CompletionFillsCharactersFromTheirTitles) {
    test::FakeClock clock;
    setAnimeByIdLookup([](qint64 id) { return Task<std::optional<AnimeDetails>>::fromValue(CountingLookup::titleOf(id)); });
    ProfileFavorites f = ProfileFavorites::emptyOf(5);
    f.activeTab = ProfileFavoritesActiveTab::Characters;
    const auto character = [](const char* name, qint64 index, const char* image, const char* title) {
        FavoriteCharacterEntry c;
        c.postId = 1001;
        c.characterName = name;
        c.characterIndex = index;
        c.characterImage = image;
        c.animeTitle = title;
        return c;
    };
    f.characters = {character("kira  YAMATO", 9, "", ""), character("Lacus", 1, "", " Own "),
                    character("Kira Yamato", 0, "mine.png", "Own")};
    const ProfileFavorites done = runTask(ProfileApi::completeFavorites(f));
    EXPECT_EQ(done.characters[0].characterImage, "https://site.org/c1001.png");
    EXPECT_EQ(done.characters[0].animeTitle, "Title 1001");
    EXPECT_EQ(done.characters[0].animePosterUrl, "https://site.org/p1001.png");
    EXPECT_EQ(done.characters[1].characterImage, "") << "the match has no picture";
    EXPECT_EQ(done.characters[1].animeTitle, " Own ") << "the entry's own title is kept as it is";
    EXPECT_EQ(done.characters[2].characterImage, "mine.png") << "an entry with an image keeps it";
    EXPECT_EQ(done.characters[2].animeTitle, "Own");
}

// A profile read names the viewer only when one is signed in with a hash, and
// its context only when there is one; a result without a user map is "not
// found", whatever shape it has.
TEST_F(ProfileApiTest, AProfileReadNamesTheViewerAndAResultWithoutAUserIsNotFound) {
    struct Row {
        const char* name;
        bool signedIn;
        const char* context;
        QStringList keys;
    };
    const Row rows[] = {
        {"guest", false, "", {"method", "user_id"}},
        {"guest with a context", false, " friends ", {"method", "user_id", "profile_context"}},
        {"viewer", true, "  ", {"method", "user_id", "viewer_user_id", "viewer_user_hash"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.signedIn) signIn(5, " h5 ");
        else UserSession::instance().clearCurrent();
        mirrors.script(0, {jsonReply(R"({"status":"success","result":[{"id":9,"name":"mira","group_id":4}]})")},
                       test::kRestPath);
        const UserProfile profile = runTask(fetchUserProfileById(9, QString::fromUtf8(row.context)));
        EXPECT_EQ(profile.id, 9);
        EXPECT_EQ(profile.name, "mira");
        const Json body = bodyOf(mirrors.last(0));
        EXPECT_EQ(keysOf(body), row.keys);
        EXPECT_EQ(body["method"], "getUsersListById");
        EXPECT_EQ(body["user_id"], 9);
        if (QString::fromUtf8(row.context).trimmed() == "friends") EXPECT_EQ(body["profile_context"], "friends");
        if (row.signedIn) {
            EXPECT_EQ(body["viewer_user_id"], 5);
            EXPECT_EQ(body["viewer_user_hash"], "h5");
        }
    }
    for (const char* empty : {R"({"status":"success","result":[]})", R"({"status":"success","result":[7]})",
                              R"({"status":"success","result":"none"})"}) {
        SCOPED_TRACE(empty);
        mirrors.script(0, {jsonReply(empty)}, test::kRestPath);
        QString message;
        try {
            runTask(fetchUserProfileById(9));
        } catch (const MessageException& e) {
            message = e.message();
        }
        EXPECT_EQ(message, "Пользователь не найден");
    }
}

TEST_F(ProfileApiTest, ReadsAProfilesCollection) {
    test::FakeClock clock;
    setAnimeByIdLookup([](qint64 id) { return Task<std::optional<AnimeDetails>>::fromValue(CountingLookup::titleOf(id)); });
    // Another profile without a usable hash goes out anonymously; the own one fails.
    UserAccount noHash;
    noHash.id = 5;
    noHash.name = "kira";
    ASSERT_TRUE(runTask(UserSession::instance().save(noHash)));
    EXPECT_EQ(test::failureMessage(ProfileApi::getUserProfileFavorites(5)), UserSession::kSessionExpiredMessage);
    EXPECT_EQ(calls(), 0);
    answer(R"({"status":"success","result":[]})");
    EXPECT_EQ(runTask(ProfileApi::getUserProfileFavorites(9)), ProfileFavorites::emptyOf(9));
    EXPECT_EQ(keysOf(sent()).size(), 4);

    answer(R"({"status":"success","result":{"favorites":{"anime":[{"post_id":1001,"title":"A"}],"active_tab":"anime"}}})");
    const ProfileFavorites other = runTask(ProfileApi::getUserProfileFavorites(9));
    EXPECT_EQ(keysOf(sent()), QStringList({"method", "profile_user_id", "target_user_id", "include_locked"}));
    EXPECT_EQ(other.userId, 9) << "the profile's id when the payload has none";
    ASSERT_EQ(other.anime.size(), 1);
    EXPECT_EQ(other.anime[0].posterUrl, "https://site.org/p1001.png");

    signIn();
    answer(R"({"status":"success","result":{"anime":[]}})");
    runTask(ProfileApi::getUserProfileFavorites(5));
    EXPECT_EQ(keysOf(sent()),
              QStringList({"method", "profile_user_id", "target_user_id", "include_locked", "user_id", "user_hash"}));
    answer(R"({"result":{"message":"Скрыто"}})");
    EXPECT_EQ(apiFailure(ProfileApi::getUserProfileFavorites(9)), "Скрыто");
}

}  // namespace
}  // namespace quorvinel
