// The feed and the notices open the post page through their hooks.

#include "core/startup/start_routines.h"
#include "social/feed/user_posts_feed_services.h"
#include "social/post/user_post_page_push.h"

namespace quorvinel {
namespace {

const StartRoutineRegistration postPageOpener{
    {QStringLiteral("UserPostScreen.registerOpeners"), StartPhase::BeforeFirstFrame, 0, [] {
         UserPostsFeedOpeners::instance().openPostPage = [](QQuickItem* view, UserPost post, bool focusComments) {
             return pushUserPostScreen(view, std::move(post), focusComments);
         };
         return Task<void>::ready();
     }}};

}  // namespace
}  // namespace quorvinel
