#include "achievement_top_replies.h"

#include <algorithm>
#include <array>

namespace standin {
namespace {

struct TopRank {
    int id;
    const char* name;
    long long threshold;
};

const std::array<TopRank, 8> kTopRanks{{{1, "Новичок", 0},
                                   {2, "Зритель", 100},
                                   {3, "Знаток", 300},
                                   {4, "Ценитель", 700},
                                   {5, "Критик", 1500},
                                   {6, "Мастер", 3000},
                                   {7, "Легенда", 6000},
                                   {8, "Сёгун", 12000}}};

const std::array<const char*, 20> kTopNames{{"Аня Смирнова", "Борис", "Варвара", "Глеб", "Дарья", "Егор", "Жанна",
                                          "Зоя", "Игорь", "Ксения", "Лев", "Мария", "Никита", "Ольга", "Павел",
                                          "Рита", "Семён", "Таня", "Ульяна", "Фёдор"}};

Json topRankJson(const TopRank& rank) {
    return Json{{"id", rank.id}, {"level", rank.id}, {"name", rank.name}, {"count", rank.threshold}};
}

}  // namespace

AchievementTopStandIn::AchievementTopStandIn() {
    for (int i = 0; i < kLadderSize; ++i) {
        const int position = i + 1;
        long long userId = 0;
        std::string name;
        if (position == 12) {
            userId = 2, name = "newnick";
        } else if (position == 57) {
            userId = 1, name = "demo";
        } else if (i < 20) {
            userId = 101 + i, name = kTopNames[size_t(i)];
        } else {
            userId = 1000 + position, name = "Игрок " + std::to_string(position);
        }
        Json user{{"user_id", userId}, {"name", name}, {"position", position}};
        if (userId >= 101 && userId <= 120) user["foto"] = "/uploads/fotos/avatar_" + std::to_string(userId) + ".jpg";
        else user["foto"] = "";
        users_.push_back(std::move(user));
    }
}

Json AchievementTopStandIn::rowAt(int index) const {
    Json row = users_[size_t(index)];
    // Points fall along the ladder, ties apart.
    const long long points = std::max(0LL, 14000LL - 55LL * index - (index * index) / 40);
    row["points"] = points;
    row["achievements_count"] = std::max(1, 42 - index / 12);
    size_t current = 0;
    while (current + 1 < kTopRanks.size() && points >= kTopRanks[current + 1].threshold) ++current;
    row["current_rank"] = topRankJson(kTopRanks[current]);
    if (current + 1 < kTopRanks.size()) {
        const TopRank& next = kTopRanks[current + 1];
        row["next_rank"] = topRankJson(next);
        row["points_to_next"] = next.threshold - points;
        const double span = double(next.threshold - kTopRanks[current].threshold);
        row["progress_percent"] = double(points - kTopRanks[current].threshold) * 100.0 / span;
    } else {
        row["next_rank"] = nullptr;
        row["points_to_next"] = 0;
        row["progress_percent"] = 100;
    }
    if (index == 0) {
        row["profile_frame_key"] = "frame_gold";
        row["can_use_profile_decor"] = 1;
    }
    return row;
}

std::optional<Json> AchievementTopStandIn::replyFor(const Json& request, const QSet<QString>& switches) const {
    if (FixtureReplies::textOf(request.value("method", Json())) != "getAchievementTopUsers") return std::nullopt;
    for (const char* generic : {"error", "error-silent", "non-json", "auth-rejected", "no-rest", "reset", "slow"}) {
        if (switches.contains(QString::fromLatin1(generic))) return std::nullopt;
    }
    const bool all = FixtureReplies::textOf(request.value("scope", Json())) == "all";
    const long long limit = std::clamp(FixtureReplies::numberOf(request.value("limit", Json()), 50), 1LL, all ? 500LL : 50LL);
    const long long focus = FixtureReplies::numberOf(request.value("focus_user_id", Json()), 0);
    const int count = switches.contains("empty") ? 0 : int(std::min<long long>(limit, kLadderSize));
    Json items = Json::array();
    for (int i = 0; i < count; ++i) items.push_back(rowAt(i));
    const std::string status = switches.contains("ok") ? "ok" : "success";
    if (switches.contains("list-result")) return Json{{"status", status}, {"result", items}};
    Json result{{"scope", all ? "all" : "top50"}, {"limit", limit}, {"total", kLadderSize}, {"items", items}};
    if (switches.contains("items-text")) result["items"] = "нет списка";
    for (int i = 0; i < kLadderSize && focus > 0; ++i) {
        if (FixtureReplies::numberOf(users_[size_t(i)].value("user_id", Json()), 0) == focus) {
            result["focused_user"] = rowAt(i);
            break;
        }
    }
    return Json{{"status", status}, {"result", result}};
}

}  // namespace standin
