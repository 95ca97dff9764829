// What the root screen reads from the stand-in: the decoration catalogue by
// GET and the recent comments on the demo user's posts, whose posts open.

#include "core/decorations/profile_decor_catalog.h"
#include "core/decorations/profile_media_paths.h"
#include "core/posts/user_post_api.h"
#include "shell/recent_post_comments.h"
#include "stand_in_client_test.h"

#include <QUrl>

namespace quorvinel {
namespace {

using test::runTask;

using RootScreenStandInTest = test::StandInClientTest;

TEST_F(RootScreenStandInTest, TheDecorationCatalogueIsServedAndNothingOutsideItsFolder) {
    struct Row {
        QString path;
        int status;
    };
    const Row rows[] = {
        {QStringLiteral("/app_assets/profile_decor.json"), 200},
        {QStringLiteral("/app_assets/missing.json"), 404},
        {QStringLiteral("/app_assets/../getUsersListById.json"), 404},
        {QStringLiteral("/app_assets/profile_decor.txt"), 404},
        {QStringLiteral("/app_assets/profile_headers/header_demo_clip.webm"), 200},
        {QStringLiteral("/app_assets/profile_headers/../profile_decor.webm"), 404},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        const HttpResponse response =
            runTask(httpGetWithFreshClient(QUrl(service.baseUrl() + row.path), std::chrono::seconds(5)));
        EXPECT_EQ(response.statusCode, row.status);
        if (row.status == 200 && row.path.endsWith(u".json"))
            EXPECT_TRUE(Json::parse(response.body.toStdString(), nullptr, false).is_object());
        if (row.status == 200 && row.path.endsWith(u".webm")) EXPECT_TRUE(response.body.startsWith("\x1a\x45\xdf\xa3"));
    }
    // The demo user's animated header is one of the catalogue's.
    runTask(ProfileDecorCatalog::refresh(true));
    EXPECT_EQ(resolveProfileHeaderPath(QStringLiteral("header_demo_clip")),
              QStringLiteral("assets/profile_headers/header_demo_clip.webm"));
    // The client's own address for it points at the stand-in.
    EXPECT_EQ(profileDecorCatalogUrl(), service.baseUrl() + QStringLiteral("/app_assets/profile_decor.json"));
}

TEST_F(RootScreenStandInTest, TheDemoUsersRecentCommentsLoad) {
    UserAccount account;
    account.id = 1;
    account.name = QStringLiteral("demo");
    account.userHash = QStringLiteral("stand-in-session-1");
    ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    RecentPostComments comments;
    runTask(comments.load());
    EXPECT_TRUE(comments.error().isEmpty()) << comments.error().toStdString();
    ASSERT_EQ(comments.items().size(), 2);
    // Each comment leads to a post of the demo user's that the dashboard opens.
    for (const auto& item : comments.items()) {
        SCOPED_TRACE(item.postId);
        const UserPost post = runTask(UserPostApi::getUserPostDetails(1, item.postId));
        EXPECT_EQ(post.id, item.postId);
        EXPECT_EQ(post.author.id, 1);
        EXPECT_EQ(post.title, item.postTitle);
    }
    EXPECT_EQ(service.rejectedCount(), 0);
}

}  // namespace
}  // namespace quorvinel
