#include "core/async/clock.h"
#include "core/net/mirror_exceptions.h"
#include "core/net/request_deadline.h"
#include "core/net/server_mirrors.h"
#include "core/texts/translate.h"
#include "net_test_support.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace std::chrono_literals;

namespace quorvinel {
namespace {

using test::FakeClock;
using test::kControllerPath;
using test::LoopbackMirrors;
using test::runTask;
using test::spinUntil;
using test::failureMessage;
using test::TestHttpReply;

const QString kTooSlowText = QStringLiteral("Сервер отвечает слишком долго. Попробуйте ещё раз через немного.");

TestHttpReply failoverSuccess(int marker) {
    return TestHttpReply::json(QStringLiteral(R"({"status":"success","result":{"mirror":%1}})").arg(marker).toUtf8());
}
TestHttpReply failoverBadGateway() { return {502, "<html><body>502 Bad Gateway</body></html>", "text/html"}; }
TestHttpReply resetConnection() {
    TestHttpReply reply;
    reply.drop = true;
    return reply;
}
TestHttpReply htmlPage() { return {200, "<!doctype html><html><body>Maintenance</body></html>", "text/html"}; }
TestHttpReply slow() {
    TestHttpReply reply = failoverSuccess(0);
    reply.delayMs = 120'000;  // never within a test: the fake clock decides
    return reply;
}

// Failover over four loopback mirrors with scripted answers.
class LoopbackFailoverTest : public ::testing::Test {
protected:
    void SetUp() override { setAppLanguageSource({}); }

    void TearDown() override {
        // Closing the servers ends the exchanges that were left waiting, so
        // nothing outlives the fake clock they were timed by.
        mirrors.reset();
        EXPECT_TRUE(spinUntil([this] { return *running == 0; }));
    }

    // Posts through postToMirror; counts the attempts still running.
    auto action() {
        return [running = running](ApiMirror mirror) { return tracked(running, std::move(mirror)); };
    }
    // The same with a per-call limit, as a transport sets one.
    auto limitedAction(std::chrono::milliseconds limit) {
        return [running = running, limit](ApiMirror mirror) {
            return clock::withTimeout(tracked(running, std::move(mirror)), apiCallTimeout(limit),
                                      QStringLiteral("apiController request timed out"));
        };
    }

    static Task<Json> tracked(std::shared_ptr<int> running, ApiMirror mirror) {
        ++*running;
        struct Done {
            std::shared_ptr<int> running;
            ~Done() { --*running; }
        } done{running};
        co_return co_await test::postToMirror(std::move(mirror));
    }

    void script(int index, TestHttpReply reply) { (*mirrors)[index].route(kControllerPath, std::move(reply)); }
    int requests(int index) const { return mirrors->requestCount(index); }
    ApiMirror mirror(int index) const { return ServerMirrors::apiMirror(index); }

    FakeClock clock;
    std::shared_ptr<int> running = std::make_shared<int>(0);
    std::unique_ptr<LoopbackMirrors> mirrors = std::make_unique<LoopbackMirrors>();
    ServerMirrors registry;
};

TEST_F(LoopbackFailoverTest, RetryableFailuresMoveOnUntilAMirrorAnswers) {
    script(0, failoverBadGateway());
    script(1, resetConnection());
    script(2, htmlPage());
    script(3, failoverSuccess(3));

    const Json reply = runTask(registry.requestWithOptions(action()));
    EXPECT_EQ(reply["result"]["mirror"], 3);
    // Qt sends a request once more by itself when a fresh connection is
    // closed before any answer: the reset mirror may see it twice.
    const int beforeSecond[] = {requests(0), requests(1), requests(2)};
    EXPECT_EQ(requests(0), 1);
    EXPECT_GE(requests(1), 1);
    EXPECT_EQ(requests(2), 1);
    EXPECT_EQ(requests(3), 1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(registry.isCoolingDown(mirror(i))) << i;
    EXPECT_FALSE(registry.isCoolingDown(mirror(3)));

    // The mirror that answered is tried first while the others cool down.
    runTask(registry.requestWithOptions(action()));
    EXPECT_EQ(requests(3), 2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(requests(i), beforeSecond[i]) << i;
}

TEST_F(LoopbackFailoverTest, EveryMirrorFailingGivesTheLastFailureAsUserText) {
    for (int i = 0; i < 4; ++i) script(i, failoverBadGateway());
    EXPECT_EQ(failureMessage(registry.requestWithOptions(action())),
              translateText(QStringLiteral("На сервере временная ошибка. Попробуйте ещё раз немного позже.")));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(requests(i), 1) << i;
}

TEST_F(LoopbackFailoverTest, ASlowMirrorGivesWayAtItsCallLimit) {
    script(0, slow());
    script(1, failoverSuccess(1));
    Task<Json> request = registry.requestWithOptions(limitedAction(4s), {.deadline = 20s});
    ASSERT_TRUE(spinUntil([&] { return requests(0) == 1; }));
    clock.advance(4s);
    EXPECT_EQ(runTask(request)["result"]["mirror"], 1);
    EXPECT_TRUE(registry.isCoolingDown(mirror(0)));
}

TEST_F(LoopbackFailoverTest, DeadlineRunningOutDuringAnAttemptEndsWithTheTooSlowText) {
    script(0, slow());
    script(1, failoverSuccess(1));
    Task<Json> request = registry.requestWithOptions(action(), {.deadline = 3s});
    ASSERT_TRUE(spinUntil([&] { return requests(0) == 1; }));
    clock.advance(3s - 1ms);
    EXPECT_FALSE(request.isReady());
    clock.advance(1ms);
    ASSERT_TRUE(request.isReady());
    try {
        request.result();
        ADD_FAILURE() << "no failure";
    } catch (const TimeoutException& e) {
        ADD_FAILURE() << "the caller got the TimeoutException: " << e.what();
    } catch (const MessageException& e) {
        EXPECT_EQ(e.message(), translateText(kTooSlowText));
    }
    EXPECT_EQ(requests(1), 0);
    // The expired attempt counts against the slow mirror.
    EXPECT_TRUE(registry.isCoolingDown(mirror(0)));
}

TEST_F(LoopbackFailoverTest, NonRetryableFailureIsNotTriedElsewhere) {
    script(0, TestHttpReply::json(R"({"status":"error","message":"Неверный логин или пароль"})"));
    script(1, failoverSuccess(1));
    EXPECT_EQ(failureMessage(registry.requestWithOptions(action())),
              translateText(QStringLiteral("Неверный логин или пароль")));
    EXPECT_EQ(requests(1), 0);
    EXPECT_FALSE(registry.isCoolingDown(mirror(0)));
}

TEST_F(LoopbackFailoverTest, RetryOnOtherMirrorOffStopsAtTheFirstFailure) {
    script(0, failoverBadGateway());
    script(1, failoverSuccess(1));
    failureMessage(registry.requestWithOptions(action(), {.retryOnOtherMirror = false}));
    EXPECT_EQ(requests(1), 0);
    EXPECT_TRUE(registry.isCoolingDown(mirror(0)));
}

TEST_F(LoopbackFailoverTest, MissingServerFeatureReachesTheCallerAsItsCode) {
    script(0, TestHttpReply::json(
                  R"({"status":"error","message":"SQLSTATE[42S22]: Unknown column 'news_read' in 'field list'"})"));
    EXPECT_EQ(failureMessage(registry.requestWithOptions(action())), "anime_extended_fields_unsupported");
}

// Failover steps that need no network: actions decided by the test.
class FailoverStepsTest : public ::testing::Test {
protected:
    void SetUp() override { setAppLanguageSource({}); }

    static QList<ApiMirror> table() {
        QList<ApiMirror> mirrors;
        for (int i = 0; i < 4; ++i) mirrors << ApiMirror{QStringLiteral("https://m%1.test").arg(i), QStringLiteral("m")};
        return mirrors;
    }
    static int indexOf(const ApiMirror& mirror) { return mirror.base.mid(9, 1).toInt(); }

    // Succeeds with the mirror's index unless the mirror lacks REST.
    auto restAction() {
        return [this](ApiMirror mirror) -> Task<int> {
            const int index = indexOf(mirror);
            calls << index;
            if (withoutRest.contains(index)) throw ApiMirrorUnsupportedException("REST endpoint is not available");
            co_return index;
        };
    }

    FakeClock clock;
    ServerMirrors registry;
    QList<int> calls;
    QSet<int> withoutRest;
};

TEST_F(FailoverStepsTest, ActionAndNestedWorkSeeTheDeadlineAndTheEarlierOneWins) {
    const auto start = clock::steadyNow();
    std::vector<std::optional<RequestDeadline>> seen;
    ServerMirrors& registry = this->registry;
    Task<int> request = registry.runWithFailover(
        table(),
        [&](ApiMirror) -> Task<int> {
            seen.push_back(currentRequestDeadline());
            co_await clock::delay(1s);  // resumed by a timer: the deadline travels along
            seen.push_back(currentRequestDeadline());
            co_await registry.runWithFailover(table(), [&](ApiMirror) -> Task<int> {
                seen.push_back(currentRequestDeadline());
                co_return 0;
            }, {.deadline = 30s});
            co_await registry.runWithFailover(table(), [&](ApiMirror) -> Task<int> {
                seen.push_back(currentRequestDeadline());
                co_return 0;
            }, {.deadline = 2s});
            co_return 5;
        },
        {.deadline = 10s});
    EXPECT_FALSE(currentRequestDeadline());
    clock.advance(1s);
    EXPECT_EQ(runTask(request), 5);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], start + 10s);
    EXPECT_EQ(seen[1], start + 10s);
    EXPECT_EQ(seen[2], start + 10s);       // the outer deadline is earlier
    EXPECT_EQ(seen[3], start + 1s + 2s);  // the nested one is earlier
    EXPECT_FALSE(currentRequestDeadline());
}

TEST_F(FailoverStepsTest, DeadlineAlreadyPassedFailsTheAttemptWithoutRunningIt) {
    Task<int> request = Zone::run(Zone::Spec().with(kRequestDeadlineKey, clock::steadyNow()),
                                  [&] { return registry.runWithFailover(table(), restAction()); });
    EXPECT_EQ(failureMessage(request), translateText(kTooSlowText));
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(registry.isCoolingDown(table()[0]));
    EXPECT_FALSE(registry.isCoolingDown(table()[1]));
}

TEST_F(FailoverStepsTest, MirrorsWithoutTheCapabilityAreSkippedForTenMinutes) {
    withoutRest = {0};
    EXPECT_EQ(runTask(registry.runWithFailover(table(), restAction(), {.capability = " REST "})), 1);
    EXPECT_EQ(calls, (QList<int>{0, 1}));
    EXPECT_TRUE(registry.isCapabilityMissKnown(table()[0], "rest"));
    EXPECT_FALSE(registry.isCoolingDown(table()[0]));  // a missing endpoint is not ill health

    calls.clear();
    runTask(registry.runWithFailover(table(), restAction(), {.capability = "rest"}));
    EXPECT_EQ(calls, (QList<int>{1}));

    // Requests without the capability still use the mirror.
    calls.clear();
    withoutRest.clear();
    runTask(registry.runWithFailover(table(), restAction()));
    EXPECT_EQ(calls, (QList<int>{0}));

    clock.advance(600s);
    calls.clear();
    runTask(registry.runWithFailover(table(), restAction(), {.capability = "rest"}));
    EXPECT_EQ(calls, (QList<int>{0}));
}

TEST_F(FailoverStepsTest, CapabilityMissingEverywhereStillTriesTheMirrorWhoseMarkEndsFirst) {
    withoutRest = {0, 1, 2, 3};
    EXPECT_THROW(runTask(registry.runWithFailover(table(), restAction(), {.capability = "rest"})),
                 ApiMirrorUnsupportedException);
    EXPECT_EQ(calls, (QList<int>{0, 1, 2, 3}));

    // Mirror 0's mark is renewed later, so mirror 1's ends first.
    clock.advance(10s);
    registry.rememberCapabilityMiss(table()[0], "rest");
    calls.clear();
    withoutRest = {0, 2, 3};
    EXPECT_EQ(runTask(registry.runWithFailover(table(), restAction(), {.capability = "rest"})), 1);
    EXPECT_EQ(calls, (QList<int>{1}));
    EXPECT_FALSE(registry.isCapabilityMissKnown(table()[1], "rest"));  // cleared by the answer
}

TEST_F(FailoverStepsTest, UnsupportedWithoutRetryStopsAtTheFirstMirror) {
    withoutRest = {0};
    EXPECT_THROW(runTask(registry.runWithFailover(table(), restAction(),
                                                  {.retryOnOtherMirror = false, .capability = "rest"})),
                 ApiMirrorUnsupportedException);
    EXPECT_EQ(calls, (QList<int>{0}));
}

TEST_F(FailoverStepsTest, NoMirrorAtAll) {
    try {
        runTask(registry.runWithFailover(QList<ApiMirror>{}, restAction(), {.capability = "Rest"}));
        ADD_FAILURE() << "no failure";
    } catch (const ApiMirrorUnsupportedException& e) {
        EXPECT_EQ(e.message(), "No API mirror currently supports rest");
        EXPECT_EQ(e.retryAfter(), 600s);
    }
    EXPECT_FALSE(failureMessage(registry.runWithFailover(QList<ApiMirror>{}, restAction())).isEmpty());
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(FailoverStepsTest, VoidActionsRunToo) {
    int runs = 0;
    runTask(registry.runWithFailover(table(), [&](ApiMirror) -> Task<void> {
        ++runs;
        co_return;
    }));
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace quorvinel
