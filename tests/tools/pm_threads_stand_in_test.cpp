// The personal conversations of the stand-in, held in memory, through the
// client's thread requests.

#include "core/apiclient/api_client.h"
#include "core/errors.h"
#include "core/messages/conversations_store.h"
#include "core/messages/friends_api.h"
#include "core/messages/message_send_support.h"
#include "core/messages/messages_api.h"
#include "core/messages/pm_report_requests.h"
#include "core/messages/pm_search_requests.h"
#include "messages/pm/pm_dialog_screen_state.h"
#include "pm_thread_replies.h"
#include "stand_in_client_test.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <QMetaEnum>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

namespace quorvinel {
namespace {

using test::runTask;

class StandInConversationsTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        StandInClientTest::SetUp();
        service.pmThreads().setClock([this] { return now; });
        service.pmThreads().reset();
        signIn(1, "demo", "stand-in-session-1");
    }
    void signIn(qint64 id, const char* name, const char* hash) {
        UserAccount account;
        account.id = id;
        account.name = QString::fromUtf8(name);
        account.userHash = QString::fromUtf8(hash);
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    // sendPm in its least form, as the outbox will send it.
    static Task<Json> sendPm(qint64 userId, qint64 peerId, const char* text, const char* nonce) {
        Json map = co_await messagesRequestMap("sendPm", userId);
        map["peer_id"] = std::to_string(peerId);
        map["text"] = text;
        map["client_nonce"] = nonce;
        co_return co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось отправить сообщение"));
    }

    long long now = 1765900000;
};

TEST_F(StandInConversationsTest, SeededThreadInPages) {
    const PmThreadPage first = runTask(MessagesApi::getPmThread(2, 20, false, 0, 1));
    ASSERT_EQ(first.items.size(), 20);
    EXPECT_EQ(first.items[0].id, 30);
    EXPECT_EQ(first.hasMore, true);
    EXPECT_EQ(first.nextAfterId, 30);
    int unread = 0;
    for (const PmMessage& m : first.items) unread += !m.isMine && !m.isRead;
    EXPECT_EQ(unread, 20);
    const PmThreadPage older = runTask(MessagesApi::getPmThread(2, 10, false, first.items.last().id, 1));
    ASSERT_EQ(older.items.size(), 10);
    EXPECT_EQ(older.items.last().id, 1);
    EXPECT_EQ(older.hasMore, false);
    EXPECT_TRUE(older.items.last().isMine);
    EXPECT_EQ(runTask(MessagesApi::getPmThreadAround(15, 2, 1)).size(), 20);
    EXPECT_EQ(service.rejectedCount(), 0);
}

TEST_F(StandInConversationsTest, TwoUsersExchangeAMessage) {
    // Reading with mark_read flips the peer's messages to read.
    runTask(MessagesApi::getPmThread(2, 20, true, 0, 1));
    for (const auto& m : service.pmThreads().messages()) EXPECT_TRUE(m.read) << m.id;

    const Json sent = runTask(sendPm(1, 2, "  Привет, newnick  ", "nonce-0001"));
    EXPECT_EQ(sent["id"], 31);
    EXPECT_EQ(sent["text"], "Привет, newnick");
    const Json again = runTask(sendPm(1, 2, "Привет, newnick", "nonce-0001"));
    EXPECT_EQ(again["id"], 31) << "the nonce returns the stored message";
    EXPECT_EQ(service.pmThreads().messages().size(), 31u);

    signIn(2, "newnick", "stand-in-session-2");
    runTask(MessagesApi::setPmTyping(1, true, 2));
    const PmThreadPage newer = runTask(MessagesApi::getPmThreadAfter(30, {29, 30, 99}, false, 1, 2));
    ASSERT_EQ(newer.items.size(), 1);
    EXPECT_EQ(newer.items[0].text, QString::fromUtf8("Привет, newnick"));
    EXPECT_FALSE(newer.items[0].isMine);
    EXPECT_FALSE(newer.items[0].isRead);
    EXPECT_EQ(newer.deletedIds, QList<qint64>{99});
    EXPECT_EQ(newer.nextAfterId, 31);

    // The reply comes back to demo, who sees newnick typing until 6 s pass.
    runTask(sendPm(2, 1, "Привет!", "nonce-0001"));  // the same nonce from another sender is new
    runTask(MessagesApi::setPmTyping(1, true, 2));
    signIn(1, "demo", "stand-in-session-1");
    PmThreadPage back = runTask(MessagesApi::getPmThreadAfter(31, {31}, true, 2, 1));
    ASSERT_EQ(back.items.size(), 1);
    EXPECT_EQ(back.items[0].id, 32);
    EXPECT_TRUE(back.typing.isTyping);
    now += 7;
    back = runTask(MessagesApi::getPmThreadAfter(32, {}, false, 2, 1));
    EXPECT_FALSE(back.typing.isTyping);

    signIn(2, "newnick", "stand-in-session-2");
    const PmThreadPage seen = runTask(MessagesApi::getPmThread(1, 20, false, 0, 2));
    EXPECT_EQ(seen.items[0].id, 32);
    EXPECT_TRUE(seen.items[0].isRead) << "demo read it with mark_read";
    EXPECT_FALSE(seen.items[1].isRead) << "newnick never marked demo's message read";
}

TEST_F(StandInConversationsTest, DeletingAndReacting) {
    const auto idsOf = [](const PmThreadPage& page) {
        QList<qint64> ids;
        for (const auto& m : page.items) ids << m.id;
        return ids;
    };
    const qint64 own = service.pmThreads().messages().front().id;
    ASSERT_EQ(service.pmThreads().messages().front().sender, 1);
    // For all: gone on both sides; the peer's poll lists it deleted.
    runTask(MessagesApi::deletePmMessage(own, true, 1));
    // For me: only the caller stops seeing it.
    runTask(MessagesApi::deletePmMessage(30, false, 1));
    EXPECT_FALSE(idsOf(runTask(MessagesApi::getPmThread(2, 30, false, 0, 1))).contains(30));
    // The peer's message cannot be deleted for all.
    try {
        runTask(MessagesApi::deletePmMessage(29, true, 1));
        ADD_FAILURE() << "deleted the peer's message for all";
    } catch (const std::exception&) {
        EXPECT_EQ(stripExceptionPrefix(std::current_exception()),
                  QString::fromUtf8("Удалить у всех можно только своё сообщение"));
    }
    runTask(MessagesApi::setPmMessageReaction(29, 2, QStringLiteral("fire"), 1));

    signIn(2, "newnick", "stand-in-session-2");
    const QList<qint64> seen = idsOf(runTask(MessagesApi::getPmThread(1, 30, false, 0, 2)));
    EXPECT_TRUE(seen.contains(30));
    EXPECT_FALSE(seen.contains(own));
    EXPECT_EQ(runTask(MessagesApi::getPmThreadAfter(30, {own, 30}, false, 1, 2)).deletedIds, QList<qint64>{own});
    runTask(MessagesApi::setPmMessageReaction(29, 1, QStringLiteral("fire"), 2));
    PmMessage reacted = runTask(MessagesApi::getPmThread(1, 2, false, 0, 2)).items.value(1);
    ASSERT_EQ(reacted.id, 29);
    ASSERT_EQ(reacted.reactions.size(), 1);
    EXPECT_EQ(reacted.reactions[0].count, 2);
    EXPECT_TRUE(reacted.reactions[0].mine);
    EXPECT_EQ(reacted.myReaction, u"fire");

    signIn(1, "demo", "stand-in-session-1");
    runTask(MessagesApi::setPmMessageReaction(29, 2, QString(), 1));
    reacted = runTask(MessagesApi::getPmThread(2, 1, false, 0, 1)).items.value(0);
    ASSERT_EQ(reacted.id, 29);
    ASSERT_EQ(reacted.reactions.size(), 1);
    EXPECT_EQ(reacted.reactions[0].count, 1);
    EXPECT_FALSE(reacted.reactions[0].mine);
    EXPECT_TRUE(reacted.myReaction.isEmpty());
}

TEST_F(StandInConversationsTest, SendsEditsRecommendationsAndFriendship) {
    // The client's send with one file: the file comes back as the block.
    PmSend photo{QStringLiteral("pm-2-a-1"), QStringLiteral("подпись"), 2, QStringLiteral("iVBORw0K"),
                 QStringLiteral("кадр 1.png"), QStringLiteral("image/png")};
    const Json sent = runTask(MessagesApi::sendPm(photo, 1));
    const PmThreadPage page = runTask(MessagesApi::getPmThread(2, 1, false, 0, 1));
    ASSERT_EQ(page.items.size(), 1);
    EXPECT_EQ(page.items[0].id, sent["id"].get<qint64>());
    const MessageBody body = MessageBody::parse(page.items[0].text);
    ASSERT_EQ(body.attachments.size(), 1);
    EXPECT_EQ(body.attachments[0].kind, PmAttachmentKind::Image);
    EXPECT_FALSE(body.attachments[0].url.contains(u' ')) << "the name is made safe in the address";
    EXPECT_EQ(body.text.trimmed(), QString::fromUtf8("подпись"));

    // Edits: own messages only, marked as edited.
    runTask(MessagesApi::editPmMessage(sent["id"].get<qint64>(), QStringLiteral("новая подпись"), 1));
    EXPECT_TRUE(runTask(MessagesApi::getPmThread(2, 1, false, 0, 1)).items[0].isEdited);
    EXPECT_THROW(runTask(MessagesApi::editPmMessage(30, QStringLiteral("чужое"), 1)), MessageException);

    const Json recommended =
        runTask(MessagesApi::sendAnimeRecommendation(QStringLiteral("pm"), 2, {1001, 1002}, QStringLiteral("pm-2-a-2"), 1));
    const PmMessage card = runTask(MessagesApi::getPmThread(2, 1, false, 0, 1)).items[0];
    EXPECT_EQ(card.id, recommended["id"].get<qint64>());
    ASSERT_EQ(MessageBody::parse(card.text).attachments.size(), 1);
    EXPECT_EQ(MessageBody::parse(card.text).attachments[0].items.size(), 2);

    EXPECT_TRUE(runTask(FriendsApi::getFriendState(2, 1)).isFriend);
    EXPECT_FALSE(runTask(FriendsApi::getFriendState(3, 1)).isFriend);
    EXPECT_EQ(service.rejectedCount(), 0);
}

TEST_F(StandInConversationsTest, AnAmbiguousSendIsStoredWithoutAReply) {
    service.setMethodSwitch(QStringLiteral("sendPm"), QStringLiteral("ambiguous"));
    const auto before = service.pmThreads().messages().size();
    std::exception_ptr failure;
    try {
        runTask(MessagesApi::sendPm(PmSend{QStringLiteral("pm-2-b-1"), QStringLiteral("дошло?"), 2}, 1));
    } catch (...) {
        failure = std::current_exception();
    }
    ASSERT_TRUE(failure);
    EXPECT_TRUE(isTransientNetworkError(failure)) << errorTextForm(failure).toStdString();
    ASSERT_EQ(service.pmThreads().messages().size(), before + 1);
    EXPECT_EQ(service.pmThreads().messages().back().text, "дошло?");
}

// A peer of the demo dialogs list has a conversation: it starts with that
// row's last message, unread while the row has unread, and takes a send
// after it; a peer nobody knows has none.
TEST_F(StandInConversationsTest, TheDemoDialogsPeersHaveTheirRowsLastMessage) {
    const struct {
        qint64 peer;
        const char* text;
        bool read;
    } cases[] = {
        {102, "Сообщение 4", true},   // Борис
        {101, "Сообщение 3", false},  // Аня Смирнова, 1 unread
        {500, "Чем можем помочь?", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.peer);
        const PmThreadPage page = runTask(MessagesApi::getPmThread(c.peer, 20, false, 0, 1));
        ASSERT_EQ(page.items.size(), 1);
        EXPECT_EQ(page.items[0].text, QString::fromUtf8(c.text));
        EXPECT_FALSE(page.items[0].isMine);
        EXPECT_EQ(page.items[0].isRead, c.read);
        EXPECT_EQ(page.hasMore, false);
    }
    const Json sent = runTask(sendPm(1, 102, "Привет, Борис", "nonce-0102"));
    const PmThreadPage after = runTask(MessagesApi::getPmThread(102, 20, false, 0, 1));
    ASSERT_EQ(after.items.size(), 2) << "seeded once";
    EXPECT_EQ(after.items[0].id, sent["id"].get<qint64>());
    EXPECT_TRUE(after.items[0].isMine);
    try {
        runTask(MessagesApi::getPmThread(999, 20, false, 0, 1));
        FAIL() << "an unknown peer had a conversation";
    } catch (const MessageException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Пользователь не найден"));
    }
}

TEST_F(StandInConversationsTest, OnlyTheCallersSessionCounts) {
    UserSession::instance().rememberUserHash(2, QStringLiteral("stand-in-session-1"));
    try {
        runTask(MessagesApi::getPmThread(1, 20, false, 0, 2));
        FAIL() << "another user's session was accepted";
    } catch (const MessageException& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
}

// The conversation screen over the stand-in's seeded thread, as demo opens
// it from a dialog row with 25 unread messages.
TEST_F(StandInConversationsTest, TheScreenOpensAtTheOldestUnread) {
    test::useSoftwareRendering();
    now = QDateTime::currentSecsSinceEpoch();
    service.pmThreads().reset();
    test::QmlTestLoader loader;
    loader.engine().addImportPath(QStringLiteral("qrc:/"));
    QQuickWindow window;
    window.resize(1280, 820);
    window.show();
    QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Messages/PmDialogScreen.qml")));
    std::unique_ptr<QQuickItem> screen(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
        {{"peerId", 2}, {"peerName", QStringLiteral("newnick")}, {"unreadCount", 25}, {"peerGroupId", 4}})));
    ASSERT_TRUE(screen) << component.errorString().toStdString();
    screen->setParentItem(window.contentItem());
    screen->setSize({1280, 820});
    auto* state = screen->findChild<PmDialogScreenState*>(QStringLiteral("pmDialogScreenState"));
    ASSERT_TRUE(state);
    ASSERT_TRUE(test::spinUntil([&] { return !state->isLoading() && !state->initialPositioningPending(); }));
    EXPECT_EQ(state->list().size(), 30);
    EXPECT_EQ(state->highlightedMessageId, 6) << "the oldest of the 25 unread";
    // 20, then 10 older. A poll tick that came while a slow first page was
    // on its way asks the newest 20 again, unmarked: that one is not counted.
    const auto pages = service.bodiesOf("getPmThread");
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.front()["limit"], "20");
    EXPECT_EQ(pages.front()["mark_read"], "1");
    std::vector<std::string> older;
    for (const auto& body : pages) {
        if (body.contains("before_id")) older.push_back(body["limit"].get<std::string>() + " before " + body["before_id"].get<std::string>());
    }
    EXPECT_EQ(older, std::vector<std::string>{"10 before 11"});
    for (const auto& m : service.pmThreads().messages()) EXPECT_TRUE(m.read) << m.id;
    ASSERT_FALSE(ConversationsStore::instance().dialogs().items.isEmpty());
    EXPECT_EQ(ConversationsStore::instance().dialogs().items.first().peerId, 2);
    test::spinUntil([] { return false; }, std::chrono::milliseconds(200));
    test::saveViewShot(window, QStringLiteral("pm_dialog_screen_stand_in"));

    // The newest messages show each block the seed gave them.
    QQuickItem* list = test::findItem(window.contentItem(), QStringLiteral("pmDialogMessageList"));
    ASSERT_TRUE(list);
    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    // Any visible item of that name (each bubble has its own).
    const std::function<bool(QQuickItem*, const QString&)> visibleIn = [&](QQuickItem* item, const QString& name) {
        if (item->objectName() == name && item->isVisible() && item->height() > 0) return true;
        for (QQuickItem* child : item->childItems()) {
            if (visibleIn(child, name)) return true;
        }
        return false;
    };
    const auto shown = [&](const char* name) { return visibleIn(window.contentItem(), QString::fromLatin1(name)); };
    // Row by row over the newest ones: a picture that loads first makes its
    // row taller and pushes an older row out of the view.
    const QMetaEnum modes = list->metaObject()->enumerator(list->metaObject()->indexOfEnumerator("PositionMode"));
    const int contain = modes.keyToValue("Contain");
    int row = 0;
    for (const char* name : {"pmBubbleForward", "pmBubbleQuote", "pmBubbleInvite", "InvitePlayerChip",
                             "pmBubbleAttachments"}) {
        EXPECT_TRUE(test::spinUntil([&] {
            if (shown(name)) return true;
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row++ % 8), Q_ARG(int, contain));
            return false;
        })) << name;
    }
    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    test::spinUntil([] { return false; }, std::chrono::milliseconds(200));
    test::saveViewShot(window, QStringLiteral("pm_dialog_screen_blocks"));
    EXPECT_EQ(loader.warnings().join(u'\n'), QString());
}

TEST_F(StandInConversationsTest, ReportsReachTheModeratorsWithTheirReasonAndComment) {
    runTask(reportPmUser(QStringLiteral("  "), 2, QStringLiteral(" spam "), 1));
    runTask(reportPmUser(QStringLiteral(" пишет гадости "), 2, QStringLiteral("insult"), 1));
    EXPECT_THROW(runTask(reportPmUser(QString(), 2, QStringLiteral("boredom"), 1)), MessageException);
    const std::vector<Json>& reports = service.pmThreads().reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].dump(), R"({"user_id":1,"peer_id":2,"reason":"spam"})");
    EXPECT_EQ(reports[1]["message"], "пишет гадости");
}

TEST_F(StandInConversationsTest, SearchFindsTheConversationsMessagesNewestFirstInAnyCase) {
    const Json sent = runTask(MessagesApi::sendPm(PmSend{QStringLiteral("pm-2-s-1"), QStringLiteral("Суббота в ВОСЕМЬ"), 2}, 1));
    const QList<PmSearchResult> found = runTask(searchPmMessages(1, 2, QStringLiteral("восемь"), 120));
    ASSERT_GE(found.size(), 2);  // the new one and the seeded "в восемь"
    EXPECT_EQ(found[0].id, sent["id"].get<qint64>());
    EXPECT_EQ(found[0].userName, u"demo");
    for (const PmSearchResult& r : found) EXPECT_TRUE(r.text.contains(QStringLiteral("восемь"), Qt::CaseInsensitive));
    EXPECT_TRUE(runTask(searchPmMessages(1, 3, QStringLiteral("восемь"), 120)).isEmpty());
    EXPECT_EQ(runTask(searchPmMessages(1, 2, QStringLiteral("восемь"), 1)).size(), 1);
}

}  // namespace
}  // namespace quorvinel
