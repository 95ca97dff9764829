#include "core/apiclient/apiclient_test_support.h"
#include "core/async/async.h"
#include "core/profile/profile_api.h"
#include "core/profile/profile_settings_api.h"
#include "core/session/user_session.h"
#include "support/fake_clock.h"
#include "profile/settings/profile_settings_screen_state.h"

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::jsonReply;
using test::runTask;
using test::spinUntil;

// Fake roads out: every call is recorded; `failAt` names the call that fails
// with the server's message.
class ProfileSettingsTest : public test::ApiClientTestBase {
protected:
    void SetUp() override {
        ApiClientTestBase::SetUp();
        UserAccount account;
        account.id = 1;
        account.name = "demo";
        account.userHash = "h";
        account.email = QStringLiteral("  demo@stand-in.invalid ");
        account.showEmail = false;
        account.profileRankMode = QStringLiteral("month");
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
        server = account;
    }
    void TearDown() override {
        state.reset();
        ApiClientTestBase::TearDown();
    }

    ProfileSettingsScreenState& makeState() {
        ProfileSettingsHooks hooks;
        hooks.changePassword = [this](QString oldText, QString newText, qint64) -> Task<void> {
            calls << QStringLiteral("password:%1>%2").arg(oldText, newText);
            co_await failIf(QStringLiteral("password"));
        };
        hooks.setShowEmail = [this](bool show, qint64) -> Task<void> {
            calls << QStringLiteral("email:%1").arg(show);
            co_await failIf(QStringLiteral("email"));
            server.showEmail = show;
        };
        hooks.setRankPeriod = [this](QString value, qint64) -> Task<void> {
            calls << QStringLiteral("rank:") + value;
            co_await failIf(QStringLiteral("rank"));
            server.profileRankMode = value;
        };
        hooks.setDecorKey = [this](QString kind, QString key, qint64) -> Task<void> {
            calls << kind + u':' + key;
            co_await failIf(kind);
        };
        hooks.fetchAccount = [this](qint64) -> Task<UserAccount> {
            calls << QStringLiteral("reload");
            // What the server holds when the request arrives.
            const UserAccount read = server;
            if (fetchGate) co_await fetchGate->task();
            co_await failIf(QStringLiteral("reload"));
            co_return read;
        };
        hooks.showToast = [this](QString text) { toasts << text; };
        state = std::make_unique<ProfileSettingsScreenState>();
        state->setHooks(std::move(hooks));
        state->start();
        settle();
        calls.clear();
        return *state;
    }
    Task<void> failIf(QString call) {
        co_await async::yieldToLoop();
        if (failAt.contains(call)) {
            failAt.removeOne(call);
            throw MessageException(QStringLiteral("Сервер отказал"));
        }
    }
    void settle() {
        for (int i = 0; i < 12; ++i) runTask(async::yieldToLoop());
    }
    void waitIdle() { ASSERT_TRUE(spinUntil([this] { settle(); return !state->busy(); })); }

    test::FakeClock clock;
    std::unique_ptr<ProfileSettingsScreenState> state;
    UserAccount server;
    QStringList calls, toasts, failAt;
    std::optional<Completer<void>> fetchGate;
};

TEST_F(ProfileSettingsTest, ProfileSettingsPasswordChecksInOrderAndSendsAsTyped) {
    struct Case {
        const char* oldText;
        const char* newText;
        const char* repeatText;
        const char* problem;  // nullptr: accepted
    };
    const Case cases[] = {
        {"   ", "abcdef", "abcdef", "Введите старый пароль"},
        {"old", "  abcde  ", "  abcde  ", "Новый пароль должен быть минимум 6 символов"},
        // The mismatch is checked before "same as old".
        {"abcdef", "abcdef", "abcdeg", "Новые пароли не совпадают"},
        {"abcdef", " abcdef ", " abcdef ", "Новый пароль должен отличаться от старого"},
        {"old", "  abcdef  ", "  abcdef  ", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newText);
        EXPECT_EQ(profilePasswordProblem(c.oldText, c.newText, c.repeatText),
                  c.problem ? std::optional<QString>(QString::fromUtf8(c.problem)) : std::nullopt);
    }

    auto& s = makeState();
    s.setOldPassword(" old");
    s.setNewPassword("abc");
    s.setRepeatPassword("abc");
    s.changePassword();
    settle();
    EXPECT_TRUE(calls.isEmpty()) << "nothing is sent on a failed check";
    EXPECT_EQ(toasts, QStringList{"Новый пароль должен быть минимум 6 символов"});

    // A refusal keeps the fields; a success clears them and shows the banner.
    s.setNewPassword("  abcdef  ");
    s.setRepeatPassword("  abcdef  ");
    failAt << "password";
    s.changePassword();
    waitIdle();
    EXPECT_EQ(toasts.last(), "Сервер отказал");
    EXPECT_EQ(s.newPassword(), "  abcdef  ");
    s.changePassword();
    waitIdle();
    // Sign-in sends what is typed, so the new password is stored as typed.
    EXPECT_EQ(calls, (QStringList{"password: old>  abcdef  ", "password: old>  abcdef  "}));
    EXPECT_TRUE(s.oldPassword().isEmpty() && s.newPassword().isEmpty() && s.repeatPassword().isEmpty());
    EXPECT_EQ(s.statusMessage(), "Пароль изменён");
    clock.advance(2000ms);
    EXPECT_FALSE(s.hasStatus());
}

TEST_F(ProfileSettingsTest, ProfileSettingsStatusBannerKeepsItsLastTextTwoSeconds) {
    auto& s = makeState();
    s.showStatus("Сохранено");
    clock.advance(1000ms);
    s.showStatus("Пароль изменён");
    clock.advance(1000ms);
    EXPECT_EQ(s.statusMessage(), "Пароль изменён") << "a new text lives its own 2 s";
    clock.advance(999ms);
    EXPECT_TRUE(s.hasStatus());
    clock.advance(1ms);
    EXPECT_FALSE(s.hasStatus());

    // An equal text does not restart it: the first timer removes it.
    s.showStatus("Сохранено");
    clock.advance(1000ms);
    s.showStatus("Сохранено");
    clock.advance(1000ms);
    EXPECT_FALSE(s.hasStatus());

    s.markClosed();
    s.showStatus("Сохранено");
    EXPECT_FALSE(s.hasStatus()) << "nothing once the page is gone";
}

TEST_F(ProfileSettingsTest, ProfileSettingsResetStopsAtTheFrameFailure) {
    auto& s = makeState();
    failAt << "frame";
    s.resetDecorations();
    s.resetDecorations();  // dropped while the first runs
    waitIdle();
    EXPECT_EQ(calls, (QStringList{"header:none", "frame:none"}));
    EXPECT_EQ(toasts, QStringList{"Сервер отказал"});
    EXPECT_FALSE(s.hasStatus());

    calls.clear();
    s.resetDecorations();
    waitIdle();
    EXPECT_EQ(calls, (QStringList{"header:none", "frame:none", "avatar:none", "background:none", "reload"}));
    EXPECT_EQ(s.statusMessage(), "Оформление снято");
}

TEST_F(ProfileSettingsTest, ProfileSettingsSwitchesRestoreOnRefusalAndOnAFailedReload) {
    auto& s = makeState();
    EXPECT_EQ(s.emailText(), "demo@stand-in.invalid");
    EXPECT_FALSE(s.showEmail());

    // The server refuses: the switch returns and its message shows.
    failAt << "email";
    s.setShowEmail(true);
    EXPECT_TRUE(s.showEmail()) << "the new value shows at once";
    waitIdle();
    EXPECT_FALSE(s.showEmail());
    EXPECT_EQ(toasts, QStringList{"Сервер отказал"});

    // Stored, but the reload fails: a failed action all the same, the
    // switch returns and no success shows.
    failAt << "reload";
    s.setShowEmail(true);
    waitIdle();
    EXPECT_FALSE(s.showEmail());
    EXPECT_FALSE(s.hasStatus());
    EXPECT_EQ(toasts, (QStringList{"Сервер отказал", "Сервер отказал"}));
    EXPECT_FALSE(UserSession::instance().current()->showEmail.value_or(false));

    // A reload read before the next change lands after it: neither shown nor stored.
    fetchGate.emplace();
    Task<void> early = s.reloadAccount();
    s.setShowEmail(false);
    fetchGate->complete();
    waitIdle();
    ASSERT_TRUE(spinUntil([&early] { return early.isReady(); }));
    EXPECT_FALSE(s.showEmail());
    EXPECT_FALSE(UserSession::instance().current()->showEmail.value_or(true));
}

TEST_F(ProfileSettingsTest, ProfileSettingsRankRestoresOnFailureAndReadsNone) {
    const std::pair<const char*, const char*> values[] = {
        {"month", "month"}, {"all", "all"}, {"none", "none"}, {" weird ", "all"}, {"", "all"}, {"Month", "all"}};
    for (const auto& [raw, normal] : values) EXPECT_EQ(normalizeRankDisplay(raw), normal) << raw;

    auto& s = makeState();
    EXPECT_EQ(s.rankDisplay(), "month");
    EXPECT_EQ(s.rankCaption(), "Сейчас: Ранг за месяц");
    failAt << "rank";
    s.setRankDisplay("all");
    EXPECT_EQ(s.rankDisplay(), "all");
    waitIdle();
    EXPECT_EQ(s.rankDisplay(), "month") << "the drop-down returns";
    s.setRankDisplay("all");
    waitIdle();
    EXPECT_EQ(calls, (QStringList{"rank:all", "rank:all", "reload"}));
    EXPECT_EQ(s.statusMessage(), "Сохранено");

    server.profileRankMode = QStringLiteral("none");
    runTask(s.reloadAccount());
    EXPECT_EQ(s.rankDisplay(), "none");
    EXPECT_EQ(s.rankCaption(), "Сейчас: Ранг за все время");
}

TEST_F(ProfileSettingsTest, ProfileSettingsRankTriesTheOlderMethodNames) {
    const auto notValid = [] { return jsonReply(R"({"status":"error","message":"API Method not valid"})"); };
    mirrors.script(0, {notValid(), jsonReply(R"({"status":"success"})")});
    runTask(ProfileApi::setUserProfileRankPeriod(QStringLiteral(" MONTH "), 1));
    ASSERT_EQ(mirrors.count(0), 2);
    const Json body = bodyOf(mirrors.last(0));
    EXPECT_EQ(body["method"], "setUserProfileRankMode");
    for (const char* field : {"profile_rank_period", "profile_rank_mode", "rank_mode", "rank_period"})
        EXPECT_EQ(body[field], "month") << field;

    // Another failure stops at once; three unknown names fail with the last.
    mirrors.script(0, {jsonReply(R"({"status":"error","message":"Нет прав"})")});
    EXPECT_THROW(runTask(ProfileApi::setUserProfileRankPeriod(QStringLiteral("all"), 1)), MessageException);
    EXPECT_EQ(mirrors.count(0), 3);
    mirrors.script(0, {notValid()});
    try {
        runTask(ProfileApi::setUserProfileRankPeriod(QStringLiteral("weird"), 1));
        ADD_FAILURE() << "no failure";
    } catch (const MessageException& e) {
        EXPECT_EQ(e.message(), "API Method not valid");
    }
    EXPECT_EQ(mirrors.count(0), 6);
    EXPECT_EQ(bodyOf(mirrors.last(0))["method"], "setUserProfileRank");
    EXPECT_EQ(bodyOf(mirrors.last(0))["rank_mode"], "all");
}

}  // namespace
}  // namespace quorvinel
