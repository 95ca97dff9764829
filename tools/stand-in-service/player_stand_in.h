#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTcpServer>
#include <QUrlQuery>

class QTcpSocket;

namespace standin {

// One request for a player page, as the stand-in saw it.
struct PlayerPageRequest {
    QByteArray host;  // the Host header, without the port
    QByteArray path;
    QUrlQuery query;
};

// One message that reached a player page (or its hostile frame), in the
// order the page saw them.
struct PlayerMessage {
    QString origin;
    QJsonValue data;
};

// The stand-in voice-over player on 127.0.0.1, reached in a web engine as
// http://player.kodik-standin.localhost:<port> (every *.localhost host is
// loopback there). Every player path serves a page with a real <video> of
// PlayerClip, answered with byte ranges; the page plays by itself, posts its
// events to its parent and obeys the player commands it is sent. Each page
// request's query and each message a page received are logged in order.
//
// The page is driven from here through a stream of server-sent events
// (control()); switches set what a page is served with:
// - "quiet": no events of its own (commands are still obeyed and answered);
// - "text": messages go to the parent as JSON text instead of objects;
// - "ads": the page opens in ad mode;
// - "hostile": the page nests http://127.0.0.1:<port>/hostile, a frame of
//   another origin that fakes player and bridge messages and tries to open
//   windows and move the top document away.
// - "hang": a player page is logged, then never answered; its connection
//   stays open until the client drops it (heldRequests()).
class PlayerStandIn : public QObject {
    Q_OBJECT
public:
    explicit PlayerStandIn(QObject* parent = nullptr);
    ~PlayerStandIn() override;

    // Port 0: any free one. Throws std::runtime_error when the clip is
    // missing (see PlayerClip).
    bool listen(quint16 port = 0);
    quint16 port() const { return server_.serverPort(); }
    // "http://player.kodik-standin.localhost:<port>" + path.
    QString playerUrl(const QString& pathAndQuery = QStringLiteral("/serial/1/demo/720p")) const;
    QString hostileUrl() const;

    void setSwitch(const QString& name, bool on = true);
    QSet<QString> switches() const { return switches_; }

    // Sends one control event to every page listening. Types:
    // {"type": "emit", "key", "value"} posts a message as the player would;
    // {"type": "translation", "id"} switches the voice-over;
    // {"type": "end"} ends the episode;
    // {"type": "preroll", "seconds"} stops the episode at 0 behind an ad
    // for that long (ad mode, "kodik_player_preroll" with the stages
    // "ad_start" and "ad_end"), then plays on;
    // {"type": "episode", "episode"} moves to that episode (none: the next)
    // from 0 and reports it;
    // {"type": "quiet" | "text" | "ads", "on": bool} flips a switch in the pages.
    void control(const QJsonObject& event);
    int controlListeners() const { return int(listeners_.size()); }
    // Page requests of the "hang" switch still waiting on an open connection.
    int heldRequests() const { return int(held_.size()); }

    const QList<PlayerPageRequest>& pageRequests() const { return pageRequests_; }
    const QList<PlayerMessage>& messages() const { return messages_; }
    // What the pages posted to their parents, in order.
    const QList<QJsonValue>& posted() const { return posted_; }
    // Steps the pages and the hostile frame reported ("ready", "hostile_done", …).
    const QStringList& notes() const { return notes_; }
    // Byte ranges of the clip as answered: "start-end" or "full", "416".
    const QStringList& clipRanges() const { return clipRanges_; }
    void clearLogs();

signals:
    void logged();

private:
    struct Request;
    void onConnection();
    void onReadable(QTcpSocket* socket);
    void handle(QTcpSocket* socket, const Request& request);
    void serveClip(QTcpSocket* socket, const Request& request);
    void takeLog(const QByteArray& body);
    QByteArray pageText(const QString& file) const;

    QTcpServer server_;
    QString clipPath_;
    QByteArray clip_;
    QSet<QString> switches_;
    QList<QTcpSocket*> listeners_;
    QList<QTcpSocket*> held_;
    QList<PlayerPageRequest> pageRequests_;
    QList<PlayerMessage> messages_;
    QList<QJsonValue> posted_;
    QStringList notes_;
    QStringList clipRanges_;
};

// The player's paths: "/", and those under /serial/, /season/, /seria/,
// /movie/, /film/, /anime/ or /video/, or holding /player/.
bool isStandInPlayerPath(const QByteArray& path);

}  // namespace standin
