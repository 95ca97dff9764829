#include "core/users/profile_decor_grant.h"
#include "user_record_test_support.h"

#include <gtest/gtest.h>

using quorvinel::DecorGrantMap;
using quorvinel::ProfileDecorGrant;
using quorvinel::readDecorGrants;
using quorvinel::readDecorKey;
using quorvinel::test::J;

namespace {

TEST(DecorGrants, BlankKindsKeylessGrantsAndEmptiedKindsAreDropped) {
    const DecorGrantMap grants = readDecorGrants(J(R"({
        "profile_frame": ["  fr_gold ", {"prize_key": "fr_wheel", "expires_at": "1700000000", "prize_value": 3}, {"key": "  "}],
        "": ["lost"],
        "   ": "lost too",
        "profile_header": [{"key": ""}],
        "profile_avatar": {"key": "av_1", "value": 2, "expiresAt": 99}
    })"));
    ASSERT_EQ(grants.kindCount(), 2);
    EXPECT_EQ(grants.entries()[0].first, "profile_frame");
    EXPECT_EQ(grants.entries()[1].first, "profile_avatar");
    EXPECT_FALSE(grants.contains("profile_header"));

    const QList<ProfileDecorGrant> frames = grants.grants("profile_frame");
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[0], (ProfileDecorGrant{"profile_frame", "fr_gold", 0, 0}));
    EXPECT_EQ(frames[1], (ProfileDecorGrant{"profile_frame", "fr_wheel", 3, 1700000000}));
    EXPECT_EQ(grants.grants("profile_avatar"), (QList<ProfileDecorGrant>{{"profile_avatar", "av_1", 2, 99}}));
}

// The wheel's reading of one grant: a null "key" falls through to
// "prize_key", and times and values are whole numbers only.
TEST(DecorGrants, NullKeyFallsThroughAndFractionsReadZero) {
    const ProfileDecorGrant grant =
        ProfileDecorGrant::fromJson("profile_frame", J(R"({"key": null, "prize_key": " fr ", "value": 4.0, "expires_at": "2.5"})"));
    EXPECT_EQ(grant, (ProfileDecorGrant{"profile_frame", "fr", 0, 0}));
    EXPECT_EQ(ProfileDecorGrant::fromJson("profile_avatar", J(R"({"key": "", "prize_key": "av"})")).key, "")
        << "an empty key is present and wins";
}

TEST(DecorGrants, AnythingButAMapGivesNone) {
    for (const char* json : {"null", "[]", R"(["profile_frame"])", R"("profile_frame")", "3"}) {
        SCOPED_TRACE(json);
        EXPECT_TRUE(readDecorGrants(J(json)).isEmpty());
    }
}

TEST(DecorGrants, EqualityIgnoresKindOrderButNotGrantOrder) {
    const DecorGrantMap a = readDecorGrants(J(R"({"f": ["x", "y"], "h": "z"})"));
    EXPECT_EQ(a, a);
    EXPECT_EQ(a, readDecorGrants(J(R"({"h": "z", "f": ["x", "y"]})")));
    EXPECT_NE(a, readDecorGrants(J(R"({"f": ["y", "x"], "h": "z"})")));
    EXPECT_NE(a, readDecorGrants(J(R"({"f": ["x", "y"]})")));
    EXPECT_NE(a, readDecorGrants(J(R"({"f": ["x", "y"], "h": {"key": "z", "expires_at": 5}})")));
    EXPECT_EQ(DecorGrantMap(), readDecorGrants(J("{}")));
}

TEST(DecorGrants, ExposesKindsToQmlAsListsOfGadgets) {
    const QVariantMap map = readDecorGrants(J(R"({"f": ["x", {"key": "y", "value": 4}]})")).toVariantMap();
    const QVariantList list = map.value("f").toList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[1].value<ProfileDecorGrant>().value, 4);
    EXPECT_EQ(quorvinel::test::gadgetProperty(list[1].value<ProfileDecorGrant>(), "key"), QVariant("y"));
}

TEST(DecorKey, NoneForBlankZeroAndNullInAnyCase) {
    struct Row {
        const char* json;
        std::optional<QString> key;
    } rows[] = {
        {"null", std::nullopt}, {R"("")", std::nullopt},   {R"("   ")", std::nullopt},
        {R"("0")", std::nullopt}, {"0", std::nullopt},     {R"("NULL")", std::nullopt},
        {R"(" Null ")", std::nullopt}, {R"(" fr_1 ")", "fr_1"}, {R"("none")", "none"},
        {"12", "12"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        EXPECT_EQ(readDecorKey(J(row.json)), row.key);
    }
}

}  // namespace
