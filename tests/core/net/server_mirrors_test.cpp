#include "core/net/mirror_exceptions.h"
#include "core/net/request_deadline.h"
#include "core/net/server_mirrors.h"
#include "net_test_support.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace quorvinel {
namespace {

using test::FakeClock;
using test::runTask;
using test::ScopedEnv;

ApiMirror mirrorAt(const char* base) { return ApiMirror{QString::fromLatin1(base), QStringLiteral("test")}; }

TEST(ServerMirrorTables, BuiltInTablesDecodeToPlaceholderOriginsWithTheirLabels) {
    ScopedEnv env;
    qunsetenv("QUORVINEL_API_MIRRORS");
    qunsetenv("QUORVINEL_PLAYER_MIRRORS");
    const QList<ApiMirror> api = ServerMirrors::apiMirrors();
    ASSERT_EQ(api.size(), 4);
    const QStringList labels{"primary-api", "api-fallback-1", "api-fallback-2", "api-fallback-3"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(api[i].label, labels[i]);
        EXPECT_TRUE(api[i].base.startsWith("https://")) << api[i].base.toStdString();
        EXPECT_TRUE(api[i].base.endsWith(".invalid")) << api[i].base.toStdString();
    }
    const QList<PlayerMirror> player = ServerMirrors::playerMirrors();
    ASSERT_EQ(player.size(), 3);
    const QStringList playerLabels{"player-primary", "player-fallback-1", "player-fallback-2"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(player[i].label, playerLabels[i]);
    EXPECT_EQ(ServerMirrors::primaryApiBase(), api[0].base);
    EXPECT_EQ(ServerMirrors::instance().currentApiBase(), api[0].base);
    // Out-of-range indices are clamped.
    EXPECT_EQ(ServerMirrors::apiMirror(-3), api[0]);
    EXPECT_EQ(ServerMirrors::apiMirror(9), api[3]);
    EXPECT_EQ(ServerMirrors::playerMirror(7), ServerMirrors::playerMirrors()[2]);
}

TEST(ServerMirrorTables, DevelopmentOverrideReplacesMirrorsInOrder) {
    ScopedEnv env("QUORVINEL_API_MIRRORS", "http://127.0.0.1:4001, http://127.0.0.1:4002");
    const QList<ApiMirror> api = ServerMirrors::apiMirrors();
    EXPECT_EQ(api[0].base, "http://127.0.0.1:4001");
    EXPECT_EQ(api[1].base, "http://127.0.0.1:4002");
    EXPECT_TRUE(api[2].base.endsWith(".invalid"));
}

TEST(ServerMirrorTables, DecodeBase64TextRejectsMalformedInput) {
    EXPECT_EQ(ServerMirrors::decodeBase64Text("aHR0cHM6Ly/QsNC/0Lgu0YDRhA=="), QString::fromUtf8("https://апи.рф"));
    for (const char* bad : {"aHR0cHM6Ly9h*", "aHR0cHM", "/w==" /* a lone 0xFF byte is no UTF-8 */}) {
        EXPECT_THROW(ServerMirrors::decodeBase64Text(QString::fromLatin1(bad)), FormatException) << bad;
    }
}

TEST(ServerMirrorTables, UpdateManifestUrlsCoverSevenBasesPrimaryFirst) {
    ScopedEnv env;
    env.set("QUORVINEL_API_MIRRORS", "https://a0.test,https://a1.test,https://a2.test,https://a3.test");
    env.set("QUORVINEL_PLAYER_MIRRORS", "https://p0.test,https://p1.test,https://p2.test");
    const QStringList urls = ServerMirrors::updateManifestUrls();
    ASSERT_EQ(urls.size(), 14);
    EXPECT_EQ(urls[0], "https://a0.test/app_update.json");
    EXPECT_EQ(urls[1], "https://a0.test/versions.json");
    EXPECT_EQ(urls[2], "https://p0.test/app_update.json");
    EXPECT_EQ(urls[8], "https://a1.test/app_update.json");
    EXPECT_EQ(urls[13], "https://a3.test/versions.json");

    // A player mirror that repeats an API mirror adds nothing.
    env.set("QUORVINEL_PLAYER_MIRRORS", "https://a1.test,https://p1.test,https://p2.test");
    EXPECT_EQ(ServerMirrors::updateManifestUrls().size(), 12);
}

TEST(ServerMirrorTables, KnownBasesAndTheMirrorVariantsOfAnAddress) {
    ScopedEnv env;
    env.set("QUORVINEL_API_MIRRORS", "https://a0.test, https://a1.test,https://p1.test,https://a3.test:8443");
    env.set("QUORVINEL_PLAYER_MIRRORS", "https://p0.test,https://p1.test,https://a0.test");
    EXPECT_EQ(ServerMirrors::defaultBaseUrl(), "https://a0.test");
    const QStringList bases{"https://a0.test", "https://p0.test", "https://p1.test", "https://a1.test",
                            "https://a3.test:8443"};
    EXPECT_EQ(ServerMirrors::knownBaseUrls(), bases) << "the default first, then player, then API, once each";

    const struct {
        const char* address;
        QStringList variants;
    } rows[] = {
        {"https://x.test/dl/Setup.exe?v=2#top",
         {"https://x.test/dl/Setup.exe?v=2#top", "https://a0.test/dl/Setup.exe?v=2#top",
          "https://p0.test/dl/Setup.exe?v=2#top", "https://p1.test/dl/Setup.exe?v=2#top",
          "https://a1.test/dl/Setup.exe?v=2#top", "https://a3.test:8443/dl/Setup.exe?v=2#top"}},
        {"  //p0.test/S.exe ",
         {"https://p0.test/S.exe", "https://a0.test/S.exe", "https://p1.test/S.exe", "https://a1.test/S.exe",
          "https://a3.test:8443/S.exe"}},
        {"dl/Setup.exe",
         {"https://a0.test/dl/Setup.exe", "https://p0.test/dl/Setup.exe", "https://p1.test/dl/Setup.exe",
          "https://a1.test/dl/Setup.exe", "https://a3.test:8443/dl/Setup.exe"}},
        {"   ", {}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ServerMirrors::mirrorVariants(QString::fromUtf8(row.address)), row.variants) << row.address;
    }
}

TEST(ServerMirrorTables, UniqueNonEmptyTrimmedKeepsFirstSeenOrder) {
    EXPECT_EQ(uniqueNonEmptyTrimmed({" b ", "", "a", "b", "  ", "a ", "c"}), (QStringList{"b", "a", "c"}));
}

TEST(ServerMirrorTables, OriginKeyKeepsSchemeHostAndNamedPortOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://Api.Example.test/", "https://api.example.test"},
        {"https://api.example.test:8443/engine/x?y=1", "https://api.example.test:8443"},
        {"http://127.0.0.1:4001", "http://127.0.0.1:4001"},
        {"  not a url  ", "not a url"},
    };
    for (const auto& [base, key] : cases) EXPECT_EQ(ServerMirrors::originKey(base), key) << base;
}

class MirrorHealthTest : public ::testing::Test {
protected:
    FakeClock clock;
    ServerMirrors mirrors;
    QList<ApiMirror> table{mirrorAt("https://m0.test"), mirrorAt("https://m1.test"), mirrorAt("https://m2.test"),
                           mirrorAt("https://m3.test")};
    const std::exception_ptr timeout = std::make_exception_ptr(TimeoutException("slow"));
};

TEST_F(MirrorHealthTest, CooldownsGrowEightSixteenThirtyTwoThenStayAtFortyFive) {
    const ApiMirror& m = table[0];
    for (const auto expected : {8s, 16s, 32s, 45s, 45s}) {
        mirrors.noteApiFailure(m, timeout);
        clock.advance(expected - 1ms);
        EXPECT_TRUE(mirrors.isCoolingDown(m)) << expected.count();
        clock.advance(1ms);
        EXPECT_FALSE(mirrors.isCoolingDown(m)) << expected.count();
    }
    // One answer clears the count: the next failure starts at 8 s again.
    mirrors.noteApiSuccess(m);
    mirrors.noteApiFailure(m, timeout);
    clock.advance(8s);
    EXPECT_FALSE(mirrors.isCoolingDown(m));
}

TEST_F(MirrorHealthTest, OnlyRetryableFailuresCount) {
    mirrors.noteApiFailure(table[1], std::make_exception_ptr(MessageException("Неверный пароль")));
    EXPECT_FALSE(mirrors.isCoolingDown(table[1]));
    // The same origin under another spelling shares the state.
    mirrors.noteApiFailure(mirrorAt("https://M1.test/"), timeout);
    EXPECT_TRUE(mirrors.isCoolingDown(table[1]));
}

TEST_F(MirrorHealthTest, CandidateOrderPutsCoolingMirrorsLast) {
    EXPECT_EQ(mirrors.apiCandidateOrder(table), (QList<int>{0, 1, 2, 3}));
    mirrors.noteApiFailure(table[0], timeout);
    mirrors.noteApiFailure(table[2], timeout);
    EXPECT_EQ(mirrors.apiCandidateOrder(table), (QList<int>{1, 3, 0, 2}));
    mirrors.noteApiFailure(table[1], timeout);
    mirrors.noteApiFailure(table[3], timeout);
    EXPECT_EQ(mirrors.apiCandidateOrder(table), (QList<int>{0, 1, 2, 3}));
    EXPECT_TRUE(mirrors.apiCandidateOrder({}).isEmpty());
    mirrors.reset();
    EXPECT_FALSE(mirrors.isCoolingDown(table[0]));
}

TEST_F(MirrorHealthTest, CapabilityMissesExpireAndTheOldestIsEvictedPastSixtyFour) {
    mirrors.rememberCapabilityMiss(table[0], " REST ");
    EXPECT_TRUE(mirrors.isCapabilityMissKnown(table[0], "rest"));
    EXPECT_FALSE(mirrors.isCapabilityMissKnown(table[1], "rest"));
    clock.advance(600s - 1ms);
    EXPECT_TRUE(mirrors.isCapabilityMissKnown(table[0], "rest"));
    clock.advance(1ms);
    EXPECT_FALSE(mirrors.isCapabilityMissKnown(table[0], "rest"));
    EXPECT_EQ(mirrors.capabilityMissCount(), 0);  // removed when looked at

    for (int i = 0; i < 65; ++i) mirrors.rememberCapabilityMiss(table[0], QStringLiteral("cap%1").arg(i));
    EXPECT_EQ(mirrors.capabilityMissCount(), 64);
    EXPECT_FALSE(mirrors.isCapabilityMissKnown(table[0], "cap0"));
    EXPECT_TRUE(mirrors.isCapabilityMissKnown(table[0], "cap1"));
    EXPECT_TRUE(mirrors.isCapabilityMissKnown(table[0], "cap64"));

    // Remembering again makes an entry the newest.
    mirrors.rememberCapabilityMiss(table[0], "cap1");
    mirrors.rememberCapabilityMiss(table[0], "cap65");
    EXPECT_TRUE(mirrors.isCapabilityMissKnown(table[0], "cap1"));
    EXPECT_FALSE(mirrors.isCapabilityMissKnown(table[0], "cap2"));

    mirrors.clearCapabilityMiss(table[0], "cap1");
    EXPECT_FALSE(mirrors.isCapabilityMissKnown(table[0], "cap1"));
}

TEST(MirrorErrors, RetryableFailuresAreTimeoutsFormatProbeStatusAndNamedCauses) {
    struct Case {
        std::exception_ptr error;
        bool retryable;
    };
    const Case cases[] = {
        {std::make_exception_ptr(TimeoutException("x")), true},
        {std::make_exception_ptr(FormatException("Unexpected character")), true},
        {std::make_exception_ptr(MirrorProbeStatusException(403, "https://p.test/a.m3u8")), true},
        {std::make_exception_ptr(MessageException("HTTP 502")), true},
        {std::make_exception_ptr(MessageException("Сервер вернул не JSON")), true},
        {std::make_exception_ptr(MessageException("Пустой ответ сервера")), true},
        {std::make_exception_ptr(HttpClientException(
             "ClientException with SocketException: Connection refused, uri=http://127.0.0.1:1",
             QNetworkReply::ConnectionRefusedError)),
         true},
        {std::make_exception_ptr(MessageException("Неверный пароль")), false},
        {std::make_exception_ptr(MessageException("HTTP 404")), false},
        {std::make_exception_ptr(ApiMirrorUnsupportedException("No REST endpoint")), false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isRetryableMirrorError(c.error), c.retryable) << errorTextForm(c.error).toStdString();
    }
    EXPECT_EQ(errorTextForm(std::make_exception_ptr(MirrorProbeStatusException(502, "https://p.test/x"))),
              "HTTP 502 (https://p.test/x)");
}

class RequestDeadlineTest : public ::testing::Test {
protected:
    template <class F>
    static decltype(auto) withDeadlineIn(std::chrono::milliseconds left, F&& fn) {
        return Zone::run(Zone::Spec().with(kRequestDeadlineKey, clock::steadyNow() + left), std::forward<F>(fn));
    }
    FakeClock clock;
};

TEST_F(RequestDeadlineTest, ApiCallTimeoutLeavesAHundredMillisecondsForTheAnswer) {
    EXPECT_FALSE(currentRequestDeadline());
    EXPECT_FALSE(remainingRequestTime());
    EXPECT_EQ(apiCallTimeout(20s), 20s);
    EXPECT_NO_THROW(ensureRequestDeadlineNotPassed());

    withDeadlineIn(10s, [] {
        EXPECT_EQ(apiCallTimeout(20s), 9900ms);
        EXPECT_EQ(apiCallTimeout(3s), 3s);
    });
    withDeadlineIn(101ms, [] { EXPECT_EQ(apiCallTimeout(20s), 1ms); });
    withDeadlineIn(100ms, [] {
        try {
            apiCallTimeout(20s);
            ADD_FAILURE() << "no failure";
        } catch (const TimeoutException& e) {
            EXPECT_EQ(e.message(), "Overall API request deadline exceeded");
        }
        EXPECT_NO_THROW(ensureRequestDeadlineNotPassed());
    });
    withDeadlineIn(0ms, [] {
        EXPECT_EQ(*remainingRequestTime(), 0us);
        EXPECT_THROW(ensureRequestDeadlineNotPassed(), TimeoutException);
    });
}

TEST_F(RequestDeadlineTest, WithTimeoutNamedLimitsOnlyUnderADeadline) {
    Completer<int> never;
    // No deadline: the task is left as it is.
    Task<int> unlimited = withTimeoutNamed(QStringLiteral("apiController request signing"), never.task());
    clock.advance(3600s);
    EXPECT_FALSE(unlimited.isReady());

    Task<int> limited = withDeadlineIn(5s, [&] {
        return withTimeoutNamed(QStringLiteral("apiController request signing"), never.task());
    });
    clock.advance(4900ms - 1ms);
    EXPECT_FALSE(limited.isReady());
    clock.advance(1ms);
    ASSERT_TRUE(limited.isReady());
    try {
        limited.result();
        ADD_FAILURE() << "no failure";
    } catch (const TimeoutException& e) {
        EXPECT_EQ(e.message(), "apiController request signing timed out");
    }

    Completer<int> answered;
    Task<int> quick = withDeadlineIn(5s, [&] { return withTimeoutNamed(QStringLiteral("x"), answered.task()); });
    answered.complete(7);
    EXPECT_EQ(runTask(quick), 7);

    // Too little time left for any call.
    Task<int> tooLate = withDeadlineIn(50ms, [&] { return withTimeoutNamed(QStringLiteral("x"), never.task()); });
    ASSERT_TRUE(tooLate.isReady());
    EXPECT_THROW(tooLate.result(), TimeoutException);
    never.complete(0);
}

}  // namespace
}  // namespace quorvinel
