#include "core/catalog/anime_lookup.h"
#include "core/errors.h"
#include "shell/title/anime_stats.h"
#include "shell/title/title_page_loads.h"
#include "shell/title/title_page_rules.h"
#include "core/catalog/catalog_requests.h"
#include "stand_in_client_test.h"

#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <tuple>

namespace quorvinel {
namespace {

using test::runTask;

// The title page's calls against the stand-in's title fixtures.
class TitleStandInTest : public test::StandInClientTest {};

TEST_F(TitleStandInTest, LookupFindsTheFixtureRecords) {
    struct Case {
        qint64 id;
        bool found;
        TitleRefreshMode mode;
    };
    const Case cases[] = {{9101, true, TitleRefreshMode::Skip},
                          {9102, true, TitleRefreshMode::Blocking},
                          {9103, true, TitleRefreshMode::Background},
                          {9104, true, TitleRefreshMode::Background},
                          {9999, false, TitleRefreshMode::Skip}};
    for (const Case& c : cases) {
        const std::optional<AnimeDetails> title = runTask(lookupAnimeByIdOnServer(c.id));
        ASSERT_EQ(title.has_value(), c.found) << c.id;
        if (title) EXPECT_EQ(titleRefreshModeFor(*title), c.mode) << c.id;
    }
    EXPECT_EQ(service.rejectedCount(), 0);
}

// The watch tab's titles: twelve plain episodes; a range, a film, an entity
// in a label and a blank link (dropped); only a voice-over link.
TEST_F(TitleStandInTest, WatchTabTitles) {
    const std::optional<AnimeDetails> plain = runTask(lookupAnimeByIdOnServer(9201));
    ASSERT_TRUE(plain);
    ASSERT_EQ(plain->episodes().size(), 12);
    EXPECT_EQ(plain->episodes()[11].title, "12 серия");
    EXPECT_EQ(plain->distinctEpisodeCount(), 12);

    const std::optional<AnimeDetails> mixed = runTask(lookupAnimeByIdOnServer(9202));
    ASSERT_TRUE(mixed);
    QStringList titles;
    for (const AnimeEpisodeLink& episode : mixed->episodes()) titles << episode.title;
    titles.sort();
    QStringList expected{"1 серия", "2 серия", "12-13", "\"Финал\" & титры", "Фильм"};
    expected.sort();
    EXPECT_EQ(titles, expected);

    const std::optional<AnimeDetails> voiceOnly = runTask(lookupAnimeByIdOnServer(9203));
    ASSERT_TRUE(voiceOnly);
    EXPECT_TRUE(voiceOnly->episodes().isEmpty());
    EXPECT_FALSE(voiceOnly->kodikUrl().value_or(QString()).trimmed().isEmpty());
}

// Every catalogue title looked up by id carries what its page shows; the
// announcements and the preview have neither episodes nor a voice-over link.
TEST_F(TitleStandInTest, CatalogueTitlesCarryTheirPageAndTheServiceServesTheirMedia) {
    service.setPlayerPort(8766);
    struct Case {
        qint64 id;
        int episodes;  // 0: none, and no voice-over link
        const char* firstLink;
        const char* type;
        const char* genre;
    };
    const Case cases[] = {
        {1001, 4, "/media/ep1/master.m3u8", "TV", "Детектив"},       // ongoing: badge and current episode
        {1002, 2, "/media/aes-ep1/master.m3u8", "TV", "Школа"},      // AES-128 segments
        {1003, 3, "/media/ep1/master.m3u8", "OVA", "Детектив"},
        {1004, 1, "/media/film.mp4", "Фильм", "Романтика"},  // a film: one MP4
        {1046, 0, "", "TV", "Боевые искусства"},                     // announcement
        {1048, 0, "", "TV", "Драма"},                                // preview
    };
    for (const Case& c : cases) {
        const std::optional<AnimeDetails> title = runTask(lookupAnimeByIdOnServer(c.id));
        ASSERT_TRUE(title) << c.id;
        EXPECT_TRUE(title->fullStory().contains(title->title())) << c.id;
        EXPECT_GT(title->fullStory().size(), 80) << c.id;
        EXPECT_TRUE(title->year().value_or(QString()).startsWith("20")) << c.id;
        EXPECT_EQ(title->type().value_or(QString()), QString::fromUtf8(c.type)) << c.id;
        EXPECT_TRUE(title->genre().value_or(QString()).contains(QString::fromUtf8(c.genre)))
            << c.id << ": " << title->genre().value_or(QString()).toStdString();
        EXPECT_EQ(title->poster().value_or(QString()), QStringLiteral("/uploads/fotos/title-%1.png").arg(c.id));
        EXPECT_EQ(title->screenshots().size(), 2) << c.id;
        ASSERT_EQ(title->episodes().size(), c.episodes) << c.id;
        EXPECT_EQ(title->kodikUrl().has_value(), c.episodes > 0) << c.id;
        if (c.episodes == 0) continue;
        EXPECT_EQ(title->episodes()[0].link, service.baseUrl() + QString::fromUtf8(c.firstLink)) << c.id;
        EXPECT_EQ(title->kodikUrl().value_or(QString()),
                  QStringLiteral("http://player.kodik-standin.localhost:8766/serial/%1/demo/720p").arg(c.id));
    }
    // The home tab answers the same records.
    const QList<AnimeDetails> home = runTask(searchAnimeCatalog(QString("4"), 20, 1));
    ASSERT_FALSE(home.isEmpty());
    for (const AnimeDetails& title : home) {
        EXPECT_FALSE(title.fullStory().isEmpty()) << title.id();
        EXPECT_TRUE(title.poster().value_or(QString()).endsWith(QStringLiteral("title-%1.png").arg(title.id())));
    }

    // Posters, playlists, segments, the AES key and the MP4 with byte ranges;
    // nothing outside the media folder.
    QNetworkAccessManager network;
    const auto get = [&](const QString& path, const QByteArray& range = {}) {
        QNetworkRequest request(QUrl(service.baseUrl() + path));
        if (!range.isEmpty()) request.setRawHeader("Range", range);
        QNetworkReply* reply = network.get(request);
        EXPECT_TRUE(test::spinUntil([&] { return reply->isFinished(); }, std::chrono::seconds(20))) << path.toStdString();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        const QByteArray contentRange = reply->rawHeader("Content-Range");
        reply->deleteLater();
        return std::make_tuple(status, body, contentRange);
    };
    const auto [posterStatus, poster, unused1] = get("/uploads/fotos/title-1001.png");
    EXPECT_EQ(posterStatus, 200);
    EXPECT_EQ(QImage::fromData(poster).size(), QSize(240, 340));
    const auto [masterStatus, master, unused2] = get("/media/ep1/master.m3u8");
    EXPECT_EQ(masterStatus, 200);
    EXPECT_TRUE(master.contains("360/index.m3u8") && master.contains("180/index.m3u8")) << master.toStdString();
    const auto [aesStatus, aes, unused3] = get("/media/aes-ep1/360/index.m3u8");
    EXPECT_TRUE(aes.contains("METHOD=AES-128,URI=\"key.bin\"")) << aes.toStdString();
    EXPECT_EQ(std::get<1>(get("/media/aes-ep1/360/key.bin")).size(), 16);
    const auto [segmentStatus, segment, unused4] = get("/media/ep2/180/seg0.ts");
    EXPECT_EQ(segmentStatus, 200);
    EXPECT_EQ(segment.at(0), 0x47) << "an MPEG-TS packet";
    const auto [partStatus, part, partRange] = get("/media/film.mp4", "bytes=4-11");
    EXPECT_EQ(partStatus, 206);
    EXPECT_EQ(part, QByteArray("ftypisom"));
    EXPECT_TRUE(partRange.startsWith("bytes 4-11/")) << partRange.toStdString();
    EXPECT_EQ(std::get<0>(get("/media/film.mp4", "bytes=999999999-")), 416);
    for (const char* path : {"/media/../CMakeCache.txt", "/media/ep1/../../made.stamp", "/media/ep9/master.m3u8",
                             "/media/fotos/title-1001.png"}) {
        EXPECT_EQ(std::get<0>(get(QString::fromLatin1(path))), 404) << path;
    }
    EXPECT_EQ(service.rejectedCount(), 0);
}

// Under "slow-segments" a segment keeps coming while a playlist asked after
// it has come whole; the playlists themselves are not slowed.
TEST_F(TitleStandInTest, SlowSegmentsKeepADownloadRunning) {
    service.setMethodSwitch("media", "slow-segments");
    QNetworkAccessManager network;
    QNetworkReply* segment = network.get(QNetworkRequest(QUrl(service.baseUrl() + "/media/ep1/360/seg0.ts")));
    QByteArray first;
    ASSERT_TRUE(test::spinUntil([&] {
        first += segment->readAll();
        return !first.isEmpty();
    }, std::chrono::seconds(20)));
    QNetworkReply* playlist = network.get(QNetworkRequest(QUrl(service.baseUrl() + "/media/ep1/360/index.m3u8")));
    ASSERT_TRUE(test::spinUntil([&] { return playlist->isFinished(); }, std::chrono::seconds(20)));
    EXPECT_TRUE(playlist->readAll().contains("seg0.ts"));
    EXPECT_FALSE(segment->isFinished());
    EXPECT_EQ(first.at(0), 0x47) << "an MPEG-TS packet";
    segment->abort();
    segment->deleteLater();
    playlist->deleteLater();
}

TEST_F(TitleStandInTest, UnknownColumnIsAskedAgainWithoutFields) {
    service.setMethodSwitch("getPostList", "unknown-column");
    const std::optional<AnimeDetails> title = runTask(lookupAnimeByIdOnServer(9101));
    ASSERT_TRUE(title);
    const QList<Json> bodies = service.bodiesOf("getPostList");
    ASSERT_EQ(bodies.size(), 2);
    EXPECT_TRUE(bodies[0].contains("fields"));
    EXPECT_FALSE(bodies[1].contains("fields"));
}

TEST_F(TitleStandInTest, ListStatusAndViewReport) {
    EXPECT_EQ(runTask(fetchListStatusCode(9101, 1)), 6);
    EXPECT_EQ(runTask(fetchListStatusCode(9103, 1)), 4);
    EXPECT_EQ(runTask(fetchListStatusCode(9104, 1)), 0);  // "result" is a list
    service.setMethodSwitch("checkListElement", "list-type-text");
    EXPECT_EQ(runTask(fetchListStatusCode(9101, 1)), 0);
    runTask(sendAnimeMaterialView(9101));
    const QList<Json> views = service.bodiesOf("recordAnimeMaterialView");
    ASSERT_EQ(views.size(), 1);
    EXPECT_EQ(views[0]["post_id"], "9101");
    EXPECT_FALSE(views[0].contains("user_id"));
}

TEST_F(TitleStandInTest, TitleStatisticsAndTheirOddValues) {
    const AnimeStats stats = runTask(fetchAnimeStats(9105));
    EXPECT_EQ(stats.views, 1540);
    EXPECT_EQ(stats.comments, 24);
    ASSERT_EQ(stats.listEntries.size(), 8);
    EXPECT_EQ(stats.listEntries[6].listType, 6);  // "list_type" and "cnt" stand in
    EXPECT_EQ(stats.listEntries[6].count, 5);
    EXPECT_EQ(stats.watchingTop.size(), 35);  // the two without an id or watchers are dropped
    EXPECT_TRUE(stats.watchingTop[0].anime.has_value());
    EXPECT_EQ(stats.trends.value("views").value(2), 1100);
    EXPECT_EQ(stats.trends.value("comments").size(), 7);
    EXPECT_FALSE(stats.trends.contains("current_watchers"));
    EXPECT_FALSE(stats.trends.contains("x"));
    ASSERT_EQ(stats.bestComments.size(), 3);
    EXPECT_EQ(stats.bestComments[0].author, "demo");
    ASSERT_TRUE(stats.bestComments[0].date);
    EXPECT_EQ(stats.bestComments[0].date->date().year(), 2024);  // milliseconds, not a far future
    EXPECT_EQ(stats.bestComments[1].date->date().year(), 2024);
    EXPECT_EQ(stats.bestComments[2].author, "Гость");
    EXPECT_FALSE(stats.worstComments.value(0).date);
    // A guest asks without the user's id and hash.
    const QList<Json> bodies = service.bodiesOf("getAnimeStats");
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_EQ(bodies[0]["post_id"], "9105");
    EXPECT_FALSE(bodies[0].contains("user_id") || bodies[0].contains("user_hash"));

    EXPECT_EQ(test::failureMessage(fetchAnimeStats(9106)), "Сервер вернул пустую статистику");
    EXPECT_EQ(runTask(fetchAnimeStats(9101)).views, 1000);  // "views": null reads "news_read"
    try {
        runTask(fetchAnimeStats(0));
        ADD_FAILURE() << "no failure";
    } catch (const PreconditionError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("postId must be positive: 0")) << e.what();
    }
    EXPECT_EQ(service.bodiesOf("getAnimeStats").size(), 3);  // the post id 0 sent nothing
}

}  // namespace
}  // namespace quorvinel
