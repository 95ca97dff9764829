#include "core/errors.h"
#include "core/apiclient/api_client.h"
#include "core/downloads/offline_download_store.h"
#include "core/log/app_log_service.h"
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
#include "shell/recent_post_comments.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include <memory>

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;
using test::TestHttpReply;

constexpr const char* kControllerPath = "/engine/apiController.php";

QByteArray itemsReply(int count) {
    Json items = Json::array();
    for (int i = 1; i <= count; ++i) items.push_back(Json{{"post_id", i}, {"text", "c"}, {"created_at", 1700000000}});
    return dumpJsonBytes(Json{{"status", "success"}, {"result", {{"items", items}}}});
}

// One loopback mirror in front of fresh services, with user 42 signed in.
class RecentPostCommentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        setAppLanguageSource({});
        PreferencesStore::resetInstanceForTesting();
        SecureStore::setInstanceForTesting(keyring);
        UserSession::resetForTesting(keyring);
        AppInstallId::instance().resetForTesting();
        ASSERT_TRUE(server.listen());
        qputenv("QUORVINEL_API_MIRRORS", server.baseUrl().toUtf8());
        resetSigningKeyForTesting();
        ServerMirrors::instance().resetForTesting();
        ConnectivityProbe::instance().resetForTesting();
        AppReachability::instance().resetForTesting();
        InFlightRequests::resetForTesting();
        OfflineDownloadStore::resetForTesting();
        UserAccount account;
        account.id = 42;
        account.name = QStringLiteral("Аня");
        account.userHash = QStringLiteral("hash-42");
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    void TearDown() override {
        EXPECT_TRUE(spinUntil([] { return InFlightRequests::size() == 0; }));
        qunsetenv("QUORVINEL_API_MIRRORS");
        ServerMirrors::instance().resetForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }

    int requests() const { return server.requestCount(kControllerPath); }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    test::TestHttpServer server;
};

TEST_F(RecentPostCommentsTest, AsksForTheUsersOwnPostsAndShowsTheFirstTen) {
    server.route(kControllerPath, TestHttpReply::json(itemsReply(25)));
    RecentPostComments comments;
    int changes = 0;
    QObject::connect(&comments, &RecentPostComments::changed, [&] { ++changes; });
    Task<void> load = comments.load();
    EXPECT_TRUE(comments.loading());
    runTask(load);

    ASSERT_EQ(requests(), 1);
    const Json body = parseJson(server.requests().back().body);
    EXPECT_EQ(body["method"], "getRecentUserPostComments");
    EXPECT_EQ(body["user_id"], "42");
    EXPECT_EQ(body["user_hash"], "hash-42");
    EXPECT_EQ(body["owner_user_id"], "42");
    EXPECT_EQ(body["include_self"], "1");
    EXPECT_EQ(body["limit"], "20");

    EXPECT_FALSE(comments.loading());
    EXPECT_TRUE(comments.error().isEmpty());
    ASSERT_EQ(comments.items().size(), 10);
    EXPECT_EQ(comments.items().front().postId, 1);
    EXPECT_EQ(comments.items().back().postId, 10);
    EXPECT_EQ(comments.property("items").toList().size(), 10);
    EXPECT_GE(changes, 2);
}

TEST_F(RecentPostCommentsTest, RepliesOfOtherStatusesFailWithTheirMessage) {
    struct Case {
        const char* reply;
        const char* failure;  // empty: success
        int count;
    };
    const Case cases[] = {
        {R"({"status":"ok","message":"Нет доступа"})", "Нет доступа", 0},
        {R"({"result":{"items":[{"post_id":1}]}})", "Не удалось получить последние комментарии", 0},
        {R"({"status":"success","result":[{"post_id":1}]})", "", 0},
        {R"({"status":"success","result":{"items":{"post_id":1}}})", "", 0},
        {R"({"status":"success","result":{"items":[{"post_id":1},{"post_id":2,"author":{"user_id":5}}]}})", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        server.route(kControllerPath, TestHttpReply::json(c.reply));
        Task<QList<RecentPostComment>> task = getRecentUserPostComments(42, 42);
        if (*c.failure) {
            EXPECT_EQ(test::failureMessage(task), QString::fromUtf8(c.failure));
        } else {
            EXPECT_EQ(runTask(task).size(), c.count);
        }
    }
    // An item, or its author, that is no map fails the reply.
    for (const char* reply : {R"({"status":"success","result":{"items":[{"post_id":1},"x"]}})",
                              R"({"status":"success","result":{"items":[{"post_id":2,"author":5}]}})"}) {
        SCOPED_TRACE(reply);
        server.route(kControllerPath, TestHttpReply::json(reply));
        EXPECT_THROW(runTask(getRecentUserPostComments(42, 42)), FormatException);
    }
}

TEST_F(RecentPostCommentsTest, AFailureIsLoggedAndShownAndTheListStays) {
    runTask(AppLogService::instance().init());
    QFile log(AppLogService::instance().filePath());
    const qint64 offset = log.exists() ? log.size() : 0;
    const auto newLog = [&]() -> QString {
        if (!log.open(QIODevice::ReadOnly)) return {};
        log.seek(offset);
        const QString text = QString::fromUtf8(log.readAll());
        log.close();
        return text;
    };

    RecentPostComments comments;
    server.route(kControllerPath, TestHttpReply::json(itemsReply(3)));
    runTask(comments.load());
    ASSERT_EQ(comments.items().size(), 3);

    for (const char* reply : {R"({"status":"error","message":"Сбой базы"})", R"({"status":"error"})",
                              R"({"status":"ok"})"}) {
        SCOPED_TRACE(reply);
        server.route(kControllerPath, TestHttpReply::json(reply));
        runTask(comments.load());
        EXPECT_FALSE(comments.loading());
        EXPECT_EQ(comments.error(), QStringLiteral("Не удалось загрузить комментарии к вашим постам"));
        EXPECT_EQ(comments.items().size(), 3) << "the old list stays";
    }
    EXPECT_TRUE(spinUntil([&] { return newLog().contains(RecentPostComments::kLogContext); })) << newLog().toStdString();

    setAppLanguageSource([] { return QStringLiteral("en"); });
    runTask(comments.load());
    EXPECT_EQ(comments.error(), QStringLiteral("Couldn't load comments on your posts"));

    server.route(kControllerPath, TestHttpReply::json(itemsReply(1)));
    runTask(comments.load());
    EXPECT_TRUE(comments.error().isEmpty());
    EXPECT_EQ(comments.items().size(), 1);
}

TEST_F(RecentPostCommentsTest, NothingIsAskedOfflineSignedOutOrWhileALoadRuns) {
    server.route(kControllerPath, TestHttpReply::json(itemsReply(2)));
    RecentPostComments comments;

    AppReachability::instance().publish(AppReachabilityStatus::Offline);
    runTask(comments.load());
    EXPECT_FALSE(comments.loading());
    EXPECT_EQ(requests(), 0);
    AppReachability::instance().publish(AppReachabilityStatus::Unknown);

    UserSession::instance().clearCurrent();
    runTask(comments.load());
    EXPECT_EQ(requests(), 0);
    EXPECT_TRUE(comments.items().isEmpty());
}

TEST_F(RecentPostCommentsTest, ASecondLoadWhileOneRunsAndAnOwnerGoneMidLoadTouchNothing) {
    TestHttpReply slow = TestHttpReply::json(itemsReply(4));
    slow.delayMs = 150;
    server.route(kControllerPath, slow);

    RecentPostComments comments;
    Task<void> first = comments.load();
    Task<void> second = comments.load();
    EXPECT_TRUE(second.isReady()) << "never queued";
    runTask(first);
    EXPECT_EQ(requests(), 1);
    EXPECT_EQ(comments.items().size(), 4);

    auto owner = std::make_unique<RecentPostComments>();
    int changes = 0;
    QObject::connect(owner.get(), &RecentPostComments::changed, [&] { ++changes; });
    Task<void> orphaned = owner->load();
    EXPECT_EQ(changes, 1);
    owner.reset();
    runTask(orphaned);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(requests(), 2);
}

// Another account signs in while the former one's load still runs: the
// list starts over for the new account at once, and the former reply, good
// or failed, never shows in it.
TEST_F(RecentPostCommentsTest, AReplyForTheFormerAccountNeverReachesTheNextOnesList) {
    const Json newcomer = Json{{"status", "success"},
                               {"result", {{"items", Json::array({Json{{"post_id", 101}, {"text", "n"}},
                                                                  Json{{"post_id", 102}, {"text", "n"}}})}}}};
    struct Case {
        const char* name;
        QByteArray formerReply;
    };
    const Case cases[] = {
        {"former load succeeds", itemsReply(4)},
        {"former load fails", QByteArray(R"({"status":"error","message":"Сбой базы"})")},
    };
    qint64 nextId = 43;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The former account (42) is answered late: that only holds its
        // request in flight while the account changes.
        server.setHandler([newcomer, formerReply = c.formerReply](const test::TestHttpRequest& request) {
            if (parseJson(request.body)["user_id"] != "42") return TestHttpReply::json(dumpJsonBytes(newcomer));
            TestHttpReply former = TestHttpReply::json(formerReply);
            former.delayMs = 300;
            return former;
        });
        UserAccount first;
        first.id = 42;
        first.name = QStringLiteral("Аня");
        first.userHash = QStringLiteral("hash-42");
        ASSERT_TRUE(runTask(UserSession::instance().save(first)));
        const int before = requests();

        RecentPostComments comments;
        Task<void> formerLoad = comments.load();
        ASSERT_TRUE(comments.loading());
        UserAccount account;
        account.id = nextId;
        account.name = QStringLiteral("Кира");
        account.userHash = QStringLiteral("hash-%1").arg(nextId);
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
        ++nextId;
        comments.clear();
        EXPECT_FALSE(comments.loading());
        Task<void> nextLoad = comments.load();
        EXPECT_TRUE(comments.loading()) << "the new account's load waited for the former one";
        runTask(nextLoad);
        runTask(formerLoad);

        ASSERT_EQ(requests(), before + 2);
        ASSERT_EQ(comments.items().size(), 2);
        EXPECT_EQ(comments.items().front().postId, 101);
        EXPECT_TRUE(comments.error().isEmpty());
        EXPECT_FALSE(comments.loading());
    }
}

}  // namespace
}  // namespace quorvinel
