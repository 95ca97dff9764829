#include "comment_replies.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace standin {

using quorvinel::test::TestHttpReply;

namespace {

long long numberOf(const Json& value, long long fallback = 0) {
    if (value.is_number_integer()) return value.get<long long>();
    try {
        const std::string text = FixtureReplies::textOf(value);
        return text.empty() ? fallback : std::stoll(text);
    } catch (...) {
        return fallback;
    }
}

bool signedIn(const Json& request) {
    const long long user = numberOf(request.value("user_id", Json()));
    const std::string hash = FixtureReplies::textOf(request.value("user_hash", Json()));
    return user >= 1 && user <= 3 && hash == "stand-in-session-" + std::to_string(user);
}

Json failure(const std::string& message) { return Json{{"status", "error"}, {"message", message}}; }

// Characters a reader sees: no blanks, no tags.
size_t visibleLength(const std::string& text) {
    const QString plain = QString::fromStdString(text).remove(QRegularExpression(QStringLiteral("<[^>]*>|\\[[^\\]]*\\]")));
    size_t n = 0;
    for (const QChar c : plain) {
        if (!c.isSpace()) ++n;
    }
    return n;
}

}  // namespace

CommentsStandIn::CommentsStandIn(QString fixturesFolder) : folder_(std::move(fixturesFolder)) { reset(); }

void CommentsStandIn::reset() {
    comments_.clear();
    const Json file = FixtureReplies::readJsonFile(QDir(folder_).filePath(QStringLiteral("comments/tree.json")));
    if (file.is_object() && file.value("comments", Json()).is_array()) {
        for (const Json& c : file["comments"]) comments_.push_back(c);
    }
    nextId_ = 5000;
}

bool CommentsStandIn::isCommentMethod(const std::string& method) {
    return method == "getCommentsTree" || method == "addComments" || method == "updateAnimeComment" ||
           method == "deleteAnimeComment" || method == "rateAnimeComment" || method == "reportAnimeComment";
}

Json* CommentsStandIn::find(long long id) {
    for (Json& c : comments_) {
        if (numberOf(c["id"]) == id) return &c;
    }
    return nullptr;
}

std::optional<TestHttpReply> CommentsStandIn::replyFor(const Json& request, const QSet<QString>& switches) {
    const std::string method = FixtureReplies::textOf(request.value("method", Json()));
    if (!isCommentMethod(method)) return std::nullopt;
    for (const char* generic : {"error", "error-silent", "non-json", "auth-rejected", "no-rest", "reset"}) {
        if (switches.contains(QString::fromLatin1(generic))) return std::nullopt;
    }
    TestHttpReply reply;
    if (switches.contains("html-502")) {
        reply = TestHttpReply{502, "<html><body><h1>502 Bad Gateway</h1></body></html>", "text/html"};
    } else if (switches.contains("empty")) {
        reply = TestHttpReply{200, QByteArray(), "application/json"};
    } else if (method == "addComments" && visibleLength(FixtureReplies::textOf(request.value("comments", Json()))) < 3) {
        // The site refuses a text this short with a bare 400.
        reply = TestHttpReply::json(R"({"status":"error","message":"Слишком короткий комментарий"})");
        reply.status = 400;
    } else {
        merge_ = switches.contains("merge");
        noRating_ = switches.contains("vote-no-rating");
        Json body = method == "getCommentsTree" ? tree(request) : write(request);
        if (switches.contains("ok") && body.value("status", "") == "success") body["status"] = "ok";
        reply = TestHttpReply::json(QByteArray::fromStdString(body.dump()));
    }
    if (switches.contains("slow")) reply.delayMs = 3000;
    return reply;
}

Json CommentsStandIn::tree(const Json& request) const {
    const long long parent = numberOf(request.value("parent", Json()));
    const long long start = std::max(0LL, numberOf(request.value("start", Json())));
    const long long limit = std::clamp(numberOf(request.value("limit", Json()), 10), 1LL, 100LL);
    std::vector<Json> level;
    for (const Json& c : comments_) {
        if (numberOf(c.value("parent", Json())) == parent) level.push_back(c);
    }
    std::sort(level.begin(), level.end(),
              [](const Json& a, const Json& b) { return numberOf(a["id"]) > numberOf(b["id"]); });
    Json items = Json::array();
    for (long long i = start; i < (long long)level.size() && i < start + limit; ++i) items.push_back(level[size_t(i)]);
    Json result{{"items", items}};
    if (parent == 0) {
        result["has_more"] = start + limit < (long long)level.size() ? 1 : 0;
    } else {
        result["total"] = (long long)level.size();
    }
    return Json{{"status", "success"}, {"result", result}};
}

Json CommentsStandIn::write(const Json& request) {
    const std::string method = FixtureReplies::textOf(request.value("method", Json()));
    const long long user = numberOf(request.value("user_id", Json()));
    if (!(method == "addComments" && user == 0) && !signedIn(request)) return failure("Сессия недействительна");
    if (method == "addComments") {
        const std::string text = FixtureReplies::textOf(request.value("comments", Json()));
        const long long parent = numberOf(request.value("parent", Json()));
        if (parent != 0 && !find(parent)) return failure("Комментарий не найден");
        // A guest's comment waits for a moderator and stays out of the tree.
        if (user == 0) return Json{{"status", "success"}, {"result", {{"parent_id", parent}, {"approved", "0"}}}};
        if (merge_) {
            // Under "merge" a second comment joins the user's newest one there.
            Json* newest = nullptr;
            for (Json& c : comments_) {
                if (numberOf(c.value("parent", Json())) != parent || numberOf(c.value("user_id", Json())) != user) continue;
                if (!newest || numberOf(c["id"]) > numberOf((*newest)["id"])) newest = &c;
            }
            if (newest) {
                (*newest)["text"] = FixtureReplies::textOf((*newest)["text"]) + "\n" + text;
                return Json{{"status", "success"},
                            {"result", {{"parent_id", parent}, {"approved", "1"},
                                        {"comment_write", {{"id", numberOf((*newest)["id"])}, {"mode", "merged"},
                                                           {"merged", 1}, {"text", (*newest)["text"]}}}}}};
            }
        }
        const long long id = nextId_++;
        static const char* names[] = {"Гость", "demo", "newnick", "demo2"};
        Json comment{{"id", id}, {"parent", parent}, {"autor", names[std::clamp(user, 0LL, 3LL)]},
                     {"user_id", user}, {"user_group", 4}, {"is_register", "1"},
                     {"text", text}, {"date", "2026-12-16 12:00:00"}, {"rating", 0}, {"vote_num", 0},
                     {"children_count", 0}};
        comments_.push_back(comment);
        if (Json* up = find(parent)) (*up)["children_count"] = numberOf((*up)["children_count"]) + 1;
        return Json{{"status", "success"},
                    {"result", {{"parent_id", parent}, {"approved", "1"},
                                {"comment_write", {{"id", id}, {"mode", "created"}, {"comment", comment}}}}}};
    }
    const long long id = numberOf(request.value("comment_id", Json()));
    Json* comment = find(id);
    if (!comment) return failure("Комментарий не найден");
    const bool own = numberOf(comment->value("user_id", Json())) == user;
    if (method == "updateAnimeComment") {
        if (!own) return failure("Можно изменить только свой комментарий");
        (*comment)["text"] = FixtureReplies::textOf(request.value("text", Json()));
        return Json{{"status", "success"}, {"result", {{"comment_id", id}, {"comment", *comment}}}};
    }
    if (method == "deleteAnimeComment") {
        if (!own) return failure("Можно удалить только свой комментарий");
        // The comment goes with every reply below it.
        const long long parent = numberOf(comment->value("parent", Json()));
        std::set<long long> gone{id};
        for (bool grew = true; grew;) {
            grew = false;
            for (const Json& c : comments_) {
                if (gone.count(numberOf(c.value("parent", Json()))) && gone.insert(numberOf(c["id"])).second) grew = true;
            }
        }
        std::erase_if(comments_, [&](const Json& c) { return gone.count(numberOf(c.value("id", Json()))) > 0; });
        if (Json* up = find(parent)) (*up)["children_count"] = std::max(0LL, numberOf((*up)["children_count"]) - 1);
        return Json{{"status", "success"}, {"result", {{"comment_id", id}, {"deleted_count", (long long)gone.size()}}}};
    }
    if (method == "rateAnimeComment") {
        if (own) return failure("Нельзя оценивать свой комментарий");
        const long long vote = FixtureReplies::textOf(request.value("vote", Json())) == "-1" ? -1 : 1;
        const long long rating = numberOf(comment->value("rating", Json())) + vote;
        const long long votes = numberOf(comment->value("vote_num", Json())) + 1;
        const long long likes = (votes + rating) / 2;
        (*comment)["rating"] = rating;
        (*comment)["vote_num"] = votes;
        Json result{{"comment_id", id}, {"post_id", numberOf(request.value("post_id", Json()))},
                    {"rating", rating}, {"vote_num", votes}, {"likes_count", likes},
                    {"dislikes_count", votes - likes}, {"user_vote", vote}};
        if (noRating_) result.erase("rating");
        return Json{{"status", "success"}, {"result", result}};
    }
    // reportAnimeComment
    if (FixtureReplies::textOf(request.value("reason", Json())).empty()) return failure("Укажите причину");
    return Json{{"status", "success"}, {"result", Json::object()}};
}

}  // namespace standin
