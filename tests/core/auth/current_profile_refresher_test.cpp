#include "core/apiclient/apiclient_test_support.h"
#include "core/auth/current_profile_refresher.h"
#include "support/fake_clock.h"

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::jsonReply;
using test::kRestPath;
using test::runTask;

class CurrentProfileRefresherTest : public test::ApiClientTestBase {
protected:
    void SetUp() override {
        ApiClientTestBase::SetUp();
        refresher().resetForTesting();
    }
    static CurrentProfileRefresher& refresher() { return CurrentProfileRefresher::instance(); }

    void signIn(const char* json) {
        Json map = parseJson(QByteArray(json));
        ASSERT_TRUE(runTask(UserSession::instance().save(UserAccount::fromJson(map))));
    }
    void serve(const char* user, int delayMs = 0) {
        auto reply = jsonReply(QByteArray(R"({"status":"success","result":)") + user + "}");
        reply.delayMs = delayMs;
        mirrors.script(0, {reply}, kRestPath);
    }
    int calls() const { return mirrors.count(0, kRestPath); }
    static const UserAccount& current() { return *UserSession::instance().current(); }

    test::FakeClock clock;
    static constexpr const char* kStored =
        R"({"user_id":5,"name":"kira","hash":"h5","email":"k@x.org","profile_frame":"gold","achiev_points":40,"xfields":"x"})";
};

TEST_F(CurrentProfileRefresherTest, BackToBackCallsShareOneServerCall) {
    signIn(kStored);
    serve(R"({"user_id":5,"name":"Kira","profile_frame":"gold","xfields":"x"})");
    const qint64 revision = UserSession::instance().revision();
    Task<bool> a = refresher().refresh();
    Task<bool> b = refresher().refresh(0ms, true);
    EXPECT_TRUE(runTask(a));
    EXPECT_TRUE(runTask(b));
    EXPECT_EQ(calls(), 1);
    EXPECT_EQ(current().name, "Kira");
    EXPECT_GT(UserSession::instance().revision(), revision);
    EXPECT_FALSE(refresher().isRefreshing());
}

TEST_F(CurrentProfileRefresherTest, TheIntervalHoldsUnlessForced) {
    signIn(kStored);
    serve(R"({"user_id":5,"name":"kira","profile_frame":"gold","xfields":"x"})");
    EXPECT_FALSE(runTask(refresher().refresh()));
    clock.advance(10s);
    EXPECT_FALSE(runTask(refresher().refresh()));
    EXPECT_EQ(calls(), 1);
    EXPECT_FALSE(runTask(refresher().refresh(20s, true)));
    EXPECT_EQ(calls(), 2);
    clock.advance(5s);
    EXPECT_FALSE(runTask(refresher().refresh(5s)));
    EXPECT_EQ(calls(), 3);
}

TEST_F(CurrentProfileRefresherTest, AnUnchangedAnswerSavesNothing) {
    signIn(kStored);
    serve(kStored);
    const qint64 revision = UserSession::instance().revision();
    EXPECT_FALSE(runTask(refresher().refresh()));
    EXPECT_EQ(UserSession::instance().revision(), revision);
}

TEST_F(CurrentProfileRefresherTest, MergeKeepsWhatTheServerLeftOutButFollowsItsDecorations) {
    signIn(kStored);
    serve(R"({"user_id":5,"name":"Kira","achiev_points":0,"city":"Omsk","xfields":"x"})");
    EXPECT_TRUE(runTask(refresher().refresh()));
    EXPECT_EQ(current().name, "Kira");
    EXPECT_EQ(current().email, "k@x.org");
    EXPECT_EQ(current().achievementPoints, 40);
    EXPECT_EQ(current().city, "Omsk");
    EXPECT_EQ(current().profileFrameKey, std::nullopt);
    EXPECT_EQ(current().userHash, "h5");
}

TEST_F(CurrentProfileRefresherTest, SignedOutRecordsNoStartAndAFailedReloadCounts) {
    EXPECT_FALSE(runTask(refresher().refresh()));
    signIn(kStored);
    mirrors.script(0, {jsonReply(R"({"status":"error","message":"down"})")}, kRestPath);
    EXPECT_FALSE(runTask(refresher().refresh()));
    EXPECT_EQ(calls(), 1);
    clock.advance(3s);
    EXPECT_FALSE(runTask(refresher().refresh()));
    EXPECT_EQ(calls(), 1);
}

TEST_F(CurrentProfileRefresherTest, AnAnswerArrivingAfterASessionChangeIsDropped) {
    signIn(kStored);
    serve(R"({"user_id":5,"name":"changed","xfields":"x"})", 300);
    Task<bool> pending = refresher().refresh();
    ASSERT_TRUE(test::spinUntil([&] { return calls() == 1; }));
    runTask(UserSession::instance().logout());
    EXPECT_FALSE(runTask(pending));
    EXPECT_FALSE(UserSession::instance().current());

    signIn(kStored);
    serve(R"({"user_id":5,"name":"changed","xfields":"x"})", 300);
    pending = refresher().refresh(0ms, true);
    ASSERT_TRUE(test::spinUntil([&] { return calls() == 2; }));
    signIn(R"({"user_id":9,"name":"other","hash":"h9"})");
    EXPECT_FALSE(runTask(pending));
    EXPECT_EQ(current().id, 9);
    EXPECT_EQ(current().name, "other");
}

}  // namespace
}  // namespace quorvinel
