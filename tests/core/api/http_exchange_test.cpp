#include "core/api/api_failure_texts.h"
#include "core/api/http_exchange.h"
#include "core/async/async.h"
#include "core/texts/translate.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>

using namespace std::chrono_literals;

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;
using test::TestHttpReply;
using test::TestHttpServer;

const QString kExchangeAction = QStringLiteral("связаться с сервером");

class HttpExchangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.listen());
        setAppLanguageSource({});
    }
    QUrl url(const char* path) const { return QUrl(server.baseUrl() + QString::fromLatin1(path)); }

    // Records every client the helper makes.
    FreshHttpClientOptions<HttpResponse> recording() {
        FreshHttpClientOptions<HttpResponse> options;
        options.clientFactory = [this] {
            auto client = std::make_shared<HttpClient>();
            clients.push_back(client);
            return client;
        };
        return options;
    }

    static TestHttpReply delayed(int ms) {
        TestHttpReply reply = TestHttpReply::json(R"({"late":true})");
        reply.delayMs = ms;
        return reply;
    }

    TestHttpServer server;
    std::vector<std::shared_ptr<HttpClient>> clients;
};

TEST_F(HttpExchangeTest, PostsUtf8WithCharsetAndGivesResponsesOfAnyStatus) {
    server.route("/post", TestHttpReply::json(R"({"status":"error"})", 503));
    HttpClient client;
    const HttpResponse response = runTask(httpPost(client, url("/post"), QStringLiteral(R"({"nick":"Ёж"})"),
                                                   {{"Content-Type", "application/json"}, {"X-App", "1"}}));
    EXPECT_EQ(response.statusCode, 503);
    EXPECT_EQ(response.bodyText(), R"({"status":"error"})");
    EXPECT_EQ(response.header("CONTENT-TYPE"), "application/json");
    ASSERT_EQ(server.requests().size(), 1);
    const auto& request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, QStringLiteral(R"({"nick":"Ёж"})").toUtf8());
    EXPECT_EQ(request.headers.value("content-type"), "application/json; charset=utf-8");
    EXPECT_EQ(request.headers.value("x-app"), "1");

    const HttpResponse missing = runTask(client.get(url("/missing")));
    EXPECT_EQ(missing.statusCode, 404);
}

TEST_F(HttpExchangeTest, ClosesTheClientAfterSuccessFailureAndTimeOut) {
    server.route("/ok", TestHttpReply::json(R"({"ok":1})"));
    server.route("/slow", delayed(5000));

    const HttpResponse ok = runTask(runWithFreshHttpClient(
        [&](HttpClient& client) { return client.get(url("/ok")); }, 5s, recording()));
    EXPECT_EQ(ok.statusCode, 200);

    auto failing = [](HttpClient& client) -> Task<HttpResponse> {
        co_await client.get(QUrl(QStringLiteral("http://127.0.0.1:1/")));
        throw MessageException(QStringLiteral("unreachable"));
    };
    EXPECT_THROW(runTask(runWithFreshHttpClient(failing, 5s, recording())), HttpClientException);

    auto slow = runWithFreshHttpClient([&](HttpClient& client) { return client.get(url("/slow")); }, 50ms, recording());
    try {
        runTask(slow);
        FAIL() << "expected a time-out";
    } catch (const TimeoutException& e) {
        EXPECT_EQ(apiErrorMessage(e, kExchangeAction), QStringLiteral("Сервер отвечает слишком долго. Попробуйте ещё раз через немного."));
    }

    auto throwsAtOnce = [](HttpClient&) -> Task<HttpResponse> { throw MessageException(QStringLiteral("sync")); };
    EXPECT_THROW(runTask(runWithFreshHttpClient(throwsAtOnce, 5s, recording())), MessageException);

    ASSERT_EQ(clients.size(), 4u);
    for (const auto& client : clients) EXPECT_TRUE(client->isClosed());
}

TEST_F(HttpExchangeTest, TimeOutCutsTheExchangeAndOnTimeoutDecides) {
    server.route("/slow", delayed(5000));
    Task<HttpResponse> inner;
    auto options = recording();
    options.onTimeout = []() -> Task<HttpResponse> {
        co_await async::yieldToLoop();
        HttpResponse fallback;
        fallback.statusCode = 599;
        co_return fallback;
    };
    const HttpResponse response = runTask(runWithFreshHttpClient(
        [&](HttpClient& client) {
            inner = client.get(url("/slow"));
            return inner;
        },
        30ms, options));
    EXPECT_EQ(response.statusCode, 599);
    ASSERT_TRUE(inner.isReady()) << "closing aborted the request in flight";
    EXPECT_THROW(inner.result(), TimeoutException);
    EXPECT_TRUE(clients.at(0)->isClosed());
}

TEST_F(HttpExchangeTest, NetworkFailuresKeepTheTextsTheRulesLookFor) {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 freePort = probe.serverPort();
    probe.close();

    TestHttpReply dropped = TestHttpReply::json("");
    dropped.drop = true;
    server.route("/drop", dropped);
    server.route("/slow", delayed(5000));

    const QString noConnection =
        QStringLiteral("Похоже, сейчас нет соединения с сервером. Проверьте интернет или попробуйте позже.");
    HttpClient client;
    try {
        runTask(client.get(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(freePort))));
        FAIL();
    } catch (const HttpClientException& e) {
        EXPECT_TRUE(e.textForm().contains(u"Connection refused")) << e.textForm().toStdString();
        EXPECT_EQ(apiErrorMessage(e, kExchangeAction), noConnection);
    }
    try {
        runTask(client.get(url("/drop")));
        FAIL();
    } catch (const HttpClientException& e) {
        EXPECT_TRUE(e.textForm().contains(u"Connection closed before full header was received")) << e.textForm().toStdString();
        EXPECT_EQ(apiErrorMessage(e, kExchangeAction), noConnection);
    }

    // A transfer timeout is a TimeoutException, not "Operation canceled".
    client.setTransferTimeout(40ms);
    try {
        runTask(client.get(url("/slow")));
        FAIL();
    } catch (const TimeoutException& e) {
        EXPECT_FALSE(e.textForm().contains(u"anceled")) << e.textForm().toStdString();
    }

    // Closing cuts the exchange in flight as cancelled, and later ones fail at once.
    client.setTransferTimeout(0ms);
    Task<HttpResponse> pending = client.get(url("/slow"));
    test::spinUntil([&] { return server.requestCount("/slow") == 2; });
    client.close();
    ASSERT_TRUE(test::spinUntil([&] { return pending.isReady(); }));
    try {
        pending.result();
        FAIL();
    } catch (const HttpClientException& e) {
        EXPECT_EQ(apiErrorMessage(e, kExchangeAction), QStringLiteral("Действие отменено."));
    }
    EXPECT_THROW(runTask(client.get(url("/slow"))), HttpClientException);
}

TEST_F(HttpExchangeTest, HeadAnswersAtOnceAndLimitedBodiesAreCut) {
    // A HEAD answer announces a length it never sends.
    server.route("/video.mp4", TestHttpReply{200, QByteArray(4096, 'v'), "video/mp4"});
    HttpClient client;
    const HttpResponse head = runTask(client.send("HEAD", url("/video.mp4")));
    EXPECT_EQ(head.statusCode, 200);
    EXPECT_TRUE(head.body.isEmpty());
    EXPECT_EQ(server.requests().last().method, "HEAD");

    server.route("/big", TestHttpReply{206, QByteArray(6 << 20, 'b'), "video/mp4"});
    const HttpResponse capped = runTask(client.send("GET", url("/big"), {}, {}, HttpBodyLimit{1 << 20, false}));
    EXPECT_EQ(capped.statusCode, 206);
    EXPECT_EQ(capped.body.size(), 1 << 20);
    EXPECT_TRUE(capped.bodyCut);
    const HttpResponse first = runTask(client.send("GET", url("/big"), {}, {}, HttpBodyLimit{-1, true}));
    EXPECT_EQ(first.statusCode, 206);
    EXPECT_GT(first.body.size(), 0);
    EXPECT_LT(first.body.size(), 6 << 20);
    const HttpResponse whole = runTask(client.send("GET", url("/video.mp4"), {}, {}, HttpBodyLimit{1 << 20, false}));
    EXPECT_EQ(whole.body.size(), 4096);
    EXPECT_FALSE(whole.bodyCut);
}

// The application's end stops the exchanges still in flight: a network thread
// left connecting read Qt's network globals while the exit handlers destroyed
// them, and a tool that ended with a request out crashed now and then.
TEST_F(HttpExchangeTest, TheApplicationsEndClosesTheExchangesStillInFlight) {
    QTcpServer silent;  // takes each request and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> peers;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* peer = silent.nextPendingConnection()) peers << peer;
    });
    const QUrl stuck(QStringLiteral("http://127.0.0.1:%1/stuck").arg(silent.serverPort()));
    const auto requestsIn = [&](qsizetype count) {
        return spinUntil([&] {
            qsizetype in = 0;
            for (QTcpSocket* peer : peers) in += peer->bytesAvailable() > 0 ? 1 : 0;
            return in >= count;
        });
    };

    HttpClient open;
    Task<HttpResponse> inFlight = open.get(stuck);
    ASSERT_TRUE(requestsIn(1));
    // One whose client is gone, its manager left for a loop turn that never comes.
    auto gone = std::make_unique<HttpClient>();
    Task<HttpResponse> cut = gone->get(stuck);
    ASSERT_TRUE(requestsIn(2));
    gone.reset();
    EXPECT_TRUE(cut.isReady());

    endHttpExchanges();
    EXPECT_THROW(runTask(std::move(cut)), HttpClientException);
    EXPECT_FALSE(inFlight.isReady());
    EXPECT_TRUE(spinUntil([&] {
        return std::all_of(peers.begin(), peers.end(),
                           [](QTcpSocket* peer) { return peer->state() == QAbstractSocket::UnconnectedState; });
    }));
    EXPECT_FALSE(inFlight.isReady());
    EXPECT_THROW(runTask(open.get(stuck)), HttpClientException);
}

}  // namespace
}  // namespace quorvinel
