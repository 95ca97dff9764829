#include "tournament_activity_replies.h"

#include <algorithm>
#include <array>
#include <string>

namespace standin {
namespace {

const std::array<const char*, 8> kCardTitles{{"Холодное лето", "Лунный сад", "Золотой лис", "Стальной ветер",
                                              "Тихая гавань", "Последний поезд", "Звёздный мост", "Сад камней"}};

Json votedCard(int tournament, int k, int roundNo) {
    static const std::array<const char*, 3> results{{"win", "loss", "pending"}};
    return Json{{"round_no", roundNo},
                {"entry_id", 500 + tournament * 10 + k},
                {"title", kCardTitles[size_t((tournament + k) % int(kCardTitles.size()))]},
                {"poster", "/uploads/fotos/poster-" + std::to_string(1 + (tournament + k) % 8) + ".png"},
                {"result", results[size_t((tournament + k) % 3)]},
                {"votes_for", 10 + 7 * k + tournament},
                {"votes_against", 5 + 3 * k}};
}

Json tournament(int index) {
    // 9001 and 9002 are the demo tournaments of the tournaments screen.
    const int id = 9001 + index;
    Json t{{"tournament_id", id}, {"mode", "best"}, {"status", index % 5 == 1 ? "finished" : "active"}};
    if (index == 0) t["title"] = "Лучшее аниме 2026 года";
    else if (index == 1) t["title"] = "Худшее аниме 2025 года", t["mode"] = "worst";
    else if (index == 2) {
        t["title"] = "Турнир опенингов";
        t["mode"] = "custom";
        t["mode_label_ru"] = "Лучший опенинг";
        t["mode_label_uk"] = "Найкращий опенінг";
        t["mode_label_en"] = "Best opening";
    } else if (index == 3) {
        t["title"] = "Весенний сезон";
        t["status"] = "paused";
    } else {
        t["title"] = "Турнир №" + std::to_string(index + 1);
    }
    const int rounds = 3 + index % 3;
    t["rounds_total"] = index == 4 ? 0 : rounds;
    t["current_round"] = index == 4 ? 0 : 1 + index % rounds;
    // The fifth one has no cards voted for; the first carries seven.
    const int cards = index == 4 ? 0 : index == 0 ? 7 : 1 + index % 3;
    Json voted = Json::array();
    for (int k = 0; k < cards; ++k) voted.push_back(votedCard(index, k, index == 5 && k == 0 ? 0 : 1 + k % rounds));
    t["voted_cards"] = voted;
    t["cards_count"] = cards;
    t["votes_count"] = index == 0 ? 1500 : 2 + 3 * index;
    t["first_voted_at"] = 1766000000 - index * 86400 * 9;
    t["last_voted_at"] = 1766000000 - index * 86400 * 9 + 3600;
    return t;
}

}  // namespace

TournamentActivityStandIn::TournamentActivityStandIn() {
    for (int i = 0; i < 23; ++i) demo_.push_back(tournament(i));
}

std::optional<Json> TournamentActivityStandIn::replyFor(const Json& request, const QSet<QString>& switches) const {
    if (FixtureReplies::textOf(request.value("method", Json())) != "getUserTournamentActivity") return std::nullopt;
    for (const char* generic : {"error", "error-silent", "non-json", "auth-rejected", "no-rest", "reset", "slow"}) {
        if (switches.contains(QString::fromLatin1(generic))) return std::nullopt;
    }
    const long long target = FixtureReplies::numberOf(request.value("target_user_id", Json()), 0);
    const long long offset = std::max(0LL, FixtureReplies::numberOf(request.value("offset", Json()), 0));
    const long long limit = std::clamp(FixtureReplies::numberOf(request.value("limit", Json()), 5), 1LL, 20LL);
    std::vector<Json> all;
    if (target == 1) all = demo_;
    else if (target == 101) all.assign(demo_.begin(), demo_.begin() + 3);
    else if (target == 102) all.assign(demo_.begin() + 5, demo_.begin() + 7);

    Json items = Json::array();
    long long votes = 0, cards = 0;
    for (const Json& t : all) {
        votes += t["votes_count"].get<long long>();
        cards += t["cards_count"].get<long long>();
    }
    Json result;
    if (target == 102) {
        for (const Json& t : all) items.push_back(t);
        result = Json{{"items", items}, {"next_offset", 2}, {"total", 40}, {"has_more", true}};
    } else {
        for (long long i = offset; i < std::min<long long>(offset + limit, (long long)all.size()); ++i) {
            items.push_back(all[size_t(i)]);
        }
        const long long next = offset + (long long)items.size();
        result = Json{{"items", items},
                      {"next_offset", next},
                      {"total", (long long)all.size()},
                      {"has_more", next < (long long)all.size() ? 1 : 0}};
    }
    result["totals"] = Json{{"votes", votes}, {"tournaments", (long long)all.size()}, {"cards", cards}};
    return Json{{"status", "success"}, {"result", result}};
}

}  // namespace standin
