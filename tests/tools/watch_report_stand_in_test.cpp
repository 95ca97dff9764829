#include "core/errors.h"
#include "core/session/user_session.h"
#include "shell/watch/anime_watch_tab_state.h"
#include "stand_in_client_test.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace quorvinel {
namespace {

using test::runTask;

// The watch tab's episode report and notice pictures against the stand-in.
class WatchReportStandInTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        StandInClientTest::SetUp();
        UserAccount account;
        account.id = 1;
        account.name = QStringLiteral("demo");
        account.userHash = QStringLiteral("stand-in-session-1");
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    static Task<void> report(QString message) {
        return watch::AnimeWatchTabState::reportAnimeEpisode(2, QStringLiteral(" 3 серия "), message, 1003,
                                                             QStringLiteral("bad_quality"), 1);
    }
};

TEST_F(WatchReportStandInTest, ReportsAreRecordedAndOnlySuccessCountsAsSent) {
    runTask(report(QStringLiteral("  нет звука ")));
    // Only "success" is a sent report; "ok" is not.
    service.setMethodSwitch("reportAnimeEpisode", "ok");
    EXPECT_THROW(runTask(report(QStringLiteral("   "))), std::exception);
    const QList<Json> bodies = service.bodiesOf("reportAnimeEpisode");
    ASSERT_EQ(bodies.size(), 2);
    EXPECT_EQ(bodies[0]["post_id"], "1003");
    EXPECT_EQ(bodies[0]["episode_index"], "2");
    EXPECT_EQ(bodies[0]["episode_title"], "3 серия");
    EXPECT_EQ(bodies[0]["reason"], "bad_quality");
    EXPECT_EQ(bodies[0]["message"], "нет звука");
    EXPECT_FALSE(bodies[1].contains("message"));

    // A maintenance page is a failure, never a sent report.
    service.setMethodSwitch("reportAnimeEpisode", "ok", false);
    service.setMethodSwitch("reportAnimeEpisode", "non-json");
    EXPECT_THROW(runTask(report(QString())), std::exception);
}

TEST_F(WatchReportStandInTest, NoticePicturesAreServed) {
    QNetworkAccessManager network;
    // The notices' characters and the sign-in sheet's three modes'.
    for (const QString& name : {QStringLiteral("last.webp"), QStringLiteral("serial.webp"), QStringLiteral("vhod.webp"),
                                QStringLiteral("reg.webp"), QStringLiteral("pass.webp")}) {
        std::unique_ptr<QNetworkReply> reply(
            network.get(QNetworkRequest(QUrl(service.baseUrl() + QStringLiteral("/app_assets/notice_characters/") + name))));
        ASSERT_TRUE(test::spinUntil([&] { return reply->isFinished(); }));
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200) << name.toStdString();
        EXPECT_TRUE(reply->readAll().startsWith("RIFF"));
    }
    std::unique_ptr<QNetworkReply> missing(
        network.get(QNetworkRequest(QUrl(service.baseUrl() + QStringLiteral("/app_assets/notice_characters/../x.webp")))));
    ASSERT_TRUE(test::spinUntil([&] { return missing->isFinished(); }));
    EXPECT_NE(missing->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
}

}  // namespace
}  // namespace quorvinel
