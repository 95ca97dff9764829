#pragma once

#include "core/json.h"
#include "core/users/user_profile.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

namespace quorvinel {

// A recent comment on one of the signed-in user's posts, as the wide
// dashboard lists it.
struct RecentPostComment {
    Q_GADGET
    Q_PROPERTY(qint64 postId MEMBER postId CONSTANT)
    Q_PROPERTY(QString postTitle MEMBER postTitle CONSTANT)
    Q_PROPERTY(quorvinel::UserProfile author MEMBER author CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QDateTime createdAt READ qmlCreatedAt CONSTANT)

public:
    qint64 postId = 0;
    QString postTitle;
    UserProfile author;
    QString text;
    std::optional<QDateTime> createdAt;

    // One reply item, normalised first (author avatars, posters). Throws
    // FormatException when the item, or its "user" or "author" when given,
    // is not a map.
    static RecentPostComment fromJson(const Json& item);

    bool operator==(const RecentPostComment&) const = default;

private:
    QDateTime qmlCreatedAt() const { return createdAt.value_or(QDateTime()); }
};

// The comments of a reply's "result": its "items" in order; none when
// "result" is not a map or "items" not a list. An item that cannot be read
// fails the whole list (see fromJson).
QList<RecentPostComment> recentPostCommentsFromResult(const Json& result);

}  // namespace quorvinel

Q_DECLARE_METATYPE(quorvinel::RecentPostComment)
