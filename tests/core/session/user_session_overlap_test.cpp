#include "session_test_support.h"

using quorvinel::Completer;
using quorvinel::ProgressStoreKind;
using quorvinel::Task;
using quorvinel::UserAccount;
using quorvinel::UserSession;
using quorvinel::test::runTask;
using quorvinel::test::SessionTestBase;
using quorvinel::test::spinUntil;
using Reply = quorvinel::test::FakePreferencesPlatform::Reply;

namespace {

UserAccount accountFrom(const char* json) { return UserAccount::fromJson(quorvinel::parseJson(QString::fromUtf8(json))); }

// Saves and sign-outs that overlap: the newest change owns the stored keys,
// and nothing brings back an account that was signed out.
class SessionOverlap : public SessionTestBase {
protected:
    void SetUp() override {
        SessionTestBase::SetUp();
        runTask(session().save(userFive));
        ASSERT_EQ(session().revision(), 1);
    }
    // Starts `task` and waits until it is held on its first write.
    template <class T>
    Task<T> heldOnFirstWrite(Task<T> task) {
        EXPECT_TRUE(spinUntil([&] { return platform->heldCount() == 1; }));
        return task;
    }

    const UserAccount userFive = accountFrom(R"({"user_id": 5, "name": "Five", "hash": "h5", "email": "five@x", "city": "c5"})");
    const UserAccount userSix = accountFrom(R"({"user_id": 6, "name": "Six", "hash": "h6"})");
};

TEST_F(SessionOverlap, SaveFinishingAfterLogoutDoesNotBringTheAccountBack) {
    platform->replies = {Reply::hold};
    Task<bool> refresh = heldOnFirstWrite(session().save(userFive.copyWith({.city = "new"}), session().revision()));
    Task<void> logout = session().logout();
    platform->release();
    runTask(logout);
    EXPECT_FALSE(runTask(refresh));
    EXPECT_FALSE(session().current());
    EXPECT_EQ(session().revision(), 3);
    EXPECT_TRUE(platformKeys().isEmpty()) << platformKeys().join(",").toStdString();
    EXPECT_FALSE(secure->values.contains("user_hash"));
}

TEST_F(SessionOverlap, SaveAskedForDuringLogoutIsRefused) {
    Completer<qint64> preserving;
    session().setGuestProjectionHook(ProgressStoreKind::recentlyViewed,
                                     {[&](qint64) { return preserving.task(); }, {}});
    Task<void> logout = session().logout();
    ASSERT_FALSE(logout.isReady());
    EXPECT_FALSE(runTask(session().save(userFive.copyWith({.city = "new"}))));
    EXPECT_FALSE(runTask(session().save(userFive.copyWith({.city = "new"}), session().revision())));
    preserving.complete(0);
    runTask(logout);
    EXPECT_FALSE(session().current());
    EXPECT_TRUE(platformKeys().isEmpty());
}

TEST_F(SessionOverlap, SaveBasedOnAnOlderRevisionIsRefused) {
    const qint64 readAt = session().revision();
    ASSERT_TRUE(runTask(session().save(userSix)));
    EXPECT_FALSE(runTask(session().save(userFive.copyWith({.city = "new"}), readAt)));
    EXPECT_EQ(session().current()->id, 6);
    EXPECT_EQ(platformValue("user_id"), quorvinel::PreferenceValue(6));
    EXPECT_EQ(secure->values.value("user_hash"), "h6");
}

TEST_F(SessionOverlap, SaveBasedOnARevisionIsRefusedWhileASignInRuns) {
    platform->replies = {Reply::hold};
    Task<bool> signIn = heldOnFirstWrite(session().save(userSix));
    EXPECT_FALSE(runTask(session().save(userFive.copyWith({.city = "new"}), session().revision())));
    platform->release();
    EXPECT_TRUE(runTask(signIn));
    EXPECT_EQ(session().current()->id, 6);
}

TEST_F(SessionOverlap, NewerSaveOwnsEveryStoredKey) {
    platform->replies = {Reply::hold};
    Task<bool> older = heldOnFirstWrite(session().save(userFive.copyWith({.city = "older"})));
    Task<bool> newer = session().save(userSix);
    platform->release();
    EXPECT_FALSE(runTask(older));
    EXPECT_TRUE(runTask(newer));
    EXPECT_EQ(session().current()->id, 6);
    EXPECT_EQ(session().revision(), 2);
    EXPECT_EQ(platformValue("user_name"), quorvinel::PreferenceValue("Six"));
    EXPECT_FALSE(platformValue("user_email"));
    EXPECT_FALSE(platformValue("user_city"));
    EXPECT_EQ(secure->values.value("user_hash"), "h6");
}

TEST_F(SessionOverlap, KeyringCallsKeepTheirOrder) {
    // A hash write the keyring is slow to take must not land after the
    // sign-out's delete: the delete waits for it.
    secure->calls.clear();
    secure->hold = true;
    Task<bool> save = session().save(userSix);
    ASSERT_TRUE(spinUntil([&] { return secure->heldCount() == 1; }));
    Task<void> logout = session().logout();
    ASSERT_TRUE(spinUntil([&] { return writes().contains("remove user_current_rank_json"); }));
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(secure->calls, QStringList{"write user_hash"});
    secure->releaseAll();
    runTask(logout);
    EXPECT_FALSE(runTask(save));
    EXPECT_EQ(secure->calls, (QStringList{"write user_hash", "remove user_hash"}));
    EXPECT_FALSE(secure->values.contains("user_hash"));
    EXPECT_FALSE(session().current());
    EXPECT_TRUE(platformKeys().isEmpty()) << platformKeys().join(",").toStdString();
}

}  // namespace
