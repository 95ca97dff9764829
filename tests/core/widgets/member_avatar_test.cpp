#include "core/decorations/profile_decor_catalog.h"
#include "core/session/user_session.h"
#include "core/widgets/member_avatar.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

class MemberAvatarTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProfileDecorCatalog::resetForTesting();
        UserSession::instance().setAvatarCacheBust(77);
    }
    void TearDown() override {
        ProfileDecorCatalog::resetForTesting();
        UserSession::instance().setAvatarCacheBust(0);
    }
    test::FakeClock clock{QDateTime(QDate(2024, 3, 5), QTime(12, 0))};
};

const QString kFrame = QStringLiteral("assets/profile_frames/frame_gold.webp");
const QString kRank = QStringLiteral("assets/profile_frames/rank_1.webp");
const QString kDecor = QStringLiteral("assets/profile_avatars/profile_avatar_cat.webp");

TEST_F(MemberAvatarTest, FrameDecorationAndPictureOfAMember) {
    struct Case {
        const char* what;
        qint64 group;
        bool decorActive;
        std::optional<QString> frame, decor, rank;
        std::optional<qint64> month;
        std::optional<QString> avatar;
        QString fallback;
        MemberAvatar expected;
    };
    const QString photo = QStringLiteral("https://site.test/a.png");
    const QString busted = photo + QStringLiteral("?v=77");
    const std::vector<Case> cases = {
        {"decorated member", 4, true, "frame_gold", "profile_avatar_cat", {}, {}, photo, {}, {"M", busted, kDecor, kFrame}},
        {"administrator without the switch", 1, false, "frame_gold", "profile_avatar_cat", {}, {}, photo, {},
         {"M", busted, kDecor, kFrame}},
        {"inactive decorations", 4, false, "frame_gold", "profile_avatar_cat", {}, {}, photo, {}, {"M", busted, {}, {}}},
        {"inactive decorations keep the month's rank frame", 4, false, "frame_gold", "profile_avatar_cat", "rank_1",
         202403, photo, {}, {"M", busted, {}, kRank}},
        {"chosen frame over the rank frame", 4, true, "frame_gold", {}, "rank_1", 202403, photo, {},
         {"M", busted, {}, kFrame}},
        {"rank frame of the month without a chosen frame", 4, true, {}, {}, "rank_1", 202403, photo, {},
         {"M", busted, {}, kRank}},
        {"a chosen none hides the rank frame", 4, true, " None ", {}, "rank_1", 202403, photo, {},
         {"M", busted, {}, {}}},
        {"rank frame of last month has expired", 4, true, {}, {}, "rank_1", 202402, photo, {}, {"M", busted, {}, {}}},
        {"rank frame without a stamp", 4, true, {}, {}, "rank_1", {}, photo, {}, {"M", busted, {}, {}}},
        {"a decoration switched off", 4, true, {}, "none", {}, {}, photo, {}, {"M", busted, {}, {}}},
        {"a decoration key of null", 4, true, {}, " null ", {}, {}, photo, {}, {"M", busted, {}, {}}},
        {"address with a query", 4, false, {}, {}, {}, {}, photo + QStringLiteral("?s=1"), {},
         {"M", photo + QStringLiteral("?s=1&v=77"), {}, {}}},
        {"no picture: the row's address", 4, false, {}, {}, {}, {}, {}, QStringLiteral("  ") + photo + u' ',
         {"M", photo, {}, {}}},
        {"blank picture: the row's address", 4, false, {}, {}, {}, {}, QStringLiteral("  "), photo, {"M", photo, {}, {}}},
        {"no picture at all", 4, true, {}, "profile_avatar_cat", {}, {}, {}, {}, {"M", {}, kDecor, {}}},
    };
    for (const Case& c : cases) {
        UserProfile p;
        p.name = QStringLiteral("M");
        p.groupId = c.group;
        p.decorActive = c.decorActive;
        p.frameKey = c.frame;
        p.avatarDecorKey = c.decor;
        p.rankFrameKey = c.rank;
        p.rankFrameMonth = c.month;
        p.avatarUrl = c.avatar;
        const MemberAvatar got = memberAvatarOf(p, c.fallback);
        EXPECT_EQ(got.photoUrl, c.expected.photoUrl) << c.what;
        EXPECT_EQ(got.decorationPath, c.expected.decorationPath) << c.what;
        EXPECT_EQ(got.framePath, c.expected.framePath) << c.what;
        EXPECT_EQ(got.name, c.expected.name) << c.what;
    }
}

TEST_F(MemberAvatarTest, RoomRecordsDecideTheirOwnSwitch) {
    // A room member whose record switches decorations off shows no chosen
    // frame even as an administrator; the rule follows the record's answer.
    MemberDecor member;
    member.name = QStringLiteral("R");
    member.decorationsAllowed = false;
    member.frameKey = QStringLiteral("frame_gold");
    member.avatarDecorKey = QStringLiteral("profile_avatar_cat");
    EXPECT_EQ(memberAvatarOf(member), (MemberAvatar{QStringLiteral("R"), {}, {}, {}}));
    member.decorationsAllowed = true;
    EXPECT_EQ(memberAvatarOf(member), (MemberAvatar{QStringLiteral("R"), {}, kDecor, kFrame}));
    EXPECT_EQ(plainMemberAvatar(QStringLiteral("P"), QStringLiteral(" https://site.test/p.png ")),
              (MemberAvatar{QStringLiteral("P"), QStringLiteral("https://site.test/p.png"), {}, {}}));
}

TEST(AvatarLayersTest, TheLetterStandsUntilAPictureIsReady) {
    using S = AvatarMediaState;
    struct Case {
        const char* what;
        bool hasDecoration;
        S decoration;
        bool hasPhoto;
        S photo;
        AvatarLayers expected;  // decoration, photo, letter
    };
    const std::vector<Case> cases = {
        {"nothing to show", false, S::Loading, false, S::Loading, {false, false, true}},
        {"photo still loading", false, S::Loading, true, S::Loading, {false, true, true}},
        {"photo ready", false, S::Loading, true, S::Ready, {false, true, false}},
        {"photo failed", false, S::Loading, true, S::Failed, {false, false, true}},
        {"decoration loading hides the photo", true, S::Loading, true, S::Ready, {true, false, true}},
        {"decoration ready", true, S::Ready, true, S::Loading, {true, false, false}},
        {"decoration failed falls back to the photo", true, S::Failed, true, S::Ready, {false, true, false}},
        {"decoration failed, photo loading", true, S::Failed, true, S::Loading, {false, true, true}},
        {"decoration failed, no photo", true, S::Failed, false, S::Loading, {false, false, true}},
        {"both failed", true, S::Failed, true, S::Failed, {false, false, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(avatarLayers(c.hasDecoration, c.decoration, c.hasPhoto, c.photo), c.expected) << c.what;
}

}  // namespace
}  // namespace quorvinel
