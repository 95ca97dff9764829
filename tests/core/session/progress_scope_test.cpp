#include "core/session/progress_scope.h"
#include "session_test_support.h"

using quorvinel::currentProgressScope;
using quorvinel::guestProjectionOwnedBy;
using quorvinel::innerScopePart;
using quorvinel::ownsLegacyProgress;
using quorvinel::PreferenceValue;
using quorvinel::PreferencesStore;
using quorvinel::progressScopeUserId;
using quorvinel::readGuestProjectionOwner;
using quorvinel::suffixScopePart;
using quorvinel::UserAccount;
using quorvinel::test::runTask;
using quorvinel::test::SessionTestBase;

namespace {

class ProgressScope : public SessionTestBase {
protected:
    void signIn(qint64 id) {
        runTask(session().save(UserAccount::fromJson(
            quorvinel::parseJson(QStringLiteral(R"({"user_id": %1, "name": "n", "hash": "h"})").arg(id)))));
    }
    std::shared_ptr<PreferencesStore> storeWith(std::map<QString, PreferenceValue> values) {
        auto own = std::make_shared<quorvinel::test::FakePreferencesPlatform>();
        for (const auto& [key, value] : values) own->stored.insert_or_assign(PreferencesStore::kKeyPrefix + key, value);
        return runTask(PreferencesStore::create(own));
    }
};

TEST_F(ProgressScope, FollowsTheSignedInUser) {
    EXPECT_EQ(currentProgressScope(), "guest");
    signIn(0);
    EXPECT_EQ(currentProgressScope(), "guest");
    signIn(-2);
    EXPECT_EQ(currentProgressScope(), "guest");
    signIn(123);
    EXPECT_EQ(currentProgressScope(), "u123");
    session().clearCurrent();
    EXPECT_EQ(currentProgressScope(), "guest");
}

TEST_F(ProgressScope, ScopeTextsAndTheirUserIds) {
    struct Row {
        const char* scope;
        qint64 id;
    } rows[] = {{"u123", 123}, {"u5", 5}, {"guest", 0}, {"u", 0},   {"u12a", 0},
                {"U5", 0},     {"u-5", 0}, {"u+5", 0},  {"x5", 0}, {"u99999999999999999999", 0}};
    for (const Row& row : rows) EXPECT_EQ(progressScopeUserId(QString::fromLatin1(row.scope)), row.id) << row.scope;
    EXPECT_EQ("kodik_watch_progress_entry_v1_" + innerScopePart(u"u5") + "42", "kodik_watch_progress_entry_v1_scope_u5_42");
    EXPECT_EQ("recent_viewed_anime_v1" + suffixScopePart(u"guest"), "recent_viewed_anime_v1_scope_guest");
}

TEST_F(ProgressScope, GuestProjectionOwnerIsReadTolerantly) {
    struct Row {
        const char* name;
        std::optional<PreferenceValue> stored;
        qint64 owner;
    } rows[] = {{"int", 42, 42},       {"text", "42", 42},  {"spaced text", " 42 ", 42}, {"word", "abc", 0},
                {"negative", -3, 0},   {"zero", 0, 0},      {"bool", true, 0},           {"absent", std::nullopt, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::map<QString, PreferenceValue> values;
        if (row.stored) values.emplace(quorvinel::kGuestProjectionOwnerKey, *row.stored);
        auto store = storeWith(values);
        EXPECT_EQ(readGuestProjectionOwner(*store), row.owner);
        EXPECT_EQ(guestProjectionOwnedBy(*store, QStringLiteral("u%1").arg(row.owner)), row.owner > 0);
        EXPECT_FALSE(guestProjectionOwnedBy(*store, u"guest"));
    }
}

TEST_F(ProgressScope, LegacyProgressBelongsToTheSignedInUnmigratedUser) {
    struct Row {
        const char* name;
        const char* scope;
        std::map<QString, PreferenceValue> values;
        bool owns;
    } rows[] = {
        {"own scope", "u5", {}, true},
        {"another user's scope", "u6", {}, false},
        {"guest", "guest", {}, false},
        {"migrated", "u5", {{"device_sync_legacy_local_migration_v2_u5", true}}, false},
        {"other user migrated", "u5", {{"device_sync_legacy_local_migration_v2_u6", true}}, true},
        {"migration flag false", "u5", {{"device_sync_legacy_local_migration_v2_u5", false}}, true},
        {"auto owner is this user", "u5", {{"device_sync_legacy_auto_migration_owner_v2", 5}}, true},
        {"auto owner is another", "u5", {{"device_sync_legacy_auto_migration_owner_v2", 7}}, false},
        {"auto owner unset", "u5", {{"device_sync_legacy_auto_migration_owner_v2", 0}}, true},
        {"damaged flags", "u5",
         {{"device_sync_legacy_local_migration_v2_u5", "yes"}, {"device_sync_legacy_auto_migration_owner_v2", "7"}},
         true},
    };
    signIn(5);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ownsLegacyProgress(*storeWith(row.values), QString::fromLatin1(row.scope)), row.owns);
    }
    session().clearCurrent();
    EXPECT_FALSE(ownsLegacyProgress(*storeWith({}), u"u5"));
}

}  // namespace
