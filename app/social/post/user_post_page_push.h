#pragma once

// Pushes the post page on the app's navigator and completes with what it
// closed with.

#include "core/async/task.h"
#include "social/feed/user_posts_feed_services.h"

#include <optional>

class QQuickItem;

namespace quorvinel {

Task<UserPostPageResult> pushUserPostScreen(QQuickItem* view, UserPost post, bool focusComments);
// The post's picture viewer, on the app's navigator.
void pushUserPostImageViewer(QQuickItem* view, QStringList urls, int index);
// The post editor, for a new post or `post`; completes with the saved post,
// or none when the page was left by back.
Task<std::optional<UserPost>> pushUserPostEditor(QQuickItem* view, std::optional<UserPost> post);
// The quiz runner; completes with the quiz state it closed with.
Task<std::optional<UserPostQuiz>> pushUserPostQuizRunner(QQuickItem* view, qint64 postId, UserPostQuiz quiz);

}  // namespace quorvinel
