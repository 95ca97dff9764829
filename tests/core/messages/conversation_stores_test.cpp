#include "conversation_test_support.h"
#include "core/messages/chat_records.h"
#include "core/messages/conversation_mutes.h"
#include "core/messages/dialog_pins.h"
#include "core/messages/messages_archive.h"
#include "core/messages/recent_pm_users_store.h"
#include "core/messages/user_scoped_preferences.h"
#include "message_test_support.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

using namespace quorvinel;
using namespace std::chrono_literals;
using test::J;
using test::Q;
using test::runTask;

namespace {

PinnedPmPeer peer(qint64 id, const char* name = "Аня") {
    PinnedPmPeer p;
    p.peerId = id;
    p.name = Q(name);
    return p;
}

PinnedGroupChat chat(qint64 id) {
    PinnedGroupChat c;
    c.chatId = id;
    c.title = QStringLiteral("chat %1").arg(id);
    return c;
}

QList<qint64> peerIds(const DialogPins& pins) {
    QList<qint64> ids;
    for (const PinnedPmPeer& p : pins.pmPeers) ids << p.peerId;
    return ids;
}

class ConversationStoresTest : public test::SignedInStoreTest {
protected:
    QString pinsKey(qint64 user = 1) const { return userScopedKey(DialogPins::kPreferenceKey, user); }
    test::FakeClock clock;
};

TEST(ConversationStoreJson, WritesKeysInOrderAndReadsAliases) {
    PinnedPmPeer p = peer(7, "Борис");
    p.avatarUrl = QStringLiteral("/a.jpg");
    p.groupId = 4;
    p.pinnedAt = 1700000000;
    DialogPins pins;
    pins.pmPeers = {p};
    pins.groupChats = {chat(40)};
    EXPECT_EQ(dumpJson(pins.toJson()),
              R"({"pm":[{"id":7,"name":"Борис","avatar":"/a.jpg","group_id":4,"pinned_at":1700000000}],)"
              R"("chat":[{"id":40,"title":"chat 40","avatar":null,"pinned_at":0}]})");
    EXPECT_EQ(DialogPins::fromJson(pins.toJson()), pins);

    RecentPmUser u;
    u.peerId = 3;
    u.name = QStringLiteral("demo2");
    u.touchedAt = 5;
    EXPECT_EQ(dumpJson(u.toJson()), R"({"id":3,"name":"demo2","avatar":null,"group_id":null,"touched_at":5})");
    EXPECT_EQ(RecentPmUser::fromJson(u.toJson()), u);

    // Aliases, ids as texts, and the entries that are dropped: id 0, −3,
    // "abc", a blank name, a non-map.
    const DialogPins read = DialogPins::fromJson(J(R"({"pm":[
        {"peer_id":"12","login":"Глеб","foto":"/g.jpg","user_group":"1","pinnedAt":"9"},
        {"id":0,"name":"zero"},{"id":-3,"name":"neg"},{"id":"abc","name":"text"},{"id":5,"name":"  "},7],
        "chat":[{"chat_id":41,"name":"Вечерний чатик","photo":"/c.jpg"},{"id":42,"title":""}]})"));
    ASSERT_EQ(read.pmPeers.size(), 1);
    EXPECT_EQ(read.pmPeers[0].peerId, 12);
    EXPECT_EQ(read.pmPeers[0].name, Q("Глеб"));
    EXPECT_EQ(read.pmPeers[0].avatarUrl, QStringLiteral("/g.jpg"));
    EXPECT_EQ(read.pmPeers[0].groupId, 1);
    EXPECT_EQ(read.pmPeers[0].pinnedAt, 9);
    ASSERT_EQ(read.groupChats.size(), 1);
    EXPECT_EQ(read.groupChats[0].title, Q("Вечерний чатик"));
    EXPECT_TRUE(DialogPins::fromJson(J(R"({"pm":{"id":1},"chat":"x"})")).isEmpty());
}

TEST_F(ConversationStoresTest, LegacyPinsMoveOnceIntoTheUsersKey) {
    QString legacy = QStringLiteral("[");
    for (int i = 1; i <= 23; ++i) legacy += QStringLiteral(R"({"user_id":%1,"user_name":"p%1","photo":"/p.jpg","group_id":4},)").arg(i);
    legacy += QStringLiteral(R"({"id":0,"name":"zero"},{"id":30,"name":" "}])");
    store(DialogPins::kLegacyKey, legacy);
    reopenPreferences();

    const DialogPins first = runTask(DialogPins::load());
    ASSERT_EQ(first.pmPeers.size(), 20);
    EXPECT_TRUE(first.groupChats.isEmpty());
    EXPECT_EQ(first.pmPeers[0].avatarUrl, QStringLiteral("/p.jpg"));
    for (const PinnedPmPeer& p : first.pmPeers) EXPECT_EQ(p.pinnedAt, first.pmPeers[0].pinnedAt);
    EXPECT_TRUE(storedText(pinsKey()).has_value());
    EXPECT_FALSE(storedText(DialogPins::kLegacyKey).has_value()) << "taken over once";
    EXPECT_EQ(runTask(DialogPins::load()), first);

    // The next account starts with nothing of the first one's.
    signIn(2);
    EXPECT_TRUE(runTask(DialogPins::load()).isEmpty());
    EXPECT_EQ(storedText(pinsKey(2)), QStringLiteral(R"({"pm":[],"chat":[]})"));
}

TEST_F(ConversationStoresTest, UnusablePinsFallBackToTheLegacyList) {
    for (const PreferenceValue& value : {PreferenceValue("[1,2]"), PreferenceValue("{oops"), PreferenceValue("")}) {
        freshServices();
        store(pinsKey(), value);
        store(DialogPins::kLegacyKey, R"([{"id":9,"name":"Зоя"}])");
        reopenPreferences();
        EXPECT_EQ(peerIds(runTask(DialogPins::load())), QList<qint64>{9}) << value.debugText().toStdString();
    }
    // A map is usable even when empty: the legacy list stays unread.
    freshServices();
    store(pinsKey(), "{}");
    store(DialogPins::kLegacyKey, R"([{"id":9,"name":"Зоя"}])");
    reopenPreferences();
    EXPECT_TRUE(runTask(DialogPins::load()).isEmpty());
    EXPECT_TRUE(storedText(DialogPins::kLegacyKey).has_value());
}

TEST_F(ConversationStoresTest, DeviceWidePinsGoToTheFirstUserOnly) {
    store(DialogPins::kPreferenceKey, R"({"pm":[{"id":5,"name":"Ольга"}],"chat":[]})");
    reopenPreferences();
    EXPECT_EQ(peerIds(runTask(DialogPins::load())), QList<qint64>{5});
    EXPECT_FALSE(storedText(DialogPins::kPreferenceKey).has_value());
    signIn(3);
    EXPECT_TRUE(runTask(DialogPins::load()).isEmpty());
    signIn(1);
    EXPECT_EQ(peerIds(runTask(DialogPins::load())), QList<qint64>{5});
}

TEST_F(ConversationStoresTest, TogglesAndMoves) {
    clock.setNow(std::chrono::system_clock::time_point(1700000000s));
    DialogPins pins = runTask(DialogPins::togglePmPeer(peer(1)));
    EXPECT_EQ(pins.pmPeers[0].pinnedAt, 1700000000);
    runTask(DialogPins::togglePmPeer(peer(2)));
    pins = runTask(DialogPins::togglePmPeer(peer(3)));
    EXPECT_EQ(peerIds(pins), (QList<qint64>{3, 2, 1}));
    EXPECT_EQ(peerIds(runTask(DialogPins::togglePmPeer(peer(2)))), (QList<qint64>{3, 1})) << "unpinned";
    runTask(DialogPins::togglePmPeer(peer(2)));  // 2, 3, 1

    const std::vector<std::tuple<int, int, QList<qint64>>> moves{
        {0, 2, {3, 2, 1}},   // to > from lands one lower
        {2, 0, {1, 3, 2}},
        {0, 9, {3, 2, 1}},   // past the end: last
        {1, -4, {2, 3, 1}},  // negative: first
        {5, 0, {2, 3, 1}},   // from outside: unchanged
    };
    for (const auto& [from, to, expected] : moves) {
        EXPECT_EQ(peerIds(runTask(DialogPins::movePmPeer(from, to))), expected) << from << "→" << to;
    }
    EXPECT_EQ(peerIds(DialogPins::held()), (QList<qint64>{2, 3, 1}));
    reopenPreferences();
    EXPECT_EQ(peerIds(runTask(DialogPins::load())), (QList<qint64>{2, 3, 1})) << "stored";

    for (int id = 10; id < 30; ++id) runTask(DialogPins::togglePmPeer(peer(id)));
    pins = runTask(DialogPins::toggleGroupChat(chat(40)));
    EXPECT_EQ(pins.pmPeers.size(), 20);
    EXPECT_EQ(pins.pmPeers.first().peerId, 29);
    EXPECT_EQ(pins.pmPeers.last().peerId, 10) << "the 21st pushed the oldest out";
    EXPECT_EQ(pins.groupChats.size(), 1);
}

TEST_F(ConversationStoresTest, ConcurrentTogglesBothSurvive) {
    Task<DialogPins> a = DialogPins::togglePmPeer(peer(1));
    Task<DialogPins> b = DialogPins::toggleGroupChat(chat(40));
    Task<DialogPins> c = DialogPins::togglePmPeer(peer(2));
    runTask(a);
    runTask(b);
    const DialogPins last = runTask(c);
    EXPECT_EQ(peerIds(last), (QList<qint64>{2, 1}));
    EXPECT_EQ(last.groupChats.size(), 1);
    reopenPreferences();
    EXPECT_EQ(runTask(DialogPins::load()), last);
}

TEST_F(ConversationStoresTest, NobodySignedInKeepsNothing) {
    runTask(UserSession::instance().logout());
    EXPECT_TRUE(runTask(DialogPins::togglePmPeer(peer(1))).isEmpty());
    EXPECT_TRUE(runTask(RecentPmUsersStore::remember(RecentPmUser{4, QStringLiteral("x"), {}, {}, 1})).isEmpty());
    EXPECT_EQ(runTask(MessagesArchive::addPmPeer(ArchivedConversation{4, QStringLiteral("x")})), MessagesArchive());
    for (const auto& [key, value] : platform->stored) {
        EXPECT_FALSE(key.contains(QStringLiteral("dialog_pins")) || key.contains(QStringLiteral("recent_users")) ||
                     key.contains(QStringLiteral("archive")))
            << key.toStdString();
    }
}

TEST_F(ConversationStoresTest, RecentUsersNewestFirstAndCapped) {
    store(userScopedKey(RecentPmUsersStore::kPreferenceKey, 1),
          R"([{"id":1,"name":"a","ts":10},{"user_id":"2","login":"b","touched_at":30},{"id":3,"name":" "},
              {"id":4,"name":"d","touched_at":20},"x"])");
    reopenPreferences();
    QList<RecentPmUser> users = runTask(RecentPmUsersStore::load());
    ASSERT_EQ(users.size(), 3);
    EXPECT_EQ(users[0].peerId, 2);
    EXPECT_EQ(users[1].peerId, 4);
    EXPECT_EQ(users[2].peerId, 1);

    users = runTask(RecentPmUsersStore::remember(RecentPmUser{1, QStringLiteral("a"), {}, {}, 40}));
    EXPECT_EQ(users.size(), 3) << "moved first, not repeated";
    EXPECT_EQ(users[0].peerId, 1);
    for (int id = 100; id < 130; ++id) runTask(RecentPmUsersStore::remember(RecentPmUser{id, QStringLiteral("u"), {}, {}, id}));
    users = runTask(RecentPmUsersStore::load());
    ASSERT_EQ(users.size(), 30);
    EXPECT_EQ(users[0].peerId, 129);
    EXPECT_EQ(users[29].peerId, 100);
    users = runTask(RecentPmUsersStore::forget(129));
    EXPECT_EQ(users[0].peerId, 128);
    EXPECT_EQ(runTask(RecentPmUsersStore::load()).size(), 29);
}

TEST_F(ConversationStoresTest, ArchiveAddsFirstOncePerUser) {
    ArchivedConversation pm{5, QStringLiteral("Аня"), {}, {}, 100, false};
    runTask(MessagesArchive::addPmPeer(pm));
    pm.archivedAt = 200;
    pm.mutedBeforeArchive = true;
    runTask(MessagesArchive::addPmPeer(ArchivedConversation{6, QStringLiteral("Борис"), {}, {}, 150, false}));
    MessagesArchive archive = runTask(MessagesArchive::addPmPeer(pm));
    ASSERT_EQ(archive.pm.size(), 2);
    EXPECT_EQ(archive.pm[0], pm);
    archive = runTask(MessagesArchive::addGroupChat(ArchivedGroupChat{40, QStringLiteral("Клуб"), {}, 300, true}));
    EXPECT_EQ(archive.chat.size(), 1);
    EXPECT_EQ(storedText(userScopedKey(MessagesArchive::kPreferenceKey, 1)), QString::fromStdString(archive.toJson().dump()));

    signIn(2);
    EXPECT_EQ(runTask(MessagesArchive::load()), MessagesArchive()) << "another account sees none of it";
    runTask(MessagesArchive::save(MessagesArchive{{ArchivedConversation{9, QStringLiteral("Зоя")}}, {}}));
    signIn(1);
    EXPECT_EQ(runTask(MessagesArchive::load()), archive);
}

TEST(ConversationIdSets, ReadsEachElementAsAnId) {
    EXPECT_EQ(parseIdSet(QString(R"([1,"2","x",0,2])")), (QSet<qint64>{1, 2}));
    EXPECT_EQ(idSetJson({7, 3, 5}), "[3,5,7]");
}

class ConversationMutesTest : public test::SignedInStoreTest {};

TEST_F(ConversationMutesTest, EveningChatsMuteThroughTheirOptIn) {
    GroupChat evening;
    evening.id = 41;
    evening.title = Q("  Вечерний   ЧАТИК ");
    evening.eveningOpenAlertEnabled = false;
    GroupChat other;
    other.id = 40;
    other.title = QStringLiteral("Клуб");
    runTask(EveningChatRegistry::rememberFromChats({evening, other}));
    EXPECT_TRUE(EveningChatRegistry::isKnown(41));
    EXPECT_FALSE(EveningChatRegistry::isKnown(40));
    EXPECT_TRUE(ChatMuteSettings::isGroupChatMuted(41)) << "known and not opted in";
    EXPECT_EQ(storedText(EveningChatRegistry::kDefaultIdsKey), "[41]");

    runTask(ChatMuteSettings::setGroupChatMuted(41, false));
    EXPECT_TRUE(EveningChatRegistry::isOptedIn(41));
    EXPECT_FALSE(ChatMuteSettings::isGroupChatMuted(41));
    runTask(ChatMuteSettings::toggleGroupChatMuted(41));
    EXPECT_FALSE(EveningChatRegistry::isOptedIn(41));
    EXPECT_FALSE(storedText(ChatMuteSettings::kMutedChatIdsKey).has_value()) << "the chat set stays as it was";
    EXPECT_EQ(storedText(EveningChatRegistry::kOptInIdsKey), "[]");

    runTask(ChatMuteSettings::toggleGroupChatMuted(40));
    EXPECT_TRUE(ChatMuteSettings::isGroupChatMuted(40));
    EXPECT_EQ(storedText(ChatMuteSettings::kMutedChatIdsKey), "[40]");
    runTask(ChatMuteSettings::setGroupChatMuted(0, true));
    EXPECT_FALSE(ChatMuteSettings::isGroupChatMuted(0));

    // A fetched chat whose alert is on opts in; nothing changed, nothing saved.
    evening.eveningOpenAlertEnabled = true;
    runTask(EveningChatRegistry::rememberFromChats({evening}));
    EXPECT_TRUE(EveningChatRegistry::isOptedIn(41));
    const std::size_t writes = platform->calls.size();
    runTask(EveningChatRegistry::rememberFromChats({evening, other}));
    EXPECT_EQ(platform->calls.size(), writes);
}

TEST_F(ConversationMutesTest, PeerMutesAreTheOneStartUpSet) {
    runTask(ChatMuteSettings::setPmPeerMuted(14, true));
    Task<void> a = ChatMuteSettings::togglePmPeerMuted(15);
    Task<void> b = ChatMuteSettings::togglePmPeerMuted(14);
    runTask(a);
    runTask(b);
    EXPECT_EQ(PmMuteSettings::instance().mutedPeers(), QSet<qint64>{15});
    EXPECT_TRUE(ChatMuteSettings::isPmPeerMuted(15));
    EXPECT_EQ(storedText(PmMuteSettings::kMutedPeersKey), "[15]");
}

// The short name counts only as typed (trimmed, any case); the long one
// also with its inner white space collapsed.
TEST(EveningChatTest, OneRuleForTitlesAndTypes) {
    const std::vector<std::pair<const char*, bool>> titles{
        {"Вечерний чатик", true},     {" вечерний чат ", true},  {"ВЕЧЕРНИЙ\tЧАТИК", true},
        {"вечерний \t  чатик ", true}, {" вечерний  чат ", false}, {"вечерний\tчат", false},
        {"Вечерний чатик 2", false},  {"чат", false},            {"", false}};
    for (const auto& [title, expected] : titles) {
        GroupChat c;
        c.title = Q(title);
        EXPECT_EQ(c.isEveningChat(), expected) << title;
    }
    GroupChat typed;
    typed.title = QStringLiteral("Any");
    typed.specialType = QStringLiteral("evening");
    EXPECT_TRUE(typed.isEveningChat());
    typed.specialType = QStringLiteral("Evening");
    EXPECT_FALSE(typed.isEveningChat());
}

}  // namespace
