#include "core/messages/chat_records.h"
#include "core/session/user_session.h"
#include "message_test_support.h"

#include <gtest/gtest.h>

#include <QTimeZone>

using namespace quorvinel;
using quorvinel::test::J;
using quorvinel::test::Q;

namespace {

QDateTime local(qint64 seconds) { return QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime); }

TEST(GroupChatJson, FieldsWithTheirRules) {
    const GroupChat c = GroupChat::fromJson(J(R"({"id":5,"chat_title":" T ","avatar":" a.png ","creator_id":"2",
        "members_count":"10","online_members_count":3,"retention_months":"6","is_closed":1,"pinned_msg_id":"7",
        "last_msg_id":8,"last_msg_user_id":"9","last_date":1700000000,"last_text":" hi ","my_role":"2","unread":"4",
        "my_blocked":"yes","my_block_is_permanent":true,"my_block_expires_at":"2024-03-05 10:20:30",
        "special_type":"evening","time_is_open":"1","time_open_from":"20:00","time_open_to":"23:00","time_tz":"Europe/Moscow",
        "time_next_open":1700003600,"time_next_close":"0","evening_open_alert_enabled":"1","session_key":" k "})"));
    EXPECT_EQ(c.id, 5);
    EXPECT_EQ(c.title, " T ");
    EXPECT_EQ(c.avatar, QString(" a.png "));
    EXPECT_EQ(c.creatorId, 2);
    EXPECT_EQ(c.membersCount, 10);
    EXPECT_EQ(c.onlineCount, 3);
    EXPECT_EQ(c.messageRetentionMonths, 6);
    EXPECT_TRUE(c.isClosed);
    EXPECT_EQ(c.pinnedMessageId, 7);
    EXPECT_EQ(c.lastMessageId, 8);
    EXPECT_EQ(c.lastUserId, 9);
    EXPECT_EQ(c.lastMessageAt, local(1700000000));
    EXPECT_EQ(c.lastText, " hi ");
    EXPECT_EQ(c.myRole, 2);
    EXPECT_EQ(c.unread, 4);
    EXPECT_TRUE(c.myBlocked);
    EXPECT_TRUE(c.myBlockIsPermanent);
    EXPECT_EQ(c.myBlockExpiresAt, QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30), Qt::LocalTime));
    EXPECT_EQ(c.specialType, "evening");
    EXPECT_TRUE(c.timeIsOpen);
    EXPECT_EQ(c.timeZone, "Europe/Moscow");
    EXPECT_EQ(c.timeNextOpen, local(1700003600));
    EXPECT_FALSE(c.timeNextClose);
    EXPECT_TRUE(c.eveningOpenAlertEnabled);
    EXPECT_EQ(c.eveningSessionKey, "k");
}

TEST(GroupChatJson, OddValues) {
    struct Case {
        const char* json;
        qint64 retention;
        bool closed;
        bool hasAvatar;
    };
    const std::vector<Case> cases{
        {R"({"message_retention_months":12})", 1, false, false},
        {R"({"message_retention_months":"3","is_closed":"1"})", 3, true, false},
        {R"({"message_retention_months":0,"is_closed":"true"})", 0, false, false},
        {R"({"is_closed":1.0,"avatar":"   "})", 0, false, false},
        {R"({"message_retention_months":-1,"avatar":"x"})", 1, false, true},
        {R"({})", 0, false, false},
    };
    for (const Case& c : cases) {
        const GroupChat chat = GroupChat::fromJson(J(c.json));
        EXPECT_EQ(chat.messageRetentionMonths, c.retention) << c.json;
        EXPECT_EQ(chat.isClosed, c.closed) << c.json;
        EXPECT_EQ(chat.avatar.has_value(), c.hasAvatar) << c.json;
    }
    // A wild "last_date" reads as the epoch start instead of failing the list.
    EXPECT_EQ(GroupChat::fromJson(J(R"({"last_date":"99999999999999999"})")).lastMessageAt, local(0));
    EXPECT_EQ(GroupChat::fromJson(J(R"({"chat_id":"x","id":5})")).id, 0);  // the first key present decides
    EXPECT_EQ(GroupChat::fromJson(J(R"({"id":5})")).id, 5);
}

TEST(GroupChatJson, CopyWithReplacesOnlyGivenFields) {
    const GroupChat c = GroupChat::fromJson(J(R"({"id":5,"title":"a","unread":3,"last_text":"x","members_count":7})"));
    GroupChatChanges changes;
    changes.title = "b";
    changes.avatar = "p.png";
    changes.eveningOpenAlertEnabled = true;
    const GroupChat d = c.copyWith(changes);
    EXPECT_EQ(d.title, "b");
    EXPECT_EQ(d.avatar, QString("p.png"));
    EXPECT_TRUE(d.eveningOpenAlertEnabled);
    EXPECT_EQ(d.lastText, "x");
    EXPECT_EQ(d.unread, 3);
    EXPECT_EQ(d.membersCount, 7);
    EXPECT_EQ(c.copyWith({}), c);
}

TEST(GroupChatList, NormaliseKeepsOneEveningChatFirst) {
    auto chat = [](qint64 id, const QString& title, const QString& type = {}) {
        GroupChat c;
        c.id = id;
        c.title = title;
        c.specialType = type;
        return c;
    };
    const QList<GroupChat> chats{chat(1, "a"), chat(2, Q("Вечерний  чатик ")), chat(0, "zero"), chat(3, Q(" вечерний чат")),
                                 chat(1, "repeat"), chat(4, "b"), chat(5, "x", "evening"), chat(2, "again", "evening"),
                                 chat(6, "y", "evening")};
    QList<qint64> ids;
    for (const GroupChat& c : normalizeGroupChatList(chats)) ids << c.id;
    EXPECT_EQ(ids, (QList<qint64>{6, 1, 4}));
    EXPECT_EQ(normalizeGroupChatList(chats)[1].title, "a");

    const QList<GroupChat> titleOnly{chat(1, "a"), chat(2, Q("вечерний чатик")), chat(3, Q("ВЕЧЕРНИЙ ЧАТ"))};
    ids.clear();
    for (const GroupChat& c : normalizeGroupChatList(titleOnly)) ids << c.id;
    EXPECT_EQ(ids, (QList<qint64>{2, 1}));
    EXPECT_EQ(normalizedTitleKey(Q(" Вечерний \t Чатик ")), Q("вечерний чатик"));
}

TEST(GroupChatList, RowsAndMapping) {
    const GroupChat c = groupChatFromListRow(J(R"({"chat_id":3,"title":"t","unread":2,"last_date":100,"last_text":"m"})"));
    EXPECT_EQ(c.avatar, QString(""));  // no avatar: an empty text
    const GroupChatListItem row = GroupChatListItem::fromGroupChat(c);
    EXPECT_EQ(row.chatId, 3);
    EXPECT_EQ(row.unread, 2);
    EXPECT_EQ(row.lastMessageAt, local(100));
    EXPECT_EQ(row.lastText, "m");
    EXPECT_EQ(row.withUnreadCleared().unread, 0);
}

TEST(PmDialogJson, FieldsAndThePeerProfile) {
    const PmDialog d = PmDialog::fromJson(J(R"({"user_id":"12","user_from":" Ника ","foto":"f.png","user_group":"4",
        "group_name":"Модераторы","text":"hey","date":"1700000000","pm_unread":2,"folder":" Inbox ","sender_id":12,
        "id":99})"));
    EXPECT_EQ(d.peerId, 12);
    EXPECT_EQ(d.peerName, Q(" Ника "));
    EXPECT_EQ(d.avatar, QString("f.png"));
    EXPECT_EQ(d.peerGroupId, 4);
    EXPECT_EQ(d.lastText, "hey");
    EXPECT_EQ(d.lastMessageAt, local(1700000000));
    EXPECT_EQ(d.unread, 2);
    EXPECT_EQ(d.folder, "inbox");
    EXPECT_EQ(d.lastSenderId, 12);
    ASSERT_TRUE(d.peer);
    EXPECT_EQ(d.peer->id, 12);  // "id" overridden with the peer id
    EXPECT_EQ(d.peer->name, Q("Ника"));
    EXPECT_EQ(d.peer->groupId, 4);
    EXPECT_EQ(d.peer->avatarUrl, QString("f.png"));

    const PmDialog none = PmDialog::fromJson(J(R"({"peer_id":0,"peer_group":"x"})"));
    EXPECT_FALSE(none.peer);
    EXPECT_FALSE(none.peerGroupId);
    EXPECT_FALSE(none.avatar);
    EXPECT_EQ(none.peerName, "");
}

TEST(PmDialogJson, ListRowsWithCacheBustAndCopies) {
    UserSession::instance().setAvatarCacheBust(77);
    const Json prepared = preparePmDialogJson(J(R"({"peer_id":3,"peer_name":"p","avatar":" ","foto":"x"})"));
    EXPECT_EQ(prepared.at("peer_id"), 3);
    const PmDialogListItem row = PmDialogListItem::fromDialog(PmDialog::fromJson(J(R"({"peer_id":3,"peer_name":"p",
        "peer_avatar":"https://a.invalid/u.png?s=1","unread":1,"last_text":"t","date":5})")));
    EXPECT_EQ(row.avatarUrl, QString("https://a.invalid/u.png?s=1&v=77"));
    EXPECT_FALSE(row.userGroupId.has_value() && *row.userGroupId != row.peer->groupId);
    PmDialogListItemChanges changes;
    changes.name = "n";
    const PmDialogListItem copy = row.copyWith(0, changes);
    EXPECT_EQ(copy.unread, 0);
    EXPECT_EQ(copy.name, "n");
    EXPECT_EQ(copy.peerId, 3);
    EXPECT_EQ(copy.lastText, "t");

    EXPECT_EQ(siteUrlWithAvatarCacheBust(QString(" /a.png ")), QString("/a.png?v=77"));
    EXPECT_EQ(siteUrlWithAvatarCacheBust(QString("/a.png?x=1")), QString("/a.png?x=1&v=77"));
    EXPECT_FALSE(siteUrlWithAvatarCacheBust(QString("  ")));
    EXPECT_FALSE(siteUrlWithAvatarCacheBust(std::nullopt));
    UserSession::instance().setAvatarCacheBust(0);
}

TEST(PmDialogRows, KeepRowReadOnlyWhileTheLastMessageIsTheSame) {
    auto row = [](qint64 id, qint64 unread, const QString& text, qint64 at = 100) {
        PmDialogListItem r;
        r.peerId = id;
        r.unread = unread;
        r.lastText = text;
        r.lastMessageAt = local(at);
        return r;
    };
    const QHash<qint64, PmDialogListItem> previous = rowsById<PmDialogListItem>({row(1, 0, "a"), row(2, 1, "b"), row(4, 0, "d")});
    EXPECT_EQ(keepRowRead(row(1, 3, "a"), previous).unread, 0);       // shown read, same last message
    EXPECT_EQ(keepRowRead(row(2, 3, "b"), previous).unread, 3);       // shown unread
    EXPECT_EQ(keepRowRead(row(3, 3, "c"), previous).unread, 3);       // new row
    EXPECT_EQ(keepRowRead(row(4, 2, "new"), previous).unread, 2);     // a new message arrived
    EXPECT_EQ(keepRowRead(row(4, 2, "d", 200), previous).unread, 2);  // same text, later message

    GroupChatListItem chat{1, "t", std::nullopt, 0, local(1), "x"};
    const auto chats = rowsById<GroupChatListItem>({chat});
    chat.unread = 5;
    EXPECT_EQ(keepRowRead(chat, chats).unread, 0);
    chat.lastText = "y";
    EXPECT_EQ(keepRowRead(chat, chats).unread, 5);
}

TEST(ConversationListStateCopy, ClearErrorWins) {
    const PmDialogListState empty;
    EXPECT_TRUE(empty.items.isEmpty());
    EXPECT_FALSE(empty.isLoading || empty.isLoadingMore || empty.loaded || empty.hasMore || empty.error);
    ConversationListChanges<PmDialogListItem> failed;
    failed.error = "boom";
    failed.loaded = true;
    const PmDialogListState withError = empty.copyWith(failed);
    EXPECT_EQ(withError.error, QString("boom"));
    EXPECT_TRUE(withError.loaded);
    ConversationListChanges<PmDialogListItem> keep;
    keep.hasMore = true;
    EXPECT_EQ(withError.copyWith(keep).error, QString("boom"));
    ConversationListChanges<PmDialogListItem> clear;
    clear.error = "again";
    clear.clearError = true;
    EXPECT_FALSE(withError.copyWith(clear).error);
}

TEST(FlexibleDateTime, NumbersTextsAndNone) {
    const QDateTime at = local(1700000000);
    const std::vector<std::pair<const char*, std::optional<QDateTime>>> cases{
        {"1700000000", at},
        {"1700000000000", at},
        {"\"1700000000\"", at},
        {"\" 1700000000000 \"", at},
        {"\"1700000000-abc\"", at},
        {"1700000000.7", at},
        {"0.5", local(0)},
        {"\"2024-03-05 10:20:30\"", QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30), Qt::LocalTime)},
        {"\"2024-03-05\"", QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::LocalTime)},
        {"\"2024-03-05T10:00:00Z\"", QDateTime(QDate(2024, 3, 5), QTime(10, 0), Qt::UTC).toLocalTime()},
        {"null", std::nullopt},
        {"0", std::nullopt},
        {"-5", std::nullopt},
        {"\"\"", std::nullopt},
        {"\"soon\"", std::nullopt},
        {"\"0\"", std::nullopt},
        {"1e300", std::nullopt},
        {"\"99999999999999999999\"", std::nullopt},
        {"\"1700000000000-x\"", at},
        {"\"3001-05-06\"", local(3001)},  // a head above 3000 is a count, not a year
        {"\"3000-05-06\"", QDateTime(QDate(3000, 5, 6), QTime(0, 0), Qt::LocalTime)},
        {"999999999999", local(999999999999)},
        {"1000000000000", local(1000000000)},
        {"-0.5", std::nullopt},
    };
    for (const auto& [json, expected] : cases) EXPECT_EQ(parseFlexibleDateTime(J(json)), expected) << json;
    EXPECT_EQ(parseFlexibleDateTime(Json(std::nan(""))), std::nullopt);
    EXPECT_EQ(parseFlexibleDateTime(Json(std::numeric_limits<double>::infinity())), std::nullopt);
}

TEST(FlexibleDateTime, SmallValueReaders) {
    EXPECT_EQ(textOrEmpty(J("null")), "");
    EXPECT_EQ(textOrEmpty(J("12")), "12");
    EXPECT_EQ(textOrEmpty(J("\" a \"")), " a ");
    EXPECT_EQ(parseIntText(J("\" 42 \"")), 42);
    EXPECT_EQ(parseIntText(J("4.0")), 0);
    EXPECT_EQ(parseIntText(J("1e300")), 0);
    EXPECT_EQ(parseIntText(J("\"123456789012345678901234567890\"")), 0);
    EXPECT_EQ(dateTimeFromUnixSecondsInt(60), local(60));
    EXPECT_EQ(dateTimeFromUnixSecondsInt(std::numeric_limits<qint64>::max()), local(0));
    EXPECT_EQ(dateTimeFromUnixSecondsInt(-9'000'000'000'000'000), local(0));
    EXPECT_EQ(stripExceptionPrefix(QString("Exception: a Exception: b")), "a Exception: b");
    EXPECT_EQ(stripExceptionPrefix(std::make_exception_ptr(MessageException("нет"))), Q("нет"));
}

}  // namespace
