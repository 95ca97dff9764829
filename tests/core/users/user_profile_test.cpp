#include "core/texts/translate.h"
#include "core/users/user_profile.h"
#include "core/users/user_url_normalizers.h"
#include "user_record_test_support.h"

#include <gtest/gtest.h>

using quorvinel::Json;
using quorvinel::normalizeProfileVisibility;
using quorvinel::UserProfile;
using quorvinel::userGroupTitle;
using quorvinel::test::gadgetProperty;
using quorvinel::test::J;
using quorvinel::test::unixSeconds;

namespace {

TEST(UserProfile, EmptyMapFallsBackEverywhere) {
    const UserProfile p = UserProfile::fromJson(J("{}"));
    EXPECT_EQ(p.id, 0);
    EXPECT_EQ(p.name, "User");
    EXPECT_EQ(p.groupTitle, quorvinel::translateText("Прохожий"));
    EXPECT_TRUE(p.showLists);
    EXPECT_EQ(p.profileVisibility, "public");
    EXPECT_TRUE(p.profileAccessible);
    EXPECT_EQ(p.profileAccessReason, "");
    EXPECT_FALSE(p.avatarUrl || p.email || p.about || p.signature || p.city || p.registeredAt || p.lastSeenAt ||
                 p.isOnline || p.headerKey || p.frameKey || p.avatarDecorKey || p.backgroundKey || p.rankFrameKey ||
                 p.rankFrameMonth || p.currentRank);
    EXPECT_EQ(UserProfile::fromJson(J("[1, 2]")), p);
}

// Each field read from each of its keys, top level first, then the extra fields.
TEST(UserProfile, ReadsEveryAliasKey) {
    struct Row {
        const char* json;
        const char* property;
        QVariant expected;
    } rows[] = {
        {R"({"user_id": "12", "id": 3})", "id", 12},
        {R"({"id": 3})", "id", 3},
        {R"({"userid": " 4 "})", "id", 4},
        {R"({"user_id": null, "id": 3})", "id", 3},
        {R"({"name": "  ", "login": "l"})", "name", "User"},  // the first non-null key decides
        {R"({"login": " l "})", "name", "l"},
        {R"({"username": "u"})", "name", "u"},
        {R"({"user_name": "n"})", "name", "n"},
        {R"({"avatar": " ", "foto": "f.png", "photo": "p.png"})", "avatarUrl", "f.png"},
        {R"({"photo": "p.png"})", "avatarUrl", "p.png"},
        {R"({"allow_email": "1"})", "showEmail", true},
        {R"({"allow_mail": "yes", "show_email": "0"})", "showEmail", false},
        {R"({"info": "i"})", "about", "i"},
        {R"({"full_info": "fi"})", "about", "fi"},
        {R"({"about": "", "xfields": "profile_about|xa||about|xb"})", "about", "xa"},
        {R"({"xfields": "info|xi"})", "about", "xi"},
        {R"({"profile_signature": "s"})", "signature", "s"},
        {R"({"xfields": "signature|xs"})", "signature", "xs"},
        {R"({"land": "Ua"})", "city", "Ua"},
        {R"({"profile_city": "Pc", "land": "Ua"})", "city", "Pc"},
        {R"({"xfields": {"land": "XL"}})", "city", "XL"},
        {R"({"user_group": "4"})", "groupId", 4},
        {R"({"group_id": 8})", "groupId", 8},
        {R"({"group": 16})", "groupId", 16},
        {R"({"group": 16})", "groupTitle", "Учебный штаб"},
        {R"({"group_title": "Модераторы", "group": 1})", "groupTitle", "Модераторы"},
        {R"({"group_name": " Главный АДМИНистратор "})", "groupTitle", "Админ"},
        {R"({"online": "1"})", "isOnline", true},
        {R"({"isOnline": "maybe"})", "isOnline", false},
        {R"({"is_online": null})", "isOnline", QVariant()},
        {R"({"profile_header": "null", "profile_header_key": "h2"})", "headerKey", "h2"},
        {R"({"xfields": "profile_header|xh"})", "headerKey", "xh"},
        {R"({"profileHeaderSoundMuted": "1"})", "headerSoundMuted", true},
        {R"({"header_sound_muted": "true"})", "headerSoundMuted", true},
        {R"({"xfields": "profile_header_muted|yes"})", "headerSoundMuted", true},
        {R"({"profile_frame_key": "f2"})", "frameKey", "f2"},
        {R"({"profileFrameKey": "f3"})", "frameKey", "f3"},
        {R"({"profile_frame": "none", "xfields": "profile_frame|xf"})", "frameKey", "xf"},
        {R"({"profile_avatar_key": "a2"})", "avatarDecorKey", "a2"},
        {R"({"xfields": "profile_avatar|xa"})", "avatarDecorKey", "xa"},
        {R"({"profileBgKey": "b3"})", "backgroundKey", "b3"},
        {R"({"xfields": "profile_bg|xb"})", "backgroundKey", "xb"},
        {R"({"xfields": "rank_frame_key|rk"})", "rankFrameKey", "rk"},
        {R"({"rank_frame_ym": "x", "xfields": "rank_frame_ym|202405"})", "rankFrameMonth", 202405},
        {R"({"can_use_profile_decor": "1"})", "decorActive", true},
        {R"({"decor_active": true})", "decorActive", true},
        {R"({"show_lists": "0"})", "showLists", false},
        {R"({"show_lists": "hidden"})", "showLists", true},
        {R"({"xShowLists": "no"})", "showLists", false},
        {R"({"xfields": "x_show_lists|false"})", "showLists", false},
        {R"({"profilePrivacy": "Friend"})", "profileVisibility", "friends"},
        {R"({"xfields": "profile_privacy|me"})", "profileVisibility", "private"},
        {R"({"profile_access_allowed": "0", "profile_hidden": "0"})", "profileAccessible", false},
        {R"({"profileHidden": "1"})", "profileAccessible", false},
        {R"({"profile_allowed": "maybe", "profile_hidden": "no"})", "profileAccessible", true},
        {R"({"profileAccessReason": " friends only "})", "profileAccessReason", "friends only"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.property) + " " + row.json);
        EXPECT_EQ(gadgetProperty(UserProfile::fromJson(J(row.json)), row.property), row.expected);
    }
}

TEST(UserProfile, DecorationSwitchOffDropsEveryDecorationKey) {
    for (const char* off : {R"(" OFF ")", R"("0")", R"("No")", "false", "0"}) {
        SCOPED_TRACE(off);
        const QString json = QStringLiteral(R"({"profile_decor_active": %1, "profile_header": "h", "profile_frame": "f",
            "profile_avatar": "a", "profile_bg": "b", "rank_frame_key": "r",
            "xfields": "profile_header|xh||profile_frame|xf"})").arg(QString::fromUtf8(off));
        const UserProfile p = UserProfile::fromJson(quorvinel::parseJson(json));
        EXPECT_FALSE(p.decorActive);
        EXPECT_FALSE(p.headerKey || p.frameKey || p.avatarDecorKey || p.backgroundKey);
        EXPECT_EQ(p.rankFrameKey, "r");
    }
    const UserProfile on = UserProfile::fromJson(J(R"({"profile_header": "h"})"));
    EXPECT_EQ(on.headerKey, "h");
    EXPECT_FALSE(on.decorActive);
}

TEST(UserProfile, LastSeenIsTheLatestOfFourKeysWhereverItStands) {
    const UserProfile p = UserProfile::fromJson(J(
        R"({"lastdate": 1700000000, "last_online": "2023-11-10 10:00:00", "last_login": 1600000000, "last_online_unix": 1710000000})"));
    EXPECT_EQ(p.lastSeenAt, unixSeconds(1710000000));
    const UserProfile early = UserProfile::fromJson(J(R"({"lastdate": 1700000000, "last_login": 1600000000})"));
    EXPECT_EQ(early.lastSeenAt, unixSeconds(1700000000));
}

TEST(UserProfile, OutOfRangeDateReadsAsNoneAndKeepsTheRecord) {
    const UserProfile p = UserProfile::fromJson(
        J(R"({"id": 7, "name": "n", "reg_date": 9000000000000000000, "lastdate": "99999999999999999", "last_online": 1700000000})"));
    EXPECT_EQ(p.id, 7);
    EXPECT_FALSE(p.registeredAt);
    EXPECT_EQ(p.lastSeenAt, unixSeconds(1700000000));
}

TEST(UserProfile, CurrentRankOnlyFromAMap) {
    EXPECT_EQ(UserProfile::fromJson(J(R"({"current_rank": {"id": 4, "name": "r"}})")).currentRank->level, 4);
    EXPECT_FALSE(UserProfile::fromJson(J(R"({"current_rank": "4"})")).currentRank);
}

TEST(UserGroupTitle, NameWinsOverIdAndAdminNamesCollapse) {
    struct Row {
        qint64 id;
        std::optional<QString> name;
        const char* title;
    } rows[] = {
        {-1, std::nullopt, "Пользователь"}, {0, std::nullopt, "Прохожий"},  {5, std::nullopt, "Прохожий"},
        {1, std::nullopt, "Админ"},         {2, std::nullopt, "Редактор/Даббер"}, {6, std::nullopt, "Пользователь"},
        {22, std::nullopt, "A Класс"},      {25, std::nullopt, "А+++ Знаток"}, {27, std::nullopt, "S+ Властелин"},
        {28, std::nullopt, "Пользователь"}, {3, QString("   "), "Журналист"}, {3, QString(" Site admins "), "Админ"},
        {3, QString("Старший Админ"), "Админ"}, {1, QString(" Гости "), "Гости"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(userGroupTitle(row.id, row.name), QString::fromUtf8(row.title));
    }
    EXPECT_NE(userGroupTitle(22, std::nullopt).front(), userGroupTitle(25, std::nullopt).front());
}

TEST(ProfileVisibility, NormalisesEverySpelling) {
    struct Row {
        const char* json;
        const char* visibility;
    } rows[] = {
        {R"("ONLY_FRIENDS")", "friends"}, {R"(" friend ")", "friends"}, {R"("friends")", "friends"},
        {R"("private")", "private"},     {R"("Hidden")", "private"},   {R"("none")", "private"},
        {R"("me")", "private"},          {R"("nobody")", "public"},    {"null", "public"},
        {R"("")", "public"},             {"1", "public"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        EXPECT_EQ(normalizeProfileVisibility(J(row.json)), row.visibility);
    }
}

// Normalisation with a stand-in media normaliser that marks what it touched.
class UserJsonNormalizing : public ::testing::Test {
protected:
    void SetUp() override {
        quorvinel::setUserUrlNormalizers({[](const Json& value) {
                                              // Idempotent, as the real normaliser is.
                                              const QString text = quorvinel::jsonToQString(value);
                                              if (text.isEmpty() || text.startsWith("N(")) return text;
                                              return QStringLiteral("N(") + text + u')';
                                          },
                                          {}});
    }
    void TearDown() override { quorvinel::setUserUrlNormalizers({}); }
};

TEST_F(UserJsonNormalizing, UserMapSpreadsExtraFieldsAndNormalisesLinks) {
    Json m = J(R"({"foto": "a.png", "profile_header": "h", "profile_frame": "f", "profile_header_sound_muted": "0",
                   "xfields": "profile_frame|xf||header_sound_muted|1||profile_about|About||profile_city| ||land|L||profile_rank_period|month||profile_show_lists|0"})");
    quorvinel::normalizeUserJson(m);
    EXPECT_EQ(m["foto"], "N(a.png)");
    EXPECT_EQ(m["avatar"], "");
    EXPECT_EQ(m["photo"], "");
    EXPECT_EQ(m["profile_header"], "h");
    EXPECT_EQ(m["profile_frame"], "xf");
    EXPECT_FALSE(m.contains("profile_avatar"));
    EXPECT_EQ(m["profile_header_sound_muted"], "1");
    for (const char* key : {"profile_about", "about", "info", "full_info"}) EXPECT_EQ(m[key], "About") << key;
    EXPECT_FALSE(m.contains("city"));  // the first city field is empty
    EXPECT_EQ(m["profile_rank_mode"], "month");
    EXPECT_EQ(m["show_lists"], "0");
    EXPECT_EQ(UserProfile::fromJson(m).showLists, false);
}

TEST_F(UserJsonNormalizing, DecorationSwitchOffBlanksTheFourKeys) {
    Json m = J(R"({"can_use_profile_decor": "off", "profile_header": "h", "xfields": "profile_bg|xb"})");
    quorvinel::normalizeUserJson(m);
    for (const char* key : {"profile_header", "profile_frame", "profile_avatar", "profile_bg"}) {
        EXPECT_EQ(m[key], "") << key;
    }
}

TEST_F(UserJsonNormalizing, AuthorAndCommentCopiesFillAvatarFromPhoto) {
    const Json author = J(R"({"foto": "f.png", "photo": "p.png", "name": "n"})");
    const Json copy = quorvinel::normalizeAuthorJson(author);
    EXPECT_EQ(copy["foto"], "N(f.png)");
    EXPECT_EQ(copy["avatar"], "N(f.png)");  // from "foto", as "avatar" is absent
    EXPECT_EQ(copy["photo"], "N(p.png)");
    EXPECT_EQ(author["foto"], "f.png");         // the source is left alone

    const Json comment = quorvinel::normalizeCommentJson(
        J(R"({"user": {"foto": "u.png"}, "author": "text", "poster": "p.jpg", "text": "t"})"));
    EXPECT_EQ(comment["user"]["avatar"], "N(u.png)");
    EXPECT_EQ(comment["author"], "text");
    EXPECT_EQ(comment["poster_url"], "N(p.jpg)");
    EXPECT_FALSE(quorvinel::normalizeCommentJson(J(R"({"text": "t"})")).contains("poster_url"));
}

}  // namespace
