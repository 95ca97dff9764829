#include "catalog_replies.h"

#include "demo_titles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>

namespace standin {
namespace {

std::set<long long> idsOf(const Json& value) {
    std::set<long long> ids;
    if (value.is_array()) {
        for (const Json& id : value) {
            if (id.is_number_integer()) ids.insert(id.get<long long>());
        }
        return ids;
    }
    for (const QString& part : QString::fromStdString(FixtureReplies::textOf(value)).split(u',')) {
        bool ok = false;
        const long long id = part.trimmed().toLongLong(&ok);
        if (ok) ids.insert(id);
    }
    return ids;
}

bool meets(const std::set<long long>& have, const std::set<long long>& wanted) {
    return std::any_of(wanted.begin(), wanted.end(), [&](long long id) { return have.count(id) > 0; });
}

long long intOr(const Json& request, const char* key, long long fallback) {
    const Json value = request.is_object() && request.contains(key) ? request[key] : Json();
    if (value.is_number()) return (long long)value.get<double>();
    bool ok = false;
    const long long number = QString::fromStdString(FixtureReplies::textOf(value)).trimmed().toLongLong(&ok);
    return ok ? number : fallback;
}

std::string textOr(const Json& request, const char* key, const std::string& fallback) {
    const std::string text = request.is_object() && request.contains(key) ? FixtureReplies::textOf(request[key]) : "";
    return text.empty() ? fallback : text;
}

double numberOr(const Json& request, const char* key, double fallback) {
    const Json value = request.contains(key) ? request[key] : Json();
    if (value.is_number()) return value.get<double>();
    bool ok = false;
    const double number = QString::fromStdString(FixtureReplies::textOf(value)).toDouble(&ok);
    return ok ? number : fallback;
}

// The titles that pass the request's filters, in its sort order.
std::vector<Json> matching(const Json& titles, const Json& request, std::set<long long> categories) {
    if (intOr(request, "include_china_on_home", 0) == 1 && categories.count(4)) categories.insert(277);
    const std::set<long long> excluded = idsOf(request.value("exclude_category_ids", Json()));
    const std::set<long long> genres = idsOf(request.value("genre_category_ids", Json()));
    const std::set<long long> themes = idsOf(request.value("theme_category_ids", Json()));
    const QString query = QString::fromStdString(FixtureReplies::textOf(request.value("query", Json()))).trimmed();
    std::vector<Json> found;
    for (const Json& title : titles) {
        const std::set<long long> have = idsOf(title.value("category", Json()));
        if (!categories.empty() && !meets(have, categories)) continue;
        if (meets(have, excluded)) continue;
        if (!genres.empty() && !meets(have, genres)) continue;
        if (!themes.empty() && !meets(have, themes)) continue;
        const double year = numberOr(title, "year", 0), rating = numberOr(title, "rating", 0);
        if (year < numberOr(request, "year_from", -1e9) || year > numberOr(request, "year_to", 1e9)) continue;
        if (rating < numberOr(request, "rating_from", -1e9) || rating > numberOr(request, "rating_to", 1e9)) continue;
        if (!query.isEmpty() &&
            !QString::fromStdString(textOr(title, "title", "")).contains(query, Qt::CaseInsensitive)) {
            continue;
        }
        found.push_back(title);
    }
    const std::string sort = textOr(request, "sort", "date");
    const bool ascending = textOr(request, "order", "DESC") == "ASC";
    std::stable_sort(found.begin(), found.end(), [&](const Json& a, const Json& b) {
        const std::string key = sort == "date" || a.contains(sort) ? sort : "id";
        const Json x = a.value(key, Json()), y = b.value(key, Json());
        return ascending ? x < y : y < x;
    });
    return found;
}

// A file's bytes; empty while it is missing.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The filled-out titles of a list file. Every catalogue page and search
// asks for them, and the in-process stand-in answers on the client's own
// interface thread: the titles are parsed and filled out again only when
// the bytes of the list or of the category names differ from the last
// time (a file's time stamp may not move between two quick writes).
std::shared_ptr<const Json> filledOutTitles(const QString& folder, const QString& listPath) {
    const QString categoriesPath = QDir(folder).filePath(QStringLiteral("getCategoryList.json"));
    const QByteArray stamp = fileBytes(listPath) + '\0' + fileBytes(categoriesPath);
    struct Kept {
        QByteArray stamp;
        std::shared_ptr<const Json> titles;
    };
    static std::mutex mutex;
    static QHash<QString, Kept> kept;
    const QString key = folder + QChar(0x1F) + listPath;
    {
        const std::lock_guard lock(mutex);
        const auto it = kept.constFind(key);
        if (it != kept.cend() && it->stamp == stamp) return it->titles;
    }
    const Json list = FixtureReplies::readJsonFile(listPath);
    auto titles = std::make_shared<Json>(Json::array());
    if (list.is_object() && list.contains("titles") && list["titles"].is_array()) {
        const DemoTitles demo(folder);
        for (const Json& title : list["titles"]) titles->push_back(demo.filledOut(title));
    }
    const std::lock_guard lock(mutex);
    kept.insert(key, Kept{stamp, titles});
    return titles;
}

}  // namespace

std::optional<Json> catalogReplyFor(const Json& request, const QString& folder, const QSet<QString>& switches) {
    const std::string method = FixtureReplies::textOf(request.value("method", Json()));
    if (method != "searchAnimeCatalog" && method != "searchAnimeGroupedCatalog") return std::nullopt;
    const Json fixture = FixtureReplies::readJsonFile(QDir(folder).filePath(QString::fromStdString(method) + ".json"));
    if (!fixture.is_object() || !fixture.contains("catalog")) return std::nullopt;
    // The list's file name stays inside fixtures/catalog/.
    const QString name = QFileInfo(QString::fromStdString(FixtureReplies::textOf(fixture["catalog"]))).fileName();
    const std::shared_ptr<const Json> kept = filledOutTitles(folder, QDir(folder).filePath("catalog/" + name));
    const Json& titles = *kept;

    if (method == "searchAnimeCatalog") {
        std::vector<Json> found = matching(titles, request, idsOf(request.value("category", Json())));
        const long long start = switches.contains("ignore-start") ? 0 : std::max(0LL, intOr(request, "start", 0));
        const long long limit = std::max(0LL, intOr(request, "limit", 20));
        Json page = Json::array();
        for (long long i = start; i < (long long)found.size() && i < start + limit; ++i) {
            page.push_back(found[size_t(i)]);
            if (switches.contains("repeat-ids")) page.push_back(found[size_t(i)]);
        }
        return Json{{"status", "success"}, {"result", page}};
    }
    const long long limit = std::max(1LL, intOr(request, "limit_per_section", 12));
    const std::pair<long long, const char*> sections[] = {
        {6, "Онгоинги"}, {17, "Сериалы"}, {10, "Овы"}, {9, "Фильмы"}, {338, "Предпоказ"}, {277, "Китай"}};
    Json result = Json::array();
    for (const auto& [category, label] : sections) {
        const std::vector<Json> found = matching(titles, request, {category});
        Json items = Json::array();
        for (size_t i = 0; i < found.size() && (long long)i < limit; ++i) items.push_back(found[i]);
        result.push_back(Json{{"key", "category_" + std::to_string(category)},
                              {"label", label},
                              {"category_id", category},
                              {"has_more", (long long)found.size() > limit ? 1 : 0},
                              {"items", items}});
    }
    return Json{{"status", "success"}, {"result", result}};
}

}  // namespace standin
