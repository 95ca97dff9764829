#include "core/async/async.h"
#include "core/channels/method_channel.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using quorvinel::MethodChannel;
using quorvinel::MethodChannelError;
using quorvinel::Task;
using quorvinel::test::runTask;

TEST(MethodChannelTest, RepliesErrorsAndUnknownMethods) {
    MethodChannel::setHandler("test/echo", [](const QString& method, const QVariant& args) -> Task<QVariant> {
        if (method == "echo") {
            co_await quorvinel::async::delay(std::chrono::milliseconds(1));
            co_return args;
        }
        if (method == "fail") throw MethodChannelError("bad_args", "no good");
        throw quorvinel::methodNotImplemented("test/echo", method);
    });
    MethodChannel channel("test/echo");
    EXPECT_EQ(runTask(channel.invokeMethod("echo", QVariantMap{{"x", 1}})).toMap().value("x").toInt(), 1);

    auto codeOf = [&](const QString& channelName, const QString& method) -> QString {
        try {
            runTask(MethodChannel(channelName).invokeMethod(method));
        } catch (const MethodChannelError& e) {
            return e.code();
        }
        return "none";
    };
    EXPECT_EQ(codeOf("test/echo", "fail"), "bad_args");
    EXPECT_EQ(codeOf("test/echo", "nope"), MethodChannelError::kNotImplemented);
    EXPECT_EQ(codeOf("test/missing", "echo"), MethodChannelError::kNoHandler);
    MethodChannel::removeHandler("test/echo");
    EXPECT_FALSE(MethodChannel::hasHandler("test/echo"));
}

// A channel failure is one of the app's failures: caught, logged and shown
// like any other, with its code in its text form.
TEST(MethodChannelTest, ErrorIsAnAppFailureWithItsCodeInItsTextForm) {
    const MethodChannelError error("daily_wheel_sfx_invalid_asset", "unknown asset");
    const quorvinel::AppException& base = error;
    EXPECT_EQ(base.textForm(), "daily_wheel_sfx_invalid_asset: unknown asset");
    EXPECT_STREQ(base.what(), "daily_wheel_sfx_invalid_asset: unknown asset");
    EXPECT_EQ(quorvinel::errorTextForm(std::make_exception_ptr(error)), "daily_wheel_sfx_invalid_asset: unknown asset");
}
