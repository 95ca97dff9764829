#include "stand_in_service.h"

#include "player_clip.h"

#include "catalog_replies.h"
#include "conversation_replies.h"
#include "group_chat_replies.h"
#include "user_search_replies.h"
#include "pm_thread_replies.h"
#include "pm_peer_settings_replies.h"
#include "notice_replies.h"
#include "daily_wheel_replies.h"
#include "post_replies.h"
#include "comment_replies.h"
#include "tournament_list_replies.h"
#include "tournament_comment_replies.h"
#include "tournament_create_replies.h"
#include "room_replies.h"
#include "list_replies.h"
#include "schedule_replies.h"
#include "achievement_top_replies.h"
#include "tournament_activity_replies.h"
#include "update_replies.h"
#include "sync_replies.h"
#include "title_replies.h"
#include "notification_settings_replies.h"
#include "profile_settings_replies.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <QDateTime>
#include <QTextStream>

#include <algorithm>
#include <optional>
#include <tuple>

namespace standin {
namespace {

using quorvinel::test::TestHttpReply;
using quorvinel::test::TestHttpRequest;

TestHttpReply jsonAnswer(const Json& body, int status = 200) {
    return TestHttpReply::json(QByteArray::fromStdString(body.dump()), status);
}

// The listed chats as the service holds them now, newest first for the
// sorts that ask for it; the chats made in this run come first on the
// list's first page, and count against the creation limit.
void withHeldGroupChats(Json& reply, const Json& request, const GroupChatStandIn& chats) {
    Json& result = reply["result"];
    if (!result.is_object()) return;
    const long long user = std::atoll(FixtureReplies::textOf(request.value("user_id", Json())).c_str());
    if (result.contains("created_count") && result["created_count"].is_number_integer()) {
        result["created_count"] = result["created_count"].get<long long>() + chats.createdCountOf(user);
    }
    if (!result["items"].is_array()) return;
    chats.refreshListedRows(result["items"], user);
    const std::string sort = FixtureReplies::textOf(request.value("sort_mode", Json()));
    if (sort == "newest" || sort == "standard") {
        const auto at = [](const Json& row) {
            return row.is_object() ? std::atoll(FixtureReplies::textOf(row.value("last_msg_at", Json())).c_str()) : 0LL;
        };
        std::stable_sort(result["items"].begin(), result["items"].end(),
                         [&](const Json& a, const Json& b) { return at(a) > at(b); });
    }
    if (FixtureReplies::textOf(request.value("start", Json())) != "0") return;
    Json items = Json::array();
    for (Json& row : chats.createdChatRows(user)) items.push_back(std::move(row));
    for (Json& row : result["items"]) items.push_back(std::move(row));
    result["items"] = std::move(items);
}

}  // namespace

StandInService::StandInService(QByteArray signingKey, QString fixturesFolder, QObject* parent)
    : QObject(parent),
      server_(std::make_unique<quorvinel::test::TestHttpServer>()),
      verifier_(std::move(signingKey)),
      fixtures_(std::move(fixturesFolder)),
      rooms_(std::make_unique<WatchRoomStandIn>(fixtures_.folder())),
      comments_(std::make_unique<CommentsStandIn>(fixtures_.folder())),
      tournamentComments_(std::make_unique<TournamentCommentsStandIn>(fixtures_)),
      tournamentCreation_(std::make_unique<TournamentCreateStandIn>(fixtures_)),
      conversations_(std::make_unique<ConversationStandIn>(fixtures_.folder())),
      sync_(std::make_unique<DeviceSyncStandIn>()),
      wheels_(std::make_unique<DailyWheelStandIn>()),
      pmThreads_(std::make_unique<PmThreadStandIn>(fixtures_.folder())),
      posts_(std::make_unique<PostStandIn>()),
      groupChats_(std::make_unique<GroupChatStandIn>()),
      userLists_(std::make_unique<UserListStandIn>(fixtures_.folder())),
      schedules_(std::make_unique<ScheduleStandIn>(fixtures_.folder())),
      achievementTops_(std::make_unique<AchievementTopStandIn>()),
      tournamentActivity_(std::make_unique<TournamentActivityStandIn>()),
      updates_(std::make_unique<UpdateStandIn>()),
      notices_(std::make_unique<NoticeStandIn>()),
      notificationSettings_(std::make_unique<NotificationSettingsStandIn>()),
      profileSettings_(std::make_unique<ProfileSettingsStandIn>()) {
    pmPeerSettings_ = std::make_unique<PmPeerSettingsStandIn>(fixtures_.folder(), *conversations_, *pmThreads_);
    server_->setHandler([this](const TestHttpRequest& request) { return answer(request); });
    for (const QString& entry : qEnvironmentVariable("QUORVINEL_STAND_IN_SWITCHES").split(u',', Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(u'=');
        if (parts.size() == 2) setMethodSwitch(parts[0].trimmed(), parts[1].trimmed());
    }
}

void StandInService::setMethodSwitch(const QString& method, const QString& name, bool on) {
    if (on) switches_[method].insert(name);
    else switches_[method].remove(name);
}

StandInService::~StandInService() = default;

bool StandInService::listen(quint16 port) {
    listening_ = server_->listen(port);
    if (listening_) port_ = server_->port();
    return listening_;
}

void StandInService::stop() {
    server_->close();
    listening_ = false;
}

bool StandInService::resume() {
    if (listening_) return true;
    return listen(port_);
}

int StandInService::rejectedCount() const {
    int count = 0;
    for (const ServedRequest& request : served_) count += request.signatureValid ? 0 : 1;
    return count;
}

QList<Json> StandInService::bodiesOf(const std::string& method) const {
    QList<Json> bodies;
    for (const ServedRequest& request : served_) {
        if (request.signatureValid && request.body.is_object() && request.body.value("method", "") == method) {
            bodies << request.body;
        }
    }
    return bodies;
}

TestHttpReply StandInService::answer(const TestHttpRequest& request) {
    if (auto update = updates_->answer(request)) return *update;
    const bool controller = request.path == "/engine/apiController.php";
    const bool rest = request.path == "/rest";
    if (rest && (request.method == "GET" || request.method == "HEAD")) {
        QTextStream(stdout) << QDateTime::currentDateTime().toString(Qt::ISODate) << ' ' << request.method
                            << " /rest (reachability probe)" << Qt::endl;
        return jsonAnswer(Json{{"status", "ok"}, {"service", "stand-in"}});
    }
    // Poster images: plain file names inside fixtures/uploads/fotos only.
    static const QRegularExpression posterPath(QStringLiteral("^/uploads/fotos/([A-Za-z0-9_-]{1,64}\\.(png|jpg|webp))$"));
    if (const auto poster = posterPath.match(QString::fromUtf8(request.path)); poster.hasMatch() && request.method == "GET") {
        QFile file(QDir(fixtures_.folder()).filePath(QStringLiteral("uploads/fotos/") + poster.captured(1)));
        if (!file.exists()) file.setFileName(QDir(mediaFolder_).filePath(QStringLiteral("fotos/") + poster.captured(1)));
        if (!file.open(QIODevice::ReadOnly)) return TestHttpReply{404, "no such poster", "text/plain"};
        return TestHttpReply{200, file.readAll(), QByteArray("image/") + poster.captured(2).toUtf8()};
    }
    // The voice-over catalogue's episode pictures ("<title>-<season>-<episode>.jpg"):
    // a demo title's two screenshots in turn. They are PNG files and say so;
    // the client reads a picture's format from its bytes.
    static const QRegularExpression episodePicture(
        QStringLiteral("^/uploads/kodik/([1-9][0-9]{0,8})-([1-9][0-9]{0,3})-([1-9][0-9]{0,4})\\.jpg$"));
    if (const auto picture = episodePicture.match(QString::fromUtf8(request.path));
        picture.hasMatch() && request.method == "GET") {
        const QString shot =
            QStringLiteral("fotos/shot-%1-%2.png").arg(picture.captured(1)).arg(1 + (picture.captured(3).toInt() - 1) % 2);
        QFile file(QDir(mediaFolder_).filePath(shot));
        if (!file.open(QIODevice::ReadOnly)) return TestHttpReply{404, "no such episode picture", "text/plain"};
        return TestHttpReply{200, file.readAll(), "image/png"};
    }
    // Pictures sent with posts, kept by the post stand-in.
    if (request.path.startsWith("/uploads/posts/") && request.method == "GET") {
        if (const auto upload = posts_->upload(QString::fromUtf8(request.path)))
            return TestHttpReply{200, upload->first, upload->second};
        return TestHttpReply{404, "no such picture", "text/plain"};
    }
    if (request.path.startsWith("/media/") && (request.method == "GET" || request.method == "HEAD")) {
        return mediaAnswer(request);
    }
    // Chat pictures uploaded in this run.
    if (request.path.startsWith("/uploads/chats/") && request.method == "GET") {
        if (const auto picture = groupChats_->chatAvatar(request.path.toStdString())) {
            return TestHttpReply{200, QByteArray::fromStdString(picture->first),
                                 picture->second == "jpg" ? QByteArray("image/jpeg")
                                                          : QByteArray("image/") + QByteArray::fromStdString(picture->second)};
        }
        return TestHttpReply{404, "no such picture", "text/plain"};
    }
    static const QRegularExpression avatarPath(QStringLiteral("^/uploads/avatars/avatar_([0-9]{1,9})\\.(png|jpg|webp)$"));
    if (const auto avatar = avatarPath.match(QString::fromUtf8(request.path)); avatar.hasMatch() && request.method == "GET") {
        const auto upload = avatarUploads_.find(avatar.captured(1).toLongLong());
        if (upload == avatarUploads_.end() || upload->second.second != avatar.captured(2))
            return TestHttpReply{404, "no such avatar", "text/plain"};
        return TestHttpReply{200, upload->second.first,
                             QByteArray("image/") + (upload->second.second == u"jpg" ? QByteArray("jpeg") : upload->second.second.toUtf8())};
    }
    // Remote ad configurations: "/bannerap-desktop.json" answers 404, so the
    // client takes "/bannerap-decktop.json"; the files lie in fixtures/ads.
    static const QRegularExpression adPath(
        QStringLiteral("^/(bannerap(?:-decktop|-mobile|-tv)?\\.json|ad_pages/[a-z0-9_-]{1,32}\\.html)$"));
    if (const auto ad = adPath.match(QString::fromUtf8(request.path)); ad.hasMatch() && request.method == "GET") {
        QTextStream(stdout) << QDateTime::currentDateTime().toString(Qt::ISODate) << " GET " << request.path << Qt::endl;
        QFile file(QDir(fixtures_.folder()).filePath(QStringLiteral("ads/") + ad.captured(1)));
        if (!file.open(QIODevice::ReadOnly)) return TestHttpReply{404, "no such ad file", "text/plain"};
        const bool page = ad.captured(1).endsWith(u".html");
        return TestHttpReply{200, file.readAll(), page ? "text/html; charset=utf-8" : "application/json"};
    }
    if (request.path == "/bannerap-desktop.json" && request.method == "GET") {
        return TestHttpReply{404, "not here", "text/plain"};
    }
    // App assets read by GET (the decoration catalogue): JSON files inside fixtures/app_assets only.
    static const QRegularExpression assetPath(QStringLiteral("^/app_assets/([A-Za-z0-9_-]{1,64}\\.json)$"));
    if (const auto asset = assetPath.match(QString::fromUtf8(request.path)); asset.hasMatch() && request.method == "GET") {
        QTextStream(stdout) << QDateTime::currentDateTime().toString(Qt::ISODate) << " GET " << request.path << Qt::endl;
        QFile file(QDir(fixtures_.folder()).filePath(QStringLiteral("app_assets/") + asset.captured(1)));
        if (!file.open(QIODevice::ReadOnly)) return TestHttpReply{404, "no such asset", "text/plain"};
        return TestHttpReply{200, file.readAll().replace("{stand_in_port}", QByteArray::number(server_->port())),
                             "application/json"};
    }
    // The notice characters, the wheel's decoration prizes and the catalogue's
    // frames (WebP pictures inside those three folders of fixtures/app_assets only).
    static const QRegularExpression noticePath(
        QStringLiteral("^/app_assets/(notice_characters|daily_wheel|profile_frames)/([A-Za-z0-9_-]{1,64}\\.webp)$"));
    if (const auto picture = noticePath.match(QString::fromUtf8(request.path));
        picture.hasMatch() && request.method == "GET") {
        QFile file(QDir(fixtures_.folder())
                       .filePath(QStringLiteral("app_assets/") + picture.captured(1) + u'/' + picture.captured(2)));
        if (!file.open(QIODevice::ReadOnly)) return TestHttpReply{404, "no such picture", "text/plain"};
        return TestHttpReply{200, file.readAll(), "image/webp"};
    }
    // Animated profile headers of the decoration catalogue: the player's clip.
    static const QRegularExpression headerClip(QStringLiteral("^/app_assets/profile_headers/[A-Za-z0-9_-]{1,64}\\.webm$"));
    if (headerClip.match(QString::fromUtf8(request.path)).hasMatch() && request.method == "GET") {
        QFile file(PlayerClip::path());
        if (!file.open(QIODevice::ReadOnly)) return TestHttpReply{404, "no clip", "text/plain"};
        return TestHttpReply{200, file.readAll(), "video/webm"};
    }
    if (!(controller || rest) || request.method != "POST") {
        return jsonAnswer(Json{{"status", "error"}, {"message", "rest_endpoint_not_found"}}, 404);
    }

    ServedRequest served;
    served.path = request.path;
    served.body = Json::parse(request.body.toStdString(), nullptr, false);
    if (served.body.is_discarded()) served.body = Json();
    // A reset connection never reaches the service: its signature is not
    // checked, so the client's retry with the same nonce is not a replay.
    const std::string requested =
        served.body.is_object() ? FixtureReplies::textOf(served.body.value("method", Json())) : "";
    if (switchesOf(QString::fromStdString(requested)).contains("reset")) {
        QTextStream(stdout) << QDateTime::currentDateTime().toString(Qt::ISODate) << ' ' << request.path << ' '
                            << QString::fromStdString(requested) << " RESET" << Qt::endl;
        served_ << served;
        TestHttpReply dropped;
        dropped.drop = true;
        return dropped;
    }
    if (requested == "sendPm" && switchesOf(QStringLiteral("sendPm")).contains(QStringLiteral("ambiguous"))) {
        // The message is stored, then the connection goes without a reply:
        // the client cannot tell whether it arrived. Like a reset, the
        // request's signature is not spent, and a repeated nonce stores
        // nothing twice.
        QTextStream(stdout) << QDateTime::currentDateTime().toString(Qt::ISODate) << ' ' << request.path
                            << " sendPm AMBIGUOUS" << Qt::endl;
        served_ << served;
        pmThreads_->replyFor(served.body, {});
        TestHttpReply dropped;
        dropped.drop = true;
        return dropped;
    }
    if (requested == "sendGroupChatMessage" &&
        switchesOf(QStringLiteral("sendGroupChatMessage")).contains(QStringLiteral("ambiguous"))) {
        // As for sendPm: stored, then the connection goes without a reply.
        QTextStream(stdout) << QDateTime::currentDateTime().toString(Qt::ISODate) << ' ' << request.path
                            << " sendGroupChatMessage AMBIGUOUS" << Qt::endl;
        served_ << served;
        groupChats_->replyFor(served.body, {});
        TestHttpReply dropped;
        dropped.drop = true;
        return dropped;
    }
    const std::optional<QString> rejection = verifier_.verify(request);
    served.signatureValid = !rejection;
    served.rejection = rejection.value_or(QString());
    served_ << served;
    emit requestServed(served);

    const std::string method = served.body.is_object() ? FixtureReplies::textOf(served.body.value("method", Json())) : "";
    QTextStream(stdout) << QDateTime::currentDateTime().toString(Qt::ISODate) << ' ' << request.path << ' '
                        << QString::fromStdString(method) << ' '
                        << (rejection ? QStringLiteral("REJECTED (") + *rejection + u')' : QStringLiteral("ok"))
                        << Qt::endl;
    if (rejection) return jsonAnswer(Json{{"status", "error"}, {"message", "Bad request signature: " + rejection->toStdString()}}, 401);
    if (!served.body.is_object()) return jsonAnswer(Json{{"status", "error"}, {"message", "Expected a JSON map"}}, 400);
    const QSet<QString> switches = switchesOf(QString::fromStdString(method));
    // The server failing on its side: HTTP 500 with the web server's page
    // (the wheel's methods answer it with their own failure).
    if (switches.contains("http-500") && !DailyWheelStandIn::isWheelMethod(method)) {
        return TestHttpReply{500, "<html><body>500 Internal Server Error</body></html>", "text/html"};
    }
    if (auto notice = notices_->replyFor(served.body, switches)) return jsonAnswer(*notice);
    if (auto conversation = conversations_->replyFor(served.body, switches)) {
        if (method == "getGroupChats") withHeldGroupChats(*conversation, served.body, *groupChats_);
        return jsonAnswer(*conversation);
    }
    if (auto sync = sync_->replyFor(served.body, switches, request.headers.value("x-app-install-id").toStdString())) {
        TestHttpReply reply = ownPortAnswer(*sync, 0);
        if (switches.contains("slow")) reply.delayMs = 3000;
        return reply;
    }
    if (auto wheel = wheels_->replyFor(served.body, switches)) {
        TestHttpReply reply = ownPortAnswer(wheel->body, wheel->delayMs);
        reply.status = wheel->status;
        return reply;
    }
    if (auto settings = pmPeerSettings_->replyFor(served.body, switches)) return jsonAnswer(*settings);
    if (auto thread = pmThreads_->replyFor(served.body, switches)) return jsonAnswer(*thread);
    if (auto post = posts_->replyFor(served.body, switches)) return ownPortAnswer(*post, 0);
    {
        const QSet<QString> chatSwitches = switchesOf(
            QStringLiteral("chat") + QString::fromStdString(FixtureReplies::textOf(served.body.value("chat_id", Json()))));
        const bool page = method == "getGroupChatMessages" || method == "getGroupChatMessagesAfter" ||
                          method == "getGroupChatMessagesAround";
        if (chatSwitches.contains(QStringLiteral("503")) && method.find("GroupChat") != std::string::npos) {
            return TestHttpReply{503, "<html><body>503 Service Unavailable</body></html>", "text/html"};
        }
        if (auto group = groupChats_->replyFor(served.body, switches, chatSwitches)) {
            TestHttpReply reply = jsonAnswer(*group);
            if (page && chatSwitches.contains(QStringLiteral("slow"))) reply.delayMs = 3000;
            return reply;
        }
    }
    if (auto list = userLists_->replyFor(served.body, switches)) return ownPortAnswer(*list, 0);
    if (auto push = notificationSettings_->replyFor(served.body, switches)) return ownPortAnswer(*push, 0);
    if (auto written = profileSettings_->replyFor(served.body, switches)) return ownPortAnswer(*written, 0);
    if (switches.isEmpty()) {
        if (auto users = userSearchReplyFor(served.body, fixtures_.folder())) return jsonAnswer(users->body, users->status);
    }
    if (auto schedule = schedules_->replyFor(served.body, switches)) {
        TestHttpReply reply = ownPortAnswer(*schedule, 0);
        if (switches.contains("slow")) reply.delayMs = 3000;
        return reply;
    }
    if (auto top = achievementTops_->replyFor(served.body, switches)) return ownPortAnswer(*top, 0);
    if (auto activity = tournamentActivity_->replyFor(served.body, switches)) return ownPortAnswer(*activity, 0);
    if (auto comment = comments_->replyFor(served.body, switches)) return *comment;
    if (auto created = tournamentCreation_->replyFor(served.body, switches)) return ownPortAnswer(*created, 0);
    if (auto list = tournamentListReplyFor(served.body, switches, fixtures_.folder())) {
        if (FixtureReplies::textOf(served.body.value("method", Json())) == "getAnimeTournaments")
            *list = tournamentCreation_->listWithCreated(served.body, std::move(*list));
        return ownPortAnswer(*list, 0);
    }
    if (auto tournament = tournamentComments_->replyFor(served.body, switches)) return ownPortAnswer(*tournament, 0);
    if (auto room = rooms_->replyFor(served.body, switches)) {
        TestHttpReply reply = ownPortAnswer(*room, 0);
        if (switches.contains("slow")) reply.delayMs = 3000;
        return reply;
    }
    // The title lookup reads its where; the generic fault switches still win.
    if (!switches.contains("error") && !switches.contains("error-silent") && !switches.contains("non-json") &&
        !switches.contains("no-rest")) {
        if (auto title = titleReplyFor(served.body, fixtures_.folder(), switches)) {
            TestHttpReply reply = ownPortAnswer(*title, 0);
            if (switches.contains("slow")) reply.delayMs = 3000;
            return reply;
        }
    }
    if (switches.isEmpty()) {
        if (method == "getUsersListById" || method == "getUserXfields" || method == "setUserProfileCity" || method == "setUserProfileAbout" ||
            method == "setUserProfileSignature" || method == "setUserAvatar" || method == "changeUserLogin")
            return profileFieldsAnswer(served.body, method);
        if (auto catalog = catalogReplyFor(served.body, fixtures_.folder(), {})) return ownPortAnswer(*catalog, 0);
        return fixtureAnswer(served.body);
    }
    return switchedAnswer(served, method, switches, rest);
}

// The method's fixture, after its case's delay, with the service's own port
// written into links.
TestHttpReply StandInService::fixtureAnswer(const Json& body) const {
    int delayMs = 0;
    Json reply = fixtures_.replyFor(body, &delayMs);
    notices_->noteAnswered(body, reply);
    notices_->applyTo(body, reply);
    return ownPortAnswer(reply, delayMs);
}

TestHttpReply StandInService::profileFieldsAnswer(const Json& body, const std::string& method) {
    int delayMs = 0;
    Json reply = fixtures_.replyFor(body, &delayMs);
    const bool accepted = reply.is_object() && (reply.value("status", Json()) == "success" || reply.value("status", Json()) == "ok");
    const Json idValue = body.value("user_id", Json());
    const qint64 userId = idValue.is_number_integer() ? idValue.get<qint64>()
                          : idValue.is_string()       ? QString::fromStdString(idValue.get<std::string>()).toLongLong()
                                                      : 0;
    if (method == "getUsersListById") {
        if (accepted && reply.contains("result") && reply["result"].is_array()) {
            for (Json& user : reply["result"]) {
                profileSettings_->applyTo(user);
                const Json id = user.value("user_id", Json());
                const auto saved = profileTexts_.find(id.is_number_integer() ? id.get<qint64>() : 0);
                if (saved == profileTexts_.end()) continue;
                for (const auto& [key, value] : saved->second.items()) user[key] = value;
            }
        }
    } else if (method == "getUserXfields") {
        const auto saved = profileTexts_.find(userId);
        if (accepted && saved != profileTexts_.end() && reply.value("xfields", Json()).is_string()) {
            // "name|value||name|value": the saved texts replace their fields.
            QStringList fields = QString::fromStdString(reply["xfields"].get<std::string>()).split(QStringLiteral("||"), Qt::SkipEmptyParts);
            for (const auto& [key, value] : saved->second.items()) {
                const QString name = QStringLiteral("profile_") + QString::fromStdString(key);
                fields.removeIf([&](const QString& f) { return f.section(u'|', 0, 0) == name; });
                fields << name + u'|' + QString::fromStdString(value.get<std::string>());
            }
            reply["xfields"] = fields.join(QStringLiteral("||")).toStdString();
        }
    } else if (method == "setUserAvatar") {
        // The upload is kept and served; the user's profile then points at it.
        const QString name = QString::fromStdString(FixtureReplies::textOf(body.value("avatar_filename", Json())));
        const QString type = name.section(u'.', -1).toLower();
        if (accepted && userId > 0 && (type == u"jpg" || type == u"png" || type == u"webp")) {
            avatarUploads_[userId] = {QByteArray::fromBase64(QByteArray::fromStdString(
                                          FixtureReplies::textOf(body.value("avatar_base64", Json())))),
                                      type};
            profileTexts_[userId]["foto"] =
                QStringLiteral("/uploads/avatars/avatar_%1.%2").arg(userId).arg(type).toStdString();
        }
    } else if (method == "changeUserLogin") {
        const std::string login = FixtureReplies::textOf(body.value("new_login", Json()));
        if (accepted && userId > 0 && !login.empty()) {
            profileTexts_[userId]["name"] = login;
            if (reply["result"].is_object()) reply["result"]["user"] = Json{{"user_id", userId}, {"name", login}};
        }
    } else if (accepted && userId > 0) {
        const std::string field = method == "setUserProfileCity" ? "city" : method == "setUserProfileAbout" ? "about" : "signature";
        if (body.contains(field)) profileTexts_[userId][field] = body[field];
    }
    return ownPortAnswer(reply, delayMs);
}

TestHttpReply StandInService::ownPortAnswer(const Json& reply, int delayMs) const {
    TestHttpReply out = TestHttpReply::json(
        QByteArray::fromStdString(reply.dump())
            .replace("{stand_in_port}", QByteArray::number(server_->port()))
            .replace("{stand_in_player_port}", QByteArray::number(playerPort_ ? playerPort_ : server_->port())));
    out.delayMs = delayMs;
    return out;
}

TestHttpReply StandInService::switchedAnswer(const ServedRequest& served, const std::string& method,
                                             const QSet<QString>& switches, bool rest) {
    if (rest && switches.contains("no-rest")) return TestHttpReply{404, "Cannot POST /rest", "text/plain"};
    TestHttpReply reply;
    if (switches.contains("auth-rejected")) {
        reply = jsonAnswer(Json{{"status", "error"}, {"message", "Too many invalid app auth attempts"}});
    } else if (switches.contains("non-json")) {
        reply = TestHttpReply{200, "<html><body>stand-in maintenance</body></html>", "text/html"};
    } else if (switches.contains("error")) {
        reply = jsonAnswer(Json{{"status", "error"}, {"message", "Stand-in: " + method + " failed"}});
    } else if (switches.contains("error-silent")) {
        reply = jsonAnswer(Json{{"status", "error"}});
    } else if (switches.contains("unknown-method")) {
        // What an older server says of a method it does not have.
        reply = jsonAnswer(Json{{"status", "error"}, {"message", "API Method not valid"}});
    } else {
        // The fixture is read only when the catalog does not answer; its
        // case's delay and the own port apply as without switches.
        std::optional<Json> catalog = catalogReplyFor(served.body, fixtures_.folder(), switches);
        int delayMs = 0;
        Json body = catalog ? std::move(*catalog) : fixtures_.replyFor(served.body, &delayMs);
        if (switches.contains("ok") && body.is_object()) body["status"] = "ok";
        if (switches.contains("wrong-result") && body.is_object()) body["result"] = "unexpected text";
        if (switches.contains("no-status") && body.is_object()) body.erase("status");
        reply = ownPortAnswer(body, catalog ? 0 : delayMs);
    }
    if (switches.contains("slow")) reply.delayMs = 3000;
    // A shorter wait, long enough to watch a request in flight (a vote).
    else if (switches.contains("slow-2s")) reply.delayMs = 2000;
    return reply;
}

}  // namespace standin

namespace standin {

// The watch rooms' episodes as three qualities ("room-ep<n>/master.m3u8":
// 1080, 720 and 480 in the master, each a media playlist over the demo
// episode's own segments). Under the switch "room-playlist-404" of the
// pseudo-method "media" the room masters answer 404.
namespace {

TestHttpReply plainReply(int status, QByteArray body, QByteArray type) {
    TestHttpReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = std::move(type);
    return reply;
}

}  // namespace

std::optional<TestHttpReply> StandInService::roomMediaAnswer(const QByteArray& path) const {
    static const QRegularExpression roomPath(QStringLiteral("^/media/room-ep([1-4])/(?:master|(1080|720|480)/index)\\.m3u8$"));
    const QRegularExpressionMatch match = roomPath.match(QString::fromUtf8(path));
    if (!match.hasMatch()) return std::nullopt;
    const QString episode = match.captured(1);
    const QString height = match.captured(2);
    if (height.isEmpty()) {
        if (switchesOf(QStringLiteral("media")).contains(QStringLiteral("room-playlist-404"))) {
            return plainReply(404, "no such playlist", "text/plain");
        }
        QByteArray master = "#EXTM3U\r\n#EXT-X-VERSION:3\r\n";
        for (const auto& [h, width, bandwidth] : {std::tuple{"1080", "1920", "5000000"}, std::tuple{"720", "1280", "2500000"},
                                                  std::tuple{"480", "854", "900000"}}) {
            master += QByteArray("#EXT-X-STREAM-INF:BANDWIDTH=") + bandwidth + ",RESOLUTION=" + width + "x" + h +
                      "\r\n" + h + "/index.m3u8\r\n";
        }
        return plainReply(200, master, "application/vnd.apple.mpegurl");
    }
    // The two encoded qualities stand in for the three the master names.
    const QString folder = QStringLiteral("ep%1/%2").arg(episode, height == u"480" ? QStringLiteral("180") : QStringLiteral("360"));
    QFile file(QDir(mediaFolder_).filePath(QStringLiteral("media/%1/index.m3u8").arg(folder)));
    if (!file.open(QIODevice::ReadOnly)) return plainReply(404, "no such media", "text/plain");
    QByteArray playlist;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty()) continue;
        playlist += trimmed.startsWith('#') ? trimmed : "../../" + folder.toUtf8() + '/' + trimmed;
        playlist += '\n';
    }
    return plainReply(200, playlist, "application/vnd.apple.mpegurl");
}

// A file of the demo media: plain names in folders under media/ only, never
// "..". A "Range: bytes=a-b" gets its part (206), as players seek in an MP4.
TestHttpReply StandInService::mediaAnswer(const TestHttpRequest& request) {
    static const QRegularExpression mediaPath(
        QStringLiteral("^/media/((?:[A-Za-z0-9_-]{1,64}/){0,3}[A-Za-z0-9_-]{1,64}\\.(m3u8|ts|mp4|bin))$"));
    const QRegularExpressionMatch match = mediaPath.match(QString::fromUtf8(request.path));
    auto noted = [&](TestHttpReply reply) {
        mediaGets_.append({request.path, reply.status});
        return reply;
    };
    if (std::optional<TestHttpReply> room = roomMediaAnswer(request.path)) return noted(*room);
    if (!match.hasMatch()) return noted(TestHttpReply{404, "no such media", "text/plain"});
    QFile file(QDir(mediaFolder_).filePath(QStringLiteral("media/") + match.captured(1)));
    if (!file.open(QIODevice::ReadOnly)) return noted(TestHttpReply{404, "no such media", "text/plain"});
    const QString kind = match.captured(2);
    const QByteArray type = kind == u"m3u8" ? "application/vnd.apple.mpegurl"
                            : kind == u"ts" ? "video/mp2t"
                            : kind == u"mp4" ? "video/mp4"
                                             : "application/octet-stream";
    const QByteArray data = file.readAll();
    TestHttpReply reply{200, data, type};
    // Under the switch "slow-segments" of the pseudo-method "media" a
    // segment comes over two minutes, so a download of it stays running
    // while a person looks at it.
    if (kind == u"ts" && switchesOf(QStringLiteral("media")).contains(QStringLiteral("slow-segments")))
        reply.trickleMs = 120000;
    reply.headers.append(qMakePair(QByteArray("Accept-Ranges"), QByteArray("bytes")));
    static const QRegularExpression rangeForm(QStringLiteral("^bytes=(\\d*)-(\\d*)$"));
    const QRegularExpressionMatch range = rangeForm.match(QString::fromLatin1(request.headers.value("range")).trimmed());
    if (range.hasMatch() && !(range.captured(1).isEmpty() && range.captured(2).isEmpty())) {
        const qint64 size = data.size();
        qint64 first = 0, last = size - 1;
        if (range.captured(1).isEmpty()) {
            first = std::max<qint64>(0, size - range.captured(2).toLongLong());
        } else {
            first = range.captured(1).toLongLong();
            if (!range.captured(2).isEmpty()) last = std::min(last, range.captured(2).toLongLong());
        }
        if (first >= size || first > last) {
            TestHttpReply refused{416, QByteArray(), type};
            refused.headers.append(qMakePair(QByteArray("Content-Range"), "bytes */" + QByteArray::number(size)));
            return noted(refused);
        }
        reply.status = 206;
        reply.body = data.mid(first, last - first + 1);
        reply.headers.append(qMakePair(QByteArray("Content-Range"), "bytes " + QByteArray::number(first) + '-' +
                                                                        QByteArray::number(last) + '/' +
                                                                        QByteArray::number(size)));
    }
    return noted(reply);
}

}  // namespace standin
