// The comment tree's small rules: times, long texts, indents, rights, the
// edit and merge text steps, the tree walks with their counts, and votes.

#include "core/users/user_account.h"
#include "social/comments/anime_comment_rules.h"
#include "social/comments/anime_comments_api.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

AnimeComment node(qint64 id, QList<AnimeComment> replies = {}) {
    AnimeComment c;
    c.id = id;
    c.replies = std::move(replies);
    c.childrenCount = c.replies.size();
    c.repliesOffset = c.replies.size();
    c.totalReplies = c.replies.size();
    for (const AnimeComment& r : c.replies) c.totalReplies += r.totalReplies;
    c.expanded = true;
    return c;
}

TEST(CommentRules, TimesLongTextsAndIndents) {
    const QDateTime now(QDate(2026, 12, 17), QTime(20, 0));
    EXPECT_EQ(formatCommentTime(QDateTime(QDate(2026, 12, 17), QTime(9, 5)), now), "09:05");
    EXPECT_EQ(formatCommentTime(QDateTime(QDate(2026, 12, 16), QTime(23, 59)), now), "16.12");
    EXPECT_EQ(formatCommentTime(QDateTime(QDate(2019, 3, 3), QTime(9, 5)), now), "03.03") << "no year";

    EXPECT_FALSE(isLongCommentText(QString(250, QLatin1Char('a'))));
    EXPECT_TRUE(isLongCommentText(QString(251, QLatin1Char('a'))));
    EXPECT_FALSE(isLongCommentText(QStringLiteral("1\n2\n3")));
    EXPECT_TRUE(isLongCommentText(QStringLiteral("1\n2\n3\n4")));

    struct Row { bool reply; double w, h, indent; };
    for (const Row& r : {Row{false, 599, 800, 0}, Row{false, 599, 500, 62}, Row{false, 600, 800, 62},
                         Row{true, 600, 800, 54}, Row{true, 599, 800, 0}}) {
        EXPECT_EQ(commentBodyIndent(r.reply, r.w, r.h), r.indent) << r.w << "x" << r.h;
    }
}

TEST(CommentRules, WhoMayManageAndReport) {
    UserAccount me;
    me.id = 5;
    me.groupId = 4;
    UserAccount admin = me;
    admin.id = 6;
    admin.groupId = 1;
    AnimeComment mine = node(10);
    mine.userId = 5;
    AnimeComment other = node(11);
    other.userId = 7;
    AnimeComment staff = node(12);
    staff.userId = 8;
    staff.groupId = 2;
    AnimeComment unconfirmed = mine;
    unconfirmed.unconfirmed = true;
    AnimeComment guest = node(13);

    EXPECT_TRUE(canManageComment(mine, me));
    EXPECT_FALSE(canManageComment(other, me));
    EXPECT_TRUE(canManageComment(other, admin));
    EXPECT_FALSE(canManageComment(mine, std::nullopt));
    EXPECT_FALSE(canManageComment(unconfirmed, me));
    EXPECT_FALSE(canManageComment(node(0), admin));

    EXPECT_FALSE(canReportComment(mine, me));
    EXPECT_TRUE(canReportComment(other, me));
    EXPECT_TRUE(canReportComment(guest, me)) << "no user id counts as another user's";
    EXPECT_FALSE(canReportComment(staff, me));
    EXPECT_FALSE(canReportComment(other, std::nullopt));
}

TEST(CommentRules, EditAndMergeTexts) {
    EXPECT_EQ(normalizeEditedText(QStringLiteral("\r\n\r\nодна строка\r\n")), "одна строка");
    EXPECT_EQ(normalizeEditedText(QStringLiteral("\r\r\n")), "");
    EXPECT_EQ(normalizeEditedText(QStringLiteral(" a\r\n\tb ")), " a\n\tb ") << "blanks and tabs stay";
    EXPECT_EQ(appendMergedText(QStringLiteral("было\r\nдва  "), QStringLiteral(" <b>стало</b> ")), "было\nдва\nстало");
    EXPECT_EQ(appendMergedText(QStringLiteral(""), QStringLiteral("новое")), "новое");
    EXPECT_EQ(appendMergedText(QStringLiteral("старое"), QStringLiteral("  ")), "старое");
    EXPECT_EQ(deletedCountOf(Json{{"deleted_count", " 3 "}}), 3);
    EXPECT_EQ(deletedCountOf(Json{{"deleted_count", " x "}}), 1);
    EXPECT_EQ(deletedCountOf(Json::object()), 1);
}

TEST(CommentRules, TreeWalksKeepEveryCountInStep) {
    // 1 ─ 2 ─ 4
    //   └ 3
    QList<AnimeComment> tree{node(1, {node(2, {node(4)}), node(3)}), node(9)};
    const QList<AnimeComment*> path = pathToComment(tree, 4);
    ASSERT_EQ(path.size(), 3);
    EXPECT_EQ(path[0]->id, 1);
    EXPECT_EQ(path[2]->id, 4);
    EXPECT_TRUE(pathToComment(tree, 99).isEmpty());

    bumpReplyCounts(pathToComment(tree, 2));
    EXPECT_EQ(tree[0].totalReplies, 4);
    EXPECT_EQ(tree[0].replies[0].childrenCount, 2);
    EXPECT_EQ(tree[0].replies[0].totalReplies, 2);

    EXPECT_EQ(countSubtree(tree[0]), 4);
    EXPECT_EQ(removeFromTree(tree, 2), 2) << "the reply with its own reply";
    EXPECT_EQ(tree[0].childrenCount, 1);
    EXPECT_EQ(tree[0].repliesOffset, 1);
    EXPECT_EQ(tree[0].totalReplies, 2);
    EXPECT_FALSE(tree[0].hasMoreReplies);
    EXPECT_EQ(removeFromTree(tree, 99), 0);

    // Visible replies: newest first, depth first, only under open comments.
    QList<AnimeComment> other{node(1, {node(2, {node(4)}), node(3)})};
    other[0].authorName = QStringLiteral("корень");
    QList<qint64> ids;
    for (const VisibleReplyEntry& e : visibleReplies(other[0])) ids << e.reply->id;
    EXPECT_EQ(ids, (QList<qint64>{3, 2, 4}));
    EXPECT_EQ(visibleReplies(other[0]).first().answersTo, "корень");
    other[0].replies[0].expanded = false;
    EXPECT_EQ(visibleReplies(other[0]).size(), 2);
    other[0].expanded = false;
    EXPECT_TRUE(visibleReplies(other[0]).isEmpty());
}

TEST(CommentRules, VoteRepliesApplyOnlyWhatTheyCarry) {
    AnimeComment c = node(1);
    c.rating = 4;
    c.voteCount = 6;
    c.userVote = 1;
    AnimeCommentVoteResult result;
    result.voteNum = 8;
    applyVoteResult(c, result);
    EXPECT_EQ(c.rating, 4);
    EXPECT_EQ(c.voteCount, 8);
    EXPECT_EQ(c.likes, derivedLikes(4, 8));
    EXPECT_EQ(c.dislikes, derivedDislikes(4, 8));
    EXPECT_EQ(c.userVote, 0);
    result.likesCount = 11;
    result.userVote = -1;
    applyVoteResult(c, result);
    EXPECT_EQ(c.likes, 11);
    EXPECT_EQ(c.userVote, -1);
}

}  // namespace
}  // namespace quorvinel
