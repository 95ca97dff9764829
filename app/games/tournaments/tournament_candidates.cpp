#include "tournament_candidates.h"

#include "tournament_readers.h"

#include "core/values/ecma_regex.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace quorvinel {

using tournament::integer;
using tournament::pick;
using tournament::textAt;

namespace {

void collectTexts(const Json& value, int depth, QList<QString>& out, QSet<QString>& seen) {
    if (value.is_null() || depth > tournament::kMaxListDepth) return;
    if (value.is_array() || value.is_object()) {
        for (const Json& item : value) collectTexts(item, depth + 1, out, seen);
        return;
    }
    static const QRegularExpression separators(QStringLiteral("[;|\\n\\r•]+"));
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    for (QString item : readJsonString(value).split(separators)) {
        item = item.replace(tag, QStringLiteral(" ")).replace(spaces, QStringLiteral(" ")).trimmed();
        if (item.isEmpty()) continue;
        const QString folded = item.toLower();
        if (seen.contains(folded)) continue;
        seen.insert(folded);
        out.append(item);
    }
}

void collectInts(const Json& value, std::initializer_list<std::string_view> keys, int depth, QList<qint64>& out) {
    if (value.is_null() || depth > tournament::kMaxListDepth) return;
    const auto add = [&](qint64 number) {
        if (number > 0 && !out.contains(number)) out.append(number);
    };
    if (value.is_array()) {
        for (const Json& item : value) collectInts(item, keys, depth + 1, out);
        return;
    }
    if (value.is_object()) {
        bool any = false;
        for (std::string_view key : keys) {
            const auto it = value.find(std::string(key));
            if (it == value.end()) continue;
            any = true;
            collectInts(*it, keys, depth + 1, out);
        }
        if (any) return;
        for (const auto& [key, entry] : value.items()) {
            const qint64 number = toIntOrZero(entry);
            add(number >= 1 ? number : toIntOrZero(Json(key)));
        }
        return;
    }
    if (value.is_string()) {
        static const QRegularExpression digits(QStringLiteral("\\d+"));
        const QString textValue = QString::fromStdString(value.get_ref<const std::string&>());
        for (const QRegularExpressionMatch& match : digits.globalMatch(textValue)) {
            add(match.captured().toLongLong());  // beyond 64 bits: 0, skipped
        }
        return;
    }
    add(toIntOrZero(value));
}

// A non-empty object, or none.
const Json* nonEmptyObject(const Json& value) { return value.is_object() && !value.empty() ? &value : nullptr; }

}  // namespace

QList<QString> readDistinctTextList(const Json& value) {
    QList<QString> out;
    QSet<QString> seen;
    collectTexts(value, 0, out, seen);
    return out;
}

QList<qint64> readPositiveIntList(const Json& value, std::initializer_list<std::string_view> objectKeys) {
    QList<qint64> out;
    collectInts(value, objectKeys, 0, out);
    return out;
}

TournamentSourcePost TournamentSourcePost::fromJson(const Json& map) {
    TournamentSourcePost p;
    p.postId = integer(map, {"post_id", "postId", "id"});
    p.title = textAt(map, {"title", "anime_title", "name"});
    p.year = integer(map, {"year"});
    return p;
}

TournamentEntityKeyMatch TournamentEntityKeyMatch::fromJson(const Json& map) { return {textAt(map, {"query", "name"})}; }

TournamentCandidate TournamentCandidate::fromJson(const Json& map) {
    TournamentCandidate c;
    const Json& meta = asJsonObject(pick(map, {"meta", "metadata", "candidate_meta"}));
    // The first non-null of keys of the candidate, then of its meta.
    const auto across = [&](std::initializer_list<std::string_view> own,
                            std::initializer_list<std::string_view> inMeta) -> const Json& {
        if (const Json& value = pick(map, own); !value.is_null()) return value;
        return pick(meta, inMeta);
    };
    c.entityKey = textAt(map, {"entity_key", "entityKey", "candidate_key", "key"});
    c.title = textAt(map, {"title", "name", "character_name"});
    c.image = textAt(map, {"image", "avatar", "image_url", "cover", "poster"});
    c.sourceTitles = readDistinctTextList(across({"source_titles", "sourceTitles", "anime_titles"},
                                                 {"source_titles", "titles", "anime_titles"}));
    c.subtitle = textAt(map, {"subtitle", "description", "anime_title"});
    if (c.subtitle.isEmpty() && !c.sourceTitles.isEmpty()) {
        c.subtitle = QStringLiteral("Аниме: ") + QStringList(c.sourceTitles.mid(0, 3)).join(QStringLiteral(" • "));
    }
    c.sourcePostIds = readPositiveIntList(
        across({"source_post_ids", "sourcePostIds", "post_ids"}, {"source_post_ids", "post_ids"}),
        {"post_id", "postId", "id"});
    const qint64 primary = toIntOrZero(across({"source_post_id", "sourcePostId", "post_id"}, {"source_post_id", "post_id"}));
    if (primary > 0 && !c.sourcePostIds.contains(primary)) c.sourcePostIds.prepend(primary);
    c.sourcePosts = parseJsonObjectList<TournamentSourcePost>(
        across({"source_posts", "sourcePosts", "anime_posts"}, {"source_posts", "anime_posts"}),
        TournamentSourcePost::fromJson);
    c.years = readPositiveIntList(across({"years", "available_years"}, {"years", "available_years"}),
                                  {"year", "value", "id"});
    for (const Json* value : {&jsonValueAt(map, "year"), &jsonValueAt(map, "year_from"), &jsonValueAt(map, "yearFrom"),
                              &jsonValueAt(map, "year_to"), &jsonValueAt(map, "yearTo"), &jsonValueAt(meta, "year"),
                              &jsonValueAt(meta, "year_from"), &jsonValueAt(meta, "year_to")}) {
        const qint64 year = toIntOrZero(*value);
        if (year > 0 && !c.years.contains(year)) c.years.append(year);
    }
    std::sort(c.years.begin(), c.years.end(), std::greater<>());
    c.homonymCount = std::clamp<qint64>(toIntOrZero(across({"homonym_count", "homonymCount"}, {"homonym_count"})), 1,
                                        qint64(1) << 30);
    return c;
}

TournamentCandidatesPage TournamentCandidatesPage::fromJson(const Json& reply) {
    const Json* payload = nonEmptyObject(jsonValueAt(reply, "result"));
    if (!payload) payload = nonEmptyObject(jsonValueAt(reply, "data"));
    const Json& map = payload ? *payload : reply;

    TournamentCandidatesPage p;
    for (const TournamentCandidate& candidate : parseJsonObjectList<TournamentCandidate>(
             pick(map, {"candidates", "items", "entries"}), TournamentCandidate::fromJson)) {
        if (!candidate.entityKey.isEmpty() && !candidate.title.isEmpty()) p.candidates.append(candidate);
    }
    const qint64 kept = p.candidates.size();
    const qint64 offset = integer(map, {"offset", "page_offset"});
    p.total = integer(map, {"total", "candidates_total", "total_candidates", "count"});
    if (p.total < 1) p.total = kept;
    p.maxSelected = integer(map, {"max_select", "maxSelect", "selection_limit", "max_selected", "candidate_limit"});
    if (p.maxSelected < 1) p.maxSelected = 512;
    // A server that says whether more follow decides, even with a null.
    if (map.is_object() && (map.contains("has_more") || map.contains("hasMore") || map.contains("more"))) {
        p.hasMore = readTournamentFlag(pick(map, {"has_more", "hasMore", "more"}));
    } else {
        p.hasMore = offset + kept < p.total;
    }
    p.nextOffset = integer(map, {"next_offset", "nextOffset"});
    if (p.nextOffset < 1) p.nextOffset = offset + kept;
    p.requestedNames = readDistinctTextList(pick(map, {"requested_names", "requestedNames"}));
    p.matchedNames = readDistinctTextList(pick(map, {"matched_names", "matchedNames"}));
    p.unmatchedNames = readDistinctTextList(pick(map, {"unmatched_names", "unmatchedNames"}));
    p.matchedEntityKeys = readDistinctTextList(pick(map, {"matched_entity_keys", "matchedEntityKeys"}));
    p.ambiguousNames = parseJsonObjectList<TournamentEntityKeyMatch>(pick(map, {"ambiguous_names", "ambiguousNames"}),
                                                                     TournamentEntityKeyMatch::fromJson);
    return p;
}

}  // namespace quorvinel
