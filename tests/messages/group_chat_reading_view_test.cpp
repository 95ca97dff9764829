// The reading views of a group chat offscreen: the pinned bar with three
// pins and its list, the message menu popup beside its bubble, the jump
// button of a history window, the restrict sheet and the forward picker;
// named screenshots of the bar and the popup.

#include "../core/messages/conversation_test_support.h"
#include "core/messages/conversations_store.h"
#include "core/messages/open_conversations.h"
#include "core/settings/app_theme_controller.h"
#include "core/ui/app_colors.h"
#include "group_chat_fake_server.h"
#include "message_menu_pick.h"
#include "messages/group_chat/forward_target_picker_state.h"
#include "core/posts/external_link_opener.h"
#include "messages/shared/chat_links.h"
#include "support/mouse_clicks.h"
#include "support/qml_test_loader.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>

#include <vector>

using namespace quorvinel;
using test::FakeGroupChatServer;
using test::spinUntil;

namespace {

class GroupChatReadingViewTest : public test::SignedInStoreTest {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        SignedInStoreTest::SetUp();
        OpenConversations::resetForTesting();
        ConversationsStore::instance().resetForTesting();
        ConversationFetchers fetchers;
        fetchers.groupChats = [](int, int, qint64) -> Task<QList<GroupChat>> { co_return QList<GroupChat>{}; };
        ConversationsStore::instance().setFetchersForTesting(fetchers);
        server.count = 40;
        server.record.myRole = 1;
        server.pinList = {Json{{"msg_id", 38}, {"text", "Сбор в субботу у метро"}, {"user_name", "newnick"}},
                          Json{{"msg_id", 30}, {"text", "Правила беседы"}, {"user_name", "demo"}},
                          Json{{"msg_id", 2}, {"text", "Первое"}, {"user_name", "newnick"}}};
        GroupChatScreenApi api = server.api();
        api.messages = [this, base = api.messages](qint64 chat, int limit, bool markRead, qint64 user,
                                                   qint64 before) -> Task<GroupChatMessagePage> {
            GroupChatMessagePage page = co_await base(chat, limit, markRead, user, before);
            const QDateTime now = QDateTime::currentDateTime();
            for (GroupChatMessage& m : page.messages) {
                m.date = now.addSecs(-(server.count - m.id + 1) * 60);
                if (texts.count(m.id)) m.text = texts.at(m.id);
            }
            co_return page;
        };
        api.userName = [](qint64 id) -> Task<QString> { co_return QStringLiteral("user%1").arg(id); };
        api.blockMember = [this](qint64, qint64 target, bool, bool, qint64, qint64) -> Task<void> {
            restricted.push_back(target);
            co_return;
        };
        GroupChatScreenState::setApiForTesting(api);
        GroupChatScreenHooks::instance() = {};
        ForwardTargetLoaders loaders;
        loaders.dialogs = [](int, int, qint64) -> Task<QList<PmDialog>> {
            PmDialog d;
            d.peerId = 2;
            d.peerName = QStringLiteral("newnick");
            d.lastText = QStringLiteral("до встречи");
            co_return QList<PmDialog>{d};
        };
        loaders.chats = [this](int, int, qint64) -> Task<QList<GroupChat>> {
            GroupChat c = server.record;
            c.membersCount = 12;
            co_return QList<GroupChat>{c};
        };
        ForwardTargetPickerState::setLoadersForTesting(loaders);
        AppThemeController::instance().setDark(true);
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override {
        screen.reset();
        GroupChatScreenState::setApiForTesting({});
        ForwardTargetPickerState::setLoadersForTesting({});
        ConversationsStore::instance().resetForTesting();
        SignedInStoreTest::TearDown();
    }
    void open(QSize size = {1100, 760}) {
        window.resize(size);
        window.show();
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/GroupChats/GroupChatScreen.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        screen.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{"chatId", 40}, {"title", QStringLiteral("Клуб любителей меха")}})));
        ASSERT_TRUE(screen) << component.errorString().toStdString();
        screen->setParentItem(window.contentItem());
        screen->setSize(QSizeF(size));
        state = screen->findChild<GroupChatScreenState*>(QStringLiteral("groupChatScreenState"));
        ASSERT_TRUE(state);
    }
    QQuickItem* item(const QString& name) { return test::findItem(window.contentItem(), name); }
    bool shown(const QString& name) {
        QQuickItem* found = item(name);
        return found && found->isVisible();
    }
    QString warnings() const { return loader.warnings().join(QLatin1Char('\n')); }

    test::TempAppData appData;
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> screen;
    GroupChatScreenState* state = nullptr;
    FakeGroupChatServer server;
    std::vector<qint64> restricted;  // the members restricted, in order
    std::map<qint64, QString> texts;  // messages whose text is not the server's usual
};

TEST_F(GroupChatReadingViewTest, PinnedBarAndTheMenuPopupBesideItsBubble) {
    server.pinList[2]["user_name"] = std::string(200, 'w');
    open();
    ASSERT_TRUE(spinUntil([&] { return !state->loading() && shown(QStringLiteral("groupChatPinnedBar")); }));
    ASSERT_TRUE(spinUntil([&] { return shown(QStringLiteral("groupChatBubble_39")); }));
    // The menus, the sheets and the emoji cells wait for their first asking.
    for (const char* name : {"groupChatPinsSheet", "chat-message-context-menu-panel", "groupChatMessageActionSheet",
                             "restrictMemberSheet", "forwardCommentDialog"}) {
        EXPECT_FALSE(screen->findChild<QObject*>(QString::fromLatin1(name))) << name;
    }
    EXPECT_FALSE(item(QStringLiteral("groupChatEmoji0")));
    EXPECT_EQ(item(QStringLiteral("groupChatPinnedBarText"))->property("text").toString(),
              u"Закреплено: newnick: Сбор в субботу у метро  ·  3");
    test::saveViewShot(window, QStringLiteral("group_chat_pinned_bar"));

    // Three pins: a tap opens their list, each row with its unpin button.
    state->tapPinnedBar();
    ASSERT_TRUE(spinUntil([&] { return shown(QStringLiteral("groupChatPinRow_2")); }));
    EXPECT_TRUE(shown(QStringLiteral("groupChatUnpin_0")));
    // A long author name stays on its line, before the unpin button.
    QQuickItem* longTitle = test::findItem(item(QStringLiteral("groupChatPinRow_2")), QStringLiteral("groupChatPinRowTitle"));
    QQuickItem* unpin = item(QStringLiteral("groupChatUnpin_2"));
    ASSERT_TRUE(longTitle && unpin);
    EXPECT_LE(longTitle->mapToScene(QPointF(longTitle->width(), 0)).x(), unpin->mapToScene(QPointF(0, 0)).x());
    QObject* pinsSheet = screen->findChild<QObject*>(QStringLiteral("groupChatPinsSheet"));
    ASSERT_TRUE(pinsSheet);
    QMetaObject::invokeMethod(pinsSheet, "close");
    ASSERT_TRUE(spinUntil([&] { return !pinsSheet->property("visible").toBool(); }));

    // The popup stands beside the bubble, not at the pointer.
    QQuickItem* frame = test::findItem(item(QStringLiteral("groupChatBubble_39")), QStringLiteral("groupChatBubbleFrame"));
    ASSERT_TRUE(frame);
    const QRectF bubble = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
    state->openMessageMenu(39, true, bubble);
    ASSERT_TRUE(spinUntil([&] { return shown(QStringLiteral("messageMenuEntry_pin")); }));
    // The shot waits for the fade-in to end.
    QObject* popup = screen->findChild<QObject*>(QStringLiteral("chat-message-context-menu-panel"));
    ASSERT_TRUE(popup);
    ASSERT_TRUE(spinUntil([&] { return popup->property("opened").toBool(); }));
    QQuickItem* reply = item(QStringLiteral("messageMenuEntry_reply"));
    ASSERT_TRUE(reply);
    const QRectF row = reply->mapRectToScene(QRectF(0, 0, reply->width(), reply->height()));
    EXPECT_GE(row.width(), 236);
    EXPECT_TRUE(row.left() >= bubble.right() + 7 || row.right() <= bubble.left() - 7)
        << row.left() << " " << bubble.left() << " " << bubble.right();
    EXPECT_TRUE(shown(QStringLiteral("messageMenuEntry_block_user")));
    EXPECT_FALSE(item(QStringLiteral("messageMenuEntry_make_mod")));
    test::saveViewShot(window, QStringLiteral("group_chat_message_menu_popup"));
    EXPECT_EQ(warnings(), QString());
}

// The panel and the sheet are made once each and opened for one message
// after another: a pick answers for the message its menu last opened for.
TEST_F(GroupChatReadingViewTest, AMessageMenuAnswersForTheMessageItLastOpenedFor) {
    open();
    ASSERT_TRUE(spinUntil([&] { return !state->loading() && shown(QStringLiteral("groupChatBubble_39")); }));
    for (const bool popup : {true, false}) {
        const QString name = popup ? QStringLiteral("chat-message-context-menu-panel")
                                   : QStringLiteral("groupChatMessageActionSheet");
        for (const qint64 id : {39, 38}) {
            state->openMessageMenu(double(id), popup, QRectF(100, 100, 10, 10));
            ASSERT_NO_FATAL_FAILURE(test::expectReplyPickedFor(*screen, name, *state, id));
        }
        EXPECT_EQ(screen->findChildren<QObject*>(name).size(), 1) << name.toStdString();
    }
    EXPECT_EQ(warnings(), QString());
}

// A hold on a link opens that link's menu alone, in the message's text and
// in a forwarded message's header; its release opens nothing, a later click
// opens the link, and a hold beside the text opens the message's sheet alone.
TEST_F(GroupChatReadingViewTest, AHoldOpensOneMenu) {
    texts[39] = QStringLiteral("смотри https://example.org/page тут");
    texts[38] = QStringLiteral("от меня\n<<<FWD>>>\nсмотри https://example.org/page тут");
    int linkMenus = 0;
    setChatLinkMenuPromptForTesting([&](QQuickItem*, QString, QString address, bool) -> Task<std::optional<ChatUrlAction>> {
        EXPECT_EQ(address, QStringLiteral("https://example.org/page"));
        ++linkMenus;
        co_return std::nullopt;
    });
    int linkOpens = 0;
    setExternalLinkWarningPromptForTesting([&](QQuickItem*, QString) -> Task<ExternalLinkWarningChoice> {
        ++linkOpens;
        co_return ExternalLinkWarningChoice{};
    });
    open();
    ASSERT_TRUE(spinUntil([&] { return !state->loading() && shown(QStringLiteral("groupChatBubble_39")); }));
    int messageMenus = 0;
    QObject::connect(state, &GroupChatScreenState::messageMenuRequested, [&] { ++messageMenus; });
    // The handlers' own hold timers, real ones, made short.
    const int interval = QGuiApplication::styleHints()->mousePressAndHoldInterval();
    QGuiApplication::styleHints()->setMousePressAndHoldInterval(40);
    const auto hold = [&](QPointF at, const std::function<bool()>& opened) {
        QMouseEvent press(QEvent::MouseButtonPress, at, at, window.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QGuiApplication::sendEvent(&window, &press);
        const bool done = spinUntil(opened);
        // Whatever else would take the hold has had its time too.
        test::spinFor(std::chrono::milliseconds(120));
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, window.mapToGlobal(at), Qt::LeftButton, {}, {});
        QGuiApplication::sendEvent(&window, &release);
        test::spinFor(std::chrono::milliseconds(20));
        return done;
    };
    struct Case {
        const char* bubble;
        const char* text;
    };
    for (const Case& c : {Case{"groupChatBubble_39", "groupChatBubbleText"},
                          Case{"groupChatBubble_38", "groupChatForwardText"}}) {
        SCOPED_TRACE(c.text);
        linkMenus = linkOpens = messageMenus = 0;
        QQuickItem* bubble = item(QString::fromLatin1(c.bubble));
        ASSERT_TRUE(bubble);
        QQuickItem* text = test::findItem(bubble, QString::fromLatin1(c.text));
        ASSERT_TRUE(text);
        // The link's place in the text.
        QPointF onLink(-1, -1);
        for (qreal y = 2; y < text->height() && onLink.x() < 0; y += 4) {
            for (qreal x = 1; x < text->width() && onLink.x() < 0; x += 2) {
                QString link;
                QMetaObject::invokeMethod(text, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, x), Q_ARG(qreal, y));
                if (!link.isEmpty()) onLink = QPointF(x + 4, y);
            }
        }
        ASSERT_GE(onLink.x(), 0) << "no link in the text";
        EXPECT_TRUE(hold(text->mapToScene(onLink), [&] { return linkMenus > 0; }));
        EXPECT_EQ(linkMenus, 1);
        EXPECT_EQ(messageMenus, 0) << "the message's sheet opened over the link's menu";
        EXPECT_EQ(linkOpens, 0) << "the release of the hold also opened the link";
        // A click on the link after the hold opens it.
        test::clickAt(window, text->mapToScene(onLink));
        EXPECT_TRUE(spinUntil([&] { return linkOpens == 1; }));
        // Beside the text, on the bubble's own ground: the message's sheet alone.
        QQuickItem* frame = test::findItem(bubble, QStringLiteral("groupChatBubbleFrame"));
        ASSERT_TRUE(frame);
        EXPECT_TRUE(hold(frame->mapToScene(QPointF(frame->width() - 4, frame->height() - 4)), [&] { return messageMenus > 0; }));
        EXPECT_EQ(messageMenus, 1);
        EXPECT_EQ(linkMenus, 1);
        // The sheet goes again before the next case.
        QObject* sheet = screen->findChild<QObject*>(QStringLiteral("groupChatMessageActionSheet"));
        ASSERT_TRUE(sheet);
        QMetaObject::invokeMethod(sheet, "close");
        ASSERT_TRUE(spinUntil([&] { return !sheet->property("visible").toBool(); }));
    }
    setExternalLinkWarningPromptForTesting({});
    QGuiApplication::styleHints()->setMousePressAndHoldInterval(interval);
    setChatLinkMenuPromptForTesting({});
    EXPECT_EQ(warnings(), QString());
}

// A secondary click opens the message's panel; a click outside it closes it
// and reaches nothing under it (the pinned bar would open its list).
TEST_F(GroupChatReadingViewTest, AClickOutsideTheMessageMenuOnlyClosesIt) {
    open();
    ASSERT_TRUE(spinUntil([&] { return !state->loading() && shown(QStringLiteral("groupChatPinnedBar")); }));
    ASSERT_TRUE(spinUntil([&] { return shown(QStringLiteral("groupChatBubble_39")); }));
    QQuickItem* frame = test::findItem(item(QStringLiteral("groupChatBubble_39")), QStringLiteral("groupChatBubbleFrame"));
    ASSERT_TRUE(frame);
    const QPoint onBubble = frame->mapToScene(QPointF(frame->width() / 2, frame->height() / 2)).toPoint();
    QTest::mouseClick(&window, Qt::RightButton, {}, onBubble);
    QObject* popup = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        popup = screen->findChild<QObject*>(QStringLiteral("chat-message-context-menu-panel"));
        return popup && popup->property("opened").toBool();
    }));
    QQuickItem* bar = item(QStringLiteral("groupChatPinnedBar"));
    const QPoint onBar = bar->mapToScene(QPointF(bar->width() / 2, bar->height() / 2)).toPoint();
    QTest::mouseClick(&window, Qt::LeftButton, {}, onBar);
    ASSERT_TRUE(spinUntil([&] { return !popup->property("visible").toBool(); }));
    test::spinFor(std::chrono::milliseconds(100));
    QObject* pins = screen->findChild<QObject*>(QStringLiteral("groupChatPinsSheet"));
    EXPECT_FALSE(pins && pins->property("visible").toBool()) << "the click outside the menu opened the pinned list";
    // The next click on the bar is the bar's.
    QTest::mouseClick(&window, Qt::LeftButton, {}, onBar);
    ASSERT_TRUE(spinUntil([&] {
        pins = screen->findChild<QObject*>(QStringLiteral("groupChatPinsSheet"));
        return pins && pins->property("visible").toBool();
    }));
    EXPECT_EQ(warnings(), QString());
}

TEST_F(GroupChatReadingViewTest, JumpButtonRestrictSheetAndForwardPicker) {
    open();
    ASSERT_TRUE(spinUntil([&] { return !state->loading() && shown(QStringLiteral("groupChatBubble_39")); }));
    EXPECT_FALSE(shown(QStringLiteral("groupChatJumpToNewest")));
    state->jumpToMessage(5);
    ASSERT_TRUE(spinUntil([&] { return state->historyWindow && shown(QStringLiteral("groupChatJumpToNewest")); }));
    EXPECT_EQ(item(QStringLiteral("groupChatJumpLabel"))->property("text").toString(), u"К новым");
    ASSERT_TRUE(spinUntil([&] { return state->highlightedMessageId == 5; }));

    // The sheet made at the first asking answers the chat: an option picked
    // restricts the member, and the chat loads again at its newest.
    state->chooseMessageAction(6, QStringLiteral("block_user"));
    ASSERT_TRUE(spinUntil([&] { return shown(QStringLiteral("restrictOption_4")); }));
    EXPECT_EQ(item(QStringLiteral("restrictMemberTitle"))->property("text").toString(), u"Ограничить newnick");
    test::click(window, item(QStringLiteral("restrictOption_0")));
    ASSERT_TRUE(spinUntil([&] { return !restricted.empty(); }));
    EXPECT_EQ(restricted, std::vector<qint64>{server.otherUserId});
    ASSERT_TRUE(spinUntil([&] { return !state->loading() && shown(QStringLiteral("groupChatBubble_39")); }));

    state->chooseMessageAction(39, QStringLiteral("forward"));
    ASSERT_TRUE(spinUntil([&] { return shown(QStringLiteral("forwardTarget_group_40")); }));
    EXPECT_TRUE(shown(QStringLiteral("forwardTarget_pm_2")));
    EXPECT_TRUE(shown(QStringLiteral("forwardTarget_pm_1"))) << "the saved messages";
    EXPECT_TRUE(shown(QStringLiteral("forwardPickerDialogsHeader")));
    test::saveViewShot(window, QStringLiteral("group_chat_forward_picker"));
    state->answerForwardTarget({{"group", true}, {"id", 40}, {"title", QStringLiteral("Клуб")}});
    ASSERT_TRUE(spinUntil([&] { return shown(QStringLiteral("forwardCommentField")); }));
    // The comment grows to four lines, then scrolls inside.
    QQuickItem* comment = item(QStringLiteral("forwardCommentField"));
    QQuickItem* box = item(QStringLiteral("forwardCommentBox"));
    ASSERT_TRUE(comment && box);
    const double oneLine = comment->implicitHeight();
    comment->setProperty("text", QStringLiteral("1\n2\n3\n4"));
    ASSERT_TRUE(spinUntil([&] { return comment->implicitHeight() > oneLine + 20; }));
    ASSERT_TRUE(spinUntil([&] { return std::abs(box->height() - comment->implicitHeight()) < 0.5; }))
        << "four lines shown whole: " << box->height() << " of " << comment->implicitHeight();
    const double fourLines = box->height();
    comment->setProperty("text", QStringLiteral("1\n2\n3\n4\n5\n6\n7"));
    ASSERT_TRUE(spinUntil([&] { return comment->implicitHeight() > fourLines + 1; }));
    EXPECT_NEAR(box->height(), fourLines, 0.5) << "a fifth line scrolls inside";
    state->answerForwardComment(QVariant());
    EXPECT_EQ(warnings(), QString());
}

// Both menus tint a destructive row's label as well as its icon, and the
// panel keeps its round corners when its last row lights up under the
// pointer: what is drawn there is what lay beneath before.
TEST_F(GroupChatReadingViewTest, TheMessageMenusTintDestructiveRowsAndThePanelStaysRound) {
    open();
    ASSERT_TRUE(spinUntil([&] { return !state->loading() && shown(QStringLiteral("groupChatBubble_39")); }));
    // The theme's error ink as the views read it.
    QQmlComponent ink(&loader.engine());
    ink.setData("import QtQuick\nimport Quorvinel.Core.Ui\nQtObject { property color error: AppColors.error }", QUrl());
    std::unique_ptr<QObject> inks(ink.create());
    ASSERT_TRUE(inks) << ink.errorString().toStdString();
    const QColor error = inks->property("error").value<QColor>();
    struct Case {
        bool popup;
        const char* menu;
        const char* entry;
        const char* label;
    };
    for (const Case& c : {Case{true, "chat-message-context-menu-panel", "messageMenuEntry_", "messageMenuEntryLabel"},
                          Case{false, "groupChatMessageActionSheet", "messageSheetEntry_", "messageSheetEntryLabel"}}) {
        SCOPED_TRACE(c.menu);
        state->openMessageMenu(39, c.popup, QRectF(100, 100, 10, 10));
        QObject* menu = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            menu = screen->findChild<QObject*>(QString::fromLatin1(c.menu));
            return menu && menu->property("opened").toBool();
        }));
        const auto labelColour = [&](const char* key) {
            QQuickItem* row = item(QString::fromLatin1(c.entry) + QString::fromLatin1(key));
            QQuickItem* label = row ? test::findItem(row, QString::fromLatin1(c.label)) : nullptr;
            return label ? label->property("color").value<QColor>() : QColor();
        };
        EXPECT_EQ(labelColour("delete").rgba(), error.rgba());
        EXPECT_NE(labelColour("reply").rgba(), error.rgba());
        EXPECT_TRUE(labelColour("reply").isValid());
        QMetaObject::invokeMethod(menu, "close");
        ASSERT_TRUE(spinUntil([&] { return !menu->property("visible").toBool(); }));
    }

    state->openMessageMenu(39, true, QRectF(100, 100, 10, 10));
    QObject* panel = screen->findChild<QObject*>(QStringLiteral("chat-message-context-menu-panel"));
    ASSERT_TRUE(spinUntil([&] { return panel->property("opened").toBool(); }));
    QQuickItem* last = item(QStringLiteral("messageMenuEntry_block_user"));
    ASSERT_TRUE(last);
    const QRectF row = last->mapRectToScene(QRectF(0, 0, last->width(), last->height()));
    // Outside the panel's corner of 18, inside the row's square.
    const QList<QPoint> corners{QPointF(row.right() - 3, row.bottom() - 3).toPoint(),
                                QPointF(row.left() + 3, row.bottom() - 3).toPoint()};
    const QImage before = window.grabWindow();
    last->setProperty("down", true);
    ASSERT_TRUE(spinUntil([&] { return last->property("down").toBool(); }));
    test::spinFor(std::chrono::milliseconds(50));
    const QImage lit = window.grabWindow();
    const qreal ratio = before.devicePixelRatio();
    for (const QPoint& at : corners) {
        const QColor was = before.pixelColor(at * ratio);
        const QColor now = lit.pixelColor(at * ratio);
        EXPECT_LE(std::abs(was.red() - now.red()) + std::abs(was.green() - now.green()) + std::abs(was.blue() - now.blue()), 6)
            << at.x() << "," << at.y() << " " << was.name().toStdString() << " -> " << now.name().toStdString();
    }
    // Inside the row the light shows.
    const QPoint middle = row.center().toPoint();
    EXPECT_NE(before.pixelColor(middle * ratio), lit.pixelColor(middle * ratio));
    last->setProperty("down", false);
    EXPECT_EQ(warnings(), QString());
}

// The sheet pulled down by its ground goes without running anything.
TEST_F(GroupChatReadingViewTest, TheMessageSheetPulledDownClosesWithoutAChoice) {
    open();
    ASSERT_TRUE(spinUntil([&] { return !state->loading() && shown(QStringLiteral("groupChatBubble_39")); }));
    state->openMessageMenu(39, false, QRectF());
    QObject* sheet = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        sheet = screen->findChild<QObject*>(QStringLiteral("groupChatMessageActionSheet"));
        return sheet && sheet->property("opened").toBool();
    }));
    QSignalSpy chosen(sheet, SIGNAL(chosen(QString)));
    ASSERT_TRUE(chosen.isValid());
    // Laid out: its rows grow it once shown.
    qreal height = 0;
    ASSERT_TRUE(spinUntil([&] {
        const qreal now = sheet->property("height").toReal();
        const bool settled = now > 200 && now == height;
        height = now;
        test::spinFor(std::chrono::milliseconds(20));
        return settled;
    }));
    const qreal top = sheet->property("y").toReal();
    // The sheet's top edge, above its reaction picker.
    const QPoint from = QPointF(sheet->property("x").toReal() + sheet->property("width").toReal() / 2, top + 4).toPoint();
    QTest::mousePress(&window, Qt::LeftButton, {}, from);
    int pulled = 0;
    while (pulled < height * 0.7) {
        pulled += 20;
        QTest::mouseMove(&window, from + QPoint(0, pulled), 10);
    }
    EXPECT_GT(sheet->property("y").toReal(), top) << "follows the pointer";
    QTest::mouseRelease(&window, Qt::LeftButton, {}, from + QPoint(0, pulled), 10);
    EXPECT_TRUE(spinUntil([&] { return !sheet->property("visible").toBool(); })) << "the pulled sheet stayed";
    EXPECT_FALSE(state->replyTarget);
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(warnings(), QString());
}

// The unread divider's text takes the ink for text on its primary
// container, in both themes.
TEST_F(GroupChatReadingViewTest, TheUnreadDividerWritesInItsContainersInk) {
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppThemeController::instance().setDark(dark);
        QQmlComponent component(&loader.engine());
        component.setData("import QtQuick\nimport Quorvinel.GroupChats\nUnreadDividerPill {}", QUrl());
        std::unique_ptr<QObject> pill(component.create());
        ASSERT_TRUE(pill) << component.errorString().toStdString();
        QQuickItem* label = test::findItem(qobject_cast<QQuickItem*>(pill.get()), QStringLiteral("UnreadDividerPillLabel"));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->property("color").value<QColor>().rgba(), AppColors::palette().onPrimaryContainer.rgba());
        EXPECT_NE(AppColors::palette().onPrimaryContainer.rgba(), AppColors::palette().onSurface.rgba())
            << "the case tells nothing when both inks are one";
    }
    EXPECT_EQ(warnings(), QString());
}

}  // namespace
