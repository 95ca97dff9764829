#include "core/errors.h"
#include "core/users/recent_post_comment.h"
#include "core/users/user_url_normalizers.h"
#include "user_record_test_support.h"

#include <gtest/gtest.h>

namespace {

using quorvinel::Json;
using quorvinel::RecentPostComment;
using quorvinel::recentPostCommentsFromResult;
using quorvinel::test::J;

class RecentPostCommentTest : public ::testing::Test {
protected:
    void SetUp() override {
        quorvinel::setUserUrlNormalizers({[](const Json& value) {
                                              const QString text = quorvinel::jsonToQString(value);
                                              if (text.isEmpty() || text.startsWith("N(")) return text;
                                              return QStringLiteral("N(") + text + u')';
                                          },
                                          {}});
    }
    void TearDown() override { quorvinel::setUserUrlNormalizers({}); }
};

TEST_F(RecentPostCommentTest, ReadsTheFieldsOfANormalisedItem) {
    const RecentPostComment c = RecentPostComment::fromJson(
        J(R"({"post_id": "17", "post_title": "Пост", "title": "other", "text": "Привет",
              "created_at": 1700000000, "user": {"user_id": 5, "name": "Аня", "foto": "a.png"}})"));
    EXPECT_EQ(c.postId, 17);
    EXPECT_EQ(c.postTitle, QStringLiteral("Пост"));
    EXPECT_EQ(c.text, QStringLiteral("Привет"));
    EXPECT_EQ(c.createdAt, quorvinel::test::unixSeconds(1700000000));
    EXPECT_EQ(c.author.id, 5);
    EXPECT_EQ(c.author.name, QStringLiteral("Аня"));
    EXPECT_EQ(c.author.avatarUrl, QStringLiteral("N(a.png)")) << "the item is normalised before reading";
    EXPECT_EQ(quorvinel::test::gadgetProperty(c, "postTitle"), QStringLiteral("Пост"));
}

TEST_F(RecentPostCommentTest, FallbacksOfEachField) {
    struct Case {
        const char* item;
        const char* title;
        qint64 authorId;
        bool hasDate;
    };
    const Case cases[] = {
        {R"({"title": "T", "created_at": 0})", "T", 0, false},
        {R"({"post_title": null, "title": 12})", "12", 0, false},
        {R"({})", "", 0, false},
        {R"({"created_at": "1700000000", "author": {"user_id": 8}})", "", 8, true},
        {R"({"user": {"user_id": 3}, "author": {"user_id": 8}})", "", 3, false},
        {R"({"user": null, "author": {"user_id": 8}})", "", 8, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.item);
        const RecentPostComment c = RecentPostComment::fromJson(J(k.item));
        EXPECT_EQ(c.postTitle, QString::fromUtf8(k.title));
        EXPECT_EQ(c.author.id, k.authorId);
        EXPECT_EQ(c.createdAt.has_value(), k.hasDate);
        EXPECT_EQ(c.postId, 0);
        EXPECT_EQ(c.text, QString());
    }
}

// An item, or an author of one, that is given but is no map fails the whole
// reply; the dashboard then shows its load error.
TEST_F(RecentPostCommentTest, AnItemOrAuthorThatIsNoMapFailsTheReply) {
    const auto list = recentPostCommentsFromResult(J(R"({"items": [{"post_id": 1}, {"post_id": 2}]})"));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].postId, 1);
    EXPECT_EQ(list[1].postId, 2);
    for (const char* item : {R"(5)", R"("x")", R"(null)", R"([3])", R"({"user": "Аня", "author": {"user_id": 8}})",
                             R"({"user": {"user_id": 3}, "author": 7})", R"({"author": []})"}) {
        SCOPED_TRACE(item);
        const Json result = J(QStringLiteral(R"({"items": [{"post_id": 1}, %1]})").arg(QString::fromUtf8(item)).toUtf8().constData());
        EXPECT_THROW(recentPostCommentsFromResult(result), quorvinel::FormatException);
    }

    for (const char* result : {R"([{"post_id": 1}])", R"({"items": {"post_id": 1}})", R"({})", R"("items")", "null"}) {
        EXPECT_TRUE(recentPostCommentsFromResult(J(result)).isEmpty()) << result;
    }
}

}  // namespace
