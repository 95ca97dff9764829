#include "core/errors.h"
#include "shell/title/title_action_requests.h"
#include "core/values/json_value_readers.h"
#include "shell/title/title_rating_state.h"
#include "stand_in_client_test.h"

namespace quorvinel {
namespace {

using test::runTask;

// The title page's rating and subscription calls against the stand-in.
class TitleActionsStandInTest : public test::StandInClientTest {
protected:
    void signInDemo() {
        UserAccount demo;
        demo.id = 1;
        demo.name = "demo";
        demo.userHash = "stand-in-session-1";
        ASSERT_TRUE(runTask(UserSession::instance().save(demo)));
    }
    Json lastBody(const std::string& method) const {
        for (qsizetype i = service.served().size() - 1; i >= 0; --i) {
            const Json& body = service.served()[i].body;
            if (body.is_object() && body.value("method", Json()) == method) return body;
        }
        return Json();
    }
    std::string failureOf(Task<Json> task) {
        try {
            runTask(std::move(task));
        } catch (const MessageException& e) {
            return e.message().toStdString();
        }
        return "no failure";
    }
};

TEST_F(TitleActionsStandInTest, RatingOfTheCompleteTitle) {
    // A guest is asked for without a user.
    const TitleRatingState guest = TitleRatingState::fromJson(runTask(fetchMultiRatingState(9105, 0)));
    EXPECT_FALSE(lastBody("getAnimeMultiRatingState").contains("user_id"));
    EXPECT_FALSE(guest.canRate);

    signInDemo();
    const TitleRatingState demo = TitleRatingState::fromJson(runTask(fetchMultiRatingState(9105, 1)));
    EXPECT_EQ(lastBody("getAnimeMultiRatingState").value("user_hash", Json()), "stand-in-session-1");
    EXPECT_TRUE(demo.canRate);
    QStringList keys;
    for (const TitleRatingArea& a : demo.areas) keys << a.key;
    EXPECT_EQ(keys, QStringList({"video", "gameplay", "sound", "story"}));
    EXPECT_EQ(demo.userScores, (QHash<QString, int>{{"video", 8}}));
    EXPECT_EQ(demo.votedAreas, QStringList({"video", "story"}));
    ASSERT_EQ(demo.topPositions.size(), 4);
    EXPECT_TRUE(demo.topPositions[0].opensTop());
    EXPECT_FALSE(demo.topPositions[3].opensTop());

    // A refusal carries the server's words; a backfilled score says so.
    EXPECT_EQ(failureOf(rateAnimeArea("video", 9105, 7, 1)), "Вы уже оценили этот пункт");
    const Json sound = runTask(rateAnimeArea("sound", 9105, 6, 1));
    EXPECT_TRUE(serverFlagOn(jsonValueAt(sound, "rating_backfilled")));
    const Json sent = lastBody("rateAnimeMultiArea");
    EXPECT_EQ(sent.value("score", Json()), "6");
    EXPECT_EQ(sent.value("post_id", Json()), "9105");
    EXPECT_EQ(sent.value("area", Json()), "sound");
    EXPECT_EQ(service.rejectedCount(), 0);
}

TEST_F(TitleActionsStandInTest, OnlySuccessCounts) {
    signInDemo();
    service.setMethodSwitch("getAnimeMultiRatingState", "ok");
    EXPECT_EQ(failureOf(fetchMultiRatingState(9105, 1)), "Не удалось получить оценки");
    service.setMethodSwitch("checkAnimeReleaseSubscription", "ok");
    EXPECT_EQ(failureOf(checkReleaseSubscription(9105, 1)), "Не удалось проверить подписку");
    service.setMethodSwitch("setAnimeReleaseSubscription", "error");
    EXPECT_EQ(failureOf(setReleaseSubscription(true, 9105, 1)), "Stand-in: setAnimeReleaseSubscription failed");
    service.setMethodSwitch("rateAnimeMultiArea", "ok");
    EXPECT_EQ(failureOf(rateAnimeArea("story", 9105, 9, 1)), "Не удалось отправить оценку");
}

TEST_F(TitleActionsStandInTest, ReleaseSubscription) {
    signInDemo();
    const Json allowed = runTask(checkReleaseSubscription(9105, 1));
    EXPECT_TRUE(serverFlagOn(jsonValueAt(allowed, "allow_release_subscribe")));
    EXPECT_FALSE(serverFlagOn(jsonValueAt(allowed, "subscribed")));
    const Json lenient = runTask(checkReleaseSubscription(9106, 1));
    EXPECT_FALSE(serverFlagOn(jsonValueAt(lenient, "allow_release_subscribe")));  // "true"
    EXPECT_FALSE(serverFlagOn(jsonValueAt(lenient, "subscribed")));               // "yes"

    EXPECT_TRUE(serverFlagOn(jsonValueAt(runTask(setReleaseSubscription(true, 9105, 1)), "subscribed")));
    EXPECT_EQ(lastBody("setAnimeReleaseSubscription").value("enabled", Json()), "1");
    EXPECT_FALSE(serverFlagOn(jsonValueAt(runTask(setReleaseSubscription(false, 9105, 1)), "subscribed")));
    EXPECT_EQ(lastBody("setAnimeReleaseSubscription").value("enabled", Json()), "0");

    runTask(sendTestReleasePush(QStringLiteral("  4 серия "), 9105, 1));
    EXPECT_EQ(lastBody("sendTestAnimeReleasePush").value("episode_label", Json()), "4 серия");
    runTask(sendTestReleasePush(QStringLiteral("  "), 9105, 1));
    EXPECT_FALSE(lastBody("sendTestAnimeReleasePush").contains("episode_label"));
    EXPECT_EQ(service.rejectedCount(), 0);
}

}  // namespace
}  // namespace quorvinel
