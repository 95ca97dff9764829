#pragma once

#include "core/apiclient/api_client.h"
#include "core/downloads/offline_download_store.h"
#include "core/downloads/offline_title_store.h"
#include "core/json.h"
#include "core/net/app_install_id.h"
#include "core/net/connectivity_probe.h"
#include "core/net/request_signing.h"
#include "core/net/server_mirrors.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/secure_store.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QStringList>

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include "support/qt_printers.h"
#include "support/scoped_env.h"

namespace quorvinel::test {

inline constexpr const char* kSigningKey = "apiclient-test-key:9c21";
inline constexpr const char* kRestPath = "/rest";


// Whether a request carries a valid signature: the server side recomputes
// the body digest and the HMAC from what it received.
inline bool hasValidSignature(const TestHttpRequest& request) {
    const auto header = [&](const char* name) { return request.headers.value(QByteArray(name).toLower()); };
    const QByteArray key(kSigningKey);
    const QByteArray kid = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32);
    const QByteArray digest = QCryptographicHash::hash(request.body, QCryptographicHash::Sha256).toHex();
    if (header("X-App-Auth-Version") != "2" || header("X-App-Auth-Kid") != kid ||
        header("X-App-Auth-Body-Sha256") != digest || header("X-App-Install-Id").isEmpty()) {
        return false;
    }
    const QByteArray canonical = "2\n" + request.path + "\nPOST\n" + header("X-App-Auth-Timestamp") + '\n' +
                                 header("X-App-Auth-Nonce") + '\n' + digest + '\n' + header("X-App-Install-Id") +
                                 '\n' + kid;
    return header("X-App-Auth-Signature") ==
           QMessageAuthenticationCode::hash(canonical, key, QCryptographicHash::Sha256).toHex();
}

inline TestHttpReply jsonReply(const QByteArray& body, int status = 200) { return TestHttpReply::json(body, status); }
inline TestHttpReply success(int marker) {
    return jsonReply(QStringLiteral(R"({"status":"success","result":{"mirror":%1}})").arg(marker).toUtf8());
}
inline TestHttpReply page(int status, const QByteArray& body, const QByteArray& type) {
    TestHttpReply reply;
    reply.status = status;
    reply.body = body;
    reply.contentType = type;
    return reply;
}
inline TestHttpReply badGateway() { return page(502, "<html><body>502 Bad Gateway</body></html>", "text/html"); }
inline TestHttpReply dropped() {
    TestHttpReply reply;
    reply.drop = true;
    return reply;
}

// Four loopback mirrors that check every request's signature, each
// scripted per path (a queue whose last reply repeats).
class SigningMirrors {
public:
    SigningMirrors() {
        QStringList origins;
        for (int i = 0; i < 4; ++i) {
            servers[i] = std::make_unique<TestHttpServer>();
            EXPECT_TRUE(servers[i]->listenOnOwnAddress());
            origins << servers[i]->baseUrl();
            servers[i]->setHandler([this, i](const TestHttpRequest& request) {
                // The API is all POSTs; a GET is a static asset, which goes unsigned.
                if (request.method != "GET" && !hasValidSignature(request)) ++badSignatures;
                auto& queue = scripts[i][request.path];
                if (queue.empty()) return page(404, "no script", "text/plain");
                TestHttpReply reply = queue.front();
                if (queue.size() > 1) queue.pop_front();
                return reply;
            });
        }
        env.set("QUORVINEL_API_MIRRORS", origins.join(QLatin1Char(',')).toUtf8());
        env.set("QUORVINEL_PLAYER_MIRRORS", origins.mid(0, 3).join(QLatin1Char(',')).toUtf8());
        env.set("QUORVINEL_SIGNING_KEY", kSigningKey);
    }

    void script(int index, std::deque<TestHttpReply> replies, const QByteArray& path = kControllerPath) {
        scripts[index][path] = std::move(replies);
    }
    int count(int index, const QByteArray& path = kControllerPath) const {
        return servers[index] ? servers[index]->requestCount(path) : 0;
    }
    const TestHttpRequest& last(int index) const { return servers[index]->requests().back(); }
    // Stops a mirror: its port then refuses connections.
    void stop(int index) { servers[index].reset(); }

    std::array<std::unique_ptr<TestHttpServer>, 4> servers;
    std::array<std::map<QByteArray, std::deque<TestHttpReply>>, 4> scripts;
    int badSignatures = 0;
    ScopedEnv env;
};

// Fresh process services over loopback mirrors, a temporary app data and
// documents folder and an in-memory keyring.
class ApiClientTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        setAppLanguageSource({});
        PreferencesStore::resetInstanceForTesting();
        SecureStore::setInstanceForTesting(keyring);
        UserSession::resetForTesting(keyring);
        AppInstallId::instance().resetForTesting();
        resetSigningKeyForTesting();
        ServerMirrors::instance().resetForTesting();
        ConnectivityProbe::instance().resetForTesting();
        InFlightRequests::resetForTesting();
        OfflineDownloadStore::resetForTesting();
    }
    void TearDown() override {
        EXPECT_EQ(mirrors.badSignatures, 0);
        EXPECT_TRUE(spinUntil([] { return InFlightRequests::size() == 0; }));
        resetSigningKeyForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }

    static Json map(const char* text) { return parseJson(QByteArray(text)); }
    static Json bodyOf(const TestHttpRequest& request) { return parseJson(request.body); }

    // Marks title `id` as having a downloaded episode.
    void markDownloaded(qint64 id) {
        auto store = runTask(PreferencesStore::instance());
        runTask(store->setString(OfflineDownloadStore::kEntriesKey,
                                 QStringLiteral(R"([{"anime_id":%1,"episode_index":0,"local_path":"/downloads/ep.mp4"}])").arg(id)));
        OfflineDownloadStore::resetForTesting();
    }

    TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    SigningMirrors mirrors;
};

}  // namespace quorvinel::test
