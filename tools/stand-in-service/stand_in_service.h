#pragma once

#include <map>

#include "fixture_replies.h"
#include "request_verifier.h"
#include "support/test_http_server.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace standin {

class ProfileSettingsStandIn;
class WatchRoomStandIn;
class CommentsStandIn;
class TournamentCommentsStandIn;
class TournamentCreateStandIn;
class ConversationStandIn;
class DeviceSyncStandIn;
class DailyWheelStandIn;
class PmThreadStandIn;
class PmPeerSettingsStandIn;
class PostStandIn;
class GroupChatStandIn;
class UserListStandIn;
class AchievementTopStandIn;
class TournamentActivityStandIn;
class ScheduleStandIn;
class UpdateStandIn;
class NoticeStandIn;
class NotificationSettingsStandIn;

// One request as the stand-in saw it.
struct ServedRequest {
    QByteArray path;
    Json body;
    bool signatureValid = false;
    QString rejection;  // why the signature was refused; empty when valid
};

// The stand-in service on 127.0.0.1: "POST /engine/apiController.php" and
// "POST /rest" answer signed request maps from the fixtures; a request with
// a bad signature gets HTTP 401. "GET /rest" answers the reachability probe.
class StandInService : public QObject {
    Q_OBJECT
public:
    StandInService(QByteArray signingKey, QString fixturesFolder = QStringLiteral(QUORVINEL_STAND_IN_FIXTURES),
                   QObject* parent = nullptr);
    ~StandInService() override;

    // Port 0: any free one.
    bool listen(quint16 port = 0);
    quint16 port() const { return port_ ? port_ : server_->port(); }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
    // The server going away and coming back on the same port.
    void stop();
    bool resume();
    bool isListening() const { return listening_; }

    const QList<ServedRequest>& served() const { return served_; }
    int rejectedCount() const;
    // The signed requests of one method, in arrival order.
    QList<Json> bodiesOf(const std::string& method) const;

    // Per-method faults: "error" (with a message), "error-silent" (without),
    // "ok" (status "ok"), "slow" (3 s), "non-json", "wrong-result" (a text
    // "result"), "no-rest" (POST /rest answers 404); for the catalog page
    // "repeat-ids" and "ignore-start"; "auth-rejected" (the server's refusal
    // of the app's signature), "reset" (the connection closes without an
    // answer) and "http-500" (the server's own failure page). The media's
    // pseudo-method "media" takes "room-playlist-404" and "slow-segments"
    // (each demo segment spread over two minutes). Also read at start from
    // QUORVINEL_STAND_IN_SWITCHES ("method=switch,method=switch").
    void setMethodSwitch(const QString& method, const QString& name, bool on = true);

    // The stand-in voice-over player's port, written for "{stand_in_player_port}"
    // in replies (the service's own port until set).
    void setPlayerPort(quint16 port) { playerPort_ = port; }
    // The demo pictures and episodes made at build time: GET /media/<path>
    // (with byte ranges) and the posters GET /uploads/fotos/ lacks.
    void setMediaFolder(QString folder) { mediaFolder_ = std::move(folder); }
    const QString& mediaFolder() const { return mediaFolder_; }
    // GET requests for /media/, in arrival order, with their status.
    struct MediaGet {
        QByteArray path;
        int status = 0;
    };
    const QList<MediaGet>& mediaGets() const { return mediaGets_; }
    QSet<QString> switchesOf(const QString& method) const { return switches_.value(method); }

    // The watch rooms the room methods keep (room_replies.h).
    WatchRoomStandIn& watchRooms() { return *rooms_; }
    CommentsStandIn& comments() { return *comments_; }
    // The conversation lists and dialog requests (conversation_replies.h).
    ConversationStandIn& conversations() { return *conversations_; }
    DeviceSyncStandIn& deviceSync() { return *sync_; }
    // The daily wheels of the accounts (daily_wheel_replies.h).
    DailyWheelStandIn& dailyWheels() { return *wheels_; }
    // The personal conversations held in memory (pm_thread_replies.h).
    PmThreadStandIn& pmThreads() { return *pmThreads_; }
    PostStandIn& posts() { return *posts_; }
    // The group chats held in memory (group_chat_replies.h).
    GroupChatStandIn& groupChats() { return *groupChats_; }
    // The accounts' title lists and pins (list_replies.h).
    UserListStandIn& userLists() { return *userLists_; }
    // The signed update manifests and the installer host (update_replies.h).
    UpdateStandIn& updates() { return *updates_; }

signals:
    void requestServed(const standin::ServedRequest& request);

private:
    quorvinel::test::TestHttpReply answer(const quorvinel::test::TestHttpRequest& request);
    quorvinel::test::TestHttpReply fixtureAnswer(const Json& body) const;
    // The three free profile texts: a saved one shows in later user reads.
    quorvinel::test::TestHttpReply profileFieldsAnswer(const Json& body, const std::string& method);
    quorvinel::test::TestHttpReply ownPortAnswer(const Json& reply, int delayMs) const;
    quorvinel::test::TestHttpReply mediaAnswer(const quorvinel::test::TestHttpRequest& request);
    std::optional<quorvinel::test::TestHttpReply> roomMediaAnswer(const QByteArray& path) const;
    quorvinel::test::TestHttpReply switchedAnswer(const ServedRequest& served, const std::string& method,
                                                  const QSet<QString>& switches, bool rest);

    std::unique_ptr<quorvinel::test::TestHttpServer> server_;
    RequestVerifier verifier_;
    FixtureReplies fixtures_;
    std::unique_ptr<WatchRoomStandIn> rooms_;
    std::unique_ptr<CommentsStandIn> comments_;
    std::unique_ptr<TournamentCommentsStandIn> tournamentComments_;
    std::unique_ptr<TournamentCreateStandIn> tournamentCreation_;
    std::unique_ptr<ConversationStandIn> conversations_;
    std::unique_ptr<DeviceSyncStandIn> sync_;
    std::unique_ptr<DailyWheelStandIn> wheels_;
    std::unique_ptr<PmThreadStandIn> pmThreads_;
    std::unique_ptr<PmPeerSettingsStandIn> pmPeerSettings_;
    std::map<qint64, Json> profileTexts_;
    std::unique_ptr<PostStandIn> posts_;
    std::unique_ptr<GroupChatStandIn> groupChats_;
    std::unique_ptr<UserListStandIn> userLists_;
    std::unique_ptr<ScheduleStandIn> schedules_;
    std::unique_ptr<AchievementTopStandIn> achievementTops_;
    std::unique_ptr<TournamentActivityStandIn> tournamentActivity_;
    std::unique_ptr<UpdateStandIn> updates_;
    std::unique_ptr<NoticeStandIn> notices_;
    std::unique_ptr<NotificationSettingsStandIn> notificationSettings_;
    std::unique_ptr<ProfileSettingsStandIn> profileSettings_;
    QList<ServedRequest> served_;
    QHash<QString, QSet<QString>> switches_;
    quint16 port_ = 0;
    quint16 playerPort_ = 0;
    QString mediaFolder_ = QStringLiteral(QUORVINEL_STAND_IN_MEDIA);
    QList<MediaGet> mediaGets_;
    bool listening_ = false;
    // Uploaded avatars by user id: the file's bytes and its type.
    std::map<qint64, std::pair<QByteArray, QString>> avatarUploads_;
};

}  // namespace standin
