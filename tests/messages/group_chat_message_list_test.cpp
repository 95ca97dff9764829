// The message list of an open group chat: order, merges that change nothing,
// leftover local echoes, the buffer of new messages, deletions, the rotating
// window of known ids and the unread count.

#include "messages/group_chats/group_chat_message_list.h"

#include <gtest/gtest.h>

using namespace quorvinel;

namespace {

constexpr qint64 kMe = 1;
const QDateTime kT0 = QDateTime::fromSecsSinceEpoch(1700000000);

GroupChatMessage msg(qint64 id, qint64 user = 2, qint64 secs = -1, QString text = {}) {
    GroupChatMessage m;
    m.id = id;
    m.userId = user;
    m.date = kT0.addSecs(secs < 0 ? id : secs);
    m.text = text.isEmpty() ? QStringLiteral("m%1").arg(id) : text;
    return m;
}

QList<qint64> idsOf(const QList<GroupChatMessage>& list) {
    QList<qint64> ids;
    for (const GroupChatMessage& m : list) ids << m.id;
    return ids;
}

GroupChatMessageList listOf(const QList<GroupChatMessage>& messages) {
    GroupChatMessageList list;
    list.links.userId = kMe;
    // A first page arrives in display order; the merge keeps it as it is.
    QList<GroupChatMessage> sorted = messages;
    sortIntoDisplayOrder(sorted);
    list.mergeMessages(sorted);
    return list;
}

TEST(GroupChatListModelTest, NewestFirstAndUnchangedMergesReportNothing) {
    GroupChatMessageList list = listOf({msg(1), msg(3), msg(2, 2, 3)});
    // Same date: the larger id first.
    EXPECT_EQ(idsOf(list.messages()), (QList<qint64>{3, 2, 1}));
    const QString signature = list.messagesSignature();
    EXPECT_FALSE(list.mergeMessages({msg(1), msg(2, 2, 3), msg(3)}));
    EXPECT_EQ(list.messagesSignature(), signature);

    GroupChatMessage reacted = msg(2, 2, 3);
    reacted.reactions = {MessageReaction{QStringLiteral("fire"), QStringLiteral("🔥"), 1, false}};
    EXPECT_TRUE(list.mergeMessages({reacted}));
    EXPECT_EQ(idsOf(list.messages()), (QList<qint64>{3, 2, 1}));
    EXPECT_EQ(list.messages()[1].reactions.size(), 1);
}

TEST(MergeMessagesTest, LeftoverLocalEchoWithinTwentyWholeSeconds) {
    struct Case {
        qint64 laterMs;
        QString localText;
        bool queued;
        qint64 replyTo;
        bool dropped;
    };
    const std::vector<Case> cases{
        {20900, QStringLiteral("hello"), false, 0, true},
        {21000, QStringLiteral("hello"), false, 0, false},
        {-20900, QStringLiteral("<b>hello</b>"), false, 0, true},
        {1000, QStringLiteral("hello"), true, 0, false},   // still in the queue
        {1000, QStringLiteral("hello"), false, 7, false},  // one has a reply, the other not
        {1000, QStringLiteral("<br>"), false, 0, false},   // reduces to nothing
    };
    for (const Case& c : cases) {
        GroupChatMessage local = msg(-5, kMe, 0, c.localText);
        local.replyTo = c.replyTo;
        GroupChatMessageList list = listOf({msg(10, 2, 0), local});
        if (c.queued) list.links.queuedLocalIds = {-5};
        GroupChatMessage confirmed = msg(11, kMe, 0, QStringLiteral("hello"));
        confirmed.date = local.date.addMSecs(c.laterMs);
        EXPECT_TRUE(list.mergeMessages({confirmed}));
        EXPECT_EQ(!idsOf(list.messages()).contains(-5), c.dropped) << c.laterMs << " " << c.localText.toStdString();
    }
    // Nothing new, but the leftover goes once the queue lets it go.
    GroupChatMessageList list = listOf({msg(-5, kMe, 0, QStringLiteral("hi")), msg(11, kMe, 5, QStringLiteral("hi"))});
    list.links.queuedLocalIds = {-5};
    EXPECT_FALSE(list.mergeMessages({msg(11, kMe, 5, QStringLiteral("hi"))}));
    list.links.queuedLocalIds.clear();
    EXPECT_TRUE(list.mergeMessages({msg(11, kMe, 5, QStringLiteral("hi"))}));
    EXPECT_EQ(idsOf(list.messages()), (QList<qint64>{11}));
}

TEST(GroupChatListModelTest, BufferHoldsNewMessagesUntilFlushed) {
    GroupChatMessageList list = listOf({msg(1), msg(2)});
    const QSet<qint64> shown = list.shownIds();
    EXPECT_TRUE(list.bufferNewMessages(shown, {msg(2), msg(3), msg(0), msg(4)}));
    EXPECT_EQ(list.bufferedNewById().keys(), (QList<qint64>{3, 4}));
    EXPECT_FALSE(list.bufferNewMessages(shown, {msg(3)}));
    EXPECT_EQ(list.highestKnownId(), 4);
    EXPECT_EQ(idsOf(list.messages()), (QList<qint64>{2, 1}));
    EXPECT_TRUE(list.flushBufferedNew());
    EXPECT_EQ(idsOf(list.messages()), (QList<qint64>{4, 3, 2, 1}));
    EXPECT_FALSE(list.flushBufferedNew());
}

TEST(GroupChatListModelTest, DeletedIdsDropMessagesQuotesAndTheDivider) {
    GroupChatMessage quoting = msg(3);
    quoting.replyTo = 1;
    quoting.reply = MessageReplyPreview{1, QStringLiteral("Bo"), QStringLiteral("m1")};
    GroupChatMessageList list = listOf({msg(1), msg(2), quoting});
    GroupChatMessage bufferedQuote = msg(9);
    bufferedQuote.replyTo = 1;
    bufferedQuote.reply = quoting.reply;
    list.bufferNewMessages(list.shownIds(), {bufferedQuote, msg(8)});
    list.setUnreadDivider(2);
    list.links.replyTargetId = 1;
    list.links.editTargetId = 3;
    list.knownIdsWindow(1);
    EXPECT_GT(list.knownIdsCursor(), 0);

    EXPECT_FALSE(list.applyDeletedIds({0, -4, 77}));
    EXPECT_TRUE(list.applyDeletedIds({1, 2, 8}));
    EXPECT_EQ(idsOf(list.messages()), (QList<qint64>{3}));
    EXPECT_FALSE(list.messages()[0].reply);
    EXPECT_EQ(list.messages()[0].replyTo, 1);  // the id stays, only the quote goes
    EXPECT_EQ(list.bufferedNewById().keys(), (QList<qint64>{9}));
    EXPECT_FALSE(list.bufferedNewById()[9].reply);
    EXPECT_FALSE(list.showUnreadDivider());
    EXPECT_FALSE(list.unreadDividerMessageId());
    EXPECT_FALSE(list.links.replyTargetId);
    EXPECT_EQ(list.links.editTargetId, 3);
    EXPECT_EQ(list.knownIdsCursor(), 0);
}

TEST(GroupChatListModelTest, KnownIdsWindowRotatesOverSixHundredIds) {
    QList<GroupChatMessage> all;
    for (qint64 id = 1; id <= 600; ++id) all << msg(id);
    GroupChatMessageList list = listOf(all);
    const auto range = [](qint64 from, qint64 to) {
        QList<qint64> ids;
        for (qint64 id = from; id <= to; ++id) ids << id;
        return ids;
    };
    EXPECT_EQ(list.knownIdsWindow(250), range(1, 250));
    EXPECT_EQ(list.knownIdsWindow(250), range(251, 500));
    EXPECT_EQ(list.knownIdsWindow(250), range(501, 600) + range(1, 150));
    EXPECT_EQ(list.knownIdsWindow(900), range(151, 400));  // clamped to 250
    GroupChatMessageList small = listOf({msg(5), msg(2)});
    EXPECT_EQ(small.knownIdsWindow(0), (QList<qint64>{2}));  // at least one
    EXPECT_EQ(small.knownIdsWindow(250), (QList<qint64>{2, 5}));
    EXPECT_EQ(small.knownIdsCursor(), 0);
}

TEST(GroupChatListModelTest, UnreadCountAndFirstUnread) {
    // Shown, newest first: 6 (other), 5 (mine), 4 (other), 3 (other, divider), 2 (other).
    GroupChatMessageList list = listOf({msg(2), msg(3), msg(4), msg(5, kMe), msg(6)});
    list.bufferNewMessages(list.shownIds(), {msg(7), msg(8), msg(9, kMe)});
    GroupChatMessage system = msg(10);
    system.isSystem = true;
    list.bufferNewMessages(list.shownIds(), {system});
    list.setUnreadDivider(3);
    EXPECT_EQ(list.unreadCount(), 5);  // 7, 8 buffered; 6, 4, 3 shown

    GroupChatMessageList fresh = listOf({msg(2)});
    fresh.links.followNewest = true;
    fresh.noteFirstUnread(fresh.shownIds(), {msg(5), msg(4)});
    EXPECT_FALSE(fresh.showUnreadDivider());
    fresh.links.followNewest = false;
    fresh.noteFirstUnread(fresh.shownIds(), {msg(2), msg(6, kMe), system});
    EXPECT_FALSE(fresh.showUnreadDivider());
    fresh.noteFirstUnread(fresh.shownIds(), {msg(5), msg(4)});
    EXPECT_TRUE(fresh.showUnreadDivider());
    EXPECT_EQ(fresh.unreadDividerMessageId(), 4);
    fresh.noteFirstUnread(fresh.shownIds(), {msg(3)});
    EXPECT_EQ(fresh.unreadDividerMessageId(), 4);  // the first one stays
}

}  // namespace
