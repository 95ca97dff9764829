// Device sync's server calls and the application of their replies against
// the stand-in service.

#include "core/prefs/preferences_store.h"
#include "core/users/user_account.h"
#include "stand_in_client_test.h"
#include "support/run_task.h"
#include "sync/device_sync_controller.h"
#include "sync/device_sync_sources.h"

namespace quorvinel {
namespace {

using test::failureText;
using test::runTask;

class DeviceSyncStandInTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        StandInClientTest::SetUp();
        Json account = Json::object();
        account["user_id"] = 1;
        account["name"] = "demo";
        account["hash"] = "stand-in-session-1";
        ASSERT_TRUE(runTask(UserSession::instance().save(UserAccount::fromJson(account))));
        runTask(controller().onSessionChanged(true));
    }
    void TearDown() override {
        DeviceSyncController::resetForTesting();
        StandInClientTest::TearDown();
    }
    static DeviceSyncController& controller() { return DeviceSyncController::instance(); }
    static DeviceSyncServerState fetch(const QString& since) {
        return DeviceSyncServerState::fromJson(runTask(DeviceSyncController::fetchStateRequest(since, 1, "1.0+1")));
    }
};

TEST_F(DeviceSyncStandInTest, StateIsReadAppliedAndAnUploadIsConfirmed) {
    const DeviceSyncServerState first = fetch("0");
    EXPECT_TRUE(first.enabled);
    EXPECT_TRUE(first.autoSync);
    ASSERT_EQ(first.items.size(), 2u);
    runTask(controller().applyServerState(first, controller().sessionSnapshot()));
    EXPECT_EQ(controller().pendingCount(), 0);
    EXPECT_EQ(controller().revision(), first.revision);
    EXPECT_EQ(runTask(collectLocalSyncItems("u1")).size(), 2u);

    DeviceSyncProgressItem watched = runTask(collectLocalSyncItems("u1"))[0];
    watched.positionSeconds += 60;
    watched.updatedAtMs += 60'000;
    DeviceSyncBatch batch;
    batch.batchId = newDeviceSyncBatchId();
    batch.baseRevision = first.revision;
    batch.clientSeq = 1;
    batch.clientTimeMs = watched.updatedAtMs;
    batch.items = {watched};
    const Json reply = runTask(DeviceSyncController::sendBatchRequest(
        controller().appVersion(), batch.baseRevision, batch.batchId, batch.clientSeq, batch.clientTimeMs,
        batch.deletedItemsJson(), Json::array({watched.toJson()}), true, 1));
    const DeviceSyncServerState confirmed = DeviceSyncServerState::fromJson(reply);
    EXPECT_EQ(confirmed.lastClientSeq, 1);
    ASSERT_EQ(confirmed.items.size(), 1u);
    runTask(controller().applyServerState(confirmed, controller().sessionSnapshot(), batch, true));
    EXPECT_EQ(controller().pendingCount(), 0);
    EXPECT_EQ(controller().confirmedSeq(), 1);

    // Sent again, the same batch changes nothing; a skipped number is refused.
    EXPECT_EQ(DeviceSyncServerState::fromJson(runTask(DeviceSyncController::sendBatchRequest(
                                                  {}, batch.baseRevision, batch.batchId, 1, batch.clientTimeMs,
                                                  Json::array(), Json::array({watched.toJson()}), true, 1)))
                  .revision,
              confirmed.revision);
    const QString gap = failureText(DeviceSyncController::sendBatchRequest(
        {}, confirmed.revision, newDeviceSyncBatchId(), 3, batch.clientTimeMs, Json::array(), Json::array(), false, 1));
    EXPECT_TRUE(gap.contains("client_seq_gap")) << gap.toStdString();
    EXPECT_TRUE(fetch(confirmed.revision).items.empty());
}

TEST_F(DeviceSyncStandInTest, OtherAccountsStartWithSyncOff) {
    Json account = Json::object();
    account["user_id"] = 2;
    account["name"] = "newnick";
    account["hash"] = "stand-in-session-2";
    ASSERT_TRUE(runTask(UserSession::instance().save(UserAccount::fromJson(account))));
    const DeviceSyncServerState state =
        DeviceSyncServerState::fromJson(runTask(DeviceSyncController::fetchStateRequest("0", 2)));
    EXPECT_FALSE(state.enabled);
    EXPECT_TRUE(state.items.empty());
}

}  // namespace
}  // namespace quorvinel
