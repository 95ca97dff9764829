#include "core/users/recent_post_comment.h"

#include "core/values/json_value_readers.h"
#include "core/values/server_dates.h"

namespace quorvinel {

RecentPostComment RecentPostComment::fromJson(const Json& item) {
    const Json m = normalizeCommentJson(item);
    RecentPostComment c;
    c.postId = parseIntOr(jsonValueAt(m, "post_id"), 0);
    const Json& title = firstNonNullValue(m, {"post_title", "title"});
    c.postTitle = title.is_null() ? QString() : jsonTextForm(title);
    // A malformed author must not cost the whole list: anything but a map
    // reads as no author at all.
    const Json& user = jsonValueAt(m, "user");
    const Json& author = jsonValueAt(m, "author");
    c.author = UserProfile::fromJson(user.is_object() ? user : author.is_object() ? author : Json::object());
    const Json& text = jsonValueAt(m, "text");
    c.text = text.is_null() ? QString() : jsonTextForm(text);
    c.createdAt = dateTimeFromUnixSeconds(jsonValueAt(m, "created_at"));
    return c;
}

QList<RecentPostComment> recentPostCommentsFromResult(const Json& result) {
    QList<RecentPostComment> comments;
    const Json& items = jsonValueAt(result, "items");
    if (!items.is_array()) return comments;
    for (const Json& item : items) {
        if (item.is_object()) comments.append(RecentPostComment::fromJson(item));
    }
    return comments;
}

}  // namespace quorvinel

#include "moc_recent_post_comment.cpp"
