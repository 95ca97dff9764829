// The feeds' states as their views make them: nothing loads before the feed
// shows, the filter on all, no posts and the strip's arrows hidden.

#include "screen_states_fixture.h"
#include "social/feed/friend_news_strip_state.h"
#include "social/feed/user_posts_feed_screen_state.h"

namespace quorvinel {
namespace {

using test::make;

using SocialFeedScreenStateConstruction = test::SocialScreenStates;

TEST_F(SocialFeedScreenStateConstruction, Feeds) {
    test::ScreenStateProbe probe;
    probe.checkAll({
        {"UserPostsFeedScreen", make<UserPostsFeedScreenState>,
         {{"cards", QVariantList()}, {"loadingMore", false}, {"searchQuery", QString()}}},
        {"FriendsNewsStrip", make<FriendNewsStripState>,
         {{"loading", true}, {"storyCount", 0}, {"canGoBack", false}, {"canGoForward", false}}},
    });
}

}  // namespace
}  // namespace quorvinel
