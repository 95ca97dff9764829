// Routing clicked desktop toasts, on fakes of every target.

#include "core/api/api_failure_texts.h"
#include "core/errors.h"
#include "core/external_url_launcher.h"
#include "core/service_reset.h"
#include "shell/root/root_notification_router.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::runTask;

class RootNotificationClickTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        RootClickServices s;
        s.isShown = [this] { return shown; };
        s.signedIn = [this] { return signedIn; };
        s.userId = [] { return qint64(1); };
        s.showAppWindow = [this]() -> Task<void> {
            record("window");
            co_return;
        };
        s.showGuestSignInSheet = [this]() -> Task<void> {
            record("sheet");
            signedIn = signInFromSheet;
            if (disposeInSheet) shown = false;
            co_return;
        };
        s.openMessagesTab = [this]() -> Task<void> {
            record("messages");
            co_return;
        };
        s.getPmDialogs = [this](int limit, int start, qint64) -> Task<QList<PmDialog>> {
            record(QStringLiteral("dialogs %1/%2").arg(limit).arg(start));
            if (failLookup) throw MessageException(QStringLiteral("нет связи"));
            PmDialog dialog;
            dialog.peerId = 5;
            dialog.peerName = QStringLiteral("  Аня  ");
            dialog.avatar = QStringLiteral("https://img.invalid/a.png");
            dialog.unread = 3;
            PmDialog blank;
            blank.peerId = 6;
            blank.peerName = QStringLiteral("   ");
            co_return QList<PmDialog>{dialog, blank};
        };
        s.getGroupChats = [this](int limit, int start, qint64) -> Task<QList<GroupChat>> {
            record(QStringLiteral("chats %1/%2").arg(limit).arg(start));
            GroupChat chat;
            chat.id = 40;
            chat.title = QStringLiteral("Клуб");
            co_return QList<GroupChat>{chat};
        };
        s.pushPage = [this](QString name, QString title, QVariantMap properties) -> Task<void> {
            record(QStringLiteral("page %1 \"%2\"").arg(name, title));
            pages.append(properties);
            if (disposeOnPage) shown = false;
            co_return;
        };
        s.refreshPmUnread = [this]() -> Task<void> {
            record("unread");
            co_return;
        };
        s.getUserPostDetails = [this](qint64, qint64 postId) -> Task<UserPost> {
            record(QStringLiteral("post %1").arg(postId));
            if (postId == 404) throw MessageException(QStringLiteral("Сервер не вернул пост"));
            UserPost post;
            post.id = postId;
            post.title = QStringLiteral("Пост");
            co_return post;
        };
        s.fetchAnimeById = [this](qint64 id) -> Task<std::optional<AnimeDetails>> {
            record(QStringLiteral("fetch %1").arg(id));
            if (id == 500) throw MessageException(QStringLiteral("сервер молчит"));
            if (id == 1999) co_return std::nullopt;
            co_return AnimeDetails::fromJson(Json{{"id", id}, {"title", "Тайтл"}});
        };
        s.pushTitle = [this](AnimeDetails title) -> Task<void> {
            record(QStringLiteral("title %1").arg(title.id()));
            co_return;
        };
        s.toastNotice = [this](qint64 id) -> std::optional<Json> {
            const auto found = notices.find(id);
            if (found == notices.end()) return std::nullopt;
            return found->second;
        };
        s.openNoticeTarget = [this](Json notice) -> Task<void> {
            record(QStringLiteral("notice target %1").arg(notice.value("id", 0)));
            co_return;
        };
        s.showToast = [this](QString text) { record("toast " + text); };
        s.reportError = [this](std::exception_ptr, QString context) { record("error " + context); };
        router = std::make_unique<RootNotificationRouter>(std::move(s));
    }
    void TearDown() override { resetServicesForTesting(); }

    void record(const QString& event) { events.append(event); }
    QStringList click(const QString& payload) {
        events.clear();
        runTask(router->handleClick(payload));
        return events;
    }

    std::unique_ptr<RootNotificationRouter> router;
    QStringList events;
    QList<QVariantMap> pages;
    std::map<qint64, Json> notices;
    bool shown = true;
    bool signedIn = true;
    bool signInFromSheet = false;
    bool disposeInSheet = false;
    bool failLookup = false;
    bool disposeOnPage = false;
};

TEST(ToastPayloadTest, TheGrammar) {
    const struct {
        const char* payload;
        ToastPayload parsed;
    } rows[] = {
        {"pm:5", {"pm", 5, 0}},
        {" PM : 5", {"pm", 5, 0}},
        {"pm:", {"pm", 0, 0}},
        {"chat:x", {"chat", 0, 0}},
        {"tournament:7", {"tournament", 7, 0}},
        {"Tournament_Round: 7 : 3", {"tournament_round", 7, 3}},
        {"anime:12:extra:more", {"anime", 12, 0}},
        {"   ", {"", 0, 0}},
        {"notice", {"notice", 0, 0}},
        {"pm:99999999999999999999", {"pm", 0, 0}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ToastPayload::parse(QString::fromUtf8(row.payload)), row.parsed) << row.payload;
    }
}

TEST_F(RootNotificationClickTest, EachKindGoesToItsRoute) {
    notices[31] = Json{{"id", 31}, {"type", "admin_info"}, {"material_type", "news"}, {"material_id", 7}};
    notices[32] = Json{{"id", 32}, {"type", "tournament_round"}, {"payload", {{"tournament_id", 9001}, {"round_no", 2}}}};
    notices[33] = Json{{"id", 33}, {"type", "new_episode"}, {"payload", {{"post_id", 1003}}}};
    notices[34] = Json{{"id", 34}, {"type", "evening_open"}, {"payload", {{"chat_id", 77}}}};
    notices[35] = Json{{"id", 35}, {"type", "evening_open"}};
    const struct {
        const char* payload;
        QStringList events;
    } rows[] = {
        {"pm:5", {"window", "dialogs 200/0", "page pmDialogScreen \"Аня\"", "unread"}},
        {" PM : 5", {"window", "dialogs 200/0", "page pmDialogScreen \"Аня\"", "unread"}},
        {"pm:6", {"window", "dialogs 200/0", "page pmDialogScreen \"Пользователь\"", "unread"}},
        {"pm:", {"window", "messages"}},
        {"pm:abc", {"window", "messages"}},
        {"chat:40", {"window", "chats 200/0", "page groupChatScreen \"Клуб\"", "unread"}},
        {"group_chat:41", {"window", "chats 200/0", "page groupChatScreen \"Групповой чат\"", "unread"}},
        {"chat:x", {"window", "messages"}},
        {"post:501", {"window", "post 501", "page userPostScreen \"Пост\""}},
        {"user_post:0", {"window"}},
        {"anime:1003", {"window", "fetch 1003", "title 1003"}},
        {"new_episode:1003", {"window", "fetch 1003", "title 1003"}},
        {"news:1003", {"window", "fetch 1003", "title 1003"}},
        {"anime_release:0", {"window", "toast Не удалось определить аниме для оповещения"}},
        {"anime:1999", {"window", "fetch 1999", "toast Аниме из оповещения пока недоступно"}},
        {"tournament:7", {"window", "page tournamentsScreen \"Турниры\""}},
        {"tournament:0:3", {"window"}},
        {"notice:31", {"window", "notice target 31"}},
        {"notice:32", {"window", "page tournamentsScreen \"Турниры\""}},
        {"notice:33", {"window", "fetch 1003", "title 1003"}},
        {"notice:34", {"window", "chats 200/0", "page groupChatScreen \"Групповой чат\"", "unread"}},
        {"notice:35", {"window", "notice target 35"}},
        {"notice:99", {"window", "messages"}},
        {"weather:1", {"window", "messages"}},
        {":5", {"window", "messages"}},
        {"   ", {}},
        {"", {}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(click(QString::fromUtf8(row.payload)), row.events) << row.payload;
    }
}

TEST_F(RootNotificationClickTest, PagesGetTheRowOrTheDefaults) {
    click("pm:5");
    click("pm:8");
    click("tournament_round:7:3");
    ASSERT_EQ(pages.size(), 3);
    // The screen's own property names: another name would open it without its avatar.
    EXPECT_EQ(pages[0].value("peerAvatarUrl").toString(), "https://img.invalid/a.png");
    EXPECT_EQ(pages[0].value("unreadCount").toLongLong(), 3);
    EXPECT_EQ(pages[1].value("peerName").toString(), "Пользователь") << "not among the first 200";
    EXPECT_EQ(pages[1].value("unreadCount").toLongLong(), 0);
    EXPECT_EQ(pages[2].value("initialTournamentId").toLongLong(), 7);
    EXPECT_EQ(pages[2].value("initialRoundNo").toLongLong(), 3);
    EXPECT_TRUE(pages[2].value("standalone").toBool());

    failLookup = true;
    EXPECT_EQ(click("pm:5"), (QStringList{"window", "dialogs 200/0", "page pmDialogScreen \"Пользователь\"", "unread"}))
        << "a failed lookup still opens the dialog";
}

TEST_F(RootNotificationClickTest, FailuresAreLoggedWithThePayloadAndToldOnce) {
    EXPECT_EQ(click(" post:404 "),
              (QStringList{"window", "post 404", "error LegacyRootScreen._handleDesktopNotificationClick(post:404)",
                           "toast " + apiErrorMessage(std::make_exception_ptr(MessageException(
                                                          QStringLiteral("Сервер не вернул пост"))),
                                                      QStringLiteral("открыть уведомление"))}));
    // The title route tells its own failure.
    const QStringList title = click("anime:500");
    ASSERT_EQ(title.size(), 3);
    EXPECT_TRUE(title[2].startsWith("toast ")) << title.join('|').toStdString();
    EXPECT_TRUE(title[2].contains("сервер молчит")) << title.join('|').toStdString();
}

TEST_F(RootNotificationClickTest, AGuestSignsInFirstOrTheClickEnds) {
    signedIn = false;
    EXPECT_EQ(click("pm:5"), (QStringList{"window", "sheet"})) << "closed without signing in";
    signInFromSheet = true;
    EXPECT_EQ(click("pm:5"), (QStringList{"window", "sheet", "dialogs 200/0", "page pmDialogScreen \"Аня\"", "unread"}));
    signedIn = false;
    disposeInSheet = true;
    EXPECT_EQ(click("pm:5"), (QStringList{"window", "sheet"})) << "the root went while the sheet was open";
}

TEST_F(RootNotificationClickTest, AHiddenRootStopsAfterTheWindow) {
    shown = false;
    EXPECT_EQ(click("pm:5"), QStringList{"window"});
}

TEST_F(RootNotificationClickTest, PendingClicksRunInOrderAndStopWhenTheRootGoes) {
    events.clear();
    runTask(router->handlePendingClicks({"anime:1003", "weather", "pm:5"}));
    EXPECT_EQ(events, (QStringList{"window", "fetch 1003", "title 1003", "window", "messages", "window",
                                   "dialogs 200/0", "page pmDialogScreen \"Аня\"", "unread"}));

    // The root is disposed while the first click's page is open.
    router->keepPendingClicks({"tournament:7", "pm:5"});
    const QStringList kept = router->takeKeptClicks();
    EXPECT_EQ(kept, (QStringList{"tournament:7", "pm:5"}));
    EXPECT_TRUE(router->takeKeptClicks().isEmpty()) << "handed over once";
    disposeOnPage = true;
    events.clear();
    runTask(router->handlePendingClicks(kept));
    EXPECT_EQ(events, (QStringList{"window", "page tournamentsScreen \"Турниры\""}));
}

TEST(OutsideLinksTest, OnlyWebMailAndPhoneLinksLeaveTheApp) {
    QList<QUrl> opened;
    setExternalUrlLauncherForTesting([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    const struct {
        const char* link;
        bool leaves;
    } rows[] = {
        {"https://t.invalid/quorvinel", true}, {"HTTP://site.invalid/info-1.html", true}, {"mailto:help@site.invalid", true},
        {"tel:+70000000000", true},           {"https:///nohost", false},               {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},       {"data:text/html,x", false},              {"ftp://files.invalid/a", false},
        {"smb://share.invalid/x", false},
    };
    for (const auto& row : rows) {
        opened.clear();
        EXPECT_EQ(runTask(openExternalUrl(QUrl(QString::fromUtf8(row.link)))), row.leaves) << row.link;
        EXPECT_EQ(opened.size(), row.leaves ? 1 : 0) << row.link;
    }
    setExternalUrlLauncherForTesting({});
}

}  // namespace
}  // namespace quorvinel
