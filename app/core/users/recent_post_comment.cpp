#include "core/users/recent_post_comment.h"

#include "core/errors.h"
#include "core/values/json_value_readers.h"
#include "core/values/server_dates.h"

namespace quorvinel {

namespace {

// A reply whose comments or authors are no maps is not the reply the list
// expects: it fails whole, and the dashboard shows its load error.
void requireMap(const Json& value, const char* what) {
    if (!value.is_object()) throw FormatException(QStringLiteral("%1 is not a map").arg(QLatin1String(what)));
}

}  // namespace

RecentPostComment RecentPostComment::fromJson(const Json& item) {
    requireMap(item, "recent comment");
    for (const char* key : {"user", "author"}) {
        const Json& value = jsonValueAt(item, key);
        if (!value.is_null()) requireMap(value, key);
    }
    const Json m = normalizeCommentJson(item);
    RecentPostComment c;
    c.postId = parseIntOr(jsonValueAt(m, "post_id"), 0);
    const Json& title = firstNonNullValue(m, {"post_title", "title"});
    c.postTitle = title.is_null() ? QString() : jsonTextForm(title);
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
    for (const Json& item : items) comments.append(RecentPostComment::fromJson(item));
    return comments;
}

}  // namespace quorvinel

#include "moc_recent_post_comment.cpp"
