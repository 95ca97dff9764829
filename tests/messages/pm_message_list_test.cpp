// The loaded window of a conversation: order, the known-ids window, merges
// of newer and older pages, placeholders and deletions.

#include "messages/pm/pm_message_list.h"

#include <gtest/gtest.h>

using namespace quorvinel;

namespace {

const QDateTime kBase = QDateTime::fromSecsSinceEpoch(1700000000);

PmMessage pmMsg(qint64 id, qint64 second, bool mine = false, const char* text = "m") {
    PmMessage m;
    m.id = id;
    m.date = kBase.addSecs(second);
    m.isMine = mine;
    m.text = QString::fromUtf8(text);
    return m;
}

QList<qint64> ids(const QList<PmMessage>& list) {
    QList<qint64> out;
    for (const PmMessage& m : list) out << m.id;
    return out;
}

TEST(PmMessageListTest, OrderDedupeAndBounds) {
    QList<PmMessage> list{pmMsg(3, 10), pmMsg(5, 20), pmMsg(4, 20), pmMsg(-1, 30, true)};
    PmMessageList::sortByListOrder(list);
    EXPECT_EQ(ids(list), (QList<qint64>{-1, 5, 4, 3}));

    QList<PmMessage> repeated{pmMsg(7, 1, false, "old"), pmMsg(0, 2), pmMsg(8, 3), pmMsg(7, 4, false, "new"), pmMsg(0, 5)};
    const QList<PmMessage> deduped = PmMessageList::dedupeById(repeated);
    EXPECT_EQ(ids(deduped), (QList<qint64>{7, 0, 8, 0}));
    EXPECT_EQ(deduped[0].text, u"new");
    EXPECT_EQ(ids(PmMessageList::mergeOlderPage(repeated)), (QList<qint64>{0, 7, 8, 0}));

    PmMessageList held;
    EXPECT_EQ(held.maxMessageId(), 0);
    EXPECT_EQ(held.oldestMessageId(), 0);
    held.setMessages({pmMsg(-2, 9, true), pmMsg(12, 8), pmMsg(10, 7)});
    EXPECT_EQ(held.maxMessageId(), 12);
    EXPECT_EQ(held.oldestMessageId(), 10);
    held.raiseAfterCursor(5);
    held.raiseAfterCursor(12);
    held.raiseAfterCursor(11);
    EXPECT_EQ(held.afterIdCursor(), 12);
    EXPECT_EQ(held.messagesSignature(), pmListSignature(held.messages()));
}

TEST(PmMessageListTest, KnownIdsRotateOverLargeLists) {
    PmMessageList held;
    QList<PmMessage> list;
    for (qint64 id = 600; id >= 1; --id) list << pmMsg(id, id);
    list << pmMsg(-5, 700, true);  // a placeholder is never sent
    held.setMessages(list);
    const QList<qint64> first = held.knownIdsForPoll();
    const QList<qint64> second = held.knownIdsForPoll();
    const QList<qint64> third = held.knownIdsForPoll();
    ASSERT_EQ(first.size(), 250);
    EXPECT_EQ(first.first(), 1);
    EXPECT_EQ(first.last(), 250);
    EXPECT_EQ(second.first(), 251);
    EXPECT_EQ(second.last(), 500);
    ASSERT_EQ(third.size(), 250);
    EXPECT_EQ(third[0], 501);
    EXPECT_EQ(third[99], 600);
    EXPECT_EQ(third[100], 1);
    EXPECT_EQ(third.last(), 150);
    EXPECT_EQ(held.knownIdsOffset(), 150);

    PmMessageList small;
    small.setMessages({pmMsg(3, 3), pmMsg(-1, 4, true), pmMsg(2, 2)});
    EXPECT_EQ(small.knownIdsForPoll(), (QList<qint64>{2, 3}));
    EXPECT_EQ(small.knownIdsOffset(), 0);
}

TEST(PmMessageListTest, MergeNewerOnlyWhenSomethingChanged) {
    PmMessageList held;
    EXPECT_TRUE(held.mergeNewerMessages({pmMsg(2, 2), pmMsg(1, 1)}, {}));
    const QString before = held.messagesSignature();
    EXPECT_FALSE(held.mergeNewerMessages({pmMsg(2, 2)}, {}));
    EXPECT_EQ(held.messagesSignature(), before);

    PmMessage reacted = pmMsg(2, 2);
    reacted.reactions = {{"like", "👍", 2, false}};
    EXPECT_TRUE(held.mergeNewerMessages({reacted, pmMsg(3, 3)}, {}));
    EXPECT_EQ(ids(held.messages()), (QList<qint64>{3, 2, 1}));
    EXPECT_EQ(held.messages()[1].reactions.size(), 1);
}

TEST(PmMessageListTest, ServerCopyReplacesAStalePlaceholder) {
    struct Case {
        qint64 serverSecondsLater;
        bool stillPending;
        const char* serverText;
        QList<qint64> expected;
    };
    const std::vector<Case> cases{
        {15, false, "привет", {50, 1}},
        {20, false, "<b>привет</b> ", {50, 1}},
        {25, false, "привет", {50, -7, 1}},
        {15, true, "привет", {50, -7, 1}},
        {15, false, "пока", {50, -7, 1}},
    };
    for (const Case& c : cases) {
        PmMessageList held;
        held.setMessages({pmMsg(-7, 100, true, "привет"), pmMsg(1, 1)});
        const QSet<qint64> pending = c.stillPending ? QSet<qint64>{-7} : QSet<qint64>{};
        held.mergeNewerMessages({pmMsg(50, 100 + c.serverSecondsLater, true, c.serverText)}, pending);
        EXPECT_EQ(ids(held.messages()), c.expected) << c.serverSecondsLater << c.serverText;
    }
    PmMessage other = pmMsg(50, 110, false, "привет");  // the peer's words are no copy of mine
    EXPECT_FALSE(PmMessageList::matchesServerCopy(pmMsg(-7, 100, true, "привет"), other));
    EXPECT_FALSE(PmMessageList::matchesServerCopy(pmMsg(-7, 100, true, " "), pmMsg(50, 100, true, " ")));
}

TEST(PmMessageListTest, OlderPagesAndDeletions) {
    PmMessageList held;
    held.setMessages({pmMsg(5, 5), pmMsg(4, 4)});
    EXPECT_FALSE(held.appendOlderMessages({pmMsg(4, 4), pmMsg(5, 5)}));
    EXPECT_TRUE(held.appendOlderMessages({pmMsg(4, 4), pmMsg(3, 3), pmMsg(2, 2)}));
    EXPECT_EQ(ids(held.messages()), (QList<qint64>{5, 4, 3, 2}));
    EXPECT_FALSE(held.removeIds({9}));
    EXPECT_TRUE(held.removeIds({4, 2, 9}));
    EXPECT_EQ(ids(held.messages()), (QList<qint64>{5, 3}));
    EXPECT_EQ(held.messagesSignature(), pmListSignature(held.messages()));
}

}  // namespace
