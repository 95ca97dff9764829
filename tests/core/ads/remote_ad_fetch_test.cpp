// The ad service's downloads against a loopback server: the file order of a
// placement, the shared deadline, what a reply must be to replace the cached
// configuration, and the cache lifetimes on the app's clock.

#include "core/ads/remote_ad_service.h"
#include "core/api/http_exchange.h"
#include "core/net/server_mirrors.h"
#include "core/service_reset.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::runTask;
using test::spinUntil;
using test::TestHttpReply;

const QByteArray kDesktopConfig = R"({"enabled":true,"ads":[{"id":"w","url":"https://ads.test/page"}]})";

class RemoteAdFetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.listen());
        qputenv("QUORVINEL_API_MIRRORS", server.baseUrl().toUtf8());
        ServerMirrors::instance().resetForTesting();
        resetServicesForTesting();
    }
    void TearDown() override {
        resetServicesForTesting();
        qunsetenv("QUORVINEL_API_MIRRORS");
        ServerMirrors::instance().resetForTesting();
    }
    static RemoteAdService& service() { return RemoteAdService::instance(); }

    test::TestHttpServer server;
};

TEST_F(RemoteAdFetchTest, PlacementFilesInOrderAndOnlyA404MovesOn) {
    const QString base = server.baseUrl();
    EXPECT_EQ(RemoteAdService::configUrls(RemoteAdPlacement::Desktop),
              (QStringList{base + "/bannerap-desktop.json", base + "/bannerap-decktop.json"}));
    EXPECT_EQ(RemoteAdService::configUrls(RemoteAdPlacement::Mobile),
              (QStringList{base + "/bannerap-mobile.json", base + "/bannerap.json"}));
    EXPECT_EQ(RemoteAdService::configUrls(RemoteAdPlacement::Tv), (QStringList{base + "/bannerap-tv.json"}));

    server.route("/bannerap-desktop.json", TestHttpReply::json("{}", 404));
    server.route("/bannerap-decktop.json", TestHttpReply::json(kDesktopConfig));
    const auto config = runTask(service()._loadConfig(true, RemoteAdPlacement::Desktop));
    ASSERT_TRUE(config);
    ASSERT_EQ(config->variants.size(), 1);
    EXPECT_EQ(config->variants[0].id, "w");

    server.route("/bannerap-mobile.json", TestHttpReply::json("{}", 500));
    server.route("/bannerap.json", TestHttpReply::json(kDesktopConfig));
    const auto response = runTask(service()._fetchConfigResponse(RemoteAdPlacement::Mobile));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->statusCode, 500) << "another status is the answer";
    EXPECT_EQ(server.requestCount("/bannerap.json"), 0);

    // A failure on the first file moves on; on the last one it gives none.
    server.route("/bannerap-mobile.json", TestHttpReply{.drop = true});
    EXPECT_EQ(runTask(service()._fetchConfigResponse(RemoteAdPlacement::Mobile))->statusCode, 200);
    server.route("/bannerap-tv.json", TestHttpReply{.drop = true});
    EXPECT_FALSE(runTask(service()._fetchConfigResponse(RemoteAdPlacement::Tv)));
}

TEST_F(RemoteAdFetchTest, AStalledFirstFileSpendsTheWholeDeadline) {
    for (const auto& [placement, first, second, deadline] :
         {std::tuple{RemoteAdPlacement::Desktop, "/bannerap-desktop.json", "/bannerap-decktop.json", 8000},
          std::tuple{RemoteAdPlacement::Mobile, "/bannerap-mobile.json", "/bannerap.json", 8000}}) {
        test::FakeClock clock(QDateTime::currentDateTime());
        server.route(first, TestHttpReply{.body = kDesktopConfig, .delayMs = 60000});
        server.route(second, TestHttpReply::json(kDesktopConfig));
        auto fetch = service()._fetchConfigResponse(placement);
        ASSERT_TRUE(spinUntil([&] { return server.requestCount(first) == 1; }));
        clock.advance(std::chrono::milliseconds(deadline - 1));
        test::spinFor(20ms);
        EXPECT_FALSE(fetch.isReady()) << "still within the deadline";
        clock.advance(1ms);
        ASSERT_TRUE(spinUntil([&] { return fetch.isReady(); }));
        EXPECT_FALSE(fetch.result()) << "no time is left for the second file";
        EXPECT_EQ(server.requestCount(second), 0);
    }
    EXPECT_EQ(RemoteAdService::fetchDeadline(RemoteAdPlacement::Tv), 4s);
}

TEST_F(RemoteAdFetchTest, UnusableRepliesKeepTheCachedConfigurationAndPrintTheFailure) {
    server.route("/bannerap-desktop.json", TestHttpReply::json(kDesktopConfig));
    ASSERT_TRUE(runTask(service()._loadConfig(true, RemoteAdPlacement::Desktop)));

    QStringList printed;
    static QStringList* sink = nullptr;
    sink = &printed;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtDebugMsg && sink) *sink << text;
    });
    struct Case { TestHttpReply reply; bool printed; };
    const Case cases[] = {
        {TestHttpReply::json("[1, 2]"), false},
        {TestHttpReply::json("  \n "), false},
        {TestHttpReply::json("{not json"), true},
        {TestHttpReply::json(R"({"enabled":true})", 500), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.body.toStdString());
        printed.clear();
        server.route("/bannerap-desktop.json", c.reply);
        const auto config = runTask(service()._loadConfig(true, RemoteAdPlacement::Desktop));
        ASSERT_TRUE(config) << "the cached one";
        EXPECT_EQ(config->variants.at(0).id, "w");
        EXPECT_EQ(!printed.isEmpty(), c.printed);
        if (c.printed) EXPECT_TRUE(printed.first().startsWith("Remote ad config failed to load (desktop): ")) << printed.first().toStdString();
    }
    qInstallMessageHandler(previous);
    sink = nullptr;

    // A charset named by the content type decodes the body.
    TestHttpReply latin;
    latin.body = QByteArray(R"({"enabled":true,"ads":[{"id":"caf)") + char(0xE9) + R"(","url":"https://ads.test"}]})";
    latin.contentType = "application/json; charset=ISO-8859-1";
    server.route("/bannerap-desktop.json", latin);
    EXPECT_EQ(runTask(service()._loadConfig(true, RemoteAdPlacement::Desktop))->variants.at(0).id, QString::fromUtf8("café"));
}

TEST_F(RemoteAdFetchTest, CacheLifetimesCountFromTheLastAttemptFailedOrNot) {
    test::FakeClock clock(QDateTime::currentDateTime());
    server.route("/bannerap-tv.json", TestHttpReply::json("{}", 404));
    EXPECT_FALSE(runTask(service().configFor(RemoteAdPlacement::Tv)));
    EXPECT_EQ(server.requestCount("/bannerap-tv.json"), 1);

    clock.advance(10s);
    EXPECT_FALSE(runTask(service().configFor(RemoteAdPlacement::Tv)));
    EXPECT_EQ(server.requestCount("/bannerap-tv.json"), 1) << "a failed load is not retried within 30 s";

    server.route("/bannerap-tv.json", TestHttpReply::json(R"({"enabled":true,"ads":[{"id":"t","items":[{"title":"a"}]}]})"));
    clock.advance(21s);
    const auto fresh = runTask(service().configFor(RemoteAdPlacement::Tv));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->variants.at(0).type, RemoteAdVariantType::TvNative) << "the TV placement's default type";
    EXPECT_EQ(server.requestCount("/bannerap-tv.json"), 2);

    // Cached: returned at once, refreshed behind it only once it is 240 s old.
    clock.advance(239s);
    EXPECT_TRUE(runTask(service().configFor(RemoteAdPlacement::Tv)));
    test::spinFor(50ms);
    EXPECT_EQ(server.requestCount("/bannerap-tv.json"), 2);
    clock.advance(2s);
    EXPECT_TRUE(runTask(service().configFor(RemoteAdPlacement::Tv)));
    ASSERT_TRUE(spinUntil([&] { return server.requestCount("/bannerap-tv.json") == 3; }));
    ASSERT_TRUE(spinUntil([&] { return !service().isLoading(RemoteAdPlacement::Tv); }));

    EXPECT_EQ(RemoteAdService::cacheLifetime(RemoteAdPlacement::Desktop, true), 600s);
    EXPECT_EQ(RemoteAdService::cacheLifetime(RemoteAdPlacement::Mobile, false), 30s);
}

}  // namespace
}  // namespace quorvinel
