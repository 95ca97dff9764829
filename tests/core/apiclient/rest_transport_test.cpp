#include "apiclient_test_support.h"
#include "core/apiclient/screen_cache.h"

namespace quorvinel {
namespace {

using test::runTask;

using test::failureMessage;
using test::jsonReply;
using test::kRestPath;

class RestTransportTest : public test::ApiClientTestBase {
protected:
    void script(int index, std::deque<test::TestHttpReply> replies) { mirrors.script(index, std::move(replies), kRestPath); }
    int count(int index) const { return mirrors.count(index, kRestPath); }
};

TEST_F(RestTransportTest, RepliesAndTheHashStayAsTheServerSends) {
    script(0, {jsonReply(R"({"status":"OK","result":[1]})")});
    const Json reply = runTask(ApiClient::requestRest(map(R"({"method":"getPostList","hash":"h"})")));
    EXPECT_EQ(reply["status"], "success");
    EXPECT_EQ(bodyOf(mirrors.last(0))["hash"], "h");
    EXPECT_FALSE(mirrors.last(0).headers.contains("user-agent") &&
                 mirrors.last(0).headers.value("user-agent") == ApiClient::kUserAgent);
}

TEST_F(RestTransportTest, NothingFoundIsAnEmptySuccessAndIsCached) {
    markDownloaded(15);
    const Json request = map(R"({"method":"getPostList","where":"id=15"})");
    script(0, {jsonReply(R"({"status":"error","message":"Ничего не найдено"})")});
    const Json reply = runTask(ApiClient::requestRest(request));
    EXPECT_EQ(reply, parseJson(QByteArray(R"({"status":"success","result":[]})")));
    const auto cached = runTask(ScreenCache::readReply("rest", ApiClient::_offlineCacheKey(request)));
    ASSERT_TRUE(cached);
    EXPECT_EQ((*cached)["result"], Json::array());

    script(0, {test::page(404, R"({"message":"Ничего не найдено"})", "application/json")});
    EXPECT_EQ(runTask(ApiClient::requestRest(map(R"({"method":"addX"})")))["status"], "success");
}

TEST_F(RestTransportTest, MissingEndpointEmptyAndHtmlRepliesMoveOn) {
    script(0, {test::page(404, "Cannot POST /rest", "text/plain")});
    script(1, {jsonReply("")});
    script(2, {test::page(200, "<html>maintenance</html>", "text/html")});
    script(3, {jsonReply(R"({"status":"success","result":3})")});
    EXPECT_EQ(runTask(ApiClient::requestRest(map(R"({"method":"searchAnimeCatalog"})")))["result"], 3);
    EXPECT_TRUE(ServerMirrors::instance().isCapabilityMissKnown(ServerMirrors::apiMirror(0), "rest"));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(count(i), 1) << i;
}

TEST_F(RestTransportTest, DeviceSyncFailuresCarryTheirCode) {
    setAppLanguageSource({});
    script(0, {jsonReply(R"({"status":"error","code":"sync_conflict","message":"Конфликт"})")});
    const QString sync = failureMessage(ApiClient::requestRest(map(R"({"method":"syncDeviceProgress"})")));
    const QString other = failureMessage(ApiClient::requestRest(map(R"({"method":"addX"})")));
    EXPECT_TRUE(sync.contains("sync_conflict")) << sync.toStdString();
    EXPECT_FALSE(other.contains("sync_conflict")) << other.toStdString();
    EXPECT_EQ(count(1), 0);
}

TEST(RestErrorTexts, HttpErrorText) {
    EXPECT_EQ(ApiClient::_restHttpErrorText("<html>", 502), QStringLiteral("Сервер вернул ошибку HTTP 502"));
    EXPECT_EQ(ApiClient::_restHttpErrorText(R"({"error":" Нет "})", 400), QStringLiteral("Нет"));
    EXPECT_EQ(ApiClient::_restHttpErrorText(R"({"x":1})", 503), QStringLiteral("Ошибка HTTP: 503"));
    EXPECT_EQ(ApiClient::_restHttpErrorText("", 504), QStringLiteral("Ошибка HTTP: 504"));
}

}  // namespace
}  // namespace quorvinel
