#include "tournament_create_replies.h"

#include "room_replies.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace standin {

namespace {

const char* const kGivenNames[] = {"Аска", "Мира", "Кай", "Юки", "Хару", "Сора", "Рин", "Акира",
                                   "Нао", "Широ", "Кира", "Мей", "Рю", "Айко", "Тайга", "Хикари",
                                   "Кента", "Нацу", "Юна", "Сэн", "Аой", "Рен", "Мичи", "Такео"};
const char* const kFamilyNames[] = {"Ямада", "Курода", "Сато", "Мори", "Ходзё", "Таками"};
const char* const kSeasonFamilyName = "Хошино";

Json error(const std::string& message) { return Json{{"status", "error"}, {"message", message}}; }

long long nowSeconds() { return QDateTime::currentSecsSinceEpoch(); }

QString folded(const std::string& text) { return QString::fromStdString(text).trimmed().toLower(); }

// A names list as the client sends it: split at "|", ";" and line breaks.
std::vector<std::string> requestedNames(const std::string& text) {
    static const QRegularExpression separators(QStringLiteral("[|;\\r\\n]+"));
    std::vector<std::string> out;
    QStringList seen;
    for (const QString& raw : QString::fromStdString(text).split(separators, Qt::SkipEmptyParts)) {
        const QString name = raw.trimmed();
        if (name.isEmpty() || seen.contains(name.toLower())) continue;
        seen << name.toLower();
        out.push_back(name.toStdString());
    }
    return out;
}

// The ids of a list such as "4, 6;9": every run of digits.
QSet<long long> idsIn(const std::string& text) {
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    QSet<long long> ids;
    auto it = digits.globalMatch(QString::fromStdString(text));
    while (it.hasNext()) ids.insert(it.next().captured().toLongLong());
    return ids;
}

bool isCreator(long long userId) {
    for (const auto& account : WatchRoomStandIn::signInAccounts()) {
        if (account.id == userId) return account.group == 1 || account.group == 2;
    }
    return false;
}

}  // namespace

TournamentCreateStandIn::TournamentCreateStandIn(const FixtureReplies& fixtures) : fixtures_(fixtures) {
    const Json catalog =
        FixtureReplies::readJsonFile(QDir(fixtures_.folder()).filePath(QStringLiteral("catalog/titles.json")));
    if (catalog.is_object() && catalog.value("titles", Json()).is_array()) {
        for (const Json& title : catalog["titles"]) titles_.push_back(title);
    }
    // Three characters a title, every name once; a fifth without a picture.
    int n = 0;
    const int given = int(std::size(kGivenNames));
    for (const Json& title : titles_) {
        for (int k = 0; k < 3; ++k, ++n) {
            const long long id = 600 + n;
            const std::string name = std::string(kGivenNames[n % given]) + " " + kFamilyNames[(n / given) % 6];
            const long long postId = title.value("id", 0LL);
            const long long year = title.value("year", 0LL);
            Json character = {{"entity_key", "person:" + std::to_string(id)},
                              {"title", name},
                              {"image", n % 5 == 4 ? "" : "/uploads/fotos/avatar_" + std::to_string(101 + n % 27) + ".jpg"},
                              {"subtitle", "Персонаж"},
                              {"source_post_ids", Json::array({postId})},
                              {"source_titles", Json::array({title.value("title", "")})},
                              {"source_posts", Json::array({{{"post_id", postId}, {"title", title.value("title", "")}, {"year", year}}})},
                              {"years", Json::array({year})},
                              {"homonym_count", 1}};
            characters_.push_back(std::move(character));
        }
    }
    // Two namesakes of different titles.
    for (size_t t : {size_t(3), size_t(18)}) {
        if (t >= titles_.size()) continue;
        const Json& title = titles_[t];
        const long long id = 600 + n++;
        characters_.push_back({{"entity_key", "person:" + std::to_string(id)},
                               {"title", "Рэй"},
                               {"image", "/uploads/fotos/avatar_" + std::to_string(101 + t % 27) + ".jpg"},
                               {"subtitle", "Персонаж"},
                               {"source_post_ids", Json::array({title.value("id", 0LL)})},
                               {"source_titles", Json::array({title.value("title", "")})},
                               {"years", Json::array({title.value("year", 0LL)})},
                               {"homonym_count", 2}});
    }
    // This year's season: the creation form starts on the current year, and
    // the catalogue stops at 2025, so six titles come back with a new season
    // (their own year, the same pages) and three new characters each.
    const int seasonYear = std::max(QDate::currentDate().year(), 2026);
    const size_t seasonFrom = titles_.size();
    for (size_t t : {size_t(1), size_t(6), size_t(10), size_t(16), size_t(21), size_t(25)}) {
        if (t >= seasonFrom) continue;
        Json season = titles_[t];
        season["title"] = season.value("title", "") + " 2";
        season["year"] = seasonYear;
        titles_.push_back(std::move(season));
    }
    for (size_t t = seasonFrom, k = 0; t < titles_.size(); ++t) {
        const Json& title = titles_[t];
        for (int c = 0; c < 3; ++c, ++k) {
            const long long id = 600 + n++;
            const long long postId = title.value("id", 0LL);
            characters_.push_back(
                {{"entity_key", "person:" + std::to_string(id)},
                 {"title", std::string(kGivenNames[k % given]) + " " + kSeasonFamilyName},
                 {"image", "/uploads/fotos/avatar_" + std::to_string(101 + k % 27) + ".jpg"},
                 {"subtitle", "Персонаж"},
                 {"source_post_ids", Json::array({postId})},
                 {"source_titles", Json::array({title.value("title", "")})},
                 {"source_posts", Json::array({{{"post_id", postId}, {"title", title.value("title", "")}, {"year", seasonYear}}})},
                 {"years", Json::array({seasonYear})},
                 {"homonym_count", 1}});
        }
    }
}

TournamentCreateStandIn::TitleFilter::TitleFilter(const Json& request) {
    const auto text = [&](const char* key) { return FixtureReplies::textOf(request.value(key, Json())); };
    years = idsIn(text("years"));
    yearFrom = FixtureReplies::numberOf(request.value("year_from", Json()));
    yearTo = FixtureReplies::numberOf(request.value("year_to", Json()));
    if (years.isEmpty() && FixtureReplies::numberOf(request.value("year", Json())) > 0) {
        years.insert(FixtureReplies::numberOf(request.value("year", Json())));
    }
    included = idsIn(text("category_ids"));
    excluded = idsIn(text("exclude_category_ids"));
    genre = folded(text("genre_filter"));
}

bool TournamentCreateStandIn::TitleFilter::keeps(const Json& title, bool anyYear) const {
    const long long year = title.value("year", 0LL);
    if (!anyYear) {
        if (!years.isEmpty() && !years.contains(year)) return false;
        if (years.isEmpty() && yearFrom > 0 && year < yearFrom) return false;
        if (years.isEmpty() && yearTo > 0 && year > yearTo) return false;
    }
    const QSet<long long> categories = idsIn(FixtureReplies::textOf(title.value("category", Json())));
    if (!included.isEmpty() && !categories.intersects(included)) return false;
    if (categories.intersects(excluded)) return false;
    if (!genre.isEmpty() && !folded(FixtureReplies::textOf(title.value("xfields", Json()))).contains(genre) &&
        !folded(FixtureReplies::textOf(title.value("title", Json()))).contains(genre)) {
        return false;
    }
    return true;
}

bool TournamentCreateStandIn::keepsCharacter(const Json& character, const TitleFilter& filter, bool anyYear) const {
    // A title and its new season share the page: the year tells them apart.
    const Json ids = character.value("source_post_ids", Json::array());
    const Json years = character.value("years", Json::array());
    const long long year = years.is_array() && !years.empty() ? FixtureReplies::numberOf(years[0]) : 0;
    for (const Json& t : titles_) {
        if (ids.is_array() && !ids.empty() && t.value("id", 0LL) == FixtureReplies::numberOf(ids[0]) &&
            t.value("year", 0LL) == year) {
            return filter.keeps(t, anyYear);
        }
    }
    return false;
}

std::optional<Json> TournamentCreateStandIn::replyFor(const Json& request, const QSet<QString>& switches) {
    if (!request.is_object()) return std::nullopt;
    const std::string method = FixtureReplies::textOf(request.value("method", Json()));
    if (method == "createAnimeTournament") {
        if (switches.contains(QStringLiteral("ok"))) {
            return Json{{"status", "ok"}, {"message", "Турнир не создан: сервер занят, попробуйте позже"}};
        }
        if (!switches.isEmpty()) return std::nullopt;
        return create(request);
    }
    if (!switches.isEmpty()) return std::nullopt;
    if (method == "getAnimeTournamentCandidates") return candidates(request);
    if (method == "getAnimeTournament") {
        const long long id = FixtureReplies::numberOf(request.value("tournament_id", Json()));
        if (created_.count(id)) return detailsOf(id);
        return std::nullopt;
    }
    // The list itself comes from the filtered list replies; the created
    // tournaments join it there (listWithCreated).
    return std::nullopt;
}

Json TournamentCreateStandIn::candidates(const Json& request) const {
    const long long offset = std::max(0LL, FixtureReplies::numberOf(request.value("offset", Json())));
    const long long pageSize = std::clamp(FixtureReplies::numberOf(request.value("page_size", Json()), 120), 2LL, 200LL);
    const QString search = folded(FixtureReplies::textOf(request.value("search", Json())));
    const std::vector<std::string> names = requestedNames(FixtureReplies::textOf(request.value("character_names", Json())));
    // Names looked up over every year ignore the years, never the categories.
    const TitleFilter filter(request);
    const bool namesAnyYear = FixtureReplies::textOf(request.value("character_names_all_years", Json())) == "1";

    std::vector<const Json*> found;
    Json matchedNames = Json::array(), unmatched = Json::array(), matchedKeys = Json::array(),
         ambiguous = Json::array(), requested = Json::array();
    if (!names.empty()) {
        for (const std::string& name : names) {
            requested.push_back(name);
            std::vector<const Json*> hits;
            for (const Json& c : characters_) {
                if (folded(c.value("title", "")) == folded(name) && keepsCharacter(c, filter, namesAnyYear)) {
                    hits.push_back(&c);
                }
            }
            if (hits.empty()) {
                unmatched.push_back(name);
                continue;
            }
            matchedNames.push_back(name);
            Json keys = Json::array();
            for (const Json* hit : hits) {
                keys.push_back(hit->value("entity_key", ""));
                if (std::find(found.begin(), found.end(), hit) == found.end()) found.push_back(hit);
            }
            if (hits.size() == 1) matchedKeys.push_back(hits.front()->value("entity_key", ""));
            else ambiguous.push_back({{"query", name}, {"candidates", keys}});
        }
    } else {
        for (const Json& c : characters_) {
            const bool hit = search.isEmpty() || folded(c.value("title", "")).contains(search) ||
                             folded(c["source_titles"].empty() ? std::string() : c["source_titles"][0].get<std::string>())
                                 .contains(search);
            if (hit && keepsCharacter(c, filter, false)) found.push_back(&c);
        }
    }
    const long long total = static_cast<long long>(found.size());
    Json page = Json::array();
    for (long long i = offset; i < total && i < offset + pageSize; ++i) page.push_back(*found[size_t(i)]);
    const long long next = offset + static_cast<long long>(page.size());
    Json result = {{"candidates", page},
                   {"total", total},
                   {"offset", offset},
                   {"next_offset", next},
                   {"has_more", next < total},
                   {"max_select", 512}};
    if (!names.empty()) {
        result["requested_names"] = requested;
        result["matched_names"] = matchedNames;
        result["unmatched_names"] = unmatched;
        result["matched_entity_keys"] = matchedKeys;
        result["ambiguous_names"] = ambiguous;
    }
    return Json{{"status", "success"}, {"result", result}};
}

Json TournamentCreateStandIn::create(const Json& request) {
    const long long userId = FixtureReplies::numberOf(request.value("user_id", Json()));
    if (!isCreator(userId)) return error("Создавать турниры могут только администраторы и редакторы");
    const std::string title = FixtureReplies::textOf(request.value("title", Json()));
    if (title.empty()) return error("Название турнира обязательно");
    const std::string entity = FixtureReplies::textOf(request.value("entity_type", Json()));
    if (entity != "anime" && entity != "person") return error("Неизвестный тип участников");
    const long long limit = FixtureReplies::numberOf(request.value("candidate_limit", Json()), 128);
    if (limit < 2 || limit > 512) return error("Лимит кандидатов должен быть от 2 до 512");

    const long long id = nextId_++;
    const long long now = nowSeconds();
    const std::string durationText = FixtureReplies::textOf(request.value("round_duration_days", Json()));
    const double days = std::max(1.0, QString::fromStdString(durationText).toDouble());
    const long long roundSeconds = static_cast<long long>(days * 86400);

    // The participants: the keys chosen by hand, else the first ones the
    // filters give, at most sixteen.
    const TitleFilter filter(request);
    std::vector<Json> picked;
    const Json keys = request.value("selected_entity_keys", Json());
    if (entity == "person" && keys.is_array() && !keys.empty()) {
        for (const Json& key : keys) {
            for (const Json& c : characters_) {
                if (c.value("entity_key", "") == FixtureReplies::textOf(key)) picked.push_back(c);
            }
        }
        if (picked.size() < 2) return error("Выбранные персонажи не найдены в каталоге");
    } else if (entity == "person") {
        for (size_t i = 0; i < characters_.size() && picked.size() < size_t(std::min(limit, 16LL)); i += 3) {
            if (keepsCharacter(characters_[i], filter, false)) picked.push_back(characters_[i]);
        }
    } else {
        for (const Json& t : titles_) {
            if (picked.size() >= size_t(std::min(limit, 16LL))) break;
            if (!filter.keeps(t, false)) continue;
            const long long post = t.value("id", 0LL);
            picked.push_back({{"entity_key", "anime:" + std::to_string(post)},
                              {"title", t.value("title", "")},
                              {"image", t.value("poster", "")},
                              {"subtitle", "ТВ"},
                              {"source_post_ids", Json::array({post})}});
        }
    }
    if (picked.size() < 2) return error("По выбранным фильтрам нашлось меньше двух участников");
    const long long count = static_cast<long long>(picked.size());
    long long rounds = FixtureReplies::numberOf(request.value("rounds_total", Json()));
    if (rounds < 1) rounds = std::max(1LL, static_cast<long long>(std::ceil(std::log2(double(std::max(2LL, count))))));

    Json entries = Json::array();
    for (long long i = 0; i < count; ++i) {
        const Json& p = picked[size_t(i)];
        const Json ids = p.value("source_post_ids", Json::array());
        entries.push_back({{"id", id * 100 + i},
                           {"tournament_id", id},
                           {"entity_type", entity},
                           {"entity_key", p.value("entity_key", "")},
                           {"source_post_id", ids.is_array() && !ids.empty() ? ids[0] : Json(0)},
                           {"title", p.value("title", "")},
                           {"image", p.value("image", "")},
                           {"subtitle", p.value("subtitle", "")},
                           {"seed", i + 1},
                           {"score", 0},
                           {"wins", 0},
                           {"losses", 0},
                           {"votes_for", 0},
                           {"rank_pos", 0},
                           {"opponents", Json::array()}});
    }
    Json matches = Json::array();
    for (long long i = 0; i + 1 < count; i += 2) {
        matches.push_back({{"id", id * 100 + 50 + i / 2},
                           {"tournament_id", id},
                           {"round_id", id * 10 + 1},
                           {"round_no", 1},
                           {"entry_a_id", entries[size_t(i)]["id"]},
                           {"entry_b_id", entries[size_t(i + 1)]["id"]},
                           {"entry_a", entries[size_t(i)]},
                           {"entry_b", entries[size_t(i + 1)]},
                           {"votes_a", 0},
                           {"votes_b", 0},
                           {"status", "active"},
                           {"created_at", now},
                           {"ends_at", now + roundSeconds},
                           {"user_vote_entry_id", 0},
                           {"user_skipped", "0"}});
    }
    const std::string mode = FixtureReplies::textOf(request.value("mode", Json()));
    Json tournament = {{"id", id},
                       {"title", title},
                       {"description", FixtureReplies::textOf(request.value("description", Json()))},
                       {"entity_type", entity},
                       {"mode", mode.empty() ? "best" : mode},
                       {"status", "active"},
                       {"year_from", FixtureReplies::numberOf(request.value("year_from", Json()))},
                       {"year_to", FixtureReplies::numberOf(request.value("year_to", Json()))},
                       {"rounds_total", rounds},
                       {"current_round", 1},
                       {"current_round_ends_at", now + roundSeconds},
                       {"round_duration_sec", roundSeconds},
                       {"created_at", now},
                       {"updated_at", now},
                       {"started_at", now},
                       {"finished_at", 0},
                       {"entries_count", count},
                       {"participants_count", 0},
                       {"votes_count", 0},
                       {"matches_count", static_cast<long long>(matches.size())}};
    if (mode == "custom") {
        for (const char* key : {"mode_label", "mode_label_ru", "mode_label_uk", "mode_label_en"}) {
            const std::string label = FixtureReplies::textOf(request.value(key, Json()));
            if (!label.empty()) tournament[key] = label;
        }
        if (FixtureReplies::numberOf(request.value("vote_format_id", Json())) < 1 &&
            !FixtureReplies::textOf(request.value("mode_label_ru", Json())).empty()) {
            // A new format is kept for the next creations.
            newFormats_.push_back({{"id", 100 + static_cast<long long>(newFormats_.size())},
                                   {"entity_type", "person"},
                                   {"label", tournament.value("mode_label", "")},
                                   {"label_ru", tournament.value("mode_label_ru", "")},
                                   {"label_uk", tournament.value("mode_label_uk", "")},
                                   {"label_en", tournament.value("mode_label_en", "")},
                                   {"usage_count", 1}});
        }
    }
    const Json round = {{"id", id * 10 + 1}, {"tournament_id", id}, {"round_no", 1}, {"status", "active"},
                        {"starts_at", now},   {"ends_at", now + roundSeconds}};
    created_[id] = Json{{"tournament", tournament},
                        {"entries", entries},
                        {"results", Json::array()},
                        {"rounds", Json::array({round})},
                        {"selected_round_no", 1},
                        {"selected_round", round},
                        {"matches", matches},
                        {"comments", Json::array()},
                        {"comments_scope", "round"},
                        {"comment_round_no", 1},
                        {"comment_threads_supported", "1"}};
    return detailsOf(id);
}

Json TournamentCreateStandIn::detailsOf(long long id) const {
    Json result = created_.at(id);
    result["server_time"] = nowSeconds();
    return Json{{"status", "success"}, {"result", result}};
}

Json TournamentCreateStandIn::listWithCreated(const Json& request, Json reply) const {
    if (!reply.is_object() || !reply.value("result", Json()).is_object()) return reply;
    Json& result = reply["result"];
    const std::string status = FixtureReplies::textOf(request.value("status", Json()));
    const std::string entity = FixtureReplies::textOf(request.value("entity_type", Json()));
    Json tournaments = Json::array();
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
        const Json& t = it->second["tournament"];
        if (!status.empty() && status != "active") continue;
        if (!entity.empty() && t.value("entity_type", "") != entity) continue;
        tournaments.push_back(t);
    }
    if (result.value("tournaments", Json()).is_array()) {
        for (const Json& t : result["tournaments"]) tournaments.push_back(t);
    }
    result["tournaments"] = tournaments;
    Json formats = result.value("vote_formats", Json::array());
    if (!formats.is_array()) formats = Json::array();
    formats.push_back({{"id", 2},
                       {"entity_type", "person"},
                       {"label", "Самые красивые"},
                       {"label_ru", "Самые красивые"},
                       {"label_uk", "Найкрасивіші"},
                       {"label_en", "Most beautiful"},
                       {"usage_count", 5}});
    for (const Json& f : newFormats_) formats.push_back(f);
    result["vote_formats"] = formats;
    return reply;
}

}  // namespace standin
