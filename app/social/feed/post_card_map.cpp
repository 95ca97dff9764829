#include "social/feed/post_card_map.h"

#include "core/posts/post_date_labels.h"
#include "core/texts/translate.h"
#include "core/widgets/member_avatar.h"
#include "social/feed/post_card_rules.h"

namespace quorvinel {
QVariantMap userPostCardMap(const UserPost& post, qint64 me, const QString& languageCode, bool reacting) {
    const UserProfile& author = post.author;
    const QColor group = userPostGroupColor(author.groupId, author.groupTitle, QColor());
    const MemberAvatar face = memberAvatarOf(author);
    const PostVisibilityLabel visibility = postVisibilityLabel(post.visibility);
    const PostActionChips chips = PostActionChips::of(post, languageCode);
    QVariantMap card{
        {QStringLiteral("id"), double(post.id)},
        {QStringLiteral("authorId"), double(author.id)},
        {QStringLiteral("authorName"), author.name},
        {QStringLiteral("ownAuthor"), me > 0 && author.id == me},
        {QStringLiteral("avatar"), face.toMap()},
        {QStringLiteral("avatarUrl"), face.photoUrl},
        {QStringLiteral("avatarDecorPath"), face.decorationPath},
        {QStringLiteral("framePath"), face.framePath},
        {QStringLiteral("groupLabel"), userPostGroupBadgeLabel(author.groupTitle)},
        // Empty: the theme's primary colour.
        {QStringLiteral("groupColor"), group.isValid() ? group.name() : QString()},
        {QStringLiteral("dateLabel"), post.createdAt ? formatFeedDateLabel(post.createdAt) : QString()},
        {QStringLiteral("title"), translateText(post.title.trimmed())},
        {QStringLiteral("text"), post.text.trimmed().isEmpty() ? QString() : post.text},
        {QStringLiteral("kindBadge"), postKindBadge(post)},
        {QStringLiteral("kindIsQuiz"), postKindIsQuiz(post)},
        {QStringLiteral("quizShown"), postQuizSummaryShown(post)},
        {QStringLiteral("quizLine"), post.quiz ? postQuizSummaryLine(*post.quiz) : QString()},
        {QStringLiteral("pollShown"), !postQuizSummaryShown(post) && post.hasShowablePoll()},
        {QStringLiteral("pollQuestion"), post.poll ? translateText(post.poll->question) : QString()},
        {QStringLiteral("pollLabel"), post.poll ? postPollSummaryLabel(*post.poll) : QString()},
        {QStringLiteral("images"), postPreviewUrls(post)},
        {QStringLiteral("hashtags"), post.hashtags},
        {QStringLiteral("likes"), double(post.likesCount)},
        {QStringLiteral("dislikes"), double(post.dislikesCount)},
        {QStringLiteral("myReaction"), post.myReaction},
        {QStringLiteral("comments"), chips.comments},
        {QStringLiteral("views"), chips.views},
        {QStringLiteral("viewsTooltip"), translateTextWith(QStringLiteral("Просмотров: {count}"),
                                                           {{QStringLiteral("count"), qMax<qint64>(0, post.viewsCount)}})},
        {QStringLiteral("visibilityLabel"), visibility.label},
        {QStringLiteral("visibilityIcon"), visibility.icon},
        {QStringLiteral("reacting"), reacting},
    };
    QStringList tagLabels;
    for (const QString& label : postHashtagLabels(post)) tagLabels << translateText(label);
    card.insert(QStringLiteral("hashtagLabels"), tagLabels);
    return card;
}

}  // namespace quorvinel
