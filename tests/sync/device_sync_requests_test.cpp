#include "sync/device_sync_controller.h"

#include "core/apiclient/apiclient_test_support.h"
#include "core/apiclient/screen_cache.h"
#include "core/users/user_account.h"

namespace quorvinel {
namespace {

using test::failureText;
using test::jsonReply;
using test::kRestPath;
using test::runTask;

const QString kBatchId = QStringLiteral("AbCdEfGhIjKlMnOpQrStUvWx");

class DeviceSyncRequestsTest : public test::ApiClientTestBase {
protected:
    void SetUp() override {
        ApiClientTestBase::SetUp();
        Json account = Json::object();
        account["user_id"] = 42;
        account["name"] = "user42";
        account["hash"] = "hash-42";
        ASSERT_TRUE(runTask(UserSession::instance().save(UserAccount::fromJson(account))));
        mirrors.script(0, {jsonReply(R"({"status":"success","result":{"revision":"9"}})")}, kRestPath);
    }
    int sent() const { return mirrors.count(0, kRestPath); }
    Json lastBody() const { return bodyOf(mirrors.last(0)); }
    static QStringList keysOf(const Json& map) {
        QStringList keys;
        for (const auto& entry : map.items()) keys << QString::fromStdString(entry.key());
        return keys;
    }
    static Json repeated(const Json& element, int count) {
        Json list = Json::array();
        for (int i = 0; i < count; ++i) list.push_back(element);
        return list;
    }
};

TEST_F(DeviceSyncRequestsTest, BatchUploadSendsExactlyItsMap) {
    const Json items = Json::array({Json{{"key", "recent:1:1"}, {"kind", "recent"}}});
    const Json deleted = Json::array({Json{{"item_key", "kodik:2:0:0"}, {"updated_at_ms", 5}}});
    const Json reply = runTask(DeviceSyncController::sendBatchRequest(QStringLiteral(" 1.2+7 "), QStringLiteral("120"),
                                                                      QStringLiteral("  ") + kBatchId, 3, 1700000000000,
                                                                      deleted, items, false, 42));
    EXPECT_EQ(reply["result"]["revision"], "9");
    const Json body = lastBody();
    EXPECT_EQ(keysOf(body), (QStringList{"method", "user_id", "user_hash", "base_revision", "cursor", "since_revision",
                                         "batch_id", "client_seq", "client_time_ms", "manual", "app_version", "items",
                                         "deleted_items"}));
    EXPECT_EQ(body["method"], "syncDeviceProgress");
    EXPECT_EQ(body["user_id"], 42);
    EXPECT_EQ(body["user_hash"], "hash-42");
    for (const char* key : {"base_revision", "cursor", "since_revision"}) EXPECT_EQ(body[key], "120") << key;
    EXPECT_EQ(body["batch_id"], kBatchId.toStdString());
    EXPECT_EQ(body["client_seq"], 3);
    EXPECT_EQ(body["client_time_ms"], 1700000000000);
    EXPECT_TRUE(body["manual"].is_boolean());
    EXPECT_EQ(body["manual"], false);
    EXPECT_EQ(body["app_version"], "1.2+7");
    EXPECT_EQ(body["items"], items);
    EXPECT_EQ(body["deleted_items"], deleted);

    runTask(DeviceSyncController::sendBatchRequest(QStringLiteral("   "), QStringLiteral("0"), kBatchId, 1, 1,
                                                   Json::array(), Json::array(), true, 42));
    EXPECT_FALSE(lastBody().contains("app_version"));
    EXPECT_EQ(lastBody()["manual"], true);
    EXPECT_EQ(lastBody()["base_revision"], "0");
}

TEST_F(DeviceSyncRequestsTest, StateReadLeavesOutWhatItDoesNotAskFor) {
    runTask(DeviceSyncController::fetchStateRequest(QStringLiteral("0"), 42));
    EXPECT_EQ(keysOf(lastBody()), (QStringList{"method", "user_id", "user_hash"}));
    EXPECT_EQ(lastBody()["method"], "getDeviceSyncState");

    runTask(DeviceSyncController::fetchStateRequest(QStringLiteral("00"), 42, QStringLiteral(" 2.0+1"), true));
    EXPECT_EQ(keysOf(lastBody()), (QStringList{"method", "user_id", "user_hash", "since_revision", "preview", "app_version"}));
    EXPECT_EQ(lastBody()["since_revision"], "00");
    EXPECT_EQ(lastBody()["preview"], 1);
    EXPECT_EQ(lastBody()["app_version"], "2.0+1");

    // A replayed state would roll the sync back: never from the offline cache.
    markDownloaded(42);
    const auto cached = runTask(ScreenCache::readReply("rest", ApiClient::_offlineCacheKey(lastBody())));
    EXPECT_FALSE(cached);
}

TEST_F(DeviceSyncRequestsTest, BadArgumentsAreRefusedBeforeAnythingIsSent) {
    const Json item = Json{{"kind", "recent"}};
    const Json deletion = Json{{"item_key", "k"}, {"updated_at_ms", 1}};
    struct Case {
        const char* expected;
        std::function<Task<Json>()> call;
    };
    const auto batch = [&](qint64 userId, QString id, QString revision, int items, int deletions, qint64 seq,
                           qint64 time) {
        return [=] {
            return DeviceSyncController::sendBatchRequest({}, revision, id, seq, time, repeated(deletion, deletions),
                                                          repeated(item, items), false, userId);
        };
    };
    const QString digits25(25, u'1');
    const Case cases[] = {
        {"Must be positive (userId): 0", batch(0, kBatchId, "1", 0, 0, 1, 1)},
        {"Invalid batch id (batchId): AbCdEfGhIjKlMnO", batch(42, kBatchId.left(15), "1", 0, 0, 1, 1)},
        {"Invalid batch id", batch(42, QString(97, u'a'), "1", 0, 0, 1, 1)},
        {"Invalid batch id", batch(42, kBatchId + ".", "1", 0, 0, 1, 1)},
        {"Invalid revision (baseRevision)", batch(42, kBatchId, digits25, 0, 0, 1, 1)},
        {"Invalid revision (baseRevision)", batch(42, kBatchId, " 1", 0, 0, 1, 1)},
        {"Device sync batch is too large", batch(42, kBatchId, "1", 101, 0, 1, 1)},
        {"Device sync batch is too large", batch(42, kBatchId, "1", 0, 201, 1, 1)},
        {"Invalid device sync client sequence/time", batch(42, kBatchId, "1", 0, 0, 0, 1)},
        {"Invalid device sync client sequence/time", batch(42, kBatchId, "1", 0, 0, 1, 0)},
        {"Must be positive (userId)", [] { return DeviceSyncController::fetchStateRequest("1", 0); }},
        {"Invalid revision (sinceRevision): 12a", [] { return DeviceSyncController::fetchStateRequest("12a", 42); }},
        {"Invalid revision (sinceRevision)", [] { return DeviceSyncController::fetchStateRequest("", 42); }},
    };
    for (const Case& c : cases) {
        const QString text = failureText(c.call());
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.expected))) << text.toStdString();
        EXPECT_FALSE(text.contains("hash-42"));
    }
    EXPECT_EQ(sent(), 0);

    // The limits themselves pass.
    runTask(batch(42, QString(96, u'-'), digits25.left(24), 100, 200, 1, 1)());
    EXPECT_EQ(sent(), 1);
    EXPECT_EQ(lastBody()["items"].size(), 100u);
    EXPECT_EQ(lastBody()["deleted_items"].size(), 200u);
}

TEST_F(DeviceSyncRequestsTest, AUserWithoutAHashFailsBeforeSending) {
    const QString text = failureText(DeviceSyncController::fetchStateRequest("0", 77));
    EXPECT_NE(text, QStringLiteral("no failure"));
    EXPECT_EQ(sent(), 0);
}

}  // namespace
}  // namespace quorvinel
