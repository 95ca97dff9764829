// The platform's proxy answers asked off the sending thread and kept per
// host: a new host goes the start-up way until its own answer is in.
#include "core/net/server_mirrors.h"
#include "core/net/system_proxy_cache.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

class SystemProxyCacheTest : public ::testing::Test {
protected:
    ~SystemProxyCacheTest() override {
        for (std::thread& thread : threads) thread.join();
    }

    // Each host's own proxy, so an answer tells whose it is; asked on the
    // worker's threads, each after `release` is set.
    SystemProxyCache cache{
        [this](const QNetworkProxyQuery& query) {
            while (!release.load()) std::this_thread::sleep_for(1ms);
            QMutexLocker lock(&mutex);
            askedOn.push_back(std::this_thread::get_id());
            ++asked;
            return QList<QNetworkProxy>{QNetworkProxy(QNetworkProxy::HttpProxy, query.peerHostName(), 3128)};
        },
        [this](std::function<void()> job) {
            QMutexLocker lock(&mutex);
            threads.emplace_back(std::move(job));
        }};

    QString proxyHostFor(const char* url) {
        return cache.queryProxy(QNetworkProxyQuery(QUrl(QString::fromLatin1(url)))).value(0).hostName();
    }
    static bool waitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 10000; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return done();
    }
    bool waitAsked(int count) {
        for (int i = 0; i < 10000; ++i) {
            {
                QMutexLocker lock(&mutex);
                if (asked >= count) return true;
            }
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    std::atomic<bool> release{false};
    QMutex mutex;
    std::vector<std::thread> threads;
    std::vector<std::thread::id> askedOn;
    int asked = 0;
};

TEST_F(SystemProxyCacheTest, ANewHostGoesTheStartWayUntilItsOwnAnswerIsIn) {
    const QString primary = QUrl(ServerMirrors::primaryApiBase()).host();
    ASSERT_FALSE(primary.isEmpty());
    cache.readStartAnswers();
    // The first request waits for the start answers, read on a worker.
    std::thread releaser([this] {
        std::this_thread::sleep_for(20ms);
        release = true;
    });
    EXPECT_EQ(proxyHostFor("https://films.example/a"), primary);
    releaser.join();
    ASSERT_TRUE(waitAsked(3));  // both start answers and the new host's own
    // Read is not yet kept: the answer is stored once the lookup has returned.
    ASSERT_TRUE(waitFor([&] { return proxyHostFor("https://films.example/b") == u"films.example"; }));
    EXPECT_EQ(proxyHostFor("http://films.example/c"), primary) << "another scheme is another entry";

    // Kept: asked again, nothing is read again for a known host.
    ASSERT_TRUE(waitAsked(4));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(proxyHostFor("https://films.example/d"), QStringLiteral("films.example"));
    std::this_thread::sleep_for(20ms);
    QMutexLocker lock(&mutex);
    EXPECT_EQ(asked, 4);
    for (const std::thread::id id : askedOn) EXPECT_NE(id, std::this_thread::get_id()) << "never on the sending thread";
}

TEST_F(SystemProxyCacheTest, AHostAskedAgainWhileItsAnswerIsReadIsReadOnce) {
    release = true;
    cache.readStartAnswers();
    ASSERT_TRUE(waitAsked(2));
    release = false;
    for (int i = 0; i < 3; ++i) proxyHostFor("https://pictures.example/x");
    release = true;
    ASSERT_TRUE(waitAsked(3));
    std::this_thread::sleep_for(20ms);
    QMutexLocker lock(&mutex);
    EXPECT_EQ(asked, 3);
}

}  // namespace
}  // namespace quorvinel
