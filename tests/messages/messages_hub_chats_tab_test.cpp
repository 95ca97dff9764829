// The group chats tab's rows: the pinned section and when it can be
// dragged, archived chats, the sort modes' filters and orders, the empty
// texts, the evening chat's line, the time and the unread count.

#include "messages/hub/group_chats_tab_model.h"
#include "messages_hub_test_support.h"

#include <gtest/gtest.h>

using namespace quorvinel;

namespace {

GroupChatsTabInputs inputs() {
    GroupChatsTabInputs in;
    GroupChat evening = test::fakeChat(41, QStringLiteral("Вечерний чатик"));
    evening.specialType = QStringLiteral("evening");
    in.rows << evening;
    for (qint64 id = 42; id <= 45; ++id) in.rows << test::fakeChat(id);
    in.rows[2].unread = 3;
    in.created = 1;
    in.createLimit = 3;
    return in;
}

QStringList keys(const GroupChatsTabContent& c) {
    QStringList out;
    for (const GroupChatsTabRow& r : c.rows) out << r.rowKey;
    return out;
}

PinnedGroupChat pin(qint64 id) { return PinnedGroupChat{id, QStringLiteral("c"), std::nullopt, 1}; }

TEST(GroupChatsTabTest, SectionsPinsArchiveAndSearch) {
    struct Case {
        const char* name;
        QList<qint64> pins;
        QSet<qint64> archived;
        QString query;
        QStringList keys;
        bool reorderable;
    } cases[] = {
        {"plain", {}, {}, {}, {"chat_41", "chat_42", "chat_43", "chat_44", "chat_45"}, false},
        {"pins in their order, an unloaded pin has no row",
         {44, 99, 42},
         {},
         {},
         {"pinned_chats_section", "pin_chat_44", "pin_chat_42", "chat_41", "chat_43", "chat_45"},
         true},
        {"archived never shows", {43}, {43, 45}, {}, {"chat_41", "chat_42", "chat_44"}, false},
        {"a search keeps the pins but not their drag",
         {43},
         {},
         QStringLiteral(" CHAT4 "),
         {"pinned_chats_section", "pin_chat_43", "chat_42", "chat_44", "chat_45"},
         false},
    };
    for (const Case& c : cases) {
        GroupChatsTabInputs in = inputs();
        for (qint64 id : c.pins) in.pins << pin(id);
        in.archived = c.archived;
        in.query = c.query;
        const GroupChatsTabContent content = buildGroupChatsTab(in);
        EXPECT_EQ(keys(content), c.keys) << c.name;
        EXPECT_EQ(content.reorderable, c.reorderable) << c.name;
        if (c.reorderable) {
            EXPECT_EQ(content.rows[1].pinIndex, 0);
            EXPECT_EQ(content.rows[1].tileKey, QStringLiteral("pin_chat_tile_44"));
        }
    }
}

TEST(GroupChatsTabTest, SortModesFilterAndOrder) {
    struct Case {
        MessageDialogSort sort;
        QStringList keys;
        QString empty;
    } cases[] = {
        {MessageDialogSort::OldestFirst, {"chat_45", "chat_44", "chat_43", "chat_42", "chat_41"}, {}},
        {MessageDialogSort::NewestFirst, {"chat_41", "chat_42", "chat_43", "chat_44", "chat_45"}, {}},
        {MessageDialogSort::UnreadOnly, {"chat_43"}, {}},
        {MessageDialogSort::ReadOnly, {"chat_41", "chat_42", "chat_44", "chat_45"}, {}},
    };
    for (const Case& c : cases) {
        GroupChatsTabInputs in = inputs();
        in.pins << pin(44);
        in.sort = c.sort;
        EXPECT_EQ(keys(buildGroupChatsTab(in)), c.keys) << int(c.sort);
    }
    GroupChatsTabInputs none = inputs();
    for (GroupChat& chat : none.rows) chat.unread = 0;
    none.sort = MessageDialogSort::UnreadOnly;
    EXPECT_EQ(buildGroupChatsTab(none).emptyText, QStringLiteral("Непрочитанных бесед пока нет"));
    GroupChatsTabInputs empty = inputs();
    empty.rows.clear();
    EXPECT_EQ(buildGroupChatsTab(empty).emptyText, QStringLiteral("Бесед пока нет.\nМожно создать: 1 / 3"));
}

TEST(GroupChatsTabTest, RowTextsTimeAndUnread) {
    GroupChatsTabInputs in = inputs();
    in.rows[1].unread = 150;
    in.rows[1].lastText = QString();
    in.rows[1].lastMessageId = 0;
    in.rows[2].lastText = QString();
    in.rows[2].lastMessageId = 9;
    const QDateTime earlier = QDateTime(QDate(2025, 3, 1), QTime(7, 5));
    in.rows[3].lastMessageAt = earlier;
    in.isOptedIn = [](qint64 id) { return id == 41; };
    in.isMuted = [](qint64 id) { return id == 41 || id == 45; };
    const GroupChatsTabContent c = buildGroupChatsTab(in);
    EXPECT_EQ(c.rows[0].subtitle, QStringLiteral("Закрыт · откроется в 21:00 (МСК)"));
    EXPECT_TRUE(c.rows[0].reminderOn);
    EXPECT_FALSE(c.rows[0].muted);  // the evening chat shows its reminder instead
    EXPECT_EQ(c.rows[1].unread, 150);
    EXPECT_EQ(c.rows[1].subtitle, QStringLiteral("Нет сообщений"));
    EXPECT_EQ(c.rows[2].subtitle, QStringLiteral("Сообщение"));
    EXPECT_EQ(c.rows[3].timeText, QStringLiteral("07:05"));
    EXPECT_TRUE(c.rows[4].muted);
}

TEST(GroupChatsTabTest, EveningChatByTitleWhateverTheCase) {
    GroupChat chat = test::fakeChat(50, QStringLiteral("  Вечерний ЧАТ "));
    EXPECT_TRUE(chat.isEveningChat());
    chat.timeIsOpen = true;
    EXPECT_EQ(groupChatSubtitle(chat), QStringLiteral("Открыт до 01:00 (МСК)"));
}

}  // namespace
