#include "daily_wheel_replies.h"

#include "room_replies.h"

#include <QDateTime>

#include <algorithm>
#include <set>

namespace standin {

namespace {

const std::set<std::string>& wheelMethods() {
    static const std::set<std::string> names = {
        "getDailyWheel",   "getDailyWheelHistory", "claimDailyWheelBonus",          "claimDailyWheelAdBonus",
        "spinDailyWheel", "getDailyWheelTopWins", "getDailyWheelActiveDecorGrants",
    };
    return names;
}

std::string wheelArgText(const Json& request, const char* key) {
    const auto it = request.find(key);
    return it == request.end() ? std::string() : FixtureReplies::textOf(*it);
}

qint64 wheelArgInt(const Json& request, const char* key, qint64 fallback) {
    try {
        const std::string text = wheelArgText(request, key);
        return text.empty() ? fallback : std::stoll(text);
    } catch (...) {
        return fallback;
    }
}

// The end of the demo account's seeded frame grant (also in its user record).
constexpr qint64 kSeededGrantEnd = 1830297600;  // 2028-01-01

Json wheelFailure(const std::string& message) { return Json{{"status", "error"}, {"message", message}}; }

// The bonuses every account has: key, type, title, spins, and the visit days
// it needs (the demo streak is 2 days, so only the daily visit is open).
struct Bonus {
    const char* key;
    const char* type;
    const char* title;
    qint64 spins;
    qint64 streakDays;
};
constexpr qint64 kVisitStreakDays = 2;
constexpr Bonus kBonuses[] = {
    {"daily_visit", "spins", "Ежедневный визит", 1, 0},
    {"streak_3", "streak", "Серия 3 дня", 2, 3},
};

bool isDecor(const std::string& type) { return type.rfind("profile_", 0) == 0; }

// Seeded winners wear moving avatars: the client keeps them out of small views.
std::string wheelUserAvatar(qint64 userId) {
    if (userId == 2) return "https://standin.invalid/uploads/avatars/newnick.webp";
    if (userId == 3) return "https://standin.invalid/uploads/avatars/demo2.gif";
    return "";
}

const std::string& wheelUserName(qint64 userId) {
    static const std::string unknown = "Гость";
    for (const auto& account : WatchRoomStandIn::accounts()) {
        if (account.id == userId) return account.name;
    }
    return unknown;
}

}  // namespace

const Json& DailyWheelStandIn::carousel() {
    static const Json prizes = Json::parse(R"([
      {"type":"xp","key":"xp_small","value":10,"rarity":"common","title":"+10 XP","chance_percent":"24,0"},
      {"type":"xp","key":"xp_medium","value":25,"rarity":"common","title":"+25 XP","stars":1,"chance_percent":"20,0"},
      {"type":"bonus_spins","key":"spin_1","value":1,"rarity":"rare","title":"+1 прокрутка","subtitle":"Шанс 3,5 %"},
      {"type":"xp","key":"xp_large","value":50,"rarity":"rare","title":"+50 XP","stars":2,"chance_percent":"12,0"},
      {"type":"profile_frame","key":"sakura_frame","value":0,"rarity":"epic","title":"Рамка «Сакура»","duration_days":7,
       "asset":"assets/daily_wheel/frame_sakura.webp","chance_percent":"5,0"},
      {"type":"xp","key":"xp_huge","value":100,"rarity":"rare","title":"+100 XP","stars":3,
       "base_chance_percent":"2,5","level_luck_bonus_percent":"1","chance_bonus_percent":"0,5"},
      {"type":"profile_avatar","key":"neko_avatar","value":0,"rarity":"epic","title":"Аватарка «Неко»","duration_days":7,
       "asset":"assets/daily_wheel/avatar_neko.webp","chance_percent":"4,0"},
      {"type":"bonus_spins","key":"spin_2","value":2,"rarity":"epic","title":"+2 прокрутки","chance_percent":"5,0"},
      {"type":"profile_header","key":"night_header","value":0,"rarity":"epic","title":"Шапка «Ночь»","duration_days":7,
       "asset":"assets/daily_wheel/header_night.webp","chance_percent":"4,0"},
      {"type":"xp","key":"xp_jackpot","value":500,"rarity":"legendary","title":"Джекпот","stars":5,"chance_percent":"1,5"},
      {"type":"profile_background","key":"stars_bg","value":0,"rarity":"legendary","title":"Фон «Звёзды»",
       "duration_days":14,"asset":"assets/daily_wheel/bg_stars.webp","chance_percent":"1,5"},
      {"type":"xp","key":"xp_bonus","value":250,"rarity":"epic","title":"+250 XP","stars":4,"chance_percent":"5,0"}
    ])");
    return prizes;
}

DailyWheelStandIn::DailyWheelStandIn() { reset(); }

void DailyWheelStandIn::reset() {
    wheels_.clear();
    allWins_.clear();
    nextSpinId_ = 5001;
    // Two notable wins of other users before anyone spins: the jackpot and
    // the frame, an hour and five minutes ago (their avatars move).
    const qint64 at = now();
    allWins_.push_back({2, Win{4001, 9, at - 3600}});
    allWins_.push_back({3, Win{4002, 4, at - 300}});
}

bool DailyWheelStandIn::isWheelMethod(const std::string& method) { return wheelMethods().count(method) > 0; }

qint64 DailyWheelStandIn::now() const { return clock_ ? clock_() : QDateTime::currentSecsSinceEpoch(); }

DailyWheelStandIn::Wheel& DailyWheelStandIn::wheelOf(qint64 userId) {
    auto it = wheels_.find(userId);
    if (it == wheels_.end()) {
        Wheel wheel;
        wheel.seed = quint64(userId) * 2654435761u + 17;
        it = wheels_.emplace(userId, wheel).first;
    }
    return it->second;
}

Json DailyWheelStandIn::prizeJson(int index, qint64 spinId) const {
    Json prize = carousel()[size_t(index)];
    if (spinId) prize["spin_id"] = spinId;
    return prize;
}

Json DailyWheelStandIn::topWins(const std::string& mode) const {
    Json list = Json::array();
    for (auto it = allWins_.rbegin(); it != allWins_.rend() && list.size() < 20; ++it) {
        const Json prize = prizeJson(it->second.prize, it->second.spinId);
        const std::string rarity = prize.value("rarity", "common");
        if (mode == "valuable" && rarity != "epic" && rarity != "legendary") continue;
        list.push_back(Json{{"id", it->second.spinId},
                            {"user", {{"id", it->first}, {"name", wheelUserName(it->first)}, {"avatar", wheelUserAvatar(it->first)}}},
                            {"prize", prize},
                            {"created_at", it->second.createdAt}});
    }
    return list;
}

Json DailyWheelStandIn::state(qint64 userId, Wheel& wheel, const std::vector<Json>& wins) const {
    const qint64 t = now();
    const qint64 day = t / 86400;
    Json history = Json::array();
    for (size_t i = 0; i < wheel.history.size() && i < 10; ++i) {
        Json entry = prizeJson(wheel.history[i].prize, wheel.history[i].spinId);
        entry["created_at"] = wheel.history[i].createdAt;
        history.push_back(entry);
    }
    Json bonuses = Json::array();
    for (const Bonus& bonus : kBonuses) {
        const bool claimed = wheel.bonusClaimed[bonus.key];
        const bool open = kVisitStreakDays >= bonus.streakDays;
        Json entry{{"type", bonus.type}, {"key", bonus.key}, {"title", bonus.title}, {"spins", bonus.spins},
                   {"claimable", claimed || !open ? "0" : "1"}, {"claimed", claimed ? "1" : "0"}};
        if (bonus.streakDays > 0) {
            entry["progress"] = std::min(kVisitStreakDays, bonus.streakDays);
            entry["target"] = bonus.streakDays;
        }
        bonuses.push_back(entry);
    }
    bonuses.push_back(Json{{"type", "ad"}, {"key", "reward_ad"}, {"title", "Бонус за рекламу"}, {"spins", 1},
                           {"claimable", wheel.adClaimed ? "0" : "1"}, {"claimed", wheel.adClaimed ? "1" : "0"},
                           {"requires_ad", "1"}, {"ad_skip_delay_seconds", 1},
                           {"ad_url", "http://127.0.0.1:{stand_in_port}/ad_pages/rewarded.html"}});
    qint64 xp = 0;
    for (const Win& win : wheel.history) {
        const Json& prize = carousel()[size_t(win.prize)];
        if (prize.value("type", "") == "xp") xp += prize.value("value", 0);
    }
    Json result = {
        {"server_time", t},
        {"day_key", day},
        {"week_key", (day + 3) / 7},
        {"next_reset_at", (day + 1) * 86400},
        {"week_reset_at", ((day + 3) / 7 + 1) * 7 * 86400 - 3 * 86400},
        {"max_spins", wheel.maxSpins},
        {"base_max_spins", 3},
        {"bonus_spins_balance", wheel.bonusBalance},
        {"bonus_spins_used_today", 0},
        {"visit_streak_days", kVisitStreakDays},
        {"streak_cycle", 7},
        {"spins_today", wheel.spinsToday},
        {"remaining_spins", wheel.remaining},
        {"next_spin_no", wheel.spinsToday + 1},
        {"carousel", carousel()},
        {"history", history},
        {"history_has_more", wheel.history.size() > 10 ? "1" : "0"},
        {"history_offset", 0},
        {"history_limit", 10},
        {"history_filter", "all"},
        {"top_wins", topWins("all")},
        {"bonuses", bonuses},
        {"totals", {{"xp", xp}, {"spins", qint64(wheel.history.size())}}},
        {"reward_ad", {{"url", "http://127.0.0.1:{stand_in_port}/ad_pages/rewarded.html"}, {"skip_delay_seconds", 1}}},
        {"wheel_progress",
         {{"level", 2}, {"base_level", 2}, {"bonus_levels", 0}, {"spin_progress", qint64(wheel.history.size())},
          {"spin_level_need", 50}, {"luck_bonus_percent", "2,5"}, {"jackpot_bonus_percent", "0,5"},
          {"theme", "starter"},
          {"rewards", Json::array({{{"type", "spins"}, {"key", "spin_30"}, {"title", "30 прокруток"},
                                    {"levels", 1}, {"progress", qint64(wheel.history.size())}, {"target", 30}}})}}},
        {"upgrade_progress",
         {{"xp_cards", Json::array({{{"type", "xp"}, {"key", "xp_small"}, {"base_value", 10}, {"value", 10},
                                     {"stars", 1}, {"max_stars", 5}, {"progress", 0}, {"target", 5}}})},
          {"decor_cards", Json::array({{{"type", "profile_frame"}, {"title", "Рамки"}, {"duration_days", 7},
                                        {"stars", 0}, {"chance_bonus_percent", "0,5"}}})}}},
    };
    (void)userId;
    if (!wins.empty()) {
        result["win"] = wins.front();
        result["wins"] = wins;
    }
    return result;
}

Json DailyWheelStandIn::answer(const std::string& method, const Json& request, qint64 userId) {
    Wheel& wheel = wheelOf(userId);
    const auto ok = [](Json result) { return Json{{"status", "success"}, {"result", std::move(result)}}; };
    if (method == "getDailyWheel") return ok(state(userId, wheel, {}));
    if (method == "getDailyWheelHistory") {
        const std::string filter = wheelArgText(request, "filter");
        const qint64 offset = std::max<qint64>(0, wheelArgInt(request, "offset", 0));
        const qint64 limit = std::clamp<qint64>(wheelArgInt(request, "limit", 10), 1, 50);
        std::vector<Json> matching;
        for (const Win& win : wheel.history) {
            Json entry = prizeJson(win.prize, win.spinId);
            const std::string type = entry.value("type", "");
            if (!(filter.empty() || filter == "all" || filter == type || (filter == "decor" && isDecor(type)))) continue;
            entry["created_at"] = win.createdAt;
            matching.push_back(entry);
        }
        Json items = Json::array();
        for (qint64 i = offset; i < qint64(matching.size()) && i < offset + limit; ++i) items.push_back(matching[size_t(i)]);
        return ok(Json{{"items", items}, {"has_more", offset + limit < qint64(matching.size()) ? "1" : "0"},
                       {"offset", offset}, {"limit", limit}, {"filter", filter}});
    }
    if (method == "claimDailyWheelBonus") {
        const std::string key = wheelArgText(request, "bonus_key");
        for (const Bonus& bonus : kBonuses) {
            if (key != bonus.key) continue;
            if (wheel.bonusClaimed[bonus.key]) return wheelFailure("Бонус уже получен");
            if (kVisitStreakDays < bonus.streakDays) return wheelFailure("Бонус пока недоступен");
            wheel.bonusClaimed[bonus.key] = true;
            wheel.remaining += bonus.spins;
            wheel.bonusBalance += bonus.spins;
            return ok(state(userId, wheel, {}));
        }
        return wheelFailure("Бонус не найден");
    }
    if (method == "claimDailyWheelAdBonus") {
        if (wheel.adClaimed) return wheelFailure("Бонус за рекламу уже получен");
        wheel.adClaimed = true;
        wheel.remaining += 1;
        wheel.bonusBalance += 1;
        return ok(state(userId, wheel, {}));
    }
    if (method == "spinDailyWheel") {
        if (wheel.remaining < 1) return wheelFailure("Прокрутки на сегодня закончились");
        const qint64 count = std::min<qint64>(std::clamp<qint64>(wheelArgInt(request, "spin_count", 1), 1, 10), wheel.remaining);
        std::vector<Json> wins;
        for (qint64 i = 0; i < count; ++i) {
            wheel.seed = wheel.seed * 6364136223846793005ull + 1442695040888963407ull;
            Win win{nextSpinId_++, int((wheel.seed >> 33) % carousel().size()), now()};
            wheel.history.insert(wheel.history.begin(), win);
            allWins_.push_back({userId, win});
            wins.push_back(prizeJson(win.prize, win.spinId));
        }
        wheel.remaining -= count;
        wheel.spinsToday += count;
        return ok(state(userId, wheel, wins));
    }
    if (method == "getDailyWheelTopWins") return ok(Json{{"top_wins", topWins(wheelArgText(request, "mode"))}});
    // Active decorations: the demo account's two seeded frames (one until a
    // set time, one the catalogue does not know), then every decoration prize
    // won, for its duration.
    Json items = Json::array();
    if (userId == 1) {
        items.push_back(Json{{"type", "profile_frame"}, {"key", "frame_sakura"}, {"expires_at", kSeededGrantEnd}});
        items.push_back(Json{{"type", "profile_frame"}, {"key", "frame_legend"}, {"expires_at", 0}});
    }
    for (const Win& win : wheel.history) {
        const Json& prize = carousel()[size_t(win.prize)];
        const std::string type = prize.value("type", "");
        if (!isDecor(type)) continue;
        items.push_back(Json{{"type", type}, {"key", prize.value("key", "")},
                             {"expires_at", win.createdAt + prize.value("duration_days", 7) * 86400}});
    }
    return ok(Json{{"items", items}});
}

std::optional<DailyWheelStandIn::Reply> DailyWheelStandIn::replyFor(const Json& request, const QSet<QString>& switches) {
    const std::string method = wheelArgText(request, "method");
    if (!isWheelMethod(method)) return std::nullopt;
    for (const char* own : {"error", "error-silent", "non-json", "auth-rejected", "no-rest"}) {
        if (switches.contains(QLatin1String(own))) return std::nullopt;
    }
    Reply reply;
    if (switches.contains(QStringLiteral("http-500"))) {
        reply.status = 500;
        reply.body = wheelFailure("Internal Server Error");
        return reply;
    }
    const qint64 userId = wheelArgInt(request, "user_id", 0);
    const auto& accounts = WatchRoomStandIn::signInAccounts();
    const auto account = std::find_if(accounts.begin(), accounts.end(), [&](const auto& a) { return a.id == userId; });
    if (account == accounts.end() || wheelArgText(request, "user_hash") != account->hash) {
        reply.body = wheelFailure("Ошибка сессии: войдите в профиль заново");
    } else {
        reply.body = answer(method, request, userId);
    }
    const bool succeeded = reply.body.value("status", "") == "success";
    if (succeeded && switches.contains(QStringLiteral("ok"))) reply.body["status"] = "ok";
    if (succeeded && switches.contains(QStringLiteral("SUCCESS"))) reply.body["status"] = "SUCCESS";
    if (succeeded && switches.contains(QStringLiteral("list-result"))) reply.body["result"] = Json::array({1, 2});
    if (succeeded && switches.contains(QStringLiteral("wrong-result"))) reply.body["result"] = "unexpected text";
    if (switches.contains(QStringLiteral("held"))) reply.delayMs = 20000;
    else if (switches.contains(QStringLiteral("slow"))) reply.delayMs = 3000;
    return reply;
}

}  // namespace standin
