#include "tournament_list_replies.h"

#include <QDir>

namespace standin {

namespace {

long long listNumberOf(const Json& value) {
    if (value.is_number_integer()) return value.get<long long>();
    bool ok = false;
    const long long n = QString::fromStdString(FixtureReplies::textOf(value)).trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

bool statusMatches(const std::string& filter, const std::string& status) {
    if (filter == "all" || filter.empty()) return true;
    if (filter == "active") return status == "active" || status == "paused";
    return status == filter;
}

}  // namespace

std::optional<Json> tournamentListReplyFor(const Json& request, const QSet<QString>& switches,
                                           const QString& fixturesFolder) {
    if (!switches.isEmpty() || !request.is_object() ||
        FixtureReplies::textOf(request.value("method", Json())) != "getAnimeTournaments")
        return std::nullopt;
    const QDir folder(fixturesFolder);
    Json reply = FixtureReplies::readJsonFile(folder.filePath(QStringLiteral("getAnimeTournaments.json")));
    if (!reply.is_object() || !reply.contains("result") || !reply["result"].is_object()) return std::nullopt;
    Json all = reply["result"].value("tournaments", Json::array());
    const Json more = FixtureReplies::readJsonFile(folder.filePath(QStringLiteral("tournaments/landing.json")));
    if (more.is_object())
        for (const Json& t : more.value("tournaments", Json::array())) all.push_back(t);

    const std::string status = FixtureReplies::textOf(request.value("status", Json("active")));
    const std::string entity = FixtureReplies::textOf(request.value("entity_type", Json("")));
    const long long year = listNumberOf(request.value("year", Json(0)));
    Json kept = Json::array();
    for (const Json& t : all) {
        if (!t.is_object()) continue;
        if (!statusMatches(status, FixtureReplies::textOf(t.value("status", Json())))) continue;
        if (!entity.empty() && FixtureReplies::textOf(t.value("entity_type", Json("anime"))) != entity) continue;
        if (year > 0) {
            const long long from = listNumberOf(t.value("year_from", Json(0)));
            const long long to = listNumberOf(t.value("year_to", Json(0)));
            if ((from > 0 && year < from) || (to > 0 && year > to)) continue;
        }
        kept.push_back(t);
    }
    reply["result"]["tournaments"] = std::move(kept);
    return reply;
}

}  // namespace standin
