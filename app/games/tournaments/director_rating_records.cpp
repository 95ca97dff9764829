#include "director_rating_records.h"

#include "tournament_readers.h"
#include "tournament_records.h"

#include <QRegularExpression>

#include <algorithm>

namespace quorvinel {

using tournament::integer;
using tournament::pick;
using tournament::textAt;

namespace {

const Json* nonEmptyObjectOrNull(const Json& value) { return value.is_object() && !value.empty() ? &value : nullptr; }

DirectorAnalytics readAnalytics(const Json& map) {
    DirectorAnalytics a;
    a.indexingPending = integer(map, {"indexing_pending", "indexingPending"});
    if (const Json& available = pick(map, {"analytics_available", "analyticsAvailable"}); !available.is_null()) {
        a.analyticsAvailable = readTournamentFlag(available);
    } else {
        a.analyticsAvailable = !readTournamentFlag(pick(map, {"analytics_unavailable", "analyticsUnavailable"}));
    }
    // As it comes, not trimmed.
    if (const Json& status = pick(map, {"analytics_status", "analyticsStatus"}); !status.is_null()) {
        a.analyticsStatus = jsonTextForm(status);
    }
    a.analyticsDiagnostics = parseDirectorDiagnostics(pick(map, {"analytics_diagnostics", "analyticsDiagnostics"}));
    return a;
}

// The next offset and whether more follow, from the payload's paging keys.
std::pair<qint64, bool> paging(const Json& map, qint64 count) {
    const qint64 offset = integer(map, {"offset"});
    qint64 next = integer(map, {"next_offset", "nextOffset"});
    if (next < 1) next = offset + count;
    const qint64 total = integer(map, {"total"});
    const bool more = readTournamentFlag(pick(map, {"has_more", "hasMore"})) || (total >= 1 && offset + count < total);
    return {next, more};
}

}  // namespace

const Json& unwrapDirectorPayload(const Json& reply) {
    if (const Json* result = nonEmptyObjectOrNull(jsonValueAt(reply, "result"))) return *result;
    if (const Json* data = nonEmptyObjectOrNull(jsonValueAt(reply, "data"))) return *data;
    return reply;
}

QList<qint64> parseDirectorYears(const Json& value) {
    QList<qint64> years;
    const auto add = [&](qint64 year) {
        if (year > 0 && !years.contains(year)) years.append(year);
    };
    if (value.is_array()) {
        for (const Json& item : value) add(toIntOrZero(item.is_object() ? jsonValueAt(item, "year") : item));
    } else if (value.is_string()) {
        static const QRegularExpression separators(QStringLiteral("[,;|\\s]+"));
        for (const QString& piece : QString::fromStdString(value.get_ref<const std::string&>()).split(separators)) {
            add(toIntOrZero(Json(piece.toStdString())));
        }
    } else {
        add(toIntOrZero(value));
    }
    std::sort(years.begin(), years.end(), std::greater<>());
    return years;
}

DirectorDiagnostics::DirectorDiagnostics(QList<Entry> entries)
    : entries_(std::make_shared<const QList<Entry>>(std::move(entries))) {}

const QList<DirectorDiagnostics::Entry>& DirectorDiagnostics::entries() const {
    static const QList<Entry> none;
    return entries_ ? *entries_ : none;
}

qint64 DirectorDiagnostics::value(const QString& key) const {
    for (const Entry& entry : entries()) {
        if (entry.first == key) return entry.second;
    }
    return 0;
}

DirectorDiagnostics parseDirectorDiagnostics(const Json& value) {
    const Json& map = asJsonObject(value);
    QList<DirectorDiagnostics::Entry> entries;
    for (const auto& [key, entry] : map.items()) entries.append({QString::fromStdString(key), toIntOrZero(entry)});
    return DirectorDiagnostics(std::move(entries));
}

DirectorRatingRow DirectorRatingRow::fromJson(const Json& map) {
    DirectorRatingRow r;
    r.directorKey = textAt(map, {"director_key", "directorKey", "key", "id"});
    r.name = textAt(map, {"name", "director_name", "directorName"});
    r.rankPosition = integer(map, {"rank_position", "rankPosition", "position", "rank"});
    r.animeCount = integer(map, {"anime_count", "animeCount", "titles_count"});
    r.bestCount = integer(map, {"best_count", "bestCount"});
    r.worstCount = integer(map, {"worst_count", "worstCount"});
    r.bestRank = integer(map, {"best_rank", "bestRank", "top_rank"});
    r.totalVotes = integer(map, {"total_votes", "totalVotes", "votes_count"});
    r.cover = textAt(map, {"cover", "image", "poster"});
    if (r.cover.isEmpty()) {
        const QList<TournamentEntryRef> preview = parseJsonObjectList<TournamentEntryRef>(
            pick(map, {"anime_preview", "animePreview", "preview", "top_anime"}), TournamentEntryRef::fromJson);
        if (!preview.isEmpty()) r.cover = preview.first().image;
    }
    return r;
}

DirectorRatingPage DirectorRatingPage::fromJson(const Json& reply) {
    const Json& map = unwrapDirectorPayload(reply);
    DirectorRatingPage p;
    p.rows = parseJsonObjectList<DirectorRatingRow>(pick(map, {"directors", "items"}), DirectorRatingRow::fromJson);
    p.availableYears = parseDirectorYears(pick(map, {"available_years", "years"}));
    std::tie(p.nextOffset, p.hasMore) = paging(map, p.rows.size());
    p.analytics = readAnalytics(map);
    return p;
}

DirectorTournamentResult DirectorTournamentResult::fromJson(const Json& map) {
    DirectorTournamentResult r;
    r.sourcePostId = integer(map, {"source_post_id", "sourcePostId", "post_id"});
    r.title = textAt(map, {"title", "anime_title", "entry_title"});
    r.image = textAt(map, {"image", "poster", "cover", "entry_image"});
    r.tournamentId = integer(map, {"tournament_id", "tournamentId"});
    r.tournamentTitle = textAt(map, {"tournament_title", "tournamentTitle"});
    r.mode = textAt(map, {"mode"}).toLower() == u"worst" ? QStringLiteral("worst") : QStringLiteral("best");
    r.yearFrom = integer(map, {"year_from", "yearFrom"});
    r.yearTo = integer(map, {"year_to", "yearTo"});
    r.year = integer(map, {"year"});
    if (r.year < 1) r.year = r.yearFrom >= 1 ? r.yearFrom : r.yearTo;
    r.place = integer(map, {"rank_pos", "rankPos", "place"});
    r.score = integer(map, {"score"});
    r.wins = integer(map, {"wins"});
    r.losses = integer(map, {"losses"});
    r.draws = integer(map, {"draws"});
    r.votesFor = integer(map, {"votes_for", "votesFor"});
    r.votesAgainst = integer(map, {"votes_against", "votesAgainst"});
    return r;
}

QString DirectorTournamentResult::yearsLabel() const { return tournamentYearsText(yearFrom, yearTo, year); }

DirectorRatingDetails DirectorRatingDetails::fromJson(const Json& reply) {
    const Json& map = unwrapDirectorPayload(reply);
    const Json& director = asJsonObject(pick(map, {"director"}));
    const Json& counts = asJsonObject(pick(map, {"tab_counts", "tabCounts", "counts"}));
    DirectorRatingDetails d;
    d.name = readJsonString(pick(director, {"name", "director_name"}));
    if (jsonValueAt(director, "name").is_null() && jsonValueAt(director, "director_name").is_null()) {
        d.name = textAt(map, {"director_name", "directorName"});
    }
    d.items = parseJsonObjectList<DirectorTournamentResult>(pick(map, {"items", "anime", "results"}),
                                                            DirectorTournamentResult::fromJson);
    d.bestCount = toIntOrZero(jsonValueAt(counts, "best").is_null() ? jsonValueAt(map, "best_count")
                                                                     : jsonValueAt(counts, "best"));
    d.worstCount = toIntOrZero(jsonValueAt(counts, "worst").is_null() ? jsonValueAt(map, "worst_count")
                                                                       : jsonValueAt(counts, "worst"));
    d.availableYears = parseDirectorYears(pick(map, {"available_years", "years"}));
    std::tie(d.nextOffset, d.hasMore) = paging(map, d.items.size());
    d.analytics = readAnalytics(map);
    return d;
}

}  // namespace quorvinel
