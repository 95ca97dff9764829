#include "core/profile/public_profile_data.h"

#include "core/apiclient/api_client.h"
#include "core/profile/keyed_request_cache.h"
#include "core/profile/profile_json_readers.h"
#include "core/session/user_session.h"
#include "core/values/json_value_readers.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace quorvinel {

QString publicProfileCacheKey(qint64 userId, bool fromConversations, qint64 viewerId) {
    return KeyedRequestCache::keyFor(QStringLiteral("public_user"), userId,
                                     QString(fromConversations ? QStringLiteral("messages") : QStringLiteral("profile")) +
                                         u'-' + QString::number(std::max<qint64>(0, viewerId)));
}

QString publicSectionCacheKey(const QString& block, qint64 userId, qint64 viewerId, const QString& suffix) {
    const QString viewer = QStringLiteral("v") + QString::number(std::max<qint64>(0, viewerId));
    return KeyedRequestCache::keyFor(block, userId, suffix.isEmpty() ? viewer : suffix + u'-' + viewer);
}

QString headerSoundPreferenceKey(qint64 userId) {
    return QStringLiteral("profile_header_sound_enabled.") + QString::number(userId);
}

bool isProfileHiddenFromViewer(const UserProfile& profile, qint64 viewerId, qint64 viewerGroup) {
    const bool owner = viewerId > 0 && viewerId == profile.id;
    return !owner && viewerGroup != 1 && !profile.profileAccessible;
}

bool profileListsIncluded(const UserProfile& profile, qint64 viewerId) {
    return profile.showLists || (viewerId > 0 && viewerId == profile.id);
}

std::optional<QDateTime> parseCommentDate(const QString& text) {
    QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    const qsizetype blank = t.indexOf(u' ');
    if (blank >= 0) t[blank] = u'T';
    const QDateTime parsed = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!parsed.isValid()) return std::nullopt;
    return parsed.toLocalTime();
}

Task<void> addProfileView(qint64 targetUserId, qint64 viewerId) {
    if (targetUserId <= 0) co_return;
    Json request = Json::object();
    request["method"] = "addProfileView";
    request["user_id"] = QString::number(targetUserId).toStdString();
    request["target_user_id"] = QString::number(targetUserId).toStdString();
    const auto& viewer = UserSession::instance().current();
    if (viewerId > 0 && viewer && viewer->id == viewerId) {
        const QString hash = viewer->userHash.value_or(QString()).trimmed();
        if (!hash.isEmpty()) {
            request["viewer_user_id"] = QString::number(viewerId).toStdString();
            request["user_hash"] = hash.toStdString();
        }
    }
    try {
        co_await ApiClient::request(std::move(request));
    } catch (...) {
        // A view that could not be recorded is simply not counted.
    }
}

Json userCommentsRequest(int form, int limit, int start, qint64 userId) {
    Json request = Json::object();
    request["method"] = "getCommentsList";
    request["start"] = start;
    request["limit"] = limit;
    request["sort"] = "date";
    request["order"] = "DESC";
    // Built from the integer id alone, never from outside text.
    const std::string id = std::to_string(userId);
    if (form == 0) request["where"] = Json::array({"comments.user_id = " + id});
    else if (form == 1) request["where"] = Json::array({"user_id = " + id});
    else request["user_id"] = userId;
    return request;
}

std::optional<qint64> parseCommentsUserId(const QString& text) {
    const QString t = text.trimmed();
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    if (!digits.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 id = t.toLongLong(&ok);
    if (!ok || id < 1) return std::nullopt;
    return id;
}

QList<Json> readCommentRows(const Json& reply) {
    const Json& result = jsonValueAt(reply, "result");
    const Json* list = &result;
    if (result.is_object()) {
        list = &jsonValueAt(result, "rows");
        if (!list->is_array()) list = &jsonValueAt(result, "comments");
    }
    QList<Json> maps;
    if (list->is_array())
        for (const Json& item : *list)
            if (item.is_object()) maps << item;
    return maps;
}

namespace {

// The author of a comment as the server names it; none when it names none.
std::optional<qint64> commentAuthorOf(const Json& comment) {
    const Json& author = firstNonNullValue(comment, {"user_id", "userId", "author_id", "uid"});
    if (author.is_null()) return std::nullopt;
    return parseIntOrZero(author);
}

}  // namespace

Task<UserCommentsPage> getUserComments(int limit, int start, qint64 userId, std::optional<int> form) {
    UserCommentsPage page;
    if (userId < 1) co_return page;
    const int first = form.value_or(0);
    const int last = form.value_or(2);
    bool answered = false;
    for (int f = first; f <= last; ++f) {
        QList<Json> comments;
        try {
            comments = readCommentRows(co_await ApiClient::requestRest(userCommentsRequest(f, limit, start, userId)));
            answered = true;
        } catch (...) {
            comments.clear();
        }
        if (f == 2) {
            comments.removeIf([userId](const Json& c) {
                const auto author = commentAuthorOf(c);
                return author && *author != userId;
            });
        }
        // A later page keeps its form even when it is empty: that ends the
        // paging; a later page that failed is a failure, not an end.
        if (form && !answered) break;
        if (!comments.isEmpty() || form) {
            page.comments = std::move(comments);
            page.form = f;
            co_return page;
        }
    }
    page.failed = !answered;
    co_return page;
}

}  // namespace quorvinel
