#pragma once

#include "core/api/http_exchange.h"
#include "core/api/json_reply_decoding.h"
#include "core/net/server_mirrors.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>

#include <array>
#include <map>
#include <memory>
#include <optional>

#include <ostream>
#include "support/qt_printers.h"
#include "support/scoped_env.h"

namespace quorvinel::test {


// Four loopback servers standing in for the four API mirrors (and the
// player mirrors, so that nothing points at a real host).
class LoopbackMirrors {
public:
    LoopbackMirrors() {
        QStringList origins;
        for (auto& server : servers) {
            server = std::make_unique<TestHttpServer>();
            EXPECT_TRUE(server->listen());
            origins << server->baseUrl();
        }
        env.set("QUORVINEL_API_MIRRORS", origins.join(QLatin1Char(',')).toUtf8());
        env.set("QUORVINEL_PLAYER_MIRRORS", origins.mid(0, 3).join(QLatin1Char(',')).toUtf8());
    }

    TestHttpServer& operator[](int index) { return *servers[index]; }
    int requestCount(int index) const { return int(servers[index]->requests().size()); }

    std::array<std::unique_ptr<TestHttpServer>, 4> servers;
    ScopedEnv env;
};


// What a controller transport does with one mirror: post the map, take a 5xx
// status as a failure, decode the JSON map and check its "status".
inline Task<Json> postToMirror(ApiMirror mirror) {
    const QUrl url(mirror.base + QString::fromLatin1(kControllerPath));
    const HttpResponse response = co_await runWithFreshHttpClient(
        [url](HttpClient& client) {
            return httpPost(client, url, QStringLiteral(R"({"method":"getAnimeStats"})"),
                            {{"Content-Type", "application/json"}});
        },
        std::chrono::seconds(60));
    if (response.statusCode >= 500) throw MessageException(QStringLiteral("HTTP %1").arg(response.statusCode));
    Json reply = decodeJsonMap(response.bodyText());
    if (reply.value("status", std::string()) != "success") {
        throw MessageException(QString::fromStdString(reply.value("message", std::string())));
    }
    co_return reply;
}

}  // namespace quorvinel::test
