// The home screen embeds the site-wide feed and the friends' news strip
// through its hooks; the own profile opens the post editor and the user's
// posts page.

#include "core/startup/start_routines.h"
#include "profile/own/user_profile_screen_state.h"
#include "shell/home/catalog_screen_hooks.h"
#include "social/feed/user_posts_feed_services.h"

namespace quorvinel {
namespace {

const StartRoutineRegistration feedHooks{
    {QStringLiteral("UserPostsFeed.registerHomeHooks"), StartPhase::BeforeFirstFrame, 0, [] {
         auto& hooks = home::CatalogScreenHooks::instance();
         hooks.userPostsFeedSource = QUrl(QStringLiteral("qrc:/Quorvinel/Social/Feed/HomeUserPostsFeed.qml"));
         hooks.friendsNewsStripSource = QUrl(QStringLiteral("qrc:/Quorvinel/Social/Feed/FriendNewsStrip.qml"));
         // The first page brings the post just written, so its id alone adds nothing.
         userProfileScreenHooks().openPostsFeed = [](QQuickItem* view, qint64 userId, QString title,
                                                     std::optional<qint64>) {
             UserPostsFeedPageArgs args;
             args.authorUserId = userId;
             args.title = std::move(title);
             pushUserPostsFeedPage(view, std::move(args));
         };
         // A post written from the own profile; its id, none when left.
         userProfileScreenHooks().openPostEditor = [](QQuickItem* view) -> Task<std::optional<qint64>> {
             const auto open = UserPostsFeedOpeners::instance().openPostEditor;
             if (!open) co_return std::nullopt;
             const std::optional<UserPost> post = co_await open(view);
             if (!post || post->id <= 0) co_return std::nullopt;
             co_return post->id;
         };
         return Task<void>::ready();
     }}};

}  // namespace
}  // namespace quorvinel
