#include "core/auth/sign_in_device.h"
#include "core/errors.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::runTask;

TEST(JoinDeviceNameParts, SkipsEmptyAndRepeatedPartsAndCutsAt128) {
    struct Case {
        std::vector<std::optional<QString>> parts;
        QString expected;
    };
    const QString long130(130, u'x');
    const Case cases[] = {
        {{"PC-1", "Linux", "Debian 12"}, "PC-1 • Linux • Debian 12"},
        {{" linux ", "Linux", "Debian 12"}, "linux • Debian 12"},
        {{"PC-1", "Linux", std::nullopt}, "PC-1 • Linux"},
        {{"  ", std::nullopt, ""}, ""},
        {{long130}, long130.left(128)},
    };
    for (const Case& c : cases) EXPECT_EQ(joinDeviceNameParts(c.parts), c.expected) << c.expected.toStdString();
}

class SignInDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { SignInDevice::resetForTesting(); }
    void TearDown() override {
        SignInDevice::setDeviceInfoSourceForTesting({});
        SignInDevice::resetForTesting();
    }
};

TEST_F(SignInDeviceTest, ConcurrentCallersShareOneBuildAndItIsKept) {
    int reads = 0;
    Completer<DeviceInfo> info;
    SignInDevice::setDeviceInfoSourceForTesting([&] {
        ++reads;
        return info.task();
    });
    Task<SignInDevice> a = SignInDevice::current();
    Task<SignInDevice> b = SignInDevice::current();
    info.complete({"", "Linux", " 12 "});
    EXPECT_EQ(runTask(a).deviceName, "Linux • 12");
    EXPECT_EQ(runTask(b).deviceName, "Linux • 12");
    EXPECT_EQ(runTask(SignInDevice::current()).deviceName, "Linux • 12");
    EXPECT_EQ(reads, 1);
}

TEST_F(SignInDeviceTest, AFailedOrEmptyReadGivesThePlatformName) {
    SignInDevice::setDeviceInfoSourceForTesting(
        [] { return Task<DeviceInfo>::fromError(std::make_exception_ptr(MessageException("no info"))); });
    EXPECT_EQ(runTask(SignInDevice::current()), (SignInDevice{"windows", "desktop", "windows"}));
    SignInDevice::resetForTesting();
    SignInDevice::setDeviceInfoSourceForTesting([] { return Task<DeviceInfo>::fromValue({" ", "", ""}); });
    EXPECT_EQ(runTask(SignInDevice::current()).deviceName, "windows");
}

TEST_F(SignInDeviceTest, ThePlatformReadNamesThisSystem) {
    const QString name = runTask(SignInDevice::current()).deviceName;
    EXPECT_FALSE(name.isEmpty());
    EXPECT_LE(name.size(), 128);
#if defined(Q_OS_LINUX)
    EXPECT_TRUE(name.contains("Linux")) << name.toStdString();
#endif
}

}  // namespace
}  // namespace quorvinel
