#include "tournament_comment_replies.h"

#include <QDateTime>

namespace standin {

namespace {

Json tournamentError(const char* message) { return Json{{"status", "error"}, {"message", message}}; }

std::string tournamentUserName(long long userId) {
    switch (userId) {
    case 1: return "demo";
    case 2: return "newnick";
    case 3: return "demo2";
    case 4: return "admin";
    default: return "Пользователь";
    }
}

long long commentIdOf(const Json& comment) { return FixtureReplies::numberOf(comment.value("id", Json())); }
long long commentRootOf(const Json& comment) {
    for (const char* key : {"root_id", "thread_root_id", "parent_id"}) {
        const long long v = FixtureReplies::numberOf(comment.value(key, Json()));
        if (v > 0) return v;
    }
    return commentIdOf(comment);
}
bool isCommentReply(const Json& comment) {
    for (const char* key : {"parent_id", "reply_to_id", "depth"}) {
        if (FixtureReplies::numberOf(comment.value(key, Json())) > 0) return true;
    }
    return false;
}

}  // namespace

std::optional<Json> TournamentCommentsStandIn::replyFor(const Json& request, const QSet<QString>& switches) {
    if (!switches.isEmpty() || !request.is_object()) return std::nullopt;
    const std::string method = FixtureReplies::textOf(request.value("method", Json()));
    if (method == "addAnimeTournamentComment") return add(request);
    if (method == "getAnimeTournament") return withStored(fixtures_.replyFor(request));
    if (method == "getAnimeTournamentCommentsPage") {
        if (FixtureReplies::numberOf(request.value("thread_root_id", Json())) > 0) return threadPage(request);
        return std::nullopt;
    }
    return std::nullopt;
}

// The stored comments of the details' tournament and scope joined in; a
// stored reply counts on its thread's top-level comment.
Json TournamentCommentsStandIn::withStored(Json reply) const {
    if (!reply.is_object() || !reply.contains("result") || !reply["result"].is_object()) return reply;
    Json& result = reply["result"];
    const long long tournament = FixtureReplies::numberOf(result.value("tournament", Json::object()).value("id", Json()));
    const std::string scope = FixtureReplies::textOf(result.value("comments_scope", Json("round")));
    const bool all = scope == "all" || scope == "final";
    long long round = FixtureReplies::numberOf(result.value("comment_round_no", Json()));
    if (round < 1) round = FixtureReplies::numberOf(result.value("tournament", Json::object()).value("current_round", Json()));
    if (!result.contains("comments") || !result["comments"].is_array()) result["comments"] = Json::array();
    Json& comments = result["comments"];
    for (const Json& c : stored_) {
        if (FixtureReplies::numberOf(c["tournament_id"]) != tournament) continue;
        if (!isCommentReply(c)) {
            if (all || FixtureReplies::numberOf(c["round_no"]) == round) comments.insert(comments.begin(), c);
            continue;
        }
        for (Json& top : comments) {
            if (commentIdOf(top) == commentRootOf(c)) top["replies_count"] = FixtureReplies::numberOf(top.value("replies_count", Json())) + 1;
        }
    }
    return reply;
}

Json TournamentCommentsStandIn::threadPage(const Json& request) const {
    Json reply = fixtures_.replyFor(request);
    const long long root = FixtureReplies::numberOf(request.value("thread_root_id", Json()));
    const long long tournament = FixtureReplies::numberOf(request.value("tournament_id", Json()));
    // Stored replies are the newest: only on a thread's first page.
    if (request.contains("before_id")) return reply;
    if (!reply.is_object() || !reply.contains("result") || !reply["result"].is_object()) {
        reply = Json{{"status", "success"},
                     {"result", {{"comments", Json::array()}, {"root_comment_id", root}, {"has_more", "0"}}}};
    }
    Json& result = reply["result"];
    if (FixtureReplies::numberOf(result.value("root_comment_id", Json())) != root) {
        result = Json{{"comments", Json::array()}, {"root_comment_id", root}, {"has_more", "0"}};
    }
    if (!result.contains("comments") || !result["comments"].is_array()) result["comments"] = Json::array();
    for (const Json& c : stored_) {
        if (FixtureReplies::numberOf(c["tournament_id"]) == tournament && isCommentReply(c) && commentRootOf(c) == root) {
            result["comments"].insert(result["comments"].begin(), c);
        }
    }
    return reply;
}

std::optional<Json> TournamentCommentsStandIn::findComment(const std::string& tournamentId, long long id) const {
    for (const Json& c : stored_) {
        if (commentIdOf(c) == id) return c;
    }
    const Json details = withStored(fixtures_.replyFor(Json{{"method", "getAnimeTournament"}, {"tournament_id", tournamentId}}));
    for (const Json& c : details.value("result", Json::object()).value("comments", Json::array())) {
        if (commentIdOf(c) != id) continue;
        return c;
    }
    // A fixture reply: look through the threads of the details' comments.
    for (const Json& top : details.value("result", Json::object()).value("comments", Json::array())) {
        const Json page = fixtures_.replyFor(Json{{"method", "getAnimeTournamentCommentsPage"},
                                                  {"tournament_id", tournamentId},
                                                  {"thread_root_id", std::to_string(commentIdOf(top))}});
        for (const Json& c : page.value("result", Json::object()).value("comments", Json::array())) {
            if (commentIdOf(c) == id) return c;
        }
    }
    return std::nullopt;
}

Json TournamentCommentsStandIn::add(const Json& request) {
    const long long user = FixtureReplies::numberOf(request.value("user_id", Json()));
    if (user < 1) return tournamentError("Войдите в аккаунт, чтобы оставить комментарий.");
    const std::string tournament = FixtureReplies::textOf(request.value("tournament_id", Json()));
    const std::string text = FixtureReplies::textOf(request.value("text", Json()));
    if (text.empty()) return tournamentError("Введите комментарий.");
    const bool all = FixtureReplies::textOf(request.value("comments_all", Json())) == "1";
    long long round = FixtureReplies::numberOf(request.value("round_no", Json()));
    if (round < 1) round = FixtureReplies::numberOf(request.value("comment_round_no", Json()));

    const long long now = QDateTime::currentSecsSinceEpoch();
    Json comment = {{"id", nextId_++},
                    {"tournament_id", FixtureReplies::numberOf(Json(tournament))},
                    {"round_no", all ? 0 : round},
                    {"user_id", user},
                    {"user_name", tournamentUserName(user)},
                    {"text", text},
                    {"is_admin", user == 4 ? "1" : "0"},
                    {"created_at", now},
                    {"updated_at", now},
                    {"user_group", user == 4 ? 1 : 4},
                    {"parent_id", 0},
                    {"reply_to_id", 0},
                    {"root_id", 0},
                    {"depth", 0},
                    {"replies_count", 0}};
    const long long parent = FixtureReplies::numberOf(request.value("parent_id", Json()));
    if (parent > 0) {
        const std::optional<Json> target = findComment(tournament, parent);
        if (!target) return tournamentError("Комментарий не найден");
        comment["parent_id"] = parent;
        comment["reply_to_id"] = parent;
        comment["root_id"] = isCommentReply(*target) ? commentRootOf(*target) : parent;
        comment["depth"] = 1;
        comment["reply_to_author"] = target->value("user_name", Json(""));
        comment["round_no"] = target->value("round_no", Json(0));
    } else {
        comment["root_id"] = comment["id"];
    }
    stored_.push_back(comment);

    Json detailsRequest = {{"method", "getAnimeTournament"}, {"tournament_id", tournament}};
    Json reply = withStored(fixtures_.replyFor(detailsRequest));
    if (reply.is_object() && reply.contains("result") && reply["result"].is_object()) {
        reply["result"]["comment_write"] = {{"id", comment["id"]},
                                            {"mode", "created"},
                                            {"text", text},
                                            {"updated_at", now},
                                            {"comment", comment}};
    }
    return reply;
}

}  // namespace standin
