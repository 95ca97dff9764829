#include "core/texts/translate.h"
#include "core/users/user_account.h"
#include "core/users/user_url_normalizers.h"
#include "core/values/json_value_readers.h"
#include "user_record_test_support.h"

#include <gtest/gtest.h>

using quorvinel::Json;
using quorvinel::ProfileDecorGrant;
using quorvinel::UserAccount;
using quorvinel::test::gadgetProperty;
using quorvinel::test::J;
using quorvinel::test::unixSeconds;

namespace {

TEST(UserAccount, ReadsEveryAliasKey) {
    struct Row {
        const char* json;
        const char* property;
        QVariant expected;
    } rows[] = {
        {R"({"user_id": "15"})", "id", 15},
        {R"({"user_id": "x"})", "id", 0},
        {R"({"id": 15})", "id", 0},  // only "user_id" names the account
        {R"({"name": "  Ника "})", "name", "  Ника "},
        {R"({"email": " a@b.c "})", "email", " a@b.c "},
        {R"({"allow_email": "YES"})", "showEmail", true},
        {R"({"allow_mail": "on"})", "showEmail", false},
        {R"({})", "showEmail", QVariant()},
        {R"({"user_group": "1"})", "groupId", 1},
        {R"({"user_group": "admins"})", "groupId", QVariant()},
        {R"({"regdate": 1700000000})", "registeredAt", unixSeconds(1700000000)},
        {R"({"registration_date": "1700000000"})", "registeredAt", unixSeconds(1700000000)},
        {R"({"online": 1})", "isOnline", true},
        {R"({"isOnline": "no"})", "isOnline", false},
        {R"({"avatar": "0", "foto": " f.png "})", "avatarUrl", "f.png"},
        {R"({"avatar": " ", "foto": "0", "photo": "p.png"})", "avatarUrl", "p.png"},
        {R"({"info": "i"})", "about", "i"},
        {R"({"about": "", "info": "i", "xfields": "profile_about|xa"})", "about", "xa"},
        {R"({"about": "   ", "xfields": "about|xb"})", "about", "xb"},
        {R"({"full_info": "fi"})", "about", "fi"},
        {R"({"profile_signature": "s"})", "signature", "s"},
        {R"({"signature": " ", "xfields": "signature|xs"})", "signature", "xs"},
        {R"({"land": "L"})", "city", "L"},
        {R"({"xfields": "land|XL||city|XC"})", "city", "XC"},
        {R"({"profile_header": "null", "profile_header_key": "0", "xfields": "profile_header|xh"})", "profileHeaderKey", "xh"},
        {R"({"profile_header": "  ", "profile_header_key": "hk"})", "profileHeaderKey", "hk"},
        {R"({"profileHeaderSoundMuted": "1"})", "profileHeaderSoundMuted", true},
        {R"({"profile_header_muted": "maybe"})", "profileHeaderSoundMuted", false},
        {R"({"xfields": "header_sound_muted|true"})", "profileHeaderSoundMuted", true},
        {R"({"profileFrameKey": "f"})", "profileFrameKey", "f"},
        {R"({"xfields": "profile_frame|xf"})", "profileFrameKey", "xf"},
        {R"({"profile_avatar_key": "a"})", "profileAvatarKey", "a"},
        {R"({"profileBgKey": "b"})", "profileBackgroundKey", "b"},
        {R"({"profile_bg": "NULL", "xfields": "profile_bg|xb"})", "profileBackgroundKey", "xb"},
        {R"({"rankFrameKey": "r"})", "rankFrameKey", "r"},
        {R"({"xfields": "rank_frame_key|xr"})", "rankFrameKey", "xr"},
        {R"({"rankFrameYm": "202403"})", "rankFrameMonth", 202403},
        {R"({"xfields": "rank_frame_ym|202404"})", "rankFrameMonth", 202404},
        {R"({"rank_frame_ym": "soon", "xfields": "rank_frame_ym|202404"})", "rankFrameMonth", QVariant()},
        {R"({})", "showLists", true},
        {R"({"show_lists": "off"})", "showLists", true},
        {R"({"x_show_lists": "0"})", "showLists", false},
        {R"({"xShowLists": "false"})", "showLists", false},
        {R"({"xfields": "profile_show_lists|no"})", "showLists", false},
        {R"({"profile_privacy": "hidden"})", "profileVisibility", "private"},
        {R"({"xfields": "profile_visibility|only_friends"})", "profileVisibility", "friends"},
        {R"({"profile_rank_mode": " ", "profile_rank_period": " month "})", "profileRankMode", "month"},
        {R"({"xfields": "profile_rank_period|week"})", "profileRankMode", "week"},
        {R"({"achievement_points": "120"})", "achievementPoints", 120},
        {R"({"points": 7})", "achievementPoints", 7},
        {R"({"achiev_points": "lots", "points": 7})", "achievementPoints", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.property) + " " + row.json);
        EXPECT_EQ(gadgetProperty(UserAccount::fromJson(J(row.json)), row.property), row.expected);
    }
}

TEST(UserAccount, HashComesFromTheFirstOfItsThreeKeys) {
    EXPECT_EQ(UserAccount::fromJson(J(R"({"session_token": "t", "user_hash": "u"})")).userHash, "u");
    EXPECT_EQ(UserAccount::fromJson(J(R"({"session_token": "t", "hash": null})")).userHash, "t");
    EXPECT_FALSE(UserAccount::fromJson(J("{}")).userHash);
    // QML never sees it.
    EXPECT_EQ(UserAccount::staticMetaObject.indexOfProperty("userHash"), -1);
}

TEST(UserAccount, MissingOrBlankNameIsTranslatedInTheAppLanguage) {
    EXPECT_EQ(UserAccount::fromJson(J(R"({"name": "   "})")).name, "Без имени");
    quorvinel::setAppLanguageSource([] { return QStringLiteral("en"); });
    EXPECT_EQ(UserAccount::fromJson(J("{}")).name, "Unnamed");
    quorvinel::setAppLanguageSource({});
}

TEST(UserAccount, DecorationSwitch) {
    const char* keys = R"("profile_header": "h", "profile_frame": "f", "profile_avatar": "a", "profile_bg": "b", "rank_frame_key": "r")";
    struct Row {
        const char* flag;
        bool keysKept;
        bool active;
    } rows[] = {{R"("profile_decor_active": "off",)", false, false},
                {R"("can_use_profile_decor": " No ",)", false, false},
                {R"("decor_active": 0,)", false, false},
                {"", true, false},
                {R"("profile_decor_active": "1",)", true, true},
                {R"("profile_decor_active": "maybe",)", true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flag);
        const UserAccount a = UserAccount::fromJson(
            quorvinel::parseJson(QStringLiteral("{%1 %2}").arg(QString::fromUtf8(row.flag), QString::fromUtf8(keys))));
        EXPECT_EQ(a.decorationsActive, row.active);
        EXPECT_EQ(bool(a.profileHeaderKey), row.keysKept);
        EXPECT_EQ(bool(a.profileFrameKey), row.keysKept);
        EXPECT_EQ(bool(a.profileAvatarKey), row.keysKept);
        EXPECT_EQ(bool(a.profileBackgroundKey), row.keysKept);
        EXPECT_EQ(a.rankFrameKey, "r");  // not a decoration
    }
}

TEST(UserAccount, LastOnlineIsTheLatestReadableCandidate) {
    const UserAccount a = UserAccount::fromJson(J(R"({"lastdate": 1700000000, "last_online": "2024-03-05 12:00:00", "last_login": "never"})"));
    EXPECT_EQ(a.lastOnlineAt, QDateTime(QDate(2024, 3, 5), QTime(12, 0)));
    EXPECT_FALSE(UserAccount::fromJson(J("{}")).lastOnlineAt);
}

TEST(UserAccount, OutOfRangeDatesReadAsNone) {
    const UserAccount a = UserAccount::fromJson(
        J(R"({"user_id": 3, "name": "n", "reg_date": 9000000000000000000, "last_online_unix": "-99999999999999999", "lastdate": 1700000000})"));
    EXPECT_EQ(a.id, 3);
    EXPECT_FALSE(a.registeredAt);
    EXPECT_EQ(a.lastOnlineAt, unixSeconds(1700000000));
}

TEST(UserAccount, GrantsAndRankComeFromTheirAliases) {
    const UserAccount a = UserAccount::fromJson(J(R"({
        "active_grants": {"profile_frame": [{"key": "f1"}, {"key": "  "}], "": ["x"]},
        "wheel_active_grants": {"profile_header": "ignored"},
        "user_rank": {"id": 6, "name": "Ронин"}, "author_rank": {"id": 9}})"));
    ASSERT_EQ(a.activeDecorGrants.kindCount(), 1);
    EXPECT_EQ(a.activeDecorGrants.grants("profile_frame"), (QList<ProfileDecorGrant>{{"profile_frame", "f1", 0, 0}}));
    EXPECT_EQ(a.currentRank->id, 6);
    EXPECT_FALSE(UserAccount::fromJson(J(R"({"current_rank": [1], "user_rank": {"id": 6}})")).currentRank);
}

TEST(UserAccount, AvatarGoesThroughTheAvatarNormaliser) {
    quorvinel::setUserUrlNormalizers({{}, [](const Json& value) -> std::optional<QString> {
                                          return QStringLiteral("https://base/uploads/fotos/") + quorvinel::readJsonString(value);
                                      }});
    EXPECT_EQ(UserAccount::fromJson(J(R"({"avatar": "0", "foto": "a.png"})")).avatarUrl, "https://base/uploads/fotos/a.png");
    EXPECT_FALSE(UserAccount::fromJson(J(R"({"avatar": "0"})")).avatarUrl);
    quorvinel::setUserUrlNormalizers({});
}

TEST(UserAccount, CopyWithReplacesOnlyWhatItIsGiven) {
    const UserAccount a = UserAccount::fromJson(J(R"({"user_id": 5, "name": "n", "email": "e", "user_group": 2,
        "reg_date": 1700000000, "is_online": 1, "profile_decor_active": 1, "profile_frame": "f",
        "active_grants": {"profile_frame": "g"}, "points": 30, "current_rank": {"id": 2}})"));
    const UserAccount b = a.copyWith({.userHash = "h2"});
    EXPECT_EQ(b.userHash, "h2");
    UserAccount expected = a;
    expected.userHash = "h2";
    EXPECT_EQ(b, expected);
    EXPECT_EQ(b.activeDecorGrants, a.activeDecorGrants);

    const UserAccount c = a.copyWith({.email = "new", .profileFrameKey = "f2", .showLists = false, .profileRankMode = "week"});
    EXPECT_EQ(c.email, "new");
    EXPECT_EQ(c.profileFrameKey, "f2");
    EXPECT_FALSE(c.showLists);
    EXPECT_EQ(c.profileRankMode, "week");
    EXPECT_EQ(c.name, a.name);
    EXPECT_EQ(c.groupId, a.groupId);
    EXPECT_EQ(a.copyWith({}), a);
}

}  // namespace
