// The thread requests against loopback mirrors: the maps in their key order,
// the known ids sent, the reply forms and the only status that counts.

#include "core/apiclient/apiclient_test_support.h"
#include "core/messages/messages_api.h"
#include "message_test_support.h"

using namespace quorvinel;
using test::jsonReply;
using test::Q;
using test::runTask;

namespace {

class MessagesApiPmTest : public test::ApiClientTestBase {
protected:
    void SetUp() override {
        ApiClientTestBase::SetUp();
        UserSession::instance().rememberUserHash(1, QStringLiteral("h1"));
    }
    void reply(const char* body) { mirrors.script(0, {jsonReply(QByteArray(body))}); }
    // The last request as "key=value" rows in the order it was built.
    std::vector<std::string> lastRows() const {
        std::vector<std::string> rows;
        const Json body = bodyOf(mirrors.last(0));
        for (const auto& item : body.items()) {
            rows.push_back(item.key() + "=" + item.value().get<std::string>());
        }
        return rows;
    }
    size_t sent() const { return mirrors.servers[0]->requests().size(); }
    template <class T>
    QString failureOf(Task<T> task) {
        try {
            runTask(task);
        } catch (const std::exception&) {
            return stripExceptionPrefix(std::current_exception());
        }
        return {};
    }
};

constexpr const char* kEmptyPage = R"({"status":"success","result":{"items":[]}})";

TEST_F(MessagesApiPmTest, GoldenRequestMaps) {
    using Rows = std::vector<std::string>;
    const Rows head{"method=getPmThread", "user_id=1", "user_hash=h1", "peer_id=7", "start=0"};
    const auto with = [](Rows rows, std::initializer_list<std::string> more) {
        rows.insert(rows.end(), more);
        return rows;
    };
    reply(kEmptyPage);
    runTask(MessagesApi::getPmThread(7, 20, true, 0, 1));
    EXPECT_EQ(lastRows(), with(head, {"limit=20", "mark_read=1", "anime_recommendation_cards=1"}));
    runTask(MessagesApi::getPmThread(7, 10, false, 55, 1));
    EXPECT_EQ(lastRows(), with(head, {"limit=10", "before_id=55", "mark_read=0", "anime_recommendation_cards=1"}));
    runTask(MessagesApi::getPmThread(7, 10, false, -3, 1));
    EXPECT_EQ(lastRows(), with(head, {"limit=10", "mark_read=0", "anime_recommendation_cards=1"}));

    // An after id below 1 asks for the newest ten instead.
    for (const qint64 after : {0LL, -4LL}) {
        runTask(MessagesApi::getPmThreadAfter(after, {5, 6}, true, 7, 1));
        EXPECT_EQ(lastRows(), with(head, {"limit=10", "mark_read=1", "anime_recommendation_cards=1"})) << after;
    }
    runTask(MessagesApi::getPmThreadAfter(40, {9, 3, 9, 12}, false, 7, 1));
    EXPECT_EQ(lastRows(), (Rows{"method=getPmThreadAfter", "user_id=1", "user_hash=h1", "peer_id=7", "after_id=40",
                                "limit=10", "mark_read=0", "known_ids=3,9,12", "anime_recommendation_cards=1"}));
    runTask(MessagesApi::getPmThreadAfter(40, {}, true, 7, 1));
    EXPECT_EQ(lastRows(), (Rows{"method=getPmThreadAfter", "user_id=1", "user_hash=h1", "peer_id=7", "after_id=40",
                                "limit=10", "mark_read=1", "anime_recommendation_cards=1"}));

    runTask(MessagesApi::getPmThreadAround(33, 7, 1));
    EXPECT_EQ(lastRows(), (Rows{"method=getPmThreadAround", "user_id=1", "user_hash=h1", "peer_id=7", "message_id=33",
                                "limit=20", "anime_recommendation_cards=1"}));
    for (const bool typing : {true, false}) {
        runTask(MessagesApi::setPmTyping(7, typing, 1));
        EXPECT_EQ(lastRows(), (Rows{"method=setPmTyping", "user_id=1", "user_hash=h1", "peer_id=7",
                                    typing ? "typing=1" : "typing=0"}));
    }
    runTask(fetchLatestPmMessages(7, 1));
    EXPECT_EQ(lastRows(), with(head, {"limit=20", "mark_read=0", "anime_recommendation_cards=1"}));
    for (const bool forAll : {true, false}) {
        runTask(MessagesApi::deletePmMessage(33, forAll, 1));
        EXPECT_EQ(lastRows(), (Rows{"method=deletePmMessage", "user_id=1", "user_hash=h1", "message_id=33",
                                    forAll ? "delete_for_all=1" : "delete_for_all=0"}));
    }
    runTask(MessagesApi::setPmMessageReaction(33, 7, QStringLiteral("fire"), 1));
    EXPECT_EQ(lastRows(), (Rows{"method=setPmMessageReaction", "user_id=1", "user_hash=h1", "peer_id=7",
                                "message_id=33", "reaction=fire"}));
    runTask(MessagesApi::setPmMessageReaction(33, 7, QString(), 1));
    EXPECT_EQ(lastRows().back(), "reaction=");
}

TEST_F(MessagesApiPmTest, KnownIdsAreTheLargest250Ascending) {
    reply(kEmptyPage);
    QList<qint64> ids;
    for (qint64 id = 300; id >= 1; --id) ids << id;
    ids << 300 << 1;  // repeats collapse first
    runTask(MessagesApi::getPmThreadAfter(300, ids, false, 7, 1));
    const QStringList sentIds = QString::fromStdString(bodyOf(mirrors.last(0))["known_ids"].get<std::string>()).split(u',');
    ASSERT_EQ(sentIds.size(), 250);
    EXPECT_EQ(sentIds.first(), u"51");
    EXPECT_EQ(sentIds.last(), u"300");
}

TEST_F(MessagesApiPmTest, RepliesAndFailures) {
    reply(R"({"status":"success","result":{"items":[{"id":4,"text":"a"},{"id":3,"text":"b"}],"has_more":"1",
              "next_after_id":2,"typing":{"is_typing":1}}})");
    const PmThreadPage page = runTask(MessagesApi::getPmThread(7, 20, false, 0, 1));
    ASSERT_EQ(page.items.size(), 2);
    EXPECT_EQ(page.nextAfterId, 4);
    EXPECT_EQ(page.hasMore, true);
    EXPECT_TRUE(page.typing.isTyping);

    // The around window keeps only its messages.
    reply(R"({"status":"success","result":[{"id":1},{"id":2},7]})");
    EXPECT_EQ(runTask(MessagesApi::getPmThreadAround(2, 7, 1)).size(), 2);

    struct Case {
        const char* reply;
        QString failure;
    };
    const std::vector<Case> cases{
        {R"({"status":"ok","result":{}})", Q("Не удалось получить переписку")},
        {R"({"status":"SUCCESS","result":{}})", Q("Не удалось получить переписку")},
        {R"({"status":"ok","message":"Диалог закрыт"})", Q("Диалог закрыт")},
        {R"({"status":"success","result":null})", QString()},
    };
    for (const Case& c : cases) {
        reply(c.reply);
        EXPECT_EQ(failureOf(MessagesApi::getPmThread(7, 20, false, 0, 1)), c.failure) << c.reply;
    }
    reply(R"({"status":"ok"})");
    EXPECT_EQ(failureOf(MessagesApi::getPmThreadAfter(5, {}, false, 7, 1)), Q("Не удалось получить новые сообщения"));
    EXPECT_EQ(failureOf(MessagesApi::getPmThreadAround(5, 7, 1)), Q("Не удалось получить сообщения"));
    EXPECT_EQ(failureOf(MessagesApi::setPmTyping(7, true, 1)), Q("Не удалось обновить статус набора"));
    EXPECT_EQ(failureOf(MessagesApi::deletePmMessage(5, true, 1)), Q("Не удалось удалить сообщение"));
    EXPECT_EQ(failureOf(MessagesApi::setPmMessageReaction(5, 7, Q("ok"), 1)), Q("Не удалось поставить реакцию"));
}

TEST_F(MessagesApiPmTest, NoHashSendsNothing) {
    reply(kEmptyPage);
    const size_t before = sent();
    EXPECT_FALSE(failureOf(MessagesApi::getPmThread(7, 20, false, 0, 9)).isEmpty());
    EXPECT_FALSE(failureOf(MessagesApi::getPmThreadAfter(5, {1}, false, 7, 9)).isEmpty());
    EXPECT_FALSE(failureOf(MessagesApi::setPmTyping(7, true, 9)).isEmpty());
    EXPECT_EQ(sent(), before);
}

TEST_F(MessagesApiPmTest, ThreadWritesAreNeverResentOnAnotherMirror) {
    EXPECT_FALSE(ApiClient::_mayRetryOnOtherMirror(QStringLiteral("deletePmMessage")));
    EXPECT_FALSE(ApiClient::_mayRetryOnOtherMirror(QStringLiteral("setPmMessageReaction")));
    EXPECT_TRUE(ApiClient::_mayRetryOnOtherMirror(QStringLiteral("getPmThreadAfter")));
}

}  // namespace
