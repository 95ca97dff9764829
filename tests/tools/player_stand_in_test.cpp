#include "player_clip.h"
#include "player_stand_in.h"
#include "support/run_task.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;
using quorvinel::test::spinUntil;

namespace {

struct Answer {
    int status = 0;
    QByteArray body;
    QHash<QByteArray, QByteArray> headers;  // names in lower case
};

class PlayerStandInTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(player.listen()); }

    // One request over a raw socket, so the exact head goes out and comes back.
    Answer fetch(const QByteArray& method, const QByteArray& target, const QList<QByteArray>& headers = {},
                 const QByteArray& body = {}) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, player.port());
        EXPECT_TRUE(spinUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 10s));
        QByteArray out = method + ' ' + target + " HTTP/1.1\r\nHost: player.kodik-standin.localhost:" +
                         QByteArray::number(player.port()) + "\r\n";
        for (const QByteArray& header : headers) out += header + "\r\n";
        if (!body.isEmpty()) out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        out += "\r\n" + body;
        socket.write(out);
        QByteArray received;
        spinUntil(
            [&] {
                received += socket.readAll();
                return socket.state() == QAbstractSocket::UnconnectedState;
            },
            20s);
        received += socket.readAll();
        Answer answer;
        const qsizetype headEnd = received.indexOf("\r\n\r\n");
        if (headEnd < 0) return answer;
        const QList<QByteArray> lines = received.left(headEnd).split('\n');
        answer.status = lines.value(0).split(' ').value(1).toInt();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0) answer.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        answer.body = received.mid(headEnd + 4);
        return answer;
    }

    standin::PlayerStandIn player;
};

QByteArray clipBytes() {
    QFile file(standin::PlayerClip::path());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST_F(PlayerStandInTest, TheClipIsServedWithExactByteRanges) {
    const QByteArray clip = clipBytes();
    ASSERT_GT(clip.size(), 100000);
    EXPECT_TRUE(clip.startsWith("\x1A\x45\xDF\xA3"));  // EBML: a WebM file
    const qint64 size = clip.size();
    const QByteArray total = QByteArray::number(size);
    struct Case {
        QByteArray range;  // empty: no Range header
        int status;
        qint64 first, last;  // the bytes expected, inclusive
        QByteArray contentRange;
    };
    const Case cases[] = {
        {"", 200, 0, size - 1, ""},
        {"bytes=0-", 206, 0, size - 1, "bytes 0-" + QByteArray::number(size - 1) + '/' + total},
        {"bytes=0-99", 206, 0, 99, "bytes 0-99/" + total},
        {"bytes=1000-1000", 206, 1000, 1000, "bytes 1000-1000/" + total},
        {"bytes=" + QByteArray::number(size - 10) + "-", 206, size - 10, size - 1,
         "bytes " + QByteArray::number(size - 10) + '-' + QByteArray::number(size - 1) + '/' + total},
        {"bytes=-50", 206, size - 50, size - 1,
         "bytes " + QByteArray::number(size - 50) + '-' + QByteArray::number(size - 1) + '/' + total},
        {"bytes=500-99999999999", 206, 500, size - 1,
         "bytes 500-" + QByteArray::number(size - 1) + '/' + total},
        {"bytes=" + total + "-", 416, 0, -1, "bytes */" + total},
        {"bytes=-0", 416, 0, -1, "bytes */" + total},
        {"bytes=9-3", 200, 0, size - 1, ""},      // not a range we read: the whole file
        {"pages=1-2", 200, 0, size - 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range.toStdString());
        QList<QByteArray> headers;
        if (!c.range.isEmpty()) headers << "Range: " + c.range;
        const Answer answer = fetch("GET", "/clip.webm", headers);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.headers.value("content-range"), c.contentRange);
        if (c.status == 416) continue;
        EXPECT_EQ(answer.headers.value("accept-ranges"), "bytes");
        EXPECT_EQ(answer.headers.value("content-type"), "video/webm");
        EXPECT_EQ(answer.headers.value("content-length").toLongLong(), c.last - c.first + 1);
        EXPECT_TRUE(answer.body == clip.mid(c.first, c.last - c.first + 1));
    }
    // HEAD: the head alone.
    const Answer head = fetch("HEAD", "/clip.webm", {"Range: bytes=0-9"});
    EXPECT_EQ(head.status, 206);
    EXPECT_EQ(head.headers.value("content-length"), "10");
    EXPECT_TRUE(head.body.isEmpty());
    EXPECT_EQ(player.clipRanges().size(), std::size(cases) + 1);
}

TEST_F(PlayerStandInTest, PlayerPathsServeThePageAndAreLogged) {
    struct Case {
        const char* target;
        int status;
    };
    const Case cases[] = {
        {"/", 200},
        {"/serial/1/demo/720p?episode=3&only_translations=611", 200},
        {"/seria/2/x/720p", 200},
        {"/MOVIE/9", 200},
        {"/any/player/here", 200},
        {"/shots/12.jpg", 404},
        {"/serialx/1", 404},
        {"/favicon.ico", 404},
    };
    int pages = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const Answer answer = fetch("GET", c.target);
        EXPECT_EQ(answer.status, c.status);
        if (c.status != 200) continue;
        ++pages;
        EXPECT_TRUE(answer.headers.value("content-type").startsWith("text/html"));
        EXPECT_TRUE(answer.body.contains("<video id=\"video\""));
        EXPECT_TRUE(answer.body.contains("video.src = \"/clip.webm?load="));
        EXPECT_FALSE(answer.body.contains("@STAND_IN_CONFIG@"));
    }
    ASSERT_EQ(player.pageRequests().size(), pages);
    const standin::PlayerPageRequest& second = player.pageRequests()[1];
    EXPECT_EQ(second.host, "player.kodik-standin.localhost");
    EXPECT_EQ(second.path, "/serial/1/demo/720p");
    EXPECT_EQ(second.query.queryItemValue("episode"), "3");
    EXPECT_EQ(second.query.queryItemValue("only_translations"), "611");

    // Switches are written into the page; the hostile frame names its own origin.
    player.setSwitch("hostile");
    player.setSwitch("quiet");
    const QByteArray page = fetch("GET", "/serial/1/demo/720p").body;
    EXPECT_TRUE(page.contains("\"hostile\"")) << page.left(200).toStdString();
    EXPECT_TRUE(page.contains(player.hostileUrl().toUtf8()));
    EXPECT_EQ(fetch("GET", "/hostile").status, 200);
    EXPECT_EQ(fetch("POST", "/clip.webm", {}, "x").status, 405);
}

TEST_F(PlayerStandInTest, PageLogsKeepTheirOrderAndKind) {
    const QByteArray log = R"([{"kind":"note","text":"ready"},
        {"kind":"received","origin":"https://a.kodik-standin.localhost","data":{"key":"kodik_player_api","value":{"method":"play"}}},
        {"kind":"posted","data":{"key":"kodik_player_play","value":{}}},
        {"kind":"received","origin":"http://127.0.0.1:1","data":"not json {"},
        {"kind":"unknown"}])";
    EXPECT_EQ(fetch("POST", "/log", {}, log).status, 204);
    EXPECT_EQ(fetch("POST", "/log", {}, R"([{"kind":"note","text":"second"}])").status, 204);
    EXPECT_EQ(fetch("GET", "/log").status, 405);
    EXPECT_EQ(fetch("POST", "/log", {"Content-Length: 99999999999"}).status, 413);
    EXPECT_EQ(player.notes(), (QStringList{"ready", "second"}));
    ASSERT_EQ(player.messages().size(), 2);
    EXPECT_EQ(player.messages()[0].origin, "https://a.kodik-standin.localhost");
    EXPECT_EQ(player.messages()[0].data.toObject()["value"].toObject()["method"].toString(), "play");
    EXPECT_EQ(player.messages()[1].data.toString(), "not json {");
    ASSERT_EQ(player.posted().size(), 1);
    EXPECT_EQ(player.posted()[0].toObject()["key"].toString(), "kodik_player_play");
}

TEST_F(PlayerStandInTest, ControlEventsStreamToEveryListener) {
    QTcpSocket first, second;
    QByteArray firstText, secondText;
    for (QTcpSocket* socket : {&first, &second}) {
        socket->connectToHost(QHostAddress::LocalHost, player.port());
        ASSERT_TRUE(spinUntil([&] { return socket->state() == QAbstractSocket::ConnectedState; }, 10s));
        socket->write("GET /control HTTP/1.1\r\nHost: player.kodik-standin.localhost\r\nAccept: text/event-stream\r\n\r\n");
    }
    ASSERT_TRUE(spinUntil([&] { return player.controlListeners() == 2; }, 10s));
    player.control(QJsonObject{{"type", "emit"}, {"key", "kodik_player_play"}});
    player.control(QJsonObject{{"type", "end"}});
    const QByteArray expected = "data: {\"key\":\"kodik_player_play\",\"type\":\"emit\"}\n\ndata: {\"type\":\"end\"}\n\n";
    ASSERT_TRUE(spinUntil(
        [&] {
            firstText += first.readAll();
            secondText += second.readAll();
            return firstText.endsWith(expected) && secondText.endsWith(expected);
        },
        10s))
        << firstText.toStdString();
    EXPECT_TRUE(firstText.startsWith("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\n"));
    // A page that goes away stops listening.
    first.abort();
    ASSERT_TRUE(spinUntil([&] { return player.controlListeners() == 1; }, 10s));
    player.control(QJsonObject{{"type", "quiet"}, {"on", true}});
    ASSERT_TRUE(spinUntil(
        [&] {
            secondText += second.readAll();
            return secondText.endsWith("data: {\"on\":true,\"type\":\"quiet\"}\n\n");
        },
        10s));
}

TEST(PlayerStandInPaths, PlayerPathTest) {
    for (const char* yes : {"", "/", "/serial/1", "/season/2/", "/seria/3/a", "/Movie/4", "/film/5", "/anime/6",
                            "/video/7", "/x/player/y"}) {
        EXPECT_TRUE(standin::isStandInPlayerPath(yes)) << yes;
    }
    for (const char* no : {"/serial", "/clip.webm", "/hostile", "/control", "/log", "/players", "/x/serial/1"}) {
        EXPECT_FALSE(standin::isStandInPlayerPath(no)) << no;
    }
}

}  // namespace
