#include "title_replies.h"

#include "demo_titles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace standin {
namespace {

// The id a "where" names, read the way the client's offline cache reads it.
std::optional<qint64> whereId(const Json& where) {
    static const QRegularExpression idPattern(QStringLiteral(R"((?:^|[^a-z0-9_])(?:id|post_id|news_id)\s*=\s*(\d+))"),
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList texts;
    if (where.is_array()) {
        for (const Json& item : where) texts << QString::fromStdString(FixtureReplies::textOf(item));
    } else if (!where.is_null()) {
        texts << QString::fromStdString(FixtureReplies::textOf(where));
    }
    for (const QString& text : texts) {
        const QRegularExpressionMatch m = idPattern.match(text.trimmed());
        if (!m.hasMatch()) continue;
        bool ok = false;
        const qint64 id = m.captured(1).toLongLong(&ok);
        if (ok && id >= 1) return id;
    }
    return std::nullopt;
}

Json readPostsFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Json::object();
    Json parsed = Json::parse(file.readAll().toStdString(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("posts") || !parsed["posts"].is_object()) {
        return Json::object();
    }
    return parsed["posts"];
}

// getPostList.json's posts, then those of every file in title_posts/ (one
// file per feature that needs titles of its own), then the catalogue's
// titles; an id seen first wins.
Json readPosts(const QString& folder) {
    Json posts = readPostsFile(QDir(folder).filePath(QStringLiteral("getPostList.json")));
    const QDir more(QDir(folder).filePath(QStringLiteral("title_posts")));
    for (const QString& name : more.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        const Json found = readPostsFile(more.filePath(name));
        for (const auto& [id, post] : found.items()) {
            if (!posts.contains(id)) posts[id] = post;
        }
    }
    // Then the catalogue's titles, as the catalogue answers them.
    for (const Json& title : DemoTitles(folder).titles()) {
        const std::string id = FixtureReplies::textOf(title.value("id", Json()));
        if (!id.empty() && !posts.contains(id)) posts[id] = title;
    }
    return posts;
}

// The site's news (category 7) of title_posts/site_news.json, newest first;
// "query" finds a text in the title or the bodies, any letter case.
Json newsListReply(const Json& request, const QString& folder) {
    const Json posts = readPostsFile(QDir(folder).filePath(QStringLiteral("title_posts/site_news.json")));
    const QString query = QString::fromStdString(FixtureReplies::textOf(request.value("query", Json()))).trimmed();
    std::vector<Json> found;
    for (const auto& [id, post] : posts.items()) {
        if (!query.isEmpty()) {
            const QString text = QString::fromStdString(FixtureReplies::textOf(post.value("title", Json())) + ' ' +
                                                        FixtureReplies::textOf(post.value("full_story", Json())) + ' ' +
                                                        FixtureReplies::textOf(post.value("short_story", Json())));
            if (!text.contains(query, Qt::CaseInsensitive)) continue;
        }
        found.push_back(post);
    }
    std::stable_sort(found.begin(), found.end(), [](const Json& a, const Json& b) {
        return FixtureReplies::textOf(a.value("date", Json())) > FixtureReplies::textOf(b.value("date", Json()));
    });
    auto number = [&](const char* key, long long fallback) {
        const Json& v = request.contains(key) ? request[key] : Json();
        if (v.is_number_integer()) return std::max(0LL, v.get<long long>());
        bool ok = false;
        const long long n = QString::fromStdString(FixtureReplies::textOf(v)).toLongLong(&ok);
        return ok ? std::max(0LL, n) : fallback;
    };
    const long long start = number("start", 0);
    const long long limit = number("limit", 12);
    Json page = Json::array();
    for (long long i = start; i < (long long)found.size() && i < start + limit; ++i) page.push_back(found[size_t(i)]);
    return Json{{"status", "success"}, {"result", page}};
}

}  // namespace

std::optional<Json> titleReplyFor(const Json& request, const QString& folder, const QSet<QString>& switches) {
    const std::string method = FixtureReplies::textOf(request.value("method", Json()));
    if (method == "checkListElement" && switches.contains(QStringLiteral("list-type-text"))) {
        return Json{{"status", "success"}, {"result", {{"list_type", "abc"}}}};
    }
    if (method == "getPostList" && !request.contains("where") &&
        FixtureReplies::textOf(request.value("category", Json())) == "7") {
        return newsListReply(request, folder);
    }
    if (method != "getPostList" || !request.contains("where")) return std::nullopt;
    if (switches.contains(QStringLiteral("unknown-column")) && request.contains("fields")) {
        return Json{{"status", "error"}, {"message", "SQLSTATE[42S22]: Unknown column 'news_read' in 'field list'"}};
    }
    const std::optional<qint64> id = whereId(request["where"]);
    const Json posts = readPosts(folder);
    Json result = Json::array();
    if (id && posts.is_object() && posts.contains(std::to_string(*id))) result.push_back(posts[std::to_string(*id)]);
    return Json{{"status", "success"}, {"result", result}};
}

}  // namespace standin
