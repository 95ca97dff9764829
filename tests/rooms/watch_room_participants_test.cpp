// The participants sheet's rules over roles, its menus, the friend pickers'
// columns, the dictated text and the links of a chat message.

#include "core/messages/message_links.h"
#include "rooms/friend_pick_layout.h"
#include "core/messages/voice_dictation.h"
#include "rooms/watch_room_participants.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorvinel {
namespace {

// Room 7 made by user 10; 11 a moderator, 12 a plain member, 13 muted.
WatchRoom sampleRoom(bool isOwnerFlag = false) {
    return WatchRoom::fromJson(Json{
        {"room_id", "7"},
        {"creator_id", 10},
        {"is_owner", isOwnerFlag},
        {"members", Json::array({Json{{"user_id", 10}, {"name", "Автор"}},
                                 Json{{"user_id", 11}, {"name", "Мод"}, {"is_moderator", 1}},
                                 Json{{"user_id", 12}, {"name", " "}, {"can_send_friend_request", true}},
                                 Json{{"user_id", 13}, {"name", "Тихий"}, {"chat_muted", 1}, {"friend_status", "outgoing"}},
                                 Json{{"user_id", 0}, {"name", "Гость"}}})}});
}

QStringList values(const QList<WatchRoomMemberMenuEntry>& menu) {
    QStringList out;
    for (const WatchRoomMemberMenuEntry& entry : menu) out << (entry.isDivider() ? QStringLiteral("-") : entry.value);
    return out;
}

TEST(WatchRoomParticipantsTest, RowRulesByViewer) {
    struct Case {
        const char* viewer;
        qint64 viewerId;
        bool canModerate;
        qint64 member;
        bool self, leader, moderateRow, manageModerators, addFriend, menu;
    };
    const Case cases[] = {
        // The owner: everything on everybody but the leader and himself.
        {"owner", 10, true, 10, true, true, false, false, false, false},
        {"owner", 10, true, 11, false, false, true, true, true, true},
        {"owner", 10, true, 12, false, false, true, true, true, true},
        // A moderator who does not own the room: plain members only.
        {"moderator", 11, true, 12, false, false, true, false, true, true},
        {"moderator", 11, true, 11, true, false, false, false, false, false},
        {"moderator", 11, true, 10, false, true, false, false, true, true},
        // A plain member: social entries only; a guest row has no menu.
        {"member", 12, false, 13, false, false, false, false, false, true},
        {"member", 12, false, 0, false, false, false, false, false, false},
        {"signed out", 0, false, 0, true, false, false, false, false, false},
    };
    const WatchRoom room = sampleRoom();
    for (const Case& c : cases) {
        const WatchRoomParticipantRules rules(room, c.viewerId, c.canModerate);
        const WatchRoomMember* member = nullptr;
        for (const WatchRoomMember& m : room.members)
            if (m.userId == c.member) member = &m;
        ASSERT_TRUE(member);
        const WatchRoomParticipantRow row = rules.row(*member);
        const std::string name = std::string(c.viewer) + " on " + std::to_string(c.member);
        EXPECT_EQ(row.isSelf, c.self) << name;
        EXPECT_EQ(row.rowIsLeader, c.leader) << name;
        EXPECT_EQ(row.canModerateRow, c.moderateRow) << name;
        EXPECT_EQ(row.canManageModerators, c.manageModerators) << name;
        EXPECT_EQ(row.canAddFriend, c.addFriend) << name;
        EXPECT_EQ(row.showMenu, c.menu) << name;
    }
    // The room's owner flag makes a non-creator owner.
    EXPECT_TRUE(WatchRoomParticipantRules(sampleRoom(true), 11, true).viewerIsOwner());
    EXPECT_FALSE(WatchRoomParticipantRules(sampleRoom(), 11, true).viewerIsOwner());
}

TEST(WatchRoomParticipantsTest, MenusLabelsAndTheFriendEntry) {
    const WatchRoom room = sampleRoom();
    const WatchRoomParticipantRules owner(room, 10, true);
    const WatchRoomParticipantRules moderator(room, 11, true);
    EXPECT_EQ(values(owner.menu(owner.row(room.members[1]))),
              (QStringList{"profile", "pm", "friend_add", "-", "mute", "kick", "unmod", "transfer"}));
    EXPECT_EQ(values(owner.menu(owner.row(room.members[3]))),
              (QStringList{"profile", "pm", "friend_outgoing", "-", "unmute", "kick", "mod", "transfer"}));
    EXPECT_EQ(values(moderator.menu(moderator.row(room.members[2]))),
              (QStringList{"profile", "pm", "friend_add", "-", "mute", "kick"}));
    EXPECT_EQ(values(moderator.menu(moderator.row(room.members[0]))), (QStringList{"profile", "pm", "friend_add"}))
        << "the leader's row has no moderation";
    EXPECT_TRUE(owner.menu(owner.row(room.members[0])).isEmpty());
    const QList<WatchRoomMemberMenuEntry> kick = owner.menu(owner.row(room.members[2]));
    EXPECT_TRUE(kick[5].danger);
    EXPECT_FALSE(owner.menu(owner.row(room.members[3]))[2].enabled) << "a sent request cannot be sent again";

    // The friend entry: the first rule that holds.
    struct Case {
        Json member;
        const char* entry;
    };
    const Case cases[] = {
        {Json{{"user_id", 5}, {"is_friend", 1}, {"can_send_friend_request", 1}}, "friend_done"},
        {Json{{"user_id", 5}, {"friend_status", ""}}, "friend_add"},
        {Json{{"user_id", 5}, {"friend_status", " None "}}, "friend_add"},
        {Json{{"user_id", 5}, {"friend_status", "outgoing"}, {"can_send_friend_request", 1}}, "friend_add"},
        {Json{{"user_id", 5}, {"friend_status", "incoming"}}, "friend_incoming"},
        {Json{{"user_id", 5}, {"friend_status", "blocked"}, {"incoming_friend_request_id", 4}}, "friend_incoming"},
        {Json{{"user_id", 5}, {"friend_status", "blocked"}}, "friend_disabled"},
    };
    const WatchRoomParticipantRules viewer(room, 12, false);
    for (const Case& c : cases) {
        const QList<WatchRoomMemberMenuEntry> menu = viewer.menu(viewer.row(WatchRoomMember::fromJson(c.member)));
        ASSERT_EQ(menu.size(), 3) << c.member.dump();
        EXPECT_EQ(menu[2].value, c.entry) << c.member.dump();
    }
    // Labels: a blank name, the roles.
    const WatchRoomParticipantRow blank = viewer.row(room.members[2]);
    EXPECT_EQ(blank.displayName, "Участник");
    EXPECT_EQ(blank.initial, "У");
    EXPECT_EQ(viewer.row(room.members[0]).roleLabel, "Создатель");
    EXPECT_EQ(viewer.row(room.members[1]).roleLabel, "Модератор");
    EXPECT_EQ(blank.roleLabel, "Может писать в чат");
    EXPECT_EQ(viewer.row(room.members[3]).roleLabel, "Чат закрыт");
}

TEST(WatchRoomParticipantsTest, FriendPickerColumns) {
    struct Case {
        int count;
        std::optional<double> width;
        QList<int> sizes;
    };
    const Case cases[] = {
        {5, 800, {2, 2, 1}},
        {4, 800, {2, 2}},  // the third column would be empty
        {2, 500, {1, 1}},
        {1, 2000, {1}},
        {3, 759, {2, 1}},
        {3, 419, {3}},
        {6, std::nullopt, {6}},  // unbounded counts as 360
        {6, std::numeric_limits<double>::infinity(), {6}},
        {0, 800, {}},
    };
    for (const Case& c : cases) {
        QList<int> sizes;
        int next = 0;
        for (const QList<int>& column : friendPickColumns(c.count, c.width)) {
            sizes << int(column.size());
            for (int index : column) EXPECT_EQ(index, next++) << "consecutive friends";
        }
        EXPECT_EQ(sizes, c.sizes) << c.count << " at " << c.width.value_or(-1);
    }
}

TEST(WatchRoomParticipantsTest, DictatedTextAndMessageLinks) {
    EXPECT_EQ(VoiceDictationMixin::mergeDictatedText(" Привет ", " как дела "), "Привет как дела");
    EXPECT_EQ(VoiceDictationMixin::mergeDictatedText("", "слова"), "слова");
    EXPECT_EQ(VoiceDictationMixin::mergeDictatedText("начало", "  "), "начало");

    const QList<MessageTextPart> parts = linkifyMessageText(QStringLiteral("см. www.example.com/a, и (https://x.invalid/p?q=1)."));
    ASSERT_EQ(parts.size(), 5);
    EXPECT_EQ(parts[1], (MessageTextPart{"www.example.com/a", "https://www.example.com/a"}));
    EXPECT_EQ(parts[3], (MessageTextPart{"https://x.invalid/p?q=1", "https://x.invalid/p?q=1"}));
    EXPECT_EQ(parts[4].text, ").");
    EXPECT_TRUE(linkifyMessageText("javascript:alert(1) ftp://x").size() == 1) << "only http, https and www";
    EXPECT_EQ(linkifiedMessageHtml("<b>жирный</b> https://a.invalid/?x=<1>\nвторая"),
              "&lt;b&gt;жирный&lt;/b&gt; <a href=\"https://a.invalid/?x=\">https://a.invalid/?x=</a>&lt;1&gt;<br>вторая");
    EXPECT_EQ(linkifiedMessageHtml("\"quoted\" https://a.invalid/\"x"),
              "&quot;quoted&quot; <a href=\"https://a.invalid/\">https://a.invalid/</a>&quot;x");
}

}  // namespace
}  // namespace quorvinel
