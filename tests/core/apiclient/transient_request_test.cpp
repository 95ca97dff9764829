#include "core/api/http_exchange.h"
#include "core/apiclient/transient_request.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace quorvinel {
namespace {

TEST(TransientRequest, WhichFailuresAreTransient) {
    const std::pair<std::exception_ptr, bool> cases[] = {
        {std::make_exception_ptr(MessageException("HTTP 503 Service Unavailable")), true},
        {std::make_exception_ptr(MessageException("HTTP 404")), false},
        {std::make_exception_ptr(TimeoutException("apiController request timed out")), true},
        {std::make_exception_ptr(MessageException("Сервер отвечает слишком долго. Попробуйте ещё раз")), true},
        {std::make_exception_ptr(MessageException("Неверный пароль")), false},
        {std::make_exception_ptr(MessageException("")), false},
        {std::make_exception_ptr(MessageException("Сервер вернул не JSON: <html>")), true},
    };
    for (const auto& [failure, expected] : cases) {
        EXPECT_EQ(isTransientRequestError(failure), expected) << errorTextForm(failure).toStdString();
    }
}

TEST(TransientRequest, RetriesOnceAfterATransientFailure) {
    test::FakeClock clock;
    int calls = 0;
    auto operation = [&calls]() -> Task<int> {
        if (++calls == 1) throw MessageException("Connection reset by peer");
        co_return 7;
    };
    Task<int> task = retryTransientRequest(operation);
    EXPECT_EQ(calls, 1);
    clock.advance(449ms);
    EXPECT_EQ(calls, 1);
    clock.advance(1ms);
    EXPECT_EQ(test::runTask(task), 7);
    EXPECT_EQ(calls, 2);

    calls = 0;
    auto refusing = [&calls]() -> Task<int> {
        ++calls;
        throw MessageException("Неверный пароль");
        co_return 0;
    };
    EXPECT_THROW(test::runTask(retryTransientRequest(refusing)), MessageException);
    EXPECT_EQ(calls, 1);

    calls = 0;
    auto failing = [&calls]() -> Task<int> {
        ++calls;
        throw MessageException("Connection refused");
        co_return 0;
    };
    Task<int> twice = retryTransientRequest(failing);
    clock.advance(450ms);
    EXPECT_THROW(test::runTask(twice), MessageException);
    EXPECT_EQ(calls, 2);

    calls = 0;
    try {
        test::runTask(retryTransientRequest(failing, 0));
    } catch (const MessageException& e) {
        EXPECT_EQ(e.message(), "Transient request failed");
    }
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace quorvinel
