#include "tournament_list_replies.h"

#include <QDir>

namespace standin {

namespace {

long long tournamentNumberOf(const Json& value) {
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

// The landing's further tournaments open too: their record with the current
// round and no pairs or comments yet.
static std::optional<Json> landingDetails(const Json& request, const QDir& folder) {
    const long long id = tournamentNumberOf(request.value("tournament_id", Json(0)));
    const Json more = FixtureReplies::readJsonFile(folder.filePath(QStringLiteral("tournaments/landing.json")));
    const Json list = FixtureReplies::readJsonFile(folder.filePath(QStringLiteral("getAnimeTournaments.json")));
    const long long serverTime = list.is_object() && list.contains("result")
                                     ? tournamentNumberOf(list["result"].value("server_time", Json(0)))
                                     : 0;
    if (!more.is_object()) return std::nullopt;
    for (const Json& t : more.value("tournaments", Json::array())) {
        if (!t.is_object() || tournamentNumberOf(t.value("id", Json(0))) != id) continue;
        const long long round = tournamentNumberOf(t.value("current_round", Json(0)));
        Json rounds = Json::array();
        if (round > 0)
            rounds.push_back(Json{{"round_no", round},
                                  {"status", FixtureReplies::textOf(t.value("status", Json()))},
                                  {"ends_at", tournamentNumberOf(t.value("current_round_ends_at", Json(0)))}});
        return Json{{"status", "success"},
                    {"result",
                     {{"tournament", t},
                      {"entries", Json::array()},
                      {"results", Json::array()},
                      {"rounds", rounds},
                      {"selected_round_no", round},
                      {"matches", Json::array()},
                      {"comments", Json::array()},
                      {"comment_round_no", round},
                      {"comment_threads_supported", true},
                      {"server_time", serverTime}}}};
    }
    return std::nullopt;
}

// A director's results of the asked vote mode only, as the server gives them;
// the tab counts stay those of both modes. "year" keeps the results whose
// tournament spans it.
static std::optional<Json> directorResults(const Json& request, const QDir& folder) {
    Json reply = FixtureReplies::readJsonFile(folder.filePath(QStringLiteral("getAnimeTournamentDirector.json")));
    if (!reply.is_object() || !reply.contains("result") || !reply["result"].is_object()) return std::nullopt;
    const QString mode =
        QString::fromStdString(FixtureReplies::textOf(request.value("mode", Json("best")))).trimmed().toLower();
    const long long year = tournamentNumberOf(request.value("year", Json(0)));
    Json kept = Json::array();
    for (const Json& item : reply["result"].value("items", Json::array())) {
        if (!item.is_object()) continue;
        const QString itemMode =
            QString::fromStdString(FixtureReplies::textOf(item.value("mode", Json("best")))).trimmed().toLower();
        if (itemMode != (mode == u"worst" ? u"worst" : u"best")) continue;
        if (year > 0) {
            const long long from = tournamentNumberOf(item.value("year_from", Json(0)));
            const long long to = tournamentNumberOf(item.value("year_to", Json(0)));
            if ((from > 0 && year < from) || (to > 0 && year > to)) continue;
        }
        kept.push_back(item);
    }
    reply["result"]["total"] = static_cast<long long>(kept.size());
    reply["result"]["items"] = std::move(kept);
    return reply;
}

std::optional<Json> tournamentListReplyFor(const Json& request, const QSet<QString>& switches,
                                           const QString& fixturesFolder) {
    if (!switches.isEmpty() || !request.is_object()) return std::nullopt;
    const QDir folder(fixturesFolder);
    const std::string method = FixtureReplies::textOf(request.value("method", Json()));
    if (method == "getAnimeTournament") return landingDetails(request, folder);
    if (method == "getAnimeTournamentDirector") return directorResults(request, folder);
    if (method != "getAnimeTournaments") return std::nullopt;
    Json reply = FixtureReplies::readJsonFile(folder.filePath(QStringLiteral("getAnimeTournaments.json")));
    if (!reply.is_object() || !reply.contains("result") || !reply["result"].is_object()) return std::nullopt;
    Json all = reply["result"].value("tournaments", Json::array());
    const Json more = FixtureReplies::readJsonFile(folder.filePath(QStringLiteral("tournaments/landing.json")));
    if (more.is_object())
        for (const Json& t : more.value("tournaments", Json::array())) all.push_back(t);

    const std::string status = FixtureReplies::textOf(request.value("status", Json("active")));
    const std::string entity = FixtureReplies::textOf(request.value("entity_type", Json("")));
    const long long year = tournamentNumberOf(request.value("year", Json(0)));
    Json kept = Json::array();
    for (const Json& t : all) {
        if (!t.is_object()) continue;
        if (!statusMatches(status, FixtureReplies::textOf(t.value("status", Json())))) continue;
        if (!entity.empty() && FixtureReplies::textOf(t.value("entity_type", Json("anime"))) != entity) continue;
        if (year > 0) {
            const long long from = tournamentNumberOf(t.value("year_from", Json(0)));
            const long long to = tournamentNumberOf(t.value("year_to", Json(0)));
            if ((from > 0 && year < from) || (to > 0 && year > to)) continue;
        }
        kept.push_back(t);
    }
    reply["result"]["tournaments"] = std::move(kept);
    return reply;
}

}  // namespace standin
