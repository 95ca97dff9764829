#include "core/apiclient/apiclient_test_support.h"
#include "core/posts/user_post_api.h"

namespace quorvinel {
namespace {

using test::jsonReply;
using test::runTask;

class UserPostApiTest : public test::ApiClientTestBase {
protected:
    void SetUp() override {
        ApiClientTestBase::SetUp();
        UserAccount account;
        account.id = 5;
        account.name = "kira";
        account.userHash = QStringLiteral("h5");
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    void answer(const QByteArray& body) { mirrors.script(0, {jsonReply(body)}); }
    Json sent() const { return bodyOf(mirrors.last(0)); }
};

constexpr const char* kPostReply = R"({"status":"success","result":{"item":{"id":77,"title":"T"},
    "comment":{"id":9,"text":"c"},"quiz":{"best_score":4},"items":[{"id":1},{"id":2}],"total":"2",
    "allowed":1}})";

TEST_F(UserPostApiTest, EveryCallSendsItsKeysInOrder) {
    answer(kPostReply);
    const Json poll = {{"question", "Q"}};
    struct Row {
        std::function<Task<void>()> call;
        Json expected;  // the keys after method, user_id and user_hash
    };
    const auto run = [](auto task) -> Task<void> { co_await std::move(task); };
    const Row rows[] = {
        {[&] { return run(UserPostApi::createUserPost(5, "T", " x ", "public", {}, Json::array(), std::nullopt,
                                                      std::nullopt)); },
         {{"method", "createUserPost"}, {"title", "T"}, {"text", " x "}, {"visibility", "public"},
          {"hashtags_json", "[]"}}},
        {[&] { return run(UserPostApi::createUserPost(5, "T", "x", "friends", {"а", "b"},
                                                      Json::array({{{"filename", "a.png"}}}), poll, Json::object())); },
         {{"method", "createUserPost"}, {"title", "T"}, {"text", "x"}, {"visibility", "friends"},
          {"hashtags_json", R"(["а","b"])"}, {"attachment_items_json", R"([{"filename":"a.png"}])"},
          {"poll_json", R"({"question":"Q"})"}, {"quiz_json", "{}"}}},
        {[&] { return run(UserPostApi::updateUserPost(5, 77, "T", "x", "private", false, true, false, {},
                                                      Json::array(), std::nullopt, std::nullopt)); },
         {{"method", "updateUserPost"}, {"post_id", "77"}, {"title", "T"}, {"text", "x"}, {"visibility", "private"},
          {"replace_media", "0"}, {"clear_poll", "1"}, {"clear_quiz", "0"}, {"hashtags_json", "[]"}}},
        {[&] { return run(UserPostApi::getUserPostQuota(5)); }, {{"method", "getUserPostQuota"}}},
        {[&] { return run(UserPostApi::setUserPostReaction(5, 77, "")); },
         {{"method", "setUserPostReaction"}, {"post_id", "77"}, {"reaction", ""}}},
        {[&] { return run(UserPostApi::addUserPostComment(5, 77, -1, " hi ")); },
         {{"method", "addUserPostComment"}, {"post_id", "77"}, {"parent_id", "0"}, {"text", " hi "}}},
        {[&] { return run(UserPostApi::addUserPostComment(5, 77, 4, "hi")); },
         {{"method", "addUserPostComment"}, {"post_id", "77"}, {"parent_id", "4"}, {"text", "hi"}}},
        {[&] { return run(UserPostApi::updateUserPostComment(5, 9, "t")); },
         {{"method", "updateUserPostComment"}, {"comment_id", "9"}, {"text", "t"}}},
        {[&] { return run(UserPostApi::deleteUserPostComment(5, 9)); },
         {{"method", "deleteUserPostComment"}, {"comment_id", "9"}}},
        {[&] { return UserPostApi::reportUserPost(5, 77, 0, " spam ", "   "); },
         {{"method", "reportUserPost"}, {"post_id", "77"}, {"reason", "spam"}}},
        {[&] { return UserPostApi::reportUserPost(5, 77, 9, "spam", " why "); },
         {{"method", "reportUserPost"}, {"post_id", "77"}, {"comment_id", "9"}, {"reason", "spam"},
          {"message", "why"}}},
        {[&] { return run(UserPostApi::getUserPostComments(5, 77)); },
         {{"method", "getUserPostComments"}, {"post_id", "77"}, {"start", "0"}, {"limit", "50"}}},
        {[&] { return run(UserPostApi::voteUserPostPoll(5, 77, {3, 1})); },
         {{"method", "voteUserPostPoll"}, {"post_id", "77"}, {"option_ids_json", "[3,1]"}}},
        {[&] { return run(UserPostApi::getUserPostQuizState(5, 77)); },
         {{"method", "getUserPostQuizState"}, {"post_id", "77"}}},
        {[&] { return run(UserPostApi::startUserPostQuiz(5, 77)); },
         {{"method", "startUserPostQuiz"}, {"post_id", "77"}}},
        {[&] { return run(UserPostApi::answerUserPostQuizQuestion(5, 77, 12, {})); },
         {{"method", "answerUserPostQuizQuestion"}, {"post_id", "77"}, {"attempt_id", "12"},
          {"option_ids_json", "[]"}}},
        {[&] { return UserPostApi::deleteUserPost(5, 77); }, {{"method", "deleteUserPost"}, {"post_id", "77"}}},
        {[&] { return run(UserPostApi::getUserPostDetails(5, 77)); },
         {{"method", "getUserPostDetails"}, {"post_id", "77"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected.dump());
        EXPECT_EQ(test::failureText(row.call()), "no failure");
        Json expected = Json::object();
        expected["method"] = row.expected["method"];
        expected["user_id"] = "5";
        expected["user_hash"] = "h5";
        for (const auto& [key, value] : row.expected.items())
            if (key != "method") expected[key] = value;
        EXPECT_EQ(sent().dump(), expected.dump());
    }
}

TEST_F(UserPostApiTest, RepliesStatusesAndMissingPayloads) {
    struct Row {
        const char* reply;
        QString failure;  // empty: succeeds
    };
    const Row rows[] = {
        {R"({"status":"success","result":{"item":{"id":1}}})", {}},
        {R"({"status":"ok","result":{"item":{"id":1}}})", "Не удалось поставить реакцию"},
        {R"({"status":"Success","result":{"item":{"id":1}}})", "Не удалось поставить реакцию"},
        {R"({"result":{"item":{"id":1}}})", "Не удалось поставить реакцию"},
        // Past the client's own check ("ok" passes there): a present message wins, even an empty one.
        {R"({"status":"ok","message":""})", ""},
        {R"({"status":"ok","message":"Слишком часто"})", "Слишком часто"},
        {R"({"status":"ok","message":null})", "Не удалось поставить реакцию"},
        {R"({"status":"success","result":{}})", "Сервер не вернул обновлённый пост"},
        {R"({"status":"success","result":[{"item":{"id":1}}]})", "Сервер не вернул обновлённый пост"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        answer(row.reply);
        const QString text = test::failureText(UserPostApi::setUserPostReaction(5, 1, "like"));
        if (row.failure.isNull()) EXPECT_EQ(text, "no failure");
        else EXPECT_EQ(text, row.failure);
    }
    // An "error" reply is the client's failure and passes through with the server's text.
    answer(R"({"status":"error","message":"Слишком часто"})");
    EXPECT_TRUE(test::failureText(UserPostApi::setUserPostReaction(5, 1, "like")).contains("Слишком часто"));
}

TEST_F(UserPostApiTest, PayloadsOfTheCalls) {
    answer(R"({"status":"success","result":{}})");
    EXPECT_EQ(runTask(UserPostApi::deleteUserPostComment(5, 9)), std::nullopt);
    EXPECT_FALSE(runTask(UserPostApi::getUserPostQuota(5)).allowed);
    EXPECT_EQ(test::failureText(UserPostApi::startUserPostQuiz(5, 1)), "Сервер не вернул состояние викторины");
    EXPECT_EQ(test::failureText(UserPostApi::createUserPost(5, "", "", "public", {}, {}, {}, {})),
              "Сервер не вернул опубликованный пост");
    EXPECT_EQ(test::failureText(UserPostApi::updateUserPostComment(5, 9, "x")),
              "Сервер не вернул обновлённый комментарий");
    EXPECT_EQ(test::failureText(UserPostApi::getUserPostDetails(5, 9)), "Сервер не вернул пост");
    EXPECT_TRUE(runTask(UserPostApi::getUserPostComments(5, 2)).items.isEmpty());

    answer(R"({"status":"success","result":{"comment":{"id":9,"user":{"id":2}}}})");
    const UserPostCommentResult added = runTask(UserPostApi::addUserPostComment(5, 1, 0, "x"));
    EXPECT_EQ(added.comment.id, 9);
    EXPECT_EQ(added.comment.author.id, 2);
    EXPECT_FALSE(added.post);

    answer(kPostReply);
    EXPECT_EQ(runTask(UserPostApi::updateUserPostComment(5, 9, "x")).post->id, 77);
    EXPECT_EQ(runTask(UserPostApi::answerUserPostQuizQuestion(5, 77, 1, {2})).bestScore, 4);
    const PagedResult<UserPostComment> page = runTask(UserPostApi::getUserPostComments(5, 77));
    ASSERT_EQ(page.items.size(), 2);
    EXPECT_EQ(page.items[1].id, 2);
    EXPECT_EQ(page.total, 2);
    EXPECT_EQ(page.limit, 2);
    EXPECT_FALSE(page.hasMore);
    EXPECT_TRUE(runTask(UserPostApi::getUserPostQuota(5)).allowed);

    answer(R"({"status":"ok"})");
    EXPECT_EQ(test::failureText(UserPostApi::reportUserPost(5, 1, 0, "spam", "")), "Не удалось отправить жалобу");
    EXPECT_EQ(test::failureText(UserPostApi::getUserPostDetails(5, 1)), "Не удалось получить пост");
}

// A post write whose POST was dropped may have reached the server: it is not
// sent to the next mirror; a read is.
TEST_F(UserPostApiTest, ADroppedWriteIsNotSentAgainElsewhere) {
    struct Case {
        const char* name;
        std::function<Task<void>()> call;
        bool reachesSecond;
    };
    const auto run = [](auto task) -> Task<void> { co_await std::move(task); };
    const Case cases[] = {
        {"create", [&] { return run(UserPostApi::createUserPost(5, "T", "x", "public", {}, {}, {}, {})); }, false},
        {"comment", [&] { return run(UserPostApi::addUserPostComment(5, 77, 0, "hi")); }, false},
        {"reaction", [&] { return run(UserPostApi::setUserPostReaction(5, 77, "like")); }, false},
        {"comments page", [&] { return run(UserPostApi::getUserPostComments(5, 77)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerMirrors::instance().resetForTesting();
        mirrors.script(0, {test::dropped()});
        mirrors.script(1, {jsonReply(kPostReply)});
        const int before = mirrors.count(1);
        (void)test::failureText(c.call());
        EXPECT_EQ(mirrors.count(1) > before, c.reachesSecond);
    }
}

}  // namespace
}  // namespace quorvinel
