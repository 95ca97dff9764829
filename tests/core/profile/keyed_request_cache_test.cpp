#include "core/apiclient/apiclient_test_support.h"
#include "core/errors.h"
#include "core/profile/keyed_request_cache.h"
#include "support/fake_clock.h"

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::runTask;

// A loader whose requests the test answers by hand.
struct ScriptedLoader {
    int calls = 0;
    std::vector<Completer<int>> pending;
    std::function<Task<int>()> loader() {
        return [this] {
            ++calls;
            pending.emplace_back();
            return pending.back().task();
        };
    }
    void answer(int value) { pending.at(size_t(calls - 1)).complete(value); }
    void fail(const char* message) {
        pending.at(size_t(calls - 1)).completeError(std::make_exception_ptr(MessageException(message)));
    }
};

class KeyedRequestCacheTest : public test::ApiClientTestBase {
protected:
    void SetUp() override {
        ApiClientTestBase::SetUp();
        KeyedRequestCache::resetForTesting();
    }
    void TearDown() override {
        KeyedRequestCache::resetForTesting();
        ApiClientTestBase::TearDown();
    }

    static Task<int> fetch(const QString& key, ScriptedLoader& loader, bool force = false,
                           std::chrono::milliseconds maxAge = KeyedRequestCache::kDefaultLife) {
        return KeyedRequestCache::fetch<int>(key, loader.loader(), force, maxAge);
    }
    static Task<int> value(int v) { return Task<int>::fromValue(v); }

    test::FakeClock clock;
};

TEST_F(KeyedRequestCacheTest, FreshnessIsStrictlyYoungerThanTheLife) {
    KeyedRequestCache::store<int>("stats:1", 7);
    ScriptedLoader loader;
    clock.advance(299900ms);
    EXPECT_EQ(runTask(fetch("stats:1", loader)), 7);
    EXPECT_EQ(loader.calls, 0) << "fresh at 299.9 s";
    clock.advance(100ms);
    Task<int> stale = fetch("stats:1", loader);
    EXPECT_EQ(loader.calls, 1) << "stale at exactly 300 s";
    loader.answer(8);
    EXPECT_EQ(runTask(stale), 8);
    EXPECT_EQ(KeyedRequestCache::peek<int>("stats:1"), 8);
    // Another life: the posters' 30 days.
    clock.advance(400s);
    EXPECT_EQ(runTask(fetch("stats:1", loader, false, 24h * 30)), 8);
    EXPECT_EQ(loader.calls, 1);
}

TEST_F(KeyedRequestCacheTest, LoadsOfOneKeyShareOneRequestAndAForcedFetchJoinsIt) {
    ScriptedLoader loader;
    Task<int> first = fetch("pinned:3", loader);
    Task<int> second = fetch("pinned:3", loader);
    Task<int> forced = fetch("pinned:3", loader, true);
    EXPECT_EQ(loader.calls, 1);
    EXPECT_EQ(KeyedRequestCache::inFlightCount(), 1);
    loader.answer(42);
    EXPECT_EQ(runTask(first), 42);
    EXPECT_EQ(runTask(second), 42);
    EXPECT_EQ(runTask(forced), 42);
    EXPECT_EQ(KeyedRequestCache::inFlightCount(), 0);
    // Once it has ended, a forced fetch loads even though the value is fresh.
    Task<int> again = fetch("pinned:3", loader, true);
    EXPECT_EQ(loader.calls, 2);
    loader.answer(43);
    EXPECT_EQ(runTask(again), 43);
}

TEST_F(KeyedRequestCacheTest, AFailedRefreshServesTheStaleValueAndHoldsTheKeyBack) {
    KeyedRequestCache::store<int>("stats:4", 1);
    clock.advance(301s);
    ScriptedLoader loader;
    Task<int> refresh = fetch("stats:4", loader);
    Task<int> joiner = fetch("stats:4", loader);
    loader.fail("down");
    EXPECT_EQ(runTask(refresh), 1) << "the failure is never seen";
    EXPECT_EQ(runTask(joiner), 1) << "a joiner gets the starter's stale value";

    clock.advance(10s);
    EXPECT_EQ(runTask(fetch("stats:4", loader)), 1);
    EXPECT_EQ(loader.calls, 1) << "held back";
    clock.advance(34900ms);
    EXPECT_EQ(runTask(fetch("stats:4", loader)), 1);
    EXPECT_EQ(loader.calls, 1) << "still held back at 44.9 s";

    // A forced fetch bypasses the hold-back and sets it again on failure.
    Task<int> forced = fetch("stats:4", loader, true);
    EXPECT_EQ(loader.calls, 2);
    loader.fail("down again");
    EXPECT_EQ(runTask(forced), 1);
    clock.advance(44s);
    EXPECT_EQ(runTask(fetch("stats:4", loader)), 1);
    EXPECT_EQ(loader.calls, 2);
    clock.advance(1s);
    Task<int> retry = fetch("stats:4", loader);
    EXPECT_EQ(loader.calls, 3) << "the hold-back has passed";
    loader.answer(5);
    EXPECT_EQ(runTask(retry), 5);
}

TEST_F(KeyedRequestCacheTest, WithNothingCachedEveryJoinerGetsTheLoadersOwnError) {
    ScriptedLoader loader;
    std::vector<Task<int>> joiners;
    for (int i = 0; i < 3; ++i) joiners.push_back(fetch("achievements:2:hidden", loader));
    EXPECT_EQ(loader.calls, 1);
    loader.fail("boom");
    for (Task<int>& joiner : joiners) EXPECT_EQ(test::failureMessage(joiner), "boom");
    // No hold-back without a value: the next fetch loads at once.
    Task<int> next = fetch("achievements:2:hidden", loader);
    EXPECT_EQ(loader.calls, 2);
    loader.answer(1);
    EXPECT_EQ(runTask(next), 1);
}

TEST_F(KeyedRequestCacheTest, ALoaderThatThrowsAtOnceIsAFailedLoad) {
    const auto throwing = []() -> Task<int> { throw MessageException("at once"); };
    Task<int> fetched = KeyedRequestCache::fetch<int>("stats:9", throwing);
    EXPECT_FALSE(fetched.isReady());
    EXPECT_EQ(test::failureMessage(fetched), "at once");
    EXPECT_EQ(KeyedRequestCache::inFlightCount(), 0);
}

TEST_F(KeyedRequestCacheTest, NothingIsDeliveredSynchronously) {
    KeyedRequestCache::store<int>("stats:1", 7);
    Task<int> fresh = KeyedRequestCache::fetch<int>("stats:1", [] { return value(1); });
    EXPECT_FALSE(fresh.isReady()) << "a fresh hit answers on a later turn";
    Task<int> loaded = KeyedRequestCache::fetch<int>("stats:2", [] { return value(2); });
    EXPECT_FALSE(loaded.isReady()) << "an immediate loader too";
    EXPECT_EQ(runTask(fresh), 7);
    EXPECT_EQ(runTask(loaded), 2);
}

TEST_F(KeyedRequestCacheTest, AValueOfAnotherTypeCountsAsMissing) {
    KeyedRequestCache::store<QString>("stats:1", QStringLiteral("text"));
    EXPECT_EQ(KeyedRequestCache::peek<int>("stats:1"), std::nullopt);
    EXPECT_EQ(KeyedRequestCache::peek<QString>("stats:1"), "text");
    EXPECT_EQ(runTask(KeyedRequestCache::fetch<int>("stats:1", [] { return value(3); })), 3);

    // Joining a request of another type fails for the joiner alone.
    ScriptedLoader loader;
    Task<int> owner = fetch("list_analytics:1", loader);
    Task<QString> stranger = KeyedRequestCache::fetch<QString>(
        "list_analytics:1", [] { return Task<QString>::fromValue(QStringLiteral("never")); });
    loader.answer(11);
    EXPECT_EQ(runTask(owner), 11);
    EXPECT_TRUE(test::failureText(stranger).contains("another type"));
    EXPECT_EQ(KeyedRequestCache::peek<QString>("list_analytics:1"), std::nullopt);
}

TEST_F(KeyedRequestCacheTest, KeysAndInvalidationByUser) {
    EXPECT_EQ(KeyedRequestCache::keyFor("stats", 7), "stats:7");
    EXPECT_EQ(KeyedRequestCache::keyFor("achievements", 7, "hidden"), "achievements:7:hidden");
    EXPECT_EQ(KeyedRequestCache::keyFor("stats", 7, ""), "stats:7");

    const std::pair<const char*, bool> rows[] = {
        {"stats:5", true},  {"achievements:5:hidden", true}, {"public_user:5:profile-1", true},
        {"stats:55", false}, {"stats:15", false},           {"public_user:9:profile-5", false},
        {"achievements:55:hidden", false},
    };
    for (const auto& [key, _] : rows) KeyedRequestCache::store<int>(key, 1);
    KeyedRequestCache::invalidateUser(5);
    for (const auto& [key, invalidated] : rows) {
        SCOPED_TRACE(key);
        ScriptedLoader loader;
        Task<int> fetched = fetch(key, loader);
        EXPECT_EQ(loader.calls, invalidated ? 1 : 0);
        if (invalidated) {
            EXPECT_EQ(KeyedRequestCache::peek<int>(key), 1) << "the value stays for display";
            loader.answer(2);
        }
        EXPECT_EQ(runTask(fetched), invalidated ? 2 : 1);
    }
}

TEST_F(KeyedRequestCacheTest, AChangeOfTheSignedInUserForgetsEverything) {
    UserAccount first;
    first.id = 1;
    first.name = "demo";
    first.userHash = "h1";
    ASSERT_TRUE(runTask(UserSession::instance().save(first)));
    KeyedRequestCache::store<int>("public_user:9:profile-1", 1);

    // A request started for the first viewer answers its caller but stores nothing.
    ScriptedLoader loader;
    Task<int> old = fetch("stats:9", loader);
    UserAccount second = first;
    second.id = 2;
    second.name = "newnick";
    ASSERT_TRUE(runTask(UserSession::instance().save(second)));
    EXPECT_EQ(KeyedRequestCache::peek<int>("public_user:9:profile-1"), std::nullopt);

    Task<int> fresh = fetch("stats:9", loader);
    EXPECT_EQ(loader.calls, 2) << "the old viewer's request is not joined";
    loader.pending[0].complete(100);
    EXPECT_EQ(runTask(old), 100);
    EXPECT_EQ(KeyedRequestCache::peek<int>("stats:9"), std::nullopt);
    // The old request's end leaves the newer entry in place: it is still joined.
    Task<int> joiner = fetch("stats:9", loader);
    EXPECT_EQ(loader.calls, 2);
    loader.pending[1].complete(200);
    EXPECT_EQ(runTask(fresh), 200);
    EXPECT_EQ(runTask(joiner), 200);
    EXPECT_EQ(KeyedRequestCache::peek<int>("stats:9"), 200);

    // The same user saved again keeps the cache; a sign-out empties it.
    ASSERT_TRUE(runTask(UserSession::instance().save(second)));
    EXPECT_EQ(KeyedRequestCache::peek<int>("stats:9"), 200);
    runTask(UserSession::instance().logout());
    EXPECT_EQ(KeyedRequestCache::peek<int>("stats:9"), std::nullopt);
}

TEST(ApiMethodUnavailableTest, RecognisesTheServersWordsOnly) {
    const std::pair<std::exception_ptr, bool> rows[] = {
        {std::make_exception_ptr(MessageException("Unknown Method getUserProfileFavorites")), true},
        {std::make_exception_ptr(MessageException("API method not valid")), true},
        {std::make_exception_ptr(MessageException("PROFILE_FAVORITES_UNAVAILABLE")), true},
        {std::make_exception_ptr(MessageException("Метод не найден")), true},
        {std::make_exception_ptr(TimeoutException("Превышено время ожидания")), false},
        {std::make_exception_ptr(MessageException("Недостаточно прав")), false},
    };
    for (const auto& [error, expected] : rows) EXPECT_EQ(isApiMethodUnavailableError(error), expected);
}

}  // namespace
}  // namespace quorvinel
