#include "apiclient_test_support.h"
#include "core/apiclient/api_exception.h"
#include "core/net/mirror_exceptions.h"
#include "support/fake_clock.h"

using namespace std::chrono_literals;

namespace quorvinel {
namespace {

using test::runTask;

using test::badGateway;
using test::dropped;
using test::failureMessage;
using test::jsonReply;
using test::kControllerPath;
using test::success;

class ControllerPipelineTest : public test::ApiClientTestBase {};

TEST_F(ControllerPipelineTest, SignedPostWithoutHashCarriesTheFixedHeaders) {
    mirrors.script(0, {success(0)});
    const Json reply = runTask(ApiClient::request(map(R"({"method":"getAnimeStats","id":3,"hash":"secret"})")));
    EXPECT_EQ(reply["result"]["mirror"], 0);
    ASSERT_EQ(mirrors.count(0), 1);
    const test::TestHttpRequest& request = mirrors.last(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.headers.value("content-type").left(16), "application/json");
    EXPECT_EQ(request.headers.value("accept"), "application/json");
    EXPECT_EQ(request.headers.value("user-agent"), ApiClient::kUserAgent);
    EXPECT_EQ(bodyOf(request), map(R"({"method":"getAnimeStats","id":3})"));
    EXPECT_FALSE(ApiClient::_inFlightKey("controller", ApiClient::_prepareParams(map(R"({"hash":"secret"})")))
                     .contains("secret"));
    EXPECT_EQ(ConnectivityProbe::instance().lastResult(), std::optional<bool>(true));
}

TEST_F(ControllerPipelineTest, IdenticalReadsShareOnePostAndWritesNeverDo) {
    test::TestHttpReply slowSuccess = success(0);
    slowSuccess.delayMs = 50;
    mirrors.script(0, {slowSuccess});
    Task<Json> first = ApiClient::request(map(R"({"method":"getAnimeStats","id":3})"));
    Task<Json> second = ApiClient::request(map(R"({"method":"getAnimeStats","id":3})"));
    Task<Json> other = ApiClient::request(map(R"({"method":"getAnimeStats","id":4})"));
    EXPECT_EQ(runTask(first), runTask(second));
    runTask(other);
    EXPECT_EQ(mirrors.count(0), 2);

    Task<Json> write1 = ApiClient::request(map(R"({"method":"setListElement","id":3})"));
    Task<Json> write2 = ApiClient::request(map(R"({"method":"setListElement","id":3})"));
    runTask(write1);
    runTask(write2);
    EXPECT_EQ(mirrors.count(0), 4);
}

TEST_F(ControllerPipelineTest, ReadStartedBeforeASessionChangeIsNotJoinedAfterIt) {
    test::TestHttpReply slowSuccess = success(0);
    slowSuccess.delayMs = 80;
    mirrors.script(0, {slowSuccess});
    Task<Json> before = ApiClient::request(map(R"({"method":"getPostList"})"));
    UserSession::instance().clearCurrent();
    UserAccount account;
    account.id = 9;
    account.name = QStringLiteral("n");
    account.userHash = QStringLiteral("h");
    ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    Task<Json> after = ApiClient::request(map(R"({"method":"getPostList"})"));
    runTask(before);
    runTask(after);
    EXPECT_EQ(mirrors.count(0), 2);
}

TEST_F(ControllerPipelineTest, RetryableFailuresMoveOnAndOthersDoNot) {
    mirrors.script(0, {badGateway()});
    mirrors.script(1, {success(1)});
    EXPECT_EQ(runTask(ApiClient::request(map(R"({"method":"getAnimeStats"})")))["result"]["mirror"], 1);

    ServerMirrors::instance().resetForTesting();
    mirrors.script(0, {jsonReply(R"({"status":"error","message":"Неверный пароль"})")});
    EXPECT_FALSE(failureMessage(ApiClient::request(map(R"({"method":"getAnimeStats","id":1})"))).isEmpty());
    EXPECT_EQ(mirrors.count(1), 1) << "a server refusal is not sent to another mirror";
}

// A failure reply with nothing to tell goes to a caller that reads the status
// itself (it has a text of its own for it), over either endpoint; to others
// it is the request layer's failure, as is every reply that says more.
TEST_F(ControllerPipelineTest, AnUnexplainedFailureReplyGoesToACallerThatAsks) {
    const auto ask = [](bool rest, Json request) {
        return rest ? ApiClient::requestRest(std::move(request), ApiClient::BareFailure::ToCaller)
                    : ApiClient::request(std::move(request), ApiClient::BareFailure::ToCaller);
    };
    for (const bool rest : {false, true}) {
        SCOPED_TRACE(rest ? "rest" : "controller");
        const QByteArray path = rest ? test::kRestPath : kControllerPath;
        for (const char* bare : {R"({"status":"error"})", R"({"status":"fail","message":"","result":null})"}) {
            SCOPED_TRACE(bare);
            mirrors.script(0, {jsonReply(bare)}, path);
            EXPECT_EQ(runTask(ask(rest, map(R"({"method":"getAnimeStats","id":1})"))), parseJson(QByteArray(bare)));
            const Task<Json> plain = rest ? ApiClient::requestRest(map(R"({"method":"getAnimeStats","id":2})"))
                                          : ApiClient::request(map(R"({"method":"getAnimeStats","id":2})"));
            EXPECT_FALSE(failureMessage(plain).isEmpty());
        }
        for (const char* said : {R"({"status":"error","message":"Неверный пароль"})", R"({"status":"error","code":"x"})",
                                 R"({"status":"error","error":"down"})", R"({"status":"error","result":"gone"})"}) {
            SCOPED_TRACE(said);
            mirrors.script(0, {jsonReply(said)}, path);
            EXPECT_FALSE(failureMessage(ask(rest, map(R"({"method":"getAnimeStats","id":3})"))).isEmpty());
        }
    }
}

// A write that may have reached the server is never sent to a second mirror;
// one that provably never left may be, and the writes that are safe to
// repeat always may.
TEST_F(ControllerPipelineTest, WritesThatMayHaveArrivedAreNotSentAgain) {
    struct Case {
        const char* method;
        bool stopFirst;  // mirror 0 refuses connections instead of dropping
        bool reachesSecond;
    };
    const Case cases[] = {
        {"sendPm", false, false},          // never retried on another mirror
        {"sendPm", true, false},           // not even when nothing arrived
        {"addUserNote", false, false},     // a write: the dropped POST may have arrived
        {"addUserNote", true, true},       // refused: nothing arrived
        {"createUserPost", false, false},
        {"createUserPost", true, true},
        {"joinWatchRoom", true, true},
        {"setListElement", false, true},   // safe to send twice
        {"getAnimeStats", false, true},
    };
    for (const Case& c : cases) {
        test::SigningMirrors fresh;
        ServerMirrors::instance().resetForTesting();
        resetSigningKeyForTesting();
        fresh.script(0, {dropped()});
        fresh.script(1, {success(1)});
        if (c.stopFirst) fresh.stop(0);
        try {
            runTask(ApiClient::request(Json{{"method", c.method}}));
        } catch (const MessageException&) {
        }
        EXPECT_EQ(fresh.count(1) > 0, c.reachesSecond) << c.method << " stop=" << c.stopFirst;
        EXPECT_EQ(fresh.badSignatures, 0);
    }
}

TEST_F(ControllerPipelineTest, ReplyStatusAndErrorTexts) {
    const ApiMirror mirror = ServerMirrors::apiMirror(0);
    auto post = [&](test::TestHttpReply reply, const char* method = "addUserNote") {
        mirrors.script(0, {std::move(reply)});
        auto context = std::make_shared<ApiClient::PostContext>();
        context->prepared = Json{{"method", method}};
        context->method = QString::fromLatin1(method);
        context->readLike = isReadLikeApiMethod(context->method);
        return ApiClient::_postController(mirror, context);
    };
    EXPECT_EQ(runTask(post(jsonReply(R"({"result":[1]})")))["result"], Json::array({1}));
    EXPECT_EQ(runTask(post(jsonReply(R"({"status":"OK","result":2})")))["result"], 2);

    struct Failure {
        QByteArray body;
        QString message;
    };
    const Failure failures[] = {
        {R"({"status":"fail","code":"E42","message":"Bad"})", "E42"},
        {R"({"status":"fail","result":{"code":"E7","message":"Other"}})", "E7: Other"},
        {R"({"status":"fail","result":{"code":"E7","message":"E7"}})", "E7"},
        {R"({"status":"fail","result":{"error":"Inner"},"message":"Outer"})", "Inner"},
        {R"({"status":"fail","error":"Just error"})", "Just error"},
        // Only "success" and "ok" themselves are a success, not padded forms.
        {R"({"status":" ok ","message":"Padded"})", "Padded"},
    };
    for (const Failure& f : failures) {
        try {
            runTask(post(jsonReply(f.body)));
            ADD_FAILURE() << "no failure for " << f.body.toStdString();
        } catch (const ApiException& e) {
            EXPECT_EQ(e.message(), f.message);
            EXPECT_EQ(e.textForm(), f.message) << "no status, host or method inside a 200 reply";
        }
    }

    try {
        runTask(post(test::page(500, "<html>oops</html>", "text/html")));
        ADD_FAILURE() << "no failure";
    } catch (const ApiException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Ошибка сервера"));
        EXPECT_EQ(e.textForm(), QStringLiteral("Ошибка сервера (HTTP 500, %1, addUserNote)").arg(test::TestHttpServer::processLoopbackAddress().toString()));
    }
    EXPECT_THROW(runTask(post(test::page(404, "Cannot POST /rest", "text/plain"), "getAnimeStats")),
                 ApiMirrorUnsupportedException);
    EXPECT_THROW(runTask(post(test::page(404, "Cannot POST /rest", "text/plain"))), ApiException);

    // HTML and arrays with status 200 are no reply maps.
    try {
        runTask(post(test::page(200, "<html>maintenance</html>", "text/html")));
        ADD_FAILURE() << "no failure";
    } catch (const MessageException& e) {
        EXPECT_TRUE(e.message().startsWith("apiController НЕ JSON (POST_JSON, HTTP 200), method=addUserNote: <html>"));
    }
    try {
        runTask(post(jsonReply("[1,2]")));
        ADD_FAILURE() << "no failure";
    } catch (const MessageException& e) {
        EXPECT_TRUE(e.message().startsWith("apiController JSON parse error (POST_JSON), method=addUserNote: "
                                           "Exception: Неожиданный формат ответа: "))
            << e.message().toStdString();
    }
}

TEST_F(ControllerPipelineTest, MissingRouteOnAReadMarksTheMirrorAndMovesOn) {
    mirrors.script(0, {test::page(404, "Cannot POST /rest", "text/plain")});
    mirrors.script(1, {success(1)});
    EXPECT_EQ(runTask(ApiClient::request(map(R"({"method":"getPostList"})")))["result"]["mirror"], 1);
    EXPECT_TRUE(ServerMirrors::instance().isCapabilityMissKnown(ServerMirrors::apiMirror(0), "api-controller"));
}

TEST_F(ControllerPipelineTest, SessionErrorSignsOutBeforeTheFailureIsRaised) {
    UserAccount account;
    account.id = 9;
    account.name = QStringLiteral("n");
    account.userHash = QStringLiteral("h");
    ASSERT_TRUE(runTask(UserSession::instance().save(account)));

    mirrors.script(0, {jsonReply(R"({"status":"error","message":"Ошибка проверки сессии"})")});
    bool signedInAtFailure = true;
    Task<Json> task = ApiClient::request(map(R"({"method":"addUserNote"})"));
    try {
        runTask(task);
    } catch (const MessageException&) {
        signedInAtFailure = UserSession::instance().isSignedIn();
    }
    EXPECT_FALSE(signedInAtFailure);

    // Only the server's session signal signs out.
    ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    mirrors.script(0, {jsonReply(R"({"status":"error","message":"Неверный пароль"})")});
    EXPECT_THROW(runTask(ApiClient::request(map(R"({"method":"addUserNote"})"))), MessageException);
    EXPECT_TRUE(UserSession::instance().isSignedIn());

    const std::pair<const char*, bool> texts[] = {
        {"Session error", true}, {"SESS_ERROR", true}, {"Ошибка сессии", true}, {"  ", false},
        {"Ошибка сервера", false}, {"session expired", false},
    };
    for (const auto& [text, expected] : texts) EXPECT_EQ(isSessionErrorText(QString::fromUtf8(text)), expected) << text;
}

TEST_F(ControllerPipelineTest, LargeRepliesArriveWhole) {
    const QByteArray payload(70'000, 'x');
    mirrors.script(0, {jsonReply(R"({"status":"success","result":")" + payload + R"("})")});
    const Json reply = runTask(ApiClient::request(map(R"({"method":"getPostList"})")));
    EXPECT_EQ(reply["result"].get<std::string>().size(), payload.size());
}

TEST_F(ControllerPipelineTest, ReadThatOutlivesItsDeadlineFailsAsTooSlow) {
    test::FakeClock clock;
    test::TestHttpReply slow = success(0);
    slow.delayMs = 60'000;
    mirrors.script(0, {slow});
    mirrors.script(1, {success(1)});
    Task<Json> task = ApiClient::request(map(R"({"method":"getPostList"})"));
    ASSERT_TRUE(test::spinUntil([&] { return mirrors.count(0) == 1; }));
    clock.advance(std::chrono::milliseconds(11'999));
    EXPECT_FALSE(task.isReady());
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(failureMessage(task),
              QStringLiteral("Сервер отвечает слишком долго. Попробуйте ещё раз через немного."));
    EXPECT_EQ(mirrors.count(1), 0);
    // Ends the exchange left waiting before the clock goes.
    mirrors.stop(0);
    test::spinFor(std::chrono::milliseconds(50));
}

TEST(ApiMethodTables, DeadlinesTimeoutsAndRetries) {
    EXPECT_EQ(ApiClient::_readDeadlineFor(" searchAnimeCatalog "), std::optional(std::chrono::milliseconds(10s)));
    EXPECT_EQ(ApiClient::_readDeadlineFor("getKodikCatalog"), std::optional(std::chrono::milliseconds(14s)));
    EXPECT_EQ(ApiClient::_readDeadlineFor("compareLists"), std::optional(std::chrono::milliseconds(12s)));
    EXPECT_EQ(ApiClient::_readDeadlineFor("setListElement"), std::nullopt);
    EXPECT_EQ(ApiClient::_controllerTimeoutFor("getKodikCatalog"), 30s);
    EXPECT_EQ(ApiClient::_controllerTimeoutFor("SendPm"), 20s);
    EXPECT_EQ(ApiClient::_controllerTimeoutFor("changeUserLogin"), 25s);
    EXPECT_EQ(ApiClient::_controllerTimeoutFor("anything"), 10s);
    for (const char* never : {"externalAuth", " SendPm ", "addComments", "leaveWatchRoom", "togglefavoritecharacter"}) {
        EXPECT_FALSE(ApiClient::_mayRetryOnOtherMirror(never)) << never;
    }
    // Other writes may move on; the resend check keeps them from arriving twice.
    for (const char* write : {"joinWatchRoom", "setPmTyping", "createUserPost", "updateAnimeComment", "changeUserLogin"}) {
        EXPECT_TRUE(ApiClient::_mayRetryOnOtherMirror(write)) << write;
    }
    EXPECT_TRUE(ApiClient::_mayRetryOnOtherMirror(""));
    EXPECT_TRUE(ApiClient::_mayRetryOnOtherMirror("getPostList"));
    EXPECT_TRUE(isReadLikeApiMethod(" FetchX"));
    EXPECT_FALSE(isReadLikeApiMethod("   "));
    EXPECT_FALSE(isReadLikeApiMethod("setX"));
}

}  // namespace
}  // namespace quorvinel
