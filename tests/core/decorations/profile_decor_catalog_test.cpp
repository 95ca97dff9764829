#include "core/decorations/decor_asset_resolvers.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/service_reset.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

QStringList catalogKeysOf(const QList<DecorAssetItem>& items) {
    QStringList keys;
    for (const DecorAssetItem& item : items) keys << item.key;
    return keys;
}

const QByteArray kCatalog = R"({
    "frames": ["frame_10", "frame_2", "frame_1"],
    "avatars": ["avatar_9"],
    "rank_frames": {"rank_7": "assets/profile_frames/rank_7.webp"},
    "headers": [{"key": "wheel_header_5"}],
    "wheel": {"frames": ["wheel_frame_1"]}
})";

class ProfileDecorCatalogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.listen());
        qputenv("QUORVINEL_API_MIRRORS", server.baseUrl().toUtf8());
        resetServicesForTesting();
        server.route(kPath, {200, kCatalog});
    }
    void TearDown() override {
        qunsetenv("QUORVINEL_API_MIRRORS");
        resetServicesForTesting();
    }
    int gets() const { return server.requestCount(kPath); }

    static constexpr const char* kPath = "/app_assets/profile_decor.json";
    test::FakeClock clock;
    test::TestHttpServer server;
};

TEST_F(ProfileDecorCatalogTest, TheCatalogComesFromThePrimaryBaseAndConcurrentCallersShareOneGet) {
    EXPECT_EQ(profileDecorCatalogUrl(), server.baseUrl() + "/app_assets/profile_decor.json");
    EXPECT_EQ(catalogKeysOf(ProfileDecorCatalog::frames()),
              (QStringList{"frame_1", "frame_2", "frame_3", "frame_4", "frame_5", "frame_6"}))
        << "built in before the first load";
    EXPECT_EQ(ProfileDecorCatalog::framePaths().value("frame_3"), "assets/profile_frames/frame_3.webp");
    EXPECT_EQ(catalogKeysOf(ProfileDecorCatalog::rankFrames()), (QStringList{"rank_1", "rank_2", "rank_3"}));

    Task<void> first = ProfileDecorCatalog::refresh();
    Task<void> second = ProfileDecorCatalog::refresh();
    test::runTask(first);
    test::runTask(second);
    EXPECT_EQ(gets(), 1);
    EXPECT_EQ(server.requests().value(0).method, "GET");
    EXPECT_TRUE(ProfileDecorCatalog::isFresh());
    EXPECT_EQ(catalogKeysOf(ProfileDecorCatalog::frames()), (QStringList{"frame_1", "frame_2", "frame_10"}));
    EXPECT_EQ(catalogKeysOf(ProfileDecorCatalog::avatars()), QStringList{"avatar_9"});
    EXPECT_EQ(catalogKeysOf(ProfileDecorCatalog::prizeFrames()), QStringList{"wheel_frame_1"});
    EXPECT_EQ(ProfileDecorCatalog::headers().value(0).path, "assets/profile_headers/wheel_header_5.webm");
    EXPECT_EQ(ProfileDecorCatalog::frameAndRankFramePaths().value("rank_7"), "assets/profile_frames/rank_7.webp");
    EXPECT_TRUE(ProfileDecorCatalog::refresh().isReady()) << "fresh: no load";
    EXPECT_EQ(gets(), 1);
}

TEST_F(ProfileDecorCatalogTest, AFailureKeepsTheListsAndTheNextTryComesAfterSixHours) {
    test::runTask(ProfileDecorCatalog::refresh());
    server.route(kPath, {404, "missing", "text/plain"});
    clock.advance(ProfileDecorCatalog::kFreshFor);
    EXPECT_FALSE(ProfileDecorCatalog::isFresh());
    test::runTask(ProfileDecorCatalog::refresh());
    EXPECT_EQ(gets(), 2);
    EXPECT_EQ(catalogKeysOf(ProfileDecorCatalog::avatars()), QStringList{"avatar_9"}) << "the lists stay";
    EXPECT_TRUE(ProfileDecorCatalog::isFresh()) << "the failed attempt counts";
    clock.advance(ProfileDecorCatalog::kFreshFor - 1s);
    test::runTask(ProfileDecorCatalog::refresh());
    EXPECT_EQ(gets(), 2);
    test::runTask(ProfileDecorCatalog::refresh(true));
    EXPECT_EQ(gets(), 3) << "a forced refresh goes at once";
}

TEST_F(ProfileDecorCatalogTest, BadDocumentsLeaveTheListsAlone) {
    test::runTask(ProfileDecorCatalog::refresh());
    const struct {
        const char* name;
        QByteArray body;
    } cases[] = {
        {"a lone 0xFF", QByteArray(R"({"avatars": ["x)") + char(0xff) + QByteArray(R"("]})")},
        {"malformed JSON", R"({"avatars": [)"},
        {"empty body", ""},
    };
    for (const auto& c : cases) {
        server.route(kPath, {200, c.body});
        test::runTask(ProfileDecorCatalog::refresh(true));
        EXPECT_EQ(catalogKeysOf(ProfileDecorCatalog::avatars()), QStringList{"avatar_9"}) << c.name;
        EXPECT_TRUE(ProfileDecorCatalog::isFresh()) << c.name;
    }
}

TEST_F(ProfileDecorCatalogTest, AServerThatNeverAnswersEndsTheRefreshWithinItsDeadline) {
    test::runTask(ProfileDecorCatalog::refresh());
    test::TestHttpReply silent{200, kCatalog};
    silent.delayMs = 60000;
    server.route(kPath, silent);
    // The six-second deadline runs on the event loop's own timer.
    test::runTask(ProfileDecorCatalog::refresh(true), std::chrono::seconds(20));
    EXPECT_EQ(catalogKeysOf(ProfileDecorCatalog::avatars()), QStringList{"avatar_9"});
    EXPECT_TRUE(ProfileDecorCatalog::isFresh());
}

TEST_F(ProfileDecorCatalogTest, EmptyFrameListsKeepTheOldOnesWhileOtherListsAreReplaced) {
    test::runTask(ProfileDecorCatalog::refresh());
    server.route(kPath, {200, R"({"frames": [], "avatars": [], "headers": []})"});
    test::runTask(ProfileDecorCatalog::refresh(true));
    EXPECT_EQ(catalogKeysOf(ProfileDecorCatalog::frames()), (QStringList{"frame_1", "frame_2", "frame_10"}));
    EXPECT_EQ(catalogKeysOf(ProfileDecorCatalog::headers()), QStringList{"wheel_header_5"});
    EXPECT_TRUE(ProfileDecorCatalog::avatars().isEmpty());
    EXPECT_TRUE(ProfileDecorCatalog::prizeFrames().isEmpty());
}

class DecorAssetResolversTest : public ProfileDecorCatalogTest {};

TEST_F(DecorAssetResolversTest, AvatarsAndFrames) {
    const struct {
        const char* value;
        const char* avatar;
        const char* frame;
    } before[] = {
        {"frame_3", "<none>", "assets/profile_frames/frame_3.webp"},
        {"frame_3.webm", "<none>", "assets/profile_frames/frame_3.webm"},
        {"avatar_12", "assets/avatar_users/avatar_12.webp", "<none>"},
        {"wheel_avatar_3", "assets/profile_avatars/wheel_avatar_3.webp", "<none>"},
        {"rank_2", "<none>", "assets/profile_frames/rank_2.webp"},
        {"https://cdn.example/f.webp", "https://cdn.example/f.webp", "https://cdn.example/f.webp"},
        {"/assets/profile_frames/x.webp", "assets/profile_frames/x.webp", "assets/profile_frames/x.webp"},
        {"mystery", "<none>", "<none>"},
        {"none", "<none>", "<none>"},
        {"None", "<none>", "<none>"},
        {"  ", "<none>", "<none>"},
    };
    const auto text = [](const std::optional<QString>& v) { return v.value_or(QStringLiteral("<none>")); };
    for (const auto& c : before) {
        EXPECT_EQ(text(profileAvatarAssetPath(QString::fromLatin1(c.value))), c.avatar) << c.value;
        EXPECT_EQ(text(profileFrameAssetPath(QString::fromLatin1(c.value))), c.frame) << c.value;
    }
    server.route(kPath, {200, R"({"frames": [{"key": "gold", "path": "special/gold.webp"}],
                                  "rank_frames": [{"key": "rank_top", "path": "rt.webp"}],
                                  "avatars": [{"key": "cat", "path": "cat.webp"}]})"});
    test::runTask(ProfileDecorCatalog::refresh(true));
    EXPECT_EQ(text(profileFrameAssetPath(QStringLiteral("gold"))), "assets/profile_frames/special/gold.webp");
    EXPECT_EQ(text(profileFrameAssetPath(QStringLiteral("rank_top"))), "assets/profile_frames/rt.webp");
    EXPECT_EQ(text(profileFrameAssetPath(QStringLiteral("rank_top"), false)), "assets/profile_frames/rank_top.webp")
        << "without rank frames the prefix rule applies";
    EXPECT_EQ(text(profileAvatarAssetPath(QStringLiteral("cat"))), "assets/profile_avatars/cat.webp");
}

TEST_F(DecorAssetResolversTest, FrameKeysAndTheMonthOfARankFrame) {
    clock.setLocalTime(QDateTime(QDate(2025, 3, 31), QTime(23, 59)));
    EXPECT_EQ(currentYearMonth(), 202503);
    UserAccount account;
    account.rankFrameKey = QStringLiteral(" rank_1 ");
    account.rankFrameMonth = 202503;
    EXPECT_TRUE(hasCurrentRankFrame(account));
    EXPECT_EQ(profileFrameKeyOf(account), "rank_1");
    account.profileFrameKey = QStringLiteral("none");
    EXPECT_EQ(profileFrameKeyOf(account), std::nullopt) << "none switches the rank frame off too";
    account.profileFrameKey = QStringLiteral("None");
    EXPECT_EQ(profileFrameKeyOf(account), "None") << "an ordinary key";
    account.profileFrameKey = QStringLiteral(" ");
    clock.advance(2min);  // 1 April: last month's stamp
    EXPECT_FALSE(hasCurrentRankFrame(account));
    EXPECT_EQ(profileFrameKeyOf(account), std::nullopt);
    account.rankFrameMonth.reset();
    EXPECT_FALSE(hasCurrentRankFrame(account));

    account.profileAvatarKey = QStringLiteral(" cat ");
    EXPECT_EQ(profileAvatarKeyOf(account), "cat");
    account.profileAvatarKey = QStringLiteral("none");
    EXPECT_EQ(profileAvatarKeyOf(account), std::nullopt);
}

}  // namespace
}  // namespace quorvinel
