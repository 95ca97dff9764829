// The feed and the notices open the post page through their hooks; the
// feed, the comments and the other areas open a user's posts feed and an
// author's profile.

#include "core/startup/start_routines.h"
#include "shell/root/root_pages.h"
#include "shell/root/root_tab_screens.h"
#include "social/comments/anime_comments_sheet_state.h"
#include "social/feed/user_posts_feed_services.h"
#include "social/post/user_post_page_push.h"

namespace quorvinel {
namespace {

const StartRoutineRegistration postPageOpener{
    {QStringLiteral("UserPostScreen.registerOpeners"), StartPhase::BeforeFirstFrame, 0, [] {
         UserPostsFeedOpeners::instance().openPostPage = [](QQuickItem* view, UserPost post, bool focusComments) {
             return pushUserPostScreen(view, std::move(post), focusComments);
         };
         UserPostsFeedOpeners::instance().openPostEditor = [](QQuickItem* view) {
             return pushUserPostEditor(view, std::nullopt);
         };
         const auto openProfile = [](QQuickItem*, qint64 userId) {
             launch([userId] { return pushPublicProfilePage(userId, false); });
         };
         UserPostsFeedOpeners::instance().openPublicProfile = openProfile;
         AnimeCommentsSheetServices::instance().openPublicProfile = openProfile;
         // A "user_post" notice opens the post by its id.
         RootTabScreens::instance().registerScreen(
             QStringLiteral("userPostScreen"), QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/UserPostLoaderScreen.qml")));
         RootTabScreens::instance().registerScreen(
             QStringLiteral("userPostsFeedScreen"),
             QUrl(QStringLiteral("qrc:/Quorvinel/Social/Feed/UserPostsFeedScreen.qml")));
         return Task<void>::ready();
     }}};

}  // namespace
}  // namespace quorvinel
