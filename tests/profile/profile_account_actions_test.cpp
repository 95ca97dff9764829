#include "core/apiclient/apiclient_test_support.h"
#include "core/async/async.h"
#include "core/async/clock.h"
#include "core/backdrop/backdrop_sound_registry.h"
#include "core/boot/app_lifecycle.h"
#include "core/messages/chat_records.h"
#include "core/net/connectivity_monitor.h"
#include "core/net/connectivity_probe.h"
#include "core/profile/keyed_request_cache.h"
#include "core/session/user_session.h"
#include "core/ui/quick_test_window.h"
#include "support/view_shot.h"
#include "profile/own/profile_screen_presence.h"
#include "profile/own/user_profile_screen_state.h"

#include <QFile>
#include <QTemporaryDir>

namespace quorvinel {
namespace {

using test::jsonReply;
using test::kControllerPath;
using test::kRestPath;
using test::runTask;
using test::spinUntil;

class ProfileAccountActionsTest : public test::ApiClientTestBase {
protected:
    void SetUp() override {
        ApiClientTestBase::SetUp();
        ProfileScreenPresence::resetForTesting();
        KeyedRequestCache::resetForTesting();
        BackdropSoundRegistry::instance().resetForTesting();
        AppReachability::instance().resetForTesting();
        ConnectivityMonitor::instance().resetForTesting();
        ConnectivityMonitor::instance().onLifecycleChanged(AppLifecycleState::Paused);
    }
    void TearDown() override {
        screen.reset();
        BackdropSoundRegistry::instance().resetForTesting();
        ConnectivityMonitor::instance().resetForTesting();
        ApiClientTestBase::TearDown();
    }
    void signIn(qint64 id = 1) {
        UserAccount account;
        account.id = id;
        account.name = "demo";
        account.userHash = "h";
        account.city = "Омск";
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    // A started screen whose refreshes stay local; notices are recorded.
    UserProfileScreenState& makeScreen(UserProfileScreenHooks hooks = {}) {
        hooks.refreshDecorCatalog = [] { return Task<void>::ready(); };
        hooks.reloadAccount = [this](std::chrono::milliseconds, bool force) -> Task<bool> {
            ++(force ? forcedReloads : plainReloads);
            if (failReload) throw MessageException("offline");
            co_return false;
        };
        screen = std::make_unique<UserProfileScreenState>();
        screen->setHooks(std::move(hooks));
        screen->actions()->notify = [this](const QString& text) { notices << text; };
        screen->start();
        settle();
        return *screen;
    }
    static void settle() {
        for (int i = 0; i < 8; ++i) runTask(async::yieldToLoop());
    }
    void answer(std::deque<test::TestHttpReply> replies, const char* path = kControllerPath) {
        mirrors.script(0, std::move(replies), path);
    }
    const UserAccount& account() const { return *UserSession::instance().current(); }

    std::unique_ptr<UserProfileScreenState> screen;
    QStringList notices;
    int forcedReloads = 0;
    int plainReloads = 0;
    bool failReload = false;
};

TEST_F(ProfileAccountActionsTest, HeaderSoundTogglesOnceAndRollsBackOnTheCurrentAccount) {
    signIn();
    auto& state = makeScreen();
    answer({jsonReply(R"({"status":"success"})")});
    // Two quick taps: the second finds the first one running.
    state.toggleHeaderSound();
    state.toggleHeaderSound();
    EXPECT_TRUE(state.soundChanging());
    ASSERT_TRUE(spinUntil([&] { return !state.soundChanging(); }));
    EXPECT_EQ(mirrors.count(0), 1);
    EXPECT_TRUE(account().profileHeaderSoundMuted);
    EXPECT_EQ(bodyOf(mirrors.last(0))["muted"], true);
    EXPECT_EQ(notices, QStringList{"Звук шапки выключен"});

    // A failure puts the flag back on the account as it is by then: a city
    // saved while the request ran stays.
    test::TestHttpReply slow = jsonReply(R"({"status":"error","message":"Сервер занят"})");
    slow.delayMs = 200;
    answer({slow});
    notices.clear();
    state.toggleHeaderSound();
    ASSERT_TRUE(spinUntil([&] { return mirrors.count(0) == 2 || !state.soundChanging(); }));
    EXPECT_FALSE(account().profileHeaderSoundMuted) << "the new value shows at once";
    ASSERT_TRUE(runTask(UserSession::instance().save(account().copyWith({.city = QStringLiteral("Тверь")}))));
    ASSERT_TRUE(spinUntil([&] { return !state.soundChanging(); }));
    EXPECT_TRUE(account().profileHeaderSoundMuted);
    EXPECT_EQ(account().city, "Тверь");
    EXPECT_EQ(notices, QStringList{"Сервер занят"});
}

TEST_F(ProfileAccountActionsTest, BackdropSoundRequestsOfOneFrameGiveOneUpdate) {
    signIn();
    auto& state = makeScreen();
    int changes = 0;
    QObject watcher;
    QObject::connect(&BackdropSoundRegistry::instance(), &BackdropSoundRegistry::enabledChanged, &watcher,
                     [&changes] { ++changes; });
    state.requestBackdropSound(true);
    state.requestBackdropSound(false);
    EXPECT_FALSE(backdropSoundEnabled()) << "nothing before the frame ends";
    settle();
    EXPECT_FALSE(backdropSoundEnabled());
    EXPECT_EQ(changes, 0);
    state.requestBackdropSound(true);
    settle();
    EXPECT_TRUE(BackdropSoundRegistry::instance().hasOwner(&state));
    // Disposal leaves at once.
    screen.reset();
    EXPECT_FALSE(backdropSoundEnabled());
    EXPECT_EQ(changes, 2);
}

TEST_F(ProfileAccountActionsTest, LogoutSignsOutLocallyWhenTheServerCannotBeReached) {
    signIn();
    auto& state = makeScreen();
    for (int i = 0; i < 4; ++i) mirrors.stop(i);
    state.logout();
    ASSERT_TRUE(spinUntil([] { return !UserSession::instance().isSignedIn(); }));
    EXPECT_TRUE(spinUntil([&] { return !state.busy(); }));
}

TEST_F(ProfileAccountActionsTest, LoginChangeAcceptsOnlyABooleanAvailable) {
    signIn();
    std::optional<QString> typed;
    UserProfileScreenHooks hooks;
    hooks.askNewLogin = [&typed](QQuickItem*, QString initial, bool admin) -> Task<std::optional<QString>> {
        EXPECT_EQ(initial, "demo");
        EXPECT_FALSE(admin);
        co_return typed;
    };
    auto& state = makeScreen(hooks);
    struct Row {
        const char* availability;
        const char* notice;
    } refused[] = {
        {R"({"status":"success","result":{"available":"1"}})", "Этот логин уже занят"},
        {R"({"status":"success","result":{"available":1,"message":"Логин занят"}})", "Логин занят"},
        {R"({"status":"success","result":[true]})", "Не удалось проверить логин"},
    };
    typed = QStringLiteral("  kira_new ");
    for (const Row& row : refused) {
        notices.clear();
        answer({jsonReply(row.availability)}, kRestPath);
        answer({jsonReply(row.availability)});
        runTask(state.changeLoginFlow());
        EXPECT_EQ(notices, QStringList{QString::fromUtf8(row.notice)}) << row.availability;
        EXPECT_EQ(account().name, "demo");
    }
    EXPECT_EQ(forcedReloads, 0);

    // A format error is shown before anything is sent.
    notices.clear();
    typed = QStringLiteral("a");
    const int before = mirrors.count(0) + mirrors.count(0, kRestPath);
    runTask(state.changeLoginFlow());
    EXPECT_EQ(notices.size(), 1);
    EXPECT_EQ(mirrors.count(0) + mirrors.count(0, kRestPath), before);

    // Available: the change is saved over the signed-in values, a failed
    // reload does not turn it into a failure.
    notices.clear();
    typed = QStringLiteral(" kira_new ");
    failReload = true;
    answer({jsonReply(R"({"status":"success","result":{"available":true}})")}, kRestPath);
    answer({jsonReply(R"({"status":"success","result":{"user":{"user_id":1,"name":"kira_new","city":""}}})")});
    runTask(state.changeLoginFlow());
    EXPECT_EQ(account().name, "kira_new");
    EXPECT_EQ(account().city, "Омск") << "an empty field of the reply keeps the signed-in value";
    EXPECT_EQ(account().userHash, "h");
    EXPECT_EQ(bodyOf(mirrors.last(0))["new_login"], "kira_new");
    EXPECT_EQ(notices, QStringList{"Логин изменён"});
    EXPECT_EQ(forcedReloads, 1);
    EXPECT_FALSE(state.busy());
}

// The app's own dialog, not a hook: it opens over the view with the current
// login, "Отмена" sends nothing and "Сохранить" sends what was typed.
TEST_F(ProfileAccountActionsTest, LoginChangeDialogOpensOverTheViewAndAnswersTheTypedLogin) {
    signIn();
    auto& state = makeScreen();
    test::useSoftwareRendering();
    test::UiTestWindow ui({900, 700});
    ASSERT_TRUE(ui.root && ui.show());
    state.setView(ui.root.get());
    const auto field = [&ui] { return test::findItem(ui.window.contentItem(), "loginChangeField"); };
    const auto press = [&ui](const char* name) {
        QQuickItem* button = test::findItem(ui.window.contentItem(), QString::fromLatin1(name));
        return button && QMetaObject::invokeMethod(button, "clicked");
    };
    const int before = mirrors.count(0) + mirrors.count(0, kRestPath);
    state.changeLogin();
    ASSERT_TRUE(spinUntil([&] { return field() != nullptr; })) << "the dialog did not open";
    EXPECT_EQ(field()->property("text").toString(), "demo");
    ASSERT_TRUE(press("loginChangeCancel"));
    ASSERT_TRUE(spinUntil([&] { return field() == nullptr; }));
    settle();
    EXPECT_EQ(mirrors.count(0) + mirrors.count(0, kRestPath), before) << "a cancelled dialog sends nothing";

    answer({jsonReply(R"({"status":"success","result":{"available":true}})")}, kRestPath);
    answer({jsonReply(R"({"status":"success","result":{"user":{"user_id":1,"name":"kira_new"}}})")});
    state.changeLogin();
    ASSERT_TRUE(spinUntil([&] { return field() != nullptr; }));
    field()->setProperty("text", QStringLiteral("  kira_new "));
    ASSERT_TRUE(press("loginChangeSave"));
    ASSERT_TRUE(spinUntil([&] { return account().name == "kira_new"; }));
    EXPECT_EQ(bodyOf(mirrors.last(0))["new_login"], "kira_new");
    EXPECT_TRUE(spinUntil([&] { return notices == QStringList{"Логин изменён"}; }));
    state.setView(nullptr);
}

TEST_F(ProfileAccountActionsTest, LoginHistoryEmptyToastsAndAFullOneOpensTheSheet) {
    signIn();
    QList<LoginHistoryEntry> shown;
    UserProfileScreenHooks hooks;
    hooks.showLoginHistorySheet = [&shown](QQuickItem*, QString name, QList<LoginHistoryEntry> entries) {
        EXPECT_EQ(name, "demo");
        shown = entries;
    };
    auto& state = makeScreen(hooks);
    answer({jsonReply(R"({"status":"success","result":{"items":[7]}})"),
            jsonReply(R"({"status":"success","result":{"items":[3,{"old_login":"a","new_login":"b","changed_at":"5"}]}})")});
    runTask(state.showLoginHistoryFlow("demo", 1));
    EXPECT_EQ(notices, QStringList{"История смены логина пока пуста"});
    EXPECT_TRUE(shown.isEmpty());
    const Json sent = bodyOf(mirrors.last(0));
    EXPECT_EQ(sent["target_user_id"], "1");
    EXPECT_EQ(sent["limit"], "100");
    runTask(state.showLoginHistoryFlow("demo", 1));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title("demo"), "a → b");
    EXPECT_EQ(shown[0].changedAt, 5);
}

class AvatarChangeTest : public ProfileAccountActionsTest {
protected:
    QString writeFile(const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    UserProfileScreenState& screenPicking() {
        UserProfileScreenHooks hooks;
        hooks.pickImage = [this](QQuickItem*) -> Task<std::optional<QString>> {
            ++picks;
            co_return picked;
        };
        return makeScreen(hooks);
    }
    QTemporaryDir dir;
    std::optional<QString> picked;
    int picks = 0;
};

TEST_F(AvatarChangeTest, CancelledPickLeavesTheScreenAsItWas) {
    signIn();
    auto& state = screenPicking();
    runTask(state.changeAvatarFlow());
    EXPECT_EQ(picks, 1);
    EXPECT_FALSE(state.busy());
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_EQ(mirrors.count(0), 0);
}

TEST_F(AvatarChangeTest, RefusedFilesSendNothing) {
    signIn();
    auto& state = screenPicking();
    struct Row {
        const char* name;
        QByteArray bytes;
        const char* notice;
    } rows[] = {
        {"voice.wav", QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16), "Для аватара разрешены только JPG, JPEG, PNG и WEBP"},
        {"big.png", QByteArray(10 * 1024 * 1024 + 1, '\x89'), "Файл аватара больше 10 МБ"},
    };
    for (const Row& row : rows) {
        notices.clear();
        picked = writeFile(row.name, row.bytes);
        runTask(state.changeAvatarFlow());
        EXPECT_EQ(notices, QStringList{QString::fromUtf8(row.notice)}) << row.name;
        EXPECT_FALSE(state.busy());
    }
    EXPECT_EQ(mirrors.count(0), 0);
}

TEST_F(AvatarChangeTest, UploadSendsTheTypeFromTheBytesAndRenewsEveryAvatarAddress) {
    signIn();
    auto& state = screenPicking();
    const QByteArray png = QByteArray::fromHex("89504E470D0A1A0A") + QByteArray(32, 'x');
    picked = writeFile("holiday.jpg", png);
    answer({jsonReply(R"({"result":"ok"})")});  // no status counts as success
    const qint64 before = UserSession::instance().avatarCacheBust();
    const qint64 startMs = clock::nowMs();
    runTask(state.changeAvatarFlow());
    EXPECT_EQ(notices, QStringList{"Аватар сохранён"});
    const Json sent = bodyOf(mirrors.last(0));
    EXPECT_EQ(sent["method"], "setUserAvatar");
    EXPECT_EQ(sent["avatar_filename"], "avatar.png");
    EXPECT_EQ(sent["avatar_base64"], png.toBase64().toStdString());
    const qint64 bust = UserSession::instance().avatarCacheBust();
    EXPECT_GT(bust, before);
    // Milliseconds: a second change within the same second renews the address too.
    EXPECT_GE(bust, startMs);
    EXPECT_LE(bust, clock::nowMs());
    const auto other = siteUrlWithAvatarCacheBust(QStringLiteral("https://cdn.invalid/u/9.jpg?s=1"));
    EXPECT_EQ(other.value_or(""), QStringLiteral("https://cdn.invalid/u/9.jpg?s=1&v=%1").arg(bust));
    auto store = runTask(PreferencesStore::instance());
    EXPECT_EQ(store->getInt("user_avatar_cache_bust"), bust);
    EXPECT_EQ(forcedReloads, 1);

    // A failed upload leaves the counter and does not reload.
    answer({jsonReply(R"({"status":"error","message":"Файл повреждён"})")});
    notices.clear();
    runTask(state.changeAvatarFlow());
    EXPECT_EQ(notices, QStringList{"Файл повреждён"});
    EXPECT_EQ(UserSession::instance().avatarCacheBust(), bust);
    EXPECT_EQ(forcedReloads, 1);
}

}  // namespace
}  // namespace quorvinel
