#pragma once

// Pushes the post page on the app's navigator and completes with what it
// closed with.

#include "core/async/task.h"
#include "social/feed/user_posts_feed_services.h"

class QQuickItem;

namespace quorvinel {

Task<UserPostPageResult> pushUserPostScreen(QQuickItem* view, UserPost post, bool focusComments);
// The post's picture viewer, on the app's navigator.
void pushUserPostImageViewer(QQuickItem* view, QStringList urls, int index);

}  // namespace quorvinel
