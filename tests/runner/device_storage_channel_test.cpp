#include "device_storage_channel.h"

#include "core/channels/method_channel.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <QStorageInfo>

namespace {

TEST(DeviceStorageChannelTest, AnswersTheApplicationDataVolumesFigures) {
    quorvinel::test::TempAppData appData;
    // A folder that does not exist yet is measured on the volume it will be on.
    const QVariantMap figures = quorvinel::runner::deviceStorageFigures(appData.root() + "/not/yet/made");
    const QStorageInfo volume(appData.root());
    ASSERT_FALSE(figures.isEmpty());
    EXPECT_EQ(figures.value("totalBytes").toLongLong(), volume.bytesTotal());
    const qint64 used = figures.value("usedBytes").toLongLong();
    EXPECT_EQ(used, figures.value("totalBytes").toLongLong() - figures.value("freeBytes").toLongLong());
    EXPECT_GE(figures.value("availableBytes").toLongLong(), 0);

    quorvinel::runner::registerDeviceStorageChannel();
    quorvinel::MethodChannel channel("anime_app/settings");
    const QVariant reply = quorvinel::test::runTask(channel.invokeMethod("getDeviceStorageInfo"));
    EXPECT_GT(reply.toMap().value("totalBytes").toLongLong(), 0);
    EXPECT_THROW(quorvinel::test::runTask(channel.invokeMethod("openSettings")), quorvinel::MethodChannelError);
    quorvinel::runner::unregisterDeviceStorageChannel();
}

}  // namespace
