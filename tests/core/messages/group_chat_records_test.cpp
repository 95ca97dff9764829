// The group chat message records read from odd server JSON, and the
// reaction readers they share with personal messages.

#include "core/messages/group_chat_records.h"
#include "core/messages/pm_thread_records.h"
#include "message_test_support.h"

#include <gtest/gtest.h>

using namespace quorvinel;
using test::J;

namespace {

QList<qint64> idsOf(const QList<GroupChatMessage>& items) {
    QList<qint64> ids;
    for (const GroupChatMessage& m : items) ids << m.id;
    return ids;
}

TEST(GroupChatMessagePageTest, ReadsEveryForm) {
    struct Case {
        const char* json;
        QList<qint64> ids;
        qint64 nextAfterId;
        QList<qint64> deleted;
        std::optional<bool> hasMore;
        const char* sessionKey;
    };
    const std::vector<Case> cases{
        {R"([{"id":3},{"id":9},{"id":5}])", {3, 9, 5}, 9, {}, std::nullopt, ""},
        {R"({"items":[],"deleted_ids":"5, 7;9| x 0"})", {}, 0, {5, 7, 9}, std::nullopt, ""},
        {R"({"items":[],"deleted_ids":[3,"4",null,-1]})", {}, 0, {3, 4}, std::nullopt, ""},
        {R"({"items":[{"id":4},{"id":12,"deleted_at":1700000000}],"deleted_ids":[12,2]})", {4}, 12, {2, 12},
         std::nullopt, ""},
        {R"({"messages":[{"id":1},7,"x"],"next_after_id":"30","has_more":"yes","session_key":" ev1 "})", {1}, 30, {},
         true, "ev1"},
        {R"({"items":[],"has_more":"no"})", {}, 0, {}, false, ""},
        {R"({"items":[],"hasMore":"maybe"})", {}, 0, {}, std::nullopt, ""},
        {R"({"items":[],"has_more":2})", {}, 0, {}, true, ""},
        {R"({"items":[{"id":"abc"},{"id":1099511627776}]})", {0, 1099511627776}, 1099511627776, {}, std::nullopt, ""},
        {"null", {}, 0, {}, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const GroupChatMessagePage page = GroupChatMessagePage::fromJson(J(c.json));
        EXPECT_EQ(idsOf(page.messages), c.ids) << c.json;
        EXPECT_EQ(page.nextAfterId, c.nextAfterId) << c.json;
        EXPECT_EQ(page.deletedIds, c.deleted) << c.json;
        EXPECT_EQ(page.hasMore, c.hasMore) << c.json;
        EXPECT_EQ(page.sessionKey, QString::fromUtf8(c.sessionKey)) << c.json;
    }
}

TEST(GroupChatMessageTest, ReadsFieldsAndAlternateKeys) {
    const GroupChatMessage m = GroupChatMessage::fromJson(J(R"({
        "id":"41","chat_id":5,"user_id":"2","name":"Ann","foto":"  ","user_group_id":"3",
        "profile_frame":"none","profile_frame_key":"  gold  ","rankFrameKey":"0","rank_frame_ym":"202512",
        "custom_title":"boss","text":42,"created_at":1700000000,"edited_at":"1700000100","reply_to":"40",
        "reply":"not a map","forward_from_msg_id":"9","is_system":"true",
        "my_reaction":"Love","reactions":[{"reaction":"heart","count":2},{"reaction":"like","count":1}]})"));
    EXPECT_EQ(m.id, 41);
    EXPECT_EQ(m.chatId, 5);
    EXPECT_EQ(m.userId, 2);
    EXPECT_EQ(m.userName, QStringLiteral("Ann"));
    EXPECT_FALSE(m.userAvatar);
    EXPECT_EQ(m.userGroup, 3);
    EXPECT_EQ(m.profileFrameKey, QStringLiteral("gold"));
    EXPECT_EQ(m.rankFrameKey, QString());
    EXPECT_EQ(m.rankFrameYm, 202512);
    EXPECT_EQ(m.authorTitle, QStringLiteral("boss"));
    EXPECT_EQ(m.text, QStringLiteral("42"));  // a number reads as its text, never as empty
    EXPECT_EQ(m.date.toSecsSinceEpoch(), 1700000000);
    EXPECT_EQ(m.editedAt, 1700000100);
    EXPECT_EQ(m.replyTo, 40);
    EXPECT_FALSE(m.reply);
    EXPECT_EQ(m.forwardFromMsgId, 9);
    EXPECT_FALSE(m.isSystem);
    EXPECT_EQ(m.myReaction, QStringLiteral("heart"));
    ASSERT_EQ(m.reactions.size(), 2);
    EXPECT_TRUE(m.reactions[0].mine);  // the own reaction marks its entry
    EXPECT_FALSE(m.reactions[1].mine);

    const GroupChatMessage system = GroupChatMessage::fromJson(
        J(R"({"id":1,"is_system":"1","reply":{"id":"3","user_name":"Bo","text":"hi"},"user_avatar":" a.png"})"));
    EXPECT_TRUE(system.isSystem);
    ASSERT_TRUE(system.reply);
    EXPECT_EQ(*system.reply, (MessageReplyPreview{3, QStringLiteral("Bo"), QStringLiteral("hi")}));
    EXPECT_EQ(system.userAvatar, QStringLiteral(" a.png"));  // kept untrimmed
}

TEST(GroupChatMessageTest, DecorationKeys) {
    const std::vector<std::pair<const char*, std::optional<QString>>> cases{
        {"null", std::nullopt}, {R"("  ")", std::nullopt},  {R"("None")", std::nullopt},
        {R"("NULL")", std::nullopt}, {R"("0")", std::nullopt}, {R"(" Gold ")", QStringLiteral("Gold")},
        {"7", QStringLiteral("7")}};
    for (const auto& [json, expected] : cases) EXPECT_EQ(decorKeyOrNull(J(json)), expected) << json;
    EXPECT_EQ(firstDecorKey(J(R"({"a":"none","b":" k "})"), {"a", "b"}), QStringLiteral("k"));
    EXPECT_EQ(firstDecorKey(J(R"({"a":"0"})"), {"a", "b"}), QString());
}

// The reaction readers are one implementation for both message kinds.
TEST(MessageReactionsTest, SharedShapesInGroupAndPersonalMessages) {
    struct Case {
        const char* reactions;
        const char* myReaction;
        std::vector<std::tuple<const char*, int, bool>> expected;
    };
    const std::vector<Case> cases{
        {R"(["heart","HEART","👍","banana"])", "", {{"heart", 1, false}, {"heart", 1, false}, {"like", 1, false}}},
        {R"({"like":2,"heart":"3","fire":0})", "", {{"heart", 3, false}, {"like", 2, false}}},
        {R"([{"emoji":"🔥","count":4,"mine":"yes"}])", "", {{"fire", 4, true}}},
        {R"([{"reaction":"heart","count":1}])", "Love", {{"heart", 1, true}}},
        // A key holding null counts as absent: the next one is read.
        {R"([{"reaction":null,"key":"fire","count":null,"total":2,"mine":null,"my":true}])", "", {{"fire", 2, true}}},
        {R"("heart")", "", {}},
    };
    for (const Case& c : cases) {
        Json map = J(R"({"id":1})");
        map["reactions"] = J(c.reactions);
        map["my_reaction"] = c.myReaction;
        for (const QList<MessageReaction>& read :
             {GroupChatMessage::fromJson(map).reactions, PmMessage::fromJson(map).reactions}) {
            ASSERT_EQ(read.size(), qsizetype(c.expected.size())) << c.reactions;
            for (size_t i = 0; i < c.expected.size(); ++i) {
                EXPECT_EQ(read[i].key, QString::fromUtf8(std::get<0>(c.expected[i]))) << c.reactions;
                EXPECT_EQ(read[i].count, std::get<1>(c.expected[i])) << c.reactions;
                EXPECT_EQ(read[i].mine, std::get<2>(c.expected[i])) << c.reactions;
                EXPECT_EQ(read[i].emoji, reactionEmojiFor(read[i].key)) << c.reactions;
            }
        }
    }
}

TEST(MessageFingerprintTest, ChangesWithWhatIsShown) {
    const GroupChatMessage base = GroupChatMessage::fromJson(J(R"({"id":7,"text":"hi","date":1700000000})"));
    const QString print = messageFingerprint(base);
    EXPECT_EQ(messageFingerprint(GroupChatMessage::fromJson(J(R"({"id":7,"text":"hi","date":1700000000})"))), print);
    std::vector<GroupChatMessage> changed(6, base);
    changed[0].text = QStringLiteral("hi!");
    changed[1].editedAt = 1;
    changed[2].reactions = {MessageReaction{QStringLiteral("like"), QStringLiteral("👍"), 1, false}};
    changed[3].userAvatar = QStringLiteral("a");
    changed[4].date = base.date.addMSecs(1);
    changed[5].profileFrameKey = QStringLiteral("gold");
    for (size_t i = 0; i < changed.size(); ++i) EXPECT_NE(messageFingerprint(changed[i]), print) << i;
}

}  // namespace
