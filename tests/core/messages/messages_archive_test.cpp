#include "conversation_test_support.h"
#include "core/messages/messages_archive.h"
#include "core/prefs/fake_preferences_platform.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using namespace quorvinel;
namespace {

Json archiveJ(const char* text) { return parseJson(QString::fromUtf8(text)); }

TEST(MessagesArchiveJson, ReadsAliasesAndDropsBadEntries) {
    const MessagesArchive a = MessagesArchive::fromJson(archiveJ(R"({
        "pm": [
            {"peer_id":"5","login":"nick","foto":"f.png","user_group_id":"3","archivedAt":"100","mutedBeforeArchive":" Yes "},
            {"id":0,"name":"zero"}, {"id":6,"name":"   "}, "text", 7,
            {"user_id":8,"peer_name":"p","group_id":"x","muted_before_archive":"2"},
            {"id":9,"name":"n","muted_before_archive":true,"group_id":4}
        ],
        "chat": [
            {"chat_id":11,"chat_title":"chat","photo":"c.png","archived_at":200,"muted_before_archive":"1"},
            {"id":12,"name":"by name"}, {"id":-1,"title":"neg"}, {"id":13,"title":" "}
        ]})"));
    ASSERT_EQ(a.pm.size(), 3);
    EXPECT_EQ(a.pm[0].id, 5);
    EXPECT_EQ(a.pm[0].name, "nick");
    EXPECT_EQ(a.pm[0].avatar, QString("f.png"));
    EXPECT_EQ(a.pm[0].groupId, 3);
    EXPECT_EQ(a.pm[0].archivedAt, 100);
    EXPECT_TRUE(a.pm[0].mutedBeforeArchive);
    EXPECT_FALSE(a.pm[1].groupId);
    EXPECT_FALSE(a.pm[1].mutedBeforeArchive);  // "2" is no yes
    EXPECT_FALSE(a.pm[1].avatar);
    EXPECT_TRUE(a.pm[2].mutedBeforeArchive);
    ASSERT_EQ(a.chat.size(), 2);
    EXPECT_EQ(a.chat[0].title, "chat");
    EXPECT_EQ(a.chat[0].avatar, QString("c.png"));
    EXPECT_TRUE(a.chat[0].mutedBeforeArchive);
    EXPECT_EQ(a.chat[1].title, "by name");

    EXPECT_EQ(MessagesArchive::fromJson(archiveJ(R"({"pm":{},"chat":"x"})")), MessagesArchive());
}

TEST(MessagesArchiveJson, WritesKeysInOrderAndRoundTrips) {
    MessagesArchive a;
    a.pm << ArchivedConversation{5, "n", QString("a.png"), 3, 100, true} << ArchivedConversation{6, "m", {}, {}, 0, false};
    a.chat << ArchivedGroupChat{7, "t", {}, 200, false};
    EXPECT_EQ(dumpJson(a.toJson()),
              R"({"pm":[{"id":5,"name":"n","avatar":"a.png","group_id":3,"archived_at":100,"muted_before_archive":true},)"
              R"({"id":6,"name":"m","avatar":null,"group_id":null,"archived_at":0,"muted_before_archive":false}],)"
              R"("chat":[{"id":7,"title":"t","avatar":null,"archived_at":200,"muted_before_archive":false}]})");
    EXPECT_EQ(MessagesArchive::fromJson(a.toJson()), a);
    EXPECT_EQ(dumpJson(MessagesArchive().toJson()), R"({"pm":[],"chat":[]})");
}

// The archive of the signed-in user 1; a value under the bare key moves to
// that user on the first read.
class MessagesArchiveLoad : public test::SignedInStoreTest {
protected:
    void stored(const PreferenceValue& value) { store(MessagesArchive::kPreferenceKey, value); }
};

TEST_F(MessagesArchiveLoad, ReadsOnceAndKeepsTheResult) {
    stored(QStringLiteral(R"({"pm":[{"id":5,"name":"n"}],"chat":[]})"));
    reopenPreferences();
    const MessagesArchive first = test::runTask(MessagesArchive::load());
    ASSERT_EQ(first.pm.size(), 1);
    stored(QStringLiteral(R"({"pm":[],"chat":[]})"));
    reopenPreferences();
    EXPECT_EQ(test::runTask(MessagesArchive::load()), first);  // not read again
}

TEST_F(MessagesArchiveLoad, UnreadableValuesGiveTheEmptyArchive) {
    const std::vector<PreferenceValue> values{QStringLiteral(""), QStringLiteral("  "), QStringLiteral("{oops"),
                                              QStringLiteral("[1,2]"), QStringLiteral("\"x\""), PreferenceValue(42)};
    for (const PreferenceValue& value : values) {
        freshServices();
        platform->stored.clear();
        stored(value);
        reopenPreferences();
        EXPECT_EQ(test::runTask(MessagesArchive::load()), MessagesArchive()) << value.debugText().toStdString();
    }
    freshServices();
    platform->stored.clear();
    reopenPreferences();
    EXPECT_EQ(test::runTask(MessagesArchive::load()), MessagesArchive());
}

}  // namespace
