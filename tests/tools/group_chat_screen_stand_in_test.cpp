// The group chat screen against the stand-in's group chats: the seeded chat
// opens under its header, another member's post shows within one tick, and
// the chat switches (no access, 503, closed evening chat, rotating session
// keys, pins without a key) end where they should.

#include "core/messages/open_conversations.h"
#include "group_chat_replies.h"
#include "messages/group_chat/group_chat_load_rules.h"
#include "messages/group_chat/group_chat_screen_state.h"
#include "stand_in_client_test.h"
#include "support/fake_clock.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <QFile>
#include <QPropertyAnimation>
#include <QQmlComponent>
#include <QTemporaryDir>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::spinUntil;

class GroupChatScreenStandInTest : public test::StandInClientTest {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        StandInClientTest::SetUp();
        service.groupChats().reset();
        UserAccount account;
        account.id = 1;
        account.name = QStringLiteral("demo");
        account.userHash = QStringLiteral("stand-in-session-1");
        ASSERT_TRUE(test::runTask(UserSession::instance().save(account)));
        OpenConversations::resetForTesting();
        GroupChatScreenHooks::instance() = {};
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override {
        screen.reset();
        GroupChatScreenHooks::instance() = {};
        StandInClientTest::TearDown();
    }
    void open(double chatId, const QString& title) {
        window.resize(1280, 820);
        window.show();
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/GroupChats/GroupChatScreen.qml")));
        screen.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"chatId", chatId}, {"title", title}})));
        ASSERT_TRUE(screen) << component.errorString().toStdString();
        screen->setParentItem(window.contentItem());
        screen->setSize(QSizeF(1280, 820));
        state = screen->findChild<GroupChatScreenState*>(QStringLiteral("groupChatScreenState"));
        ASSERT_TRUE(state);
    }
    QQuickItem* item(const char* name) { return test::findItem(window.contentItem(), QString::fromLatin1(name)); }
    bool shown(const char* name) {
        QQuickItem* found = item(name);
        return found && found->isVisible();
    }
    QString text(const char* name) {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QString();
    }
    QString warnings() const { return loader.warnings().join(QLatin1Char('\n')); }

    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> screen;
    GroupChatScreenState* state = nullptr;
};

TEST_F(GroupChatScreenStandInTest, ShowsTheSeededChatAndAnotherMembersPost) {
    // The tick on a clock of the test's own; the wall time stays current,
    // so the signed requests are fresh.
    test::FakeClock clock(QDateTime::currentDateTime());
    open(40, QStringLiteral("Клуб любителей меха"));
    EXPECT_FALSE(shown("groupChatOnline"));  // no record yet
    ASSERT_TRUE(spinUntil([&] { return state->chatLoaded() && !state->loading() && state->pinsLoaded(); }));
    EXPECT_EQ(OpenConversations::openGroupChatId(), 40);
    // 40 unread: the first page grows to cover them, the divider on the
    // oldest unread one.
    EXPECT_EQ(state->list().messages().size(), 40);
    EXPECT_EQ(state->list().unreadDividerMessageId(), 1);
    // The scroll to the oldest unread waits its frames on the screen's clock.
    ASSERT_TRUE(spinUntil([&] {
        clock.advance(20ms);
        return !state->listHiddenWhilePositioning();
    }));
    EXPECT_FALSE(state->followNewest());  // at the oldest unread message
    // The user scrolls down to the newest message.
    // The reveal deadline runs on that clock too, so the scroll to the
    // unread one may still be animating: the user scrolls until it is over.
    // Over once no scroll animation runs on the list: a frame of one still
    // running would take the list back up after the user's scroll. (A
    // stopped one is deleted later, whenever the loop gets to it.)
    const auto scrolling = [&] {
        const auto animations = item("groupChatMessageList")->findChildren<QPropertyAnimation*>();
        return std::count_if(animations.cbegin(), animations.cend(), [](const QPropertyAnimation* a) {
            return a->state() == QAbstractAnimation::Running;
        });
    };
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem* list = item("groupChatMessageList");
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 0), Q_ARG(int, 4));
        clock.advance(20ms);
        return shown("groupChatBubble_40") && state->followNewest() && scrolling() == 0;
    })) << "bubble " << shown("groupChatBubble_40") << ", following " << state->followNewest() << ", scrolls running "
        << scrolling();
    EXPECT_FALSE(state->list().showUnreadDivider());
    EXPECT_EQ(text("groupChatHeaderTitle"), u"Клуб любителей меха");
    EXPECT_EQ(text("groupChatOnline"), u"онлайн: 3");
    EXPECT_TRUE(shown("groupChatSearchButton"));
    EXPECT_TRUE(shown("groupChatManageButton"));
    EXPECT_FALSE(shown("groupChatRulesButton"));
    EXPECT_FALSE(shown("groupChatErrorView"));
    EXPECT_EQ(state->chat()->pinnedMessageId, 5);
    // The seeded system event, reply, forward, photo and recommendation.
    QHash<qint64, QVariantMap> rows;
    for (const QVariant& row : state->property("rows").toList()) rows.insert(qint64(row.toMap()["id"].toDouble()), row.toMap());
    EXPECT_TRUE(rows[34]["isSystem"].toBool());
    EXPECT_TRUE(rows[34]["systemEvent"].toBool());
    EXPECT_EQ(rows[35]["replyId"].toDouble(), 30);
    EXPECT_TRUE(rows[36]["forwarded"].toBool());
    EXPECT_EQ(rows[36]["plainText"].toString(), u"Смотрите, что писали");
    EXPECT_EQ(rows[37]["items"].toList().value(0).toMap()["kind"].toString(), u"image");
    EXPECT_FALSE(rows[38]["hasText"].toBool());
    EXPECT_EQ(rows[38]["items"].toList().value(0).toMap()["titles"].toList().size(), 1);
    test::saveViewShot(window, QStringLiteral("group_chat_screen_seeded"));

    const long long posted = service.groupChats().postAs(40, 2, "Только что вышла новая серия!");
    // The poll's tick on the test's clock; a tick that comes while the last
    // poll is still out (a loaded machine) polls nothing, so the clock keeps going.
    ASSERT_TRUE(spinUntil([&] {
        clock.advance(250ms);
        return !state->list().messages().isEmpty() && state->list().messages()[0].id == posted;
    }));
    EXPECT_EQ(state->list().messages()[0].text, u"Только что вышла новая серия!");
    EXPECT_EQ(warnings(), QString());
}

TEST_F(GroupChatScreenStandInTest, TheRegisteredRailShowsBesideTheChat) {
    QTemporaryDir folder;
    QFile rail(folder.filePath(QStringLiteral("Rail.qml")));
    ASSERT_TRUE(rail.open(QIODevice::WriteOnly));
    rail.write("import QtQuick\nRectangle { objectName: \"testRail\"; property double chatId; property real railWidth;"
               " property bool made: false; property int changes: 0; Component.onCompleted: made = true;"
               " onChatIdChanged: if (made) changes++; onRailWidthChanged: if (made) changes++ }\n");
    rail.close();
    GroupChatScreenHooks::instance().railView = QUrl::fromLocalFile(rail.fileName());
    loader.engine().setIncubationController(window.incubationController());
    open(40, QStringLiteral("Клуб любителей меха"));
    // Not made in the step that makes the chat, but its room is kept.
    EXPECT_EQ(item("testRail"), nullptr);
    EXPECT_DOUBLE_EQ(item("groupChatRail")->width(), 260);
    ASSERT_TRUE(spinUntil([&] { return shown("testRail"); }));
    // Wide landscape: 34 % of 1280, within 188..260.
    EXPECT_DOUBLE_EQ(item("groupChatRail")->width(), 260);
    EXPECT_EQ(item("testRail")->property("chatId").toDouble(), 40);
    EXPECT_EQ(item("testRail")->property("railWidth").toDouble(), 260);
    // Made with both: a rail's rows are made once.
    EXPECT_EQ(item("testRail")->property("changes").toInt(), 0);
    EXPECT_EQ(warnings(), QString());
}

TEST_F(GroupChatScreenStandInTest, NoAccessShowsTheErrorCard) {
    service.setMethodSwitch(QStringLiteral("chat40"), QStringLiteral("no-access"));
    open(40, QStringLiteral("Клуб любителей меха"));
    ASSERT_TRUE(spinUntil([&] { return state->showsErrorView(); }));
    ASSERT_TRUE(spinUntil([&] { return shown("groupChatErrorView"); }));
    EXPECT_EQ(text("groupChatErrorTitle"), u"Нет доступа к беседе");
    EXPECT_EQ(text("groupChatErrorStatus"), u"Не удалось загрузить беседу.");
    EXPECT_TRUE(shown("groupChatErrorRefresh"));
    EXPECT_FALSE(state->retryPending());
    test::saveViewShot(window, QStringLiteral("group_chat_screen_error_card"));

    // Access comes back: "Обновить" loads the chat.
    service.setMethodSwitch(QStringLiteral("chat40"), QStringLiteral("no-access"), false);
    state->refreshManually();
    ASSERT_TRUE(spinUntil([&] { return state->chatLoaded() && !state->showsErrorView(); }));
    EXPECT_EQ(warnings(), QString());
}

TEST_F(GroupChatScreenStandInTest, AServerErrorIsRetried) {
    service.setMethodSwitch(QStringLiteral("chat40"), QStringLiteral("503"));
    open(40, QStringLiteral("Клуб любителей меха"));
    ASSERT_TRUE(spinUntil([&] { return state->loadError().has_value(); }, 30s));
    EXPECT_TRUE(isRecoverableLoadError(*state->loadError())) << state->loadError()->toStdString();
    EXPECT_TRUE(state->retryPending());
    EXPECT_TRUE(state->errorViewActive());
    test::saveViewShot(window, QStringLiteral("group_chat_screen_recovering"));
    service.setMethodSwitch(QStringLiteral("chat40"), QStringLiteral("503"), false);
    ASSERT_TRUE(spinUntil([&] { return state->chatLoaded() && !state->loadError(); }, 30s));
    EXPECT_EQ(warnings(), QString());
}

TEST_F(GroupChatScreenStandInTest, EveningChatSwitches) {
    // Closed: the rules sheet, then the screen leaves; no error.
    service.setMethodSwitch(QStringLiteral("chat41"), QStringLiteral("closed"));
    int sheets = 0;
    GroupChatScreenHooks::instance().showEveningRules = [&](GroupChatScreenState*, GroupChat) -> Task<void> {
        ++sheets;
        co_return;
    };
    open(41, QStringLiteral("Вечерний чатик"));
    bool left = false;
    QObject::connect(state, &GroupChatScreenState::closeRequested, [&] { left = true; });
    ASSERT_TRUE(spinUntil([&] { return left; }));
    EXPECT_EQ(sheets, 1);
    EXPECT_FALSE(state->loadError());
    EXPECT_TRUE(shown("groupChatRulesButton"));

    // A key that changes at every call never settles: two handshakes, then
    // the error.
    service.setMethodSwitch(QStringLiteral("chat41"), QStringLiteral("closed"), false);
    service.setMethodSwitch(QStringLiteral("chat41"), QStringLiteral("rotate-session"));
    open(41, QStringLiteral("Вечерний чатик"));
    ASSERT_TRUE(spinUntil([&] { return state->loadError().has_value(); }));
    EXPECT_EQ(*state->loadError(), GroupChatScreenState::kHandshakeChangedText);
    EXPECT_FALSE(state->retryPending());

    // A steady key loads; pins without a key are dropped.
    service.setMethodSwitch(QStringLiteral("chat41"), QStringLiteral("rotate-session"), false);
    service.setMethodSwitch(QStringLiteral("chat41"), QStringLiteral("pins-without-key"));
    service.groupChats().postAs(41, 2, "Добрый вечер");
    open(41, QStringLiteral("Вечерний чатик"));
    ASSERT_TRUE(spinUntil([&] { return state->chatLoaded() && !state->loading(); }));
    EXPECT_FALSE(state->loadError());
    EXPECT_FALSE(state->sessionKey().isEmpty());
    EXPECT_EQ(state->list().messages().size(), 1);
    EXPECT_FALSE(state->pinsLoaded());
    EXPECT_TRUE(shown("groupChatEveningBadge"));
    EXPECT_EQ(text("groupChatOnline"), u"онлайн: 57");
    EXPECT_EQ(warnings(), QString());
}

}  // namespace
}  // namespace quorvinel
