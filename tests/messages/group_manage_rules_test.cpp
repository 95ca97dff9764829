// The group chat name and avatar rules, who sees what on the management
// screen and its layouts, and the records of members, history and blocks.

#include "messages/group_manage/group_chat_audit_screen_state.h"
#include "messages/group_manage/group_chat_blocked_members_screen_state.h"
#include "messages/group_manage/group_chat_manage_rules.h"
#include "messages/group_manage/group_chat_member.h"
#include "messages/group_manage/group_chat_name_rules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvinel;

namespace {

TEST(GroupChatNameRules, FoldsThenRefusesInOrder) {
    struct Row {
        const char* typed;
        const char* folded;
        const char* refusal;  // "" when valid
    } rows[] = {
        {"  Клуб   любителей  меха ", "Клуб любителей меха", ""},
        {"   ", "", "Введите название беседы"},
        {"Клуб 😀", "Клуб 😀", "Название беседы может содержать только буквы, цифры и пробелы"},
        {"Аниме!", "Аниме!", "Название беседы может содержать только буквы, цифры и пробелы"},
        {"  Вечерний   ЧАТИК ", "Вечерний ЧАТИК", "Название «Вечерний чатик» зарезервировано"},
        // Would pass for the evening chat too.
        {"вечерний  чат", "вечерний чат", "Название «Вечерний чатик» зарезервировано"},
        {"Вечерний чат друзей", "Вечерний чат друзей", ""},
        {"Ґанок Їжака Єви і 42", "Ґанок Їжака Єви і 42", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        const QString folded = collapseGroupChatName(QString::fromUtf8(row.typed));
        EXPECT_EQ(folded, QString::fromUtf8(row.folded));
        EXPECT_EQ(validateGroupChatName(folded).value_or(QString()), QString::fromUtf8(row.refusal));
    }
    EXPECT_EQ(chatTitleInputFilter(QString::fromUtf8("Аниме!😀 клуб, №1\tЁж")), QString::fromUtf8("Аниме клуб 1Ёж"));
}

// The field keeps the class and capitalises a word's first letter as it is
// typed; what is pasted or typed inside a word keeps its case.
TEST(GroupChatNameRules, TheFieldCapitalisesTypedWordStarts) {
    struct Row {
        const char* before;
        const char* edited;
        const char* kept;
    } rows[] = {
        {"", "к", "К"},
        {"Клуб", "Клуб ", "Клуб "},
        {"Клуб ", "Клуб а", "Клуб А"},
        {"Клуб А", "Клуб Аn", "Клуб Аn"},
        {"Клуб друзей", "Клуб мдрузей", "Клуб Мдрузей"},   // typed at a word's start in the middle
        {"Клуб друзей", "Клуб дрmузей", "Клуб дрmузей"},   // inside a word
        {" a", "a a", "A a"},
        {"", "клуб аниме", "клуб аниме"},                   // pasted
        {"Клуб", "Клуб !", "Клуб "},                        // dropped, nothing to capitalise
        {"Клуб ", "Клуб ё", "Клуб Ё"},
        {"Клуб ", "Клуб 7", "Клуб 7"},
        {"Клуб", "Клубж", "Клубж"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.edited);
        EXPECT_EQ(chatTitleFieldEdit(QString::fromUtf8(row.before), QString::fromUtf8(row.edited)),
                  QString::fromUtf8(row.kept));
    }
}

TEST(DetectChatAvatarFormat, SignatureFirstThenTheNameInAnyCase) {
    const QByteArray png("\x89PNG\r\n\x1a\n0000", 12);
    const QByteArray jpeg("\xFF\xD8\xFF\xE0", 4);
    const QByteArray gif("GIF89a0000", 10);
    const QByteArray webp("RIFF\0\0\0\0WEBPVP8 ", 16);
    const QByteArray shortWebp("RIFF\0\0\0\0WEB", 11);
    struct Row {
        QByteArray bytes;
        const char* name;
        const char* format;  // "" for none
    } rows[] = {
        {png, "photo.jpg", "png"},      {jpeg, "photo.png", "jpg"},   {webp, "x", "webp"},
        {"plain text", "shot.JPEG", "jpg"}, {"plain", "shot.PNG", "png"}, {gif, "anim.png", "png"},
        {gif, "anim.gif", ""},          {shortWebp, "a.bin", ""},      {shortWebp, "a.webp", "webp"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(detectChatAvatarFormat(row.bytes, QString::fromUtf8(row.name)).value_or(QString()),
                  QString::fromUtf8(row.format));
    }
}

TEST(DetectChatAvatarFormat, APickedFileIsReadWholeWhateverItsSize) {
    QTemporaryDir dir;
    QFile big(dir.filePath(QStringLiteral("big.png")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write("\x89PNG");
    constexpr qint64 aboveFifteenMib = 15LL * 1024 * 1024 + 1;
    ASSERT_TRUE(big.resize(aboveFifteenMib));
    big.close();
    const ChatAvatarPick large = readChatAvatarFile(big.fileName(), QStringLiteral("big.png"));
    EXPECT_FALSE(large.failure) << large.failure.value_or(QString()).toStdString();
    EXPECT_EQ(large.extension, u"png");
    EXPECT_EQ(large.bytes.size(), aboveFifteenMib);
    ASSERT_TRUE(big.resize(64));
    const ChatAvatarPick fits = readChatAvatarFile(big.fileName(), QStringLiteral("big.png"));
    EXPECT_FALSE(fits.failure);
    EXPECT_EQ(fits.extension, u"png");
    EXPECT_EQ(fits.bytes.size(), 64);
    EXPECT_EQ(readChatAvatarFile(QString(), QStringLiteral("a.gif"), QByteArray("GIF89a")).failure.value_or(QString()),
              QStringLiteral("Разрешены только JPG, JPEG, PNG и WEBP"));
    EXPECT_EQ(readChatAvatarFile(dir.filePath(QStringLiteral("gone.png")), QStringLiteral("gone.png")).failure.value_or(QString()),
              QStringLiteral("Не удалось прочитать изображение"));
}

// The columns of the management mode table, then information mode.
TEST(GroupChatManageVisibility, TheTableOfControlsByStandingAndMode) {
    struct Row {
        const char* who;
        GroupChatManageViewer viewer;
        GroupChatManageVisibility expected;
    };
    const auto v = [](std::initializer_list<bool> flags) {
        const bool* f = flags.begin();
        GroupChatManageVisibility s;
        s.canModerate = f[0], s.retentionRow = f[1], s.retentionChangeable = f[2], s.leaveRow = f[3];
        s.manageSection = f[4], s.addModerator = f[5], s.renameAndAvatar = f[6], s.closeSwitch = f[7];
        s.deleteChat = f[8], s.addMember = f[9], s.history = f[10], s.blocked = f[11], s.memberActions = f[12];
        s.wideAddMember = f[13], s.rolesCard = f[14], s.placeholderCard = f[15], s.rolesHint = f[16];
        return s;
    };
    const Row rows[] = {
        // canMod ret retCh leave sect addMod rename close del addMem hist blk menu wideAdd roles placeholder hint
        {"creator", {false, 2, false, false}, v({1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1})},
        {"moderator", {false, 1, false, false}, v({1, 1, 0, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 1})},
        {"member", {false, 0, false, false}, v({0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0})},
        {"site admin in a regular chat", {false, 0, false, true}, v({0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0})},
        {"evening site admin", {false, 0, true, true}, v({1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 1, 0, 1})},
        {"evening staff", {false, 1, true, false}, v({1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 1, 0, 1, 0, 1})},
        {"evening member", {false, 0, true, false}, v({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0})},
        // Information mode: nothing of moderation; the creator keeps closing,
        // deleting and adding in the narrow layout, and the roles card.
        {"info creator", {true, 2, false, false}, v({0, 1, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0, 1})},
        {"info moderator", {true, 1, false, false}, v({0, 1, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1})},
        {"info evening site admin", {true, 0, true, true}, v({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.who);
        EXPECT_EQ(groupChatManageVisibility(row.viewer).toVariant(), row.expected.toVariant());
    }
}

TEST(GroupChatManageLayout, WideCompactAndContentWidthBySize) {
    struct Row {
        double w, h;
        bool wide, compact;
        double maxWidth;
    } rows[] = {
        {900, 1000, false, false, 880}, {920, 1000, true, false, 1120}, {700, 600, true, true, 680},
        {1280, 820, true, false, 1120}, {1280, 500, true, true, 1120},  {619, 400, false, false, 599},
        {640, 300, false, false, 620},  {10, 5, false, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(row.w).arg(row.h).toStdString());
        EXPECT_EQ(isWideManageLayout(row.w, row.h), row.wide);
        EXPECT_EQ(isWideManageLayout(row.w, row.h) && isCompactManageLayout(row.w, row.h), row.compact);
        EXPECT_EQ(manageContentMaxWidth(row.w), row.maxWidth);
    }
}

TEST(GroupChatMemberRecord, ReadsKeysInOrderAndTellsPresence) {
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000);
    const auto member = [&](Json map) { return GroupChatMember::fromJson(map); };
    const GroupChatMember nine = member({{"user_id", "7"}, {"name", "Аня"}, {"lastdate", 1700000000 - 9 * 60 - 59}});
    EXPECT_EQ(nine.userId, 7);
    EXPECT_FALSE(nine.isOnline);
    EXPECT_TRUE(memberIsOnline(nine, now));
    EXPECT_FALSE(memberIsOnline(member({{"lastdate", 1700000000 - 10 * 60}}), now));
    EXPECT_FALSE(memberIsOnline(member({{"is_online", false}, {"lastdate", 1700000000 - 60}}), now));
    EXPECT_TRUE(memberIsOnline(member({{"online", "yes"}}), now));
    EXPECT_FALSE(memberIsOnline(member({{"name", "x"}}), now));
    EXPECT_EQ(memberPresenceColor(member({{"is_online", 1}}), now), u"#38C76A");

    const GroupChatMember keys = member({{"user_group_id", 1}, {"profile_frame", "none"}, {"profile_frame_key", " gold "},
                                         {"rank_frame_key", "rank"}, {"rank_frame_ym", 202403}, {"role", "2"}});
    EXPECT_EQ(keys.siteGroup, 1);
    EXPECT_EQ(memberFrameKey(keys, 202403).value_or(QString()), u"gold");
    GroupChatMember rankOnly = keys;
    rankOnly.profileFrameKey.clear();
    EXPECT_EQ(memberFrameKey(rankOnly, 202403).value_or(QString()), u"rank");
    EXPECT_FALSE(memberFrameKey(rankOnly, 202404));

    QList<GroupChatMember> a{nine, keys};
    QList<GroupChatMember> b = a;
    EXPECT_TRUE(membersUnchanged(a, b, now, 202403));
    b[0].lastOnlineAt = b[0].lastOnlineAt->addMSecs(1);
    EXPECT_FALSE(membersUnchanged(a, b, now, 202403));
    EXPECT_FALSE(membersUnchanged(a, a.mid(0, 1), now, 202403));
}

TEST(GroupChatAudit, LabelsByExactCodeAndDatesFromEitherKey) {
    struct Row {
        Json map;
        const char* headline;
    } rows[] = {
        {{{"actor_name", ""}, {"action", "MEMBER_ADD"}, {"target_user_id", 42}}, "Кто-то — Добавил участника #42"},
        {{{"actor_name", "demo"}, {"action", "member_add"}}, "demo — member_add"},
        {{{"actor_name", "demo"}, {"action", "MEMBER_BLOCK"}, {"target_user_id", "3"}},
         "demo — Временно заблокировал участника #3"},
        {{{"actor_name", "demo"}, {"action", "MEMBER_BLOCK_TEMP"}, {"target_user_id", 3}},
         "demo — Временно заблокировал участника #3"},
        {{{"actor_name", "demo"}, {"action", "PIN"}, {"target_user_id", 3}, {"target_msg_id", 77}},
         "demo — Закрепил сообщение #77"},
        {{{"actor_name", "demo"}, {"action", "UNPIN"}}, "demo — Открепил сообщение"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(groupChatAuditHeadline(GroupChatAuditEntry::fromJson(row.map)), QString::fromUtf8(row.headline));
    }
    EXPECT_EQ(GroupChatAuditEntry::fromJson({{"date", nullptr}, {"created_at", 1700000000}}).date.toSecsSinceEpoch(),
              1700000000);
    EXPECT_EQ(GroupChatAuditEntry::fromJson({{"date", 1600000000}, {"created_at", 1700000000}}).date.toSecsSinceEpoch(),
              1600000000);
    EXPECT_EQ(GroupChatAuditEntry::fromJson(Json::object()).date.toSecsSinceEpoch(), 0);
}

TEST(GroupChatBlockedMembers, SectionsOrderAndDetailsLines) {
    const QDateTime at(QDate(2025, 3, 5), QTime(9, 7));
    const auto entry = [](Json map) { return GroupChatBlockedEntry::fromJson(map); };
    const QList<GroupChatBlockedEntry> items{
        entry({{"user_id", 1}, {"name", "late"}, {"expires_at", at.addDays(2).toSecsSinceEpoch()}}),
        entry({{"target_user_id", 2}, {"user_name", "perm"}, {"is_permanent", "YES"}, {"blocked_by_name", "demo2"},
               {"reason", "  спам "}}),
        entry({{"user_id", 3}, {"name", "soon"}, {"expires_at", at.toSecsSinceEpoch()}, {"actor_name", "newnick"}}),
        entry({{"user_id", 4}, {"name", "open"}, {"expires_at", nullptr}}),
    };
    const GroupChatBlockedSections sections = blockedSections(items);
    ASSERT_EQ(sections.permanent.size(), 1);
    EXPECT_EQ(sections.permanent[0].userId, 2);
    QStringList order;
    for (const auto& e : sections.temporary) order << e.name;
    EXPECT_EQ(order, (QStringList{"open", "soon", "late"}));
    EXPECT_EQ(blockedEntryDetails(sections.permanent[0]), QStringLiteral("Навсегда\nЗаблокировал: demo2\nПричина: спам"));
    EXPECT_EQ(blockedEntryDetails(sections.temporary[1]), QStringLiteral("До 05.03.2025 09:07\nЗаблокировал: newnick"));
    EXPECT_EQ(blockedEntryDetails(sections.temporary[0]), QStringLiteral("Временный блок"));
}

}  // namespace
