#include "core/profile/profile_api.h"
#include "core/profile/profile_visibility_flow.h"
#include "core/users/user_profile.h"
#include "shell/legacy_root_screen_state.h"
#include "stand_in_client_test.h"

namespace quorvinel {
namespace {

using test::runTask;

TEST(ProfileApiTest, NormalisesTheValue) {
    const std::pair<const char*, const char*> cases[] = {
        {"friends", "friends"}, {" Friend ", "friends"}, {"ONLY_FRIENDS", "friends"}, {"private", "private"},
        {"hidden", "private"},  {"none", "private"},     {" Me", "private"},          {"public", "public"},
        {"", "public"},         {"everyone", "public"},  {"friends!", "public"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(normalizeProfileVisibility(QStringView(QString::fromUtf8(in))), out) << in;
}

// The visibility change against the stand-in: the demo account (id 1).
class ProfileVisibilityStandInTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        test::StandInClientTest::SetUp();
        if (HasFatalFailure()) return;
        UserAccount demo;
        demo.id = 1;
        demo.name = "demo";
        demo.userHash = "stand-in-session-1";
        demo.profileVisibility = "public";
        ASSERT_TRUE(runTask(UserSession::instance().save(demo)));
        QObject::connect(&UserSession::instance(), &UserSession::revisionChanged, &scope, [this] {
            if (UserSession::instance().current()) seen << UserSession::instance().current()->profileVisibility;
        });
    }

    ProfileVisibilityFlow flow() {
        return ProfileVisibilityFlow({[this] { return shown; }, [this] { ++rebuilds; },
                                      [this](const QString& text, std::chrono::milliseconds duration) {
                                          toasts << text;
                                          EXPECT_EQ(duration, std::chrono::seconds(4));
                                      }});
    }
    QString visibility() const { return UserSession::instance().current()->profileVisibility; }
    QList<Json> sentVisibility() const {
        QList<Json> sent;
        for (const auto& request : service.served())
            if (request.body.value("method", "") == "setUserProfileVisibility") sent << request.body;
        return sent;
    }

    QObject scope;
    QStringList seen;
    QStringList toasts;
    int rebuilds = 0;
    bool shown = true;
};

TEST_F(ProfileVisibilityStandInTest, SavesOptimisticallyThenReloads) {
    ProfileVisibilityFlow change = flow();
    runTask(change.setProfileVisibility("friends"));
    ASSERT_EQ(sentVisibility().size(), 1);
    const Json sent = sentVisibility().front();
    EXPECT_EQ(sent["profile_visibility"], "friends");
    EXPECT_EQ(sent["user_hash"], "stand-in-session-1");
    EXPECT_EQ(sent["user_id"], 1);
    ASSERT_GE(seen.size(), 1);
    EXPECT_EQ(seen.front(), "friends") << "shown at once";
    // The reload brings the server's view, which keeps the choice.
    EXPECT_EQ(visibility(), "friends");
    EXPECT_EQ(UserSession::instance().current()->userHash, "stand-in-session-1") << "the hash is kept";
    EXPECT_EQ(toasts, QStringList({"Видимость профиля обновлена"}));
    EXPECT_EQ(rebuilds, 2);
}

TEST_F(ProfileVisibilityStandInTest, ARefusalRollsBackWithTheErrorText) {
    service.setMethodSwitch("setUserProfileVisibility", "error");
    ProfileVisibilityFlow change = flow();
    runTask(change.setProfileVisibility("private"));
    EXPECT_EQ(seen.value(0), "private");
    EXPECT_EQ(visibility(), "public") << "rolled back";
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_NE(toasts.front(), "Видимость профиля обновлена");
    EXPECT_FALSE(toasts.front().isEmpty());
}

TEST_F(ProfileVisibilityStandInTest, AFailedReloadAfterTheServerAcceptedRollsBack) {
    service.setMethodSwitch("getUsersListById", "error");
    ProfileVisibilityFlow change = flow();
    runTask(change.setProfileVisibility("friends"));
    EXPECT_EQ(sentVisibility().size(), 1);
    EXPECT_EQ(visibility(), "public") << "a failed reload fails the save";
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_NE(toasts.front(), "Видимость профиля обновлена");
    EXPECT_FALSE(toasts.front().isEmpty());
}

TEST_F(ProfileVisibilityStandInTest, ChoosingRunsOnlyForAChangeAndChangesQueue) {
    ProfileVisibilityFlow change = flow();
    runTask(change.chooseProfileVisibility([]() -> Task<std::optional<QString>> { co_return QString("public"); }));
    runTask(change.chooseProfileVisibility([]() -> Task<std::optional<QString>> { co_return std::nullopt; }));
    EXPECT_TRUE(sentVisibility().isEmpty()) << "the same value, or none, sends nothing";

    // Two quick changes: the second starts only after the first has ended.
    shown = false;
    Task<void> first = change.setProfileVisibility("friends");
    Task<void> second = change.setProfileVisibility("private");
    runTask(second);
    EXPECT_TRUE(first.isReady());
    const QList<Json> sent = sentVisibility();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0]["profile_visibility"], "friends");
    EXPECT_EQ(sent[1]["profile_visibility"], "private");
    EXPECT_TRUE(toasts.isEmpty()) << "no toast once the root is gone";
    EXPECT_EQ(rebuilds, 0);

    // A guest is never asked.
    UserSession::instance().clearCurrent();
    bool asked = false;
    runTask(change.chooseProfileVisibility([&]() -> Task<std::optional<QString>> {
        asked = true;
        co_return QString("friends");
    }));
    EXPECT_FALSE(asked);
}

// The root screen's visibility button: the sheet's answer, the optimistic
// account shown at once and the rollback, against the stand-in.
TEST_F(ProfileVisibilityStandInTest, TheRootAsksTheSheetAndShowsTheChoiceAtOnce) {
    LegacyRootScreenState root;
    QStringList requested;
    QStringList shownValues;
    QObject::connect(&root, &LegacyRootScreenState::visibilitySheetRequested,
                     [&](const QString& current) { requested << current; });
    QObject::connect(&root, &LegacyRootScreenState::changed, [&] { shownValues << root.profileVisibility(); });

    struct Row {
        const char* name;
        const char* answer;  // "" closes the sheet without a value
        bool refused;
        int sent;
        const char* during;  // shown while the server works
        const char* after;   // refused: rolled back; accepted: the server's view
    };
    const Row rows[] = {
        {"dismissed", "", false, 0, nullptr, "public"},
        {"the value already set", "public", false, 0, nullptr, "public"},
        {"friends, refused", "friends", true, 1, "friends", "public"},
        {"private, accepted", "private", false, 1, "private", "private"},
    };
    int sentBefore = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        service.setMethodSwitch("setUserProfileVisibility", "error", row.refused);
        requested.clear();
        shownValues.clear();
        Task<void> choosing = root.chooseProfileVisibility();
        ASSERT_EQ(requested, QStringList{"public"});
        EXPECT_TRUE(root.visibilitySheetPending());
        root.visibilitySheetClosed(QString::fromLatin1(row.answer));
        runTask(choosing);
        EXPECT_FALSE(root.visibilitySheetPending());
        EXPECT_EQ(sentVisibility().size() - sentBefore, row.sent);
        sentBefore = int(sentVisibility().size());
        if (row.during) {
            ASSERT_FALSE(shownValues.isEmpty());
            EXPECT_EQ(shownValues.front(), QString::fromLatin1(row.during)) << "the button shows the choice at once";
        }
        EXPECT_EQ(root.profileVisibility(), QString::fromLatin1(row.after));
    }

    // An account without a stored value reads as public: choosing it sends nothing.
    {
        UserAccount unset = *UserSession::instance().current();
        unset.profileVisibility.clear();
        ASSERT_TRUE(runTask(UserSession::instance().save(unset)));
        requested.clear();
        Task<void> choosing = root.chooseProfileVisibility();
        EXPECT_EQ(requested, QStringList{"public"});
        root.visibilitySheetClosed(QStringLiteral("public"));
        runTask(choosing);
        EXPECT_EQ(sentVisibility().size(), sentBefore);
    }

    // A sheet still open when the root goes answers nothing.
    Task<void> open = root.chooseProfileVisibility();
    root.dispose();
    runTask(open);
    EXPECT_EQ(sentVisibility().size(), sentBefore);

    UserSession::instance().clearCurrent();
    LegacyRootScreenState guest;
    bool asked = false;
    QObject::connect(&guest, &LegacyRootScreenState::visibilitySheetRequested, [&] { asked = true; });
    runTask(guest.chooseProfileVisibility());
    EXPECT_FALSE(asked) << "a guest is never asked";
}

}  // namespace
}  // namespace quorvinel
