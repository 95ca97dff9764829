// The feed and the notices open the post page through their hooks.

#include "core/startup/start_routines.h"
#include "shell/root/root_tab_screens.h"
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
         // A "user_post" notice opens the post by its id.
         RootTabScreens::instance().registerScreen(
             QStringLiteral("userPostScreen"), QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/UserPostLoaderScreen.qml")));
         return Task<void>::ready();
     }}};

}  // namespace
}  // namespace quorvinel
