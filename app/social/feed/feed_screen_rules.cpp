#include "social/feed/feed_screen_rules.h"

#include "core/texts/translate.h"

namespace quorvinel {

bool feedCanPost(const FeedScreenParams& params, qint64 me) {
    return me > 0 && (params.authorUserId < 1 || params.authorUserId == me);
}

bool feedShowsOwnPosts(const FeedScreenParams& params, qint64 me) { return me > 0 && params.authorUserId == me; }

bool feedIsFriendsNews(const FeedScreenParams& params) { return !params.siteFeed && params.authorUserId < 1; }

QString feedScreenTitle(const FeedScreenParams& params, qint64 me) {
    if (const QString title = params.title.trimmed(); !title.isEmpty()) return translateText(title);
    if (const QString tag = params.hashtag.trimmed(); !tag.isEmpty()) return translateText(QStringLiteral("#") + tag);
    if (params.siteFeed) return translateText(QStringLiteral("Лента"));
    if (feedShowsOwnPosts(params, me)) return translateText(QStringLiteral("Мои посты"));
    if (params.authorUserId < 1) return translateText(QStringLiteral("Новости друзей"));
    return translateText(QStringLiteral("Посты друга"));
}

QString feedEmptyText(const FeedScreenParams& params, qint64 me, const FeedFilterSet& filters, qint64 friendsTotal) {
    if (const QString query = params.searchQuery.trimmed(); !query.isEmpty()) {
        return translateTextWith(QStringLiteral("По запросу «{query}» в ленте ничего не найдено"),
                                 {{QStringLiteral("query"), query}});
    }
    if (const QString tag = params.hashtag.trimmed(); !tag.isEmpty())
        return translateTextWith(QStringLiteral("По хэштегу #{tag} пока нет постов"), {{QStringLiteral("tag"), tag}});
    if (filters.contains(FriendFeedFilter::Polls)) return translateText(QStringLiteral("Опросов пока нет"));
    if (filters.contains(FriendFeedFilter::Quizzes)) return translateText(QStringLiteral("Викторин пока нет"));
    if (params.siteFeed) return translateText(QStringLiteral("В общей ленте пока нет публикаций"));
    if (feedShowsOwnPosts(params, me)) return translateText(QStringLiteral("У вас пока нет отдельных постов"));
    if (params.authorUserId >= 1) return translateText(QStringLiteral("У этого пользователя пока нет постов"));
    if (friendsTotal < 1) {
        return translateText(
            QStringLiteral("Опубликуйте свой первый пост или добавьте друзей, чтобы собрать общую ленту"));
    }
    return translateText(QStringLiteral("У друзей пока нет постов"));
}

}  // namespace quorvinel
