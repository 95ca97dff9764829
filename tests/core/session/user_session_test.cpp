#include "session_test_support.h"
#include "support/fake_clock.h"

#include <QDebug>

using namespace std::chrono_literals;
using quorvinel::Json;
using quorvinel::MessageException;
using quorvinel::ProgressStoreKind;
using quorvinel::RankLevel;
using quorvinel::Task;
using quorvinel::UserAccount;
using quorvinel::UserSession;
using quorvinel::test::FakeClock;
using quorvinel::test::runTask;
using quorvinel::test::SessionTestBase;
using quorvinel::test::spinUntil;
using quorvinel::test::StderrCapture;

namespace {

UserAccount account(const char* json) { return UserAccount::fromJson(quorvinel::parseJson(QString::fromUtf8(json))); }

QString failureText(const std::function<void()>& run) {
    try {
        run();
    } catch (...) {
        return quorvinel::errorTextForm(std::current_exception());
    }
    return {};
}

// ---- restore ---------------------------------------------------------------

using SessionRestore = SessionTestBase;

TEST_F(SessionRestore, CompleteStoredAccountSignsIn) {
    stored("user_id", 5);
    stored("user_name", "Ника");
    stored("user_email", "n@x.y");
    stored("user_reg_date", qint64(1700000000000));
    stored("user_last_online", 0);
    stored("user_group_id", 4);
    stored("user_profile_frame", "fr_1");
    stored("user_profile_header_sound_muted", true);
    stored("user_rank_frame_ym", 202403);
    stored("user_show_email", false);
    stored("user_achievement_points", 40);
    stored("user_current_rank_json", R"({"id":3,"level":3,"name":"Ронин","descr":"","count":10})");
    stored("user_avatar_cache_bust", qint64(1700000000123));
    secure->values["user_hash"] = "  h5  ";

    EXPECT_EQ(session().revision(), 0);
    runTask(session().restore());
    ASSERT_TRUE(session().current());
    const UserAccount& a = *session().current();
    EXPECT_EQ(a.id, 5);
    EXPECT_EQ(a.name, "Ника");
    EXPECT_EQ(a.userHash, "h5");
    EXPECT_EQ(a.email, "n@x.y");
    EXPECT_EQ(a.registeredAt, QDateTime::fromMSecsSinceEpoch(1700000000000));
    EXPECT_FALSE(a.lastOnlineAt);  // 0 reads as none
    EXPECT_EQ(a.groupId, 4);
    EXPECT_EQ(a.profileFrameKey, "fr_1");
    EXPECT_TRUE(a.profileHeaderSoundMuted);
    EXPECT_EQ(a.rankFrameMonth, 202403);
    EXPECT_EQ(a.showEmail, false);
    EXPECT_EQ(a.achievementPoints, 40);
    EXPECT_EQ(a.currentRank->name, "Ронин");
    // Not stored: what the next profile refresh fills in.
    EXPECT_FALSE(a.isOnline);
    EXPECT_TRUE(a.showLists);
    EXPECT_EQ(a.profileVisibility, "public");
    EXPECT_FALSE(a.decorationsActive);
    EXPECT_TRUE(a.activeDecorGrants.isEmpty());
    EXPECT_EQ(session().avatarCacheBust(), 1700000000123);
    EXPECT_EQ(session().revision(), 1);
}

TEST_F(SessionRestore, WhatMakesAGuest) {
    using quorvinel::PreferenceValue;
    struct Row {
        const char* name;
        std::optional<PreferenceValue> id;
        std::optional<PreferenceValue> userName;
        std::optional<QString> hash;
    } rows[] = {
        {"no secure hash", 5, "n", std::nullopt},
        {"blank secure hash", 5, "n", " "},
        {"no name", 5, std::nullopt, "h"},
        {"no id", std::nullopt, "n", "h"},
        {"id of another type", "5", "n", "h"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        platform->stored.clear();
        secure->values.clear();
        reopen();
        if (row.id) stored("user_id", *row.id);
        if (row.userName) stored("user_name", *row.userName);
        if (row.hash) secure->values["user_hash"] = *row.hash;
        const auto before = platform->stored;
        runTask(session().restore());
        EXPECT_FALSE(session().current());
        EXPECT_EQ(session().revision(), 1);  // raised whether or not an account was found
        EXPECT_EQ(platform->stored, before);  // the stored keys stay
    }
}

TEST_F(SessionRestore, LegacyHashMovesIntoSecureStorage) {
    stored("user_id", 5);
    stored("user_name", "n");
    stored("user_hash", " legacy ");
    runTask(session().restore());
    EXPECT_EQ(session().current()->userHash, "legacy");
    EXPECT_EQ(secure->values.value("user_hash"), "legacy");
    EXPECT_FALSE(platformValue("user_hash"));
    EXPECT_EQ(secure->calls, (QStringList{"read user_hash", "write user_hash"}));
}

TEST_F(SessionRestore, LegacyHashIsDroppedWhenSecureStorageHasOne) {
    stored("user_id", 5);
    stored("user_name", "n");
    stored("user_hash", "legacy");
    secure->values["user_hash"] = "secure";
    runTask(session().restore());
    EXPECT_EQ(session().current()->userHash, "secure");
    EXPECT_EQ(secure->values.value("user_hash"), "secure");
    EXPECT_FALSE(platformValue("user_hash"));
}

TEST_F(SessionRestore, UnreadableRankAndDatesGiveNone) {
    for (const char* rank : {"", "not json", "[1]", "\"text\""}) {
        SCOPED_TRACE(rank);
        reopen();
        stored("user_id", 5);
        stored("user_name", "n");
        stored("user_current_rank_json", rank);
        stored("user_reg_date", -5);
        stored("user_last_online", "yesterday");
        secure->values["user_hash"] = "h";
        runTask(session().restore());
        ASSERT_TRUE(session().current());
        EXPECT_FALSE(session().current()->currentRank);
        EXPECT_FALSE(session().current()->registeredAt);
        EXPECT_FALSE(session().current()->lastOnlineAt);
    }
}

// A keyring that is missing, locked or failing leaves a guest who can sign in
// again; it is logged once and the hash never lands in the clear.
TEST_F(SessionRestore, FailingKeyringRestoresAGuestAndLogsOnce) {
    stored("user_id", 5);
    stored("user_name", "n");
    stored("user_hash", "legacy-secret");
    secure->failure = "The name org.freedesktop.secrets was not provided";
    StderrCapture log;
    runTask(session().restore());
    EXPECT_FALSE(session().current());
    EXPECT_EQ(session().revision(), 1);
    EXPECT_FALSE(preferencesHold("legacy-secret"));
    EXPECT_TRUE(platformValue("user_id"));

    runTask(session().restore());
    const bool saved = runTask(session().save(account(R"({"user_id": 5, "name": "n", "hash": "fresh-secret"})")));
    const QString text = log.text();
    log.restore();
    EXPECT_EQ(text.count("Secure storage unavailable"), 1) << text.toStdString();
    EXPECT_TRUE(text.contains("org.freedesktop.secrets"));
    EXPECT_FALSE(text.contains("fresh-secret") || text.contains("legacy-secret"));

    // Signing in still works for this run; the hash stays in memory only.
    EXPECT_TRUE(saved);
    EXPECT_EQ(session().current()->userHash, "fresh-secret");
    EXPECT_FALSE(preferencesHold("fresh-secret"));
}

TEST_F(SessionRestore, KeyringThatNeverAnswersTimesOut) {
    FakeClock clock;
    stored("user_id", 5);
    stored("user_name", "n");
    secure->values["user_hash"] = "h";
    secure->hold = true;
    Task<void> restore = session().restore();
    ASSERT_TRUE(spinUntil([&] { return secure->heldCount() == 1; }));
    clock.advance(UserSession::kSecureStoreTimeout - 1ms);
    EXPECT_FALSE(restore.isReady());
    clock.advance(1ms);
    runTask(restore);
    EXPECT_FALSE(session().current());
    EXPECT_EQ(session().revision(), 1);
    secure->releaseAll();
}

// ---- save ------------------------------------------------------------------

using SessionSave = SessionTestBase;

TEST_F(SessionSave, WritesFieldByFieldInOrderWithTheHashApart) {
    session().setAvatarCacheBust(77);
    const UserAccount a = account(R"({"user_id": 5, "name": "Ника", "hash": " h5 ", "user_group": 2,
        "reg_date": 1700000000, "avatar": "https://x/a.png", "city": "Kyiv", "profile_frame": "fr",
        "rank_frame_ym": 0, "show_email": "1", "points": 12, "current_rank": {"id": 3, "name": "Ронин"}})");
    EXPECT_TRUE(runTask(session().save(a)));
    EXPECT_EQ(writes(), (QStringList{
                            "set user_id=Int 5",
                            "set user_name=String \"Ника\"",
                            "remove user_email",
                            "set user_group_id=Int 2",
                            "set user_reg_date=Int 1700000000000",
                            "remove user_last_online",
                            "set user_avatar=String \"https://x/a.png\"",
                            "remove user_about",
                            "remove user_signature",
                            "set user_city=String \"Kyiv\"",
                            "remove user_profile_header",
                            "set user_profile_header_sound_muted=Bool false",
                            "set user_profile_frame=String \"fr\"",
                            "remove user_profile_avatar",
                            "remove user_profile_bg",
                            "remove user_rank_frame_key",
                            "remove user_rank_frame_ym",
                            "remove user_hash",
                            "set user_show_email=Bool true",
                            "set user_achievement_points=Int 12",
                            "set user_current_rank_json=String \"{\"id\":3,\"level\":3,\"name\":\"Ронин\",\"descr\":\"\",\"count\":0}\"",
                            "set user_avatar_cache_bust=Int 77",
                        }));
    EXPECT_EQ(secure->values.value("user_hash"), "h5");
    EXPECT_EQ(secure->calls, QStringList{"write user_hash"});
    EXPECT_FALSE(preferencesHold("h5"));
    EXPECT_EQ(session().current()->userHash, "h5");
    EXPECT_EQ(session().revision(), 1);
}

TEST_F(SessionSave, WhatIsSavedRestoresAsTheSameAccount) {
    const UserAccount a = account(R"({"user_id": 5, "name": "n", "hash": "h", "email": "e", "user_group": 2,
        "reg_date": 1700000000, "lastdate": 1710000000, "avatar": "a", "about": "ab", "signature": "s", "city": "c",
        "profile_header": "ph", "profile_header_sound_muted": "1", "profile_frame": "pf", "profile_avatar": "pa",
        "profile_bg": "pb", "rank_frame_key": "rk", "rank_frame_ym": 202401, "show_email": "0", "points": 9,
        "current_rank": {"id": 3, "level": 2, "name": "r", "descr": "d", "count": 100}})");
    runTask(session().save(a));
    reopen();
    runTask(session().restore());
    EXPECT_EQ(*session().current(), a);
}

TEST_F(SessionSave, AccountWithoutHashKeepsTheStoredOneOfTheSameUser) {
    stored("user_id", 5);
    secure->values["user_hash"] = "kept";
    runTask(session().save(account(R"({"user_id": 5, "name": "n"})")));
    EXPECT_EQ(session().current()->userHash, "kept");
    EXPECT_EQ(secure->values.value("user_hash"), "kept");

    // Another user's stored hash is never borrowed; the key is cleared instead.
    runTask(session().save(account(R"({"user_id": 6, "name": "m"})")));
    EXPECT_FALSE(session().current()->userHash);
    EXPECT_FALSE(secure->values.contains("user_hash"));
}

TEST_F(SessionSave, StorageFailureLeavesAccountAndRevisionAlone) {
    using Reply = quorvinel::test::FakePreferencesPlatform::Reply;
    platform->replies = {Reply::accept, Reply::fail};
    const QString failure = failureText([&] { runTask(session().save(account(R"({"user_id": 5, "name": "n", "hash": "h"})"))); });
    EXPECT_EQ(failure, "Exception: platform write failed");
    EXPECT_FALSE(session().current());
    EXPECT_EQ(session().revision(), 0);
}

// ---- requireUserHash -------------------------------------------------------

using SessionHash = SessionTestBase;

TEST_F(SessionHash, OwnHashIsRememberedAndOthersComeFromAFreshMemoryOnly) {
    FakeClock clock;
    EXPECT_EQ(runTask(session().requireUserHash(0)), "");
    EXPECT_EQ(runTask(session().requireUserHash(-4)), "");
    runTask(session().save(account(R"({"user_id": 5, "name": "n", "hash": "h5"})")));
    EXPECT_EQ(runTask(session().requireUserHash(5)), "h5");
    EXPECT_EQ(session().userHashCache().hashes.value(5), "h5");

    session().rememberUserHash(9, "h9");
    clock.advance(179s);
    EXPECT_EQ(runTask(session().requireUserHash(9)), "h9");
    clock.advance(1s);
    EXPECT_EQ(failureText([&] { runTask(session().requireUserHash(9)); }),
              "Exception: " + UserSession::kSessionExpiredMessage);
    EXPECT_EQ(session().rememberedUserHash(9), "h9");  // lookups for requests take any age
    session().rememberUserHash(9, "");
    EXPECT_THROW(runTask(session().requireUserHash(9)), MessageException);
}

TEST_F(SessionHash, CurrentAccountWithoutHashTakesTheSecureOneAndKeepsIt) {
    runTask(session().save(account(R"({"user_id": 5, "name": "n"})")));
    ASSERT_FALSE(session().current()->userHash);
    secure->values["user_hash"] = " late ";
    EXPECT_EQ(runTask(session().requireUserHash(5)), "late");
    EXPECT_EQ(session().current()->userHash, "late");
    EXPECT_EQ(session().revision(), 2);
}

TEST_F(SessionHash, WithNoHashAnywhereTheRestoreLeavesAGuestAndItFails) {
    stored("user_name", "n");
    runTask(session().save(account(R"({"user_id": 5, "name": "n"})")));
    EXPECT_EQ(failureText([&] { runTask(session().requireUserHash(5)); }),
              "Exception: " + UserSession::kSessionExpiredMessage);
    EXPECT_FALSE(session().current());
    EXPECT_EQ(session().revision(), 2);

    // ...unless the memory holds a fresh hash of that user.
    runTask(session().save(account(R"({"user_id": 5, "name": "n"})")));
    session().rememberUserHash(5, "mem");
    EXPECT_EQ(runTask(session().requireUserHash(5)), "mem");
}

// ---- logout ----------------------------------------------------------------

class SessionLogout : public SessionTestBase {
protected:
    // Each hook records the scope it ran in; `failing` names the one that fails.
    void installHooks(const QString& failing = {}) {
        auto hook = [this, failing](QString name) {
            return [this, failing, name](qint64 userId) -> Task<qint64> {
                events << QStringLiteral("%1(%2) in %3").arg(name).arg(userId).arg(quorvinel::currentProgressScope());
                if (name == failing) return Task<qint64>::fromError(std::make_exception_ptr(MessageException("disk full")));
                return Task<qint64>::fromValue(1);
            };
        };
        session().setGuestProjectionHook(ProgressStoreKind::recentlyViewed,
                                         {hook("replaceRecent"), hook("projectRecent")});
        session().setGuestProjectionHook(ProgressStoreKind::kodikWatchProgress,
                                         {hook("replaceKodik"), hook("projectKodik")});
        QObject::connect(&session(), &UserSession::revisionChanged, &context, [this] {
            events << QStringLiteral("revision %1").arg(session().revision());
        });
    }

    QStringList events;
    QObject context;
};

QStringList* debugLines = nullptr;
void captureDebug(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg && debugLines) debugLines->append(message);
}

TEST_F(SessionLogout, ProgressStepsRunInOrderAndAFailingOneDoesNotStopTheRest) {
    runTask(session().save(account(R"({"user_id": 5, "name": "n", "hash": "h5", "city": "c"})")));
    session().setAvatarCacheBust(99);
    session().rememberUserHash(9, "h9");
    installHooks("replaceKodik");

    QStringList debug;
    debugLines = &debug;
    const QtMessageHandler previous = qInstallMessageHandler(captureDebug);
    runTask(session().logout());
    qInstallMessageHandler(previous);
    debugLines = nullptr;

    EXPECT_EQ(events, (QStringList{"replaceRecent(5) in u5", "replaceKodik(5) in u5", "revision 2",
                                   "projectRecent(5) in guest", "projectKodik(5) in guest", "revision 3"}));
    EXPECT_EQ(debug, QStringList{"Unable to preserve Kodik progress before logout: Exception: disk full"});
    EXPECT_FALSE(session().current());
    EXPECT_TRUE(session().userHashCache().hashes.isEmpty());
    EXPECT_TRUE(session().userHashCache().rememberedAt.isEmpty());
    EXPECT_EQ(session().avatarCacheBust(), 0);
    EXPECT_TRUE(platformKeys().isEmpty()) << platformKeys().join(",").toStdString();
    EXPECT_FALSE(secure->values.contains("user_hash"));
}

TEST_F(SessionLogout, SignedOutSkipsTheProgressStepsButClearsEverything) {
    stored("user_id", 5);
    stored("user_name", "n");
    stored("user_avatar_cache_bust", 3);
    stored("user_hash", "legacy");
    stored("other_setting", true);
    secure->values["user_hash"] = "h";
    session().rememberUserHash(7, "h7");
    installHooks();
    runTask(session().logout());
    EXPECT_EQ(events, QStringList{"revision 1"});
    EXPECT_TRUE(session().userHashCache().hashes.isEmpty());
    EXPECT_EQ(platformKeys(), QStringList{"other_setting"});
    EXPECT_FALSE(secure->values.contains("user_hash"));
}

TEST_F(SessionLogout, ClearCurrentWithoutAnAccountChangesNothing) {
    int notified = 0;
    QObject context;
    QObject::connect(&session(), &UserSession::revisionChanged, &context, [&] { ++notified; });
    session().clearCurrent();
    EXPECT_EQ(session().revision(), 0);
    EXPECT_EQ(notified, 0);
}

TEST_F(SessionLogout, FailingKeyringDoesNotStopTheSignOut) {
    runTask(session().save(account(R"({"user_id": 5, "name": "n", "hash": "h5"})")));
    secure->failure = "locked";
    StderrCapture log;
    runTask(session().logout());
    log.restore();
    EXPECT_FALSE(session().current());
    EXPECT_TRUE(platformKeys().isEmpty());
}

}  // namespace
